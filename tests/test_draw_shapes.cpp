/*
 * Checks the poly object, triangle and area draw PDUs, each in its current and its version-0
 * layout, at the level of single bytes, dumps and text forms. A table drives the byte checks: a
 * row builds a PDU, one setter runs between two snapshots, and the difference must be the expected
 * bytes at the expected offset, or nothing. The other tests cover defaults, index limits, name
 * fields and printed output. Text tests fill one PDU, print it, parse the text into a second one
 * and compare the two through their accessors, since byte layouts differ between versions.
 */
#include <capture.h>
#include <functional>
#include <gtest/gtest.h>
#include <testNames.h>
#include <memory>
#include "drawControl2Util.h"

using namespace draw2;

namespace {
// Each call returns a new object that the caller owns; the tests put it in a unique_ptr at once.
typedef std::function<DtVdcPolyObjectPduBase*()> Maker;

// One setter call and its effect on the wire: apply runs on the PDU from make, and written is what
// must then stand at byte offset. Rows with offset -1 leave written empty.
struct ShapeCase {
  const char* name;
  Maker make;
  std::function<void(DtVdcPolyObjectPduBase&)> apply;
  long offset;  // -1: nothing changes
  Bytes written;
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

// The lambda returns a P*, which std::function converts to the base pointer, so rows of different
// classes fit one table.
template <class P>
Maker maker() {
  return [] { return new P; };
}

// Casts to a reference, so a row that pairs a triangle setter with another class throws
// std::bad_cast instead of going through a null pointer. area below works the same way.
DtVdcTrianglePduBase& tri(DtVdcPolyObjectPduBase& p) { return dynamic_cast<DtVdcTrianglePduBase&>(p); }
DtVdcAreaPduBase& area(DtVdcPolyObjectPduBase& p) { return dynamic_cast<DtVdcAreaPduBase&>(p); }

// These values have an exact binary form, so comparing them with == after a round trip is sound.
// Points travel as three big-endian doubles, 24 bytes in all.
const DtVector64 kV(1.5, -2.25, 3.0);
const Bytes kVBytes = cat({beDouble(1.5), beDouble(-2.25), beDouble(3.0)});
// Scale and rotation travel as floats, 12 bytes for three components, although their setters take
// doubles. The values here survive the narrowing unchanged.
const Bytes kScaleBytes = cat({beFloat(2.0f), beFloat(0.5f), beFloat(4.0f)});
const Bytes kRotationBytes = cat({beFloat(0.25f), beFloat(-1.0f), beFloat(8.0f)});

// Returns 300 characters, 44 more than a 256-byte name field holds, so the setters have to cut the
// name.
std::string name256(char c) { return std::string(300, c); }
// A name in its 256-byte field: NUL-padded.
Bytes padded(const char* name) {
  // Copies the characters without their NUL; resize then adds the zeros. "ab" becomes two letters
  // and 254 zero bytes.
  Bytes b(name, name + std::strlen(name));
  b.resize(256, 0);
  return b;
}

// Offsets follow from the field sizes. Points take 24 bytes, so triangle point 2 is at 184 + 2 *
// 24 = 232 and area point 15 at 180 + 15 * 24 = 540. The sixteen area points end at 564, where the
// filename starts; the directory follows at 820 and the count at 1076. The count is one byte, so
// 0x105 is stored as 5. Pattern, scale and rotation sit 12 bytes earlier in version 0, while the
// fill bit 0x40 moves from byte 38 to byte 40. Indexes out of range write nothing.
const ShapeCase kShapeCases[] = {
    // Shape part: the poly object, the triangle and the area share it.
    {"poly pattern", maker<DtVdcPolyObjectPdu>(), [](DtVdcPolyObjectPduBase& p) { p.setPattern(0xCAFEBABEu); }, 152,
     be32(0xCAFEBABEu)},
    {"polyV0 pattern", maker<DtVdcPolyObjectPduV0>(), [](DtVdcPolyObjectPduBase& p) { p.setPattern(0xCAFEBABEu); },
     140, be32(0xCAFEBABEu)},
    {"poly scale", maker<DtVdcPolyObjectPdu>(),
     [](DtVdcPolyObjectPduBase& p) { p.setScale(DtVector64(2.0, 0.5, 4.0)); }, 156, kScaleBytes},
    {"polyV0 scale", maker<DtVdcPolyObjectPduV0>(),
     [](DtVdcPolyObjectPduBase& p) { p.setScale(DtVector64(2.0, 0.5, 4.0)); }, 144, kScaleBytes},
    {"poly rotation", maker<DtVdcPolyObjectPdu>(),
     [](DtVdcPolyObjectPduBase& p) { p.setRotation(DtTaitBryan(0.25, -1.0, 8.0)); }, 168, kRotationBytes},
    {"polyV0 rotation", maker<DtVdcPolyObjectPduV0>(),
     [](DtVdcPolyObjectPduBase& p) { p.setRotation(DtTaitBryan(0.25, -1.0, 8.0)); }, 156, kRotationBytes},
    {"poly fill", maker<DtVdcPolyObjectPdu>(), [](DtVdcPolyObjectPduBase& p) { p.setFill(true); }, 38, {0x40}},
    {"polyV0 fill", maker<DtVdcPolyObjectPduV0>(), [](DtVdcPolyObjectPduBase& p) { p.setFill(true); }, 40, {0x40}},
    {"triangle scale", maker<DtVdcTrianglePdu>(),
     [](DtVdcPolyObjectPduBase& p) { p.setScale(DtVector64(2.0, 0.5, 4.0)); }, 156, kScaleBytes},
    {"areaV0 rotation", maker<DtVdcAreaPduV0>(),
     [](DtVdcPolyObjectPduBase& p) { p.setRotation(DtTaitBryan(0.25, -1.0, 8.0)); }, 156, kRotationBytes},

    // Triangle points.
    {"triangle point 0", maker<DtVdcTrianglePdu>(), [](DtVdcPolyObjectPduBase& p) { tri(p).setPoint(0, kV); }, 184,
     kVBytes},
    {"triangle point 2", maker<DtVdcTrianglePdu>(), [](DtVdcPolyObjectPduBase& p) { tri(p).setPoint(2, kV); }, 232,
     kVBytes},
    {"triangleV0 point 0", maker<DtVdcTrianglePduV0>(), [](DtVdcPolyObjectPduBase& p) { tri(p).setPoint(0, kV); },
     168, kVBytes},
    {"triangleV0 point 2", maker<DtVdcTrianglePduV0>(), [](DtVdcPolyObjectPduBase& p) { tri(p).setPoint(2, kV); },
     216, kVBytes},
    {"triangle point 3", maker<DtVdcTrianglePdu>(), [](DtVdcPolyObjectPduBase& p) { tri(p).setPoint(3, kV); }, -1,
     {}},
    {"triangleV0 point -1", maker<DtVdcTrianglePduV0>(), [](DtVdcPolyObjectPduBase& p) { tri(p).setPoint(-1, kV); },
     -1, {}},

    // Area points, count, tiles and texture names.
    {"area point 0", maker<DtVdcAreaPdu>(), [](DtVdcPolyObjectPduBase& p) { area(p).setPoint(0, kV); }, 180, kVBytes},
    {"area point 15", maker<DtVdcAreaPdu>(), [](DtVdcPolyObjectPduBase& p) { area(p).setPoint(15, kV); }, 540,
     kVBytes},
    {"areaV0 point 0", maker<DtVdcAreaPduV0>(), [](DtVdcPolyObjectPduBase& p) { area(p).setPoint(0, kV); }, 168,
     kVBytes},
    {"areaV0 point 15", maker<DtVdcAreaPduV0>(), [](DtVdcPolyObjectPduBase& p) { area(p).setPoint(15, kV); }, 528,
     kVBytes},
    {"area point 16", maker<DtVdcAreaPdu>(), [](DtVdcPolyObjectPduBase& p) { area(p).setPoint(16, kV); }, -1, {}},
    {"area count", maker<DtVdcAreaPdu>(), [](DtVdcPolyObjectPduBase& p) { area(p).setNumPoints(0x105); }, 1076, {5}},
    {"area tiles", maker<DtVdcAreaPdu>(), [](DtVdcPolyObjectPduBase& p) { area(p).setNumTextureTiles(3); }, 1077,
     {3}},
    {"area filename", maker<DtVdcAreaPdu>(),
     [](DtVdcPolyObjectPduBase& p) { area(p).setTextureFilename("ab"); }, 564, padded("ab")},
    {"area directory", maker<DtVdcAreaPdu>(),
     [](DtVdcPolyObjectPduBase& p) { area(p).setTextureDirectory("xyz"); }, 820, padded("xyz")},
    {"area long filename", maker<DtVdcAreaPdu>(),
     [](DtVdcPolyObjectPduBase& p) { area(p).setTextureFilename(name256('q').c_str()); }, 564, Bytes(256, 'q')},
    // The version-0 area has no texture, count or tile fields.
    {"areaV0 count", maker<DtVdcAreaPduV0>(), [](DtVdcPolyObjectPduBase& p) { area(p).setNumPoints(4); }, -1, {}},
    {"areaV0 tiles", maker<DtVdcAreaPduV0>(), [](DtVdcPolyObjectPduBase& p) { area(p).setNumTextureTiles(4); }, -1,
     {}},
    {"areaV0 filename", maker<DtVdcAreaPduV0>(),
     [](DtVdcPolyObjectPduBase& p) { area(p).setTextureFilename("a"); }, -1, {}},
    {"areaV0 directory", maker<DtVdcAreaPduV0>(),
     [](DtVdcPolyObjectPduBase& p) { area(p).setTextureDirectory("a"); }, -1, {}},
};

class ShapeLayout : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeLayout, WritesExactlyItsField) {
  const ShapeCase& c = GetParam();
  std::unique_ptr<DtVdcPolyObjectPduBase> p(c.make());
  // Fill the texture fields so a shorter name shows its NUL padding.
  if (auto* a = dynamic_cast<DtVdcAreaPduBase*>(p.get())) {
    // Must come before the first snapshot, or these bytes would count as changes made by the row's
    // setter. On a version-0 area both calls do nothing.
    a->setTextureFilename(name256('-').c_str());
    a->setTextureDirectory(name256('-').c_str());
  }
  Bytes before = bytesOf(*p);
  c.apply(*p);
  Bytes after = bytesOf(*p);
  // Compares the whole PDU, so a setter that also touches a neighbouring field fails here.
  EXPECT_TRUE(changedExactly(before, after, c.offset, c.written));
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeLayout, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) { return readableTestName(i.index, i.param.name); });

