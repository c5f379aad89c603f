/*
 * Pins the byte layout, dump and text form of the text, attribute and attribute update PDUs in
 * their current and V0 versions, and what the draw control factories build. A table row makes a
 * PDU, calls one setter and gives the bytes that call may change; the parameterized test compares
 * packet snapshots taken before and after. Other tests turn a PDU into a dump or a string, and may
 * read that string into a second PDU, at times of the other version, to check its getters. The
 * versions keep the same values at different offsets, so a layout change belongs in the rows of
 * its own version.
 */
#include <capture.h>
#include <functional>
#include <gtest/gtest.h>
#include <testNames.h>
#include <memory>
#include "drawControl2Util.h"

using namespace draw2;

namespace {

// ---- layouts ----

struct FieldCase {
  const char* name;
  // Called inside the test, so a run starts from a new PDU; the caller owns the result.
  std::function<DtVistrelDrawControlPdu*()> make;
  std::function<void(DtVistrelDrawControlPdu&)> apply;
  long offset;
  Bytes written;
  // Needed for setters that append text, e.g. 156 + 12 = 168. With 0 the earlier snapshot is left
  // as taken, so the header's length bytes are expected to stay too.
  int lengthAfter;  // 0: unchanged
};

// GoogleTest picks up this operator when it prints a parameter, so a failed row shows its name
// rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }

// Gives the table a recipe for a class instead of a live object.
template <class P>
std::function<DtVistrelDrawControlPdu*()> maker() {
  return [] { return new P; };
}
// Sets the flags byte before the first snapshot is taken. setRange writes that byte as well as the
// two doubles, and with the 1 already there only the 16 bytes of the doubles differ.
template <class P>
std::function<DtVistrelDrawControlPdu*()> withRangeFlag(int flags) {
  return [flags] {
    P* p = new P;
    p->setByteAt(flags, 1);
    return p;
  };
}
bool endsWith(const std::string& s, const std::string& tail) {
  // The size test has to come first: with a shorter s the subtraction would wrap round to a huge
  // position.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
template <class B>
B& as(DtVistrelDrawControlPdu& p) {
  // A row that pairs a setter with the wrong class throws std::bad_cast here and fails, instead of
  // writing through a wrong pointer.
  return dynamic_cast<B&>(p);
}
typedef DtVdcTextPduBase T;
typedef DtVdcAttributePduBase A;
typedef DtVdcAttributeUpdatePduBase U;

// Must stay above kFieldCases: both are initialised at run time in order of definition, and two
// rows there copy this value.
const Bytes kTwelve = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};

// In the current version a text directly follows its 4-byte count: the attribute name has its
// count at 172, its letters at 176 and its end at 182. V0 leaves a gap: count at 140, 28 zero
// bytes, letters at 172, end at 178. Ids such as 0x01020304 consist of four different bytes, so a
// swapped byte order cannot pass.
const FieldCase kFieldCases[] = {
    {"text", maker<DtVdcTextPdu>(), [](DtVistrelDrawControlPdu& p) { as<T>(p).setText("hello world!"); }, 152,
     cat({be32(12), kTwelve}), 168},
    {"textV0", maker<DtVdcTextPduV0>(), [](DtVistrelDrawControlPdu& p) { as<T>(p).setText("hello world!"); }, 140,
     cat({be32(12), Bytes(8, 0), kTwelve}), 164},

    {"attribute name", maker<DtVdcAttributePdu>(), [](DtVistrelDrawControlPdu& p) { as<A>(p).setName("speed!"); },
     172, cat({be32(6), {'s', 'p', 'e', 'e', 'd', '!'}}), 182},
    {"attributeV0 name", maker<DtVdcAttributePduV0>(),
     [](DtVistrelDrawControlPdu& p) { as<A>(p).setName("speed!"); }, 140,
     cat({be32(6), Bytes(28, 0), {'s', 'p', 'e', 'e', 'd', '!'}}), 178},
    {"attribute group", maker<DtVdcAttributePdu>(),
     [](DtVistrelDrawControlPdu& p) { as<A>(p).setAttributeGroupId(0x01020304u); }, 168, be32(0x01020304u), 0},
    {"attributeV0 group", maker<DtVdcAttributePduV0>(),
     [](DtVistrelDrawControlPdu& p) { as<A>(p).setAttributeGroupId(0x01020304u); }, 144, be32(0x01020304u), 0},
    // The range flag (the flags byte = 1) is pinned on its own below.
    {"attribute range", withRangeFlag<DtVdcAttributePdu>(38),
     [](DtVistrelDrawControlPdu& p) { as<A>(p).setRange(-1.5, 250.0); }, 152, cat({beDouble(-1.5), beDouble(250.0)}),
     0},
    {"attributeV0 range", withRangeFlag<DtVdcAttributePduV0>(40),
     [](DtVistrelDrawControlPdu& p) { as<A>(p).setRange(-1.5, 250.0); }, 148, cat({beDouble(-1.5), beDouble(250.0)}),
     0},

    {"update group", maker<DtVdcAttributeUpdatePdu>(),
     [](DtVistrelDrawControlPdu& p) { as<U>(p).setGroupId(0x0A0B0C0Du); }, 64, be32(0x0A0B0C0Du), 0},
    {"updateV0 group", maker<DtVdcAttributeUpdatePduV0>(),
     [](DtVistrelDrawControlPdu& p) { as<U>(p).setGroupId(0x0A0B0C0Du); }, 44, be32(0x0A0B0C0Du), 0},
    {"update x", maker<DtVdcAttributeUpdatePdu>(), [](DtVistrelDrawControlPdu& p) { as<U>(p).setValueX(0.75); }, 48,
     beDouble(0.75), 0},
    {"updateV0 y", maker<DtVdcAttributeUpdatePduV0>(),
     [](DtVistrelDrawControlPdu& p) { as<U>(p).setValueY(-3.5); }, 56, beDouble(-3.5), 0},
    {"update text", maker<DtVdcAttributeUpdatePdu>(), [](DtVistrelDrawControlPdu& p) { as<U>(p).setText("warm"); },
     68, cat({be32(4), {'w', 'a', 'r', 'm'}}), 76},
    {"updateV0 text", maker<DtVdcAttributeUpdatePduV0>(),
     [](DtVistrelDrawControlPdu& p) { as<U>(p).setText("warm"); }, 64,
     cat({be32(4), Bytes(8, 0), {'w', 'a', 'r', 'm'}}), 80},
};

class TextAttributeLayout : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TextAttributeLayout, WritesExactlyItsField) {
  const FieldCase& c = GetParam();
  std::unique_ptr<DtVistrelDrawControlPdu> p(c.make());
  Bytes before = bytesOf(*p);
  c.apply(*p);
  Bytes after = bytesOf(*p);
  if (c.lengthAfter) {
    // Stops the test on a wrong size, since the steps below index and compare by that size.
    ASSERT_EQ(static_cast<int>(after.size()), c.lengthAfter);
    EXPECT_EQ(static_cast<int>(p->pduLength()), c.lengthAfter);
    // Bring the earlier snapshot to the new size with zeros and enter the new length in header
    // bytes 8 and 9, high byte first: 168 becomes 00 a8. What still differs is then the setter's
    // own field.
    before.resize(after.size(), 0);
    before[8] = static_cast<unsigned char>(c.lengthAfter >> 8);
    before[9] = static_cast<unsigned char>(c.lengthAfter);
  }
  EXPECT_TRUE(changedExactly(before, after, c.offset, c.written));
}

