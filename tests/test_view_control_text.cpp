// Text forms (blank and comma form), the marking rules, and the labelled
// dumps of the fixed-length view-control PDUs.
#include <capture.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {
// Cases build derived PDUs and delete them through this base pointer, which requires a virtual
// destructor in the base.
typedef std::unique_ptr<DtVistrelControlPdu> PduPtr;
typedef std::vector<unsigned char> Bytes;

// These values and the angles are exact in binary and within six decimals, so printing and reading
// them back can give identical bytes.
const DtVector64 kVec(1.5, -2.0, 0.25);
const DtTaitBryan kAngles(0.5, -0.25, 1.0);
const DtEntityIdentifier kA(1, 2, 3);
const DtEntityIdentifier kB(4, 5, 6);

Bytes packetOf(const DtVistrelControlPdu& p) { return Bytes(p.packet(), p.packet() + p.length()); }

// make is called twice per case, for the PDU that is filled and for a fresh one that reads the
// text, so it must return a new object each time.
struct TextCase {
  const char* name;
  std::function<DtVistrelControlPdu*()> make;
  std::function<void(DtVistrelControlPdu&)> fill;
  const char* text;
};

// Lets fill functions for different PDU classes sit in one vector. The downcast holds because make
// and fill come from the same P. P has to be named by the caller, as it cannot be deduced from a
// lambda, and fill is captured by copy because the case outlives this call.
template <class P>
TextCase textCase(const char* name, std::function<void(P&)> fill, const char* text) {
  return {name, [] { return new P(); }, [fill](DtVistrelControlPdu& b) { fill(static_cast<P&>(b)); }, text};
}

void compassFill(DtCompassVCPdu& p, const char* marking) {
  p.setAttachId(kA);
  // The six numbers all differ, so a field printed or read in the wrong place changes the result.
  p.setRadius(10);
  p.setBodyHeading(0.5f);
  p.setPitch(-0.25f);
  p.setHeadingOffset(1);
  p.setPitchOffset(2);
  p.setRoll(3);
  p.setMarkingText(marking);
}

void orbitFill(DtOrbitVCPdu& p, const char* marking) {
  p.setAttachId(kA);
  p.setRadius(10);
  p.setAzimuthRate(0.5f);
  p.setHeading(-0.25f);
  p.setPitch(1);
  p.setHeadingOffset(2);
  p.setPitchOffset(3);
  p.setRoll(4);
  p.setMarkingText(marking);
}

// A template because the tether and mimic track PDUs offer the same setters and share one text
// form: both ids, the offset, the attach marking, the track marking.
template <class P>
void trackPairFill(P& p, const char* attachMarking, const char* trackMarking) {
  p.setAttachId(kA);
  p.setTrackId(kB);
  p.setOffset(kVec);
  p.setAttachMarkingText(attachMarking);
  p.setTrackMarkingText(trackMarking);
}

