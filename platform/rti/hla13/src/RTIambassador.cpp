// The HLA 1.3 RTI ambassador over the stand-in RTI's federate core: converts
// types and exceptions, and turns the core's callbacks into the federate
// ambassador's.
#include "hla13Internal.h"

#include <qvrti/federate.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>

namespace RTI {

namespace {

// Implements the 1.3 ambassador as a layer over qvrti::Federate. A service runs through service(),
// or through call() alone for look-ups, and inside it handles, sets, times and strings are
// converted before the core is called. In the other direction, tick() lets the core call
// RTIambPrivateRefs, which rebuilds 1.3 sets and passes them to the federate ambassador installed
// by joinFederationExecution. RTIambPrivateRefs also holds the state the services share: the
// regions handed out, the attributes associated with each object and region, and the
// lost-connection flag.
[[noreturn]] void throwAs(const qvrti::RtiError& e) {
  const char* m = e.what();
  using K = qvrti::ErrorKind;
  // Several core kinds share one 1.3 exception, because the core tells an invalid handle from an
  // undefined item and this API doesn't. A caller can then tell them apart only by the message.
  switch (e.kind()) {
    case K::FederationExecutionAlreadyExists: throw FederationExecutionAlreadyExists(m);
    case K::FederationExecutionDoesNotExist: throw FederationExecutionDoesNotExist(m);
    case K::FederatesCurrentlyJoined: throw FederatesCurrentlyJoined(m);
    case K::FederateAlreadyExecutionMember: throw FederateAlreadyExecutionMember(m);
    // A name already taken is reported with the same exception as a second join by the same
    // federate.
    case K::FederateNameAlreadyInUse: throw FederateAlreadyExecutionMember(m);
    case K::FederateNotExecutionMember: throw FederateNotExecutionMember(m);
    // The same exception that service() throws itself, so a federate sees one type whichever layer
    // refuses the call.
    case K::CallNotAllowedFromWithinCallback: throw ConcurrentAccessAttempted(m);
    case K::InconsistentFom: throw ErrorReadingFED(m);
    case K::NameNotFound: throw NameNotFound(m);
    case K::InvalidObjectClassHandle:
    case K::ObjectClassNotDefined: throw ObjectClassNotDefined(m);
    case K::InvalidAttributeHandle:
    case K::AttributeNotDefined: throw AttributeNotDefined(m);
    case K::InvalidInteractionClassHandle:
    case K::InteractionClassNotDefined: throw InteractionClassNotDefined(m);
    case K::InvalidParameterHandle:
    case K::InteractionParameterNotDefined: throw InteractionParameterNotDefined(m);
    case K::InvalidDimensionHandle:
    case K::RegionDoesNotContainSpecifiedDimension: throw DimensionNotDefined(m);
    case K::InvalidRoutingSpace: throw SpaceNotDefined(m);
    case K::ObjectClassNotPublished: throw ObjectClassNotPublished(m);
    case K::AttributeNotPublished: throw AttributeNotPublished(m);
    case K::InteractionClassNotPublished: throw InteractionClassNotPublished(m);
    case K::ObjectInstanceNotKnown: throw ObjectNotKnown(m);
    case K::AttributeNotOwned: throw AttributeNotOwned(m);
    case K::DeletePrivilegeNotHeld: throw DeletePrivilegeNotHeld(m);
    case K::ObjectInstanceNameInUse: throw ObjectAlreadyRegistered(m);
    case K::InvalidRegion:
    case K::RegionNotCreatedByThisFederate: throw RegionNotKnown(m);
    case K::InvalidRangeBound:
    case K::InvalidExtent: throw InvalidExtents(m);
    case K::InvalidRegionContext: throw InvalidRegionContext(m);
    case K::RegionInUseForUpdateOrSubscription: throw RegionInUse(m);
    // Catches each kind not listed above. A kind added to the core therefore surfaces as
    // RTIinternalError until it gets its own case, and control can't run off the end of this
    // noreturn function.
    default: throw RTIinternalError(m);
  }
}

// Every service: the failure hook first, then the core call with its errors
// turned into this API's exceptions.
template <class F>
auto call(const char* service, F&& f) -> decltype(f()) {
  // Runs before the core is touched, so an injected failure leaves the federation state as it was.
  // The hook is keyed by the service name, which overloads share: both forms of tick fail under
  // "tick".
  if (qvrti::failureInjected(service))
    throw RTIinternalError((std::string("failure injected into ") + service).c_str());
  try {
    return f();
  } catch (const Exception&) {
    // Exceptions of this API pass through unchanged. They come from checks in the service bodies,
    // such as own(), or from the federate's own callbacks during tick().
    throw;
  } catch (const qvrti::RtiError& e) {
    // Handlers are tried in order, so the specific core errors must stay ahead of the
    // std::exception handler, which would otherwise reduce them to RTIinternalError.
    throwAs(e);
  } catch (const qvrti::FomError& e) {
    if (e.line() > 0) throw ErrorReadingFED(e.what());
    throw CouldNotOpenFED(e.what());
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler has to come before the next one.
    throw MemoryExhausted("out of memory");
  } catch (const std::exception& e) {
    throw RTIinternalError(e.what());
  }
}

// Maps a null pointer to an empty string, since constructing a std::string from null is undefined.
// The core therefore can't tell a null tag or name from an empty one.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// The result is allocated with new[] and belongs to the caller, who must release it with delete[].
// The char* results of the name look-ups are made here.
char* newText(const std::string& s) {
  char* out = new char[s.size() + 1];
  // The extra byte copies the terminator: "reliable" has 8 characters, so 9 bytes are allocated
  // and copied.
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// Gives the core an ascending list without repeats: handles 5, 3, 5 become 3, 5.
qvrti::AttributeSet toCore(const AttributeHandleSet& set) {
  qvrti::AttributeSet out;
  for (ULong i = 0; i < set.size(); ++i) out.push_back(set.getHandle(i));
  // std::unique removes only neighbouring duplicates, so the sort has to come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Unlike the handle-set version, this keeps the order and any repeated handles, because each entry
// carries its own value.
qvrti::AttributeValues toCore(const AttributeHandleValuePairSet& set) {
  qvrti::AttributeValues out;
  for (ULong i = 0; i < set.size(); ++i) {
    ULong length = 0;
    // Fills in length by reference, so it has to be a separate statement ahead of the one that
    // reads length.
    char* value = set.getValuePointer(i, length);
    // A null value becomes an empty one. The length is forced to 0 with it, since copying a
    // non-zero length from the empty literal could read past its end. Otherwise the explicit
    // length keeps values with embedded zero bytes whole.
    out.emplace_back(set.getHandle(i), qvrti::Bytes(value ? value : "", value ? length : 0));
  }
  return out;
}

// Follows the attribute version step by step; a change to how null values or lengths are handled
// belongs in both.
qvrti::ParameterValues toCore(const ParameterHandleValuePairSet& set) {
  qvrti::ParameterValues out;
  for (ULong i = 0; i < set.size(); ++i) {
    ULong length = 0;
    char* value = set.getValuePointer(i, length);
    out.emplace_back(set.getHandle(i), qvrti::Bytes(value ? value : "", value ? length : 0));
  }
  return out;
}

// Works through the virtual FedTime interface, so any federation time type can be sent. The bytes
// are whatever that type's encode() writes.
qvrti::Bytes encodeTime(const FedTime& t) {
  int n = t.encodedLength();
  // Stops before the cast, which would turn a negative length into an enormous size.
  if (n <= 0) return qvrti::Bytes();
  qvrti::Bytes out(static_cast<std::size_t>(n), '\0');
  // encode() isn't told the buffer size, so this relies on encodedLength() having given the true
  // number of bytes.
  t.encode(&out[0]);
  return out;
}

qv::HandleSetImpl toSet(const qvrti::AttributeSet& attributes) {
  qv::HandleSetImpl out;
  for (auto a : attributes) out.add(a);
  return out;
}

}  // namespace

using qv::HandleSetImpl;
using qv::RegionImpl;

// The ambassador's state: the core federate, the federate ambassador it
// calls back, the regions it handed out, and a lost connection waiting to be
// reported from tick().
class RTIambPrivateRefs : public qvrti::FederateCallbacks {
public:
  // Only the core is set up here. fedAmb stays null until a join, which is why the callbacks below
  // test it before forwarding.
  RTIambPrivateRefs() : fed(qvrti::FomFlavour::Hla13) {}
  // Frees the regions still in the map. deleteRegion() erases its entry before deleting, so
  // nothing is freed twice. Region pointers the federate still holds become invalid here.
  ~RTIambPrivateRefs() override {
    for (auto& r : regions) delete r.second;
  }

  // Turns a Region from the federate into the implementation object, or throws RegionNotKnown. The
  // cast rejects other Region types, the look-up rejects unknown handles, and the pointer
  // comparison rejects a different object with a known handle, such as a received region that is
  // only a copy.
  RegionImpl* own(Region& region) {
    RegionImpl* impl = dynamic_cast<RegionImpl*>(&region);
    // The find() must stay ahead of the subscript, since operator[] would insert a null entry for
    // an unknown handle.
    if (!impl || regions.find(impl->handle()) == regions.end() || regions[impl->handle()] != impl)
      throw RegionNotKnown("region not created by this federate");
    return impl;
  }
  // The const is cast away only to share the check above; the caller gets a const pointer back.
  const RegionImpl* own(const Region& region) { return own(const_cast<Region&>(region)); }

  ULong dimensionCount(qvrti::SpaceHandle space) const {
    return static_cast<ULong>(fed.getRoutingSpaceDimensionCount(space));
  }

  // Regions of other federates as they came with one message; they live as
  // long as the pair set that refers to them.
  std::map<qvrti::RegionHandle, std::unique_ptr<RegionImpl>> receivedRegions(
      const std::vector<qvrti::RegionInfo>& infos) const {
    std::map<qvrti::RegionHandle, std::unique_ptr<RegionImpl>> out;
    for (const auto& info : infos) {
      ULong dims = 0;
      // A failed dimension look-up isn't allowed to lose the message: the region is still built,
      // with a dimension count of 0.
      try {
        dims = dimensionCount(info.space);
      } catch (const std::exception&) {
      }
      out[info.handle] = std::make_unique<RegionImpl>(info, dims);
    }
    return out;
  }

  // ---- core callbacks
  void discoverObjectInstance(qvrti::ObjectInstanceHandle object, qvrti::ObjectClassHandle knownClass,
                              const std::string& name, qvrti::FederateHandle) override {
    // Without a federate ambassador the event is dropped. The core's last argument, a federate
    // handle, has no counterpart in the 1.3 callback and is ignored.
    if (fedAmb) fedAmb->discoverObjectInstance(object, knownClass, name.c_str());
  }

  void reflectAttributeValues(const qvrti::Reflection& r) override {
    if (!fedAmb) return;
    // Declared before the set on purpose. Locals are destroyed in reverse order, so the regions
    // outlive the set that holds raw pointers to them.
    auto regionsOf = receivedRegions(r.sentRegions);
    qv::AttributePairSet set;
    // Anything other than best effort is reported as reliable.
    set.setTransport(r.transportation == qvrti::Transportation::BestEffort ? qv::kBestEffort : qv::kReliable);
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      Region* region = nullptr;
      // valueRegions runs parallel to values but may be shorter. With three values and two region
      // entries, the third value gets a null region, as does one whose entry is kInvalidHandle or
      // isn't among the sent regions.
      if (i < r.valueRegions.size() && r.valueRegions[i] != qvrti::kInvalidHandle) {
        auto it = regionsOf.find(r.valueRegions[i]);
        if (it != regionsOf.end()) region = it->second.get();
      }
      set.addReceived(r.values[i].first, r.values[i].second, region);
    }
    // Updates sent with a time are delivered through this overload too.
    fedAmb->reflectAttributeValues(r.object, set, r.tag.c_str());
  }

  void receiveInteraction(const qvrti::ReceivedInteraction& r) override {
    if (!fedAmb) return;
    auto regionsOf = receivedRegions(r.sentRegions);
    qv::ParameterPairSet set;
    set.setTransport(r.transportation == qvrti::Transportation::BestEffort ? qv::kBestEffort : qv::kReliable);
    for (const auto& v : r.values) set.addReceived(v.first, v.second);
    // A parameter set holds one region for the whole interaction, so the first sent region stands
    // for all of them. The empty test is needed because front() on an empty vector is undefined.
    if (!r.sentRegions.empty()) set.setRegion(regionsOf[r.sentRegions.front().handle].get());
    fedAmb->receiveInteraction(r.interactionClass, set, r.tag.c_str());
  }

  void removeObjectInstance(const qvrti::Removal& r) override {
    if (fedAmb) fedAmb->removeObjectInstance(r.object, r.tag.c_str());
  }

  void provideAttributeValueUpdate(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes,
                                   const qvrti::Bytes&) override {
    // The unnamed last argument is dropped, as the 1.3 callback has no tag. The set is a temporary
    // that lives until the callback returns.
    if (fedAmb) fedAmb->provideAttributeValueUpdate(object, toSet(attributes));
  }

  void attributesInScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes) override {
    if (fedAmb) fedAmb->attributesInScope(object, toSet(attributes));
  }

