#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <qv/dump.h>
#include <qv/notify.h>
#include <utility>
#include <vector>
#include <vistrelControl/optionsPdu.h>

namespace {
const int kPduLength = 1419;
// Senders that know no option from 64 on send this much or less.
const int kFirstBlockEnd = 1154;
const long kPresence1 = 32;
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

DtOptionsPdu& DtOptionsPdu::operator=(DtOptionsPdu&& o) {
  DtVistrelControlPdu::operator=(std::move(o));
  return *this;
}

DtOptionsPdu::~DtOptionsPdu() {}

// ---- presence bits

bool DtOptionsPdu::presenceBit(DtVistrelOption option, long* byte, unsigned char* mask) const {
  int o = static_cast<int>(option);
  if (o < 0 || o > 127) return false;
  if (o < 64) {
    *byte = kPresence1 + o / 8;
  } else {
    if (length() <= kFirstBlockEnd) return false;
    *byte = kPresence2 + (o - 64) / 8;
  }
  *mask = static_cast<unsigned char>(1u << (o % 8));
  return holds(*byte, 1);
}

bool DtOptionsPdu::optionPresent(DtVistrelOption option) const {
  long byte;
  unsigned char mask;
  return presenceBit(option, &byte, &mask) && (byteAt(byte) & mask) != 0;
}

void DtOptionsPdu::setOptionPresent(DtVistrelOption option) {
  long byte;
  unsigned char mask;
  if (presenceBit(option, &byte, &mask)) setByteAt(byte, static_cast<unsigned char>(byteAt(byte) | mask));
}

void DtOptionsPdu::clearOptionPresent(DtVistrelOption option) {
  long byte;
  unsigned char mask;
  if (presenceBit(option, &byte, &mask)) setByteAt(byte, static_cast<unsigned char>(byteAt(byte) & ~mask));
}

// ---- field helpers: a field not wholly within the PDU is neither written
// nor marked present, and reads as zero.

void DtOptionsPdu::setByteOption(DtVistrelOption option, long offset, unsigned char v) {
  if (!holds(offset, 1)) return;
  setByteAt(offset, v);
  setOptionPresent(option);
}

void DtOptionsPdu::setBool(DtVistrelOption option, long offset, bool v) { setByteOption(option, offset, v ? 1 : 0); }

bool DtOptionsPdu::boolAt(long offset) const { return byteAt(offset) != 0; }

void DtOptionsPdu::setF64(DtVistrelOption option, long offset, double v) {
  if (!holds(offset, 8)) return;
  setNetField<DtNetFloat64>(offset, v);
  setOptionPresent(option);
}

double DtOptionsPdu::f64At(long offset) const { return netField<DtNetFloat64>(offset); }

void DtOptionsPdu::setF32(DtVistrelOption option, long offset, float v) {
  if (!holds(offset, 4)) return;
  setNetField<DtNetFloat32>(offset, v);
  setOptionPresent(option);
}

float DtOptionsPdu::f32At(long offset) const { return netField<DtNetFloat32>(offset); }

void DtOptionsPdu::setU32(DtVistrelOption option, long offset, unsigned int v) {
  if (!holds(offset, 4)) return;
  setNetField<DtNetU32>(offset, v);
  setOptionPresent(option);
}

unsigned int DtOptionsPdu::u32At(long offset) const { return netField<DtNetU32>(offset); }

void DtOptionsPdu::setText(DtVistrelOption option, long offset, int width, const DtString& v) {
  if (!holds(offset, width)) return;
  std::vector<char> field(static_cast<size_t>(width), 0);
  size_t n = std::min(static_cast<size_t>(v.length()), field.size());
  std::memcpy(field.data(), v.c_str(), n);
  writeBytes(offset, field.data(), width);
  setOptionPresent(option);
}

DtString DtOptionsPdu::textAt(long offset, int width) const {
  if (!holds(offset, width)) return DtString();
  std::vector<char> field(static_cast<size_t>(width), 0);
  readBytes(offset, field.data(), width);
  size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  return DtString(field.data(), n);
}

void DtOptionsPdu::setFlag(DtVistrelOption option, bool v) {
  if (v) setOptionPresent(option);
  else clearOptionPresent(option);
}

// ---- options

void DtOptionsPdu::setOverlayOption(DtOverlayOption v) { setU32(DtVistrelOverlay, 120, static_cast<unsigned int>(v)); }
DtOverlayOption DtOptionsPdu::overlayOption() const { return static_cast<DtOverlayOption>(u32At(120)); }
void DtOptionsPdu::setLocatorRange(double v) { setF64(DtVistrelLocatorRange, 40, v); }
double DtOptionsPdu::locatorRange() const { return f64At(40); }
void DtOptionsPdu::setSmoothing(DtSmoothingOption v) { setU32(DtVistrelSmoothing, 124, static_cast<unsigned int>(v)); }
DtSmoothingOption DtOptionsPdu::smoothing() const { return static_cast<DtSmoothingOption>(u32At(124)); }
void DtOptionsPdu::setSmoothingPeriod(double v) { setF64(DtVistrelSmoothingPeriod, 48, v); }
double DtOptionsPdu::smoothingPeriod() const { return f64At(48); }
void DtOptionsPdu::setSound(bool v) { setBool(DtVistrelSound, 136, v); }
bool DtOptionsPdu::sound() const { return boolAt(136); }
void DtOptionsPdu::setEntityLabels(bool v) { setBool(DtVistrelEntityLabels, 137, v); }
bool DtOptionsPdu::entityLabels() const { return boolAt(137); }
void DtOptionsPdu::setTrailingEffects(bool v) { setBool(DtVistrelTrailingEffects, 138, v); }
bool DtOptionsPdu::trailingEffects() const { return boolAt(138); }
void DtOptionsPdu::setTrajectoryHistory(bool v) { setBool(DtVistrelTrajectoryHistory, 139, v); }
bool DtOptionsPdu::trajectoryHistory() const { return boolAt(139); }
void DtOptionsPdu::setRecording(bool v) { setBool(DtVistrelRecording, 140, v); }
bool DtOptionsPdu::recording() const { return boolAt(140); }
void DtOptionsPdu::setAggregateLevel(int v) { setU32(DtVistrelAggregateLevel, 128, static_cast<unsigned int>(v)); }
int DtOptionsPdu::aggregateLevel() const { return static_cast<int>(u32At(128)); }
void DtOptionsPdu::setAggregateHighestOnly(bool v) { setBool(DtVistrelAggregateHighestOnly, 141, v); }
bool DtOptionsPdu::aggregateHighestOnly() const { return boolAt(141); }
void DtOptionsPdu::setAggregatesAltitudeControlled(bool v) { setBool(DtVistrelAggregatesAltitudeControlled, 142, v); }
bool DtOptionsPdu::aggregatesAltitudeControlled() const { return boolAt(142); }
void DtOptionsPdu::setNestedAggregates(bool v) { setBool(DtVistrelNestedAggregates, 143, v); }
bool DtOptionsPdu::nestedAggregates() const { return boolAt(143); }
void DtOptionsPdu::setNestedEntities(bool v) { setBool(DtVistrelNestedEntities, 144, v); }
bool DtOptionsPdu::nestedEntities() const { return boolAt(144); }
void DtOptionsPdu::setGroundClamping(bool v) { setBool(DtVistrelGroundClamping, 145, v); }
bool DtOptionsPdu::groundClamping() const { return boolAt(145); }
void DtOptionsPdu::setClampRange(double v) { setF64(DtVistrelClampRange, 56, v); }
double DtOptionsPdu::clampRange() const { return f64At(56); }
void DtOptionsPdu::setFollowGround(bool v) { setBool(DtVistrelFollowGround, 146, v); }
bool DtOptionsPdu::followGround() const { return boolAt(146); }
void DtOptionsPdu::setConstrainWithFloor(bool v) { setBool(DtVistrelConstrainWithFloor, 147, v); }
bool DtOptionsPdu::constrainWithFloor() const { return boolAt(147); }
void DtOptionsPdu::setFloor(double v) { setF64(DtVistrelFloor, 64, v); }
double DtOptionsPdu::floor() const { return f64At(64); }
void DtOptionsPdu::setTimeOfDay(double v) { setF64(DtVistrelTimeOfDay, 72, v); }
double DtOptionsPdu::timeOfDay() const { return f64At(72); }
void DtOptionsPdu::setNearClip(double v) { setF64(DtVistrelNearClip, 80, v); }
double DtOptionsPdu::nearClip() const { return f64At(80); }
void DtOptionsPdu::setFarClip(double v) { setF64(DtVistrelFarClip, 88, v); }
double DtOptionsPdu::farClip() const { return f64At(88); }
void DtOptionsPdu::setFov(double v) { setF64(DtVistrelFov, 96, v); }
double DtOptionsPdu::fov() const { return f64At(96); }
void DtOptionsPdu::setFog(bool v) { setBool(DtVistrelFog, 148, v); }
bool DtOptionsPdu::fog() const { return boolAt(148); }
void DtOptionsPdu::setNearFog(double v) { setF64(DtVistrelNearFog, 104, v); }
double DtOptionsPdu::nearFog() const { return f64At(104); }
void DtOptionsPdu::setFarFog(double v) { setF64(DtVistrelFarFog, 112, v); }
double DtOptionsPdu::farFog() const { return f64At(112); }
void DtOptionsPdu::setTexture(bool v) { setBool(DtVistrelTexture, 149, v); }
bool DtOptionsPdu::texture() const { return boolAt(149); }
void DtOptionsPdu::setDatabaseToLoad(const DtString& v) { setText(DtVistrelDatabaseToLoad, 152, 256, v); }
DtString DtOptionsPdu::databaseToLoad() const { return textAt(152, 256); }
void DtOptionsPdu::setStepsize(float v) { setF32(DtVistrelStepsize, 476, v); }
float DtOptionsPdu::stepsize() const { return f32At(476); }
void DtOptionsPdu::setTurnrate(float v) { setF32(DtVistrelTurnrate, 472, v); }
float DtOptionsPdu::turnrate() const { return f32At(472); }
void DtOptionsPdu::setDate(const DtString& v) { setText(DtVistrelDate, 408, 64, v); }
DtString DtOptionsPdu::date() const { return textAt(408, 64); }
void DtOptionsPdu::setIncrementStepsize(bool v) { setFlag(DtVistrelIncStepsize, v); }
bool DtOptionsPdu::incrementStepsize() const { return optionPresent(DtVistrelIncStepsize); }
void DtOptionsPdu::setIncrementTurnrate(bool v) { setFlag(DtVistrelIncTurnrate, v); }
bool DtOptionsPdu::incrementTurnrate() const { return optionPresent(DtVistrelIncTurnrate); }
void DtOptionsPdu::setDecrementStepsize(bool v) { setFlag(DtVistrelDecStepsize, v); }
bool DtOptionsPdu::decrementStepsize() const { return optionPresent(DtVistrelDecStepsize); }
void DtOptionsPdu::setDecrementTurnrate(bool v) { setFlag(DtVistrelDecTurnrate, v); }
bool DtOptionsPdu::decrementTurnrate() const { return optionPresent(DtVistrelDecTurnrate); }
void DtOptionsPdu::setXr(bool v) { setBool(DtVistrelXREnabled, 134, v); }
bool DtOptionsPdu::xr() const { return boolAt(134); }
void DtOptionsPdu::setHatLabels(bool v) { setBool(DtVistrelHATenabled, 135, v); }
bool DtOptionsPdu::hatLabels() const { return boolAt(135); }
void DtOptionsPdu::setShowNextModelSet(bool v) { setFlag(DtVistrelNextModelSet, v); }
bool DtOptionsPdu::showNextModelSet() const { return optionPresent(DtVistrelNextModelSet); }
void DtOptionsPdu::setShowPrevModelSet(bool v) { setFlag(DtVistrelPrevModelSet, v); }
bool DtOptionsPdu::showPrevModelSet() const { return optionPresent(DtVistrelPrevModelSet); }
void DtOptionsPdu::setCurrentModelSet(const DtString& v) { setText(DtVistrelSetCurrentModelSet, 480, 32, v); }
DtString DtOptionsPdu::currentModelSet() const { return textAt(480, 32); }
void DtOptionsPdu::setShowPrevTextureSet(bool v) { setFlag(DtVistrelPrevTextureSet, v); }
bool DtOptionsPdu::showPrevTextureSet() const { return optionPresent(DtVistrelPrevTextureSet); }
void DtOptionsPdu::setShowNextTextureSet(bool v) { setFlag(DtVistrelNextTextureSet, v); }
bool DtOptionsPdu::showNextTextureSet() const { return optionPresent(DtVistrelNextTextureSet); }
void DtOptionsPdu::setCurrentTextureSet(const DtString& v) { setText(DtVistrelSetCurrentTextureSet, 512, 32, v); }
DtString DtOptionsPdu::currentTextureSet() const { return textAt(512, 32); }
void DtOptionsPdu::setTerrainScale(double v) { setF32(DtVistrelTerrainScale, 544, static_cast<float>(v)); }
double DtOptionsPdu::terrainScale() const { return f32At(544); }
void DtOptionsPdu::setObjectScale(double v) { setF32(DtVistrelObjectScale, 548, static_cast<float>(v)); }
double DtOptionsPdu::objectScale() const { return f32At(548); }
void DtOptionsPdu::setClouds(bool v) { setBool(DtVistrelClouds, 553, v); }
bool DtOptionsPdu::clouds() const { return boolAt(553); }
void DtOptionsPdu::setSkyDome(bool v) { setBool(DtVistrelSkyDome, 552, v); }
bool DtOptionsPdu::skyDome() const { return boolAt(552); }
void DtOptionsPdu::setExit(bool v) { setFlag(DtVistrelExit, v); }
bool DtOptionsPdu::exit() const { return optionPresent(DtVistrelExit); }
void DtOptionsPdu::setMirroring(bool v) { setBool(DtVistrelMirroring, 554, v); }
bool DtOptionsPdu::mirroring() const { return boolAt(554); }
void DtOptionsPdu::setMirrorMessageEveryFrame(bool v) { setBool(DtVistrelMirrorMessageEveryFrame, 555, v); }
bool DtOptionsPdu::mirrorMessageEveryFrame() const { return boolAt(555); }
void DtOptionsPdu::setBroadcasting(bool v) { setBool(DtVistrelBroadcasting, 556, v); }
bool DtOptionsPdu::broadcasting() const { return boolAt(556); }
void DtOptionsPdu::setClusteringLabels(bool v) { setBool(DtVistrelClusteringLabels, 557, v); }
bool DtOptionsPdu::clusteringLabels() const { return boolAt(557); }
void DtOptionsPdu::setTacticalGraphicsLabels(bool v) { setBool(DtVistrelTacticalGraphicsLabels, 558, v); }
bool DtOptionsPdu::tacticalGraphicsLabels() const { return boolAt(558); }
void DtOptionsPdu::setTacticalGraphics(bool v) { setBool(DtVistrelTacticalGraphics, 559, v); }
bool DtOptionsPdu::tacticalGraphics() const { return boolAt(559); }
void DtOptionsPdu::setShowAggregates(bool v) { setBool(DtVistrelShowAggregates, 560, v); }
bool DtOptionsPdu::showAggregates() const { return boolAt(560); }
void DtOptionsPdu::setShowEmitters(bool v) { setBool(DtVistrelShowEmitters, 561, v); }
bool DtOptionsPdu::showEmitters() const { return boolAt(561); }
void DtOptionsPdu::setVideoCaptureCommand(DtVistrelControlVideoCaptureCommand v) {
  setByteOption(DtVistrelVideoCaptureCommand, 562, static_cast<unsigned char>(v));
}
DtOptionsPdu::DtVistrelControlVideoCaptureCommand DtOptionsPdu::videoCaptureCommand() const {
  return static_cast<DtVistrelControlVideoCaptureCommand>(byteAt(562));
}
void DtOptionsPdu::setVideoCaptureFilename(const DtString& v) { setText(DtVistrelVideoCaptureFilename, 568, 256, v); }
DtString DtOptionsPdu::videoCaptureFilename() const { return textAt(568, 256); }
void DtOptionsPdu::setVideoCaptureDirectory(const DtString& v) { setText(DtVistrelVideoCaptureDirectory, 824, 256, v); }
DtString DtOptionsPdu::videoCaptureDirectory() const { return textAt(824, 256); }
void DtOptionsPdu::setVideoCaptureFilenameBase(const DtString& v) {
  setText(DtVistrelVideoCaptureFilenameBase, 1080, 64, v);
}
DtString DtOptionsPdu::videoCaptureFilenameBase() const { return textAt(1080, 64); }
void DtOptionsPdu::setVideoCaptureRecordInsets(bool v) { setBool(DtVistrelVideoCaptureRecordInsets, 563, v); }
bool DtOptionsPdu::videoCaptureRecordInsets() const { return boolAt(563); }
void DtOptionsPdu::setVideoCaptureFramesPerSecond(int v) {
  if (!holds(564, 2)) return;
  setNetField<DtNetU16>(564, static_cast<unsigned short>(static_cast<unsigned int>(v) & 0xffffu));
  setOptionPresent(DtVistrelVideoCaptureFramesPerSecond);
}
int DtOptionsPdu::videoCaptureFramesPerSecond() const { return static_cast<unsigned short>(netField<DtNetU16>(564)); }
void DtOptionsPdu::setConstrainToAll(bool v) { setBool(DtVistrelConstrainToAll, 1152, v); }
bool DtOptionsPdu::constrainedToAll() const { return boolAt(1152); }
void DtOptionsPdu::setBlockedDistance(double v) { setF64(DtVistrelBlockedDistance, 1144, v); }
double DtOptionsPdu::blockedDistance() const { return f64At(1144); }
void DtOptionsPdu::setUseNearClipForBlockedDistance(bool v) { setBool(DtVistrelUseNearClipForBlockedDistance, 1153, v); }
bool DtOptionsPdu::useNearClipForBlockedDistance() const { return boolAt(1153); }

// The feature fields lie behind the second presence block, so an older PDU
// of 1154 bytes or less has none of them: its setters write nothing.
void DtOptionsPdu::setFeatureFilename(const DtString& v) { setText(DtVistrelFeatureFilename, 1162, 256, v); }
DtString DtOptionsPdu::featureFilename() const { return textAt(1162, 256); }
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
  if (length() > kFirstBlockEnd) {
    readBytes(kPresence2, bits, 8);
    DtDumpHexBytes("Options Bitfield2:", bits, 8);
  }

