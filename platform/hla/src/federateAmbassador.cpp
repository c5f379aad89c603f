/*
 * Passes callbacks from the HLA runtime infrastructure (RTI) on to the exercise connection held in
 * conn_, with one section for each supported HLA interface version, compiled under its own macro.
 * Each callback tests conn_ first and does nothing when it is null, then makes one call on the
 * connection. Before that call, version-specific arguments are brought to a common shape: names
 * become narrow strings, attribute values a DtAttrHandleValuePairSet, and the sending federate a
 * name that is empty when the callback does not supply one. Times, tags, order types, regions and
 * retraction handles are dropped here, so the connection cannot tell the overloads of one event
 * apart.
 */
#include <qvhla/exerciseConn.h>
#include <qvhla/federateAmbassador.h>

#if defined(DtHLA13)

namespace {
// Rebuilds an HLA 1.3 attribute set, which is read by index, as a collection keyed by handle.
// Assignment through the key means that if a handle occurred twice, the value at the higher index
// would remain. An empty input gives an empty result.
DtAttrHandleValuePairSet toPairs(const RTI::AttributeHandleValuePairSet& s) {
  DtAttrHandleValuePairSet pairs;
  // Has to stay a reference: the loop fills the map inside pairs through it, and filling a
  // separate copy would leave the returned object empty.
  DtAttributeHandleValueMap& m = pairs.mutableMap();
  for (RTI::ULong i = 0; i < s.size(); ++i) {
    // Passed to getValuePointer, which reports the value's length through it. It starts at zero on
    // every pass, so a length from the previous entry cannot carry over.
    RTI::ULong len = 0;
    const char* p = s.getValuePointer(i, len);
    // A null pointer is always paired with length 0, whatever len holds. For example, a null p
    // with len 8 is stored as an empty value under its handle, so the attribute still appears in
    // the result instead of vanishing.
    m[s.getHandle(i)] = DtHlaValue(p, p ? len : 0);
  }
  return pairs;
}

// Parameter counterpart of toPairs. It returns the plain map, because the interaction path hands
// the connection a handle-to-value map and not a pair-set wrapper.
DtParameterHandleValueMap toMap(const RTI::ParameterHandleValuePairSet& s) {
  DtParameterHandleValueMap m;
  for (RTI::ULong i = 0; i < s.size(); ++i) {
    RTI::ULong len = 0;
    const char* p = s.getValuePointer(i, len);
    // As for attributes, a null value keeps its handle and gets length 0, so a receiver can still
    // see that the parameter was present.
    m[s.getHandle(i)] = DtHlaValue(p, p ? len : 0);
  }
  return m;
}

// Copies the indexed 1.3 handle set into the set type that provideAttributeValueUpdate on the
// connection is given. Only the 1.3 section needs this step; the later sections forward the RTI's
// set unchanged.
DtAttributeHandleSet toSet(const RTI::AttributeHandleSet& s) {
  DtAttributeHandleSet out;
  for (RTI::ULong i = 0; i < s.size(); ++i) out.insert(s.getHandle(i));
  return out;
}
}  // namespace

