// IEEE 1516-2025: regions come as an optional set. An error while reading
// them ends the callback with a FederateInternalError for the RTI, and the
// update or interaction does not reach the toolkit.
#if defined(DtHLA4)
#include "ddmFederateAmbassador.h"
#include <functional>

using namespace rti1516_2025;

void DtDdmFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theClass,
                                                     std::wstring const& theName, FederateHandle producer) {
  // A fresh record with valid false must be there before the first update, because
  // reflectAttributeValues looks the object up and does not add it.
  objects_[theObject] = empty_;
  DtQvdFederateAmbassador::discoverObjectInstance(theObject, theClass, theName, producer);
}

void DtDdmFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle theObject,
                                                     AttributeHandleValueMap const& theValues,
                                                     VariableLengthData const& theTag,
                                                     TransportationTypeHandle theType, FederateHandle producer,
                                                     RegionHandleSet const* theRegions) {
  // The try block spans the toolkit's call as well as the region reading, so an exception from
  // either leaves as FederateInternalError. One that already has that type is thrown on unchanged
  // and keeps its own text.
  try {
    auto it = objects_.find(theObject);
    if (it == objects_.end()) return;
    // A null pointer means that the update carried no region set; the object then keeps the bounds
    // of its last update that had one.
    if (theRegions) readRegions(*theRegions, it->second);
    DtQvdFederateAmbassador::reflectAttributeValues(theObject, theValues, theTag, theType, producer, theRegions);
  } catch (FederateInternalError&) {
    throw;
  } catch (...) {
    throw FederateInternalError(L"Caught unknown exception");
  }
}

namespace {
// The interaction forms share this: regions, then the toolkit.
template <class PassOn>
void interaction(DtDdmFederateAmbassador::DtRegionInfo& last, const DtDdmFederateAmbassador::DtRegionInfo& empty,
                 RegionHandleSet const* regions, const std::function<void(RegionHandleSet const&)>& read,
                 PassOn passOn) {
  // There are two levels of handling: the inner one clears the record, and the outer one settles
  // which exception type leaves. If the RTI rejects a region handle, for example, last becomes
  // empty, passOn is not run and the caller sees FederateInternalError.
  try {
    // Without regions last is left as it was, so it may still describe an earlier interaction
    // until clearLastInteractionRegion is called.
    if (regions) {
      try {
        read(*regions);
      } catch (...) {
        // Both callers pass lastInteraction_ as last, and their read function fills that same
        // object, so this wipes whatever was read before the failure.
        last = empty;
        throw;
      }
    }
    // Outside the inner try: when the toolkit's handling throws, the regions were read in full and
    // the record keeps them.
    passOn();
  } catch (FederateInternalError&) {
    throw;
  } catch (...) {
    throw FederateInternalError(L"Caught Unknown Exception");
  }
}
}  // namespace

void DtDdmFederateAmbassador::receiveInteraction(InteractionClassHandle theInteraction,
                                                 ParameterHandleValueMap const& theValues,
                                                 VariableLengthData const& theTag,
                                                 TransportationTypeHandle theType, FederateHandle producer,
                                                 RegionHandleSet const* theRegions) {
  // The regions are read before the toolkit is called, so a callback it runs for this interaction
  // can already get the bounds from lastInteractionRegion().
  interaction(lastInteraction_, empty_, theRegions,
              [this](RegionHandleSet const& r) { readRegions(r, lastInteraction_); },
              [&]() {
                DtQvdFederateAmbassador::receiveInteraction(theInteraction, theValues, theTag, theType, producer,
                                                            theRegions);
              });
}

void DtDdmFederateAmbassador::receiveInteraction(InteractionClassHandle theInteraction,
                                                 ParameterHandleValueMap const& theValues,
                                                 VariableLengthData const& theTag,
                                                 TransportationTypeHandle theType, FederateHandle producer,
                                                 RegionHandleSet const* theRegions, LogicalTime const& theTime,
                                                 OrderType sentOrder, OrderType receivedOrder,
                                                 MessageRetractionHandle const* theRetraction) {
  // The form with a logical time takes the same path, so the bounds are recorded alike for both.
  // The lambda may capture the time, the orders and the retraction by reference because it runs
  // before this method returns.
  interaction(lastInteraction_, empty_, theRegions,
              [this](RegionHandleSet const& r) { readRegions(r, lastInteraction_); },
              [&]() {
                DtQvdFederateAmbassador::receiveInteraction(theInteraction, theValues, theTag, theType, producer,
                                                            theRegions, theTime, sentOrder, receivedOrder,
                                                            theRetraction);
              });
}

void DtDdmFederateAmbassador::removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theTag,
                                                   FederateHandle producer) {
  try {
    // The record outlives the toolkit's handling, during which regionInfoForObject still answers
    // for the object. If the toolkit throws, the erase is not reached and the record stays.
    DtQvdFederateAmbassador::removeObjectInstance(theObject, theTag, producer);
    objects_.erase(theObject);
  } catch (FederateInternalError&) {
    throw;
  } catch (...) {
    throw FederateInternalError(L"Caught unknown exception");
  }
}

void DtDdmFederateAmbassador::removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theTag,
                                                   FederateHandle producer, LogicalTime const& theTime,
                                                   OrderType sentOrder, OrderType receivedOrder,
                                                   MessageRetractionHandle const* theRetraction) {
  try {
    // Same order as in the form without a time: the toolkit first, then the record.
    DtQvdFederateAmbassador::removeObjectInstance(theObject, theTag, producer, theTime, sentOrder, receivedOrder,
                                                  theRetraction);
    objects_.erase(theObject);
  } catch (FederateInternalError&) {
    throw;
  } catch (...) {
    // Exceptions of other types are replaced here, and their own text is not carried over.
    throw FederateInternalError(L"Caught unknown exception");
  }
}

#endif
