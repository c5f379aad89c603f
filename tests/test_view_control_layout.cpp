// Every view-control PDU class: length, command, each setter's bytes at its
// offset (big-endian), the ignore-mask bits, and the received-bytes form.
#include <capture.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {
// Checks the byte layout of the view-control PDU classes from one table that gives each class its
// length, command number, fields and ignore masks. Helper templates turn a setter, a getter and an
// offset into a type-erased field case, so the parameterized tests can drive every class through
// the common base. The tests build a PDU, write fields and compare whole packets, then bind a
// second PDU to received bytes, complete or cut to the header. Separate tests at the end cover the
// turret's base class and the 64-byte marking text.
typedef std::vector<unsigned char> Bytes;
typedef std::unique_ptr<DtVistrelControlPdu> PduPtr;

// The values every case writes, and their bytes on the wire.
const float kF = 1.5f;
// 1.5 is 0x3fc00000 as an IEEE single, most significant byte first.
const Bytes kFloatBytes = {0x3f, 0xc0, 0x00, 0x00};
// 1.5, -2 and 0.25 are exact in both single and double precision, so a value that passes through a
// float field still compares equal with ==.
const DtVector64 kVec(1.5, -2.0, 0.25);
const Bytes kVec32Bytes = {0x3f, 0xc0, 0, 0, 0xc0, 0, 0, 0, 0x3e, 0x80, 0, 0};
// The same three numbers as IEEE doubles, 8 bytes each. Classes that store doubles need these 24
// bytes where the others take 12.
const Bytes kVec64Bytes = {0x3f, 0xf8, 0, 0, 0, 0, 0, 0, 0xc0, 0, 0, 0, 0, 0, 0, 0, 0x3f, 0xd0, 0, 0, 0, 0, 0, 0};
const DtTaitBryan kAngles(1.5, -2.0, 0.25);
// All six bytes differ, so swapped bytes or swapped parts of the identifier show up.
const DtEntityIdentifier kId(0x0102, 0x0304, 0x0506);
const Bytes kIdBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

// A marking fills a 64-byte slot: the two characters, then 62 zeros.
Bytes markingBytes() {
  Bytes b(64, 0);
  b[0] = 'A';
  b[1] = 'B';
  return b;
}

// One field of a PDU class: how to write it, how to check it through the getter, and which bytes
// must stand at which offset from the start of the packet. The functions take the base class so
// that fields of different classes fit in one vector.
struct FieldCase {
  std::string name;
  std::function<void(DtVistrelControlPdu&)> set;
  std::function<bool(const DtVistrelControlPdu&)> readsBack;
  int offset;
  Bytes bytes;
};

// The member pointers are captured by value, so the case outlives this call. The static_cast is
// unchecked: a case may be run just on PDUs of class P or derived from it, which holds because
// each ClassCase keeps its fields beside its own make and receive.
template <class P>
FieldCase scalar(const char* name, void (P::*set)(float), float (P::*get)() const, int off) {
  return {name, [=](DtVistrelControlPdu& b) { (static_cast<P&>(b).*set)(kF); },
          [=](const DtVistrelControlPdu& b) { return (static_cast<const P&>(b).*get)() == kF; }, off, kFloatBytes};
}

// The getter's type is deduced because the return type may differ between classes. Its result is
// converted to DtEntityIdentifier before the comparison.
template <class P, class G>
FieldCase entity(const char* name, void (P::*set)(const DtEntityIdentifier&), G get, int off) {
  return {name, [=](DtVistrelControlPdu& b) { (static_cast<P&>(b).*set)(kId); },
          [=](const DtVistrelControlPdu& b) { return DtEntityIdentifier((static_cast<const P&>(b).*get)()) == kId; },
          off, kIdBytes};
}

