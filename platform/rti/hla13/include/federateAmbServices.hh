// HLA 1.3 federate ambassador: the callbacks the RTI makes, each inside tick().
#ifndef RTI_FEDERATEAMBSERVICES_HH
#define RTI_FEDERATEAMBSERVICES_HH

#include "RTItypes.hh"

namespace RTI {

// Declares the abstract interface through which a federate hears from the RTI. A federate derives
// from it, implements every pure virtual method and passes a pointer to its object when joining;
// RTIambPrivateRefs in RTIambassador.cpp then calls it while the core delivers events.
// Reflections, interactions and removals come in two overloads, one with a time and a retraction
// handle and one without. Names, tags and sets are passed by pointer or const reference, so an
// implementation should copy whatever it needs after it returns.
class FederateAmbassador {
public:
  // Virtual, so deleting through a base pointer runs the federate's own destructor. Before C++17
  // the macro gives it a throw specification that an overriding destructor may not loosen; from
  // C++17 on it expands to nothing.
  virtual ~FederateAmbassador() RTI_THROW((RTI::FederateInternalError)) {}

  // Federation management
  virtual void synchronizationPointRegistrationSucceeded(const char* label) = 0;
  virtual void synchronizationPointRegistrationFailed(const char* label) = 0;
  virtual void announceSynchronizationPoint(const char* label, const char* tag) = 0;
  virtual void federationSynchronized(const char* label) = 0;
  virtual void initiateFederateSave(const char* label) = 0;
  // One of two outcomes of a save: a federate sees either this or federationNotSaved, so both must
  // end its waiting state.
  virtual void federationSaved() = 0;
  virtual void federationNotSaved() = 0;
  virtual void requestFederationRestoreSucceeded(const char* label) = 0;
  virtual void requestFederationRestoreFailed(const char* label, const char* reason) = 0;
  virtual void federationRestoreBegun() = 0;
  virtual void initiateFederateRestore(const char* label, FederateHandle handle) = 0;
  virtual void federationRestored() = 0;
  virtual void federationNotRestored() = 0;

  // Declaration management
  virtual void startRegistrationForObjectClass(ObjectClassHandle theClass) = 0;
  virtual void stopRegistrationForObjectClass(ObjectClassHandle theClass) = 0;
  virtual void turnInteractionsOn(InteractionClassHandle theHandle) = 0;
  virtual void turnInteractionsOff(InteractionClassHandle theHandle) = 0;

  // Object management
  virtual void discoverObjectInstance(ObjectHandle theObject, ObjectClassHandle theObjectClass,
                                      const char* theObjectName) = 0;
  // theHandle identifies this event, so a federate that may have to undo it must keep the handle
  // to match it in requestRetraction.
  virtual void reflectAttributeValues(ObjectHandle theObject, const AttributeHandleValuePairSet& theAttributes,
                                      const FedTime& theTime, const char* theTag,
                                      EventRetractionHandle theHandle) = 0;
  // RTIambPrivateRefs delivers through this overload. Its pair set is a local variable there, so
  // the set, its values and the regions it refers to are gone once the callback returns.
  virtual void reflectAttributeValues(ObjectHandle theObject, const AttributeHandleValuePairSet& theAttributes,
                                      const char* theTag) = 0;
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  const ParameterHandleValuePairSet& theParameters, const FedTime& theTime,
                                  const char* theTag, EventRetractionHandle theHandle) = 0;
  // The parameter set has the same short life as the attribute set of a reflection.
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  const ParameterHandleValuePairSet& theParameters, const char* theTag) = 0;
  virtual void removeObjectInstance(ObjectHandle theObject, const FedTime& theTime, const char* theTag,
                                    EventRetractionHandle theHandle) = 0;
  virtual void removeObjectInstance(ObjectHandle theObject, const char* theTag) = 0;
  virtual void attributesInScope(ObjectHandle theObject, const AttributeHandleSet& theAttributes) = 0;
  virtual void attributesOutOfScope(ObjectHandle theObject, const AttributeHandleSet& theAttributes) = 0;
  // The federate can't answer from inside this callback, because updateAttributeValues then throws
  // ConcurrentAccessAttempted. It should note the object and attributes and send the values after
  // tick() returns.
  virtual void provideAttributeValueUpdate(ObjectHandle theObject, const AttributeHandleSet& theAttributes) = 0;
  virtual void turnUpdatesOnForObjectInstance(ObjectHandle theObject, const AttributeHandleSet& theAttributes) = 0;
  virtual void turnUpdatesOffForObjectInstance(ObjectHandle theObject, const AttributeHandleSet& theAttributes) = 0;

  // Ownership management
  virtual void requestAttributeOwnershipAssumption(ObjectHandle theObject, const AttributeHandleSet& offeredAttributes,
                                                   const char* theTag) = 0;
  virtual void attributeOwnershipDivestitureNotification(ObjectHandle theObject,
                                                         const AttributeHandleSet& releasedAttributes) = 0;
  virtual void attributeOwnershipAcquisitionNotification(ObjectHandle theObject,
                                                         const AttributeHandleSet& securedAttributes) = 0;
  virtual void attributeOwnershipUnavailable(ObjectHandle theObject, const AttributeHandleSet& theAttributes) = 0;
  virtual void requestAttributeOwnershipRelease(ObjectHandle theObject, const AttributeHandleSet& candidateAttributes,
                                                const char* theTag) = 0;
  virtual void confirmAttributeOwnershipAcquisitionCancellation(ObjectHandle theObject,
                                                                const AttributeHandleSet& theAttributes) = 0;
  // This callback, attributeIsNotOwned and attributeOwnedByRTI are the alternative answers to one
  // ownership query: a federate owns the attribute, nobody does, or the RTI itself does.
  virtual void informAttributeOwnership(ObjectHandle theObject, AttributeHandle theAttribute,
                                        FederateHandle theOwner) = 0;
  virtual void attributeIsNotOwned(ObjectHandle theObject, AttributeHandle theAttribute) = 0;
  virtual void attributeOwnedByRTI(ObjectHandle theObject, AttributeHandle theAttribute) = 0;

  // Time management
  virtual void timeRegulationEnabled(const FedTime& theFederateTime) = 0;
  virtual void timeConstrainedEnabled(const FedTime& theFederateTime) = 0;
  virtual void timeAdvanceGrant(const FedTime& theTime) = 0;
  // Carries the handle that came with an earlier time-stamped event, not a new one.
  virtual void requestRetraction(EventRetractionHandle theHandle) = 0;
};

}  // namespace RTI

#endif