  void attributesOutOfScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes) override {
    if (fedAmb) fedAmb->attributesOutOfScope(object, toSet(attributes));
  }

  // Only records the loss, because this runs inside the core. tick() turns the flag into an
  // exception once control is back there.
  void connectionLost(const std::string& reason) override {
    lost = true;
    lostReason = reason;
  }

  qvrti::Federate fed;
  // Not owned: nothing here deletes it, so the federate must keep its ambassador alive while
  // callbacks can arrive.
  FederateAmbassador* fedAmb = nullptr;
  // Owns the region objects through raw pointers. The key is the core's handle, which
  // getRegionToken() also gives out as the token.
  std::map<qvrti::RegionHandle, RegionImpl*> regions;
  // The attributes of each own instance that are updated in each region:
  // unassociating a region names none, the core wants them.
  std::map<std::pair<ObjectHandle, qvrti::RegionHandle>, std::set<AttributeHandle>> associations;

  // Records each attribute of a set under each of its regions and adds to what is there. If region
  // 4 has attributes 1 and 2 and a call names 2 and 3, the entry becomes 1, 2, 3.
  void associate(ObjectHandle object, const std::vector<qvrti::AttributeRegions>& sets) {
    for (const auto& set : sets)
      for (auto region : set.regions) associations[{object, region}].insert(set.attributes.begin(), set.attributes.end());
  }
  // Drops the records of a deleted object in all regions, so that a later look-up can't find
  // attributes of an instance that no longer exists.
  void forget(ObjectHandle object) {
    // erase() returns the following element. Advancing the erased iterator instead would be
    // undefined.
    for (auto it = associations.begin(); it != associations.end();)
      it = it->first.first == object ? associations.erase(it) : std::next(it);
  }
  // Cleared by joinFederationExecution alone, so once set it makes each tick() fail until the next
  // join.
  bool lost = false;
  std::string lostReason;
};

