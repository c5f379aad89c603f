/*
 * Reads and writes a track PDU's world location, track id and marking, and converts them to a dump
 * or a line of text and back. The location's three doubles fill bytes 40 to 63, the id starts at
 * 64 and the marking at 70. Text holds the id, then x, y, z, then the marking, and the parser
 * relies on that order.
 */
#include <qv/dump.h>
#include <vistrelControl/trackVcPdu.h>

#include "vcFields.h"

namespace {
const int kLength = 134;
const long kMarkingAt = 70;
}  // namespace

DtTrackVCPdu::DtTrackVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerTrack);
}

DtTrackVCPdu::DtTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtTrackVCPdu::~DtTrackVCPdu() {}

const DtVector64& DtTrackVCPdu::worldLocation() const {
  location_ = vcFields::doubleVector(*this, 40);
  return location_;
}

void DtTrackVCPdu::setWorldLocation(const DtVector64& location) { vcFields::setDoubleVector(*this, 40, location); }

const DtEntityIdentifier& DtTrackVCPdu::trackId() const {
  trackId_ = vcFields::entity(*this, 64);
  return trackId_;
}

void DtTrackVCPdu::setTrackId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 64, id); }

const DtString& DtTrackVCPdu::markingText() const {
  marking_ = vcFields::marking(*this, kMarkingAt, kLength);
  return marking_;
}

void DtTrackVCPdu::setMarkingText(const DtString& text) { vcFields::setMarking(*this, kMarkingAt, text); }

void DtTrackVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("TrackId:", trackId().string());
  DtDumpString("TrackId (MarkingText):", markingText());
  DtDumpString("WorldLocation:", worldLocation().string());
}

const char* DtTrackVCPdu::string() const {
  std::string id = trackId().string();
  DtVector64 l = worldLocation();
  DtString m = markingText();
  textBuffer().clear();
  // Commas keep a marking with blanks in one piece, since the parser cuts it off at the last
  // separator.
  if (vcFields::hasBlank(m))
    appendText("%s,%lf,%lf,%lf,%s", id.c_str(), l.x(), l.y(), l.z(), m.c_str());
  else
    appendText("%s %lf %lf %lf %s", id.c_str(), l.x(), l.y(), l.z(), m.c_str());
  return textBuffer().c_str();
}

void DtTrackVCPdu::setFromString(const char* text) {
  // The "d" kinds read the coordinates in double precision. As a float, 6378137.3 would become
  // 6378137.5, because floats of that size are half a unit apart.
  vcFields::MarkedText t = vcFields::readMarkedText(*this, text, 1, "ddd", 1);
  setMarkingText(t.markings[0].c_str());
  setTrackId(DtEntityIdentifier(t.ids[0].c_str()));
  setWorldLocation(DtVector64(t.numbers[0], t.numbers[1], t.numbers[2]));
}
