// The HLA exercise connection against the stand-in RTI, two federates in one
// process: discovery, updates and their checks, late joiners, removal,
// interactions and their callbacks, names, inert connections, draining,
// parallel ticks and connection loss. Built once per flavour.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include "childProcess.h"
#include "hlaTestSupport.h"
#include "reflectCheck/testObject.h"
#include <qv/exerciseConnInitializer.h>

namespace {

// The steady clock does not jump when the system time is changed, so the time limits in these
// tests hold.
double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The fixture owns each connection made by join(), and pump() drives them all from the test's
// thread. Lists and publishers are locals of the test body, so they are destroyed before
// TearDown() deletes the connections they refer to.
class HlaConnection : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    // The flavour, the process id and a counter make the domain name differ for each test and each
    // running process, so federations of the same name do not meet. The third test run in process
    // 4711 gets a name ending in "4711x2".
    domain_ = "hc" + std::string(HLA_FLAVOUR) + std::to_string(getpid()) + "x" + std::to_string(counter++);
    setenv("QV_RTI_DOMAIN", domain_.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    // Clears a failure request that may be left in the environment, as it would make an ordinary
    // join fail.
    unsetenv("QV_RTI_FAIL");
  }
  void TearDown() override {
    // Goes backwards, so the connection that joined last is the first to leave.
    for (auto it = conns_.rbegin(); it != conns_.rend(); ++it) delete *it;
  }
  // The status is not passed on, and a connection that failed to join is returned and kept like
  // the others. A test that depends on the join checks isJoined() itself.
  DtExerciseConn* join(const char* name, const char* fedFile = nullptr) {
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    DtExerciseConn* c = new DtExerciseConn("example-qvdExtend", name, new DtEmptyFomMapper(), fedFile, &status);
    conns_.push_back(c);
    return c;
  }
  // Drains every connection (and runs step) until done() or the time-out.
  template <class Done, class Step>
  bool pump(Done done, Step step, double seconds = 15.0) {
    auto start = std::chrono::steady_clock::now();
    // Each round runs the step, drains each connection, then asks done(), so done() sees the
    // effects of the step at the earliest moment. A done() that returns false throughout turns
    // pump() into a wait of the given length that still keeps the traffic moving.
    while (secondsSince(start) < seconds) {
      step();
      for (DtExerciseConn* c : conns_) {
        // Simulation time follows real time, so thresholds such as setTimeThreshold(0.3) run in
        // real seconds. Without this line the clocks would not be moved on here.
        c->clock()->setSimTime(c->clock()->elapsedRealTime());
        c->drainInput(0.02, 0.0);
      }
      if (done()) return true;
      usleep(5000);
    }
    // Reached only on time-out. Waits for something to happen therefore sit in ASSERT_TRUE, while
    // plain waits ignore the result.
    return false;
  }
  template <class Done>
  bool pump(Done done, double seconds = 15.0) {
    return pump(done, [] {}, seconds);
  }

  // Kept for the tests that start the administrator process, which must be given the same domain
  // to find this federation.
  std::string domain_;
  // In the order of joining. Connections built directly in a test are not in here, so pump() does
  // not drain them.
  std::vector<DtExerciseConn*> conns_;
};

// Counts the updates of one object and remembers how many attributes the latest one carried, which
// tells a full update from a partial one.
struct UpdateCount {
  int updates = 0;
  int lastAttributes = 0;
  static void cb(const DtStateMsg& msg, DtHlaObject*, void* usr) {
    auto* self = static_cast<UpdateCount*>(usr);
    ++self->updates;
    self->lastAttributes = msg.numAttributes();
  }
};

}  // namespace

