/*
 * Gives typed access to a 76-byte view-control packet carrying a world position and an
 * orientation. The getters decode the packet anew on each call into a member and return a
 * reference to it, while the setters encode straight into the packet, so the packet alone holds
 * the state. The dump and the text form go through the same accessors.
 */
#include <qv/dump.h>
#include <vistrelControl/absoluteVcPdu.h>

#include "vcFields.h"

namespace {
// Three 8-byte doubles from 40 end at 64, and three 4-byte angles from there end at 76.
const int kLength = 76;
}

DtAbsoluteVCPdu::DtAbsoluteVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerAbsolute);
}

DtAbsoluteVCPdu::DtAbsoluteVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                 DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtAbsoluteVCPdu::~DtAbsoluteVCPdu() {}

const DtVector64& DtAbsoluteVCPdu::worldLocation() const {
  location_ = vcFields::doubleVector(*this, 40);
  return location_;
}

void DtAbsoluteVCPdu::setWorldLocation(const DtVector64& location) {
  vcFields::setDoubleVector(*this, 40, location);
}

const DtTaitBryan& DtAbsoluteVCPdu::orientation() const {
  orientation_ = netField<DtNetEulerAngles>(64);
  return orientation_;
}

void DtAbsoluteVCPdu::setOrientation(const DtTaitBryan& orientation) {
  setNetField<DtNetEulerAngles>(64, orientation);
}

void DtAbsoluteVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("Location:", worldLocation().string());
  DtDumpString("Orientation:", orientation().string());
}

const char* DtAbsoluteVCPdu::string() const {
  // Copied, because the getters return references to members that a later call overwrites.
  DtVector64 l = worldLocation();
  DtTaitBryan o = orientation();
  textBuffer().clear();
  appendText("%lf %lf %lf %f %f %f", l.x(), l.y(), l.z(), o.psi(), o.theta(), o.phi());
  return textBuffer().c_str();
}

void DtAbsoluteVCPdu::setFromString(const char* text) {
  double x = 0, y = 0, z = 0;
  float psi = 0, theta = 0, phi = 0;
  vcFields::Scanner(text).num(x).num(y).num(z).num(psi).num(theta).num(phi);
  setWorldLocation(DtVector64(x, y, z));
  setOrientation(DtTaitBryan(psi, theta, phi));
}
