// The IEEE 1516 RTI ambassador over the stand-in RTI's federate core:
// converts types and exceptions, and turns the core's callbacks into the
// federate ambassador's. One source for the 2000, 2010 and 2025 APIs,
// compiled once per flavour into its namespace (QV_RTI_API_NS), with
// QV_RTI_FLAVOUR naming the standard's year; what differs between the
// flavours stands behind it.
#include "handleFriends.h"

#include "facadeSupport.h"

#include <qvrti/federate.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QV_RTI_API_NS {

namespace {

#if QV_RTI_FLAVOUR == 2025
using InconsistentFdd = InconsistentFOM;
using ErrorReadingFdd = ErrorReadingFOM;
using CouldNotOpenFdd = CouldNotOpenFOM;
constexpr qvrti::FomFlavour kFomFlavour = qvrti::FomFlavour::Ieee1516_2025;
#elif QV_RTI_FLAVOUR == 2010
using InconsistentFdd = InconsistentFDD;
using ErrorReadingFdd = ErrorReadingFDD;
using CouldNotOpenFdd = CouldNotOpenFDD;
constexpr qvrti::FomFlavour kFomFlavour = qvrti::FomFlavour::Ieee1516_2010;
#else
using InconsistentFdd = ErrorReadingFDD;
using ErrorReadingFdd = ErrorReadingFDD;
using CouldNotOpenFdd = CouldNotOpenFDD;
using InvalidRangeBound = InvalidRangeBounds;
constexpr qvrti::FomFlavour kFomFlavour = qvrti::FomFlavour::Ieee1516_2000;
#endif
// 2000 publishes and subscribes attribute sets whole (a call replaces the
// class's set); later flavours add to it.
constexpr bool kWholeSets = QV_RTI_FLAVOUR == 2000;

using qvrti::facade::fromUtf8;
using qvrti::facade::toUtf8;

template <class H>
struct FriendOf;
#define FRIEND_OF(H)          \
  template <>                 \
  struct FriendOf<H> {        \
    using type = H##Friend;   \
  };
FRIEND_OF(FederateHandle)
FRIEND_OF(ObjectClassHandle)
FRIEND_OF(InteractionClassHandle)
FRIEND_OF(ObjectInstanceHandle)
FRIEND_OF(AttributeHandle)
FRIEND_OF(ParameterHandle)
FRIEND_OF(DimensionHandle)
FRIEND_OF(MessageRetractionHandle)
FRIEND_OF(RegionHandle)
#if QV_RTI_FLAVOUR == 2025
FRIEND_OF(TransportationTypeHandle)
#endif

template <class H>
H make(unsigned long long v) {
  return FriendOf<H>::type::create(v);
}

// A number the core never gave out reads as the invalid handle.
template <class H>
qvrti::Handle core(H const& h) {
  unsigned long long v = FriendOf<H>::type::value(h);
  return v > 0xffffffffull ? qvrti::kInvalidHandle : static_cast<qvrti::Handle>(v);
}

[[noreturn]] void throwAs(const qvrti::RtiError& e) {
  std::wstring m = fromUtf8(e.what());
  using K = qvrti::ErrorKind;
  switch (e.kind()) {
#if QV_RTI_FLAVOUR != 2000
    case K::NotConnected: throw NotConnected(m);
    case K::ConnectionFailed: throw ConnectionFailed(m);
    case K::CallNotAllowedFromWithinCallback: throw CallNotAllowedFromWithinCallback(m);
    case K::FederateNameAlreadyInUse: throw FederateNameAlreadyInUse(m);
    case K::InvalidFederateHandle: throw InvalidFederateHandle(m);
#else
    case K::FederateNameAlreadyInUse: throw FederateAlreadyExecutionMember(m);
#endif
    case K::FederationExecutionAlreadyExists: throw FederationExecutionAlreadyExists(m);
    case K::FederationExecutionDoesNotExist: throw FederationExecutionDoesNotExist(m);
    case K::FederatesCurrentlyJoined: throw FederatesCurrentlyJoined(m);
    case K::FederateAlreadyExecutionMember: throw FederateAlreadyExecutionMember(m);
    case K::FederateNotExecutionMember: throw FederateNotExecutionMember(m);
    case K::InconsistentFom: throw InconsistentFdd(m);
    case K::NameNotFound: throw NameNotFound(m);
    case K::InvalidObjectClassHandle: throw InvalidObjectClassHandle(m);
    case K::InvalidAttributeHandle: throw InvalidAttributeHandle(m);
    case K::InvalidInteractionClassHandle: throw InvalidInteractionClassHandle(m);
    case K::InvalidParameterHandle: throw InvalidParameterHandle(m);
    case K::InvalidDimensionHandle: throw InvalidDimensionHandle(m);
    case K::ObjectClassNotDefined: throw ObjectClassNotDefined(m);
    case K::AttributeNotDefined: throw AttributeNotDefined(m);
    case K::InteractionClassNotDefined: throw InteractionClassNotDefined(m);
    case K::InteractionParameterNotDefined: throw InteractionParameterNotDefined(m);
    case K::ObjectClassNotPublished: throw ObjectClassNotPublished(m);
    case K::AttributeNotPublished: throw AttributeNotPublished(m);
    case K::InteractionClassNotPublished: throw InteractionClassNotPublished(m);
    case K::ObjectInstanceNotKnown: throw ObjectInstanceNotKnown(m);
    case K::AttributeNotOwned: throw AttributeNotOwned(m);
    case K::DeletePrivilegeNotHeld: throw DeletePrivilegeNotHeld(m);
    case K::ObjectInstanceNameInUse: throw ObjectInstanceNameInUse(m);
    case K::ObjectInstanceNameNotReserved: throw ObjectInstanceNameNotReserved(m);
    case K::IllegalName: throw IllegalName(m);
    case K::InvalidRegion:
    case K::InvalidExtent: throw InvalidRegion(m);
    case K::RegionNotCreatedByThisFederate: throw RegionNotCreatedByThisFederate(m);
    case K::RegionDoesNotContainSpecifiedDimension: throw RegionDoesNotContainSpecifiedDimension(m);
    case K::InvalidRangeBound: throw InvalidRangeBound(m);
    case K::InvalidRegionContext: throw InvalidRegionContext(m);
    case K::RegionInUseForUpdateOrSubscription: throw RegionInUseForUpdateOrSubscription(m);
    default: throw RTIinternalError(m);
  }
}

// Every service: the failure hook first, then the core call with its errors
// turned into this API's exceptions.
template <class F>
auto call(const char* service, F&& f) -> decltype(f()) {
  if (qvrti::failureInjected(service)) throw RTIinternalError(L"failure injected into " + fromUtf8(service));
  try {
    return f();
  } catch (const Exception&) {
    throw;
  } catch (const qvrti::RtiError& e) {
    throwAs(e);
  } catch (const qvrti::FomError& e) {
    if (e.line() > 0) throw ErrorReadingFdd(fromUtf8(e.what()));
    throw CouldNotOpenFdd(fromUtf8(e.what()));
  } catch (const std::exception& e) {
    throw RTIinternalError(fromUtf8(e.what()));
  }
}

qvrti::Bytes bytes(VariableLengthData const& v) {
  return v.data() ? qvrti::Bytes(static_cast<const char*>(v.data()), v.size()) : qvrti::Bytes();
}

VariableLengthData data(const qvrti::Bytes& b) { return VariableLengthData(b.data(), b.size()); }

qvrti::AttributeSet toCore(AttributeHandleSet const& set) {
  qvrti::AttributeSet out;
  for (auto const& h : set) out.push_back(core(h));
  return out;  // std::set order is handle order
}

AttributeHandleSet toAttributeSet(const qvrti::AttributeSet& set) {
  AttributeHandleSet out;
  for (auto h : set) out.insert(make<AttributeHandle>(h));
  return out;
}

qvrti::RegionSet toCore(RegionHandleSet const& set) {
  qvrti::RegionSet out;
  for (auto const& h : set) out.push_back(core(h));
  return out;
}

std::vector<qvrti::AttributeRegions> toCore(AttributeHandleSetRegionHandleSetPairVector const& pairs) {
  std::vector<qvrti::AttributeRegions> out;
  for (auto const& p : pairs) {
    qvrti::AttributeRegions set;
    set.attributes = toCore(p.first);
    set.regions = toCore(p.second);
    out.push_back(set);
  }
  return out;
}

qvrti::AttributeValues toCore(AttributeHandleValueMap const& values) {
  qvrti::AttributeValues out;
  for (auto const& v : values) out.emplace_back(core(v.first), bytes(v.second));
  return out;
}

qvrti::ParameterValues toCore(ParameterHandleValueMap const& values) {
  qvrti::ParameterValues out;
  for (auto const& v : values) out.emplace_back(core(v.first), bytes(v.second));
  return out;
}

std::vector<qvrti::DimensionHandle> toCore(DimensionHandleSet const& set) {
  std::vector<qvrti::DimensionHandle> out;
  for (auto const& h : set) out.push_back(core(h));
  return out;
}

DimensionHandleSet toDimensionSet(const std::vector<qvrti::DimensionHandle>& dims) {
  DimensionHandleSet out;
  for (auto d : dims) out.insert(make<DimensionHandle>(d));
  return out;
}

RegionHandleSet regionsOf(const std::vector<qvrti::RegionInfo>& infos) {
  RegionHandleSet out;
  for (auto const& r : infos) out.insert(make<RegionHandle>(r.handle));
  return out;
}

OrderType order(qvrti::Order o) { return o == qvrti::Order::TimeStamp ? TIMESTAMP : RECEIVE; }

#if QV_RTI_FLAVOUR == 2025
// Transportation type handles as getTransportationTypeHandle gives them.
const unsigned long long kReliable = 1;
const unsigned long long kBestEffort = 2;

TransportationTypeHandle transport(qvrti::Transportation t) {
  return make<TransportationTypeHandle>(t == qvrti::Transportation::BestEffort ? kBestEffort : kReliable);
}
#else
TransportationType transport(qvrti::Transportation t) {
  return t == qvrti::Transportation::BestEffort ? BEST_EFFORT : RELIABLE;
}
#endif

qvrti::Bytes encodeTime(LogicalTime const& t) { return bytes(t.encode()); }

#if QV_RTI_FLAVOUR == 2000
using Retraction = MessageRetractionReturn;
Retraction retraction(std::uint64_t serial) {
  return MessageRetractionReturn(serial != 0, make<MessageRetractionHandle>(serial));
}
using RegionArg = RegionHandle;
using ServiceGroupArg = ServiceGroupIndicator;
#define QV_UPDATE_RATE_PARAM
#else
using Retraction = MessageRetractionHandle;
Retraction retraction(std::uint64_t serial) { return make<MessageRetractionHandle>(serial); }
using RegionArg = RegionHandle const&;
using ServiceGroupArg = ServiceGroup;
#define QV_UPDATE_RATE_PARAM , std::wstring const&
#endif

class RTIambassadorImpl;

// The core's callbacks, passed on to the federate ambassador.
class Callbacks : public qvrti::FederateCallbacks {
public:
  explicit Callbacks(RTIambassadorImpl& amb) : amb_(amb) {}
  void objectInstanceNameReservationSucceeded(const std::string& name) override;
  void objectInstanceNameReservationFailed(const std::string& name) override;
  void discoverObjectInstance(qvrti::ObjectInstanceHandle object, qvrti::ObjectClassHandle knownClass,
                              const std::string& name, qvrti::FederateHandle producer) override;
  void reflectAttributeValues(const qvrti::Reflection& r) override;
  void receiveInteraction(const qvrti::ReceivedInteraction& r) override;
  void removeObjectInstance(const qvrti::Removal& r) override;
  void provideAttributeValueUpdate(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes,
                                   const qvrti::Bytes& tag) override;
  void attributesInScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes) override;
  void attributesOutOfScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes) override;
  void connectionLost(const std::string& reason) override;

