/*
 * Checks DtOptionsPdu, a packet in which an option is a presence bit plus, for most options, a
 * value field at a fixed offset. The table from optionCases drives much of the work: its rows run
 * singly against new and 1154-byte PDUs, are applied together by setEverything for dump and text
 * tests, and are replayed on packets cut to many lengths. Expected packets are built from
 * presenceLocation and a row's bytes, then compared whole through differences, so a stray write
 * shows up. Received builds PDUs from raw bytes, and dumpOf collects printed output.
 */
#include <capture.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <testNames.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {

typedef std::vector<unsigned char> Bytes;

// Seventeen significant digits are enough to tell any two doubles apart, so a getter that loses
// precision yields a different string.
std::string show(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
// Widening keeps the float's exact value, so rounding done on storage becomes visible: 0.1f shows
// as 0.10000000149011612.
std::string show(float v) { return show(static_cast<double>(v)); }
std::string show(bool v) { return v ? "true" : "false"; }
std::string show(int v) { return std::to_string(v); }
// Text getters have to return DtString to land here. A const char* would prefer the built-in
// conversion to bool and show as "true".
std::string show(const DtString& v) { return v.str(); }

// Builds the expected content of a fixed-width text field, with zeros behind the text. s must not
// be longer than width, because its full length is copied.
Bytes text(const char* s, int width) {
  Bytes b(static_cast<size_t>(width), 0);
  std::memcpy(b.data(), s, std::strlen(s));
  return b;
}

// One option: its setter with a value, the bytes it must leave at its
// offset, and what its getter then returns.
struct OptionCase {
  const char* name;
  int option;
  std::function<void(DtOptionsPdu&)> set;
  int offset;  // -1: a flag option, no field
  Bytes bytes;
  std::string expected;
  std::function<std::string(const DtOptionsPdu&)> get;
};

// The argument is pasted behind "p.", so it has to be a complete member call such as setFov(60.0).
#define SET(call) [](DtOptionsPdu& p) { p.call; }
#define GET(getter) [](const DtOptionsPdu& p) { return show(p.getter()); }
#define GETI(getter) [](const DtOptionsPdu& p) { return show(static_cast<int>(p.getter())); }
// The setter's name becomes the row's name and later the test's name, so it must be unique and
// made of letters, digits and underscores. True is expected as the byte 1.
#define BOOL_OPTION(n, setter, getter, off) \
  OptionCase{#setter, n, SET(setter(true)), off, {1}, "true", GET(getter)}
// A flag option lives in its presence bit alone: offset -1 and no bytes tell the tests to expect
// no other change, and the getter reports the bit.
#define FLAG_OPTION(n, setter, getter) OptionCase{#setter, n, SET(setter(true)), -1, {}, "true", GET(getter)}

// Built on the first call and then kept, so it is ready when the tests are registered. Expected
// strings follow the stored form, not the argument: 70000 frames per second keeps its low 16 bits,
// 0x1170, and reads 4464. Two rows use option 49, because mirrorMessageEveryFrame and broadcasting
// have bytes of their own, 555 and 556, but one presence bit. Offsets do not follow the option
// numbers: option 28 lies at 476 and option 29 at 472.
const std::vector<OptionCase>& optionCases() {
  static const std::vector<OptionCase> cases = {
      {"setOverlayOption", 0, SET(setOverlayOption(DtOverlayOn)), 120, {0, 0, 0, 1}, "1", GETI(overlayOption)},
      {"setLocatorRange", 1, SET(setLocatorRange(1.5)), 40, {0x3f, 0xf8, 0, 0, 0, 0, 0, 0}, "1.5", GET(locatorRange)},
      {"setSmoothing", 2, SET(setSmoothing(static_cast<DtSmoothingOption>(7))), 124, {0, 0, 0, 7}, "7",
       GETI(smoothing)},
      {"setSmoothingPeriod", 3, SET(setSmoothingPeriod(2.5)), 48, {0x40, 0x04, 0, 0, 0, 0, 0, 0}, "2.5",
       GET(smoothingPeriod)},
      BOOL_OPTION(4, setSound, sound, 136),
      BOOL_OPTION(5, setEntityLabels, entityLabels, 137),
      BOOL_OPTION(6, setTrailingEffects, trailingEffects, 138),
      BOOL_OPTION(7, setTrajectoryHistory, trajectoryHistory, 139),
      BOOL_OPTION(8, setRecording, recording, 140),
      {"setAggregateLevel", 9, SET(setAggregateLevel(-2)), 128, {0xff, 0xff, 0xff, 0xfe}, "-2", GET(aggregateLevel)},
      BOOL_OPTION(10, setAggregateHighestOnly, aggregateHighestOnly, 141),
      BOOL_OPTION(11, setAggregatesAltitudeControlled, aggregatesAltitudeControlled, 142),
      BOOL_OPTION(12, setNestedAggregates, nestedAggregates, 143),
      BOOL_OPTION(13, setNestedEntities, nestedEntities, 144),
      BOOL_OPTION(14, setGroundClamping, groundClamping, 145),
      {"setClampRange", 15, SET(setClampRange(-2.0)), 56, {0xc0, 0, 0, 0, 0, 0, 0, 0}, "-2", GET(clampRange)},
      BOOL_OPTION(16, setFollowGround, followGround, 146),
      BOOL_OPTION(17, setConstrainWithFloor, constrainWithFloor, 147),
      {"setFloor", 18, SET(setFloor(100.0)), 64, {0x40, 0x59, 0, 0, 0, 0, 0, 0}, "100", GET(floor)},
      {"setTimeOfDay", 19, SET(setTimeOfDay(12.0)), 72, {0x40, 0x28, 0, 0, 0, 0, 0, 0}, "12", GET(timeOfDay)},
      {"setNearClip", 20, SET(setNearClip(0.25)), 80, {0x3f, 0xd0, 0, 0, 0, 0, 0, 0}, "0.25", GET(nearClip)},
      {"setFarClip", 21, SET(setFarClip(1000.0)), 88, {0x40, 0x8f, 0x40, 0, 0, 0, 0, 0}, "1000", GET(farClip)},
      {"setFov", 22, SET(setFov(60.0)), 96, {0x40, 0x4e, 0, 0, 0, 0, 0, 0}, "60", GET(fov)},
      BOOL_OPTION(23, setFog, fog, 148),
      {"setNearFog", 24, SET(setNearFog(10.0)), 104, {0x40, 0x24, 0, 0, 0, 0, 0, 0}, "10", GET(nearFog)},
      {"setFarFog", 25, SET(setFarFog(20.0)), 112, {0x40, 0x34, 0, 0, 0, 0, 0, 0}, "20", GET(farFog)},
      BOOL_OPTION(26, setTexture, texture, 149),
      {"setDatabaseToLoad", 27, SET(setDatabaseToLoad("terrain/db.flt")), 152, text("terrain/db.flt", 256),
       "terrain/db.flt", GET(databaseToLoad)},
      {"setStepsize", 28, SET(setStepsize(1.0f)), 476, {0x3f, 0x80, 0, 0}, "1", GET(stepsize)},
      {"setTurnrate", 29, SET(setTurnrate(-0.5f)), 472, {0xbf, 0, 0, 0}, "-0.5", GET(turnrate)},
      {"setDate", 30, SET(setDate("2024-05-01")), 408, text("2024-05-01", 64), "2024-05-01", GET(date)},
      FLAG_OPTION(31, setIncrementStepsize, incrementStepsize),
      FLAG_OPTION(32, setIncrementTurnrate, incrementTurnrate),
      FLAG_OPTION(33, setDecrementStepsize, decrementStepsize),
      FLAG_OPTION(34, setDecrementTurnrate, decrementTurnrate),
      BOOL_OPTION(35, setXr, xr, 134),
      BOOL_OPTION(36, setHatLabels, hatLabels, 135),
      FLAG_OPTION(37, setShowNextModelSet, showNextModelSet),
      FLAG_OPTION(38, setShowPrevModelSet, showPrevModelSet),
      {"setCurrentModelSet", 39, SET(setCurrentModelSet("models-a")), 480, text("models-a", 32), "models-a",
       GET(currentModelSet)},
      FLAG_OPTION(40, setShowPrevTextureSet, showPrevTextureSet),
      FLAG_OPTION(41, setShowNextTextureSet, showNextTextureSet),
      {"setCurrentTextureSet", 42, SET(setCurrentTextureSet("tex-b")), 512, text("tex-b", 32), "tex-b",
       GET(currentTextureSet)},
      {"setTerrainScale", 43, SET(setTerrainScale(2.5)), 544, {0x40, 0x20, 0, 0}, "2.5", GET(terrainScale)},
      {"setObjectScale", 44, SET(setObjectScale(0.1)), 548, {0x3d, 0xcc, 0xcc, 0xcd}, "0.10000000149011612",
       GET(objectScale)},
      BOOL_OPTION(45, setClouds, clouds, 553),
      BOOL_OPTION(46, setSkyDome, skyDome, 552),
      FLAG_OPTION(47, setExit, exit),
      BOOL_OPTION(48, setMirroring, mirroring, 554),
      BOOL_OPTION(49, setMirrorMessageEveryFrame, mirrorMessageEveryFrame, 555),
      BOOL_OPTION(49, setBroadcasting, broadcasting, 556),
      BOOL_OPTION(50, setClusteringLabels, clusteringLabels, 557),
      BOOL_OPTION(51, setTacticalGraphicsLabels, tacticalGraphicsLabels, 558),
      BOOL_OPTION(52, setTacticalGraphics, tacticalGraphics, 559),
      BOOL_OPTION(53, setShowAggregates, showAggregates, 560),
      BOOL_OPTION(54, setShowEmitters, showEmitters, 561),
      {"setVideoCaptureCommand", 55, SET(setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCaptureRecord)), 562,
       {3}, "3", GETI(videoCaptureCommand)},
      {"setVideoCaptureFilename", 56, SET(setVideoCaptureFilename("capture.avi")), 568, text("capture.avi", 256),
       "capture.avi", GET(videoCaptureFilename)},
      {"setVideoCaptureDirectory", 57, SET(setVideoCaptureDirectory("/tmp/caps")), 824, text("/tmp/caps", 256),
       "/tmp/caps", GET(videoCaptureDirectory)},
      {"setVideoCaptureFilenameBase", 58, SET(setVideoCaptureFilenameBase("run")), 1080, text("run", 64), "run",
       GET(videoCaptureFilenameBase)},
      BOOL_OPTION(59, setVideoCaptureRecordInsets, videoCaptureRecordInsets, 563),
      {"setVideoCaptureFramesPerSecond", 60, SET(setVideoCaptureFramesPerSecond(70000)), 564, {0x11, 0x70}, "4464",
       GET(videoCaptureFramesPerSecond)},
      BOOL_OPTION(61, setConstrainToAll, constrainedToAll, 1152),
      {"setBlockedDistance", 62, SET(setBlockedDistance(7.25)), 1144, {0x40, 0x1d, 0, 0, 0, 0, 0, 0}, "7.25",
       GET(blockedDistance)},
      BOOL_OPTION(63, setUseNearClipForBlockedDistance, useNearClipForBlockedDistance, 1153),
      {"setFeatureFilename", 64, SET(setFeatureFilename("features.xml")), 1162, text("features.xml", 256),
       "features.xml", GET(featureFilename)},
      {"setFeatureCommand", 66, SET(setFeatureCommand(DtOptionsPdu::DtVistrelFeatureClear)), 1418, {1}, "1",
       GETI(featureCommand)},
  };
  return cases;
}

// Presence bits sit in two blocks of eight bytes, 32 to 39 and 1154 to 1161, lowest bit first.
// Option 27 gives byte 32 + 3 = 35 with mask 0x08; option 66 gives byte 1154 with mask 0x04. The
// option must be from 0 to 127: a negative one would shift by a negative count.
void presenceLocation(int option, int* byte, unsigned char* mask) {
  *byte = option < 64 ? 32 + option / 8 : 1154 + (option - 64) / 8;
  *mask = static_cast<unsigned char>(1u << (option % 8));
}

// Copies the bytes, so the result stays a snapshot while the PDU changes.
Bytes packetOf(const DtOptionsPdu& p) { return Bytes(p.packet(), p.packet() + p.length()); }

// The offsets where two packets differ, as text for a failure message.
std::string differences(const Bytes& got, const Bytes& want) {
  // Different sizes end the comparison, since the loop indexes both vectors by the size of got. An
  // empty result means equal packets; a wrong byte reads like " @35:8!=0", found value first.
  if (got.size() != want.size()) return "length " + std::to_string(got.size()) + " vs " + std::to_string(want.size());
  std::string d;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i]) d += " @" + std::to_string(i) + ":" + std::to_string(got[i]) + "!=" + std::to_string(want[i]);
  return d;
}

