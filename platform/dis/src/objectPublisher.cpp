/*
 * Decides when a published object's state has to go out, and sends it. A tick compares the time
 * and the current state with those of the last send; if an update is due, send() calls the
 * subclass's sendUpdate, which fills the PDU, sends it and keeps a copy in sent_ for the next
 * comparison. Default thresholds, the repository creator and the entity number counters are shared
 * by the whole process, and only the counters are locked.
 */
#include <map>
#include <mutex>
#include <qvdis/exerciseConn.h>
#include <qvdis/objectPublisher.h>

namespace {
double dfltTimeThreshold = 5.0;
DtEntityStateRepCreator entityRepCreator = nullptr;

// Entity numbers handed out per connection for default identifiers.
std::mutex entityNumberMutex;
std::map<const DtExerciseConn*, unsigned short> nextEntityNumber;

DtEntityIdentifier chooseId(DtExerciseConn* conn) {
  std::lock_guard<std::mutex> lock(entityNumberMutex);
  // A new connection starts at 0, so its first entity gets 1. After 65534 the increment gives
  // 65535, which is turned back into 1.
  unsigned short& n = nextEntityNumber[conn];
  if (++n == 0xffff || n == 0) n = 1;  // 0 and 65535 are reserved
  const DtSimulationAddress& a = conn->simulationAddress();
  return DtEntityIdentifier(a.siteId(), a.applicationId(), n);
}

DtEntityStateRepository* newEntityRep() {
  DtEntityStateRepository* r = entityRepCreator ? entityRepCreator() : nullptr;
  // A creator may return null, in which case the plain repository is used.
  return r ? r : new DtEntityStateRepository();
}
}  // namespace

DtObjectPublisher::DtObjectPublisher(DtExerciseConn* conn, DtStateRepository* rep)
    : conn_(conn), rep_(rep), timeThreshold_(::dfltTimeThreshold) {}

// The publisher owns the repository passed to its constructor, so it must come from new and be
// deleted nowhere else.
DtObjectPublisher::~DtObjectPublisher() { delete rep_; }

// The leading :: is needed because the bare name would find the member function here. A new
// default reaches only publishers constructed later.
void DtObjectPublisher::setDfltTimeThreshold(double s) { ::dfltTimeThreshold = s; }
double DtObjectPublisher::dfltTimeThreshold() { return ::dfltTimeThreshold; }

const DtEntityIdentifier& DtObjectPublisher::globalId() const { return DtEntityIdentifier::nullId; }

double DtObjectPublisher::now() const { return conn_ ? conn_->clock()->simTime() : 0.0; }

bool DtObjectPublisher::send(double t) {
  if (!conn_) return false;
  sendUpdate(t);
  lastSend_ = t;
  sent_ = true;
  return true;
}

// With a threshold of 5.0 and a last send at 10.0, an unchanged object goes out again at 15.0.
// Returns true only if something was sent.
bool DtObjectPublisher::parallelTick() {
  double t = now();
  // A clock set back counts as due: the last send lies in the future.
  bool due = !sent_ || t - lastSend_ >= timeThreshold_ || t < lastSend_ || stateChanged(t);
  return due && send(t);
}

void DtObjectPublisher::tick() { parallelTick(); }

void DtObjectPublisher::forceUpdate() { send(now()); }

DtEntityPublisher::DtEntityPublisher(const DtEntityType& type, DtExerciseConn* conn, const DtEntityIdentifier& id)
    : DtObjectPublisher(conn, newEntityRep()) {
  init(type, DtDrDrmFPW, 0, type, id);
}

DtEntityPublisher::DtEntityPublisher(const DtEntityType& type, DtExerciseConn* conn, int algorithm, int force,
                                     const DtEntityType& guise, const DtEntityIdentifier& id)
    : DtObjectPublisher(conn, newEntityRep()) {
  init(type, algorithm, force, guise, id);
}

