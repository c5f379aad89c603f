// The aircraft fleet's IEEE 1516-2000 build flying straight beside its DIS
// build, as a user runs them: over the same stretch of time a federate of
// the test counts the HLA aircraft's Spatial updates and a socket the DIS
// aircraft's Entity State PDUs. Both follow the same thresholds, so both go
// out about as often. UDP port 24045; its own QV_RTI_DOMAIN.
#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <entityWatcher.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <qvBinding.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "childProcess.h"
#include "udpReceiver.h"

namespace {

const int kDisPort = 24045;
typedef std::chrono::steady_clock Clock;

// Arrival times of the Entity State PDUs one DIS application sends to the
// port.
class EntityStateCounter {
public:
  EntityStateCounter(int port, int application) : application_(application) {
    fd_ = bindUdpReceiver(port);
    ok_ = fd_ >= 0;
  }
  ~EntityStateCounter() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }
  void pump() {
    unsigned char b[2048];
    for (;;) {
      ssize_t n = recv(fd_, b, sizeof b, MSG_DONTWAIT);
      if (n <= 0) return;
      // Header: PDU type at byte 2; the entity identifier's application
      // number at bytes 14-15.
      if (n >= 18 && b[2] == 1 && ((b[14] << 8) | b[15]) == application_) times_.push_back(Clock::now());
    }
  }
  const std::vector<Clock::time_point>& times() const { return times_; }

private:
  int fd_ = -1;
  bool ok_ = false;
  int application_;
  std::vector<Clock::time_point> times_;
};

// A federate of the test: arrival times of the updates carrying Spatial,
// and of those carrying Marking, of every entity.
class SpatialCounter {
public:
  SpatialCounter() : watcher_("Counter", [this](const DtStateMsg& msg, DtHlaObject* obj) {
    for (const auto& p : msg.handleMap()) {
      const char* name = obj->classDesc() ? obj->classDesc()->attributeName(p.first) : nullptr;
      if (!name) continue;
      if (std::string(name) == "Spatial") spatial_.push_back(Clock::now());
      if (std::string(name) == "Marking") marking_.push_back(Clock::now());
    }
  }) {}
  bool ok() const { return watcher_.ok(); }
  void pump() {
    DtExerciseConn* conn = watcher_.conn();
    conn->clock()->setSimTime(conn->clock()->elapsedRealTime());
    conn->drainInput(0.01, 0.0);
  }
  const std::vector<Clock::time_point>& spatial() const { return spatial_; }
  const std::vector<Clock::time_point>& marking() const { return marking_; }

private:
  std::vector<Clock::time_point> spatial_, marking_;
  EntityWatcher watcher_;
};

size_t countWithin(const std::vector<Clock::time_point>& times, Clock::time_point from, Clock::time_point to) {
  size_t n = 0;
  for (const Clock::time_point& t : times) n += (t >= from && t < to) ? 1 : 0;
  return n;
}

TEST(FleetThresholds, StraightFlightSendsSpatialAtTheDisBuildsRate) {
  const std::string domain = "sft" + std::to_string(getpid());
  setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
  setenv("QV_FOM_PATH", FOM_DIR, 1);
  SpatialCounter hla;
  ASSERT_TRUE(hla.ok());
  const std::vector<std::pair<std::string, std::string>> env = {{"QV_RTI_DOMAIN", domain}, {"QV_FOM_PATH", FOM_DIR}};
  ChildProcess hlaFleet(FLEET_PROGRAM, {"--count", "1", "-r", "0"}, true, env);
  ChildProcess disFleet(DIS_FLEET_PROGRAM, {"--count", "1", "-r", "0", "--disPort", std::to_string(kDisPort)});
  // The DIS fleet's application number is its process id, wrapped.
  EntityStateCounter dis(kDisPort, 1 + (static_cast<int>(disFleet.pid()) - 1) % 65534);
  ASSERT_TRUE(dis.ok());

  auto run = [&](Clock::time_point until, const std::function<bool()>& done) {
    while (Clock::now() < until) {
      hla.pump();
      dis.pump();
      hlaFleet.pump(0.005);
      disFleet.pump(0.005);
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(run(Clock::now() + std::chrono::seconds(40),
                  [&] { return !hla.spatial().empty() && !dis.times().empty(); }))
      << hlaFleet.out() << hlaFleet.err() << disFleet.out() << disFleet.err();
  // Past the start, the same stretch of flight for both.
  const Clock::time_point from = Clock::now() + std::chrono::seconds(1);
  const Clock::time_point to = from + std::chrono::seconds(11);
  run(to, [] { return false; });
  EXPECT_TRUE(hlaFleet.quit());
  EXPECT_TRUE(disFleet.quit());

  const size_t disStates = countWithin(dis.times(), from, to);
  const size_t spatial = countWithin(hla.spatial(), from, to);
  const size_t marking = countWithin(hla.marking(), from, to);
  std::printf("HLA Spatial %zu, Marking %zu; DIS %zu\n", spatial, marking, disStates);
  // The heartbeat goes on in both; a straight flight that the others
  // extrapolate exactly needs nothing more (20 frames a second would send
  // over 200 in this time).
  EXPECT_GE(disStates, 1u);
  EXPECT_GE(spatial, 1u);
  EXPECT_LE(spatial, 2 * disStates + 2) << "DIS: " << disStates;
  // The marking does not change either.
  EXPECT_LE(marking, 2 * disStates + 2) << "DIS: " << disStates;
}

}  // namespace
