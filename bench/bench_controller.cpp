// The cost of one remote-controller command end to end (the controller call,
// the datagram over loopback, its receipt, decoding into its class and the
// callback), beside a raw UDP send and receive of the same bytes, and the
// ratio of the two.
//
// Both sides are set up alike: unicast over 127.0.0.1, one socket sending
// and another receiving, one datagram per iteration, and the receiver polls
// without blocking until that datagram is in. Nothing is batched.
// UDP ports 23480-23487.
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetSocket.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include <vistrelControl.h>

#include "ratioReporter.h"

namespace {

// Sends remote-controller commands through the library and the same bytes through bare sockets,
// first in two separate benchmarks and then in a third that alternates them. A command leaves by
// the controller's socket, the viewer's drainInput picks it up, and onCommand raises the count
// that the timed loops wait on. The raw side gets its payload from commandBytes, which captures
// the datagram without a network. The separate benchmarks reach the final ratio through the
// reporter, by name, while the interleaved one leaves its medians in a global that main prints
// after the run.
const int kExercise = 1;
const DtEntityIdentifier kViewer(1, 2, 3);
const DtEntityIdentifier kController(4, 5, 6);
// These coordinates are exact in binary floating point, which lets the end-to-end benchmark
// compare the decoded x with != and no tolerance.
const DtVector64 kLocation(1000.5, -2000.25, 300.0);
const DtTaitBryan kOrientation(0.5, -0.25, 0.125);
// Limit for the wait on one datagram. UDP may drop a datagram even on loopback, and without a
// limit the polling loops would then spin forever.
const double kGiveUpSeconds = 2.0;
const int kReceiveCapacity = 65504;  // what the connection reads into

// Handed to the callback as its user data, so it has to outlive the registration; both benchmarks
// declare it outside the block that holds the connection.
struct Received {
  long count = 0;
  double x = 0;
};

// The viewer's callback: looks at a decoded field, as a viewer would.
void onCommand(DtVistrelControlPdu* pdu, void* userData) {
  Received* r = static_cast<Received*>(userData);
  // The command is tested before the cast because static_cast checks nothing. A command of another
  // kind is counted but leaves x as it was.
  if (pdu->viewerCommand() == DtViewerAbsolute) r->x = static_cast<const DtAbsoluteVCPdu*>(pdu)->worldLocation().x();
  ++r->count;
}

// Uses the steady clock, so a change of the system time can neither end a wait early nor prolong
// it.
bool timedOut(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kGiveUpSeconds);
}

void BM_ControllerCommandEndToEnd(benchmark::State& state) {
  const int controllerPort = 23480, viewerPort = 23481;
  // The two sockets name each other's ports crosswise: 23480 is paired with 23481 here, and 23481
  // with 23480 below.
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
      // Taken before the send, so the wait ends on a change of the count, whatever value it had
      // reached.
      const long before = received.count;
      controller.setAbsoluteMode(&kLocation, &kOrientation);
      const auto start = std::chrono::steady_clock::now();
      while (received.count == before) {
        viewer.drainInput(-1.0, 1);
        // The count is looked at again after the drain, so a command that came in with the last
        // poll is not reported as lost. It also spares the clock call when the poll succeeded.
        if (received.count == before && timedOut(start)) {
          state.SkipWithError("a command was lost");
          break;
        }
      }
    }
    // Takes the same function and pointer as the registration, and runs while the connection still
    // exists.
    DtVistrelControlPdu::removeCallback(&viewer, onCommand, &received);
  }
  // Only the x of the last command is kept. The count guards the case where nothing arrived: x
  // would still be 0, and 0 against 1000.5 would be blamed on decoding.
  if (received.x != kLocation.x() && received.count > 0) state.SkipWithError("the command decoded wrong");
  state.counters["bytes"] = 76;
}