// The 1.3 name is a C string, so a null pointer is replaced by an empty string before it is used
// to build the argument. This callback carries no producing federate, hence the empty last
// argument.
void DtQvdFederateAmbassador::discoverObjectInstance(RTI::ObjectHandle o, RTI::ObjectClassHandle c, const char* n) {
  if (conn_) conn_->discoverObject(o, c, n ? n : "", DtString());
}
// Time-stamped form. The federation time and retraction handle go no further, so a time-stamped
// update reaches the connection exactly as an untimed one does, and a later retraction could not
// be matched to it from what is passed on.
void DtQvdFederateAmbassador::reflectAttributeValues(RTI::ObjectHandle o, const RTI::AttributeHandleValuePairSet& a,
                                                     const RTI::FedTime&, const char*, RTI::EventRetractionHandle) {
  if (conn_) conn_->reflectAttributes(o, toPairs(a), DtString());
}
// Form without time. It must convert and forward in the same way as the time-stamped overload, or
// handling would depend on how the sender issued the update.
void DtQvdFederateAmbassador::reflectAttributeValues(RTI::ObjectHandle o, const RTI::AttributeHandleValuePairSet& a,
                                                     const char*) {
  if (conn_) conn_->reflectAttributes(o, toPairs(a), DtString());
}
// Time-stamped interaction. The parameters go through toMap first, and the sender is left empty
// because 1.3 does not report it here.
void DtQvdFederateAmbassador::receiveInteraction(RTI::InteractionClassHandle c,
                                                 const RTI::ParameterHandleValuePairSet& p, const RTI::FedTime&,
                                                 const char*, RTI::EventRetractionHandle) {
  if (conn_) conn_->receiveInteraction(c, toMap(p), DtString());
}
void DtQvdFederateAmbassador::receiveInteraction(RTI::InteractionClassHandle c,
                                                 const RTI::ParameterHandleValuePairSet& p, const char*) {
  if (conn_) conn_->receiveInteraction(c, toMap(p), DtString());
}
// Removal needs only the object handle. The time is not used to delay anything: the connection is
// told as soon as the RTI makes the callback.
void DtQvdFederateAmbassador::removeObjectInstance(RTI::ObjectHandle o, const RTI::FedTime&, const char*,
                                                   RTI::EventRetractionHandle) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::removeObjectInstance(RTI::ObjectHandle o, const char*) {
  if (conn_) conn_->removeObject(o);
}
// Both scope callbacks end in one connection method, told apart by the flag. The attribute set is
// dropped, so the notice is per object: a callback naming one attribute and a callback naming ten
// make the same call.
void DtQvdFederateAmbassador::attributesInScope(RTI::ObjectHandle o, const RTI::AttributeHandleSet&) {
  if (conn_) conn_->attributesInScope(o, true);
}
void DtQvdFederateAmbassador::attributesOutOfScope(RTI::ObjectHandle o, const RTI::AttributeHandleSet&) {
  if (conn_) conn_->attributesInScope(o, false);
}
// Unlike the scope and update-switch callbacks, this one keeps the attribute set, since the
// connection has to know which values were asked for.
void DtQvdFederateAmbassador::provideAttributeValueUpdate(RTI::ObjectHandle o, const RTI::AttributeHandleSet& a) {
  if (conn_) conn_->provideAttributeValueUpdate(o, toSet(a));
}
// On and off share one connection method with a flag, again for the object as a whole and without
// the attribute list.
void DtQvdFederateAmbassador::turnUpdatesOnForObjectInstance(RTI::ObjectHandle o, const RTI::AttributeHandleSet&) {
  if (conn_) conn_->turnUpdates(o, true);
}
void DtQvdFederateAmbassador::turnUpdatesOffForObjectInstance(RTI::ObjectHandle o, const RTI::AttributeHandleSet&) {
  if (conn_) conn_->turnUpdates(o, false);
}

#endif

#if defined(DtHLA1516)

using namespace rti1516;

