// The services a federate calls. Created through RTIambassadorFactory.
#ifndef RTI_RTIambassador_h
#define RTI_RTIambassador_h

#include <RTI/Enums.h>
#include <RTI/Exception.h>
#include <RTI/RangeBounds.h>
#include <RTI/PlatformConfig.h>
#include <RTI/Typedefs.h>

#include <memory>
#include <string>
#include <vector>

namespace rti1516e {

// Forward declarations are enough because these types appear here only by reference or inside a
// returned unique_ptr. Code that calls getTimeFactory needs the full LogicalTimeFactory, since
// destroying the pointer requires a complete type.
class FederateAmbassador;
class LogicalTime;
class LogicalTimeFactory;

// Pairs a retraction handle with a flag saying whether it means anything, so read the flag first.
// The handle is a member by value and does not depend on the constructor's argument staying alive.
class MessageRetractionReturn {
public:
  MessageRetractionReturn(bool theRetractionHandleIsValid, MessageRetractionHandle const& theHandle)
      : retractionHandleIsValid(theRetractionHandleIsValid), handle(theHandle) {}
  bool retractionHandleIsValid;
  MessageRetractionHandle handle;
};

// A federate normally connects, creates the federation, joins it, looks up handles, declares its
// interests and then exchanges data; it leaves by resigning, destroying and disconnecting. Default
// arguments of these virtual functions come from the static type of the call, so calls through
// this class use the defaults written here whatever an implementation declares.
class RTIambassador {
protected:
  RTIambassador() throw() {}

public:
  // Virtual, so that deleting an implementation through a pointer to this class runs the
  // implementation's own destructor.
  virtual ~RTIambassador() {}

  // Federation management
  // The stand-in RTI delivers callbacks only inside evoke: HLA_IMMEDIATE is
  // refused with UnsupportedCallbackModel.
  virtual void connect(FederateAmbassador& federateAmbassador, CallbackModel theCallbackModel,
                       std::wstring const& localSettingsDesignator = L"") = 0;
  // Comes after resignFederationExecution: HLA refuses to disconnect a federate that is still
  // joined.
  virtual void disconnect() = 0;
  // Creating does not join. Several federates may attempt this at startup; HLA reports an existing
  // federation with an exception, after which a federate can go on to join it.
  virtual void createFederationExecution(std::wstring const& federationExecutionName, std::wstring const& fomModule,
                                         std::wstring const& logicalTimeImplementationName = L"") = 0;
  // Pass a named vector here. A braced list of exactly two string literals also fits the
  // iterator-pair constructor of std::wstring, which makes the call ambiguous with the overload
  // above.
  virtual void createFederationExecution(std::wstring const& federationExecutionName,
                                         std::vector<std::wstring> const& fomModules,
                                         std::wstring const& logicalTimeImplementationName = L"") = 0;
  // HLA refuses this while any federate is still joined, so it succeeds only after the last one
  // has resigned.
  virtual void destroyFederationExecution(std::wstring const& federationExecutionName) = 0;
  // The number of strings decides what the first one means. Three strings are federate name, type
  // and federation; with two, the overload below takes the first as the type and the RTI chooses
  // the name.
  virtual FederateHandle joinFederationExecution(
      std::wstring const& federateName, std::wstring const& federateType,
      std::wstring const& federationExecutionName,
      std::vector<std::wstring> const& additionalFomModules = std::vector<std::wstring>()) = 0;
  virtual FederateHandle joinFederationExecution(
      std::wstring const& federateType, std::wstring const& federationExecutionName,
      std::vector<std::wstring> const& additionalFomModules = std::vector<std::wstring>()) = 0;
  // The action settles what becomes of the attributes and object instances the federate still
  // owns, so choose it with the remaining federates in mind.
  virtual void resignFederationExecution(ResignAction resignAction) = 0;

