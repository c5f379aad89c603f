// The DIS PDU factory: builds PDU objects of the standard DIS kinds from
// received bytes; applications add creators for further kinds.
#pragma once
#include <qv/pdu.h>

class DtDisPduFactory : public DtPduFactory {
public:
  // Holds the creators of the standard DIS PDU kinds this binding decodes.
  DtDisPduFactory();
  ~DtDisPduFactory() override;
};
