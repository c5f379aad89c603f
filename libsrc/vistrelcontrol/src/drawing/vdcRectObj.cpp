/*
 * Builds a rectangle on DtVdcEllRectBase, which takes all the parameters; the only thing added
 * here is the draw type DtVdcSquare, set on the base's PDU once the base is built.
 */
#include <vistrelControl/vdcRectObj.h>

DtVdcRectangleObject::DtVdcRectangleObject(unsigned id, const DtVdcVector2D& position, const DtVdcVector2D& size,
                                           double rotation, DtVdcColor color, bool fill, unsigned pattern,
                                           bool flashing)
    : DtVdcEllRectBase(id, position, size, rotation, color, fill, pattern, flashing) {
  polyPdu().setType(DtNetU32(static_cast<unsigned int>(DtVdcSquare)));
}

DtVdcRectangleObject::DtVdcRectangleObject(const DtVdcRectangleObject& o) = default;
DtVdcRectangleObject& DtVdcRectangleObject::operator=(const DtVdcRectangleObject& o) = default;
DtVdcRectangleObject::~DtVdcRectangleObject() {}
