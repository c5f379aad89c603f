// IFF systems, interrogations, replies and aerodromes between two federates
// of one process over the stand-in RTI, through the RPR mapping: every
// value the toolkit holds arrives.
#include <capture.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <rprFomFile.h>
#include <string>
#include <unistd.h>
#include "iffTalkSetup.h"

namespace {

// Publishes objects and sends interactions from one connection and checks on a second one in the
// same process that equal values come out. The fixture joins both connections to one execution in
// a domain new to each test; a_ is the sending side and b_ the receiving one. A test hands until()
// a step that ticks a publisher or sends again, and a condition on what b_ has received. until()
// drains both sides in turn, so the tests need no second thread. State objects are compared with
// ==, interactions by their printed form through dumpOf().
class HlaIffObjects : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    // The process id separates parallel runs and the counter separates tests in one run: in
    // process 4711 the third SetUp gives iffo4711x2. The variables are set before the joins, so
    // both connections are made under the same values.
    std::string domain = "iffo" + std::to_string(getpid()) + "x" + std::to_string(counter++);
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    unsetenv("QV_RTI_FAIL");
    a_ = join("iffA");
    b_ = join("iffB");
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests may use
    // both connections without asking again.
    ASSERT_TRUE(a_->isJoined());
    ASSERT_TRUE(b_->isJoined());
  }
  std::unique_ptr<DtExerciseConn> join(const char* name) {
    // Starts as an error so that an unwritten status cannot pass for success. It is dropped on
    // return; SetUp asks isJoined() instead.
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
#if defined(DtHLA1516E) || defined(DtHLA4)
    // Interrogations, replies, aerodromes and the IFF state are in our module.
    return std::unique_ptr<DtExerciseConn>(new DtExerciseConn("IffObjects", name, name, kRprFomFile, nullptr, "",
                                                              {"Ostrel-Extensions_1516-2010.xml"}, &status));
#else
    return std::unique_ptr<DtExerciseConn>(new DtExerciseConn("IffObjects", name, nullptr, kRprFomFile, &status));
#endif
  }
  // Each round runs step, drains both sides and only then asks done, so done can see the effect of
  // the same round. The step is repeated every round and must bear that. The time limit is checked
  // between rounds, so the last one may run past it.
  bool until(const std::function<bool()>& done, const std::function<void()>& step = [] {}, double seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      step();
      a_->drainInput(0.02, 0.02);
      b_->drainInput(0.02, 0.02);
      if (done()) return true;
    }
    return false;
  }
  // Test locals such as publishers and lists, which were given these raw pointers, are destroyed
  // before the fixture and so before the connections.
  std::unique_ptr<DtExerciseConn> a_, b_;
};

std::string dumpOf(const std::function<void()>& print) {
  DumpCapture c;
  print();
  return c.text();
}

TEST_F(HlaIffObjects, TheTalkersSystemArrivesWholeAndLeaves) {
  // Held by pointer so that the test can destroy the publisher halfway and watch the system leave.
  std::unique_ptr<DtIffPublisher> pub(new DtIffPublisher(static_cast<DtIffAtcNavaidsSysType>(1), a_.get(),
                                                         static_cast<DtIffAtcNavaidsSysName>(1),
                                                         DtEntityIdentifier("1:1:1"), DtVector32(1, 2, 3),
                                                         iffTalkModes(), "IFF 7"));
  DtIffStateRepository* sent = pub->iffStateRep();
  setUpIffState(sent);
  sent->setSystemMode(4);
  DtReflectedIffList list(b_.get(), DtRegionSet(), "");
  // The callbacks are plain functions, so the counters travel as usr. The addition callback hooks
  // update() onto each new system, hence updates count from discovery on.
  struct Seen {
    int added = 0, removed = 0, updates = 0;
    static void update(DtReflectedIff*, void* usr) { ++static_cast<Seen*>(usr)->updates; }
    static void add(DtReflectedIff* i, void* usr) {
      ++static_cast<Seen*>(usr)->added;
      i->addPostUpdateCallback(&Seen::update, usr);
    }
    static void remove(DtReflectedIff*, void* usr) { ++static_cast<Seen*>(usr)->removed; }
  } seen;
  list.addIffAdditionCallback(&Seen::add, &seen);
  list.addIffRemovalCallback(&Seen::remove, &seen);
  // first() is null until the system is discovered, so it is tested before it is followed. The
  // whole state is compared: a partial arrival keeps the loop going.
  ASSERT_TRUE(until([&] { return list.first() && *list.first()->isr() == *sent; }, [&] { pub->tick(); }));
  EXPECT_EQ(seen.added, 1);
  EXPECT_GE(seen.updates, 1);
  EXPECT_EQ(list.first()->name(), DtString("IFF 7"));
  EXPECT_EQ(list.first()->entityId(), DtEntityIdentifier(1, 1, 1));
  // A change of one value goes with the next tick.
  sent->setSystemSpecificData(5);
  // Changed through the record's own setter, not the repository's, and still has to go out.
  sent->mode1Record()->setCode(21);
  ASSERT_TRUE(until([&] { return *list.first()->isr() == *sent; }, [&] { pub->tick(); }));
  pub.reset();
  ASSERT_TRUE(until([&] { return list.first() == nullptr; }));
  EXPECT_EQ(seen.removed, 1);
}