RTIambassador::RTIambassador() : privateRefs(new RTIambPrivateRefs) {}

RTIambassador::~RTIambassador() {
  // Destructors are noexcept by default, so an exception leaving this one would end the process.
  try {
    delete privateRefs;
  } catch (...) {
  }
}

// Services other than the name and handle look-ups refuse a call made from
// inside a federate ambassador callback, as a 1.3 RTI does.
template <class F>
auto service(RTIambPrivateRefs& refs, const char* name, F&& f) -> decltype(f()) {
  // The callback test sits inside the function given to call(), so the failure hook comes first
  // and the refusal leaves through the same handlers as other errors.
  return call(name, [&]() -> decltype(f()) {
    if (refs.fed.inCallback())
      throw ConcurrentAccessAttempted((std::string(name) + " called from inside a callback").c_str());
    return f();
  });
}

// ---------------------------------------------------- federation management

void RTIambassador::createFederationExecution(const char* executionName, const char* FED) {
  // The core takes a list of files where 1.3 names a single FED, hence the one-element list.
  service(*privateRefs, "createFederationExecution",
       [&] { privateRefs->fed.createFederationExecution(text(executionName), {text(FED)}); });
}

void RTIambassador::destroyFederationExecution(const char* executionName) {
  service(*privateRefs, "destroyFederationExecution", [&] { privateRefs->fed.destroyFederationExecution(text(executionName)); });
}

FederateHandle RTIambassador::joinFederationExecution(const char* yourName, const char* executionName,
                                                      FederateAmbassadorPtr federateAmbassadorReference) {
  return service(*privateRefs, "joinFederationExecution", [&] {
    // Set before the core joins, so that any callback made during the join already reaches this
    // ambassador.
    privateRefs->fedAmb = federateAmbassadorReference;
    // A loss from an earlier connection must not make the first tick() of the new one throw.
    privateRefs->lost = false;
    // The federate's name is passed twice, because the core takes two strings where this API has
    // only one.
    return privateRefs->fed.joinFederationExecution(text(executionName), text(yourName), text(yourName), {},
                                                    *privateRefs);
  });
}

