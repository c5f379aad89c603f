#include <qv/dump.h>
#include <vistrelControl/mimicVcPdu.h>

#include "vcFields.h"

namespace {
const int kLength = 130;
const long kMarkingAt = 66;
}  // namespace

DtMimicVCPdu::DtMimicVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerMimic);
}

DtMimicVCPdu::DtMimicVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtMimicVCPdu::~DtMimicVCPdu() {}

const DtVector64& DtMimicVCPdu::offset() const {
  offset_ = vcFields::floatVector(*this, 36);
  return offset_;
}

void DtMimicVCPdu::setOffset(const DtVector64& offset) { vcFields::setFloatVector(*this, 36, offset); }

const DtTaitBryan& DtMimicVCPdu::bodyOrientation() const {
  bodyOrientation_ = netField<DtNetEulerAngles>(48);
  return bodyOrientation_;
}

void DtMimicVCPdu::setBodyOrientation(const DtTaitBryan& orientation) {
  setNetField<DtNetEulerAngles>(48, orientation);
}

const DtEntityIdentifier& DtMimicVCPdu::attachId() const {
  attachId_ = vcFields::entity(*this, 60);
  return attachId_;
}

void DtMimicVCPdu::setAttachId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 60, id); }

const DtString& DtMimicVCPdu::markingText() const {
  marking_ = vcFields::marking(*this, kMarkingAt, kLength);
  return marking_;
}

void DtMimicVCPdu::setMarkingText(const DtString& text) { vcFields::setMarking(*this, kMarkingAt, text); }

void DtMimicVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("AttachTo:", attachId().string());
  DtDumpString("AttachTo (MarkingText):", markingText());
  DtDumpString("Offset:", offset().string());
  DtDumpString("Orientation:", bodyOrientation().string());
}

const char* DtMimicVCPdu::string() const {
  std::string id = attachId().string();
  DtVector64 v = offset();
  DtTaitBryan o = bodyOrientation();
  DtString m = markingText();
  textBuffer().clear();
  if (vcFields::hasBlank(m))
    appendText("%s,%lf,%lf,%lf,%f,%f,%f,%s", id.c_str(), v.x(), v.y(), v.z(), o.psi(), o.theta(), o.phi(), m.c_str());
  else
    appendText("%s %lf %lf %lf %f %f %f %s", id.c_str(), v.x(), v.y(), v.z(), o.psi(), o.theta(), o.phi(), m.c_str());
  return textBuffer().c_str();
}

void DtMimicVCPdu::setFromString(const char* text) {
  vcFields::MarkedText t = vcFields::readMarkedText(*this, text, 1, "dddfff", 1);
  setMarkingText(t.markings[0].c_str());
  setAttachId(DtEntityIdentifier(t.ids[0].c_str()));
  setOffset(DtVector64(t.numbers[0], t.numbers[1], t.numbers[2]));
  setBodyOrientation(DtTaitBryan(t.numbers[3], t.numbers[4], t.numbers[5]));
}
