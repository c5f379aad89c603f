// An ellipse laid over the viewer's picture in screen space.
#pragma once
#include <vistrelControl/vdcEllRectBase.h>

class DtVdcEllipseObject : public DtVdcEllRectBase {
public:
  // position and size: screen fractions (0 to 1); rotation: radians.
  DtVdcEllipseObject(unsigned id, const DtVdcVector2D& position, const DtVdcVector2D& size, double rotation,
                     DtVdcColor color, bool fill, unsigned pattern, bool flashing);
  DtVdcEllipseObject(const DtVdcEllipseObject& o);
  DtVdcEllipseObject& operator=(const DtVdcEllipseObject& o);
  ~DtVdcEllipseObject() override;
};