// Received bytes in an exact-size heap buffer, so reads past them are caught.
struct Received {
  // Members are initialised in the order they are declared, so data has to come before holder,
  // which takes its pointer, and both before pdu. Destruction runs the other way and removes the
  // PDU before the bytes it was built on.
  explicit Received(const Bytes& b) : data(new unsigned char[b.size()]), holder(data.get(), static_cast<int>(b.size())) {
    // An empty packet has nothing to copy, and b.data() may then be null, which memcpy does not
    // allow.
    if (!b.empty()) std::memcpy(data.get(), b.data(), b.size());
    pdu.reset(new DtOptionsPdu(reinterpret_cast<const DtNetViewControlPdu*>(data.get()), &holder, nullptr));
  }
  std::unique_ptr<unsigned char[]> data;
  DtBufferPlaceHolder holder;
  std::unique_ptr<DtOptionsPdu> pdu;
};

// The 1154-byte form an older sender sends, with its header length.
Bytes olderForm(const DtOptionsPdu& p) {
  Bytes b(p.packet(), p.packet() + 1154);
  b[8] = 1154 >> 8;
  b[9] = 1154 & 0xff;
  return b;
}

// Dump lines and the fixed texts written to DtInfo, in the order written.
class DumpAndInfoCapture {
public:
  // Both outputs go to one stream, which keeps their lines in the order of writing. The body runs
  // after out_ has been constructed, so the pointers handed out are valid.
  DumpAndInfoCapture() : level_(2), saved_(&DtInfo.stream()) {
    DtSetDumpStream(&out_);
    DtInfo.setStream(&out_);
  }
  // Detaches both outputs before out_ is destroyed. DtInfo gets its former stream back, but the
  // dump stream is set to null, so one capture must not be opened inside another.
  ~DumpAndInfoCapture() {
    DtSetDumpStream(nullptr);
    DtInfo.setStream(saved_);
  }
  std::string text() const { return out_.str(); }

private:
  DtNotifyLevelGuard level_;
  std::ostream* saved_;
  std::ostringstream out_;
};

