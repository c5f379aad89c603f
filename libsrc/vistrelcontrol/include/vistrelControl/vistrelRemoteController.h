// Steers one remote viewer: every operation builds one control PDU, fills the
// fields it was given, sets the ignore mask so that the viewer uses exactly
// those, and sends it to the target viewer stamped with this controller's id.
// The viewer's status reports come back through the connection's kind-202
// callback while the application drains the connection.
#pragma once
#include <qv/dtString.h>
#include <qv/entityIdentifier.h>
#include <qv/globalObjectDesignatorList.h>
#include <qv/vector.h>
#include <qv/viewerCommand.h>
#include <qv/viewerOptions.h>
#include <vistrelControl/customRemoteControlSender.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtExerciseConn;
class DtInetAddr;
class DtInetSocket;

class DtVistrelRemoteController {
public:
  // The same values as DtMoveVCPdu::Direction.
  enum Direction { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, FORWARDS = 4, BACKWARDS = 5 };

  // Called with every control PDU received for the viewer it was registered
  // for; the PDU is valid during the call only.
  typedef void (*ViewModeChangeCallback)(const DtVistrelControlPdu& pdu, void* userData);

  // One registered callback: the viewer filter, the callback, its user data.
  struct CbStruct {
    CbStruct(const DtEntityIdentifier& id, ViewModeChangeCallback cb, void* data)
        : viewerId(id), callback(cb), userData(data) {}
    DtEntityIdentifier viewerId;
    ViewModeChangeCallback callback;
    void* userData;
  };

  // A callback registered for this viewer id receives the PDUs of every viewer.
  static const DtEntityIdentifier SEND_TO_ALL;

  // Sends through the application's sender only (null: sends nowhere). The
  // sender is not owned.
  DtVistrelRemoteController(DtCustomRemoteControlSender* sender, const DtEntityIdentifier& target);
  // Sends and receives through the given connection, which stays the caller's.
  DtVistrelRemoteController(DtExerciseConn* conn, const DtEntityIdentifier& target);
  // The three below make a connection of their own from the arguments, as
  // the connection's constructors take them, and delete it at the end. Its
  // status is not checked.
  DtVistrelRemoteController(int port, int exerciseId, int siteId, int applicationNumber,
                            const DtEntityIdentifier& target);
  DtVistrelRemoteController(int port, const DtInetAddr& destination, int exerciseId, int siteId,
                            int applicationNumber, const DtEntityIdentifier& target);
  DtVistrelRemoteController(DtInetSocket* socket, int exerciseId, int siteId, int applicationNumber,
                            const DtEntityIdentifier& target);
  virtual ~DtVistrelRemoteController();

  DtVistrelRemoteController(const DtVistrelRemoteController&) = delete;
  DtVistrelRemoteController& operator=(const DtVistrelRemoteController&) = delete;

  // The viewer every PDU is addressed to.
  virtual void setTargetVistrelId(const DtEntityIdentifier& id);
  virtual const DtEntityIdentifier& targetVistrelId() const;
  // Stamped as sender into every PDU; 0:0:0 until set.
  virtual void setControllerId(const DtEntityIdentifier& id);
  virtual const DtEntityIdentifier& controllerId() const;

  // Appends a callback for the PDUs of viewerId (SEND_TO_ALL: of every
  // viewer). Duplicates are allowed and each is called. Both operations may
  // be called from inside a callback: a record added then is called from the
  // next PDU on, a record removed then is not called again.
  virtual void addViewModeChangeCallback(ViewModeChangeCallback cb, void* userData,
                                         const DtEntityIdentifier& viewerId);
  // Removes every record with this callback, user data and viewer id.
  virtual void removeViewModeChangeCallback(ViewModeChangeCallback cb, void* userData,
                                            const DtEntityIdentifier& viewerId);

  // Asks the target viewer for its current mode; the id has no effect.
  virtual void requestCurrentViewMode(const DtEntityIdentifier& id) const;

  // Modeless operations: the entities the viewer works on, whatever its mode.
  virtual void setPrimary(const DtEntityIdentifier& primary) const;
  virtual void setSecondary(const DtEntityIdentifier& secondary) const;
  virtual void setPrimarySecondary(const DtEntityIdentifier& primary, const DtEntityIdentifier& secondary) const;
  // Replaces the viewer's entity set with the list.
  virtual void setGroup(const DtGlobalObjectDesignatorList& list) const;
  virtual void addToGroup(const DtGlobalObjectDesignatorList& list) const;
  virtual void removeFromGroup(const DtGlobalObjectDesignatorList& list) const;

  // Eyepoint moves.
  virtual void reset() const;
  virtual void moveEyepoint(Direction direction) const;
  virtual void turnEyepoint(Direction direction) const;
  virtual void setStepsize(float stepsize) const;
  virtual void setTurnrate(float turnrate) const;
  virtual void increaseStepsize() const;
  virtual void increaseTurnrate() const;
  virtual void decreaseStepsize() const;
  virtual void decreaseTurnrate() const;