TEST_F(HlaConnection, ObjectsAreDiscoveredUpdatedAndOnlyChangesSent) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  ASSERT_TRUE(a->isJoined());
  ASSERT_TRUE(b->isJoined());
  EXPECT_EQ(a->initializationStatus(), DtExerciseConn::DtINIT_SUCCESS);
  ReflectedTestList list(b);
  TestPublisher pub(a);
  ASSERT_NE(pub.hlaObject(), nullptr);
  // A threshold of 1000 s is far longer than the test, so no periodic full update can blur the
  // check that only changes are sent.
  pub.setTimeThreshold(1000.0);
  pub.tsr()->setNumber(42);
  pub.tsr()->setVector(DtVector64(1, 2, 3));
  // The list is empty until discovery, so first() is tested for null before its number is read.
  ASSERT_TRUE(pump([&] { return list.first() && list.first()->tsr()->number() == 42; }, [&] { pub.tick(); }));
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->tsr()->vector(), DtVector64(1, 2, 3));
  EXPECT_EQ(list.first()->name(), pub.globalId());
  EXPECT_FALSE(pub.globalId().empty());
  EXPECT_EQ(list.lookup(pub.globalId()), list.first());
  EXPECT_EQ(list.lookup(list.first()->objectId()), list.first());

  // The full update the list asked for at discovery may still be on its way.
  pump([] { return false; }, [&] { pub.tick(); }, 0.5);
  UpdateCount count;
  list.first()->hlaObject()->addUpdateCallback(&UpdateCount::cb, &count);
  pub.tsr()->setNumber(43);
  // Number goes from 42 to 43 while Vector keeps its value, so the update that brings the 43 must
  // carry one attribute.
  ASSERT_TRUE(pump([&] { return list.first()->tsr()->number() == 43; }, [&] { pub.tick(); }));
  EXPECT_EQ(count.lastAttributes, 1);  // the unchanged Vector stayed home
  int updates = count.updates;
  // Silence cannot be waited for with a condition, so the publisher goes on ticking for half a
  // second and the count must stay where it was.
  pump([] { return false; }, [&] { pub.tick(); }, 0.5);
  EXPECT_EQ(count.updates, updates);  // nothing changed, nothing sent
}

TEST_F(HlaConnection, LateJoinersAskForTheValuesAndGetThem) {
  DtExerciseConn* a = join("A");
  TestPublisher pub(a);
  pub.setTimeThreshold(1000.0);
  pub.tsr()->setNumber(7);
  pub.tsr()->setVector(DtVector64(4, 5, 6));
  pub.tick();  // the full update goes before anyone listens
  pump([] { return false; }, 0.3);
  DtExerciseConn* b = join("B");
  ReflectedTestList list(b);
  // The values have not changed since the first tick and the threshold is 1000 s, so these ticks
  // have nothing of their own to send. B gets the 7 because its list asks for the values.
  ASSERT_TRUE(pump([&] { return list.first() && list.first()->tsr()->number() == 7; }, [&] { pub.tick(); }));
  EXPECT_EQ(list.first()->tsr()->vector(), DtVector64(4, 5, 6));
}

namespace {
// Shared by the tests that register removedCb, which ignores its user pointer. Each of them sets
// it to zero before its objects appear.
int removals = 0;
void removedCb(ReflectedTest*, void*) { ++removals; }
}  // namespace

TEST_F(HlaConnection, DeletedObjectsLeaveTheLists) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  ReflectedTestList list(b);
  list.addTestRemovalCallback(removedCb, nullptr);
  removals = 0;
  // Made on the heap so that the test can delete the publisher, and with it the object, while both
  // connections live on.
  TestPublisher* pub = new TestPublisher(a);
  ASSERT_TRUE(pump([&] { return list.count() == 1; }, [&] { pub->tick(); }));
  delete pub;
  ASSERT_TRUE(pump([&] { return list.count() == 0; }));
  EXPECT_EQ(removals, 1);
  EXPECT_TRUE(list.waitingList().empty());
}

TEST_F(HlaConnection, ADiscoveryConditionHoldsObjectsBack) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  ReflectedTestList list(b);
  list.setDiscoveryCondition([](DtReflectedObject* o, void*) {
    // The object is held while its number is below 5. With 1 it stays on the waiting list and
    // count() is 0; the update to 5 just meets the condition and moves it into the list.
    return static_cast<ReflectedTest*>(o)->tsr()->number() >= 5;
  }, nullptr);
  TestPublisher pub(a);
  pub.tsr()->setNumber(1);
  ASSERT_TRUE(pump([&] { return list.waitingList().size() == 1; }, [&] { pub.tick(); }));
  EXPECT_EQ(list.count(), 0);
  pub.tsr()->setNumber(5);
  ASSERT_TRUE(pump([&] { return list.count() == 1; }, [&] { pub.tick(); }));
  EXPECT_TRUE(list.waitingList().empty());
}

