// Received bytes into the DIS PDU factory, then every reader of what it made.
#include <cstring>
#include <memory>
#include <qv/dump.h>
#include <qvdis/dataPdu.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/emissionPdu.h>
#include <qvdis/entityStatePdu.h>
#include <qvdis/environmentalProcessPdu.h>
#include <qvdis/iffPdu.h>
#include <qvdis/warfarePdus.h>
#include <sstream>

// Takes one input through decoding, printing and, for the types tested below, reading the state
// out and writing it into a fresh PDU.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static DtDisPduFactory factory;
  // Static because the dump stream still points here after the call returns.
  static std::ostringstream sink;
  DtSetDumpStream(&sink);
  // An exact-size copy, so a read one byte too far is caught.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size ? size : 1]);
  // An empty input may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (size) std::memcpy(bytes.get(), data, size);
  std::unique_ptr<DtPdu> pdu(factory.createPdu(bytes.get(), static_cast<int>(size)));
  // Bytes the factory makes no PDU from leave nothing to read.
  if (pdu) {
    pdu->print();
    if (auto* es = dynamic_cast<DtEntityStatePdu*>(pdu.get())) {
      DtEntityStateRepository esr;
      es->getState(esr, 1.0);
      esr.printData();
      // Encoding the decoded state runs the setters on values that came from the input.
      DtEntityStatePdu again;
      again.setState(esr);
    } else if (auto* det = dynamic_cast<DtDetonationPdu*>(pdu.get())) {
      det->variableParameters();
    } else if (auto* ee = dynamic_cast<DtElectromagneticEmissionPdu*>(pdu.get())) {
      DtEmitterSystemRepository s;
      // One repository serves every system, so setState() below gets what the last getSystem()
      // left, or a default one when there are no systems.
      for (int i = 0; i < ee->numSystems(); ++i) ee->getSystem(i, s);
      DtElectromagneticEmissionPdu again;
      again.setState(s);
    } else if (auto* iff = dynamic_cast<DtIffAtcNavaidsPdu*>(pdu.get())) {
      DtIffStateRepository s;
      iff->getState(s);
      s.printData();
      iff->interrogatingId();
      iff->interactiveEventId();
      DtIffAtcNavaidsPdu again;
      again.setState(s, iff->eventId());
      // Writes into the received bytes stay within them.
      iff->setLethal(true);
      iff->enableLayer5(1, false);
    } else if (auto* ep = dynamic_cast<DtEnvironmentalProcessPdu*>(pdu.get())) {
      DtLandSurfaceStateRepository land;
      // Written back only when getState() reports that it could read a land surface state.
      if (ep->getState(land)) {
        DtEnvironmentalProcessPdu again;
        again.setState(land, ep->sequenceNumber());
      }
    } else if (auto* data = dynamic_cast<DtDataPdu*>(pdu.get())) {
      // A data PDU can carry other content, so its kind is asked before it is read as an aerodrome
      // state.
      if (data->isAerodromeState()) {
        DtAerodromeStateRepository a;
        data->getAerodromeState(a);
        DtDataPdu again;
        again.setAerodromeState(a, data->originatingEntityId());
      }
    }
  }
  sink.str(std::string());
  return 0;
}
