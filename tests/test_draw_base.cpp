// The draw header, the layout rule, trailing texts and the attachment block.
#include <capture.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {

// The block alone, sized like the smallest attachable family in each form.
class ProbeAttachable : public DtVdcAttachablePdu {
public:
  // The current form is 12 bytes longer than version 0. setParamVersion(1) writes the marker that
  // selects the current layout; setParamVersion(0) writes nothing, so the shorter form has no
  // marker.
  explicit ProbeAttachable(bool current) {
    initPdu(current ? 152 : 140);
    setViewerCommand(DtVdcPolyObject);
    setParamVersion(current ? 1 : 0);
  }
  // Takes its size from the holder: the short PDU test below expects length() to equal the number
  // of bytes handed in.
  ProbeAttachable(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder) {
    initReceived(pdu, holder, nullptr, DtVdcPolyObject);
  }
  using DtVdcAttachablePdu::attachBlockEnd;
  using DtVistrelDrawControlPdu::skipTextFields;
};

// Reads four bytes, high byte first. The casts to unsigned come before the shifts because a byte
// of 0x80 or more, such as the 0xBF of a negative double, would not fit a signed int once shifted
// by 24.
unsigned int u32At(const unsigned char* p, int at) {
  return (unsigned(p[at]) << 24) | (unsigned(p[at + 1]) << 16) | (unsigned(p[at + 2]) << 8) | p[at + 3];
}

// Indexes of the bytes that differ between two equally long snapshots.
std::vector<int> changed(const std::vector<unsigned char>& a, const DtPdu& pdu) {
  std::vector<int> out;
  // Walks the PDU's present length. Bytes added since the snapshot count as changed, but bytes
  // lost by shortening do not show up.
  for (int i = 0; i < pdu.length(); ++i)
    if (i >= static_cast<int>(a.size()) || a[i] != pdu.packet()[i]) out.push_back(i);
  return out;
}

// A copy is needed because packet() gives the live bytes, which the next setter changes.
std::vector<unsigned char> snapshot(const DtPdu& pdu) {
  return std::vector<unsigned char>(pdu.packet(), pdu.packet() + pdu.length());
}

// Fills every byte after the draw header so that a write shows as a change.
void fillBody(DtPdu& pdu, int from) {
  // The value depends on the position, for example 0xA0 at byte 48 and 0xA2 at byte 50, and is
  // never zero, so clearing a byte shows too. Starting at or below byte 37 overwrites the marker
  // or version and with it the layout choice.
  for (int i = from; i < pdu.length(); ++i) pdu.packet()[i] = static_cast<unsigned char>(0xA0 + (i % 16));
}

// Labels are padded to 20 characters and longer ones are not cut: RelativeLocation(percent) has 25
// and is followed by a single space. An empty value still leaves that space before the line end.
std::string dumpLine(const std::string& label, const std::string& value) {
  std::string l = "    " + label;
  if (label.size() < 20) l.append(20 - label.size(), ' ');
  return l + " " + value + "\n";
}

}  // namespace

// ---------------------------------------------------------------- draw header

TEST(DrawHeader, ParamVersionFollowsTheBytes) {
  struct Case {
    unsigned int marker;
    unsigned short version;
    int expected;
    int objectIdAt;
    int typeAt;
  };
  const Case cases[] = {
      {0x600DF00D, 1, 1, 40, 44},  // current layout
      {0x600DF00D, 0, 0, 32, 36},  // marker with version 0 counts as version 0
      {0x600DF00D, 2, 2, 32, 36},  // anything but 1 uses the version-0 layout
      {0x600DF00E, 1, 0, 32, 36},  // no marker
      {0, 1, 0, 32, 36},
  };
  for (const Case& c : cases) {
    // Built without a marker, so the layout depends on just the bytes written next and not on the
    // constructor.
    ProbeAttachable pdu(false);
    pdu.setNetField<DtNetU32>(32, c.marker);
    pdu.setNetField<DtNetU16>(36, c.version);
    EXPECT_EQ(pdu.paramVersion(), c.expected) << std::hex << c.marker << " " << c.version;
    std::vector<unsigned char> before = snapshot(pdu);
    // In the version-0 layout the object id lies at byte 32, on top of the marker, so this write
    // also erases the marker. Each byte of 0x11223344 differs from what was there before, which is
    // why all four must appear in the list.
    pdu.setObjectId(0x11223344u);
    EXPECT_EQ(changed(before, pdu), (std::vector<int>{c.objectIdAt, c.objectIdAt + 1, c.objectIdAt + 2,
                                                      c.objectIdAt + 3}));
    // In the version-0 layout the type starts at byte 36 and covers the two version bytes. Reading
    // both fields back afterwards shows that the layout did not switch between the writes.
    pdu.setType(0x55667788u);
    EXPECT_EQ(u32At(pdu.packet(), c.typeAt), 0x55667788u);
    EXPECT_EQ(static_cast<unsigned int>(pdu.type()), 0x55667788u);
    EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 0x11223344u);
  }
}

