// A federate ambassador that ignores every callback; derive from it and
// override the callbacks of interest.
#ifndef RTI_NullFederateAmbassador_h
#define RTI_NullFederateAmbassador_h

#include <RTI/FederateAmbassador.h>

namespace rti1516_2025 {

// An override must repeat the parameter types exactly. A mismatch declares a new function instead,
// and the empty body here goes on receiving the callback without any error; marking overrides with
// the override keyword makes the compiler catch this.
class NullFederateAmbassador : public FederateAmbassador {
public:
  NullFederateAmbassador() {}
  virtual ~NullFederateAmbassador() throw() {}

  virtual void connectionLost(std::wstring const&) {}
  virtual void reportFederationExecutions(FederationExecutionInformationVector const&) {}
  virtual void synchronizationPointRegistrationSucceeded(std::wstring const&) {}
  virtual void synchronizationPointRegistrationFailed(std::wstring const&, SynchronizationPointFailureReason) {}
  // Does nothing in reply. A federate that takes part in synchronization must override this and
  // report the point as achieved, or the others keep waiting for it.
  virtual void announceSynchronizationPoint(std::wstring const&, VariableLengthData const&) {}
  virtual void federationSynchronized(std::wstring const&, FederateHandleSet const&) {}
  // Saves can arrive with or without a time, so a federate that supports them should handle both
  // overloads. Overriding one also hides the other from calls made through the derived type.
  virtual void initiateFederateSave(std::wstring const&) {}
  virtual void initiateFederateSave(std::wstring const&, LogicalTime const&) {}
  virtual void federationSaved() {}
  virtual void federationNotSaved(SaveFailureReason) {}
  virtual void federationSaveStatusResponse(FederateHandleSaveStatusPairVector const&) {}
  virtual void requestFederationRestoreSucceeded(std::wstring const&) {}
  virtual void requestFederationRestoreFailed(std::wstring const&) {}
  virtual void federationRestoreBegun() {}
  // The two strings share a type, so the compiler cannot notice an override that swaps their
  // names: the save label comes first, then the federate name. The handle is the one the federate
  // has after the restore, which may differ from its earlier one.
  virtual void initiateFederateRestore(std::wstring const&, std::wstring const&, FederateHandle) {}
  virtual void federationRestored() {}
  virtual void federationNotRestored(RestoreFailureReason) {}
  virtual void federationRestoreStatusResponse(FederateRestoreStatusVector const&) {}
  virtual void startRegistrationForObjectClass(ObjectClassHandle) {}
  virtual void stopRegistrationForObjectClass(ObjectClassHandle) {}
  virtual void turnInteractionsOn(InteractionClassHandle) {}
  virtual void turnInteractionsOff(InteractionClassHandle) {}
  virtual void objectInstanceNameReservationSucceeded(std::wstring const&) {}
  virtual void objectInstanceNameReservationFailed(std::wstring const&) {}
  virtual void multipleObjectInstanceNameReservationSucceeded(std::set<std::wstring> const&) {}
  virtual void multipleObjectInstanceNameReservationFailed(std::set<std::wstring> const&) {}
  virtual void discoverObjectInstance(ObjectInstanceHandle, ObjectClassHandle, std::wstring const&, FederateHandle) {}
  // Receives updates that carry no time. The region set is a pointer, so check it for null before
  // reading it.
  virtual void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const&, VariableLengthData const&, TransportationTypeHandle, FederateHandle, RegionHandleSet const*) {}
  // Receives updates that carry a time. Overriding just the shorter form leaves these ignored.
  // LogicalTime is abstract and cannot be copied by value, so to keep the time, store it in a
  // concrete time object or encode it. The two OrderType arguments are the sent order and then the
  // received order.
  virtual void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const&, VariableLengthData const&, TransportationTypeHandle, FederateHandle, RegionHandleSet const*, LogicalTime const&, OrderType, OrderType, MessageRetractionHandle const*) {}
  virtual void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&, TransportationTypeHandle, FederateHandle, RegionHandleSet const*) {}
  // As with attribute updates, interactions with a time come here and not to the shorter overload.
  virtual void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&, TransportationTypeHandle, FederateHandle, RegionHandleSet const*, LogicalTime const&, OrderType, OrderType, MessageRetractionHandle const*) {}
  virtual void removeObjectInstance(ObjectInstanceHandle, VariableLengthData const&, FederateHandle) {}
  // A federate that tracks instances should do the same cleanup here as in the overload without a
  // time, or timed deletions leave stale entries behind.
  virtual void removeObjectInstance(ObjectInstanceHandle, VariableLengthData const&, FederateHandle, LogicalTime const&, OrderType, OrderType, MessageRetractionHandle const*) {}
  virtual void attributesInScope(ObjectInstanceHandle, AttributeHandleSet const&) {}
  virtual void attributesOutOfScope(ObjectInstanceHandle, AttributeHandleSet const&) {}
  virtual void provideAttributeValueUpdate(ObjectInstanceHandle, AttributeHandleSet const&, VariableLengthData const&) {}
  virtual void turnUpdatesOnForObjectInstance(ObjectInstanceHandle, AttributeHandleSet const&) {}
  virtual void turnUpdatesOnForObjectInstance(ObjectInstanceHandle, AttributeHandleSet const&, std::wstring const&) {}
  virtual void turnUpdatesOffForObjectInstance(ObjectInstanceHandle, AttributeHandleSet const&) {}
  // The attribute set is taken by value here, unlike in the neighbouring callbacks. An override
  // that writes it as a const reference does not match.
  virtual void confirmAttributeTransportationTypeChange(ObjectInstanceHandle, AttributeHandleSet, TransportationTypeHandle) {}
  virtual void reportAttributeTransportationType(ObjectInstanceHandle, AttributeHandle, TransportationTypeHandle) {}
  virtual void confirmInteractionTransportationTypeChange(InteractionClassHandle, TransportationTypeHandle) {}
  virtual void reportInteractionTransportationType(FederateHandle, InteractionClassHandle, TransportationTypeHandle) {}
  virtual void requestAttributeOwnershipAssumption(ObjectInstanceHandle, AttributeHandleSet const&, VariableLengthData const&) {}
  virtual void requestDivestitureConfirmation(ObjectInstanceHandle, AttributeHandleSet const&) {}
  virtual void attributeOwnershipAcquisitionNotification(ObjectInstanceHandle, AttributeHandleSet const&, VariableLengthData const&) {}
  virtual void attributeOwnershipUnavailable(ObjectInstanceHandle, AttributeHandleSet const&) {}
  // The empty body gives nothing up; releasing ownership takes an explicit call by the federate.
  virtual void requestAttributeOwnershipRelease(ObjectInstanceHandle, AttributeHandleSet const&, VariableLengthData const&) {}
  virtual void confirmAttributeOwnershipAcquisitionCancellation(ObjectInstanceHandle, AttributeHandleSet const&) {}
  virtual void informAttributeOwnership(ObjectInstanceHandle, AttributeHandle, FederateHandle) {}
  virtual void attributeIsNotOwned(ObjectInstanceHandle, AttributeHandle) {}
  virtual void attributeIsOwnedByRTI(ObjectInstanceHandle, AttributeHandle) {}
  virtual void timeRegulationEnabled(LogicalTime const&) {}
  virtual void timeConstrainedEnabled(LogicalTime const&) {}
  // A federate that requests time advances has to override this to learn that its request was
  // granted and to which time.
  virtual void timeAdvanceGrant(LogicalTime const&) {}
  virtual void requestRetraction(MessageRetractionHandle) {}
};

}  // namespace rti1516_2025

#endif
