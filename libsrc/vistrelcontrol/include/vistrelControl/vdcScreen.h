// Screen units of the 2D shapes. The client gives positions, sizes and
// vertices as fractions of the screen (0 at one edge, 1 at the other) and
// rotations in radians; the viewer's screen frame spans -1 to 1 and its
// rotations are in degrees.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vdcVector2D.h>

// A position as the two signed percent bytes of the block's screen attachTo:
// 200·p − 100 truncated toward zero, low 8 bits (0 gives −100, 0.5 gives 0,
// 1 gives 100; −0.5 gives −200, which wraps to 56).
void DtVdcScreenPosition(const DtVdcVector2D& position, char bytes[2]);
// A size or a vertex in the PDU's frame: (2x, 2y, 0).
DtVector64 DtVdcScreenSize(const DtVdcVector2D& size);
// A screen rotation as the PDU's orientation: (0, 0, degrees).
DtTaitBryan DtVdcScreenRotation(double radians);
