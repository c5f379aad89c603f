#include "dtVehicleSim.h"
#include <cmath>
#include <qv/matrix.h>
#include <qv/notify.h>

const DtVehicleDetonation* DtVehicleSim::theDetonation = nullptr;
double DtVehicleSim::myDt = 0.05;
double DtVehicleSim::theLethalDetonationRange = 20.0;
double DtVehicleSim::theMunitionFlightTime = 3.0;

namespace {
const double kTwoPi = 2.0 * DtPi;
}  // namespace

DtVehicleSim::DtVehicleSim(double refLatitude, double refLongitude, DtExerciseConn* conn,
                           DtReflectedEntityList* entities, const DtEntityIdentifier& id, const DtEntityType& type,
                           const DtString& name, const DtString& marking, DtDeadReckonTypes algorithm,
                           bool haveArtParts, DtObjectPublisherContainer* publishers, double timeSpacing)
    : conn_(conn),
      entityPub_(nullptr),
      emitterPub_(nullptr),
      esr_(nullptr),
      topoView_(nullptr),
      entities_(entities),
      beam_(nullptr),
      publishers_(publishers),
      speed_(0.0f),
      turnRadius_(0.0f),
      turnRate_(0.0f),
      turnAcceleration_(0.0f),
      beamPhase_(0.0),
      turretAzimuth_(0.0f),
      turretAzimuthRate_(0.0f),
      gunElevation_(0.0f),
      gunElevationRate_(0.0f),
      pendingFire_(nullptr),
      detonationTime_(0.0),
      timeDestroyed_(-1.0),
      destroyed_(false),
      haveArtParts_(haveArtParts),
      emissionsOn_(false),
      timeSpacing_(timeSpacing),
      turret_(nullptr),
      gun_(nullptr) {
#if defined(DtHLA1516)
  entityPub_ = new DtEntityPublisher(type, conn, algorithm, 0, DtEntityPublisher::guiseSameAsType(), name, nullptr);
#else
  (void)name;  // DIS entities have no object name
  entityPub_ = new DtEntityPublisher(type, conn, id);
#endif
  if (publishers_) publishers_->add(entityPub_);
  esr_ = entityPub_->entityStateRep();
  esr_->setEntityType(type);
  esr_->setGuise(type);
  esr_->setMarkingText(marking);
  esr_->setForceId(1);
  esr_->setAlgorithm(algorithm);
  esr_->setEntityId(id);
  topoView_ = new DtTopoView(esr_, refLatitude, refLongitude);
}

DtVehicleSim::~DtVehicleSim() {
  disableEmissions();
  delete pendingFire_;
  delete topoView_;
  if (publishers_) publishers_->remove(entityPub_);
  delete entityPub_;
}

void DtVehicleSim::init(const DtVector64& position, double speed, double heading, double radius, double pitch,
                        bool autoRoll, double roll, int index) {
  position_ = position;
  speed_ = static_cast<float>(speed);
  turnRadius_ = static_cast<float>(radius);
  turnRate_ = (radius == 0.0) ? 0.0f : speed_ / turnRadius_;
  const double phi = autoRoll ? std::atan(5.0 * turnRate_) : roll * DtPi / 180.0;
  const double psi = heading * DtPi / 180.0;
  const double theta = pitch * DtPi / 180.0;
  orientation_ = DtTaitBryan(psi, theta, phi);

  const float sh = std::sin(static_cast<float>(psi));
  const float ch = std::cos(static_cast<float>(psi));
  velocity_ = DtVector32(speed_ * ch, speed_ * sh, 0.0f);
  turnAcceleration_ = speed_ * turnRate_;
  const double spacing = timeSpacing_ * index;
  position_[0] += velocity_[0] * spacing;
  position_[1] += velocity_[1] * spacing;
  acceleration_ = DtVector32(-turnAcceleration_ * sh, turnAcceleration_ * ch, 0.0f);
  angularVelocity_ = DtVector32(0.0f, static_cast<float>(turnRate_ * std::sin(phi)),
                                static_cast<float>(turnRate_ * std::cos(phi)));

  turretAzimuth_ = 0.0f;
  turretAzimuthRate_ = 0.0f;
  gunElevation_ = 0.0f;
  if (haveArtParts_) {
    DtArticulatedPartList& parts = esr_->articulatedPartList();
    turret_ = parts.partByType(DtApPrimaryTurret1);
    gun_ = parts.partByType(DtApPrimaryGun1);
    gun_->attachTo(turret_);
  }
}

