// Replay pacing: pduReplay-dis replays a dump whose records lie 0.1 s to
// 0.5 s apart to pduMonitor-dis in raw mode; the spacing the monitor stamps
// on its records is set against the recorded spacing. Goal: the median
// difference under 1 ms, the worst under 5 ms, on an idle machine.
//
// The monitor prints its times to the millisecond, so the same spacing is
// also taken from arrival times stamped here, on a socket that shares the
// port (the replay sends to the broadcast address: every socket on the port
// gets each datagram).
// UDP port 23850.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <capture.h>
#include <chrono>
#include <childProcess.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <qv/unknownPdu.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Compares the gaps between successive records, not absolute times, so clocks with different zeros
// can be set against each other. writeDump makes the file and returns the reference times; the
// monitor's printed text and ArrivalClock's background thread each give a list to match, and
// compare reduces each pair to a Figures. Both listeners must be up before the replay starts,
// since a missing record makes the counts differ and voids the run. main reads byMonitor and
// byArrival once the benchmark has run.
const int kPort = 23850;
const int kRecords = 41;
// Used in rotation: one cycle of seven adds up to 1.6 s. The 40 gaps between 41 records are five
// cycles (8.0 s) and the first five gaps again (1.25 s), 9.25 s in all.
const double kGaps[] = {0.1, 0.15, 0.2, 0.3, 0.5, 0.1, 0.25};
const double kMedianGoalMs = 1.0, kWorstGoalMs = 5.0;

std::string rawRecord(int counter, double time, const std::vector<unsigned char>& b) {
  char line[128];
  std::snprintf(line, sizeof line, "******** PDU #%-6d \t\t %13.3f secs ********\n", counter, time);
  std::unique_ptr<unsigned char[]> exact(new unsigned char[b.size()]);
  std::memcpy(exact.get(), b.data(), b.size());
  DtBufferPlaceHolder holder(exact.get(), static_cast<int>(b.size()));
  DtUnknownPdu p(reinterpret_cast<const DtNetPduHeader*>(exact.get()), &holder, nullptr);
  DumpCapture dump;
  p.printHeader();
  std::string s = line + dump.text();
  for (size_t off = 0; off < b.size(); off += 4) {
    // Words print in host byte order: on a little-endian machine the bytes 7, 1, 220, 129 become
    // 81dc0107. Starting from zero pads a last group shorter than four bytes.
    unsigned int v = 0;
    std::memcpy(&v, b.data() + off, std::min<size_t>(4, b.size() - off));
    std::snprintf(line, sizeof line, "%04x\t%08x\n", static_cast<unsigned>(off), v);
    s += line;
  }
  return s + "\n";
}

// Records at 1.0 s and on, 0.1 s to 0.5 s apart; 144-byte PDUs numbered in
// their last word.
std::vector<double> writeDump(const std::string& file) {
  std::vector<double> times;
  std::string text;
  double t = 1.0;
  for (int i = 0; i < kRecords; ++i) {
    std::vector<unsigned char> b(144, 0);
    // Bytes 8 and 9 hold the length, 144, high byte first; it has to agree with the size of b.
    const unsigned char h[12] = {7, 1, 220, 129, 0, 0, 0, 0, 0, 144, 0, 0};
    std::memcpy(b.data(), h, 12);
    std::memcpy(b.data() + 140, &i, 4);
    text += rawRecord(i + 1, t, b);
    times.push_back(t);
    t += kGaps[i % (sizeof kGaps / sizeof kGaps[0])];
  }
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before a replay opens it.
  std::ofstream(file) << text;
  return times;
}

// Arrival times of the datagrams on the port, stamped as they come.
class ArrivalClock {
public:
  ArrivalClock() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    int on = 1;
    // Both options must be set before bind, or the port could not be shared with the monitor.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(kPort);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    // Started in the body because run() uses mutex_ and times_, which are declared after thread_
    // and exist only by now.
    if (ok_) thread_ = std::thread([this] { run(); });
  }
  ~ArrivalClock() {
    // run() notices the flag after at most one 20 ms poll timeout; the socket is closed after the
    // join, so it is never polled once closed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }
  std::vector<double> times() {
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
  }

private:
  void run() {
    unsigned char buf[16384];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      // Stamped before recv so that the copy does not count. MSG_DONTWAIT keeps the thread from
      // blocking where it could not see stop_.
      auto now = std::chrono::steady_clock::now();
      if (recv(fd_, buf, sizeof buf, MSG_DONTWAIT) <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      times_.push_back(std::chrono::duration<double>(now.time_since_epoch()).count());
    }
  }
  int fd_;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<double> times_;
};