// Expected state of a PDU straight from its constructor. The current poly object stands apart: it
// alone starts with 100 in both relative bytes and with pattern 0xffffff, where the others have 50
// and 0.
struct NewShape {
  const char* name;
  Maker make;
  int length;
  int command;
  int version;
  unsigned char relative0, relative1;  // bytes 50 and 51, or 42 twice
  unsigned int pattern;
};

TEST(ShapePdus, NewPdusHaveTheirLengthsAndDefaults) {
  const NewShape cases[] = {
      {"poly", maker<DtVdcPolyObjectPdu>(), 180, 2540, 1, 100, 100, 0xffffffu},
      {"polyV0", maker<DtVdcPolyObjectPduV0>(), 176, 2540, 0, 50, 50, 0},
      {"triangle", maker<DtVdcTrianglePdu>(), 256, 2550, 1, 50, 50, 0},
      {"triangleV0", maker<DtVdcTrianglePduV0>(), 248, 2550, 0, 50, 50, 0},
      {"area", maker<DtVdcAreaPdu>(), 1080, 2553, 1, 50, 50, 0},
      {"areaV0", maker<DtVdcAreaPduV0>(), 560, 2553, 0, 50, 50, 0},
  };
  for (const NewShape& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DtVdcPolyObjectPduBase> p(c.make());
    EXPECT_EQ(p->length(), c.length);
    // The length stored in the PDU has to agree with the length of the object.
    EXPECT_EQ(static_cast<int>(p->pduLength()), c.length);
    EXPECT_EQ(static_cast<int>(p->viewerCommand()), c.command);
    EXPECT_EQ(p->paramVersion(), c.version);
    EXPECT_EQ(static_cast<unsigned>(p->type()), 0u);
    // The version selects the layout: bytes 50 and 51 in version 1, byte 42 alone in version 0.
    // That is why version-0 rows give the same value twice.
    EXPECT_EQ(p->byteAt(c.version ? 50 : 42), c.relative0);
    EXPECT_EQ(p->byteAt(c.version ? 51 : 42), c.relative1);
    EXPECT_EQ(static_cast<unsigned>(p->pattern()), c.pattern);
  }
  DtVdcAreaPdu a;
  EXPECT_EQ(a.numPoints(), 0);
}

