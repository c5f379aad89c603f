/*
 * Keeps a screen text's properties beside the PDU that carries them. Setters and the mutable
 * references change only the members; updatePdu copies them into the PDU, so it must run before
 * the PDU is sent, as the remote drawer's update does.
 */
#include <vistrelControl/vdcScreen.h>
#include <vistrelControl/vdcText2DObj.h>

DtVdcText2DObject::DtVdcText2DObject(unsigned id, const DtString& text, const DtVdcVector2D& position, DtVdcColor color,
                                     bool flashing)
    : DtVdcObject(id), position_(position), color_(color), flashing_(flashing), text_(text), pdu_(nullptr) {
  // Id and draw type are written here once; updatePdu does not touch them.
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc2DText)));
  updatePdu();
  // The offset is set here and by no update step, as a text placed by screen position has no
  // offset member of its own.
  pdu_.setOffset(DtVector64());
}

DtVdcText2DObject::DtVdcText2DObject(const DtVdcText2DObject& o) = default;
DtVdcText2DObject& DtVdcText2DObject::operator=(const DtVdcText2DObject& o) = default;
DtVdcText2DObject::~DtVdcText2DObject() {}

DtVistrelDrawControlPdu* DtVdcText2DObject::pdu() { return &pdu_; }

void DtVdcText2DObject::updatePdu() {
  setPduText();
  setPduAttach();
  setPduColor();
  setPduFlashing();
}

DtString DtVdcText2DObject::text() const { return text_; }
DtString& DtVdcText2DObject::text() { return text_; }
void DtVdcText2DObject::setText(const DtString& text) { text_ = text; }
DtVdcVector2D DtVdcText2DObject::position() const { return position_; }
DtVdcVector2D& DtVdcText2DObject::position() { return position_; }
void DtVdcText2DObject::setPosition(const DtVdcVector2D& position) { position_ = position; }
DtVdcColor DtVdcText2DObject::color() const { return color_; }
DtVdcColor& DtVdcText2DObject::color() { return color_; }
void DtVdcText2DObject::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcText2DObject::flashing() const { return flashing_; }
void DtVdcText2DObject::setFlashing(bool on) { flashing_ = on; }

// Position (0.5, 1) attaches at the bytes 0 and 100.
void DtVdcText2DObject::setPduAttach() {
  char at[2];
  DtVdcScreenPosition(position_, at);
  pdu_.attachTo(at);
}

void DtVdcText2DObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
void DtVdcText2DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcText2DObject::setPduText() { pdu_.setText(text_); }