std::string dumpOf(const DtOptionsPdu& p) {
  DumpAndInfoCapture capture;
  p.printData();
  return capture.text();
}

// The ids use six different numbers, so swapped parts would show in the dump. Running the whole
// table also sets both options that share bit 49.
DtOptionsPdu& setEverything(DtOptionsPdu& p) {
  p.setViewerId(DtEntityIdentifier(1, 2, 3));
  p.setSenderId(DtEntityIdentifier(4, 5, 6));
  for (const OptionCase& c : optionCases()) c.set(p);
  return p;
}

}  // namespace

class OptionTable : public ::testing::TestWithParam<OptionCase> {};

// Takes a new packet, enters the row's bytes and its presence bit by hand, and expects the setter
// to produce exactly that. For a flag option the byte loop does nothing and the bit is the whole
// change.
TEST_P(OptionTable, SetterWritesItsFieldAndOnlyItsPresenceBit) {
  const OptionCase& c = GetParam();
  DtOptionsPdu fresh;
  DtOptionsPdu pdu;
  c.set(pdu);

  Bytes want = packetOf(fresh);
  for (size_t i = 0; i < c.bytes.size(); ++i) want[static_cast<size_t>(c.offset) + i] = c.bytes[i];
  int byte;
  unsigned char mask;
  presenceLocation(c.option, &byte, &mask);
  want[static_cast<size_t>(byte)] |= mask;
  EXPECT_EQ(differences(packetOf(pdu), want), "");

  // Asks for the 128 numbers one by one, so a setter that marks a neighbour as present fails here,
  // with the option named.
  for (int o = 0; o < 128; ++o)
    EXPECT_EQ(pdu.optionPresent(static_cast<DtVistrelOption>(o)), o == c.option) << "option " << o;
  EXPECT_EQ(c.get(pdu), c.expected);
}

