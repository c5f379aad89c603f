/*
 * Defines the containers and small records passed between a federate and the RTI. Sets and maps
 * are ordered by handle, so each handle type used as a key needs a strict ordering, and a key
 * occurs at most once. The Supplemental records carry optional data: their constructors set flags
 * to match what was supplied, and a reader tests the flag before using the field.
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

namespace rti1516e {

typedef std::set<AttributeHandle> AttributeHandleSet;
typedef std::set<FederateHandle> FederateHandleSet;
typedef std::set<DimensionHandle> DimensionHandleSet;
typedef std::set<RegionHandle> RegionHandleSet;

// One value per handle: storing through operator[] replaces an earlier value, whereas insert keeps
// the earlier one.
typedef std::map<AttributeHandle, VariableLengthData> AttributeHandleValueMap;
typedef std::map<ParameterHandle, VariableLengthData> ParameterHandleValueMap;

typedef std::pair<AttributeHandleSet, RegionHandleSet> AttributeHandleSetRegionHandleSetPair;
// A vector, not a map, so the same attribute may appear in several pairs with different regions.
typedef std::vector<AttributeHandleSetRegionHandleSetPair> AttributeHandleSetRegionHandleSetPairVector;

typedef std::pair<FederateHandle, SaveStatus> FederateHandleSaveStatusPair;
typedef std::vector<FederateHandleSaveStatusPair> FederateHandleSaveStatusPairVector;

// Links a federate's identity before and after a restore, since its handle may differ between the
// two.
struct FederateRestoreStatus {
  FederateRestoreStatus(FederateHandle const& thePreHandle, FederateHandle const& thePostHandle,
                        RestoreStatus theStatus)
      : preRestoreHandle(thePreHandle), postRestoreHandle(thePostHandle), status(theStatus) {}
  FederateHandle preRestoreHandle;
  FederateHandle postRestoreHandle;
  RestoreStatus status;
};
typedef std::vector<FederateRestoreStatus> FederateRestoreStatusVector;

struct FederationExecutionInformation {
  FederationExecutionInformation(std::wstring const& theFederationExecutionName,
                                 std::wstring const& theLogicalTimeImplementationName)
      : federationExecutionName(theFederationExecutionName),
        logicalTimeImplementationName(theLogicalTimeImplementationName) {}
  std::wstring federationExecutionName;
  std::wstring logicalTimeImplementationName;
};
typedef std::vector<FederationExecutionInformation> FederationExecutionInformationVector;

// What a reflection, interaction or removal carries besides its values.
struct SupplementalReflectInfo {
  SupplementalReflectInfo() : hasProducingFederate(false), hasSentRegions(false) {}
  // Not explicit, so a bare FederateHandle converts to this record wherever one is expected.
  SupplementalReflectInfo(FederateHandle const& theFederateHandle)
      : hasProducingFederate(true), hasSentRegions(false), producingFederate(theFederateHandle) {}
  // The flag is set even for an empty set, which keeps "regions supplied, but none in the set"
  // distinct from "no region information".
  SupplementalReflectInfo(RegionHandleSet const& theRegions)
      : hasProducingFederate(false), hasSentRegions(true), sentRegions(theRegions) {}
  SupplementalReflectInfo(FederateHandle const& theFederateHandle, RegionHandleSet const& theRegions)
      : hasProducingFederate(true), hasSentRegions(true), producingFederate(theFederateHandle), sentRegions(theRegions) {}
  // Must agree with the fields below. These members are public and nothing updates the flags after
  // construction, so code that assigns producingFederate or sentRegions later has to set the flag
  // too.
  bool hasProducingFederate;
  bool hasSentRegions;
  FederateHandle producingFederate;
  RegionHandleSet sentRegions;
};

// Has the same members as SupplementalReflectInfo but is a separate type, so the two cannot be
// passed for one another.
struct SupplementalReceiveInfo {
  SupplementalReceiveInfo() : hasProducingFederate(false), hasSentRegions(false) {}
  SupplementalReceiveInfo(FederateHandle const& theFederateHandle)
      : hasProducingFederate(true), hasSentRegions(false), producingFederate(theFederateHandle) {}
  SupplementalReceiveInfo(RegionHandleSet const& theRegions)
      : hasProducingFederate(false), hasSentRegions(true), sentRegions(theRegions) {}
  SupplementalReceiveInfo(FederateHandle const& theFederateHandle, RegionHandleSet const& theRegions)
      : hasProducingFederate(true), hasSentRegions(true), producingFederate(theFederateHandle), sentRegions(theRegions) {}
  bool hasProducingFederate;
  bool hasSentRegions;
  FederateHandle producingFederate;
  RegionHandleSet sentRegions;
};

// Carries no regions, only the optional producer.
struct SupplementalRemoveInfo {
  SupplementalRemoveInfo() : hasProducingFederate(false) {}
  SupplementalRemoveInfo(FederateHandle const& theFederateHandle)
      : hasProducingFederate(true), producingFederate(theFederateHandle) {}
  bool hasProducingFederate;
  FederateHandle producingFederate;
};

}  // namespace rti1516e

#endif
