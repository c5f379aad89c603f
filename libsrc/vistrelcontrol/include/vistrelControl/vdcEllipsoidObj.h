// An ellipsoid placed in the viewer's world at an anchor.
#pragma once
#include <vistrelControl/vdcEllipsoidCuboidBase.h>

class DtVdcEllipsoidObject : public DtVdcEllipsoidCuboidBase {
public:
  // A zero rotation that clients may pass.
  static const DtTaitBryan zeros;

  DtVdcEllipsoidObject(unsigned id, const DtVdc3DAttachPoint& attachment, const DtVector64& diameters,
                       const DtVector64& enuOffset, const DtTaitBryan& rotation, DtVdcColor color, bool flashing);
  DtVdcEllipsoidObject(const DtVdcEllipsoidObject& o);
  DtVdcEllipsoidObject& operator=(const DtVdcEllipsoidObject& o);
  ~DtVdcEllipsoidObject() override;

  // Along the three axes; the PDU's scale is twice them.
  virtual DtVector64 diameters() const;
  virtual DtVector64& diameters();
  virtual void setDiameters(const DtVector64& diameters);
};