// Fill (0x40) and flashing (0x04) share byte 38, so setFill has to change its own bit and keep the
// rest: 0x04 becomes 0x44 and then 0x04 again.
TEST(ShapePdus, FillKeepsTheFlashingBit) {
  DtVdcPolyObjectPdu p;
  p.setFlashing(true);
  EXPECT_EQ(p.byteAt(38), 0x04);
  p.setFill(true);
  EXPECT_EQ(p.byteAt(38), 0x44);
  EXPECT_TRUE(p.fill());
  EXPECT_TRUE(p.flashing());
  p.setFill(false);
  EXPECT_EQ(p.byteAt(38), 0x04);
}

// 0.1 has no exact binary form, so storing it as a float changes it: scale() returns the double
// value of 0.1f, which differs from 0.1. Code that compares a scale with the double it set will
// fail for such values.
TEST(ShapePdus, ScaleAndRotationAreSinglePrecision) {
  DtVdcPolyObjectPdu p;
  p.setScale(DtVector64(0.1, 1.0, 2.0));
  EXPECT_EQ(p.scale().x(), static_cast<double>(0.1f));
  EXPECT_NE(p.scale().x(), 0.1);
  p.setRotation(DtTaitBryan(0.3, -0.2, 3.0));
  EXPECT_EQ(p.rotation(), DtTaitBryan(0.3f, -0.2f, 3.0f));
}

