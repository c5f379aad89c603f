// The callbacks the RTI makes, each inside evokeCallback / evokeMultipleCallbacks.
#ifndef RTI_FederateAmbassador_h
#define RTI_FederateAmbassador_h

#include <RTI/Enums.h>
#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>
#include <RTI/Typedefs.h>

#include <string>

namespace rti1516 {

// The forward declaration suffices because callbacks take times by reference; a federate that
// calls members on them must include RTI/LogicalTime.h as well.
class LogicalTime;

// Every callback is pure virtual, so a federate class must override all of them, with empty bodies
// for those it ignores, before it can be instantiated. Overriding one overload of a name hides its
// siblings in the derived class, which matters when calling through that class.
class FederateAmbassador {
protected:
  FederateAmbassador() {}

public:
  // Virtual so that deleting through a base pointer runs the federate's own destructor, which must
  // keep the no-throw promise too.
  virtual ~FederateAmbassador() throw() {}

  // Federation management
  virtual void synchronizationPointRegistrationSucceeded(std::wstring const& label) = 0;
  // A registration is answered by either this callback or the success one, matched to the request
  // by label.
  virtual void synchronizationPointRegistrationFailed(std::wstring const& label,
                                                      SynchronizationFailureReason reason) = 0;
  // Label and tag arrive by reference, so copy whatever has to be kept after the callback returns.
  virtual void announceSynchronizationPoint(std::wstring const& label, VariableLengthData const& theUserSuppliedTag) = 0;
  // Follows the announcement of the same label, once the federates taking part have reported
  // reaching the point.
  virtual void federationSynchronized(std::wstring const& label) = 0;
  virtual void initiateFederateSave(std::wstring const& label) = 0;
  // Used when the save was requested for a logical time; the overload without a time serves an
  // untimed request. A federate overriding both normally shares one save routine between them.
  virtual void initiateFederateSave(std::wstring const& label, LogicalTime const& theTime) = 0;
  virtual void federationSaved() = 0;
  // Ends a save as the alternative to federationSaved, so state held back during saving must be
  // released in both callbacks.
  virtual void federationNotSaved(SaveFailureReason theSaveFailureReason) = 0;
  // Carries one handle and status pair per federate, in a vector that sets no lookup order; search
  // it by handle.
  virtual void federationSaveStatusResponse(FederateHandleSaveStatusPairVector const& theFederateStatusVector) = 0;
  virtual void requestFederationRestoreSucceeded(std::wstring const& label) = 0;
  // Answers the restore request alone. A request that succeeded can still end later in
  // federationNotRestored.
  virtual void requestFederationRestoreFailed(std::wstring const& label) = 0;
  virtual void federationRestoreBegun() = 0;
  // Comes after federationRestoreBegun. The label selects the saved state, and the handle is the
  // one to use from here on, since a restore may change the federate's handle.
  virtual void initiateFederateRestore(std::wstring const& label, FederateHandle handle) = 0;
  virtual void federationRestored() = 0;
  // The other possible end of a restore, so anything suspended at its beginning has to be handled
  // here as well as in federationRestored.
  virtual void federationNotRestored(RestoreFailureReason theRestoreFailureReason) = 0;
  virtual void federationRestoreStatusResponse(
      FederateHandleRestoreStatusPairVector const& theFederateStatusVector) = 0;

  // Declaration management
  virtual void startRegistrationForObjectClass(ObjectClassHandle theClass) = 0;
  // Reverses startRegistrationForObjectClass for the same class, so keep the advice as a per-class
  // flag rather than one global switch.
  virtual void stopRegistrationForObjectClass(ObjectClassHandle theClass) = 0;
  virtual void turnInteractionsOn(InteractionClassHandle theHandle) = 0;
  // Reverses turnInteractionsOn for the same interaction class.
  virtual void turnInteractionsOff(InteractionClassHandle theHandle) = 0;

