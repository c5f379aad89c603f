/*
 * Reads and writes an 88-byte view-control packet with turn and move directions, a reset flag, a
 * position and an orientation. The getters return values rather than references to members, so
 * results stay independent of later calls. The text form carries the two directions and the
 * position; reset and orientation are left as they were when a text is read.
 */
#include <qv/dump.h>
#include <vistrelControl/moveVcPdu.h>

#include "vcFields.h"

namespace {
const int kLength = 88;

// Returns null for a value outside 0 to 5, which callers must test for.
const char* directionName(int d) {
  static const char* const names[] = {"LEFT", "RIGHT", "UP", "DOWN", "FORWARDS", "BACKWARDS"};
  return (d >= 0 && d <= 5) ? names[d] : nullptr;
}
}  // namespace

DtMoveVCPdu::DtMoveVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerMove);
  setReset(false);
}

DtMoveVCPdu::DtMoveVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtMoveVCPdu::~DtMoveVCPdu() {}

DtMoveVCPdu::Direction DtMoveVCPdu::turn() const { return static_cast<Direction>(byteAt(36)); }
// Only the low byte is kept, so 256 would be stored as 0.
void DtMoveVCPdu::setTurn(Direction d) { setByteAt(36, static_cast<unsigned char>(d & 0xff)); }
DtMoveVCPdu::Direction DtMoveVCPdu::move() const { return static_cast<Direction>(byteAt(37)); }
void DtMoveVCPdu::setMove(Direction d) { setByteAt(37, static_cast<unsigned char>(d & 0xff)); }
bool DtMoveVCPdu::reset() const { return byteAt(38) != 0; }
void DtMoveVCPdu::setReset(bool reset) { setByteAt(38, reset ? 1 : 0); }

DtVector64 DtMoveVCPdu::position() const { return vcFields::doubleVector(*this, 40); }
void DtMoveVCPdu::setPosition(const DtVector64& position) { vcFields::setDoubleVector(*this, 40, position); }

// Doubles here, floats in every other view-control PDU.
DtTaitBryan DtMoveVCPdu::orientation() const {
  // Reuses the vector decoder: x, y and z carry psi, theta and phi, from 64 up to the packet's end
  // at 88.
  DtVector64 v = vcFields::doubleVector(*this, 64);
  return DtTaitBryan(v.x(), v.y(), v.z());
}

void DtMoveVCPdu::setOrientation(const DtTaitBryan& o) {
  vcFields::setDoubleVector(*this, 64, DtVector64(o.psi(), o.theta(), o.phi()));
}

void DtMoveVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  // A direction with no name gets no line in the dump.
  if (const char* name = directionName(byteAt(36))) DtDumpString("Turn Direction: ", name);
  if (const char* name = directionName(byteAt(37))) DtDumpString("Move Direction: ", name);
  DtDumpString("Position:", position().string());
}

const char* DtMoveVCPdu::string() const {
  DtVector64 p = position();
  textBuffer().clear();
  appendText("%d %d %f %f %f", static_cast<int>(turn()), static_cast<int>(move()), p.x(), p.y(), p.z());
  return textBuffer().c_str();
}

void DtMoveVCPdu::setFromString(const char* text) {
  int t = 0, m = 0;
  float x = 0, y = 0, z = 0;
  vcFields::Scanner(text).integer(t).integer(m).num(x).num(y).num(z);
  // Masking first keeps the value within a byte: -1 becomes 255, which has no name in
  // directionName().
  setTurn(static_cast<Direction>(t & 0xff));
  setMove(static_cast<Direction>(m & 0xff));
  setPosition(DtVector64(x, y, z));
}