TEST(DrawHeader, SetParamVersionZeroWritesNothing) {
  ProbeAttachable pdu(false);
  // Filled from the marker's position on, so that even a write of zeros by setParamVersion(0)
  // would be noticed.
  fillBody(pdu, 32);
  std::vector<unsigned char> before = snapshot(pdu);
  pdu.setParamVersion(0);
  EXPECT_TRUE(changed(before, pdu).empty());
  // A version other than 0 writes six bytes, the marker and then the number. None of them equals
  // the fill pattern, so the changed list must be exactly 32 to 37.
  pdu.setParamVersion(3);
  EXPECT_EQ(u32At(pdu.packet(), 32), 0x600DF00Du);
  EXPECT_EQ(pdu.packet()[36], 0);
  EXPECT_EQ(pdu.packet()[37], 3);
  EXPECT_EQ(changed(before, pdu), (std::vector<int>{32, 33, 34, 35, 36, 37}));
}

TEST(DrawHeader, TypeStrings) {
  // Numbers in the gaps between draw commands, view commands such as 2 and 502, and negative
  // values give UnknownEnum rather than a null pointer.
  const std::pair<int, const char*> cases[] = {
      {2489, "VdcUndefined"}, {2500, "UnknownEnum"}, {2510, "VdcCommand"}, {2514, "VdcCommandAddToLayer"},
      {2516, "UnknownEnum"}, {2519, "UnknownEnum"}, {2531, "Vdc2DSegmentedLine"}, {2554, "UnknownEnum"},
      {2555, "Vdc3DArea"}, {2583, "VdcAttributeValueSetText"}, {2590, "VdcLayer"}, {2591, "UnknownEnum"},
      {2, "UnknownEnum"}, {502, "UnknownEnum"}, {-1, "UnknownEnum"}};
  for (const auto& c : cases) EXPECT_STREQ(DtVistrelDrawControlPdu::typeString(c.first), c.second) << c.first;
}

TEST(DrawHeader, InternalTextEndsThePdu) {
  ProbeAttachable probe(true);
  // The return value is the number of characters stored, and the new PDU length is the offset plus
  // that number: 152 + 5 = 157. An empty text returns 0 and leaves both the old text and the
  // length alone.
  EXPECT_EQ(probe.setInternalText("hello", 152), 5);
  EXPECT_EQ(probe.length(), 157);
  EXPECT_EQ(probe.pduLength(), 157u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(probe.packet()) + 152, 5), "hello");
  EXPECT_EQ(probe.setInternalText("", 152), 0);
  EXPECT_EQ(probe.length(), 157);
  EXPECT_STREQ(probe.internalText(5, 152).c_str(), "hello");
  EXPECT_STREQ(probe.internalText(0, 152).c_str(), "");
  // The first argument is a character count and the second an offset in the PDU, so 3 from 153
  // skips the h.
  EXPECT_STREQ(probe.internalText(3, 153).c_str(), "ell");
  // A shorter text shortens the PDU.
  EXPECT_EQ(probe.setInternalText("ab", 100), 2);
  EXPECT_EQ(probe.length(), 102);
}

// The PDU ends at 152 + 3 = 155, so a count of 1000 is cut down to the 3 characters present. The
// largest int added to offset 154 would overflow, so the limit has to be worked out without that
// sum. An offset at or beyond the end, or a negative count, gives an empty text.
TEST(DrawHeader, InternalTextNeverReadsPastTheBytes) {
  ProbeAttachable pdu(true);
  pdu.setInternalText("abc", 152);
  EXPECT_STREQ(pdu.internalText(1000, 152).c_str(), "abc");
  EXPECT_STREQ(pdu.internalText(0x7fffffff, 154).c_str(), "c");
  EXPECT_STREQ(pdu.internalText(4, 155).c_str(), "");
  EXPECT_STREQ(pdu.internalText(4, 1UL << 40).c_str(), "");
  EXPECT_STREQ(pdu.internalText(-4, 152).c_str(), "");
}

