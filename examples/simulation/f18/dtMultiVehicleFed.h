// The aircraft fleet: its exercise connection, clock and list of remote
// entities, the vehicles and their publishers in execution containers, and
// the simulate, publish and reaction passes over them.
#pragma once
#include "dtF18Initializer.h"
#include "dtVehicleSim.h"
#include <dtObjectPublisherContainer.h>
#include <dtParallelExecutionContainer.h>

class DtMultiVehicleFed {
public:
  enum mode { DtParallel = 1, DtSerial = 2 };

  DtMultiVehicleFed();
  virtual ~DtMultiVehicleFed();

  // 1 runs the passes in parallel, any other value serially.
  void setExecutionMode(int m);
  mode executionMode() const { return mode_; }

  // Opens the connection and, once it is usable, the clock, the thread
  // limit, the execution mode, the remote-entity list and the detonation
  // callback. False (with a message on the error stream) when the connection
  // could not be opened; nothing else is made then.
  bool initializeExConn(double timeout, DtF18Initializer* initializer);
  // Builds count vehicles numbered from 1.
  void initializeFleet(int offset, int count, const DtF18Initializer* initializer);
  DtVehicleSim* vehicleFactory(int index, int offset, const DtF18Initializer* initializer,
                               DtObjectPublisherContainer& publishers);
  // base, then "-" and the index when it is above 0.
  DtString& getVehicleName(int index, const DtString& base, DtString& out);

  void drainInput(double t);
  void setSimTime(double t);
  double simTime() const { return simTime_; }
  int numberRemoteEntities() const;

  void simulate();
  void publish();
  void processDetonation(const DtVehicleDetonation* detonation);
  static void theDetonationCb(DtVehicleDetonation* detonation, void* usr);

  // Sleeps t seconds; returns the time that passed on the clock.
  double sleep(double t);

  void dismantleFleet();
  void dismantleExConn();

  DtClock* clock() const { return clock_; }
  DtExerciseConn* exerciseConn() const { return conn_; }
  DtParallelExecutionContainer<DtVehicleSim>& vehicles() { return vehicles_; }
  DtObjectPublisherContainer& publishers() { return publishers_; }

private:
  mode mode_;
  double simTime_;
  DtClock* clock_;
  DtExerciseConn* conn_;
  DtReflectedEntityList* remoteEntities_;
  DtParallelExecutionContainer<DtVehicleSim> vehicles_;
  DtObjectPublisherContainer publishers_;
};