// The doubles flag selects the expected bytes, 24 or 12. It has to match how the class stores the
// vector, since the setter takes a DtVector64 either way.
template <class P, class G>
FieldCase vec(const char* name, void (P::*set)(const DtVector64&), G get, int off, bool doubles) {
  return {name, [=](DtVistrelControlPdu& b) { (static_cast<P&>(b).*set)(kVec); },
          [=](const DtVistrelControlPdu& b) { return DtVector64((static_cast<const P&>(b).*get)()) == kVec; }, off,
          doubles ? kVec64Bytes : kVec32Bytes};
}

// Works like vec(). The angles have the same three values as kVec, so the same byte tables serve
// for both.
template <class P, class G>
FieldCase angles(const char* name, void (P::*set)(const DtTaitBryan&), G get, int off, bool doubles) {
  return {name, [=](DtVistrelControlPdu& b) { (static_cast<P&>(b).*set)(kAngles); },
          [=](const DtVistrelControlPdu& b) { return DtTaitBryan((static_cast<const P&>(b).*get)()) == kAngles; },
          off, doubles ? kVec64Bytes : kVec32Bytes};
}

// Getter and setter use DtString, and the literal "AB" converts to it. The expected bytes include
// the zero padding, so the whole slot is compared.
template <class P>
FieldCase marking(const char* name, void (P::*set)(const DtString&), const DtString& (P::*get)() const, int off) {
  return {name, [=](DtVistrelControlPdu& b) { (static_cast<P&>(b).*set)("AB"); },
          [=](const DtVistrelControlPdu& b) { return (static_cast<const P&>(b).*get)() == "AB"; }, off,
          markingBytes()};
}

// Pairs a mask constant from the library with its literal value, so a changed constant is noticed
// even if writing and reading still agree.
struct MaskCase {
  long constant;
  long expected;
};

// Everything the parameterized tests need to know about one class. make builds an empty PDU,
// receive binds one to existing bytes; both return a new object that the caller must own.
struct ClassCase {
  const char* name;
  std::function<DtVistrelControlPdu*()> make;
  std::function<DtVistrelControlPdu*(const unsigned char*, DtBufferPlaceHolder*)> receive;
  int length;
  int command;
  std::vector<FieldCase> fields;
  std::vector<MaskCase> masks;
};

// P is named explicitly at each call, as it appears in none of the parameters. The two lambdas
// capture nothing; the class is fixed by the template argument.
template <class P>
ClassCase classCase(const char* name, int length, int command, std::vector<FieldCase> fields,
                    std::vector<MaskCase> masks) {
  return {name,
          [] { return new P(); },
          [](const unsigned char* b, DtBufferPlaceHolder* h) {
            // The bytes are viewed as the common view-control struct whatever the class, so the
            // number of bytes present has to come from the holder.
            return new P(reinterpret_cast<const DtNetViewControlPdu*>(b), h, nullptr);
          },
          length,
          command,
          std::move(fields),
          std::move(masks)};
}

typedef DtAbsoluteVCPdu Abs;
typedef DtTetherVCPdu Teth;
typedef DtCompassVCPdu Comp;
typedef DtMimicVCPdu Mim;
// Inherits its setters and getters from DtMimicVCPdu, so their member pointers have that type.
// This is why the turret's table entry uses vec<Mim> and the like, while make and receive build a
// Tur.
typedef DtOffsetMimicVCPdu Tur;
typedef DtOrbitVCPdu Orb;
typedef DtTrackVCPdu Trk;
typedef DtTetherTrackVCPdu TT;
typedef DtMimicTrackVCPdu MT;
typedef DtPivotVCPdu Piv;
typedef DtMoveVCPdu Mov;
typedef DtGroupVCPdu Grp;
typedef DtModelessVCPdu Mdl;

