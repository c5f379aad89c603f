// The federate side of the stand-in RTI: one Federate per RTI ambassador.
// The four API flavours are thin wrappers over this class; it holds the
// connection to the federation's hub, the handle tables numbered from the
// merged FOM, the federate's regions, and the queue of callbacks that
// evoke*() hands to the FederateCallbacks, one at a time, on the caller's
// thread.
//
// A Federate is used from one thread at a time. Every call may throw
// RtiError; createFederationExecution and joinFederationExecution also throw
// FomError (qvrti/fom.h) for an unreadable or malformed FOM module.
#pragma once

#include <qvrti/fom.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvrti {

// ---------------------------------------------------------------- handles
// Every handle is a plain number. 0 is never a valid handle, with two
// exceptions kept for HLA 1.3: routing space handles and the dimension
// handles inside a routing space count from 0 (kNoSpace marks "none").
using Handle = std::uint32_t;
using FederateHandle = Handle;
using ObjectClassHandle = Handle;
using AttributeHandle = Handle;
using InteractionClassHandle = Handle;
using ParameterHandle = Handle;
using ObjectInstanceHandle = Handle;  // federation-wide, never reused
using DimensionHandle = Handle;       // 1516: FOM dimension; 1.3: index in its routing space
using RegionHandle = Handle;          // federation-wide
using SpaceHandle = Handle;           // HLA 1.3 routing space, from 0

constexpr Handle kInvalidHandle = 0;
constexpr SpaceHandle kNoSpace = 0xffffffffu;

// Values, tags and logical times travel as opaque bytes; the flavour encodes
// them (a time stamp is the flavour's encoded LogicalTime).
using Bytes = std::string;

using AttributeSet = std::vector<AttributeHandle>;  // sorted, no duplicates
using AttributeValues = std::vector<std::pair<AttributeHandle, Bytes>>;
using ParameterValues = std::vector<std::pair<ParameterHandle, Bytes>>;
using RegionSet = std::vector<RegionHandle>;

enum class Transportation { Reliable, BestEffort };
enum class Order { Receive, TimeStamp };

// What resigning does to the federate's object instances: DeleteObjects
// removes them at every other federate; NoAction leaves them in the
// federation without an owner (never updated again).
enum class ResignAction { NoAction, DeleteObjects };

// ------------------------------------------------------------------ regions
// The bounds of one dimension. IEEE 1516 ranges are half-open [lower, upper)
// with upper > lower; HLA 1.3 extents are closed intervals [lower, upper]
// and a point (lower == upper) is legal.
struct Range {
  std::uint64_t lower = 0;
  std::uint64_t upper = 0;
  bool operator==(const Range& o) const { return lower == o.lower && upper == o.upper; }
  bool operator!=(const Range& o) const { return !(*this == o); }
};

struct DimensionRange {
  DimensionHandle dimension = kInvalidHandle;  // 1.3: index within the region's space
  Range range;
};

// One extent: a range per dimension, sorted by dimension. A dimension that is
// missing stands for its full range.
using Extent = std::vector<DimensionRange>;

// A region as a federate sees it: its own (createRegion*) or another
// federate's, as it arrived with a reflection or an interaction. An IEEE 1516
// region has space == kNoSpace and exactly one extent over its dimension set;
// an HLA 1.3 region lives in one routing space and has one or more extents.
struct RegionInfo {
  RegionHandle handle = kInvalidHandle;
  SpaceHandle space = kNoSpace;
  std::vector<Extent> extents;
};

// Attributes with the regions they are registered / updated / subscribed in.
struct AttributeRegions {
  AttributeSet attributes;
  RegionSet regions;
};

// The full range of a 1516 dimension whose FOM gives no upper bound, and of
// every dimension of an HLA 1.3 routing space (closed: 0 .. 0xffffffff).
constexpr std::uint64_t kDefaultDimensionUpperBound = 0x100000000ull;
constexpr std::uint64_t kRoutingSpaceMaxExtent = 0xffffffffull;

