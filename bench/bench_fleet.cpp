// The fleet's passes over 1,000 and 10,000 aircraft, serial against
// parallel (the container's task arena with oneTBB's automatic thread
// count), as the fleet program runs them:
//   simulate  one integration step of every aircraft;
//   tick      the publish pass of a frame: each publisher sends when its
//             thresholds say so (the simulate step before it is not timed);
//   send      every publisher sends its Entity State PDU, through the one
//             shared connection.
// Printed at the end: each parallel speed-up, and that speed-up as a fraction
// of the threads the arena may use (goal for simulate at 1,000 aircraft: at
// least 0.5 x threads). Beside the simulate pass, the same pass on threads
// that spin between passes and run fixed equal shares with no scheduler at
// all: what this machine gives a pass this short with no scheduling cost, so
// that the container's own cost shows apart from the machine's. Fixed shares
// wait for the slowest core, so on uneven cores the container can beat it.
// UDP port 24050 (unicast to 127.0.0.1).
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dtVehicleSim.h>
#include <immintrin.h>
#include <map>
#include <memory>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/task_arena.h>
#include <qvdis/inetAddr.h>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kFleetSizes[] = {1000, 10000};
const double kStep = 0.05;

// The aircraft as the fleet builds them with its default settings.
class Fleet {
public:
  Fleet(bool parallel, int count) : conn_(24050, DtInetAddr("127.0.0.1"), 1, 1, 4242) {
    vehicles_.setParallel(parallel);
    publishers_.setParallel(parallel);
    const double lat = 35.69976 * DtPi / 180.0, lon = -121.326577 * DtPi / 180.0;
    for (int i = 1; i <= count; ++i) {
      DtVehicleSim* v = new DtVehicleSim(lat, lon, &conn_, nullptr, DtEntityIdentifier(1, 4242, 1 + i),
                                         DtEntityType(1, 2, 225, 1, 9, 0, 0), "Ostrel-F18", "Ostrel-Quorvid-F18",
                                         DtDrDrmRVW, false, &publishers_, 1.0);
      v->init(DtVector64(0, 0, -1230), 40, 180, -250, 0, true, 0, i);
      vehicles_.add(v);
    }
    DtVehicleSim::myDt = kStep;
    conn_.clock()->setSimTime(0.0);
    vehicles_.executeMethod(&DtVehicleSim::simulate);
    publishers_.forceUpdate();
  }
  ~Fleet() {
    vehicles_.deleteAndClear();
    publishers_.clear();
  }
  void simulate() { vehicles_.executeMethod(&DtVehicleSim::simulate); }
  std::vector<DtVehicleSim*> vehicles() { return std::vector<DtVehicleSim*>(vehicles_.begin(), vehicles_.end()); }
  void tick() { publishers_.tick(); }
  void send() { publishers_.forceUpdate(); }
  // The next frame's time, and the aircraft moved to it (serially).
  void nextFrame() {
    time_ += kStep;
    conn_.clock()->setSimTime(time_);
    vehicles_.executeMethodSerial(&DtVehicleSim::simulate);
  }

private:
  DtExerciseConn conn_;
  DtObjectPublisherContainer publishers_;
  DtParallelExecutionContainer<DtVehicleSim> vehicles_;
  double time_ = 0.0;
};

// Arguments: parallel (0 or 1), aircraft.
void BM_Simulate(benchmark::State& state) {
  Fleet fleet(state.range(0) != 0, static_cast<int>(state.range(1)));
  for (auto _ : state) fleet.simulate();
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

// The simulate pass on threads of its own that spin between passes, each with
// an equal share, the calling thread included: no scheduler, no hand-out.
void BM_SimulateSpinning(benchmark::State& state) {
  Fleet fleet(false, static_cast<int>(state.range(0)));
  const std::vector<DtVehicleSim*> items = fleet.vehicles();
  const size_t n = items.size(), threads = static_cast<size_t>(tbb::info::default_concurrency());
  auto share = [&](size_t k) {
    for (size_t i = n * k / threads; i < n * (k + 1) / threads; ++i) items[i]->simulate();
  };
  alignas(64) std::atomic<long> pass{0};
  alignas(64) std::atomic<size_t> done{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> spinners;
  for (size_t k = 1; k < threads; ++k)
    spinners.emplace_back([&, k] {
      for (long seen = 0;;) {
        long now;
        while ((now = pass.load(std::memory_order_acquire)) == seen) {
          if (stop.load(std::memory_order_relaxed)) return;
          _mm_pause();
        }
        seen = now;
        share(k);
        done.fetch_add(1, std::memory_order_acq_rel);
      }
    });
  for (auto _ : state) {
    done.store(0, std::memory_order_relaxed);
    pass.fetch_add(1, std::memory_order_acq_rel);
    share(0);
    while (done.load(std::memory_order_acquire) != threads - 1) _mm_pause();
  }
  stop = true;
  for (std::thread& t : spinners) t.join();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Tick(benchmark::State& state) {
  Fleet fleet(state.range(0) != 0, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    fleet.nextFrame();
    state.ResumeTiming();
    fleet.tick();
  }
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_Send(benchmark::State& state) {
  Fleet fleet(state.range(0) != 0, static_cast<int>(state.range(1)));
  for (auto _ : state) fleet.send();
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

void fleetArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"parallel", "aircraft"});
  for (int n : kFleetSizes)
    for (int parallel : {0, 1}) b->Args({parallel, n});
  b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Simulate)->Apply(fleetArgs);
BENCHMARK(BM_SimulateSpinning)->ArgName("aircraft")->Arg(kFleetSizes[0])->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Apply(fleetArgs);
BENCHMARK(BM_Send)->Apply(fleetArgs);

// Shows the runs as usual and keeps each one's real time per iteration.
class SpeedUpReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    const Run* pick = nullptr;
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") pick = &r;
    if (!pick)
      for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) pick = &r;
    if (pick) nanos_[pick->run_name.str()] = pick->GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void printSpeedUps() const {
    const int threads = tbb::info::default_concurrency();
    for (int n : kFleetSizes)
      for (const char* pass : {"BM_Simulate", "BM_Tick", "BM_Send"}) {
        const std::string size = "/aircraft:" + std::to_string(n) + "/real_time";
        auto serial = nanos_.find(std::string(pass) + "/parallel:0" + size);
        auto parallel = nanos_.find(std::string(pass) + "/parallel:1" + size);
        if (serial == nanos_.end() || parallel == nanos_.end() || parallel->second <= 0) continue;
        const double speedUp = serial->second / parallel->second;
        const bool goal = std::string(pass) == "BM_Simulate" && n == 1000;
        std::printf("%s over %d aircraft: serial %.1f us, parallel %.1f us; speed-up %.2f on %d threads "
                    "= %.2f x threads%s\n",
                    pass + 3, n, serial->second, parallel->second, speedUp, threads, speedUp / threads,
                    goal ? (speedUp >= 0.5 * threads ? " (goal >= 0.50: met)" : " (goal >= 0.50: NOT met)") : "");
        auto spinning = nanos_.find("BM_SimulateSpinning/aircraft:" + std::to_string(n) + "/real_time");
        if (goal && spinning != nanos_.end() && spinning->second > 0)
          std::printf("  the same pass on spinning threads with no scheduler: %.1f us = %.2f x threads; "
                      "the container reaches %.0f%% of that\n",
                      spinning->second, serial->second / spinning->second / threads,
                      100.0 * spinning->second / parallel->second);
      }
  }

private:
  std::map<std::string, double> nanos_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SpeedUpReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSpeedUps();
  benchmark::Shutdown();
  return 0;
}