// One entry per class. Each entry gives name, length and command, then the fields with their
// offsets, then the masks. The name also becomes part of the test name, so it must be unique and
// made of letters, digits or underscores.
std::vector<ClassCase> classCases() {
  // Offsets can be checked by adding up sizes: 4 for a float, 12 or 24 for a vector, 6 for an
  // entity id and 64 for a marking. For the tether, 36 + 12 = 48, + 12 = 60, + 6 = 66 and + 64 =
  // 130, its length. In the absolute, track and move entries the vector of doubles starts at 40,
  // leaving bytes before it that no field case claims; the pivot's starts at 60, straight after
  // its floats.
  return {
      classCase<Abs>("absolute", 76, 0,
                     {vec<Abs>("worldLocation", &Abs::setWorldLocation, &Abs::worldLocation, 40, true),
                      angles<Abs>("orientation", &Abs::setOrientation, &Abs::orientation, 64, false)},
                     {{DtVcIgnoreLocation, 0x7}, {DtVcIgnoreOrientation, 0x38}}),
      classCase<Teth>("tether", 130, 1,
                      {vec<Teth>("topoUpOffset", &Teth::setTopoUpOffset, &Teth::topoUpOffset, 36, false),
                       angles<Teth>("orientation", &Teth::setOrientation, &Teth::orientation, 48, false),
                       entity<Teth>("attachId", &Teth::setAttachId, &Teth::attachId, 60),
                       marking<Teth>("markingText", &Teth::setMarkingText, &Teth::markingText, 66)},
                      {{DtVcIgnoreOrientation, 0x38}, {DtVcIgnoreTopoUpOffset, 0x1c0},
                       {DtVcIgnoreAttachEntity, 0x100000}}),
      classCase<Comp>("compass", 130, 2,
                      {scalar<Comp>("radius", &Comp::setRadius, &Comp::radius, 36),
                       scalar<Comp>("bodyHeading", &Comp::setBodyHeading, &Comp::bodyHeading, 40),
                       scalar<Comp>("pitch", &Comp::setPitch, &Comp::pitch, 44),
                       scalar<Comp>("headingOffset", &Comp::setHeadingOffset, &Comp::headingOffset, 48),
                       scalar<Comp>("pitchOffset", &Comp::setPitchOffset, &Comp::pitchOffset, 52),
                       scalar<Comp>("roll", &Comp::setRoll, &Comp::roll, 56),
                       entity<Comp>("attachId", &Comp::setAttachId, &Comp::attachId, 60),
                       marking<Comp>("markingText", &Comp::setMarkingText, &Comp::markingText, 66)},
                      {{DtVcIgnorePitch, 0x10}, {DtVcIgnoreRadius, 0x200}, {DtVcIgnoreBodyHeading, 0x400},
                       {DtVcIgnoreAttachEntity, 0x100000}}),
      classCase<Mim>("mimic", 130, 3,
                     {vec<Mim>("offset", &Mim::setOffset, &Mim::offset, 36, false),
                      angles<Mim>("bodyOrientation", &Mim::setBodyOrientation, &Mim::bodyOrientation, 48, false),
                      entity<Mim>("attachId", &Mim::setAttachId, &Mim::attachId, 60),
                      marking<Mim>("markingText", &Mim::setMarkingText, &Mim::markingText, 66)},
                     {{DtVcIgnoreOffset, 0xe000}, {DtVcIgnoreAttachEntity, 0x100000}}),
      classCase<Tur>("turret", 130, 4,
                     {vec<Mim>("offset", &Mim::setOffset, &Mim::offset, 36, false),
                      angles<Mim>("bodyOrientation", &Mim::setBodyOrientation, &Mim::bodyOrientation, 48, false),
                      entity<Mim>("attachId", &Mim::setAttachId, &Mim::attachId, 60),
                      marking<Mim>("markingText", &Mim::setMarkingText, &Mim::markingText, 66)},
                     {{DtVcIgnoreOffset, 0xe000}, {DtVcIgnoreAttachEntity, 0x100000}}),
      classCase<Orb>("orbit", 134, 5,
                     {scalar<Orb>("radius", &Orb::setRadius, &Orb::radius, 36),
                      scalar<Orb>("azimuthRate", &Orb::setAzimuthRate, &Orb::azimuthRate, 40),
                      scalar<Orb>("heading", &Orb::setHeading, &Orb::heading, 44),
                      scalar<Orb>("pitch", &Orb::setPitch, &Orb::pitch, 48),
                      scalar<Orb>("headingOffset", &Orb::setHeadingOffset, &Orb::headingOffset, 52),
                      scalar<Orb>("pitchOffset", &Orb::setPitchOffset, &Orb::pitchOffset, 56),
                      scalar<Orb>("roll", &Orb::setRoll, &Orb::roll, 60),
                      entity<Orb>("attachId", &Orb::setAttachId, &Orb::attachId, 64),
                      marking<Orb>("markingText", &Orb::setMarkingText, &Orb::markingText, 70)},
                     {{DtVcIgnoreHeading, 0x8}, {DtVcIgnorePitch, 0x10}, {DtVcIgnoreRadius, 0x200},
                      {DtVcIgnoreAzimuthRate, 0x40000}, {DtVcIgnoreAttachEntity, 0x100000}}),
      classCase<Trk>("track", 134, 6,
                     {vec<Trk>("worldLocation", &Trk::setWorldLocation, &Trk::worldLocation, 40, true),
                      entity<Trk>("trackId", &Trk::setTrackId, &Trk::trackId, 64),
                      marking<Trk>("markingText", &Trk::setMarkingText, &Trk::markingText, 70)},
                     {{DtVcIgnoreLocation, 0x7}, {DtVcIgnoreFirstEntity, 0x100000}}),
      classCase<TT>("tetherTrack", 188, 7,
                    {vec<TT>("offset", &TT::setOffset, &TT::offset, 36, false),
                     entity<TT>("attachId", &TT::setAttachId, &TT::attachId, 48),
                     entity<TT>("trackId", &TT::setTrackId, &TT::trackId, 54),
                     marking<TT>("attachMarkingText", &TT::setAttachMarkingText, &TT::attachMarkingText, 60),
                     marking<TT>("trackMarkingText", &TT::setTrackMarkingText, &TT::trackMarkingText, 124)},
                    {{DtVcIgnoreOffset, 0xe000}, {DtVcIgnoreAttachEntity, 0x100000},
                     {DtVcIgnoreTrackEntity, 0x200000}}),
      classCase<MT>("mimicTrack", 188, 8,
                    {vec<MT>("offset", &MT::setOffset, &MT::offset, 36, false),
                     entity<MT>("attachId", &MT::setAttachId, &MT::attachId, 48),
                     entity<MT>("trackId", &MT::setTrackId, &MT::trackId, 54),
                     marking<MT>("attachMarkingText", &MT::setAttachMarkingText, &MT::attachMarkingText, 60),
                     marking<MT>("trackMarkingText", &MT::setTrackMarkingText, &MT::trackMarkingText, 124)},
                    {{DtVcIgnoreLocation, 0x7}, {DtVcIgnoreAttachEntity, 0x100000},
                     {DtVcIgnoreTrackEntity, 0x200000}}),
      classCase<Piv>("pivot", 84, 12,
                     {scalar<Piv>("radius", &Piv::setRadius, &Piv::radius, 36),
                      scalar<Piv>("bodyHeading", &Piv::setBodyHeading, &Piv::bodyHeading, 40),
                      scalar<Piv>("pitch", &Piv::setPitch, &Piv::pitch, 44),
                      scalar<Piv>("headingOffset", &Piv::setHeadingOffset, &Piv::headingOffset, 48),
                      scalar<Piv>("pitchOffset", &Piv::setPitchOffset, &Piv::pitchOffset, 52),
                      scalar<Piv>("roll", &Piv::setRoll, &Piv::roll, 56),
                      vec<Piv>("pivotPoint", &Piv::setPivotPoint, &Piv::pivotPoint, 60, true)},
                     {{DtVcIgnoreLocation, 0x7}, {DtVcIgnorePitch, 0x10}, {DtVcIgnoreRadius, 0x200},
                      {DtVcIgnoreBodyHeading, 0x400}}),
      classCase<Mov>(
          "move", 88, 13,
          {{"turn", [](DtVistrelControlPdu& b) { static_cast<Mov&>(b).setTurn(Mov::BACKWARDS); },
            [](const DtVistrelControlPdu& b) { return static_cast<const Mov&>(b).turn() == Mov::BACKWARDS; }, 36,
            {5}},
           {"move", [](DtVistrelControlPdu& b) { static_cast<Mov&>(b).setMove(Mov::DOWN); },
            [](const DtVistrelControlPdu& b) { return static_cast<const Mov&>(b).move() == Mov::DOWN; }, 37, {3}},
           {"reset", [](DtVistrelControlPdu& b) { static_cast<Mov&>(b).setReset(true); },
            [](const DtVistrelControlPdu& b) { return static_cast<const Mov&>(b).reset(); }, 38, {1}},
           vec<Mov>("position", &Mov::setPosition, &Mov::position, 40, true),
           angles<Mov>("orientation", &Mov::setOrientation, &Mov::orientation, 64, true)},
          {{DtVcIgnoreLocation, 0x7}, {DtVcIgnoreOrientation, 0x38}, {DtVcIgnoreTurn, 0x800000},
           {DtVcIgnoreMove, 0x1000000}}),
      classCase<Grp>(
          "group", 68, 9,
          {scalar<Grp>("radialOffset", &Grp::setRadialOffset, &Grp::radialOffset, 36),
           scalar<Grp>("heading", &Grp::setHeading, &Grp::heading, 40),
           scalar<Grp>("pitch", &Grp::setPitch, &Grp::pitch, 44),
           scalar<Grp>("headingOffset", &Grp::setHeadingOffset, &Grp::headingOffset, 48),
           scalar<Grp>("pitchOffset", &Grp::setPitchOffset, &Grp::pitchOffset, 52),
           {"groupCmd", [](DtVistrelControlPdu& b) { static_cast<Grp&>(b).setGroupCmd(1); },
            [](const DtVistrelControlPdu& b) { return static_cast<const Grp&>(b).groupCmd() == 1; }, 56,
            {0, 0, 0, 1}},
           {"numEntitiesToRemove(-1)", [](DtVistrelControlPdu& b) { static_cast<Grp&>(b).setNumEntitiesToRemove(-1); },
            [](const DtVistrelControlPdu& b) { return static_cast<const Grp&>(b).numEntitiesToRemove() == -1; }, 60,
            {0xff, 0xff, 0xff, 0xff}}},
          {{DtVcIgnoreHeadingOffset, 0x800}, {DtVcIgnorePitchOffset, 0x1000}, {DtVcIgnoreRadialOffset, 0x80000}}),
      classCase<Mdl>(
          "modeless", 56, 10,
          {entity<Mdl>("primary", &Mdl::setPrimary, &Mdl::primary, 36),
           entity<Mdl>("secondary", &Mdl::setSecondary, &Mdl::secondary, 42),
           {"numEntitiesToRemove(-1)", [](DtVistrelControlPdu& b) { static_cast<Mdl&>(b).setNumEntitiesToRemove(-1); },
            [](const DtVistrelControlPdu& b) { return static_cast<const Mdl&>(b).numEntitiesToRemove() == -1; }, 48,
            {0xff, 0xff, 0xff, 0xff}}},
          {{DtVcIgnorePrimary, 0x100000}, {DtVcIgnoreSecondary, 0x200000}, {DtVcIgnoreEntityLists, 0x400000}}),
  };
}

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ClassCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own; each test builds the PDUs it needs from the ClassCase parameter.
class ViewControlLayout : public ::testing::TestWithParam<ClassCase> {};

