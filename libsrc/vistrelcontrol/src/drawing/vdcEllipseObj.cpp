/*
 * Draws a screen ellipse: the base class handles all its properties and the packet, and this class
 * adds only the circle type.
 */
#include <vistrelControl/vdcEllipseObj.h>

DtVdcEllipseObject::DtVdcEllipseObject(unsigned id, const DtVdcVector2D& position, const DtVdcVector2D& size,
                                       double rotation, DtVdcColor color, bool fill, unsigned pattern, bool flashing)
    : DtVdcEllRectBase(id, position, size, rotation, color, fill, pattern, flashing) {
  // Must come after the base constructor, which builds the packet but leaves the type open.
  polyPdu().setType(DtNetU32(static_cast<unsigned int>(DtVdcCircle)));
}

DtVdcEllipseObject::DtVdcEllipseObject(const DtVdcEllipseObject& o) = default;
DtVdcEllipseObject& DtVdcEllipseObject::operator=(const DtVdcEllipseObject& o) = default;
DtVdcEllipseObject::~DtVdcEllipseObject() {}
