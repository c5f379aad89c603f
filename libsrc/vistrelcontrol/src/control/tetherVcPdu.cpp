#include <qv/dump.h>
#include <vistrelControl/tetherVcPdu.h>

#include "vcFields.h"

namespace {
const int kLength = 130;
const long kMarkingAt = 66;
}  // namespace

DtTetherVCPdu::DtTetherVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerTether);
}

DtTetherVCPdu::DtTetherVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtTetherVCPdu::~DtTetherVCPdu() {}

const DtVector64& DtTetherVCPdu::topoUpOffset() const {
  topoUpOffset_ = vcFields::floatVector(*this, 36);
  return topoUpOffset_;
}

void DtTetherVCPdu::setTopoUpOffset(const DtVector64& offset) { vcFields::setFloatVector(*this, 36, offset); }

const DtTaitBryan& DtTetherVCPdu::orientation() const {
  orientation_ = netField<DtNetEulerAngles>(48);
  return orientation_;
}

void DtTetherVCPdu::setOrientation(const DtTaitBryan& orientation) {
  setNetField<DtNetEulerAngles>(48, orientation);
}

const DtEntityIdentifier& DtTetherVCPdu::attachId() const {
  attachId_ = vcFields::entity(*this, 60);
  return attachId_;
}

void DtTetherVCPdu::setAttachId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 60, id); }

const DtString& DtTetherVCPdu::markingText() const {
  marking_ = vcFields::marking(*this, kMarkingAt, kLength);
  return marking_;
}

void DtTetherVCPdu::setMarkingText(const DtString& text) { vcFields::setMarking(*this, kMarkingAt, text); }

void DtTetherVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("AttachTo:", attachId().string());
  DtDumpString("AttachTo (MarkingText):", markingText());
  DtDumpString("TopoUpOffset:", topoUpOffset().string());
  DtDumpString("Orientation:", orientation().string());
}

const char* DtTetherVCPdu::string() const {
  std::string id = attachId().string();
  DtVector64 v = topoUpOffset();
  DtTaitBryan o = orientation();
  DtString m = markingText();
  textBuffer().clear();
  if (vcFields::hasBlank(m))
    appendText("%s,%lf,%lf,%lf,%f,%f,%f,%s", id.c_str(), v.x(), v.y(), v.z(), o.psi(), o.theta(), o.phi(), m.c_str());
  else
    appendText("%s %lf %lf %lf %f %f %f %s", id.c_str(), v.x(), v.y(), v.z(), o.psi(), o.theta(), o.phi(), m.c_str());
  return textBuffer().c_str();
}

void DtTetherVCPdu::setFromString(const char* text) {
  vcFields::MarkedText t = vcFields::readMarkedText(*this, text, 1, "dddfff", 1);
  setMarkingText(t.markings[0].c_str());
  setAttachId(DtEntityIdentifier(t.ids[0].c_str()));
  setTopoUpOffset(DtVector64(t.numbers[0], t.numbers[1], t.numbers[2]));
  setOrientation(DtTaitBryan(t.numbers[3], t.numbers[4], t.numbers[5]));
}