std::vector<TextCase> textCases() {
  typedef DtTetherVCPdu Teth;
  typedef DtMimicVCPdu Mim;
  typedef DtTrackVCPdu Trk;
  typedef DtTetherTrackVCPdu TT;
  typedef DtMimicTrackVCPdu MT;
  // The marking picks the form. "Eagle" gives blanks between fields, while "Red Eagle" contains a
  // blank and so needs commas to be read back whole. For a pair, a blank in either marking is
  // enough, as with "Old Hawk". With an empty attach marking the comma form keeps its place as two
  // commas in a row, so "Red Eagle" still goes to the track.
  return {
      textCase<DtAbsoluteVCPdu>("absolute",
                                [](DtAbsoluteVCPdu& p) {
                                  // This form ends with the orientation and has no marking, so
                                  // there is no comma variant to test.
                                  p.setWorldLocation(kVec);
                                  p.setOrientation(kAngles);
                                },
                                "1.500000 -2.000000 0.250000 0.500000 -0.250000 1.000000"),
      textCase<Teth>("tetherBlank",
                     [](Teth& p) {
                       p.setAttachId(kA);
                       p.setTopoUpOffset(kVec);
                       p.setOrientation(kAngles);
                       p.setMarkingText("Eagle");
                     },
                     "1:2:3 1.500000 -2.000000 0.250000 0.500000 -0.250000 1.000000 Eagle"),
      textCase<Teth>("tetherComma",
                     [](Teth& p) {
                       p.setAttachId(kA);
                       p.setTopoUpOffset(kVec);
                       p.setOrientation(kAngles);
                       p.setMarkingText("Red Eagle");
                     },
                     "1:2:3,1.500000,-2.000000,0.250000,0.500000,-0.250000,1.000000,Red Eagle"),
      textCase<DtCompassVCPdu>("compassBlank", [](DtCompassVCPdu& p) { compassFill(p, "Eagle"); },
                               "1:2:3 10.000000 0.500000 -0.250000 1.000000 2.000000 3.000000 Eagle"),
      textCase<DtCompassVCPdu>("compassComma", [](DtCompassVCPdu& p) { compassFill(p, "Red Eagle"); },
                               "1:2:3,10.000000,0.500000,-0.250000,1.000000,2.000000,3.000000,Red Eagle"),
      textCase<Mim>("mimicBlank",
                    [](Mim& p) {
                      p.setAttachId(kA);
                      p.setOffset(kVec);
                      p.setBodyOrientation(kAngles);
                      p.setMarkingText("Eagle");
                    },
                    "1:2:3 1.500000 -2.000000 0.250000 0.500000 -0.250000 1.000000 Eagle"),
      textCase<DtOffsetMimicVCPdu>("turretComma",
                                   [](DtOffsetMimicVCPdu& p) {
                                     p.setAttachId(kA);
                                     p.setOffset(kVec);
                                     p.setBodyOrientation(kAngles);
                                     p.setMarkingText("Red Eagle");
                                   },
                                   "1:2:3,1.500000,-2.000000,0.250000,0.500000,-0.250000,1.000000,Red Eagle"),
      textCase<DtOrbitVCPdu>("orbitBlank", [](DtOrbitVCPdu& p) { orbitFill(p, "Eagle"); },
                             "1:2:3 10.000000 0.500000 -0.250000 1.000000 2.000000 3.000000 4.000000 Eagle"),
      textCase<DtOrbitVCPdu>("orbitComma", [](DtOrbitVCPdu& p) { orbitFill(p, "Red Eagle"); },
                             "1:2:3,10.000000,0.500000,-0.250000,1.000000,2.000000,3.000000,4.000000,Red Eagle"),
      textCase<Trk>("trackBlank",
                    [](Trk& p) {
                      // A lone track has a track id and a world location, with no attach id or
                      // orientation in its text.
                      p.setTrackId(kA);
                      p.setWorldLocation(kVec);
                      p.setMarkingText("Eagle");
                    },
                    "1:2:3 1.500000 -2.000000 0.250000 Eagle"),
      textCase<Trk>("trackComma",
                    [](Trk& p) {
                      p.setTrackId(kA);
                      p.setWorldLocation(kVec);
                      p.setMarkingText("Red Eagle");
                    },
                    "1:2:3,1.500000,-2.000000,0.250000,Red Eagle"),
      textCase<TT>("tetherTrackBlank", [](TT& p) { trackPairFill(p, "Hawk", "Eagle"); },
                   "1:2:3 4:5:6 1.500000 -2.000000 0.250000 Hawk Eagle"),
      textCase<TT>("tetherTrackComma", [](TT& p) { trackPairFill(p, "Hawk", "Red Eagle"); },
                   "1:2:3,4:5:6,1.500000,-2.000000,0.250000,Hawk,Red Eagle"),
      textCase<MT>("mimicTrackBlank", [](MT& p) { trackPairFill(p, "Hawk", "Eagle"); },
                   "1:2:3 4:5:6 1.500000 -2.000000 0.250000 Hawk Eagle"),
      textCase<MT>("mimicTrackComma", [](MT& p) { trackPairFill(p, "Old Hawk", "Eagle"); },
                   "1:2:3,4:5:6,1.500000,-2.000000,0.250000,Old Hawk,Eagle"),
      textCase<MT>("mimicTrackCommaNoAttachMarking", [](MT& p) { trackPairFill(p, "", "Red Eagle"); },
                   "1:2:3,4:5:6,1.500000,-2.000000,0.250000,,Red Eagle"),
      textCase<DtPivotVCPdu>("pivot",
                             [](DtPivotVCPdu& p) {
                               p.setRadius(10);
                               p.setBodyHeading(0.5f);
                               p.setPitch(-0.25f);
                               p.setHeadingOffset(1);
                               p.setPitchOffset(2);
                               p.setRoll(3);
                               // Comes last in the text, although the dump prints it before the
                               // radius.
                               p.setPivotPoint(kVec);
                             },
                             "10.000000 0.500000 -0.250000 1.000000 2.000000 3.000000 1.500000 -2.000000 0.250000"),
      textCase<DtMoveVCPdu>("move",
                            [](DtMoveVCPdu& p) {
                              // Directions are written as their numbers, turn before move:
                              // BACKWARDS is 5 and DOWN is 3.
                              p.setTurn(DtMoveVCPdu::BACKWARDS);
                              p.setMove(DtMoveVCPdu::DOWN);
                              p.setPosition(kVec);
                            },
                            "5 3 1.500000 -2.000000 0.250000"),
  };
}