// Reading a point outside 0 to 2 for a triangle, or 0 to 15 for an area, gives a default vector,
// for negative indexes too.
TEST(ShapePdus, PointIndexesAreBounded) {
  DtVdcTrianglePdu t;
  t.setPoint(1, kV);
  EXPECT_EQ(t.point(1), kV);
  EXPECT_EQ(t.point(-1), DtVector64());
  EXPECT_EQ(t.point(3), DtVector64());
  DtVdcAreaPdu a;
  a.setPoint(15, kV);
  EXPECT_EQ(a.point(15), kV);
  EXPECT_EQ(a.point(16), DtVector64());
  EXPECT_EQ(a.point(-1), DtVector64());
}

TEST(ShapePdus, AreaDumpFollowsThePointCount) {
  DtVdcAreaPdu a;
  {
    DumpCapture cap;
    a.printData();
    EXPECT_EQ(cap.text().find("    Point "), std::string::npos);
    EXPECT_NE(cap.text().find("    tiling factor        0\n"), std::string::npos) << cap.text();
  }
  a.setPoint(0, kV);
  // More than the sixteen slots. The dump follows the count and not the slots: it lists points 1
  // to 20, numbered from one, and point 20 (index 19) prints as zeros because no such slot exists.
  a.setNumPoints(20);
  DumpCapture cap;
  a.printData();
  std::string d = cap.text();
  EXPECT_NE(d.find("    Point                1\n    location             {1.500000, -2.250000, 3.000000}\n"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("    Point                20\n    location             {0.000000, 0.000000, 0.000000}\n"),
            std::string::npos);
  EXPECT_EQ(d.find("    Point                21\n"), std::string::npos);
}

// The name is cut to 256 characters and then has no NUL inside its field. Reading it must stop at
// the field's end; otherwise the directory, which starts at the next byte, would be appended to
// it.
TEST(ShapePdus, LongTextureNamesFillTheirField) {
  DtVdcAreaPdu a;
  a.setTextureFilename(name256('f').c_str());
  EXPECT_EQ(std::string(a.textureFilename()), std::string(256, 'f'));
  // The directory field right behind is untouched.
  EXPECT_EQ(std::string(a.textureDirectory()), "");
  // Puts letters right behind the unterminated filename, so a read that runs on would now show
  // "textures" at its end.
  a.setTextureDirectory("textures");
  EXPECT_EQ(std::string(a.textureDirectory()), "textures");
  EXPECT_EQ(std::string(a.textureFilename()), std::string(256, 'f'));
}

// Setters for fields that version 0 lacks leave the PDU at 560 bytes, and their getters return
// zero or an empty string.
TEST(ShapePdus, VersionZeroAreaHasNoTexture) {
  DtVdcAreaPduV0 a;
  a.setTextureFilename("grass.png");
  a.setNumPoints(4);
  a.setNumTextureTiles(2);
  EXPECT_EQ(a.length(), 560);
  EXPECT_EQ(std::string(a.textureFilename()), "");
  EXPECT_EQ(a.numPoints(), 0);
  EXPECT_EQ(a.numTextureTiles(), 0);
  // A longer received version-0 area is read the same way.
  Bytes longer(1080, 0x41);
  // Puts a real version-0 area in front and leaves 0x41 in the remaining 520 bytes. Read by the
  // version-1 layout, byte 1076 would give a count of 65; the version-0 class has to ignore it and
  // return 0.
  std::memcpy(longer.data(), a.netRep(), 560);
  DtBufferPlaceHolder holder(longer.data(), 1080);
  DtVdcAreaPduV0 r(reinterpret_cast<const DtNetViewControlPdu*>(longer.data()), &holder, nullptr);
  EXPECT_EQ(r.numPoints(), 0);
  EXPECT_EQ(std::string(r.textureDirectory()), "");
}

TEST(ShapePdus, PolyObjectDump) {
  DtVdcPolyObjectPdu p;
  p.setFill(true);
  p.setScale(DtVector64(2.0, 0.5, 4.0));
  p.setRotation(DtTaitBryan(0.25, -1.0, 8.0));
  DumpCapture cap;
  p.printData();
  std::string d = cap.text();
  size_t at = d.find("    Fill ");
  ASSERT_NE(at, std::string::npos) << d;
  // Compares from the Fill line to the end of the dump, so the order, the column widths and the
  // absence of further lines are all fixed. The pattern was not set and shows its default.
  EXPECT_EQ(d.substr(at),
            "    Fill                 0x00000001\n"
            "    Pattern              0x00ffffff\n"
            "    Scale                {2.000000, 0.500000, 4.000000}\n"
            "    Rotation             {0.250000, -1.000000, 8.000000}\n");
}

// Index 2 prints as point 3. The triangle labels carry colons, unlike those in the area dump, so
// the two formats cannot share one expected string.
TEST(ShapePdus, TriangleDumpListsThreePoints) {
  DtVdcTrianglePduV0 t;
  t.setPoint(2, kV);
  DumpCapture cap;
  t.printData();
  std::string d = cap.text();
  EXPECT_NE(d.find("    Point:               3\n    location:            {1.500000, -2.250000, 3.000000}\n"),
            std::string::npos)
      << d;
}

// ---- text forms ----

void fillPoly(DtVdcPolyObjectPduBase& p) {
  p.setObjectId(42);
  p.setType(DtVdcCube);
  p.attachTo(DtEntityIdentifier(1, 2, 3), DtVector64(10, 20, 30));
  unsigned char rgba[4] = {1, 2, 3, 4};
  p.setColor(rgba);
  p.setPattern(0xF0F0u);
  p.setFill(true);
  p.setScale(DtVector64(0.1, 2.5, 3.0));
  p.setRotation(DtTaitBryan(0.7, -0.5, 1.25));
}

// Compares through accessors, because the same field has different offsets in the two versions.
// The colour is copied into Bytes first; comparing the pointers would only compare addresses.
void expectSameShape(const DtVdcPolyObjectPduBase& a, const DtVdcPolyObjectPduBase& b) {
  EXPECT_EQ(static_cast<unsigned>(a.objectId()), static_cast<unsigned>(b.objectId()));
  EXPECT_EQ(static_cast<unsigned>(a.type()), static_cast<unsigned>(b.type()));
  EXPECT_EQ(a.attachmentType(), b.attachmentType());
  EXPECT_EQ(a.attachEntityId(0), b.attachEntityId(0));
  EXPECT_EQ(a.position(1), b.position(1));
  EXPECT_EQ(Bytes(a.color(), a.color() + 4), Bytes(b.color(), b.color() + 4));
  EXPECT_EQ(static_cast<unsigned>(a.pattern()), static_cast<unsigned>(b.pattern()));
  EXPECT_EQ(a.fill(), b.fill());
  EXPECT_EQ(a.scale(), b.scale());
  EXPECT_EQ(a.rotation(), b.rotation());
}

// The pattern is printed in decimal, so 0xF0F0 appears as 61680, followed by the fill flag and six
// floats with six decimals. The text names no version: one string fills both the current and the
// version-0 class.
TEST(ShapeText, PolyObjectRoundTrip) {
  DtVdcPolyObjectPdu a;
  fillPoly(a);
  std::string text = a.string();
  EXPECT_NE(text.find(" 61680 1 0.100000 2.500000 3.000000 0.700000 -0.500000 1.250000"), std::string::npos)
      << text;
  for (DtVdcPolyObjectPduBase* b :
       std::initializer_list<DtVdcPolyObjectPduBase*>{new DtVdcPolyObjectPdu, new DtVdcPolyObjectPduV0}) {
    // Takes over the raw pointer from the list, so each object is deleted at the end of its pass.
    std::unique_ptr<DtVdcPolyObjectPduBase> owned(b);
    b->setFromString(text.c_str());
    expectSameShape(a, *b);
  }
}

TEST(ShapeText, FillZeroAndMissingFieldsKeepValues) {
  DtVdcPolyObjectPdu a;
  fillPoly(a);
  a.setFill(false);
  DtVdcPolyObjectPdu b;
  // Starts from true, so the 0 in the text has to clear the bit; a parser that only ever sets it
  // would fail.
  b.setFill(true);
  b.setFromString(a.string());
  EXPECT_FALSE(b.fill());
  // A text that ends after the block leaves the shape part as it was.
  DtVdcPolyObjectPdu c;
  c.setPattern(7);
  // The qualified call skips the override and prints the attachable block alone. Parsing then
  // updates the object id to 42 but finds no pattern, which stays 7.
  std::string blockOnly = a.DtVdcAttachablePdu::string();
  c.setFromString(blockOnly.c_str());
  EXPECT_EQ(static_cast<unsigned>(c.pattern()), 7u);
  EXPECT_EQ(static_cast<unsigned>(c.objectId()), 42u);
}

// The nine coordinates follow the shape part with six decimals, enough to hold these values
// exactly. Version 0 prints the same text as the current class.
TEST(ShapeText, TriangleRoundTrip) {
  DtVdcTrianglePdu a;
  fillPoly(a);
  a.setType(DtVdc3DTriangle);
  a.setPoint(0, DtVector64(1, 2, 3));
  a.setPoint(1, DtVector64(-4.5, 5.25, 6));
  a.setPoint(2, DtVector64(7, 8, -9.125));
  std::string text = a.string();
  EXPECT_NE(text.find(" 1.000000 2.000000 3.000000 -4.500000 5.250000 6.000000 7.000000 8.000000 -9.125000"),
            std::string::npos);
  DtVdcTrianglePduV0 b;
  b.setFromString(text.c_str());
  expectSameShape(a, b);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.point(i), a.point(i)) << i;
  EXPECT_EQ(std::string(b.string()), text);
}

