// Common part of the ellipsoid and the cuboid placed in the viewer's world:
// an anchor, an offset from it, three dimensions, a rotation and a colour.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcPolyObjectPdu.h>

class DtVdcEllipsoidCuboidBase : public DtVdcObject {
public:
  // A zero rotation that clients may pass.
  static const DtTaitBryan zeros;

  DtVdcEllipsoidCuboidBase(const DtVdcEllipsoidCuboidBase& o);
  DtVdcEllipsoidCuboidBase& operator=(const DtVdcEllipsoidCuboidBase& o);
  ~DtVdcEllipsoidCuboidBase() override;

  // A DtVdcPolyObjectPdu.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtVdc3DAttachPoint attachment() const;
  virtual DtVdc3DAttachPoint& attachment();
  virtual void setAttachment(const DtVdc3DAttachPoint& attachment);
  // The offset from the anchor in its east-north-up frame.
  virtual DtVector64 enuOffset() const;
  virtual DtVector64& enuOffset();
  virtual void setEnuOffset(const DtVector64& offset);
  // Written as given.
  virtual DtTaitBryan rotation() const;
  virtual DtTaitBryan& rotation();
  virtual void setRotation(const DtTaitBryan& rotation);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu(). The scale is twice the dimensions.
  virtual void setPduAttach();
  virtual void setPduScale();
  virtual void setPduOffset();
  virtual void setPduColor();
  virtual void setPduFlashing();
  virtual void setPduRotation();

protected:
  // Fills the PDU but its draw type, which the subclass writes.
  DtVdcEllipsoidCuboidBase(unsigned id, const DtVdc3DAttachPoint& attachment, const DtVector64& dimensions,
                           const DtVector64& enuOffset, const DtTaitBryan& rotation, DtVdcColor color, bool flashing);
  DtVdcPolyObjectPdu& polyPdu() { return pdu_; }
  // The ellipsoid's diameters, or the cuboid's length, width and height.
  DtVector64 dimensions_;

private:
  DtVdc3DAttachPoint attachment_;
  DtVector64 enuOffset_;
  DtVdcColor color_;
  DtTaitBryan rotation_;
  bool flashing_;
  DtVdcPolyObjectPdu pdu_;
};
