// Entities, emitter systems, fire and detonation between two federates of
// one process over the stand-in RTI, through the RPR mapping.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Files whose entity and fire classes are routed by X and Y (the standard's
// 1516-2010 module declares no dimensions; every 1516 flavour reads the
// 1516-2000 form).
#if defined(DtHLA13)
const char* const kFedFile = "Ostrel-RPR2-1-10.fed";
#else
const char* const kFedFile = "Ostrel-RPR2-1-10.xml";
#endif

// Each test gets two joined connections, a_ sending and b_ receiving. Both live in this one
// thread, so nothing moves between them unless the test drains both, which until() does.
class RprObjects : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps parallel runs apart and the counter keeps the tests of one process
    // apart, so no test meets a federate of another. The environment is set before join() so that
    // the connections are made under it.
    std::string domain = "rpro" + std::to_string(getpid()) + "x" + std::to_string(counter++);
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    unsetenv("QV_RTI_FAIL");
    a_ = join("rprA");
    b_ = join("rprB");
    ASSERT_TRUE(a_->isJoined());
    ASSERT_TRUE(b_->isJoined());
  }
  std::unique_ptr<DtExerciseConn> join(const char* name) {
    // The status starts at a failure value and is dropped on return. Callers have to ask
    // isJoined() before they use the connection.
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    return std::unique_ptr<DtExerciseConn>(
        new DtExerciseConn("RprObjects", name, nullptr, kFedFile, &status));
  }
  // Drains both (running step first) until done() or the time-out.
  bool until(const std::function<bool()>& done, const std::function<void()>& step = [] {}, double seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // One round is step, drain a_, drain b_, then done(), so done() sees what this round
      // delivered. The clock is read only between rounds: the last one may overrun the time-out,
      // and with zero seconds done() is never asked.
      step();
      a_->drainInput(0.02, 0.02);
      b_->drainInput(0.02, 0.02);
      if (done()) return true;
    }
    return false;
  }
  // Fixture members outlive the locals of a test body, so publishers and lists holding a_.get() or
  // b_.get() are destroyed before the connections they use.
  std::unique_ptr<DtExerciseConn> a_, b_;
};