namespace {
// An interaction of the class "Test" with the raw parameter map.
class RawTest : public DtInteraction {
public:
  const char* interactionClassToUse(DtExerciseConn*) const override { return "Test"; }
  // Takes the encoded values as they are, so a test decides the exact bytes that are sent.
  void set(const DtParameterHandleValueMap& m) { values_ = m; }
  static DtInteraction* create() { return new RawTest(); }
};

// Each call adds one entry to both vectors, so the same index in maps and kinds belongs to the
// same delivery. The kind shows whether a creator made the object or it is a plain DtInteraction.
struct Received {
  std::vector<DtParameterHandleValueMap> maps;
  std::vector<std::string> kinds;
  static void cb(DtInteraction* inter, void* usr) {
    auto* self = static_cast<Received*>(usr);
    self->maps.push_back(inter->phvm());
    self->kinds.push_back(dynamic_cast<RawTest*>(inter) ? "RawTest" : "DtInteraction");
  }
};

// The values of a map, in handle order, as hexadecimal text.
std::string mapText(const DtParameterHandleValueMap& m) {
  std::string s;
  // Each value gets its own brackets, so the lengths of neighbouring values stay visible. One
  // value of four bytes holding 5 gives "[00 00 00 05]".
  for (const auto& e : m) s += "[" + hexText(e.second.data(), e.second.size()) + "]";
  return s;
}

DtParameterHandleValueMap testMap(DtExerciseConn* c, int number) {
  DtInterClassDesc* d = c->fomDescription()->interClassByName("Test");
  DtParameterHandle h;
  // The gtest ASSERT macros need a function returning void, so this helper uses EXPECT. The null
  // test on d comes first, as the handle lookup goes through it.
  EXPECT_TRUE(d && d->parameterHandle("Number", h));
  // Most significant byte first, with only the last byte filled, so number must lie between 0 and
  // 255. A 5 becomes 00 00 00 05, but 300 would be cut down to 44.
  char bytes[4] = {0, 0, 0, static_cast<char>(number)};
  DtParameterHandleValueMap m;
  m[h] = DtHlaValue(bytes, 4);
  return m;
}
}  // namespace

TEST_F(HlaConnection, InteractionsReachTheCallbacksOfTheirClass) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  Received byName, all;
  b->addInteractionCallback(DtString("Test"), &Received::cb, &byName);
  // A default handle names no class, so this callback hears the interactions without being bound
  // to "Test".
  b->addInteractionCallback(DtInteractionClassHandle(), &Received::cb, &all);
  // Gives B's subscription time to reach A. An interaction is not kept for later subscribers, so
  // one sent too early would be lost.
  pump([] { return false; }, 0.3);
  RawTest inter;
  inter.set(testMap(a, 5));
  ASSERT_EQ(a->sendStamped(inter), 0);
  ASSERT_TRUE(pump([&] { return byName.maps.size() == 1 && all.maps.size() == 1; }));
  EXPECT_EQ(mapText(byName.maps[0]), mapText(testMap(a, 5)));
  EXPECT_EQ(mapText(byName.maps[0]), "[00 00 00 05]");
  // No creator is registered yet, so the interaction arrives as the base class.
  EXPECT_EQ(byName.kinds[0], "DtInteraction");
  // A creator by name makes the received object; one by handle wins over it.
  b->interactionFactory()->addCreator(DtString("Test"), &RawTest::create);
  ASSERT_EQ(a->send(inter), 0);
  ASSERT_TRUE(pump([&] { return byName.maps.size() == 2; }));
  EXPECT_EQ(byName.kinds[1], "RawTest");
  // The sender never hears itself.
  Received own;
  a->addInteractionCallback(DtString("Test"), &Received::cb, &own);
  pump([] { return false; }, 0.5);
  EXPECT_TRUE(own.maps.empty());
  b->removeInteractionCallback(DtString("Test"), &Received::cb, &byName);
  ASSERT_EQ(a->send(inter), 0);
  // Waits on the callback that stays registered. Its third entry proves that the interaction
  // arrived, so byName standing at 2 means it was removed and not merely late.
  ASSERT_TRUE(pump([&] { return all.maps.size() == 3; }));
  EXPECT_EQ(byName.maps.size(), 2u);
}

namespace {
// The callbacks get this object as their user pointer and reach the connection through conn, which
// must be set before the first interaction arrives.
struct Edits {
  DtExerciseConn* conn;
  int first = 0, second = 0, third = 0;
  static void thirdCb(DtInteraction*, void* usr) { ++static_cast<Edits*>(usr)->third; }
  static void firstCb(DtInteraction*, void* usr) {
    Edits* e = static_cast<Edits*>(usr);
    ++e->first;
    // Removal names the same class, function and user pointer as the registration. The callback
    // removes itself and its successor and adds a third while the connection is still delivering
    // to it.
    e->conn->removeInteractionCallback(DtString("Test"), &firstCb, usr);
    e->conn->removeInteractionCallback(DtString("Test"), &secondCb, usr);
    e->conn->addInteractionCallback(DtString("Test"), &thirdCb, usr);
  }
  static void secondCb(DtInteraction*, void* usr) { ++static_cast<Edits*>(usr)->second; }
};
}  // namespace