TEST(DrawHeader, InternalTextRefusesWhatTheLengthFieldCannotHold) {
  ProbeAttachable pdu(true);
  // The text has 65384 characters, so it would end at 152 + 65384 = 65536, one more than a 16-bit
  // length can hold. It is refused whole, not cut, and the PDU keeps its length. With one
  // character less it ends at exactly 65535.
  std::string big(65535 - 151, 'x');
  EXPECT_EQ(pdu.setInternalText(big.c_str(), 152), 0);
  EXPECT_EQ(pdu.length(), 152);
  big.pop_back();
  EXPECT_EQ(pdu.setInternalText(big.c_str(), 152), static_cast<int>(big.size()));
  EXPECT_EQ(pdu.pduLength(), 65535u);
}

TEST(DrawHeader, DumpEndsWithParamVersionOnlyInTheCurrentForm) {
  for (bool current : {true, false}) {
    ProbeAttachable pdu(current);
    pdu.setObjectId(17u);
    pdu.setType(2541u);
    DumpCapture cap;
    // The qualified name bypasses the virtual call, so the attachment block's lines are left out
    // of the dump.
    pdu.DtVistrelDrawControlPdu::printData();
    // IgnoreFlags shows bytes 32 to 35 from last to first. In the current form these are the
    // marker, 60 0d f0 0d read backwards; in version 0 they hold the object id, so 17 appears as
    // 11 00 00 00.
    std::string expected = dumpLine("ViewerId", "0:0:0") + dumpLine("SenderId", "0:0:0") +
                           dumpLine("Command", "VdcPolyObject (2540)") +
                           dumpLine("IgnoreFlags", current ? "0d f0 0d 60" : "11 00 00 00") +
                           dumpLine("ObjectId", "17") + dumpLine("Type", "VdcCircle (2541)");
    if (current) expected += dumpLine("Param Version", "1");
    EXPECT_EQ(cap.text(), expected);
  }
}

TEST(DrawHeader, SkipTextFields) {
  // The double space checks that a run of blanks separates two fields and does not count as an
  // empty one. Skipping stops right after a field, so the blank in front of the next one remains.
  // Too large a count ends at the empty tail, and a null text gives an empty string.
  const char* t = "1 22  333 4";
  EXPECT_STREQ(ProbeAttachable::skipTextFields(t, 0), t);
  EXPECT_STREQ(ProbeAttachable::skipTextFields(t, 1), " 22  333 4");
  EXPECT_STREQ(ProbeAttachable::skipTextFields(t, 3), " 4");
  EXPECT_STREQ(ProbeAttachable::skipTextFields(t, 9), "");
  EXPECT_STREQ(ProbeAttachable::skipTextFields(nullptr, 2), "");
}

// ------------------------------------------------------------ attachment block

namespace {
// One write to test. prepare runs before the snapshot and sets up the parts that write will
// repeat, so that only the field under test differs. The two offsets are those of the current and
// the version-0 form.
struct FieldCase {
  const char* name;
  std::function<void(DtVdcAttachablePdu&)> prepare;
  std::function<void(DtVdcAttachablePdu&)> write;
  int currentAt, v0At, size;
};

// The cases for a second anchor first store the same first anchor in prepare, because attachTo
// writes both. Both relative locations share byte 42 in version 0, while the current form has
// bytes 50 and 51.
std::vector<FieldCase> blockFields() {
  typedef DtVdcAttachablePdu A;
  typedef DtEntityIdentifier E;
  typedef DtVector64 V;
  auto none = [](A&) {};
  return {
      {"flags (flashing)", none, [](A& p) { p.setFlashing(!p.flashing()); }, 38, 40, 1},
      {"attachment type", none, [](A& p) { p.setAttachmentType(A::DtVcObjectAttachedToObjectEntity); }, 48, 41, 1},
      {"relative location 0", none, [](A& p) { p.setRelativeLocation(7, 0); }, 50, 42, 1},
      {"relative location 1", none, [](A& p) { p.setRelativeLocation(7, 1); }, 51, 42, 1},
      {"colour", none,
       [](A& p) {
         unsigned char rgba[4] = {1, 2, 3, 4};
         p.setColor(rgba);
       },
       52, 44, 4},
      {"entity 0", none, [](A& p) { p.attachTo(E(1, 2, 3)); }, 56, 48, 6},
      {"entity 1", [](A& p) { p.attachTo(E(1, 2, 3), E(0, 0, 0)); },
       [](A& p) { p.attachTo(E(1, 2, 3), E(7, 8, 9)); }, 62, 54, 6},
      {"object 0", none, [](A& p) { p.attachTo(DtNetU32(9u)); }, 68, 60, 4},
      {"object 1", [](A& p) { p.attachTo(DtNetU32(1u), DtNetU32(2u)); },
       [](A& p) { p.attachTo(DtNetU32(1u), DtNetU32(3u)); }, 72, 64, 4},
      {"position 0", none, [](A& p) { p.attachTo(V(1, 2, 3)); }, 80, 68, 24},
      {"position 1", [](A& p) { p.attachTo(V(1, 2, 3), V(4, 5, 6)); },
       [](A& p) { p.attachTo(V(1, 2, 3), V(-4, -5, -6)); }, 104, 92, 24},
      {"offset", none, [](A& p) { p.setOffset(V(1, 2, 3)); }, 128, 116, 24},
  };
}
}  // namespace

