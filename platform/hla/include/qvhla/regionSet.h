// Regions of data distribution management, as publishers, lists and
// interaction callbacks are given them: a set of shared region pointers.
#pragma once
#include <memory>
#include <set>

class DtDDMRegion;
typedef std::set<std::shared_ptr<DtDDMRegion>> DtRegionSet;
