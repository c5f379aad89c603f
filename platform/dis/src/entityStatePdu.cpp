/*
 * Carries the state of an entity between a PDU and a DtEntityStateRepository. setState() and
 * getState() copy the fixed fields one by one, while articulated and attached parts travel as
 * records of equal size behind the fixed part, with their count in byte 19. Readers take the count
 * from numVariableParameters(), which is limited by the bytes present. Writers limit it to 255,
 * resize the packet, and only then store the count and the records.
 */
#include <algorithm>
#include <cstring>
#include <qv/dump.h>
#include <qvdis/entityStatePdu.h>

DtEntityStatePdu::DtEntityStatePdu(DtBufferPlaceHolder* holder) {
  initPdu(fixedLength, holder);
}

DtEntityStatePdu::DtEntityStatePdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtEntityStatePdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  DtEntityStatePdu* pdu = new DtEntityStatePdu(header, holder, factory);
  // Another kind, or a length below the fixed part, makes the result nullptr; the rejected object
  // is freed here.
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

int DtEntityStatePdu::numVariableParameters() const {
  // The smaller of claim and room: with 16-byte records, a PDU that claims 10 but has 100 bytes
  // left holds 6. A partial record at the end is not counted.
  return std::min(claimedVariableParameters(), bytesFrom(fixedLength) / DtVariableParameter::size);
}

DtString DtEntityStatePdu::markingText() const {
  // Up to the first zero of the 11 characters, read in place.
  const int n = std::min(11, bytesFrom(129));
  if (n <= 0) return DtString();
  const char* text = reinterpret_cast<const char*>(packet() + 129);
  const void* zero = std::memchr(text, 0, static_cast<size_t>(n));
  // The field needs no closing zero when all 11 characters are used, so the length is always
  // passed along instead of relying on a terminator.
  return DtString(text, zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : static_cast<size_t>(n));
}

void DtEntityStatePdu::setMarkingText(const DtString& v) {
  // Starts as zeros so that a short marking also wipes the rest of a longer one set before. Text
  // beyond 11 bytes is cut, and then no zero is stored.
  char text[11] = {};
  std::memcpy(text, v.c_str(), std::min<size_t>(11, v.str().size()));
  writeBytes(129, text, 11);
}

std::vector<DtVariableParameter> DtEntityStatePdu::variableParameters() const {
  std::vector<DtVariableParameter> out;
  int n = numVariableParameters();
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(DtVariableParameter::read(*this, fixedLength + i * DtVariableParameter::size));
  return out;
}

DtVariableParameter DtEntityStatePdu::variableParameter(int index) const {
  // An index outside the records present gives a default record, not an error, so callers who must
  // tell the two apart compare with numVariableParameters() first.
  if (index < 0 || index >= numVariableParameters()) return DtVariableParameter();
  return DtVariableParameter::read(*this, fixedLength + index * DtVariableParameter::size);
}

void DtEntityStatePdu::setVariableParameters(const std::vector<DtVariableParameter>& records) {
  // The count travels in one byte, so records after the first 255 are left out.
  int n = static_cast<int>(std::min<size_t>(records.size(), 255));
  changeSize(fixedLength + n * DtVariableParameter::size);
  setByteAt(19, static_cast<unsigned char>(n));
  for (int i = 0; i < n; ++i) records[static_cast<size_t>(i)].write(*this, fixedLength + i * DtVariableParameter::size);
}

void DtEntityStatePdu::setState(const DtEntityStateRepository& esr) {
  setEntityId(esr.entityId());
  setForceId(esr.forceId());
  setEntityType(esr.entityType());
  setGuise(esr.guise());
  setVelocity(esr.velocity());
  setLocation(esr.location());
  setOrientation(esr.orientation());
  setAppearance(esr.appearance());
  setAlgorithm(esr.algorithm());
  setAcceleration(esr.acceleration());
  setAngularVelocity(esr.rotationalVelocity());
  setMarkingCharSet(esr.markingCharSet());
  setMarkingText(esr.markingText());
  setCapabilities(esr.capabilities());
  // The records go straight into the PDU: no list of them is built.
  const DtArticulatedPartList& art = esr.articulatedPartList();
  const DtAttachedPartList& att = esr.attachedPartList();
  // This one n sets the packet size, the count byte and the number of records to write; the three
  // must agree, or readers would miss records or look for ones that are not there.
  int n = std::min(DtCountVariableParameters(art, att), 255);
  changeSize(fixedLength + n * DtVariableParameter::size);
  setByteAt(19, static_cast<unsigned char>(n));
  DtWriteVariableParameters(art, att, *this, fixedLength, n);
}

void DtEntityStatePdu::getState(DtEntityStateRepository& esr, double time) const {
  esr.setEntityId(entityId());
  esr.setForceId(forceId());
  esr.setEntityType(entityType());
  esr.setGuise(guise());
  esr.setVelocity(velocity());
  esr.setLocation(location());
  esr.setOrientation(orientation());
  esr.setAppearance(appearance());
  esr.setAlgorithm(algorithm());
  esr.setAcceleration(acceleration());
  esr.setRotationalVelocity(angularVelocity());
  esr.setMarkingCharSet(markingCharSet());
  esr.setMarkingText(markingText());
  esr.setCapabilities(capabilities());
  esr.setTimeStamp(time);
  // Takes the limited count, not the claimed one, so a cut-off PDU applies just its whole records.
  // The caller's time stamps the repository and is handed on with the parts.
  DtApplyVariableParameters(*this, fixedLength, numVariableParameters(), esr.articulatedPartList(),
                            esr.attachedPartList(), time);
}

void DtEntityStatePdu::printData() const {
  DtDumpString("Entity ID", entityId().string());
  DtDumpInteger("Force ID", forceId());
  // Shows the claim, while the records printed last are those present; a difference means the PDU
  // was cut short.
  DtDumpInteger("Num Var Params", claimedVariableParameters());
  DtDumpString("Entity Type", entityType().string());
  DtDumpString("Alt Entity Type", guise().string());
  DtVector32 v = velocity();
  DtDumpString("Velocity", DtVectorText(v.x(), v.y(), v.z()));
  DtVector64 l = location();
  DtDumpString("Location", DtVectorText(l.x(), l.y(), l.z()));
  DtTaitBryan o = orientation();
  DtDumpString("Orientation", DtVectorText(o.psi(), o.theta(), o.phi()));
  DtDumpHexWord("Appearance", appearance());
  DtDumpInteger("DR Algorithm", algorithm());
  DtVector32 a = acceleration();
  DtDumpString("DR Acceleration", DtVectorText(a.x(), a.y(), a.z()));
  DtVector32 w = angularVelocity();
  DtDumpString("DR Angular Vel", DtVectorText(w.x(), w.y(), w.z()));
  DtDumpInteger("Marking Char Set", markingCharSet());
  DtDumpString("Marking", markingText());
  DtDumpHexWord("Capabilities", capabilities());
  DtDumpVariableParameters(variableParameters());
}