private:
  RTIambassadorImpl& amb_;
};

class RTIambassadorImpl : public RTIambassador {
public:
#if QV_RTI_FLAVOUR == 2000
  RTIambassadorImpl() : fed_(new qvrti::Federate(kFomFlavour)), callbacks_(*this) {}
#else
  RTIambassadorImpl() : callbacks_(*this) {}
#endif

  FederateAmbassador* fedAmb = nullptr;
  std::unique_ptr<LogicalTimeFactory> timeFactory;

  // The core federate exists from connect to disconnect (2000: for the
  // ambassador's life); a lost connection ends the connection as a
  // disconnect does.
  bool lost = false;
  std::wstring lostReason;
  qvrti::Federate& fed() const {
#if QV_RTI_FLAVOUR != 2000
    if (!fed_ || lost) throw NotConnected(L"not connected");
#endif
    return *fed_;
  }

  // 2000 has no connectionLost callback: a lost connection surfaces as an
  // exception from the evoke that delivered it, and from every evoke after.
  void reportLost() const {
#if QV_RTI_FLAVOUR == 2000
    if (lost) throw RTIinternalError(lostReason);
#endif
  }

  // A received time stamp as this federation's logical time; null when it
  // cannot be read (the message is then delivered without it).
  std::unique_ptr<LogicalTime> decodeTime(const qvrti::Bytes& encoded) {
    if (!timeFactory) return nullptr;
    try {
#if QV_RTI_FLAVOUR == 2000
      std::unique_ptr<LogicalTime> t = timeFactory->makeLogicalTime();
      if (t) t->decode(data(encoded));
      return t;
#else
      return timeFactory->decodeLogicalTime(data(encoded));
#endif
    } catch (...) {
      return nullptr;
    }
  }

