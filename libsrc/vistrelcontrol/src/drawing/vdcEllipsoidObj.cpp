/*
 * Draws an ellipsoid through the shared base class, adding the sphere type and a view of the
 * base's dimensions_ as three diameters.
 */
#include <vistrelControl/vdcEllipsoidObj.h>

const DtTaitBryan DtVdcEllipsoidObject::zeros(0.0, 0.0, 0.0);

DtVdcEllipsoidObject::DtVdcEllipsoidObject(unsigned id, const DtVdc3DAttachPoint& attachment,
                                           const DtVector64& diameters, const DtVector64& enuOffset,
                                           const DtTaitBryan& rotation, DtVdcColor color, bool flashing)
    : DtVdcEllipsoidCuboidBase(id, attachment, diameters, enuOffset, rotation, color, flashing) {
  // The base constructor has already filled in the other packet fields, and updatePdu leaves this
  // one alone.
  polyPdu().setType(DtNetU32(static_cast<unsigned int>(DtVdcSphere)));
}

DtVdcEllipsoidObject::DtVdcEllipsoidObject(const DtVdcEllipsoidObject& o) = default;
DtVdcEllipsoidObject& DtVdcEllipsoidObject::operator=(const DtVdcEllipsoidObject& o) = default;
DtVdcEllipsoidObject::~DtVdcEllipsoidObject() {}

DtVector64 DtVdcEllipsoidObject::diameters() const { return dimensions_; }
// Refers straight to the base's storage, so a single axis can be changed in place; updatePdu then
// carries it to the packet.
DtVector64& DtVdcEllipsoidObject::diameters() { return dimensions_; }
void DtVdcEllipsoidObject::setDiameters(const DtVector64& diameters) { dimensions_ = diameters; }
