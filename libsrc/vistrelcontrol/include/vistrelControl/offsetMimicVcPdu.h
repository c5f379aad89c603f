// Turret mode (command 4): the mimic PDU's layout under another command.
#pragma once
#include <vistrelControl/mimicVcPdu.h>

class DtOffsetMimicVCPdu : public DtMimicVCPdu {
public:
  explicit DtOffsetMimicVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtOffsetMimicVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtOffsetMimicVCPdu() override;
};
