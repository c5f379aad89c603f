// State repositories: the binding-independent state of a published or
// reflected object. Each binding encodes and decodes them its own way.
#pragma once
#include <qv/articulatedPart.h>
#include <qv/dtString.h>
#include <qv/entityIdentifier.h>
#include <qv/entityType.h>
#include <qv/matrix.h>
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
};

typedef DtEntityStateRepository* (*DtEntityStateRepCreator)();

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
