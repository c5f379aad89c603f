/*
 * Checks where a line PDU stores the looks of its segments in three layouts: the current form, the
 * plain version 0 and the segmented version 0. A table of setters runs against fresh PDUs from
 * makeLine, comparing the bytes before and after each call, so a stray write fails as well as a
 * missing one. The remaining tests cover segment counts, shared bits, received PDUs, the dump, the
 * text form and copies. The layout is chosen from the version and type in the bytes, so the type
 * has to be set before the segments of a version-0 line.
 */
#include <capture.h>
#include <functional>
#include <gtest/gtest.h>
#include <testNames.h>
#include <memory>
#include "drawControl2Util.h"

using namespace draw2;
// This class is also the base of the two version-0 classes, so one pointer type serves the three
// forms in the helpers below.
typedef DtVdcLinePdu L;

namespace {
enum Form { Current, PlainV0, SegmentedV0 };
const char* formName(Form f) { return f == Current ? "current" : f == PlainV0 ? "plainV0" : "segmentedV0"; }

// Every form with two segments where it has segments.
std::unique_ptr<L> makeLine(Form f) {
  std::unique_ptr<L> p;
  if (f == Current) {
    p.reset(new DtVdcLinePdu);
    p->setType(DtVdc2DLine);
    // Raises the count from the one segment a new PDU has, giving 160 + 2 * 16 = 192 bytes.
    p->setNumSegments(2);
  } else if (f == PlainV0) {
    p.reset(new DtVdcLinePduV0);
    p->setType(DtVdc2DLine);
  } else {
    p.reset(new DtVdcSegmentedLinePduV0);
    p->setType(DtVdc3DSegmentedLine);
    // Must follow setType: with a plain line type in the bytes, setting the count changes nothing.
    p->setNumSegments(2);
  }
  return p;
}

// Four different values, so that swapped channels show.
unsigned char kRgba[4] = {11, 22, 33, 44};

// One setter call and the bytes it may change. A segment record is 16 bytes: colour at 0, pattern
// at 4, thickness at 8, style and appearance at 12, percentage at 13. The pattern of segment 1 is
// thus at 160 + 16 + 4 = 180 in the current form and at 152 + 16 + 4 = 172 in the segmented
// version 0.
struct LineCase {
  Form form;
  const char* op;
  std::function<void(L&)> apply;
  long offset;    // -1: nothing changes
  Bytes written;  // the bytes at offset afterwards
};

// GoogleTest prints the parameter through this operator when a case fails.
std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << formName(c.form) << " " << c.op; }