// Each field in each form lies at its offset, and writing it touches nothing
// else (the attachTo cases also write the type byte).
TEST(AttachmentBlock, FieldOffsetsByForm) {
  for (bool current : {true, false}) {
    for (const FieldCase& f : blockFields()) {
      ProbeAttachable pdu(current);
      // Starts at the attachment type, which leaves the marker and version alone; overwriting them
      // would turn a current probe into a version-0 one. The flags byte, at 38 or 40, also lies
      // before the fill.
      fillBody(pdu, current ? 48 : 41);
      pdu.setByteAt(current ? 48 : 41, 0xEE);  // an attachment type no overload writes
      f.prepare(pdu);
      std::vector<unsigned char> before = snapshot(pdu);
      f.write(pdu);
      int at = current ? f.currentAt : f.v0At;
      int typeAt = current ? 48 : 41;
      std::vector<int> got = changed(before, pdu);
      // The type byte is allowed for every field, so an unwanted change of the type is not caught
      // here.
      for (int i : got) {
        bool inField = i >= at && i < at + f.size;
        EXPECT_TRUE(inField || i == typeAt) << f.name << (current ? " current" : " v0") << ": byte " << i;
      }
      // The field itself changed (a fill pattern byte equal to the value may stay).
      int inside = 0;
      for (int i : got) inside += (i >= at && i < at + f.size);
      EXPECT_GT(inside, 0) << f.name << (current ? " current" : " v0");
      EXPECT_EQ(pdu.attachBlockEnd(), current ? 152 : 140);
    }
  }
}

TEST(AttachmentBlock, FieldsReadBackAtTheirOffsets) {
  for (bool current : {true, false}) {
    ProbeAttachable pdu(current);
    // The three attachTo calls add up, because each writes its own pair of fields and they share
    // just the type byte. That way all anchors can be checked in one PDU.
    pdu.attachTo(DtEntityIdentifier(1, 2, 3), DtEntityIdentifier(0x0405, 6, 7));
    pdu.attachTo(DtNetU32(0x01020304u), DtNetU32(0x05060708u));
    pdu.attachTo(DtVector64(1.0, 2.0, 3.0), DtVector64(-1.0, 0.5, 8.0));
    pdu.setOffset(DtVector64(0.25, 0.0, -2.0));
    const unsigned char* p = pdu.packet();
    int e0 = current ? 56 : 48, o0 = current ? 68 : 60, pos0 = current ? 80 : 68, off = current ? 128 : 116;
    EXPECT_EQ(p[e0 + 1], 1);
    // The second entity id starts six bytes after the first, and its first number, 0x0405, is
    // stored high byte first.
    EXPECT_EQ(p[e0 + 6], 0x04);
    EXPECT_EQ(p[e0 + 7], 0x05);
    EXPECT_EQ(u32At(p, o0), 0x01020304u);
    EXPECT_EQ(u32At(p, o0 + 4), 0x05060708u);
    // Reads the upper half of a big-endian double, which is enough to recognise these values as
    // their lower halves are zero. The second position follows 24 bytes later, after three
    // doubles.
    EXPECT_EQ(u32At(p, pos0), 0x3FF00000u);       // 1.0
    EXPECT_EQ(u32At(p, pos0 + 24), 0xBFF00000u);  // -1.0
    EXPECT_EQ(u32At(p, off), 0x3FD00000u);        // 0.25
    EXPECT_EQ(pdu.attachEntityId(1), DtEntityIdentifier(0x0405, 6, 7));
    EXPECT_EQ(static_cast<unsigned int>(pdu.attachObjectId(1)), 0x05060708u);
    EXPECT_EQ(pdu.position(1), DtVector64(-1.0, 0.5, 8.0));
    EXPECT_EQ(pdu.offset(), DtVector64(0.25, 0.0, -2.0));
  }
}

