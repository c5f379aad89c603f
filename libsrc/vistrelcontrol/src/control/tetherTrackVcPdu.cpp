/*
 * Wraps the attachedTrack form as a PDU class: an offset, an attach id, a track id and a marking
 * for each of the two entities. Setters and text conversion pass straight to the form, which works
 * on the message itself. Getters decode through the form into a member and return a reference to
 * it, so a held reference changes with a later call.
 */
#include <vistrelControl/tetherTrackVcPdu.h>

#include "vcSharedForms.h"

// The layout, dump and text form are the ones this PDU shares (vcSharedForms).
namespace form = vcForms::attachedTrack;

DtTetherTrackVCPdu::DtTetherTrackVCPdu(DtBufferPlaceHolder* holder) {
  // The PDU gets its length before the command is set on it; the constructor below takes a network
  // PDU and sets no command.
  initPdu(form::length, holder);
  setViewerCommand(DtViewerTetherTrack);
}

DtTetherTrackVCPdu::DtTetherTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtTetherTrackVCPdu::~DtTetherTrackVCPdu() {}

const DtVector64& DtTetherTrackVCPdu::offset() const {
  offset_ = form::offset(*this);
  return offset_;
}

void DtTetherTrackVCPdu::setOffset(const DtVector64& offset) { form::setOffset(*this, offset); }

const DtEntityIdentifier& DtTetherTrackVCPdu::attachId() const {
  // trackId() decodes into this same id_, so the returned reference holds the attach id only until
  // either getter is called again. The two markings have a member each.
  id_ = form::attachId(*this);
  return id_;
}

void DtTetherTrackVCPdu::setAttachId(const DtEntityIdentifier& id) { form::setAttachId(*this, id); }

const DtEntityIdentifier& DtTetherTrackVCPdu::trackId() const {
  id_ = form::trackId(*this);
  return id_;
}

void DtTetherTrackVCPdu::setTrackId(const DtEntityIdentifier& id) { form::setTrackId(*this, id); }

const DtString& DtTetherTrackVCPdu::attachMarkingText() const {
  attachMarking_ = form::attachMarking(*this);
  return attachMarking_;
}

void DtTetherTrackVCPdu::setAttachMarkingText(const DtString& text) { form::setAttachMarking(*this, text); }

const DtString& DtTetherTrackVCPdu::trackMarkingText() const {
  trackMarking_ = form::trackMarking(*this);
  return trackMarking_;
}

void DtTetherTrackVCPdu::setTrackMarkingText(const DtString& text) { form::setTrackMarking(*this, text); }

void DtTetherTrackVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  form::print(*this);
}

const char* DtTetherTrackVCPdu::string() const {
  // Assignment replaces the whole buffer, so no clear() is needed as it is where text is appended.
  textBuffer() = form::text(*this);
  return textBuffer().c_str();
}

void DtTetherTrackVCPdu::setFromString(const char* text) { form::setFromText(*this, text); }
