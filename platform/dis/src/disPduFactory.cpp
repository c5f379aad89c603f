/*
 * Sets up a factory for seven PDU kinds: the constructor pairs each class's kind number with its
 * static create function, so that a received header can be turned into an object of the matching
 * class.
 */
#include <qvdis/dataPdu.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/emissionPdu.h>
#include <qvdis/entityStatePdu.h>
#include <qvdis/environmentalProcessPdu.h>
#include <qvdis/iffPdu.h>
#include <qvdis/warfarePdus.h>

DtDisPduFactory::DtDisPduFactory() {
  addCreator(DtEntityStatePdu::pduKind, &DtEntityStatePdu::create);
  addCreator(DtFirePdu::pduKind, &DtFirePdu::create);
  addCreator(DtDetonationPdu::pduKind, &DtDetonationPdu::create);
  addCreator(DtElectromagneticEmissionPdu::pduKind, &DtElectromagneticEmissionPdu::create);
  addCreator(DtIffAtcNavaidsPdu::pduKind, &DtIffAtcNavaidsPdu::create);
  addCreator(DtEnvironmentalProcessPdu::pduKind, &DtEnvironmentalProcessPdu::create);
  addCreator(DtDataPdu::pduKind, &DtDataPdu::create);
}

DtDisPduFactory::~DtDisPduFactory() {}