// A PDU built from 1154 bytes has no place for options 64 and 66: their setters must change no
// byte and their getters must go on returning what they gave before. Lower options work as in the
// long form.
TEST_P(OptionTable, OlderFormTakesOnlyTheFirstSixtyFourOptions) {
  const OptionCase& c = GetParam();
  DtOptionsPdu fresh;
  Received older(olderForm(fresh));
  Bytes before = packetOf(*older.pdu);
  // Read before the setter runs, to serve as the expected value in the branch where the call must
  // have no effect.
  std::string unset = c.get(*older.pdu);
  c.set(*older.pdu);
  if (c.option < 64) {
    EXPECT_TRUE(older.pdu->optionPresent(static_cast<DtVistrelOption>(c.option)));
    EXPECT_EQ(c.get(*older.pdu), c.expected);
  } else {
    EXPECT_EQ(differences(packetOf(*older.pdu), before), "");
    EXPECT_FALSE(older.pdu->optionPresent(static_cast<DtVistrelOption>(c.option)));
    EXPECT_EQ(c.get(*older.pdu), unset);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOption, OptionTable, ::testing::ValuesIn(optionCases()),
                         [](const ::testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.name); });

// Keeps the table complete: one row for each number from 0 to 66, except 65, which has none, and
// 49, which has two. A row for a new option needs a matching change here, and its number must stay
// below 128 to fit seen.
TEST(OptionsPdu, TableCoversEveryNamedOption) {
  std::vector<int> seen(128, 0);
  for (const OptionCase& c : optionCases()) ++seen[static_cast<size_t>(c.option)];
  for (int o = 0; o <= 66; ++o) EXPECT_EQ(seen[static_cast<size_t>(o)], o == 65 ? 0 : (o == 49 ? 2 : 1)) << o;
}

TEST(OptionsPdu, NewPduHasNoOptionPresent) {
  DtOptionsPdu pdu;
  EXPECT_EQ(pdu.length(), 1419);
  EXPECT_EQ(pdu.pduLength(), 1419u);
  EXPECT_EQ(pdu.kind(), 202);
  EXPECT_EQ(pdu.viewerCommand(), DtViewerOptions);
  // Starts below and ends above the valid range on purpose: numbers such as -1 and 128 must answer
  // false.
  for (int o = -1; o < 130; ++o) EXPECT_FALSE(pdu.optionPresent(static_cast<DtVistrelOption>(o))) << o;
  for (int i = 12; i < 1419; ++i) {
    // Byte 27 is the low byte of the viewer command, 11 for options, and so the one byte past the
    // first 12 that is not zero.
    if (i != 27) {
      EXPECT_EQ(pdu.packet()[i], 0) << i;
    }
  }
}

// The numbers select bits in the packet, so a changed value would alter the meaning of packets
// already in use. The two names for 49 are intended to be equal.
TEST(OptionsPdu, ConstantsHaveTheirNumbers) {
  EXPECT_EQ(DtVistrelDatabaseToLoad, 27);
  EXPECT_EQ(DtOptionsPdu::DtVistrelStepsize, 28);
  EXPECT_EQ(DtOptionsPdu::DtVistrelMirrorMessageEveryFrame, 49);
  EXPECT_EQ(DtOptionsPdu::DtVistrelBroadcasting, 49);
  EXPECT_EQ(DtOptionsPdu::DtVistrelClusteringLabels, 50);
  EXPECT_EQ(DtOptionsPdu::DtVistrelUseNearClipForBlockedDistance, 63);
  EXPECT_EQ(DtOptionsPdu::DtVistrelFeatureFilename, 64);
  EXPECT_EQ(DtOptionsPdu::DtVistrelFeatureCommand, 66);
  EXPECT_EQ(DtOptionsPdu::DtVistrelVideoCaptureUnpause, 2);
  EXPECT_EQ(DtOptionsPdu::DtVistrelFeatureClear, 1);
}

