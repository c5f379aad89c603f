// Pivot mode (command 12, 84 bytes): the eyepoint circles a point in the
// world.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtPivotVCPdu : public DtVistrelControlPdu {
public:
  explicit DtPivotVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtPivotVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtPivotVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44, 48, 52, 56. Virtual: the text form and the dump go
  // through them.
  virtual float radius() const;
  virtual void setRadius(float v);
  virtual float bodyHeading() const;
  virtual void setBodyHeading(float v);
  virtual float pitch() const;
  virtual void setPitch(float v);
  virtual float headingOffset() const;
  virtual void setHeadingOffset(float v);
  virtual float pitchOffset() const;
  virtual void setPitchOffset(float v);
  virtual float roll() const;
  virtual void setRoll(float v);
  // Doubles at 60, 68, 76.
  virtual const DtVector64& pivotPoint() const;
  virtual void setPivotPoint(const DtVector64& point);

private:
  mutable DtVector64 pivotPoint_;
};
