// HLA 1.3: the region comes with the value set; only a region of exactly
// one extent is read, and every callback passes on to the toolkit.
#if defined(DtHLA13)
#include "ddmFederateAmbassador.h"
#include <qv/notify.h>

namespace {
// Bounds of extent 0 along X and Y; false when the region is not one of a
// single extent.
bool readRegion(const RTI::Region* region, bool haveX, RTI::DimensionHandle x, bool haveY, RTI::DimensionHandle y,
                DtDdmFederateAmbassador::DtRegionInfo& info) {
  if (!region || region->getNumberOfExtents() != 1) return false;
  // A dimension that was never looked up matches none of the region's.
  if (haveX) info.lowerX = region->getRangeLowerBound(0, x);
  if (haveY) info.lowerY = region->getRangeLowerBound(0, y);
  if (haveX) info.upperX = region->getRangeUpperBound(0, x);
  if (haveY) info.upperY = region->getRangeUpperBound(0, y);
  if (haveX || haveY) info.valid = true;
  return true;
}
}  // namespace

void DtDdmFederateAmbassador::discoverObjectInstance(RTI::ObjectHandle theObject, RTI::ObjectClassHandle theClass,
                                                     const char* theName) {
  objects_[theObject] = empty_;
  DtQvdFederateAmbassador::discoverObjectInstance(theObject, theClass, theName);
}

void DtDdmFederateAmbassador::reflectAttributeValues(RTI::ObjectHandle theObject,
                                                     const RTI::AttributeHandleValuePairSet& theAttributes,
                                                     const char* theTag) {
  try {
    RTI::Region* region = theAttributes.size() > 0 ? theAttributes.getRegion(0) : nullptr;
    auto it = objects_.find(theObject);
    if (region && it != objects_.end()) readRegion(region, xSet_, xHandle_, ySet_, yHandle_, it->second);
  } catch (RTI::Exception& e) {
    DtWarn << "Caught RTI exception getting region: " << e << std::endl;
  } catch (...) {
    DtWarn << "Caught unknown exception getting region." << std::endl;
  }
  DtQvdFederateAmbassador::reflectAttributeValues(theObject, theAttributes, theTag);
}

void DtDdmFederateAmbassador::receiveInteraction(RTI::InteractionClassHandle theInteraction,
                                                 const RTI::ParameterHandleValuePairSet& theParameters,
                                                 const char* theTag) {
  try {
    RTI::Region* region = theParameters.getRegion();
    if (region && region->getNumberOfExtents() == 1) {
      DtRegionInfo info = lastInteraction_;
      readRegion(region, xSet_, xHandle_, ySet_, yHandle_, info);
      lastInteraction_ = info;
    }
  } catch (RTI::Exception& e) {
    DtWarn << "Caught RTI exception getting region: " << e << std::endl;
  } catch (...) {
    DtWarn << "Caught unknown exception getting region." << std::endl;
  }
  DtQvdFederateAmbassador::receiveInteraction(theInteraction, theParameters, theTag);
}

void DtDdmFederateAmbassador::removeObjectInstance(RTI::ObjectHandle theObject, const char* theTag) {
  DtQvdFederateAmbassador::removeObjectInstance(theObject, theTag);
  objects_.erase(theObject);
}

#endif