// Records of the current form start at 160, of the segmented version 0 at
// 152; the plain version 0 has single fields at 140, 144, 40, 42 and 44.
const LineCase kLineCases[] = {
    {Current, "setPattern(p)", [](L& l) { l.setPattern(0xA1B2C3D4u); }, 164, be32(0xA1B2C3D4u)},
    {SegmentedV0, "setPattern(p)", [](L& l) { l.setPattern(0xA1B2C3D4u); }, 156, be32(0xA1B2C3D4u)},
    {PlainV0, "setPattern(p)", [](L& l) { l.setPattern(0xA1B2C3D4u); }, 140, be32(0xA1B2C3D4u)},
    {Current, "setPattern(1, p)", [](L& l) { l.setPattern(1, 0xA1B2C3D4u); }, 180, be32(0xA1B2C3D4u)},
    {SegmentedV0, "setPattern(1, p)", [](L& l) { l.setPattern(1, 0xA1B2C3D4u); }, 172, be32(0xA1B2C3D4u)},
    {PlainV0, "setPattern(1, p)", [](L& l) { l.setPattern(1, 0xA1B2C3D4u); }, -1, {}},
    {Current, "setPattern(2, p)", [](L& l) { l.setPattern(2, 1u); }, -1, {}},
    {SegmentedV0, "setPattern(-1, p)", [](L& l) { l.setPattern(static_cast<unsigned>(-1), 1u); }, -1, {}},

    {Current, "setThickness(t)", [](L& l) { l.setThickness(7); }, 168, be32(7)},
    {SegmentedV0, "setThickness(t)", [](L& l) { l.setThickness(7); }, 160, be32(7)},
    {PlainV0, "setThickness(t)", [](L& l) { l.setThickness(7); }, 144, be32(7)},
    {Current, "setThickness(1, t)", [](L& l) { l.setThickness(1, 9); }, 184, be32(9)},
    {SegmentedV0, "setThickness(1, t)", [](L& l) { l.setThickness(1, 9); }, 176, be32(9)},
    {PlainV0, "setThickness(1, t)", [](L& l) { l.setThickness(1, 9); }, -1, {}},

    {Current, "setArrowStyle(s)", [](L& l) { l.setArrowStyle(L::DtVdcStyleArrowDouble); }, 172, {3}},
    {SegmentedV0, "setArrowStyle(s)", [](L& l) { l.setArrowStyle(L::DtVdcStyleArrowDouble); }, 164, {3}},
    {PlainV0, "setArrowStyle(s)", [](L& l) { l.setArrowStyle(L::DtVdcStyleArrowDouble); }, 40, {3}},
    {Current, "setArrowStyle(1, s)", [](L& l) { l.setArrowStyle(1, L::DtVdcStyleArrowEnd); }, 188, {1}},
    {SegmentedV0, "setArrowStyle(1, s)", [](L& l) { l.setArrowStyle(1, L::DtVdcStyleArrowEnd); }, 180, {1}},
    {PlainV0, "setArrowStyle(1, s)", [](L& l) { l.setArrowStyle(1, L::DtVdcStyleArrowEnd); }, -1, {}},

    {Current, "setAppearance(a)", [](L& l) { l.setAppearance(L::DtVdcLineAppearanceLightning); }, 172, {8}},
    {SegmentedV0, "setAppearance(a)", [](L& l) { l.setAppearance(L::DtVdcLineAppearanceLightning); }, 164, {8}},
    {PlainV0, "setAppearance(a)", [](L& l) { l.setAppearance(L::DtVdcLineAppearanceLightning); }, 40, {8}},
    {Current, "setAppearance(1, a)", [](L& l) { l.setAppearance(1, L::DtVdcLineAppearanceLightning); }, 188, {8}},
    {SegmentedV0, "setAppearance(1, a)", [](L& l) { l.setAppearance(1, L::DtVdcLineAppearanceLightning); }, 180,
     {8}},
    {PlainV0, "setAppearance(1, a)", [](L& l) { l.setAppearance(1, L::DtVdcLineAppearanceLightning); }, -1, {}},

    {Current, "setColor(rgba)", [](L& l) { l.setColor(kRgba); }, 160, {11, 22, 33, 44}},
    {SegmentedV0, "setColor(rgba)", [](L& l) { l.setColor(kRgba); }, -1, {}},
    {PlainV0, "setColor(rgba)", [](L& l) { l.setColor(kRgba); }, 44, {11, 22, 33, 44}},
    {Current, "setColor(1, rgba)", [](L& l) { l.setColor(1, kRgba); }, 176, {11, 22, 33, 44}},
    {SegmentedV0, "setColor(1, rgba)", [](L& l) { l.setColor(1, kRgba); }, 168, {11, 22, 33, 44}},
    {PlainV0, "setColor(1, rgba)", [](L& l) { l.setColor(1, kRgba); }, -1, {}},

    {Current, "setPercentage(1, v)", [](L& l) { l.setPercentage(1, 60); }, 189, {60}},
    {SegmentedV0, "setPercentage(1, v)", [](L& l) { l.setPercentage(1, 60); }, 181, {60}},
    {PlainV0, "setPercentage(1, v)", [](L& l) { l.setPercentage(1, 60); }, -1, {}},

    {Current, "setCheckLos(true)", [](L& l) { l.setCheckLos(true); }, 156, {1}},
    {SegmentedV0, "setCheckLos(true)", [](L& l) { l.setCheckLos(true); }, -1, {}},
    {PlainV0, "setCheckLos(true)", [](L& l) { l.setCheckLos(true); }, -1, {}},
    {Current, "setProjected(true)", [](L& l) { l.setProjected(true); }, 157, {1}},
    {SegmentedV0, "setProjected(true)", [](L& l) { l.setProjected(true); }, -1, {}},
    {PlainV0, "setProjected(true)", [](L& l) { l.setProjected(true); }, -1, {}},
    {PlainV0, "setNumSegments(3)", [](L& l) { l.setNumSegments(3); }, -1, {}},
};