// Every overload writes its attachment type and its named fields only.
TEST(AttachmentBlock, AttachToOverloads) {
  typedef DtVdcAttachablePdu A;
  const DtEntityIdentifier e(1, 2, 3), f(4, 5, 6);
  const DtVector64 v(1, 2, 3), w(4, 5, 6);
  const DtNetU32 o(11u), q(12u);
  // The order matters: these values index the at and size arrays below.
  enum Field { P0, P1, E0, E1, O0, O1 };
  struct Case {
    std::function<void(A&)> call;
    int type;
    std::vector<Field> fields;
  };
  // The argument's place picks the slot: attachTo(e, o) writes entity 0 and object 1, not object
  // 0. Swapping the arguments gives another type, 9 instead of 8, and the opposite slots.
  const Case cases[] = {
      {[&](A& p) { p.attachTo(v); }, 0, {P0}},
      {[&](A& p) { p.attachTo(o); }, 3, {O0}},
      {[&](A& p) { p.attachTo(e); }, 2, {E0}},
      {[&](A& p) { p.attachTo(o, q); }, 11, {O0, O1}},
      {[&](A& p) { p.attachTo(e, f); }, 10, {E0, E1}},
      {[&](A& p) { p.attachTo(v, w); }, 1, {P0, P1}},
      {[&](A& p) { p.attachTo(e, o); }, 8, {E0, O1}},
      {[&](A& p) { p.attachTo(o, e); }, 9, {O0, E1}},
      {[&](A& p) { p.attachTo(e, v); }, 4, {E0, P1}},
      {[&](A& p) { p.attachTo(v, e); }, 6, {P0, E1}},
      {[&](A& p) { p.attachTo(o, v); }, 5, {O0, P1}},
      {[&](A& p) { p.attachTo(v, o); }, 7, {P0, O1}},
  };
  for (bool current : {true, false}) {
    const int at[] = {current ? 80 : 68, current ? 104 : 92, current ? 56 : 48,
                      current ? 62 : 54, current ? 68 : 60,  current ? 72 : 64};
    const int size[] = {24, 24, 6, 6, 4, 4};
    int typeAt = current ? 48 : 41;
    for (const Case& c : cases) {
      ProbeAttachable pdu(current);
      fillBody(pdu, typeAt);
      std::vector<unsigned char> before = snapshot(pdu);
      c.call(pdu);
      EXPECT_EQ(static_cast<int>(pdu.attachmentType()), c.type);
      EXPECT_EQ(pdu.byteAt(typeAt), c.type);
      // Looks for writes outside the named fields. A field that was not written at all would pass
      // here, so the values are read back next.
      for (int i : changed(before, pdu)) {
        bool ok = i == typeAt;
        for (Field fl : c.fields) ok = ok || (i >= at[fl] && i < at[fl] + size[fl]);
        EXPECT_TRUE(ok) << "type " << c.type << (current ? " current" : " v0") << ": byte " << i;
      }
      for (Field fl : c.fields) {
        switch (fl) {
          case P0: EXPECT_EQ(pdu.position(0), v); break;
          // The second position is w only when both arguments are vectors (type 1); in the mixed
          // overloads it is the single vector v. The second entity and object slots follow the
          // same rule.
          case P1: EXPECT_EQ(pdu.position(1), c.type == 1 ? w : v); break;
          case E0: EXPECT_EQ(pdu.attachEntityId(0), e); break;
          case E1: EXPECT_EQ(pdu.attachEntityId(1), c.type == 10 ? f : e); break;
          case O0: EXPECT_EQ(static_cast<unsigned int>(pdu.attachObjectId(0)), 11u); break;
          case O1: EXPECT_EQ(static_cast<unsigned int>(pdu.attachObjectId(1)), c.type == 11 ? 12u : 11u); break;
        }
      }
    }
  }
}

TEST(AttachmentBlock, ScreenPositionsInPercent) {
  for (bool current : {true, false}) {
    ProbeAttachable pdu(current);
    // Gives both positions a z value first, since the percent overloads set x and y and must leave
    // z as it was.
    pdu.attachTo(DtVector64(9, 9, 9), DtVector64(8, 8, 8));
    const char p[2] = {50, -100};
    // The percentages are signed: -1 must come out as -0.01, and 100 as 1.0.
    const char q[2] = {static_cast<char>(-1), 100};
    // The form with one point writes position 0 and type 0; the old position 1 remains.
    pdu.attachTo(p);
    EXPECT_EQ(pdu.attachmentType(), DtVdcAttachablePdu::DtVcObjectNoAttach);
    EXPECT_EQ(pdu.position(0), DtVector64(0.5, -1.0, 9));  // z kept
    EXPECT_EQ(pdu.position(1), DtVector64(8, 8, 8));
    pdu.attachTo(q, p);
    EXPECT_EQ(pdu.attachmentType(), DtVdcAttachablePdu::DtVcObjectNoAttachNoAttach);
    EXPECT_EQ(pdu.position(0), DtVector64(-0.01, 1.0, 9));
    EXPECT_EQ(pdu.position(1), DtVector64(0.5, -1.0, 8));
  }
}

