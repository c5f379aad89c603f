/*
 * Sends an aerodrome's state as a Data PDU and rebuilds such states from the Data PDUs a
 * connection receives. The publisher encodes its repository under its object identifier and keeps
 * a copy of what it sent to detect changes. The list registers for Data PDUs, passes over those
 * without the aerodrome marker, and uses the originating entity as the key of the reflected object
 * to update.
 */
#include <memory>
#include <qvdis/aerodromeObjects.h>
#include <qvdis/exerciseConn.h>
#include "objectIds.h"

namespace {
const int kAerodromeObjects = 2;  // object number series of aerodromes
}

DtAerodromePublisher::DtAerodromePublisher(DtExerciseConn* conn, const DtEntityIdentifier& id)
    : DtObjectPublisher(conn, new DtAerodromeStateRepository()) {
  asr_ = static_cast<DtAerodromeStateRepository*>(stateRep());
  id_ = (id.isNull() && conn) ? DtNextObjectId(conn, kAerodromeObjects) : id;
}

DtAerodromePublisher::~DtAerodromePublisher() {}

bool DtAerodromePublisher::stateChanged(double) const { return *asr_ != sent_; }

void DtAerodromePublisher::sendUpdate(double) {
  pdu_.setAerodromeState(*asr_, id_);
  exerciseConn()->sendStamped(pdu_);
  // Without this copy stateChanged() would go on comparing with an older state and report a change
  // already sent.
  sent_ = *asr_;
}

DtReflectedAerodromeList::DtReflectedAerodromeList(DtExerciseConn* conn)
    : DtKeyedReflectedList<DtReflectedAerodrome, DtEntityIdentifier>(conn, 0) {
  if (conn) conn->addPduCallback(DtDataPdu::pduKind, &dataCb, this);
}

DtReflectedAerodromeList::~DtReflectedAerodromeList() {
  if (exerciseConn()) exerciseConn()->removePduCallback(DtDataPdu::pduKind, &dataCb, this);
}

void DtReflectedAerodromeList::dataCb(DtPdu* pdu, void* usr) {
  DtReflectedAerodromeList* list = static_cast<DtReflectedAerodromeList*>(usr);
  const DtDataPdu* data = dynamic_cast<const DtDataPdu*>(pdu);
  std::unique_ptr<DtDataPdu> copy;
  if (!data) {
    // Made by another creator: read the bytes as a Data PDU.
    if (pdu->length() < DtDataPdu::fixedLength) return;
    DtBufferPlaceHolder holder(pdu->packet(), pdu->length());
    copy.reset(new DtDataPdu(reinterpret_cast<const DtNetPduHeader*>(pdu->packet()), &holder));
    data = copy.get();
  }
  if (!data->isAerodromeState()) return;
  // reflect() runs the lambda before it returns, so the pointer to the local copy is still valid
  // when the state is decoded.
  list->reflect(data->originatingEntityId(), [data](DtReflectedAerodrome* o) { data->getAerodromeState(*o->asr()); });
}
