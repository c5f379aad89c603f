/*
 * Decides whether two regions meet by comparing their extents pairwise, each pair walked in step
 * over the dimensions both name.
 */
#include "ddm.h"

#include <algorithm>

namespace qvrti {

bool rangesOverlap(const Range& a, const Range& b, bool closed) {
  // With [0, 10] and [10, 20] the closed test holds while the half-open one fails; reversed bounds
  // overlap nothing.
  if (closed) return a.lower <= a.upper && b.lower <= b.upper && a.lower <= b.upper && b.lower <= a.upper;
  return a.lower < a.upper && b.lower < b.upper && a.lower < b.upper && b.lower < a.upper;
}

bool extentsOverlap(const Extent& a, const Extent& b, bool closed) {
  auto i = a.begin();
  auto j = b.begin();
  // The walk needs both extents sorted by dimension, as normalizeExtent leaves them; with no
  // shared dimension they overlap.
  while (i != a.end() && j != b.end()) {
    if (i->dimension < j->dimension) {
      ++i;
    } else if (j->dimension < i->dimension) {
      ++j;
    } else {
      if (!rangesOverlap(i->range, j->range, closed)) return false;
      ++i;
      ++j;
    }
  }
  return true;
}

bool regionsOverlap(const RegionInfo& a, const RegionInfo& b) {
  if (a.space != b.space) return false;
  bool closed = a.space != kNoSpace;
  for (const Extent& x : a.extents)
    for (const Extent& y : b.extents)
      if (extentsOverlap(x, y, closed)) return true;
  return false;
}

void normalizeExtent(Extent& e) {
  // Stability keeps equal dimensions in the caller's order, so the last one given wins.
  std::stable_sort(e.begin(), e.end(),
                   [](const DimensionRange& x, const DimensionRange& y) { return x.dimension < y.dimension; });
  Extent out;
  for (const DimensionRange& d : e) {
    if (!out.empty() && out.back().dimension == d.dimension)
      out.back() = d;
    else
      out.push_back(d);
  }
  e.swap(out);
}

}  // namespace qvrti
