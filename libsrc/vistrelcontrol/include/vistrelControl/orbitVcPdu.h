// Orbit mode (command 5, 134 bytes): the eyepoint circles an entity at an
// azimuth rate.
#pragma once
#include <qv/dtString.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtOrbitVCPdu : public DtVistrelControlPdu {
public:
  explicit DtOrbitVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtOrbitVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtOrbitVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44, 48, 52, 56, 60.
  float radius() const;
  void setRadius(float v);
  float azimuthRate() const;
  void setAzimuthRate(float v);
  float heading() const;
  void setHeading(float v);
  float pitch() const;
  void setPitch(float v);
  float headingOffset() const;
  void setHeadingOffset(float v);
  float pitchOffset() const;
  void setPitchOffset(float v);
  float roll() const;
  void setRoll(float v);
  // Entity at 64.
  const DtEntityIdentifier& attachId() const;
  void setAttachId(const DtEntityIdentifier& id);
  // 64 characters at 70; empty unless the PDU is 134 bytes long.
  const DtString& markingText() const;
  void setMarkingText(const DtString& text);

private:
  mutable DtEntityIdentifier attachId_;
  mutable DtString marking_;
};