TEST_F(HlaConnection, CallbacksMayChangeTheCallbacksWhileTheyRun) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  Edits e;
  e.conn = b;
  b->addInteractionCallback(DtString("Test"), &Edits::firstCb, &e);
  b->addInteractionCallback(DtString("Test"), &Edits::secondCb, &e);
  pump([] { return false; }, 0.3);
  RawTest inter;
  inter.set(testMap(a, 1));
  a->send(inter);
  ASSERT_TRUE(pump([&] { return e.first == 1; }));
  a->send(inter);
  ASSERT_TRUE(pump([&] { return e.third == 1; }));
  // The first interaction runs firstCb, which takes itself off, so the second one leaves this
  // count at 1.
  EXPECT_EQ(e.first, 1);
  EXPECT_EQ(e.second, 0);  // removed before its turn
}

TEST_F(HlaConnection, DiscoverCallbacksForEveryClass) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  std::vector<DtString> names;
  b->addDiscoverObjectCallback(DtObjectClassHandle(), [](DtHlaObject* o, void* usr) {
    static_cast<std::vector<DtString>*>(usr)->push_back(o->name());
  }, &names);
  // No reflected list exists here to subscribe to the class, so the test does it itself. Without
  // it B would discover nothing.
  ASSERT_EQ(b->fomDescription()->objClassByName("Test")->subscribe(), 0);
  TestPublisher pub(a, "Named Test");
  ASSERT_TRUE(pump([&] { return names.size() == 1; }, [&] { pub.tick(); }));
  // The name given to the publisher must come back unchanged in three places: at the discovering
  // side, as the global id and as the text of the object id.
  EXPECT_EQ(names[0], "Named Test");
  EXPECT_EQ(pub.globalId(), "Named Test");
  EXPECT_EQ(DtString(pub.objectId().string()), "Named Test");
}

// The names' reservations go out together; each object is registered once
// its answer has come, in the order asked for; a name already reserved is
// refused, and a publisher gone before its answer registers nothing.
TEST_F(HlaConnection, NamedObjectsAreRegisteredInTheOrderAskedAsTheAnswersCome) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  std::vector<DtString> names;
  b->addDiscoverObjectCallback(DtObjectClassHandle(), [](DtHlaObject* o, void* usr) {
    static_cast<std::vector<DtString>*>(usr)->push_back(o->name());
  }, &names);
  ASSERT_EQ(b->fomDescription()->objClassByName("Test")->subscribe(), 0);
  const int kCount = 60;
  std::vector<DtString> asked;
  std::vector<std::unique_ptr<TestPublisher>> pubs;
  for (int i = 0; i < kCount; ++i) {
    asked.push_back(DtString(("Aircraft " + std::to_string(i)).c_str()));
    pubs.emplace_back(new TestPublisher(a, asked.back()));
    // The global id already gives the wanted name here, whether or not the reservation has been
    // answered.
    EXPECT_EQ(pubs.back()->globalId(), asked.back());
    // Deleted straight after "Aircraft 20" was asked for, in the middle of the run, so that the
    // names after it must still be matched to their own answers.
    if (i == 20) delete new TestPublisher(a, "Gone before its answer");
  }
  NotifyCapture quiet;
  // "Aircraft 7" already belongs to pubs[7]. The capture keeps the expected warning off the
  // console and lets the test see that there was one.
  std::unique_ptr<TestPublisher> again(new TestPublisher(a, asked[7]));
  // Waits for the last one's answer; every one asked before it is settled.
  ASSERT_NE(pubs.back()->hlaObject(), nullptr);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_FALSE(pubs[i]->registrationPending()) << i;
    ASSERT_NE(pubs[i]->hlaObject(), nullptr) << i;
    EXPECT_EQ(pubs[i]->hlaObject()->name(), asked[i]);
    EXPECT_EQ(pubs[i]->globalId(), asked[i]);
  }
  EXPECT_EQ(again->hlaObject(), nullptr);
  EXPECT_NE(quiet.warn.str(), "");
  EXPECT_TRUE(again->globalId().empty());
  EXPECT_FALSE(again->registrationPending());
  // A publisher whose name was refused has no object, and ticking it must still be possible.
  again->tick();
  // Uses "at least" because under HLA 1.3 the deleted publisher's object may be discovered too,
  // giving 61 names for 60 asked.
  ASSERT_TRUE(pump([&] { return names.size() >= asked.size(); }, [&] {
    for (auto& p : pubs) p->tick();
  }));
  // Lets stragglers arrive, so that a name too many shows up in the comparison below.
  pump([] { return false; }, 0.3);