void DtVehicleSim::simulate() {
  const double dt = myDt;
  double psi = DtModPerZero(orientation_.psi() + turnRate_ * dt, kTwoPi);
  orientation_.setPsi(psi);
  for (int i = 0; i < 3; ++i) {
    position_[i] += (velocity_[i] + 0.5 * acceleration_[i] * dt) * dt;
    velocity_[i] = static_cast<float>(velocity_[i] + acceleration_[i] * dt);
  }
  acceleration_ = DtVector32(static_cast<float>(-turnAcceleration_ * std::sin(psi)),
                             static_cast<float>(turnAcceleration_ * std::cos(psi)), 0.0f);

  if (haveArtParts_ && turret_ && gun_) {
    moveArtParts();
    turret_->setParameter(DtApAzimuth, static_cast<float>(turretAzimuth_ * DtPi / 180.0));
    turret_->setParameter(DtApAzimuthRate, static_cast<float>(turretAzimuthRate_ * DtPi / 180.0));
    gun_->setParameter(DtApElevation, static_cast<float>(gunElevation_ * DtPi / 180.0));
  }

  topoView_->setLocation(position_);
  topoView_->setVelocity(velocity_);
  topoView_->setAcceleration(acceleration_);
  topoView_->setOrientation(orientation_);
  topoView_->setRotationalVelocity(angularVelocity_);

  munitionUpdate();
  emissionsUpdate();
}

void DtVehicleSim::moveArtParts() {
  const double t = simTime();
  const double dt = myDt;
  turretAzimuthRate_ = t >= 2.0 ? 9.0f : 0.0f;
  gunElevationRate_ = t >= 2.0 ? 5.0f : 0.0f;
  // The gun is not stopped at any limit: the elevation keeps growing.
  turretAzimuth_ = static_cast<float>(turretAzimuth_ + turretAzimuthRate_ * dt);
  gunElevation_ = static_cast<float>(gunElevation_ + gunElevationRate_ * dt);
}

void DtVehicleSim::reactToDetonation() {
  if (checkDetonation()) reactToDamage();
}

bool DtVehicleSim::checkDetonation() {
  const DtVehicleDetonation* det = theDetonation;
  if (!det) return false;
  const int result = det->result();
  if (result == 0) return false;
#if defined(DtHLA1516)
  const bool aimedHere = det->targetId() == entityPub_->globalId();
#else
  const bool aimedHere = det->targetId() == esr_->entityId();
#endif
  if ((result == 1 || result == 2) && aimedHere) {
    DtInfo << "Direct hit!  Going down!" << std::endl;
    return true;
  }
  if (result > 5) return false;
  const double d = DtDistance(det->worldLocation(), esr_->location());
  if (d < theLethalDetonationRange) {
    DtInfo << "Indirect hit only " << d << " m away!  Going down!" << std::endl;
    return true;
  }
  return false;
}

void DtVehicleSim::reactToDamage() {
  esr_->setDamageState(3);
  esr_->setSmokePlumePresent(true);
  esr_->setFlamesPresent(true);
  velocity_ = DtVector32::zero();
  acceleration_ = DtVector32::zero();
  angularVelocity_ = DtVector32::zero();
  turnRate_ = 0.0f;
  speed_ = 0.0f;
  turnAcceleration_ = 0.0f;
  destroyed_ = true;
  timeDestroyed_ = simTime();
}

void DtVehicleSim::fireMunition() {
  if (!entities_) return;
  DtReflectedEntity* nearest = nullptr;
  double best = 0.0;
  for (DtReflectedEntity* e = entities_->first(); e; e = e->next()) {
    if (e->entityId() == esr_->entityId()) continue;
    double d = DtDistSqr(e->esr()->location(), esr_->location());
    if (!nearest || d < best) {
      nearest = e;
      best = d;
    }
  }
#if defined(DtHLA1516)
  if (nearest) fireMunition(nearest->name());
#else
  if (nearest) fireMunition(nearest->entityId());
#endif
}

