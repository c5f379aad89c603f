// Empty draw PDUs by draw type, in the current and the version-0 form.
#include <vistrelControl/vdcCommandPdu.h>
#include <vistrelControl/vdcLayerPdu.h>
#include <vistrelControl/vistrelDrawControlPdu.h>

namespace {
// Builds a PDU over no buffer holder, so its defaults apply, then writes the
// draw type.
template <class Pdu>
DtVistrelDrawControlPdu* make(unsigned int type) {
  Pdu* pdu = new Pdu(static_cast<DtBufferPlaceHolder*>(nullptr));
  pdu->setType(type);
  return pdu;
}
}  // namespace

DtVistrelDrawControlPdu* DtNewDrawControlPdu(DtViewerCommand type) {
  switch (static_cast<int>(type)) {
    case DtVdcCommandRemove:
    case DtVdcCommandHide:
    case DtVdcCommandShow:
    case DtVdcCommandAddToLayer:
    case DtVdcCommandRemoveFromLayer:
      return make<DtVdcCommandPdu>(type);

    // Line (2521, 2531 -> 2521; 2522, 2532 -> 2522): DtVdcLinePdu.
    // Poly object 2541-2545: DtVdcPolyObjectPdu. Triangle 2551, 2552:
    // DtVdcTrianglePdu. Area 2555: DtVdcAreaPdu. Text 2561, 2562:
    // DtVdcTextPdu. Attribute 2571-2577: DtVdcAttributePdu. Attribute update
    // 2581-2583: DtVdcAttributeUpdatePdu.
    // TODO: add these cases with their classes.

    case DtVdcLayer:
      return make<DtVdcLayerPdu>(DtVdcLayer);

    // The attribute commands (2516-2519) are built by the remote drawer only.
    default:
      return nullptr;
  }
}

DtVistrelDrawControlPdu* DtNewDrawControlPduV0(DtViewerCommand type) {
  int t = static_cast<int>(type);
  if (t <= DtVdcCommand || t > DtVdcLayer) return nullptr;
  switch (t) {
    case DtVdcCommandRemove:
    case DtVdcCommandHide:
    case DtVdcCommandShow:
    case DtVdcCommandAddToLayer:
    case DtVdcCommandRemoveFromLayer:
      return make<DtVdcCommandPduV0>(type);

    // Line 2521, 2522: DtVdcLinePduV0. Segmented line 2531, 2532:
    // DtVdcSegmentedLinePduV0. Poly object 2541-2545: DtVdcPolyObjectPduV0.
    // Triangle 2551, 2552: DtVdcTrianglePduV0. Text 2561, 2562:
    // DtVdcTextPduV0. Attribute 2571-2577: DtVdcAttributePduV0. Attribute
    // update 2581-2583: DtVdcAttributeUpdatePduV0. Each writes the given type.
    // No version-0 area exists (2555 gives null).
    // TODO: add these cases with their classes.

    case DtVdcLayer:
      return make<DtVdcLayerPduV0>(type);

    default:
      return nullptr;
  }
}
