// A triangle laid over the viewer's picture in screen space: three vertices
// around a screen position (the offset), scaled and rotated.
#pragma once
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcPolyObjectPdu.h>
#include <vistrelControl/vdcVector2D.h>

class DtVdcTriangle2DObject : public DtVdcObject {
public:
  // Vertices in screen fractions relative to the offset, a screen position
  // (0 to 1); scale as the viewer takes it; rotation in radians.
  DtVdcTriangle2DObject(unsigned id, const DtVdcVector2D& vertex1, const DtVdcVector2D& vertex2,
                        const DtVdcVector2D& vertex3, const DtVdcVector2D& offset, const DtVdcVector2D& scale,
                        double rotation, DtVdcColor color, bool fill, unsigned pattern, bool flashing);
  DtVdcTriangle2DObject(const DtVdcTriangle2DObject& o);
  DtVdcTriangle2DObject& operator=(const DtVdcTriangle2DObject& o);
  ~DtVdcTriangle2DObject() override;

  // A DtVdcTrianglePdu of type 2551.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtVdcVector2D vertex1() const;
  virtual DtVdcVector2D& vertex1();
  virtual void setVertex1(const DtVdcVector2D& v);
  virtual DtVdcVector2D vertex2() const;
  virtual DtVdcVector2D& vertex2();
  virtual void setVertex2(const DtVdcVector2D& v);
  virtual DtVdcVector2D vertex3() const;
  virtual DtVdcVector2D& vertex3();
  virtual void setVertex3(const DtVdcVector2D& v);
  virtual DtVdcVector2D offset() const;
  virtual DtVdcVector2D& offset();
  virtual void setOffset(const DtVdcVector2D& offset);
  virtual DtVdcVector2D scale() const;
  virtual DtVdcVector2D& scale();
  virtual void setScale(const DtVdcVector2D& scale);
  // Radians.
  virtual double rotation() const;
  virtual void setRotation(double radians);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool fill() const;
  virtual void setFill(bool on);
  virtual unsigned pattern() const;
  virtual void setPattern(unsigned pattern);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu().
  virtual void setPduAttach();
  virtual void setPduVertices();
  virtual void setPduScale();
  virtual void setPduColor();
  virtual void setPduFlashing();
  virtual void setPduFill();
  virtual void setPduRotation();
  virtual void setPduPattern();

private:
  DtVdcVector2D vertex1_;
  DtVdcVector2D vertex2_;
  DtVdcVector2D vertex3_;
  DtVdcVector2D offset_;
  DtVdcVector2D scale_;
  DtVdcColor color_;
  unsigned pattern_;
  bool fill_;
  double rotation_;
  bool flashing_;
  DtVdcTrianglePdu pdu_;
};