  auto has = [this](int o) { return optionPresent(static_cast<DtVistrelOption>(o)); };
  auto boolLine = [&](int o, const char* label, bool v) {
    if (has(o)) DtDumpBoolean(label, v);
  };
  auto floatLine = [&](int o, const char* label, double v) {
    if (has(o)) DtDumpFloat(label, v);
  };
  auto stringLine = [&](int o, const char* label, const DtString& v) {
    if (has(o)) DtDumpString(label, v.c_str());
  };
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
    int c = static_cast<int>(featureCommand());
    DtInfo << "Feature Command: ";
    if (c == DtVistrelFeatureLoad) DtInfo << "Load Features\n";
    else if (c == DtVistrelFeatureClear) DtInfo << "Clear Features\n";
  }
}

// ---- text form

const char* DtOptionsPdu::string() const {
  static const char digits[] = "0123456789abcdef";
  std::string& text = textBuffer();
  text.clear();
  text.reserve(static_cast<size_t>(length()) * 2);
  for (int i = 0; i < length(); ++i) {
    unsigned char b = byteAt(i);
    text += digits[b >> 4];
    text += digits[b & 0xf];
  }
  return text.c_str();
}

void DtOptionsPdu::setFromString(const char* text) {
  size_t n = text ? std::strlen(text) / 2 : 0;
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    char pair[3] = {text[2 * i], text[2 * i + 1], 0};
    bytes[i] = static_cast<unsigned char>(std::strtol(pair, nullptr, 16) & 0xff);
  }
  // Bind only to bytes whose header is whole and whose length claim they
  // meet; anything else would have this PDU describe bytes it lacks.
  unsigned claimed = n >= 10 ? (static_cast<unsigned>(bytes[8]) << 8) | bytes[9] : 0;
  if (n < static_cast<size_t>(kHeaderLength) || claimed > n) {
    DtWarn("DtOptionsPdu::setFromString: text holds %zu bytes, too few for its header or the %u bytes it "
           "claims; ignored.\n", n, claimed);
    return;
  }
  DtBufferPlaceHolder holder(bytes.data(), static_cast<int>(n));
  DtOptionsPdu decoded(reinterpret_cast<const DtNetViewControlPdu*>(bytes.data()), &holder, nullptr);
  *this = std::move(decoded);
}
