// Options PDU (viewer command 11): any subset of the viewer's numbered
// options. Each option has a presence bit and, most of them, a value field at
// a fixed offset; the viewer applies only the options whose bit is set.
#pragma once
#include <qv/dtString.h>
#include <qv/viewerOptions.h>
#include <vistrelControl/vistrelControlPdu.h>

// Option numbers. 28 on are named by constants of DtOptionsPdu; the fixed
// underlying type lets them, and any received number, be held here.
enum DtVistrelOption : int {
  // An option's number selects its presence bit, so the numbers are part of the wire format.
  // Renumbering one would make other programs read the bit as a different option.
  DtVistrelOverlay = 0,
  DtVistrelLocatorRange = 1,
  DtVistrelSmoothing = 2,
  DtVistrelSmoothingPeriod = 3,
  DtVistrelSound = 4,
  DtVistrelEntityLabels = 5,
  DtVistrelTrailingEffects = 6,
  DtVistrelTrajectoryHistory = 7,
  DtVistrelRecording = 8,
  DtVistrelAggregateLevel = 9,
  DtVistrelAggregateHighestOnly = 10,
  DtVistrelAggregatesAltitudeControlled = 11,
  DtVistrelNestedAggregates = 12,
  DtVistrelNestedEntities = 13,
  DtVistrelGroundClamping = 14,
  DtVistrelClampRange = 15,
  DtVistrelFollowGround = 16,
  DtVistrelConstrainWithFloor = 17,
  DtVistrelFloor = 18,
  DtVistrelTimeOfDay = 19,
  DtVistrelNearClip = 20,
  DtVistrelFarClip = 21,
  DtVistrelFov = 22,
  DtVistrelFog = 23,
  DtVistrelNearFog = 24,
  DtVistrelFarFog = 25,
  DtVistrelTexture = 26,
  DtVistrelDatabaseToLoad = 27
};

// Adds no data members: each option lives in the packet bytes of the base class. The public
// setters and getters are thin wrappers that pair an option number with a byte offset, and the
// private helpers do the work for each field type. The value getters do not look at the presence
// bit, so a receiver must ask optionPresent first to tell an absent option from one that was sent
// as zero, false or empty.
class DtOptionsPdu : public DtVistrelControlPdu {
public:
  // Stored as one byte each.
  enum DtVistrelControlVideoCaptureCommand : int {
    DtVistrelVideoCaptureStop = 0,
    DtVistrelVideoCapturePause = 1,
    DtVistrelVideoCaptureUnpause = 2,
    DtVistrelVideoCaptureRecord = 3
  };
  // The fixed underlying type lets the enum hold any byte value, so code that switches on a
  // command must allow for numbers with no name here.
  enum DtVistrelControlFeatureCommand : int { DtVistrelFeatureLoad = 0, DtVistrelFeatureClear = 1 };

