// The fleet object: its connection and vehicles built from the settings, and
// its passes, which give the same flight serially and on several threads
// while every publisher sends through the one connection. UDP port
// 24012.
#include <dtMultiVehicleFed.h>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class Args {
public:
  Args(std::initializer_list<std::string> words) : words_(words) {
    words_.insert(words_.begin(), "prog");
    for (std::string& w : words_) ptrs_.push_back(&w[0]);
    ptrs_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return ptrs_.data(); }

private:
  std::vector<std::string> words_;
  std::vector<char*> ptrs_;
};

void countStates(DtPdu* pdu, void* usr) {
  (*static_cast<std::map<int, int>*>(usr))[static_cast<DtEntityStatePdu*>(pdu)->entityId().entityNum()]++;
}

// What each aircraft sent, by application and entity number: time stamps
// and locations in order.
typedef std::map<std::pair<int, int>, std::vector<std::pair<double, DtVector64>>> SentStates;
void keepStates(DtPdu* pdu, void* usr) {
  DtEntityStatePdu* es = static_cast<DtEntityStatePdu*>(pdu);
  (*static_cast<SentStates*>(usr))[std::make_pair(es->entityId().host(), int(es->entityId().entityNum()))]
      .emplace_back(es->timeStamp(), es->location());
}

struct FleetRun {
  Args args;
  DtF18Initializer init;
  DtMultiVehicleFed fleet;
  FleetRun(int port, int mode)
      : args({"--disPort", std::to_string(port), "--count", "20", "--execMode", std::to_string(mode),
              "--maxNumberWorkerThreads", "4"}),
        init(args.argc(), args.argv(), "d", "") {}
  bool open(int app) {
    init.parseCmdLine();
    init.setHaveArtParts(true);
    init.setApplicationNumber(app);
    if (!fleet.initializeExConn(12.0, &init)) return false;
    fleet.initializeFleet(0, init.count(), &init);
    return true;
  }
  ~FleetRun() {
    fleet.dismantleFleet();
    fleet.dismantleExConn();
  }
};

TEST(Fleet, ParallelPassesFlyAsTheSerialOnesAndSendThroughOneConnection) {
  DtExerciseConn listener(24012, 1, 1, 60003);
  std::map<int, int> sent;
  listener.addPduCallback(DtEntityStatePdu::pduKind, &countStates, &sent);
  SentStates states;
  listener.addPduCallback(DtEntityStatePdu::pduKind, &keepStates, &states);

  // Application numbers of this process alone: another run of this test
  // may share the port.
  const int serialApp = 1000 + 2 * (getpid() % 30000), parallelApp = serialApp + 1;
  std::unique_ptr<FleetRun> serial(new FleetRun(24012, 2));
  std::unique_ptr<FleetRun> parallel(new FleetRun(24012, 1));
  ASSERT_TRUE(serial->open(serialApp));
  ASSERT_TRUE(parallel->open(parallelApp));
  EXPECT_EQ(serial->fleet.executionMode(), DtMultiVehicleFed::DtSerial);
  EXPECT_EQ(parallel->fleet.executionMode(), DtMultiVehicleFed::DtParallel);
  EXPECT_FALSE(serial->fleet.vehicles().isParallel());
  EXPECT_TRUE(parallel->fleet.publishers().isParallel());
  EXPECT_EQ(parallel->fleet.vehicles().maxNumberThreads(), 4);
  EXPECT_EQ(parallel->fleet.publishers().maxNumberThreads(), 4);
  ASSERT_EQ(parallel->fleet.vehicles().count(), 20u);
  ASSERT_EQ(parallel->fleet.publishers().count(), 20u);

  int number = 2;
  for (DtVehicleSim* v : parallel->fleet.vehicles())
    EXPECT_EQ(v->entityState()->entityId(), DtEntityIdentifier(1, parallelApp, number++));
  // Running clocks, as in the program: still every update of a frame goes
  // with the frame's time.
  serial->fleet.clock()->start();
  parallel->fleet.clock()->start();

  for (int frame = 0; frame < 60; ++frame) {
    for (FleetRun* r : {serial.get(), parallel.get()}) {
      r->fleet.setSimTime(frame * 0.05);
      DtVehicleSim::myDt = 0.05;
      r->fleet.simulate();
      r->fleet.publish();
    }
    // Taken frame by frame, so that no datagram is lost to a full buffer.
    listener.drainInput(-1.0, 0.0);
  }
  auto s = serial->fleet.vehicles().begin();
  for (DtVehicleSim* p : parallel->fleet.vehicles()) {
    EXPECT_EQ(p->position(), (*s)->position());
    EXPECT_EQ(p->orientation(), (*s)->orientation());
    EXPECT_EQ(p->gunElevation(), (*s)->gunElevation());
    ++s;
  }

  // Both fleets sent the same states at the same frames' times.
  for (int i = 0; i < 200; ++i) listener.drainInput(-1.0, 0.005);
  for (int entity = 2; entity <= 21; ++entity) {
    const auto& s = states[std::make_pair(serialApp, entity)];
    const auto& p = states[std::make_pair(parallelApp, entity)];
    ASSERT_GE(s.size(), 2u) << entity;
    ASSERT_EQ(s.size(), p.size()) << entity;
    for (size_t k = 0; k < s.size(); ++k) {
      EXPECT_EQ(s[k].first, p[k].first) << entity << " update " << k;
      EXPECT_NEAR(std::fmod(s[k].first + 1e-4, 0.05), 1e-4, 2e-5) << "a frame's time, " << s[k].first;
      EXPECT_EQ(s[k].second, p[k].second) << entity << " update " << k;
    }
  }

  // A direct hit on the parallel fleet's fifth aircraft.
  DtDetonationPdu det;
  det.setResult(1);
  det.setTargetId(DtEntityIdentifier(1, parallelApp, 6));
  parallel->fleet.processDetonation(&det);
  EXPECT_EQ(DtVehicleSim::theDetonation, nullptr);
  int destroyed = 0;
  for (DtVehicleSim* v : parallel->fleet.vehicles())
    if (v->isDestroyed()) {
      ++destroyed;
      EXPECT_EQ(v->entityState()->entityId(), DtEntityIdentifier(1, parallelApp, 6));
    }
  EXPECT_EQ(destroyed, 1);

  parallel->fleet.publishers().forceUpdate();
  for (int i = 0; i < 200 && sent.size() < 20; ++i) listener.drainInput(-1.0, 0.01);
  // Entity numbers 2 to 21 of both fleets; every one arrived.
  EXPECT_EQ(sent.size(), 20u);
  for (const auto& e : sent) EXPECT_GE(e.second, 2) << e.first;
}

TEST(Fleet, VehicleNames) {
  DtMultiVehicleFed fleet;
  DtString out;
  EXPECT_EQ(fleet.getVehicleName(3, "Ostrel-F18 77", out), "Ostrel-F18 77-3");
  EXPECT_EQ(fleet.getVehicleName(0, "Ostrel-F18 77", out), "Ostrel-F18 77");
}

TEST(Fleet, FailedConnectionMakesNothingElse) {
  Args args({"--destinationAddress", "not-an-address"});
  DtF18Initializer init(args.argc(), args.argv(), "d", "");
  init.parseCmdLine();
  DtMultiVehicleFed fleet;
  EXPECT_FALSE(fleet.initializeExConn(12.0, &init));
  EXPECT_EQ(fleet.clock(), nullptr);
  EXPECT_EQ(fleet.numberRemoteEntities(), 0);
  fleet.dismantleExConn();
  EXPECT_EQ(fleet.exerciseConn(), nullptr);
}

}  // namespace
