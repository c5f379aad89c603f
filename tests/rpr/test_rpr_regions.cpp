// The region programs run as a user runs them, against federates of this
// test that subscribe or publish through regions of their own (HLA 1.3:
// the hyperspace talker and the 1.3 region talker; IEEE 1516-2000: the
// region talker with the region listener).
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <set>
#include <string>
#include <unistd.h>

#include "childProcess.h"
#include "programCopy.h"

namespace {

const double kPi = 3.141592653589793;
DtGeodeticCoord deg(double lat, double lon, double alt = 0.0) {
  return DtGeodeticCoord(lat * kPi / 180.0, lon * kPi / 180.0, alt, DtGlobalEllipsoid());
}
// The play box of the region examples.
void setPlayBox(DtExerciseConn* c) {
  c->setDdmPlayBoxLowerBound(DtGeodeticCoord(0.5235987755982988, -2.2689280275926285, 0.0, DtGlobalEllipsoid()));
  c->setDdmPlayBoxUpperBound(DtGeodeticCoord(0.6981317007977318, -2.0943951023931953, 0.0, DtGlobalEllipsoid()));
}

class RegionPrograms : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    domain_ = "rpr" + std::to_string(getpid()) + "x" + std::to_string(counter++);
    setenv("QV_RTI_DOMAIN", domain_.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    unsetenv("QV_RTI_FAIL");
  }
  std::vector<std::pair<std::string, std::string>> env() const {
    return {{"QV_RTI_DOMAIN", domain_}, {"QV_FOM_PATH", FOM_PATH}};
  }
  std::unique_ptr<DtExerciseConn> join(const char* exec, const char* fed) {
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    std::unique_ptr<DtExerciseConn> c(new DtExerciseConn(exec, "rprTest", nullptr, fed, &status));
    EXPECT_EQ(status, DtExerciseConn::DtINIT_SUCCESS);
    return c;
  }
  std::string domain_;
};

// Names (and markings) of the entities a list has discovered while the
// program runs, draining all the while.
struct Seen {
  std::set<std::string> names, markings;
  static void added(DtReflectedObject* o, void* usr) {
    static_cast<Seen*>(usr)->names.insert(o->name().c_str());
  }
  void collect(DtReflectedEntityList& list) {
    for (int i = 0; i < list.count(); ++i)
      markings.insert(static_cast<DtReflectedEntity*>(list.objectAt(i))->esr()->markingText().c_str());
  }
};

}  // namespace

#if defined(DtHLA13)

// A region on "subspace" around one subspace's point; "one" and "two" whole.
std::shared_ptr<DtDDMRegion> subspaceRegion(DtExerciseConn* c, int subspace) {
  auto r = std::make_shared<DtDDMRegion>(c);
  r->init("HyperSpace", {DtString("subspace"), DtString("one"), DtString("two")}, 1);
  std::uint64_t step = 4294967295ull / 31;
  r->setDimensionBounds("subspace", subspace * step + 1, (subspace + 1) * step - 1);
  r->setDimensionBounds("one", 0, 4294967295ull);
  r->setDimensionBounds("two", 0, 4294967295ull);
  r->notifyRtiOfUpdate();
  return r;
}

class HyperspaceTalk : public RegionPrograms, public ::testing::WithParamInterface<int> {};

TEST_P(HyperspaceTalk, SubscriberOfOneSubspaceSeesOnlyItsAircraft) {
  int subspace = GetParam();
  auto conn = join("QuorvidMC02", "QuorvidMC02.fed");
  ASSERT_TRUE(conn->isJoined());
  DtRegionSet regions;
  regions.insert(subspaceRegion(conn.get(), subspace));
  DtReflectedEntityList list(conn.get(), false, &regions);
  Seen seen;
  list.addObjectAdditionCallback(&Seen::added, &seen);

  ChildProcess talker(HYPERSPACE_TALK, {}, false, env());
  auto start = std::chrono::steady_clock::now();
  while (!talker.ended(0.05) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    conn->drainInput(0.1, 0.05);
    seen.collect(list);
  }
  ASSERT_TRUE(talker.ended(30)) << talker.out() << talker.err();
  EXPECT_EQ(talker.status(), 0) << talker.err();
  const char* mine = subspace == 1 ? "Blue F18" : "Red F18";
  const char* other = subspace == 1 ? "Red F18" : "Blue F18";
  EXPECT_TRUE(seen.names.count(mine)) << "discovered " << seen.names.size();
  EXPECT_FALSE(seen.names.count(other));
  EXPECT_TRUE(seen.markings.count(subspace == 1 ? "Blue" : "Red"));
  EXPECT_EQ(talker.err(), "");
}

INSTANTIATE_TEST_SUITE_P(Subspaces, HyperspaceTalk, ::testing::Values(1, 2));

// Its connection's status is never checked: without its FED file the
// connection is inert, and the talker still runs its 200 frames and ends 0.
TEST_F(RegionPrograms, HyperspaceTalkWithAnInertConnectionRunsOutItsFrames) {
  ProgramCopy away(HYPERSPACE_TALK);  // no FOM beside it
  ChildProcess talker(away.path(), {}, false, {{"QV_RTI_DOMAIN", domain_}, {"QV_FOM_PATH", "/nonexistent"}}, "/");
  ASSERT_TRUE(talker.ended(60)) << talker.out() << talker.err();
  EXPECT_EQ(talker.status(), 0) << talker.err();
}

