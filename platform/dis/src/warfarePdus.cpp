/*
 * Gives the Fire and Detonation PDUs their field access, creation, printing and typed callbacks.
 * Field values aren't kept in separate members here: they are read from and written to the PDU's
 * own bytes at fixed offsets, so a PDU must be initialised to its length before a setter runs.
 * Received PDUs come in through the create functions, which turn away those too short for the
 * fixed fields.
 */
#include <algorithm>
#include <qv/dump.h>
#include <qvdis/warfarePdus.h>
#include "typedPduCallbacks.h"

DtEventId DtWarfarePdu::eventId() const {
  return DtEventId(netField<DtNetU16>(30), netField<DtNetU16>(32), netField<DtNetU16>(34));
}

// Each number is cut to 16 bits, so 65537 is stored as 1.
void DtWarfarePdu::setEventId(const DtEventId& v) {
  setNetField<DtNetU16>(30, static_cast<unsigned short>(v.site()));
  setNetField<DtNetU16>(32, static_cast<unsigned short>(v.application()));
  setNetField<DtNetU16>(34, static_cast<unsigned short>(v.eventNum()));
}

// off is where the descriptor starts: the munition type takes the first 8 bytes and four 16-bit
// numbers follow. It starts at 64 in a Fire PDU and at 72 in a Detonation PDU.
DtBurstDescriptor DtWarfarePdu::burstAt(long off) const {
  DtBurstDescriptor b;
  b.munitionType = netField<DtNetEntityType>(off);
  b.warhead = netField<DtNetU16>(off + 8);
  b.fuse = netField<DtNetU16>(off + 10);
  b.quantity = netField<DtNetU16>(off + 12);
  b.rate = netField<DtNetU16>(off + 14);
  return b;
}

// Keeps the same offsets as burstAt; numbers wider than 16 bits lose their upper part.
void DtWarfarePdu::setBurstAt(long off, const DtBurstDescriptor& b) {
  setNetField<DtNetEntityType>(off, b.munitionType);
  setNetField<DtNetU16>(off + 8, static_cast<unsigned short>(b.warhead));
  setNetField<DtNetU16>(off + 10, static_cast<unsigned short>(b.fuse));
  setNetField<DtNetU16>(off + 12, static_cast<unsigned short>(b.quantity));
  setNetField<DtNetU16>(off + 14, static_cast<unsigned short>(b.rate));
}

void DtWarfarePdu::dumpCommon() const {
  DtDumpString("Attacker ID", attackerId().string());
  DtDumpString("Target ID", targetId().string());
  DtDumpString("Munition ID", munitionId().string());
  DtEventId e = eventId();
  std::string ev = std::to_string(e.site()) + ":" + std::to_string(e.application()) + ":" + std::to_string(e.eventNum());
  DtDumpString("Event ID", ev.c_str());
}

void DtWarfarePdu::dumpBurst(long off) const {
  DtBurstDescriptor b = burstAt(off);
  DtDumpString("Munition Type", b.munitionType.string());
  DtDumpInteger("Warhead", b.warhead);
  DtDumpInteger("Fuse", b.fuse);
  DtDumpInteger("Quantity", b.quantity);
  DtDumpInteger("Rate", b.rate);
}

DtFirePdu::DtFirePdu(DtBufferPlaceHolder* holder) { initPdu(fixedLength, holder); }

DtFirePdu::DtFirePdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

// Returns null for a PDU that is too short or of another kind, after deleting the object built to
// find that out. Otherwise the caller gets a PDU made with new whose fixed fields all lie within
// its length.
DtPdu* DtFirePdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  DtFirePdu* pdu = new DtFirePdu(header, holder, factory);
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

void DtFirePdu::printData() const {
  dumpCommon();
  DtDumpInteger("Fire Mission Index", fireMissionIndex());
  DtVector64 l = location();
  DtDumpString("Location", DtVectorText(l.x(), l.y(), l.z()));
  dumpBurst(64);
  DtVector32 v = velocity();
  DtDumpString("Velocity", DtVectorText(v.x(), v.y(), v.z()));
  DtDumpFloat("Range", range());
}