void RTIambassador::resignFederationExecution(ResignAction theAction) {
  service(*privateRefs, "resignFederationExecution", [&] {
    qvrti::ResignAction action;
    // The four accepted 1.3 actions reduce to two in the core: what matters here is only whether
    // the objects are deleted.
    switch (theAction) {
      case RELEASE_ATTRIBUTES:
      case NO_ACTION: action = qvrti::ResignAction::NoAction; break;
      case DELETE_OBJECTS:
      case DELETE_OBJECTS_AND_RELEASE_ATTRIBUTES: action = qvrti::ResignAction::DeleteObjects; break;
      // Thrown before the core is called, so an unknown action leaves the federate joined.
      default: throw InvalidResignAction("unknown resign action");
    }
    privateRefs->fed.resignFederationExecution(action);
  });
}

// --------------------------------------------------- declaration management

void RTIambassador::publishObjectClass(ObjectClassHandle theClass, const AttributeHandleSet& attributeList) {
  service(*privateRefs, "publishObjectClass",
       [&] { privateRefs->fed.publishObjectClassAttributes(theClass, toCore(attributeList), true); });
}

void RTIambassador::unpublishObjectClass(ObjectClassHandle theClass) {
  service(*privateRefs, "unpublishObjectClass", [&] { privateRefs->fed.unpublishObjectClass(theClass); });
}

void RTIambassador::publishInteractionClass(InteractionClassHandle theInteraction) {
  service(*privateRefs, "publishInteractionClass", [&] { privateRefs->fed.publishInteractionClass(theInteraction); });
}

void RTIambassador::unpublishInteractionClass(InteractionClassHandle theInteraction) {
  service(*privateRefs, "unpublishInteractionClass", [&] { privateRefs->fed.unpublishInteractionClass(theInteraction); });
}

void RTIambassador::subscribeObjectClassAttributes(ObjectClassHandle theClass, const AttributeHandleSet& attributeList,
                                                   Boolean active) {
  service(*privateRefs, "subscribeObjectClassAttributes", [&] {
    // The core's last flag has the opposite sense of active: RTI_FALSE becomes true, and RTI_TRUE
    // becomes false. The other subscribe services invert it the same way.
    privateRefs->fed.subscribeObjectClassAttributes(theClass, toCore(attributeList), true, active == RTI_FALSE);
  });
}

void RTIambassador::unsubscribeObjectClass(ObjectClassHandle theClass) {
  service(*privateRefs, "unsubscribeObjectClass", [&] { privateRefs->fed.unsubscribeObjectClass(theClass); });
}

void RTIambassador::subscribeInteractionClass(InteractionClassHandle theClass, Boolean active) {
  service(*privateRefs, "subscribeInteractionClass",
       [&] { privateRefs->fed.subscribeInteractionClass(theClass, active == RTI_FALSE); });
}

void RTIambassador::unsubscribeInteractionClass(InteractionClassHandle theClass) {
  service(*privateRefs, "unsubscribeInteractionClass", [&] { privateRefs->fed.unsubscribeInteractionClass(theClass); });
}

// -------------------------------------------------------- object management

ObjectHandle RTIambassador::registerObjectInstance(ObjectClassHandle theClass, const char* theObject) {
  // A null name arrives at the core as an empty string, not as a call to the overload without a
  // name.
  return service(*privateRefs, "registerObjectInstance",
              [&] { return privateRefs->fed.registerObjectInstance(theClass, text(theObject), false); });
}

ObjectHandle RTIambassador::registerObjectInstance(ObjectClassHandle theClass) {
  return service(*privateRefs, "registerObjectInstance", [&] { return privateRefs->fed.registerObjectInstance(theClass); });
}

EventRetractionHandle RTIambassador::updateAttributeValues(ObjectHandle theObject,
                                                           const AttributeHandleValuePairSet& theAttributes,
                                                           const FedTime& theTime, const char* theTag) {
  return service(*privateRefs, "updateAttributeValues", [&] {
    // A named local, because the core takes the time by pointer and the bytes must last through
    // the call.
    qvrti::Bytes time = encodeTime(theTime);
    std::uint64_t serial =
        privateRefs->fed.updateAttributeValues(theObject, toCore(theAttributes), text(theTag), &time);
    EventRetractionHandle h;
    // The core's serial number and this federate's own handle together form the retraction handle,
    // so equal serials from two federates still give different handles.
    h.theSerialNumber = static_cast<UniqueID>(serial);
    h.sendingFederate = privateRefs->fed.federateHandle();
    return h;
  });
}

void RTIambassador::updateAttributeValues(ObjectHandle theObject, const AttributeHandleValuePairSet& theAttributes,
                                          const char* theTag) {
  // Leaving out the time pointer is what makes this the update without a time.
  service(*privateRefs, "updateAttributeValues",
       [&] { privateRefs->fed.updateAttributeValues(theObject, toCore(theAttributes), text(theTag)); });
}

EventRetractionHandle RTIambassador::sendInteraction(InteractionClassHandle theInteraction,
                                                     const ParameterHandleValuePairSet& theParameters,
                                                     const FedTime& theTime, const char* theTag) {
  return service(*privateRefs, "sendInteraction", [&] {
    // Same sequence as the timed update: encode, send, then build the handle from the returned
    // serial.
    qvrti::Bytes time = encodeTime(theTime);
    std::uint64_t serial =
        privateRefs->fed.sendInteraction(theInteraction, toCore(theParameters), text(theTag), &time);
    EventRetractionHandle h;
    h.theSerialNumber = static_cast<UniqueID>(serial);
    h.sendingFederate = privateRefs->fed.federateHandle();
    return h;
  });
}

void RTIambassador::sendInteraction(InteractionClassHandle theInteraction,
                                    const ParameterHandleValuePairSet& theParameters, const char* theTag) {
  service(*privateRefs, "sendInteraction",
       [&] { privateRefs->fed.sendInteraction(theInteraction, toCore(theParameters), text(theTag)); });
}

