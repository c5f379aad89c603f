// Tether mode (command 1, 130 bytes): the eyepoint tied to an entity at a
// topo-up offset.
#pragma once
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtTetherVCPdu : public DtVistrelControlPdu {
public:
  explicit DtTetherVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtTetherVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtTetherVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44.
  const DtVector64& topoUpOffset() const;
  void setTopoUpOffset(const DtVector64& offset);
  // Floats at 48, 52, 56.
  const DtTaitBryan& orientation() const;
  void setOrientation(const DtTaitBryan& orientation);
  // Entity at 60.
  const DtEntityIdentifier& attachId() const;
  void setAttachId(const DtEntityIdentifier& id);
  // 64 characters at 66; empty unless the PDU is 130 bytes long.
  const DtString& markingText() const;
  void setMarkingText(const DtString& text);

private:
  mutable DtVector64 topoUpOffset_;
  mutable DtTaitBryan orientation_;
  mutable DtEntityIdentifier attachId_;
  mutable DtString marking_;
};
