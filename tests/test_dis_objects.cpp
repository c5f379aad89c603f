// Publishers and reflected lists on two connections over loopback, and the
// fire, detonation and emission traffic between them. Ports 23500-23599.
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <qvdis/exerciseConn.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/reflectedObject.h>
#include <qvdis/warfarePdus.h>
#include <thread>
#include <vector>

namespace {
const DtEntityType kF18(1, 2, 225, 1, 9, 3, 0);

// Drains until pred() holds or two seconds pass.
template <class Pred>
bool drainUntil(DtExerciseConn& conn, Pred pred) {
  // The limit runs on the steady clock, because simulation time stands still while a test waits.
  // The condition is tested before the limit, so one that already holds succeeds without draining.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    conn.drainInput(-1.0, 0.0);
    if (!pred()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Two connections on one port: a sender (application 10) and a receiver
// (application 20).
struct Pair {
  explicit Pair(int port) : a(port, 1, 1, 10, &sa), b(port, 1, 1, 20, &sb) {}
  // Both clocks move together; otherwise the receiver would measure time stamps and time-outs
  // against a different time than the sender's.
  void setTime(double t) {
    a.clock()->setSimTime(t);
    b.clock()->setSimTime(t);
  }
  // Members are built in declaration order, so the statuses must stay ahead of the connections,
  // whose constructors are given their addresses.
  DtExerciseConn::InitializationStatus sa, sb;
  DtExerciseConn a, b;
};

struct Seen {
  std::vector<DtEntityIdentifier> added, removed;
  int updates = 0;
};
void onAdded(DtReflectedEntity* e, void* usr) { static_cast<Seen*>(usr)->added.push_back(e->entityId()); }
void onRemoved(DtReflectedEntity* e, void* usr) { static_cast<Seen*>(usr)->removed.push_back(e->entityId()); }
void onUpdate(DtReflectedObject*, void* usr) { ++static_cast<Seen*>(usr)->updates; }
}  // namespace

TEST(ReflectedEntityList, DiscoversFollowsWithinThresholdAndTimesOut) {
  Pair net(23500);
  ASSERT_EQ(net.sa, DtExerciseConn::DtINIT_SUCCESS);
  ASSERT_EQ(net.sb, DtExerciseConn::DtINIT_SUCCESS);
  DtReflectedEntityList list(&net.b);
  // The last part of the test relies on this value: it checks at 12.0 and 12.5 s of silence.
  list.setTimeoutInterval(12.0);
  Seen seen;
  list.addEntityAdditionCallback(&onAdded, &seen);
  list.addEntityRemovalCallback(&onRemoved, &seen);

  DtEntityPublisher pub(kF18, &net.a, DtEntityIdentifier(1, 10, 5));
  DtEntityStateRepository* esr = pub.entityStateRep();
  esr->setMarkingText("VIPER");
  esr->setAlgorithm(DtDrDrmFPW);
  const DtVector64 start(6378137.0, 0, 0);
  const DtVector32 vel(0, 50, 0);
  // The published velocity stays constant while the true z velocity is 4 cos(t). The receiver's
  // extrapolation therefore drifts by up to 4 m/s, or 0.2 m per frame of 0.05 s, and needs about
  // five frames to reach 1 m.
  esr->setVelocity(vel);

  int sends = 0;
  const int frames = 200;
  double worst = 0.0;
  for (int i = 0; i <= frames; ++i) {
    double t = i * 0.05;
    net.setTime(t);
    // Straight on at the published velocity, with a weave the receiver
    // cannot dead-reckon.
    DtVector64 truth = start + DtVector64(0, 50 * t, 4.0 * std::sin(t));
    esr->setLocation(truth);
    if (pub.parallelTick()) {
      ++sends;
      // The first PDU shows up as an addition and later ones as updates, so the wait watches the
      // sum of both. Draining before the comparison below keeps the receiver level with the
      // sender.
      int before = seen.updates + static_cast<int>(seen.added.size());
      ASSERT_TRUE(drainUntil(net.b, [&] { return seen.updates + static_cast<int>(seen.added.size()) > before; }));
    }
    if (i == 0) {
      ASSERT_EQ(seen.added.size(), 1u);
      EXPECT_EQ(seen.added[0], DtEntityIdentifier(1, 10, 5));
      // The callback can be attached only once the entity exists, so the discovering PDU is not
      // counted. That is why updates ends up as sends - 1.
      list.first()->addPostUpdateCallback(&onUpdate, &seen);
    }
    DtReflectedEntity* r = list.lookup(DtEntityIdentifier(1, 10, 5));
    ASSERT_NE(r, nullptr);
    DtVector64 loc;
    DtTaitBryan ori;
    // Extrapolating from the state's own time stamp to t puts the remote position at the same
    // instant as truth.
    r->esr()->deadReckon(t - r->esr()->timeStamp(), loc, ori);
    worst = std::max(worst, DtDistance(loc, truth));
  }
  // Dead reckoning kept the remote picture within the 1 m threshold (plus
  // single-precision velocity) while only a fraction of frames were sent.
  EXPECT_LE(worst, 1.0 + 1e-3);
  EXPECT_GT(sends, 2);
  EXPECT_LT(sends, frames / 2);
  EXPECT_EQ(seen.updates, sends - 1);
  DtReflectedEntity* r = list.first();
  EXPECT_EQ(r->esr()->markingText(), "VIPER");
  EXPECT_EQ(r->esr()->entityType(), kF18);
  EXPECT_EQ(list.count(), 1);

  // Silence: the entity stays for the time-out and goes after it.
  double last = r->lastUpdateTime();
  // A silence of exactly 12 s is still within the interval. The drain is what applies the
  // time-out, even though no PDU arrives.
  net.setTime(last + 12.0);
  net.b.drainInput(-1.0, 0.0);
  EXPECT_EQ(list.count(), 1);
  EXPECT_TRUE(seen.removed.empty());
  net.setTime(last + 12.5);
  net.b.drainInput(-1.0, 0.0);
  EXPECT_EQ(list.count(), 0);
  ASSERT_EQ(seen.removed.size(), 1u);
  EXPECT_EQ(seen.removed[0], DtEntityIdentifier(1, 10, 5));
  EXPECT_EQ(list.lookup(DtEntityIdentifier(1, 10, 5)), nullptr);
}

TEST(EntityPublisher, SendsOnHeartbeatStateChangeAndForce) {
  Pair net(23501);
  DtReflectedEntityList list(&net.b);
  Seen seen;
  list.addEntityAdditionCallback(&onAdded, &seen);
  DtEntityPublisher pub(kF18, &net.a, DtDrStatic, 1);
  // This constructor is given no identifier, so the publisher picks one, which must carry the
  // connection's address and a nonzero entity number.
  EXPECT_EQ(pub.globalId().simulationAddress(), net.a.simulationAddress());
  EXPECT_NE(pub.globalId().entityNum(), 0);
  EXPECT_EQ(pub.esr()->guise(), kF18);
  pub.esr()->setLocation(DtVector64(6378137.0, 0, 0));
  struct Step {
    double t;
    const char* change;
    bool sent;
  };
  // The heartbeat is 5 s: nothing goes at 4.9, one goes at 5.0. The move to 0.5 m stays within the
  // 1 m threshold of the last sent position, while 1.5 m exceeds it. Damage and turret changes go
  // at once, without waiting for the heartbeat.
  const Step steps[] = {
      {0.0, "", true},         {1.0, "", false},          {4.9, "", false},
      {5.0, "", true},         {5.5, "damage", true},     {5.6, "", false},
      {5.7, "move 0.5", false}, {5.8, "move 1.5", true},   {5.9, "turret", true},
      {6.0, "", false},        {6.1, "force", true},      {6.2, "clock back", true},
  };
  for (const Step& s : steps) {
    net.setTime(s.t);
    std::string c = s.change;
    DtEntityStateRepository* esr = pub.esr();
    if (c == "damage") esr->setDamageState(DtDamageDestroyed);
    if (c == "move 0.5") esr->setLocation(DtVector64(6378137.0, 0.5, 0));
    if (c == "move 1.5") esr->setLocation(DtVector64(6378137.0, 1.5, 0));
    if (c == "turret") esr->articulatedPartList().partByType(DtApPrimaryTurret1)->setParameter(DtApAzimuth, 0.2f);
    // A forced update has no result to compare, so the publisher's last update time shows that it
    // went out. The tick is skipped, and this step's sent value is not read.
    if (c == "force") {
      pub.forceUpdate();
      EXPECT_DOUBLE_EQ(pub.lastUpdateTime(), s.t);
      continue;
    }
    // The clock is now 5.1 s behind the last update at 6.1. A plain test for 5 s elapsed would
    // keep the entity silent until 11.1, so a clock that runs backwards must trigger a send.
    if (c == "clock back") net.setTime(1.0);
    EXPECT_EQ(pub.parallelTick(), s.sent) << s.t << " " << s.change;
  }
  ASSERT_TRUE(drainUntil(net.b, [&] { return list.count() == 1; }));
}

namespace {
// Counts how often it is asked through usr, so that the test can tell when a PDU has reached the
// condition and been refused.
bool markedOnly(DtReflectedObject* obj, void* usr) {
  ++*static_cast<int*>(usr);
  return !static_cast<DtReflectedEntity*>(obj)->esr()->markingText().empty();
}
}  // namespace

TEST(ReflectedEntityList, DiscoveryWaitsForItsConditionAndIgnoresOwnEntities) {
  Pair net(23502);
  DtReflectedEntityList list(&net.b, true);
  int asked = 0;
  list.setDiscoveryCondition(&markedOnly, &asked);
  Seen seen;
  list.addEntityAdditionCallback(&onAdded, &seen);

  DtEntityPublisher pub(DtEntityType::nullType(), &net.a, DtEntityIdentifier(1, 10, 1));
  // An entity of the receiver's own site and application is not reflected.
  DtEntityPublisher own(kF18, &net.a, DtEntityIdentifier(1, 20, 1));
  own.esr()->setMarkingText("OWN");
  struct Step {
    const char* marking;
    DtEntityType type;
    size_t discovered;
  };
  // Unmarked: the condition is asked and refuses. Marked but without a type: still not discovered.
  // Marked and typed: discovered. The last step changes the marking of an entity already in the
  // list, so the number of additions stays at 1.
  const Step steps[] = {
      {"", kF18, 0}, {"X", DtEntityType::nullType(), 0}, {"X", kF18, 1}, {"Y", kF18, 1},
  };
  double t = 0;
  for (const Step& s : steps) {
    net.setTime(t += 0.1);
    pub.esr()->setMarkingText(s.marking);
    pub.esr()->setEntityType(s.type);
    pub.forceUpdate();
    own.forceUpdate();
    int before = asked;
    bool typeKnown = !s.type.isNull();
    // While the entity is undiscovered and has a type, the counter shows that the PDU was handled.
    // The other steps offer no such sign, so they pause briefly and drain; for the last step that
    // drain also brings in the marking "Y" checked below.
    if (typeKnown && seen.added.empty()) {
      ASSERT_TRUE(drainUntil(net.b, [&] { return asked > before; }));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      net.b.drainInput(-1.0, 0.0);
    }
    EXPECT_EQ(seen.added.size(), s.discovered) << s.marking << " " << s.type.string();
  }
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.first()->esr()->markingText(), "Y");
  EXPECT_EQ(list.lookup(DtEntityIdentifier(1, 20, 1)), nullptr);
  // An undiscovered entity times out too, without callbacks.
  list.setTimeoutInterval(1.0);
  net.setTime(t + 2.0);
  net.b.drainInput(-1.0, 0.0);
  EXPECT_EQ(list.count(), 0);
}

namespace {
// Shared by both callbacks: a fire fills attackers, events and users, a detonation fills results
// and attackers. The test keeps one instance for each kind so that the counts do not mix.
struct Fires {
  std::vector<DtEntityIdentifier> attackers;
  std::vector<DtEventId> events;
  std::vector<int> results;
  std::vector<void*> users;
  DtExerciseConn* conn = nullptr;
  bool removeSelf = false;
};
void onFire(DtFirePdu* pdu, void* usr) {
  Fires* f = static_cast<Fires*>(usr);
  f->attackers.push_back(pdu->attackerId());
  f->events.push_back(pdu->eventId());
  f->users.push_back(usr);
  // This removes the callback while it is being called. Connection, function and usr must be the
  // same three values as at registration, so conn has to be set before removeSelf is turned on.
  if (f->removeSelf) DtFirePdu::removeCallback(f->conn, &onFire, usr);
}
void onDetonation(DtDetonationPdu* pdu, void* usr) {
  Fires* f = static_cast<Fires*>(usr);
  f->results.push_back(pdu->result());
  f->attackers.push_back(pdu->attackerId());
}
}  // namespace

TEST(WarfareCallbacks, FireAndDetonationReachTheirCallbacks) {
  Pair net(23503);
  Fires fires, dets;
  fires.conn = &net.b;
  DtFirePdu::addCallback(&net.b, &onFire, &fires);
  DtDetonationPdu::addCallback(&net.b, &onDetonation, &dets);

  DtFirePdu fire;
  fire.setAttackerId(DtEntityIdentifier(1, 10, 1));
  fire.setTargetId(DtEntityIdentifier(1, 20, 7));
  DtEventId ev = net.a.nextEventId();
  fire.setEventId(ev);
  fire.setRange(3000);
  fire.setQuantity(1);
  ASSERT_GT(net.a.sendStamped(fire), 0);
  ASSERT_TRUE(drainUntil(net.b, [&] { return fires.attackers.size() == 1; }));
  EXPECT_EQ(fires.attackers[0], DtEntityIdentifier(1, 10, 1));
  EXPECT_EQ(fires.events[0], ev);
  EXPECT_EQ(ev.site(), 1);
  EXPECT_EQ(ev.application(), 10);
  EXPECT_EQ(fires.users[0], &fires);
  EXPECT_TRUE(dets.results.empty());

  // The detonation is built from the fire and takes the attacker from it; the test does not set
  // that field again but checks it on arrival.
  DtDetonationPdu det(fire);
  det.setResult(1);
  ASSERT_GT(net.a.sendStamped(det), 0);
  ASSERT_TRUE(drainUntil(net.b, [&] { return dets.results.size() == 1; }));
  EXPECT_EQ(dets.results[0], 1);
  EXPECT_EQ(dets.attackers[0], DtEntityIdentifier(1, 10, 1));

  // A callback that removes itself is not called again.
  fires.removeSelf = true;
  net.a.sendStamped(fire);
  net.a.sendStamped(fire);
  net.a.sendStamped(det);
  // The detonation was sent after both fires, so its arrival marks when to look. The extra pause
  // and drain give a late fire the chance to show up before the count is checked.
  ASSERT_TRUE(drainUntil(net.b, [&] { return dets.results.size() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  net.b.drainInput(-1.0, 0.0);
  // One from the first part plus the first of the two new fires, during which the callback removed
  // itself. A third would mean that the removal had no effect.
  EXPECT_EQ(fires.attackers.size(), 2u);

  DtDetonationPdu::removeCallback(&net.b, &onDetonation, &dets);
  net.a.sendStamped(det);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  net.b.drainInput(-1.0, 0.0);
  EXPECT_EQ(dets.results.size(), 2u);
}

namespace {
void keepEmission(DtPdu* pdu, void* usr) {
  auto* e = dynamic_cast<DtElectromagneticEmissionPdu*>(pdu);
  // Stores a copy, so the test can look at the PDUs after draining has finished.
  if (e) static_cast<std::vector<DtElectromagneticEmissionPdu>*>(usr)->push_back(*e);
}
}  // namespace

TEST(EmitterSystemPublisher, SendsChangesAndHeartbeats) {
  Pair net(23504);
  std::vector<DtElectromagneticEmissionPdu> got;
  net.b.addPduCallback(DtElectromagneticEmissionPdu::pduKind, &keepEmission, &got);
  DtEmitterSystemPublisher pub(&net.a, DtEntityIdentifier::defaultId());
  DtEmitterSystemRepository* s = pub.esr();
  s->setEmittingEntityId(DtEntityIdentifier(1, 10, 3));
  s->setEventId(net.a.nextEventId());
  s->setLocation(DtVector32(6.4f, 0, 0));
  DtEmitterBeam* beam = s->addBeam(1, -1, 0);
  beam->setFrequency(9.0e9f);
  net.setTime(0.0);
  EXPECT_TRUE(pub.parallelTick());
  // Same time and same data as the tick before, so nothing is due.
  EXPECT_FALSE(pub.parallelTick());
  beam->setAzimuthCenter(std::cos(0.05f));
  EXPECT_TRUE(pub.parallelTick());
  // Nothing has changed since the last send; only the 5 s heartbeat makes this tick send.
  net.setTime(5.0);
  EXPECT_TRUE(pub.parallelTick());
  ASSERT_TRUE(drainUntil(net.b, [&] { return got.size() == 3; }));
  EXPECT_EQ(got[0].emittingEntityId(), DtEntityIdentifier(1, 10, 3));
  // The indicator tells the two reasons apart: 1 for the update caused by the beam change, 0 for
  // the heartbeat. The heartbeat still carries the changed beam, as the unpacked system shows.
  EXPECT_EQ(got[1].stateUpdateIndicator(), 1);
  EXPECT_EQ(got[2].stateUpdateIndicator(), 0);
  DtEmitterSystemRepository back;
  ASSERT_TRUE(got[2].getSystem(0, back));
  EXPECT_FLOAT_EQ(back.beam(0)->azimuthCenter(), std::cos(0.05f));
}

namespace {
// Checks every Entity State PDU of the threaded test: whole, and with the
// values one publisher wrote together.
struct Check {
  std::atomic<int> good{0}, bad{0};
};
void checkPdu(DtPdu* pdu, void* usr) {
  Check* c = static_cast<Check*>(usr);
  auto* es = dynamic_cast<DtEntityStatePdu*>(pdu);
  // A PDU of another class gives k = 0, fails the test below and counts as bad.
  int k = es ? es->entityId().entityNum() : 0;
  // Publisher k writes y = (k - 1) * 100, so entity 3 must show 200. The heights are round * 2 for
  // rounds 0 to 19, that is even values from 0 to 38. A PDU mixing the data of two publishers
  // would break the match of number and y.
  bool ok = es && es->length() == DtEntityStatePdu::fixedLength && k >= 1 && k <= 16 &&
            es->location().y() == (k - 1) * 100.0 && std::fmod(es->location().z(), 2.0) == 0.0 &&
            es->location().z() <= 38.0;
  ++(ok ? c->good : c->bad);
}
}  // namespace

TEST(EntityPublisher, PublishersOfOneConnectionTickFromSeveralThreads) {
  Pair net(23505);
  DtReflectedEntityList list(&net.b);
  Check check;
  net.b.addPduCallback(DtEntityStatePdu::pduKind, &checkPdu, &check);
  const int n = 16;
  std::vector<std::unique_ptr<DtEntityPublisher>> pubs;
  for (int i = 0; i < n; ++i) {
    pubs.emplace_back(new DtEntityPublisher(kF18, &net.a, DtEntityIdentifier(1, 10, i + 1)));
    pubs.back()->esr()->setLocation(DtVector64(6378137.0, i * 100.0, 0));
  }
  std::atomic<int> sent(0);
  auto pass = [&](int rounds, bool force) {
    // The section is entered before the first worker starts and left after the last has been
    // joined, so all ticks from the workers fall inside it.
    DtEnterParallelExecutionSection();
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
      workers.emplace_back([&, w] {
        for (int round = 0; round < rounds; ++round) {
          // Worker w takes publishers w, w + 4, w + 8 and w + 12. No publisher is touched by two
          // threads in a pass; what the threads share is the connection and the sent counter.
          for (int i = w; i < n; i += 4) {
            DtEntityPublisher& p = *pubs[static_cast<size_t>(i)];
            // Each round climbs 2 m, more than the 1 m threshold, so each tick has a reason to
            // send although simulation time stands still. The forced pass repeats the last height,
            // 19 * 2 = 38, which a tick alone would not send again.
            p.esr()->setLocation(DtVector64(6378137.0, i * 100.0, force ? 38.0 : round * 2.0));
            if (force) {
              p.forceUpdate();
            } else if (p.parallelTick()) {
              ++sent;
            }
          }
        }
      });
    }
    // Drain meanwhile, as a receiving application would.
    std::atomic<bool> done(false);
    // Joining in a separate thread leaves this one free to drain while the workers send. The flag
    // is set after the last join, so the loop below cannot end early.
    std::thread joiner([&] {
      for (auto& t : workers) t.join();
      done = true;
    });
    while (!done) net.b.drainInput(-1.0, 0.0);
    joiner.join();
    DtLeaveParallelExecutionSection();
  };
  pass(20, false);
  // Counts sends, 16 * 20 = 320, and not arrivals, so lost datagrams do not affect it.
  EXPECT_EQ(sent.load(), n * 20);
  // A burst larger than the receive buffer loses datagrams on loopback too:
  // once the queue is empty, the last update of each publisher goes once
  // more on its own.
  auto quiet = std::chrono::steady_clock::now();
  // Each arrival restarts the 100 ms window, so the loop ends only after that long without input.
  while (std::chrono::steady_clock::now() - quiet < std::chrono::milliseconds(100)) {
    if (net.b.drainInput(-1.0, 0.0) > 0) quiet = std::chrono::steady_clock::now();
  }
  pass(1, true);
  EXPECT_TRUE(drainUntil(net.b, [&] {
    if (list.count() != n) return false;
    for (int i = 0; i < n; ++i) {
      DtReflectedEntity* e = list.lookup(DtEntityIdentifier(1, 10, i + 1));
      if (!e || e->esr()->location().z() != 38.0) return false;
    }
    return true;
  })) << list.count();
  // The forced pass accounts for one good PDU per publisher, 16 in all. More than that shows that
  // PDUs from the threaded burst were checked too.
  EXPECT_GT(check.good.load(), n);
  EXPECT_EQ(check.bad.load(), 0);
}
