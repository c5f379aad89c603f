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

class DtOptionsPdu : public DtVistrelControlPdu {
public:
  // Stored as one byte each.
  enum DtVistrelControlVideoCaptureCommand : int {
    DtVistrelVideoCaptureStop = 0,
    DtVistrelVideoCapturePause = 1,
    DtVistrelVideoCaptureUnpause = 2,
    DtVistrelVideoCaptureRecord = 3
  };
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
  static constexpr DtVistrelOption DtVistrelFeatureFilename = static_cast<DtVistrelOption>(64);
  static constexpr DtVistrelOption DtVistrelFeatureCommand = static_cast<DtVistrelOption>(66);

  // A new 1419-byte PDU with no option present.
  explicit DtOptionsPdu(DtBufferPlaceHolder* holder = nullptr);
  // Bound to received bytes; length and command are those of the bytes.
  DtOptionsPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  DtOptionsPdu(const DtOptionsPdu& o) = default;
  DtOptionsPdu& operator=(const DtOptionsPdu& o) = default;
  DtOptionsPdu& operator=(DtOptionsPdu&& o);
  ~DtOptionsPdu() override;

  void printData() const override;
  // Lowercase hexadecimal of every byte of the packet, header included.
  const char* string() const override;
  // Reads the hexadecimal form back; a text shorter than the header, or than
  // the length its header claims, is rejected and changes nothing.
  void setFromString(const char* text) override;

  bool optionPresent(DtVistrelOption option) const;
  void setOptionPresent(DtVistrelOption option);
  void clearOptionPresent(DtVistrelOption option);