  // ---- federation management
#if QV_RTI_FLAVOUR == 2025
  ConfigurationResult connect(FederateAmbassador& federateAmbassador, CallbackModel theCallbackModel,
                              RtiConfiguration const& configuration, Credentials const&) override {
    return call("connect", [&] {
      connectTo(federateAmbassador, theCallbackModel);
      return ConfigurationResult(false, false,
                                 configuration.additionalSettings().empty() ? SETTINGS_APPLIED : SETTINGS_IGNORED,
                                 L"");
    });
  }
#elif QV_RTI_FLAVOUR == 2010
  void connect(FederateAmbassador& federateAmbassador, CallbackModel theCallbackModel,
               std::wstring const&) override {
    call("connect", [&] { connectTo(federateAmbassador, theCallbackModel); });
  }
#endif

#if QV_RTI_FLAVOUR != 2000
  void connectTo(FederateAmbassador& federateAmbassador, CallbackModel theCallbackModel) {
    if (fed_ && !lost) throw AlreadyConnected(L"already connected");
    if (theCallbackModel != HLA_EVOKED)
      throw UnsupportedCallbackModel(L"callbacks are delivered only inside evokeCallback / evokeMultipleCallbacks");
    fed_.reset();
    lost = false;
    fed_.reset(new qvrti::Federate(kFomFlavour));
    fedAmb = &federateAmbassador;
  }

  void disconnect() override {
    call("disconnect", [&] {
      if (fed_ && !lost && fed_->joined()) throw FederateIsExecutionMember(L"resign first");
      fed_.reset();
      lost = false;
    });
  }

  void createFederationExecution(std::wstring const& federationExecutionName, std::wstring const& fomModule,
                                 std::wstring const& logicalTimeImplementationName) override {
    createFederationExecution(federationExecutionName, std::vector<std::wstring>{fomModule},
                              logicalTimeImplementationName);
  }

  void createFederationExecution(std::wstring const& federationExecutionName,
                                 std::vector<std::wstring> const& fomModules,
                                 std::wstring const& logicalTimeImplementationName) override {
    create(federationExecutionName, fomModules, logicalTimeImplementationName);
  }
#else
  void createFederationExecution(std::wstring const& federationExecutionName,
                                 std::wstring const& fullPathNameToTheFDDfile) override {
    create(federationExecutionName, {fullPathNameToTheFDDfile}, std::wstring());
  }
#endif

  void create(std::wstring const& federationExecutionName, std::vector<std::wstring> const& fomModules,
              std::wstring const& logicalTimeImplementationName) {
    call("createFederationExecution", [&] {
#if QV_RTI_FLAVOUR != 2000
      if (!LogicalTimeFactoryFactory::makeLogicalTimeFactory(logicalTimeImplementationName))
        throw CouldNotCreateLogicalTimeFactory(L"no logical time named " + logicalTimeImplementationName);
#endif
      std::vector<std::string> modules;
      for (auto const& m : fomModules) modules.push_back(toUtf8(m));
      fed().createFederationExecution(toUtf8(federationExecutionName), modules,
                                      toUtf8(logicalTimeImplementationName));
    });
  }

  void destroyFederationExecution(std::wstring const& federationExecutionName) override {
    call("destroyFederationExecution",
         [&] { fed().destroyFederationExecution(toUtf8(federationExecutionName)); });
  }

#if QV_RTI_FLAVOUR == 2000
  FederateHandle joinFederationExecution(std::wstring const& federateType,
                                         std::wstring const& federationExecutionName,
                                         FederateAmbassador& federateAmbassador,
                                         std::unique_ptr<LogicalTimeFactory> logicalTimeFactory,
                                         std::unique_ptr<LogicalTimeIntervalFactory>) override {
    return call("joinFederationExecution", [&] {
      if (fed().joined()) throw FederateAlreadyExecutionMember(L"already joined");
      fedAmb = &federateAmbassador;
      lost = false;
      FederateHandle h = join(std::string(), federateType, federationExecutionName, {});
      if (logicalTimeFactory) timeFactory = std::move(logicalTimeFactory);
      return h;
    });
  }
#else
  FederateHandle joinFederationExecution(std::wstring const& federateName, std::wstring const& federateType,
                                         std::wstring const& federationExecutionName,
                                         std::vector<std::wstring> const& additionalFomModules) override {
    return call("joinFederationExecution", [&] {
      if (federateName.empty()) throw RTIinternalError(L"empty federate name");
      return join(toUtf8(federateName), federateType, federationExecutionName, additionalFomModules);
    });
  }

  FederateHandle joinFederationExecution(std::wstring const& federateType,
                                         std::wstring const& federationExecutionName,
                                         std::vector<std::wstring> const& additionalFomModules) override {
    return call("joinFederationExecution",
                [&] { return join(std::string(), federateType, federationExecutionName, additionalFomModules); });
  }
#endif

  FederateHandle join(std::string const& name, std::wstring const& federateType,
                      std::wstring const& federationExecutionName,
                      std::vector<std::wstring> const& additionalFomModules) {
    qvrti::Federate& f = fed();
    if (f.joined()) throw FederateAlreadyExecutionMember(L"already joined");
    std::vector<std::string> modules;
    for (auto const& m : additionalFomModules) modules.push_back(toUtf8(m));
    FederateHandle h = make<FederateHandle>(f.joinFederationExecution(toUtf8(federationExecutionName), name,
                                                                      toUtf8(federateType), modules, callbacks_));
    // The federation's time, as its creator named it.
    timeFactory = LogicalTimeFactoryFactory::makeLogicalTimeFactory(fromUtf8(f.timeImplementation()));
    return h;
  }

  void resignFederationExecution(ResignAction resignAction) override {
    call("resignFederationExecution", [&] {
      bool del = resignAction == DELETE_OBJECTS || resignAction == DELETE_OBJECTS_THEN_DIVEST ||
                 resignAction == CANCEL_THEN_DELETE_THEN_DIVEST;
      fed().resignFederationExecution(del ? qvrti::ResignAction::DeleteObjects : qvrti::ResignAction::NoAction);
    });
  }

