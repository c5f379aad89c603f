// State repositories: the binding-independent state of a published or
// reflected object. Each binding encodes and decodes them its own way.
#pragma once
#include <qv/articulatedPart.h>
#include <qv/dtString.h>
#include <qv/entityIdentifier.h>
#include <qv/entityType.h>
#include <qv/matrix.h>
#include <qv/qvdUuid.h>
#include <vector>
#include <qv/vector.h>
#include <ostream>

class DtClock;

// Dead-reckoning algorithms (values as DIS numbers them).
// Fixed int type: a received PDU may carry any byte here.
enum DtDeadReckonTypes : int {
  DtDrOther = 0, DtDrStatic = 1, DtDrDrmFPW = 2, DtDrDrmRPW = 3, DtDrDrmRVW = 4, DtDrDrmFVW = 5,
  DtDrDrmFPB = 6, DtDrDrmRPB = 7, DtDrDrmRVB = 8, DtDrDrmFVB = 9
};

// Damage states (two appearance bits).
enum DtDamageState : int { DtDamageNone = 0, DtDamageSlight = 1, DtDamageModerate = 2, DtDamageDestroyed = 3 };

class DtStateRepository {
public:
  virtual ~DtStateRepository() {}
  // A new repository of the same class: a copy of this one when copyState,
  // else a default one. The caller owns it.
  virtual DtStateRepository* clone(bool copyState) const = 0;
  // Labelled dump of the state.
  virtual void printData() const {}
  // The same state written to a stream (nothing unless a class says more).
  virtual void printDataToStream(std::ostream& os) const { (void)os; }
};

// Identity and kinematics of an entity. Location and acceleration are
// geocentric; velocity is geocentric; rotational velocity is in body axes;
// orientation is relative to the geocentric axes.
class DtBaseEntityStateRepository : public DtStateRepository {
public:
  DtBaseEntityStateRepository() {}

  const DtEntityIdentifier& entityId() const { return id_; }
  void setEntityId(const DtEntityIdentifier& v) { id_ = v; }
  const DtEntityType& entityType() const { return type_; }
  void setEntityType(const DtEntityType& v) { type_ = v; }

  const DtVector64& location() const { return location_; }
  void setLocation(const DtVector64& v) { location_ = v; }
  const DtTaitBryan& orientation() const { return orientation_; }
  void setOrientation(const DtTaitBryan& v) { orientation_ = v; }
  const DtVector32& velocity() const { return velocity_; }
  void setVelocity(const DtVector32& v) { velocity_ = v; }
  const DtVector32& acceleration() const { return acceleration_; }
  void setAcceleration(const DtVector32& v) { acceleration_ = v; }
  const DtVector32& rotationalVelocity() const { return rotVelocity_; }
  void setRotationalVelocity(const DtVector32& v) { rotVelocity_ = v; }
  DtDeadReckonTypes algorithm() const { return algorithm_; }
  void setAlgorithm(DtDeadReckonTypes v) { algorithm_ = v; }
  void setAlgorithm(int v) { algorithm_ = static_cast<DtDeadReckonTypes>(v); }

  // Simulation time the kinematic state refers to.
  double timeStamp() const { return time_; }
  void setTimeStamp(double t) { time_ = t; }

  // Location and orientation dt seconds on from this state, by the
  // dead-reckoning algorithm.
  void deadReckon(double dt, DtVector64& location, DtTaitBryan& orientation) const;

  void printData() const override;

private:
  DtEntityIdentifier id_;
  DtEntityType type_;
  DtVector64 location_;
  DtTaitBryan orientation_;
  DtVector32 velocity_, acceleration_, rotVelocity_;
  DtDeadReckonTypes algorithm_ = DtDrDrmFPW;
  double time_ = 0.0;
};

class DtEntityStateRepository;

// Thresholds that decide when a published entity's state has moved far
// enough from what others dead-reckon to be sent again.
class DtThresholder {
public:
  // Rotation threshold, radians (3 degrees).
  static double theDfltRotThresh;
  // The same as a trace: an orientation error larger than the rotation
  // threshold gives a trace of the error matrix below 2*cos(rot) + 1.
  static double theDfltTraceRotThresh;
  // Translation threshold, metres.
  static double theDfltTransThresh;

  DtThresholder();
  double translationThreshold() const { return trans_; }
  void setTranslationThreshold(double v) { trans_ = v; }
  double rotationThreshold() const { return rot_; }
  // Sets the rotation threshold and its trace form.
  void setRotationThreshold(double v);

