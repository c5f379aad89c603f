#include <qv/dump.h>
#include <vistrelControl/tetherTrackVcPdu.h>

#include "vcFields.h"

namespace {
const int kLength = 188;
const long kAttachMarkingAt = 60;
const long kTrackMarkingAt = 124;
}  // namespace

DtTetherTrackVCPdu::DtTetherTrackVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerTetherTrack);
}

DtTetherTrackVCPdu::DtTetherTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                       DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtTetherTrackVCPdu::~DtTetherTrackVCPdu() {}

const DtVector64& DtTetherTrackVCPdu::offset() const {
  offset_ = vcFields::floatVector(*this, 36);
  return offset_;
}

void DtTetherTrackVCPdu::setOffset(const DtVector64& offset) { vcFields::setFloatVector(*this, 36, offset); }

const DtEntityIdentifier& DtTetherTrackVCPdu::attachId() const {
  id_ = vcFields::entity(*this, 48);
  return id_;
}

void DtTetherTrackVCPdu::setAttachId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 48, id); }

const DtEntityIdentifier& DtTetherTrackVCPdu::trackId() const {
  id_ = vcFields::entity(*this, 54);
  return id_;
}

void DtTetherTrackVCPdu::setTrackId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 54, id); }

const DtString& DtTetherTrackVCPdu::attachMarkingText() const {
  attachMarking_ = vcFields::marking(*this, kAttachMarkingAt, kLength);
  return attachMarking_;
}

void DtTetherTrackVCPdu::setAttachMarkingText(const DtString& text) {
  vcFields::setMarking(*this, kAttachMarkingAt, text);
}

const DtString& DtTetherTrackVCPdu::trackMarkingText() const {
  trackMarking_ = vcFields::marking(*this, kTrackMarkingAt, kLength);
  return trackMarking_;
}

void DtTetherTrackVCPdu::setTrackMarkingText(const DtString& text) {
  vcFields::setMarking(*this, kTrackMarkingAt, text);
}

void DtTetherTrackVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("AttachId:", attachId().string());
  DtDumpString("AttachId (MarkingText):", attachMarkingText());
  DtDumpString("TrackId:", trackId().string());
  DtDumpString("TrackId (MarkingText):", trackMarkingText());
  DtDumpString("Offset:", offset().string());
}

const char* DtTetherTrackVCPdu::string() const {
  // The two ids share one scratch member: copy the first before reading the second.
  std::string attach = attachId().string();
  std::string track = trackId().string();
  DtVector64 v = offset();
  DtString am = attachMarkingText();
  DtString tm = trackMarkingText();
  textBuffer().clear();
  if (vcFields::hasBlank(am) || vcFields::hasBlank(tm))
    appendText("%s,%s,%lf,%lf,%lf,%s,%s", attach.c_str(), track.c_str(), v.x(), v.y(), v.z(), am.c_str(), tm.c_str());
  else
    appendText("%s %s %lf %lf %lf %s %s", attach.c_str(), track.c_str(), v.x(), v.y(), v.z(), am.c_str(), tm.c_str());
  return textBuffer().c_str();
}

void DtTetherTrackVCPdu::setFromString(const char* text) {
  vcFields::MarkedText t = vcFields::readMarkedText(*this, text, 2, "ddd", 2);
  setAttachMarkingText(t.markings[0].c_str());
  setTrackMarkingText(t.markings[1].c_str());
  setAttachId(DtEntityIdentifier(t.ids[0].c_str()));
  setTrackId(DtEntityIdentifier(t.ids[1].c_str()));
  setOffset(DtVector64(t.numbers[0], t.numbers[1], t.numbers[2]));
}