#if defined(DtHLA13)
  // Names are not reserved here: the object is registered at once, and
  // deleted with its publisher.
  names.erase(std::remove(names.begin(), names.end(), DtString("Gone before its answer")), names.end());
#endif
  // Compares the whole vectors, so a missing, extra or misplaced name fails.
  EXPECT_EQ(names, asked);
}

TEST_F(HlaConnection, TheFomDescriptionHasTheClassesOfTheFile) {
  DtExerciseConn* a = join("A");
  DtFomDescription* fom = a->fomRegistry();
  ASSERT_NE(fom->rootObjectClass(), nullptr);
  ASSERT_NE(fom->rootInteractionClass(), nullptr);
  DtObjClassDesc* test = fom->objClassByName("Test");
  ASSERT_NE(test, nullptr);
  // The short name and the name qualified by the root class must lead to the same descriptor
  // object, and so must the handle.
  EXPECT_EQ(fom->objClassByName(fom->rootObjectClass()->name() + ".Test"), test);
  EXPECT_EQ(fom->objClassByHandle(test->handle()), test);
  EXPECT_TRUE(test->liesUnder(fom->rootObjectClass()));
  // The relation runs one way only: the class lies under the root, not the root under the class.
  EXPECT_FALSE(fom->rootObjectClass()->liesUnder(test));
  DtAttributeHandle number, vector;
  EXPECT_TRUE(test->attributeHandle("Number", number));
  EXPECT_TRUE(test->attributeHandle("Vector", vector));
  EXPECT_NE(number, vector);
  EXPECT_STREQ(test->attributeName(vector), "Vector");
  DtInterClassDesc* inter = fom->interClassByName("Test");
  ASSERT_NE(inter, nullptr);
  EXPECT_EQ(inter->numParameters(), 2);
  EXPECT_TRUE(inter->liesUnder(fom->rootInteractionClass()));
  EXPECT_EQ(fom->objClassByName("Nothing"), nullptr);
  EXPECT_GE(fom->objectClasses().size(), 2u);
  EXPECT_EQ(inter->subscribe(), 0);
  EXPECT_EQ(test->subscribe(), 0);
  EXPECT_EQ(test->unsubscribe(), 0);
}

#if !defined(DtHLA1516)
TEST_F(HlaConnection, ATakenFederateNameIsTriedAgainWithANumber) {
  DtExerciseConn* a = join("Same");
  DtExerciseConn* b = join("Same");
  ASSERT_TRUE(a->isJoined());
  ASSERT_TRUE(b->isJoined());
  EXPECT_EQ(a->federateName(), "Same");
  // Only the difference is checked, so the test does not depend on how the number is attached.
  EXPECT_NE(b->federateName(), "Same");
}
#endif