  // Object management
  virtual void objectInstanceNameReservationSucceeded(std::wstring const& theObjectInstanceName) = 0;
  // Reservation is asynchronous: wait for the success or failure callback with this name before
  // registering an object under it.
  virtual void objectInstanceNameReservationFailed(std::wstring const& theObjectInstanceName) = 0;

  // Introduces an instance before its values are reflected, so create the local record here. The
  // class is the one it is discovered as, which can be a superclass of the class it was registered
  // with.
  virtual void discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theObjectClass,
                                      std::wstring const& theObjectInstanceName) = 0;

  // The six overloads carry the same values and differ in the extras: time with received order,
  // retraction handle and sent regions. This one has none of them. The map may hold just some of
  // the object's attributes, so merge it into the stored state instead of replacing that.
  virtual void reflectAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                      VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                      TransportationType theType) = 0;
  // Adds the sent regions to the untimed form; it is a separate callback, so shared handling has
  // to be called from both.
  virtual void reflectAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                      VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                      TransportationType theType, RegionHandleSet const& theSentRegionHandleSet) = 0;
  // Sent and received order can differ: an update sent in timestamp order reaches a federate that
  // is not time-constrained in receive order, still carrying its time. Test receivedOrder before
  // relying on time ordering.
  virtual void reflectAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                      VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                      TransportationType theType, LogicalTime const& theTime,
                                      OrderType receivedOrder) = 0;
  // Timed form with sent regions but no retraction handle.
  virtual void reflectAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                      VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                      TransportationType theType, LogicalTime const& theTime,
                                      OrderType receivedOrder, RegionHandleSet const& theSentRegionHandleSet) = 0;
  // Keep theHandle with the effects of this update if they may need undoing, as requestRetraction
  // later names the message by that handle alone.
  virtual void reflectAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                      VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                      TransportationType theType, LogicalTime const& theTime, OrderType receivedOrder,
                                      MessageRetractionHandle theHandle) = 0;
  // The fullest form; its handle precedes the region set, and an override with the two swapped
  // would be a different function.
  virtual void reflectAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                      VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                      TransportationType theType, LogicalTime const& theTime, OrderType receivedOrder,
                                      MessageRetractionHandle theHandle,
                                      RegionHandleSet const& theSentRegionHandleSet) = 0;

  // Overloads follow the pattern of reflectAttributeValues. An interaction has no object instance,
  // so nothing persists between calls unless the federate stores it.
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                  TransportationType theType) = 0;
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                  TransportationType theType, RegionHandleSet const& theSentRegionHandleSet) = 0;
  // The time belongs to the message, while receivedOrder tells how it was delivered here.
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                  TransportationType theType, LogicalTime const& theTime,
                                  OrderType receivedOrder) = 0;
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                  TransportationType theType, LogicalTime const& theTime, OrderType receivedOrder,
                                  RegionHandleSet const& theSentRegionHandleSet) = 0;
  // The retraction handle allows this interaction to be withdrawn later, so record what it
  // changed.
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                  TransportationType theType, LogicalTime const& theTime, OrderType receivedOrder,
                                  MessageRetractionHandle theHandle) = 0;
  // Combines time, retraction handle and regions, again in that order.
  virtual void receiveInteraction(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  VariableLengthData const& theUserSuppliedTag, OrderType sentOrder,
                                  TransportationType theType, LogicalTime const& theTime, OrderType receivedOrder,
                                  MessageRetractionHandle theHandle,
                                  RegionHandleSet const& theSentRegionHandleSet) = 0;

  // Ends the life of the instance introduced by discoverObjectInstance; drop the local record and
  // whatever is keyed by theObject.
  virtual void removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theUserSuppliedTag,
                                    OrderType sentOrder) = 0;
  virtual void removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theUserSuppliedTag,
                                    OrderType sentOrder, LogicalTime const& theTime, OrderType receivedOrder) = 0;
  // A removal can itself be retracted, so a federate honouring that must be able to bring the
  // record back.
  virtual void removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theUserSuppliedTag,
                                    OrderType sentOrder, LogicalTime const& theTime, OrderType receivedOrder,
                                    MessageRetractionHandle theHandle) = 0;

  virtual void attributesInScope(ObjectInstanceHandle theObject, AttributeHandleSet const& theAttributes) = 0;
  // Concerns just the listed attributes; the object stays known, and attributesInScope may name
  // them again.
  virtual void attributesOutOfScope(ObjectInstanceHandle theObject, AttributeHandleSet const& theAttributes) = 0;
  // Asks the owner for current values; the answer is a normal attribute update, not a return
  // value.
  virtual void provideAttributeValueUpdate(ObjectInstanceHandle theObject, AttributeHandleSet const& theAttributes,
                                           VariableLengthData const& theUserSuppliedTag) = 0;
  virtual void turnUpdatesOnForObjectInstance(ObjectInstanceHandle theObject,
                                              AttributeHandleSet const& theAttributes) = 0;
  // Pairs with turnUpdatesOnForObjectInstance per object and attribute, so the set may cover part
  // of what was turned on.
  virtual void turnUpdatesOffForObjectInstance(ObjectInstanceHandle theObject,
                                               AttributeHandleSet const& theAttributes) = 0;

  // Ownership management
  virtual void requestAttributeOwnershipAssumption(ObjectInstanceHandle theObject,
                                                   AttributeHandleSet const& offeredAttributes,
                                                   VariableLengthData const& theUserSuppliedTag) = 0;
  // Ownership has not moved yet at this point: the federate still has to confirm the divestiture
  // of the released attributes.
  virtual void requestDivestitureConfirmation(ObjectInstanceHandle theObject,
                                              AttributeHandleSet const& releasedAttributes) = 0;
  // The secured set can be smaller than the set requested, so mark as owned just the attributes
  // listed here.
  virtual void attributeOwnershipAcquisitionNotification(ObjectInstanceHandle theObject,
                                                         AttributeHandleSet const& securedAttributes,
                                                         VariableLengthData const& theUserSuppliedTag) = 0;
  // The negative answer to an acquisition attempt; as with the notification, it applies to the
  // listed attributes.
  virtual void attributeOwnershipUnavailable(ObjectInstanceHandle theObject,
                                             AttributeHandleSet const& theAttributes) = 0;
  // Sent to the present owner because another federate wants the attributes; ownership does not
  // change by this call itself.
  virtual void requestAttributeOwnershipRelease(ObjectInstanceHandle theObject,
                                                AttributeHandleSet const& candidateAttributes,
                                                VariableLengthData const& theUserSuppliedTag) = 0;
  // Until this arrives a cancelled acquisition may still succeed, so handle
  // attributeOwnershipAcquisitionNotification in the meantime.
  virtual void confirmAttributeOwnershipAcquisitionCancellation(ObjectInstanceHandle theObject,
                                                                AttributeHandleSet const& theAttributes) = 0;
  // An ownership query gets one of three callbacks: this one for a federate owner,
  // attributeIsNotOwned, or attributeIsOwnedByRTI.
  virtual void informAttributeOwnership(ObjectInstanceHandle theObject, AttributeHandle theAttribute,
                                        FederateHandle theOwner) = 0;
  virtual void attributeIsNotOwned(ObjectInstanceHandle theObject, AttributeHandle theAttribute) = 0;
  virtual void attributeIsOwnedByRTI(ObjectInstanceHandle theObject, AttributeHandle theAttribute) = 0;

  // Time management
  virtual void timeRegulationEnabled(LogicalTime const& theFederateTime) = 0;
  // Time constraint takes effect with this callback, not with the request, and theFederateTime is
  // the logical time it starts from.
  virtual void timeConstrainedEnabled(LogicalTime const& theFederateTime) = 0;
  // Completes a pending advance request. The granted time can be earlier than the requested one,
  // as after a next-message request, so store theTime.
  virtual void timeAdvanceGrant(LogicalTime const& theTime) = 0;
  // Names a message already delivered by its handle; the federate must find and undo the effects
  // itself.
  virtual void requestRetraction(MessageRetractionHandle theHandle) = 0;
};

}  // namespace rti1516

#endif
