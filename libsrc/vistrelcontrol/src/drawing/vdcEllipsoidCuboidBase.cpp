/*
 * Holds what ellipsoids and cuboids share, which is one attach point, three dimensions, an offset,
 * a rotation, a colour and a flashing flag, and copies it into a draw packet. Derived classes set
 * the shape type and give the dimensions their meaning. Changes stay in the object until updatePdu
 * writes them all to the packet.
 */
#include <vistrelControl/vdcEllipsoidCuboidBase.h>

const DtTaitBryan DtVdcEllipsoidCuboidBase::zeros(0.0, 0.0, 0.0);

DtVdcEllipsoidCuboidBase::DtVdcEllipsoidCuboidBase(unsigned id, const DtVdc3DAttachPoint& attachment,
                                                   const DtVector64& dimensions, const DtVector64& enuOffset,
                                                   const DtTaitBryan& rotation, DtVdcColor color, bool flashing)
    : DtVdcObject(id), dimensions_(dimensions), attachment_(attachment), enuOffset_(enuOffset), color_(color),
      rotation_(rotation), flashing_(flashing), pdu_(nullptr) {
  pdu_.setObjectId(DtNetU32(id));
  // Fills the packet at once, so a new object can be sent without a separate updatePdu. Only the
  // type is still to be set by the derived constructor.
  DtVdcEllipsoidCuboidBase::updatePdu();
}

// The packet is copied with the other members, so the shape type set by a derived constructor
// carries over to the copy.
DtVdcEllipsoidCuboidBase::DtVdcEllipsoidCuboidBase(const DtVdcEllipsoidCuboidBase& o) = default;
DtVdcEllipsoidCuboidBase& DtVdcEllipsoidCuboidBase::operator=(const DtVdcEllipsoidCuboidBase& o) = default;
DtVdcEllipsoidCuboidBase::~DtVdcEllipsoidCuboidBase() {}

// The packet is returned as last filled; call updatePdu first if a property has changed since.
DtVistrelDrawControlPdu* DtVdcEllipsoidCuboidBase::pdu() { return &pdu_; }

void DtVdcEllipsoidCuboidBase::updatePdu() {
  setPduAttach();
  setPduScale();
  setPduOffset();
  setPduColor();
  setPduFlashing();
  setPduRotation();
}

DtVdc3DAttachPoint DtVdcEllipsoidCuboidBase::attachment() const { return attachment_; }
// The reference getters allow changes in place, which this class cannot notice, so the packet
// stays as it was until updatePdu.
DtVdc3DAttachPoint& DtVdcEllipsoidCuboidBase::attachment() { return attachment_; }
void DtVdcEllipsoidCuboidBase::setAttachment(const DtVdc3DAttachPoint& attachment) { attachment_ = attachment; }
DtVector64 DtVdcEllipsoidCuboidBase::enuOffset() const { return enuOffset_; }
DtVector64& DtVdcEllipsoidCuboidBase::enuOffset() { return enuOffset_; }
void DtVdcEllipsoidCuboidBase::setEnuOffset(const DtVector64& offset) { enuOffset_ = offset; }
DtTaitBryan DtVdcEllipsoidCuboidBase::rotation() const { return rotation_; }
DtTaitBryan& DtVdcEllipsoidCuboidBase::rotation() { return rotation_; }
void DtVdcEllipsoidCuboidBase::setRotation(const DtTaitBryan& rotation) { rotation_ = rotation; }
DtVdcColor DtVdcEllipsoidCuboidBase::color() const { return color_; }
DtVdcColor& DtVdcEllipsoidCuboidBase::color() { return color_; }
void DtVdcEllipsoidCuboidBase::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcEllipsoidCuboidBase::flashing() const { return flashing_; }
void DtVdcEllipsoidCuboidBase::setFlashing(bool on) { flashing_ = on; }

// Uses the form with one attach point; these shapes have no end point, unlike the cylinder.
void DtVdcEllipsoidCuboidBase::setPduAttach() { DtVdcSetPduAttach(pdu_, attachment_); }
// The scale sent is twice the stored dimensions, so 3, 4, 5 goes out as 6, 8, 10. dimensions_
// itself is not changed, so repeated updates do not double it again.
void DtVdcEllipsoidCuboidBase::setPduScale() { pdu_.setScale(dimensions_ * 2.0); }
void DtVdcEllipsoidCuboidBase::setPduOffset() { pdu_.setOffset(enuOffset_); }
void DtVdcEllipsoidCuboidBase::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
void DtVdcEllipsoidCuboidBase::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcEllipsoidCuboidBase::setPduRotation() { pdu_.setRotation(rotation_); }
