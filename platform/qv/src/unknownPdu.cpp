/*
 * Builds a PDU of any kind by copying its bytes, and defines protocol version bounds.
 */
#include <qv/unknownPdu.h>

int DtProtocolVersionToRecvMin = 4;
int DtProtocolVersionToRecvMax = 7;

DtUnknownPdu::DtUnknownPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                           DtPduFactory* factory) {
  initPdu(header, holder, factory);
}
