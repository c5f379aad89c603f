/*
 * Runs a fleet of simulated vehicles over one exercise connection. The connection must be opened
 * first, because each vehicle is given pointers to it, to the list of remote entities and to the
 * publisher container. After that simulate and publish each make one pass over their container, in
 * parallel or serially as the mode says. Incoming detonations arrive by callback and are shown to
 * the whole fleet through a static pointer in DtVehicleSim. Tear-down goes the other way: the
 * fleet first, then the connection.
 */
#include "dtMultiVehicleFed.h"
#include <iostream>
#include <qv/sleep.h>

DtMultiVehicleFed::DtMultiVehicleFed()
    : mode_(DtParallel), simTime_(0.0), clock_(nullptr), conn_(nullptr), remoteEntities_(nullptr) {
  vehicles_.setParallel(true);
  vehicles_.setMaxNumberThreads(-1);
  publishers_.setParallel(true);
  publishers_.setMaxNumberThreads(-1);
  setExecutionMode(1);
}

// Deletes neither the vehicles nor the connection, which the two dismantle methods do.
DtMultiVehicleFed::~DtMultiVehicleFed() {}

// Any value but 1 means serial here, so initializeExConn replaces unknown modes with 1 before
// calling. Both containers are switched together.
void DtMultiVehicleFed::setExecutionMode(int m) {
  mode_ = (m == 1) ? DtParallel : DtSerial;
  vehicles_.setParallel(m == 1);
  publishers_.setParallel(m == 1);
}

// On failure it returns false with conn_ set but remoteEntities_ still null; dismantleExConn copes
// with that state.
bool DtMultiVehicleFed::initializeExConn(double timeout, DtF18Initializer* initializer) {
  std::cout << "Opening connection..." << std::endl;
  int status = 0;
  conn_ = new DtExerciseConn(*initializer, &status);
  if (status != 0) {
    std::cerr << "Failed to open connection error: " << status << "." << std::endl;
    return false;
  }
#if defined(DtHLA)
  // Updates go out whether or not the RTI says anyone listens.
  conn_->ignoreAdvisories();
  conn_->setExecutionStatus(DtQVDExecStatusInitializing);
  conn_->drainInput(1.0, 0.5);
#endif
  // Has to follow the creation of conn_, or the time would not reach the connection's clock.
  setSimTime(0.0);
  clock_ = conn_->clock();
  vehicles_.setMaxNumberThreads(initializer->maxNumberWorkerThreads());
  publishers_.setMaxNumberThreads(initializer->maxNumberWorkerThreads());
  std::cout << "Connection open, status=" << status << "." << std::endl;

  const int execMode = initializer->execMode();
  if (execMode == 2) {
    setExecutionMode(2);
    std::cout << "Serial execution." << std::endl;
  } else if (execMode == 1) {
    setExecutionMode(1);
    std::cout << "Parallel execution." << std::endl;
  } else {
    setExecutionMode(1);
    std::cout << "Unknown execution mode, default to parallel execution." << std::endl;
  }

#if defined(DtHLA)
  remoteEntities_ = new DtReflectedEntityList(conn_, false, nullptr);
#else
  remoteEntities_ = new DtReflectedEntityList(conn_, false, false, 10007);
#endif
  remoteEntities_->setTimeoutInterval(timeout);
  remoteEntities_->discoverOnlyWhenEntityTypeKnown(true);
  // Registered last, once the remote list exists, so a non-null list tells dismantleExConn that
  // there is a callback to remove.
  DtVehicleDetonation::addCallback(conn_, &DtMultiVehicleFed::theDetonationCb, this);
  return true;
}

// Indices start at 1, so with entity number 1 and a count of 3 the vehicles get 2, 3 and 4. A
// count of zero or less adds none, and a second call adds to the fleet.
void DtMultiVehicleFed::initializeFleet(int offset, int count, const DtF18Initializer* initializer) {
  for (int i = 1; i <= count; ++i) vehicles_.add(vehicleFactory(i, offset, initializer, publishers_));
}

