/*
 * Flies one published missile entity along a straight line fixed at construction. The constructor
 * samples the launcher arm's angles once, turns them into a rotation matrix and a start position,
 * and publishes that state. Each tick then works out the position afresh from the time since the
 * move time, so rounding does not build up from frame to frame, and writes it through the
 * topographic view into the state that the publisher sends.
 */
#include "missile.h"
#include <qv/clock.h>

namespace {
const DtEntityType kMissileType(2, 1, 225, 1, 16, 2, 0);
}  // namespace

Missile::Missile(DtExerciseConn* conn, DtEntityPublisher* launcher, const DtLauncherInitializer& initializer)
    : publisher_(nullptr),
      topoView_(nullptr),
      moveTime_(initializer.missileMoveTime()),
      stopTime_(initializer.missileStopTime()) {
#if defined(DtHLA)
  publisher_ = new DtEntityPublisher(kMissileType, conn, DtDrDrmRVW, 0, DtEntityPublisher::guiseSameAsType(),
                                     nullptr, nullptr);
#else
  publisher_ = new DtEntityPublisher(kMissileType, conn, DtDrDrmRVW, 0, DtEntityPublisher::guiseSameAsType(),
                                     DtEntityIdentifier::defaultId());
#endif

  // The arm's attitude now.
  DtArticulatedPart* arm = launcher->entityStateRep()->articulatedPartList().partByType(DtApPrimaryLauncher1);
  // A part without a clock is sampled at time 0.
  const double t0 = arm->clock() ? arm->clock()->simTime() : 0.0;
  orientation_ = DtTaitBryan(arm->parameterValue(DtApAzimuth, t0), arm->parameterValue(DtApElevation, t0),
                             arm->parameterValue(DtApRotation, t0));
  bodyToRef_ = DtEuler_to_BodyToRef(orientation_);

  DtVector64 onArm;
  // With all three angles at 0 the matrix is the identity, and the start is (5.21 - 6.64, 0.7 -
  // 0.73, -0.7688 - 1.65) = (-1.43, -0.03, -2.4188).
  DtDcmVecMul(bodyToRef_, DtVector64(5.21, 0.7, -0.7688), onArm);
  DtVecAdd(onArm, DtVector64(-6.64, -0.73, -1.65), startPosition_);

  topoView_ = new DtTopoView(publisher_->entityStateRep(), initializer.refLatitude() * DtPi / 180.0,
                             initializer.refLongitude() * DtPi / 180.0);
  topoView_->setLocation(startPosition_);
  topoView_->setOrientation(orientation_);
  publisher_->tick();
}

Missile::~Missile() {
  // The view was built on the publisher's state, so it goes first.
  delete topoView_;
  delete publisher_;
}

void Missile::setPos(const DtVector64& offset) {
  DtVector64 moved;
  DtDcmVecMul(bodyToRef_, offset, moved);
  DtVecAdd(moved, startPosition_, position_);
}

void Missile::setVel(const DtVector32& v) { DtDcmVecMul(bodyToRef_, v, velocity_); }

void Missile::tick(double t) {
  if (moveTime_ < t && t < stopTime_) {
    bodyVelocity_ = DtVector32(10.0f, 0.0f, 0.0f);
    DtVector64 body(bodyVelocity_.x(), bodyVelocity_.y(), bodyVelocity_.z());
    // With a move time of 2 and t = 5, the displacement is 3 * 10 = 30 m along the body's X axis,
    // which setPos then rotates and adds to the start.
    DtVecScale(body, t - moveTime_, displacement_);
    setPos(displacement_);
    setVel(bodyVelocity_);
    topoView_->setLocation(position_);
    topoView_->setVelocity(velocity_);
    topoView_->setOrientation(orientation_);
  } else if (t > stopTime_) {
    // The location is not written again, so the missile stays where its last moving frame put it,
    // and the zero velocity stops dead reckoning from carrying it on.
    topoView_->setVelocity(DtVector32(0.0f, 0.0f, 0.0f));
  }
  publisher_->tick();
}