  // ---- declaration management
  void publishObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList) override {
    call("publishObjectClassAttributes",
         [&] { fed().publishObjectClassAttributes(core(theClass), toCore(attributeList), kWholeSets); });
  }
  void unpublishObjectClass(ObjectClassHandle theClass) override {
    call("unpublishObjectClass", [&] { fed().unpublishObjectClass(core(theClass)); });
  }
  void unpublishObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList) override {
    call("unpublishObjectClassAttributes",
         [&] { fed().unpublishObjectClassAttributes(core(theClass), toCore(attributeList)); });
  }
  void publishInteractionClass(InteractionClassHandle theInteraction) override {
    call("publishInteractionClass", [&] { fed().publishInteractionClass(core(theInteraction)); });
  }
  void unpublishInteractionClass(InteractionClassHandle theInteraction) override {
    call("unpublishInteractionClass", [&] { fed().unpublishInteractionClass(core(theInteraction)); });
  }
  void subscribeObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList,
                                      bool active QV_UPDATE_RATE_PARAM) override {
    call("subscribeObjectClassAttributes",
         [&] { fed().subscribeObjectClassAttributes(core(theClass), toCore(attributeList), kWholeSets, !active); });
  }
  void unsubscribeObjectClass(ObjectClassHandle theClass) override {
    call("unsubscribeObjectClass", [&] { fed().unsubscribeObjectClass(core(theClass)); });
  }
  void unsubscribeObjectClassAttributes(ObjectClassHandle theClass, AttributeHandleSet const& attributeList) override {
    call("unsubscribeObjectClassAttributes",
         [&] { fed().unsubscribeObjectClassAttributes(core(theClass), toCore(attributeList)); });
  }
  void subscribeInteractionClass(InteractionClassHandle theClass, bool active) override {
    call("subscribeInteractionClass", [&] { fed().subscribeInteractionClass(core(theClass), !active); });
  }
  void unsubscribeInteractionClass(InteractionClassHandle theClass) override {
    call("unsubscribeInteractionClass", [&] { fed().unsubscribeInteractionClass(core(theClass)); });
  }

  // ---- object management
  void reserveObjectInstanceName(std::wstring const& theObjectInstanceName) override {
    call("reserveObjectInstanceName", [&] { fed().reserveObjectInstanceName(toUtf8(theObjectInstanceName)); });
  }
#if QV_RTI_FLAVOUR != 2000
  void releaseObjectInstanceName(std::wstring const& theObjectInstanceName) override {
    call("releaseObjectInstanceName", [&] { fed().releaseObjectInstanceName(toUtf8(theObjectInstanceName)); });
  }
#endif
  ObjectInstanceHandle registerObjectInstance(ObjectClassHandle theClass) override {
    return call("registerObjectInstance",
                [&] { return make<ObjectInstanceHandle>(fed().registerObjectInstance(core(theClass))); });
  }
  ObjectInstanceHandle registerObjectInstance(ObjectClassHandle theClass,
                                              std::wstring const& theObjectInstanceName) override {
    return call("registerObjectInstance", [&] {
      return make<ObjectInstanceHandle>(
          fed().registerObjectInstance(core(theClass), toUtf8(theObjectInstanceName), true));
    });
  }
  void updateAttributeValues(ObjectInstanceHandle theObject, AttributeHandleValueMap const& theAttributeValues,
                             VariableLengthData const& theUserSuppliedTag) override {
    call("updateAttributeValues", [&] {
      fed().updateAttributeValues(core(theObject), toCore(theAttributeValues), bytes(theUserSuppliedTag));
    });
  }
  Retraction updateAttributeValues(ObjectInstanceHandle theObject,
                                                AttributeHandleValueMap const& theAttributeValues,
                                                VariableLengthData const& theUserSuppliedTag,
                                                LogicalTime const& theTime) override {
    return call("updateAttributeValues", [&] {
      qvrti::Bytes time = encodeTime(theTime);
      return retraction(
          fed().updateAttributeValues(core(theObject), toCore(theAttributeValues), bytes(theUserSuppliedTag), &time));
    });
  }
  void sendInteraction(InteractionClassHandle theInteraction, ParameterHandleValueMap const& theParameterValues,
                       VariableLengthData const& theUserSuppliedTag) override {
    call("sendInteraction", [&] {
      fed().sendInteraction(core(theInteraction), toCore(theParameterValues), bytes(theUserSuppliedTag));
    });
  }
  Retraction sendInteraction(InteractionClassHandle theInteraction,
                                          ParameterHandleValueMap const& theParameterValues,
                                          VariableLengthData const& theUserSuppliedTag,
                                          LogicalTime const& theTime) override {
    return call("sendInteraction", [&] {
      qvrti::Bytes time = encodeTime(theTime);
      return retraction(
          fed().sendInteraction(core(theInteraction), toCore(theParameterValues), bytes(theUserSuppliedTag), &time));
    });
  }
  void deleteObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& theUserSuppliedTag) override {
    call("deleteObjectInstance", [&] { fed().deleteObjectInstance(core(theObject), bytes(theUserSuppliedTag)); });
  }
  Retraction deleteObjectInstance(ObjectInstanceHandle theObject,
                                               VariableLengthData const& theUserSuppliedTag,
                                               LogicalTime const& theTime) override {
    return call("deleteObjectInstance", [&] {
      qvrti::Bytes time = encodeTime(theTime);
      return retraction(fed().deleteObjectInstance(core(theObject), bytes(theUserSuppliedTag), &time));
    });
  }
  void requestAttributeValueUpdate(ObjectInstanceHandle theObject, AttributeHandleSet const& theAttributes,
                                   VariableLengthData const& theUserSuppliedTag) override {
    call("requestAttributeValueUpdate", [&] {
      fed().requestAttributeValueUpdate(core(theObject), toCore(theAttributes), bytes(theUserSuppliedTag));
    });
  }
  void requestAttributeValueUpdate(ObjectClassHandle theClass, AttributeHandleSet const& theAttributes,
                                   VariableLengthData const& theUserSuppliedTag) override {
    call("requestAttributeValueUpdate", [&] {
      fed().requestClassAttributeValueUpdate(core(theClass), toCore(theAttributes), bytes(theUserSuppliedTag));
    });
  }

  // ---- time management
  void queryLogicalTime(LogicalTime& theTime) override {
    call("queryLogicalTime", [&] {
      if (!fed().joined()) throw FederateNotExecutionMember(L"not joined");
      theTime.setInitial();
    });
  }

  // ---- data distribution management
  RegionHandle createRegion(DimensionHandleSet const& theDimensions) override {
    return call("createRegion", [&] { return make<RegionHandle>(fed().createRegion(toCore(theDimensions))); });
  }
  void commitRegionModifications(RegionHandleSet const& theRegionHandleSet) override {
    call("commitRegionModifications", [&] { fed().commitRegionModifications(toCore(theRegionHandleSet)); });
  }
  void deleteRegion(RegionArg theRegion) override {
    call("deleteRegion", [&] { fed().deleteRegion(core(theRegion)); });
  }
  ObjectInstanceHandle registerObjectInstanceWithRegions(
      ObjectClassHandle theClass, AttributeHandleSetRegionHandleSetPairVector const& pairs) override {
    return call("registerObjectInstanceWithRegions", [&] {
      return make<ObjectInstanceHandle>(fed().registerObjectInstanceWithRegions(core(theClass), toCore(pairs)));
    });
  }
  ObjectInstanceHandle registerObjectInstanceWithRegions(ObjectClassHandle theClass,
                                                         AttributeHandleSetRegionHandleSetPairVector const& pairs,
                                                         std::wstring const& theObjectInstanceName) override {
    return call("registerObjectInstanceWithRegions", [&] {
      return make<ObjectInstanceHandle>(fed().registerObjectInstanceWithRegions(
          core(theClass), toCore(pairs), toUtf8(theObjectInstanceName), true));
    });
  }
  void associateRegionsForUpdates(ObjectInstanceHandle theObject,
                                  AttributeHandleSetRegionHandleSetPairVector const& pairs) override {
    call("associateRegionsForUpdates", [&] { fed().associateRegionsForUpdates(core(theObject), toCore(pairs)); });
  }
  void unassociateRegionsForUpdates(ObjectInstanceHandle theObject,
                                    AttributeHandleSetRegionHandleSetPairVector const& pairs) override {
    call("unassociateRegionsForUpdates",
         [&] { fed().unassociateRegionsForUpdates(core(theObject), toCore(pairs)); });
  }
  void subscribeObjectClassAttributesWithRegions(ObjectClassHandle theClass,
                                                 AttributeHandleSetRegionHandleSetPairVector const& pairs,
                                                 bool active QV_UPDATE_RATE_PARAM) override {
    call("subscribeObjectClassAttributesWithRegions",
         [&] { fed().subscribeObjectClassAttributesWithRegions(core(theClass), toCore(pairs), !active); });
  }
  void unsubscribeObjectClassAttributesWithRegions(ObjectClassHandle theClass,
                                                   AttributeHandleSetRegionHandleSetPairVector const& pairs) override {
    call("unsubscribeObjectClassAttributesWithRegions",
         [&] { fed().unsubscribeObjectClassAttributesWithRegions(core(theClass), toCore(pairs)); });
  }
  void subscribeInteractionClassWithRegions(InteractionClassHandle theClass, RegionHandleSet const& theRegionHandleSet,
                                            bool active) override {
    call("subscribeInteractionClassWithRegions", [&] {
      fed().subscribeInteractionClassWithRegions(core(theClass), toCore(theRegionHandleSet), !active);
    });
  }
  void unsubscribeInteractionClassWithRegions(InteractionClassHandle theClass,
                                              RegionHandleSet const& theRegionHandleSet) override {
    call("unsubscribeInteractionClassWithRegions",
         [&] { fed().unsubscribeInteractionClassWithRegions(core(theClass), toCore(theRegionHandleSet)); });
  }
  void sendInteractionWithRegions(InteractionClassHandle theInteraction,
                                  ParameterHandleValueMap const& theParameterValues,
                                  RegionHandleSet const& theRegionHandleSet,
                                  VariableLengthData const& theUserSuppliedTag) override {
    call("sendInteractionWithRegions", [&] {
      fed().sendInteraction(core(theInteraction), toCore(theParameterValues), bytes(theUserSuppliedTag), nullptr,
                           toCore(theRegionHandleSet));
    });
  }
  Retraction sendInteractionWithRegions(InteractionClassHandle theInteraction,
                                                     ParameterHandleValueMap const& theParameterValues,
                                                     RegionHandleSet const& theRegionHandleSet,
                                                     VariableLengthData const& theUserSuppliedTag,
                                                     LogicalTime const& theTime) override {
    return call("sendInteractionWithRegions", [&] {
      qvrti::Bytes time = encodeTime(theTime);
      return retraction(fed().sendInteraction(core(theInteraction), toCore(theParameterValues),
                                             bytes(theUserSuppliedTag), &time, toCore(theRegionHandleSet)));
    });
  }
  void requestAttributeValueUpdateWithRegions(ObjectClassHandle theClass,
                                              AttributeHandleSetRegionHandleSetPairVector const& theSet,
                                              VariableLengthData const& theUserSuppliedTag) override {
    call("requestAttributeValueUpdateWithRegions", [&] {
      fed().requestClassAttributeValueUpdateWithRegions(core(theClass), toCore(theSet), bytes(theUserSuppliedTag));
    });
  }

  // ---- support services
