// A triangle in the viewer's world, given by its three vertices.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcPolyObjectPdu.h>

class DtVdcTriangle3DObject : public DtVdcObject {
public:
  DtVdcTriangle3DObject(unsigned id, const DtVector64& vertex1, const DtVector64& vertex2, const DtVector64& vertex3,
                        DtVdcColor color, bool flashing);
  DtVdcTriangle3DObject(const DtVdcTriangle3DObject& o);
  DtVdcTriangle3DObject& operator=(const DtVdcTriangle3DObject& o);
  ~DtVdcTriangle3DObject() override;

  // A DtVdcTrianglePdu of type 2552. Its attachment, offset, scale,
  // rotation, fill and pattern stay as the PDU was built.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtVector64 vertex1() const;
  virtual DtVector64& vertex1();
  virtual void setVertex1(const DtVector64& v);
  virtual DtVector64 vertex2() const;
  virtual DtVector64& vertex2();
  virtual void setVertex2(const DtVector64& v);
  virtual DtVector64 vertex3() const;
  virtual DtVector64& vertex3();
  virtual void setVertex3(const DtVector64& v);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu().
  virtual void setPduPoints();
  virtual void setPduFlashing();
  virtual void setPduColor();

private:
  DtVector64 vertex1_;
  DtVector64 vertex2_;
  DtVector64 vertex3_;
  DtVdcColor color_;
  bool flashing_;
  DtVdcTrianglePdu pdu_;
};