  static constexpr DtVistrelOption DtVistrelStepsize = static_cast<DtVistrelOption>(28);
  static constexpr DtVistrelOption DtVistrelTurnrate = static_cast<DtVistrelOption>(29);
  static constexpr DtVistrelOption DtVistrelDate = static_cast<DtVistrelOption>(30);
  static constexpr DtVistrelOption DtVistrelIncStepsize = static_cast<DtVistrelOption>(31);
  static constexpr DtVistrelOption DtVistrelIncTurnrate = static_cast<DtVistrelOption>(32);
  static constexpr DtVistrelOption DtVistrelDecStepsize = static_cast<DtVistrelOption>(33);
  static constexpr DtVistrelOption DtVistrelDecTurnrate = static_cast<DtVistrelOption>(34);
  static constexpr DtVistrelOption DtVistrelXREnabled = static_cast<DtVistrelOption>(35);
  static constexpr DtVistrelOption DtVistrelHATenabled = static_cast<DtVistrelOption>(36);
  static constexpr DtVistrelOption DtVistrelNextModelSet = static_cast<DtVistrelOption>(37);
  static constexpr DtVistrelOption DtVistrelPrevModelSet = static_cast<DtVistrelOption>(38);
  static constexpr DtVistrelOption DtVistrelSetCurrentModelSet = static_cast<DtVistrelOption>(39);
  static constexpr DtVistrelOption DtVistrelPrevTextureSet = static_cast<DtVistrelOption>(40);
  static constexpr DtVistrelOption DtVistrelNextTextureSet = static_cast<DtVistrelOption>(41);
  static constexpr DtVistrelOption DtVistrelSetCurrentTextureSet = static_cast<DtVistrelOption>(42);
  static constexpr DtVistrelOption DtVistrelTerrainScale = static_cast<DtVistrelOption>(43);
  static constexpr DtVistrelOption DtVistrelObjectScale = static_cast<DtVistrelOption>(44);
  static constexpr DtVistrelOption DtVistrelClouds = static_cast<DtVistrelOption>(45);
  static constexpr DtVistrelOption DtVistrelSkyDome = static_cast<DtVistrelOption>(46);
  static constexpr DtVistrelOption DtVistrelExit = static_cast<DtVistrelOption>(47);
  static constexpr DtVistrelOption DtVistrelMirroring = static_cast<DtVistrelOption>(48);
  // 49 is shared: mirror-message-every-frame and broadcasting use one bit.
  static constexpr DtVistrelOption DtVistrelMirrorMessageEveryFrame = static_cast<DtVistrelOption>(49);
  // Clearing this option also withdraws mirror-message-every-frame, and setting either one makes
  // both report as present. Their values still have separate bytes, 555 and 556.
  static constexpr DtVistrelOption DtVistrelBroadcasting = static_cast<DtVistrelOption>(49);
  static constexpr DtVistrelOption DtVistrelClusteringLabels = static_cast<DtVistrelOption>(50);
  static constexpr DtVistrelOption DtVistrelTacticalGraphicsLabels = static_cast<DtVistrelOption>(51);
  static constexpr DtVistrelOption DtVistrelTacticalGraphics = static_cast<DtVistrelOption>(52);
  static constexpr DtVistrelOption DtVistrelShowAggregates = static_cast<DtVistrelOption>(53);
  static constexpr DtVistrelOption DtVistrelShowEmitters = static_cast<DtVistrelOption>(54);
  static constexpr DtVistrelOption DtVistrelVideoCaptureCommand = static_cast<DtVistrelOption>(55);
  static constexpr DtVistrelOption DtVistrelVideoCaptureFilename = static_cast<DtVistrelOption>(56);
  static constexpr DtVistrelOption DtVistrelVideoCaptureDirectory = static_cast<DtVistrelOption>(57);
  static constexpr DtVistrelOption DtVistrelVideoCaptureFilenameBase = static_cast<DtVistrelOption>(58);
  static constexpr DtVistrelOption DtVistrelVideoCaptureRecordInsets = static_cast<DtVistrelOption>(59);
  static constexpr DtVistrelOption DtVistrelVideoCaptureFramesPerSecond = static_cast<DtVistrelOption>(60);
  static constexpr DtVistrelOption DtVistrelConstrainToAll = static_cast<DtVistrelOption>(61);
  static constexpr DtVistrelOption DtVistrelBlockedDistance = static_cast<DtVistrelOption>(62);
  static constexpr DtVistrelOption DtVistrelUseNearClipForBlockedDistance = static_cast<DtVistrelOption>(63);
  // From 64 on, the presence bits are in a second block at byte 1154, because the first block at
  // byte 32 has room for 64 options only.
  static constexpr DtVistrelOption DtVistrelFeatureFilename = static_cast<DtVistrelOption>(64);
  // Number 65 has no constant. This option therefore uses bit 2 of byte 1154, not bit 1.
  static constexpr DtVistrelOption DtVistrelFeatureCommand = static_cast<DtVistrelOption>(66);

  // A new 1419-byte PDU with no option present.
  explicit DtOptionsPdu(DtBufferPlaceHolder* holder = nullptr);
  // Bound to received bytes; length and command are those of the bytes.
  DtOptionsPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  // Both copy operations have to be spelled out, because declaring the move assignment below would
  // otherwise delete them. With no members here, they copy just what the base class copies.
  DtOptionsPdu(const DtOptionsPdu& o) = default;
  DtOptionsPdu& operator=(const DtOptionsPdu& o) = default;
  // No move constructor is declared, so constructing from a temporary goes through the copy
  // constructor; only assignment has a move form.
  DtOptionsPdu& operator=(DtOptionsPdu&& o);
  ~DtOptionsPdu() override;