TEST_F(RprObjects, EntityStateReachesTheReflectedEntity) {
  DtEntityType tank(1, 1, 225, 1, 1, 3, 0);
  DtEntityPublisher pub(tank, a_.get(), DtDrDrmRVW, 2, DtEntityType(1, 1, 222, 2, 2, 0, 0), "Tank 1", nullptr);
  DtEntityStateRepository* esr = pub.esr();
  esr->setLocation(DtVector64(-2.7e6, -4.3e6, 3.7e6));
  esr->setOrientation(DtTaitBryan(0.5, 0.25, -0.125));
  esr->setVelocity(DtVector32(10, 20, 30));
  esr->setAcceleration(DtVector32(1, 2, 3));
  esr->setRotationalVelocity(DtVector32(0.5f, 0.25f, 0.125f));
  esr->setMarkingText("Quorvid");
  esr->setDamageState(DtDamageModerate);
  esr->setFlamesPresent(true);
  esr->setCapabilities(0x5);
  esr->articulatedPartList().partByType(DtApPrimaryTurret1)->setParameter(11, 1.5f);
  esr->attachedPartList().partAtStation(3)->setType(DtEntityType(2, 1, 225, 1, 16, 2, 0));

  // The list is made after the state is set but before the first tick().
  DtReflectedEntityList list(b_.get());
  struct Counts {
    int added = 0, updates = 0;
    static void update(DtReflectedEntity*, void* usr) { ++static_cast<Counts*>(usr)->updates; }
    static void add(DtReflectedEntity* e, void* usr) {
      ++static_cast<Counts*>(usr)->added;
      // Registered from inside the addition callback, so updates are counted from the entity's
      // discovery on. The same usr pointer is handed on, which lets both callbacks share one
      // Counts.
      e->addPostUpdateCallback(&Counts::update, usr);
    }
  } counts;
  list.addEntityAdditionCallback(&Counts::add, &counts);
  // Discovery can come before any attribute values, so the wait is for the marking text and not
  // merely for a first entity. The null test on first() must stay in front.
  ASSERT_TRUE(until([&] { return list.first() && list.first()->esr()->markingText() == DtString("Quorvid"); },
                    [&] { pub.tick(); }));
  // One discovery exactly, but at least one update: pub.tick() runs in every round, and how many
  // updates that yields depends on timing.
  EXPECT_EQ(counts.added, 1);
  EXPECT_GE(counts.updates, 1);
  DtReflectedEntity* e = list.first();
  EXPECT_EQ(e->name(), DtString("Tank 1"));
  const DtEntityStateRepository* r = e->esr();
  EXPECT_EQ(r->entityType(), tank);
  EXPECT_EQ(r->guise(), DtEntityType(1, 1, 222, 2, 2, 0, 0));
  EXPECT_EQ(r->entityId(), esr->entityId());
  EXPECT_EQ(r->forceId(), 2);
  EXPECT_EQ(r->algorithm(), DtDrDrmRVW);
  // Exact comparison works here because the values chosen, such as 10, 0.5 or -2.7e6, have exact
  // binary forms. A value like 0.1 could differ after a change of precision on the way.
  EXPECT_EQ(r->location(), esr->location());
  EXPECT_EQ(r->velocity(), esr->velocity());
  EXPECT_EQ(r->acceleration(), esr->acceleration());
  EXPECT_EQ(r->rotationalVelocity(), esr->rotationalVelocity());
  EXPECT_FLOAT_EQ(static_cast<float>(r->orientation().psi()), 0.5f);
  EXPECT_EQ(r->damageState(), DtDamageModerate);
  EXPECT_TRUE(r->flamesPresent());
  EXPECT_EQ(r->capabilities(), 0x5u);
  // The lookups return null for a missing part, so each is asserted before the next line
  // dereferences it.
  ASSERT_NE(r->articulatedPartList().findPart(DtApPrimaryTurret1), nullptr);
  EXPECT_FLOAT_EQ(r->articulatedPartList().findPart(DtApPrimaryTurret1)->parameter(11), 1.5f);
  ASSERT_NE(r->attachedPartList().findStation(3), nullptr);
  EXPECT_EQ(r->attachedPartList().findStation(3)->type(), DtEntityType(2, 1, 225, 1, 16, 2, 0));
}