#if QV_RTI_FLAVOUR != 2000
  FederateHandle getFederateHandle(std::wstring const& theName) override {
    return call("getFederateHandle", [&] { return make<FederateHandle>(fed().getFederateHandle(toUtf8(theName))); });
  }
  std::wstring getFederateName(FederateHandle theHandle) override {
    return call("getFederateName", [&] { return fromUtf8(fed().getFederateName(core(theHandle))); });
  }
#endif
  ObjectClassHandle getObjectClassHandle(std::wstring const& theName) override {
    return call("getObjectClassHandle",
                [&] { return make<ObjectClassHandle>(fed().getObjectClassHandle(toUtf8(theName))); });
  }
  std::wstring getObjectClassName(ObjectClassHandle theHandle) override {
    return call("getObjectClassName", [&] { return fromUtf8(fed().getObjectClassName(core(theHandle))); });
  }
  AttributeHandle getAttributeHandle(ObjectClassHandle whichClass, std::wstring const& theAttributeName) override {
    return call("getAttributeHandle", [&] {
      return make<AttributeHandle>(fed().getAttributeHandle(core(whichClass), toUtf8(theAttributeName)));
    });
  }
  std::wstring getAttributeName(ObjectClassHandle whichClass, AttributeHandle theHandle) override {
    return call("getAttributeName",
                [&] { return fromUtf8(fed().getAttributeName(core(whichClass), core(theHandle))); });
  }
  InteractionClassHandle getInteractionClassHandle(std::wstring const& theName) override {
    return call("getInteractionClassHandle",
                [&] { return make<InteractionClassHandle>(fed().getInteractionClassHandle(toUtf8(theName))); });
  }
  std::wstring getInteractionClassName(InteractionClassHandle theHandle) override {
    return call("getInteractionClassName", [&] { return fromUtf8(fed().getInteractionClassName(core(theHandle))); });
  }
  ParameterHandle getParameterHandle(InteractionClassHandle whichClass, std::wstring const& theName) override {
    return call("getParameterHandle", [&] {
      return make<ParameterHandle>(fed().getParameterHandle(core(whichClass), toUtf8(theName)));
    });
  }
  std::wstring getParameterName(InteractionClassHandle whichClass, ParameterHandle theHandle) override {
    return call("getParameterName",
                [&] { return fromUtf8(fed().getParameterName(core(whichClass), core(theHandle))); });
  }
  ObjectInstanceHandle getObjectInstanceHandle(std::wstring const& theName) override {
    return call("getObjectInstanceHandle",
                [&] { return make<ObjectInstanceHandle>(fed().getObjectInstanceHandle(toUtf8(theName))); });
  }
  std::wstring getObjectInstanceName(ObjectInstanceHandle theHandle) override {
    return call("getObjectInstanceName", [&] { return fromUtf8(fed().getObjectInstanceName(core(theHandle))); });
  }
  DimensionHandle getDimensionHandle(std::wstring const& theName) override {
    return call("getDimensionHandle",
                [&] { return make<DimensionHandle>(fed().getDimensionHandle(toUtf8(theName))); });
  }
  std::wstring getDimensionName(DimensionHandle theHandle) override {
    return call("getDimensionName", [&] { return fromUtf8(fed().getDimensionName(core(theHandle))); });
  }
  unsigned long getDimensionUpperBound(DimensionHandle theHandle) override {
    return call("getDimensionUpperBound",
                [&] { return static_cast<unsigned long>(fed().getDimensionUpperBound(core(theHandle))); });
  }
  DimensionHandleSet getAvailableDimensionsForClassAttribute(ObjectClassHandle theClass,
                                                             AttributeHandle theHandle) override {
    return call("getAvailableDimensionsForClassAttribute", [&] {
      return toDimensionSet(fed().getAvailableDimensionsForClassAttribute(core(theClass), core(theHandle)));
    });
  }
  ObjectClassHandle getKnownObjectClassHandle(ObjectInstanceHandle theObject) override {
    return call("getKnownObjectClassHandle",
                [&] { return make<ObjectClassHandle>(fed().getKnownObjectClassHandle(core(theObject))); });
  }
  DimensionHandleSet getAvailableDimensionsForInteractionClass(InteractionClassHandle theClass) override {
    return call("getAvailableDimensionsForInteractionClass",
                [&] { return toDimensionSet(fed().getAvailableDimensionsForInteractionClass(core(theClass))); });
  }