class LineLayout : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineLayout, WritesExactlyItsField) {
  const LineCase& c = GetParam();
  std::unique_ptr<L> l = makeLine(c.form);
  // Taken after makeLine, so that the type and segment count it writes do not count as changes.
  Bytes before = bytesOf(*l);
  c.apply(*l);
  EXPECT_TRUE(changedExactly(before, bytesOf(*l), c.offset, c.written));
}

// The operation texts repeat from form to form and contain brackets, while GoogleTest wants unique
// names of letters, digits and underscores; hence the index and the helper.
INSTANTIATE_TEST_SUITE_P(Table, LineLayout, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return readableTestName(i.index, i.param.op); });

struct GetterCase {
  Form form;
  // Index 1 is the last segment of the segmented forms, and 7 lies beyond their end.
  unsigned int pattern1, pattern7;  // pattern(1), pattern(7)
  unsigned char percentage1;
  bool colorOfIndex7;  // color(7) is not null
  int segments;
};

TEST(LineLayout, GettersFollowTheLayout) {
  const GetterCase cases[] = {
      {Current, 0x55u, 0, 60, false, 2},
      {SegmentedV0, 0x55u, 0, 60, false, 2},
      // The plain line has one look, whatever the index.
      {PlainV0, 0x44u, 0x44u, 100, true, 1},
  };
  for (const GetterCase& c : cases) {
    SCOPED_TRACE(formName(c.form));
    std::unique_ptr<L> l = makeLine(c.form);
    l->setPattern(0x44u);
    // The plain line ignores indexed writes, so there pattern(1) still gives the 0x44 set above
    // and the percentage stays 100. In the segmented forms index 1 takes the new values, and index
    // 7 reads as 0.
    l->setPattern(1, 0x55u);
    l->setPercentage(1, 60);
    EXPECT_EQ(static_cast<unsigned>(l->pattern(1)), c.pattern1);
    EXPECT_EQ(static_cast<unsigned>(l->pattern(7)), c.pattern7);
    EXPECT_EQ(l->percentage(1), c.percentage1);
    EXPECT_EQ(l->color(7) != nullptr, c.colorOfIndex7);
    EXPECT_EQ(l->numSegments(), c.segments);
  }
}

TEST(LinePdu, NewCurrentFormHasOneFullSegment) {
  DtVdcLinePdu l;
  Bytes b = bytesOf(l);
  // One record behind the 160 fixed bytes: 160 + 16 = 176.
  ASSERT_EQ(l.length(), 176);
  EXPECT_EQ(l.pduLength(), 176u);
  EXPECT_EQ(l.viewerCommand(), DtVdcLine);
  EXPECT_EQ(Bytes(b.begin() + 32, b.begin() + 38), cat({be32(0x600DF00Du), {0, 1}}));
  EXPECT_EQ(Bytes(b.begin() + 152, b.begin() + 156), be32(1));
  // Offset 173 is 160 + 13, the percentage of segment 0.
  EXPECT_EQ(b[173], 100);
  EXPECT_EQ(b[50], 50);
  EXPECT_EQ(b[51], 50);
  EXPECT_EQ(static_cast<unsigned>(l.type()), 0u);
  DumpCapture cap;
  l.printData();
  std::string d = cap.text();
  EXPECT_NE(d.find("    Segments:            1\n"), std::string::npos) << d;
  EXPECT_NE(d.find("    Percentage:          100\n"), std::string::npos) << d;
  EXPECT_EQ(d.find("Segment:              2"), std::string::npos);
}

