// A cylinder in the viewer's world: of a given length at one anchor, or
// spanning two anchors.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcPolyObjectPdu.h>
#include <vistrelControl/vdcVector2D.h>

class DtVdcCylinderObject : public DtVdcObject {
public:
  // A zero rotation that clients may pass.
  static const DtTaitBryan zeros;

  // At one anchor; the end attachment is a default attach point (type 0).
  DtVdcCylinderObject(unsigned id, const DtVdc3DAttachPoint& attachment, double length, const DtVdcVector2D& diameters,
                      const DtVector64& enuOffset, const DtTaitBryan& rotation, DtVdcColor color, bool flashing);
  // Spanning two anchors: length 0, rotation zeros.
  DtVdcCylinderObject(unsigned id, const DtVdc3DAttachPoint& startAttachment, const DtVdc3DAttachPoint& endAttachment,
                      const DtVdcVector2D& diameters, const DtVector64& enuOffset, DtVdcColor color, bool flashing);
  DtVdcCylinderObject(const DtVdcCylinderObject& o);
  DtVdcCylinderObject& operator=(const DtVdcCylinderObject& o);
  ~DtVdcCylinderObject() override;

  // A DtVdcPolyObjectPdu of type 2545.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  // The start attachment; the two names reach the same anchor.
  virtual DtVdc3DAttachPoint attachment() const;
  virtual DtVdc3DAttachPoint& attachment();
  virtual void setAttachment(const DtVdc3DAttachPoint& attachment);
  virtual DtVdc3DAttachPoint startAttachment() const;
  virtual DtVdc3DAttachPoint& startAttachment();
  virtual void setStartAttachment(const DtVdc3DAttachPoint& attachment);
  // An end of type 0 makes a one-anchor cylinder, any other type a cylinder
  // between the two anchors.
  virtual DtVdc3DAttachPoint endAttachment() const;
  virtual DtVdc3DAttachPoint& endAttachment();
  virtual void setEndAttachment(const DtVdc3DAttachPoint& attachment);
  // The offset from the anchor in its east-north-up frame.
  virtual DtVector64 enuOffset() const;
  virtual DtVector64& enuOffset();
  virtual void setEnuOffset(const DtVector64& offset);
  virtual double length() const;
  virtual void setLength(double length);
  virtual DtVdcVector2D diameters() const;
  virtual DtVdcVector2D& diameters();
  virtual void setDiameters(const DtVdcVector2D& diameters);
  // Written as given.
  virtual DtTaitBryan rotation() const;
  virtual DtTaitBryan& rotation();
  virtual void setRotation(const DtTaitBryan& rotation);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu(). The scale is (length, diameters), not doubled.
  virtual void setPduAttach();
  virtual void setPduScale();
  virtual void setPduOffset();
  virtual void setPduColor();
  virtual void setPduFlashing();
  virtual void setPduRotation();

private:
  DtVdc3DAttachPoint attachment_;
  DtVdc3DAttachPoint endAttachment_;
  double length_;
  DtVdcVector2D diameters_;
  DtVector64 enuOffset_;
  DtVdcColor color_;
  DtTaitBryan rotation_;
  bool flashing_;
  DtVdcPolyObjectPdu pdu_;
};