EventRetractionHandle RTIambassador::deleteObjectInstance(ObjectHandle theObject, const FedTime& theTime,
                                                          const char* theTag) {
  return service(*privateRefs, "deleteObjectInstance", [&] {
    qvrti::Bytes time = encodeTime(theTime);
    std::uint64_t serial = privateRefs->fed.deleteObjectInstance(theObject, text(theTag), &time);
    // Comes after the core call. If the core refuses the deletion, for example because the delete
    // privilege isn't held, the exception skips this line and the associations of the still
    // existing object are kept.
    privateRefs->forget(theObject);
    EventRetractionHandle h;
    h.theSerialNumber = static_cast<UniqueID>(serial);
    h.sendingFederate = privateRefs->fed.federateHandle();
    return h;
  });
}

void RTIambassador::deleteObjectInstance(ObjectHandle theObject, const char* theTag) {
  service(*privateRefs, "deleteObjectInstance", [&] {
    privateRefs->fed.deleteObjectInstance(theObject, text(theTag));
    // Same order as in the timed form, for the same reason.
    privateRefs->forget(theObject);
  });
}

void RTIambassador::requestObjectAttributeValueUpdate(ObjectHandle theObject, const AttributeHandleSet& theAttributes) {
  // The core takes a tag with the request but this service has none, so an empty one is sent.
  service(*privateRefs, "requestObjectAttributeValueUpdate",
       [&] { privateRefs->fed.requestAttributeValueUpdate(theObject, toCore(theAttributes), qvrti::Bytes()); });
}

void RTIambassador::requestClassAttributeValueUpdate(ObjectClassHandle theClass,
                                                     const AttributeHandleSet& theAttributes) {
  service(*privateRefs, "requestClassAttributeValueUpdate", [&] {
    privateRefs->fed.requestClassAttributeValueUpdate(theClass, toCore(theAttributes), qvrti::Bytes());
  });
}

// ---------------------------------------------------------- time management

void RTIambassador::queryFederateTime(FedTime& theTime) {
  service(*privateRefs, "queryFederateTime", [&] {
    if (!privateRefs->fed.joined()) throw FederateNotExecutionMember("not joined");
    // A joined federate gets zero whatever it has done before. The value is set through the
    // virtual interface, so it works with the federate's own time type, and theTime is untouched
    // if the join check throws.
    theTime.setZero();
  });
}

void RTIambassador::queryLBTS(FedTime& theTime) {
  service(*privateRefs, "queryLBTS", [&] {
    if (!privateRefs->fed.joined()) throw FederateNotExecutionMember("not joined");
    // Positive infinity means that no other federate's messages hold back this one's time.
    theTime.setPositiveInfinity();
  });
}

// ----------------------------------------------- data distribution management

Region* RTIambassador::createRegion(SpaceHandle theSpace, ULong numberOfExtents) {
  return service(*privateRefs, "createRegion", [&]() -> Region* {
    // Refused here, before the core creates anything.
    if (numberOfExtents == 0) throw InvalidExtents("a region needs at least one extent");
    qvrti::RegionHandle h = privateRefs->fed.createRegion13(theSpace, numberOfExtents);
    // The object starts from the core's own description of the new region, so its extents match
    // what the core holds until the federate changes them.
    auto* region = new RegionImpl(privateRefs->fed.getRegion(h), privateRefs->dimensionCount(theSpace));
    // Registering the object makes it pass own() and makes the ambassador its owner. The federate
    // must give it back through deleteRegion() and not delete it itself.
    privateRefs->regions[h] = region;
    return region;
  });
}

void RTIambassador::notifyAboutRegionModification(Region& theRegion) {
  service(*privateRefs, "notifyAboutRegionModification", [&] {
    RegionImpl* region = privateRefs->own(theRegion);
    // Extents edited on the region object take effect only through this service. They have to be
    // handed to the core before the commit on the next line, or the commit would cover the old
    // ones.
    privateRefs->fed.setRegionExtents(region->handle(), region->info().extents);
    privateRefs->fed.commitRegionModifications({region->handle()});
  });
}

void RTIambassador::deleteRegion(Region* theRegion) {
  service(*privateRefs, "deleteRegion", [&] {
    // Has to precede the dereference in the next statement.
    if (!theRegion) throw RegionNotKnown("null region");
    RegionImpl* region = privateRefs->own(*theRegion);
    // The core goes first because it can refuse, for instance with RegionInUse. The map entry and
    // the object are then still intact and the federate can go on using the region.
    privateRefs->fed.deleteRegion(region->handle());
    // Erased before the delete, since the key is read from the object itself.
    privateRefs->regions.erase(region->handle());
    delete region;
  });
}

namespace {
// Pairs the two arrays by index, one set for each pair: attributes 1 and 2, both with region A,
// give two sets of one attribute each. Both arrays need at least n entries. Because the whole list
// is built before the core is called, one bad region stops the service with nothing registered.
std::vector<qvrti::AttributeRegions> pairsOf(RTIambPrivateRefs& refs, AttributeHandle theAttributes[],
                                             Region* theRegions[], ULong n) {
  std::vector<qvrti::AttributeRegions> sets;
  for (ULong i = 0; i < n; ++i) {
    if (!theRegions[i]) throw RegionNotKnown("null region");
    qvrti::AttributeRegions set;
    set.attributes = {theAttributes[i]};
    // own() throws for a region this federate didn't create, so received regions can't be used
    // here.
    set.regions = {refs.own(*theRegions[i])->handle()};
    sets.push_back(set);
  }
  return sets;
}
}  // namespace

