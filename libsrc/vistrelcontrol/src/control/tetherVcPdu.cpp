/*
 * Wraps the attached form as a PDU class with an offset, an orientation, one attach id and its
 * marking. Setters write through the form into the message, and each getter decodes again into its
 * own member before returning a reference. Byte positions and the text order belong to the form,
 * so a change there reaches this class without an edit here.
 */
#include <vistrelControl/tetherVcPdu.h>

#include "vcSharedForms.h"

// The layout, dump and text form are the ones this PDU shares (vcSharedForms).
namespace form = vcForms::attached;

DtTetherVCPdu::DtTetherVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(form::length, holder);
  setViewerCommand(DtViewerTether);
}

DtTetherVCPdu::DtTetherVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtTetherVCPdu::~DtTetherVCPdu() {}

const DtVector64& DtTetherVCPdu::topoUpOffset() const {
  topoUpOffset_ = form::offset(*this);
  return topoUpOffset_;
}

void DtTetherVCPdu::setTopoUpOffset(const DtVector64& offset) { form::setOffset(*this, offset); }

const DtTaitBryan& DtTetherVCPdu::orientation() const {
  orientation_ = form::orientation(*this);
  return orientation_;
}

void DtTetherVCPdu::setOrientation(const DtTaitBryan& orientation) { form::setOrientation(*this, orientation); }

const DtEntityIdentifier& DtTetherVCPdu::attachId() const {
  attachId_ = form::attachId(*this);
  return attachId_;
}

void DtTetherVCPdu::setAttachId(const DtEntityIdentifier& id) { form::setAttachId(*this, id); }

const DtString& DtTetherVCPdu::markingText() const {
  marking_ = form::marking(*this);
  return marking_;
}

void DtTetherVCPdu::setMarkingText(const DtString& text) { form::setMarking(*this, text); }

void DtTetherVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  // The form takes the two labels as arguments, so the name topoUpOffset appears in the dump
  // although the form calls the field just offset.
  form::print(*this, "TopoUpOffset:", "Orientation:");
}

const char* DtTetherVCPdu::string() const {
  // The text is copied into the PDU's own buffer, which keeps the returned pointer valid after the
  // form's result is gone.
  textBuffer() = form::text(*this);
  return textBuffer().c_str();
}

void DtTetherVCPdu::setFromString(const char* text) { form::setFromText(*this, text); }
