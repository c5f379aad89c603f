/*
 * Builds, reads, dumps and converts to hex a 1419-byte packet of viewer options. Each option is
 * numbered, and two 8-byte blocks of presence bits tell which ones the packet carries. A setter
 * checks that the field fits in the packet, writes the value and then sets the bit; options
 * without a value field consist of the bit alone. Received packets may be shorter, so the checks
 * go by the actual length. The text form is the whole packet, header included, which lets
 * setFromString() build a second PDU from it and move that into this one.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <qv/dump.h>
#include <qv/notify.h>
#include <utility>
#include <vector>
#include <vistrelControl/optionsPdu.h>

namespace {
// The last field is the command byte at 1418, hence 1419 bytes.
const int kPduLength = 1419;
// Senders that know no option from 64 on send this much or less.
const int kFirstBlockEnd = 1154;
// Bits for options 0 to 63 take bytes 32 to 39, just before the first value field at 40.
const long kPresence1 = 32;
// Bits for options 64 to 127 take bytes 1154 to 1161, and the feature filename follows at 1162.
const long kPresence2 = 1154;
const int kHeaderLength = 32;
}  // namespace

DtOptionsPdu::DtOptionsPdu(DtBufferPlaceHolder* holder) {
  initPdu(kPduLength, holder);
  setViewerCommand(DtViewerOptions);
}

DtOptionsPdu::DtOptionsPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

// Moves the base part and nothing else, so a data member added to this class would have to be
// moved here as well. setFromString() depends on this operator.
DtOptionsPdu& DtOptionsPdu::operator=(DtOptionsPdu&& o) {
  DtVistrelControlPdu::operator=(std::move(o));
  return *this;
}

DtOptionsPdu::~DtOptionsPdu() {}

// ---- presence bits

bool DtOptionsPdu::presenceBit(DtVistrelOption option, long* byte, unsigned char* mask) const {
  // Finds the byte and mask of an option's presence bit and tells whether that byte lies in the
  // packet. Option 10 gives byte 32 + 10 / 8 = 33 and mask 1 << 2 = 4; option 66 gives byte 1154 +
  // 2 / 8 = 1154 and mask 4. The outputs may be left unset when the result is false, so callers
  // must test it first.
  unsigned int o = static_cast<unsigned int>(option);
  // A negative option turns into a large unsigned number and is refused here too.
  if (o > 127) return false;
  long at;
  if (o < 64) {
    at = kPresence1 + o / 8;
  } else {
    // A packet of 1154 bytes or less ends before the second block starts.
    if (length() <= kFirstBlockEnd) return false;
    at = kPresence2 + (o - 64) / 8;
  }
  *byte = at;
  *mask = static_cast<unsigned char>(1u << (o % 8));
  // A packet may also end inside a block: with 1155 bytes, options 64 to 71 have their bits and 72
  // onwards do not.
  return holds(at, 1);
}


// Sets one bit and keeps the other seven of its byte. Does nothing if the packet has no room for
// the bit.
void DtOptionsPdu::setOptionPresent(DtVistrelOption option) {
  long byte;
  unsigned char mask;
  if (presenceBit(option, &byte, &mask)) setByteAt(byte, static_cast<unsigned char>(byteAt(byte) | mask));
}

// Clears the bit and leaves the option's value field as it is, so a reader has to go by the bit,
// not by the value.
void DtOptionsPdu::clearOptionPresent(DtVistrelOption option) {
  long byte;
  unsigned char mask;
  if (presenceBit(option, &byte, &mask)) setByteAt(byte, static_cast<unsigned char>(byteAt(byte) & ~mask));
}

// ---- field helpers: a field not wholly within the PDU is neither written
// nor marked present, and reads as zero.

void DtOptionsPdu::setByteOption(DtVistrelOption option, long offset, unsigned char v) {
  // Tested before anything is written, so a presence bit is never set for a value that did not
  // fit.
  if (!holds(offset, 1)) return;
  setByteAt(offset, v);
  setOptionPresent(option);
}

// False is a value like any other here: it stores 0 and still marks the option present. Compare
// setFlag(), where false removes the option.
void DtOptionsPdu::setBool(DtVistrelOption option, long offset, bool v) { setByteOption(option, offset, v ? 1 : 0); }


void DtOptionsPdu::setF64(DtVistrelOption option, long offset, double v) {
  if (!holds(offset, 8)) return;
  setNetField<DtNetFloat64>(offset, v);
  setOptionPresent(option);
}


void DtOptionsPdu::setF32(DtVistrelOption option, long offset, float v) {
  if (!holds(offset, 4)) return;
  setNetField<DtNetFloat32>(offset, v);
  setOptionPresent(option);
}


void DtOptionsPdu::setU32(DtVistrelOption option, long offset, unsigned int v) {
  if (!holds(offset, 4)) return;
  setNetField<DtNetU32>(offset, v);
  setOptionPresent(option);
}


void DtOptionsPdu::setText(DtVistrelOption option, long offset, int width, const DtString& v) {
  if (!holds(offset, width)) return;
  // The text, cut at the width, then zeros to the end of the field.
  unsigned char* field = packet() + offset;
  // A text as long as the field or longer fills it with no zero at the end: 40 characters in a
  // field of 32 store the first 32. textAt() allows for that. As n is at most width, the
  // subtraction below cannot wrap.
  size_t n = std::min(static_cast<size_t>(v.length()), static_cast<size_t>(width));
  std::memcpy(field, v.c_str(), n);
  // Clears what an earlier, longer text left behind. Without it, "sea" written over "desert" would
  // leave "ert" in the packet after the first three letters.
  std::memset(field + n, 0, static_cast<size_t>(width) - n);
  setOptionPresent(option);
}

DtString DtOptionsPdu::textAt(long offset, int width) const {
  if (!holds(offset, width)) return DtString();
  // Up to the first zero, never past the field: read in place.
  const char* field = reinterpret_cast<const char*>(packet() + offset);
  // The search is bounded by the field width because a full field has no zero; the whole width is
  // then the text. A plain C string read would run on into the next field.
  const void* zero = std::memchr(field, 0, static_cast<size_t>(width));
  size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - field) : static_cast<size_t>(width);
  return DtString(field, n);
}

// For options without a value field, where the presence bit is the whole message. Passing false
// takes the option out of the packet instead of sending a "false".
void DtOptionsPdu::setFlag(DtVistrelOption option, bool v) {
  if (v) setOptionPresent(option);
  else clearOptionPresent(option);
}

// ---- options

void DtOptionsPdu::setOverlayOption(DtOverlayOption v) { setU32(DtVistrelOverlay, 120, static_cast<unsigned int>(v)); }
// The 8-byte values from here to setFarFog() fill bytes 40 to 119. The offsets below are the wire
// layout and do not follow the order of the setters, so check a new field against its neighbours
// by offset and width.
void DtOptionsPdu::setLocatorRange(double v) { setF64(DtVistrelLocatorRange, 40, v); }
void DtOptionsPdu::setSmoothing(DtSmoothingOption v) { setU32(DtVistrelSmoothing, 124, static_cast<unsigned int>(v)); }
void DtOptionsPdu::setSmoothingPeriod(double v) { setF64(DtVistrelSmoothingPeriod, 48, v); }
void DtOptionsPdu::setSound(bool v) { setBool(DtVistrelSound, 136, v); }
void DtOptionsPdu::setEntityLabels(bool v) { setBool(DtVistrelEntityLabels, 137, v); }
void DtOptionsPdu::setTrailingEffects(bool v) { setBool(DtVistrelTrailingEffects, 138, v); }
void DtOptionsPdu::setTrajectoryHistory(bool v) { setBool(DtVistrelTrajectoryHistory, 139, v); }
void DtOptionsPdu::setRecording(bool v) { setBool(DtVistrelRecording, 140, v); }
// The cast keeps the bit pattern, so a negative level is sent as its 32-bit two's complement.
void DtOptionsPdu::setAggregateLevel(int v) { setU32(DtVistrelAggregateLevel, 128, static_cast<unsigned int>(v)); }
void DtOptionsPdu::setAggregateHighestOnly(bool v) { setBool(DtVistrelAggregateHighestOnly, 141, v); }
void DtOptionsPdu::setAggregatesAltitudeControlled(bool v) { setBool(DtVistrelAggregatesAltitudeControlled, 142, v); }
void DtOptionsPdu::setNestedAggregates(bool v) { setBool(DtVistrelNestedAggregates, 143, v); }
void DtOptionsPdu::setNestedEntities(bool v) { setBool(DtVistrelNestedEntities, 144, v); }
void DtOptionsPdu::setGroundClamping(bool v) { setBool(DtVistrelGroundClamping, 145, v); }
void DtOptionsPdu::setClampRange(double v) { setF64(DtVistrelClampRange, 56, v); }
void DtOptionsPdu::setFollowGround(bool v) { setBool(DtVistrelFollowGround, 146, v); }
void DtOptionsPdu::setConstrainWithFloor(bool v) { setBool(DtVistrelConstrainWithFloor, 147, v); }
void DtOptionsPdu::setFloor(double v) { setF64(DtVistrelFloor, 64, v); }
void DtOptionsPdu::setTimeOfDay(double v) { setF64(DtVistrelTimeOfDay, 72, v); }
void DtOptionsPdu::setNearClip(double v) { setF64(DtVistrelNearClip, 80, v); }
void DtOptionsPdu::setFarClip(double v) { setF64(DtVistrelFarClip, 88, v); }
void DtOptionsPdu::setFov(double v) { setF64(DtVistrelFov, 96, v); }
void DtOptionsPdu::setFog(bool v) { setBool(DtVistrelFog, 148, v); }
void DtOptionsPdu::setNearFog(double v) { setF64(DtVistrelNearFog, 104, v); }
void DtOptionsPdu::setFarFog(double v) { setF64(DtVistrelFarFog, 112, v); }
void DtOptionsPdu::setTexture(bool v) { setBool(DtVistrelTexture, 149, v); }
// Takes bytes 152 to 407; the date starts right behind it at 408.
void DtOptionsPdu::setDatabaseToLoad(const DtString& v) { setText(DtVistrelDatabaseToLoad, 152, 256, v); }
void DtOptionsPdu::setStepsize(float v) { setF32(DtVistrelStepsize, 476, v); }
void DtOptionsPdu::setTurnrate(float v) { setF32(DtVistrelTurnrate, 472, v); }
void DtOptionsPdu::setDate(const DtString& v) { setText(DtVistrelDate, 408, 64, v); }
// The step and turn-rate changes carry no amount, just their presence bit.
void DtOptionsPdu::setIncrementStepsize(bool v) { setFlag(DtVistrelIncStepsize, v); }
void DtOptionsPdu::setIncrementTurnrate(bool v) { setFlag(DtVistrelIncTurnrate, v); }
void DtOptionsPdu::setDecrementStepsize(bool v) { setFlag(DtVistrelDecStepsize, v); }
void DtOptionsPdu::setDecrementTurnrate(bool v) { setFlag(DtVistrelDecTurnrate, v); }
void DtOptionsPdu::setXr(bool v) { setBool(DtVistrelXREnabled, 134, v); }
void DtOptionsPdu::setHatLabels(bool v) { setBool(DtVistrelHATenabled, 135, v); }
void DtOptionsPdu::setShowNextModelSet(bool v) { setFlag(DtVistrelNextModelSet, v); }
void DtOptionsPdu::setShowPrevModelSet(bool v) { setFlag(DtVistrelPrevModelSet, v); }
void DtOptionsPdu::setCurrentModelSet(const DtString& v) { setText(DtVistrelSetCurrentModelSet, 480, 32, v); }
void DtOptionsPdu::setShowPrevTextureSet(bool v) { setFlag(DtVistrelPrevTextureSet, v); }
void DtOptionsPdu::setShowNextTextureSet(bool v) { setFlag(DtVistrelNextTextureSet, v); }
void DtOptionsPdu::setCurrentTextureSet(const DtString& v) { setText(DtVistrelSetCurrentTextureSet, 512, 32, v); }
// Taken as a double but sent as a 4-byte float, so digits beyond float precision are lost.
void DtOptionsPdu::setTerrainScale(double v) { setF32(DtVistrelTerrainScale, 544, static_cast<float>(v)); }
void DtOptionsPdu::setObjectScale(double v) { setF32(DtVistrelObjectScale, 548, static_cast<float>(v)); }
void DtOptionsPdu::setClouds(bool v) { setBool(DtVistrelClouds, 553, v); }
void DtOptionsPdu::setSkyDome(bool v) { setBool(DtVistrelSkyDome, 552, v); }
void DtOptionsPdu::setExit(bool v) { setFlag(DtVistrelExit, v); }
void DtOptionsPdu::setMirroring(bool v) { setBool(DtVistrelMirroring, 554, v); }
void DtOptionsPdu::setMirrorMessageEveryFrame(bool v) { setBool(DtVistrelMirrorMessageEveryFrame, 555, v); }
void DtOptionsPdu::setBroadcasting(bool v) { setBool(DtVistrelBroadcasting, 556, v); }
void DtOptionsPdu::setClusteringLabels(bool v) { setBool(DtVistrelClusteringLabels, 557, v); }
void DtOptionsPdu::setTacticalGraphicsLabels(bool v) { setBool(DtVistrelTacticalGraphicsLabels, 558, v); }
void DtOptionsPdu::setTacticalGraphics(bool v) { setBool(DtVistrelTacticalGraphics, 559, v); }
void DtOptionsPdu::setShowAggregates(bool v) { setBool(DtVistrelShowAggregates, 560, v); }
void DtOptionsPdu::setShowEmitters(bool v) { setBool(DtVistrelShowEmitters, 561, v); }
void DtOptionsPdu::setVideoCaptureCommand(DtVistrelControlVideoCaptureCommand v) {
  setByteOption(DtVistrelVideoCaptureCommand, 562, static_cast<unsigned char>(v));
}
// Does not look at the presence bit. A packet without this option may yield 0, which is also the
// value the dump names "Stop", so test the bit of the option first.
DtOptionsPdu::DtVistrelControlVideoCaptureCommand DtOptionsPdu::videoCaptureCommand() const {
  return static_cast<DtVistrelControlVideoCaptureCommand>(byteAt(562));
}
// The three capture texts lie back to back: 568 + 256 = 824, 824 + 256 = 1080 and 1080 + 64 =
// 1144, where the blocked distance starts.
void DtOptionsPdu::setVideoCaptureFilename(const DtString& v) { setText(DtVistrelVideoCaptureFilename, 568, 256, v); }
void DtOptionsPdu::setVideoCaptureDirectory(const DtString& v) { setText(DtVistrelVideoCaptureDirectory, 824, 256, v); }
void DtOptionsPdu::setVideoCaptureFilenameBase(const DtString& v) {
  setText(DtVistrelVideoCaptureFilenameBase, 1080, 64, v);
}
void DtOptionsPdu::setVideoCaptureRecordInsets(bool v) { setBool(DtVistrelVideoCaptureRecordInsets, 563, v); }
void DtOptionsPdu::setVideoCaptureFramesPerSecond(int v) {
  if (!holds(564, 2)) return;
  // The field has 16 bits and larger values wrap instead of being limited: 65536 is stored as 0
  // and -1 as 65535.
  setNetField<DtNetU16>(564, static_cast<unsigned short>(static_cast<unsigned int>(v) & 0xffffu));
  setOptionPresent(DtVistrelVideoCaptureFramesPerSecond);
}
void DtOptionsPdu::setConstrainToAll(bool v) { setBool(DtVistrelConstrainToAll, 1152, v); }
void DtOptionsPdu::setBlockedDistance(double v) { setF64(DtVistrelBlockedDistance, 1144, v); }
// Byte 1153 is the last one of the first part; the second presence block begins right after it.
void DtOptionsPdu::setUseNearClipForBlockedDistance(bool v) { setBool(DtVistrelUseNearClipForBlockedDistance, 1153, v); }

// The feature fields lie behind the second presence block, so an older PDU
// of 1154 bytes or less has none of them: its setters write nothing.
void DtOptionsPdu::setFeatureFilename(const DtString& v) { setText(DtVistrelFeatureFilename, 1162, 256, v); }
// The filename ends at 1162 + 256 = 1418, which leaves this command as the packet's final byte.
void DtOptionsPdu::setFeatureCommand(DtVistrelControlFeatureCommand v) {
  setByteOption(DtVistrelFeatureCommand, 1418, static_cast<unsigned char>(v));
}
DtOptionsPdu::DtVistrelControlFeatureCommand DtOptionsPdu::featureCommand() const {
  return static_cast<DtVistrelControlFeatureCommand>(byteAt(1418));
}

// ---- dump

void DtOptionsPdu::printData() const {
  DtVistrelControlPdu::printData();
  unsigned char bits[8];
  readBytes(kPresence1, bits, 8);
  DtDumpHexBytes("Options Bitfield:", bits, 8);
  // A shorter packet has no second block, so its line is left out rather than shown as zeros.
  if (length() > kFirstBlockEnd) {
    readBytes(kPresence2, bits, 8);
    DtDumpHexBytes("Options Bitfield2:", bits, 8);
  }

  // The numbers passed to these helpers are option numbers, the same ones presenceBit() turns into
  // a byte and mask. They must agree with the values of DtVistrelOption.
  auto has = [this](int o) { return optionPresent(static_cast<DtVistrelOption>(o)); };
  // The value argument is worked out before the bit is tested, so the getters run for absent
  // options too. They must therefore cope with fields that lie beyond a short packet.
  auto boolLine = [&](int o, const char* label, bool v) {
    if (has(o)) DtDumpBoolean(label, v);
  };
  auto floatLine = [&](int o, const char* label, double v) {
    if (has(o)) DtDumpFloat(label, v);
  };
  auto stringLine = [&](int o, const char* label, const DtString& v) {
    if (has(o)) DtDumpString(label, v.c_str());
  };
  // For options that have no value to show; the text brings its own line end.
  auto textLine = [&](int o, const char* text) {
    if (has(o)) DtInfo << text;
  };

  if (has(0)) DtDumpEnum("Overlay:", DtEnumString(overlayOption()), static_cast<int>(overlayOption()));
  floatLine(1, "LocatorRange:", locatorRange());
  if (has(2)) DtDumpEnum("Smoothing:", DtEnumString(smoothing()), static_cast<int>(smoothing()));
  floatLine(3, "SmoothingPeriod:", smoothingPeriod());
  boolLine(4, "Sound:", sound());
  boolLine(5, "EntityLabels:", entityLabels());
  boolLine(6, "TrailingEffects:", trailingEffects());
  boolLine(7, "TrajectoryHistory:", trajectoryHistory());
  boolLine(8, "Recording:", recording());
  boolLine(53, "Show Aggregates:", showAggregates());
  if (has(9)) DtDumpInteger("AggregateLevel", aggregateLevel());
  boolLine(10, "AggregateHighestOnly:", aggregateHighestOnly());
  boolLine(11, "AggregatesAltitudeControlled:", aggregatesAltitudeControlled());
  boolLine(12, "NestedAggregates:", nestedAggregates());
  boolLine(13, "NestedEntities:", nestedEntities());
  boolLine(14, "GroundClamping:", groundClamping());
  floatLine(15, "ClampRange:", clampRange());
  boolLine(16, "FollowGround:", followGround());
  boolLine(17, "ConstrainWithFloor:", constrainWithFloor());
  floatLine(18, "Floor:", floor());
  floatLine(19, "TimeOfDay:", timeOfDay());
  floatLine(20, "NearClip:", nearClip());
  floatLine(21, "FarClip:", farClip());
  floatLine(22, "Fov:", fov());
  boolLine(23, "Fog:", fog());
  floatLine(24, "NearFog:", nearFog());
  floatLine(25, "FarFog:", farFog());
  // Dumped as a float, 1.0 for on and 0.0 for off, unlike the other switches.
  floatLine(26, "Texture:", texture() ? 1.0 : 0.0);
  stringLine(27, "DatabaseToLoad:", databaseToLoad());
  stringLine(30, "Date:", date());
  floatLine(29, "Turn rate:", turnrate());
  floatLine(28, "Step size:", stepsize());
  textLine(31, "Increment stepsize\n");
  textLine(33, "Decrement stepsize\n");
  textLine(32, "Increment turnrate\n");
  textLine(34, "Decrement turnrate\n");
  boolLine(35, "XR enabled:", xr());
  boolLine(36, "HAT labels enabled:", hatLabels());
  textLine(37, "Cycle to next model set.\n");
  stringLine(39, "Current model set:", currentModelSet());
  textLine(41, "Cycle to next texture set.\n");
  textLine(40, "Cycle to previous texture set.\n");
  stringLine(42, "Current texture set:", currentTextureSet());
  // The scales are turned into strings first, so their number format is that of DtString, not of
  // DtDumpFloat.
  stringLine(43, "Terrain scale:", DtString(terrainScale()));
  stringLine(44, "Object scale:", DtString(objectScale()));
  textLine(47, "Exit vistrel.\n");
  boolLine(46, "Sky Dome:", skyDome());
  boolLine(45, "Clouds:", clouds());
  boolLine(48, "Mirroring:", mirroring());
  boolLine(49, "MirrorMessageEveryFrame:", mirrorMessageEveryFrame());
  boolLine(49, "Broadcasting:", broadcasting());
  boolLine(50, "Clustering Labels:", clusteringLabels());
  boolLine(51, "Tactical Graphics Labels:", tacticalGraphicsLabels());
  boolLine(52, "Tactical Graphics:", tacticalGraphics());
  boolLine(54, "Show Emitters:", showEmitters());
  if (has(55)) {
    static const char* const names[] = {"Stop\n", "Pause\n", "Unpause\n", "Record\n"};
    // The command is one byte from the packet and may be anything up to 255, so it is checked
    // before it indexes the table. Values above 3 show the label without a name.
    int c = static_cast<int>(videoCaptureCommand());
    DtInfo << "Video Capture Command: ";
    if (c >= 0 && c <= 3) DtInfo << names[c];
  }
  stringLine(56, "Video Capture Filename:", videoCaptureFilename());
  stringLine(57, "Video Capture Directory:", videoCaptureDirectory());
  stringLine(58, "Video Capture Filename Base:", videoCaptureFilenameBase());
  boolLine(59, "Video Capture Record Insets:", videoCaptureRecordInsets());
  if (has(60)) DtDumpInteger("Video Capture FPS:", videoCaptureFramesPerSecond());
  boolLine(61, "Constrained To All:", constrainedToAll());
  floatLine(62, "Blocked Distance:", blockedDistance());
  boolLine(63, "Use Near Clip For Blocked Distance:", useNearClipForBlockedDistance());
  stringLine(64, "Feature Filename:", featureFilename());
  if (has(66)) {
    // As with the capture command, an unlisted value leaves the label on its own.
    int c = static_cast<int>(featureCommand());
    DtInfo << "Feature Command: ";
    if (c == DtVistrelFeatureLoad) DtInfo << "Load Features\n";
    else if (c == DtVistrelFeatureClear) DtInfo << "Clear Features\n";
  }
}

// ---- text form

const char* DtOptionsPdu::string() const {
  // Writes two lower-case hex digits per byte, high half first, so 0x2f becomes "2f". A full
  // packet of 1419 bytes gives 2838 characters. The result points into the shared text buffer and
  // lasts until that buffer is next changed.
  static const char digits[] = "0123456789abcdef";
  std::string& text = textBuffer();
  text.clear();
  // Two characters per byte are known in advance, so the appends need not grow the buffer.
  text.reserve(static_cast<size_t>(length()) * 2);
  for (int i = 0; i < length(); ++i) {
    unsigned char b = byteAt(i);
    text += digits[b >> 4];
    text += digits[b & 0xf];
  }
  return text.c_str();
}

// Reverses string(): decodes the hex digits, checks the header, binds a temporary PDU to the bytes
// and moves it into this one. A rejected text leaves this PDU as it was.
void DtOptionsPdu::setFromString(const char* text) {
  // A null text counts as zero bytes and fails the header check below. An odd last digit is
  // dropped: five characters give two bytes.
  size_t n = text ? std::strlen(text) / 2 : 0;
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    // strtol needs a terminated string, so each pair is copied out with a zero behind it. Pairs
    // are not checked for being hex: "zz" decodes to 0, and "1z" to 1.
    char pair[3] = {text[2 * i], text[2 * i + 1], 0};
    bytes[i] = static_cast<unsigned char>(std::strtol(pair, nullptr, 16) & 0xff);
  }
  // Bind only to bytes whose header is whole and whose length claim they
  // meet; anything else would have this PDU describe bytes it lacks.
  unsigned claimed = n >= 10 ? (static_cast<unsigned>(bytes[8]) << 8) | bytes[9] : 0;
  // The length claim is the big-endian 16-bit value in bytes 8 and 9, read only when at least ten
  // bytes exist. A full packet has 05 8b there, 5 * 256 + 139 = 1419, and so needs at least 2838
  // digits. Bytes beyond the claimed length do not cause a rejection.
  if (n < static_cast<size_t>(kHeaderLength) || claimed > n) {
    DtWarn("DtOptionsPdu::setFromString: text holds %zu bytes, too few for its header or the %u bytes it "
           "claims; ignored.\n", n, claimed);
    return;
  }
  // The bytes, the holder and the decoded PDU all end with this call, so after the move this PDU
  // must not depend on any of them.
  DtBufferPlaceHolder holder(bytes.data(), static_cast<int>(n));
  DtOptionsPdu decoded(reinterpret_cast<const DtNetViewControlPdu*>(bytes.data()), &holder, nullptr);
  *this = std::move(decoded);
}