// Success and failure of a name reservation both go to nameReservation, with the flag carrying the
// outcome. The name is passed along so that the answer can be matched to its request, as the RTI
// replies asynchronously.
void DtQvdFederateAmbassador::objectInstanceNameReservationSucceeded(std::wstring const& n) {
  if (conn_) conn_->nameReservation(DtToNarrowString(n), true);
}
void DtQvdFederateAmbassador::objectInstanceNameReservationFailed(std::wstring const& n) {
  if (conn_) conn_->nameReservation(DtToNarrowString(n), false);
}
// The name arrives as a wide string reference, so no null check is needed as in 1.3, only
// narrowing. This version's callback does not name the producer, so that argument is empty.
void DtQvdFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c,
                                                     std::wstring const& n) {
  if (conn_) conn_->discoverObject(o, c, DtToNarrowString(n), DtString());
}
// First of six reflect overloads in this section, which differ only in whether time, retraction
// handle and sent regions are supplied. The RTI chooses which to call, so all six bodies must stay
// the same; a change made in one alone would apply only to updates sent in that way.
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType) {
  // The RTI's attribute map is already keyed by handle, so it is given to the pair-set constructor
  // directly and needs no loop like the one in toPairs.
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), DtString());
}
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     RegionHandleSet const&) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), DtString());
}
// Time-stamped variant. The two order types describe how the update was sent and received; neither
// affects what is forwarded.
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     LogicalTime const&, OrderType) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), DtString());
}
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     LogicalTime const&, OrderType, RegionHandleSet const&) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), DtString());
}
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     LogicalTime const&, OrderType, MessageRetractionHandle) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), DtString());
}
// The fullest variant, with time, retraction handle and regions, is reduced to the same three
// arguments as the simplest one.
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     LogicalTime const&, OrderType, MessageRetractionHandle,
                                                     RegionHandleSet const&) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), DtString());
}
// Six interaction overloads mirror the six reflect overloads and have to be kept in step in the
// same way. The parameter map is passed on as received, with no wrapper.
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType) {
  if (conn_) conn_->receiveInteraction(c, p, DtString());
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 RegionHandleSet const&) {
  if (conn_) conn_->receiveInteraction(c, p, DtString());
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 LogicalTime const&, OrderType) {
  if (conn_) conn_->receiveInteraction(c, p, DtString());
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 LogicalTime const&, OrderType, RegionHandleSet const&) {
  if (conn_) conn_->receiveInteraction(c, p, DtString());
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 LogicalTime const&, OrderType, MessageRetractionHandle) {
  if (conn_) conn_->receiveInteraction(c, p, DtString());
}
// Even with time, retraction and regions present, only the class, the parameters and an empty
// sender reach the connection.
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 LogicalTime const&, OrderType, MessageRetractionHandle,
                                                 RegionHandleSet const&) {
  if (conn_) conn_->receiveInteraction(c, p, DtString());
}
// Three removal overloads, untimed, timed and timed with retraction, all come down to the object
// handle.
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType,
                                                   LogicalTime const&, OrderType) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType,
                                                   LogicalTime const&, OrderType, MessageRetractionHandle) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::attributesInScope(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->attributesInScope(o, true);
}
void DtQvdFederateAmbassador::attributesOutOfScope(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->attributesInScope(o, false);
}
// The user-supplied tag of the request is discarded, so a reply made through the connection cannot
// depend on it.
void DtQvdFederateAmbassador::provideAttributeValueUpdate(ObjectInstanceHandle o, AttributeHandleSet const& a,
                                                          VariableLengthData const&) {
  if (conn_) conn_->provideAttributeValueUpdate(o, a);
}
void DtQvdFederateAmbassador::turnUpdatesOnForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->turnUpdates(o, true);
}
void DtQvdFederateAmbassador::turnUpdatesOffForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->turnUpdates(o, false);
}

#endif

#if defined(DtHLA1516E)

using namespace rti1516e;

namespace {
// Turns the optional producer of a supplemental info structure into a name. The handle is looked
// up only when the flag says it is present; otherwise the result is an empty string, the same
// value the earlier versions pass. The connection pointer is not checked here, so callers must
// have tested it already.
DtString producerOf(DtExerciseConn* c, bool has, const FederateHandle& h) {
  return has ? c->federateNameOf(h) : DtString();
}
}  // namespace