TEST_F(HlaConnection, AConnectionThatCouldNotJoinIsInert) {
  struct Case {
    const char* fedFile;
    const char* fail;
    DtExerciseConn::InitializationStatus status;
  } cases[] = {{"no-such-fom.xml", nullptr, DtExerciseConn::DtINIT_FOM_ERROR},
               {nullptr, "createFederationExecution", DtExerciseConn::DtINIT_CREATE_FAILED},
               {nullptr, "joinFederationExecution", DtExerciseConn::DtINIT_JOIN_FAILED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail ? c.fail : c.fedFile);
    if (c.fail) setenv("QV_RTI_FAIL", c.fail, 1);
    NotifyCapture quiet;
    // Starts as success, so the failure status expected below must have been written by the
    // constructor.
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
    DtExerciseConn conn("example-qvdExtend", "Lonely", new DtEmptyFomMapper(), c.fedFile, &status);
    // Cleared as soon as the constructor is done, so the failure touches neither the calls below
    // nor the next case.
    unsetenv("QV_RTI_FAIL");
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(conn.isJoined());
    ASSERT_NE(conn.fomRegistry(), nullptr);
    // The description exists even without a federation, but holds no classes, so callers need not
    // test it for null.
    EXPECT_EQ(conn.fomRegistry()->objClassByName("Test"), nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(conn.drainInput(-1.0, 0.0), 0);
    // The block time of 100 would run far past the 1 s limit below if it were waited out. With
    // nothing to receive, the call must return at once.
    EXPECT_EQ(conn.drainInput(0.0, 100), 0);
    EXPECT_LT(secondsSince(start), 1.0);
    {
      ReflectedTestList list(&conn);
      TestPublisher pub(&conn);
      pub.tsr()->setNumber(3);
      pub.tick();
      EXPECT_EQ(list.first(), nullptr);
      EXPECT_EQ(pub.hlaObject(), nullptr);
    }
    RawTest inter;
    EXPECT_EQ(conn.sendStamped(inter), -1);
    conn.addInteractionCallback(DtString("Test"), &Received::cb, nullptr);
    // Event numbers start at 1 even when the join failed.
    EXPECT_EQ(conn.nextEventId().eventNum(), 1);
  }
}

TEST_F(HlaConnection, EventIdsCountUpWithTheFederateName) {
  DtExerciseConn* a = join("Events");
  // Two declarators in one statement are evaluated in order, so e1 takes the first number and e2
  // the second.
  DtEventId e1 = a->nextEventId(), e2 = a->nextEventId();
  EXPECT_EQ(e1.eventNum(), 1);
  EXPECT_EQ(e2.eventNum(), 2);
  EXPECT_EQ(e1.globalId(), a->federateName());
}

TEST_F(HlaConnection, DrainingEndsWhileInteractionsKeepComing) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  Received got;
  b->addInteractionCallback(DtString("Test"), &Received::cb, &got);
  pump([] { return false; }, 0.3);
  std::atomic<bool> stop(false);
  // Until the join below, only this thread uses connection A, while the main thread drains B.
  std::thread flood([&] {
    RawTest inter;
    inter.set(testMap(a, 2));
    while (!stop) {
      a->send(inter);
      a->drainInput(0.0, 0.0);
    }
  });
  struct Case {
    // The limit is the real time in seconds a drain with these arguments may take under a steady
    // flood. For example, a maximum of 0.2 has to be over within 1.0 s.
    double maxTime, blockTime, limit;
  } cases[] = {{-1.0, 0.0, 2.5}, {0.0, 0.0, 2.5}, {0.2, 0.0, 1.0}, {0.3, 0.3, 1.2}, {-1.0, -1.0, 2.5}};
  for (const Case& c : cases) {
    auto start = std::chrono::steady_clock::now();
    b->drainInput(c.maxTime, c.blockTime);
    // An EXPECT lets the loop run on to the join. An ASSERT would leave the function with the
    // thread still joinable, and destroying it would end the program.
    EXPECT_LT(secondsSince(start), c.limit) << c.maxTime << " " << c.blockTime;
  }
  // Must come before the join, as the thread sends until it sees the flag.
  stop = true;
  flood.join();
  // Shows that the flood did reach B, so the drains above were timed under real load.
  EXPECT_FALSE(got.maps.empty());
}

TEST_F(HlaConnection, PublishersTickOnSeveralThreads) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  ReflectedTestList list(b);
  const int kThreads = 4, kTicks = 200;
  std::vector<std::unique_ptr<TestPublisher>> pubs;
  // All publishers exist before the first thread starts, so the vector no longer grows while
  // threads index it. Each thread then uses only its own entry.
  for (int i = 0; i < kThreads; ++i) pubs.emplace_back(new TestPublisher(a));
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      for (int n = 1; n <= kTicks; ++n) {
        // Thousands tell the publishers apart as long as kTicks stays below 1000. The last values
        // are 200, 1200, 2200 and 3200.
        pubs[i]->tsr()->setNumber(i * 1000 + n);
        pubs[i]->parallelTick();
      }
    });
  std::atomic<bool> done(false);
  // Drains A while the publishers tick on it, so sending and receiving overlap on one connection.
  std::thread drainer([&] {
    while (!done) a->drainInput(0.01, 0.0);
  });
  for (auto& t : threads) t.join();
  // Set only after the publisher threads have ended, so the draining covers all their ticks.
  done = true;
  drainer.join();
  auto finished = [&] {
    if (list.count() != kThreads) return false;
    std::set<int> numbers;
    for (int i = 0; i < list.count(); ++i)
      numbers.insert(static_cast<ReflectedTest*>(list.objectAt(i))->tsr()->number());
    // A set is compared because the order of discovery is not fixed. Two objects with the same
    // number would make it too small and fail.
    return numbers == std::set<int>{kTicks, 1000 + kTicks, 2000 + kTicks, 3000 + kTicks};
  };
  // No step is passed, so the last values must arrive without another tick.
  EXPECT_TRUE(pump(finished));
}