  // Every setter writes its field, then sets the option's bit. A field that
  // does not lie wholly within the PDU (an older or short PDU) is left
  // alone, bit included, and reads as zero or empty.
  void setOverlayOption(DtOverlayOption v);
  DtOverlayOption overlayOption() const;
  void setLocatorRange(double v);
  double locatorRange() const;
  void setSmoothing(DtSmoothingOption v);
  DtSmoothingOption smoothing() const;
  void setSmoothingPeriod(double v);
  double smoothingPeriod() const;
  void setSound(bool v);
  bool sound() const;
  void setEntityLabels(bool v);
  bool entityLabels() const;
  void setTrailingEffects(bool v);
  bool trailingEffects() const;
  void setTrajectoryHistory(bool v);
  bool trajectoryHistory() const;
  void setRecording(bool v);
  bool recording() const;
  void setAggregateLevel(int v);
  int aggregateLevel() const;
  void setAggregateHighestOnly(bool v);
  bool aggregateHighestOnly() const;
  void setAggregatesAltitudeControlled(bool v);
  bool aggregatesAltitudeControlled() const;
  void setNestedAggregates(bool v);
  bool nestedAggregates() const;
  void setNestedEntities(bool v);
  bool nestedEntities() const;
  void setGroundClamping(bool v);
  bool groundClamping() const;
  void setClampRange(double v);
  double clampRange() const;
  void setFollowGround(bool v);
  bool followGround() const;
  void setConstrainWithFloor(bool v);
  bool constrainWithFloor() const;
  void setFloor(double v);
  double floor() const;
  void setTimeOfDay(double v);
  double timeOfDay() const;
  void setNearClip(double v);
  double nearClip() const;
  void setFarClip(double v);
  double farClip() const;
  void setFov(double v);
  double fov() const;
  void setFog(bool v);
  bool fog() const;
  void setNearFog(double v);
  double nearFog() const;
  void setFarFog(double v);
  double farFog() const;
  void setTexture(bool v);
  bool texture() const;
  void setDatabaseToLoad(const DtString& v);
  DtString databaseToLoad() const;
  void setStepsize(float v);
  float stepsize() const;
  void setTurnrate(float v);
  float turnrate() const;
  void setDate(const DtString& v);
  DtString date() const;
  // Flag options: the presence bit is the value.
  void setIncrementStepsize(bool v);
  bool incrementStepsize() const;
  void setIncrementTurnrate(bool v);
  bool incrementTurnrate() const;
  void setDecrementStepsize(bool v);
  bool decrementStepsize() const;
  void setDecrementTurnrate(bool v);
  bool decrementTurnrate() const;
  void setXr(bool v);
  bool xr() const;
  void setHatLabels(bool v);
  bool hatLabels() const;
  void setShowNextModelSet(bool v);
  bool showNextModelSet() const;
  void setShowPrevModelSet(bool v);
  bool showPrevModelSet() const;
  void setCurrentModelSet(const DtString& v);
  DtString currentModelSet() const;
  void setShowPrevTextureSet(bool v);
  bool showPrevTextureSet() const;
  void setShowNextTextureSet(bool v);
  bool showNextTextureSet() const;
  void setCurrentTextureSet(const DtString& v);
  DtString currentTextureSet() const;
  void setTerrainScale(double v);
  double terrainScale() const;
  void setObjectScale(double v);
  double objectScale() const;
  void setClouds(bool v);
  bool clouds() const;
  void setSkyDome(bool v);
  bool skyDome() const;
  void setExit(bool v);
  bool exit() const;
  void setMirroring(bool v);
  bool mirroring() const;
  void setMirrorMessageEveryFrame(bool v);
  bool mirrorMessageEveryFrame() const;
  void setBroadcasting(bool v);
  bool broadcasting() const;
  void setClusteringLabels(bool v);
  bool clusteringLabels() const;
  void setTacticalGraphicsLabels(bool v);
  bool tacticalGraphicsLabels() const;
  void setTacticalGraphics(bool v);
  bool tacticalGraphics() const;
  void setShowAggregates(bool v);
  bool showAggregates() const;
  void setShowEmitters(bool v);
  bool showEmitters() const;
  void setVideoCaptureCommand(DtVistrelControlVideoCaptureCommand v);
  DtVistrelControlVideoCaptureCommand videoCaptureCommand() const;
  void setVideoCaptureFilename(const DtString& v);
  DtString videoCaptureFilename() const;
  void setVideoCaptureDirectory(const DtString& v);
  DtString videoCaptureDirectory() const;
  void setVideoCaptureFilenameBase(const DtString& v);
  DtString videoCaptureFilenameBase() const;
  void setVideoCaptureRecordInsets(bool v);
  bool videoCaptureRecordInsets() const;
  // Keeps the low 16 bits.
  void setVideoCaptureFramesPerSecond(int v);
  int videoCaptureFramesPerSecond() const;
  void setConstrainToAll(bool v);
  bool constrainedToAll() const;
  void setBlockedDistance(double v);
  double blockedDistance() const;
  void setUseNearClipForBlockedDistance(bool v);
  bool useNearClipForBlockedDistance() const;
  void setFeatureFilename(const DtString& v);
  DtString featureFilename() const;
  void setFeatureCommand(DtVistrelControlFeatureCommand v);
  DtVistrelControlFeatureCommand featureCommand() const;

private:
  void setBool(DtVistrelOption option, long offset, bool v);
  bool boolAt(long offset) const;
  void setByteOption(DtVistrelOption option, long offset, unsigned char v);
  void setF64(DtVistrelOption option, long offset, double v);
  double f64At(long offset) const;
  void setF32(DtVistrelOption option, long offset, float v);
  float f32At(long offset) const;
  void setU32(DtVistrelOption option, long offset, unsigned int v);
  unsigned int u32At(long offset) const;
  void setText(DtVistrelOption option, long offset, int width, const DtString& v);
  DtString textAt(long offset, int width) const;
  void setFlag(DtVistrelOption option, bool v);
  // Byte and bit mask of an option's presence bit; false when the PDU has no
  // room for it.
  bool presenceBit(DtVistrelOption option, long* byte, unsigned char* mask) const;
};