// ------------------------------------------------------------------- errors
// What went wrong; each flavour throws its own exception class for a kind.
enum class ErrorKind {
  NotConnected,            // the connection to the hub is lost (or was never made)
  ConnectionFailed,        // no hub could be reached or started
  CallNotAllowedFromWithinCallback,
  FederationExecutionAlreadyExists,
  FederationExecutionDoesNotExist,
  FederatesCurrentlyJoined,
  FederateAlreadyExecutionMember,
  FederateNotExecutionMember,
  FederateNameAlreadyInUse,
  InconsistentFom,         // join's extra modules conflict with the federation's FOM
  NameNotFound,            // a name lookup found nothing
  InvalidObjectClassHandle,
  InvalidAttributeHandle,
  InvalidInteractionClassHandle,
  InvalidParameterHandle,
  InvalidDimensionHandle,
  InvalidRoutingSpace,
  InvalidFederateHandle,
  ObjectClassNotDefined,
  AttributeNotDefined,     // not an attribute (own or inherited) of the class
  InteractionClassNotDefined,
  InteractionParameterNotDefined,
  ObjectClassNotPublished,
  AttributeNotPublished,
  InteractionClassNotPublished,
  ObjectInstanceNotKnown,
  AttributeNotOwned,
  DeletePrivilegeNotHeld,
  ObjectInstanceNameInUse,
  ObjectInstanceNameNotReserved,
  IllegalName,             // empty, or an "HLA" prefix the federate may not use
  InvalidRegion,
  RegionNotCreatedByThisFederate,
  RegionDoesNotContainSpecifiedDimension,
  InvalidRangeBound,
  InvalidExtent,           // 1.3: extent index out of range
  // A region used where its dimensions are not available (1516: not all among
  // the FOM's dimensions of the attribute / interaction class; 1.3: not the
  // routing space of the attribute / interaction class, or it has none).
  // Refused by subscribe...WithRegions, registerObjectInstanceWithRegions,
  // associateRegionsForUpdates, sendInteraction with regions and (1516 only)
  // requestClassAttributeValueUpdate with regions; never by the unsubscribe
  // and unassociate services.
  InvalidRegionContext,
  RegionInUseForUpdateOrSubscription,
  InternalError,
};

class RtiError : public std::runtime_error {
public:
  RtiError(ErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

private:
  ErrorKind kind_;
};

// The test hook of the environment variable QV_RTI_FAIL: true when it names
// this service (e.g. "joinFederationExecution"). The facade checks it on
// entry of a service and throws its flavour's exception; the core never does.
bool failureInjected(const char* service);

// ------------------------------------------------------------- callbacks
struct Reflection {
  ObjectInstanceHandle object = kInvalidHandle;
  AttributeValues values;  // only attributes in scope for this federate
  Bytes tag;
  FederateHandle producer = kInvalidHandle;
  Transportation transportation = Transportation::Reliable;
  Order sentOrder = Order::Receive;      // no federate regulates: always Receive
  Order receivedOrder = Order::Receive;  // always Receive
  bool hasTime = false;                  // the sender gave a time stamp
  Bytes time;                            // its encoded LogicalTime
  std::uint64_t retraction = 0;          // the sender's retraction serial (with a time stamp)
  std::vector<RegionInfo> sentRegions;   // the update regions of the reflected attributes
  // Per entry of values: the update region of that attribute (the first one
  // when it has several), or kInvalidHandle for the default region. The
  // region's bounds are in sentRegions (HLA 1.3 reads them per pair).
  std::vector<RegionHandle> valueRegions;
};

struct ReceivedInteraction {
  InteractionClassHandle interactionClass = kInvalidHandle;  // the class it is received as
  ParameterValues values;  // parameters of that class (own and inherited) only
  Bytes tag;
  FederateHandle producer = kInvalidHandle;
  Transportation transportation = Transportation::Reliable;
  Order sentOrder = Order::Receive;
  Order receivedOrder = Order::Receive;
  bool hasTime = false;
  Bytes time;
  std::uint64_t retraction = 0;
  std::vector<RegionInfo> sentRegions;  // the regions it was sent with
};

struct Removal {
  ObjectInstanceHandle object = kInvalidHandle;
  Bytes tag;  // empty when the owner died or resigned
  FederateHandle producer = kInvalidHandle;
  Order sentOrder = Order::Receive;
  bool hasTime = false;
  Bytes time;
  std::uint64_t retraction = 0;
};

// The federate's callbacks. They are called only from inside evoke*() of the
// Federate they were joined with, one at a time, on the caller's thread. A
// callback may call the Federate back (all but evoke*). An exception thrown
// by a callback is logged once on standard error and delivery goes on.
class FederateCallbacks {
public:
  virtual ~FederateCallbacks() = default;

  virtual void objectInstanceNameReservationSucceeded(const std::string& /*name*/) {}
  virtual void objectInstanceNameReservationFailed(const std::string& /*name*/) {}

