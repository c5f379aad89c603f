// What the HLA monitor prints, as golden text, with a fixed clock: updates in
// raw, decoded and region modes, and interactions (IEEE 1516-2025 build, the
// one with the producing federate's line).
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <sstream>
#include <unistd.h>
#include "hlaPrint.h"

namespace {

using namespace rti1516_2025;

// Stands in for the elapsed-time hook in hlaPrintSettings. With a constant 12.5 the header line is
// the same on every run, so whole blocks can be compared as exact text.
double fixedClock(DtExerciseConn*) { return 12.5; }

const std::string kSep(60, '*');
std::string header(const char* what) {
  return kSep + "\n*************** " + what + " at 12.5secs ***************\n" + kSep + "\n";
}

// Feeds the ambassador and the print callbacks by hand, so most tests need neither a second
// federate nor a drain. Whatever is printed on std::cout or DtInfo collects in out, which the
// tests read with take().
class Print : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name make the domain unique, so tests running at the same time
    // do not meet in one federation.
    setenv("QV_RTI_DOMAIN", ("hpr" + std::to_string(getpid()) +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()).c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    // The creator is static and is consulted while the connection is being built, so it must be
    // set first; otherwise the cast to DtDdmFederateAmbassador below gives null. It is cleared
    // again right after, so the publishers that some tests open do not use it.
    DtExerciseConn::setFedAmbCreator(&DtDdmFederateAmbassador::create);
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
    conn.reset(new DtExerciseConn("MonitorPrint", "printer", nullptr, "monitor-test.xml", &status));
    DtExerciseConn::setFedAmbCreator(nullptr);
    ASSERT_EQ(status, 0);
    amb = dynamic_cast<DtDdmFederateAmbassador*>(conn->fedAmb());
    ASSERT_NE(amb, nullptr);
    thing = conn->fomDescription()->objClassByName("Thing");
    ping = conn->fomDescription()->interClassByName("Ping");
    // The settings and myRegionInfo are globals that outlive a test. Without this reset, modes or
    // remembered bounds from an earlier test would change what this one prints.
    hlaPrintSettings = DtHlaPrintSettings();
    hlaPrintSettings.elapsedTime = &fixedClock;
    myRegionInfo.clear();
    x = conn->rtiAmb()->getDimensionHandle(L"X");
    y = conn->rtiAmb()->getDimensionHandle(L"Y");
    amb->setXHandle(x);
    amb->setYHandle(y);
    // A remote object as the ambassador sees it: discovered, then updated.
    conn->publishObjectClass(thing, thing->attributeHandleSet());
    DtHlaObject* local = conn->registerObject(thing, "thing-1", nullptr);
    ASSERT_NE(local, nullptr);
    id = local->objectId();
    // The discovery is delivered by a direct call, using the id of the object this same connection
    // has just registered. The federate handle is a default one and names nobody, which is why the
    // producer's name is set by hand below.
    amb->discoverObjectInstance(id, thing->handle(), L"thing-1", FederateHandle());
    obj = conn->lookupObject(id);
    ASSERT_NE(obj, nullptr);
    obj->setProducingFederateName("alpha");
    thing->attributeHandle("Value", value);
    // The length is given explicitly because the value holds zero bytes, where a C string would
    // end.
    values[value] = VariableLengthData("\x00\x00\x00\x05", 4);
    // Redirected last, so a failed assertion above still reports normally. In that case old stays
    // null and TearDown leaves std::cout alone.
    old = std::cout.rdbuf(out.rdbuf());
    DtInfo.setStream(&out);
  }
  void TearDown() override {
    // Must happen before the fixture is destroyed: out dies with it, and std::cout would be left
    // pointing at a dead buffer.
    if (old) std::cout.rdbuf(old);
    DtInfo.setStream(&std::cout);
    hlaPrintSettings = DtHlaPrintSettings();
    myRegionInfo.clear();
    conn.reset();
  }
  // An update of the object with a region of these bounds (none: without).
  void update(const std::vector<unsigned long>& bounds = {}) {
    // The bounds are either empty or exactly four numbers: lower X, upper X, lower Y, upper Y.
    // {10, 20, 30, 40} gives X 10 to 20 and Y 30 to 40. Empty passes a null region pointer, not an
    // empty set.
    RegionHandleSet regions;
    if (!bounds.empty()) {
      // Each call makes a new region, so equal bounds in two calls arrive under different handles.
      RegionHandle r = conn->rtiAmb()->createRegion(DimensionHandleSet{x, y});
      conn->rtiAmb()->setRangeBounds(r, x, RangeBounds(bounds[0], bounds[1]));
      conn->rtiAmb()->setRangeBounds(r, y, RangeBounds(bounds[2], bounds[3]));
      conn->rtiAmb()->commitRegionModifications(RegionHandleSet{r});
      regions.insert(r);
    }
    amb->reflectAttributeValues(id, values, VariableLengthData(), TransportationTypeHandle(), FederateHandle(),
                                bounds.empty() ? nullptr : &regions);
  }
  // Empties the buffer as it reads, so each expectation sees only what was printed since the
  // previous take().
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }
  std::string idText() { return DtToString(id).c_str(); }

  std::unique_ptr<DtExerciseConn> conn;
  DtDdmFederateAmbassador* amb = nullptr;
  DtObjClassDesc* thing = nullptr;
  DtInterClassDesc* ping = nullptr;
  DimensionHandle x, y;
  DtObjectInstanceHandle id;
  DtHlaObject* obj = nullptr;
  DtAttributeHandle value;
  AttributeHandleValueMap values;
  std::ostringstream out;
  std::streambuf* old = nullptr;
};

