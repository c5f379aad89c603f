// The fleet's traffic at 1,000 aircraft on its default circles: the IEEE
// 1516-2000 build's reflections per second, counted by a federate of the
// benchmark, against the DIS build's Entity State PDUs per second, counted on
// the port, both fleets flying side by side over the same stretch of time.
// Both send on the same thresholds and heartbeat, so the goal is a ratio
// within 1.2. UDP port 24047; its own QV_RTI_DOMAIN.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <childProcess.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <entityWatcher.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <qvBinding.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include "udpReceiver.h"

namespace {

const int kDisPort = 24047;
const int kAircraft = 1000;
const double kGoal = 1.2;
typedef std::chrono::steady_clock Clock;

// Entity State PDUs of one DIS application on the port: the entities seen
// and the PDUs counted while counting is on.
class DisCounter {
public:
  DisCounter(int port, int application) : application_(application) {
    fd_ = bindUdpReceiver(port, 8 << 20);
    ok_ = fd_ >= 0;
  }
  ~DisCounter() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }
  void pump() {
    unsigned char b[2048];
    for (;;) {
      ssize_t n = recv(fd_, b, sizeof b, MSG_DONTWAIT);
      if (n <= 0) return;
      if (n < 18 || b[2] != 1 || ((b[14] << 8) | b[15]) != application_) continue;
      seen_.insert((b[16] << 8) | b[17]);
      if (counting) ++count;
    }
  }
  size_t entities() const { return seen_.size(); }
  bool counting = false;
  long count = 0;

private:
  int fd_ = -1;
  bool ok_ = false;
  int application_;
  std::set<int> seen_;
};

// A federate of the benchmark: the entities discovered and the reflections
// counted while counting is on.
class HlaCounter {
public:
  HlaCounter() : watcher_("TrafficCounter", [this](const DtStateMsg&, DtHlaObject*) {
    if (counting) ++count;
  }) {}
  bool ok() const { return watcher_.ok(); }
  void pump() { watcher_.conn()->drainInput(0.005, 0.0); }
  long entities() const { return watcher_.entities(); }
  bool counting = false;
  long count = 0;

private:
  EntityWatcher watcher_;
};

double hlaRate = -1.0, disRate = -1.0;

void BM_FleetTraffic(benchmark::State& state) {
  const std::string domain = "bft" + std::to_string(getpid());
  setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
  setenv("QV_FOM_PATH", FOM_DIR, 1);
  const double window = static_cast<double>(state.range(0));
  for (auto _ : state) {
    HlaCounter hla;
    if (!hla.ok()) {
      state.SkipWithError("cannot join the federation");
      break;
    }
    const std::vector<std::pair<std::string, std::string>> env = {{"QV_RTI_DOMAIN", domain},
                                                                   {"QV_FOM_PATH", FOM_DIR}};
    const std::string count = std::to_string(kAircraft);
    ChildProcess hlaFleet(HLA_FLEET_PROGRAM, {"--count", count, "--outputInterval", "5"}, true, env);
    ChildProcess disFleet(DIS_FLEET_PROGRAM,
                          {"--count", count, "--outputInterval", "5", "--disPort", std::to_string(kDisPort)});
    DisCounter dis(kDisPort, 1 + (static_cast<int>(disFleet.pid()) - 1) % 65534);
    if (!dis.ok()) {
      state.SkipWithError("cannot listen on the port");
      break;
    }
    auto run = [&](Clock::time_point until, const std::function<bool()>& done) {
      while (Clock::now() < until) {
        hla.pump();
        dis.pump();
        hlaFleet.pump(0.001);
        disFleet.pump(0.001);
        if (done()) return true;
      }
      return false;
    };
    if (!run(Clock::now() + std::chrono::seconds(240),
             [&] { return hla.entities() >= kAircraft && dis.entities() >= static_cast<size_t>(kAircraft); })) {
      state.SkipWithError("the fleets did not all show");
      break;
    }
    // Past the start-up, where each aircraft sends its first states.
    run(Clock::now() + std::chrono::seconds(3), [] { return false; });
    hla.counting = dis.counting = true;
    const Clock::time_point from = Clock::now();
    run(from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(window)),
        [] { return false; });
    hla.counting = dis.counting = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    state.SetIterationTime(seconds);
    hlaRate = static_cast<double>(hla.count) / seconds;
    disRate = static_cast<double>(dis.count) / seconds;
    state.counters["hla_reflections_per_s"] = hlaRate;
    state.counters["dis_pdus_per_s"] = disRate;
    hlaFleet.quit(0.0);
    disFleet.quit(0.0);
  }
}

BENCHMARK(BM_FleetTraffic)->Arg(15)->ArgName("seconds")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (hlaRate >= 0 && disRate > 0)
    std::printf("HLA fleet of %d aircraft: %.1f reflections/s; DIS fleet: %.1f PDUs/s; ratio %.2f (goal: within %.1f)\n",
                kAircraft, hlaRate, disRate, hlaRate / disRate, kGoal);
  benchmark::Shutdown();
  return 0;
}
