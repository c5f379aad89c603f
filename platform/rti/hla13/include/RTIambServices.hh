// HLA 1.3 RTI ambassador: the services a federate calls.
#ifndef RTI_RTIAMBSERVICES_HH
#define RTI_RTIAMBSERVICES_HH

#include "RTItypes.hh"

namespace RTI {

// Forms the outgoing half of a federate's link to the RTI; the FederateAmbassador passed at join
// is the incoming half. A federation execution is created, joined, resigned from and destroyed in
// that order. Once joined, a federate resolves names to handles, uses those handles to publish and
// subscribe, and then registers objects, whose returned ObjectHandle feeds the update and delete
// calls. The tick calls give the RTI time to deliver callbacks.
class RTIambPrivateRefs;

class RTIambassador {
public:
  RTIambassador();
  ~RTIambassador();
  // Copying would duplicate the raw privateRefs pointer and leave two ambassadors sharing one
  // state. Declaring these also suppresses the implicit moves, so pass the ambassador by reference
  // or pointer.
  RTIambassador(const RTIambassador&) = delete;
  RTIambassador& operator=(const RTIambassador&) = delete;

  // Federation management
  void createFederationExecution(const char* executionName, const char* FED);
  void destroyFederationExecution(const char* executionName);
  // Callbacks go to the ambassador given here, so that object has to stay alive until the federate
  // has resigned.
  FederateHandle joinFederationExecution(const char* yourName, const char* executionName,
                                         FederateAmbassadorPtr federateAmbassadorReference);
  void resignFederationExecution(ResignAction theAction);

  // Declaration management
  void publishObjectClass(ObjectClassHandle theClass, const AttributeHandleSet& attributeList);
  void unpublishObjectClass(ObjectClassHandle theClass);
  void publishInteractionClass(InteractionClassHandle theInteraction);
  void unpublishInteractionClass(InteractionClassHandle theInteraction);
  // Passing RTI_FALSE for active makes the subscription passive: data still arrives, but the
  // subscription does not prompt publishers to start registering or updating.
  void subscribeObjectClassAttributes(ObjectClassHandle theClass, const AttributeHandleSet& attributeList,
                                      Boolean active = RTI_TRUE);
  void unsubscribeObjectClass(ObjectClassHandle theClass);
  void subscribeInteractionClass(InteractionClassHandle theClass, Boolean active = RTI_TRUE);
  void unsubscribeInteractionClass(InteractionClassHandle theClass);

  // Object management
  ObjectHandle registerObjectInstance(ObjectClassHandle theClass, const char* theObject);
  // With no name supplied, the RTI chooses one; getObjectInstanceName returns it for the new
  // handle.
  ObjectHandle registerObjectInstance(ObjectClassHandle theClass);
  // The FedTime argument selects this form, which returns a retraction handle where the untimed
  // one returns nothing. Since the stamp does not order delivery, an update stamped 20 can reach a
  // receiver before one stamped 10.
  EventRetractionHandle updateAttributeValues(ObjectHandle theObject, const AttributeHandleValuePairSet& theAttributes,
                                              const FedTime& theTime, const char* theTag);
  void updateAttributeValues(ObjectHandle theObject, const AttributeHandleValuePairSet& theAttributes,
                             const char* theTag);
  EventRetractionHandle sendInteraction(InteractionClassHandle theInteraction,
                                        const ParameterHandleValuePairSet& theParameters, const FedTime& theTime,
                                        const char* theTag);
  void sendInteraction(InteractionClassHandle theInteraction, const ParameterHandleValuePairSet& theParameters,
                       const char* theTag);
  EventRetractionHandle deleteObjectInstance(ObjectHandle theObject, const FedTime& theTime, const char* theTag);
  void deleteObjectInstance(ObjectHandle theObject, const char* theTag);
  // The values do not come back from this call: the owner is asked through
  // provideAttributeValueUpdate, and its update arrives later as a reflection.
  void requestObjectAttributeValueUpdate(ObjectHandle theObject, const AttributeHandleSet& theAttributes);
  void requestClassAttributeValueUpdate(ObjectClassHandle theClass, const AttributeHandleSet& theAttributes);

  // Time management: the federation runs in receive order; the time of a
  // time-stamped message is carried but not used for ordering.
  void queryFederateTime(FedTime& theTime);
  // The result is written into the caller's own FedTime object, so a derived time class is filled
  // in place and not sliced by a return by value.
  void queryLBTS(FedTime& theTime);

