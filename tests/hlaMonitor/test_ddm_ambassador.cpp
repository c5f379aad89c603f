// The region-recording ambassador of the HLA monitor, driven with real RTI
// types (regions made by the stand-in RTI) in the flavour of this build.
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#if defined(DtHLA4)
#include <RTI/time/HLAfloat64Time.h>
#endif
#include <string>
#include <unistd.h>
#include "ddmFederateAmbassador.h"

namespace {

// Calls the callbacks of a region-recording ambassador by hand and checks the bounds it keeps for
// each object and for the last interaction. Federate joins a connection that uses this ambassador
// and counts the discoveries and updates that pass through to the toolkit. The region() helpers
// make real regions, and small wrappers hide how the callback signatures differ between flavours.
// Bounds are recorded once the X and Y handles are set, and for an object only between its
// discovery and its removal. The HLA 1.3 build has its own helpers and tests, since its regions
// and value sets are objects and not handles.
typedef DtDdmFederateAmbassador::DtRegionInfo Info;

// Takes both lower bounds first and then both upper ones: X from 10 to 20 and Y from 30 to 40 is
// 10, 30, 20, 40. A failure is reported at a line in here, so what tells which case it was.
void expectInfo(const Info& i, std::uint64_t lx, std::uint64_t ly, std::uint64_t ux, std::uint64_t uy, bool valid,
                const char* what) {
  EXPECT_EQ(i.lowerX, lx) << what;
  EXPECT_EQ(i.lowerY, ly) << what;
  EXPECT_EQ(i.upperX, ux) << what;
  EXPECT_EQ(i.upperY, uy) << what;
  EXPECT_EQ(i.valid, valid) << what;
}
// An object without a record and one whose record is still unfilled read alike: zero bounds and
// not valid.
void expectEmpty(const Info& i, const char* what) { expectInfo(i, 0, 0, 0, 0, false, what); }

// A joined connection whose ambassador is the region-recording one.
class Federate {
public:
  explicit Federate(const std::string& name) {
    setenv("QV_RTI_DOMAIN", ("da" + std::to_string(getpid()) + name).c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    // Has to come before the connection is made, because the creator decides which ambassador the
    // connection gets.
    DtExerciseConn::setFedAmbCreator(&DtDdmFederateAmbassador::create);
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
#if defined(DtHLA13)
    // HLA 1.3 describes its federation in a .fed file, the later flavours in XML.
    const char* fom = "monitor-test.fed";
#else
    const char* fom = "monitor-test.xml";
#endif
    conn.reset(new DtExerciseConn(DtString("MonitorAmb") + name.c_str(), "amb", nullptr, fom, &status));
    // Cleared at once, so that a connection made elsewhere in the process does not get this
    // ambassador too.
    DtExerciseConn::setFedAmbCreator(nullptr);
    EXPECT_EQ(status, 0);
    // Null if the connection was made with an ambassador of another class, which the first test
    // asserts against.
    amb = dynamic_cast<DtDdmFederateAmbassador*>(conn->fedAmb());
    rti = conn->rtiAmb();
    // The callbacks keep this pointer, so a Federate must stay where it was made. It does: the
    // unique_ptr member rules out copying, and the declared destructor keeps a move from being
    // generated.
    conn->addDiscoverObjectCallback(DtObjectClassHandle(), &discovered, this);
    thing = conn->fomDescription()->objClassByName("Thing");
    ping = conn->fomDescription()->interClassByName("Ping");
  }
  // Closes the connection while the counters still exist, in case a callback comes during the
  // closing.
  ~Federate() { conn.reset(); }

  // Hooks updated() onto the object, so updates are counted only for objects the toolkit has
  // discovered.
  static void discovered(DtHlaObject* obj, void* usr) {
    Federate* self = static_cast<Federate*>(usr);
    ++self->discoveries;
    obj->addUpdateCallback(&updated, self);
  }
  static void updated(const DtStateMsg&, DtHlaObject*, void* usr) { ++static_cast<Federate*>(usr)->updates; }

  std::unique_ptr<DtExerciseConn> conn;
  DtDdmFederateAmbassador* amb = nullptr;
  DtRTIambassador* rti = nullptr;
  DtObjClassDesc* thing = nullptr;
  DtInterClassDesc* ping = nullptr;
  // Both counters show what the ambassador passes on, as distinct from what it records.
  int discoveries = 0;
  int updates = 0;
};

#if !defined(DtHLA13)

using DtRti::DimensionHandle;
using DtRti::RangeBounds;
using DtRti::RegionHandle;
using DtRti::RegionHandleSet;

// Z is looked up as well but never given to the ambassador: it serves as the dimension it does not
// know.
struct Dims {
  DimensionHandle x, y, z;
};

Dims dims(Federate& f) {
  return {f.rti->getDimensionHandle(L"X"), f.rti->getDimensionHandle(L"Y"), f.rti->getDimensionHandle(L"Z")};
}

// A committed region over the given dimensions and bounds.
RegionHandle region(Federate& f, const std::vector<std::pair<DimensionHandle, std::pair<unsigned long, unsigned long>>>& b) {
  // A region's dimensions are fixed when it is created, so they are gathered before any bound is
  // set.
  DtRti::DimensionHandleSet ds;
  for (const auto& e : b) ds.insert(e.first);
  RegionHandle r = f.rti->createRegion(ds);
  for (const auto& e : b) f.rti->setRangeBounds(r, e.first, RangeBounds(e.second.first, e.second.second));
  // Bounds that have been set take effect only with this commit, so it comes last.
  f.rti->commitRegionModifications(RegionHandleSet{r});
  return r;
}

// Publishes the class first, since an object can be registered only for a published class. The
// handle is a real one, which the tests then present to the same ambassador as if another federate
// had made the object. On failure the test is marked as failed and an invalid handle is returned.
DtObjectInstanceHandle newObject(Federate& f, const char* name) {
  f.conn->publishObjectClass(f.thing, f.thing->attributeHandleSet());
  DtHlaObject* o = f.conn->registerObject(f.thing, name, nullptr);
  EXPECT_NE(o, nullptr);
  return o ? o->objectId() : DtObjectInstanceHandle();
}

DtRti::VariableLengthData tag() { return DtRti::VariableLengthData(); }

// The flavour's callback forms.
void discover(Federate& f, DtObjectInstanceHandle o) {
#if defined(DtHLA1516)
  f.amb->discoverObjectInstance(o, f.thing->handle(), L"remote");
#elif defined(DtHLA1516E)
  f.amb->discoverObjectInstance(o, f.thing->handle(), L"remote");
#else
  // This flavour also names the producing federate; a default handle is enough here.
  f.amb->discoverObjectInstance(o, f.thing->handle(), L"remote", DtRti::FederateHandle());
#endif
}

// Calls the ambassador directly, so the RTI neither delivers nor filters anything. A null regions
// stands for an update that came without regions.
void reflect(Federate& f, DtObjectInstanceHandle o, const RegionHandleSet* regions) {
  DtRti::AttributeHandleValueMap values;
  DtAttributeHandle h;
  f.thing->attributeHandle("Value", h);
  // The value is not checked anywhere; it gives the update an attribute to carry.
  int v = 7;
  values[h] = DtRti::VariableLengthData(&v, sizeof v);
#if defined(DtHLA1516)
  // This flavour has separate overloads with and without regions, so the choice is made by the
  // call.
  if (regions)
    f.amb->reflectAttributeValues(o, values, tag(), DtRti::RECEIVE, DtRti::RELIABLE, *regions);
  else
    f.amb->reflectAttributeValues(o, values, tag(), DtRti::RECEIVE, DtRti::RELIABLE);
#elif defined(DtHLA1516E)
  // Here the regions travel inside the supplemental info, and a default one says that there are
  // none.
  DtRti::SupplementalReflectInfo info = regions ? DtRti::SupplementalReflectInfo(*regions) : DtRti::SupplementalReflectInfo();
  f.amb->reflectAttributeValues(o, values, tag(), DtRti::RECEIVE, DtRti::RELIABLE, info);
#else
  // The pointer goes straight through: null already means no regions in this form.
  f.amb->reflectAttributeValues(o, values, tag(), DtRti::TransportationTypeHandle(), DtRti::FederateHandle(), regions);
#endif
}

// Sends no parameters, because only the regions matter. As in reflect(), null stands for none.
void interact(Federate& f, const RegionHandleSet* regions) {
  DtRti::ParameterHandleValueMap values;
#if defined(DtHLA1516)
  if (regions)
    f.amb->receiveInteraction(f.ping->handle(), values, tag(), DtRti::RECEIVE, DtRti::RELIABLE, *regions);
  else
    f.amb->receiveInteraction(f.ping->handle(), values, tag(), DtRti::RECEIVE, DtRti::RELIABLE);
#elif defined(DtHLA1516E)
  DtRti::SupplementalReceiveInfo info = regions ? DtRti::SupplementalReceiveInfo(*regions) : DtRti::SupplementalReceiveInfo();
  f.amb->receiveInteraction(f.ping->handle(), values, tag(), DtRti::RECEIVE, DtRti::RELIABLE, info);
#else
  f.amb->receiveInteraction(f.ping->handle(), values, tag(), DtRti::TransportationTypeHandle(), DtRti::FederateHandle(),
                            regions);
#endif
}

void removeObject(Federate& f, DtObjectInstanceHandle o) {
#if defined(DtHLA1516)
  f.amb->removeObjectInstance(o, tag(), DtRti::RECEIVE);
#elif defined(DtHLA1516E)
  f.amb->removeObjectInstance(o, tag(), DtRti::RECEIVE, DtRti::SupplementalRemoveInfo());
#else
  f.amb->removeObjectInstance(o, tag(), DtRti::FederateHandle());
#endif
}

TEST(DdmAmbassador, ObjectRecordsFollowTheRegionsOfEachUpdate) {
  Federate f("o");
  ASSERT_NE(f.amb, nullptr);
  Dims d = dims(f);
  f.amb->setXHandle(d.x);
  f.amb->setYHandle(d.y);
  // Both objects are registered, but only a is shown to the ambassador; never stays undiscovered.
  DtObjectInstanceHandle a = newObject(f, "a"), never = newObject(f, "never");
  ASSERT_TRUE(a.isValid());
  ASSERT_NE(a, never);
  RegionHandle xy = region(f, {{d.x, {10, 20}}, {d.y, {30, 40}}});
  RegionHandle xOnly = region(f, {{d.x, {5, 6}}});
  RegionHandle zOnly = region(f, {{d.z, {1, 2}}});
  RegionHandle other = region(f, {{d.x, {100, 200}}, {d.y, {300, 400}}});

  // Reflect before discover: no record, and the toolkit never sees it.
  reflect(f, never, nullptr);
  // Tried with a region as well as without, so it is the missing discovery and not a missing
  // region that keeps the record empty.
  RegionHandleSet justXy{xy};
  reflect(f, never, &justXy);
  expectEmpty(f.amb->regionInfoForObject(never), "before discovery");
  EXPECT_EQ(f.updates, 0);

  discover(f, a);
  EXPECT_EQ(f.discoveries, 1);
  expectEmpty(f.amb->regionInfoForObject(a), "discovered");

  // Each row starts from the record the row before it left, so their order matters. With
  // rediscoverFirst the object is discovered again before the row's update. The row with X only
  // expects 5, 0, 6, 0 and valid: one known dimension is enough, and the other stays at the zero
  // the rediscovery left.
  struct Step {
    const char* what;
    std::vector<RegionHandle> regions;  // empty: an update without regions
    bool rediscoverFirst;
    std::uint64_t lx, ly, ux, uy;
    bool valid;
  };
  const Step steps[] = {
      {"X and Y", {xy}, false, 10, 30, 20, 40, true},
      {"no region keeps the record", {}, false, 10, 30, 20, 40, true},
      {"unknown dimension changes nothing", {zOnly}, false, 10, 30, 20, 40, true},
      {"rediscovery resets", {}, true, 0, 0, 0, 0, false},
      {"X only", {xOnly}, false, 5, 0, 6, 0, true},
      {"unknown dimension alone", {zOnly}, true, 0, 0, 0, 0, false},
  };
  for (const Step& s : steps) {
    if (s.rediscoverFirst) discover(f, a);
    RegionHandleSet set(s.regions.begin(), s.regions.end());
    // An empty list becomes null and not an empty set, so these rows test the form without
    // regions.
    reflect(f, a, s.regions.empty() ? nullptr : &set);
    expectInfo(f.amb->regionInfoForObject(a), s.lx, s.ly, s.ux, s.uy, s.valid, s.what);
  }

  // Two regions: the later one in the set's order wins, dimension by dimension.
  RegionHandleSet two{xy, other};
  reflect(f, a, &two);
  // The set is ordered by handles that the RTI chose, so the test looks up which region comes
  // last. If it is other, the result is 100, 300, 200, 400.
  if (*two.rbegin() == other)
    expectInfo(f.amb->regionInfoForObject(a), 100, 300, 200, 400, true, "two regions");
  else
    expectInfo(f.amb->regionInfoForObject(a), 10, 30, 20, 40, true, "two regions");

  // Remembered so that the end of the test can show that an update after the removal does not
  // reach the toolkit.
  int before = f.updates;
  EXPECT_GT(before, 0);
  removeObject(f, a);
  expectEmpty(f.amb->regionInfoForObject(a), "removed");
  reflect(f, a, &justXy);
  expectEmpty(f.amb->regionInfoForObject(a), "reflected after removal");
  EXPECT_EQ(f.updates, before);
}

TEST(DdmAmbassador, InteractionRegionIsTheLastOneReceived) {
  Federate f("i");
  Dims d = dims(f);
  f.amb->setXHandle(d.x);
  f.amb->setYHandle(d.y);
  RegionHandleSet xy{region(f, {{d.x, {10, 20}}, {d.y, {30, 40}}})};
  interact(f, &xy);
  expectInfo(f.amb->lastInteractionRegion(), 10, 30, 20, 40, true, "with region");
  // An interaction without regions must not wipe the record; in this test only the explicit clear
  // does.
  interact(f, nullptr);
  expectInfo(f.amb->lastInteractionRegion(), 10, 30, 20, 40, true, "without region: unchanged");
  f.amb->clearLastInteractionRegion();
  expectEmpty(f.amb->lastInteractionRegion(), "cleared");
}

TEST(DdmAmbassador, HandlesNeverSetRecordNothing) {
  Federate f("n");
  // The handles are needed to make the region, but are deliberately not given to the ambassador.
  Dims d = dims(f);
  DtObjectInstanceHandle a = newObject(f, "a");
  discover(f, a);
  RegionHandleSet xy{region(f, {{d.x, {10, 20}}, {d.y, {30, 40}}})};
  reflect(f, a, &xy);
  expectEmpty(f.amb->regionInfoForObject(a), "no handles");
  // Recording nothing does not hold the update back: the toolkit still gets it.
  EXPECT_EQ(f.updates, 1);
}

#if defined(DtHLA4)
// Time-stamped interactions and removals are recorded as the receive-order ones are.
TEST(DdmAmbassador, TimeStampedFormsRecordToo) {
  Federate f("t");
  Dims d = dims(f);
  f.amb->setXHandle(d.x);
  f.amb->setYHandle(d.y);
  RegionHandleSet xy{region(f, {{d.x, {10, 20}}, {d.y, {30, 40}}})};
  // The time is needed only to select the time-stamped forms; no check depends on its value.
  rti1516_2025::HLAfloat64Time when(3.0);
  DtRti::ParameterHandleValueMap none;
  f.amb->receiveInteraction(f.ping->handle(), none, tag(), DtRti::TransportationTypeHandle(), DtRti::FederateHandle(),
                            &xy, when, DtRti::TIMESTAMP, DtRti::RECEIVE, nullptr);
  expectInfo(f.amb->lastInteractionRegion(), 10, 30, 20, 40, true, "time-stamped interaction");
  // Discovery and update use the ordinary forms here, so the removal is the only time-stamped call
  // on this object.
  DtObjectInstanceHandle a = newObject(f, "a");
  discover(f, a);
  reflect(f, a, &xy);
  expectInfo(f.amb->regionInfoForObject(a), 10, 30, 20, 40, true, "reflected");
  f.amb->removeObjectInstance(a, tag(), DtRti::FederateHandle(), when, DtRti::TIMESTAMP, DtRti::RECEIVE, nullptr);
  expectEmpty(f.amb->regionInfoForObject(a), "removed with a time stamp");
}
#endif

#else  // HLA 1.3

// The value set a 1.3 RTI hands over, with the region of its values.
class PairSet : public RTI::AttributeHandleValuePairSet {
public:
  // Holds exactly one attribute, so the methods ignore the index they are given. The region is not
  // owned: the test that made it deletes it.
  PairSet(RTI::AttributeHandle h, RTI::Region* region) : h_(h), region_(region) {}
  RTI::ULong size() const override { return 1; }
  RTI::Handle getHandle(RTI::ULong) const override { return h_; }
  RTI::ULong getValueLength(RTI::ULong) const override { return 4; }
  // Copies four bytes without looking at n first, so the caller's buffer must have room for them;
  // n then reports the length.
  void getValue(RTI::ULong, char* buff, RTI::ULong& n) const override {
    std::memcpy(buff, value_, 4);
    n = 4;
  }
  char* getValuePointer(RTI::ULong, RTI::ULong& n) const override {
    n = 4;
    // The interface asks for a pointer to non-const. It points into this object and is good only
    // as long as the set lives.
    return const_cast<char*>(value_);
  }
  RTI::TransportType getTransportType(RTI::ULong) const override { return 0; }
  RTI::OrderType getOrderType(RTI::ULong) const override { return 0; }
  RTI::Region* getRegion(RTI::ULong) const override { return region_; }
  // The content is fixed at construction; the changing methods exist only because the interface
  // demands them.
  void add(RTI::Handle, const char*, RTI::ULong) override {}
  void remove(RTI::Handle) override {}
  void moveFrom(const RTI::AttributeHandleValuePairSet&, RTI::ULong&) override {}
  void empty() override {}
  RTI::ULong start() const override { return 0; }
  // With start() and next() this makes a loop of one step: index 0 is valid, index 1 is not.
  RTI::ULong valid(RTI::ULong i) const override { return i < 1; }
  RTI::ULong next(RTI::ULong i) const override { return i + 1; }

private:
  RTI::AttributeHandle h_;
  RTI::Region* region_;
  char value_[4] = {0, 0, 0, 7};
};

// The parameters of an interaction, with the region it was sent with.
class ParamSet : public RTI::ParameterHandleValuePairSet {
public:
  // Carries no parameters at all, only the region, which stays the property of the caller.
  explicit ParamSet(RTI::Region* region) : region_(region) {}
  RTI::ULong size() const override { return 0; }
  RTI::Handle getHandle(RTI::ULong) const override { return 0; }
  RTI::ULong getValueLength(RTI::ULong) const override { return 0; }
  void getValue(RTI::ULong, char*, RTI::ULong& n) const override { n = 0; }
  char* getValuePointer(RTI::ULong, RTI::ULong& n) const override {
    n = 0;
    return nullptr;
  }
  RTI::TransportType getTransportType() const override { return 0; }
  RTI::OrderType getOrderType() const override { return 0; }
  // Takes no index, unlike the attribute version: an interaction has one region for the whole set.
  RTI::Region* getRegion() const override { return region_; }
  void add(RTI::Handle, const char*, RTI::ULong) override {}
  void remove(RTI::Handle) override {}
  void moveFrom(const RTI::ParameterHandleValuePairSet&, RTI::ULong&) override {}
  void empty() override {}
  RTI::ULong start() const override { return 0; }
  // Not even the start index is valid, so a loop over the set ends before its first step.
  RTI::ULong valid(RTI::ULong) const override { return 0; }
  RTI::ULong next(RTI::ULong i) const override { return i + 1; }

private:
  RTI::Region* region_;
};

// The bounds come as lower and upper for X, then for Y, which is not the order expectInfo() takes.
// Every extent gets the same bounds, so with two extents it is their number and not their content
// that differs. The caller hands the region back with deleteRegion().
RTI::Region* region(Federate& f, RTI::ULong extents, RTI::ULong lx, RTI::ULong ux, RTI::ULong ly, RTI::ULong uy) {
  RTI::SpaceHandle space = f.rti->getRoutingSpaceHandle("BenchmarkGeographicSpace");
  RTI::Region* r = f.rti->createRegion(space, extents);
  // In HLA 1.3 a dimension belongs to a routing space, so its handle is looked up within that
  // space.
  RTI::DimensionHandle x = f.rti->getDimensionHandle("X", space), y = f.rti->getDimensionHandle("Y", space);
  for (RTI::ULong e = 0; e < extents; ++e) {
    r->setRangeLowerBound(e, x, lx);
    r->setRangeUpperBound(e, x, ux);
    r->setRangeLowerBound(e, y, ly);
    r->setRangeUpperBound(e, y, uy);
  }
  // Tells the RTI that the bounds are complete; changes made to the region object count only from
  // here on.
  f.rti->notifyAboutRegionModification(*r);
  return r;
}

TEST(DdmAmbassador, ObjectRecordsFollowTheRegionOfEachUpdate) {
  Federate f("o");
  ASSERT_NE(f.amb, nullptr);
  RTI::SpaceHandle space = f.rti->getRoutingSpaceHandle("BenchmarkGeographicSpace");
  RTI::DimensionHandle x = f.rti->getDimensionHandle("X", space), y = f.rti->getDimensionHandle("Y", space);
  RTI::AttributeHandle value = 0;
  f.thing->attributeHandle("Value", value);
  RTI::Region* xy = region(f, 1, 10, 20, 30, 40);
  RTI::Region* twoExtents = region(f, 2, 50, 60, 70, 80);
  // A made-up handle: the callbacks are called directly, so the RTI never has to know the object.
  const RTI::ObjectHandle a = 9001;

  // Handles never set: dimension 0 is a real dimension, yet nothing is read.
  f.amb->discoverObjectInstance(a, f.thing->handle(), "remote");
  f.amb->reflectAttributeValues(a, PairSet(value, xy), "");
  expectEmpty(f.amb->regionInfoForObject(a), "no handles");

  f.amb->setXHandle(x);
  f.amb->setYHandle(y);
  // As each row continues from the last, "two extents record nothing" still expects the bounds of
  // the first row, while the same region after a rediscovery leaves zeros.
  struct Step {
    const char* what;
    RTI::Region* region;
    bool rediscoverFirst;
    std::uint64_t lx, ly, ux, uy;
    bool valid;
  };
  const Step steps[] = {
      {"X and Y", xy, false, 10, 30, 20, 40, true},
      {"no region keeps the record", nullptr, false, 10, 30, 20, 40, true},
      {"two extents record nothing", twoExtents, false, 10, 30, 20, 40, true},
      {"rediscovery resets", nullptr, true, 0, 0, 0, 0, false},
      {"two extents after rediscovery", twoExtents, false, 0, 0, 0, 0, false},
  };
  for (const Step& s : steps) {
    if (s.rediscoverFirst) f.amb->discoverObjectInstance(a, f.thing->handle(), "remote");
    // The temporary value set lives until the call returns, which is as long as the ambassador can
    // be handed it.
    f.amb->reflectAttributeValues(a, PairSet(value, s.region), "");
    expectInfo(f.amb->regionInfoForObject(a), s.lx, s.ly, s.ux, s.uy, s.valid, s.what);
  }
  // One update before the handles were set and five from the table make 6, including those that
  // recorded nothing.
  EXPECT_EQ(f.updates, 6);  // every update passes on

  f.amb->removeObjectInstance(a, "");
  expectEmpty(f.amb->regionInfoForObject(a), "removed");
  // Before (or after) discovery: no record, no error.
  f.amb->reflectAttributeValues(a, PairSet(value, xy), "");
  expectEmpty(f.amb->regionInfoForObject(a), "reflected after removal");
  // The regions are deleted while f still holds its connection, which closes at the end of the
  // test.
  f.rti->deleteRegion(xy);
  f.rti->deleteRegion(twoExtents);
}

TEST(DdmAmbassador, InteractionRegionIsTheLastOneReceived) {
  Federate f("i");
  RTI::SpaceHandle space = f.rti->getRoutingSpaceHandle("BenchmarkGeographicSpace");
  f.amb->setXHandle(f.rti->getDimensionHandle("X", space));
  f.amb->setYHandle(f.rti->getDimensionHandle("Y", space));
  RTI::Region* xy = region(f, 1, 10, 20, 30, 40);
  // Created with room for one parameter and left empty, so it stands for an interaction without a
  // region. The factory's result belongs to the caller, hence the unique_ptr.
  std::unique_ptr<RTI::ParameterHandleValuePairSet> params(RTI::ParameterSetFactory::create(1));
  f.amb->receiveInteraction(f.ping->handle(), *params, "");
  // Before any region has arrived, an interaction without one leaves the record at its empty
  // start.
  expectEmpty(f.amb->lastInteractionRegion(), "without region");
  f.amb->receiveInteraction(f.ping->handle(), ParamSet(xy), "");
  expectInfo(f.amb->lastInteractionRegion(), 10, 30, 20, 40, true, "with region");
  f.amb->receiveInteraction(f.ping->handle(), *params, "");
  expectInfo(f.amb->lastInteractionRegion(), 10, 30, 20, 40, true, "without region: unchanged");
  f.amb->clearLastInteractionRegion();
  expectEmpty(f.amb->lastInteractionRegion(), "cleared");
  f.rti->deleteRegion(xy);
}

#endif

}  // namespace
