// A federate ambassador that ignores every callback; derive from it and
// override the callbacks of interest.
#ifndef RTI_NULLFEDERATEAMBASSADOR_HH
#define RTI_NULLFEDERATEAMBASSADOR_HH

#include "RTI.hh"

// Gives the callbacks below empty bodies, so a subclass handles just the events it overrides and
// the rest are dropped. Calls arrive through the RTI::FederateAmbassador base, and virtual
// dispatch picks the subclass body where there is one. No state is kept: the parameters are
// unnamed and unused, so what a callback carried is lost once it returns unless an override stored
// it.
class NullFederateAmbassador : public RTI::FederateAmbassador {
public:
  NullFederateAmbassador() {}
  // The doubled parentheses hand the exception list to the macro as a single argument, even if the
  // list held commas.
  virtual ~NullFederateAmbassador() RTI_THROW((RTI::FederateInternalError)) {}

  virtual void synchronizationPointRegistrationSucceeded(const char*) {}
  virtual void synchronizationPointRegistrationFailed(const char*) {}
  virtual void announceSynchronizationPoint(const char*, const char*) {}
  virtual void federationSynchronized(const char*) {}
  virtual void initiateFederateSave(const char*) {}
  virtual void federationSaved() {}
  virtual void federationNotSaved() {}
  virtual void requestFederationRestoreSucceeded(const char*) {}
  virtual void requestFederationRestoreFailed(const char*, const char*) {}
  virtual void federationRestoreBegun() {}
  virtual void initiateFederateRestore(const char*, RTI::FederateHandle) {}
  virtual void federationRestored() {}
  virtual void federationNotRestored() {}

  virtual void startRegistrationForObjectClass(RTI::ObjectClassHandle) {}
  virtual void stopRegistrationForObjectClass(RTI::ObjectClassHandle) {}
  virtual void turnInteractionsOn(RTI::InteractionClassHandle) {}
  virtual void turnInteractionsOff(RTI::InteractionClassHandle) {}

  virtual void discoverObjectInstance(RTI::ObjectHandle, RTI::ObjectClassHandle, const char*) {}
  // Timed and untimed reflections are separate overloads. Overriding one leaves the empty body of
  // the other in place, so values arriving in that other form vanish silently; the
  // receiveInteraction pair below behaves the same way.
  virtual void reflectAttributeValues(RTI::ObjectHandle, const RTI::AttributeHandleValuePairSet&,
                                      const RTI::FedTime&, const char*, RTI::EventRetractionHandle) {}
  virtual void reflectAttributeValues(RTI::ObjectHandle, const RTI::AttributeHandleValuePairSet&, const char*) {}
  virtual void receiveInteraction(RTI::InteractionClassHandle, const RTI::ParameterHandleValuePairSet&,
                                  const RTI::FedTime&, const char*, RTI::EventRetractionHandle) {}
  virtual void receiveInteraction(RTI::InteractionClassHandle, const RTI::ParameterHandleValuePairSet&,
                                  const char*) {}
  // A subclass that keeps a table of objects needs both removal overloads, or entries removed
  // through the other form stay behind.
  virtual void removeObjectInstance(RTI::ObjectHandle, const RTI::FedTime&, const char*,
                                    RTI::EventRetractionHandle) {}
  virtual void removeObjectInstance(RTI::ObjectHandle, const char*) {}
  virtual void attributesInScope(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void attributesOutOfScope(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  // The empty body sends nothing back; an override answers by calling updateAttributeValues on the
  // RTIambassador.
  virtual void provideAttributeValueUpdate(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void turnUpdatesOnForObjectInstance(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void turnUpdatesOffForObjectInstance(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}

  virtual void requestAttributeOwnershipAssumption(RTI::ObjectHandle, const RTI::AttributeHandleSet&, const char*) {}
  virtual void attributeOwnershipDivestitureNotification(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void attributeOwnershipAcquisitionNotification(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void attributeOwnershipUnavailable(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void requestAttributeOwnershipRelease(RTI::ObjectHandle, const RTI::AttributeHandleSet&, const char*) {}
  virtual void confirmAttributeOwnershipAcquisitionCancellation(RTI::ObjectHandle, const RTI::AttributeHandleSet&) {}
  virtual void informAttributeOwnership(RTI::ObjectHandle, RTI::AttributeHandle, RTI::FederateHandle) {}
  virtual void attributeIsNotOwned(RTI::ObjectHandle, RTI::AttributeHandle) {}
  virtual void attributeOwnedByRTI(RTI::ObjectHandle, RTI::AttributeHandle) {}

  virtual void timeRegulationEnabled(const RTI::FedTime&) {}
  virtual void timeConstrainedEnabled(const RTI::FedTime&) {}
  virtual void timeAdvanceGrant(const RTI::FedTime&) {}
  // To undo an earlier message, an override has to match this handle against one it saved from a
  // timed reflect, receive or remove callback.
  virtual void requestRetraction(RTI::EventRetractionHandle) {}
};

#endif