// Makes failures show the case name; the functions inside a case have no useful printed form.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Serves the parameterised test alone. The plain tests below share its name as their suite name
// but do not use this class; the parameterised ones run under the prefix "Classes".
class ViewControlText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ViewControlText, PrintsTheFormAndReadsItBack) {
  const TextCase& c = GetParam();
  PduPtr sent(c.make());
  c.fill(*sent);
  EXPECT_STREQ(sent->string(), c.text);
  PduPtr read(c.make());
  // Reads the expected literal, not what sent printed, so a printing mistake and a matching
  // reading mistake cannot cancel out.
  read->setFromString(c.text);
  // Compares whole packets, which also catches a stray change to a field the text does not
  // mention.
  EXPECT_EQ(packetOf(*read), packetOf(*sent));
  EXPECT_STREQ(read->string(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Classes, ViewControlText, ::testing::ValuesIn(textCases()),
                         [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST(ViewControlText, BlankFormWithoutMarkingLeavesItEmpty) {
  DtCompassVCPdu pdu;
  // An old marking is set first so that an empty result proves the reader cleared it, not that it
  // was empty from the start.
  pdu.setMarkingText("Old");
  pdu.setFromString("1:2:3 10 0.5 -0.25 1 2 3");
  EXPECT_EQ(std::string(pdu.markingText()), "");
  // The text has an id and six numbers. The last one must reach the roll and not be taken for a
  // marking.
  EXPECT_FLOAT_EQ(pdu.roll(), 3);
  EXPECT_EQ(pdu.attachId(), kA);
}

TEST(ViewControlText, MarkingThatReadsAsANumberIsDropped) {
  DtCompassVCPdu pdu;
  pdu.setMarkingText("Old");
  // The eighth field, 42, stands where the marking goes but reads as a number, so the marking ends
  // up empty. The old one is not kept, and the fields before it are read as usual.
  pdu.setFromString("1:2:3,10,0.5,-0.25,1,2,3,42");
  EXPECT_EQ(std::string(pdu.markingText()), "");
  EXPECT_FLOAT_EQ(pdu.radius(), 10);
}

TEST(ViewControlText, TrackPairWithOneMarkingGivesItToTheTrack) {
  DtTetherTrackVCPdu pdu;
  // Two ids and three numbers leave one word over. In the blank form an empty field cannot be
  // seen, so the single marking goes to the track and the attach marking is empty.
  pdu.setFromString("1:2:3 4:5:6 1.5 -2 0.25 Eagle");
  EXPECT_EQ(std::string(pdu.trackMarkingText()), "Eagle");
  EXPECT_EQ(std::string(pdu.attachMarkingText()), "");
  EXPECT_EQ(pdu.attachId(), kA);
  EXPECT_EQ(pdu.trackId(), kB);
  EXPECT_EQ(DtVector64(pdu.offset()), kVec);
}

TEST(ViewControlText, MissingVectorNumbersAreWrittenAsZero) {
  DtTetherVCPdu tether;
  tether.setTopoUpOffset(kVec);
  // One number is given for three components, so the result is 7, 0, 0. The -2 and 0.25 set before
  // must not survive, unlike id slots in the group text, which keep their old ids when tokens run
  // out.
  tether.setFromString("1:2:3 7");
  EXPECT_EQ(DtVector64(tether.topoUpOffset()), DtVector64(7, 0, 0));

  DtTrackVCPdu track;
  track.setWorldLocation(kVec);
  // The comma form follows the same rule as the blank form.
  track.setFromString("1:2:3,7");
  EXPECT_EQ(DtVector64(track.worldLocation()), DtVector64(7, 0, 0));

  DtAbsoluteVCPdu absolute;
  absolute.setWorldLocation(kVec);
  // With no tokens at all, the whole vector is written as zero.
  absolute.setFromString("");
  EXPECT_EQ(DtVector64(absolute.worldLocation()), DtVector64());
}

TEST(ViewControlText, SingleTokenAndEmptyTextsAreSafe) {
  DtTetherTrackVCPdu pair;
  pair.setTrackMarkingText("Old");
  // The one token is the attach id; the old track marking is still cleared although the text ends
  // long before it.
  pair.setFromString("1:2:3");
  EXPECT_EQ(pair.attachId(), kA);
  EXPECT_EQ(std::string(pair.trackMarkingText()), "");
  // A null text must be accepted. Nothing is checked afterwards, so this covers just the call
  // returning.
  pair.setFromString(nullptr);
  DtOrbitVCPdu orbit;
  // Reading an empty text leaves the attach id null.
  orbit.setFromString("");
  EXPECT_EQ(orbit.attachId(), DtEntityIdentifier());
}

// An id token of any length is read without a fixed buffer.
TEST(ViewControlText, VeryLongTokensAreRead) {
  DtCompassVCPdu pdu;
  // The third number is 5000 zeros and then a 3, so the token is over 5000 characters long but its
  // value is still 1:2:3.
  std::string id = "1:2:" + std::string(5000, '0') + "3";
  pdu.setFromString((id + " 1 2 3 4 5 6 Eagle").c_str());
  EXPECT_EQ(pdu.attachId(), kA);
  EXPECT_EQ(std::string(pdu.markingText()), "Eagle");
}

// A text longer than the old 400-character limit is neither cut nor overrun.
TEST(ViewControlText, LongTextFormsGrow) {
  DtAbsoluteVCPdu pdu;
  // Printed with all its digits, 1e300 takes 301 characters before the decimal point, so this
  // vector alone goes well past 400.
  pdu.setWorldLocation(DtVector64(1e300, -1e300, 1e299));
  pdu.setOrientation(DtTaitBryan(1e38, -1e38, 1e37));
  std::string text = pdu.string();
  EXPECT_GT(text.size(), 400u);
  DtAbsoluteVCPdu back;
  back.setFromString(text.c_str());
  // The long digit strings must restore the same doubles and floats, as the packets are compared
  // byte for byte.
  EXPECT_EQ(packetOf(back), packetOf(pdu));

  DtTetherTrackVCPdu pair;
  pair.setAttachId(DtEntityIdentifier(65535, 65535, 65535));
  pair.setTrackId(DtEntityIdentifier(65535, 65535, 65535));
  // Close to the largest 32-bit float, about 3.4e38, so the numbers are long yet still fit that
  // type.
  pair.setOffset(DtVector64(3e38, -3e38, 3e38));
  pair.setAttachMarkingText(std::string(64, 'a').c_str());
  // 40 + 1 + 23 = 64 characters, as long as the attach marking. The blank inside forces the comma
  // form, so this also reads back a long text with commas.
  pair.setTrackMarkingText((std::string(40, 'b') + " " + std::string(23, 'c')).c_str());
  text = pair.string();
  DtTetherTrackVCPdu pairBack;
  pairBack.setFromString(text.c_str());
  EXPECT_EQ(packetOf(pairBack), packetOf(pair));
}

// Prints the PDU into a capture and splits the result into lines without their newlines. The loop
// relies on the dump ending in a newline: pos then lands exactly on t.size() and the loop stops.
std::vector<std::string> dumpLines(const DtVistrelControlPdu& pdu) {
  DumpCapture cap;
  pdu.printData();
  std::vector<std::string> lines;
  // One copy is taken so that the positions found all refer to the same string.
  std::string t = cap.text();
  for (size_t pos = 0; pos < t.size();) {
    size_t nl = t.find('\n', pos);
    lines.push_back(t.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

struct DumpCase {
  const char* name;
  std::function<DtVistrelControlPdu*()> make;
  std::vector<std::string> labels;  // after the four base lines
};

// labels is taken by value and moved into the case, so the lists written at the call are not
// copied a second time.
template <class P>
DumpCase dumpCase(const char* name, std::vector<std::string> labels) {
  return {name, [] { return new P(); }, std::move(labels)};
}

TEST(ViewControlDump, LabelsInOrder) {
  // Labels are matched exactly, including case: the compass and pivot PDUs print "pitch:" while
  // the orbit PDU prints "Pitch:". The colon keeps "AttachTo:" from matching the "AttachTo
  // (MarkingText):" line.
  std::vector<DumpCase> cases = {
      dumpCase<DtAbsoluteVCPdu>("absolute", {"Location:", "Orientation:"}),
      dumpCase<DtTetherVCPdu>("tether", {"AttachTo:", "AttachTo (MarkingText):", "TopoUpOffset:", "Orientation:"}),
      dumpCase<DtMimicVCPdu>("mimic", {"AttachTo:", "AttachTo (MarkingText):", "Offset:", "Orientation:"}),
      dumpCase<DtOffsetMimicVCPdu>("turret", {"AttachTo:", "AttachTo (MarkingText):", "Offset:", "Orientation:"}),
      dumpCase<DtCompassVCPdu>("compass", {"AttachTo:", "AttachTo (MarkingText):", "Radius:", "BodyHeading:",
                                           "pitch:", "HeadingOff:", "PitchOff:", "Roll:"}),
      dumpCase<DtOrbitVCPdu>("orbit", {"AttachTo:", "AttachTo (MarkingText):", "Radius:", "AzimuthRate:",
                                       "Heading:", "Pitch:", "HeadingOff:", "PitchOff:", "Roll:"}),
      dumpCase<DtTrackVCPdu>("track", {"TrackId:", "TrackId (MarkingText):", "WorldLocation:"}),
      dumpCase<DtTetherTrackVCPdu>("tetherTrack", {"AttachId:", "AttachId (MarkingText):", "TrackId:",
                                                   "TrackId (MarkingText):", "Offset:"}),
      dumpCase<DtMimicTrackVCPdu>("mimicTrack", {"AttachId:", "AttachId (MarkingText):", "TrackId:",
                                                 "TrackId (MarkingText):", "Offset:"}),
      dumpCase<DtPivotVCPdu>("pivot", {"Pivot point:", "Radius:", "BodyHeading:", "pitch:", "HeadingOff:",
                                       "PitchOff:", "Roll:"}),
      dumpCase<DtMoveVCPdu>("move", {"Turn Direction: ", "Move Direction: ", "Position:"}),
  };
  for (const DumpCase& c : cases) {
    PduPtr pdu(c.make());
    std::vector<std::string> lines = dumpLines(*pdu);
    // The exact count catches extra lines as well as missing ones. It stops the test on a mismatch
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 4 + c.labels.size()) << c.name;
    // rfind with position 0 can match only at the start, so this is a starts-with test. Finding
    // the flags at index 3 confirms that four base lines come before the class's own.
    EXPECT_EQ(lines[3].rfind("    IgnoreFlags", 0), 0u) << c.name;
    for (size_t i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(lines[4 + i].rfind("    " + c.labels[i], 0), 0u) << c.name << ": " << lines[4 + i];
  }
}

TEST(ViewControlDump, CompassGolden) {
  DtCompassVCPdu pdu;
  pdu.setViewerId(DtEntityIdentifier(7, 8, 9));
  pdu.setSenderId(kB);
  compassFill(pdu, "Red Eagle");
  // Dumped as 00 02 00 00: the bytes are shown lowest first, and 0x200 has its one set bit in the
  // second byte.
  pdu.setIgnoreFlags(0x200);
  DumpCapture cap;
  pdu.printData();
  // Compares the complete dump, base lines included. The command is never set here, so its line
  // shows what a new compass PDU carries. Values line up in one column, except after the marking
  // label, which is too long for it and is followed by a single blank.
  EXPECT_EQ(cap.text(),
            "    ViewerId             7:8:9\n"
            "    SenderId             4:5:6\n"
            "    Command              ViewerCompass (2)\n"
            "    IgnoreFlags          00 02 00 00\n"
            "    AttachTo:            1:2:3\n"
            "    AttachTo (MarkingText): Red Eagle\n"
            "    Radius:              10.000000\n"
            "    BodyHeading:         0.500000\n"
            "    pitch:               -0.250000\n"
            "    HeadingOff:          1.000000\n"
            "    PitchOff:            2.000000\n"
            "    Roll:                3.000000\n");
}

TEST(ViewControlDump, MoveGoldenAndUnknownDirections) {
  DtMoveVCPdu pdu;
  pdu.setTurn(DtMoveVCPdu::LEFT);
  pdu.setMove(DtMoveVCPdu::FORWARDS);
  pdu.setPosition(kVec);
  std::vector<std::string> lines = dumpLines(pdu);
  // Four base lines plus turn, move and position.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "    Turn Direction:      LEFT");
  EXPECT_EQ(lines[5], "    Move Direction:      FORWARDS");
  EXPECT_EQ(lines[6], "    Position:            {1.500000, -2.000000, 0.250000}");

  // Neither 9 nor 255 has a name to print, so both direction lines are left out and the position
  // moves up to index 4: 4 + 1 = 5 lines.
  pdu.setTurn(static_cast<DtMoveVCPdu::Direction>(9));
  pdu.setMove(static_cast<DtMoveVCPdu::Direction>(255));
  lines = dumpLines(pdu);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].rfind("    Position:", 0), 0u);
  // Leaving the line out of the dump does not alter the field: the number is still stored, and the
  // text form still writes it.
  EXPECT_EQ(static_cast<int>(pdu.turn()), 9);
  EXPECT_STREQ(pdu.string(), "9 255 1.500000 -2.000000 0.250000");
}

TEST(ViewControlDump, TrackPairGolden) {
  DtMimicTrackVCPdu pdu;
  trackPairFill(pdu, "Hawk", "Red Eagle");
  std::vector<std::string> lines = dumpLines(pdu);
  // Four base lines plus two ids, two markings and the offset.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], "    AttachId:            1:2:3");
  EXPECT_EQ(lines[5], "    AttachId (MarkingText): Hawk");
  EXPECT_EQ(lines[6], "    TrackId:             4:5:6");
  // The blank in the marking affects the text form alone; the dump prints it as it is.
  EXPECT_EQ(lines[7], "    TrackId (MarkingText): Red Eagle");
  EXPECT_EQ(lines[8], "    Offset:              {1.500000, -2.000000, 0.250000}");
}
}  // namespace