// Reports that the link to the RTI has failed, with the fault text narrowed. The 1.3 and 1516
// sections above have no matching callback.
void DtQvdFederateAmbassador::connectionLost(std::wstring const& fault) {
  if (conn_) conn_->connectionLost(DtToNarrowString(fault));
}
void DtQvdFederateAmbassador::objectInstanceNameReservationSucceeded(std::wstring const& n) {
  if (conn_) conn_->nameReservation(DtToNarrowString(n), true);
}
void DtQvdFederateAmbassador::objectInstanceNameReservationFailed(std::wstring const& n) {
  if (conn_) conn_->nameReservation(DtToNarrowString(n), false);
}
// Overload without a producer: the object is announced with an empty federate name.
void DtQvdFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c,
                                                     std::wstring const& n) {
  if (conn_) conn_->discoverObject(o, c, DtToNarrowString(n), DtString());
}
// Overload with a producer. The handle is a direct argument with no presence flag, so it is looked
// up unconditionally rather than through producerOf. Inside the guard conn_ is used twice, once
// for the lookup and once for the announcement.
void DtQvdFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c,
                                                     std::wstring const& n, FederateHandle p) {
  if (conn_) conn_->discoverObject(o, c, DtToNarrowString(n), conn_->federateNameOf(p));
}
// In this version the optional extras travel in one supplemental structure, so three overloads
// cover what took six before. Of its contents only the producer is used; sent regions are ignored.
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     SupplementalReflectInfo i) {
  // This test also protects producerOf, which is evaluated as an argument and calls through the
  // same pointer. Moving that call ahead of the test would dereference a null connection.
  if (conn_)
    conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), producerOf(conn_, i.hasProducingFederate, i.producingFederate));
}
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     LogicalTime const&, OrderType, SupplementalReflectInfo i) {
  if (conn_)
    conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), producerOf(conn_, i.hasProducingFederate, i.producingFederate));
}
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, OrderType, TransportationType,
                                                     LogicalTime const&, OrderType, MessageRetractionHandle,
                                                     SupplementalReflectInfo i) {
  if (conn_)
    conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), producerOf(conn_, i.hasProducingFederate, i.producingFederate));
}
// The producer is resolved just as for reflected attributes, so updates and interactions from one
// federate are labelled with the same lookup.
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 SupplementalReceiveInfo i) {
  if (conn_) conn_->receiveInteraction(c, p, producerOf(conn_, i.hasProducingFederate, i.producingFederate));
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 LogicalTime const&, OrderType, SupplementalReceiveInfo i) {
  if (conn_) conn_->receiveInteraction(c, p, producerOf(conn_, i.hasProducingFederate, i.producingFederate));
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& p,
                                                 VariableLengthData const&, OrderType, TransportationType,
                                                 LogicalTime const&, OrderType, MessageRetractionHandle,
                                                 SupplementalReceiveInfo i) {
  if (conn_) conn_->receiveInteraction(c, p, producerOf(conn_, i.hasProducingFederate, i.producingFederate));
}
// The supplemental structure is not read, so the connection does not learn from this call which
// federate deleted the object.
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType,
                                                   SupplementalRemoveInfo) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType,
                                                   LogicalTime const&, OrderType, SupplementalRemoveInfo) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType,
                                                   LogicalTime const&, OrderType, MessageRetractionHandle,
                                                   SupplementalRemoveInfo) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::attributesInScope(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->attributesInScope(o, true);
}
void DtQvdFederateAmbassador::attributesOutOfScope(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->attributesInScope(o, false);
}
void DtQvdFederateAmbassador::provideAttributeValueUpdate(ObjectInstanceHandle o, AttributeHandleSet const& a,
                                                          VariableLengthData const&) {
  if (conn_) conn_->provideAttributeValueUpdate(o, a);
}
void DtQvdFederateAmbassador::turnUpdatesOnForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->turnUpdates(o, true);
}
// This overload adds an update rate designator. It is dropped, so a request to send at a named
// rate has the same effect as the plain form: updates are switched on.
void DtQvdFederateAmbassador::turnUpdatesOnForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&,
                                                             std::wstring const&) {
  if (conn_) conn_->turnUpdates(o, true);
}
void DtQvdFederateAmbassador::turnUpdatesOffForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->turnUpdates(o, false);
}

#endif

#if defined(DtHLA4)

using namespace rti1516_2025;