  // In set and the mode operations a null pointer means "not given": the
  // field stays zero and the viewer is told to ignore it.
  // A move PDU with the position and orientation given; nothing when neither is.
  virtual void set(const DtVector64* position, const DtTaitBryan* orientation) const;
  // Switches to a mode with no parameters, then set(position, orientation).
  // The turret mode and commands without a mode are refused with a dump line.
  virtual void setMode(DtViewerCommand mode, const DtVector64* position, const DtTaitBryan* orientation) const;
  virtual void setAbsoluteMode(const DtVector64* location, const DtTaitBryan* orientation) const;
  virtual void setCompassMode(const DtEntityIdentifier* attach, const float* radius, const float* bodyHeading,
                              const float* pitch) const;
  virtual void setMimicMode(const DtEntityIdentifier* attach, const DtVector64* offset) const;
  virtual void setTurretMode(const DtEntityIdentifier* attach, const DtVector64* offset) const;
  virtual void setOrbitMode(const DtEntityIdentifier* attach, const float* radius, const float* heading,
                            const float* pitch, const float* azimuthRate) const;
  virtual void setPivotMode(const DtVector64* pivotPoint, const float* radius, const float* bodyHeading,
                            const float* pitch) const;
  virtual void setTetherMode(const DtEntityIdentifier* attach, const DtVector64* topoUpOffset,
                             const DtTaitBryan* orientation) const;
  virtual void setTrackMode(const DtEntityIdentifier* track, const DtVector64* location) const;
  virtual void setMimicTrackMode(const DtEntityIdentifier* attach, const DtEntityIdentifier* track,
                                 const DtVector64* offset) const;
  virtual void setTetherTrackMode(const DtEntityIdentifier* attach, const DtEntityIdentifier* track,
                                  const DtVector64* offset) const;
  // With a list, the list replaces the viewer's group.
  virtual void setGroupMode(const DtGlobalObjectDesignatorList* list, const float* radialOffset,
                            const float* headingOffset, const float* pitchOffset) const;
  virtual void setWideGroupMode(const DtGlobalObjectDesignatorList* list, const float* radialOffset,
                                const float* headingOffset, const float* pitchOffset) const;

  // Option senders: one options PDU each.
  virtual void setOverlayEnabled(bool on) const;
  virtual void setSmoothing(DtSmoothingOption smoothing) const;
  virtual void setSmoothingPeriod(double seconds) const;
  virtual void setSoundEnabled(bool on) const;
  virtual void setEntityLabelsEnabled(bool on) const;
  virtual void setTrailingEffectsEnabled(bool on) const;
  virtual void setTrajectoryHistoriesEnabled(bool on) const;
  virtual void setAggregateLevel(int level) const;
  virtual void setAggregateHighestOnly(bool on) const;
  virtual void setGroundClampingEnabled(bool on) const;
  virtual void setGroundClampRange(double range) const;
  virtual void setTimeOfDay(double time) const;
  virtual void setNearClippingPlane(double distance) const;
  virtual void setFarClippingPlane(double distance) const;
  virtual void setVerticalFieldOfView(double fov) const;
  virtual void setFogEnabled(bool on) const;
  virtual void setDatabaseToLoad(const DtString& database) const;
  virtual void setDate(const DtString& date) const;
  virtual void exit();
  virtual void setClouds(bool on);
  virtual void setSkyDome(bool on);
  virtual void setMirrorMessageEveryFrame(bool on);
  virtual void setMirroring(bool on);
  virtual void setBroadcasting(bool on);
  virtual void setClusteringLabels(bool on);
  virtual void setTacticalGraphicsLabels(bool on);
  virtual void setShowAggregates(bool on);
  virtual void setShowEmitters(bool on);
  virtual void setXr(bool on);
  virtual void setHatLabels(bool on);
  virtual void setCurrentModelSet(const DtString& name);
  virtual void setNextModelSet();
  virtual void setPrevModelSet();
  virtual void setCurrentTextureSet(const DtString& name);
  virtual void setNextTextureSet();
  virtual void setPrevTextureSet();
  virtual void setTerrainScale(double scale);
  virtual void setObjectScale(double scale);
  virtual void startVideoRecording();
  virtual void startVideoRecording(const DtString& filename);
  virtual void stopVideoRecording();
  virtual void pauseVideoRecording();
  virtual void unpauseVideoRecording();
  virtual void setVideoCaptureRecordInsets(bool on);
  virtual void setVideoCaptureFramesPerSecond(int fps);
  virtual void setVideoCaptureFilenameBase(const DtString& base);
  virtual void setVideoCaptureDirectory(const DtString& directory);
  virtual void setConstrainWithFloor(bool on);
  virtual void setFloor(double floor);
  virtual void setConstrainViewToAll(bool on);
  virtual void setBlockedDistance(double distance);
  virtual void setUseNearClipForBlockedDistance(bool on);
  virtual void loadFeatures(const DtString& filename);
  virtual void clearFeatures();

  // On by default: PDUs whose sender id is controllerId() are dropped.
  virtual void setIgnoreCommandsSentFromUs(bool ignore);

  // Sends any control PDU to the target viewer: stamps the target and
  // controller ids, sends through the connection, then through the custom
  // sender, and puts the PDU's own ids back. Failures are not reported.
  virtual void send(const DtVistrelControlPdu& pdu) const;

  // Hands a received PDU to the matching callbacks, in the order they were
  // added, unless it is one of our own commands.
  virtual void processVistrelControl(DtVistrelControlPdu* pdu) const;

  // A group PDU with the group command given (0 group, 1 wide group).
  virtual void sendGroupPdu(const DtGlobalObjectDesignatorList* list, const float* radialOffset,
                            const float* headingOffset, const float* pitchOffset, int groupCmd) const;

  // The kind-202 callback registered on the connection; userData is the
  // controller.
  static void processVistrelControlCb(DtVistrelControlPdu* pdu, void* userData);

  // The connection sent and received through (null with a custom sender),
  // so that an application can drain one the controller made itself.
  DtExerciseConn* exerciseConn() const { return conn_; }

protected:
  struct CbList;

  DtEntityIdentifier controllerId_;
  DtEntityIdentifier targetVistrelId_;
  CbList* callbacks_;
  DtExerciseConn* conn_;
  DtCustomRemoteControlSender* customSender_;
  bool ownsConn_;
  bool ignoreOwnCommands_;

private:
  void init(const DtEntityIdentifier& target);
  void registerWithConn();
};