std::vector<double> monitorTimes(const std::string& out) {
  std::vector<double> t;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("******** PDU #", 0) != 0) continue;
    // White space splits the line into "********", "PDU", "#1" and the time. A line that does not
    // parse is left out, which compare then sees as a wrong count.
    std::istringstream tokens(line);
    std::string a, b, c;
    double time;
    if (tokens >> a >> b >> c >> time) t.push_back(time);
  }
  return t;
}

struct Figures {
  bool valid = false;
  double medianMs = 0, worstMs = 0;
  int gaps = 0;
  double spacingRatio = 0;  // actual over recorded, summed over the gaps measured
};

// Gives an invalid result unless both lists have the same length. One record 2 ms late shows up in
// two gaps, the one before it and the one after. The median and worst take absolute differences,
// while spacingRatio sums signed gaps, so jitter cancels and drift remains: 9.259 s against 9.25 s
// gives about 1.00097.
Figures compare(const std::vector<double>& recorded, const std::vector<double>& actual) {
  Figures f;
  if (actual.size() != recorded.size() || recorded.size() < 2) return f;
  std::vector<double> diffs;
  double sumActual = 0, sumRecorded = 0;
  for (size_t i = 1; i < recorded.size(); ++i) {
    const double want = recorded[i] - recorded[i - 1], got = actual[i] - actual[i - 1];
    // The tolerance keeps 0.1 s gaps that come out slightly short because the times are
    // accumulated in floating point.
    if (want < 0.1 - 1e-9) continue;
    diffs.push_back(std::fabs(got - want) * 1e3);
    sumActual += got;
    sumRecorded += want;
  }
  if (diffs.empty()) return f;
  std::sort(diffs.begin(), diffs.end());
  f.medianMs = diffs.size() % 2 ? diffs[diffs.size() / 2]
                                : (diffs[diffs.size() / 2 - 1] + diffs[diffs.size() / 2]) / 2;
  f.worstMs = diffs.back();
  f.gaps = static_cast<int>(diffs.size());
  f.spacingRatio = sumActual / sumRecorded;
  f.valid = true;
  return f;
}

Figures byMonitor, byArrival;

void BM_ReplayPacing(benchmark::State& state) {
  char pattern[] = "/tmp/replayPacingXXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string dir = pattern, file = dir + "/pacing.log";
  const std::vector<double> recorded = writeDump(file);
  for (auto _ : state) {
    ArrivalClock arrivals;
    ChildProcess monitor(MONITOR_PROGRAM, {"-A", "127.0.0.1", "-P", std::to_string(kPort), "-r"});
    if (!arrivals.ok() || !monitor.waitForLine("Netdump socket OK to: ", true)) {
      // Leaves by break, not return, so that the directory is still removed below.
      state.SkipWithError("cannot listen on the port");
      break;
    }
    ChildProcess replay(REPLAY_PROGRAM, {"-l", file, "--disPort", std::to_string(kPort)}, true, {}, dir);
    const double wait = recorded.back() - recorded.front() + 20.0;
    bool done = replay.waitForLine("No messages remaining.", false, wait);
    replay.type("q\n");
    replay.ended();
    monitor.quit();
    if (!done) {
      state.SkipWithError("the replay did not finish");
      break;
    }
    byMonitor = compare(recorded, monitorTimes(monitor.out()));
    byArrival = compare(recorded, arrivals.times());
    if (!byMonitor.valid || !byArrival.valid) {
      state.SkipWithError("records were lost");
      break;
    }
    // The reported time is the recorded span, not a measurement; the results are in the counters.
    state.SetIterationTime(recorded.back() - recorded.front());
  }
  std::system(("rm -rf '" + dir + "'").c_str());
  state.counters["median_ms"] = byMonitor.medianMs;
  state.counters["worst_ms"] = byMonitor.worstMs;
  state.counters["arrival_median_ms"] = byArrival.medianMs;
  state.counters["arrival_worst_ms"] = byArrival.worstMs;
}

BENCHMARK(BM_ReplayPacing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each ratio is figure over goal, so below 1 meets it: a worst of 6 ms against 5 ms prints 1.20.
void report(const char* what, const Figures& f) {
  if (!f.valid) return;
  std::printf("%s: %d gaps of 0.1 s or more: |actual - recorded| median %.3f ms (goal < %.0f ms, ratio %.2f), "
              "worst %.3f ms (goal < %.0f ms, ratio %.2f); actual/recorded spacing %.5f\n",
              what, f.gaps, f.medianMs, kMedianGoalMs, f.medianMs / kMedianGoalMs, f.worstMs, kWorstGoalMs,
              f.worstMs / kWorstGoalMs, f.spacingRatio);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  report("monitor time stamps (1 ms resolution)", byMonitor);
  report("arrival times on the port", byArrival);
  benchmark::Shutdown();
  return 0;
}
