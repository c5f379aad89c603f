// The standard's rules where a real RTI enforces them, in each IEEE 1516
// flavour (one source, built once per flavour): RTI calls inside callbacks,
// the joiner's time, integer time at the end of its axis, epsilon, a single
// evoke returning at its first callback, and regions used only where their
// dimensions are available.
#include <RTI/RTI1516.h>
#include <RTI/NullFederateAmbassador.h>
#if defined(RULES_2000)
#include <RTI1516fedTime.h>
#else
#include <RTI/time/HLAfloat64TimeFactory.h>
#include <RTI/time/HLAinteger64TimeFactory.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

#if defined(RULES_2000)
using namespace rti1516;
// The L prefix on the first piece makes the whole concatenation wide, which works only while
// RTI_FOM_DIR expands to a string literal.
const wchar_t* kFom = L"" RTI_FOM_DIR "/probe2000.xml";
const char* kFlavour = "2000";
#elif defined(RULES_2010)
using namespace rti1516e;
const wchar_t* kFom = L"" RTI_FOM_DIR "/probe2010.xml";
const char* kFlavour = "2010";
#else
using namespace rti1516_2025;
// This build loads the same FOM module as the 2010 build.
const wchar_t* kFom = L"" RTI_FOM_DIR "/probe2010.xml";
const char* kFlavour = "2025";
#endif

// What arrived, and what the federate could call from inside a callback.
struct Recorder : NullFederateAmbassador {
  // Not owned. join() sets it before the ambassador can deliver anything. Tests declare the
  // Recorder ahead of the ambassador, so the Recorder is destroyed after it.
  RTIambassador* rti = nullptr;
  // What discovered_() asks for. A test that expects discoveries fills it before it subscribes.
  AttributeHandleSet attributes;
  int discovered = 0, pings = 0;
  // Both start false and change only inside a discovery, so a discovery that never comes cannot
  // pass for a success.
  bool requestInsideCallback = false, evokeRefusedInsideCallback = false;
  // Stays empty until a ping with a time stamp arrives; pings without one leave it alone, so tests
  // wait on it becoming non-empty.
  std::wstring lastTime;

  // Tries both services from within the running callback and notes the outcome for the test to
  // check afterwards. Each call has its own try block, so a refused request does not skip the
  // evoke attempt and no RTI exception leaves the callback.
  void discovered_(ObjectInstanceHandle o) {
    ++discovered;
    try {
      rti->requestAttributeValueUpdate(o, attributes, VariableLengthData());
      // Reached only if the request returned without throwing.
      requestInsideCallback = true;
    } catch (Exception const&) {
    }
    try {
      // Asks for no waiting time, so an RTI that wrongly accepts the nested call is not held up
      // here; the flag then stays false.
      rti->evokeCallback(0.0);
    } catch (Exception const&) {
      evokeRefusedInsideCallback = true;
    }
  }
#if defined(RULES_2025)
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle, std::wstring const&,
                              FederateHandle) override {
    discovered_(o);
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          TransportationTypeHandle, FederateHandle, RegionHandleSet const*) override {
    ++pings;
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          TransportationTypeHandle, FederateHandle, RegionHandleSet const*, LogicalTime const& time,
                          OrderType, OrderType, MessageRetractionHandle const*) override {
    ++pings;
    // Kept as text because the time is only lent for the callback, and text suits float and
    // integer times alike.
    lastTime = time.toString();
  }
#else
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle, std::wstring const&) override {
    discovered_(o);
  }
#if defined(RULES_2000)
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          OrderType, TransportationType) override {
    ++pings;
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          OrderType, TransportationType, LogicalTime const& time, OrderType) override {
    ++pings;
    lastTime = time.toString();
  }
#else
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          OrderType, TransportationType, SupplementalReceiveInfo) override {
    ++pings;
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          OrderType, TransportationType, LogicalTime const& time, OrderType,
                          SupplementalReceiveInfo) override {
    ++pings;
    lastTime = time.toString();
  }
#endif
#endif
};

// Hides the one difference in creating an ambassador: the 2000 factory wants an argument vector,
// here empty, and the later ones take nothing.
std::unique_ptr<RTIambassador> makeRti() {
#if defined(RULES_2000)
  std::vector<std::wstring> args;
  return RTIambassadorFactory().createRTIambassador(args);
#else
  return RTIambassadorFactory().createRTIambassador();
#endif
}