  // knownClass: the nearest class at or above the registered class that this
  // federate subscribes to (the class it knows the instance as).
  virtual void discoverObjectInstance(ObjectInstanceHandle /*object*/, ObjectClassHandle /*knownClass*/,
                                      const std::string& /*name*/, FederateHandle /*producer*/) {}
  virtual void reflectAttributeValues(const Reflection& /*reflection*/) {}
  virtual void receiveInteraction(const ReceivedInteraction& /*interaction*/) {}
  virtual void removeObjectInstance(const Removal& /*removal*/) {}

  // Another federate asked for the current values of attributes this
  // federate owns.
  virtual void provideAttributeValueUpdate(ObjectInstanceHandle /*object*/, const AttributeSet& /*attributes*/,
                                           const Bytes& /*tag*/) {}

  // Only while the attribute scope advisory switch is enabled.
  virtual void attributesInScope(ObjectInstanceHandle /*object*/, const AttributeSet& /*attributes*/) {}
  virtual void attributesOutOfScope(ObjectInstanceHandle /*object*/, const AttributeSet& /*attributes*/) {}

  // The connection to the hub is gone (hub shut down by its admin, hub died,
  // or the federate was dropped as too slow). Delivered once, after every
  // callback that arrived before; afterwards every service that needs the
  // hub throws RtiError(NotConnected), while lookups in the federate's own
  // FOM tables still answer. HLA 1.3 and 1516-2000 facades turn it into an
  // exception from their next tick.
  virtual void connectionLost(const std::string& /*reason*/) {}
};

namespace detail {
class Connector;  // how a Federate reaches a hub (the socket one by default; tests: in process)
class FederateCore;
}  // namespace detail

// -------------------------------------------------------------- federate
class Federate {
public:
  // flavour: the API flavour the facade implements (FOM reading, root names).
  explicit Federate(FomFlavour flavour);
  Federate(FomFlavour flavour, std::shared_ptr<detail::Connector> connector);
  ~Federate();  // resigns (DeleteObjects) if still joined
  Federate(const Federate&) = delete;
  Federate& operator=(const Federate&) = delete;

  FomFlavour flavour() const;

  // ---- federation management
  // fomModules: file names or "file:" URLs, found through findFomFile. Starts
  // the federation's hub when none runs. timeImplementation: the name of the
  // federation's logical time ("HLAinteger64Time"...; empty: the API's
  // default), handed to every federate that joins.
  void createFederationExecution(const std::string& federationName, const std::vector<std::string>& fomModules,
                                 const std::string& timeImplementation = std::string());
  void destroyFederationExecution(const std::string& federationName);
  // federateName: empty lets the hub choose a unique one; a name already
  // joined is refused (FederateNameAlreadyInUse). additionalModules extend
  // the federation's FOM (1516-2010/2025).
  FederateHandle joinFederationExecution(const std::string& federationName, const std::string& federateName,
                                         const std::string& federateType,
                                         const std::vector<std::string>& additionalModules,
                                         FederateCallbacks& callbacks);
  void resignFederationExecution(ResignAction action);

  bool joined() const;
  bool connected() const;  // joined and the connection to the hub stands
  FederateHandle federateHandle() const;
  const std::string& federateName() const;
  const std::string& federationName() const;
  const std::string& timeImplementation() const;  // as the creator named it
  bool inCallback() const;                        // a callback is being delivered

  // Federates of the federation (joined now, or seen with a message).
  FederateHandle getFederateHandle(const std::string& name) const;  // NameNotFound
  std::string getFederateName(FederateHandle federate) const;       // InvalidFederateHandle

  // ---- the merged FOM (valid once joined)
  const FomModule& fom() const;

  // Class names: qualified with or without the root ("HLAobjectRoot.A.B",
  // "ObjectRoot.A.B", "A.B") or, when unique, the simple name ("B"). The
  // roots answer to both spellings.
  ObjectClassHandle getObjectClassHandle(const std::string& name) const;
  std::string getObjectClassName(ObjectClassHandle cls, bool qualified = true) const;
  ObjectClassHandle getObjectClassParent(ObjectClassHandle cls) const;  // kInvalidHandle for the root
  AttributeHandle getAttributeHandle(ObjectClassHandle cls, const std::string& name) const;
  std::string getAttributeName(ObjectClassHandle cls, AttributeHandle attribute) const;
  AttributeSet getClassAttributes(ObjectClassHandle cls) const;  // own and inherited
  Transportation getAttributeTransportation(ObjectClassHandle cls, AttributeHandle attribute) const;
  Order getAttributeOrder(ObjectClassHandle cls, AttributeHandle attribute) const;

