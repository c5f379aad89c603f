#include <vistrelControl/offsetMimicVcPdu.h>

namespace {
const int kLength = 130;
}

// The mimic part builds its own packet first; this one replaces it.
DtOffsetMimicVCPdu::DtOffsetMimicVCPdu(DtBufferPlaceHolder* holder) : DtMimicVCPdu() {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerTurret);
}

DtOffsetMimicVCPdu::DtOffsetMimicVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                       DtPduFactory* factory)
    : DtMimicVCPdu() {
  initPdu(pdu, holder, factory);
}

DtOffsetMimicVCPdu::~DtOffsetMimicVCPdu() {}