INSTANTIATE_TEST_SUITE_P(Table, TextAttributeLayout, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& i) { return readableTestName(i.index, i.param.name); });

// Shares just its name with the fixture above; the table runs are registered under the prefix
// Table/. The lengths here are the bases for lengthAfter: 152 for textV0 plus 12 letters gives
// 164.
TEST(TextAttributeLayout, NewPdus) {
  struct Case {
    const char* name;
    std::function<DtVistrelDrawControlPdu*()> make;
    int length, command, version;
    int relative;  // offset holding 50, or 0
  } cases[] = {
      {"text", maker<DtVdcTextPdu>(), 156, 2560, 1, 50},
      {"textV0", maker<DtVdcTextPduV0>(), 152, 2560, 0, 42},
      {"attribute", maker<DtVdcAttributePdu>(), 176, 2570, 1, 0},
      {"attributeV0", maker<DtVdcAttributePduV0>(), 172, 2570, 0, 0},
      {"update", maker<DtVdcAttributeUpdatePdu>(), 72, 2580, 1, 0},
      {"updateV0", maker<DtVdcAttributeUpdatePduV0>(), 76, 2580, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DtVistrelDrawControlPdu> p(c.make());
    EXPECT_EQ(p->length(), c.length);
    EXPECT_EQ(static_cast<int>(p->viewerCommand()), c.command);
    EXPECT_EQ(p->paramVersion(), c.version);
    EXPECT_EQ(static_cast<unsigned>(p->type()), 0u);
    Bytes b = bytesOf(*p);
    for (int i = 38; i < c.length; ++i) {
      // For relative 50 two bytes, 50 and 51, hold the value 50; for relative 42 one byte does.
      // With relative 0 the condition is false throughout, so the bytes from 38 on must be zero.
      bool defaulted = c.relative && (i == c.relative || (c.relative == 50 && i == 51));
      EXPECT_EQ(b[static_cast<size_t>(i)], defaulted ? 50 : 0) << i;
    }
  }
  DtVdcTextPdu t;
  EXPECT_EQ(std::string(t.text()), "");
}

// ---- text PDU ----

TEST(TextPdu, TheTextEndsThePdu) {
  DtVdcTextPdu t;
  t.setText("hello world!");
  EXPECT_EQ(t.length(), 168);
  EXPECT_EQ(std::string(t.text()), "hello world!");
  t.setText("hi");
  EXPECT_EQ(t.length(), 158);
  EXPECT_EQ(std::string(t.text()), "hi");
  // An empty text sets the count at 152 to 0 but leaves the length at 158, so the length alone
  // does not tell how long the text is.
  t.setText("");
  EXPECT_EQ(t.length(), 158);
  EXPECT_EQ(static_cast<unsigned>(t.netField<DtNetU32>(152)), 0u);
  EXPECT_EQ(std::string(t.text()), "");
}

TEST(TextPdu, DumpShowsTheText) {
  DtVdcTextPduV0 t;
  t.setText("Tower");
  DumpCapture cap;
  t.printData();
  std::string d = cap.text();
  EXPECT_TRUE(endsWith(d, "    Flashing             false\n    Text:                Tower\n")) << d;
}

// Writes with the current class and reads with V0, which shows that the text form does not depend
// on the version. The text is the last field, and reading takes what follows the last blank: "two
// words" comes back as "words".
TEST(TextPdu, TextFormRoundTrips) {
  struct Case {
    const char* text;
    const char* readBack;
  } cases[] = {
      {"Tower", "Tower"},
      {"two words", "words"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DtVdcTextPdu a;
    a.setObjectId(5);
    a.setType(DtVdc3DText);
    a.attachTo(DtEntityIdentifier(1, 2, 3), DtNetU32(8));
    a.setText(c.text);
    std::string s = a.string();
    // The qualified call gets the base class's part of the string without the text field, so the
    // comparison pins what the text PDU itself adds: a blank and the text.
    std::string block = a.DtVdcAttachablePdu::string();
    EXPECT_EQ(s, block + " " + c.text);
    DtVdcTextPduV0 b;
    // Gives the reader something to lose: for the empty text the string ends in a blank, and that
    // must replace "old" with "".
    b.setText("old");
    b.setFromString(s.c_str());
    EXPECT_EQ(std::string(b.text()), c.readBack);
    EXPECT_EQ(static_cast<unsigned>(b.objectId()), 5u);
    EXPECT_EQ(b.attachEntityId(0), DtEntityIdentifier(1, 2, 3));
    EXPECT_EQ(static_cast<unsigned>(b.attachObjectId(1)), 8u);
  }
}

// Without a blank and a text field after the base part, the earlier text stays. An absent field is
// thus different from an empty one.
TEST(TextPdu, ATextWithoutTextFieldKeepsTheText) {
  DtVdcTextPdu a;
  DtVdcTextPdu b;
  b.setText("kept");
  b.setFromString(a.DtVdcAttachablePdu::string());
  EXPECT_EQ(std::string(b.text()), "kept");
  b.setFromString("17");
  EXPECT_EQ(std::string(b.text()), "kept");
}

// Guards against a fixed-size buffer in either direction: 5000 letters must survive both writing
// and reading.
TEST(TextPdu, LongTextsAreNotCut) {
  DtVdcTextPdu a;
  std::string longWord(5000, 'x');
  a.setText(longWord.c_str());
  std::string s = a.string();
  EXPECT_EQ(s.substr(s.size() - 5000), longWord);
  DtVdcTextPdu b;
  b.setFromString(s.c_str());
  EXPECT_EQ(std::string(b.text()), longWord);
}

// ---- attribute PDU ----

TEST(AttributePdu, NewDump) {
  DtVdcAttributePdu a;
  DumpCapture cap;
  a.printData();
  std::string d = cap.text();
  // The range lines depend on the flags byte, which is 0 in a new PDU.
  EXPECT_EQ(d.find("Range:"), std::string::npos);
  EXPECT_TRUE(endsWith(d,
                       "    Flashing             false\n"
                       "    Attribute group:     0\n"
                       "    Name:                \n"))
      << d;
}

// One byte serves both properties. Flashing alone stores 0x04, and that already makes hasRange
// true; setRange then stores 0x01 over it, which turns flashing off.
TEST(AttributePdu, RangeSharesTheFlagsByteWithFlashing) {
  DtVdcAttributePdu a;
  a.setFlashing(true);
  EXPECT_EQ(a.byteAt(38), 0x04);
  EXPECT_TRUE(a.hasRange());
  a.setRange(0, 100);
  EXPECT_EQ(a.byteAt(38), 0x01);
  EXPECT_TRUE(a.hasRange());
  EXPECT_FALSE(a.flashing());
  EXPECT_EQ(a.rangeMin(), 0.0);
  EXPECT_EQ(a.rangeMax(), 100.0);
  DtVdcAttributePduV0 v0;
  v0.setRange(1, 2);
  EXPECT_EQ(v0.byteAt(40), 0x01);
}

TEST(AttributePdu, DumpWithRange) {
  DtVdcAttributePduV0 a;
  a.setAttributeGroupId(12);
  a.setRange(-5, 5);
  a.setName("fuel");
  DumpCapture cap;
  a.printData();
  std::string d = cap.text();
  size_t at = d.find("    Attribute group:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(d.substr(at),
            "    Attribute group:     12\n"
            "    Range:               \n"
            "     Min:                -5.000000\n"
            "     Max:                5.000000\n"
            "    Name:                fuel\n");
}

// After the base part come six fields: group, name flag, name, range flag, minimum and maximum,
// here 7 1 speed 1 0.000000 100.000000.
TEST(AttributePdu, TextFormRoundTrip) {
  DtVdcAttributePdu a;
  a.setObjectId(3);
  a.setType(DtVdcAttributeSingleValue);
  a.setName("speed");
  a.setAttributeGroupId(7);
  a.setRange(0, 100);
  std::string s = a.string();
  std::string block = a.DtVdcAttachablePdu::string();
  EXPECT_EQ(s, block + " 7 1 speed 1 0.000000 100.000000");
  DtVdcAttributePduV0 b;
  b.setFromString(s.c_str());
  EXPECT_EQ(std::string(b.name()), "speed");
  EXPECT_EQ(static_cast<unsigned>(b.attributeGroupId()), 7u);
  EXPECT_TRUE(b.hasRange());
  EXPECT_EQ(b.rangeMax(), 100.0);
  EXPECT_EQ(static_cast<unsigned>(b.type()), static_cast<unsigned>(DtVdcAttributeSingleValue));
}

// An empty name still fills its place with 0, so the number of fields stays at six. On reading, a
// name flag of 0 keeps the old name and a range flag of 0 keeps the old range, while the group is
// taken over.
TEST(AttributePdu, EmptyNameAndNoRange) {
  DtVdcAttributePdu a;
  a.setAttributeGroupId(9);
  std::string s = a.string();
  EXPECT_TRUE(endsWith(s, " 0 9 0 0 0 0.000000 0.000000")) << s;
  DtVdcAttributePdu b;
  b.setName("kept");
  b.setRange(1, 2);
  b.setFromString(s.c_str());
  EXPECT_EQ(std::string(b.name()), "kept");
  EXPECT_EQ(static_cast<unsigned>(b.attributeGroupId()), 9u);
  EXPECT_EQ(b.rangeMax(), 2.0);
}

// The blanks split this name into three words, so the attribute's part has eight fields instead of
// six. Group 4 in front and maximum 900 behind must still be found.
TEST(AttributePdu, NamesWithBlanksComeBackWhole) {
  DtVdcAttributePdu a;
  a.setName("fuel left (kg)");
  a.setAttributeGroupId(4);
  a.setRange(0, 900);
  DtVdcAttributePdu b;
  b.setFromString(a.string());
  EXPECT_EQ(std::string(b.name()), "fuel left (kg)");
  EXPECT_EQ(static_cast<unsigned>(b.attributeGroupId()), 4u);
  EXPECT_EQ(b.rangeMax(), 900.0);
}

TEST(AttributePdu, ShortTextsNeverReadBeforeTheirStart) {
  // "1 2 3 4 5" is one field short of the attribute's part and must change nothing in the name.
  const char* texts[] = {"", "1", "1 2 3 4 5", "  ", "7 1 nm 1 0 5", "x y z"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    DtVdcAttributePdu b;
    b.setName("kept");
    b.setFromString(t);
    // Six fields are enough for the attribute's own part, read from the end.
    if (std::string(t) == "7 1 nm 1 0 5") {
      EXPECT_EQ(std::string(b.name()), "nm");
      EXPECT_EQ(static_cast<unsigned>(b.attributeGroupId()), 7u);
      EXPECT_EQ(b.rangeMax(), 5.0);
    } else {
      EXPECT_EQ(std::string(b.name()), "kept");
    }
  }
}

// ---- attribute update PDU ----

TEST(AttributeUpdatePdu, DumpByType) {
  struct Case {
    DtViewerCommand type;
    const char* tail;
  } cases[] = {
      {DtVdcAttributeValueSet, "    GroupId:             6\n    ValueX:              1.500000\n"
                               "    ValueY:              -2.000000\n"},
      {DtVdcAttributeValueSetText, "    GroupId:             6\n    Text:                hot\n"},
      {DtVdcAttributeValueReset, "    GroupId:             6\n"},
  };
  for (const Case& c : cases) {
    DtVdcAttributeUpdatePdu u;
    u.setType(c.type);
    u.setGroupId(6);
    u.setValueX(1.5);
    u.setValueY(-2);
    u.setText("hot");
    DumpCapture cap;
    u.printData();
    std::string d = cap.text();
    size_t at = d.find("    GroupId:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(d.substr(at), c.tail);
    EXPECT_NE(d.find("    Param Version        1\n"), std::string::npos);
  }
}

// The string holds object id and type, then the values or the text if the type has them. The group
// id is not part of it, which is why the reader keeps its 99.
TEST(AttributeUpdatePdu, TextFormsByType) {
  struct Case {
    DtViewerCommand type;
    const char* text;
  } cases[] = {
      {DtVdcAttributeValueReset, "11 2582"},
      {DtVdcAttributeValueSetText, "11 2583 hot"},
      {DtVdcAttributeValueSet, "11 2581 1.500000 -2.000000"},
      {DtVdcAttributeGroup, "11 2572"},
  };
  for (const Case& c : cases) {
    DtVdcAttributeUpdatePduV0 u;
    u.setObjectId(11);
    u.setType(c.type);
    u.setGroupId(6);
    u.setValueX(1.5);
    u.setValueY(-2);
    u.setText("hot");
    EXPECT_STREQ(u.string(), c.text);
    DtVdcAttributeUpdatePdu r;
    r.setGroupId(99);
    r.setFromString(c.text);
    EXPECT_EQ(static_cast<unsigned>(r.objectId()), 11u);
    EXPECT_EQ(static_cast<unsigned>(r.type()), static_cast<unsigned>(c.type));
    EXPECT_EQ(static_cast<unsigned>(r.groupId()), 99u);
    EXPECT_STREQ(r.string(), c.text) << "read back";
  }
}

TEST(AttributeUpdatePdu, ReadingSetsValuesAndTexts) {
  DtVdcAttributeUpdatePdu u;
  u.setFromString("5 2581 3.25 4.5");
  EXPECT_EQ(u.valueX(), 3.25);
  EXPECT_EQ(u.valueY(), 4.5);
  u.setFromString("5 2583 first second");
  EXPECT_EQ(std::string(u.text()), "first");
  // The trailing blank makes an empty text field, which clears "first"; the same string without
  // the blank, further down, has no such field and leaves the text alone.
  u.setFromString("5 2583 ");
  EXPECT_EQ(std::string(u.text()), "");
  u.setText("kept");
  u.setFromString("5 2583");
  EXPECT_EQ(std::string(u.text()), "kept");
}

// V0 keeps the count at 64 and the letters from 76 on, so four letters extend the PDU from 76 to
// 80 bytes.
TEST(AttributeUpdatePdu, VersionZeroText) {
  DtVdcAttributeUpdatePduV0 u;
  EXPECT_EQ(u.length(), 76);
  u.setText("warm");
  EXPECT_EQ(u.length(), 80);
  EXPECT_EQ(static_cast<unsigned>(u.netField<DtNetU32>(64)), 4u);
  EXPECT_EQ(std::string(u.text()), "warm");
}

// The requested type picks the class and its command, while type() must still return the requested
// value. Testing the three casts against kind also proves that the object belongs to no second
// family.
TEST(TextAttributeFactories, MakeTheirClasses) {
  struct Case {
    DtViewerCommand type;
    bool current;
    int command, length;
    const char* kind;
  } cases[] = {
      {DtVdc2DText, true, 2560, 156, "text"},
      {DtVdc3DText, false, 2560, 152, "text"},
      {DtVdcAttributeGroupTemplate, true, 2570, 176, "attribute"},
      {DtVdcAttributeBitmap, false, 2570, 172, "attribute"},
      {DtVdcAttributeValueSet, true, 2580, 72, "update"},
      {DtVdcAttributeValueSetText, false, 2580, 76, "update"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DtVistrelDrawControlPdu> p(c.current ? DtNewDrawControlPdu(c.type)
                                                         : DtNewDrawControlPduV0(c.type));
    // The checks below dereference p, so a null result has to end the test here.
    ASSERT_NE(p, nullptr) << c.type;
    std::string k = c.kind;
    EXPECT_EQ(k == "text", dynamic_cast<DtVdcTextPduBase*>(p.get()) != nullptr);
    EXPECT_EQ(k == "attribute", dynamic_cast<DtVdcAttributePduBase*>(p.get()) != nullptr);
    EXPECT_EQ(k == "update", dynamic_cast<DtVdcAttributeUpdatePduBase*>(p.get()) != nullptr);
    EXPECT_EQ(static_cast<unsigned>(p->type()), static_cast<unsigned>(c.type));
    EXPECT_EQ(static_cast<int>(p->viewerCommand()), c.command);
    EXPECT_EQ(p->length(), c.length);
  }
}

// Types can change on the way: the current factory turns a segmented 2D request into type 2521,
// the same as a plain 2D line, while V0 gives it type 2531 under command 2530. Hence typeAfter
// instead of a comparison with the request.
TEST(LineFactories, MakeTheLineClasses) {
  struct Case {
    DtViewerCommand type;
    bool current;
    unsigned typeAfter;
    int command, length;
  } cases[] = {
      {DtVdc2DLine, true, 2521, 2520, 176},          {DtVdc2DSegmentedLine, true, 2521, 2520, 176},
      {DtVdc3DSegmentedLine, true, 2522, 2520, 176}, {DtVdc3DLine, false, 2522, 2520, 156},
      {DtVdc2DSegmentedLine, false, 2531, 2530, 152},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DtVistrelDrawControlPdu> p(c.current ? DtNewDrawControlPdu(c.type)
                                                         : DtNewDrawControlPduV0(c.type));
    ASSERT_NE(p, nullptr) << c.type;
    EXPECT_NE(dynamic_cast<DtVdcLinePdu*>(p.get()), nullptr);
    EXPECT_EQ(static_cast<unsigned>(p->type()), c.typeAfter);
    EXPECT_EQ(static_cast<int>(p->viewerCommand()), c.command);
    EXPECT_EQ(p->length(), c.length);
  }
  // The V0 segmented class is also a DtVdcLinePdu, so the loop above cannot tell it apart; this
  // checks the exact class and that it starts without segments.
  std::unique_ptr<DtVistrelDrawControlPdu> seg(DtNewDrawControlPduV0(DtVdc2DSegmentedLine));
  EXPECT_NE(dynamic_cast<DtVdcSegmentedLinePduV0*>(seg.get()), nullptr);
  EXPECT_EQ(dynamic_cast<DtVdcLinePdu*>(seg.get())->numSegments(), 0);
}
}  // namespace