ObjectHandle RTIambassador::registerObjectInstanceWithRegion(ObjectClassHandle theClass, const char* theObject,
                                                             AttributeHandle theAttributes[], Region* theRegions[],
                                                             ULong theNumberOfHandles) {
  return service(*privateRefs, "registerObjectInstanceWithRegion", [&] {
    auto sets = pairsOf(*privateRefs, theAttributes, theRegions, theNumberOfHandles);
    ObjectHandle object = privateRefs->fed.registerObjectInstanceWithRegions(theClass, sets, text(theObject), false);
    // Recorded only after the core has accepted the registration and supplied the object handle.
    // unassociateRegionForUpdates() depends on this record.
    privateRefs->associate(object, sets);
    return object;
  });
}

ObjectHandle RTIambassador::registerObjectInstanceWithRegion(ObjectClassHandle theClass,
                                                             AttributeHandle theAttributes[], Region* theRegions[],
                                                             ULong theNumberOfHandles) {
  return service(*privateRefs, "registerObjectInstanceWithRegion", [&] {
    auto sets = pairsOf(*privateRefs, theAttributes, theRegions, theNumberOfHandles);
    ObjectHandle object = privateRefs->fed.registerObjectInstanceWithRegions(theClass, sets);
    // The same record is needed here, whether or not the object was given a name.
    privateRefs->associate(object, sets);
    return object;
  });
}

void RTIambassador::associateRegionForUpdates(Region& theRegion, ObjectHandle theObject,
                                              const AttributeHandleSet& theAttributes) {
  service(*privateRefs, "associateRegionForUpdates", [&] {
    qvrti::AttributeRegions set;
    set.attributes = toCore(theAttributes);
    set.regions = {privateRefs->own(theRegion)->handle()};
    privateRefs->fed.associateRegionsForUpdates(theObject, {set});
    // Follows the core call, so a refused association leaves no record behind.
    privateRefs->associate(theObject, {set});
  });
}

void RTIambassador::unassociateRegionForUpdates(Region& theRegion, ObjectHandle theObject) {
  service(*privateRefs, "unassociateRegionForUpdates", [&] {
    qvrti::RegionHandle region = privateRefs->own(theRegion)->handle();
    // The result isn't used; the call is made for its exception. Without it an unknown object
    // would find no association below and the service would return as if it had succeeded.
    privateRefs->fed.getKnownObjectClassHandle(theObject);  // ObjectNotKnown
    auto it = privateRefs->associations.find({theObject, region});
    // A known object that has no association with this region is accepted silently and the core
    // isn't called.
    if (it == privateRefs->associations.end()) return;
    qvrti::AttributeRegions set;
    // Names all attributes collected for this object and region, from registration as well as from
    // later associations.
    set.attributes.assign(it->second.begin(), it->second.end());
    set.regions = {region};
    privateRefs->fed.unassociateRegionsForUpdates(theObject, {set});
    // Erased last, so the record survives if the core throws and the call can be repeated.
    privateRefs->associations.erase(it);
  });
}

void RTIambassador::subscribeObjectClassAttributesWithRegion(ObjectClassHandle theClass, Region& theRegion,
                                                             const AttributeHandleSet& attributeList, Boolean active) {
  service(*privateRefs, "subscribeObjectClassAttributesWithRegion", [&] {
    qvrti::AttributeRegions set;
    set.attributes = toCore(attributeList);
    set.regions = {privateRefs->own(theRegion)->handle()};
    privateRefs->fed.subscribeObjectClassAttributesWithRegions(theClass, {set}, active == RTI_FALSE);
  });
}

void RTIambassador::unsubscribeObjectClassWithRegion(ObjectClassHandle theClass, Region& theRegion) {
  service(*privateRefs, "unsubscribeObjectClassWithRegion", [&] {
    qvrti::AttributeRegions set;
    // This service names no attributes but the core needs them, so the list covers the attributes
    // the core reports for the class.
    set.attributes = privateRefs->fed.getClassAttributes(theClass);
    set.regions = {privateRefs->own(theRegion)->handle()};
    privateRefs->fed.unsubscribeObjectClassAttributesWithRegions(theClass, {set});
  });
}

void RTIambassador::subscribeInteractionClassWithRegion(InteractionClassHandle theClass, Region& theRegion,
                                                        Boolean active) {
  service(*privateRefs, "subscribeInteractionClassWithRegion", [&] {
    privateRefs->fed.subscribeInteractionClassWithRegions(theClass, {privateRefs->own(theRegion)->handle()},
                                                          active == RTI_FALSE);
  });
}

void RTIambassador::unsubscribeInteractionClassWithRegion(InteractionClassHandle theClass, Region& theRegion) {
  service(*privateRefs, "unsubscribeInteractionClassWithRegion", [&] {
    privateRefs->fed.unsubscribeInteractionClassWithRegions(theClass, {privateRefs->own(theRegion)->handle()});
  });
}

EventRetractionHandle RTIambassador::sendInteractionWithRegion(InteractionClassHandle theInteraction,
                                                               const ParameterHandleValuePairSet& theParameters,
                                                               const FedTime& theTime, const char* theTag,
                                                               const Region& theRegion) {
  return service(*privateRefs, "sendInteractionWithRegion", [&] {
    qvrti::Bytes time = encodeTime(theTime);
    // The region is checked by own() while the arguments are built, so a foreign region throws
    // before anything is sent.
    std::uint64_t serial = privateRefs->fed.sendInteraction(theInteraction, toCore(theParameters), text(theTag),
                                                            &time, {privateRefs->own(theRegion)->handle()});
    EventRetractionHandle h;
    h.theSerialNumber = static_cast<UniqueID>(serial);
    h.sendingFederate = privateRefs->fed.federateHandle();
    return h;
  });
}

void RTIambassador::sendInteractionWithRegion(InteractionClassHandle theInteraction,
                                              const ParameterHandleValuePairSet& theParameters, const char* theTag,
                                              const Region& theRegion) {
  service(*privateRefs, "sendInteractionWithRegion", [&] {
    // The null pointer stands for "no time"; it has to be given here because the region list
    // follows it in the argument order.
    privateRefs->fed.sendInteraction(theInteraction, toCore(theParameters), text(theTag), nullptr,
                                     {privateRefs->own(theRegion)->handle()});
  });
}

