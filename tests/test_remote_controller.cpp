// The remote controller's PDUs, as a custom sender receives them and as a
// receiver decodes them, and its callback list.
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <vistrelControl.h>

#include "capture.h"
#include "controllerSupport.h"

namespace {

// The four ids differ in every number, so an id written to the wrong field, or with its parts
// swapped, cannot pass for the right one.
const DtEntityIdentifier kTarget(11, 12, 13);
const DtEntityIdentifier kController(21, 22, 23);
const DtEntityIdentifier kAttach(1, 2, 3);
const DtEntityIdentifier kTrack(4, 5, 6);
// Exact in float too, so the float fields read back equal.
const DtVector64 kVec(1.5, -2.25, 3.0);
const DtTaitBryan kOri(0.5, -0.25, 0.125);
// Each value is a sum of powers of two and so exact in binary, which lets the checks compare with
// plain equality. All are nonzero, so a field that was sent differs from the 0 expected of one
// that was left out.
const float kRadius = 10.5f, kBodyHeading = 0.75f, kPitch = -0.5f, kHeading = 1.25f, kAzimuth = 2.5f;
const float kRadial = 7.0f, kHeadingOff = 0.25f, kPitchOff = -0.125f;

DtGlobalObjectDesignatorList threeIds() {
  DtGlobalObjectDesignatorList l;
  l.add(DtEntityIdentifier(1, 1, 1));
  l.add(DtEntityIdentifier(2, 2, 2));
  l.add(DtEntityIdentifier(3, 3, 3));
  return l;
}
const DtGlobalObjectDesignatorList kList = threeIds();

// Turns a "given" flag into the optional pointer arguments of the controller: the address of v, or
// null for an argument left out. The pointer refers to the caller's object, so v must outlive the
// call that uses the result.
template <class T>
const T* opt(bool given, const T& v) {
  return given ? &v : nullptr;
}

// Cuts the flags to 32 bits so they compare equal to the expected masks where unsigned long has
// 64. A negative 32-bit int with all bits set would otherwise widen to sixteen F digits instead of
// eight.
unsigned long maskOf(const DtVistrelControlPdu& p) { return static_cast<unsigned long>(p.ignoreFlags()) & 0xFFFFFFFFul; }

// An argument that was not given must still decode to a known value, the default-constructed
// vector, so a field left unset by the sender is checked as strictly as one that was set.
void expectVec(const DtVector64& got, bool given, const char* what) {
  DtVector64 want = given ? kVec : DtVector64();
  EXPECT_EQ(got.x(), want.x()) << what;
  EXPECT_EQ(got.y(), want.y()) << what;
  EXPECT_EQ(got.z(), want.z()) << what;
}
void expectOri(const DtTaitBryan& got, bool given, const char* what) {
  DtTaitBryan want = given ? kOri : DtTaitBryan();
  EXPECT_EQ(got.psi(), want.psi()) << what;
  EXPECT_EQ(got.theta(), want.theta()) << what;
  EXPECT_EQ(got.phi(), want.phi()) << what;
}
// Compares the ids in text form, so a failure prints both in readable shape. The got parameter is
// const, and string() is called on a temporary copy of it.
void expectId(const DtEntityIdentifier& got, const DtEntityIdentifier& v, bool given, const char* what) {
  DtEntityIdentifier want = given ? v : DtEntityIdentifier();
  EXPECT_EQ(std::string(DtEntityIdentifier(got).string()), std::string(want.string())) << what;
}
void expectF(float got, float v, bool given, const char* what) { EXPECT_EQ(got, given ? v : 0.0f) << what; }

// ---------------------------------------------------------------------------
// Mode operations: each with every argument, with none, and with each alone.

typedef std::vector<bool> Given;
// The bool says whether the argument was passed to the controller. A check therefore has two
// expectations: the test constant when true, the field's default when false.
typedef std::function<void(const DtVistrelControlPdu&, bool)> ArgCheck;

// One optional argument of a mode operation, with its effect on the PDU: the mask bits it clears
// and the check of its decoded field.
struct Arg {
  const char* name;
  // Bits of the ignore mask that must be clear when the argument is given and set when it is not.
  // Zero means the argument has no bit of its own, as for the group list.
  unsigned long bits;
  ArgCheck check;
};

// One row of the mode table. The position of an entry in args is also its position in Given, and
// call must read the same g[i] for the same argument; reordering one without the other makes the
// test check the wrong field.
struct ModeOp {
  const char* name;
  int command;
  // Expected packet size in bytes. It is a function because group PDUs grow with their member
  // list, while the other modes have one size whatever is given.
  std::function<int(const Given&)> length;
  std::vector<Arg> args;
  std::function<void(const DtVistrelRemoteController&, const Given&)> call;
  std::function<void(const DtVistrelControlPdu&)> fixed;  // fields set whatever is given
  // False only for the "set" row, where a call with neither position nor orientation must send
  // nothing. The other operations still send a PDU with no argument, since the mode change itself
  // is the message.
  bool sendsWithNone;
};

std::function<int(const Given&)> fixedLength(int n) {
  return [n](const Given&) { return n; };
}

// Adapts a check written for PDU class P to the common ArgCheck signature. The cast also proves
// that the decoder built the right class: on a mismatch the assertion leaves this lambda before p
// is dereferenced. f is captured by value because the wrapper outlives the function that made it.
template <class P>
ArgCheck on(std::function<void(const P&, bool)> f) {
  return [f](const DtVistrelControlPdu& pdu, bool given) {
    const P* p = dynamic_cast<const P*>(&pdu);
    ASSERT_NE(p, nullptr);
    f(*p, given);
  };
}

// Builds one Arg whose body sees the decoded PDU as p and the given flag as g. The lambda captures
// nothing, so a body can use only those two and names at namespace scope. A comma in the body must
// stand inside parentheses; braces do not stop the preprocessor from splitting there.
#define ARG(P, name, bits, body) Arg{name, bits, on<P>([](const P& p, bool g) { body; })}

// The arguments shared by the three group operations, which differ only in the group command they
// send. The list has no ignore bit; its presence shows in the remove and add counts instead.
template <class P>
std::vector<Arg> groupArgs() {
  return {
      ARG(P, "list", 0x0,
          if (g) {
            // A given list arrives with remove count -1, the same count setGroup() produces,
            // whereas addToGroup() sends 0. Without a list both counts are 0.
            EXPECT_EQ(p.numEntitiesToRemove(), -1);
            // Stops the check here if the count is wrong, so the loop below never asks for a
            // member that was not decoded.
            ASSERT_EQ(p.numEntitiesToAdd(), 3);
            for (int i = 0; i < 3; ++i) expectId(p.entityToAdd(i), kList.entityId(i), true, "member");
          } else {
            EXPECT_EQ(p.numEntitiesToRemove(), 0);
            EXPECT_EQ(p.numEntitiesToAdd(), 0);
          }),
      ARG(P, "radial", 0x80000, expectF(p.radialOffset(), kRadial, g, "radial")),
      ARG(P, "headingOffset", 0x800, expectF(p.headingOffset(), kHeadingOff, g, "heading offset");
          EXPECT_EQ(p.heading(), 0.0f)),
      ARG(P, "pitchOffset", 0x1000, expectF(p.pitchOffset(), kPitchOff, g, "pitch offset");
          EXPECT_EQ(p.pitch(), 0.0f)),
  };
}

// The table behind ModeOperation. A mask bit has no meaning apart from its command: 0x100000 goes
// with the attach id in most rows but with the track id in setTrackMode, and an offset clears
// 0xE000 in setTetherTrackMode but 0x7 in setMimicTrackMode. Take the bits for a new row from its
// own PDU, not from a neighbour.
std::vector<ModeOp> modeOps() {
  return {
      {"setAbsoluteMode", 0, fixedLength(76),
       {ARG(DtAbsoluteVCPdu, "location", 0x7, expectVec(p.worldLocation(), g, "location")),
        ARG(DtAbsoluteVCPdu, "orientation", 0x38, expectOri(p.orientation(), g, "orientation"))},
       [](const DtVistrelRemoteController& c, const Given& g) { c.setAbsoluteMode(opt(g[0], kVec), opt(g[1], kOri)); },
       nullptr, true},
      {"setTetherMode", 1, fixedLength(130),
       {ARG(DtTetherVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtTetherVCPdu, "topoUpOffset", 0x1C0, expectVec(p.topoUpOffset(), g, "topo-up offset")),
        ARG(DtTetherVCPdu, "orientation", 0x38, expectOri(p.orientation(), g, "orientation"))},
       [](const DtVistrelRemoteController& c, const Given& g) {
         // The topo-up offset clears 0x1C0, three bits for three components, just as the
         // orientation clears the three bits of 0x38.
         c.setTetherMode(opt(g[0], kAttach), opt(g[1], kVec), opt(g[2], kOri));
       },
       nullptr, true},
      {"setCompassMode", 2, fixedLength(130),
       {ARG(DtCompassVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtCompassVCPdu, "radius", 0x200, expectF(p.radius(), kRadius, g, "radius")),
        ARG(DtCompassVCPdu, "bodyHeading", 0x400, expectF(p.bodyHeading(), kBodyHeading, g, "body heading")),
        ARG(DtCompassVCPdu, "pitch", 0x10, expectF(p.pitch(), kPitch, g, "pitch"))},
       [](const DtVistrelRemoteController& c, const Given& g) {
         // Pitch alone clears 0x10, the middle one of the three bits in 0x38 that a full
         // orientation clears. The radius and body heading have single bits of their own.
         c.setCompassMode(opt(g[0], kAttach), opt(g[1], kRadius), opt(g[2], kBodyHeading), opt(g[3], kPitch));
       },
       nullptr, true},
      {"setMimicMode", 3, fixedLength(130),
       {ARG(DtMimicVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtMimicVCPdu, "offset", 0xE000, expectVec(p.offset(), g, "offset"))},
       [](const DtVistrelRemoteController& c, const Given& g) { c.setMimicMode(opt(g[0], kAttach), opt(g[1], kVec)); },
       nullptr, true},
      {"setTurretMode", 4, fixedLength(130),
       {ARG(DtOffsetMimicVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtOffsetMimicVCPdu, "offset", 0xE000, expectVec(p.offset(), g, "offset"))},
       [](const DtVistrelRemoteController& c, const Given& g) { c.setTurretMode(opt(g[0], kAttach), opt(g[1], kVec)); },
       nullptr, true},
      {"setOrbitMode", 5, fixedLength(134),
       {ARG(DtOrbitVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtOrbitVCPdu, "radius", 0x200, expectF(p.radius(), kRadius, g, "radius")),
        ARG(DtOrbitVCPdu, "heading", 0x8, expectF(p.heading(), kHeading, g, "heading")),
        ARG(DtOrbitVCPdu, "pitch", 0x10, expectF(p.pitch(), kPitch, g, "pitch")),
        ARG(DtOrbitVCPdu, "azimuthRate", 0x40000, expectF(p.azimuthRate(), kAzimuth, g, "azimuth rate"))},
       [](const DtVistrelRemoteController& c, const Given& g) {
         // Heading and pitch clear 0x8 and 0x10 separately, so giving one must leave the other
         // ignored. With all five arguments the cleared bits add up to 0x140218, which leaves the
         // mask 0xFFEBFDE7.
         c.setOrbitMode(opt(g[0], kAttach), opt(g[1], kRadius), opt(g[2], kHeading), opt(g[3], kPitch),
                        opt(g[4], kAzimuth));
       },
       nullptr, true},
      {"setTrackMode", 6, fixedLength(134),
       {ARG(DtTrackVCPdu, "track", 0x100000, expectId(p.trackId(), kTrack, g, "track")),
        ARG(DtTrackVCPdu, "location", 0x7, expectVec(p.worldLocation(), g, "location"))},
       [](const DtVistrelRemoteController& c, const Given& g) { c.setTrackMode(opt(g[0], kTrack), opt(g[1], kVec)); },
       nullptr, true},
      {"setTetherTrackMode", 7, fixedLength(188),
       {ARG(DtTetherTrackVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtTetherTrackVCPdu, "track", 0x200000, expectId(p.trackId(), kTrack, g, "track")),
        ARG(DtTetherTrackVCPdu, "offset", 0xE000, expectVec(p.offset(), g, "offset"))},
       [](const DtVistrelRemoteController& c, const Given& g) {
         // Two ids travel in this PDU under different bits, 0x100000 and 0x200000. The cases that
         // give just one of them show that attach and track are not exchanged.
         c.setTetherTrackMode(opt(g[0], kAttach), opt(g[1], kTrack), opt(g[2], kVec));
       },
       nullptr, true},
      {"setMimicTrackMode", 8, fixedLength(188),
       {ARG(DtMimicTrackVCPdu, "attach", 0x100000, expectId(p.attachId(), kAttach, g, "attach")),
        ARG(DtMimicTrackVCPdu, "track", 0x200000, expectId(p.trackId(), kTrack, g, "track")),
        ARG(DtMimicTrackVCPdu, "offset", 0x7, expectVec(p.offset(), g, "offset"))},
       [](const DtVistrelRemoteController& c, const Given& g) {
         c.setMimicTrackMode(opt(g[0], kAttach), opt(g[1], kTrack), opt(g[2], kVec));
       },
       nullptr, true},
      {"setPivotMode", 12, fixedLength(84),
       {ARG(DtPivotVCPdu, "pivotPoint", 0x7, expectVec(p.pivotPoint(), g, "pivot point")),
        ARG(DtPivotVCPdu, "radius", 0x200, expectF(p.radius(), kRadius, g, "radius")),
        ARG(DtPivotVCPdu, "bodyHeading", 0x400, expectF(p.bodyHeading(), kBodyHeading, g, "body heading")),
        ARG(DtPivotVCPdu, "pitch", 0x10, expectF(p.pitch(), kPitch, g, "pitch"))},
       [](const DtVistrelRemoteController& c, const Given& g) {
         // The pivot is a fixed point, not an entity, so this PDU carries no attach id; the point
         // takes the bits 0x7 that a world location has in other rows.
         c.setPivotMode(opt(g[0], kVec), opt(g[1], kRadius), opt(g[2], kBodyHeading), opt(g[3], kPitch));
       },
       nullptr, true},
      {"setGroupMode", 9, [](const Given& g) { return g[0] ? 68 + 18 : 68; }, groupArgs<DtGroupVCPdu>(),
       [](const DtVistrelRemoteController& c, const Given& g) {
         // The PDU has 68 bytes without members, and each of the three ids adds 6, so a given list
         // makes it 86. The offsets go to their own fields, and the plain heading and pitch must
         // stay 0.
         c.setGroupMode(opt(g[0], kList), opt(g[1], kRadial), opt(g[2], kHeadingOff), opt(g[3], kPitchOff));
       },
       [](const DtVistrelControlPdu& p) { EXPECT_EQ(dynamic_cast<const DtGroupVCPdu&>(p).groupCmd(), 0); }, true},
      {"setWideGroupMode", 9, [](const Given& g) { return g[0] ? 68 + 18 : 68; }, groupArgs<DtGroupVCPdu>(),
       [](const DtVistrelRemoteController& c, const Given& g) {
         // Same command and layout as setGroupMode(); only the group command, 1 instead of 0,
         // tells them apart on the wire.
         c.setWideGroupMode(opt(g[0], kList), opt(g[1], kRadial), opt(g[2], kHeadingOff), opt(g[3], kPitchOff));
       },
       [](const DtVistrelControlPdu& p) { EXPECT_EQ(dynamic_cast<const DtGroupVCPdu&>(p).groupCmd(), 1); }, true},
      {"sendGroupPdu", 9, [](const Given& g) { return g[0] ? 68 + 18 : 68; }, groupArgs<DtGroupVCPdu>(),
       [](const DtVistrelRemoteController& c, const Given& g) {
         // Here the caller supplies the group command. 7 is neither of the values the two wrappers
         // above send, so finding it in the PDU proves that the argument is passed through.
         c.sendGroupPdu(opt(g[0], kList), opt(g[1], kRadial), opt(g[2], kHeadingOff), opt(g[3], kPitchOff), 7);
       },
       [](const DtVistrelControlPdu& p) { EXPECT_EQ(dynamic_cast<const DtGroupVCPdu&>(p).groupCmd(), 7); }, true},
      {"set", 13, fixedLength(88),
       {ARG(DtMoveVCPdu, "position", 0x7, expectVec(p.position(), g, "position")),
        ARG(DtMoveVCPdu, "orientation", 0x38, expectOri(p.orientation(), g, "orientation"))},
       [](const DtVistrelRemoteController& c, const Given& g) { c.set(opt(g[0], kVec), opt(g[1], kOri)); },
       [](const DtVistrelControlPdu& p) { EXPECT_FALSE(dynamic_cast<const DtMoveVCPdu&>(p).reset()); }, false},
  };
}

// The table is built once, on first use, and then shared. The cases hold indexes into it, so the
// case list, the names and the test body must all go through this one function.
const std::vector<ModeOp>& allModeOps() {
  static const std::vector<ModeOp> ops = modeOps();
  return ops;
}

// Negative so that they can never equal an argument index, which starts at 0.
enum { kAll = -1, kNone = -2 };
// Refers to a table row by index instead of copying it; op must be a valid index into
// allModeOps().
struct ModeCase {
  int op;
  int only;  // kAll, kNone or the index of the one argument given
};

// Expands each row into one case with every argument, one with none and one per argument.
// setOrbitMode, with five arguments, yields seven cases.
std::vector<ModeCase> modeCases() {
  std::vector<ModeCase> cases;
  for (size_t op = 0; op < allModeOps().size(); ++op) {
    cases.push_back({static_cast<int>(op), kAll});
    cases.push_back({static_cast<int>(op), kNone});
    for (size_t a = 0; a < allModeOps()[op].args.size(); ++a) cases.push_back({static_cast<int>(op), static_cast<int>(a)});
  }
  return cases;
}

// GoogleTest needs names that are unique and made of letters, digits and underscores, so the names
// in the table must keep to that. The two negative markers are handled before only is used as an
// index. Example: setTetherMode_only_attach.
std::string modeCaseName(const testing::TestParamInfo<ModeCase>& info) {
  const ModeOp& op = allModeOps()[info.param.op];
  std::string name = op.name;
  if (info.param.only == kAll) return name + "_all";
  if (info.param.only == kNone) return name + "_none";
  return name + "_only_" + op.args[info.param.only].name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase; otherwise failures show the raw bytes of the struct. The index 0 is a filler that the
// name does not use.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << modeCaseName(testing::TestParamInfo<ModeCase>(c, 0)); }

class ModeOperation : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeOperation, SendsCommandLengthMaskAndFields) {
  const ModeOp& op = allModeOps()[GetParam().op];
  const int only = GetParam().only;
  Given given(op.args.size());
  // Starts with every field ignored; the loop then clears the bits of each given argument. For
  // setAbsoluteMode with only the orientation this gives 0xFFFFFFFF without 0x38, that is
  // 0xFFFFFFC7.
  unsigned long mask = 0xFFFFFFFFul;
  for (size_t a = 0; a < op.args.size(); ++a) {
    given[a] = only == kAll || only == static_cast<int>(a);
    if (given[a]) mask &= ~op.args[a].bits;
  }