  void printData() const override;
  // Lowercase hexadecimal of every byte of the packet, header included.
  const char* string() const override;
  // Reads the hexadecimal form back; a text shorter than the header, or than
  // the length its header claims, is rejected and changes nothing.
  void setFromString(const char* text) override;

  // Read straight from the bytes: a receiver asks for every bit.
  bool optionPresent(DtVistrelOption option) const {
    // A negative option number turns into a very large unsigned one, so the single upper-limit
    // test below rejects it too.
    unsigned int o = static_cast<unsigned int>(option);
    // Two blocks of 64 bits give 128 possible numbers. A PDU of 1154 bytes or fewer ends before
    // the second block, so options from 64 on count as absent there instead of being read from
    // beyond its end.
    if (o > 127 || (o >= 64 && length() <= 1154)) return false;
    // Eight options share a byte. Time of day, 19, is in byte 32 + 2 = 34; the feature command,
    // 66, is in byte 1154 + 0.
    long at = o < 64 ? 32 + o / 8 : 1154 + (o - 64) / 8;
    // Bits count from the least significant one: option 19 is bit 3, mask 0x08, and option 66 is
    // bit 2, mask 0x04.
    return ((byteAt(at) >> (o % 8)) & 1u) != 0;
  }
  void setOptionPresent(DtVistrelOption option);
  void clearOptionPresent(DtVistrelOption option);

