/*
 * Sends and receives IFF state: the publisher compares its repository with the copy last sent and
 * writes it into a PDU, and the reflected list hands state PDUs to the object keyed by the
 * emitting entity.
 */
#include <qvdis/exerciseConn.h>
#include <qvdis/iffObjects.h>

DtIffPublisher::DtIffPublisher(DtIffAtcNavaidsSysType type, DtExerciseConn* conn, DtIffAtcNavaidsSysName name,
                               const DtEntityIdentifier& entityId, const DtVector32& location,
                               const DtModeTypeList& modes, const char* systemName)
    : DtObjectPublisher(conn, new DtIffStateRepository()) {
  isr_ = static_cast<DtIffStateRepository*>(stateRep());
  isr_->setSystemType(type);
  isr_->setSystemName(name);
  isr_->setEntityId(entityId);
  isr_->setAntennaLocation(location);
  if (systemName) isr_->setName(systemName);
  for (DtModeType m : modes) isr_->addMode(m);
  // One emission, one event: the id stays for the life of the publisher.
  if (conn) event_ = conn->nextEventId();
}

DtIffPublisher::~DtIffPublisher() {}

bool DtIffPublisher::stateChanged(double) const { return *isr_ != sent_; }

void DtIffPublisher::sendUpdate(double) {
  pdu_.setState(*isr_, event_);
  exerciseConn()->sendStamped(pdu_);
  // Copied after the send, so stateChanged stays false until the repository differs again.
  sent_ = *isr_;
}

DtReflectedIffList::DtReflectedIffList(DtExerciseConn* conn, int hashSize)
    : DtKeyedReflectedList<DtReflectedIff, DtEntityIdentifier>(conn, hashSize) {
  // Only PDUs without an interaction arrive here. The destructor has to pass the same four values,
  // since removal matches on all of them.
  if (conn) DtIffAtcNavaidsPdu::addIffCallback(conn, &stateCb, DtIffAtcNavaidsPdu::DtIffNoInteraction, this);
}

DtReflectedIffList::~DtReflectedIffList() {
  if (exerciseConn())
    DtIffAtcNavaidsPdu::removeIffCallback(exerciseConn(), &stateCb, DtIffAtcNavaidsPdu::DtIffNoInteraction, this);
}

void DtReflectedIffList::stateCb(DtIffAtcNavaidsPdu* pdu, void* usr) {
  DtReflectedIffList* list = static_cast<DtReflectedIffList*>(usr);
  list->reflect(pdu->emittingEntityID(), [pdu](DtReflectedIff* o) { pdu->getState(*o->isr()); });
}
