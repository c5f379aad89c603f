/*
 * Draws a box by giving the shared ellipsoid and cuboid base three dimensions and the cube type.
 * Length, width and height are elements 0, 1 and 2 of the base's dimensions_.
 */
#include <vistrelControl/vdcCuboidObj.h>

const DtTaitBryan DtVdcCuboidObject::zeros(0.0, 0.0, 0.0);

DtVdcCuboidObject::DtVdcCuboidObject(unsigned id, const DtVdc3DAttachPoint& attachment, double length, double width,
                                     double height, const DtVector64& enuOffset, const DtTaitBryan& rotation,
                                     DtVdcColor color, bool flashing)
    : DtVdcEllipsoidCuboidBase(id, attachment, DtVector64(length, width, height), enuOffset, rotation, color,
                               flashing) {
  // The base constructor fills in the rest of the packet but not the type, so each shape sets its
  // own here.
  polyPdu().setType(DtNetU32(static_cast<unsigned int>(DtVdcCube)));
}

DtVdcCuboidObject::DtVdcCuboidObject(const DtVdcCuboidObject& o) = default;
DtVdcCuboidObject& DtVdcCuboidObject::operator=(const DtVdcCuboidObject& o) = default;
DtVdcCuboidObject::~DtVdcCuboidObject() {}

double DtVdcCuboidObject::length() const { return dimensions_[0]; }
// Changes the object only; the packet follows at the next updatePdu. The base doubles the
// dimensions there, so a length of 10 is sent as a scale of 20.
void DtVdcCuboidObject::setLength(double length) { dimensions_[0] = length; }
double DtVdcCuboidObject::width() const { return dimensions_[1]; }
void DtVdcCuboidObject::setWidth(double width) { dimensions_[1] = width; }
double DtVdcCuboidObject::height() const { return dimensions_[2]; }
void DtVdcCuboidObject::setHeight(double height) { dimensions_[2] = height; }