TEST_F(RprObjects, EmitterSystemReachesItsList) {
  DtEmitterSystemPublisher pub(a_.get(), "Radar 7", nullptr);
  pub.esr()->setEmitterIdNumber(23);
  pub.esr()->setEmitterName(0xbeef);
  pub.esr()->setEmitterFunction(4);
  pub.esr()->setEmittingEntityId(DtEntityIdentifier(1, 2, 3));
  pub.esr()->setLocation(DtVector32(6.4f, 0, -1));
  pub.esr()->setEventId(a_->nextEventId());
  DtReflectedEmitterSystemList list(b_.get(), true, nullptr, "");
  // The emitter number serves as the sign that values have arrived; 23 is what the publisher was
  // given above.
  ASSERT_TRUE(until([&] { return list.first() && list.first()->esr()->emitterIdNumber() == 23; },
                    [&] { pub.tick(); }));
  const DtEmitterSystemRepository* r = list.first()->esr();
  EXPECT_EQ(r->emitterName(), 0xbeef);
  EXPECT_EQ(r->emitterFunction(), 4);
  EXPECT_EQ(r->emittingEntityId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(r->location(), DtVector32(6.4f, 0, -1));
  EXPECT_EQ(r->eventId(), pub.esr()->eventId());
}

// An entity that leaves the subscriber's region leaves its list, and comes
// back when it returns.
TEST_F(RprObjects, ListDropsAnEntityGoingOutOfScope) {
  const double d = 3.141592653589793 / 180.0;
  // Both connections get the same play box, latitude 30 to 40 and longitude -130 to -120 degrees.
  // All positions used below lie in it, the one outside the region included.
  for (DtExerciseConn* c : {a_.get(), b_.get()}) {
    c->setDdmPlayBoxLowerBound(DtGeodeticCoord(30 * d, -130 * d, 0));
    c->setDdmPlayBoxUpperBound(DtGeodeticCoord(40 * d, -120 * d, 0));
  }
  // With this switch on, the RTI tells the federate when attributes of a known object go in or out
  // of scope.
  b_->rtiAmb()->enableAttributeScopeAdvisorySwitch();
  auto region = std::make_shared<DtGeodeticRegion>(b_.get());
  region->setRegion(DtGeodeticCoord(35.0 * d, -125.0 * d, 0), DtGeodeticCoord(35.1 * d, -124.9 * d, 0));
  DtRegionSet regions;
  regions.insert(region);
  DtReflectedEntityList list(b_.get(), false, &regions);
  int removed = 0;
  // A lambda without captures converts to a plain function pointer, so the counter has to travel
  // through usr.
  list.addEntityRemovalCallback([](DtReflectedEntity*, void* usr) { ++*static_cast<int*>(usr); }, &removed);

  DtEntityPublisher pub(DtEntityType(1, 2, 225, 1, 9, 0, 0), a_.get(), 2, 1, DtEntityPublisher::guiseSameAsType(),
                        "Mover", nullptr);
  // No region was passed to the publisher; it is expected to hold one of its own by now.
  ASSERT_EQ(pub.publishingRegions().size(), 1u);
  DtVector64 inside = DtGeodeticCoord(35.05 * d, -124.95 * d, 100).geocentric();
  // The region spans latitude 35.0 to 35.1. The first point is its centre, at 35.05; this one lies
  // 1.4 degrees north of its upper edge at the same longitude, so latitude alone takes the entity
  // out.
  DtVector64 outside = DtGeodeticCoord(36.5 * d, -124.95 * d, 100).geocentric();
  pub.esr()->setLocation(inside);
  ASSERT_TRUE(until([&] { return list.count() == 1; }, [&] { pub.tick(); }));
  pub.esr()->setLocation(outside);
  // The publisher still exists and keeps ticking, so the list empties because the entity moved and
  // not because it was deleted.
  ASSERT_TRUE(until([&] { return list.count() == 0; }, [&] { pub.tick(); }));
  EXPECT_EQ(removed, 1);
  pub.esr()->setLocation(inside);
  ASSERT_TRUE(until([&] { return list.count() == 1; }, [&] { pub.tick(); }));
  EXPECT_EQ(list.first()->name(), DtString("Mover"));
}

// Counts the calls and keeps the fields of the latest interaction of each kind, copied one by one
// so they can be checked after the callback has returned. A field that is to be checked must be
// copied here first.
struct Got {
  int fires = 0, detonations = 0;
  DtFireInteraction fire;
  DtDetonationInteraction det;
  static void onFire(DtFireInteraction* f, void* usr) {
    Got* g = static_cast<Got*>(usr);
    ++g->fires;
    g->fire.setAttackerId(f->attackerId());
    g->fire.setTargetId(f->targetId());
    g->fire.setEventId(f->eventId());
    g->fire.setLocation(f->location());
    g->fire.setRange(f->range());
    g->fire.setQuantity(f->quantity());
    g->fire.setMunitionType(f->munitionType());
  }
  static void onDetonation(DtDetonationInteraction* d, void* usr) {
    Got* g = static_cast<Got*>(usr);
    ++g->detonations;
    g->det.setWorldLocation(d->worldLocation());
    g->det.setResult(d->result());
    g->det.setAttackerId(d->attackerId());
    g->det.setVelocity(d->velocity());
  }
};

TEST_F(RprObjects, FireAndDetonationReachTheirCallbacksUntilRemoved) {
  Got got;
  DtFireInteraction::addCallback(b_.get(), &Got::onFire, &got);
  DtDetonationInteraction::addCallback(b_.get(), &Got::onDetonation, &got);
  // A condition that is never true makes this a plain half-second drain of both sides. The empty
  // step is spelled out only to reach the third argument.
  until([] { return false; }, [] {}, 0.5);  // let the subscriptions settle
  DtFireInteraction fire;
  fire.setAttackerId("Launcher");
  fire.setTargetId("Tank 1");
  fire.setEventId(a_->nextEventId());
  fire.setLocation(DtVector64(1, 2, 3));
  fire.setRange(3000);
  fire.setQuantity(1);
  fire.setMunitionType(DtEntityType(2, 1, 225, 1, 1, 0, 0));
  fire.setVelocity(DtVector32(100, 0, 0));
  ASSERT_EQ(a_->sendStamped(fire), 0);
  // Only the result is set on the detonation. The location (1, 2, 3), the attacker and the
  // velocity (100, 0, 0) checked below come from the fire it is built from.
  DtDetonationInteraction det(fire);
  det.setResult(5);
  ASSERT_EQ(a_->send(det), 0);
  ASSERT_TRUE(until([&] { return got.fires == 1 && got.detonations == 1; }));
  EXPECT_EQ(got.fire.attackerId(), DtString("Launcher"));
  EXPECT_EQ(got.fire.targetId(), DtString("Tank 1"));
  EXPECT_EQ(got.fire.eventId(), fire.eventId());
  EXPECT_EQ(got.fire.location(), DtVector64(1, 2, 3));
  EXPECT_EQ(got.fire.range(), 3000.0f);
  EXPECT_EQ(got.fire.quantity(), 1);
  EXPECT_EQ(got.fire.munitionType(), DtEntityType(2, 1, 225, 1, 1, 0, 0));
  EXPECT_EQ(got.det.worldLocation(), DtVector64(1, 2, 3));
  EXPECT_EQ(got.det.result(), 5);
  EXPECT_EQ(got.det.attackerId(), DtString("Launcher"));
  EXPECT_EQ(got.det.velocity(), DtVector32(100, 0, 0));

  // Removal names the same connection, function and usr pointer as the registration did.
  DtFireInteraction::removeCallback(b_.get(), &Got::onFire, &got);
  ASSERT_EQ(a_->send(fire), 0);
  ASSERT_EQ(a_->send(det), 0);
  // The fire went out before this detonation, so once the second detonation is in, a fire count
  // still at 1 shows the callback is gone and not that the fire is late.
  ASSERT_TRUE(until([&] { return got.detonations == 2; }));
  EXPECT_EQ(got.fires, 1);
  DtDetonationInteraction::removeCallback(b_.get(), &Got::onDetonation, &got);
}

// A bounded region on the RPR dimensions, the same box on both.
std::shared_ptr<DtDDMRegion> box(DtExerciseConn* conn, std::uint64_t lo, std::uint64_t hi) {
  auto r = std::make_shared<DtDDMRegion>(conn);
  r->init(DtGeodeticRegion::routingSpaceName,
          {DtString(DtGeodeticRegion::latitudeDimension), DtString(DtGeodeticRegion::longitudeDimension)}, 1);
  // With equal bounds on both dimensions, two such boxes overlap exactly when their lo to hi
  // ranges do, so a test can reason about one range. The bounds are set before the RTI is notified
  // of them.
  r->setDimensionBounds(DtGeodeticRegion::latitudeDimension, lo, hi);
  r->setDimensionBounds(DtGeodeticRegion::longitudeDimension, lo, hi);
  r->notifyRtiOfUpdate();
  return r;
}

// A fire sent with a region reaches a receiver registered with an
// overlapping region, never one whose region lies apart; a receiver
// without region hears every fire.
struct Heard {
  // Kept in order of arrival and never deduplicated, so comparing whole vectors also catches a
  // fire heard twice or out of turn.
  std::vector<std::string> attackers;
  static void onFire(DtFireInteraction* f, void* usr) {
    static_cast<Heard*>(usr)->attackers.push_back(f->attackerId().c_str());
  }
};

TEST_F(RprObjects, FireRegionsDecideWhichReceiversHearIt) {
  auto c = join("rprC");
  ASSERT_TRUE(c->isJoined());
  Heard withRegion, withoutRegion;
  auto receiverRegion = box(b_.get(), 1000000, 2000000);
  DtFireInteraction::addCallback(b_.get(), &Heard::onFire, &withRegion, receiverRegion);
  DtFireInteraction::addCallback(c.get(), &Heard::onFire, &withoutRegion);
  // until() drains only a_ and b_, so the third federate is drained as its step. Without this c
  // would hear nothing.
  auto drainAll = [&](const std::function<bool()>& done, double seconds) {
    return until(done, [&] { c->drainInput(0.02, 0.02); }, seconds);
  };
  drainAll([] { return false; }, 0.5);  // let the subscriptions settle

  DtInterClassDesc* desc = a_->fomDescription()->interClassByName("WeaponFire");
  ASSERT_NE(desc, nullptr);
  // The bounds are those of the sender's box, against a receiver box of 1000000 to 2000000. Both
  // ends count as inside: a box ending at 1000000 is heard and one ending at 999999 is not, nor is
  // one starting at 2000001.
  struct Case {
    const char* attacker;
    std::uint64_t lo, hi;
    bool heardInRegion;
  };
  // Each region apart is followed by an overlapping one: the receiver gets
  // a sender's interactions in order, so once it has the overlapping one,
  // the one before it is not merely late.
  const Case cases[] = {
      {"Apart", 5000000, 6000000, false},
      {"Overlapping", 1500000, 2500000, true},
      {"Just past the upper bound", 2000001, 3000000, false},
      {"Holding it", 0, 4000000, true},
      {"Below", 0, 999999, false},
      {"Touching the lower bound", 0, 1000000, true},
  };
  std::vector<std::string> all, inRegion;
  for (const Case& k : cases) {
    DtFireInteraction fire;
    fire.setAttackerId(k.attacker);
    // This fire does not go through the connection's send(), so its connection and class are set
    // by hand before phvm() is asked for the parameters.
    fire.setExConn(a_.get());
    fire.setClassDesc(desc);
    DtRegionSet regions;
    regions.insert(box(a_.get(), k.lo, k.hi));
    ASSERT_NO_THROW(DtDdmSendInteraction(a_.get(), desc->handle(), fire.phvm(), regions)) << k.attacker;
    all.push_back(k.attacker);
    if (k.heardInRegion) inRegion.push_back(k.attacker);
  }
  // The sizes are compared with >= so that a surplus fire also ends the wait; the vector
  // comparisons below then fail and show it. The last case is a heard one, so the wait covers
  // every unheard case before it.
  ASSERT_TRUE(drainAll([&] { return withoutRegion.attackers.size() >= all.size() &&
                                    withRegion.attackers.size() >= inRegion.size(); },
                       20));
  EXPECT_EQ(withoutRegion.attackers, all);
  EXPECT_EQ(withRegion.attackers, inRegion);

  // The region given at registration is passed again here, while the receiver without one is
  // removed without one.
  DtFireInteraction::removeCallback(b_.get(), &Heard::onFire, &withRegion, receiverRegion);
  DtFireInteraction::removeCallback(c.get(), &Heard::onFire, &withoutRegion);
}

}  // namespace
