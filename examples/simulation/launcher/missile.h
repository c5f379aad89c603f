// The missile that leaves the launcher: it takes the launcher arm's attitude
// when it is made, starts at a fixed point on the arm and flies straight along
// it at 10 m/s between its move and stop times.
#pragma once
#include "dtLauncherInitializer.h"
#include <qv/matrix.h>
#include <qv/topoView.h>
#if defined(DtHLA)
#include <qvhla/entityPublisher.h>
#include <qvhla/exerciseConn.h>
#else
#include <qvdis/exerciseConn.h>
#include <qvdis/objectPublisher.h>
#endif

class Missile {
public:
  Missile(DtExerciseConn* conn, DtEntityPublisher* launcher, const DtLauncherInitializer& initializer);
  virtual ~Missile();

  // position = attitude * offset + start position.
  virtual void setPos(const DtVector64& offset);
  // velocity = attitude * v.
  virtual void setVel(const DtVector32& v);
  // One launcher frame at timeline time t.
  virtual void tick(double t);
  virtual DtEntityPublisher* entityPub() { return publisher_; }

  const DtVector64& position() const { return position_; }
  const DtVector64& startPosition() const { return startPosition_; }
  const DtTaitBryan& orientation() const { return orientation_; }

private:
  Missile(const Missile&) = delete;
  Missile& operator=(const Missile&) = delete;

  DtEntityPublisher* publisher_;
  DtTopoView* topoView_;
  DtVector64 position_;
  DtVector32 velocity_;
  DtVector32 bodyVelocity_;
  DtVector64 displacement_;
  DtTaitBryan orientation_;
  DtDcm bodyToRef_;
  DtVector64 startPosition_;
  double moveTime_, stopTime_;
};
