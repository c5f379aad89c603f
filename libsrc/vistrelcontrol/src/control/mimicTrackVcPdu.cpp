/*
 * Wraps a view-control packet that has an offset and two entities, one to attach to and one to
 * track, each with an id and a marking text. The class keeps no layout of its own: accessors, dump
 * and text conversion all pass this object to the form namespace, so a change there changes this
 * PDU too.
 */
#include <vistrelControl/mimicTrackVcPdu.h>

#include "vcSharedForms.h"

// The layout, dump and text form are the ones this PDU shares (vcSharedForms).
namespace form = vcForms::attachedTrack;

DtMimicTrackVCPdu::DtMimicTrackVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(form::length, holder);
  setViewerCommand(DtViewerMimicTrack);
}

DtMimicTrackVCPdu::DtMimicTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtMimicTrackVCPdu::~DtMimicTrackVCPdu() {}

const DtVector64& DtMimicTrackVCPdu::offset() const {
  offset_ = form::offset(*this);
  return offset_;
}

void DtMimicTrackVCPdu::setOffset(const DtVector64& offset) { form::setOffset(*this, offset); }

// Uses the same member id_ as trackId(), so fetching one id overwrites the other behind a held
// reference. Copy the first before asking for the second. The two marking texts have a member
// each.
const DtEntityIdentifier& DtMimicTrackVCPdu::attachId() const {
  id_ = form::attachId(*this);
  return id_;
}

void DtMimicTrackVCPdu::setAttachId(const DtEntityIdentifier& id) { form::setAttachId(*this, id); }

const DtEntityIdentifier& DtMimicTrackVCPdu::trackId() const {
  id_ = form::trackId(*this);
  return id_;
}

void DtMimicTrackVCPdu::setTrackId(const DtEntityIdentifier& id) { form::setTrackId(*this, id); }

const DtString& DtMimicTrackVCPdu::attachMarkingText() const {
  attachMarking_ = form::attachMarking(*this);
  return attachMarking_;
}

void DtMimicTrackVCPdu::setAttachMarkingText(const DtString& text) { form::setAttachMarking(*this, text); }

const DtString& DtMimicTrackVCPdu::trackMarkingText() const {
  trackMarking_ = form::trackMarking(*this);
  return trackMarking_;
}

void DtMimicTrackVCPdu::setTrackMarkingText(const DtString& text) { form::setTrackMarking(*this, text); }

void DtMimicTrackVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  form::print(*this);
}

const char* DtMimicTrackVCPdu::string() const {
  // Replaces the whole buffer, so the pointer returned by an earlier call must not be used
  // afterwards.
  textBuffer() = form::text(*this);
  return textBuffer().c_str();
}

void DtMimicTrackVCPdu::setFromString(const char* text) { form::setFromText(*this, text); }