class StandardRules : public ::testing::Test {
protected:
  // Gives each test its own RTI domain, built from flavour, test name and process id, for example
  // rules2010_JoinerGetsTheFederationsTime_4242. All tests use the same federation name, so
  // without this, tests running side by side would meet in one federation. It must be set before
  // the first join().
  void SetUp() override {
    std::string domain = std::string("rules") + kFlavour + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                         std::to_string(getpid());
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    // Clears a value inherited from the shell, so it cannot affect the tests.
    unsetenv("QV_RTI_FAIL");
  }

  // timeName: the federation's time when this federate creates it.
  std::unique_ptr<RTIambassador> join(Recorder& amb, const wchar_t* name, bool create,
                                      const wchar_t* timeName = L"") {
    // Creates an ambassador and brings it into the federation, creating that first if asked. One
    // federate per test passes create as true, and it must come first because the others join what
    // it made. The caller owns the result, and amb must outlive it. RTI exceptions pass through to
    // the test.
    auto rti = makeRti();
    amb.rti = rti.get();
#if defined(RULES_2000)
    (void)timeName;
    if (create) rti->createFederationExecution(kFederation, kFom);
    // The 2000 interface has no separate connect step: the federate ambassador is handed over with
    // the join itself.
    rti->joinFederationExecution(name, kFederation, amb, nullptr, nullptr);
#else
    // HLA_EVOKED delivers callbacks only inside the evoke calls, on the test's own thread, so
    // Recorder needs no locking.
    rti->connect(amb, HLA_EVOKED);
    if (create) rti->createFederationExecution(kFederation, kFom, timeName);
    rti->joinFederationExecution(name, L"tester", kFederation);
#endif
    return rti;
  }

  // Runs several federates on one thread by giving each a short turn until done() holds. Every
  // federate whose callbacks matter must be in feds, since nothing else evokes for it. The
  // optional each() runs once per round, before the turns. Returns false after about 20 seconds.
  static bool pump(std::vector<RTIambassador*> feds, const std::function<bool()>& done,
                   const std::function<void()>& each = [] {}) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      // Checked after done(), so a condition met during the last round still counts as success.
      if (std::chrono::steady_clock::now() > deadline) return false;
      each();
      // A minimum of 0 lets an idle federate hand over at once, and the maximum of 10 ms keeps a
      // busy one from starving the others.
      for (auto* f : feds) f->evokeMultipleCallbacks(0.0, 0.01);
    }
    return true;
  }

  // The sender pings until the receiver has one: both sides then stand.
  void linkPing(RTIambassador& from, RTIambassador& to, Recorder& toAmb) {
    // The handles come from the receiver but are also used by the sender, so this relies on both
    // federates of the federation sharing handle values.
    ping = to.getInteractionClassHandle(L"Ping");
    count = to.getParameterHandle(ping, L"Count");
    to.subscribeInteractionClass(ping);
    from.publishInteractionClass(ping);
    // A ping sent before the subscription has reached the sender's side may be lost, so one goes
    // out every round rather than once.
    ASSERT_TRUE(pump({&from, &to}, [&] { return toAmb.pings > 0; }, [&] { sendPing(from); }));
    // Several pings may have been sent before the first was seen. This spends at least half a
    // second taking in the rest, so that callers can count later pings exactly.
    to.evokeMultipleCallbacks(0.5, 1.0);
  }

  // The handle in count must be set first, by linkPing() or by the test. The byte is a local that
  // ends with this call, so VariableLengthData has to hold its own copy.
  ParameterHandleValueMap pingValues() {
    char v = 1;
    return ParameterHandleValueMap{{count, VariableLengthData(&v, 1)}};
  }
  void sendPing(RTIambassador& from) { from.sendInteraction(ping, pingValues(), VariableLengthData()); }

  const wchar_t* kFederation = L"Rules";
  // Filled by linkPing(), or directly by a test that does without it; sendPing() and pingValues()
  // depend on them.
  InteractionClassHandle ping;
  ParameterHandle count;
};

