// Mimic mode (command 3, 130 bytes): the eyepoint rides on an entity at an
// offset with a body orientation.
#pragma once
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtMimicVCPdu : public DtVistrelControlPdu {
public:
  explicit DtMimicVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtMimicVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtMimicVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44.
  const DtVector64& offset() const;
  void setOffset(const DtVector64& offset);
  // Floats at 48, 52, 56.
  const DtTaitBryan& bodyOrientation() const;
  void setBodyOrientation(const DtTaitBryan& orientation);
  // Entity at 60.
  const DtEntityIdentifier& attachId() const;
  void setAttachId(const DtEntityIdentifier& id);
  // 64 characters at 66; empty unless the PDU is 130 bytes long.
  const DtString& markingText() const;
  void setMarkingText(const DtString& text);

private:
  mutable DtVector64 offset_;
  mutable DtTaitBryan bodyOrientation_;
  mutable DtEntityIdentifier attachId_;
  mutable DtString marking_;
};
