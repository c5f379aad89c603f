// The attribute coding of the class "Test" and the pair sets and decoder
// checks beneath it, without an RTI (HLA 1.3 build: handles are numbers).
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include "hlaTestSupport.h"
#include "reflectCheck/testObject.h"

namespace {
// State goes from a TestStateRepository through TestEncoder into a pair set keyed by attribute
// handle, and TestDecoder takes it back into a repository. Encoder and decoder are built on the
// same class description, so both agree on the handles. Further tests look at the size check in
// front of decoding, the change checkers, printing and copying. The last group covers the pair set
// itself, which remembers the last position asked for and must drop it when its contents change.
const DtAttributeHandle kNumber = 11, kVector = 12;

struct TestClass {
  TestClass() : desc(nullptr, "Test", "ObjectRoot.Test", 7, nullptr) {
    desc.addAttribute("Number", kNumber);
    desc.addAttribute("Vector", kVector);
  }
  DtObjClassDesc desc;
};

// A missing attribute becomes "(none)", so the comparison fails with readable text and no null
// pointer is followed.
std::string valueHex(const DtAttrHandleValuePairSet& pairs, DtAttributeHandle h) {
  const DtHlaValue* v = pairs.find(h);
  return v ? hexText(v->data(), v->size()) : "(none)";
}
}  // namespace

TEST(HlaObjectCoding, NumberAndVectorGoOutInNetworkOrder) {
  TestClass cls;
  TestEncoder enc(nullptr, &cls.desc);
  struct Case {
    int number;
    const char* hex;
  } cases[] = {{258, "00 00 01 02"}, {0, "00 00 00 00"}, {-1, "ff ff ff ff"}, {-2147483647 - 1, "80 00 00 00"}};
  // The last case is the smallest int, written as a difference because 2147483648 does not fit an
  // int before the minus is applied. Each case has its own repository and pair set, so no value
  // carries over.
  for (const Case& c : cases) {
    TestStateRepository rep;
    rep.setNumber(c.number);
    DtAttrHandleValuePairSet pairs;
    enc.encode(&rep, pairs);
    EXPECT_EQ(valueHex(pairs, kNumber), c.hex) << c.number;
  }
  TestStateRepository rep;
  rep.setVector(DtVector64(1.0, 2.0, 3.0));
  DtAttrHandleValuePairSet pairs;
  enc.encode(&rep, pairs);
  EXPECT_EQ(valueHex(pairs, kVector),
            "3f f0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00");
  // The encoders leave the set positioned at its first entry.
  EXPECT_EQ(pairs.cachedIndex(), 0);
}

TEST(HlaObjectCoding, DecodingGivesBackWhatWasEncoded) {
  TestClass cls;
  TestEncoder enc(nullptr, &cls.desc);
  TestDecoder dec(nullptr, &cls.desc);
  TestStateRepository out, in;
  out.setNumber(-123456);
  // 1e300 is beyond the range of a float, so a detour through one would lose it. The 64-bit
  // patterns travel unchanged, which is why exact comparison works.
  out.setVector(DtVector64(-0.5, 1e300, 3.25));
  DtAttrHandleValuePairSet pairs;
  enc.encode(&out, pairs);
  dec.decode(&in, pairs);
  EXPECT_EQ(in.number(), -123456);
  EXPECT_EQ(in.vector(), out.vector());
}