// The bytes the controller sends for the same command.
std::vector<unsigned char> commandBytes() {
  // Stands in for a socket: it stores what the controller hands over and reports all n bytes as
  // sent. Since assign replaces the earlier content, the last datagram alone remains.
  struct Keep : DtCustomRemoteControlSender {
    std::vector<unsigned char> bytes;
    int send(const unsigned char* b, int n) override {
      bytes.assign(b, b + n);
      return n;
    }
  } keep;
  // The controller gets the address of keep, which is declared first and therefore destroyed after
  // it.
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
  // The port stays 0 from the initialisation, so the system picks a free one. Only the receiving
  // port has to be known beforehand.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The tests stop at the first failure, so bind is not tried on a negative descriptor. Either way
  // control reaches the closing calls at the end.
  if (sendFd < 0 || recvFd < 0 || ::bind(recvFd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      ::bind(sendFd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    state.SkipWithError("cannot open the loopback sockets");
  } else {
    // Has the capacity the connection reads into, so both sides offer the kernel a buffer of equal
    // size.
    std::vector<unsigned char> buffer(kReceiveCapacity);
    long received = 0;
    for (auto _ : state) {
      ::sendto(sendFd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
      const auto start = std::chrono::steady_clock::now();
      for (;;) {
        sockaddr_in source;
        // Set anew for each call, because recvfrom overwrites it with the length of the address it
        // stored.
        socklen_t len = sizeof source;
        // Returns at once with -1 while nothing is queued, so the loop spins instead of sleeping
        // and no wake-up time enters the figure.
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

// Both in one loop, one after the other in every iteration, each timed on
// its own: a change of load on the machine meets both alike. The figures
// are the medians of the single times (ports 23484-23487).
struct Interleaved {
  // Nanoseconds. A raw of 0 means that no result was stored, and main tests for it before
  // dividing.
  double library = 0, raw = 0;
} interleaved;

// Reorders v, since nth_element only partitions around the middle instead of sorting fully. With
// an even count the upper middle value is taken: 4, 1, 3, 2 gives index 2, hence 3.
double median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_CommandThenRawUdpInterleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int controllerPort = 23484, viewerPort = 23485, rawPort = 23486;
  DtInetUdpSocket controllerSocket(DtInetEndpoint(DtInetAddr("127.0.0.1"), viewerPort), controllerPort, nullptr,
                                   false);
  DtInetUdpSocket viewerSocket(DtInetEndpoint(DtInetAddr("127.0.0.1"), controllerPort), viewerPort, nullptr, false);
  const std::vector<unsigned char> bytes = commandBytes();
  int sendFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int recvFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(rawPort);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (!controllerSocket.isOk() || !viewerSocket.isOk() || sendFd < 0 || recvFd < 0 ||
      ::bind(recvFd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      ::bind(sendFd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    state.SkipWithError("cannot open the loopback sockets");
  } else {
    Received received;
    std::vector<double> library, raw;
    std::vector<unsigned char> buffer(kReceiveCapacity);
    {
      DtExerciseConn viewer(&viewerSocket, kExercise, 9, 9);
      DtVistrelControlPdu::addCallback(&viewer, onCommand, &received);
      DtVistrelRemoteController controller(&controllerSocket, kExercise, 4, 5, kViewer);
      controller.setControllerId(kController);
      for (auto _ : state) {
        const long before = received.count;
        auto t0 = Clock::now();
        controller.setAbsoluteMode(&kLocation, &kOrientation);
        while (received.count == before) {
          viewer.drainInput(-1.0, 1);
          if (received.count == before && timedOut(t0)) {
            state.SkipWithError("a command was lost");
            break;
          }
        }
        // Ends the command's time and starts the raw one, so no work falls between the two.
        auto t1 = Clock::now();
        ::sendto(sendFd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
        for (;;) {
          sockaddr_in source;
          socklen_t len = sizeof source;
          if (::recvfrom(recvFd, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&source),
                         &len) > 0) {
            benchmark::DoNotOptimize(buffer.data());
            break;
          }
          if (timedOut(t1)) {
            state.SkipWithError("a datagram was lost");
            break;
          }
        }
        auto t2 = Clock::now();
        // Stored after t2, which keeps any growth of the vectors out of both single times.
        library.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
      }
      DtVistrelControlPdu::removeCallback(&viewer, onCommand, &received);
    }
    interleaved.library = median(library);
    interleaved.raw = median(raw);
    state.counters["command ns"] = interleaved.library;
    state.counters["raw ns"] = interleaved.raw;
    state.counters["ratio"] = interleaved.raw > 0 ? interleaved.library / interleaved.raw : 0;
  }
  if (sendFd >= 0) ::close(sendFd);
  if (recvFd >= 0) ::close(recvFd);
}

BENCHMARK(BM_ControllerCommandEndToEnd)->UseRealTime();
BENCHMARK(BM_RawUdpSameBytes)->UseRealTime();
// The fixed count avoids trial runs that would each overwrite the global, and the explicit single
// repetition takes precedence over a default given by flag.
BENCHMARK(BM_CommandThenRawUdpInterleaved)->UseRealTime()->Iterations(200000)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = withDefaultRepetitions(argc, argv);
  // The last element is not counted as an argument. The vector must live on, as argv points into
  // it from here.
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("one command end to end (median of repetitions)", "BM_ControllerCommandEndToEnd",
                      "raw UDP send and receive of the same bytes", "BM_RawUdpSameBytes", "<= 1.05");
  // Skipped when the interleaved benchmark was filtered out or could not open its sockets, as raw
  // is then still 0.
  if (interleaved.raw > 0)
    std::printf("interleaved, medians of single round trips: command %.0f ns; raw UDP %.0f ns; ratio %.3f (goal: "
                "<= 1.05)\n",
                interleaved.library, interleaved.raw, interleaved.library / interleaved.raw);
  benchmark::Shutdown();
  return 0;
}