#if defined(DtHLA1516)
void DtVehicleSim::fireMunition(const DtString& target) {
#else
void DtVehicleSim::fireMunition(const DtEntityIdentifier& target) {
#endif
  if (pendingFire_) return;
  DtVehicleFire* fire = new DtVehicleFire();
#if defined(DtHLA1516)
  fire->setAttackerId(entityPub_->globalId());
  fire->setMunitionId("");
#else
  fire->setAttackerId(esr_->entityId());
  fire->setMunitionId(DtEntityIdentifier::nullId);
#endif
  fire->setTargetId(target);
  fire->setEventId(conn_->nextEventId());
  fire->setLocation(esr_->location());
  fire->setVelocity(esr_->velocity());
  fire->setRange(1000);
  fire->setFuseType(0);
  fire->setMunitionType(DtEntityType(2, 1, 225, 1, 1, 0, 0));
  fire->setQuantity(1);
  fire->setRate(0);
  fire->setWarheadType(0);
  conn_->sendStamped(*fire);
  DtInfo << "Sending fire interaction" << std::endl;
  pendingFire_ = fire;
  detonationTime_ = simTime() + theMunitionFlightTime;
}

void DtVehicleSim::munitionUpdate() {
  if (pendingFire_ && simTime() > detonationTime_) detonateMunition();
}

void DtVehicleSim::detonateMunition() {
  if (!pendingFire_) return;
  DtVehicleDetonation det(*pendingFire_);
  det.setMunitionType(DtEntityType(2, 1, 255, 1, 1, 3, 0));
  det.setTargetId(pendingFire_->targetId());
  det.setVelocity(DtVector32(0, 0, 0));
  det.setEntityLocation(DtVector32(0, 0, 0));
#if defined(DtHLA1516)
  // Objects are known by their names on HLA.
  DtReflectedEntity* target =
      entities_ ? static_cast<DtReflectedEntity*>(entities_->lookupObj(pendingFire_->targetId())) : nullptr;
#else
  DtReflectedEntity* target = entities_ ? entities_->lookup(pendingFire_->targetId()) : nullptr;
#endif
  if (target) {
    DtVector64 toTarget = target->esr()->location() - pendingFire_->location();
    det.setVelocity(DtVector32(static_cast<float>(toTarget.x() / theMunitionFlightTime),
                               static_cast<float>(toTarget.y() / theMunitionFlightTime),
                               static_cast<float>(toTarget.z() / theMunitionFlightTime)));
    det.setWorldLocation(target->esr()->location());
    det.setResult(1);
  } else {
    det.setVelocity(DtVector32(0, 0, static_cast<float>(1000.0 / theMunitionFlightTime)));
    det.setWorldLocation(DtVector64(position_.x(), position_.y(), position_.z() + 1000.0));
    det.setResult(5);
  }
  conn_->sendStamped(det);
  DtInfo << "Sending detonation interaction" << std::endl;
  delete pendingFire_;
  pendingFire_ = nullptr;
}

void DtVehicleSim::toggleEmissions() {
  if (emissionsOn_)
    disableEmissions();
  else
    enableEmissions();
}

void DtVehicleSim::enableEmissions() {
  if (emissionsOn_) return;
  DtInfo << "Emissions enabled." << std::endl;
  emissionsOn_ = true;
#if defined(DtHLA1516)
  emitterPub_ = new DtEmitterSystemPublisher(conn_, nullptr, nullptr);
#else
  emitterPub_ = new DtEmitterSystemPublisher(conn_, DtEntityIdentifier::defaultId());
#endif
  if (publishers_) publishers_->add(emitterPub_);
  DtEmitterSystemRepository* state = emitterPub_->emitterSystemRep();
  state->setEmittingEntityId(esr_->entityId());
  state->setEventId(conn_->nextEventId());
  state->setLocation(DtVector32(6.4f, 0.0f, 0.0f));
  beam_ = state->addBeam(1, -1, 0);
  beam_->setFrequency(9.0e9f);
  beam_->setFrequencyRange(5000.0f);
  beam_->setEffectiveRadiatedPower(70.0f);
  beam_->setAzimuthCenter(0.0f);
  beam_->setAzimuthSweep(0.0523599f);
  beam_->setElevationCenter(0.349066f);
  beam_->setElevationSweep(0.523599f);
  beamPhase_ = 0.0;
}

void DtVehicleSim::emissionsUpdate() {
  if (!emissionsOn_ || !beam_) return;
  beamPhase_ += myDt;
  beam_->setAzimuthCenter(static_cast<float>(std::cos(beamPhase_)));
}

void DtVehicleSim::disableEmissions() {
  if (!emissionsOn_) return;
  DtInfo << "Emissions disabled." << std::endl;
  emissionsOn_ = false;
  if (beam_) beam_->setBeamStatus(1);
  emitterPub_->tick();
  if (publishers_) publishers_->remove(emitterPub_);
  delete emitterPub_;
  emitterPub_ = nullptr;
  beam_ = nullptr;
}