  // The controller is given the sender's address, so the sender is declared first and is destroyed
  // after it.
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  controller.setControllerId(kController);
  op.call(controller, given);

  // With nothing to set, such an operation must stay silent, and there is no packet left to
  // examine.
  if (only == kNone && !op.sendsWithNone) {
    EXPECT_TRUE(sender.sent.empty());
    return;
  }
  // Exactly one PDU per call. The assertion also guards the access to the first element below.
  ASSERT_EQ(sender.sent.size(), 1u);
  const std::vector<unsigned char>& bytes = sender.sent[0];
  EXPECT_EQ(static_cast<int>(bytes.size()), op.length(given));
  EXPECT_EQ(wireLength(bytes), bytes.size());
  // Byte 2 of the header holds the PDU kind, the same byte the factory uses to select a creator.
  EXPECT_EQ(bytes[2], 202);

  // All field checks run on a PDU rebuilt from the captured bytes, so they cover both the sender's
  // encoding and the receiver's decoding.
  std::unique_ptr<DtVistrelControlPdu> pdu = decodeControlPdu(bytes);
  ASSERT_NE(pdu, nullptr);
  EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), op.command);
  EXPECT_EQ(std::string(DtEntityIdentifier(pdu->viewerId()).string()), "11:12:13");
  EXPECT_EQ(std::string(DtEntityIdentifier(pdu->senderId()).string()), "21:22:23");
  EXPECT_EQ(maskOf(*pdu), mask) << std::hex << "mask 0x" << maskOf(*pdu) << ", expected 0x" << mask;
  // Checks the arguments that were left out as well, which catches a value that leaks into a field
  // the mask says to ignore. The trace adds the argument's name to failures raised inside the
  // shared helpers.
  for (size_t a = 0; a < op.args.size(); ++a) {
    SCOPED_TRACE(op.args[a].name);
    op.args[a].check(*pdu, given[a]);
  }
  // Most rows have no such check; calling an empty std::function would throw
  // std::bad_function_call.
  if (op.fixed) op.fixed(*pdu);
}