namespace {
struct Errors {
  std::vector<std::string> texts;
  // A null text is stored as an empty string, so the report still counts.
  static void cb(const char* text, void* usr) { static_cast<Errors*>(usr)->texts.push_back(text ? text : ""); }
};
}  // namespace

TEST_F(HlaConnection, ALostConnectionIsReportedOnceAndLeavesItInert) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  Errors ea, eb;
  a->addRtiErrorCb(&Errors::cb, &ea);
  b->addRtiErrorCb(&Errors::cb, &eb);
  ReflectedTestList list(b);
  TestPublisher pub(a);
  ASSERT_TRUE(pump([&] { return list.count() == 1; }, [&] { pub.tick(); }));
  // A separate process shuts the federation down. It finds the federation through the domain in
  // its environment, and its last two words make up the text "closing time" that B must hear.
  ChildProcess admin(RTI_ADMIN, {"example-qvdExtend", "shutdown", "closing", "time"}, false,
                     {{"QV_RTI_DOMAIN", domain_}});
  ASSERT_TRUE(admin.ended());
  EXPECT_EQ(admin.status(), 0) << admin.err();
  ASSERT_TRUE(pump([&] { return ea.texts.size() == 1 && eb.texts.size() == 1; }, [&] { pub.tick(); }));
  // B only drains, so it hears the administrator's text; A may first meet
  // the loss in a send.
  EXPECT_NE(eb.texts[0].find("closing time"), std::string::npos) << eb.texts[0];
  EXPECT_FALSE(a->isJoined());
  pub.tsr()->setNumber(99);
  // Ticks with a changed value after the loss give the connection reason to send, yet neither side
  // may report the error a second time.
  pump([] { return false; }, [&] { pub.tick(); }, 0.5);
  EXPECT_EQ(ea.texts.size(), 1u);
  EXPECT_EQ(eb.texts.size(), 1u);
  RawTest inter;
  EXPECT_EQ(a->send(inter), -1);
}

namespace {
// Objects seen through the connection's own callbacks.
struct ObjectsSeen {
  int discovered = 0, removed = 0;
  // Registers the removal callback on each object as it is discovered, with the same user pointer,
  // so both counts end up in one place.
  static void discoveredCb(DtHlaObject* obj, void* usr) {
    ++static_cast<ObjectsSeen*>(usr)->discovered;
    obj->addRemovalCallback(&removedCb, usr);
  }
  static void removedCb(DtHlaObject*, void* usr) { ++static_cast<ObjectsSeen*>(usr)->removed; }
};
}  // namespace

// A lost connection takes the objects it knew with it: in the drain that
// hears of the loss each is removed as if the RTI had removed it, with its
// removal callbacks, once.
TEST_F(HlaConnection, ALostConnectionRemovesItsObjectsWithTheirCallbacks) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  ObjectsSeen seen;
  b->addDiscoverObjectCallback(DtObjectClassHandle(), &ObjectsSeen::discoveredCb, &seen);
  ReflectedTestList list(b);
  list.addTestRemovalCallback(removedCb, nullptr);
  removals = 0;
  TestPublisher one(a), two(a);
  ASSERT_TRUE(pump([&] { return list.count() == 2; }, [&] {
    one.tick();
    two.tick();
  }));
  // Both objects must have been seen before the shutdown, or the removal counts below would have
  // nothing to match.
  ASSERT_EQ(seen.discovered, 2);
  ChildProcess admin(RTI_ADMIN, {"example-qvdExtend", "shutdown"}, false, {{"QV_RTI_DOMAIN", domain_}});
  ASSERT_TRUE(admin.ended());
  ASSERT_TRUE(pump([&] { return !b->isJoined(); }));
  EXPECT_TRUE(b->isLost());
  EXPECT_EQ(list.count(), 0);
  EXPECT_TRUE(list.waitingList().empty());
  // The list's callback and each object's own callback are counted apart, and both must have run
  // twice, once for each object.
  EXPECT_EQ(removals, 2);
  EXPECT_EQ(seen.removed, 2);
  // A further drain on the lost connection must not remove anything again.
  b->drainInput(0.1, 0.0);
  EXPECT_EQ(removals, 2);
  EXPECT_EQ(seen.removed, 2);
}