// Every option number in both forms: where its bit lies, that set and clear
// touch that bit alone, and that a 1154-byte PDU has no bits from 64 on.
TEST(OptionsPdu, PresenceBitsInBothForms) {
  DtOptionsPdu full;
  Received older(olderForm(full));
  for (DtOptionsPdu* pdu : {&full, older.pdu.get()}) {
    SCOPED_TRACE(pdu->length());
    // Tells the two PDUs of this loop apart by length; without the second block, setting option 64
    // or above must leave the packet as it was.
    bool hasSecondBlock = pdu->length() == 1419;
    for (int o = 0; o < 128; ++o) {
      DtVistrelOption opt = static_cast<DtVistrelOption>(o);
      Bytes before = packetOf(*pdu);
      pdu->setOptionPresent(opt);
      Bytes want = before;
      int byte;
      unsigned char mask;
      presenceLocation(o, &byte, &mask);
      bool exists = o < 64 || hasSecondBlock;
      if (exists) want[static_cast<size_t>(byte)] |= mask;
      EXPECT_EQ(differences(packetOf(*pdu), want), "") << "option " << o;
      EXPECT_EQ(pdu->optionPresent(opt), exists) << "option " << o;
      // The bit was clear at the start of the round, so clearing it must bring back the earlier
      // packet, which also leaves a clean state for the next option.
      pdu->clearOptionPresent(opt);
      EXPECT_EQ(differences(packetOf(*pdu), before), "") << "option " << o;
      EXPECT_FALSE(pdu->optionPresent(opt));
    }
    // Numbers outside 0 to 127 have no bit in either form, so set and clear must both do nothing.
    for (int o : {-1, 128, 1000}) {
      Bytes before = packetOf(*pdu);
      pdu->setOptionPresent(static_cast<DtVistrelOption>(o));
      EXPECT_FALSE(pdu->optionPresent(static_cast<DtVistrelOption>(o)));
      pdu->clearOptionPresent(static_cast<DtVistrelOption>(o));
      EXPECT_EQ(differences(packetOf(*pdu), before), "") << "option " << o;
    }
  }
}

// Options 24 to 31 share byte 35. With 24 to 30 set it holds 0x7f; the flag option 31 raises it to
// 0xff, and switching that flag off must lead back to 0x7f.
TEST(OptionsPdu, ClearingOneBitKeepsItsNeighbours) {
  DtOptionsPdu pdu;
  for (int o = 24; o <= 30; ++o) pdu.setOptionPresent(static_cast<DtVistrelOption>(o));
  Bytes before = packetOf(pdu);
  pdu.setIncrementStepsize(true);
  EXPECT_TRUE(pdu.incrementStepsize());
  pdu.setIncrementStepsize(false);
  EXPECT_EQ(differences(packetOf(pdu), before), "");
  for (int o = 24; o <= 30; ++o) EXPECT_TRUE(pdu.optionPresent(static_cast<DtVistrelOption>(o))) << o;
}

