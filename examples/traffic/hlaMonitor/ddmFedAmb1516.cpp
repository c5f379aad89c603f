// IEEE 1516-2000: regions come with the receive-order forms that carry a
// region set; reading errors are dropped and the callback still passes on.
#if defined(DtHLA1516)
#include "ddmFederateAmbassador.h"

using namespace rti1516;

void DtDdmFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theClass,
                                                     std::wstring const& theName) {
  // The entry is made before the toolkit hears of the object, so that anything it runs during
  // discovery finds a record, with valid still false. A handle seen before starts over.
  objects_[theObject] = empty_;
  DtQvdFederateAmbassador::discoverObjectInstance(theObject, theClass, theName);
}

void DtDdmFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle theObject,
                                                     AttributeHandleValueMap const& theValues,
                                                     VariableLengthData const& theTag, OrderType sentOrder,
                                                     TransportationType theType, RegionHandleSet const& theRegions) {
  auto it = objects_.find(theObject);
  if (it == objects_.end()) return;
  try {
    // This writes straight into the object's record, so an exception part way leaves the bounds
    // read up to then. An empty region set changes nothing, and the bounds of an earlier update
    // stay.
    readRegions(theRegions, it->second);
  } catch (rti1516::Exception&) {
  } catch (...) {
  }
  // The toolkit is given the form without a region set; the regions are used up here.
  DtQvdFederateAmbassador::reflectAttributeValues(theObject, theValues, theTag, sentOrder, theType);
}

void DtDdmFederateAmbassador::receiveInteraction(InteractionClassHandle theInteraction,
                                                 ParameterHandleValueMap const& theValues,
                                                 VariableLengthData const& theTag, OrderType sentOrder,
                                                 TransportationType theType, RegionHandleSet const& theRegions) {
  try {
    readRegions(theRegions, lastInteraction_);
  } catch (...) {
    // A half-read record would mix this interaction's bounds with an earlier one's, so a failure
    // clears it.
    lastInteraction_ = empty_;
  }
  DtQvdFederateAmbassador::receiveInteraction(theInteraction, theValues, theTag, sentOrder, theType);
}

void DtDdmFederateAmbassador::removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theTag,
                                                   OrderType sentOrder) {
  DtQvdFederateAmbassador::removeObjectInstance(theObject, theTag, sentOrder);
  // Erased last, so the object's bounds can still be asked for while the toolkit handles the
  // removal.
  objects_.erase(theObject);
}

#endif