INSTANTIATE_TEST_SUITE_P(Table, ModeOperation, testing::ValuesIn(modeCases()), modeCaseName);

// ---------------------------------------------------------------------------
// setMode: the mode PDU with nothing given, then a move PDU when a position or
// orientation is.

struct SetModeCase {
  const char* name;
  int command;
  bool position;
  bool orientation;
  std::vector<int> commands;        // of the PDUs sent, in order
  // Runs parallel to commands: masks[i] belongs to the PDU at commands[i], so both lists need the
  // same length.
  std::vector<unsigned long> masks;
  // A refused mode produces a message and no mode PDU, but it does not stop the move: a position
  // or orientation is still sent.
  bool refused;
};

void PrintTo(const SetModeCase& c, std::ostream* os) { *os << c.name; }

class SetMode : public testing::TestWithParam<SetModeCase> {};

// Covers what reaches the sender and what is printed, since a refusal shows only in the printed
// text and in the absence of the mode PDU.
TEST_P(SetMode, SendsTheModeThenTheMove) {
  const SetModeCase& c = GetParam();
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  // Must exist before setMode() is called, because the message it is to hold is written during
  // that call.
  DumpCapture dump;
  controller.setMode(static_cast<DtViewerCommand>(c.command), opt(c.position, kVec), opt(c.orientation, kOri));

  // The message is checked in three pieces: this fixed beginning, the name that DtEnumString()
  // gives for the command, and the number in parentheses, such as (502). The wording between them
  // is left open.
  std::string refusal = "Cannot change mode to ";
  if (c.refused) {
    EXPECT_NE(dump.text().find(refusal), std::string::npos) << dump.text();
    EXPECT_NE(dump.text().find(DtEnumString(static_cast<DtViewerCommand>(c.command))), std::string::npos);
    EXPECT_NE(dump.text().find("(" + std::to_string(c.command) + ")"), std::string::npos);
  } else {
    // An accepted mode must not print anything.
    EXPECT_EQ(dump.text(), "");
  }
  // The loop below indexes the captured packets with the positions of commands, so a different
  // count has to end the test here.
  ASSERT_EQ(sender.sent.size(), c.commands.size());
  for (size_t i = 0; i < c.commands.size(); ++i) {
    std::unique_ptr<DtVistrelControlPdu> pdu = decodeControlPdu(sender.sent[i]);
    ASSERT_NE(pdu, nullptr);
    EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.commands[i]) << "PDU " << i;
    EXPECT_EQ(maskOf(*pdu), c.masks[i]) << "PDU " << i;
    // Changing to group mode through setMode() must leave the members alone: the remove count is
    // 0, not the -1 that goes with a replacement list.
    if (c.commands[i] == 9) {
      const DtGroupVCPdu& g = dynamic_cast<const DtGroupVCPdu&>(*pdu);
      EXPECT_EQ(g.groupCmd(), 0);
      EXPECT_EQ(g.numEntitiesToRemove(), 0);
      EXPECT_EQ(g.numEntitiesToAdd(), 0);
    }
    // The part of the move that was not given decodes to its default, and its bits stay set in the
    // mask, so both ways of marking it absent are checked.
    if (c.commands[i] == 13) {
      const DtMoveVCPdu& m = dynamic_cast<const DtMoveVCPdu&>(*pdu);
      expectVec(m.position(), c.position, "position");
      expectOri(m.orientation(), c.orientation, "orientation");
    }
  }
}