TEST(LinePdu, NewVersionZeroForms) {
  DtVdcLinePduV0 plain;
  EXPECT_EQ(plain.length(), 156);
  EXPECT_EQ(plain.viewerCommand(), DtVdcLine);
  EXPECT_EQ(plain.paramVersion(), 0);
  // The plain line gives 100 for an index it has no record for.
  EXPECT_EQ(plain.percentage(3), 100);
  EXPECT_EQ(plain.numSegments(), 1);
  DtVdcSegmentedLinePduV0 seg;
  EXPECT_EQ(seg.length(), 152);
  EXPECT_EQ(seg.viewerCommand(), DtVdcSegmentedLine);
  EXPECT_EQ(seg.byteAt(42), 100);
  seg.setType(DtVdc2DSegmentedLine);
  // Once the type names a segmented line, the count is read from the bytes and is still 0.
  EXPECT_EQ(seg.numSegments(), 0);
  seg.setNumSegments(2);
  // Two records behind the 152 fixed bytes: 152 + 32 = 184. The count is kept at 140, where the
  // plain line has its pattern.
  EXPECT_EQ(seg.length(), 184);
  EXPECT_EQ(static_cast<unsigned>(seg.netField<DtNetU32>(140)), 2u);
}

TEST(LinePdu, SegmentCountResizes) {
  DtVdcLinePdu l;
  l.setNumSegments(3);
  // 160 + 3 * 16 = 208, and back to the bare 160 when the segments are taken away.
  EXPECT_EQ(l.length(), 208);
  EXPECT_EQ(l.pduLength(), 208u);
  EXPECT_EQ(l.numSegments(), 3);
  l.setNumSegments(0);
  EXPECT_EQ(l.length(), 160);
  // Getters for a segment that is not there answer 0, or null for a colour pointer, so callers
  // have to test the pointer.
  EXPECT_EQ(l.percentage(0), 0);
  EXPECT_EQ(l.color(0), nullptr);
}

TEST(LinePdu, WithoutSegmentsNothingTouchesSegmentZero) {
  DtVdcLinePdu l;
  l.setNumSegments(0);
  Bytes before = bytesOf(l);
  // Setters without an index aim at segment 0. With no segment there, a write would land beyond
  // the end of the PDU, so each call must leave the bytes alone.
  l.setPercentage(0, 10);
  l.setPattern(0x12345678u);
  l.setThickness(4);
  l.setArrowStyle(L::DtVdcStyleArrowEnd);
  l.setAppearance(L::DtVdcLineAppearanceLightning);
  l.setColor(kRgba);
  EXPECT_TRUE(changedExactly(before, bytesOf(l), -1, {}));
  // Unlike color(0), the call without an index never gives null here: it points at four zero
  // bytes, which its readers can use unchecked.
  const unsigned char* c = l.color();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Bytes(c, c + 4), Bytes(4, 0));
  // The dump and the text form read through color().
  DumpCapture cap;
  l.printData();
  EXPECT_NE(cap.text().find("    Segments:            0\n"), std::string::npos);
  EXPECT_NE(std::string(l.string()).find(" 0 0 0 0 0"), std::string::npos);
}

TEST(LinePdu, StyleAndAppearanceShareTheirByte) {
  DtVdcLinePdu l;
  l.setNumSegments(2);
  // 176 + 12 = 188 is the shared byte of segment 1. 0x09 is appearance 0x08 with style 1; setting
  // style 2 must give 0x0A, and the straight appearance then clears 0x08 and leaves 0x02.
  l.setByteAt(176 + 12, 0x09);
  l.setArrowStyle(1, L::DtVdcStyleArrowStart);
  EXPECT_EQ(l.byteAt(188), 0x0A);
  EXPECT_EQ(l.arrowStyle(1), L::DtVdcStyleArrowStart);
  EXPECT_EQ(l.appearance(1), L::DtVdcLineAppearanceLightning);
  l.setAppearance(1, L::DtVdcLineAppearanceStraight);
  EXPECT_EQ(l.byteAt(188), 0x02);
}