  InteractionClassHandle getInteractionClassHandle(const std::string& name) const;
  std::string getInteractionClassName(InteractionClassHandle cls, bool qualified = true) const;
  InteractionClassHandle getInteractionClassParent(InteractionClassHandle cls) const;
  ParameterHandle getParameterHandle(InteractionClassHandle cls, const std::string& name) const;
  std::string getParameterName(InteractionClassHandle cls, ParameterHandle parameter) const;
  std::vector<ParameterHandle> getClassParameters(InteractionClassHandle cls) const;
  Transportation getInteractionTransportation(InteractionClassHandle cls) const;
  Order getInteractionOrder(InteractionClassHandle cls) const;

  // IEEE 1516 dimensions.
  DimensionHandle getDimensionHandle(const std::string& name) const;
  std::string getDimensionName(DimensionHandle dimension) const;
  std::uint64_t getDimensionUpperBound(DimensionHandle dimension) const;
  std::vector<DimensionHandle> getAvailableDimensionsForClassAttribute(ObjectClassHandle cls,
                                                                       AttributeHandle attribute) const;
  std::vector<DimensionHandle> getAvailableDimensionsForInteractionClass(InteractionClassHandle cls) const;

  // HLA 1.3 routing spaces; dimension handles count from 0 inside a space.
  SpaceHandle getRoutingSpaceHandle(const std::string& name) const;
  std::string getRoutingSpaceName(SpaceHandle space) const;
  DimensionHandle getRoutingSpaceDimensionHandle(SpaceHandle space, const std::string& name) const;
  std::string getRoutingSpaceDimensionName(SpaceHandle space, DimensionHandle dimension) const;
  std::size_t getRoutingSpaceDimensionCount(SpaceHandle space) const;
  SpaceHandle getAttributeRoutingSpaceHandle(ObjectClassHandle cls, AttributeHandle attribute) const;
  SpaceHandle getInteractionRoutingSpaceHandle(InteractionClassHandle cls) const;