// All 32 bits set, written as a 32-bit value on purpose: in expressions such as kAllBits & ~0x7ul,
// the and also drops the upper bits that ~ sets where unsigned long has 64, leaving 0xFFFFFFF8.
const unsigned long kAllBits = 0xFFFFFFFFul;
// Mode commands go out first and the move, command 13, second. Position and orientation together
// clear 0x7 and 0x38, hence ~0x3F and a mask of 0xFFFFFFC0. Command 4 is refused here even though
// setTurretMode() sends it, and the row with both arguments shows the move going out alone.
// Refused rows without arguments expect no packet at all.
INSTANTIATE_TEST_SUITE_P(
    Table, SetMode,
    testing::Values(SetModeCase{"absolute", 0, false, false, {0}, {kAllBits}, false},
                    SetModeCase{"tether", 1, false, false, {1}, {kAllBits}, false},
                    SetModeCase{"compass", 2, false, false, {2}, {kAllBits}, false},
                    SetModeCase{"mimic", 3, false, false, {3}, {kAllBits}, false},
                    SetModeCase{"orbit", 5, false, false, {5}, {kAllBits}, false},
                    SetModeCase{"track", 6, false, false, {6}, {kAllBits}, false},
                    SetModeCase{"tetherTrack", 7, false, false, {7}, {kAllBits}, false},
                    SetModeCase{"mimicTrack", 8, false, false, {8}, {kAllBits}, false},
                    SetModeCase{"group", 9, false, false, {9}, {kAllBits}, false},
                    SetModeCase{"pivot", 12, false, false, {12}, {kAllBits}, false},
                    SetModeCase{"compassWithPosition", 2, true, false, {2, 13}, {kAllBits, kAllBits & ~0x7ul}, false},
                    SetModeCase{"absoluteWithOrientation", 0, false, true, {0, 13}, {kAllBits, kAllBits & ~0x38ul},
                                false},
                    SetModeCase{"pivotWithBoth", 12, true, true, {12, 13}, {kAllBits, kAllBits & ~0x3Ful}, false},
                    SetModeCase{"turretRefusedMoveSent", 4, true, true, {13}, {kAllBits & ~0x3Ful}, true},
                    SetModeCase{"turretRefused", 4, false, false, {}, {}, true},
                    SetModeCase{"modelessRefused", 10, false, false, {}, {}, true},
                    SetModeCase{"optionsRefused", 11, false, false, {}, {}, true},
                    SetModeCase{"moveRefused", 13, false, false, {}, {}, true},
                    SetModeCase{"requestStateRefused", 14, false, false, {}, {}, true},
                    SetModeCase{"orthoPivotRefused", 15, true, false, {13}, {kAllBits & ~0x7ul}, true},
                    SetModeCase{"statusFormRefused", 502, false, false, {}, {}, true}),
    [](const testing::TestParamInfo<SetModeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Modeless list operations and moves.

struct ModelessCase {
  // One row per list or designation call. Unlike the mode rows, each gives the full mask outright,
  // because these calls have no optional arguments.
  const char* name;
  std::function<void(const DtVistrelRemoteController&)> call;
  DtEntityIdentifier primary;
  DtEntityIdentifier secondary;
  // -1 means that the sent list replaces the old members and no removals are listed; 0 or more is
  // the number of ids listed for removal.
  int removeCount;
  int addCount;
  std::vector<DtEntityIdentifier> removed;
  std::vector<DtEntityIdentifier> added;
  unsigned long mask;
};

// Copies the ids out in list order, so that the expected order of the members is checked too.
std::vector<DtEntityIdentifier> idsOf(const DtGlobalObjectDesignatorList& l) {
  std::vector<DtEntityIdentifier> ids;
  for (int i = 0; i < l.count(); ++i) ids.push_back(l.entityId(i));
  return ids;
}

void PrintTo(const ModelessCase& c, std::ostream* os) { *os << c.name; }

class ModelessOperation : public testing::TestWithParam<ModelessCase> {};

// Sends one modeless PDU per call and checks the counts, the ids and the mask after decoding.
TEST_P(ModelessOperation, SendsListsAndFixedMask) {
  const ModelessCase& c = GetParam();
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  c.call(controller);
  ASSERT_EQ(sender.sent.size(), 1u);
  // A remove count of -1 puts no ids in the packet, so it counts as 0 here. setGroup() with three
  // members gives 56 + 6 * 3 = 74 bytes, and so does removeFromGroup() with three.
  const int listed = (c.removeCount > 0 ? c.removeCount : 0) + c.addCount;
  EXPECT_EQ(static_cast<int>(sender.sent[0].size()), 56 + 6 * listed);

  std::unique_ptr<DtVistrelControlPdu> pdu = decodeControlPdu(sender.sent[0]);
  ASSERT_NE(pdu, nullptr);
  const DtModelessVCPdu* m = dynamic_cast<const DtModelessVCPdu*>(pdu.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(static_cast<int>(m->viewerCommand()), 10);
  EXPECT_EQ(maskOf(*m), c.mask);
  EXPECT_EQ(DtEntityIdentifier(m->primary()), c.primary);
  EXPECT_EQ(DtEntityIdentifier(m->secondary()), c.secondary);
  EXPECT_EQ(m->numEntitiesToRemove(), c.removeCount);
  EXPECT_EQ(m->numEntitiesToAdd(), c.addCount);
  // The loops run over the expected ids, so an empty vector checks nothing by itself; the two
  // count checks above cover that case.
  for (size_t i = 0; i < c.removed.size(); ++i) EXPECT_EQ(DtEntityIdentifier(m->entityToRemove(int(i))), c.removed[i]);
  for (size_t i = 0; i < c.added.size(); ++i) EXPECT_EQ(DtEntityIdentifier(m->entityToAdd(int(i))), c.added[i]);
}

// For replacing the group with nothing: the counts must be -1 and 0, and the packet stays at its
// bare 56 bytes. This differs from adding an empty list, where the remove count would be 0.
const DtGlobalObjectDesignatorList kEmpty;
// These masks use three bits only, 0x700000 in total, with the bits for what is sent cleared. The
// primary clears 0x100000 and leaves 0x600000, the secondary clears 0x200000 and leaves 0x500000,
// both together leave 0x400000, and the group calls clear 0x400000 and leave 0x300000.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelessOperation,
    testing::Values(
        ModelessCase{"setPrimary", [](const DtVistrelRemoteController& c) { c.setPrimary(kAttach); }, kAttach,
                     DtEntityIdentifier(), 0, 0, {}, {}, 0x600000},
        ModelessCase{"setSecondary", [](const DtVistrelRemoteController& c) { c.setSecondary(kTrack); },
                     DtEntityIdentifier(), kTrack, 0, 0, {}, {}, 0x500000},
        ModelessCase{"setPrimarySecondary",
                     [](const DtVistrelRemoteController& c) { c.setPrimarySecondary(kAttach, kTrack); }, kAttach, kTrack,
                     0, 0, {}, {}, 0x400000},
        ModelessCase{"setGroup", [](const DtVistrelRemoteController& c) { c.setGroup(kList); }, DtEntityIdentifier(),
                     DtEntityIdentifier(), -1, 3, {}, idsOf(kList), 0x300000},
        ModelessCase{"setGroupEmpty", [](const DtVistrelRemoteController& c) { c.setGroup(kEmpty); },
                     DtEntityIdentifier(), DtEntityIdentifier(), -1, 0, {}, {}, 0x300000},
        ModelessCase{"addToGroup", [](const DtVistrelRemoteController& c) { c.addToGroup(kList); },
                     DtEntityIdentifier(), DtEntityIdentifier(), 0, 3, {}, idsOf(kList), 0x300000},
        ModelessCase{"removeFromGroup", [](const DtVistrelRemoteController& c) { c.removeFromGroup(kList); },
                     DtEntityIdentifier(), DtEntityIdentifier(), 3, 0, idsOf(kList), {}, 0x300000}),
    [](const testing::TestParamInfo<ModelessCase>& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  std::function<void(const DtVistrelRemoteController&)> call;
  // Turn and move are the numeric enum values on the wire; 0 is what the PDU carries when the call
  // does not use that field.
  int turn;
  int move;
  bool reset;
  unsigned long mask;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveOperation : public testing::TestWithParam<MoveCase> {};

// Every call here yields the same 88-byte PDU as set(), so only the turn, move and reset fields
// and the mask tell them apart.
TEST_P(MoveOperation, SendsOneMovePdu) {
  const MoveCase& c = GetParam();
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  c.call(controller);
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0].size(), 88u);
  std::unique_ptr<DtVistrelControlPdu> pdu = decodeControlPdu(sender.sent[0]);
  // A dynamic_cast of a null pointer is null, so the one assertion below covers both a failed
  // decode and a PDU of the wrong class.
  const DtMoveVCPdu* m = dynamic_cast<const DtMoveVCPdu*>(pdu.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(static_cast<int>(m->turn()), c.turn);
  EXPECT_EQ(static_cast<int>(m->move()), c.move);
  EXPECT_EQ(m->reset(), c.reset);
  EXPECT_EQ(maskOf(*m), c.mask);
}

// Moving clears 0x1000000 and turning clears 0x800000 in the mask. reset() clears nothing: its
// flag takes effect although every maskable field is marked as ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveOperation,
    testing::Values(
        MoveCase{"reset", [](const DtVistrelRemoteController& c) { c.reset(); }, 0, 0, true, 0xFFFFFFFF},
        MoveCase{"moveForwards",
                 [](const DtVistrelRemoteController& c) { c.moveEyepoint(DtVistrelRemoteController::FORWARDS); }, 0, 4,
                 false, 0xFEFFFFFF},
        MoveCase{"moveBackwards",
                 [](const DtVistrelRemoteController& c) { c.moveEyepoint(DtVistrelRemoteController::BACKWARDS); }, 0,
                 5, false, 0xFEFFFFFF},
        MoveCase{"turnRight", [](const DtVistrelRemoteController& c) { c.turnEyepoint(DtVistrelRemoteController::RIGHT); },
                 1, 0, false, 0xFF7FFFFF},
        MoveCase{"turnDown", [](const DtVistrelRemoteController& c) { c.turnEyepoint(DtVistrelRemoteController::DOWN); },
                 3, 0, false, 0xFF7FFFFF}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(RemoteController, RequestCurrentViewModeGoesToTheTargetWhateverTheId) {
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  controller.setControllerId(kController);
  // The id passed in has no influence on the PDU. It is unlike any other id in the test, so it
  // would be noticed if it reached the viewer or sender field below.
  controller.requestCurrentViewMode(DtEntityIdentifier(99, 99, 99));
  ASSERT_EQ(sender.sent.size(), 1u);
  EXPECT_EQ(sender.sent[0].size(), 32u);
  std::unique_ptr<DtVistrelControlPdu> pdu = decodeControlPdu(sender.sent[0]);
  ASSERT_NE(dynamic_cast<DtRequestStateVCPdu*>(pdu.get()), nullptr);
  EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), 14);
  EXPECT_EQ(DtEntityIdentifier(pdu->viewerId()), kTarget);
  EXPECT_EQ(DtEntityIdentifier(pdu->senderId()), kController);
}

// ---------------------------------------------------------------------------
// Option senders: one options PDU each, with exactly the expected bits.

struct OptionCase {
  const char* name;
  // Takes a non-const controller, unlike the calls in the other tables.
  std::function<void(DtVistrelRemoteController&)> call;
  // Every option number that must be present in the PDU; any number not listed here must be
  // absent.
  std::vector<int> options;
  std::function<void(const DtOptionsPdu&)> check;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionSender : public testing::TestWithParam<OptionCase> {};

// Each option call must send a single PDU that marks its own options and no others, so a receiver
// changes nothing the caller did not ask for.
TEST_P(OptionSender, SendsOneOptionsPduWithItsBits) {
  const OptionCase& c = GetParam();
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  c.call(controller);
  ASSERT_EQ(sender.sent.size(), 1u);
  // The size is the same for every option, strings included: a longer file name does not make the
  // packet longer.
  EXPECT_EQ(sender.sent[0].size(), 1419u);
  std::unique_ptr<DtVistrelControlPdu> pdu = decodeControlPdu(sender.sent[0]);
  const DtOptionsPdu* o = dynamic_cast<const DtOptionsPdu*>(pdu.get());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(static_cast<int>(o->viewerCommand()), 11);
  // Walks all 128 option numbers, not just the expected ones, so a stray extra bit fails as surely
  // as a missing one.
  for (int n = 0; n < 128; ++n) {
    bool expected = false;
    for (int want : c.options) expected = expected || want == n;
    EXPECT_EQ(o->optionPresent(static_cast<DtVistrelOption>(n)), expected) << "option " << n;
  }
  if (c.check) c.check(*o);
}

typedef DtVistrelRemoteController RC;
typedef DtOptionsPdu OP;
// The rows write their call in terms of c and their check in terms of o, the parameter names of
// the two lambdas. A check may hold several statements separated by semicolons, but a comma needs
// parentheses around it.
#define OPT(name, call, options, check)                                                     \
  OptionCase {                                                                              \
    name, [](RC& c) { call; }, options, [](const OP& o) { check; }                          \
  }
// The variadic form lets a row list several numbers. In OPT, BITS(55, 56) counts as one argument
// because its comma is inside parentheses.
#define BITS(...) std::vector<int>({__VA_ARGS__})

// Most calls set one option. Recording to a named file sets 55 and 56, while recording without a
// name sets 55 alone; loading features sets 64 and 66, clearing them only 66. Mirroring every
// frame and broadcasting share number 49, so their checks also require the other accessor to be
// false, which shows that the option's value keeps them apart.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionSender,
    testing::Values(
        OPT("setStepsize", c.setStepsize(2.5f), BITS(28), EXPECT_EQ(o.stepsize(), 2.5f)),
        OPT("setTurnrate", c.setTurnrate(0.5f), BITS(29), EXPECT_EQ(o.turnrate(), 0.5f)),
        OPT("increaseStepsize", c.increaseStepsize(), BITS(31), EXPECT_TRUE(o.incrementStepsize())),
        OPT("increaseTurnrate", c.increaseTurnrate(), BITS(32), EXPECT_TRUE(o.incrementTurnrate())),
        OPT("decreaseStepsize", c.decreaseStepsize(), BITS(33), EXPECT_TRUE(o.decrementStepsize())),
        OPT("decreaseTurnrate", c.decreaseTurnrate(), BITS(34), EXPECT_TRUE(o.decrementTurnrate())),
        OPT("setOverlayEnabledOn", c.setOverlayEnabled(true), BITS(0), EXPECT_EQ(o.overlayOption(), 1)),
        OPT("setOverlayEnabledOff", c.setOverlayEnabled(false), BITS(0), EXPECT_EQ(o.overlayOption(), 0)),
        OPT("setSmoothing", c.setSmoothing(DtSmoothingOn), BITS(2), EXPECT_EQ(o.smoothing(), DtSmoothingOn)),
        OPT("setSmoothingPeriod", c.setSmoothingPeriod(0.25), BITS(3), EXPECT_EQ(o.smoothingPeriod(), 0.25)),
        OPT("setSoundEnabled", c.setSoundEnabled(true), BITS(4), EXPECT_TRUE(o.sound())),
        OPT("setEntityLabelsEnabled", c.setEntityLabelsEnabled(true), BITS(5), EXPECT_TRUE(o.entityLabels())),
        OPT("setTrailingEffectsEnabled", c.setTrailingEffectsEnabled(true), BITS(6), EXPECT_TRUE(o.trailingEffects())),
        OPT("setTrajectoryHistoriesEnabled", c.setTrajectoryHistoriesEnabled(true), BITS(7),
            EXPECT_TRUE(o.trajectoryHistory())),
        OPT("setAggregateLevel", c.setAggregateLevel(-3), BITS(9), EXPECT_EQ(o.aggregateLevel(), -3)),
        OPT("setAggregateHighestOnly", c.setAggregateHighestOnly(true), BITS(10), EXPECT_TRUE(o.aggregateHighestOnly())),
        OPT("setGroundClampingEnabled", c.setGroundClampingEnabled(true), BITS(14), EXPECT_TRUE(o.groundClamping())),
        OPT("setGroundClampRange", c.setGroundClampRange(150.5), BITS(15), EXPECT_EQ(o.clampRange(), 150.5)),
        OPT("setTimeOfDay", c.setTimeOfDay(13.5), BITS(19), EXPECT_EQ(o.timeOfDay(), 13.5)),
        OPT("setNearClippingPlane", c.setNearClippingPlane(0.5), BITS(20), EXPECT_EQ(o.nearClip(), 0.5)),
        OPT("setFarClippingPlane", c.setFarClippingPlane(20000.0), BITS(21), EXPECT_EQ(o.farClip(), 20000.0)),
        OPT("setVerticalFieldOfView", c.setVerticalFieldOfView(45.0), BITS(22), EXPECT_EQ(o.fov(), 45.0)),
        OPT("setFogEnabled", c.setFogEnabled(true), BITS(23), EXPECT_TRUE(o.fog())),
        OPT("setDatabaseToLoad", c.setDatabaseToLoad("terrain.db"), BITS(27), EXPECT_EQ(o.databaseToLoad(), "terrain.db")),
        OPT("setDate", c.setDate("2026-12-17"), BITS(30), EXPECT_EQ(o.date(), "2026-12-17")),
        OPT("exit", c.exit(), BITS(47), EXPECT_TRUE(o.exit())),
        OPT("setClouds", c.setClouds(true), BITS(45), EXPECT_TRUE(o.clouds())),
        OPT("setSkyDome", c.setSkyDome(true), BITS(46), EXPECT_TRUE(o.skyDome())),
        OPT("setMirrorMessageEveryFrame", c.setMirrorMessageEveryFrame(true), BITS(49),
            EXPECT_TRUE(o.mirrorMessageEveryFrame()); EXPECT_FALSE(o.broadcasting())),
        OPT("setMirroring", c.setMirroring(true), BITS(48), EXPECT_TRUE(o.mirroring())),
        OPT("setBroadcasting", c.setBroadcasting(true), BITS(49),
            EXPECT_TRUE(o.broadcasting()); EXPECT_FALSE(o.mirrorMessageEveryFrame())),
        OPT("setClusteringLabels", c.setClusteringLabels(true), BITS(50), EXPECT_TRUE(o.clusteringLabels())),
        OPT("setTacticalGraphicsLabels", c.setTacticalGraphicsLabels(true), BITS(51),
            EXPECT_TRUE(o.tacticalGraphicsLabels())),
        OPT("setShowAggregates", c.setShowAggregates(true), BITS(53), EXPECT_TRUE(o.showAggregates())),
        OPT("setShowEmitters", c.setShowEmitters(true), BITS(54), EXPECT_TRUE(o.showEmitters())),
        OPT("setXr", c.setXr(true), BITS(35), EXPECT_TRUE(o.xr())),
        OPT("setHatLabels", c.setHatLabels(true), BITS(36), EXPECT_TRUE(o.hatLabels())),
        OPT("setCurrentModelSet", c.setCurrentModelSet("desert"), BITS(39), EXPECT_EQ(o.currentModelSet(), "desert")),
        OPT("setNextModelSet", c.setNextModelSet(), BITS(37), EXPECT_TRUE(o.showNextModelSet())),
        OPT("setPrevModelSet", c.setPrevModelSet(), BITS(38), EXPECT_TRUE(o.showPrevModelSet())),
        OPT("setCurrentTextureSet", c.setCurrentTextureSet("winter"), BITS(42),
            EXPECT_EQ(o.currentTextureSet(), "winter")),
        OPT("setNextTextureSet", c.setNextTextureSet(), BITS(41), EXPECT_TRUE(o.showNextTextureSet())),
        OPT("setPrevTextureSet", c.setPrevTextureSet(), BITS(40), EXPECT_TRUE(o.showPrevTextureSet())),
        OPT("setTerrainScale", c.setTerrainScale(2.0), BITS(43), EXPECT_EQ(o.terrainScale(), 2.0)),
        OPT("setObjectScale", c.setObjectScale(0.5), BITS(44), EXPECT_EQ(o.objectScale(), 0.5)),
        OPT("startVideoRecording", c.startVideoRecording(), BITS(55),
            EXPECT_EQ(o.videoCaptureCommand(), OP::DtVistrelVideoCaptureRecord)),
        OPT("startVideoRecordingToFile", c.startVideoRecording("run1.avi"), BITS(55, 56),
            EXPECT_EQ(o.videoCaptureCommand(), OP::DtVistrelVideoCaptureRecord);
            EXPECT_EQ(o.videoCaptureFilename(), "run1.avi")),
        OPT("stopVideoRecording", c.stopVideoRecording(), BITS(55),
            EXPECT_EQ(o.videoCaptureCommand(), OP::DtVistrelVideoCaptureStop)),
        OPT("pauseVideoRecording", c.pauseVideoRecording(), BITS(55),
            EXPECT_EQ(o.videoCaptureCommand(), OP::DtVistrelVideoCapturePause)),
        OPT("unpauseVideoRecording", c.unpauseVideoRecording(), BITS(55),
            EXPECT_EQ(o.videoCaptureCommand(), OP::DtVistrelVideoCaptureUnpause)),
        OPT("setVideoCaptureRecordInsets", c.setVideoCaptureRecordInsets(true), BITS(59),
            EXPECT_TRUE(o.videoCaptureRecordInsets())),
        OPT("setVideoCaptureFramesPerSecond", c.setVideoCaptureFramesPerSecond(30), BITS(60),
            EXPECT_EQ(o.videoCaptureFramesPerSecond(), 30)),
        OPT("setVideoCaptureFilenameBase", c.setVideoCaptureFilenameBase("take"), BITS(58),
            EXPECT_EQ(o.videoCaptureFilenameBase(), "take")),
        OPT("setVideoCaptureDirectory", c.setVideoCaptureDirectory("/tmp/video"), BITS(57),
            EXPECT_EQ(o.videoCaptureDirectory(), "/tmp/video")),
        OPT("setConstrainWithFloor", c.setConstrainWithFloor(true), BITS(17), EXPECT_TRUE(o.constrainWithFloor())),
        OPT("setFloor", c.setFloor(-12.5), BITS(18), EXPECT_EQ(o.floor(), -12.5)),
        OPT("setConstrainViewToAll", c.setConstrainViewToAll(true), BITS(61), EXPECT_TRUE(o.constrainedToAll())),
        OPT("setBlockedDistance", c.setBlockedDistance(3.25), BITS(62), EXPECT_EQ(o.blockedDistance(), 3.25)),
        OPT("setUseNearClipForBlockedDistance", c.setUseNearClipForBlockedDistance(true), BITS(63),
            EXPECT_TRUE(o.useNearClipForBlockedDistance())),
        OPT("loadFeatures", c.loadFeatures("features.xml"), BITS(64, 66),
            EXPECT_EQ(o.featureFilename(), "features.xml");
            EXPECT_EQ(o.featureCommand(), OP::DtVistrelFeatureLoad)),
        OPT("clearFeatures", c.clearFeatures(), BITS(66), EXPECT_EQ(o.featureCommand(), OP::DtVistrelFeatureClear))),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The send path through a custom sender.

TEST(RemoteControllerSend, StampsTargetAndControllerAndRestoresTheIds) {
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  controller.setControllerId(kController);
  DtCompassVCPdu pdu;
  // Both ids differ from the controller's, so the test can tell the stamped ids from the caller's
  // own.
  pdu.setViewerId(DtEntityIdentifier(9, 9, 9));
  pdu.setSenderId(DtEntityIdentifier(8, 8, 8));
  pdu.setRadius(4.0f);
  // Sends with the controller's target and id in the header, then puts the caller's ids back, so
  // one PDU object can be reused or sent through several controllers.
  controller.send(pdu);

  ASSERT_EQ(sender.sent.size(), 1u);
  std::unique_ptr<DtVistrelControlPdu> got = decodeControlPdu(sender.sent[0]);
  EXPECT_EQ(DtEntityIdentifier(got->viewerId()), kTarget);
  EXPECT_EQ(DtEntityIdentifier(got->senderId()), kController);
  EXPECT_EQ(dynamic_cast<const DtCompassVCPdu&>(*got).radius(), 4.0f);
  EXPECT_EQ(DtEntityIdentifier(pdu.viewerId()), DtEntityIdentifier(9, 9, 9));
  EXPECT_EQ(DtEntityIdentifier(pdu.senderId()), DtEntityIdentifier(8, 8, 8));
  // Apart from the ids, the bytes sent are the PDU's own.
  got->setViewerId(DtEntityIdentifier(9, 9, 9));
  got->setSenderId(DtEntityIdentifier(8, 8, 8));
  // Equal lengths are required before the comparison, because memcmp reads that many bytes from
  // both buffers.
  ASSERT_EQ(got->length(), pdu.length());
  EXPECT_EQ(std::memcmp(got->packet(), pdu.packet(), pdu.length()), 0);
}

TEST(RemoteControllerSend, IdsChangedBetweenSendsApplyFromTheNextSend) {
  RecordingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  // Sent before setControllerId() is called, so this PDU carries the sender id 0:0:0 checked
  // below.
  controller.reset();
  controller.setTargetVistrelId(DtEntityIdentifier(5, 5, 5));
  controller.setControllerId(DtEntityIdentifier(6, 6, 6));
  // The same call as before; only the ids have changed. Captured packets are not altered
  // afterwards, as the first one still shows the old target.
  controller.reset();
  ASSERT_EQ(sender.sent.size(), 2u);
  std::unique_ptr<DtVistrelControlPdu> first = decodeControlPdu(sender.sent[0]);
  EXPECT_EQ(std::string(DtEntityIdentifier(first->viewerId()).string()), "11:12:13");
  EXPECT_EQ(std::string(DtEntityIdentifier(first->senderId()).string()), "0:0:0");
  std::unique_ptr<DtVistrelControlPdu> second = decodeControlPdu(sender.sent[1]);
  EXPECT_EQ(std::string(DtEntityIdentifier(second->viewerId()).string()), "5:5:5");
  EXPECT_EQ(std::string(DtEntityIdentifier(second->senderId()).string()), "6:6:6");
}

// Stands for a transport that fails in the middle of a send, while the PDU still carries the
// controller's ids.
struct ThrowingSender : DtCustomRemoteControlSender {
  int send(const unsigned char*, int) override { throw std::runtime_error("link down"); }
};

TEST(RemoteControllerSend, IdsAreRestoredWhenTheCustomSenderThrows) {
  ThrowingSender sender;
  DtVistrelRemoteController controller(&sender, kTarget);
  controller.setControllerId(kController);
  DtMoveVCPdu pdu;
  pdu.setViewerId(DtEntityIdentifier(9, 9, 9));
  pdu.setSenderId(DtEntityIdentifier(8, 8, 8));
  // The exception must reach the caller, and the ids must be restored on that path as well, not
  // only after a normal return.
  EXPECT_THROW(controller.send(pdu), std::runtime_error);
  EXPECT_EQ(DtEntityIdentifier(pdu.viewerId()), DtEntityIdentifier(9, 9, 9));
  EXPECT_EQ(DtEntityIdentifier(pdu.senderId()), DtEntityIdentifier(8, 8, 8));
}

TEST(RemoteControllerSend, WithNeitherConnectionNorSenderEverythingIsBuiltAndNothingSent) {
  // The cast selects the constructor for a custom sender while supplying none, and no exercise
  // connection exists either. The calls below still run in full and must end without a crash.
  DtVistrelRemoteController controller(static_cast<DtCustomRemoteControlSender*>(nullptr), kTarget);
  EXPECT_EQ(controller.exerciseConn(), nullptr);
  controller.setAbsoluteMode(&kVec, &kOri);
  controller.setGroup(kList);
  controller.loadFeatures("x");
  DtAbsoluteVCPdu pdu;
  controller.send(pdu);
  // The caller's PDU comes back with its default viewer id, so the target does not stay behind
  // even when there is nowhere to send.
  EXPECT_EQ(DtEntityIdentifier(pdu.viewerId()), DtEntityIdentifier());
}

// ---------------------------------------------------------------------------
// Reception through processVistrelControl: the callback list.

struct Call {
  int record;
  int command;
};

// User data for recordCall(). The recorders of a test share one calls vector, so the entries show
// the order across records; they do not own it, and it must outlive them.
struct Recorder {
  std::vector<Call>* calls;
  int record;
};

// The pointer must be a Recorder: the cast from void* is unchecked, so registering this callback
// with other user data is undefined behaviour.
void recordCall(const DtVistrelControlPdu& pdu, void* userData) {
  Recorder* r = static_cast<Recorder*>(userData);
  r->calls->push_back({r->record, static_cast<int>(pdu.viewerCommand())});
}

std::vector<int> recordsCalled(const std::vector<Call>& calls) {
  std::vector<int> ids;
  for (const Call& c : calls) ids.push_back(c.record);
  return ids;
}

// Builds a compass PDU as a viewer would report it. The status flag turns command 2 into 502, the
// value checked in the first callback test.
DtCompassVCPdu statusFrom(const DtEntityIdentifier& viewer, const DtEntityIdentifier& sender) {
  DtCompassVCPdu pdu;
  pdu.setViewerId(viewer);
  pdu.setSenderId(sender);
  pdu.setStatusCommand(true);
  return pdu;
}

TEST(RemoteControllerCallbacks, RemoveTakesEveryMatchingRecordAndNothingElse) {
  std::vector<Call> calls;
  // The numbers identify the records in the results. c is never registered; it serves only for the
  // removal that matches nothing.
  Recorder a{&calls, 0}, b{&calls, 1}, c{&calls, 2}, d{&calls, 3};
  DtVistrelRemoteController controller(static_cast<DtCustomRemoteControlSender*>(nullptr), kTarget);
  const DtEntityIdentifier viewer(1, 2, 3);
  controller.addViewModeChangeCallback(recordCall, &a, viewer);
  controller.addViewModeChangeCallback(recordCall, &b, viewer);  // same callback, other user data
  controller.addViewModeChangeCallback(recordCall, &a, DtVistrelRemoteController::SEND_TO_ALL);  // other filter
  controller.addViewModeChangeCallback(recordCall, &a, viewer);  // duplicate
  controller.addViewModeChangeCallback(recordCall, &d, viewer);

  // Viewer and sender are both 1:2:3, so the records filtered on that id match whichever of the
  // two the filter is compared with.
  DtCompassVCPdu pdu = statusFrom(viewer, DtEntityIdentifier(1, 2, 3));
  controller.processVistrelControl(&pdu);
  // Records run in the order they were added, and the duplicate counts separately: a appears three
  // times, twice under the viewer filter and once under SEND_TO_ALL.
  EXPECT_EQ(recordsCalled(calls), std::vector<int>({0, 1, 0, 0, 3}));

  // One call takes out both identical records of a. Its third record stays because the filter
  // differs, which leaves b, a and d in their old order.
  controller.removeViewModeChangeCallback(recordCall, &a, viewer);
  controller.removeViewModeChangeCallback(recordCall, &c, viewer);  // no such record
  calls.clear();
  controller.processVistrelControl(&pdu);
  EXPECT_EQ(recordsCalled(calls), std::vector<int>({1, 0, 3}));
  EXPECT_EQ(calls[0].command, 502);
}

// A callback that edits the list while the controller walks it.
struct Editor {
  DtVistrelRemoteController* controller;
  std::vector<Call>* calls;
  int record;
  // Either pointer may be null, in which case the callback skips that edit.
  Recorder* added;
  Recorder* victim;
};

// Notes its own call first, then removes itself while the controller is still walking the list.
// Each removal must repeat the callback, user data and filter used at registration, since all
// three decide which record matches.
void editingCall(const DtVistrelControlPdu& pdu, void* userData) {
  Editor* e = static_cast<Editor*>(userData);
  e->calls->push_back({e->record, static_cast<int>(pdu.viewerCommand())});
  e->controller->removeViewModeChangeCallback(editingCall, e, DtVistrelRemoteController::SEND_TO_ALL);
  if (e->victim) e->controller->removeViewModeChangeCallback(recordCall, e->victim, DtVistrelRemoteController::SEND_TO_ALL);
  if (e->added) e->controller->addViewModeChangeCallback(recordCall, e->added, DtVistrelRemoteController::SEND_TO_ALL);
}

TEST(RemoteControllerCallbacks, ListStaysValidWhenACallbackEditsIt) {
  std::vector<Call> calls;
  DtVistrelRemoteController controller(static_cast<DtCustomRemoteControlSender*>(nullptr), kTarget);
  Recorder before{&calls, 0}, victim{&calls, 2}, after{&calls, 3}, added{&calls, 4};
  // Registered second, between the records that run before and after it, so the edits happen with
  // part of the list still to come.
  Editor editor{&controller, &calls, 1, &added, &victim};
  const DtEntityIdentifier all = DtVistrelRemoteController::SEND_TO_ALL;
  controller.addViewModeChangeCallback(recordCall, &before, all);
  controller.addViewModeChangeCallback(editingCall, &editor, all);
  controller.addViewModeChangeCallback(recordCall, &victim, all);
  controller.addViewModeChangeCallback(recordCall, &after, all);

  // All records use the SEND_TO_ALL filter, so these ids do not decide who is called.
  DtCompassVCPdu pdu = statusFrom(kTarget, DtEntityIdentifier(1, 1, 1));
  controller.processVistrelControl(&pdu);
  // The editor removed itself and the victim; the record it added waits.
  EXPECT_EQ(recordsCalled(calls), std::vector<int>({0, 1, 3}));
  calls.clear();
  controller.processVistrelControl(&pdu);
  // On the second pass the editor and the victim are gone, and the new record runs last because it
  // was added at the end.
  EXPECT_EQ(recordsCalled(calls), std::vector<int>({0, 3, 4}));
}

TEST(RemoteControllerCallbacks, NullPduIsIgnored) {
  std::vector<Call> calls;
  Recorder r{&calls, 0};
  DtVistrelRemoteController controller(static_cast<DtCustomRemoteControlSender*>(nullptr), kTarget);
  controller.addViewModeChangeCallback(recordCall, &r, DtVistrelRemoteController::SEND_TO_ALL);
  // Calls the static entry point directly, with the controller as the second argument. The
  // registered record accepts any viewer, so an empty result comes from the null PDU and not from
  // the filter.
  DtVistrelRemoteController::processVistrelControlCb(nullptr, &controller);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