// Area points print in a shorter form than triangle points, such as 1.5 -1 0.1, and come back with
// float precision, hence the casts in the comparison. The text gives the directory before the
// filename, the reverse of their order in the PDU.
TEST(ShapeText, AreaRoundTrip) {
  DtVdcAreaPdu a;
  fillPoly(a);
  a.setType(DtVdc3DArea);
  a.setNumPoints(5);
  for (int i = 0; i < 16; ++i) a.setPoint(i, DtVector64(i * 1.5, -i, 0.1 * i));
  a.setTextureDirectory("/data/tex");
  a.setTextureFilename("grass.png");
  a.setNumTextureTiles(4);
  std::string text = a.string();
  // Two blanks in front of the count; 16 points whatever the count.
  EXPECT_NE(text.find(" 1.250000  5 0 0 0 1.5 -1 0.1 3 -2 0.2 "), std::string::npos) << text;
  EXPECT_NE(text.find(" /data/tex grass.png 4"), std::string::npos) << text;
  DtVdcAreaPdu b;
  b.setFromString(text.c_str());
  expectSameShape(a, b);
  EXPECT_EQ(b.numPoints(), 5);
  for (int i = 0; i < 16; ++i) {
    DtVector64 p = a.point(i);
    EXPECT_EQ(b.point(i), DtVector64(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())))
        << i;
  }
  EXPECT_EQ(std::string(b.textureDirectory()), "/data/tex");
  EXPECT_EQ(std::string(b.textureFilename()), "grass.png");
  EXPECT_EQ(b.numTextureTiles(), 4);
}

