// The entity lists of the group and modeless PDUs: the list operations, the
// group text form, the dumps, and received PDUs whose counts claim more than
// their bytes hold.
#include <capture.h>
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {
// A copied image of a whole packet, so one PDU before and after a call, or two PDUs, can be
// compared byte for byte with ==.
typedef std::vector<unsigned char> Bytes;

const DtEntityIdentifier kA(1, 2, 3);
const DtEntityIdentifier kB(4, 5, 6);
const DtEntityIdentifier kC(7, 8, 9);
// The default-constructed id. The tests expect it from an unset slot and from an index outside a
// list, and it prints as 0:0:0.
const DtEntityIdentifier kNull;

Bytes packetOf(const DtVistrelControlPdu& p) { return Bytes(p.packet(), p.packet() + p.length()); }

// Reads an id straight from the packet as three 16-bit numbers, high byte first, so a test can
// check where a slot lies without trusting the accessors. Bytes 00 01 00 02 00 03 give 1:2:3. The
// six bytes from offset must lie inside the packet.
DtEntityIdentifier idAt(const DtVistrelControlPdu& p, int offset) {
  const unsigned char* b = p.packet() + offset;
  return DtEntityIdentifier(b[0] << 8 | b[1], b[2] << 8 | b[3], b[4] << 8 | b[5]);
}

int int32At(const DtVistrelControlPdu& p, int offset) {
  const unsigned char* b = p.packet() + offset;
  // The top byte is made unsigned before the shift because 0xFF << 24 does not fit a signed int.
  // FF FF FF FF comes out as -1.
  return static_cast<int>(static_cast<unsigned>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
}

// Declared without a body, so running the list tests on a PDU class that has no offsets here fails
// to compile.
template <class P> struct ListTraits;
template <> struct ListTraits<DtGroupVCPdu> {
  // Two four-byte counts come right before the slots: removals at 60, adds at 64, first slot at
  // 68.
  static const int base = 68, removeAt = 60, addAt = 64;
};
template <> struct ListTraits<DtModelessVCPdu> {
  // The same layout twelve bytes earlier: 48, 52, then slots from 56.
  static const int base = 56, removeAt = 48, addAt = 52;
};

// Each typed test runs once per class in ListClasses. The base class depends on P, so the test
// bodies must reach its members through this->.
template <class P>
class EntityLists : public ::testing::Test {
protected:
  // Has no definition outside the class, so use it by value or in arithmetic. Passing it bare to
  // EXPECT_EQ would bind a reference and need that definition.
  static const int base = ListTraits<P>::base;
  // slots is the total over both lists. Three slots make 68 + 18 = 86 bytes for the group PDU and
  // 56 + 18 = 74 for the modeless one. A removal count of -1 adds nothing to the total.
  void expectLength(const P& p, int slots) {
    EXPECT_EQ(p.length(), base + 6 * slots);
    EXPECT_EQ(static_cast<int>(p.pduLength()), base + 6 * slots);  // header in step
  }
};

typedef ::testing::Types<DtGroupVCPdu, DtModelessVCPdu> ListClasses;
TYPED_TEST_SUITE(EntityLists, ListClasses);

TYPED_TEST(EntityLists, NewPduHasEmptyLists) {
  TypeParam p;
  this->expectLength(p, 0);
  EXPECT_EQ(p.numEntitiesToRemove(), 0);
  EXPECT_EQ(p.numEntitiesToAdd(), 0);
  EXPECT_EQ(p.entityToAdd(0), kNull);
}

TYPED_TEST(EntityLists, ReplaceTheWholeSet) {
  TypeParam p;
  p.setNumEntitiesToAdd(3);
  // -1 is stored as the count but takes up no slots, so the adds still start at base and the
  // length covers the three adds alone.
  p.setNumEntitiesToRemove(-1);
  // Ids go in after the counts, because a setter ignores an index that has no slot yet.
  p.setEntityToAdd(0, kA);
  p.setEntityToAdd(1, kB);
  p.setEntityToAdd(2, kC);
  this->expectLength(p, 3);
  EXPECT_EQ(p.numEntitiesToRemove(), -1);
  EXPECT_EQ(int32At(p, ListTraits<TypeParam>::removeAt), -1);
  EXPECT_EQ(int32At(p, ListTraits<TypeParam>::addAt), 3);
  EXPECT_EQ(idAt(p, this->base), kA);
  EXPECT_EQ(idAt(p, this->base + 6), kB);
  EXPECT_EQ(idAt(p, this->base + 12), kC);
  EXPECT_EQ(p.entityToRemove(0), kNull);
  EXPECT_EQ(p.entityToAdd(2), kC);
}

TYPED_TEST(EntityLists, GrowingRemovalsMovesTheAddsBack) {
  TypeParam p;
  p.setNumEntitiesToAdd(1);
  p.setEntityToAdd(0, kA);
  // Removals lie in front of the adds, so going from 0 to 2 removals pushes the add from base to
  // base + 12. Its index in the add list stays 0.
  p.setNumEntitiesToRemove(2);
  this->expectLength(p, 3);
  EXPECT_EQ(idAt(p, this->base + 12), kA);
  EXPECT_EQ(p.entityToAdd(0), kA);
  EXPECT_EQ(p.entityToRemove(0), kNull);
  EXPECT_EQ(p.entityToRemove(1), kNull);
}

// New removal slots go in front: the existing removals move back too.
TYPED_TEST(EntityLists, GrowingRemovalsInsertsAtTheFront) {
  TypeParam p;
  p.setNumEntitiesToRemove(1);
  p.setNumEntitiesToAdd(1);
  p.setEntityToRemove(0, kA);
  p.setEntityToAdd(0, kC);
  // The slots go from kA, kC to null, kA, kC. An index into the removals is therefore not stable
  // when that list grows: kA was removal 0 and is now removal 1.
  p.setNumEntitiesToRemove(2);
  this->expectLength(p, 3);
  EXPECT_EQ(p.entityToRemove(0), kNull);
  EXPECT_EQ(p.entityToRemove(1), kA);
  EXPECT_EQ(p.entityToAdd(0), kC);
}

TYPED_TEST(EntityLists, ShrinkingRemovalsDropsTheLastOnes) {
  TypeParam p;
  p.setNumEntitiesToRemove(2);
  p.setNumEntitiesToAdd(1);
  p.setEntityToRemove(0, kA);
  p.setEntityToRemove(1, kB);
  p.setEntityToAdd(0, kC);
  // The slots go from kA, kB, kC to kA, kC. Shrinking cuts at the back while growing inserts at
  // the front, so shrinking and growing again does not bring back the old order.
  p.setNumEntitiesToRemove(1);
  this->expectLength(p, 2);
  EXPECT_EQ(p.entityToRemove(0), kA);
  EXPECT_EQ(p.entityToRemove(1), kNull);
  EXPECT_EQ(p.entityToAdd(0), kC);
}

TYPED_TEST(EntityLists, OutOfRangeIndexesChangeNothing) {
  TypeParam p;
  p.setNumEntitiesToAdd(3);
  Bytes before = packetOf(p);
  // Three slots take indexes 0 to 2, so 3 is the first one past the end.
  p.setEntityToAdd(3, kA);
  p.setEntityToAdd(-1, kA);
  // With no removals, the bytes at base belong to add 0. A setter that skipped the range check
  // would overwrite that add.
  p.setEntityToRemove(0, kA);
  EXPECT_EQ(packetOf(p), before);
  EXPECT_EQ(p.entityToAdd(-1), kNull);
  EXPECT_EQ(p.entityToAdd(3), kNull);
  p.setNumEntitiesToRemove(-1);
  Bytes replacing = packetOf(p);
  // A count of -1 also means no removal slots, so index 0 has to be refused here as well, or the
  // first add would be lost.
  p.setEntityToRemove(0, kA);
  EXPECT_EQ(packetOf(p), replacing);
  EXPECT_EQ(p.entityToRemove(0), kNull);
}

// The remote controller's three uses: replace, add, remove.
TYPED_TEST(EntityLists, ControllerSequences) {
  // Each row ends with two slots in use, whichever list holds them, so the same two wire checks at
  // base and base + 6 serve all three rows.
  struct Seq {
    int removals, adds;
    int slots;
  } seqs[] = {{-1, 2, 2}, {0, 2, 2}, {2, 0, 2}};
  for (const Seq& s : seqs) {
    TypeParam p;
    p.setNumEntitiesToAdd(s.adds);
    p.setNumEntitiesToRemove(s.removals);
    for (int i = 0; i < s.adds; ++i) p.setEntityToAdd(i, i ? kB : kA);
    // With -1 removals this loop does not run, which fits a replace that carries adds alone.
    for (int i = 0; i < s.removals; ++i) p.setEntityToRemove(i, i ? kB : kA);
    this->expectLength(p, s.slots);
    EXPECT_EQ(idAt(p, this->base), kA);
    EXPECT_EQ(idAt(p, this->base + 6), kB);
  }
}

// Counts are bounded so the PDU always fits its 16-bit length field.
TYPED_TEST(EntityLists, CountsStayWithinOnePdu) {
  TypeParam p;
  p.setNumEntitiesToAdd(INT_MAX);
  EXPECT_EQ(p.numEntitiesToAdd(), DtVcMaxListedEntities);
  this->expectLength(p, DtVcMaxListedEntities);
  EXPECT_LE(p.length(), 65535);
  // The limit covers both lists together. The adds have used all of it, so the request for five
  // removals is cut to 0 and the adds stay.
  p.setNumEntitiesToRemove(5);  // no room left
  EXPECT_EQ(p.numEntitiesToRemove(), 0);
  this->expectLength(p, DtVcMaxListedEntities);

  p.setNumEntitiesToAdd(3);
  // Three adds leave room for the maximum minus 3. INT_MAX plus 3 does not fit an int, so this
  // also exercises the bounding arithmetic at its edge.
  p.setNumEntitiesToRemove(INT_MAX);
  EXPECT_EQ(p.numEntitiesToRemove(), DtVcMaxListedEntities - 3);
  this->expectLength(p, DtVcMaxListedEntities);

  p.setNumEntitiesToRemove(-7);  // only -1 has a meaning below zero
  EXPECT_EQ(p.numEntitiesToRemove(), 0);
  // Adds have no special negative value: anything below zero becomes 0.
  p.setNumEntitiesToAdd(INT_MIN);
  EXPECT_EQ(p.numEntitiesToAdd(), 0);
  this->expectLength(p, 0);
}

// A received PDU whose add count is 1000 but which holds only 68 bytes, in an
// exact-size heap buffer: nothing reads or writes past those bytes.
TYPED_TEST(EntityLists, ReceivedCountsBeyondTheBytes) {
  const int len = 68;
  // The rows cover one list too long, both too long, a replace, two counts whose sum does not fit
  // an int, the lowest int, and -5, which the setter would turn into 0 but which must be reported
  // as received.
  struct Claim {
    int removals, adds;
  } claims[] = {{0, 1000}, {1000, 1000}, {-1, 1000}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {-5, 2}};
  for (const Claim& c : claims) {
    TypeParam sent;
    sent.setViewerId(kA);
    // Gives both classes the same 68 bytes. That is the group PDU's bare size, and the modeless
    // PDU's 56 plus two slots.
    sent.changeSize(len);
    DtNetInt32 r(c.removals), a(c.adds);
    // The counts are copied into the packet directly, because the setters would bound them and
    // resize the PDU to match.
    std::memcpy(sent.packet() + ListTraits<TypeParam>::removeAt, &r, 4);
    std::memcpy(sent.packet() + ListTraits<TypeParam>::addAt, &a, 4);
    // Exactly len bytes, so a memory checker can report an access just past the end. It is
    // declared before holder and got and is therefore destroyed after them.
    std::unique_ptr<unsigned char[]> raw(new unsigned char[len]);
    std::memcpy(raw.get(), sent.packet(), len);
    DtBufferPlaceHolder holder(raw.get(), len);
    TypeParam got(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder, nullptr);
    ASSERT_EQ(got.length(), len);
    EXPECT_EQ(got.numEntitiesToAdd(), c.adds);
    EXPECT_EQ(got.numEntitiesToRemove(), c.removals);
    // 0 to 2 straddle the end of the modeless PDU's two held slots, 999 is the last index a count
    // of 1000 claims, and INT_MAX - 1 the last for INT_MAX. Six times that last one does not fit
    // an int. Held slots read as null too, since no id was put in them.
    const int probes[] = {0, 1, 2, 999, INT_MAX - 1};
    for (int i : probes) {
      EXPECT_EQ(got.entityToAdd(i), kNull);
      EXPECT_EQ(got.entityToRemove(i), kNull);
    }
    // The text is not checked; the call is made for the reads it does under false counts.
    got.string();
    DumpCapture cap;
    got.printData();
    EXPECT_NE(cap.text().find("NumToAdd:            " + std::to_string(c.adds) + "\n"), std::string::npos);
    // Whatever the counts claim, only slots really held get a line: the
    // modeless PDU holds two slots in 68 bytes, the group PDU none.
    int held = (len - ListTraits<TypeParam>::base) / 6;
    int lines = 0;
    // An id line has no label, only this indent, while labelled lines have four blanks and then a
    // letter. ++pos steps past the newline just found, or the search would return it forever.
    for (size_t pos = 0; (pos = cap.text().find("\n                         ", pos)) != std::string::npos; ++pos)
      ++lines;
    EXPECT_LE(lines, held);
    for (int i : probes) {
      got.setEntityToAdd(i, kB);
      got.setEntityToRemove(i, kB);
    }
    EXPECT_EQ(got.length(), len);
    // The group PDU has no slot, so the setter calls must leave all its bytes alone. The modeless
    // PDU may rightly have taken kB into a slot it holds, so it is not compared.
    if (held == 0) {
      EXPECT_EQ(0, std::memcmp(got.packet(), raw.get(), len));
    }
  }
}

TEST(GroupLists, ReceivedAddCount1000In68Bytes) {
  DtGroupVCPdu sent;
  sent.setGroupCmd(1);
  DtNetInt32 adds(1000);
  std::memcpy(sent.packet() + 64, &adds, 4);
  std::unique_ptr<unsigned char[]> raw(new unsigned char[68]);
  std::memcpy(raw.get(), sent.packet(), 68);
  DtBufferPlaceHolder holder(raw.get(), 68);
  DtGroupVCPdu got(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder, nullptr);
  EXPECT_EQ(got.numEntitiesToAdd(), 1000);
  EXPECT_EQ(got.entityToAdd(0), kNull);
  EXPECT_EQ(got.entityToAdd(999), kNull);
  got.setEntityToAdd(5, kA);
  EXPECT_EQ(0, std::memcmp(got.packet(), raw.get(), 68));
  // The claimed 1000 is printed, but no ids follow. The blank at the end belongs to the last
  // number; each id brings its own blank, hence two blanks before the first id in other texts.
  EXPECT_STREQ(got.string(), "1 0 1000 0.000000 0.000000 0.000000 0.000000 0.000000 ");
  DumpCapture cap;
  got.printData();
  std::string dump = cap.text();
  EXPECT_NE(dump.find("    GroupCmd:            WideGroup (1)\n"
                      "    NumToRemove:         0\n"
                      "    NumToAdd:            1000\n"),
            std::string::npos)
      << dump;
  // The last 26 characters are the count line itself, so no id lines come after it.
  EXPECT_EQ(dump.substr(dump.size() - 26), "NumToAdd:            1000\n");
  // Setting the count makes the PDU whole again.
  got.setNumEntitiesToAdd(2);
  // 68 + 6 * 2 = 80: the length now follows the count again, and slot 1 can be written.
  EXPECT_EQ(got.length(), 80);
  got.setEntityToAdd(1, kA);
  EXPECT_EQ(got.entityToAdd(1), kA);
}

TEST(GroupLists, ReceivedListCutMidSlot) {
  DtGroupVCPdu sent;
  sent.setNumEntitiesToAdd(3);
  sent.setEntityToAdd(0, kA);
  sent.setEntityToAdd(1, kB);
  sent.setEntityToAdd(2, kC);
  // 83 of the 86 bytes sent: two whole slots and the first half of the third.
  const int len = 68 + 6 * 2 + 3;
  std::unique_ptr<unsigned char[]> raw(new unsigned char[len]);
  std::memcpy(raw.get(), sent.packet(), len);
  DtBufferPlaceHolder holder(raw.get(), len);
  DtGroupVCPdu got(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder, nullptr);
  EXPECT_EQ(got.entityToAdd(1), kB);
  // A slot held in part counts as not held. It reads as null, a write to it is dropped, and the
  // text leaves it out although the count still says 3.
  EXPECT_EQ(got.entityToAdd(2), kNull);
  got.setEntityToAdd(2, kA);
  EXPECT_EQ(0, std::memcmp(got.packet(), raw.get(), len));
  EXPECT_STREQ(got.string(), "0 0 3 0.000000 0.000000 0.000000 0.000000 0.000000  1:2:3 4:5:6");
}

struct GroupTextCase {
  const char* name;
  const char* text;
  int cmd, removals, adds;
  std::vector<DtEntityIdentifier> ids;  // removals, then adds
  // Kept apart from text because string() normalises: blanks between ids, six decimals, and counts
  // as bounded.
  const char* printed;
};

// Found by GoogleTest through the argument's type, so a failure shows the case name instead of the
// raw bytes of the struct.
void PrintTo(const GroupTextCase& c, std::ostream* os) { *os << c.name; }

class GroupText : public ::testing::TestWithParam<GroupTextCase> {};

TEST_P(GroupText, ReadsCountsAnglesAndIds) {
  const GroupTextCase& c = GetParam();
  DtGroupVCPdu p;
  p.setFromString(c.text);
  EXPECT_EQ(p.groupCmd(), c.cmd);
  EXPECT_EQ(p.numEntitiesToRemove(), c.removals);
  EXPECT_EQ(p.numEntitiesToAdd(), c.adds);
  int r = c.removals < 0 ? 0 : c.removals;
  EXPECT_EQ(p.length(), 68 + 6 * (r + c.adds));
  // Reads the slots in wire order, removals first, so an id that landed in the wrong list shows up
  // as a wrong position.
  for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(idAt(p, 68 + 6 * static_cast<int>(i)), c.ids[i]) << i;
  EXPECT_STREQ(p.string(), c.printed);
}

// The text holds the command, the removal count, the add count, five numbers and then the ids. In
// "removeAndAdd" the counts 1 and 2 send 7:8:9 to the removals and the next two ids to the adds,
// with blanks and commas mixed. In "negativeCounts" both counts become 0, so 7:8:9 has no slot and
// is ignored. Case names become test names, so they must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupText,
    ::testing::Values(
        GroupTextCase{"blanks", "1 0 2 1.5 2 3 4 5 1:2:3 4:5:6", 1, 0, 2, {kA, kB},
                      "1 0 2 1.500000 2.000000 3.000000 4.000000 5.000000  1:2:3 4:5:6"},
        GroupTextCase{"commas", "1 0 2 1.5 2 3 4 5 1:2:3,4:5:6", 1, 0, 2, {kA, kB},
                      "1 0 2 1.500000 2.000000 3.000000 4.000000 5.000000  1:2:3 4:5:6"},
        GroupTextCase{"ownForm", "1 0 2 1.500000 2.000000 3.000000 4.000000 5.000000  1:2:3 4:5:6", 1, 0, 2,
                      {kA, kB}, "1 0 2 1.500000 2.000000 3.000000 4.000000 5.000000  1:2:3 4:5:6"},
        GroupTextCase{"removeAndAdd", "0 1 2 0 0 0 0 0 7:8:9, 1:2:3 ,4:5:6", 0, 1, 2, {kC, kA, kB},
                      "0 1 2 0.000000 0.000000 0.000000 0.000000 0.000000  7:8:9 1:2:3 4:5:6"},
        GroupTextCase{"replace", "0 -1 1 0 0 0 0 0 7:8:9", 0, -1, 1, {kC},
                      "0 -1 1 0.000000 0.000000 0.000000 0.000000 0.000000  7:8:9"},
        GroupTextCase{"tooFewIds", "0 0 3 0 0 0 0 0 7:8:9", 0, 0, 3, {kC, kNull, kNull},
                      "0 0 3 0.000000 0.000000 0.000000 0.000000 0.000000  7:8:9 0:0:0 0:0:0"},
        GroupTextCase{"negativeCounts", "0 -9 -3 0 0 0 0 0 7:8:9", 0, 0, 0, {},
                      "0 0 0 0.000000 0.000000 0.000000 0.000000 0.000000 "},
        GroupTextCase{"missingNumbers", "1 0 2", 1, 0, 2, {kNull, kNull},
                      "1 0 2 0.000000 0.000000 0.000000 0.000000 0.000000  0:0:0 0:0:0"},
        GroupTextCase{"empty", "", 0, 0, 0, {}, "0 0 0 0.000000 0.000000 0.000000 0.000000 0.000000 "}),
    [](const ::testing::TestParamInfo<GroupTextCase>& i) { return std::string(i.param.name); });

TEST(GroupLists, HugeCountsInTextAreBounded) {
  // The last numbers go past int, and twenty nines go past 64 bits as well. The checks below fix
  // the limits and the agreement of counts and length, not the exact count each text gives.
  for (const char* text : {"0 2147483647 2147483647 0 0 0 0 0", "0 99999999999999999999 5 0 0 0 0 0",
                           "0 -2147483648 99999999999 0 0 0 0 0"}) {
    DtGroupVCPdu p;
    p.setFromString(text);
    EXPECT_LE(p.length(), 65535) << text;
    // A length too big for its 16-bit field would wrap there and differ from length().
    EXPECT_EQ(static_cast<int>(p.pduLength()), p.length()) << text;
    int r = p.numEntitiesToRemove() < 0 ? 0 : p.numEntitiesToRemove();
    EXPECT_GE(r, 0);
    EXPECT_EQ(p.length(), 68 + 6 * (r + p.numEntitiesToAdd())) << text;
    EXPECT_LE(r + p.numEntitiesToAdd(), DtVcMaxListedEntities) << text;
  }
}

TEST(GroupLists, TokensThatRunOutLeaveSlotsAsTheyWere) {
  DtGroupVCPdu p;
  p.setNumEntitiesToAdd(3);
  p.setEntityToAdd(0, kA);
  p.setEntityToAdd(1, kB);
  p.setEntityToAdd(2, kC);
  // The count stays 3 but one id is given. Slot 0 is replaced and the others keep their ids; on a
  // fresh PDU they would be null, as in the "tooFewIds" case.
  p.setFromString("0 0 3 0 0 0 0 0 9:9:9");
  EXPECT_EQ(p.entityToAdd(0), DtEntityIdentifier(9, 9, 9));
  EXPECT_EQ(p.entityToAdd(1), kB);
  EXPECT_EQ(p.entityToAdd(2), kC);
}

// A long list gives a text far past 400 characters, read back whole.
TEST(GroupLists, LongListTextRoundTrip) {
  DtGroupVCPdu p;
  p.setNumEntitiesToRemove(40);
  p.setNumEntitiesToAdd(960);
  // The index sits in a different part of the id for removals and adds, so a lost, swapped or
  // misplaced id changes the packet.
  for (int i = 0; i < 40; ++i) p.setEntityToRemove(i, DtEntityIdentifier(65535, i, 65535));
  for (int i = 0; i < 960; ++i) p.setEntityToAdd(i, DtEntityIdentifier(65535, 65535, i));
  std::string text = p.string();
  // The shortest id here, such as 65535:0:65535, has 13 characters, so 1000 of them must exceed
  // 12000.
  EXPECT_GT(text.size(), 1000u * 12);
  DtGroupVCPdu back;
  back.setFromString(text.c_str());
  EXPECT_EQ(packetOf(back), packetOf(p));
}

TEST(GroupLists, DumpGolden) {
  DtGroupVCPdu p;
  // Each field gets its own value, so two fields printed in each other's place would show.
  p.setRadialOffset(1.5f);
  p.setHeading(2);
  p.setPitch(3);
  p.setHeadingOffset(4);
  p.setPitchOffset(5);
  p.setNumEntitiesToRemove(1);
  p.setNumEntitiesToAdd(2);
  p.setEntityToRemove(0, kC);
  p.setEntityToAdd(0, kA);
  p.setEntityToAdd(1, kB);
  DumpCapture cap;
  p.printData();
  std::string dump = cap.text();
  size_t at = dump.find("    RadOffset");
  // Stops here if the label is missing, since substr with npos would throw.
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(dump.substr(at),
            "    RadOffset            1.500000\n"
            "    Heading:             2.000000\n"
            "    Pitch:               3.000000\n"
            "    HeadingOff:          4.000000\n"
            "    PitchOff:            5.000000\n"
            "    GroupCmd:            Group (0)\n"
            "    NumToRemove:         1\n"
            "                         7:8:9\n"
            "    NumToAdd:            2\n"
            "                         1:2:3\n"
            "                         4:5:6\n");
}

TEST(ModelessLists, DumpGoldenAndReplaceHasNoRemovalLines) {
  DtModelessVCPdu p;
  p.setPrimary(kA);
  p.setSecondary(kB);
  p.setNumEntitiesToAdd(1);
  // In the dump the -1 stands on its count line with no id line under it, and kC appears under the
  // adds.
  p.setNumEntitiesToRemove(-1);
  p.setEntityToAdd(0, kC);
  DumpCapture cap;
  p.printData();
  std::string dump = cap.text();
  size_t at = dump.find("    Primary:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(dump.substr(at),
            "    Primary:             1:2:3\n"
            "    Secondary:           4:5:6\n"
            "    NumToRemove:         -1\n"
            "    NumToAdd:            1\n"
            "                         7:8:9\n");
}

TEST(ModelessLists, KeepsTheEmptyTextForm) {
  DtModelessVCPdu p;
  p.setPrimary(kA);
  Bytes before = packetOf(p);
  EXPECT_STREQ(p.string(), "");
  // A full group text, which this class must ignore: neither the counts nor the primary id may
  // change.
  p.setFromString("1 0 2 1.5 2 3 4 5 1:2:3 4:5:6");
  EXPECT_EQ(packetOf(p), before);
}

TEST(ModelessLists, PrimaryAndSecondaryShareOneScratchId) {
  DtModelessVCPdu p;
  p.setPrimary(kA);
  p.setSecondary(kB);
  // The accessors return a reference to one shared id that the next call overwrites, so a, taken
  // from primary(), reads as kB after secondary(). Callers that need two ids at once must copy the
  // first. entityToAdd() uses the same object.
  const DtEntityIdentifier& a = p.primary();
  const DtEntityIdentifier& b = p.secondary();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a, kB);
  EXPECT_EQ(&p.entityToAdd(0), &a);
}
}  // namespace
