// Ping-pong through the stand-in RTI as a standard 2010 federate waits for
// an answer: each side blocks in evokeCallback(1.0) until the other's
// interaction arrives, then answers. One-way time (half a round trip)
// against the same exchange over a raw Unix socket pair between two
// threads, measured in the same run; the ratio is RTI / raw (goal: <= 10,
// the hub being one more hop and process on the way).
#include "ratioReporter.h"

#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace rti1516e;

namespace {

const wchar_t* kFederation = L"PingPongBench";

struct Side : NullFederateAmbassador {
  std::unique_ptr<RTIambassador> rti = RTIambassadorFactory().createRTIambassador();
  InteractionClassHandle ping;
  ParameterHandle count;
  int received = 0;

  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          OrderType, TransportationType, SupplementalReceiveInfo) override {
    ++received;
  }
  void join(const wchar_t* name, bool create) {
    rti->connect(*this, HLA_EVOKED);
    if (create) {
      try {
        rti->createFederationExecution(kFederation, RTI_BENCH_FOM);
      } catch (FederationExecutionAlreadyExists const&) {
      }
    }
    rti->joinFederationExecution(name, L"bench", kFederation);
    ping = rti->getInteractionClassHandle(L"Ping");
    count = rti->getParameterHandle(ping, L"Count");
    rti->publishInteractionClass(ping);
    rti->subscribeInteractionClass(ping);
  }
  void send() {
    char v = 1;
    rti->sendInteraction(ping, ParameterHandleValueMap{{count, VariableLengthData(&v, 1)}}, VariableLengthData());
  }
  // The standard way to wait for one answer.
  bool await(int before) {
    for (int i = 0; i < 10 && received == before; ++i) rti->evokeCallback(1.0);
    return received > before;
  }
  void leave() {
    rti->resignFederationExecution(NO_ACTION);
    rti->disconnect();
  }
};

void BM_RtiPingPong(benchmark::State& state) {
  setenv("QV_RTI_DOMAIN", ("pingpong-" + std::to_string(getpid())).c_str(), 1);
  Side a, b;
  a.join(L"A", true);
  b.join(L"B", false);
  // Until B hears A, both subscriptions stand.
  while (b.received == 0) {
    a.send();
    b.rti->evokeMultipleCallbacks(0.01, 0.1);
  }
  b.rti->evokeMultipleCallbacks(0.2, 0.5);
  std::atomic<bool> stop{false};
  std::thread answerer([&] {
    while (!stop.load()) {
      int before = b.received;
      if (b.await(before)) b.send();
    }
  });
  for (auto _ : state) {
    int before = a.received;
    a.send();
    if (!a.await(before)) state.SkipWithError("no answer");
  }
  stop = true;
  a.send();
  answerer.join();
  b.leave();
  a.leave();
  try {
    a.rti->connect(a, HLA_EVOKED);
    a.rti->destroyFederationExecution(kFederation);
  } catch (Exception const&) {
  }
  state.SetLabel("one-way = time / 2");
}
BENCHMARK(BM_RtiPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same exchange over a socket pair: each side blocks in recv.
void BM_RawPingPong(benchmark::State& state) {
  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
  char byte = 1;
  std::thread answerer([&] {
    char in;
    while (recv(fds[1], &in, 1, 0) == 1) send(fds[1], &in, 1, MSG_NOSIGNAL);
  });
  for (auto _ : state) {
    send(fds[0], &byte, 1, MSG_NOSIGNAL);
    char in;
    if (recv(fds[0], &in, 1, 0) != 1) state.SkipWithError("no answer");
  }
  shutdown(fds[0], SHUT_RDWR);
  shutdown(fds[1], SHUT_RDWR);
  answerer.join();
  close(fds[0]);
  close(fds[1]);
}
BENCHMARK(BM_RawPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = withDefaultRepetitions(argc, argv);
  int n = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("RTI ping-pong round trip (one-way is half)", "BM_RtiPingPong", "raw socket round trip",
                      "BM_RawPingPong", "<= 10");
  benchmark::Shutdown();
  return 0;
}
