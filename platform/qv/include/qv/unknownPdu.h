// A PDU of any kind, kept as the bytes that arrived: what a receiver builds
// for a datagram it does not decode into a class of its own.
#pragma once
#include <qv/pdu.h>

// DIS protocol versions a receiver decodes; a datagram of another version is
// handled as an unknown PDU.
extern int DtProtocolVersionToRecvMin;
extern int DtProtocolVersionToRecvMax;

class DtUnknownPdu : public DtPdu {
public:
  // Binds to the received bytes (the holder says how many arrived).
  DtUnknownPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtUnknownPdu() override {}

  int internalGetPduKind() const override { return kind(); }
};