TEST(LinePdu, OutOfRangeStyleKeepsTheOtherBits) {
  // On the plain line the style shares the flags byte with flashing.
  DtVdcLinePduV0 l;
  l.setFlashing(false);
  // 0x07 is cut to the two style bits, 0x03. Below, 0xff is cut to the appearance bit 0x08, which
  // makes the byte 0x0B. Without the masks the extra bits would spill into the other flags.
  l.setArrowStyle(static_cast<L::DtVdcLineArrowStyle>(0x07));
  EXPECT_FALSE(l.flashing());
  EXPECT_EQ(l.byteAt(40), 0x03);
  l.setAppearance(static_cast<L::DtVdcLineAppearance>(0xff));
  EXPECT_EQ(l.byteAt(40), 0x0B);
  EXPECT_STREQ(l.typeString(static_cast<L::DtVdcLineArrowStyle>(7)), "UnknownEnum");
  EXPECT_STREQ(l.typeString(L::DtVdcLineAppearanceLightning), "VdcLineAppearanceLightning");
  EXPECT_STREQ(l.typeString(L::DtVdcStyleArrowDouble), "VdcStyleArrowDouble");
}

TEST(LinePdu, ThicknessIsTheLowByteOfItsWord) {
  DtVdcLinePdu l;
  // 300 is 0x12C, and its low byte 0x2C is 44.
  l.setNetField<DtNetU32>(160 + 8, 300u);
  EXPECT_EQ(l.thickness(0), 44);
}

TEST(LinePdu, PlainVersionZeroHasOneLook) {
  DtVdcLinePduV0 l;
  Bytes before = bytesOf(l);
  l.setPattern(5, 0x11u);
  EXPECT_TRUE(changedExactly(before, bytesOf(l), -1, {}));
  l.setPattern(0x22u);
  EXPECT_EQ(static_cast<unsigned>(l.netField<DtNetU32>(140)), 0x22u);
  EXPECT_EQ(static_cast<unsigned>(l.pattern(5)), 0x22u);
  // Compares addresses: any index leads to the same four bytes at offset 44.
  EXPECT_EQ(l.color(9), l.color());
  EXPECT_EQ(l.color(), l.netRep() + 44);
}

TEST(LinePdu, SegmentedVersionZeroColours) {
  DtVdcSegmentedLinePduV0 l;
  l.setType(DtVdc3DSegmentedLine);
  l.setNumSegments(2);
  l.setColor(0u, kRgba);
  EXPECT_EQ(Bytes(l.netRep() + 152, l.netRep() + 156), Bytes(kRgba, kRgba + 4));
  Bytes before = bytesOf(l);
  unsigned char other[4] = {1, 2, 3, 4};
  // Here the colour setter without an index does nothing, although setPattern without one writes
  // segment 0. The matching getter points at offset 44 and not at the first record's colour at
  // 152.
  l.setColor(other);
  EXPECT_TRUE(changedExactly(before, bytesOf(l), -1, {}));
  EXPECT_EQ(l.color(), l.netRep() + 44);
}

TEST(LinePdu, TheLayoutFollowsTheBytesNotTheClass) {
  DtVdcLinePduV0 l;
  // The type alone switches an object of the plain class to the segmented layout. One segment then
  // makes it 152 + 16 = 168 bytes long, and the pattern goes to 152 + 4 = 156.
  l.setType(DtVdc2DSegmentedLine);
  EXPECT_EQ(l.numSegments(), 0);
  l.setNumSegments(1);
  EXPECT_EQ(l.length(), 168);
  l.setPattern(0x77u);
  EXPECT_EQ(static_cast<unsigned>(l.netField<DtNetU32>(156)), 0x77u);
}

TEST(LinePdu, VersionZeroHasNoFlags) {
  for (Form f : {PlainV0, SegmentedV0}) {
    std::unique_ptr<L> l = makeLine(f);
    Bytes before = bytesOf(*l);
    l->setCheckLos(true);
    l->setProjected(true);
    EXPECT_TRUE(changedExactly(before, bytesOf(*l), -1, {})) << formName(f);
    EXPECT_FALSE(l->checkLos());
    EXPECT_FALSE(l->projected());
  }
  // The current form has the two flags at 156 and 157, so here they can be set, read and cleared.
  DtVdcLinePdu l;
  l.setCheckLos(true);
  l.setProjected(true);
  EXPECT_TRUE(l.checkLos());
  EXPECT_TRUE(l.projected());
  l.setCheckLos(false);
  EXPECT_FALSE(l.checkLos());
}