// Version 0 ignores the index, so even 7 reaches the single byte at 42. The current form has two
// bytes: writes with index 2 or -1 are dropped, and reading index 2 gives 0.
TEST(AttachmentBlock, RelativeLocationByForm) {
  ProbeAttachable v0(false);
  v0.setRelativeLocation(30, 1);
  EXPECT_EQ(v0.byteAt(42), 30);
  EXPECT_EQ(v0.relativeLocation(0), 30);
  v0.setRelativeLocation(40, 7);  // one byte for every anchor
  EXPECT_EQ(v0.relativeLocation(1), 40);

  ProbeAttachable cur(true);
  cur.setRelativeLocation(30, 0);
  cur.setRelativeLocation(60, 1);
  std::vector<unsigned char> before = snapshot(cur);
  cur.setRelativeLocation(90, 2);
  cur.setRelativeLocation(90, -1);
  EXPECT_TRUE(changed(before, cur).empty());
  EXPECT_EQ(cur.relativeLocation(0), 30);
  EXPECT_EQ(cur.relativeLocation(1), 60);
  EXPECT_EQ(cur.relativeLocation(2), 0);
}

TEST(AttachmentBlock, BadAnchorIndexes) {
  ProbeAttachable pdu(true);
  // The slots get nonzero values so that a read beside the array would show. Without a range
  // check, entity index 2 would land on byte 68, where the first object id is stored.
  pdu.attachTo(DtEntityIdentifier(1, 2, 3), DtEntityIdentifier(4, 5, 6));
  pdu.attachTo(DtNetU32(5u), DtNetU32(6u));
  pdu.attachTo(DtVector64(1, 1, 1), DtVector64(2, 2, 2));
  EXPECT_EQ(pdu.attachEntityId(2), DtEntityIdentifier::nullId);
  EXPECT_EQ(pdu.attachEntityId(-1), DtEntityIdentifier::nullId);
  EXPECT_EQ(static_cast<unsigned int>(pdu.attachObjectId(-1)), 0u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.attachObjectId(2)), 0u);
  EXPECT_EQ(pdu.position(5), DtVector64());
}

TEST(AttachmentBlock, FlashingKeepsTheOtherFlags) {
  for (bool current : {true, false}) {
    ProbeAttachable pdu(current);
    int at = current ? 38 : 40;
    // The flashing flag is bit 0x04 in a shared byte, so setting it must give 0x40 | 0x04 = 0x44,
    // and clearing it must leave 0x40.
    pdu.setByteAt(at, 0x40);  // a poly PDU's fill bit
    pdu.setFlashing(true);
    EXPECT_EQ(pdu.byteAt(at), 0x44);
    EXPECT_TRUE(pdu.flashing());
    pdu.setFlashing(false);
    EXPECT_EQ(pdu.byteAt(at), 0x40);
    EXPECT_FALSE(pdu.flashing());
  }
}

TEST(AttachmentBlock, ColourPointsIntoThePdu) {
  ProbeAttachable pdu(true);
  unsigned char rgba[4] = {10, 20, 30, 40};
  pdu.setColor(rgba);
  // The returned pointer refers to the PDU's own bytes rather than a copy, so it must not be used
  // after the PDU is gone. In version 0 the colour would start at byte 44.
  EXPECT_EQ(pdu.color(), pdu.packet() + 52);
  EXPECT_EQ(std::memcmp(pdu.color(), rgba, 4), 0);
}

TEST(AttachmentBlock, AttachmentTypeNames) {
  const char* names[] = {"VcObjectNoAttach",
                         "VcObjectNoAttachNoAttach",
                         "VcObjectAttachedToEntity",
                         "VcObjectAttachedToObject",
                         "VcObjectAttachedToEntityNoAttach",
                         "VcObjectAttachedToObjectNoAttach",
                         "VcObjectAttachedToNoAttachEntity",
                         "VcObjectAttachedToNoAttachObject",
                         "VcObjectAttachedToEntityObject",
                         "VcObjectAttachedToObjectEntity",
                         "VcObjectAttachedToEntityEntity",
                         "VcObjectAttachedToObjectObject"};
  // The index in the list is the enum value. The argument's type picks the overload: an attachment
  // enum gives these names, a plain int such as 2590 the draw type names.
  for (int i = 0; i < 12; ++i)
    EXPECT_STREQ(DtVdcAttachablePdu::typeString(static_cast<DtVdcAttachablePdu::DtVcObjectAttachment>(i)), names[i]);
  EXPECT_STREQ(DtVdcAttachablePdu::typeString(static_cast<DtVdcAttachablePdu::DtVcObjectAttachment>(12)),
               "UnknownEnum");
  EXPECT_STREQ(DtVdcAttachablePdu::typeString(static_cast<DtVdcAttachablePdu::DtVcObjectAttachment>(-1)),
               "UnknownEnum");
  // The draw type names stay reachable through the derived class.
  EXPECT_STREQ(DtVdcAttachablePdu::typeString(2590), "VdcLayer");
}

