// Track mode (command 6, 134 bytes): the eyepoint at a world location keeps
// an entity in view.
#pragma once
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtTrackVCPdu : public DtVistrelControlPdu {
public:
  explicit DtTrackVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtTrackVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtTrackVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Doubles at 40, 48, 56.
  const DtVector64& worldLocation() const;
  void setWorldLocation(const DtVector64& location);
  // Entity at 64.
  const DtEntityIdentifier& trackId() const;
  void setTrackId(const DtEntityIdentifier& id);
  // 64 characters at 70; empty unless the PDU is 134 bytes long.
  const DtString& markingText() const;
  void setMarkingText(const DtString& text);

private:
  mutable DtVector64 location_;
  mutable DtEntityIdentifier trackId_;
  mutable DtString marking_;
};