// The caller owns the vehicle returned. The offset shifts the application number, which keeps
// identifiers apart between fleets using the same entity numbers.
DtVehicleSim* DtMultiVehicleFed::vehicleFactory(int index, int offset, const DtF18Initializer* initializer,
                                                DtObjectPublisherContainer& publishers) {
  const DtEntityIdentifier id(initializer->siteId(), initializer->applicationNumber() + offset,
                              initializer->entityNumber() + index);
  const DtEntityType type(initializer->entityTypeStr().c_str());
  DtString name;
  getVehicleName(index, initializer->f18Name(), name);
  // Latitude and longitude are converted from degrees to radians here: 35.69976 becomes about
  // 0.6231.
  DtVehicleSim* vehicle = new DtVehicleSim(
      initializer->refLatitude() * DtPi / 180.0, initializer->refLongitude() * DtPi / 180.0, conn_,
      remoteEntities_, id, type, name, initializer->f18Markings(),
      static_cast<DtDeadReckonTypes>(initializer->deadReckonAlgorithm()), initializer->haveArtParts(), &publishers,
      initializer->timeSpacing());
  vehicle->init(initializer->initialPosition(), initializer->initialSpeed(), initializer->initialHeading(),
                initializer->initialTurnRadius(), initializer->initialPitch(), initializer->autoRoll(),
                initializer->initialRoll(), index);
  return vehicle;
}

// Base "F18" with index 3 gives "F18-3"; an index of zero or less leaves the base name bare.
DtString& DtMultiVehicleFed::getVehicleName(int index, const DtString& base, DtString& out) {
  out = base;
  if (index > 0) out += DtString(("-" + std::to_string(index)).c_str());
  return out;
}

void DtMultiVehicleFed::drainInput(double t) {
#if defined(DtHLA)
  conn_->drainInput(t, 0.0);
#else
  conn_->drainInput(t, 100);
#endif
}

void DtMultiVehicleFed::setSimTime(double t) {
  simTime_ = t;
  if (conn_) conn_->clock()->setSimTime(t);
}

int DtMultiVehicleFed::numberRemoteEntities() const { return remoteEntities_ ? remoteEntities_->count() : 0; }

// In parallel mode the vehicles run on several threads in no fixed order, so one vehicle's step
// must not count on another's being done.
void DtMultiVehicleFed::simulate() { vehicles_.executeMethod(&DtVehicleSim::simulate); }

void DtMultiVehicleFed::publish() { publishers_.tick(); }

// executeMethod takes only methods without arguments, so the detonation travels in a static
// pointer. The pass returns after all vehicles have run, which makes it possible to reset the
// pointer right after it.
void DtMultiVehicleFed::processDetonation(const DtVehicleDetonation* detonation) {
  DtVehicleSim::setDetonation(detonation);
  vehicles_.executeMethod(&DtVehicleSim::reactToDetonation);
  // The detonation lives only as long as its callback.
  DtVehicleSim::setDetonation(nullptr);
}

void DtMultiVehicleFed::theDetonationCb(DtVehicleDetonation* detonation, void* usr) {
  static_cast<DtMultiVehicleFed*>(usr)->processDetonation(detonation);
}

// Returns the real time that passed, which may differ from t; without a clock it returns t itself.
double DtMultiVehicleFed::sleep(double t) {
  const double before = clock_ ? clock_->elapsedRealTime() : 0.0;
  DtSleep(t);
  return clock_ ? clock_->elapsedRealTime() - before : t;
}

// The vehicles are deleted while the publisher container still holds its entries; clear then drops
// those pointers without deleting anything.
void DtMultiVehicleFed::dismantleFleet() {
  vehicles_.deleteAndClear();
  publishers_.clear();
}

// The callback is removed while the connection exists, and the list goes before the connection it
// was built on. The pointers are nulled, so a second call does nothing.
void DtMultiVehicleFed::dismantleExConn() {
  if (conn_ && remoteEntities_) DtVehicleDetonation::removeCallback(conn_, &DtMultiVehicleFed::theDetonationCb, this);
  delete remoteEntities_;
  remoteEntities_ = nullptr;
  delete conn_;
  conn_ = nullptr;
  clock_ = nullptr;
}