TEST(AttachmentBlock, DumpGolden) {
  ProbeAttachable pdu(true);
  pdu.setObjectId(5u);
  pdu.setType(2541u);
  // A position followed by an entity fills position 0 and entity 1, so the dump must show pos2 and
  // AttachEntityId1 as zeros.
  pdu.attachTo(DtVector64(1, 2, 3), DtEntityIdentifier(4, 5, 6));
  pdu.setRelativeLocation(25, 0);
  pdu.setOffset(DtVector64(0, 0, 1.5));
  unsigned char rgba[4] = {255, 128, 0, 9};
  pdu.setColor(rgba);
  pdu.setFlashing(true);
  DumpCapture cap;
  pdu.printData();
  EXPECT_EQ(cap.text(),
            dumpLine("ViewerId", "0:0:0") + dumpLine("SenderId", "0:0:0") +
                dumpLine("Command", "VdcPolyObject (2540)") + dumpLine("IgnoreFlags", "0d f0 0d 60") +
                dumpLine("ObjectId", "5") + dumpLine("Type", "VdcCircle (2541)") + dumpLine("Param Version", "1") +
                dumpLine("Attachment type", "VcObjectAttachedToNoAttachEntity (6)") +
                dumpLine("pos1", "{1.000000, 2.000000, 3.000000}") +
                dumpLine("pos2", "{0.000000, 0.000000, 0.000000}") + dumpLine("AttachEntityId1", "0:0:0") +
                dumpLine("AttachEntityId2", "4:5:6") + dumpLine("AttachObjectId1", "0") +
                dumpLine("AttachObjectId2", "0") + dumpLine("RelativeLocation(percent)", "25") +
                dumpLine("Offset", "{0.000000, 0.000000, 1.500000}") + dumpLine("Color", "") +
                dumpLine(" r", "255") + dumpLine(" g", "128") + dumpLine(" b", "0") + dumpLine(" a", "9") +
                dumpLine("Flashing", "true"));
}

TEST(AttachmentBlock, TextRoundTrip) {
  for (bool current : {true, false}) {
    ProbeAttachable a(current);
    a.setObjectId(42u);
    a.setType(2542u);
    a.attachTo(DtVector64(1.5, -2.25, 3), DtVector64(0.1, 0, -7));
    a.attachTo(DtNetU32(8u), DtNetU32(9u));
    // The last attachTo call decides the attachment type, so the text has 10 as its third field
    // while positions and object ids from the earlier calls are kept.
    a.attachTo(DtEntityIdentifier(1, 2, 3), DtEntityIdentifier(4, 5, 6));
    a.setRelativeLocation(33, 0);
    unsigned char rgba[4] = {1, 2, 250, 255};
    a.setColor(rgba);
    a.setFlashing(true);
    std::string text = a.string();
    EXPECT_EQ(text,
              "42 2542 10 1.500000 -2.250000 3.000000 0.100000 0.000000 -7.000000 1:2:3 4:5:6 8 9 33 1 2 250 255 1");

    // The text holds no version, so the target has to be created in the same form as the source.
    ProbeAttachable b(current);
    b.setFromString(text.c_str());
    EXPECT_EQ(static_cast<unsigned int>(b.objectId()), 42u);
    EXPECT_EQ(static_cast<unsigned int>(b.type()), 2542u);
    EXPECT_EQ(b.attachmentType(), DtVdcAttachablePdu::DtVcObjectAttachedToEntityEntity);
    EXPECT_EQ(b.attachEntityId(0), DtEntityIdentifier(1, 2, 3));
    EXPECT_EQ(b.attachEntityId(1), DtEntityIdentifier(4, 5, 6));
    EXPECT_EQ(static_cast<unsigned int>(b.attachObjectId(0)), 8u);
    EXPECT_EQ(static_cast<unsigned int>(b.attachObjectId(1)), 9u);
    EXPECT_EQ(b.position(0), DtVector64(1.5, -2.25, 3));
    // 0.1 comes back as the nearest float, not the nearest double. It still prints as 0.100000
    // with six decimals, so the second text equals the first.
    EXPECT_EQ(b.position(1).x(), static_cast<double>(0.1f));  // single precision
    EXPECT_EQ(b.relativeLocation(0), 33);
    EXPECT_EQ(std::memcmp(b.color(), rgba, 4), 0);
    EXPECT_TRUE(b.flashing());
    EXPECT_EQ(std::string(b.string()), text);
  }
}