// A null connection or callback is ignored. When the arriving PDU is of another class, the
// callback gets a temporary copy, so it must not keep the pointer after it returns.
void DtFirePdu::addCallback(DtExerciseConn* conn, DtFirePduCallback cb, void* usr) {
  DtTypedPduCallbacks<DtFirePdu>::add(conn, cb, usr);
}

// Connection, callback and usr must all match those given to addCallback; one call drops repeated
// registrations too.
void DtFirePdu::removeCallback(DtExerciseConn* conn, DtFirePduCallback cb, void* usr) {
  DtTypedPduCallbacks<DtFirePdu>::remove(conn, cb, usr);
}

DtDetonationPdu::DtDetonationPdu(DtBufferPlaceHolder* holder) { initPdu(fixedLength, holder); }

// Builds the detonation that answers a fire: the ids, event, velocity, location and burst carry
// over, and the shared event id ties the two together. The result, entity location and variable
// parameters are left for the caller to set.
DtDetonationPdu::DtDetonationPdu(const DtFirePdu& fire, DtBufferPlaceHolder* holder) {
  initPdu(fixedLength, holder);
  setAttackerId(fire.attackerId());
  setTargetId(fire.targetId());
  setMunitionId(fire.munitionId());
  setEventId(fire.eventId());
  setVelocity(fire.velocity());
  setWorldLocation(fire.location());
  setBurstDescriptor(fire.burstDescriptor());
}

DtDetonationPdu::DtDetonationPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtDetonationPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  DtDetonationPdu* pdu = new DtDetonationPdu(header, holder, factory);
  // Covers the fixed part only; numVariableParameters limits the records after it.
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

// The sender's count is held to the whole records that really follow. If 4 are claimed and the
// bytes for two and a half are there, the division drops the half and the answer is 2.
int DtDetonationPdu::numVariableParameters() const {
  return std::min(claimedVariableParameters(), bytesFrom(fixedLength) / DtVariableParameter::size);
}

std::vector<DtVariableParameter> DtDetonationPdu::variableParameters() const {
  std::vector<DtVariableParameter> out;
  int n = numVariableParameters();
  for (int i = 0; i < n; ++i) out.push_back(DtVariableParameter::read(*this, fixedLength + i * DtVariableParameter::size));
  return out;
}

void DtDetonationPdu::setVariableParameters(const std::vector<DtVariableParameter>& records) {
  // The count travels in one byte, so 300 records are cut to the first 255.
  int n = static_cast<int>(std::min<size_t>(records.size(), 255));
  // Must come before the writes, because write skips a record outside the message. An empty list
  // shrinks the PDU to its fixed length.
  changeSize(fixedLength + n * DtVariableParameter::size);
  setByteAt(101, static_cast<unsigned char>(n));
  for (int i = 0; i < n; ++i) records[static_cast<size_t>(i)].write(*this, fixedLength + i * DtVariableParameter::size);
}

void DtDetonationPdu::printData() const {
  dumpCommon();
  DtVector32 v = velocity();
  DtDumpString("Velocity", DtVectorText(v.x(), v.y(), v.z()));
  DtVector64 l = worldLocation();
  DtDumpString("World Location", DtVectorText(l.x(), l.y(), l.z()));
  dumpBurst(72);
  DtVector32 e = entityLocation();
  DtDumpString("Entity Location", DtVectorText(e.x(), e.y(), e.z()));
  DtDumpInteger("Detonation Result", result());
  // Prints the count as claimed, which can be higher than the number of records listed below it.
  DtDumpInteger("Num Var Params", claimedVariableParameters());
  DtDumpVariableParameters(variableParameters());
}

void DtDetonationPdu::addCallback(DtExerciseConn* conn, DtDetonationPduCallback cb, void* usr) {
  DtTypedPduCallbacks<DtDetonationPdu>::add(conn, cb, usr);
}

void DtDetonationPdu::removeCallback(DtExerciseConn* conn, DtDetonationPduCallback cb, void* usr) {
  DtTypedPduCallbacks<DtDetonationPdu>::remove(conn, cb, usr);
}