TEST_F(RegionPrograms, RegionTalk13ReachesSubscriberWhoseRegionHoldsIt) {
  auto conn = join("QuorvidDDM", "example-ddm.fed");
  ASSERT_TRUE(conn->isJoined());
  setPlayBox(conn.get());
  auto near = std::make_shared<DtGeodeticRegion>(conn.get());
  near->setRegion(deg(35.695, -121.337), deg(35.715, -121.317));
  DtRegionSet nearSet;
  nearSet.insert(near);
  DtReflectedEntityList entities(conn.get(), true, &nearSet);
  DtReflectedEmitterSystemList emitters(conn.get(), true, &nearSet, "");
  Seen seen;
  entities.addObjectAdditionCallback(&Seen::added, &seen);

  ChildProcess talker(REGION_TALK_13, {}, true, env());
  ASSERT_TRUE(talker.waitFor("Entity Location: 35.705", false, 30)) << talker.out() << talker.err();
  int emitterNumber = -1;
  auto start = std::chrono::steady_clock::now();
  while ((seen.names.empty() || emitterNumber < 0) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    conn->drainInput(0.1, 0.05);
    seen.collect(entities);
    if (emitters.first()) emitterNumber = emitters.first()->esr()->emitterIdNumber();
    talker.pump(0.0);
  }
  EXPECT_TRUE(seen.names.count("F18 Entity"));
  EXPECT_TRUE(seen.markings.count("Quorvid"));
  EXPECT_EQ(emitterNumber, 23);
  ASSERT_TRUE(talker.quit());
  EXPECT_EQ(talker.status(), 0);
  EXPECT_EQ(talker.err(), "");
}

#else

// Region listener and region talker, as the example pair runs.
TEST_F(RegionPrograms, ListenerReportsTalkersEntityEmitterAndUpdates) {
  ChildProcess listener(REGION_LISTEN, {}, true, env());
  // The listener is up once its federation is; give it a moment to join.
  listener.pump(2.0);
  ChildProcess talker(REGION_TALK_1516, {}, true, env());
  EXPECT_TRUE(listener.waitForLine("Entity in scope. Location: 35.70", false, 30)) << listener.out() << listener.err();
  EXPECT_TRUE(listener.waitForLine("Emitter in scope. Emitter #: 23", false, 30)) << listener.out();
  EXPECT_TRUE(listener.waitForLine("Reflect Update F18 Entity(", false, 30)) << listener.out();
  EXPECT_NE(listener.out().find(" attributes\n"), std::string::npos);
  ASSERT_TRUE(talker.quit());
  ASSERT_TRUE(listener.quit());
  EXPECT_EQ(talker.status(), 0);
  EXPECT_EQ(listener.status(), 0);
  EXPECT_EQ(talker.err(), "");
  EXPECT_EQ(listener.err(), "");
}

// The talker prints where its entity is each second and ends at a line
// starting with q or Q; any other line lets it run on.
TEST_F(RegionPrograms, TalkerPrintsItsTrackAndEndsOnQ) {
  ChildProcess talker(REGION_TALK_1516, {}, true, env());
  ASSERT_TRUE(talker.waitForLine("Entity Location: 35.705, -121.327", false, 30)) << talker.out() << talker.err();
  talker.type("hello\n");
  ASSERT_TRUE(talker.waitForLine("Entity Location: 35.7057, -121.327", false, 30)) << talker.out();
  EXPECT_EQ(talker.status(), -1);
  talker.type("Quit\n");
  ASSERT_TRUE(talker.ended(30));
  EXPECT_EQ(talker.status(), 0);
  EXPECT_EQ(talker.err(), "");
}

// Without its FOM the listener's connection fails: the message and status 1.
TEST_F(RegionPrograms, ListenerWithoutItsFomReportsTheConnection) {
  ProgramCopy away(REGION_LISTEN);  // no FOM beside it
  ChildProcess listener(away.path(), {}, true, {{"QV_RTI_DOMAIN", domain_}, {"QV_FOM_PATH", "/nonexistent"}}, "/");
  ASSERT_TRUE(listener.ended(30)) << listener.out() << listener.err();
  EXPECT_EQ(listener.status(), 1);
  EXPECT_NE((listener.out() + listener.err()).find("Failed to initialize exercise connection: "), std::string::npos);
}

// Two entities of this test: one inside the listener's first region, one
// between its regions, which is never discovered.
TEST_F(RegionPrograms, EntityBetweenTheListenersRegionsIsNeverDiscovered) {
  auto conn = join("QuorvidDDM", "example-ddm.xml");
  ASSERT_TRUE(conn->isJoined());
  setPlayBox(conn.get());
  ChildProcess listener(REGION_LISTEN, {}, true, env());
  listener.pump(2.0);
  DtEntityType f18(1, 2, 225, 1, 9, 0, 0);
  DtEntityPublisher inside(f18, conn.get(), 1, 1, DtEntityPublisher::guiseSameAsType(), "Inside", nullptr);
  DtEntityPublisher between(f18, conn.get(), 1, 1, DtEntityPublisher::guiseSameAsType(), "Between", nullptr);
  inside.esr()->setLocation(deg(35.700, -121.327, 100).geocentric());
  between.esr()->setLocation(deg(35.710, -121.327, 100).geocentric());
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
    inside.tick();
    between.tick();
    conn->drainInput(0.2, 0.2);
    listener.pump(0.0);
  }
  EXPECT_TRUE(listener.waitForLine("Entity in scope. Location: 35.7, -121.327", false, 20)) << listener.out();
  EXPECT_NE(listener.out().find("Reflect Update Inside("), std::string::npos);
  EXPECT_EQ(listener.out().find("Between"), std::string::npos) << listener.out();
  EXPECT_EQ(listener.out().find("35.71"), std::string::npos) << listener.out();
  ASSERT_TRUE(listener.quit());
  EXPECT_EQ(listener.status(), 0);
}

#endif