TEST_F(Print, RawUpdate) {
  hlaPrintSettings.raw = true;
  // Attaches the update callbacks to the object; it has to run before update() for anything to be
  // printed.
  discoverObjectCb(obj, nullptr);
  update();
  EXPECT_EQ(take(), header("Update") + "Updated by Federate: alpha\n" + "Object class: Thing\n" +
                        "  Value (4 bytes): 00 00 00 05\n" + "\n");
}

TEST_F(Print, DecodedShortAndFullReport) {
  discoverObjectCb(obj, nullptr);
  hlaPrintSettings.fullReport = false;
  update();
  const std::string shortBody = "Object: thing-1\nObject class: Thing\n  Value (4 bytes)\n";
  EXPECT_EQ(take(), header("Update") + "Updated by Federate: alpha\n" + shortBody + "\n");
  hlaPrintSettings.fullReport = true;
  update();
  std::string full = take();
  // 27 is the length of "Updated by Federate: alpha\n". Only this fixed beginning is compared
  // exactly; the dump after it is just searched for the value's last byte, 05.
  EXPECT_EQ(full.substr(0, header("Update").size() + 27 + shortBody.size()),
            header("Update") + "Updated by Federate: alpha\n" + shortBody);
  EXPECT_NE(full.find("05"), std::string::npos) << full;
}

TEST_F(Print, ShowRegionDataWithAndWithoutRegion) {
  hlaPrintSettings.raw = true;
  hlaPrintSettings.showRegionData = true;
  discoverObjectCb(obj, nullptr);
  const std::string body = header("Update") + "Updated by Federate: alpha\n" + "Object class: Thing\n" +
                           "  Value (4 bytes): 00 00 00 05\n";
  update();
  EXPECT_EQ(take(), body + "DDM Region Data: None\n\n");
  update({10, 20, 30, 40});
  EXPECT_EQ(take(), body + "DDM Region Data: \n -- Lower X Bound: 10\n -- Upper X Bound: 20\n"
                           " -- Lower Y Bound: 30\n -- Upper Y Bound: 40\n\n");
}