namespace {
struct MyAmbassador : DtQvdFederateAmbassador {
  // Counts the calls of create(), which shows how many connections used the creator.
  static int made;
  static DtQvdFederateAmbassador* create() {
    ++made;
    return new MyAmbassador();
  }
};
int MyAmbassador::made = 0;
}  // namespace

TEST_F(HlaConnection, TheAmbassadorCreatorMakesTheNextConnectionsAmbassador) {
  DtExerciseConn::setFedAmbCreator(&MyAmbassador::create);
  DtExerciseConn* a = join("A");
  // The creator is a static setting, so it is reset right after A is made. Otherwise B and the
  // connections of later tests would get this ambassador too.
  DtExerciseConn::setFedAmbCreator(nullptr);
  DtExerciseConn* b = join("B");
  EXPECT_EQ(MyAmbassador::made, 1);
  EXPECT_NE(dynamic_cast<MyAmbassador*>(a->fedAmb()), nullptr);
  EXPECT_EQ(a->fedAmb()->exerciseConn(), a);
  EXPECT_EQ(dynamic_cast<MyAmbassador*>(b->fedAmb()), nullptr);
  ASSERT_NE(a->rtiAmb(), nullptr);
  // Through it the connection works as ever.
  ReflectedTestList list(a);
  // B publishes and A receives, so the discovery passes through the ambassador that the creator
  // made.
  TestPublisher pub(b);
  EXPECT_TRUE(pump([&] { return list.count() == 1; }, [&] { pub.tick(); }));
}

TEST_F(HlaConnection, AConnectionFromAnInitializer) {
  DtExerciseConnInitializer init(false);
  init.setExecName("example-qvdExtend");
  init.setFederateName("FromSettings");
#if defined(DtHLA13)
  // HLA 1.3 reads its object model from a FED file, the later standards from XML.
  init.setFedFileName("example-qvdExtend.fed");
#else
  init.setFedFileName("example-qvdExtend.xml");
#endif
  init.setFomMapper(new DtEmptyFomMapper());
  // Starts at -1, so the 0 expected below must come from the constructor.
  int status = -1;
  DtExerciseConn conn(init, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(conn.isJoined());
  EXPECT_EQ(conn.federateName(), "FromSettings");
  EXPECT_STREQ(conn.fomMapper()->mapperName(), "DtEmptyFomMapper");
  EXPECT_EQ(init.fomMapper(), nullptr);  // the connection has it now
}

TEST_F(HlaConnection, FullUpdatesGoOutOnTheTimeThreshold) {
  DtExerciseConn* a = join("A");
  DtExerciseConn* b = join("B");
  // Without the request B does not ask for the values at discovery, so the updates counted below
  // come from the threshold. The flag is static and is set back at once for the lists made later.
  DtReflectedObjectList::setRequestObjectUpdateFlag(false);
  ReflectedTestList list(b);
  DtReflectedObjectList::setRequestObjectUpdateFlag(true);
  TestPublisher pub(a);
  pub.setTimeThreshold(0.3);
  ASSERT_TRUE(pump([&] { return list.count() == 1; }, [&] { pub.tick(); }));
  UpdateCount count;
  list.first()->hlaObject()->addUpdateCallback(&UpdateCount::cb, &count);
  // Nothing changes, yet about every 0.3 s everything goes out again.
  pump([] { return false; }, [&] { pub.tick(); }, 1.6);
  // In 1.6 s a threshold of 0.3 s fits about five times. The bounds of 3 and 7 leave room for a
  // slow or uneven machine.
  EXPECT_GE(count.updates, 3);
  EXPECT_LE(count.updates, 7);
  // Both Number and Vector are in the update although neither changed, which marks it as a full
  // one.
  EXPECT_EQ(count.lastAttributes, 2);
}

#if defined(DtHLA4)
TEST_F(HlaConnection, ObjectsKnowTheFederateThatProducedThem) {
  DtExerciseConn* a = join("Producer");
  DtExerciseConn* b = join("B");
  ReflectedTestList list(b);
  TestPublisher pub(a);
  ASSERT_TRUE(pump([&] { return list.count() == 1; }, [&] { pub.tick(); }));
  // The name comes from the joining federate, not from the object, which was published without a
  // name.
  EXPECT_EQ(list.first()->hlaObject()->producingFederateName(), "Producer");
}
#endif