TEST(AttachmentBlock, TextFlashingOnlyForOne) {
  ProbeAttachable pdu(true);
  pdu.setFlashing(true);
  // The last field is the flashing flag. A 2 not only fails to set it but clears the flag set
  // before, so the value is compared with 1 and not tested for nonzero.
  pdu.setFromString("1 2541 0 0 0 0 0 0 0 0:0:0 0:0:0 0 0 0 0 0 0 0 2");
  EXPECT_FALSE(pdu.flashing());
  pdu.setFromString("1 2541 0 0 0 0 0 0 0 0:0:0 0:0:0 0 0 0 300 0 0 0 1");
  EXPECT_TRUE(pdu.flashing());
  // Colour fields keep their low eight bits and are not limited to 255: 300 becomes 44.
  EXPECT_EQ(pdu.color()[0], 300 & 0xff);
}

TEST(AttachmentBlock, TextFormGrowsForHugeValues) {
  ProbeAttachable pdu(true);
  // 1e300 with six decimals takes 308 characters, so the six coordinates alone need 1848 plus
  // three minus signs. The check of the tail shows that the fields after them survive too.
  pdu.attachTo(DtVector64(1e300, -1e300, 1e300), DtVector64(-1e300, 1e300, -1e300));
  std::string text = pdu.string();
  EXPECT_GT(text.size(), 1800u);
  const std::string tail = " 0:0:0 0:0:0 0 0 0 0 0 0 0 0";  // not cut
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// A block cut anywhere reads as zero beyond the cut and prints safely.
TEST(AttachmentBlock, ReceivedShortPdus) {
  for (bool current : {true, false}) {
    ProbeAttachable full(current);
    full.setObjectId(3u);
    full.attachTo(DtEntityIdentifier(1, 2, 3), DtVector64(4, 5, 6));
    full.setOffset(DtVector64(7, 8, 9));
    unsigned char rgba[4] = {9, 8, 7, 6};
    full.setColor(rgba);
    for (int n = 0; n <= full.length(); ++n) {
      // For n = 0 one byte is allocated, but the holder still reports 0 bytes.
      std::unique_ptr<unsigned char[]> raw(new unsigned char[n > 0 ? n : 1]);
      std::memcpy(raw.get(), full.packet(), static_cast<size_t>(n));
      DtBufferPlaceHolder holder(raw.get(), n);
      ProbeAttachable pdu(reinterpret_cast<const DtNetViewControlPdu*>(raw.get()), &holder);
      ASSERT_EQ(pdu.length(), n);
      {
        DumpCapture cap;
        pdu.printData();
      }
      std::string text = pdu.string();
      EXPECT_FALSE(text.empty());
      int colourAt = current ? 52 : 44, offsetAt = current ? 128 : 116;
      // A current PDU can be recognised only when the marker and version, up to byte 37, have
      // arrived. Below 38 bytes it reads as version 0 with other offsets, so the checks that
      // follow would not apply to it.
      bool layoutKnown = !current || n >= 38;
      // A field cut in part reads as zero as a whole: at 55 bytes the current form has three of
      // the four colour bytes, yet four zeros are expected.
      if (layoutKnown && n < colourAt + 4) {
        EXPECT_EQ(std::memcmp(pdu.color(), "\0\0\0\0", 4), 0) << n;
      }
      if (layoutKnown && n >= colourAt + 4) {
        EXPECT_EQ(std::memcmp(pdu.color(), rgba, 4), 0) << n;
      }
      // The same holds for the offset: with 151 bytes two of its three numbers are complete, but
      // the result is the zero vector.
      if (layoutKnown && n < offsetAt + 24) {
        EXPECT_EQ(pdu.offset(), DtVector64()) << n;
      }
      // Writes beyond the bytes are dropped; the PDU keeps its size.
      pdu.setOffset(DtVector64(1, 1, 1));
      pdu.setColor(rgba);
      pdu.attachTo(DtNetU32(1u), DtNetU32(2u));
      pdu.setFlashing(true);
      // Reading the text back in sets the fields of the block once more, including those beyond
      // the cut, and this must not lengthen the PDU either.
      pdu.setFromString(text.c_str());
      EXPECT_EQ(pdu.length(), n);
    }
  }
}