// The value of an attribute by size: what the decoder gets and what it says.
TEST(HlaObjectCoding, DataSizeTable) {
  struct Case {
    int size;
    // The notify level decides whether an overlong value is reported: 5 bytes pass silently at
    // level 2 and leave a verbose note at level 3. The warning for short values appears at level 2
    // already.
    int level;
    bool pointer;
    bool data;     // a value comes back
    int sizeOut;
    bool shortWarning;
    bool longNote;
  } cases[] = {
      {0, 2, false, false, 0, true, false}, {3, 2, false, false, 0, true, false},
      {4, 2, false, true, 4, false, false}, {5, 2, false, true, 5, false, false},
      {5, 3, false, true, 5, false, true},  {28, 3, false, true, 28, false, true},
      {0, 2, true, false, 0, true, false},  {3, 2, true, false, 0, true, false},
      {4, 2, true, true, 4, false, false},  {6, 3, true, true, 6, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.pointer ? " pointer" : " copy") + " level " + std::to_string(c.level));
    DtAttrHandleValuePairSet pairs;
    std::string bytes(static_cast<size_t>(c.size), '\x5a');
    pairs.setValue(kNumber, bytes.data(), static_cast<unsigned long>(bytes.size()));
    NotifyCapture cap(c.level);
    // A static switch shared by all decoders, so it is set just before the call and put back right
    // after it; left on, it would change later cases and tests. Both settings must give the same
    // results.
    DtHlaStateDecoder::theUseGetValuePointer = c.pointer;
    // No case expects -7, so a size of 0 on failure proves that the call wrote it.
    int size = -7;
    const char* data = DtHlaStateDecoder::attributeData(pairs, 0, size, 4, "Number");
    DtHlaStateDecoder::theUseGetValuePointer = false;
    EXPECT_EQ(data != nullptr, c.data);
    EXPECT_EQ(size, c.sizeOut);
    if (data) {
      // Compares just the 4 bytes needed, since longer values are accepted and their tail is
      // ignored.
      EXPECT_EQ(std::string(data, 4), bytes.substr(0, 4));
    }
    std::string shortText = "Cannot decode attribute Number.\nSize of data (" + std::to_string(c.size) +
                            ") is smaller than expected (4).\n";
    EXPECT_EQ(cap.warn.str(), c.shortWarning ? shortText : "");
    std::string longText = "When decoding attribute Number,\nfound size of data (" + std::to_string(c.size) +
                           ") is larger than expected (4).\n";
    EXPECT_EQ(cap.verbose.str(), c.longNote ? longText : "");
  }
}

TEST(HlaObjectCoding, ShortNumberWarnsOnceAndKeepsTheValue) {
  TestClass cls;
  TestDecoder dec(nullptr, &cls.desc);
  TestStateRepository rep;
  // A value other than the default 0 tells "kept" apart from "reset".
  rep.setNumber(7);
  DtAttrHandleValuePairSet pairs;
  pairs.setValue(kNumber, "\x01\x02\x03", 3);
  NotifyCapture cap;
  // The set holds no Vector, and the exact text below shows that an absent attribute causes no
  // message.
  dec.decode(&rep, pairs);
  EXPECT_EQ(rep.number(), 7);
  EXPECT_EQ(cap.warn.str(), "Cannot decode attribute Number.\nSize of data (3) is smaller than expected (4).\n");
}

TEST(HlaObjectCoding, LongValuesDecodeFromTheirFirstBytes) {
  TestClass cls;
  TestDecoder dec(nullptr, &cls.desc);
  TestStateRepository rep;
  DtAttrHandleValuePairSet pairs;
  // The length is given because the bytes include zeros, at which a C string would end. The first
  // four, 00 00 01 02, make 258 and the two ff bytes are left over.
  pairs.setValue(kNumber, "\x00\x00\x01\x02\xff\xff", 6);
  NotifyCapture cap;
  dec.decode(&rep, pairs);
  EXPECT_EQ(rep.number(), 258);
  EXPECT_EQ(cap.warn.str(), "");
}