void DtQvdFederateAmbassador::connectionLost(std::wstring const& fault) {
  if (conn_) conn_->connectionLost(DtToNarrowString(fault));
}
void DtQvdFederateAmbassador::objectInstanceNameReservationSucceeded(std::wstring const& n) {
  if (conn_) conn_->nameReservation(DtToNarrowString(n), true);
}
void DtQvdFederateAmbassador::objectInstanceNameReservationFailed(std::wstring const& n) {
  if (conn_) conn_->nameReservation(DtToNarrowString(n), false);
}
// Discovery in this section has a single form, and it always carries the producing federate, so
// there is no path here that passes an empty string in its place.
void DtQvdFederateAmbassador::discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c,
                                                     std::wstring const& n, FederateHandle p) {
  if (conn_) conn_->discoverObject(o, c, DtToNarrowString(n), conn_->federateNameOf(p));
}
// The producer is now a plain argument without a flag, which is why this section has no use for
// producerOf. Regions come as a pointer that may be null; it is never dereferenced, so absent
// regions need no special case.
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, TransportationTypeHandle,
                                                     FederateHandle p, RegionHandleSet const*) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), conn_->federateNameOf(p));
}
// Time-stamped form. The retraction handle is an optional pointer too, so this one overload stands
// for both the retractable and the non-retractable case.
void DtQvdFederateAmbassador::reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& a,
                                                     VariableLengthData const&, TransportationTypeHandle,
                                                     FederateHandle p, RegionHandleSet const*, LogicalTime const&,
                                                     OrderType, OrderType, MessageRetractionHandle const*) {
  if (conn_) conn_->reflectAttributes(o, DtAttrHandleValuePairSet(a), conn_->federateNameOf(p));
}
// Here p is the producing federate and v the parameter values, whereas in the earlier sections p
// names the parameters. Take care when copying a body from one section to another.
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v,
                                                 VariableLengthData const&, TransportationTypeHandle,
                                                 FederateHandle p, RegionHandleSet const*) {
  if (conn_) conn_->receiveInteraction(c, v, conn_->federateNameOf(p));
}
void DtQvdFederateAmbassador::receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v,
                                                 VariableLengthData const&, TransportationTypeHandle,
                                                 FederateHandle p, RegionHandleSet const*, LogicalTime const&,
                                                 OrderType, OrderType, MessageRetractionHandle const*) {
  if (conn_) conn_->receiveInteraction(c, v, conn_->federateNameOf(p));
}
// The producer handle is supplied but left unnamed, which keeps removal the same in every version:
// just the object handle is forwarded.
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&,
                                                   FederateHandle) {
  if (conn_) conn_->removeObject(o);
}
void DtQvdFederateAmbassador::removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, FederateHandle,
                                                   LogicalTime const&, OrderType, OrderType,
                                                   MessageRetractionHandle const*) {
  if (conn_) conn_->removeObject(o);
}
// The per-object flag scheme carries on unchanged here, so code behind the connection sees scope
// changes alike under all versions.
void DtQvdFederateAmbassador::attributesInScope(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->attributesInScope(o, true);
}
void DtQvdFederateAmbassador::attributesOutOfScope(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->attributesInScope(o, false);
}
void DtQvdFederateAmbassador::provideAttributeValueUpdate(ObjectInstanceHandle o, AttributeHandleSet const& a,
                                                          VariableLengthData const&) {
  if (conn_) conn_->provideAttributeValueUpdate(o, a);
}
void DtQvdFederateAmbassador::turnUpdatesOnForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->turnUpdates(o, true);
}
// The rate string is ignored as in the 1516E section; both forms of the callback lead to the same
// call.
void DtQvdFederateAmbassador::turnUpdatesOnForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&,
                                                             std::wstring const&) {
  if (conn_) conn_->turnUpdates(o, true);
}
// Switching off has a single form, with no rate string, and it reverses either of the two
// switch-on overloads through the same flag.
void DtQvdFederateAmbassador::turnUpdatesOffForObjectInstance(ObjectInstanceHandle o, AttributeHandleSet const&) {
  if (conn_) conn_->turnUpdates(o, false);
}

#endif