  // True when the state dead-reckoned from `sent` to time `now` differs from
  // `current` by more than a threshold.
  bool exceeded(const DtBaseEntityStateRepository& sent, const DtBaseEntityStateRepository& current,
                double now) const;
  // True when an articulated parameter differs from what the sent state
  // extrapolates to, or a part or attached store changed.
  bool partsExceeded(const DtEntityStateRepository& sent, const DtEntityStateRepository& current, double now) const;

private:
  double trans_, rot_, traceRot_;
};

class DtEntityStateRepository : public DtBaseEntityStateRepository {
public:
  DtEntityStateRepository() {}
  DtEntityStateRepository(const DtEntityStateRepository& o);
  DtEntityStateRepository& operator=(const DtEntityStateRepository& o);

  DtStateRepository* clone(bool copyState) const override;
  void printData() const override;

  int forceId() const { return force_; }
  void setForceId(int v) { force_ = v; }
  // The type shown to others (DIS alternative entity type).
  const DtEntityType& guise() const { return guise_; }
  void setGuise(const DtEntityType& v) { guise_ = v; }

  const DtString& markingText() const { return marking_; }
  void setMarkingText(const DtString& v) { marking_ = v; }
  int markingCharSet() const { return markingCharSet_; }
  void setMarkingCharSet(int v) { markingCharSet_ = v; }

  // The 32-bit appearance word; the setters below change its bits.
  unsigned int appearance() const { return appearance_; }
  void setAppearance(unsigned int v) { appearance_ = v; }
  int damageState() const { return static_cast<int>((appearance_ >> 3) & 3u); }
  void setDamageState(int v) { setBits(3, 2, static_cast<unsigned>(v)); }
  bool smokePlumePresent() const { return ((appearance_ >> 5) & 1u) != 0; }
  void setSmokePlumePresent(bool v) { setBits(5, 1, v ? 1u : 0u); }
  bool flamesPresent() const { return ((appearance_ >> 15) & 1u) != 0; }
  void setFlamesPresent(bool v) { setBits(15, 1, v ? 1u : 0u); }

  unsigned int capabilities() const { return capabilities_; }
  void setCapabilities(unsigned int v) { capabilities_ = v; }

  DtArticulatedPartList& articulatedPartList() { return artParts_; }
  const DtArticulatedPartList& articulatedPartList() const { return artParts_; }
  DtAttachedPartList& attachedPartList() { return attParts_; }
  const DtAttachedPartList& attachedPartList() const { return attParts_; }

  DtArticulatedPartList& artPartList() { return artParts_; }
  const DtArticulatedPartList& artPartList() const { return artParts_; }
  DtAttachedPartList& attPartList() { return attParts_; }
  const DtAttachedPartList& attPartList() const { return attParts_; }

  // The thresholds this state is published with.
  DtThresholder& thresholder() { return thresholder_; }
  const DtThresholder& thresholder() const { return thresholder_; }

  // Further state of the RPR FOM.
  int infraRedSigRepIndex() const { return irSigIndex_; }
  void setInfraRedSigRepIndex(int v) { irSigIndex_ = v; }
  int acousticSigRepIndex() const { return acousticSigIndex_; }
  void setAcousticSigRepIndex(int v) { acousticSigIndex_ = v; }
  int radarSigRepIndex() const { return radarSigIndex_; }
  void setRadarSigRepIndex(int v) { radarSigIndex_ = v; }
  float measuredSpeed() const { return measuredSpeed_; }
  void setMeasuredSpeed(float v) { measuredSpeed_ = v; }
  int status() const { return status_; }
  void setStatus(int v) { status_ = v; }
  int activity() const { return activity_; }
  void setActivity(int v) { activity_ = v; }
  bool amAsSeenByRemote() const { return asSeenByRemote_; }
  void setAmAsSeenByRemote(bool v) { asSeenByRemote_ = v; }
  int symbolId() const { return symbolId_; }
  void setSymbolId(int v) { symbolId_ = v; }
  const DtString& callsign() const { return callsign_; }
  void setCallsign(const DtString& v) { callsign_ = v; }
  const DtQvdUuid& uniqueId() const { return uniqueId_; }
  void setUniqueId(const DtQvdUuid& v) { uniqueId_ = v; }
  const DtQvdUuid& sourceUnit() const { return sourceUnit_; }
  void setSourceUnit(const DtQvdUuid& v) { sourceUnit_ = v; }
  const std::vector<DtQvdUuid>& embeddedUnitList() const { return embeddedUnits_; }
  void setEmbeddedUnitList(const std::vector<DtQvdUuid>& v) { embeddedUnits_ = v; }

