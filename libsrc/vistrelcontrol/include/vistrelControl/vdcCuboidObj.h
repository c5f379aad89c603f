// A cuboid placed in the viewer's world at an anchor.
#pragma once
#include <vistrelControl/vdcEllipsoidCuboidBase.h>

class DtVdcCuboidObject : public DtVdcEllipsoidCuboidBase {
public:
  // A zero rotation that clients may pass.
  static const DtTaitBryan zeros;

  DtVdcCuboidObject(unsigned id, const DtVdc3DAttachPoint& attachment, double length, double width, double height,
                    const DtVector64& enuOffset, const DtTaitBryan& rotation, DtVdcColor color, bool flashing);
  DtVdcCuboidObject(const DtVdcCuboidObject& o);
  DtVdcCuboidObject& operator=(const DtVdcCuboidObject& o);
  ~DtVdcCuboidObject() override;

  // The PDU's scale is twice (length, width, height).
  virtual double length() const;
  virtual void setLength(double length);
  virtual double width() const;
  virtual void setWidth(double width);
  virtual double height() const;
  virtual void setHeight(double height);
};
