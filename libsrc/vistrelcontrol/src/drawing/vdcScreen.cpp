/*
 * Turns screen fractions into PDU values: position p becomes 200p - 100, so 0.5 gives 0 and 1
 * gives 100; sizes double; radians become degrees.
 */
#include <vistrelControl/vdcScreen.h>
#include <vistrelControl/vdcTruncate.h>

void DtVdcScreenPosition(const DtVdcVector2D& position, char bytes[2]) {
  for (int i = 0; i < 2; ++i) bytes[i] = static_cast<char>(DtVdcTruncToU8(200.0 * position[i] - 100.0));
}

DtVector64 DtVdcScreenSize(const DtVdcVector2D& size) {
  DtVdcVector2D doubled;
  DtVecScale(size, 2.0, doubled);
  return doubled.vector3D();
}

DtTaitBryan DtVdcScreenRotation(double radians) { return DtTaitBryan(0.0, 0.0, DtRad2Deg(radians)); }
