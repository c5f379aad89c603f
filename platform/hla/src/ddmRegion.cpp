/*
 * Limits attribute and interaction traffic to ranges of HLA routing dimensions, in one build for
 * HLA 1.3 and another for IEEE 1516. Bounds are gathered locally, keyed by extent and dimension,
 * and reach the RTI in notifyRtiOfUpdate(), which creates the region on first need. The free
 * functions turn a set of regions into RTI regions, pushing those the RTI does not know yet, then
 * register, subscribe or send with them. A geodetic region maps latitude and longitude linearly
 * onto the same integer bounds. init() has to come before the first create(), which fixes the
 * region's dimensions.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <qv/notify.h>
#include <qvhla/ddmRegion.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>

DtDDMRegion::DtDDMRegion(DtExerciseConn* conn) : conn_(conn) {}

DtDDMRegion::~DtDDMRegion() {
  // Only a region that was really created, on a connection still joined, has anything to delete.
  // The connection is dereferenced here, so it must outlive the region.
  if (!created_ || !conn_ || !conn_->isJoined() || !conn_->rtiAmb()) return;
  std::lock_guard<std::recursive_mutex> lock(conn_->rtiMutex());
  try {
    conn_->rtiAmb()->deleteRegion(region_);
  } catch (const DtRtiException&) {
    // Still in use by a subscription or registration the RTI keeps; it
    // goes with the federate.
  }
}

// Only records the layout; the RTI hears nothing until create(). Once the region exists create()
// returns early, so a later init() does not reshape it. A count of zero or less becomes one
// extent.
void DtDDMRegion::init(const DtString& routingSpace, const std::vector<DtString>& dimensions, int numExtents) {
  space_ = routingSpace;
  dims_ = dimensions;
  extents_ = numExtents > 0 ? numExtents : 1;
}

void DtDDMRegion::initializeDimensions() { create(); }

// Tells whether RTI calls can be made now. Not being joined yet is an ordinary false, but a lost
// federation throws, and that test comes before isJoined() so that a loss is not mistaken for "not
// joined yet".
bool DtDDMRegion::usable() const {
  if (!conn_ || !conn_->rtiAmb() || dims_.empty()) return false;
  // A lost federation answers as the RTI does once it has dropped us.
  if (conn_->isLost()) DtThrowRtiInternalError(conn_->lostReason());
  return conn_->isJoined();
}

// Stores the value locally; notifyRtiOfUpdate() carries it to the RTI. A pair that does not exist
// yet starts as the full range 0 to maxBound, so setting one end leaves the other wide open.
void DtDDMRegion::setUpperBound(const DtString& dimension, std::uint64_t value, int extent) {
  auto key = std::make_pair(extent, dimension);
  auto it = bounds_.find(key);
  if (it == bounds_.end()) it = bounds_.emplace(key, std::make_pair(std::uint64_t(0), maxBound)).first;
  it->second.second = value;
}

void DtDDMRegion::setLowerBound(const DtString& dimension, std::uint64_t value, int extent) {
  auto key = std::make_pair(extent, dimension);
  auto it = bounds_.find(key);
  if (it == bounds_.end()) it = bounds_.emplace(key, std::make_pair(std::uint64_t(0), maxBound)).first;
  it->second.first = value;
}

void DtDDMRegion::setDimensionBounds(const DtString& dimension, std::uint64_t lower, std::uint64_t upper,
                                     int extent) {
  bounds_[std::make_pair(extent, dimension)] = std::make_pair(lower, upper);
}

// Gives the value as it was stored, before the ordering and clamping done on the way to the RTI. A
// bound never set reads as 0 here and as maxBound in upperBound().
std::uint64_t DtDDMRegion::lowerBound(const DtString& dimension, int extent) const {
  auto it = bounds_.find(std::make_pair(extent, dimension));
  return it == bounds_.end() ? 0 : it->second.first;
}

std::uint64_t DtDDMRegion::upperBound(const DtString& dimension, int extent) const {
  auto it = bounds_.find(std::make_pair(extent, dimension));
  return it == bounds_.end() ? maxBound : it->second.second;
}

// A plain number is itself an attribute handle only in HLA 1.3, so only that build adds it to the
// set that attributeHandles() returns.
void DtDDMRegion::addAttributeHandle(unsigned handle) {
  rawHandles_.insert(handle);
#if defined(DtHLA13)
  attrs_.insert(handle);
#endif
}

// Resolves the names through the FOM. A missing FOM, an unknown class or an unknown attribute adds
// nothing and raises no error, so callers can check hasAttributeHandles() afterwards.
void DtDDMRegion::addAttributeHandle(const DtString& className, const DtString& attrName) {
  if (!conn_ || !conn_->fomDescription()) return;
  DtObjClassDesc* desc = conn_->fomDescription()->objClassByName(className);
  if (!desc) return;
  DtAttributeHandle h;
  if (desc->attributeHandle(attrName, h)) attrs_.insert(h);
}

const DtAttributeHandleSet& DtDDMRegion::attributeHandles() const { return attrs_; }
int DtDDMRegion::attributeHandleCount() const { return static_cast<int>(attrs_.size()); }
bool DtDDMRegion::hasAttributeHandles() const { return !attrs_.empty(); }

namespace {
// What a list subscribes through regions: the attributes the object root
// declares (the privilege to delete) carry no values and no FOM routes them,
// so an RTI refuses them with a region; they stay out unless nothing else is
// asked for.
DtAttributeHandleSet routedAttributes(DtExerciseConn* conn, const DtAttributeHandleSet& attrs) {
  DtObjClassDesc* root = conn->fomDescription() ? conn->fomDescription()->rootObjectClass() : nullptr;
  if (!root) return attrs;
  DtAttributeHandleSet out = attrs;
  for (const auto& a : root->attributes()) out.erase(a.second);
  return out.empty() ? attrs : out;
}

// A bound pair in order (they may have been set in any order).
std::pair<std::uint64_t, std::uint64_t> ordered(std::pair<std::uint64_t, std::uint64_t> b) {
  // Swaps first, then clamps the upper end, then holds the lower end to it, so first <= second
  // holds on return. For example (900, 100) becomes (100, 900), and a pair lying wholly above
  // maxBound becomes (maxBound, maxBound).
  if (b.first > b.second) std::swap(b.first, b.second);
  b.second = std::min(b.second, DtDDMRegion::maxBound);
  b.first = std::min(b.first, b.second);
  return b;
}
}  // namespace

#if defined(DtHLA13)

DtConstRtiRegion DtDDMRegion::region() const { return region_; }
DtRtiRegion DtDDMRegion::region() { return region_; }

// Creates the region once; later calls return true at once. The space handle is fetched first
// because the dimension lookups need it. created_ is set last, so if an RTI call throws, the next
// call tries again.
bool DtDDMRegion::create() {
  if (created_) return true;
  if (!usable()) return false;
  std::lock_guard<std::recursive_mutex> lock(conn_->rtiMutex());
  RTI::RTIambassador* amb = conn_->rtiAmb();
  spaceHandle_ = amb->getRoutingSpaceHandle(space_.c_str());
  for (const DtString& d : dims_) dimHandles_[d] = amb->getDimensionHandle(d.c_str(), spaceHandle_);
  region_ = amb->createRegion(spaceHandle_, static_cast<RTI::ULong>(extents_));
  created_ = true;
  return true;
}

// Sends the stored bounds to the RTI. usable() is asked again because create() answers true for an
// existing region without looking at the connection, which may have been lost or left since.
void DtDDMRegion::notifyRtiOfUpdate() {
  if (!create() || !usable()) return;
  std::lock_guard<std::recursive_mutex> lock(conn_->rtiMutex());
  // Cleared before the first RTI call, so an exception part of the way through leaves the region
  // marked as not committed.
  committed_ = false;
  for (const auto& b : bounds_) {
    auto dim = dimHandles_.find(b.first.second);
    // Bounds for a dimension outside init()'s list, or for an extent outside 0 to extents_ - 1,
    // are skipped without an error. With one extent, only extent 0 passes.
    if (dim == dimHandles_.end() || b.first.first < 0 || b.first.first >= extents_) continue;
    auto range = ordered(b.second);
    RTI::ULong ext = static_cast<RTI::ULong>(b.first.first);
    region_->setRangeLowerBound(ext, dim->second, static_cast<RTI::ULong>(range.first));
    region_->setRangeUpperBound(ext, dim->second, static_cast<RTI::ULong>(range.second));
  }
  conn_->rtiAmb()->notifyAboutRegionModification(*region_);
  committed_ = true;
}

namespace {
// Skips null entries and pushes a region on its first use. One that still is not known afterwards,
// such as when the connection has not joined, is left out, so the result can be shorter than the
// input or empty; callers must handle that.
std::vector<RTI::Region*> rtiRegions(const DtRegionSet& regions) {
  std::vector<RTI::Region*> out;
  for (const auto& r : regions) {
    if (!r) continue;
    if (!r->isKnownToRti()) r->notifyRtiOfUpdate();
    if (r->isKnownToRti() && r->region()) out.push_back(r->region());
  }
  return out;
}
// Owns a factory-made copy of the handles for the length of a scope, so it is freed even if an RTI
// call throws. Do not copy it: the destructor deletes the set.
struct AttrSet13 {
  explicit AttrSet13(const DtAttributeHandleSet& s)
      : set(RTI::AttributeHandleSetFactory::create(static_cast<RTI::ULong>(s.size()))) {
    for (const auto& h : s) set->add(h);
  }
  ~AttrSet13() { delete set; }
  RTI::AttributeHandleSet* set;
};
}  // namespace

// With no usable region or no attributes it falls back to plain registration, so the object still
// exists but is not tied to a region.
DtObjectInstanceHandle DtDdmRegisterObject(DtExerciseConn* conn, const DtObjectClassHandle& cls,
                                           const DtString& name, const DtAttributeHandleSet& attrs,
                                           const DtRegionSet& regions) {
  std::vector<RTI::Region*> regs = rtiRegions(regions);
  RTI::RTIambassador* amb = conn->rtiAmb();
  if (regs.empty() || attrs.empty())
    return name.empty() ? amb->registerObjectInstance(cls) : amb->registerObjectInstance(cls, name.c_str());
  // HLA 1.3 takes one region per attribute: the first; the others are
  // associated afterwards.
  std::vector<RTI::AttributeHandle> handles(attrs.begin(), attrs.end());
  // Handles and regions are parallel arrays matched by index. Three attributes and two regions
  // give three entries here, each pointing to the first region.
  std::vector<RTI::Region*> perAttr(handles.size(), regs.front());
  RTI::ObjectHandle h =
      name.empty() ? amb->registerObjectInstanceWithRegion(cls, handles.data(), perAttr.data(),
                                                          static_cast<RTI::ULong>(handles.size()))
                   : amb->registerObjectInstanceWithRegion(cls, name.c_str(), handles.data(), perAttr.data(),
                                                          static_cast<RTI::ULong>(handles.size()));
  AttrSet13 set(attrs);
  for (size_t i = 1; i < regs.size(); ++i) amb->associateRegionForUpdates(*regs[i], h, *set.set);
  return h;
}

// Makes one RTI call per region, so an empty region list subscribes nothing. The RTI's last
// argument means "active", hence the inverted passive flag.
void DtDdmSubscribeObjectClass(DtExerciseConn* conn, const DtObjectClassHandle& cls,
                               const DtAttributeHandleSet& attrs, const DtRegionSet& regions, bool passive) {
  AttrSet13 set(routedAttributes(conn, attrs));
  for (RTI::Region* r : rtiRegions(regions))
    conn->rtiAmb()->subscribeObjectClassAttributesWithRegion(cls, *r, *set.set,
                                                             passive ? RTI::RTI_FALSE : RTI::RTI_TRUE);
}

void DtDdmSubscribeInteractionClass(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                                    const DtRegionSet& regions, bool passive) {
  for (RTI::Region* r : rtiRegions(regions))
    conn->rtiAmb()->subscribeInteractionClassWithRegion(cls, *r, passive ? RTI::RTI_FALSE : RTI::RTI_TRUE);
}

void DtDdmUnsubscribeInteractionClass(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                                      const DtRegionSet& regions) {
  for (RTI::Region* r : rtiRegions(regions)) conn->rtiAmb()->unsubscribeInteractionClassWithRegion(cls, *r);
}

void DtDdmSendInteraction(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                          const DtParameterHandleValueMap& values, const DtRegionSet& regions) {
  std::vector<RTI::Region*> regs = rtiRegions(regions);
  std::unique_ptr<RTI::ParameterHandleValuePairSet> set(
      RTI::ParameterSetFactory::create(static_cast<RTI::ULong>(values.size())));
  for (const auto& v : values)
    set->add(v.first, DtValueBytes(v.second), static_cast<RTI::ULong>(DtValueLength(v.second)));
  RTI::RTIambassador* amb = conn->rtiAmb();
  // The RTI refuses an interaction from a federate that does not publish its class, so publishing
  // comes before the send.
  amb->publishInteractionClass(cls);
  // HLA 1.3 sends with one region: the first.
  if (regs.empty())
    amb->sendInteraction(cls, *set, "");
  else
    amb->sendInteractionWithRegion(cls, *set, "", *regs.front());
}

#else

DtConstRtiRegion DtDDMRegion::region() const { return region_; }
DtRtiRegion DtDDMRegion::region() { return region_; }

// There is no routing space here: dimensions are looked up by name alone, and space_ and extents_
// play no part. Each dimension's upper bound is kept for notifyRtiOfUpdate(), which fits ranges
// inside it.
bool DtDDMRegion::create() {
  if (created_) return true;
  if (!usable()) return false;
  std::lock_guard<std::recursive_mutex> lock(conn_->rtiMutex());
  DtRTIambassador* amb = conn_->rtiAmb();
  DtRti::DimensionHandleSet set;
  for (const DtString& d : dims_) {
    DtDimensionHandle h = amb->getDimensionHandle(DtToRtiName(d.c_str()));
    dimHandles_[d] = h;
    dimUpper_[d] = amb->getDimensionUpperBound(h);
    set.insert(h);
  }
  region_ = amb->createRegion(set);
  created_ = true;
  return true;
}

void DtDDMRegion::notifyRtiOfUpdate() {
  if (!create() || !usable()) return;
  std::lock_guard<std::recursive_mutex> lock(conn_->rtiMutex());
  committed_ = false;
  DtRTIambassador* amb = conn_->rtiAmb();
  for (const auto& b : bounds_) {
    auto dim = dimHandles_.find(b.first.second);
    // The IEEE 1516 regions have one extent.
    if (dim == dimHandles_.end() || b.first.first != 0) continue;
    auto range = ordered(b.second);
    // Our closed range [lower, upper] is the half-open [lower, upper + 1)
    // of the RTI, within the dimension's own range.
    unsigned long top = dimUpper_[b.first.second];
    unsigned long lo = static_cast<unsigned long>(range.first);
    unsigned long hi = static_cast<unsigned long>(range.second) + 1;
    // Keeps the range at least one value wide inside the dimension. With top 100, a stored [90,
    // 250] becomes [90, 100), and [150, 200], wholly outside, becomes [99, 100). A top of 0
    // applies no limit.
    if (top > 0) {
      hi = std::min(hi, top);
      lo = std::min(lo, hi > 0 ? hi - 1 : 0);
    }
    amb->setRangeBounds(region_, dim->second, DtRti::RangeBounds(lo, hi));
  }
  // Under IEEE 1516 new range bounds take effect only when they are committed, so this must follow
  // the loop.
  DtRti::RegionHandleSet set;
  set.insert(region_);
  amb->commitRegionModifications(set);
  committed_ = true;
}

namespace {
DtRti::RegionHandleSet rtiRegions(const DtRegionSet& regions) {
  DtRti::RegionHandleSet out;
  for (const auto& r : regions) {
    if (!r) continue;
    if (!r->isKnownToRti()) r->notifyRtiOfUpdate();
    if (r->isKnownToRti()) out.insert(r->region());
  }
  return out;
}
}  // namespace

DtObjectInstanceHandle DtDdmRegisterObject(DtExerciseConn* conn, const DtObjectClassHandle& cls,
                                           const DtString& name, const DtAttributeHandleSet& attrs,
                                           const DtRegionSet& regions) {
  DtRti::RegionHandleSet regs = rtiRegions(regions);
  DtRTIambassador* amb = conn->rtiAmb();
  if (regs.empty() || attrs.empty())
    return name.empty() ? amb->registerObjectInstance(cls) : amb->registerObjectInstance(cls, DtToRtiName(name.c_str()));
  DtRti::AttributeHandleSetRegionHandleSetPairVector v;
  // One pair ties all the attributes to all the regions in a single call, so no later association
  // is needed as in HLA 1.3.
  v.push_back(std::make_pair(attrs, regs));
  return name.empty() ? amb->registerObjectInstanceWithRegions(cls, v)
                      : amb->registerObjectInstanceWithRegions(cls, v, DtToRtiName(name.c_str()));
}

void DtDdmSubscribeObjectClass(DtExerciseConn* conn, const DtObjectClassHandle& cls,
                               const DtAttributeHandleSet& attrs, const DtRegionSet& regions, bool passive) {
  DtRti::RegionHandleSet regs = rtiRegions(regions);
  // Without a usable region nothing is subscribed; there is no fallback to a subscription without
  // regions, unlike registering and sending.
  if (regs.empty()) return;
  DtRti::AttributeHandleSetRegionHandleSetPairVector v;
  v.push_back(std::make_pair(routedAttributes(conn, attrs), regs));
  conn->rtiAmb()->subscribeObjectClassAttributesWithRegions(cls, v, !passive);
}

void DtDdmSubscribeInteractionClass(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                                    const DtRegionSet& regions, bool passive) {
  DtRti::RegionHandleSet regs = rtiRegions(regions);
  if (regs.empty()) return;
  conn->rtiAmb()->subscribeInteractionClassWithRegions(cls, regs, !passive);
}

void DtDdmUnsubscribeInteractionClass(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                                      const DtRegionSet& regions) {
  DtRti::RegionHandleSet regs = rtiRegions(regions);
  if (regs.empty()) return;
  conn->rtiAmb()->unsubscribeInteractionClassWithRegions(cls, regs);
}

void DtDdmSendInteraction(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                          const DtParameterHandleValueMap& values, const DtRegionSet& regions) {
  DtRti::RegionHandleSet regs = rtiRegions(regions);
  DtRTIambassador* amb = conn->rtiAmb();
  amb->publishInteractionClass(cls);
  if (regs.empty())
    amb->sendInteraction(cls, values, DtRti::VariableLengthData());
  else
    amb->sendInteractionWithRegions(cls, values, regs, DtRti::VariableLengthData());
}

#endif

// ---- Geodetic regions ----
const char* const DtGeodeticRegion::routingSpaceName = "BenchmarkGeographicSpace";
const char* const DtGeodeticRegion::latitudeDimension = "X";
const char* const DtGeodeticRegion::longitudeDimension = "Y";

// Sets up one extent over latitude and longitude. The RTI is not contacted until setRegion()
// supplies bounds.
DtGeodeticRegion::DtGeodeticRegion(DtExerciseConn* conn) : DtDDMRegion(conn) {
  init(routingSpaceName, {DtString(latitudeDimension), DtString(longitudeDimension)}, 1);
}

namespace {
// Scales v from [lo, hi] to 0..maxBound, dropping the fraction: 0.5 in [0, 2] gives a quarter of
// maxBound. Values outside stick to the nearer end.
std::uint64_t mapLinear(double v, double lo, double hi) {
  // Written as a negation so that a NaN limit, like an empty or reversed box, also gives 0 and
  // never reaches the division.
  if (!(hi > lo)) return 0;
  double f = (v - lo) / (hi - lo);
  if (!(f > 0.0)) return 0;  // below, or not a number
  if (f >= 1.0) return DtDDMRegion::maxBound;
  return static_cast<std::uint64_t>(f * static_cast<double>(DtDDMRegion::maxBound));
}
}  // namespace

// Here lower and upper are the corners of the play box, not of the region being placed.
std::uint64_t DtGeodeticRegion::latitudeValue(double latitude, const DtGeodeticCoord& lower,
                                              const DtGeodeticCoord& upper) {
  return mapLinear(latitude, lower.lat(), upper.lat());
}

std::uint64_t DtGeodeticRegion::longitudeValue(double longitude, const DtGeodeticCoord& lower,
                                               const DtGeodeticCoord& upper) {
  return mapLinear(longitude, lower.lon(), upper.lon());
}

void DtGeodeticRegion::setRegion(const DtGeodeticCoord& lower, const DtGeodeticCoord& upper) {
  // Without a connection the box is the whole globe in radians, where latitude 0 maps to half of
  // maxBound. Otherwise the connection's play box sets the scale, so federates must share the same
  // box for their bounds to be comparable.
  DtGeodeticCoord boxLo, boxHi(1.5707963267948966, 3.141592653589793, 0.0);
  boxLo = DtGeodeticCoord(-1.5707963267948966, -3.141592653589793, 0.0);
  if (exerciseConn()) {
    boxLo = exerciseConn()->ddmPlayBoxLowerBound();
    boxHi = exerciseConn()->ddmPlayBoxUpperBound();
  }
  setDimensionBounds(latitudeDimension, latitudeValue(lower.lat(), boxLo, boxHi),
                     latitudeValue(upper.lat(), boxLo, boxHi));
  setDimensionBounds(longitudeDimension, longitudeValue(lower.lon(), boxLo, boxHi),
                     longitudeValue(upper.lon(), boxLo, boxHi));
  notifyRtiOfUpdate();
}

void DtGeodeticRegion::setRegion(const DtVector64& geocentric, double northSouth, double eastWest) {
  DtGeodeticCoord c;
  c.setGeocentric(geocentric);
  const DtEllipsoid& e = c.ellipsoid();
  double n = e.primeVerticalRadius(c.lat());
  // Turns half the span into an angle. With n + alt at 6,378,000 and a span of 500, this is 250 /
  // 6,378,000, about 0.0000392 radians. At 60 degrees latitude r is half as large, so the same
  // span covers twice that in longitude.
  double dLat = (northSouth / 2.0) / (n + c.alt());
  double r = (n + c.alt()) * std::cos(c.lat());
  // Close to a pole r approaches zero; the test avoids dividing by it.
  double dLon = r > 1.0 ? (eastWest / 2.0) / r : 0.0;
  setRegion(DtGeodeticCoord(c.lat() - dLat, c.lon() - dLon, c.alt()),
            DtGeodeticCoord(c.lat() + dLat, c.lon() + dLon, c.alt()));
}
