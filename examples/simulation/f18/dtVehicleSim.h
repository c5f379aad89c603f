// One simulated aircraft of the fleet: flies a level circle (or a straight
// line) in the topographic frame around the reference point, turns an
// optional turret and gun, and declares itself destroyed when a detonation
// hits it.
#pragma once
#include <dtObjectPublisherContainer.h>
#include <qv/topoView.h>
#if defined(DtHLA)
#include <qvhla/entityPublisher.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/reflectedEntity.h>
#include <qvhla/warfareInteractions.h>
#else
#include <qvdis/exerciseConn.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/reflectedObject.h>
#include <qvdis/warfarePdus.h>
#endif

#if defined(DtHLA1516)
typedef DtFireInteraction DtVehicleFire;
typedef DtDetonationInteraction DtVehicleDetonation;
#else
typedef DtFirePdu DtVehicleFire;
typedef DtDetonationPdu DtVehicleDetonation;
#endif

class DtVehicleSim {
public:
  // refLatitude, refLongitude: the topographic frame's origin, radians.
  DtVehicleSim(double refLatitude, double refLongitude, DtExerciseConn* conn, DtReflectedEntityList* entities,
               const DtEntityIdentifier& id, const DtEntityType& type, const DtString& name,
               const DtString& marking, DtDeadReckonTypes algorithm, bool haveArtParts,
               DtObjectPublisherContainer* publishers, double timeSpacing);
  virtual ~DtVehicleSim();

  // Heading, pitch and roll in degrees; a negative radius turns the other
  // way, 0 flies straight. index (from 1) moves the start forward along the
  // initial direction by index * time spacing seconds of flight.
  virtual void init(const DtVector64& position, double speed, double heading, double radius, double pitch,
                    bool autoRoll, double roll, int index);
  // One step of myDt seconds.
  virtual void simulate();
#if defined(DtHLA1516)
  virtual void fireMunition(const DtString& target);
#else
  virtual void fireMunition(const DtEntityIdentifier& target);
#endif
  // Fires at the nearest other reflected entity, if any.
  virtual void fireMunition();
  virtual void detonateMunition();
  virtual void munitionUpdate();
  // Reacts to the detonation set by setDetonation().
  virtual void reactToDetonation();
  virtual bool checkDetonation();
  virtual void reactToDamage();
  virtual bool isDestroyed() { return destroyed_; }
  virtual double timeDestroyed() { return timeDestroyed_; }
  virtual void toggleEmissions();
  virtual void enableEmissions();
  virtual void disableEmissions();
  virtual void emissionsUpdate();
  virtual void moveArtParts();

  // The detonation the next reaction pass looks at (null: none). Written by
  // the main thread between passes.
  static void setDetonation(const DtVehicleDetonation* detonation) { theDetonation = detonation; }
  static void setLethalDetonationRange(double metres) { theLethalDetonationRange = metres; }
  static void setMunitionFlightTime(double seconds) { theMunitionFlightTime = seconds; }

  static const DtVehicleDetonation* theDetonation;
  // The frame step, seconds; written by the main loop before each pass.
  static double myDt;
  static double theLethalDetonationRange;
  static double theMunitionFlightTime;

  // For tests and the fleet: the published entity and its state.
  DtEntityPublisher* entityPublisher() const { return entityPub_; }
  DtEntityStateRepository* entityState() const { return esr_; }
  const DtTaitBryan& orientation() const { return orientation_; }
  const DtVector64& position() const { return position_; }
  const DtVector32& velocity() const { return velocity_; }
  const DtVector32& acceleration() const { return acceleration_; }
  const DtVector32& angularVelocity() const { return angularVelocity_; }
  float speed() const { return speed_; }
  float turnRate() const { return turnRate_; }
  float gunElevation() const { return gunElevation_; }
  float turretAzimuth() const { return turretAzimuth_; }

private:
  DtVehicleSim(const DtVehicleSim&) = delete;
  DtVehicleSim& operator=(const DtVehicleSim&) = delete;
  double simTime() const { return conn_->clock()->simTime(); }

  DtExerciseConn* conn_;
  DtEntityPublisher* entityPub_;
  DtEmitterSystemPublisher* emitterPub_;
  DtEntityStateRepository* esr_;
  DtTopoView* topoView_;
  DtReflectedEntityList* entities_;
  DtEmitterBeam* beam_;
  DtObjectPublisherContainer* publishers_;
  float speed_;
  float turnRadius_;
  float turnRate_;
  float turnAcceleration_;
  double beamPhase_;
  DtTaitBryan orientation_;
  DtVector64 position_;
  DtVector32 velocity_;
  DtVector32 acceleration_;
  DtVector32 angularVelocity_;
  float turretAzimuth_, turretAzimuthRate_;
  float gunElevation_, gunElevationRate_;
  DtVehicleFire* pendingFire_;
  double detonationTime_;
  double timeDestroyed_;
  bool destroyed_;
  bool haveArtParts_;
  bool emissionsOn_;
  double timeSpacing_;
  DtArticulatedPart* turret_;
  DtArticulatedPart* gun_;
};
