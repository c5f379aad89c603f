/*
 * Turns a viewer command value into its printable name through one macro-built switch, with a
 * fixed fallback string for values that are not listed.
 */
#include <qv/viewerCommand.h>

// The result points to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* DtEnumString(DtViewerCommand c) {
  // Switching on an int means the compiler won't warn about an enumerator left out of the list; it
  // just yields "UnknownEnum".
  switch (static_cast<int>(c)) {
// The returned text lacks the Dt prefix: NAME(ViewerOrbit) becomes case DtViewerOrbit returning
// "ViewerOrbit".
#define NAME(v) case Dt##v: return #v;
    // Every listed constant needs a distinct value, since duplicate case labels don't compile.
    NAME(ViewerAbsolute) NAME(ViewerTether) NAME(ViewerCompass) NAME(ViewerMimic) NAME(ViewerTurret)
    NAME(ViewerOrbit) NAME(ViewerTrack) NAME(ViewerTetherTrack) NAME(ViewerMimicTrack) NAME(ViewerGroup)
    NAME(ViewerModeless) NAME(ViewerOptions) NAME(ViewerPivot) NAME(ViewerMove) NAME(ViewerRequestState)
    NAME(ViewerOrthoPivot)
    NAME(ViewerStatusAbsolute) NAME(ViewerStatusTether) NAME(ViewerStatusCompass) NAME(ViewerStatusMimic)
    NAME(ViewerStatusTurret) NAME(ViewerStatusOrbit) NAME(ViewerStatusTrack) NAME(ViewerStatusTetherTrack)
    NAME(ViewerStatusMimicTrack) NAME(ViewerStatusGroup) NAME(ViewerStatusModeless) NAME(ViewerStatusPivot)
    NAME(ViewerStatusOrthoPivot)
    NAME(VdcUndefined) NAME(VdcCommand) NAME(VdcCommandRemove) NAME(VdcCommandHide) NAME(VdcCommandShow)
    NAME(VdcCommandAddToLayer) NAME(VdcCommandRemoveFromLayer)
    NAME(VdcLine) NAME(Vdc2DLine) NAME(Vdc3DLine) NAME(VdcSegmentedLine) NAME(Vdc2DSegmentedLine)
    NAME(Vdc3DSegmentedLine) NAME(VdcPolyObject) NAME(VdcCircle) NAME(VdcSphere) NAME(VdcSquare) NAME(VdcCube)
    NAME(VdcCylinder) NAME(VdcTriangle) NAME(Vdc2DTriangle) NAME(Vdc3DTriangle) NAME(VdcArea) NAME(Vdc3DArea)
    NAME(VdcText) NAME(Vdc2DText) NAME(Vdc3DText) NAME(VdcAttribute) NAME(VdcAttributeGroupTemplate)
    NAME(VdcAttributeGroup) NAME(VdcAttributeNoValue) NAME(VdcAttributeSingleValue)
    NAME(VdcAttributeGraphicSingleValue) NAME(VdcAttributeGraphicListValue) NAME(VdcAttributeBitmap)
    NAME(VdcAttributeUpdate) NAME(VdcAttributeValueSet) NAME(VdcAttributeValueReset)
    NAME(VdcAttributeValueSetText) NAME(VdcLayer)
#undef NAME
    default: return "UnknownEnum";
  }
}
