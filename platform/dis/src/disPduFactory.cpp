#include <qvdis/disPduFactory.h>
#include <qvdis/emissionPdu.h>
#include <qvdis/entityStatePdu.h>
#include <qvdis/warfarePdus.h>

DtDisPduFactory::DtDisPduFactory() {
  addCreator(DtEntityStatePdu::pduKind, &DtEntityStatePdu::create);
  addCreator(DtFirePdu::pduKind, &DtFirePdu::create);
  addCreator(DtDetonationPdu::pduKind, &DtDetonationPdu::create);
  addCreator(DtElectromagneticEmissionPdu::pduKind, &DtElectromagneticEmissionPdu::create);
}

DtDisPduFactory::~DtDisPduFactory() {}