// Fields in the text are separated by blanks, so an empty name could make the parser take the next
// field for it. With an empty filename, for example, the 9 could land in the filename; the tile
// count shows whether the fields stayed in step. Starting from "old" shows that an empty name
// overwrites and is not treated as missing.
TEST(ShapeText, AreaEmptyTextureNamesReadBackEmpty) {
  struct Case {
    const char* dir;
    const char* file;
  } cases[] = {{"", "f.png"}, {"dir", ""}, {"", ""}};
  for (const Case& c : cases) {
    DtVdcAreaPdu a;
    a.setTextureDirectory(c.dir);
    a.setTextureFilename(c.file);
    a.setNumTextureTiles(9);
    DtVdcAreaPdu b;
    b.setTextureDirectory("old");
    b.setTextureFilename("old");
    b.setFromString(a.string());
    EXPECT_EQ(std::string(b.textureDirectory()), c.dir);
    EXPECT_EQ(std::string(b.textureFilename()), c.file);
    EXPECT_EQ(b.numTextureTiles(), 9);
  }
}

// The two names alone bring 510 characters, and sixteen points of large numbers push the text past
// 1000. The filename and the tile count stand at the end, so finding them shows that nothing was
// cut. A 255-character name still leaves one byte for its NUL.
TEST(ShapeText, AreaTextGrowsPastAnyFixedBuffer) {
  DtVdcAreaPdu a;
  a.setTextureDirectory(std::string(255, 'd').c_str());
  a.setTextureFilename(std::string(255, 'f').c_str());
  for (int i = 0; i < 16; ++i) a.setPoint(i, DtVector64(1e300, -1e300, 123456.789));
  std::string text = a.string();
  EXPECT_GT(text.size(), 1000u);
  EXPECT_NE(text.find(std::string(255, 'f') + " 0"), std::string::npos);
  DtVdcAreaPdu b;
  b.setFromString(text.c_str());
  EXPECT_EQ(std::string(b.textureFilename()), std::string(255, 'f'));
}

