/*
 * Wraps a view-control packet with an offset, an orientation, and the id and marking text of one
 * entity to attach to. Packet layout and text conversion come from the form namespace. Each getter
 * decodes into its own member, so references to different fields do not disturb each other, but a
 * repeated call refreshes the earlier result.
 */
#include <vistrelControl/mimicVcPdu.h>

#include "vcSharedForms.h"

// The layout, dump and text form are the ones this PDU shares (vcSharedForms).
namespace form = vcForms::attached;

// Also runs as the base part of DtOffsetMimicVCPdu, which then calls initPdu again with its own
// length and command.
DtMimicVCPdu::DtMimicVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(form::length, holder);
  setViewerCommand(DtViewerMimic);
}

DtMimicVCPdu::DtMimicVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtMimicVCPdu::~DtMimicVCPdu() {}

const DtVector64& DtMimicVCPdu::offset() const {
  offset_ = form::offset(*this);
  return offset_;
}

void DtMimicVCPdu::setOffset(const DtVector64& offset) { form::setOffset(*this, offset); }

const DtTaitBryan& DtMimicVCPdu::bodyOrientation() const {
  bodyOrientation_ = form::orientation(*this);
  return bodyOrientation_;
}

void DtMimicVCPdu::setBodyOrientation(const DtTaitBryan& orientation) { form::setOrientation(*this, orientation); }

const DtEntityIdentifier& DtMimicVCPdu::attachId() const {
  attachId_ = form::attachId(*this);
  return attachId_;
}

void DtMimicVCPdu::setAttachId(const DtEntityIdentifier& id) { form::setAttachId(*this, id); }

const DtString& DtMimicVCPdu::markingText() const {
  marking_ = form::marking(*this);
  return marking_;
}

void DtMimicVCPdu::setMarkingText(const DtString& text) { form::setMarking(*this, text); }

void DtMimicVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  // The shared dump takes its line labels from the caller.
  form::print(*this, "Offset:", "Orientation:");
}

const char* DtMimicVCPdu::string() const {
  textBuffer() = form::text(*this);
  return textBuffer().c_str();
}

void DtMimicVCPdu::setFromString(const char* text) { form::setFromText(*this, text); }
