// Federate ambassadors. DtNullFederateAmbassador ignores every callback.
// DtQvdFederateAmbassador hands the callbacks the toolkit uses to its
// exercise connection; every form of each such callback of the flavour is
// overridden, so a subclass may intercept any of them and pass it on to the
// same form here.
#pragma once
#include <qvhla/rtiTypes.h>

#if defined(DtHLA13)
#include <NullFederateAmbassador.hh>
// The HLA 1.3 base class sits in the global namespace, so the leading :: is needed. The alias
// gives both branches one name, which lets the classes below be written once for all flavours.
typedef ::NullFederateAmbassador DtRtiNullFederateAmbassador;
#else
#include <RTI/NullFederateAmbassador.h>
// The other flavours are reached through DtRti, which must name the same namespace that the
// flavour's block below spells out (rti1516, rti1516e or rti1516_2025). If the two differ, the
// overrides match no base virtual and the compiler rejects them.
typedef DtRti::NullFederateAmbassador DtRtiNullFederateAmbassador;
#endif

// A forward declaration is enough here because the ambassador only stores and returns a pointer.
// Code that calls something through exerciseConn() needs the full class definition.
class DtExerciseConn;

// Adds no behaviour of its own: the empty bodies come from the RTI's null ambassador, and this
// class only puts a flavour-neutral name on it. A subclass overrides just the callbacks it wants,
// and one it forgets, or declares with a slightly different signature and no override keyword, is
// dropped silently at run time.
class DtNullFederateAmbassador : public DtRtiNullFederateAmbassador {
public:
  DtNullFederateAmbassador() {}
  // Virtual, so deleting a subclass through a pointer to this class runs the subclass's destructor
  // as well.
  virtual ~DtNullFederateAmbassador() {}
};

// The flavour macro picks one block of overrides, and each block repeats the RTI's signatures
// exactly, with override making the compiler check them. The RTI reports an event through a single
// overload, chosen by the data that came with it, so an overload left out here would fall through
// to the empty base body and lose that event. The blocks are independent #if sections, not an
// #elif chain, so exactly one flavour macro may be defined. A subclass that overrides one overload
// hides its siblings from calls by name, though the RTI's virtual calls still reach them.
class DtQvdFederateAmbassador : public DtNullFederateAmbassador {
public:
  // Leaves conn_ null through its member initializer. A callback that arrives before
  // setExerciseConn has run therefore has no connection to go to, so the pointer has to be set
  // before the ambassador is handed to the RTI.
  DtQvdFederateAmbassador() {}
  // Does not touch conn_, because the ambassador merely refers to the connection and does not own
  // it. Whoever holds both must keep the connection alive for as long as callbacks can arrive.
  virtual ~DtQvdFederateAmbassador() {}

