// Empty draw PDUs by draw type, in the current and the version-0 form.
#include <vistrelControl/vdcCommandPdu.h>
#include <vistrelControl/vdcLayerPdu.h>
#include <vistrelControl/vdcAttributePdu.h>
#include <vistrelControl/vdcLinePdu.h>
#include <vistrelControl/vdcPolyObjectPdu.h>
#include <vistrelControl/vdcTextPdu.h>
#include <vistrelControl/vistrelDrawControlPdu.h>

namespace {
// Builds a PDU over no buffer holder, so its defaults apply, then writes the
// draw type.
template <class Pdu>
DtVistrelDrawControlPdu* make(unsigned int type) {
  // The cast gives the null a type, so overload resolution picks the constructor taking a
  // DtBufferPlaceHolder pointer. The object comes from new and no pointer to it is kept here, so
  // the caller receives the only one.
  Pdu* pdu = new Pdu(static_cast<DtBufferPlaceHolder*>(nullptr));
  pdu->setType(type);
  return pdu;
}
}  // namespace

// Returns a newly allocated PDU, or null for a type with no case below, so callers must test the
// result before using it. The type read back can differ from the one asked for, because segmented
// lines are folded into plain lines.
DtVistrelDrawControlPdu* DtNewDrawControlPdu(DtViewerCommand type) {
  switch (static_cast<int>(type)) {
    case DtVdcCommandRemove:
    case DtVdcCommandHide:
    case DtVdcCommandShow:
    case DtVdcCommandAddToLayer:
    case DtVdcCommandRemoveFromLayer:
      return make<DtVdcCommandPdu>(type);

    // The current form has one line class: segmented types map to lines.
    case DtVdc2DLine:
    case DtVdc2DSegmentedLine:
      // Passes the constant instead of the argument: a request for 2531 yields a DtVdcLinePdu
      // whose type is 2521, the same as a request for 2521.
      return make<DtVdcLinePdu>(DtVdc2DLine);
    case DtVdc3DLine:
    case DtVdc3DSegmentedLine:
      return make<DtVdcLinePdu>(DtVdc3DLine);

    case DtVdcCircle:
    case DtVdcSphere:
    case DtVdcSquare:
    case DtVdcCube:
    case DtVdcCylinder:
      // One class serves these five shapes, so the written type is what tells them apart.
      return make<DtVdcPolyObjectPdu>(type);

    case DtVdc2DTriangle:
    case DtVdc3DTriangle:
      return make<DtVdcTrianglePdu>(type);

    case DtVdc3DArea:
      // Only this form builds an area; the version-0 factory returns null for the same type.
      return make<DtVdcAreaPdu>(DtVdc3DArea);

    case DtVdc2DText:
    case DtVdc3DText:
      return make<DtVdcTextPdu>(type);

    case DtVdcAttributeGroupTemplate:
    case DtVdcAttributeGroup:
    case DtVdcAttributeNoValue:
    case DtVdcAttributeSingleValue:
    case DtVdcAttributeGraphicSingleValue:
    case DtVdcAttributeGraphicListValue:
    case DtVdcAttributeBitmap:
      return make<DtVdcAttributePdu>(type);

    case DtVdcAttributeValueSet:
    case DtVdcAttributeValueReset:
    case DtVdcAttributeValueSetText:
      return make<DtVdcAttributeUpdatePdu>(type);

    case DtVdcLayer:
      return make<DtVdcLayerPdu>(DtVdcLayer);

    // The attribute commands (2516-2519) are built by the remote drawer only.
    default:
      return nullptr;
  }
}

// Works like the current factory but writes the requested type unchanged in every case, so 2531
// stays 2531. Null again means that nothing was built.
DtVistrelDrawControlPdu* DtNewDrawControlPduV0(DtViewerCommand type) {
  int t = static_cast<int>(type);
  // The lower bound is exclusive and the upper one inclusive: DtVdcCommand itself is refused,
  // while DtVdcLayer goes on to its case. Passing this test does not guarantee a PDU, since a
  // number without a case still ends at the default.
  if (t <= DtVdcCommand || t > DtVdcLayer) return nullptr;
  switch (t) {
    case DtVdcCommandRemove:
    case DtVdcCommandHide:
    case DtVdcCommandShow:
    case DtVdcCommandAddToLayer:
    case DtVdcCommandRemoveFromLayer:
      return make<DtVdcCommandPduV0>(type);

    case DtVdc2DLine:
    case DtVdc3DLine:
      return make<DtVdcLinePduV0>(type);
    case DtVdc2DSegmentedLine:
    case DtVdc3DSegmentedLine:
      // Segmented lines have their own class here, unlike in the current form.
      return make<DtVdcSegmentedLinePduV0>(type);

    case DtVdcCircle:
    case DtVdcSphere:
    case DtVdcSquare:
    case DtVdcCube:
    case DtVdcCylinder:
      return make<DtVdcPolyObjectPduV0>(type);

    case DtVdc2DTriangle:
    case DtVdc3DTriangle:
      return make<DtVdcTrianglePduV0>(type);

    // The version-0 area is never made new (2555 gives null).

    case DtVdc2DText:
    case DtVdc3DText:
      return make<DtVdcTextPduV0>(type);

    case DtVdcAttributeGroupTemplate:
    case DtVdcAttributeGroup:
    case DtVdcAttributeNoValue:
    case DtVdcAttributeSingleValue:
    case DtVdcAttributeGraphicSingleValue:
    case DtVdcAttributeGraphicListValue:
    case DtVdcAttributeBitmap:
      return make<DtVdcAttributePduV0>(type);

    case DtVdcAttributeValueSet:
    case DtVdcAttributeValueReset:
    case DtVdcAttributeValueSetText:
      return make<DtVdcAttributeUpdatePduV0>(type);

    case DtVdcLayer:
      return make<DtVdcLayerPduV0>(type);

    default:
      return nullptr;
  }
}
