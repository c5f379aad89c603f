/*
 * Publishes an environment object by comparing its repository with a copy of the state last sent;
 * sendUpdate() fills the PDU, sends it and renews that copy.
 */
#include <qvdis/environmentObjects.h>
#include <qvdis/exerciseConn.h>
#include "objectIds.h"

namespace {
const int kEnvironmentObjects = 3;  // object number series of environment objects
}

DtEnvironmentObjectPublisher::DtEnvironmentObjectPublisher(DtExerciseConn* conn, DtEnvironmentStateRepository* rep,
                                                           const DtEntityIdentifier& id)
    : DtObjectPublisher(conn, rep), rep_(rep) {
  rep_->setObjectId((id.isNull() && conn) ? DtNextObjectId(conn, kEnvironmentObjects) : id);
}

DtEnvironmentObjectPublisher::~DtEnvironmentObjectPublisher() {}

bool DtEnvironmentObjectPublisher::stateChanged(double) const { return !sent_ || *rep_ != *sent_; }

void DtEnvironmentObjectPublisher::sendUpdate(double) {
  // The sequence number is kept to 16 bits, so 65535 is followed by 0.
  pdu_.setState(*rep_, ++sequence_ & 0xffff);
  exerciseConn()->sendStamped(pdu_);
  sent_.reset(static_cast<DtEnvironmentStateRepository*>(rep_->clone(true)));
}