// Returns a copy, so a packet taken before a setter call can be compared with the one after it.
Bytes packetOf(const DtVistrelControlPdu& p) { return Bytes(p.packet(), p.packet() + p.length()); }

TEST_P(ViewControlLayout, NewPduHasLengthCommandAndZeroBody) {
  const ClassCase& c = GetParam();
  PduPtr pdu(c.make());
  // An ASSERT, because the loop below reads c.length bytes and must not run past a shorter packet.
  ASSERT_EQ(pdu->length(), c.length);
  const unsigned char* p = pdu->packet();
  EXPECT_EQ(p[2], 202);
  EXPECT_EQ(static_cast<int>(pdu->pduLength()), c.length);
  // The command is a 16-bit big-endian number at bytes 26 and 27: 13 for the move PDU is stored as
  // 0, 13.
  EXPECT_EQ(p[26] * 256 + p[27], c.command);
  EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.command);
  EXPECT_EQ(pdu->ignoreFlags(), 0);
  // Starts at byte 12, leaving the first twelve header bytes out. From there on the command is the
  // one thing a new PDU may hold, so padding must be zero as well.
  for (int i = 12; i < c.length; ++i) {
    if (i != 26 && i != 27) {
      EXPECT_EQ(p[i], 0) << c.name << " byte " << i;
    }
  }
}

