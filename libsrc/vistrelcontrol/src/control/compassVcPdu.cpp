/*
 * Reads and writes a 130-byte view-control packet of six floats, an entity id and a marking text.
 * The accessors work at fixed packet offsets, so the dump and the text form show whatever the
 * packet holds now. In text the id comes first, then the six numbers, then the marking, and
 * string() and setFromString() must keep to the same order.
 */
#include <qv/dump.h>
#include <vistrelControl/compassVcPdu.h>

#include "vcFields.h"

namespace {
const int kLength = 130;
// The 6-byte id at 60 ends here, and the marking fills the rest: 130 - 66 = 64 bytes.
const long kMarkingAt = 66;
}  // namespace

DtCompassVCPdu::DtCompassVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerCompass);
}

DtCompassVCPdu::DtCompassVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                               DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtCompassVCPdu::~DtCompassVCPdu() {}

// Six 4-byte floats lie back to back from 36, the last at 56, and end where the id starts at 60.
float DtCompassVCPdu::radius() const { return vcFields::netFloat(*this, 36); }
void DtCompassVCPdu::setRadius(float v) { vcFields::setNetFloat(*this, 36, v); }
float DtCompassVCPdu::bodyHeading() const { return vcFields::netFloat(*this, 40); }
void DtCompassVCPdu::setBodyHeading(float v) { vcFields::setNetFloat(*this, 40, v); }
float DtCompassVCPdu::pitch() const { return vcFields::netFloat(*this, 44); }
void DtCompassVCPdu::setPitch(float v) { vcFields::setNetFloat(*this, 44, v); }
float DtCompassVCPdu::headingOffset() const { return vcFields::netFloat(*this, 48); }
void DtCompassVCPdu::setHeadingOffset(float v) { vcFields::setNetFloat(*this, 48, v); }
float DtCompassVCPdu::pitchOffset() const { return vcFields::netFloat(*this, 52); }
void DtCompassVCPdu::setPitchOffset(float v) { vcFields::setNetFloat(*this, 52, v); }
float DtCompassVCPdu::roll() const { return vcFields::netFloat(*this, 56); }
void DtCompassVCPdu::setRoll(float v) { vcFields::setNetFloat(*this, 56, v); }

const DtEntityIdentifier& DtCompassVCPdu::attachId() const {
  attachId_ = vcFields::entity(*this, 60);
  return attachId_;
}

void DtCompassVCPdu::setAttachId(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 60, id); }

const DtString& DtCompassVCPdu::markingText() const {
  marking_ = vcFields::marking(*this, kMarkingAt, kLength);
  return marking_;
}

void DtCompassVCPdu::setMarkingText(const DtString& text) { vcFields::setMarking(*this, kMarkingAt, text); }

void DtCompassVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("AttachTo:", attachId().string());
  DtDumpString("AttachTo (MarkingText):", markingText());
  DtDumpFloat("Radius:", radius());
  DtDumpFloat("BodyHeading:", bodyHeading());
  DtDumpFloat("pitch:", pitch());
  DtDumpFloat("HeadingOff:", headingOffset());
  DtDumpFloat("PitchOff:", pitchOffset());
  DtDumpFloat("Roll:", roll());
}

const char* DtCompassVCPdu::string() const {
  std::string id = attachId().string();
  DtString m = markingText();
  double v[6] = {radius(), bodyHeading(), pitch(), headingOffset(), pitchOffset(), roll()};
  textBuffer().clear();
  // A blank inside the marking would look like a field separator, so such a marking switches the
  // whole line to commas. "Tank 7" is written after a comma, "Tank7" after a space.
  if (vcFields::hasBlank(m))
    appendText("%s,%f,%f,%f,%f,%f,%f,%s", id.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], m.c_str());
  else
    appendText("%s %f %f %f %f %f %f %s", id.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], m.c_str());
  return textBuffer().c_str();
}

void DtCompassVCPdu::setFromString(const char* text) {
  // Asks for one id, six floats and one marking. The numbers come back in the order string()
  // writes them, so numbers[0] is the radius and numbers[5] the roll.
  vcFields::MarkedText t = vcFields::readMarkedText(*this, text, 1, "ffffff", 1);
  setMarkingText(t.markings[0].c_str());
  setAttachId(DtEntityIdentifier(t.ids[0].c_str()));
  setRadius(static_cast<float>(t.numbers[0]));
  setBodyHeading(static_cast<float>(t.numbers[1]));
  setPitch(static_cast<float>(t.numbers[2]));
  setHeadingOffset(static_cast<float>(t.numbers[3]));
  setPitchOffset(static_cast<float>(t.numbers[4]));
  setRoll(static_cast<float>(t.numbers[5]));
}