TEST(LinePdu, ReceivedSegmentedFamilyReadsAsLine) {
  DtVdcLinePdu sent;
  // The sender's bytes carry the segmented family; the receiving constructor of the current form
  // turns it back into DtVdcLine. The segmented version-0 class keeps the segmented family.
  sent.setViewerCommand(DtVdcSegmentedLine);
  std::unique_ptr<DtVdcLinePdu> r(receive<DtVdcLinePdu>(sent, sent.length()));
  EXPECT_EQ(r->viewerCommand(), DtVdcLine);
  DtVdcSegmentedLinePduV0 sentV0;
  std::unique_ptr<DtVdcSegmentedLinePduV0> r0(receive<DtVdcSegmentedLinePduV0>(sentV0, sentV0.length()));
  EXPECT_EQ(r0->viewerCommand(), DtVdcSegmentedLine);
}

TEST(LinePdu, DumpListsEverySegment) {
  DtVdcLinePdu l;
  l.setNumSegments(2);
  l.setPercentage(1, 40);
  l.setThickness(1, 3);
  l.setPattern(1, 0xF0F0u);
  l.setArrowStyle(1, L::DtVdcStyleArrowDouble);
  l.setAppearance(1, L::DtVdcLineAppearanceLightning);
  l.setColor(1, kRgba);
  DumpCapture cap;
  l.printData();
  std::string d = cap.text();
  // The dump counts segments from 1, so index 1 is printed as segment 2.
  size_t at = d.find("    Segment:             2\n");
  ASSERT_NE(at, std::string::npos) << d;
  // Comparing from here to the end also proves that nothing is printed after the last segment.
  EXPECT_EQ(d.substr(at),
            "    Segment:             2\n"
            "    Percentage:          40\n"
            "    Thickness:           3\n"
            "    Pattern:             0x0000f0f0\n"
            "    LineArrowStyle:      VdcStyleArrowDouble (3)\n"
            "    LineAppearance:      VdcLineAppearanceLightning (8)\n"
            "    Color:               \n"
            "     r:                  11\n"
            "     g:                  22\n"
            "     b:                  33\n"
            "     a:                  44\n");
}

TEST(LinePdu, TextFormCarriesSegmentZerosColour) {
  DtVdcLinePdu a;
  a.setType(DtVdc3DLine);
  a.setObjectId(9);
  a.setColor(kRgba);
  a.attachTo(DtEntityIdentifier(1, 2, 3));
  // Copied into a string of its own, so the comparison at the end does not depend on the buffer
  // behind a.string().
  std::string text = a.string();
  EXPECT_NE(text.find(" 11 22 33 44 0"), std::string::npos) << text;
  DtVdcLinePdu b;
  b.setFromString(text.c_str());
  EXPECT_EQ(static_cast<unsigned>(b.objectId()), 9u);
  EXPECT_EQ(static_cast<unsigned>(b.type()), static_cast<unsigned>(DtVdc3DLine));
  EXPECT_EQ(Bytes(b.color(0u), b.color(0u) + 4), Bytes(kRgba, kRgba + 4));
  EXPECT_EQ(b.attachEntityId(0), DtEntityIdentifier(1, 2, 3));
  EXPECT_STREQ(b.string(), text.c_str());
}

TEST(LinePdu, CopiesKeepTheSegments) {
  DtVdcLinePdu a;
  a.setNumSegments(3);
  // Index 2 is the last record, with its pattern at 160 + 32 + 4 = 196; a copy cut short would
  // lose it.
  a.setPattern(2, 0xABu);
  DtVdcLinePdu b(a);
  EXPECT_EQ(bytesOf(b), bytesOf(a));
  DtVdcLinePdu c;
  // The target starts with one segment, so assignment has to grow it from 176 to 208 bytes.
  c = a;
  EXPECT_EQ(static_cast<unsigned>(c.pattern(2)), 0xABu);
}
}  // namespace