void DtEntityPublisher::init(const DtEntityType& type, int algorithm, int force, const DtEntityType& guise,
                             const DtEntityIdentifier& id) {
  // This cast is valid because both constructors hand newEntityRep() to the base class.
  esr_ = static_cast<DtEntityStateRepository*>(stateRep());
  esr_->setEntityType(type);
  // The marker type is replaced here and so never gets into the published state.
  esr_->setGuise(guise == guiseSameAsType() ? type : guise);
  esr_->setAlgorithm(algorithm);
  esr_->setForceId(force);
  // A null id is replaced by a generated one only when there is a connection; otherwise it stays
  // null.
  esr_->setEntityId((id.isNull() && exerciseConn()) ? chooseId(exerciseConn()) : id);
  if (exerciseConn()) esr_->setClock(exerciseConn()->clock());
}

DtEntityPublisher::~DtEntityPublisher() {}

const DtEntityType& DtEntityPublisher::guiseSameAsType() {
  // A type no real entity has.
  static const DtEntityType same(255, 255, 65535, 255, 255, 255, 255);
  return same;
}

void DtEntityPublisher::setStateRepCreator(DtEntityStateRepCreator c) { entityRepCreator = c; }
DtEntityStateRepCreator DtEntityPublisher::stateRepCreator() { return entityRepCreator; }

void DtEntityPublisher::setDfltRotationThreshold(double r) {
  DtThresholder::theDfltRotThresh = r;
  // A rotation by angle r has a matrix trace of 1 + 2 cos r, so the angle limit can be tested on
  // the trace without an arccosine. No rotation gives 3, and larger angles give less.
  DtThresholder::theDfltTraceRotThresh = 2.0 * std::cos(r) + 1.0;
}

void DtEntityPublisher::setDfltTranslationThreshold(double m) { DtThresholder::theDfltTransThresh = m; }

bool DtEntityPublisher::stateChanged(double t) const {
  const DtEntityStateRepository& c = *esr_;
  if (c.entityId() != sent_.entityId() || c.entityType() != sent_.entityType() || c.guise() != sent_.guise() ||
      c.forceId() != sent_.forceId() || c.appearance() != sent_.appearance() ||
      c.markingText() != sent_.markingText() || c.algorithm() != sent_.algorithm() ||
      c.capabilities() != sent_.capabilities())
    return true;
  // What others dead-reckon from the last update has a new velocity only
  // when we send one, so a changed velocity or acceleration alone waits for
  // the position error to grow.
  return thresholder_.exceeded(sent_, c, t) || thresholder_.partsExceeded(sent_, c, t);
}

void DtEntityPublisher::sendUpdate(double t) {
  pdu_.setState(*esr_);
  exerciseConn()->sendStamped(pdu_);
  sent_ = *esr_;
  // Stamped with the send time so that later threshold checks know how old this state is.
  sent_.setTimeStamp(t);
}

DtEmitterSystemPublisher::DtEmitterSystemPublisher(DtExerciseConn* conn, const DtEntityIdentifier& emittingEntity)
    : DtObjectPublisher(conn, new DtEmitterSystemRepository()) {
  esr_ = static_cast<DtEmitterSystemRepository*>(stateRep());
  esr_->setEmittingEntityId(emittingEntity);
}

DtEmitterSystemPublisher::~DtEmitterSystemPublisher() {}

// There is no tolerance here: any difference from the last sent state makes an update due.
bool DtEmitterSystemPublisher::stateChanged(double) const { return *esr_ != sent_; }

void DtEmitterSystemPublisher::sendUpdate(double) {
  // Must be worked out before sent_ is overwritten below. It tells a real change (1) from a repeat
  // sent because time ran out (0).
  bool changed = *esr_ != sent_;
  pdu_.setState(*esr_);
  pdu_.setStateUpdateIndicator(changed ? 1 : 0);
  exerciseConn()->sendStamped(pdu_);
  sent_ = *esr_;
}

void DtEnterParallelExecutionSection() {}
void DtLeaveParallelExecutionSection() {}
