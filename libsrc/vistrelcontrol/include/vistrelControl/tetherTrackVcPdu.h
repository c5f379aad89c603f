// Tether-track mode (command 7, 188 bytes): the eyepoint tied to one entity
// keeps another in view.
#pragma once
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtTetherTrackVCPdu : public DtVistrelControlPdu {
public:
  explicit DtTetherTrackVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtTetherTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtTetherTrackVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44.
  const DtVector64& offset() const;
  void setOffset(const DtVector64& offset);
  // Entities at 48 and 54; the two getters share one scratch identifier.
  const DtEntityIdentifier& attachId() const;
  void setAttachId(const DtEntityIdentifier& id);
  const DtEntityIdentifier& trackId() const;
  void setTrackId(const DtEntityIdentifier& id);
  // 64 characters at 60 and at 124; empty unless the PDU is 188 bytes long.
  const DtString& attachMarkingText() const;
  void setAttachMarkingText(const DtString& text);
  const DtString& trackMarkingText() const;
  void setTrackMarkingText(const DtString& text);

private:
  mutable DtVector64 offset_;
  mutable DtEntityIdentifier id_;
  mutable DtString attachMarking_;
  mutable DtString trackMarking_;
};
