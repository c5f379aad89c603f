// The toolkit's own custom PDU (kind 220): a DIS header followed by bytes
// whose meaning belongs to the applications that exchange them.
#pragma once
#include <qv/pdu.h>

class DtPawnixCustomPdu : public DtPdu {
public:
  static const int pduKind = 220;

  // A new PDU with an empty body.
  DtPawnixCustomPdu();
  // Binds to the received bytes (the holder says how many arrived).
  DtPawnixCustomPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtPawnixCustomPdu() override {}

  int internalGetPduKind() const override { return pduKind; }
  // The body bytes in hexadecimal.
  void printData() const override;

  // Creator for a PDU factory.
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);
};
