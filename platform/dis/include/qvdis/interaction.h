// In the DIS binding an interaction is a PDU.
#pragma once
#include <qv/pdu.h>

class DtInteraction : public DtPdu {
public:
  DtInteraction() {}
  ~DtInteraction() override {}
};