  // Every setter writes its field, then sets the option's bit. A field that
  // does not lie wholly within the PDU (an older or short PDU) is left
  // alone, bit included, and reads as zero or empty.
  void setOverlayOption(DtOverlayOption v);
  // Start of the three 32-bit fields at 120, 124 and 128, which follow the last double, far fog at
  // 112 to 119.
  DtOverlayOption overlayOption() const { return static_cast<DtOverlayOption>(u32At(120)); }
  void setLocatorRange(double v);
  // The first value field. It starts right after the first presence block, bytes 32 to 39, and the
  // doubles run on from here to byte 119.
  double locatorRange() const { return f64At(40); }
  void setSmoothing(DtSmoothingOption v);
  DtSmoothingOption smoothing() const { return static_cast<DtSmoothingOption>(u32At(124)); }
  void setSmoothingPeriod(double v);
  double smoothingPeriod() const { return f64At(48); }
  void setSound(bool v);
  bool sound() const { return boolAt(136); }
  void setEntityLabels(bool v);
  bool entityLabels() const { return boolAt(137); }
  void setTrailingEffects(bool v);
  bool trailingEffects() const { return boolAt(138); }
  void setTrajectoryHistory(bool v);
  bool trajectoryHistory() const { return boolAt(139); }
  void setRecording(bool v);
  bool recording() const { return boolAt(140); }
  void setAggregateLevel(int v);
  // The field is read as unsigned and cast back to int, so a level of -1 travels as 0xFFFFFFFF and
  // returns as -1.
  int aggregateLevel() const { return static_cast<int>(u32At(128)); }
  void setAggregateHighestOnly(bool v);
  bool aggregateHighestOnly() const { return boolAt(141); }
  void setAggregatesAltitudeControlled(bool v);
  bool aggregatesAltitudeControlled() const { return boolAt(142); }
  void setNestedAggregates(bool v);
  bool nestedAggregates() const { return boolAt(143); }
  void setNestedEntities(bool v);
  bool nestedEntities() const { return boolAt(144); }
  void setGroundClamping(bool v);
  bool groundClamping() const { return boolAt(145); }
  void setClampRange(double v);
  double clampRange() const { return f64At(56); }
  void setFollowGround(bool v);
  bool followGround() const { return boolAt(146); }
  void setConstrainWithFloor(bool v);
  bool constrainWithFloor() const { return boolAt(147); }
  void setFloor(double v);
  double floor() const { return f64At(64); }
  void setTimeOfDay(double v);
  double timeOfDay() const { return f64At(72); }
  void setNearClip(double v);
  double nearClip() const { return f64At(80); }
  void setFarClip(double v);
  double farClip() const { return f64At(88); }
  void setFov(double v);
  double fov() const { return f64At(96); }
  void setFog(bool v);
  bool fog() const { return boolAt(148); }
  void setNearFog(double v);
  double nearFog() const { return f64At(104); }
  void setFarFog(double v);
  double farFog() const { return f64At(112); }
  void setTexture(bool v);
  bool texture() const { return boolAt(149); }
  void setDatabaseToLoad(const DtString& v);
  // The field fills bytes 152 to 407, right up to the date at 408, so it cannot be widened without
  // moving everything behind it.
  DtString databaseToLoad() const { return textAt(152, 256); }
  void setStepsize(float v);
  // Byte order differs from option order here: step size is option 28 at 476, while turn rate is
  // option 29 at 472.
  float stepsize() const { return f32At(476); }
  void setTurnrate(float v);
  float turnrate() const { return f32At(472); }
  void setDate(const DtString& v);
  DtString date() const { return textAt(408, 64); }
  // Flag options: the presence bit is the value.
  void setIncrementStepsize(bool v);
  // There is no value byte to read, so false and absent are the same thing for a flag option.
  bool incrementStepsize() const { return optionPresent(DtVistrelIncStepsize); }
  void setIncrementTurnrate(bool v);
  bool incrementTurnrate() const { return optionPresent(DtVistrelIncTurnrate); }
  void setDecrementStepsize(bool v);
  bool decrementStepsize() const { return optionPresent(DtVistrelDecStepsize); }
  void setDecrementTurnrate(bool v);
  bool decrementTurnrate() const { return optionPresent(DtVistrelDecTurnrate); }
  void setXr(bool v);
  // This byte and the next, 134 and 135, sit in front of the sound byte at 136, although options
  // 35 and 36 are numbered far behind sound.
  bool xr() const { return boolAt(134); }
  void setHatLabels(bool v);
  bool hatLabels() const { return boolAt(135); }
  void setShowNextModelSet(bool v);
  bool showNextModelSet() const { return optionPresent(DtVistrelNextModelSet); }
  void setShowPrevModelSet(bool v);
  bool showPrevModelSet() const { return optionPresent(DtVistrelPrevModelSet); }
  void setCurrentModelSet(const DtString& v);
  DtString currentModelSet() const { return textAt(480, 32); }
  void setShowPrevTextureSet(bool v);
  bool showPrevTextureSet() const { return optionPresent(DtVistrelPrevTextureSet); }
  void setShowNextTextureSet(bool v);
  bool showNextTextureSet() const { return optionPresent(DtVistrelNextTextureSet); }
  void setCurrentTextureSet(const DtString& v);
  DtString currentTextureSet() const { return textAt(512, 32); }
  void setTerrainScale(double v);
  // The field is a 32-bit float although the interface uses double, so a scale of 0.1 reads back
  // as about 0.100000001. Compare with a tolerance, not for equality. The object scale behaves the
  // same way.
  double terrainScale() const { return f32At(544); }
  void setObjectScale(double v);
  double objectScale() const { return f32At(548); }
  void setClouds(bool v);
  bool clouds() const { return boolAt(553); }
  void setSkyDome(bool v);
  // Sky dome is at 552 and clouds at 553, the reverse of their option numbers.
  bool skyDome() const { return boolAt(552); }
  void setExit(bool v);
  // A flag option like the step and turn increments: the bit alone carries the request.
  bool exit() const { return optionPresent(DtVistrelExit); }
  void setMirroring(bool v);
  bool mirroring() const { return boolAt(554); }
  void setMirrorMessageEveryFrame(bool v);
  bool mirrorMessageEveryFrame() const { return boolAt(555); }
  void setBroadcasting(bool v);
  // Because bit 49 is shared, a receiver that finds it set cannot tell which of the two options
  // the sender meant; it has to read both value bytes.
  bool broadcasting() const { return boolAt(556); }
  void setClusteringLabels(bool v);
  bool clusteringLabels() const { return boolAt(557); }
  void setTacticalGraphicsLabels(bool v);
  bool tacticalGraphicsLabels() const { return boolAt(558); }
  void setTacticalGraphics(bool v);
  bool tacticalGraphics() const { return boolAt(559); }
  void setShowAggregates(bool v);
  bool showAggregates() const { return boolAt(560); }
  void setShowEmitters(bool v);
  bool showEmitters() const { return boolAt(561); }
  void setVideoCaptureCommand(DtVistrelControlVideoCaptureCommand v);
  DtVistrelControlVideoCaptureCommand videoCaptureCommand() const;
  void setVideoCaptureFilename(const DtString& v);
  // The three capture texts lie back to back: 568 + 256 = 824 is the directory, 824 + 256 = 1080
  // the base name, and 1080 + 64 = 1144 the blocked distance.
  DtString videoCaptureFilename() const { return textAt(568, 256); }
  void setVideoCaptureDirectory(const DtString& v);
  DtString videoCaptureDirectory() const { return textAt(824, 256); }
  void setVideoCaptureFilenameBase(const DtString& v);
  DtString videoCaptureFilenameBase() const { return textAt(1080, 64); }
  void setVideoCaptureRecordInsets(bool v);
  bool videoCaptureRecordInsets() const { return boolAt(563); }
  // Keeps the low 16 bits.
  void setVideoCaptureFramesPerSecond(int v);
  // The cast keeps the result within 0 to 65535. A rate set as 65566 therefore reads back as 30,
  // and -1 as 65535.
  int videoCaptureFramesPerSecond() const { return static_cast<unsigned short>(netField<DtNetU16>(564)); }
  void setConstrainToAll(bool v);
  bool constrainedToAll() const { return boolAt(1152); }
  void setBlockedDistance(double v);
  // This double and the two bytes at 1152 and 1153 fill the space up to the second presence block
  // at 1154.
  double blockedDistance() const { return f64At(1144); }
  void setUseNearClipForBlockedDistance(bool v);
  bool useNearClipForBlockedDistance() const { return boolAt(1153); }
  void setFeatureFilename(const DtString& v);
  // Starts after the second presence block, bytes 1154 to 1161, and ends at 1417, which leaves one
  // last byte in a 1419-byte PDU.
  DtString featureFilename() const { return textAt(1162, 256); }
  void setFeatureCommand(DtVistrelControlFeatureCommand v);
  DtVistrelControlFeatureCommand featureCommand() const;

private:
  // In these helpers, offset counts from the first byte of the PDU. Nothing ties an option number
  // to its offset, so a setter and its getter must name the same offset, and a change to one needs
  // the same change in the other.
  void setBool(DtVistrelOption option, long offset, bool v);
  // Any nonzero byte counts as true, so a sender that writes something other than 1 is still
  // understood.
  bool boolAt(long offset) const { return byteAt(offset) != 0; }
  void setByteOption(DtVistrelOption option, long offset, unsigned char v);
  void setF64(DtVistrelOption option, long offset, double v);
  // The type given to netField fixes how many bytes are read: 8 here, so f64At(40) covers 40 to 47
  // and the next double can start at 48.
  double f64At(long offset) const { return netField<DtNetFloat64>(offset); }
  void setF32(DtVistrelOption option, long offset, float v);
  float f32At(long offset) const { return netField<DtNetFloat32>(offset); }
  void setU32(DtVistrelOption option, long offset, unsigned int v);
  unsigned int u32At(long offset) const { return netField<DtNetU32>(offset); }
  void setText(DtVistrelOption option, long offset, int width, const DtString& v);
  // The width must match the one the setter uses. The date, 64 wide at 408, ends at 471; a larger
  // width would take in the turn rate at 472.
  DtString textAt(long offset, int width) const;
  // For options without a value field. False has to be expressed by a cleared bit, since the
  // matching getter reads nothing else.
  void setFlag(DtVistrelOption option, bool v);
  // Byte and bit mask of an option's presence bit; false when the PDU has no
  // room for it.
  bool presenceBit(DtVistrelOption option, long* byte, unsigned char* mask) const;
};