TEST_P(ViewControlLayout, EachSetterWritesOnlyItsBigEndianField) {
  const ClassCase& c = GetParam();
  for (const FieldCase& f : c.fields) {
    // A new PDU for each field, so a stray write is reported against the setter that made it.
    PduPtr pdu(c.make());
    // Taken before the setter runs and then patched with the field's bytes. std::copy does not
    // check bounds, so offset plus byte count must stay within the class's length.
    Bytes expected = packetOf(*pdu);
    std::copy(f.bytes.begin(), f.bytes.end(), expected.begin() + f.offset);
    f.set(*pdu);
    // Comparing the whole packet shows a wrong value and also a write outside the field.
    EXPECT_EQ(packetOf(*pdu), expected) << c.name << "." << f.name;
    EXPECT_TRUE(f.readsBack(*pdu)) << c.name << "." << f.name;
  }
}

TEST_P(ViewControlLayout, IgnoreMaskBits) {
  const ClassCase& c = GetParam();
  for (const MaskCase& m : c.masks) {
    // Checks the constant itself; the steps below then check that it reaches the packet unchanged.
    EXPECT_EQ(m.constant, m.expected) << c.name;
    PduPtr pdu(c.make());
    pdu->setIgnoreFlags(static_cast<unsigned long>(m.constant));
    const unsigned char* p = pdu->packet();
    // The mask is a 32-bit big-endian number at bytes 32 to 35, so 0x1000000 is stored as 1, 0, 0,
    // 0. The top byte is widened before the shift because shifting a value of 128 or more by 24
    // would not fit in an int.
    unsigned long onWire = (static_cast<unsigned long>(p[32]) << 24) | (p[33] << 16) | (p[34] << 8) | p[35];
    EXPECT_EQ(onWire, static_cast<unsigned long>(m.expected)) << c.name;
    EXPECT_EQ(pdu->ignoreFlags(), m.expected) << c.name;
  }
}