#if QV_RTI_FLAVOUR == 2025
  TransportationTypeHandle getTransportationTypeHandle(std::wstring const& transportationTypeName) override {
    return call("getTransportationTypeHandle", [&] {
      if (transportationTypeName == L"HLAreliable") return make<TransportationTypeHandle>(kReliable);
      if (transportationTypeName == L"HLAbestEffort") return make<TransportationTypeHandle>(kBestEffort);
      throw InvalidTransportationName(transportationTypeName);
    });
  }
  std::wstring getTransportationTypeName(TransportationTypeHandle transportationTypeHandle) override {
    return call("getTransportationTypeName", [&] {
      unsigned long long v = TransportationTypeHandleFriend::value(transportationTypeHandle);
      if (v == kReliable) return std::wstring(L"HLAreliable");
      if (v == kBestEffort) return std::wstring(L"HLAbestEffort");
      throw InvalidTransportationTypeHandle(L"unknown transportation type handle");
    });
  }
#else
  TransportationType getTransportationType(std::wstring const& transportationName) override {
    return call("getTransportationType", [&] {
      if (transportationName == L"HLAreliable") return RELIABLE;
      if (transportationName == L"HLAbestEffort") return BEST_EFFORT;
      throw InvalidTransportationName(transportationName);
    });
  }
  std::wstring getTransportationName(TransportationType transportationType) override {
    return call("getTransportationName", [&] {
      if (transportationType == RELIABLE) return std::wstring(L"HLAreliable");
      if (transportationType == BEST_EFFORT) return std::wstring(L"HLAbestEffort");
      throw InvalidTransportationType(L"unknown transportation type");
    });
  }
#endif
  OrderType getOrderType(std::wstring const& orderName) override {
    return call("getOrderType", [&] {
      if (orderName == L"Receive") return RECEIVE;
      if (orderName == L"TimeStamp") return TIMESTAMP;
      throw InvalidOrderName(orderName);
    });
  }
  std::wstring getOrderName(OrderType orderType) override {
    return call("getOrderName", [&] {
      if (orderType == RECEIVE) return std::wstring(L"Receive");
      if (orderType == TIMESTAMP) return std::wstring(L"TimeStamp");
      throw InvalidOrderType(L"unknown order type");
    });
  }

  // Advisories other than attribute scope are not sent by the stand-in; the
  // switches are accepted so federates that set them run unchanged.
  void requireJoined() {
    if (!fed().joined()) throw FederateNotExecutionMember(L"not joined");
  }
  void enableObjectClassRelevanceAdvisorySwitch() override {
    call("enableObjectClassRelevanceAdvisorySwitch", [&] { requireJoined(); });
  }
  void disableObjectClassRelevanceAdvisorySwitch() override {
    call("disableObjectClassRelevanceAdvisorySwitch", [&] { requireJoined(); });
  }
  void enableAttributeRelevanceAdvisorySwitch() override {
    call("enableAttributeRelevanceAdvisorySwitch", [&] { requireJoined(); });
  }
  void disableAttributeRelevanceAdvisorySwitch() override {
    call("disableAttributeRelevanceAdvisorySwitch", [&] { requireJoined(); });
  }
  void enableAttributeScopeAdvisorySwitch() override {
    call("enableAttributeScopeAdvisorySwitch", [&] { fed().enableAttributeScopeAdvisorySwitch(); });
  }
  void disableAttributeScopeAdvisorySwitch() override {
    call("disableAttributeScopeAdvisorySwitch", [&] { fed().disableAttributeScopeAdvisorySwitch(); });
  }
  void enableInteractionRelevanceAdvisorySwitch() override {
    call("enableInteractionRelevanceAdvisorySwitch", [&] { requireJoined(); });
  }
  void disableInteractionRelevanceAdvisorySwitch() override {
    call("disableInteractionRelevanceAdvisorySwitch", [&] { requireJoined(); });
  }

  DimensionHandleSet getDimensionHandleSet(RegionHandle theRegionHandle) override {
    return call("getDimensionHandleSet", [&] { return toDimensionSet(fed().getDimensionHandleSet(core(theRegionHandle))); });
  }
  RangeBounds getRangeBounds(RegionHandle theRegionHandle, DimensionHandle theDimensionHandle) override {
    return call("getRangeBounds", [&] {
      qvrti::Range r = fed().getRangeBounds(core(theRegionHandle), core(theDimensionHandle));
      return RangeBounds(static_cast<unsigned long>(r.lower), static_cast<unsigned long>(r.upper));
    });
  }
  void setRangeBounds(RegionHandle theRegionHandle, DimensionHandle theDimensionHandle,
                      RangeBounds const& theRangeBounds) override {
    call("setRangeBounds", [&] {
      qvrti::Range r;
      r.lower = theRangeBounds.getLowerBound();
      r.upper = theRangeBounds.getUpperBound();
      fed().setRangeBounds(core(theRegionHandle), core(theDimensionHandle), r);
    });
  }
  unsigned long normalizeFederateHandle(FederateHandle theFederateHandle) override {
    return call("normalizeFederateHandle", [&] { return static_cast<unsigned long>(core(theFederateHandle)); });
  }
  unsigned long normalizeServiceGroup(ServiceGroupArg theServiceGroup) override {
    return call("normalizeServiceGroup", [&] { return static_cast<unsigned long>(theServiceGroup); });
  }

  bool evokeCallback(double approximateMinimumTimeInSeconds) override {
    return call("evokeCallback", [&] {
      reportLost();
      if (!callbacksEnabled_) return false;
      bool more = fed().evokeCallback(approximateMinimumTimeInSeconds);
      reportLost();
      return more;
    });
  }
  bool evokeMultipleCallbacks(double approximateMinimumTimeInSeconds,
                              double approximateMaximumTimeInSeconds) override {
    return call("evokeMultipleCallbacks", [&] {
      reportLost();
      if (!callbacksEnabled_) return false;
      bool more = fed().evokeMultipleCallbacks(approximateMinimumTimeInSeconds, approximateMaximumTimeInSeconds);
      reportLost();
      return more;
    });
  }
  void enableCallbacks() override {
    call("enableCallbacks", [&] { callbacksEnabled_ = true; });
  }
  void disableCallbacks() override {
    call("disableCallbacks", [&] { callbacksEnabled_ = false; });
  }