TEST_F(StandardRules, SingleEvokeReturnsAtItsFirstCallback) {
  Recorder a, b;
  auto alpha = join(a, L"Alpha", true);
  auto bravo = join(b, L"Bravo", false);
  linkPing(*alpha, *bravo, b);
  // Taken after linkPing() has drained the stragglers; a late one would otherwise be counted as
  // the ping sent next.
  int before = b.pings;
  sendPing(*alpha);
  auto start = std::chrono::steady_clock::now();
  // Allows a full minute, so returning early can only come from the callback. If the ping were
  // lost, the wait would run out and both checks below would fail.
  bravo->evokeCallback(60.0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(b.pings, before + 1);
  // Half the allowed wait: far more than one delivery needs, yet clearly short of the 60 seconds
  // of an evoke that waits to the end.
  EXPECT_LT(seconds, 30.0) << "the evoke waited on after delivering its callback";
  bravo->resignFederationExecution(NO_ACTION);
  alpha->resignFederationExecution(NO_ACTION);
}

// A 1516 RTI lets a federate call services from inside a callback, all but
// the evokes.
TEST_F(StandardRules, CallsInsideCallbacksAllButEvoke) {
  Recorder a, b;
  auto alpha = join(a, L"Alpha", true);
  auto bravo = join(b, L"Bravo", false);
  ObjectClassHandle test = alpha->getObjectClassHandle(L"Test");
  AttributeHandle number = alpha->getAttributeHandle(test, L"Number");
  // Must come before the subscription, since the discovery callback reads this set for its
  // request.
  b.attributes.insert(number);
  alpha->publishObjectClassAttributes(test, b.attributes);
  bravo->subscribeObjectClassAttributes(test, b.attributes);
  alpha->registerObjectInstance(test);
  // The count goes up before the two attempts are made, but pump() looks at it only after the
  // evoke has returned, so both flags are settled by then.
  ASSERT_TRUE(pump({alpha.get(), bravo.get()}, [&] { return b.discovered > 0; }));
  EXPECT_TRUE(b.requestInsideCallback);
  EXPECT_TRUE(b.evokeRefusedInsideCallback);
  bravo->resignFederationExecution(NO_ACTION);
  // Alpha still owns the instance it registered, so it deletes it on leaving; bravo owns nothing
  // and needs no action.
  alpha->resignFederationExecution(DELETE_OBJECTS);
}

// A region whose dimensions are not all available for an attribute it is
// used with (for the interaction class) is refused with InvalidRegionContext
// by the services whose exceptions list it; unsubscribing and unassociating
// do not look. The probe FOM: Test.Number has no dimensions, Test.Vector and
// Ping have X and Y; Z belongs to nothing.
TEST_F(StandardRules, RegionsOnlyWhereTheirDimensionsAreAvailable) {
  Recorder a;
  auto alpha = join(a, L"Alpha", true);
  RTIambassador& rti = *alpha;
  ObjectClassHandle test = rti.getObjectClassHandle(L"Test");
  AttributeHandle number = rti.getAttributeHandle(test, L"Number");
  AttributeHandle vector = rti.getAttributeHandle(test, L"Vector");
  ping = rti.getInteractionClassHandle(L"Ping");
  count = rti.getParameterHandle(ping, L"Count");
  DimensionHandle x = rti.getDimensionHandle(L"X"), y = rti.getDimensionHandle(L"Y"), z = rti.getDimensionHandle(L"Z");
  rti.publishObjectClassAttributes(test, AttributeHandleSet{number, vector});
  rti.publishInteractionClass(ping);
  RegionHandle xy = rti.createRegion(DimensionHandleSet{x, y});
  RegionHandle onlyX = rti.createRegion(DimensionHandleSet{x});
  RegionHandle xz = rti.createRegion(DimensionHandleSet{x, z});
  // A region's specification takes effect through the commit, so this comes before the first use
  // in the cases below.
  rti.commitRegionModifications(RegionHandleSet{xy, onlyX, xz});
  // Registered without regions; the associate and unassociate cases work on it.
  ObjectInstanceHandle object = rti.registerObjectInstance(test);
  // Builds the smallest argument the region services take: one pair of one attribute and one
  // region.
  auto pairs = [](AttributeHandle attr, RegionHandle r) {
    return AttributeHandleSetRegionHandleSetPairVector{{AttributeHandleSet{attr}, RegionHandleSet{r}}};
  };
  // One service call and whether InvalidRegionContext is expected. A region fits when its
  // dimensions are a subset of the available ones: {X} fits Vector's {X,Y}, while {X,Z} fails
  // because of Z alone. The lambdas capture locals by reference, so they must run within this
  // test.
  struct Case {
    const char* what;
    std::function<void()> call;
    bool refused;
  } cases[] = {
      {"subscribe Vector in X,Y", [&] { rti.subscribeObjectClassAttributesWithRegions(test, pairs(vector, xy)); }, false},
      {"subscribe Vector in X,Z", [&] { rti.subscribeObjectClassAttributesWithRegions(test, pairs(vector, xz)); }, true},
      {"subscribe Number in X", [&] { rti.subscribeObjectClassAttributesWithRegions(test, pairs(number, onlyX)); }, true},
      {"unsubscribe Number in X", [&] { rti.unsubscribeObjectClassAttributesWithRegions(test, pairs(number, onlyX)); }, false},
      {"subscribe Ping in X,Y", [&] { rti.subscribeInteractionClassWithRegions(ping, RegionHandleSet{xy}); }, false},
      {"subscribe Ping in X,Z", [&] { rti.subscribeInteractionClassWithRegions(ping, RegionHandleSet{xz}); }, true},
      {"unsubscribe Ping in X,Z", [&] { rti.unsubscribeInteractionClassWithRegions(ping, RegionHandleSet{xz}); }, false},
      {"send Ping in X", [&] { rti.sendInteractionWithRegions(ping, pingValues(), RegionHandleSet{onlyX}, VariableLengthData()); }, false},
      {"send Ping in X and X,Z", [&] { rti.sendInteractionWithRegions(ping, pingValues(), RegionHandleSet{onlyX, xz}, VariableLengthData()); }, true},
      {"register Vector in X,Y", [&] { rti.registerObjectInstanceWithRegions(test, pairs(vector, xy)); }, false},
      {"register Number in X", [&] { rti.registerObjectInstanceWithRegions(test, pairs(number, onlyX)); }, true},
      {"associate Vector in X", [&] { rti.associateRegionsForUpdates(object, pairs(vector, onlyX)); }, false},
      {"associate Vector in X,Z", [&] { rti.associateRegionsForUpdates(object, pairs(vector, xz)); }, true},
      {"unassociate Number in X", [&] { rti.unassociateRegionsForUpdates(object, pairs(number, onlyX)); }, false},
      {"request Vector in X,Y", [&] { rti.requestAttributeValueUpdateWithRegions(test, pairs(vector, xy), VariableLengthData()); }, false},
      {"request Number in X", [&] { rti.requestAttributeValueUpdateWithRegions(test, pairs(number, onlyX), VariableLengthData()); }, true},
  };
  // The cases run in order on one federate, so earlier subscriptions remain in force for later
  // ones.
  for (const Case& c : cases) {
    bool refused = false;
    try {
      c.call();
    } catch (InvalidRegionContext const&) {
      refused = true;
    } catch (Exception const& e) {
      std::wstring text = e.what();
      ADD_FAILURE() << c.what << ": " << text;
      // The failure is already recorded; skipping the comparison avoids a second report while the
      // remaining cases still run.
      continue;
    }
    EXPECT_EQ(refused, c.refused) << c.what;
  }
  alpha->resignFederationExecution(DELETE_OBJECTS);
}

#if defined(RULES_2000)
TEST_F(StandardRules, JoinerReadsTimeStampsWithItsFactory) {
  Recorder a, b;
  auto alpha = join(a, L"Alpha", true);
  auto bravo = join(b, L"Bravo", false);
  linkPing(*alpha, *bravo, b);
  // Neither federate turns on time regulation or constraint, so the stamped ping arrives through
  // evoking alone, without a time advance.
  alpha->sendInteraction(ping, pingValues(), VariableLengthData(), RTI1516fedTime(5.0));
  ASSERT_TRUE(pump({alpha.get(), bravo.get()}, [&] { return !b.lastTime.empty(); }));
  EXPECT_EQ(b.lastTime, L"5");
}

// A fixed small step would vanish at large values: near 1e300 neighbouring doubles lie about
// 1.5e284 apart. Epsilon therefore has to scale with the time it is added to.
TEST(StandardTime, EpsilonMovesEveryTime) {
  for (double t : {0.0, 1.0, 1.0e8, -3.5, 1.0e300}) {
    RTI1516fedTimeInterval epsilon;
    epsilon.setEpsilon();
    EXPECT_TRUE(epsilon.isEpsilon());
    RTI1516fedTime time(t);
    time.increaseBy(epsilon);
    EXPECT_TRUE(time.isGreaterThan(RTI1516fedTime(t))) << t;
    time.decreaseBy(epsilon);
    // The first decrease may only undo the increase and land back on t; the second has to go below
    // it.
    time.decreaseBy(epsilon);
    EXPECT_TRUE(time.isLessThan(RTI1516fedTime(t))) << t;
  }
}
#else
TEST_F(StandardRules, JoinerGetsTheFederationsTime) {
  Recorder a, b;
  auto alpha = join(a, L"Alpha", true, L"HLAinteger64Time");
  // Bravo names no time of its own, so the integer factory checked next can only come from the
  // federation.
  auto bravo = join(b, L"Bravo", false);
  EXPECT_EQ(bravo->getTimeFactory()->getName(), L"HLAinteger64Time");
  linkPing(*alpha, *bravo, b);
  alpha->sendInteraction(ping, pingValues(), VariableLengthData(), HLAinteger64Time(5));
  ASSERT_TRUE(pump({alpha.get(), bravo.get()}, [&] { return !b.lastTime.empty(); }));
  EXPECT_EQ(b.lastTime, L"5");
  bravo->resignFederationExecution(NO_ACTION);
  alpha->resignFederationExecution(NO_ACTION);
}

TEST(StandardTime, IntegerTimeStopsAtTheEndsOfItsAxis) {
  const Integer64 top = std::numeric_limits<Integer64>::max();
  const Integer64 bottom = std::numeric_limits<Integer64>::min();
  // Each step would leave the 64-bit range: top - 1 + 2 is top + 1, and bottom + 1 - 2 is bottom -
  // 1. Subtracting bottom from 5 would give 5 + 2^63, and bottom cannot even be negated first, as
  // its negative does not fit.
  struct Case {
    Integer64 time, step;
    bool add;
  } cases[] = {{top - 1, 2, true}, {top, 1, true}, {bottom + 1, 2, false}, {5, bottom, false}};
  for (const Case& c : cases) {
    HLAinteger64Time t(c.time);
    if (c.add)
      EXPECT_THROW(t += HLAinteger64Interval(c.step), IllegalTimeArithmetic) << c.time;
    else
      EXPECT_THROW(t -= HLAinteger64Interval(c.step), IllegalTimeArithmetic) << c.time;
    EXPECT_EQ(t.getTime(), c.time) << "a refused step changed the time";
  }
  // The limit itself is a legal time: top - 2 + 2 lands exactly on it and must not throw.
  HLAinteger64Time t(top - 2);
  t += HLAinteger64Interval(2);
  EXPECT_TRUE(t.isFinal());
  HLAinteger64Interval d;
  // The difference of two valid times can overflow as well: top - (-1) is top + 1.
  EXPECT_THROW(d.setToDifference(HLAinteger64Time(top), HLAinteger64Time(-1)), IllegalTimeArithmetic);
}

TEST(StandardTime, EpsilonMovesEveryTime) {
  HLAfloat64TimeFactory floats;
  HLAinteger64TimeFactory integers;
  for (double v : {0.0, 1.0, 1.0e8, -3.5, 1.0e300}) {
    HLAfloat64Time t(v);
    t += *floats.makeEpsilon();
    EXPECT_TRUE(t > HLAfloat64Time(v)) << v;
    t -= *floats.makeEpsilon();
    t -= *floats.makeEpsilon();
    EXPECT_TRUE(t < HLAfloat64Time(v)) << v;
  }
  // At 2^60 doubles are 256 apart, so an epsilon of 1 would be lost if integer time were added up
  // in floating point.
  for (Integer64 v : {Integer64(0), Integer64(1), Integer64(1) << 60}) {
    HLAinteger64Time t(v);
    t += *integers.makeEpsilon();
    EXPECT_TRUE(t > HLAinteger64Time(v)) << v;
  }
  EXPECT_TRUE(floats.makeEpsilon()->isEpsilon());
}
#endif

}  // namespace
