// Asks a viewer for its current view mode: the control header alone.
#pragma once
#include <vistrelControl/vistrelControlPdu.h>
#include <vistrelControl/vistrelControlRegister.h>

class DtRequestStateVCPdu : public DtVistrelControlPdu {
public:
  static const int kLength = 32;
  explicit DtRequestStateVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtRequestStateVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtRequestStateVCPdu() override;
};

// Any kind-202 PDU that no class knows.
class DtUnknownVistrelControlPdu : public DtVistrelControlPdu {
public:
  DtUnknownVistrelControlPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtUnknownVistrelControlPdu() override;
};

// A new, empty view-control, options or request-state PDU for a command, or
// null. The caller owns it.
DtVistrelControlPdu* DtNewViewControlPdu(DtViewerCommand command);
// DtNewViewControlPdu, else the current-form draw PDU for the command, or null.
DtVistrelControlPdu* DtNewVistrelControlPdu(DtViewerCommand command);
