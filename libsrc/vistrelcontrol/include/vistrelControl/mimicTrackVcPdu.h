// Mimic-track mode (command 8, 188 bytes): the eyepoint rides on one entity
// keeps another in view.
#pragma once
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtMimicTrackVCPdu : public DtVistrelControlPdu {
public:
  explicit DtMimicTrackVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtMimicTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtMimicTrackVCPdu() override;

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
