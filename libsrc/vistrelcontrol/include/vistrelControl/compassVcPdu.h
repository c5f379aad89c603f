// Compass mode (command 2, 130 bytes): the eyepoint circles an entity at a
// radius, with its own heading and pitch.
#pragma once
#include <qv/dtString.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtCompassVCPdu : public DtVistrelControlPdu {
public:
  explicit DtCompassVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtCompassVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtCompassVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44, 48, 52, 56.
  float radius() const;
  void setRadius(float v);
  float bodyHeading() const;
  void setBodyHeading(float v);
  float pitch() const;
  void setPitch(float v);
  float headingOffset() const;
  void setHeadingOffset(float v);
  float pitchOffset() const;
  void setPitchOffset(float v);
  float roll() const;
  void setRoll(float v);
  // Entity at 60.
  const DtEntityIdentifier& attachId() const;
  void setAttachId(const DtEntityIdentifier& id);
  // 64 characters at 66; empty unless the PDU is 130 bytes long.
  const DtString& markingText() const;
  void setMarkingText(const DtString& text);

private:
  mutable DtEntityIdentifier attachId_;
  mutable DtString marking_;
};