TEST_F(Print, DdmDumpPrintsAChangedRegionOnce) {
  hlaPrintSettings.ddmDump = true;
  hlaPrintSettings.raw = true;  // the region dump wins
  discoverObjectCb(obj, nullptr);
  const std::string top = header("Update") + "Object: " + idText() + "\nName: thing-1\n" +
                          "Updated by Federate: alpha\n" + "DDM Info: \n";
  update();
  EXPECT_EQ(take(), top + " -- No DDM Region information set.\n");
  // An update without a region is reported every time; only repeated bounds are held back.
  update();
  EXPECT_EQ(take(), top + " -- No DDM Region information set.\n");
  update({10, 20, 30, 40});
  EXPECT_EQ(take(), top + " -- Lower X Bound: 10\n -- Upper X Bound: 20\n -- Lower Y Bound: 30\n"
                          " -- Upper Y Bound: 40\n");
  // Same bounds in a newly created region: nothing is printed, so the comparison goes by bounds
  // and not by region handle.
  update({10, 20, 30, 40});
  EXPECT_EQ(take(), "");
  // One changed bound, 40 to 41, is enough to print the whole block again.
  update({10, 20, 30, 41});
  EXPECT_EQ(take(), top + " -- Lower X Bound: 10\n -- Upper X Bound: 20\n -- Lower Y Bound: 30\n"
                          " -- Upper Y Bound: 41\n");
  // Removal detaches the callbacks.
  removeObjectCb(obj, nullptr);
  // These bounds are new and would print if the callbacks were still attached, so the empty output
  // cannot come from the repeat check.
  update({1, 2, 3, 4});
  EXPECT_EQ(take(), "");
}

TEST_F(Print, Interactions) {
  DtInteraction inter;
  inter.setExConn(conn.get());
  inter.setClassDesc(ping);
  hlaPrintSettings.ddmDump = true;
  receiveInterCb(&inter, nullptr);
  EXPECT_EQ(take(), header("Interaction") + "Interaction Class: Ping\n-- No Interaction Region\n");
  // A class without a description prints no name (and no crash).
  DtInteraction bare;
  bare.setExConn(conn.get());
  receiveInterCb(&bare, nullptr);
  EXPECT_EQ(take(), header("Interaction") + "Interaction Class: \n-- No Interaction Region\n");
  hlaPrintSettings.ddmDump = false;
  hlaPrintSettings.raw = true;
  hlaPrintSettings.showRegionData = true;
  receiveInterCb(&inter, nullptr);
  // Raw mode writes "Interaction class" with a small c and ends with an empty line; the region
  // dump above writes "Interaction Class" and has none.
  EXPECT_EQ(take(), header("Interaction") + "Interaction class: Ping\nDDM Region Data: None\n\n");
}

// A decoded interaction keeps its first line with its body at every notify
// level (the toolkit's print writes both on standard output).
TEST_F(Print, DecodedInteractionBlockIsWholeAtEveryNotifyLevel) {
  struct Fire : DtInteraction {
    const char* name() const override { return "DtFireInteraction"; }
    // Writes to std::cout, which the fixture redirects, so the body lands in the same buffer as
    // the header and their order can be checked.
    void printData() const override { std::cout << "Range: 25\n"; }
  } fire;
  fire.setExConn(conn.get());
  fire.setClassDesc(ping);
  for (int level : {0, 1, 2, 3, 4}) {
    DtNotifyLevelGuard guard(level);
    receiveInterCb(&fire, nullptr);
    EXPECT_EQ(take(), header("Interaction") + "Interaction: DtFireInteraction (class Ping)\nRange: 25\n\n")
        << "notify level " << level;
  }
}

TEST_F(Print, ClearScreenComesFirst) {
  hlaPrintSettings.clearScreen = "\033[H\033[2J";
  hlaPrintSettings.ddmDump = true;
  DtInteraction inter;
  inter.setExConn(conn.get());
  inter.setClassDesc(ping);
  receiveInterCb(&inter, nullptr);
  // The two escape sequences take 3 + 4 = 7 characters, and the separator is 60 stars plus a
  // newline, 61.
  EXPECT_EQ(take().substr(0, 7 + 61), std::string("\033[H\033[2J") + kSep + "\n");
}

