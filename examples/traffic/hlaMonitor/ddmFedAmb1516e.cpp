// IEEE 1516-2010: as IEEE 1516-2000, with the regions in the supplemental
// information of the receive-order forms.
#if defined(DtHLA1516E)
#include "ddmFederateAmbassador.h"

using namespace rti1516e;

void DtDdmFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theClass,
                                                     std::wstring const& theName) {
  // Both discovery forms make the record, so it exists whichever one the RTI calls. Were both to
  // run for one object before any update, the second would just store the same empty record again.
  objects_[theObject] = empty_;
  DtQvdFederateAmbassador::discoverObjectInstance(theObject, theClass, theName);
}

void DtDdmFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theClass,
                                                     std::wstring const& theName, FederateHandle producer) {
  // Stored before the toolkit's call, so that its discovery handling can already look the object
  // up.
  objects_[theObject] = empty_;
  DtQvdFederateAmbassador::discoverObjectInstance(theObject, theClass, theName, producer);
}

void DtDdmFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle theObject,
                                                     AttributeHandleValueMap const& theValues,
                                                     VariableLengthData const& theTag, OrderType sentOrder,
                                                     TransportationType theType, SupplementalReflectInfo theInfo) {
  auto it = objects_.find(theObject);
  if (it == objects_.end()) return;
  // The flag says whether sentRegions holds anything meant for this update. When it is false, the
  // bounds from an earlier update stay in the record.
  if (theInfo.hasSentRegions) {
    try {
      readRegions(theInfo.sentRegions, it->second);
    } catch (...) {
    }
  }
  // theInfo goes on whole, so the toolkit still sees the regions that were read here.
  DtQvdFederateAmbassador::reflectAttributeValues(theObject, theValues, theTag, sentOrder, theType, theInfo);
}

void DtDdmFederateAmbassador::receiveInteraction(InteractionClassHandle theInteraction,
                                                 ParameterHandleValueMap const& theValues,
                                                 VariableLengthData const& theTag, OrderType sentOrder,
                                                 TransportationType theType, SupplementalReceiveInfo theInfo) {
  // Without sent regions the record of the last interaction is not touched, and
  // clearLastInteractionRegion is the way to reset it.
  if (theInfo.hasSentRegions) {
    try {
      readRegions(theInfo.sentRegions, lastInteraction_);
    } catch (...) {
      // A partial read is thrown away, so bounds of two interactions are not mixed.
      lastInteraction_ = empty_;
    }
  }
  DtQvdFederateAmbassador::receiveInteraction(theInteraction, theValues, theTag, sentOrder, theType, theInfo);
}

void DtDdmFederateAmbassador::removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theTag,
                                                   OrderType sentOrder, SupplementalRemoveInfo theInfo) {
  // The toolkit goes first, while the object's bounds can still be looked up.
  DtQvdFederateAmbassador::removeObjectInstance(theObject, theTag, sentOrder, theInfo);
  objects_.erase(theObject);
}

#endif
