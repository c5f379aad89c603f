/*
 * Sets up two PDU classes that add no field accessors here. DtRequestStateVCPdu can be made new,
 * with its length and viewer command, or from a network PDU; DtUnknownVistrelControlPdu has only
 * the second form and sets no command itself.
 */
#include <vistrelControl/requestStateVcPdu.h>

DtRequestStateVCPdu::DtRequestStateVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerRequestState);
}

DtRequestStateVCPdu::DtRequestStateVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                         DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtRequestStateVCPdu::~DtRequestStateVCPdu() {}

DtUnknownVistrelControlPdu::DtUnknownVistrelControlPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                       DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtUnknownVistrelControlPdu::~DtUnknownVistrelControlPdu() {}
