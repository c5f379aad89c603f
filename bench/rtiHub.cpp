// The stand-in RTI's hub under load, against its goals:
//  - fan-out: one publisher, ten subscribers, updates through one hub
//    process (one core); items/s are deliveries/s, "goal" their ratio to
//    500k deliveries/s (>= 1 meets it);
//  - latency: one update from publisher to subscriber (each on its own
//    thread, the hub in its own process) against a raw Unix-socket hop of
//    the same bytes between two threads, measured alternately in the same
//    run; "ratio" is hub / raw (goal: <= 3).
// The hub is the real qvRtiExec, started on demand in a test domain of its own.
#include <qvrti/federate.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace qvrti;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSubscribers = 10;
const std::string kFederation = "HubBench";

void environment() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("QV_RTI_DOMAIN", ("bench-" + std::to_string(getpid())).c_str(), 1);
  setenv("QV_RTI_IDLE", "1", 1);
}

// Counts reflections; the latency subscriber also notes when the last came.
class Counter : public FederateCallbacks {
public:
  std::atomic<long> reflections{0};
  std::atomic<Clock::rep> last{0};
  void reflectAttributeValues(const Reflection&) override {
    last.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    reflections.fetch_add(1, std::memory_order_release);
  }
};

struct Subscriber {
  Federate federate{FomFlavour::Ieee1516_2010};
  Counter counter;
  std::thread thread;
  std::atomic<bool> stop{false};
};

struct Federation {
  Federate publisher{FomFlavour::Ieee1516_2010};
  FederateCallbacks none;
  std::vector<std::unique_ptr<Subscriber>> subscribers;
  ObjectInstanceHandle object = 0;
  AttributeHandle position = 0;

  explicit Federation(int subscriberCount) {
    environment();
    try {
      publisher.createFederationExecution(kFederation, {RTI_BENCH_FOM});
    } catch (const RtiError&) {
    }
    publisher.joinFederationExecution(kFederation, "", "publisher", {}, none);
    ObjectClassHandle vehicle = publisher.getObjectClassHandle("Vehicle");
    position = publisher.getAttributeHandle(vehicle, "Position");
    for (int i = 0; i < subscriberCount; ++i) {
      auto s = std::make_unique<Subscriber>();
      s->federate.joinFederationExecution(kFederation, "", "subscriber", {}, s->counter);
      s->federate.subscribeObjectClassAttributes(vehicle, {position}, true);
      s->federate.createRegion({});  // a round trip: the subscription stands
      subscribers.push_back(std::move(s));
    }
    publisher.publishObjectClassAttributes(vehicle, {position}, true);
    object = publisher.registerObjectInstance(vehicle);
    for (auto& s : subscribers) {
      Subscriber* p = s.get();
      p->thread = std::thread([p] {
        while (!p->stop.load(std::memory_order_acquire)) p->federate.evokeMultipleCallbacks(0.05, 0.1);
      });
    }
  }
  ~Federation() {
    for (auto& s : subscribers) {
      s->stop = true;
      s->thread.join();
      s->federate.resignFederationExecution(ResignAction::DeleteObjects);
    }
    publisher.resignFederationExecution(ResignAction::DeleteObjects);
    try {
      publisher.destroyFederationExecution(kFederation);
    } catch (const RtiError&) {
    }
  }
};

void BM_HubFanOut(benchmark::State& state) {
  Federation fed(kSubscribers);
  const long batch = state.range(0);
  const std::string value(64, 'p');
  long sent = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    for (long i = 0; i < batch; ++i) {
      fed.publisher.updateAttributeValues(fed.object, {{fed.position, value}}, "");
      if ((i & 1023) == 0) fed.publisher.evokePending();
    }
    sent += batch;
    for (auto& s : fed.subscribers)
      while (s->counter.reflections.load(std::memory_order_acquire) < sent) std::this_thread::yield();
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  double deliveries = static_cast<double>(sent) * kSubscribers;
  state.SetItemsProcessed(static_cast<std::int64_t>(deliveries));
  state.counters["deliveries_per_s"] = deliveries / seconds;
  state.counters["goal"] = deliveries / seconds / 500000.0;
}
BENCHMARK(BM_HubFanOut)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One raw hop: a thread blocked in recv on a socketpair gets the bytes.
class RawHop {
public:
  explicit RawHop(std::size_t size) : buf_(size, 'r') {
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds_);
    reader_ = std::thread([this] {
      std::vector<char> in(buf_.size());
      for (;;) {
        std::size_t got = 0;
        while (got < in.size()) {
          ssize_t n = recv(fds_[1], in.data() + got, in.size() - got, 0);
          if (n <= 0) return;
          got += static_cast<std::size_t>(n);
        }
        last_.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
        count_.fetch_add(1, std::memory_order_release);
      }
    });
  }
  ~RawHop() {
    shutdown(fds_[0], SHUT_RDWR);
    reader_.join();
    close(fds_[0]);
    close(fds_[1]);
  }
  double once() {
    long before = count_.load(std::memory_order_acquire);
    auto t0 = Clock::now();
    if (send(fds_[0], buf_.data(), buf_.size(), MSG_NOSIGNAL) < 0) return 0;
    while (count_.load(std::memory_order_acquire) == before) std::this_thread::yield();
    return std::chrono::duration<double>(Clock::duration(last_.load(std::memory_order_acquire)) -
                                         t0.time_since_epoch())
        .count();
  }

private:
  std::string buf_;
  int fds_[2];
  std::thread reader_;
  std::atomic<long> count_{0};
  std::atomic<Clock::rep> last_{0};
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_HubLatency(benchmark::State& state) {
  Federation fed(1);
  Subscriber& sub = *fed.subscribers[0];
  const std::string value(64, 'l');
  // The raw hop carries as many bytes as the update's frame.
  RawHop raw(12 + 4 + 4 + 4 + 4 + 4 + value.size() + 1 + 8 + 4 + 4 + 4 + 4);
  std::vector<double> hub, direct;
  for (auto _ : state) {
    long before = sub.counter.reflections.load(std::memory_order_acquire);
    auto t0 = Clock::now();
    fed.publisher.updateAttributeValues(fed.object, {{fed.position, value}}, "");
    while (sub.counter.reflections.load(std::memory_order_acquire) == before) std::this_thread::yield();
    double h = std::chrono::duration<double>(Clock::duration(sub.counter.last.load(std::memory_order_acquire)) -
                                             t0.time_since_epoch())
                   .count();
    double r = raw.once();
    state.SetIterationTime(h);
    hub.push_back(h);
    direct.push_back(r);
  }
  double mh = median(hub), mr = median(direct);
  state.counters["hub_us"] = mh * 1e6;
  state.counters["raw_us"] = mr * 1e6;
  state.counters["ratio"] = mr > 0 ? mh / mr : 0;
}
BENCHMARK(BM_HubLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
