/*
 * Keeps the properties of a text attached to a 3D point together with its PDU. The constructor
 * fills the PDU once through updatePdu; afterwards, changes made by setters or references stay in
 * the members until updatePdu runs again. Unlike the 2D text, the offset is a member and goes out
 * with each update.
 */
#include <vistrelControl/vdcText3DObj.h>

DtVdcText3DObject::DtVdcText3DObject(unsigned id, const DtString& text, const DtVdc3DAttachPoint& attachment,
                                     const DtVector64& enuOffset, DtVdcColor color, bool flashing)
    : DtVdcObject(id), attachment_(attachment), enuOffset_(enuOffset), color_(color), flashing_(flashing), text_(text),
      pdu_(nullptr) {
  // The id and draw type must be set here, since no updatePdu step writes them.
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc3DText)));
  updatePdu();
}

DtVdcText3DObject::DtVdcText3DObject(const DtVdcText3DObject& o) = default;
DtVdcText3DObject& DtVdcText3DObject::operator=(const DtVdcText3DObject& o) = default;
DtVdcText3DObject::~DtVdcText3DObject() {}

// Points at the member PDU, so it is valid only while this object lives, and its property values
// date from the last updatePdu.
DtVistrelDrawControlPdu* DtVdcText3DObject::pdu() { return &pdu_; }

void DtVdcText3DObject::updatePdu() {
  setPduText();
  setPduAttach();
  setPduOffset();
  setPduColor();
  setPduFlashing();
}

DtString DtVdcText3DObject::text() const { return text_; }
DtString& DtVdcText3DObject::text() { return text_; }
void DtVdcText3DObject::setText(const DtString& text) { text_ = text; }
DtVdc3DAttachPoint DtVdcText3DObject::attachment() const { return attachment_; }
DtVdc3DAttachPoint& DtVdcText3DObject::attachment() { return attachment_; }
void DtVdcText3DObject::setAttachment(const DtVdc3DAttachPoint& attachment) { attachment_ = attachment; }
DtVector64 DtVdcText3DObject::enuOffset() const { return enuOffset_; }
DtVector64& DtVdcText3DObject::enuOffset() { return enuOffset_; }
void DtVdcText3DObject::setEnuOffset(const DtVector64& offset) { enuOffset_ = offset; }
DtVdcColor DtVdcText3DObject::color() const { return color_; }
DtVdcColor& DtVdcText3DObject::color() { return color_; }
void DtVdcText3DObject::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcText3DObject::flashing() const { return flashing_; }
void DtVdcText3DObject::setFlashing(bool on) { flashing_ = on; }

// The attach point is translated by a shared helper, while the offset below goes in unscaled.
void DtVdcText3DObject::setPduAttach() { DtVdcSetPduAttach(pdu_, attachment_); }
void DtVdcText3DObject::setPduOffset() { pdu_.setOffset(enuOffset_); }
void DtVdcText3DObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
void DtVdcText3DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcText3DObject::setPduText() { pdu_.setText(text_); }