TEST(HlaObjectCoding, CheckersMarkOnlyChanges) {
  // NaN compares unequal even to itself, so a vector holding one counts as changed although both
  // sides look alike. In contrast -0.0 equals 0.0, so that pair is unchanged despite its different
  // bytes.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TestStateRepository a, b;
  a.setNumber(5);
  b.setNumber(5);
  a.setVector(DtVector64(1, 2, 3));
  b.setVector(DtVector64(1, 2, 3));
  EXPECT_FALSE(TestEncoder::needNumber(&a, &b));
  EXPECT_FALSE(TestEncoder::needVector(&a, &b));
  b.setNumber(6);
  EXPECT_TRUE(TestEncoder::needNumber(&a, &b));
  struct Case {
    DtVector64 x, y;
    bool changed;
  } cases[] = {{DtVector64(1, 2, 3), DtVector64(1, 2, 4), true},
               {DtVector64(nan, 2, 3), DtVector64(1, 2, 3), true},
               {DtVector64(1, 2, 3), DtVector64(1, nan, 3), true},
               {DtVector64(1, 2, nan), DtVector64(1, 2, nan), true},
               {DtVector64(-0.0, 2, 3), DtVector64(0.0, 2, 3), false}};
  // The Numbers still differ here, 5 against 6, yet the last case expects no change: needVector
  // looks at the Vector alone.
  for (const Case& c : cases) {
    a.setVector(c.x);
    b.setVector(c.y);
    EXPECT_EQ(TestEncoder::needVector(&a, &b), c.changed);
  }
  // Through the encoder: only the changed attribute is due.
  TestClass cls;
  TestEncoder enc(nullptr, &cls.desc);
  // Makes the vectors equal again after the table. The Numbers are still 5 and 6 from above, which
  // leaves kNumber as the one attribute due.
  a.setVector(DtVector64(1, 2, 3));
  b.setVector(DtVector64(1, 2, 3));
  DtAttributeHandleSet changed;
  enc.changedAttributes(&a, &b, changed);
  EXPECT_EQ(changed, DtAttributeHandleSet({kNumber}));
}

TEST(HlaObjectCoding, PrintLeavesTheCallersStreamAsItWas) {
  TestStateRepository rep;
  rep.setNumber(258);
  rep.setVector(DtVector64(1, 2, 3));
  std::ostringstream os;
  // Each setting would spoil the output if it were used: 258 would print as 102 in hex, and the
  // width would add stars. A width is reset by the next formatted output, so the printing has to
  // restore it explicitly.
  os << std::hex << std::setfill('*') << std::setprecision(2) << std::setw(40);
  std::ios::fmtflags flags = os.flags();
  rep.printDataToStream(os);
  EXPECT_EQ(os.str(), "Number:             258\nVector:             {1.000000, 2.000000, 3.000000}\n");
  EXPECT_EQ(os.flags(), flags);
  EXPECT_EQ(os.fill(), '*');
  EXPECT_EQ(os.precision(), 2);
  EXPECT_EQ(os.width(), 40);
}

TEST(HlaObjectCoding, PrintDataGoesToInfo) {
  TestStateRepository rep;
  rep.setNumber(3);
  NotifyCapture cap;
  rep.printData();
  // The Vector was not set, so its zero default is printed as well.
  EXPECT_EQ(cap.info.str(), "Number:             3\nVector:             {0.000000, 0.000000, 0.000000}\n");
}

TEST(HlaObjectCoding, CopiesAndClones) {
  TestStateRepository a;
  a.setNumber(9);
  a.setVector(DtVector64(4, 5, 6));
  TestStateRepository b(a);
  EXPECT_EQ(b.number(), 9);
  TestStateRepository c;
  c = a;
  const TestStateRepository& itself = c;
  // The reference names c itself, so this is a self-assignment and the values must survive it.
  c = itself;
  EXPECT_EQ(c.vector(), DtVector64(4, 5, 6));
  // clone(true) carries the values over, while clone(false) gives an object with defaults. The
  // caller owns both, and the casts below rely on clone keeping the concrete type.
  std::unique_ptr<DtStateRepository> copy(a.clone(true)), fresh(a.clone(false));
  EXPECT_EQ(static_cast<TestStateRepository*>(copy.get())->number(), 9);
  EXPECT_EQ(static_cast<TestStateRepository*>(fresh.get())->number(), 0);
}

// ---- Pair sets ----

namespace {
// Handles go in unsorted, but positions follow ascending handles: index 0 is 10 and index 3 is 40.
// Each value is one byte equal to its handle.
DtAttrHandleValuePairSet fourEntries() {
  DtAttrHandleValuePairSet pairs;
  for (DtAttributeHandle h : {40u, 10u, 30u, 20u}) {
    char v = static_cast<char>(h);
    pairs.setValue(h, &v, 1);
  }
  return pairs;
}
}  // namespace

