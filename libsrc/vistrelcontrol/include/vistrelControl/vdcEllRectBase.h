// Common part of the ellipse and the rectangle laid over the viewer's
// picture: a screen position and size, a rotation, a colour, a fill pattern.
#pragma once
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcPolyObjectPdu.h>
#include <vistrelControl/vdcVector2D.h>

class DtVdcEllRectBase : public DtVdcObject {
public:
  DtVdcEllRectBase(const DtVdcEllRectBase& o);
  DtVdcEllRectBase& operator=(const DtVdcEllRectBase& o);
  ~DtVdcEllRectBase() override;

  // A DtVdcPolyObjectPdu.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  // Screen fractions (0 to 1).
  virtual DtVdcVector2D position() const;
  virtual DtVdcVector2D& position();
  virtual void setPosition(const DtVdcVector2D& position);
  virtual DtVdcVector2D size() const;
  virtual DtVdcVector2D& size();
  virtual void setSize(const DtVdcVector2D& size);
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
  virtual void setPduScale();
  virtual void setPduColor();
  virtual void setPduFlashing();
  virtual void setPduFill();
  virtual void setPduRotation();
  virtual void setPduPattern();

protected:
  // Fills the PDU but its draw type, which the subclass writes.
  DtVdcEllRectBase(unsigned id, const DtVdcVector2D& position, const DtVdcVector2D& size, double rotation,
                   DtVdcColor color, bool fill, unsigned pattern, bool flashing);
  DtVdcPolyObjectPdu& polyPdu() { return pdu_; }

private:
  DtVdcVector2D position_;
  DtVdcVector2D size_;
  DtVdcColor color_;
  unsigned pattern_;
  bool fill_;
  double rotation_;
  bool flashing_;
  DtVdcPolyObjectPdu pdu_;
};