  // Declaration management
  virtual void publishObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList) = 0;
  virtual void unpublishObjectClass(ObjectClassHandle theClass) = 0;
  // Withdraws only the listed attributes: after publishing {a, b, c}, unpublishing {a} leaves b
  // and c published. The form without a set withdraws the whole class.
  virtual void unpublishObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList) = 0;
  virtual void publishInteractionClass(InteractionClassHandle theInteraction) = 0;
  virtual void unpublishInteractionClass(InteractionClassHandle theInteraction) = 0;
  // A passive subscription (active false) still receives data but does not count as interest for
  // the relevance advisories. Give active explicitly when passing a rate: a string literal in
  // third place converts to bool, sets active to true and leaves the designator at its default.
  virtual void subscribeObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList,
                                              bool active = true,
                                              std::wstring const& updateRateDesignator = L"") = 0;
  virtual void unsubscribeObjectClass(ObjectClassHandle theClass) = 0;
  virtual void unsubscribeObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList) = 0;
  virtual void subscribeInteractionClass(InteractionClassHandle theClass, bool active = true) = 0;
  virtual void unsubscribeInteractionClass(InteractionClassHandle theClass) = 0;

  // Object management
  virtual void reserveObjectInstanceName(std::wstring const& theObjectInstanceName) = 0;
  virtual void releaseObjectInstanceName(std::wstring const& theObjectInstanceName) = 0;
  virtual ObjectInstanceHandle registerObjectInstance(ObjectClassHandle theClass) = 0;
  // The name must have been reserved first. Reservation is asynchronous: reserveObjectInstanceName
  // only asks, and the answer arrives as a callback, so callbacks have to be evoked between the
  // two calls.
  virtual ObjectInstanceHandle registerObjectInstance(ObjectClassHandle theClass,
                                                      std::wstring const& theObjectInstanceName) = 0;
  // The map may hold just the attributes that changed, but the federate must own each one it
  // sends. The tag is opaque to the RTI and is passed along to the receivers.
  virtual void updateAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                                     VariableLengthData const& theUserSuppliedTag) = 0;
  // Adding a time selects this overload and changes the return type: the handle identifies the
  // sent message for a later retraction.
  virtual MessageRetractionHandle updateAttributeValues(ObjectInstanceHandle theObject,
                                                        AttributeHandleValueMap const& theAttributeValues,
                                                        VariableLengthData const& theUserSuppliedTag,
                                                        LogicalTime const& theTime) = 0;
  virtual void sendInteraction(InteractionClassHandle theInteraction, ParameterHandleValueMap const& theParameterValues,
                               VariableLengthData const& theUserSuppliedTag) = 0;
  virtual MessageRetractionHandle sendInteraction(InteractionClassHandle theInteraction,
                                                  ParameterHandleValueMap const& theParameterValues,
                                                  VariableLengthData const& theUserSuppliedTag,
                                                  LogicalTime const& theTime) = 0;
  // Needs ownership of the instance's privilege to delete, which the registering federate starts
  // out with. Other federates that know the instance learn of this through a removal callback.
  virtual void deleteObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theUserSuppliedTag) = 0;
  virtual MessageRetractionHandle deleteObjectInstance(ObjectInstanceHandle theObject,
                                                       VariableLengthData const& theUserSuppliedTag,
                                                       LogicalTime const& theTime) = 0;
  // Asks the owners to send, and returns nothing itself: the values come back later as ordinary
  // reflections through callbacks.
  virtual void requestAttributeValueUpdate(ObjectInstanceHandle theObject, AttributeHandleSet const& theAttributes,
                                           VariableLengthData const& theUserSuppliedTag) = 0;
  // The handle type picks the overload. An object class handle addresses the instances of that
  // class instead of a single one.
  virtual void requestAttributeValueUpdate(ObjectClassHandle theClass, AttributeHandleSet const& theAttributes,
                                           VariableLengthData const& theUserSuppliedTag) = 0;

  // Time management: the federation runs in receive order.
  virtual void queryLogicalTime(LogicalTime& theTime) = 0;

  // Data distribution management
  virtual RegionHandle createRegion(DimensionHandleSet const& theDimensions) = 0;
  // New bounds from setRangeBounds take effect only once the region is committed. The order is
  // createRegion, setRangeBounds for each dimension, this call, and then use of the region.
  virtual void commitRegionModifications(RegionHandleSet const& theRegionHandleSet) = 0;
  // HLA refuses to delete a region still used for an update or a subscription, so unassociate and
  // unsubscribe it first.
  virtual void deleteRegion(RegionHandle const& theRegion) = 0;
  // Each pair ties a set of attributes to a set of regions, so one call can treat attributes
  // differently: ({a, b}, {r1}) and ({c}, {r2}) send a and b by r1 and c by r2.
  virtual ObjectInstanceHandle registerObjectInstanceWithRegions(
      ObjectClassHandle theClass,
      AttributeHandleSetRegionHandleSetPairVector const& theAttributeHandleSetRegionHandleSetPairVector) = 0;
  virtual ObjectInstanceHandle registerObjectInstanceWithRegions(
      ObjectClassHandle theClass,
      AttributeHandleSetRegionHandleSetPairVector const& theAttributeHandleSetRegionHandleSetPairVector,
      std::wstring const& theObjectInstanceName) = 0;
  // Does for an existing instance what registerObjectInstanceWithRegions does at registration, so
  // regions can be attached later without registering again.
  virtual void associateRegionsForUpdates(
      ObjectInstanceHandle theObject,
      AttributeHandleSetRegionHandleSetPairVector const& theAttributeHandleSetRegionHandleSetPairVector) = 0;
  virtual void unassociateRegionsForUpdates(
      ObjectInstanceHandle theObject,
      AttributeHandleSetRegionHandleSetPairVector const& theAttributeHandleSetRegionHandleSetPairVector) = 0;
  // Data passes when the sender's region overlaps the subscriber's. Ranges are half-open, so [0,
  // 10) and [10, 20) do not overlap, while [0, 11) and [10, 20) do.
  virtual void subscribeObjectClassAttributesWithRegions(
      ObjectClassHandle theClass,
      AttributeHandleSetRegionHandleSetPairVector const& theAttributeHandleSetRegionHandleSetPairVector,
      bool active = true, std::wstring const& updateRateDesignator = L"") = 0;
  virtual void unsubscribeObjectClassAttributesWithRegions(
      ObjectClassHandle theClass,
      AttributeHandleSetRegionHandleSetPairVector const& theAttributeHandleSetRegionHandleSetPairVector) = 0;
  // Takes a plain region set instead of pairs, because an interaction is sent and received as a
  // whole.
  virtual void subscribeInteractionClassWithRegions(InteractionClassHandle theClass,
                                                    RegionHandleSet const& theRegionHandleSet,
                                                    bool active = true) = 0;
  virtual void unsubscribeInteractionClassWithRegions(InteractionClassHandle theClass,
                                                      RegionHandleSet const& theRegionHandleSet) = 0;
  virtual void sendInteractionWithRegions(InteractionClassHandle theInteraction,
                                          ParameterHandleValueMap const& theParameterValues,
                                          RegionHandleSet const& theRegionHandleSet,
                                          VariableLengthData const& theUserSuppliedTag) = 0;
  virtual MessageRetractionHandle sendInteractionWithRegions(InteractionClassHandle theInteraction,
                                                             ParameterHandleValueMap const& theParameterValues,
                                                             RegionHandleSet const& theRegionHandleSet,
                                                             VariableLengthData const& theUserSuppliedTag,
                                                             LogicalTime const& theTime) = 0;
  virtual void requestAttributeValueUpdateWithRegions(ObjectClassHandle theClass,
                                                      AttributeHandleSetRegionHandleSetPairVector const& theSet,
                                                      VariableLengthData const& theUserSuppliedTag) = 0;

  // Support services
  virtual FederateHandle getFederateHandle(std::wstring const& theName) = 0;
  virtual std::wstring getFederateName(FederateHandle theHandle) = 0;
  // Handles are valid for the joined federation execution, so look names up after joining and do
  // not carry the results over to another federation.
  virtual ObjectClassHandle getObjectClassHandle(std::wstring const& theName) = 0;
  virtual std::wstring getObjectClassName(ObjectClassHandle theHandle) = 0;
  // Gives the class under which this federate knows the instance. That can be a superclass of the
  // registered one: a subscriber to a base class discovers a derived instance as the base.
  virtual ObjectClassHandle getKnownObjectClassHandle(ObjectInstanceHandle theObject) = 0;
  virtual ObjectInstanceHandle getObjectInstanceHandle(std::wstring const& theName) = 0;
  virtual std::wstring getObjectInstanceName(ObjectInstanceHandle theHandle) = 0;
  // Attribute names are resolved within a class, hence the extra handle; getAttributeName needs
  // the class for the same reason.
  virtual AttributeHandle getAttributeHandle(ObjectClassHandle whichClass, std::wstring const& theAttributeName) = 0;
  virtual std::wstring getAttributeName(ObjectClassHandle whichClass, AttributeHandle theHandle) = 0;
  virtual InteractionClassHandle getInteractionClassHandle(std::wstring const& theName) = 0;
  virtual std::wstring getInteractionClassName(InteractionClassHandle theHandle) = 0;
  virtual ParameterHandle getParameterHandle(InteractionClassHandle whichClass, std::wstring const& theName) = 0;
  virtual std::wstring getParameterName(InteractionClassHandle whichClass, ParameterHandle theHandle) = 0;
  virtual OrderType getOrderType(std::wstring const& orderName) = 0;
  virtual std::wstring getOrderName(OrderType orderType) = 0;
  virtual TransportationType getTransportationType(std::wstring const& transportationName) = 0;
  virtual std::wstring getTransportationName(TransportationType transportationType) = 0;
  virtual DimensionHandleSet getAvailableDimensionsForClassAttribute(ObjectClassHandle theClass,
                                                                     AttributeHandle theHandle) = 0;
  virtual DimensionHandleSet getAvailableDimensionsForInteractionClass(InteractionClassHandle theClass) = 0;
  virtual DimensionHandle getDimensionHandle(std::wstring const& theName) = 0;
  virtual std::wstring getDimensionName(DimensionHandle theHandle) = 0;
  // The exclusive limit for ranges along this dimension: with an upper bound of 100, [0, 100)
  // covers it completely.
  virtual unsigned long getDimensionUpperBound(DimensionHandle theHandle) = 0;
  virtual DimensionHandleSet getDimensionHandleSet(RegionHandle theRegionHandle) = 0;
  // Returned by value, so editing the result does not touch the region. Pass it back through
  // setRangeBounds and then commit.
  virtual RangeBounds getRangeBounds(RegionHandle theRegionHandle, DimensionHandle theDimensionHandle) = 0;
  virtual void setRangeBounds(RegionHandle theRegionHandle, DimensionHandle theDimensionHandle,
                              RangeBounds const& theRangeBounds) = 0;
  // Turns a handle into a number usable as a region coordinate: a result n can be given as the
  // range [n, n + 1) to address that one federate.
  virtual unsigned long normalizeFederateHandle(FederateHandle theFederateHandle) = 0;
  virtual unsigned long normalizeServiceGroup(ServiceGroup theServiceGroup) = 0;

  // The switches below control whether the RTI sends the matching advisory callbacks to this
  // federate. HLA treats enabling a switch that is already on, or disabling one that is off, as an
  // error, so track the state.
  virtual void enableObjectClassRelevanceAdvisorySwitch() = 0;
  virtual void disableObjectClassRelevanceAdvisorySwitch() = 0;
  virtual void enableAttributeRelevanceAdvisorySwitch() = 0;
  virtual void disableAttributeRelevanceAdvisorySwitch() = 0;
  virtual void enableAttributeScopeAdvisorySwitch() = 0;
  virtual void disableAttributeScopeAdvisorySwitch() = 0;
  virtual void enableInteractionRelevanceAdvisorySwitch() = 0;
  virtual void disableInteractionRelevanceAdvisorySwitch() = 0;

  // Delivers at most one callback, waiting up to the given time for one.
  // True when more callbacks are pending.
  virtual bool evokeCallback(double approximateMinimumTimeInSeconds) = 0;
  // Delivers callbacks for at least the minimum time, until none is pending
  // or the maximum time has passed. True when more callbacks are pending.
  virtual bool evokeMultipleCallbacks(double approximateMinimumTimeInSeconds,
                                      double approximateMaximumTimeInSeconds) = 0;
  virtual void enableCallbacks() = 0;
  // Holds back delivery until enableCallbacks is called; it does not cancel the pending callbacks.
  virtual void disableCallbacks() = 0;

  // The factory of the federation's logical time.
  virtual std::unique_ptr<LogicalTimeFactory> getTimeFactory() const = 0;

  // The decode functions rebuild handles from their encoded bytes, which lets a handle travel
  // inside an attribute or parameter value. Choose the function by the type that was encoded.
  virtual FederateHandle decodeFederateHandle(VariableLengthData const& encodedValue) const = 0;
  virtual ObjectClassHandle decodeObjectClassHandle(VariableLengthData const& encodedValue) const = 0;
  virtual InteractionClassHandle decodeInteractionClassHandle(VariableLengthData const& encodedValue) const = 0;
  virtual ObjectInstanceHandle decodeObjectInstanceHandle(VariableLengthData const& encodedValue) const = 0;
  virtual AttributeHandle decodeAttributeHandle(VariableLengthData const& encodedValue) const = 0;
  virtual ParameterHandle decodeParameterHandle(VariableLengthData const& encodedValue) const = 0;
  virtual DimensionHandle decodeDimensionHandle(VariableLengthData const& encodedValue) const = 0;
  virtual MessageRetractionHandle decodeMessageRetractionHandle(VariableLengthData const& encodedValue) const = 0;
  virtual RegionHandle decodeRegionHandle(VariableLengthData const& encodedValue) const = 0;
};

}  // namespace rti1516e

#endif