TEST_F(HlaIffObjects, InterrogationsAndRepliesArriveWhole) {
  // Keeps the printed text and not the pointer, so nothing depends on how long the interaction
  // outlives its callback.
  struct Got {
    std::string interrogation, reply;
    int interrogations = 0, replies = 0;
    static void q(DtInterrogationInteraction* i, void* usr) {
      ++static_cast<Got*>(usr)->interrogations;
      static_cast<Got*>(usr)->interrogation = dumpOf([&] { i->printData(); });
    }
    static void r(DtReplyInteraction* i, void* usr) {
      ++static_cast<Got*>(usr)->replies;
      static_cast<Got*>(usr)->reply = dumpOf([&] { i->printData(); });
    }
  } got;
  DtInterrogationInteraction::addCallback(b_.get(), &Got::q, &got, DtRegionSet());
  DtReplyInteraction::addCallback(b_.get(), &Got::r, &got, DtRegionSet());
  // The condition is never true: this drains for half a second so that the subscriptions can take
  // effect before the first send.
  until([] { return false; }, [] {}, 0.5);

  DtInterrogationInteraction q;
  DtInterrogatedModesStruct modes;
  modes.setModesIncluded(true, false, true, false, true, false, true, false, true, true);
  q.setSimulationMode(1);
  q.setTransmissionIndicator(1);
  q.setInterrogatedModes(modes);
  q.setInterrogatingId("7:8:9");
  q.setInterrogatedId("9:10:11");
  DtEventId event;
  event.setEventNum(6);
  event.setGlobalId("7:8:9");
  q.setInteractiveEventId(event);
  q.setLethal(true);
  q.setSystemMode(3);
  // 0x1234 is 4660 in decimal, the form the dump is checked for below.
  q.setCode(0x1234);
  DtFederateIdentifierStruct reporting;
  reporting.setApplication(1234);
  reporting.setSite(777);
  q.setReportingSimulation(reporting);
  DtReplyInteraction r;
  r.setTransmissionIndicator(2);
  r.setReplyAmplification(2);
  r.setInterrogatedModes(DtInterrogatedModesStruct(0x0aa));
  r.setInterrogatingId(q.interrogatingId());
  r.setInterrogatedId(q.interrogatedId());
  r.setInteractiveEventId(q.interactiveEventId());
  r.setLethal(true);
  DtModeSDAPSourceStruct dap;
  // Only the sixth flag is false, so bit 5 is clear: 1101 1111, the 0xdf expected in the reply's
  // dump.
  dap.setDataIsPresent(true, true, true, true, true, false, true, true);
  r.setModeSDAPSource(dap);
  // Both are sent again each round, so more than one copy may arrive; the callbacks keep the
  // latest.
  ASSERT_TRUE(until([&] { return got.interrogations > 0 && got.replies > 0; },
                    [&] {
                      a_->sendStamped(q);
                      a_->sendStamped(r);
                    }));
  EXPECT_EQ(got.interrogation, dumpOf([&] { q.printData(); }));
  EXPECT_EQ(got.reply, dumpOf([&] { r.printData(); }));
  // Equal dumps would not show a value missing from both, so some lines are also checked
  // literally.
  for (const char* line : {"    Interrogating ID     7:8:9\n", "    Interrogated ID      9:10:11\n",
                           "    Interactive Event    6 7:8:9\n", "    Reporting Simulation 777:1234\n",
                           "    Interrogated Modes   Mode 1, Mode 3/A, Mode 4, Mode S, Mode 5 Interrogator, TCAS/ACAS\n",
                           "    Code                 4660\n", "    Transmission         Interrogation (1)\n"})
    EXPECT_NE(got.interrogation.find(line), std::string::npos) << line << got.interrogation;
  EXPECT_NE(got.reply.find("    Mode S DAP Source    0xdf\n"), std::string::npos) << got.reply;
  // The callbacks point at the local got, so they are taken off, with the arguments they were
  // added with, before it goes out of scope.
  DtInterrogationInteraction::removeCallback(b_.get(), &Got::q, &got, DtRegionSet());
  DtReplyInteraction::removeCallback(b_.get(), &Got::r, &got, DtRegionSet());
}

TEST_F(HlaIffObjects, AnAerodromeArrivesWithItsRunways) {
  DtAerodromePublisher pub(a_.get(), "Field");
  DtAerodromeStateRepository* a = pub.asr();
  a->setUniqueId(DtQvdUuid("123e4567-e89b-12d3-a456-426614174000"));
  a->setName("Tarnuvo Field");
  // The fractions .5, .25 and .125 are exact in binary, which suits a comparison without
  // tolerance.
  a->setLocation(DtVector64(-2430000.5, -4700000.25, 3600000.125));
  for (const char* name : {"09L", "27R"}) {
    DtRunwayStateRepository* r = a->addRunway();
    r->setDesignator(name);
    r->setHeading(1.5f);
    r->setLength(3000);
    r->setWidth(45);
    r->setSurfaceType(2);
    r->setLightsOn(true);
  }
  DtReflectedAerodromeList list(b_.get(), DtRegionSet());
  ASSERT_TRUE(until([&] { return list.first() && *list.first()->asr() == *a; }, [&] { pub.tick(); }));
  // One runway fewer goes too.
  a->setNumRunways(1);
  // first() needs no null test here, since the wait above has already found the aerodrome.
  ASSERT_TRUE(until([&] { return list.first()->asr()->numRunways() == 1 && *list.first()->asr() == *a; },
                    [&] { pub.tick(); }));
}

}  // namespace
