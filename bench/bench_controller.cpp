// The cost of one remote-controller command end to end (the controller call,
// the datagram over loopback, its receipt, decoding into its class and the
// callback), beside a raw UDP send and receive of the same bytes, and the
// ratio of the two.
//
// Both sides are set up alike: unicast over 127.0.0.1, one socket sending
// and another receiving, one datagram per iteration, and the receiver polls
// without blocking until that datagram is in. Nothing is batched.
// UDP ports 23480-23483.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <netinet/in.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetSocket.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include <vistrelControl.h>

namespace {

const int kExercise = 1;
const DtEntityIdentifier kViewer(1, 2, 3);
const DtEntityIdentifier kController(4, 5, 6);
const DtVector64 kLocation(1000.5, -2000.25, 300.0);
const DtTaitBryan kOrientation(0.5, -0.25, 0.125);
const double kGiveUpSeconds = 2.0;
const int kReceiveCapacity = 65504;  // what the connection reads into

struct Received {
  long count = 0;
  double x = 0;
};

// The viewer's callback: looks at a decoded field, as a viewer would.
void onCommand(DtVistrelControlPdu* pdu, void* userData) {
  Received* r = static_cast<Received*>(userData);
  if (const DtAbsoluteVCPdu* a = dynamic_cast<const DtAbsoluteVCPdu*>(pdu)) r->x = a->worldLocation().x();
  ++r->count;
}

bool timedOut(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kGiveUpSeconds);
}

void BM_ControllerCommandEndToEnd(benchmark::State& state) {
  const int controllerPort = 23480, viewerPort = 23481;
  DtInetUdpSocket controllerSocket(DtInetEndpoint(DtInetAddr("127.0.0.1"), viewerPort), controllerPort, nullptr,
                                   false);
  DtInetUdpSocket viewerSocket(DtInetEndpoint(DtInetAddr("127.0.0.1"), controllerPort), viewerPort, nullptr, false);
  if (!controllerSocket.isOk() || !viewerSocket.isOk()) {
    state.SkipWithError("cannot open the loopback sockets");
    return;
  }
  Received received;
  {
    DtExerciseConn viewer(&viewerSocket, kExercise, 9, 9);
    DtVistrelControlPdu::addCallback(&viewer, onCommand, &received);
    DtVistrelRemoteController controller(&controllerSocket, kExercise, 4, 5, kViewer);
    controller.setControllerId(kController);

    for (auto _ : state) {
      const long before = received.count;
      controller.setAbsoluteMode(&kLocation, &kOrientation);
      const auto start = std::chrono::steady_clock::now();
      while (received.count == before) {
        viewer.drainInput(-1.0, 1);
        if (received.count == before && timedOut(start)) {
          state.SkipWithError("a command was lost");
          break;
        }
      }
    }
    DtVistrelControlPdu::removeCallback(&viewer, onCommand, &received);
  }
  if (received.x != kLocation.x() && received.count > 0) state.SkipWithError("the command decoded wrong");
  state.counters["bytes"] = 76;
}

// The bytes the controller sends for the same command.
std::vector<unsigned char> commandBytes() {
  struct Keep : DtCustomRemoteControlSender {
    std::vector<unsigned char> bytes;
    int send(const unsigned char* b, int n) override {
      bytes.assign(b, b + n);
      return n;
    }
  } keep;
  DtVistrelRemoteController controller(&keep, kViewer);
  controller.setControllerId(kController);
  controller.setAbsoluteMode(&kLocation, &kOrientation);
  return keep.bytes;
}

void BM_RawUdpSameBytes(benchmark::State& state) {
  const int port = 23482;
  const std::vector<unsigned char> bytes = commandBytes();
  int sendFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int recvFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (sendFd < 0 || recvFd < 0 || ::bind(recvFd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      ::bind(sendFd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    state.SkipWithError("cannot open the loopback sockets");
  } else {
    std::vector<unsigned char> buffer(kReceiveCapacity);
    long received = 0;
    for (auto _ : state) {
      ::sendto(sendFd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
      const auto start = std::chrono::steady_clock::now();
      for (;;) {
        sockaddr_in source;
        socklen_t len = sizeof source;
        ssize_t n = ::recvfrom(recvFd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&source), &len);
        if (n > 0) {
          benchmark::DoNotOptimize(buffer.data());
          ++received;
          break;
        }
        if (timedOut(start)) {
          state.SkipWithError("a datagram was lost");
          break;
        }
      }
    }
    benchmark::DoNotOptimize(received);
  }
  if (sendFd >= 0) ::close(sendFd);
  if (recvFd >= 0) ::close(recvFd);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK(BM_ControllerCommandEndToEnd)->UseRealTime();
BENCHMARK(BM_RawUdpSameBytes)->UseRealTime();

// Shows the runs as usual and keeps each one's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark, else its one run.
    const Run* pick = nullptr;
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") pick = &r;
    if (!pick)
      for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) pick = &r;
    if (pick) nanos_[pick->run_name.function_name] = pick->GetAdjustedRealTime() * multiplier(pick->time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatio() const {
    auto library = nanos_.find("BM_ControllerCommandEndToEnd");
    auto raw = nanos_.find("BM_RawUdpSameBytes");
    if (library == nanos_.end() || raw == nanos_.end() || raw->second <= 0) return;
    std::printf("one command end to end: %.0f ns; raw UDP send and receive of the same bytes: %.0f ns; "
                "ratio %.2f\n",
                library->second, raw->second, library->second / raw->second);
  }

private:
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }
  std::map<std::string, double> nanos_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
  benchmark::Shutdown();
  return 0;
}
