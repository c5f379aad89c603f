// Region overlap. IEEE 1516 ranges are half-open [lower, upper): touching
// ranges do not overlap. HLA 1.3 extents are closed [lower, upper]: touching
// ones do, and a point is a legal extent. Two extents overlap when their
// ranges overlap on every dimension both have (a missing dimension is its
// full range); two regions overlap when some extent of one overlaps some
// extent of the other. Regions of different routing spaces never overlap.
#pragma once

#include <qvrti/federate.h>

namespace qvrti {

bool rangesOverlap(const Range& a, const Range& b, bool closed);
bool extentsOverlap(const Extent& a, const Extent& b, bool closed);
bool regionsOverlap(const RegionInfo& a, const RegionInfo& b);

// Sorts an extent by dimension (later entries for a dimension win).
void normalizeExtent(Extent& e);

}  // namespace qvrti