  // Data distribution management
  Region* createRegion(SpaceHandle theSpace, ULong numberOfExtents);
  // Call this after changing a region's extents, since edits to the Region object take effect for
  // the RTI only once it is notified.
  void notifyAboutRegionModification(Region& theRegion);
  // Regions from createRegion are given back here, not released with delete.
  void deleteRegion(Region* theRegion);
  // The two arrays run in parallel: theRegions[i] applies to theAttributes[i], and
  // theNumberOfHandles is the length of both. To put attributes 3 and 4 in one region r, pass {3,
  // 4}, {r, r} and 2; the arrays carry no length of their own.
  ObjectHandle registerObjectInstanceWithRegion(ObjectClassHandle theClass, const char* theObject,
                                                AttributeHandle theAttributes[], Region* theRegions[],
                                                ULong theNumberOfHandles);
  ObjectHandle registerObjectInstanceWithRegion(ObjectClassHandle theClass, AttributeHandle theAttributes[],
                                                Region* theRegions[], ULong theNumberOfHandles);
  void associateRegionForUpdates(Region& theRegion, ObjectHandle theObject, const AttributeHandleSet& theAttributes);
  // Takes no attribute set, unlike the association call, so it cannot name single attributes to
  // release.
  void unassociateRegionForUpdates(Region& theRegion, ObjectHandle theObject);
  void subscribeObjectClassAttributesWithRegion(ObjectClassHandle theClass, Region& theRegion,
                                                const AttributeHandleSet& attributeList, Boolean active = RTI_TRUE);
  void unsubscribeObjectClassWithRegion(ObjectClassHandle theClass, Region& theRegion);
  void subscribeInteractionClassWithRegion(InteractionClassHandle theClass, Region& theRegion,
                                           Boolean active = RTI_TRUE);
  void unsubscribeInteractionClassWithRegion(InteractionClassHandle theClass, Region& theRegion);
  EventRetractionHandle sendInteractionWithRegion(InteractionClassHandle theInteraction,
                                                  const ParameterHandleValuePairSet& theParameters,
                                                  const FedTime& theTime, const char* theTag,
                                                  const Region& theRegion);
  void sendInteractionWithRegion(InteractionClassHandle theInteraction,
                                 const ParameterHandleValuePairSet& theParameters, const char* theTag,
                                 const Region& theRegion);
  void requestClassAttributeValueUpdateWithRegion(ObjectClassHandle theClass, const AttributeHandleSet& theAttributes,
                                                  const Region& theRegion);

  // Support services. Returned names are allocated with new[]; the caller
  // deletes them with delete[].
  ObjectClassHandle getObjectClassHandle(const char* theName);
  char* getObjectClassName(ObjectClassHandle theHandle);
  // Attribute names are looked up within a class, so the class handle must be resolved first;
  // parameters depend on their interaction class in the same way.
  AttributeHandle getAttributeHandle(const char* theName, ObjectClassHandle whichClass);
  char* getAttributeName(AttributeHandle theHandle, ObjectClassHandle whichClass);
  InteractionClassHandle getInteractionClassHandle(const char* theName);
  char* getInteractionClassName(InteractionClassHandle theHandle);
  ParameterHandle getParameterHandle(const char* theName, InteractionClassHandle whichClass);
  char* getParameterName(ParameterHandle theHandle, InteractionClassHandle whichClass);
  ObjectHandle getObjectInstanceHandle(const char* theName);
  char* getObjectInstanceName(ObjectHandle theHandle);
  SpaceHandle getRoutingSpaceHandle(const char* theName);
  char* getRoutingSpaceName(const SpaceHandle theHandle);
  DimensionHandle getDimensionHandle(const char* theName, SpaceHandle whichSpace);
  char* getDimensionName(DimensionHandle theHandle, SpaceHandle whichSpace);
  SpaceHandle getAttributeRoutingSpaceHandle(AttributeHandle theHandle, ObjectClassHandle whichClass);
  ObjectClassHandle getObjectClass(ObjectHandle theObject);
  SpaceHandle getInteractionRoutingSpaceHandle(InteractionClassHandle theHandle);
  TransportationHandle getTransportationHandle(const char* theName);
  char* getTransportationName(TransportationHandle theHandle);
  OrderingHandle getOrderingHandle(const char* theName);
  char* getOrderingName(OrderingHandle theHandle);

  // The four switch pairs govern advisory callbacks: class relevance the start and stop of
  // registration, attribute relevance turning updates on and off, attribute scope
  // attributesInScope and attributesOutOfScope, and interaction relevance turnInteractionsOn and
  // turnInteractionsOff.
  void enableClassRelevanceAdvisorySwitch();
  void disableClassRelevanceAdvisorySwitch();
  void enableAttributeRelevanceAdvisorySwitch();
  void disableAttributeRelevanceAdvisorySwitch();
  void enableAttributeScopeAdvisorySwitch();
  void disableAttributeScopeAdvisorySwitch();
  void enableInteractionRelevanceAdvisorySwitch();
  void disableInteractionRelevanceAdvisorySwitch();

  Boolean tick();
  // The arguments bound the time spent in the call, so minimum should not exceed maximum.
  Boolean tick(TickTime minimum, TickTime maximum);

  // A token stands in for a region where a pointer cannot be used; getRegion turns it back into a
  // Region pointer.
  RegionToken getRegionToken(Region* theRegion);
  Region* getRegion(RegionToken theToken);

private:
  // The type is incomplete in this header, so code that dereferences or deletes the pointer
  // belongs in a source file that defines it. Changing the hidden state then leaves this class's
  // layout as it is.
  RTIambPrivateRefs* privateRefs;
};

}  // namespace RTI

#endif