TEST_P(ViewControlLayout, ReceivedPduBindsWithoutWriting) {
  const ClassCase& c = GetParam();
  PduPtr sent(c.make());
  // Fills the listed fields first, so the received copy has a known non-zero value to read back in
  // each.
  for (const FieldCase& f : c.fields) f.set(*sent);
  // Marks the PDU as a status message, which adds 500 to the command: the absolute PDU's 0 arrives
  // as 500 and the move PDU's 13 as 513.
  sent->setStatusCommand(true);
  Bytes wire = packetOf(*sent);
  // Sized to exactly the packet. It is declared before the holder and the PDU, so it is destroyed
  // after them and the bytes stay valid while they are in use.
  std::unique_ptr<unsigned char[]> raw(new unsigned char[wire.size()]);
  std::copy(wire.begin(), wire.end(), raw.get());
  DtBufferPlaceHolder holder(raw.get(), static_cast<int>(wire.size()));
  PduPtr got(c.receive(raw.get(), &holder));
  // Binding must leave the bytes as they came, the status command included; a constructor that
  // wrote its defaults would change them.
  EXPECT_EQ(packetOf(*got), wire) << c.name;
  EXPECT_TRUE(got->statusCommand());
  EXPECT_EQ(static_cast<int>(got->viewerCommand()), c.command + 500);
  for (const FieldCase& f : c.fields) EXPECT_TRUE(f.readsBack(*got)) << c.name << "." << f.name;
  // The text form depends on the content alone, not on whether the PDU was built or received.
  EXPECT_STREQ(got->string(), sent->string());
}