void RTIambassador::requestClassAttributeValueUpdateWithRegion(ObjectClassHandle theClass,
                                                               const AttributeHandleSet& theAttributes,
                                                               const Region& theRegion) {
  service(*privateRefs, "requestClassAttributeValueUpdateWithRegion", [&] {
    // Differs from the plain class request only in the region list at the end.
    privateRefs->fed.requestClassAttributeValueUpdate(theClass, toCore(theAttributes), qvrti::Bytes(),
                                                      {privateRefs->own(theRegion)->handle()});
  });
}

// ---------------------------------------------------------- support services

ObjectClassHandle RTIambassador::getObjectClassHandle(const char* theName) {
  // Uses call() and not service(), so the look-ups also work from inside a callback, where a
  // federate often needs to turn handles into names.
  return call("getObjectClassHandle", [&] { return privateRefs->fed.getObjectClassHandle(text(theName)); });
}

char* RTIambassador::getObjectClassName(ObjectClassHandle theHandle) {
  return call("getObjectClassName", [&] { return newText(privateRefs->fed.getObjectClassName(theHandle)); });
}

AttributeHandle RTIambassador::getAttributeHandle(const char* theName, ObjectClassHandle whichClass) {
  // The arguments change places here and in the other look-ups with a containing class or space:
  // this API takes the item first, the core takes the container first.
  return call("getAttributeHandle",
              [&] { return privateRefs->fed.getAttributeHandle(whichClass, text(theName)); });
}

char* RTIambassador::getAttributeName(AttributeHandle theHandle, ObjectClassHandle whichClass) {
  // Both arguments are handles, so take care to keep the core's order when editing: class first,
  // then attribute.
  return call("getAttributeName",
              [&] { return newText(privateRefs->fed.getAttributeName(whichClass, theHandle)); });
}

InteractionClassHandle RTIambassador::getInteractionClassHandle(const char* theName) {
  return call("getInteractionClassHandle",
              [&] { return privateRefs->fed.getInteractionClassHandle(text(theName)); });
}

char* RTIambassador::getInteractionClassName(InteractionClassHandle theHandle) {
  return call("getInteractionClassName",
              [&] { return newText(privateRefs->fed.getInteractionClassName(theHandle)); });
}

ParameterHandle RTIambassador::getParameterHandle(const char* theName, InteractionClassHandle whichClass) {
  return call("getParameterHandle",
              [&] { return privateRefs->fed.getParameterHandle(whichClass, text(theName)); });
}

char* RTIambassador::getParameterName(ParameterHandle theHandle, InteractionClassHandle whichClass) {
  return call("getParameterName",
              [&] { return newText(privateRefs->fed.getParameterName(whichClass, theHandle)); });
}

ObjectHandle RTIambassador::getObjectInstanceHandle(const char* theName) {
  return call("getObjectInstanceHandle", [&] { return privateRefs->fed.getObjectInstanceHandle(text(theName)); });
}

char* RTIambassador::getObjectInstanceName(ObjectHandle theHandle) {
  return call("getObjectInstanceName",
              [&] { return newText(privateRefs->fed.getObjectInstanceName(theHandle)); });
}

SpaceHandle RTIambassador::getRoutingSpaceHandle(const char* theName) {
  return call("getRoutingSpaceHandle", [&] { return privateRefs->fed.getRoutingSpaceHandle(text(theName)); });
}

char* RTIambassador::getRoutingSpaceName(const SpaceHandle theHandle) {
  return call("getRoutingSpaceName", [&] { return newText(privateRefs->fed.getRoutingSpaceName(theHandle)); });
}

DimensionHandle RTIambassador::getDimensionHandle(const char* theName, SpaceHandle whichSpace) {
  return call("getDimensionHandle",
              [&] { return privateRefs->fed.getRoutingSpaceDimensionHandle(whichSpace, text(theName)); });
}

char* RTIambassador::getDimensionName(DimensionHandle theHandle, SpaceHandle whichSpace) {
  // Dimensions are looked up within a routing space, so the same pair swap applies with the space
  // as the container.
  return call("getDimensionName",
              [&] { return newText(privateRefs->fed.getRoutingSpaceDimensionName(whichSpace, theHandle)); });
}

SpaceHandle RTIambassador::getAttributeRoutingSpaceHandle(AttributeHandle theHandle, ObjectClassHandle whichClass) {
  return call("getAttributeRoutingSpaceHandle",
              [&] { return privateRefs->fed.getAttributeRoutingSpaceHandle(whichClass, theHandle); });
}

ObjectClassHandle RTIambassador::getObjectClass(ObjectHandle theObject) {
  // The same core call that unassociateRegionForUpdates() uses to test whether an object is known.
  return call("getObjectClass", [&] { return privateRefs->fed.getKnownObjectClassHandle(theObject); });
}

SpaceHandle RTIambassador::getInteractionRoutingSpaceHandle(InteractionClassHandle theHandle) {
  return call("getInteractionRoutingSpaceHandle",
              [&] { return privateRefs->fed.getInteractionRoutingSpaceHandle(theHandle); });
}

TransportationHandle RTIambassador::getTransportationHandle(const char* theName) {
  return call("getTransportationHandle", [&] {
    std::string name = text(theName);
    // The comparison is exact, so "Reliable" ends in NameNotFound, as does a null name, which has
    // become an empty string.
    if (name == "reliable") return qv::kReliable;
    if (name == "best_effort") return qv::kBestEffort;
    throw NameNotFound(("no transportation named " + name).c_str());
  });
}

