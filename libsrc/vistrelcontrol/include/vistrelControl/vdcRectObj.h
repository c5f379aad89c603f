// A rectangle laid over the viewer's picture in screen space.
#pragma once
#include <vistrelControl/vdcEllRectBase.h>

class DtVdcRectangleObject : public DtVdcEllRectBase {
public:
  // position and size: screen fractions (0 to 1); rotation: radians.
  DtVdcRectangleObject(unsigned id, const DtVdcVector2D& position, const DtVdcVector2D& size, double rotation,
                       DtVdcColor color, bool fill, unsigned pattern, bool flashing);
  DtVdcRectangleObject(const DtVdcRectangleObject& o);
  DtVdcRectangleObject& operator=(const DtVdcRectangleObject& o);
  ~DtVdcRectangleObject() override;
};