// Only the 32-byte header arrived: every accessor, the text form and the dump
// stay within the bytes held, and setters beyond them change nothing.
TEST_P(ViewControlLayout, HeaderOnlyPduStaysWithinItsBytes) {
  const ClassCase& c = GetParam();
  PduPtr sent(c.make());
  // Ends just before the ignore mask at bytes 32 to 35, so not even that field is present.
  std::unique_ptr<unsigned char[]> raw(new unsigned char[32]);
  // The copied header still states the class's full length. The PDU has to report 32, the size
  // given to the holder, and not the number in its own bytes.
  std::copy(sent->packet(), sent->packet() + 32, raw.get());
  DtBufferPlaceHolder holder(raw.get(), 32);
  PduPtr got(c.receive(raw.get(), &holder));
  ASSERT_EQ(got->length(), 32);
  // A mask that is not held reads as 0, meaning nothing is ignored.
  EXPECT_EQ(got->ignoreFlags(), 0);
  {
    DumpCapture cap;
    got->printData();
    // The dump still prints the label of a field whose bytes did not arrive.
    EXPECT_NE(cap.text().find("IgnoreFlags"), std::string::npos);
  }
  // Taken before the setters run, then fed back through setFromString(), which must not lengthen
  // the PDU either.
  std::string text = got->string();
  // All field offsets in the table are 36 or more, so each of these writes lies beyond the 32
  // bytes held.
  for (const FieldCase& f : c.fields) f.set(*got);
  got->setFromString(text.c_str());
  EXPECT_EQ(got->length(), 32) << c.name;
  EXPECT_TRUE(std::equal(raw.get(), raw.get() + 32, got->packet())) << c.name;
}

// Names each instance after its class, giving Classes/ViewControlLayout.IgnoreMaskBits/tether in
// place of a bare index.
INSTANTIATE_TEST_SUITE_P(Classes, ViewControlLayout, ::testing::ValuesIn(classCases()),
                         [](const ::testing::TestParamInfo<ClassCase>& i) { return std::string(i.param.name); });

// A plain TEST may reuse the fixture's name, because the parameterized tests are registered under
// the prefixed suite Classes/ViewControlLayout.
TEST(ViewControlLayout, TurretIsAMimicPduWithItsOwnCommand) {
  DtOffsetMimicVCPdu turret;
  EXPECT_NE(dynamic_cast<DtMimicVCPdu*>(&turret), nullptr);
  EXPECT_EQ(static_cast<int>(turret.viewerCommand()), 4);
  EXPECT_EQ(turret.length(), 130);
}