#if QV_RTI_FLAVOUR != 2000
  std::unique_ptr<LogicalTimeFactory> getTimeFactory() const override {
    return call("getTimeFactory", [&] {
      if (!fed().joined()) throw FederateNotExecutionMember(L"not joined");
      return LogicalTimeFactoryFactory::makeLogicalTimeFactory(fromUtf8(fed().timeImplementation()));
    });
  }
#endif

  FederateHandle decodeFederateHandle(VariableLengthData const& v) const override {
    return call("decodeFederateHandle", [&] { return FederateHandleFriend::decode(v); });
  }
  ObjectClassHandle decodeObjectClassHandle(VariableLengthData const& v) const override {
    return call("decodeObjectClassHandle", [&] { return ObjectClassHandleFriend::decode(v); });
  }
  InteractionClassHandle decodeInteractionClassHandle(VariableLengthData const& v) const override {
    return call("decodeInteractionClassHandle", [&] { return InteractionClassHandleFriend::decode(v); });
  }
  ObjectInstanceHandle decodeObjectInstanceHandle(VariableLengthData const& v) const override {
    return call("decodeObjectInstanceHandle", [&] { return ObjectInstanceHandleFriend::decode(v); });
  }
  AttributeHandle decodeAttributeHandle(VariableLengthData const& v) const override {
    return call("decodeAttributeHandle", [&] { return AttributeHandleFriend::decode(v); });
  }
  ParameterHandle decodeParameterHandle(VariableLengthData const& v) const override {
    return call("decodeParameterHandle", [&] { return ParameterHandleFriend::decode(v); });
  }
  DimensionHandle decodeDimensionHandle(VariableLengthData const& v) const override {
    return call("decodeDimensionHandle", [&] { return DimensionHandleFriend::decode(v); });
  }
  MessageRetractionHandle decodeMessageRetractionHandle(VariableLengthData const& v) const override {
    return call("decodeMessageRetractionHandle", [&] { return MessageRetractionHandleFriend::decode(v); });
  }
  RegionHandle decodeRegionHandle(VariableLengthData const& v) const override {
    return call("decodeRegionHandle", [&] { return RegionHandleFriend::decode(v); });
  }
#if QV_RTI_FLAVOUR == 2025
  TransportationTypeHandle decodeTransportationTypeHandle(VariableLengthData const& v) const override {
    return call("decodeTransportationTypeHandle", [&] { return TransportationTypeHandleFriend::decode(v); });
  }
#endif

private:
  std::unique_ptr<qvrti::Federate> fed_;
  Callbacks callbacks_;
  bool callbacksEnabled_ = true;
};

// ---- callbacks

void Callbacks::objectInstanceNameReservationSucceeded(const std::string& name) {
  if (amb_.fedAmb) amb_.fedAmb->objectInstanceNameReservationSucceeded(fromUtf8(name));
}

void Callbacks::objectInstanceNameReservationFailed(const std::string& name) {
  if (amb_.fedAmb) amb_.fedAmb->objectInstanceNameReservationFailed(fromUtf8(name));
}

void Callbacks::discoverObjectInstance(qvrti::ObjectInstanceHandle object, qvrti::ObjectClassHandle knownClass,
                                       const std::string& name, qvrti::FederateHandle producer) {
  if (!amb_.fedAmb) return;
#if QV_RTI_FLAVOUR == 2025
  amb_.fedAmb->discoverObjectInstance(make<ObjectInstanceHandle>(object), make<ObjectClassHandle>(knownClass),
                                      fromUtf8(name), make<FederateHandle>(producer));
#else
  (void)producer;
  amb_.fedAmb->discoverObjectInstance(make<ObjectInstanceHandle>(object), make<ObjectClassHandle>(knownClass),
                                      fromUtf8(name));
#endif
}

// The supplemental information the 2010 flavour passes along.
#if QV_RTI_FLAVOUR == 2010
template <class Info>
Info supplemental(qvrti::FederateHandle producer, const std::vector<qvrti::RegionInfo>* sentRegions) {
  Info info;
  if (producer != qvrti::kInvalidHandle) {
    info.hasProducingFederate = true;
    info.producingFederate = make<FederateHandle>(producer);
  }
  if (sentRegions && !sentRegions->empty()) {
    info.hasSentRegions = true;
    info.sentRegions = regionsOf(*sentRegions);
  }
  return info;
}

template <>
SupplementalRemoveInfo supplemental(qvrti::FederateHandle producer, const std::vector<qvrti::RegionInfo>*) {
  SupplementalRemoveInfo info;
  if (producer != qvrti::kInvalidHandle) {
    info.hasProducingFederate = true;
    info.producingFederate = make<FederateHandle>(producer);
  }
  return info;
}
#endif