  // ---- declaration management
  // replace: the attribute set replaces the class's earlier one (1.3, 2000);
  // otherwise it is added (2010, 2025). An empty set with replace unpublishes
  // / unsubscribes the class.
  void publishObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes, bool replace);
  void unpublishObjectClass(ObjectClassHandle cls);
  void unpublishObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes);
  void publishInteractionClass(InteractionClassHandle cls);
  void unpublishInteractionClass(InteractionClassHandle cls);

  // Without regions: the attributes are subscribed in the default region
  // (everything). passive only changes advisories, never delivery.
  void subscribeObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes, bool replace,
                                      bool passive = false);
  // With regions: adds (attributes, regions) to the class's subscription.
  void subscribeObjectClassAttributesWithRegions(ObjectClassHandle cls, const std::vector<AttributeRegions>& sets,
                                                 bool passive = false);
  void unsubscribeObjectClass(ObjectClassHandle cls);  // every attribute, every region
  void unsubscribeObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes);
  void unsubscribeObjectClassAttributesWithRegions(ObjectClassHandle cls, const std::vector<AttributeRegions>& sets);

  void subscribeInteractionClass(InteractionClassHandle cls, bool passive = false);
  void subscribeInteractionClassWithRegions(InteractionClassHandle cls, const RegionSet& regions,
                                            bool passive = false);
  void unsubscribeInteractionClass(InteractionClassHandle cls);  // default region and every region
  void unsubscribeInteractionClassWithRegions(InteractionClassHandle cls, const RegionSet& regions);

  // ---- object management
  // The answer comes as objectInstanceNameReservation{Succeeded,Failed}.
  void reserveObjectInstanceName(const std::string& name);
  void releaseObjectInstanceName(const std::string& name);

  // name empty: the hub names the instance ("HLAobject<handle>").
  // nameMustBeReserved (1516): a name not reserved by this federate is
  // refused (ObjectInstanceNameNotReserved); otherwise (1.3) a name in use is
  // refused (ObjectInstanceNameInUse). The class must be published; the
  // federate owns the attributes it publishes for the class.
  ObjectInstanceHandle registerObjectInstance(ObjectClassHandle cls, const std::string& name = std::string(),
                                              bool nameMustBeReserved = false);
  ObjectInstanceHandle registerObjectInstanceWithRegions(ObjectClassHandle cls,
                                                         const std::vector<AttributeRegions>& sets,
                                                         const std::string& name = std::string(),
                                                         bool nameMustBeReserved = false);

  // time: a time stamp (the flavour's encoded LogicalTime) or null. Returns
  // the retraction serial (0 without a time stamp).
  std::uint64_t updateAttributeValues(ObjectInstanceHandle object, const AttributeValues& values, const Bytes& tag,
                                      const Bytes* time = nullptr);
  std::uint64_t deleteObjectInstance(ObjectInstanceHandle object, const Bytes& tag, const Bytes* time = nullptr);

  void requestAttributeValueUpdate(ObjectInstanceHandle object, const AttributeSet& attributes, const Bytes& tag);
  // Every instance of the class and its subclasses (in the regions, if any).
  void requestClassAttributeValueUpdate(ObjectClassHandle cls, const AttributeSet& attributes, const Bytes& tag,
                                        const RegionSet& regions = RegionSet());
  // Every pair is checked before any request goes.
  void requestClassAttributeValueUpdateWithRegions(ObjectClassHandle cls, const std::vector<AttributeRegions>& sets,
                                                   const Bytes& tag);

  void associateRegionsForUpdates(ObjectInstanceHandle object, const std::vector<AttributeRegions>& sets);
  void unassociateRegionsForUpdates(ObjectInstanceHandle object, const std::vector<AttributeRegions>& sets);

  // Instances this federate registered or discovered.
  ObjectInstanceHandle getObjectInstanceHandle(const std::string& name) const;  // ObjectInstanceNotKnown
  std::string getObjectInstanceName(ObjectInstanceHandle object) const;
  ObjectClassHandle getKnownObjectClassHandle(ObjectInstanceHandle object) const;
  bool isOwner(ObjectInstanceHandle object) const;

  // ---- interactions
  // No federate receives its own interactions. regions: the update regions
  // it is sent in (none: the default region).
  std::uint64_t sendInteraction(InteractionClassHandle cls, const ParameterValues& values, const Bytes& tag,
                                const Bytes* time = nullptr, const RegionSet& regions = RegionSet());

  // ---- data distribution management
  // IEEE 1516: a region over a set of dimensions, each at its full range
  // [0, upper bound) until set.
  RegionHandle createRegion(const std::vector<DimensionHandle>& dimensions);
  // HLA 1.3: a region in a routing space with extentCount extents, each at
  // the full range [0, kRoutingSpaceMaxExtent] on every dimension of the space.
  RegionHandle createRegion13(SpaceHandle space, std::size_t extentCount);

  // Local changes; other federates and the hub see them after commit.
  void setRangeBounds(RegionHandle region, DimensionHandle dimension, const Range& range);  // 1516
  void setRegionExtents(RegionHandle region, const std::vector<Extent>& extents);           // 1.3
  void commitRegionModifications(const RegionSet& regions);  // 1.3: notifyAboutRegionModification
  void deleteRegion(RegionHandle region);  // RegionInUseForUpdateOrSubscription while used

  // Own regions (with local, uncommitted changes) and other federates'
  // regions as they last arrived with a reflection or interaction.
  RegionInfo getRegion(RegionHandle region) const;  // InvalidRegion
  std::vector<DimensionHandle> getDimensionHandleSet(RegionHandle region) const;
  Range getRangeBounds(RegionHandle region, DimensionHandle dimension) const;

  // ---- support services
  void enableAttributeScopeAdvisorySwitch();
  void disableAttributeScopeAdvisorySwitch();

  // ---- callbacks
  // evokeCallback: delivers at most one callback, waiting up to minWait
  // seconds for one, and returns as soon as it delivered one. evokeMultipleCallbacks: delivers callbacks until none
  // is pending and minWait has passed, or maxWait has passed (at least one
  // is delivered when one is pending). evokePending: delivers the callbacks
  // already received, without waiting. Each returns whether more callbacks
  // are pending. Calling them from inside a callback throws
  // CallNotAllowedFromWithinCallback.
  bool evokeCallback(double minWait);
  bool evokeMultipleCallbacks(double minWait, double maxWait);
  bool evokePending();

private:
  std::unique_ptr<detail::FederateCore> core_;
};

}  // namespace qvrti