  // The site and host numbers of the entity identifier.
  DtSimulationAddress federateId() const { return entityId().simulationAddress(); }
  void setFederateId(const DtSimulationAddress& a) {
    DtEntityIdentifier id = entityId();
    id.setSimulationAddress(a);
    setEntityId(id);
  }

  // Where the entity is bound: a location or an identifier, held in one
  // place, so reading the other kind gives what that place holds (with a
  // debug note).
  enum PointType { DtPointLocation = 0, DtPointUuid = 1 };
  PointType pointType() const { return pointType_; }
  void setDestinationLocation(const DtVector64& location);
  void setDestinationUuid(const DtQvdUuid& id);
  DtVector64 destinationLocation() const;
  DtQvdUuid destinationUuid() const;

  // Its route: waypoints or an identifier.
  enum PathType { DtPathWaypoints = 0, DtPathUuid = 1 };
  PathType pathType() const { return pathType_; }
  void setRouteWaypoints(const std::vector<DtVector64>& list) {
    pathType_ = DtPathWaypoints;
    waypoints_ = list;
  }
  void setRouteUuid(const DtQvdUuid& id) {
    pathType_ = DtPathUuid;
    routeId_ = id;
  }
  const std::vector<DtVector64>& routeWaypoints() const;
  const DtQvdUuid& routeUuid() const;
  // Each waypoint as "{x, y, z}" with six decimals, joined by separator.
  DtString routeWaypointsToString(const DtString& separator) const;
  // The embedded units' identifiers in their text form, joined by separator.
  DtString embeddedUnitListToString(const DtString& separator) const;

  // The kinematic state as last set, and its relative form.
  const DtVector64& lastSetLocation() const { return location(); }
  const DtVector32& lastSetVelocity() const { return velocity(); }
  const DtVector32& lastSetAcceleration() const { return acceleration(); }
  const DtTaitBryan& lastSetOrientation() const { return orientation(); }
  const DtVector32& lastSetRotationalVelocity() const { return rotationalVelocity(); }
  const DtVector64& lastSetRelativeLocation() const { return relLocation_; }
  void setRelativeLocation(const DtVector64& v) { relLocation_ = v; }
  const DtVector32& lastSetRelativeVelocity() const { return relVelocity_; }
  void setRelativeVelocity(const DtVector32& v) { relVelocity_ = v; }
  const DtVector32& lastSetRelativeAcceleration() const { return relAcceleration_; }
  void setRelativeAcceleration(const DtVector32& v) { relAcceleration_ = v; }
  const DtTaitBryan& lastSetRelativeOrientation() const { return relOrientation_; }
  void setRelativeOrientation(const DtTaitBryan& v) { relOrientation_ = v; }
  const DtVector32& lastSetRelativeRotationalVelocity() const { return relRotVelocity_; }
  void setRelativeRotationalVelocity(const DtVector32& v) { relRotVelocity_ = v; }

  // Clock that stamps articulated part parameters.
  void setClock(const DtClock* clock) { artParts_.setClock(clock); }
  const DtClock* clock() const { return artParts_.clock(); }

private:
  void setBits(int shift, int width, unsigned v) {
    unsigned mask = ((1u << width) - 1u) << shift;
    appearance_ = (appearance_ & ~mask) | ((v << shift) & mask);
  }
  int force_ = 0;
  DtEntityType guise_;
  DtString marking_;
  int markingCharSet_ = 1;
  unsigned int appearance_ = 0;
  unsigned int capabilities_ = 0;
  DtArticulatedPartList artParts_;
  DtAttachedPartList attParts_;
  DtThresholder thresholder_;
  int irSigIndex_ = 0, acousticSigIndex_ = 0, radarSigIndex_ = 0;
  float measuredSpeed_ = 0.0f;
  int status_ = 0, activity_ = 0, symbolId_ = 0;
  bool asSeenByRemote_ = false;
  DtString callsign_;
  DtQvdUuid uniqueId_, sourceUnit_;
  std::vector<DtQvdUuid> embeddedUnits_;
  PointType pointType_ = DtPointLocation;
  unsigned char destination_[24] = {};  // a location's three doubles, or a UUID's 16 bytes
  PathType pathType_ = DtPathWaypoints;
  std::vector<DtVector64> waypoints_;
  DtQvdUuid routeId_;
  DtVector64 relLocation_;
  DtVector32 relVelocity_, relAcceleration_, relRotVelocity_;
  DtTaitBryan relOrientation_;
};

typedef DtEntityStateRepository* (*DtEntityStateRepCreator)();