// The producing federate's name comes with a real reflection.
TEST_F(Print, ProducerNameOfARealReflection) {
  DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
  DtExerciseConn publisher("MonitorPrint", "alpha-fed", nullptr, "monitor-test.xml", &status);
  ASSERT_EQ(status, 0);
  struct Seen {
    DtHlaObject* obj = nullptr;
  } seen;
  // Registered before subscribing, so the discovery cannot come first and be missed. The lambda
  // captures nothing and gets its target through the user pointer; the name test ignores other
  // Thing objects.
  conn->addDiscoverObjectCallback(
      thing->handle(),
      [](DtHlaObject* o, void* usr) {
        if (o->name() == "sent") static_cast<Seen*>(usr)->obj = o;
      },
      &seen);
  thing->subscribe();
  DtObjClassDesc* pubThing = publisher.fomDescription()->objClassByName("Thing");
  publisher.publishObjectClass(pubThing, pubThing->attributeHandleSet());
  DtHlaObject* sent = publisher.registerObject(pubThing, "sent", nullptr);
  ASSERT_NE(sent, nullptr);
  DtAttributeHandle h;
  pubThing->attributeHandle("Value", h);
  AttributeHandleValueMap m;
  m[h] = VariableLengthData("\x00\x00\x00\x09", 4);
  // The update is sent again each round, since one sent before the subscriber has discovered the
  // object would not reach it. The limit of 200 rounds turns a missing name into a failed
  // assertion instead of a hang.
  for (int i = 0; i < 200 && !(seen.obj && !seen.obj->producingFederateName().empty()); ++i) {
    publisher.updateObject(sent, DtAttrHandleValuePairSet(m));
    publisher.drainInput(-1.0, 0.0);
    conn->drainInput(0.05, 0.05);
  }
  ASSERT_NE(seen.obj, nullptr);
  EXPECT_EQ(seen.obj->producingFederateName(), "alpha-fed");
}

// The class lists: inert without their class, keeping objects with it.
TEST_F(Print, ClassListsFollowTheirClassOnly) {
  // Both lists are locals, so they are gone before TearDown drops the connection they were built
  // on.
  DtReflectedDesignatorList designators(conn.get());
  EXPECT_FALSE(designators.classKnown());
  EXPECT_TRUE(designators.objectClasses().empty());
  DtReflectedLinearObjectList lines(conn.get());
  ASSERT_TRUE(lines.classKnown());
  ASSERT_EQ(lines.objectClasses().size(), 1u);

  DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
  DtExerciseConn publisher("MonitorPrint", "lines-fed", nullptr, "monitor-test.xml", &status);
  ASSERT_EQ(status, 0);
  DtObjClassDesc* cls = publisher.fomDescription()->objClassByName("LinearObject");
  publisher.publishObjectClass(cls, cls->attributeHandleSet());
  DtHlaObject* sent = publisher.registerObject(cls, "line-1", nullptr);
  ASSERT_NE(sent, nullptr);
  DtAttributeHandle h;
  cls->attributeHandle("Segments", h);
  AttributeHandleValueMap m;
  m[h] = VariableLengthData("\x01", 1);
  for (int i = 0; i < 200 && lines.count() == 0; ++i) {
    publisher.updateObject(sent, DtAttrHandleValuePairSet(m));
    publisher.drainInput(-1.0, 0.0);
    conn->drainInput(0.05, 0.05);
  }
  // Fatal on purpose: firstObj() is dereferenced next, which needs a list that is not empty.
  ASSERT_EQ(lines.count(), 1);
  EXPECT_EQ(lines.firstObj()->name(), "line-1");
  EXPECT_EQ(designators.count(), 0);
}

}  // namespace
