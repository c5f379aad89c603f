/*
 * Names the containers and small records that pass handles, values and status reports between a
 * federate and the RTI. Sets and maps are ordered by each handle's operator<, and hold a given
 * handle once.
 */
#ifndef RTI_Typedefs_h
#define RTI_Typedefs_h

#include <RTI/Enums.h>
#include <RTI/Handle.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rti1516_2025 {

typedef std::set<AttributeHandle> AttributeHandleSet;
typedef std::set<FederateHandle> FederateHandleSet;
typedef std::set<DimensionHandle> DimensionHandleSet;
typedef std::set<RegionHandle> RegionHandleSet;

// Inserting a handle that is already present keeps the old value; assigning through operator[]
// replaces it.
typedef std::map<AttributeHandle, VariableLengthData> AttributeHandleValueMap;
typedef std::map<ParameterHandle, VariableLengthData> ParameterHandleValueMap;

typedef std::pair<AttributeHandleSet, RegionHandleSet> AttributeHandleSetRegionHandleSetPair;
// A vector, so the same attributes may appear in several entries with different regions.
typedef std::vector<AttributeHandleSetRegionHandleSetPair> AttributeHandleSetRegionHandleSetPairVector;

typedef std::pair<FederateHandle, SaveStatus> FederateHandleSaveStatusPair;
typedef std::vector<FederateHandleSaveStatusPair> FederateHandleSaveStatusPairVector;

struct FederateRestoreStatus {
  // Both handles have the same type, so swapping them compiles: the one from before the restore
  // comes first.
  FederateRestoreStatus(FederateHandle const& thePreHandle, FederateHandle const& thePostHandle,
                        RestoreStatus theStatus)
      : preRestoreHandle(thePreHandle), postRestoreHandle(thePostHandle), status(theStatus) {}
  FederateHandle preRestoreHandle;
  FederateHandle postRestoreHandle;
  RestoreStatus status;
};
typedef std::vector<FederateRestoreStatus> FederateRestoreStatusVector;

struct FederationExecutionInformation {
  // Without a default constructor, the vector below cannot be grown with resize(n) alone.
  FederationExecutionInformation(std::wstring const& theFederationExecutionName,
                                 std::wstring const& theLogicalTimeImplementationName)
      : federationExecutionName(theFederationExecutionName),
        logicalTimeImplementationName(theLogicalTimeImplementationName) {}
  std::wstring federationExecutionName;
  std::wstring logicalTimeImplementationName;
};
typedef std::vector<FederationExecutionInformation> FederationExecutionInformationVector;

}  // namespace rti1516_2025

#endif
