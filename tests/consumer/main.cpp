// Uses the installed library through its umbrella header only.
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
  std::printf("consumer ok %s\n", pdu.viewerId().string());
  return 0;
}
