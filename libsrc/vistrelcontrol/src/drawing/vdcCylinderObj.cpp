/*
 * Keeps the properties of a cylinder and copies them into the draw packet it owns. A cylinder is
 * either placed at one attach point with a length and rotation, or stretched between a start and
 * an end point. Setters and the reference getters change only the object, so updatePdu must run
 * before the packet shows the change.
 */
#include <vistrelControl/vdcCylinderObj.h>

const DtTaitBryan DtVdcCylinderObject::zeros(0.0, 0.0, 0.0);

// The one-point form. endAttachment_ is left to its default constructor, and setPduAttach looks at
// its type to choose the form.
DtVdcCylinderObject::DtVdcCylinderObject(unsigned id, const DtVdc3DAttachPoint& attachment, double length,
                                         const DtVdcVector2D& diameters, const DtVector64& enuOffset,
                                         const DtTaitBryan& rotation, DtVdcColor color, bool flashing)
    : DtVdcObject(id), attachment_(attachment), length_(length), diameters_(diameters), enuOffset_(enuOffset),
      color_(color), rotation_(rotation), flashing_(flashing), pdu_(nullptr) {
  // The id and type are written only in the constructors; updatePdu does not repeat them.
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdcCylinder)));
  updatePdu();
}

// The two-point form. No length or rotation is taken from the caller, so they start as 0 and
// zeros.
DtVdcCylinderObject::DtVdcCylinderObject(unsigned id, const DtVdc3DAttachPoint& startAttachment,
                                         const DtVdc3DAttachPoint& endAttachment, const DtVdcVector2D& diameters,
                                         const DtVector64& enuOffset, DtVdcColor color, bool flashing)
    : DtVdcObject(id), attachment_(startAttachment), endAttachment_(endAttachment), length_(0.0), diameters_(diameters),
      enuOffset_(enuOffset), color_(color), rotation_(zeros), flashing_(flashing), pdu_(nullptr) {
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdcCylinder)));
  updatePdu();
}

// The member-wise copy includes the packet, so a copy starts with the same packet state as its
// source, even where that lags behind the other members.
DtVdcCylinderObject::DtVdcCylinderObject(const DtVdcCylinderObject& o) = default;
DtVdcCylinderObject& DtVdcCylinderObject::operator=(const DtVdcCylinderObject& o) = default;
DtVdcCylinderObject::~DtVdcCylinderObject() {}

// Hands out the packet as it stands, without refreshing it. The object keeps ownership, so the
// pointer is good only while the object lives.
DtVistrelDrawControlPdu* DtVdcCylinderObject::pdu() { return &pdu_; }

// Rewrites every property and does not track what changed, so several setters can be followed by
// one call.
void DtVdcCylinderObject::updatePdu() {
  setPduAttach();
  setPduScale();
  setPduOffset();
  setPduColor();
  setPduFlashing();
  setPduRotation();
}

DtVdc3DAttachPoint DtVdcCylinderObject::attachment() const { return attachment_; }
DtVdc3DAttachPoint& DtVdcCylinderObject::attachment() { return attachment_; }
void DtVdcCylinderObject::setAttachment(const DtVdc3DAttachPoint& attachment) { attachment_ = attachment; }
// The start point and the plain attachment are one and the same member, so setting either changes
// both.
DtVdc3DAttachPoint DtVdcCylinderObject::startAttachment() const { return attachment_; }
DtVdc3DAttachPoint& DtVdcCylinderObject::startAttachment() { return attachment_; }
void DtVdcCylinderObject::setStartAttachment(const DtVdc3DAttachPoint& attachment) { attachment_ = attachment; }
DtVdc3DAttachPoint DtVdcCylinderObject::endAttachment() const { return endAttachment_; }
// Giving this point a type other than DtVdcAttachNone through the reference turns a one-point
// cylinder into a two-point one at the next updatePdu.
DtVdc3DAttachPoint& DtVdcCylinderObject::endAttachment() { return endAttachment_; }
void DtVdcCylinderObject::setEndAttachment(const DtVdc3DAttachPoint& attachment) { endAttachment_ = attachment; }
DtVector64 DtVdcCylinderObject::enuOffset() const { return enuOffset_; }
DtVector64& DtVdcCylinderObject::enuOffset() { return enuOffset_; }
void DtVdcCylinderObject::setEnuOffset(const DtVector64& offset) { enuOffset_ = offset; }
double DtVdcCylinderObject::length() const { return length_; }
// Stored as given and sent even when an end point is set; it is not worked out from the attach
// points.
void DtVdcCylinderObject::setLength(double length) { length_ = length; }
DtVdcVector2D DtVdcCylinderObject::diameters() const { return diameters_; }
DtVdcVector2D& DtVdcCylinderObject::diameters() { return diameters_; }
void DtVdcCylinderObject::setDiameters(const DtVdcVector2D& diameters) { diameters_ = diameters; }
DtTaitBryan DtVdcCylinderObject::rotation() const { return rotation_; }
DtTaitBryan& DtVdcCylinderObject::rotation() { return rotation_; }
void DtVdcCylinderObject::setRotation(const DtTaitBryan& rotation) { rotation_ = rotation; }
DtVdcColor DtVdcCylinderObject::color() const { return color_; }
DtVdcColor& DtVdcCylinderObject::color() { return color_; }
void DtVdcCylinderObject::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcCylinderObject::flashing() const { return flashing_; }
void DtVdcCylinderObject::setFlashing(bool on) { flashing_ = on; }

void DtVdcCylinderObject::setPduAttach() {
  // The type of the end point alone decides the form. Setting it back to DtVdcAttachNone returns
  // the packet to a single attach point.
  if (endAttachment_.attachmentType() == DtVdc3DAttachPoint::DtVdcAttachNone)
    DtVdcSetPduAttach(pdu_, attachment_);
  else
    DtVdcSetPduAttach(pdu_, attachment_, endAttachment_);
}

// Length goes first, then the two diameters, without any factor: length 5 with diameters 1 and 2
// gives a scale of 5, 1, 2.
void DtVdcCylinderObject::setPduScale() { pdu_.setScale(DtVector64(length_, diameters_.x(), diameters_.y())); }

void DtVdcCylinderObject::setPduOffset() { pdu_.setOffset(enuOffset_); }
void DtVdcCylinderObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
void DtVdcCylinderObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcCylinderObject::setPduRotation() { pdu_.setRotation(rotation_); }