// The shared bit makes the dump print both lines, though just the broadcasting byte was set. The
// mirror line therefore has to read false: the bit says that a value is there, not what it is.
TEST(OptionsPdu, BroadcastingSetsTheSharedBit) {
  DtOptionsPdu pdu;
  pdu.setBroadcasting(true);
  EXPECT_TRUE(pdu.optionPresent(DtOptionsPdu::DtVistrelMirrorMessageEveryFrame));
  EXPECT_FALSE(pdu.optionPresent(DtOptionsPdu::DtVistrelClusteringLabels));
  EXPECT_FALSE(pdu.mirrorMessageEveryFrame());
  std::string dump = dumpOf(pdu);
  EXPECT_NE(dump.find("    MirrorMessageEveryFrame: false\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("    Broadcasting:        true\n"), std::string::npos) << dump;
}

TEST(OptionsPdu, TextFieldsAreCutAtTheirWidth) {
  DtOptionsPdu pdu;
  std::string longName(300, 'x');
  // Cycling letters replace the uniform fill, so text copied from a shifted position would not
  // match.
  for (int i = 0; i < 300; ++i) longName[static_cast<size_t>(i)] = static_cast<char>('a' + i % 26);
  pdu.setDatabaseToLoad(longName.c_str());
  // All 256 bytes may be letters, with no terminating zero in the field, so the getter has to stop
  // at the field's width.
  EXPECT_EQ(pdu.databaseToLoad().str(), longName.substr(0, 256));
  EXPECT_EQ(std::memcmp(pdu.packet() + 152, longName.data(), 256), 0);
  EXPECT_EQ(pdu.packet()[408], 0);  // the next field is untouched
  pdu.setCurrentModelSet(longName.c_str());
  EXPECT_EQ(pdu.currentModelSet().str(), longName.substr(0, 32));
  pdu.setCurrentModelSet("ab");  // a shorter text clears the rest
  EXPECT_EQ(pdu.currentModelSet().str(), "ab");
  // The field spans 480 to 511; after "ab" the bytes from 482 on must no longer hold letters of
  // the longer name.
  for (int i = 482; i < 512; ++i) EXPECT_EQ(pdu.packet()[i], 0) << i;
}

// Values without a name are stored as far as the field allows: 0x107 loses its upper part in one
// byte and reads 7, while the 4-byte overlay field brings -1 back unchanged.
TEST(OptionsPdu, OneByteCommandsKeepOutOfRangeValues) {
  DtOptionsPdu pdu;
  pdu.setVideoCaptureCommand(static_cast<DtOptionsPdu::DtVistrelControlVideoCaptureCommand>(0x107));
  EXPECT_EQ(static_cast<int>(pdu.videoCaptureCommand()), 7);
  pdu.setFeatureCommand(static_cast<DtOptionsPdu::DtVistrelControlFeatureCommand>(9));
  EXPECT_EQ(static_cast<int>(pdu.featureCommand()), 9);
  pdu.setOverlayOption(static_cast<DtOverlayOption>(-1));
  EXPECT_EQ(static_cast<int>(pdu.overlayOption()), -1);
  std::string dump = dumpOf(pdu);
  // Out of range, only the bare prefix is printed.
  EXPECT_NE(dump.find("Video Capture Command: Feature Command: "), std::string::npos) << dump;
  EXPECT_NE(dump.find("UnknownEnum (-1)"), std::string::npos) << dump;
}

// The bytes are written directly, because the setters store 1 for true. No presence bit is set
// either, so the getters must look at the field alone.
TEST(OptionsPdu, AnyNonZeroByteReadsTrue) {
  DtOptionsPdu pdu;
  Bytes b = packetOf(pdu);
  b[136] = 0x80;
  b[556] = 0x02;
  Received r(b);
  EXPECT_TRUE(r.pdu->sound());
  EXPECT_TRUE(r.pdu->broadcasting());
}

// ---- dump

namespace {
// Matches the ids that setEverything assigns; the older form test sets the same ones by hand.
const char* const kBaseLines =
    "    ViewerId             1:2:3\n"
    "    SenderId             4:5:6\n"
    "    Command              ViewerOptions (11)\n";
}

// Lines for single options appear only with their presence bit, so a new PDU shows its ids, its
// command and the empty bit blocks.
TEST(OptionsPduDump, NewPduShowsOnlyTheBitfields) {
  DtOptionsPdu pdu;
  EXPECT_EQ(dumpOf(pdu),
            "    ViewerId             0:0:0\n"
            "    SenderId             0:0:0\n"
            "    Command              ViewerOptions (11)\n"
            "    IgnoreFlags          00 00 00 00\n"
            "    Options Bitfield:    00 00 00 00 00 00 00 00\n"
            "    Options Bitfield2:   00 00 00 00 00 00 00 00\n");
}

// The lines follow the dump's own order, not the option numbers: Show Aggregates, option 53, comes
// right after Recording. Lines without indentation are fixed texts that go through DtInfo. In the
// second block 05 stands for options 64 and 66, with the gap at 65. Texture is set with true but
// is expected as 1.000000.
TEST(OptionsPduDump, FullySetPdu) {
  DtOptionsPdu pdu;
  setEverything(pdu);
  std::string want = std::string(kBaseLines) +
                     "    IgnoreFlags          ff ff ff ff\n"
                     "    Options Bitfield:    ff ff ff ff ff ff ff ff\n"
                     "    Options Bitfield2:   05 00 00 00 00 00 00 00\n"
                     "    Overlay:             OverlayOn (1)\n"
                     "    LocatorRange:        1.500000\n"
                     "    Smoothing:           UnknownEnum (7)\n"
                     "    SmoothingPeriod:     2.500000\n"
                     "    Sound:               true\n"
                     "    EntityLabels:        true\n"
                     "    TrailingEffects:     true\n"
                     "    TrajectoryHistory:   true\n"
                     "    Recording:           true\n"
                     "    Show Aggregates:     true\n"
                     "    AggregateLevel       -2\n"
                     "    AggregateHighestOnly: true\n"
                     "    AggregatesAltitudeControlled: true\n"
                     "    NestedAggregates:    true\n"
                     "    NestedEntities:      true\n"
                     "    GroundClamping:      true\n"
                     "    ClampRange:          -2.000000\n"
                     "    FollowGround:        true\n"
                     "    ConstrainWithFloor:  true\n"
                     "    Floor:               100.000000\n"
                     "    TimeOfDay:           12.000000\n"
                     "    NearClip:            0.250000\n"
                     "    FarClip:             1000.000000\n"
                     "    Fov:                 60.000000\n"
                     "    Fog:                 true\n"
                     "    NearFog:             10.000000\n"
                     "    FarFog:              20.000000\n"
                     "    Texture:             1.000000\n"
                     "    DatabaseToLoad:      terrain/db.flt\n"
                     "    Date:                2024-05-01\n"
                     "    Turn rate:           -0.500000\n"
                     "    Step size:           1.000000\n"
                     "Increment stepsize\n"
                     "Decrement stepsize\n"
                     "Increment turnrate\n"
                     "Decrement turnrate\n"
                     "    XR enabled:          true\n"
                     "    HAT labels enabled:  true\n"
                     "Cycle to next model set.\n"
                     "    Current model set:   models-a\n"
                     "Cycle to next texture set.\n"
                     "Cycle to previous texture set.\n"
                     "    Current texture set: tex-b\n"
                     "    Terrain scale:       2.5\n"
                     "    Object scale:        0.1\n"
                     "Exit vistrel.\n"
                     "    Sky Dome:            true\n"
                     "    Clouds:              true\n"
                     "    Mirroring:           true\n"
                     "    MirrorMessageEveryFrame: true\n"
                     "    Broadcasting:        true\n"
                     "    Clustering Labels:   true\n"
                     "    Tactical Graphics Labels: true\n"
                     "    Tactical Graphics:   true\n"
                     "    Show Emitters:       true\n"
                     "Video Capture Command: Record\n"
                     "    Video Capture Filename: capture.avi\n"
                     "    Video Capture Directory: /tmp/caps\n"
                     "    Video Capture Filename Base: run\n"
                     "    Video Capture Record Insets: true\n"
                     "    Video Capture FPS:   4464\n"
                     "    Constrained To All:  true\n"
                     "    Blocked Distance:    7.250000\n"
                     "    Use Near Clip For Blocked Distance: true\n"
                     "    Feature Filename:    features.xml\n"
                     "Feature Command: Clear Features\n";
  EXPECT_EQ(dumpOf(pdu), want);
}

// The bitfield can be read back from the setters: fog is option 23, bit 7 of the third byte, hence
// 80; options 38, 40, 55 and 63 give 40, 01, 80 and 80. The IgnoreFlags line shows the fog bit in
// its second byte instead. With 1154 bytes there is no Bitfield2 line.
TEST(OptionsPduDump, OlderForm) {
  DtOptionsPdu full;
  full.setViewerId(DtEntityIdentifier(1, 2, 3));
  full.setSenderId(DtEntityIdentifier(4, 5, 6));
  full.setFog(true);
  full.setShowPrevModelSet(true);  // no line of its own
  full.setShowPrevTextureSet(true);
  full.setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCaptureStop);
  full.setUseNearClipForBlockedDistance(true);
  Received older(olderForm(full));
  EXPECT_EQ(dumpOf(*older.pdu), std::string(kBaseLines) +
                                    "    IgnoreFlags          00 80 00 00\n"
                                    "    Options Bitfield:    00 00 80 00 40 01 80 80\n"
                                    "    Fog:                 true\n"
                                    "Cycle to previous texture set.\n"
                                    "Video Capture Command: Stop\n"
                                    "    Use Near Clip For Blocked Distance: true\n");
}

// ---- text form

TEST(OptionsPduText, NewPduIsLowercaseHexOfEveryByte) {
  // Two digits stand for a byte, so 1419 bytes give 2838 characters and byte n starts at character
  // 2n. The header length in bytes 8 and 9 is thus found at 16, the command in bytes 26 and 27 at
  // 52.
  DtOptionsPdu pdu;
  pdu.setExerciseId(0xab);
  std::string s = pdu.string();
  ASSERT_EQ(s.size(), 2838u);
  EXPECT_EQ(s.substr(0, 12), "07abca810000");
  EXPECT_EQ(s.substr(16, 4), "058b");  // header length 1419
  EXPECT_EQ(s.substr(52, 4), "000b");  // command 11
  EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(OptionsPduText, RoundTrip) {
  DtOptionsPdu pdu;
  setEverything(pdu);
  std::string s = pdu.string();
  DtOptionsPdu copy;
  copy.setFromString(s.c_str());
  EXPECT_EQ(differences(packetOf(copy), packetOf(pdu)), "");
  EXPECT_EQ(copy.featureFilename().str(), "features.xml");

  // Source and target belong to the same object here, so reading must not destroy the text before
  // it has been decoded.
  pdu.setFromString(pdu.string());  // its own text leaves it unchanged
  EXPECT_EQ(std::string(pdu.string()), s);

  DtOptionsPdu odd;
  odd.setFromString((s + "7").c_str());  // a trailing odd character is ignored
  EXPECT_EQ(differences(packetOf(odd), packetOf(pdu)), "");
}

// The text decides the size: 2308 characters turn a new 1419-byte PDU into one of 1154 bytes,
// which then dumps without the second block.
TEST(OptionsPduText, OlderFormRoundTrips) {
  DtOptionsPdu full;
  full.setFog(true);
  Received older(olderForm(full));
  std::string s = older.pdu->string();
  ASSERT_EQ(s.size(), 2308u);
  DtOptionsPdu pdu;
  pdu.setFromString(s.c_str());
  EXPECT_EQ(pdu.length(), 1154);
  EXPECT_TRUE(pdu.fog());
  EXPECT_EQ(dumpOf(pdu).find("Bitfield2"), std::string::npos);
}

struct PairCase {
  const char* pair;
  int value;
};

class OptionsPduPairs : public ::testing::TestWithParam<PairCase> {};

// Each pair converts as strtol in base 16 would, keeping the low 8 bits.
TEST_P(OptionsPduPairs, DecodesLikeStrtol) {
  DtOptionsPdu pdu;
  std::string s = pdu.string();
  // Byte 200 lies inside the database name, 152 to 407, so an odd value there cannot disturb the
  // header or a presence bit.
  s.replace(2 * 200, 2, GetParam().pair);
  DtOptionsPdu decoded;
  decoded.setFromString(s.c_str());
  ASSERT_EQ(decoded.length(), 1419);
  EXPECT_EQ(decoded.packet()[200], GetParam().value);
  // The neighbours must stay 0, which shows that a pair is converted by itself: "0x" must not go
  // on into the digits that follow it.
  EXPECT_EQ(decoded.packet()[199], 0);
  EXPECT_EQ(decoded.packet()[201], 0);
}

// Covers strtol's special cases: it stops at the first character that is no digit, so "1z" gives 1
// and "z1" gives 0; it skips a leading blank; and "-1" becomes 0xff in the low 8 bits.
INSTANTIATE_TEST_SUITE_P(Table, OptionsPduPairs,
                         ::testing::Values(PairCase{"ff", 0xff}, PairCase{"A5", 0xa5}, PairCase{"zz", 0},
                                           PairCase{"1z", 1}, PairCase{"z1", 0}, PairCase{" f", 0x0f},
                                           PairCase{"-1", 0xff}, PairCase{"+7", 7}, PairCase{"0x", 0},
                                           PairCase{"g0", 0}),
                         [](const ::testing::TestParamInfo<PairCase>& i) { return readableTestName(i.index, std::string("pair ") + i.param.pair); });

// The header in s claims 1419 bytes, so any shorter piece has to be refused as a whole. The target
// has fog set and the text has sound, so even a partly applied text would change the packet.
TEST(OptionsPduText, TextShorterThanItsHeaderClaimsIsRejected) {
  DtOptionsPdu pdu;
  pdu.setFog(true);
  Bytes before = packetOf(pdu);
  DtOptionsPdu other;
  other.setSound(true);
  std::string s = other.string();
  NotifyCapture warnings(DtWarn);
  // The sizes run from no text through a cut header, 31, and a complete header without a body, 32,
  // up to one byte short of the claim, 1418.
  for (size_t bytes : {0ul, 1ul, 10ul, 31ul, 32ul, 1153ul, 1418ul}) {
    pdu.setFromString(s.substr(0, 2 * bytes).c_str());
    EXPECT_EQ(differences(packetOf(pdu), before), "") << bytes;
  }
  // A null pointer is treated like a text that is too short: nothing changes.
  pdu.setFromString(nullptr);
  EXPECT_EQ(differences(packetOf(pdu), before), "");
  EXPECT_NE(warnings.text().find("ignored"), std::string::npos);

  // A header that claims no more than the text holds is accepted.
  std::string header = s.substr(0, 64);
  // Characters 16 to 19 are header bytes 8 and 9. With 0020 the claim is 32 bytes, just what the
  // 64 characters hold, and the PDU shrinks to that size.
  header.replace(16, 4, "0020");
  pdu.setFromString(header.c_str());
  EXPECT_EQ(pdu.length(), 32);
  EXPECT_EQ(pdu.viewerCommand(), DtViewerOptions);
}

// ---- received PDUs shorter than their fields

class ShortReceived : public ::testing::TestWithParam<int> {};

TEST_P(ShortReceived, FieldsBeyondTheBytesReadAsZeroAndTakeNoWrites) {
  const int n = GetParam();
  DtOptionsPdu zero;
  // Every option present and every field set, then cut to n bytes.
  DtOptionsPdu full;
  setEverything(full);
  // Adds the bits of numbers that have no row in the table, so presence can be tested for all 128.
  for (int o = 0; o < 128; ++o) full.setOptionPresent(static_cast<DtVistrelOption>(o));
  Bytes b(full.packet(), full.packet() + n);
  Received r(b);
  DtOptionsPdu& pdu = *r.pdu;
  // The copied header still claims 1419 where it is included; the length must come from the bytes
  // received.
  ASSERT_EQ(pdu.length(), n);

  for (int o = 0; o < 128; ++o) {
    int byte;
    unsigned char mask;
    presenceLocation(o, &byte, &mask);
    // With 36 bytes, half of the first block is there and options 0 to 31 are present. With 1155,
    // one byte of the second block adds options 64 to 71.
    bool held = byte < n && (o < 64 || n > 1154);
    EXPECT_EQ(pdu.optionPresent(static_cast<DtVistrelOption>(o)), held) << "option " << o;
  }
  for (const OptionCase& c : optionCases()) {
    if (c.offset < 0) continue;
    // A field counts when its last byte is inside. The frame rate at 564 and 565 is held with 566
    // bytes, but not with 560. A partly received text, such as the feature filename at 1300 bytes,
    // reads like that of a new PDU.
    bool held = c.offset + static_cast<int>(c.bytes.size()) <= n;
    EXPECT_EQ(c.get(pdu), held ? c.expected : c.get(zero)) << c.name;
  }

  // Setters beyond the bytes write nothing; the dump and the text stay
  // within them too.
  for (const OptionCase& c : optionCases()) c.set(pdu);
  EXPECT_EQ(differences(packetOf(pdu), b), "");
  for (const OptionCase& c : optionCases()) {
    if (c.offset < 0) continue;
    // Cleared first so that a wrong write can be seen: with 40 bytes the first presence block is
    // there but no field is, and a setter must then leave the bit clear as well.
    pdu.clearOptionPresent(static_cast<DtVistrelOption>(c.option));
    Bytes before = packetOf(pdu);
    c.set(pdu);
    bool held = c.offset + static_cast<int>(c.bytes.size()) <= n;
    if (!held) {
      EXPECT_EQ(differences(packetOf(pdu), before), "") << c.name;
    }
  }
  EXPECT_EQ(std::strlen(pdu.string()), static_cast<size_t>(2 * n));
  std::string dump = dumpOf(pdu);
  // One byte of the second block is enough for its line to appear, so 1155 prints it and 1154 does
  // not.
  EXPECT_EQ(dump.find("Bitfield2") != std::string::npos, n > 1154);
}

// The lengths lie on and next to the edges: 32, 33 and 40 around the first presence block, 1153 to
// 1155 around the older form's end, 1161 and 1162 where the second block ends, 1418 and 1419
// around the last byte.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortReceived,
                         ::testing::Values(0, 12, 32, 33, 36, 40, 100, 150, 160, 500, 560, 566, 1153, 1154, 1155,
                                           1160, 1161, 1162, 1300, 1418, 1419),
                         [](const ::testing::TestParamInfo<int>& i) { return readableTestName(i.index, "length " + std::to_string(i.param)); });