TEST(ViewControlLayout, MarkingOf64OrMoreCharactersHasNoTerminator) {
  DtCompassVCPdu pdu;
  // Longer than the 64-byte slot by six characters. The letters run through the alphabet, so a cut
  // at the wrong place or a shifted copy gives a different text.
  std::string seventy(70, 'x');
  for (int i = 0; i < 70; ++i) seventy[i] = static_cast<char>('a' + i % 26);
  pdu.setMarkingText(seventy.c_str());
  // All 64 bytes are used and no zero follows, so the getter has to stop at the size of the slot
  // and not look for a terminator.
  EXPECT_EQ(std::string(pdu.markingText()), seventy.substr(0, 64));
  // The compass marking starts at byte 66, as in the table.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(pdu.packet()[66 + i], static_cast<unsigned char>(seventy[i]));
  pdu.setMarkingText("ab");  // a shorter marking clears the rest
  for (int i = 2; i < 64; ++i) EXPECT_EQ(pdu.packet()[66 + i], 0) << i;
  EXPECT_EQ(std::string(pdu.markingText()), "ab");
}

// A class with a marking, the way to read it, and the one length at which it may be read.
struct ShortMarkingCase {
  const char* name;
  std::function<DtVistrelControlPdu*(const unsigned char*, DtBufferPlaceHolder*)> receive;
  // Returns a std::string copy, so the result does not depend on the PDU afterwards.
  std::function<std::string(const DtVistrelControlPdu&)> marking;
  int fullLength;
};

// A marking is read only from a PDU of the class's full length.
TEST(ViewControlLayout, MarkingNeedsTheFullLength) {
  // The argument is a null pointer used just for its type: decltype recovers the class and the
  // pointer is never dereferenced. The result is a receive function like the one in ClassCase.
  auto recv = [](auto* tag) {
    typedef std::remove_pointer_t<decltype(tag)> P;
    return [](const unsigned char* b, DtBufferPlaceHolder* h) -> DtVistrelControlPdu* {
      return new P(reinterpret_cast<const DtNetViewControlPdu*>(b), h, nullptr);
    };
  };
  // Of the two classes with two markings, tetherTrack is read through its track marking, the last
  // field, and mimicTrack through its attach marking, which lies wholly inside even the shortened
  // packet.
  std::vector<ShortMarkingCase> cases = {
      {"tether", recv((Teth*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const Teth&>(p).markingText()); }, 130},
      {"compass", recv((Comp*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const Comp&>(p).markingText()); }, 130},
      {"mimic", recv((Mim*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const Mim&>(p).markingText()); }, 130},
      {"orbit", recv((Orb*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const Orb&>(p).markingText()); }, 134},
      {"track", recv((Trk*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const Trk&>(p).markingText()); }, 134},
      {"tetherTrack", recv((TT*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const TT&>(p).trackMarkingText()); }, 188},
      {"mimicTrack", recv((MT*)nullptr), [](const DtVistrelControlPdu& p) {
         return std::string(static_cast<const MT&>(p).attachMarkingText()); }, 188},
  };
  for (const ShortMarkingCase& c : cases) {
    // One byte short, exact and one byte long. The longer packet contains the whole marking too,
    // yet it must be refused like the shorter one.
    for (int len : {c.fullLength - 1, c.fullLength, c.fullLength + 1}) {
      std::unique_ptr<unsigned char[]> raw(new unsigned char[len]);
      // Fills every byte, the header included, with the same letter, so any marking that is read
      // at all comes out as a run of M and cannot pass for an empty one.
      std::fill(raw.get(), raw.get() + len, 'M');
      // Restores the type byte that the fill has just overwritten.
      raw[2] = 202;
      DtBufferPlaceHolder holder(raw.get(), len);
      PduPtr pdu(c.receive(raw.get(), &holder));
      std::string m = c.marking(*pdu);
      if (len == c.fullLength) {
        // The slot holds no zero byte, so the full 64 characters are expected and not one from
        // beyond.
        EXPECT_EQ(m, std::string(64, 'M')) << c.name;
      } else {
        EXPECT_EQ(m, "") << c.name << " " << len;
      }
    }
  }
}
}  // namespace
