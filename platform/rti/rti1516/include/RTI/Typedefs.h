/*
 * Container aliases shared by the service and callback signatures. Sets and maps are ordered by
 * handle and hold each handle once, while the vectors keep insertion order and accept repeats.
 */
#ifndef RTI_Typedefs_h
#define RTI_Typedefs_h

#include <RTI/Enums.h>
#include <RTI/Handle.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace rti1516 {

typedef std::set<AttributeHandle> AttributeHandleSet;
typedef std::set<FederateHandle> FederateHandleSet;
typedef std::set<DimensionHandle> DimensionHandleSet;
typedef std::set<RegionHandle> RegionHandleSet;

// Assigning twice under one handle keeps the last value; insert would keep the first.
typedef std::map<AttributeHandle, VariableLengthData> AttributeHandleValueMap;
typedef std::map<ParameterHandle, VariableLengthData> ParameterHandleValueMap;

// Ties a group of attributes to the regions that apply to the whole group.
typedef std::pair<AttributeHandleSet, RegionHandleSet> AttributeHandleSetRegionHandleSetPair;
typedef std::vector<AttributeHandleSetRegionHandleSetPair> AttributeHandleSetRegionHandleSetPairVector;

typedef std::pair<FederateHandle, SaveStatus> FederateHandleSaveStatusPair;
typedef std::vector<FederateHandleSaveStatusPair> FederateHandleSaveStatusPairVector;
typedef std::pair<FederateHandle, RestoreStatus> FederateHandleRestoreStatusPair;
typedef std::vector<FederateHandleRestoreStatusPair> FederateHandleRestoreStatusPairVector;

}  // namespace rti1516

#endif