char* RTIambassador::getTransportationName(TransportationHandle theHandle) {
  return call("getTransportationName", [&] {
    // Returns a fresh copy even for a fixed name, so the caller can release it with delete[] like
    // the result of any other name look-up.
    if (theHandle == qv::kReliable) return newText("reliable");
    if (theHandle == qv::kBestEffort) return newText("best_effort");
    throw InvalidTransportationHandle("unknown transportation handle");
  });
}

OrderingHandle RTIambassador::getOrderingHandle(const char* theName) {
  return call("getOrderingHandle", [&] {
    std::string name = text(theName);
    // Answered from fixed names without asking the core, so it works before a join as well.
    if (name == "receive") return qv::kReceive;
    if (name == "timestamp") return qv::kTimestamp;
    throw NameNotFound(("no ordering named " + name).c_str());
  });
}

char* RTIambassador::getOrderingName(OrderingHandle theHandle) {
  return call("getOrderingName", [&] {
    // Accepts exactly the two handles that getOrderingHandle() can return.
    if (theHandle == qv::kReceive) return newText("receive");
    if (theHandle == qv::kTimestamp) return newText("timestamp");
    throw InvalidOrderingHandle("unknown ordering handle");
  });
}

namespace {
// Advisories other than attribute scope are not sent by the stand-in; the
// switches are accepted so federates that set them run unchanged.
void requireJoined(qvrti::Federate& fed) {
  if (!fed.joined()) throw FederateNotExecutionMember("not joined");
}
}  // namespace

void RTIambassador::enableClassRelevanceAdvisorySwitch() {
  // Although nothing is switched, the call still goes through service(), so the failure hook, the
  // callback test and the join test apply as for a service with an effect.
  service(*privateRefs, "enableClassRelevanceAdvisorySwitch", [&] { requireJoined(privateRefs->fed); });
}
void RTIambassador::disableClassRelevanceAdvisorySwitch() {
  service(*privateRefs, "disableClassRelevanceAdvisorySwitch", [&] { requireJoined(privateRefs->fed); });
}
void RTIambassador::enableAttributeRelevanceAdvisorySwitch() {
  service(*privateRefs, "enableAttributeRelevanceAdvisorySwitch", [&] { requireJoined(privateRefs->fed); });
}
void RTIambassador::disableAttributeRelevanceAdvisorySwitch() {
  service(*privateRefs, "disableAttributeRelevanceAdvisorySwitch", [&] { requireJoined(privateRefs->fed); });
}
void RTIambassador::enableAttributeScopeAdvisorySwitch() {
  // This switch does reach the core, which reports scope changes through attributesInScope and
  // attributesOutOfScope above.
  service(*privateRefs, "enableAttributeScopeAdvisorySwitch", [&] { privateRefs->fed.enableAttributeScopeAdvisorySwitch(); });
}
void RTIambassador::disableAttributeScopeAdvisorySwitch() {
  service(*privateRefs, "disableAttributeScopeAdvisorySwitch", [&] { privateRefs->fed.disableAttributeScopeAdvisorySwitch(); });
}
void RTIambassador::enableInteractionRelevanceAdvisorySwitch() {
  service(*privateRefs, "enableInteractionRelevanceAdvisorySwitch", [&] { requireJoined(privateRefs->fed); });
}
void RTIambassador::disableInteractionRelevanceAdvisorySwitch() {
  service(*privateRefs, "disableInteractionRelevanceAdvisorySwitch", [&] { requireJoined(privateRefs->fed); });
}

// A lost connection surfaces as an exception from the tick that delivered
// it, and from every tick after.
Boolean RTIambassador::tick() {
  return service(*privateRefs, "tick", [&] {
    // Checked before evoking, so no further callbacks are delivered once the loss has been
    // reported.
    if (privateRefs->lost) throw RTIinternalError(privateRefs->lostReason.c_str());
    // Runs the federate's callbacks on this thread. During them service() refuses further calls,
    // including a nested tick().
    bool more = privateRefs->fed.evokePending();
    // The flag may have been set by connectionLost() during the line above. Without this second
    // test the loss would show only at the next tick.
    if (privateRefs->lost) throw RTIinternalError(privateRefs->lostReason.c_str());
    // RTI_TRUE tells the federate that more callbacks are pending, so it can tick again at once.
    return more ? RTI_TRUE : RTI_FALSE;
  });
}

Boolean RTIambassador::tick(TickTime minimum, TickTime maximum) {
  return service(*privateRefs, "tick", [&] {
    if (privateRefs->lost) throw RTIinternalError(privateRefs->lostReason.c_str());
    // Differs from the plain tick only in this call, which gets both time limits unchanged; the
    // two loss checks around it serve the same purpose.
    bool more = privateRefs->fed.evokeMultipleCallbacks(minimum, maximum);
    if (privateRefs->lost) throw RTIinternalError(privateRefs->lostReason.c_str());
    return more ? RTI_TRUE : RTI_FALSE;
  });
}

RegionToken RTIambassador::getRegionToken(Region* theRegion) {
  return call("getRegionToken", [&] {
    if (!theRegion) throw RegionNotKnown("null region");
    // The token is the core's region handle itself, so it stays valid only as long as the region
    // does. A received region is rejected by own() and gets no token.
    return static_cast<RegionToken>(privateRefs->own(*theRegion)->handle());
  });
}

Region* RTIambassador::getRegion(RegionToken theToken) {
  return call("getRegion", [&]() -> Region* {
    // Reverses getRegionToken(): a region with handle 5 gives token 5, which finds the same object
    // again. Only this ambassador's own regions are searched, so a token for another federate's
    // region ends in RegionNotKnown.
    auto it = privateRefs->regions.find(theToken);
    if (it == privateRefs->regions.end()) throw RegionNotKnown("no region with this token");
    // Returns the stored pointer, not a copy. Ownership stays with the ambassador, and
    // deleteRegion() invalidates each pointer obtained this way.
    return it->second;
  });
}

}  // namespace RTI