void Callbacks::reflectAttributeValues(const qvrti::Reflection& r) {
  FederateAmbassador* fa = amb_.fedAmb;
  if (!fa) return;
  AttributeHandleValueMap values;
  for (auto const& v : r.values) values[make<AttributeHandle>(v.first)] = data(v.second);
  ObjectInstanceHandle object = make<ObjectInstanceHandle>(r.object);
  VariableLengthData tag = data(r.tag);
  std::unique_ptr<LogicalTime> time = r.hasTime ? amb_.decodeTime(r.time) : nullptr;
#if QV_RTI_FLAVOUR == 2025
  RegionHandleSet regions = regionsOf(r.sentRegions);
  const RegionHandleSet* sent = r.sentRegions.empty() ? nullptr : &regions;
  FederateHandle producer = make<FederateHandle>(r.producer);
  if (time)
    fa->reflectAttributeValues(object, values, tag, transport(r.transportation), producer, sent, *time,
                               order(r.sentOrder), order(r.receivedOrder), nullptr);
  else
    fa->reflectAttributeValues(object, values, tag, transport(r.transportation), producer, sent);
#elif QV_RTI_FLAVOUR == 2010
  SupplementalReflectInfo info = supplemental<SupplementalReflectInfo>(r.producer, &r.sentRegions);
  if (time)
    fa->reflectAttributeValues(object, values, tag, order(r.sentOrder), transport(r.transportation), *time,
                               order(r.receivedOrder), info);
  else
    fa->reflectAttributeValues(object, values, tag, order(r.sentOrder), transport(r.transportation), info);
#else
  RegionHandleSet regions = regionsOf(r.sentRegions);
  if (time) {
    if (regions.empty())
      fa->reflectAttributeValues(object, values, tag, order(r.sentOrder), transport(r.transportation), *time,
                                 order(r.receivedOrder));
    else
      fa->reflectAttributeValues(object, values, tag, order(r.sentOrder), transport(r.transportation), *time,
                                 order(r.receivedOrder), regions);
  } else if (regions.empty()) {
    fa->reflectAttributeValues(object, values, tag, order(r.sentOrder), transport(r.transportation));
  } else {
    fa->reflectAttributeValues(object, values, tag, order(r.sentOrder), transport(r.transportation), regions);
  }
#endif
}

void Callbacks::receiveInteraction(const qvrti::ReceivedInteraction& r) {
  FederateAmbassador* fa = amb_.fedAmb;
  if (!fa) return;
  ParameterHandleValueMap values;
  for (auto const& v : r.values) values[make<ParameterHandle>(v.first)] = data(v.second);
  InteractionClassHandle cls = make<InteractionClassHandle>(r.interactionClass);
  VariableLengthData tag = data(r.tag);
  std::unique_ptr<LogicalTime> time = r.hasTime ? amb_.decodeTime(r.time) : nullptr;
#if QV_RTI_FLAVOUR == 2025
  RegionHandleSet regions = regionsOf(r.sentRegions);
  const RegionHandleSet* sent = r.sentRegions.empty() ? nullptr : &regions;
  FederateHandle producer = make<FederateHandle>(r.producer);
  if (time)
    fa->receiveInteraction(cls, values, tag, transport(r.transportation), producer, sent, *time, order(r.sentOrder),
                           order(r.receivedOrder), nullptr);
  else
    fa->receiveInteraction(cls, values, tag, transport(r.transportation), producer, sent);
#elif QV_RTI_FLAVOUR == 2010
  SupplementalReceiveInfo info = supplemental<SupplementalReceiveInfo>(r.producer, &r.sentRegions);
  if (time)
    fa->receiveInteraction(cls, values, tag, order(r.sentOrder), transport(r.transportation), *time,
                           order(r.receivedOrder), info);
  else
    fa->receiveInteraction(cls, values, tag, order(r.sentOrder), transport(r.transportation), info);
#else
  RegionHandleSet regions = regionsOf(r.sentRegions);
  if (time) {
    if (regions.empty())
      fa->receiveInteraction(cls, values, tag, order(r.sentOrder), transport(r.transportation), *time,
                             order(r.receivedOrder));
    else
      fa->receiveInteraction(cls, values, tag, order(r.sentOrder), transport(r.transportation), *time,
                             order(r.receivedOrder), regions);
  } else if (regions.empty()) {
    fa->receiveInteraction(cls, values, tag, order(r.sentOrder), transport(r.transportation));
  } else {
    fa->receiveInteraction(cls, values, tag, order(r.sentOrder), transport(r.transportation), regions);
  }
#endif
}

void Callbacks::removeObjectInstance(const qvrti::Removal& r) {
  FederateAmbassador* fa = amb_.fedAmb;
  if (!fa) return;
  ObjectInstanceHandle object = make<ObjectInstanceHandle>(r.object);
  std::unique_ptr<LogicalTime> time = r.hasTime ? amb_.decodeTime(r.time) : nullptr;
#if QV_RTI_FLAVOUR == 2025
  FederateHandle producer = make<FederateHandle>(r.producer);
  if (time)
    fa->removeObjectInstance(object, data(r.tag), producer, *time, order(r.sentOrder), RECEIVE, nullptr);
  else
    fa->removeObjectInstance(object, data(r.tag), producer);
#elif QV_RTI_FLAVOUR == 2010
  SupplementalRemoveInfo info = supplemental<SupplementalRemoveInfo>(r.producer, nullptr);
  if (time)
    fa->removeObjectInstance(object, data(r.tag), order(r.sentOrder), *time, RECEIVE, info);
  else
    fa->removeObjectInstance(object, data(r.tag), order(r.sentOrder), info);
#else
  if (time)
    fa->removeObjectInstance(object, data(r.tag), order(r.sentOrder), *time, RECEIVE);
  else
    fa->removeObjectInstance(object, data(r.tag), order(r.sentOrder));
#endif
}

void Callbacks::provideAttributeValueUpdate(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes,
                                            const qvrti::Bytes& tag) {
  if (amb_.fedAmb)
    amb_.fedAmb->provideAttributeValueUpdate(make<ObjectInstanceHandle>(object), toAttributeSet(attributes), data(tag));
}

void Callbacks::attributesInScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes) {
  if (amb_.fedAmb) amb_.fedAmb->attributesInScope(make<ObjectInstanceHandle>(object), toAttributeSet(attributes));
}

void Callbacks::attributesOutOfScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attributes) {
  if (amb_.fedAmb) amb_.fedAmb->attributesOutOfScope(make<ObjectInstanceHandle>(object), toAttributeSet(attributes));
}

void Callbacks::connectionLost(const std::string& reason) {
  amb_.lost = true;
  amb_.lostReason = fromUtf8(reason);
#if QV_RTI_FLAVOUR != 2000
  if (amb_.fedAmb) amb_.fedAmb->connectionLost(amb_.lostReason);
#endif
}

}  // namespace

RTIambassadorFactory::RTIambassadorFactory() {}
RTIambassadorFactory::~RTIambassadorFactory() throw() {}

#if QV_RTI_FLAVOUR == 2000
std::unique_ptr<RTIambassador> RTIambassadorFactory::createRTIambassador(std::vector<std::wstring>&) {
#else
std::unique_ptr<RTIambassador> RTIambassadorFactory::createRTIambassador() {
#endif
  return call("createRTIambassador", [] { return std::unique_ptr<RTIambassador>(new RTIambassadorImpl); });
}

}  // namespace QV_RTI_API_NS
