/*
 * Holds a 2D triangle in screen fractions and radians, and writes it to its PDU in the units sent
 * to the viewer. Setters and mutable references change members only; updatePdu runs one setPdu
 * step per property and must follow any change before sending. The conversions come from the
 * screen helpers: the offset becomes an attach position, the vertices are doubled, and the
 * rotation turns into degrees.
 */
#include <vistrelControl/vdcScreen.h>
#include <vistrelControl/vdcTriangle2DObj.h>

DtVdcTriangle2DObject::DtVdcTriangle2DObject(unsigned id, const DtVdcVector2D& vertex1, const DtVdcVector2D& vertex2,
                                             const DtVdcVector2D& vertex3, const DtVdcVector2D& offset,
                                             const DtVdcVector2D& scale, double rotation, DtVdcColor color, bool fill,
                                             unsigned pattern, bool flashing)
    : DtVdcObject(id), vertex1_(vertex1), vertex2_(vertex2), vertex3_(vertex3), offset_(offset), scale_(scale),
      color_(color), pattern_(pattern), fill_(fill), rotation_(rotation), flashing_(flashing), pdu_(nullptr) {
  // Neither the id nor the draw type is refreshed by updatePdu, so the constructor is where the
  // PDU gets both.
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc2DTriangle)));
  updatePdu();
  // The triangle's own offset_ travels as the attach position, so the PDU's offset field gets a
  // default vector, once.
  pdu_.setOffset(DtVector64());
}

DtVdcTriangle2DObject::DtVdcTriangle2DObject(const DtVdcTriangle2DObject& o) = default;
DtVdcTriangle2DObject& DtVdcTriangle2DObject::operator=(const DtVdcTriangle2DObject& o) = default;
DtVdcTriangle2DObject::~DtVdcTriangle2DObject() {}

// Returns the live PDU without refreshing it: a caller that skips updatePdu after a change sends
// the previous values.
DtVistrelDrawControlPdu* DtVdcTriangle2DObject::pdu() { return &pdu_; }

void DtVdcTriangle2DObject::updatePdu() {
  setPduAttach();
  setPduVertices();
  setPduScale();
  setPduColor();
  setPduFlashing();
  setPduPattern();
  setPduRotation();
  setPduFill();
}

DtVdcVector2D DtVdcTriangle2DObject::vertex1() const { return vertex1_; }
DtVdcVector2D& DtVdcTriangle2DObject::vertex1() { return vertex1_; }
void DtVdcTriangle2DObject::setVertex1(const DtVdcVector2D& v) { vertex1_ = v; }
DtVdcVector2D DtVdcTriangle2DObject::vertex2() const { return vertex2_; }
DtVdcVector2D& DtVdcTriangle2DObject::vertex2() { return vertex2_; }
void DtVdcTriangle2DObject::setVertex2(const DtVdcVector2D& v) { vertex2_ = v; }
DtVdcVector2D DtVdcTriangle2DObject::vertex3() const { return vertex3_; }
DtVdcVector2D& DtVdcTriangle2DObject::vertex3() { return vertex3_; }
void DtVdcTriangle2DObject::setVertex3(const DtVdcVector2D& v) { vertex3_ = v; }
DtVdcVector2D DtVdcTriangle2DObject::offset() const { return offset_; }
DtVdcVector2D& DtVdcTriangle2DObject::offset() { return offset_; }
void DtVdcTriangle2DObject::setOffset(const DtVdcVector2D& offset) { offset_ = offset; }
DtVdcVector2D DtVdcTriangle2DObject::scale() const { return scale_; }
DtVdcVector2D& DtVdcTriangle2DObject::scale() { return scale_; }
void DtVdcTriangle2DObject::setScale(const DtVdcVector2D& scale) { scale_ = scale; }
double DtVdcTriangle2DObject::rotation() const { return rotation_; }
void DtVdcTriangle2DObject::setRotation(double radians) { rotation_ = radians; }
DtVdcColor DtVdcTriangle2DObject::color() const { return color_; }
DtVdcColor& DtVdcTriangle2DObject::color() { return color_; }
void DtVdcTriangle2DObject::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcTriangle2DObject::fill() const { return fill_; }
void DtVdcTriangle2DObject::setFill(bool on) { fill_ = on; }
unsigned DtVdcTriangle2DObject::pattern() const { return pattern_; }
void DtVdcTriangle2DObject::setPattern(unsigned pattern) { pattern_ = pattern; }
bool DtVdcTriangle2DObject::flashing() const { return flashing_; }
void DtVdcTriangle2DObject::setFlashing(bool on) { flashing_ = on; }

// An offset of 0.5 on both axes is the middle of the range and gives the bytes 0 and 0; 0.75 gives
// 50.
void DtVdcTriangle2DObject::setPduAttach() {
  char at[2];
  DtVdcScreenPosition(offset_, at);
  pdu_.attachTo(at);
}

// Vertices use the size conversion, not the position one: they are doubled but not shifted by 100
// or turned into bytes, so (0.25, -0.1) is sent as x 0.5 and y -0.2.
void DtVdcTriangle2DObject::setPduVertices() {
  pdu_.setPoint(0, DtVdcScreenSize(vertex1_));
  pdu_.setPoint(1, DtVdcScreenSize(vertex2_));
  pdu_.setPoint(2, DtVdcScreenSize(vertex3_));
}

// The scale is the viewer's own factor: not a screen size, so not doubled.
void DtVdcTriangle2DObject::setPduScale() { pdu_.setScale(scale_.vector3D()); }
void DtVdcTriangle2DObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
void DtVdcTriangle2DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcTriangle2DObject::setPduFill() { pdu_.setFill(fill_); }
// A quarter turn, about 1.5708 radians, goes out as 90 degrees in the third angle, with the first
// two at 0.
void DtVdcTriangle2DObject::setPduRotation() { pdu_.setRotation(DtVdcScreenRotation(rotation_)); }
void DtVdcTriangle2DObject::setPduPattern() { pdu_.setPattern(DtNetU32(pattern_)); }
