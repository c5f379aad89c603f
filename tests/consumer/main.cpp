// Uses the installed library through its umbrella header only: a control
// PDU, and the drawing side's exception caught by its own type.
#include <cstdio>
#include <vistrelControl.h>

namespace {
class Probe : public DtVistrelControlPdu {
public:
  Probe() { initPdu(32); }
};
}  // namespace

int main() {
  Probe pdu;
  pdu.setViewerCommand(DtViewerCompass);
  pdu.setStatusCommand(true);
  pdu.setViewerId(DtEntityIdentifier("1:2:3"));
  if (pdu.viewerCommand() != DtViewerStatusCompass || pdu.kind() != DtVistrelControlPduKind) return 1;
  DtVdcColor color = DtVdcColor::DtVdcRed;
  try {
    color[4] = 1;
    return 2;
  } catch (const DtException& e) {
    std::printf("caught %s\n", e.text().c_str());
  }
  std::printf("consumer ok %s\n", pdu.viewerId().string());
  return 0;
}
