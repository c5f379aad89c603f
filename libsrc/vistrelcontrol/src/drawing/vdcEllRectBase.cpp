/*
 * Holds what flat screen shapes have in common, namely position, size, rotation, colour, fill,
 * pattern and flashing, and copies it into a draw packet. The members keep the caller's units;
 * screen conversions happen only while the packet is filled. Setters do not touch the packet, so
 * updatePdu has to follow them. The shape type is left to the derived class.
 */
#include <vistrelControl/vdcEllRectBase.h>
#include <vistrelControl/vdcScreen.h>

DtVdcEllRectBase::DtVdcEllRectBase(unsigned id, const DtVdcVector2D& position, const DtVdcVector2D& size,
                                   double rotation, DtVdcColor color, bool fill, unsigned pattern, bool flashing)
    : DtVdcObject(id), position_(position), size_(size), color_(color), pattern_(pattern), fill_(fill),
      rotation_(rotation), flashing_(flashing), pdu_(nullptr) {
  pdu_.setObjectId(DtNetU32(id));
  // The class name pins the call to this version, as the derived part of the object does not exist
  // yet.
  DtVdcEllRectBase::updatePdu();
  // Set only once, because updatePdu does not touch the offset and a flat shape has no property
  // for it.
  pdu_.setOffset(DtVector64());
}

DtVdcEllRectBase::DtVdcEllRectBase(const DtVdcEllRectBase& o) = default;
DtVdcEllRectBase& DtVdcEllRectBase::operator=(const DtVdcEllRectBase& o) = default;
DtVdcEllRectBase::~DtVdcEllRectBase() {}

DtVistrelDrawControlPdu* DtVdcEllRectBase::pdu() { return &pdu_; }

void DtVdcEllRectBase::updatePdu() {
  setPduAttach();
  setPduScale();
  setPduColor();
  setPduFlashing();
  setPduPattern();
  setPduRotation();
  setPduFill();
}

DtVdcVector2D DtVdcEllRectBase::position() const { return position_; }
// A change made through this reference, like one made by the setter, waits for the next updatePdu.
DtVdcVector2D& DtVdcEllRectBase::position() { return position_; }
void DtVdcEllRectBase::setPosition(const DtVdcVector2D& position) { position_ = position; }
DtVdcVector2D DtVdcEllRectBase::size() const { return size_; }
DtVdcVector2D& DtVdcEllRectBase::size() { return size_; }
void DtVdcEllRectBase::setSize(const DtVdcVector2D& size) { size_ = size; }
double DtVdcEllRectBase::rotation() const { return rotation_; }
void DtVdcEllRectBase::setRotation(double radians) { rotation_ = radians; }
DtVdcColor DtVdcEllRectBase::color() const { return color_; }
DtVdcColor& DtVdcEllRectBase::color() { return color_; }
void DtVdcEllRectBase::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcEllRectBase::fill() const { return fill_; }
void DtVdcEllRectBase::setFill(bool on) { fill_ = on; }
unsigned DtVdcEllRectBase::pattern() const { return pattern_; }
void DtVdcEllRectBase::setPattern(unsigned pattern) { pattern_ = pattern; }
bool DtVdcEllRectBase::flashing() const { return flashing_; }
void DtVdcEllRectBase::setFlashing(bool on) { flashing_ = on; }

void DtVdcEllRectBase::setPduAttach() {
  // The position is not sent as an offset: DtVdcScreenPosition turns it into two chars, which take
  // the place of an object to attach to.
  char at[2];
  DtVdcScreenPosition(position_, at);
  pdu_.attachTo(at);
}

void DtVdcEllRectBase::setPduScale() { pdu_.setScale(DtVdcScreenSize(size_)); }
void DtVdcEllRectBase::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
void DtVdcEllRectBase::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcEllRectBase::setPduFill() { pdu_.setFill(fill_); }
// The packet takes a rotation in its own form, so the single angle is converted on the way.
void DtVdcEllRectBase::setPduRotation() { pdu_.setRotation(DtVdcScreenRotation(rotation_)); }
void DtVdcEllRectBase::setPduPattern() { pdu_.setPattern(DtNetU32(pattern_)); }