TEST(HlaPairSet, PositionsForwardsBackwardsAndFromTheStart) {
  DtAttrHandleValuePairSet pairs = fourEntries();
  NotifyCapture cap;
  struct Step {
    int index;
    DtAttributeHandle handle;
  } steps[] = {{2, 30}, {3, 40}, {0, 10}, {1, 20}, {1, 20}, {3, 40}, {2, 30}};
  // The order mixes a step forward, a jump back to the start, the same index twice and a step
  // back, so moving on from the remembered position must give the same entry as counting from the
  // start.
  for (const Step& s : steps) {
    auto it = pairs.entryAt(s.index);
    // Must stop the test on failure, since the next line dereferences the iterator.
    ASSERT_NE(it, pairs.end()) << s.index;
    EXPECT_EQ(it->first, s.handle) << s.index;
    EXPECT_EQ(pairs.cachedIndex(), s.index);
  }
  EXPECT_EQ(cap.warn.str(), "");
}

TEST(HlaPairSet, OutOfBoundsIndexesWarnAndGiveNothing) {
  DtAttrHandleValuePairSet pairs = fourEntries();
  // Sets a remembered position, so the checks below can tell that a refused index leaves it at 1.
  pairs.entryAt(1);
  // With four entries the valid indexes are 0 to 3, so 4 is the first one refused.
  struct Case {
    int index;
    const char* text;
  } cases[] = {{4, "Quorvid: Trying access a Handle(4) which is out of bounds(4)\n"},
               {100, "Quorvid: Trying access a Handle(100) which is out of bounds(4)\n"},
               {-1, "Quorvid: Trying access a Handle(-1) which is out of bounds(4)\n"}};
  for (const Case& c : cases) {
    NotifyCapture cap;
    EXPECT_EQ(pairs.entryAt(c.index), pairs.end());
    EXPECT_EQ(cap.warn.str(), c.text);
    EXPECT_EQ(pairs.cachedIndex(), 1);  // the remembered place stays
  }
  // Through the decoder: the position message, then the short-value warning
  // with size 0.
  NotifyCapture cap;
  // Starts at 5 so that the 0 expected afterwards must come from the failed call.
  int size = 5;
  EXPECT_EQ(DtHlaStateDecoder::attributeData(pairs, -3, size, 4, "Vector"), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(cap.warn.str(),
            "Quorvid: Trying access a Handle(-3) which is out of bounds(4)\n"
            "Cannot decode attribute Vector.\nSize of data (0) is smaller than expected (4).\n");
}

TEST(HlaPairSet, EveryChangeForgetsThePosition) {
  DtAttrHandleValuePairSet pairs = fourEntries();
  pairs.entryAt(3);
  ASSERT_EQ(pairs.cachedIndex(), 3);
  char v = 25;
  // The order becomes 10, 20, 25, 30, 40, so index 3 moves from 40 to 30 and a position kept from
  // before would name the wrong entry.
  pairs.setValue(25, &v, 1);  // lands between 20 and 30
  EXPECT_EQ(pairs.cachedIndex(), -1);
  NotifyCapture cap;
  EXPECT_EQ(pairs.entryAt(2)->first, 25u);
  EXPECT_EQ(pairs.entryAt(4)->first, 40u);
  pairs.remove(10);
  EXPECT_EQ(pairs.cachedIndex(), -1);
  EXPECT_EQ(pairs.entryAt(0)->first, 20u);
  // The source remembers position 0 at this point, but the copy starts with none and finds its own
  // entries.
  DtAttrHandleValuePairSet copy = pairs;
  EXPECT_EQ(copy.cachedIndex(), -1);
  EXPECT_EQ(copy.entryAt(3)->first, 40u);
  pairs.clear();
  EXPECT_EQ(pairs.cachedIndex(), -1);
  // Resetting an empty set has no first entry to settle on, so the position stays -1.
  pairs.resetPosition();
  EXPECT_EQ(pairs.cachedIndex(), -1);
  EXPECT_EQ(cap.warn.str(), "");
}
