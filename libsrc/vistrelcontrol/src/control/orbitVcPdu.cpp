/*
 * Reads and writes the fields of an orbit PDU at fixed byte offsets, and turns the whole set into
 * a dump or one line of text and back. Seven floats lie from byte 36 to 63, the attach id starts
 * at 64 and the marking at 70. Each getter reads the message again; the id and marking getters
 * return a reference to a member that their next call overwrites. string() and setFromString()
 * must keep to the same field order.
 */
#include <qv/dump.h>
#include <vistrelControl/orbitVcPdu.h>

#include "vcFields.h"

namespace {
// The marking is the last field, with the 64 bytes from 70 to the end left for it. markingText()
// passes this length on, and a PDU of any other length gives an empty marking.
const int kLength = 134;
const long kMarkingAt = 70;
}  // namespace

DtOrbitVCPdu::DtOrbitVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerOrbit);
}

DtOrbitVCPdu::DtOrbitVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtOrbitVCPdu::~DtOrbitVCPdu() {}

float DtOrbitVCPdu::radius() const { return vcFields::netFloat(*this, 36); }
void DtOrbitVCPdu::setRadius(float v) { vcFields::setNetFloat(*this, 36, v); }
float DtOrbitVCPdu::azimuthRate() const { return vcFields::netFloat(*this, 40); }
void DtOrbitVCPdu::setAzimuthRate(float v) { vcFields::setNetFloat(*this, 40, v); }
float DtOrbitVCPdu::heading() const { return vcFields::netFloat(*this, 44); }
void DtOrbitVCPdu::setHeading(float v) { vcFields::setNetFloat(*this, 44, v); }
float DtOrbitVCPdu::pitch() const { return vcFields::netFloat(*this, 48); }
void DtOrbitVCPdu::setPitch(float v) { vcFields::setNetFloat(*this, 48, v); }
float DtOrbitVCPdu::headingOffset() const { return vcFields::netFloat(*this, 52); }
void DtOrbitVCPdu::setHeadingOffset(float v) { vcFields::setNetFloat(*this, 52, v); }
float DtOrbitVCPdu::pitchOffset() const { return vcFields::netFloat(*this, 56); }
void DtOrbitVCPdu::setPitchOffset(float v) { vcFields::setNetFloat(*this, 56, v); }
float DtOrbitVCPdu::roll() const { return vcFields::netFloat(*this, 60); }
void DtOrbitVCPdu::setRoll(float v) { vcFields::setNetFloat(*this, 60, v); }

const DtEntityIdentifier& DtOrbitVCPdu::attachId() const {
  attachId_ = vcFields::entity(*this, 64);
  return attachId_;
}

void DtOrbitVCPdu::setAttachId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 64, id); }

const DtString& DtOrbitVCPdu::markingText() const {
  marking_ = vcFields::marking(*this, kMarkingAt, kLength);
  return marking_;
}

void DtOrbitVCPdu::setMarkingText(const DtString& text) { vcFields::setMarking(*this, kMarkingAt, text); }

void DtOrbitVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("AttachTo:", attachId().string());
  DtDumpString("AttachTo (MarkingText):", markingText());
  DtDumpFloat("Radius:", radius());
  DtDumpFloat("AzimuthRate:", azimuthRate());
  DtDumpFloat("Heading:", heading());
  DtDumpFloat("Pitch:", pitch());
  DtDumpFloat("HeadingOff:", headingOffset());
  DtDumpFloat("PitchOff:", pitchOffset());
  DtDumpFloat("Roll:", roll());
}

const char* DtOrbitVCPdu::string() const {
  std::string id = attachId().string();
  DtString m = markingText();
  double v[7] = {radius(), azimuthRate(), heading(), pitch(), headingOffset(), pitchOffset(), roll()};
  // The returned pointer leads into this buffer, so the next string() call rewrites the text a
  // caller still holds.
  textBuffer().clear();
  // The reader takes whatever follows the last separator as the marking, so a marking with a blank
  // needs commas: "Lead Tank" joined by blanks would come back as "Tank".
  if (vcFields::hasBlank(m))
    appendText("%s,%f,%f,%f,%f,%f,%f,%f,%s", id.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], m.c_str());
  else
    appendText("%s %f %f %f %f %f %f %f %s", id.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], m.c_str());
  return textBuffer().c_str();
}

void DtOrbitVCPdu::setFromString(const char* text) {
  // Expects one id, seven floats and one marking, in the order string() writes them. All nine
  // fields are set even if parsing stops early, so missing numbers take the values of a fresh
  // MarkedText and do not keep the PDU's old ones.
  vcFields::MarkedText t = vcFields::readMarkedText(*this, text, 1, "fffffff", 1);
  setMarkingText(t.markings[0].c_str());
  setAttachId(DtEntityIdentifier(t.ids[0].c_str()));
  setRadius(static_cast<float>(t.numbers[0]));
  setAzimuthRate(static_cast<float>(t.numbers[1]));
  setHeading(static_cast<float>(t.numbers[2]));
  setPitch(static_cast<float>(t.numbers[3]));
  setHeadingOffset(static_cast<float>(t.numbers[4]));
  setPitchOffset(static_cast<float>(t.numbers[5]));
  setRoll(static_cast<float>(t.numbers[6]));
}