// The factories map several draw types to one class: circle, cylinder and sphere all give command
// 2540, and the requested type is kept in the PDU. current selects the factory, which shows in the
// length, 180 against 176 bytes for the poly object.
TEST(ShapeFactories, MakeTheShapeClasses) {
  struct Case {
    DtViewerCommand type;
    bool current;
    int command, length;
  } cases[] = {
      {DtVdcCircle, true, 2540, 180},     {DtVdcCylinder, true, 2540, 180}, {DtVdcSphere, false, 2540, 176},
      {DtVdc2DTriangle, true, 2550, 256}, {DtVdc3DTriangle, false, 2550, 248}, {DtVdc3DArea, true, 2553, 1080},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DtVistrelDrawControlPdu> p(c.current ? DtNewDrawControlPdu(c.type) : DtNewDrawControlPduV0(c.type));
    // Stops before the pointer is used, since the factories return null for types they do not
    // make.
    ASSERT_NE(p, nullptr) << c.type;
    EXPECT_NE(dynamic_cast<DtVdcPolyObjectPduBase*>(p.get()), nullptr);
    EXPECT_EQ(static_cast<unsigned>(p->type()), static_cast<unsigned>(c.type));
    EXPECT_EQ(static_cast<int>(p->viewerCommand()), c.command);
    EXPECT_EQ(p->length(), c.length);
  }
  // An area comes only from the current factory and only as DtVdc3DArea; these two requests return
  // null, so callers have to check the result.
  EXPECT_EQ(DtNewDrawControlPdu(DtVdc2DArea), nullptr);
  EXPECT_EQ(DtNewDrawControlPduV0(DtVdc3DArea), nullptr);
}
}  // namespace