  // The connection the callbacks go to; the connection sets itself when it
  // creates the ambassador.
  DtExerciseConn* exerciseConn() const { return conn_; }
  // Virtual so that a subclass can react when it is attached to a connection. Such an override
  // must call this one too: conn_ is private, so otherwise exerciseConn() would go on returning
  // the old value, null at first. The pointer is stored unchecked, and passing null detaches the
  // ambassador.
  virtual void setExerciseConn(DtExerciseConn* conn) { conn_ = conn; }

#if defined(DtHLA13)
  // HLA 1.3 passes names and tags as narrow C strings, where the later flavours use std::wstring
  // and VariableLengthData. The RTI only lends the text for the duration of the call, so an
  // override that wants to keep the name must copy it.
  void discoverObjectInstance(RTI::ObjectHandle theObject, RTI::ObjectClassHandle theObjectClass,
                              const char* theObjectName) override;
  // Form for an update sent with a time stamp. The retraction handle identifies the message, so
  // that a later retraction can be matched to it.
  void reflectAttributeValues(RTI::ObjectHandle theObject, const RTI::AttributeHandleValuePairSet& theAttributes,
                              const RTI::FedTime& theTime, const char* theTag,
                              RTI::EventRetractionHandle theHandle) override;
  // Form for an update without a time. It is a separate virtual, so a subclass that intercepts
  // only the timed form never sees these updates.
  void reflectAttributeValues(RTI::ObjectHandle theObject, const RTI::AttributeHandleValuePairSet& theAttributes,
                              const char* theTag) override;
  // Interactions come in the same timed and untimed pair as reflections, but are keyed by class
  // handle alone: there is no instance to look up, and nothing persists after the call.
  void receiveInteraction(RTI::InteractionClassHandle theInteraction,
                          const RTI::ParameterHandleValuePairSet& theParameters, const RTI::FedTime& theTime,
                          const char* theTag, RTI::EventRetractionHandle theHandle) override;
  void receiveInteraction(RTI::InteractionClassHandle theInteraction,
                          const RTI::ParameterHandleValuePairSet& theParameters, const char* theTag) override;
  // Removal also has a timed and an untimed form. Once either has been delivered the object handle
  // no longer stands for a known instance, so state kept under that handle should be released in
  // both.
  void removeObjectInstance(RTI::ObjectHandle theObject, const RTI::FedTime& theTime, const char* theTag,
                            RTI::EventRetractionHandle theHandle) override;
  void removeObjectInstance(RTI::ObjectHandle theObject, const char* theTag) override;
  // Carries attribute handles but no values. It says that the listed attributes may now be
  // reflected for this instance, and the values themselves arrive later through
  // reflectAttributeValues.
  void attributesInScope(RTI::ObjectHandle theObject, const RTI::AttributeHandleSet& theAttributes) override;
  // Counterpart of attributesInScope. It covers just the listed attributes, so the instance stays
  // known and its other attributes are unaffected; this is not a removal.
  void attributesOutOfScope(RTI::ObjectHandle theObject, const RTI::AttributeHandleSet& theAttributes) override;
  // A request to the owner of the attributes to send their current values, typically because
  // another federate asked for them. The 1.3 signature has no tag, unlike the same callback in the
  // later flavours.
  void provideAttributeValueUpdate(RTI::ObjectHandle theObject, const RTI::AttributeHandleSet& theAttributes) override;
  // Tells the owner that some other federate now wants the listed attributes. The set is a change,
  // not the full state: if {A, B} is turned on and then {B} is turned off, A remains on.
  void turnUpdatesOnForObjectInstance(RTI::ObjectHandle theObject,
                                      const RTI::AttributeHandleSet& theAttributes) override;
  void turnUpdatesOffForObjectInstance(RTI::ObjectHandle theObject,
                                       const RTI::AttributeHandleSet& theAttributes) override;
#endif

#if defined(DtHLA1516)
  // Reservation is asynchronous: the request returns at once and its outcome comes back as this
  // callback or the failure one below. The name is the only link to the request, so several
  // pending reservations are told apart by comparing it.
  void objectInstanceNameReservationSucceeded(std::wstring const& theObjectInstanceName) override;
  // The name was not granted, so registering an instance under it will not work. Code waiting for
  // an answer must listen for this as well as for success, or it waits forever.
  void objectInstanceNameReservationFailed(std::wstring const& theObjectInstanceName) override;
  void discoverObjectInstance(rti1516::ObjectInstanceHandle theObject, rti1516::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName) override;
  // This flavour has six reflection forms: no time, time, or time with a retraction handle, each
  // with or without the sender's regions, which makes 3 x 2 = 6. This is the shortest, with
  // neither time nor regions.
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType) override;
  // Untimed, with the set of regions the sender associated with the update. It differs from the
  // form above in its last argument alone, so dropping that argument when passing the call on
  // would silently select the other overload.
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType,
                              rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  // Sent and received order are separate because they can differ: a message sent in time stamp
  // order reaches a federate that is not time constrained in receive order. Code that relies on
  // ordering should look at receivedOrder.
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                              rti1516::OrderType receivedOrder) override;
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                              rti1516::OrderType receivedOrder,
                              rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  // Has the same number of arguments as the form above. The type of the last one, a retraction
  // handle here and a region set there, is what selects the overload.
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                              rti1516::OrderType receivedOrder, rti1516::MessageRetractionHandle theHandle) override;
  // The fullest form, with time, retraction handle and regions. The handle comes before the
  // regions, and a subclass must keep that order when passing the call on.
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                              rti1516::OrderType receivedOrder, rti1516::MessageRetractionHandle theHandle,
                              rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  // Interactions repeat the six combinations of the reflections, with a class handle and parameter
  // values in place of the instance and its attribute values. A subclass that filters interactions
  // has to override all six to catch each way one can arrive.
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType) override;
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType,
                          rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                          rti1516::OrderType receivedOrder) override;
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                          rti1516::OrderType receivedOrder,
                          rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  // Timed and retractable: the handle is what a later request to retract this message would name,
  // so it has to be remembered if the effect of the interaction may need undoing.
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                          rti1516::OrderType receivedOrder, rti1516::MessageRetractionHandle theHandle) override;
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType, rti1516::LogicalTime const& theTime,
                          rti1516::OrderType receivedOrder, rti1516::MessageRetractionHandle theHandle,
                          rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  // Removal has three forms, not six, since a deletion carries no regions: without time, with
  // time, and with time plus a retraction handle. There is no transportation type either.
  void removeObjectInstance(rti1516::ObjectInstanceHandle theObject,
                            rti1516::VariableLengthData const& theUserSuppliedTag,
                            rti1516::OrderType sentOrder) override;
  void removeObjectInstance(rti1516::ObjectInstanceHandle theObject,
                            rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                            rti1516::LogicalTime const& theTime, rti1516::OrderType receivedOrder) override;
  // A deletion that can still be retracted. Code that discards its state at once has nothing to
  // restore if the retraction comes, so the handle matters to federates that use time management.
  void removeObjectInstance(rti1516::ObjectInstanceHandle theObject,
                            rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                            rti1516::LogicalTime const& theTime, rti1516::OrderType receivedOrder,
                            rti1516::MessageRetractionHandle theHandle) override;
  void attributesInScope(rti1516::ObjectInstanceHandle theObject,
                         rti1516::AttributeHandleSet const& theAttributes) override;
  void attributesOutOfScope(rti1516::ObjectInstanceHandle theObject,
                            rti1516::AttributeHandleSet const& theAttributes) override;
  // From this flavour on the request carries the tag given by the federate that asked, so the
  // answering side can tell what prompted it.
  void provideAttributeValueUpdate(rti1516::ObjectInstanceHandle theObject,
                                   rti1516::AttributeHandleSet const& theAttributes,
                                   rti1516::VariableLengthData const& theUserSuppliedTag) override;
  // This flavour has a single form. The later ones add a second overload with an update rate,
  // which is why their blocks declare this callback twice.
  void turnUpdatesOnForObjectInstance(rti1516::ObjectInstanceHandle theObject,
                                      rti1516::AttributeHandleSet const& theAttributes) override;
  void turnUpdatesOffForObjectInstance(rti1516::ObjectInstanceHandle theObject,
                                       rti1516::AttributeHandleSet const& theAttributes) override;
#endif

#if defined(DtHLA1516E)
  // Reports that the link to the RTI broke without the federate asking for it. From then on the
  // federate is no longer joined, so handles obtained earlier are of no more use for RTI calls.
  // The text describes the fault for a log and is not a code to branch on.
  void connectionLost(std::wstring const& faultDescription) override;
  void objectInstanceNameReservationSucceeded(std::wstring const& theObjectInstanceName) override;
  void objectInstanceNameReservationFailed(std::wstring const& theObjectInstanceName) override;
  // Discovery has two forms in this flavour, and one discovery uses one of them. This one does not
  // say which federate registered the instance.
  void discoverObjectInstance(rti1516e::ObjectInstanceHandle theObject, rti1516e::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName) override;
  // Same event, with the registering federate added. A subclass that hooks discovery must override
  // both forms, since which one is called is the RTI's decision.
  void discoverObjectInstance(rti1516e::ObjectInstanceHandle theObject, rti1516e::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName,
                              rti1516e::FederateHandle producingFederate) override;
  // Regions and the producing federate travel inside the supplemental info here, which cuts the
  // six forms of the previous flavour to three: no time, time, and time with a retraction handle.
  // Both items are optional, so ask the info object whether it has them before reading them.
  void reflectAttributeValues(rti1516e::ObjectInstanceHandle theObject,
                              rti1516e::AttributeHandleValueMap const& theAttributeValues,
                              rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                              rti1516e::TransportationType theType,
                              rti1516e::SupplementalReflectInfo theReflectInfo) override;
  void reflectAttributeValues(rti1516e::ObjectInstanceHandle theObject,
                              rti1516e::AttributeHandleValueMap const& theAttributeValues,
                              rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                              rti1516e::TransportationType theType, rti1516e::LogicalTime const& theTime,
                              rti1516e::OrderType receivedOrder,
                              rti1516e::SupplementalReflectInfo theReflectInfo) override;
  // The supplemental info stays last, after the retraction handle. It is passed by value, so an
  // override has its own copy to pass on.
  void reflectAttributeValues(rti1516e::ObjectInstanceHandle theObject,
                              rti1516e::AttributeHandleValueMap const& theAttributeValues,
                              rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                              rti1516e::TransportationType theType, rti1516e::LogicalTime const& theTime,
                              rti1516e::OrderType receivedOrder, rti1516e::MessageRetractionHandle theHandle,
                              rti1516e::SupplementalReflectInfo theReflectInfo) override;
  // The three interaction forms mirror the reflections but take SupplementalReceiveInfo, a
  // distinct type that cannot be swapped for the reflect one.
  void receiveInteraction(rti1516e::InteractionClassHandle theInteraction,
                          rti1516e::ParameterHandleValueMap const& theParameterValues,
                          rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                          rti1516e::TransportationType theType,
                          rti1516e::SupplementalReceiveInfo theReceiveInfo) override;
  void receiveInteraction(rti1516e::InteractionClassHandle theInteraction,
                          rti1516e::ParameterHandleValueMap const& theParameterValues,
                          rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                          rti1516e::TransportationType theType, rti1516e::LogicalTime const& theTime,
                          rti1516e::OrderType receivedOrder,
                          rti1516e::SupplementalReceiveInfo theReceiveInfo) override;
  void receiveInteraction(rti1516e::InteractionClassHandle theInteraction,
                          rti1516e::ParameterHandleValueMap const& theParameterValues,
                          rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                          rti1516e::TransportationType theType, rti1516e::LogicalTime const& theTime,
                          rti1516e::OrderType receivedOrder, rti1516e::MessageRetractionHandle theHandle,
                          rti1516e::SupplementalReceiveInfo theReceiveInfo) override;
  // The supplemental info of a removal can name the producing federate but has no regions,
  // matching the lack of region forms for this callback in the previous flavour.
  void removeObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                            rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                            rti1516e::SupplementalRemoveInfo theRemoveInfo) override;
  void removeObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                            rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                            rti1516e::LogicalTime const& theTime, rti1516e::OrderType receivedOrder,
                            rti1516e::SupplementalRemoveInfo theRemoveInfo) override;
  void removeObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                            rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                            rti1516e::LogicalTime const& theTime, rti1516e::OrderType receivedOrder,
                            rti1516e::MessageRetractionHandle theHandle,
                            rti1516e::SupplementalRemoveInfo theRemoveInfo) override;
  void attributesInScope(rti1516e::ObjectInstanceHandle theObject,
                         rti1516e::AttributeHandleSet const& theAttributes) override;
  void attributesOutOfScope(rti1516e::ObjectInstanceHandle theObject,
                            rti1516e::AttributeHandleSet const& theAttributes) override;
  void provideAttributeValueUpdate(rti1516e::ObjectInstanceHandle theObject,
                                   rti1516e::AttributeHandleSet const& theAttributes,
                                   rti1516e::VariableLengthData const& theUserSuppliedTag) override;
  // Called when no particular update rate is asked for. The overload below reports the same change
  // with a rate, so a subclass that overrides just one of them misses part of the requests.
  void turnUpdatesOnForObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                                      rti1516e::AttributeHandleSet const& theAttributes) override;
  // The designator is the name of an update rate defined in the FOM, not a number. It is the
  // counterpart of the updateRate a subscriber gives to DtObjClassDesc::subscribe, and tells the
  // owner how often the listed attributes are wanted.
  void turnUpdatesOnForObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                                      rti1516e::AttributeHandleSet const& theAttributes,
                                      std::wstring const& updateRateDesignator) override;
  // Has no rate form: turning updates off ends them for the listed attributes whichever of the two
  // forms turned them on.
  void turnUpdatesOffForObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                                       rti1516e::AttributeHandleSet const& theAttributes) override;
#endif

#if defined(DtHLA4)
  void connectionLost(std::wstring const& faultDescription) override;
  void objectInstanceNameReservationSucceeded(std::wstring const& theObjectInstanceName) override;
  void objectInstanceNameReservationFailed(std::wstring const& theObjectInstanceName) override;
  // The producing federate is an ordinary argument here, so the two discovery forms of the
  // previous flavour become one.
  void discoverObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                              rti1516_2025::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName,
                              rti1516_2025::FederateHandle producingFederate) override;
  // Optional data is passed by pointer instead of through extra overloads: optionalSentRegions is
  // null when no regions came with the update, so test it before use. The pointer is only lent for
  // the call; copy the set to keep it. The transportation type is a handle here, not an
  // enumeration value, and order types are absent because they appear in the timed form alone.
  void reflectAttributeValues(rti1516_2025::ObjectInstanceHandle theObject,
                              rti1516_2025::AttributeHandleValueMap const& theAttributeValues,
                              rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                              rti1516_2025::TransportationTypeHandle theTransportationType,
                              rti1516_2025::FederateHandle producingFederate,
                              rti1516_2025::RegionHandleSet const* optionalSentRegions) override;
  // One timed form covers both retractable and other messages: optionalRetraction is null when the
  // update cannot be retracted. With the untimed form that leaves two reflections, against six and
  // three in the earlier flavours. The producing federate and regions now come before the time, so
  // an argument list cannot be carried over from another flavour's block.
  void reflectAttributeValues(rti1516_2025::ObjectInstanceHandle theObject,
                              rti1516_2025::AttributeHandleValueMap const& theAttributeValues,
                              rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                              rti1516_2025::TransportationTypeHandle theTransportationType,
                              rti1516_2025::FederateHandle producingFederate,
                              rti1516_2025::RegionHandleSet const* optionalSentRegions,
                              rti1516_2025::LogicalTime const& theTime, rti1516_2025::OrderType sentOrderType,
                              rti1516_2025::OrderType receivedOrderType,
                              rti1516_2025::MessageRetractionHandle const* optionalRetraction) override;
  void receiveInteraction(rti1516_2025::InteractionClassHandle theInteraction,
                          rti1516_2025::ParameterHandleValueMap const& theParameterValues,
                          rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                          rti1516_2025::TransportationTypeHandle theTransportationType,
                          rti1516_2025::FederateHandle producingFederate,
                          rti1516_2025::RegionHandleSet const* optionalSentRegions) override;
  // Both optional pointers can be null independently of each other, so each needs its own test.
  void receiveInteraction(rti1516_2025::InteractionClassHandle theInteraction,
                          rti1516_2025::ParameterHandleValueMap const& theParameterValues,
                          rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                          rti1516_2025::TransportationTypeHandle theTransportationType,
                          rti1516_2025::FederateHandle producingFederate,
                          rti1516_2025::RegionHandleSet const* optionalSentRegions,
                          rti1516_2025::LogicalTime const& theTime, rti1516_2025::OrderType sentOrderType,
                          rti1516_2025::OrderType receivedOrderType,
                          rti1516_2025::MessageRetractionHandle const* optionalRetraction) override;
  // Takes the producing federate directly, where the previous flavour wrapped it in a supplemental
  // info object.
  void removeObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                            rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                            rti1516_2025::FederateHandle producingFederate) override;
  void removeObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                            rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                            rti1516_2025::FederateHandle producingFederate, rti1516_2025::LogicalTime const& theTime,
                            rti1516_2025::OrderType sentOrderType, rti1516_2025::OrderType receivedOrderType,
                            rti1516_2025::MessageRetractionHandle const* optionalRetraction) override;
  void attributesInScope(rti1516_2025::ObjectInstanceHandle theObject,
                         rti1516_2025::AttributeHandleSet const& theAttributes) override;
  void attributesOutOfScope(rti1516_2025::ObjectInstanceHandle theObject,
                            rti1516_2025::AttributeHandleSet const& theAttributes) override;
  void provideAttributeValueUpdate(rti1516_2025::ObjectInstanceHandle theObject,
                                   rti1516_2025::AttributeHandleSet const& theAttributes,
                                   rti1516_2025::VariableLengthData const& theUserSuppliedTag) override;
  void turnUpdatesOnForObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                                      rti1516_2025::AttributeHandleSet const& theAttributes) override;
  // As in the previous flavour, the rate form stands beside the plain one and both need overriding
  // to follow each change.
  void turnUpdatesOnForObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                                      rti1516_2025::AttributeHandleSet const& theAttributes,
                                      std::wstring const& updateRateDesignator) override;
  void turnUpdatesOffForObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                                       rti1516_2025::AttributeHandleSet const& theAttributes) override;
#endif

private:
  // Not owned, and null until setExerciseConn is called. It is private, so subclasses read it
  // through exerciseConn() and change it through the setter alone.
  DtExerciseConn* conn_ = nullptr;
};
