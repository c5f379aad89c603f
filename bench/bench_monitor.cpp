// The DIS traffic monitor at full speed: how many PDUs a second it decodes
// and prints to a file, beside Wireshark's tshark -V decoding the same PDUs
// from a capture file, and how many it loses when they arrive at 10k, 50k
// and 100k PDU/s. The PDUs: Entity States with a marking and two articulated
// parts (176 bytes), as a busy exercise sends them. UDP ports 24530-24539.
//
// Rates are marginal (the start-up of either program is not counted): the
// monitor's from the processor time it spends on the PDUs, tshark's from the
// difference between a run over the whole capture and one over a tenth of it.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <childProcess.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <qvdis/entityStatePdu.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ratioReporter.h"

namespace {

typedef std::vector<unsigned char> Bytes;
using Clock = std::chrono::steady_clock;

std::string scratchDir() {
  static std::string dir;
  if (dir.empty()) {
    char pattern[] = "/tmp/bench_monitor_XXXXXX";
    const char* made = mkdtemp(pattern);
    dir = made ? made : "/tmp";
  }
  return dir;
}

// Entity i of a busy exercise: its own id, marking and position.
Bytes entityState(int i) {
  DtEntityStateRepository esr;
  esr.setEntityId(DtEntityIdentifier(1, 2, 1 + i % 60000));
  esr.setEntityType(DtEntityType(1, 1, 225, 1, 1, 3, 0));
  esr.setGuise(esr.entityType());
  char marking[16];
  std::snprintf(marking, sizeof marking, "TANK %d", i % 1000);
  esr.setMarkingText(marking);
  esr.setLocation(DtVector64(-2430000.5 + i, -4700000.25, 3600000.125));
  esr.setVelocity(DtVector32(10, 0, 0));
  esr.setOrientation(DtTaitBryan(1.0, 0.0, 0.0));
  DtArticulatedPart* turret = esr.articulatedPartList().partByType(DtApPrimaryTurret1);
  DtArticulatedPart* gun = esr.articulatedPartList().partByType(DtApPrimaryGun1);
  turret->setParameter(DtApAzimuth, 0.5f);
  gun->setParameter(DtApElevation, 0.1f);
  gun->attachTo(turret);
  DtEntityStatePdu pdu;
  pdu.setState(esr);
  return Bytes(pdu.packet(), pdu.packet() + pdu.length());
}

const std::vector<Bytes>& traffic() {
  static std::vector<Bytes> all;
  if (all.empty())
    for (int i = 0; i < 1000; ++i) all.push_back(entityState(i));
  return all;
}

class Sender {
public:
  explicit Sender(int port) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    std::memset(&to_, 0, sizeof to_);
    to_.sin_family = AF_INET;
    to_.sin_port = htons(static_cast<unsigned short>(port));
    to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~Sender() { close(fd_); }
  void send(const Bytes& b) { sendto(fd_, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_); }
  // count PDUs at rate a second, in slots of a millisecond; returns the
  // rate really reached.
  double paced(long count, double rate) {
    const std::vector<Bytes>& t = traffic();
    const auto start = Clock::now();
    long sent = 0;
    while (sent < count) {
      double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      long due = std::min(count, static_cast<long>(elapsed * rate) + 1);
      for (; sent < due; ++sent) send(t[static_cast<size_t>(sent) % t.size()]);
      if (sent < count) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return count / std::chrono::duration<double>(Clock::now() - start).count();
  }

private:
  int fd_;
  sockaddr_in to_;
};

// Processor time a process has spent running, in seconds (nanosecond
// resolution, from the scheduler).
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = -1;
  in >> ns;
  return ns / 1e9;
}

long fileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Waits until the file has stopped growing for a while.
void waitUntilQuiet(const std::string& path) {
  long last = -1;
  auto stillSince = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - stillSince).count() < 0.5) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    long now = fileSize(path);
    if (now != last) {
      last = now;
      stillSince = Clock::now();
    }
  }
}

long countRecords(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  long n = 0;
  while (std::getline(in, line))
    if (line.rfind("******** PDU #", 0) == 0) ++n;
  return n;
}

// The monitor with its standard output going to a file.
class Monitor {
public:
  Monitor(int port, const std::string& out)
      : out_(out),
        process_("/bin/sh", {"-c", std::string("exec ") + MONITOR_PROGRAM + " -A 127.0.0.1 -P " +
                                       std::to_string(port) + " > " + out}) {}
  bool ready() { return process_.waitForLine("Netdump socket OK to: ", true); }
  pid_t pid() const { return process_.pid(); }
  bool quit() {
    process_.type("q\n");
    return process_.ended();
  }
  long records() const { return countRecords(out_); }
  std::string err() const { return process_.err(); }

private:
  std::string out_;
  ChildProcess process_;
};

struct Figures {
  double monitorRate = 0, tsharkRate = 0;
} figures;

void BM_MonitorDecodeAndPrintToAFile(benchmark::State& state) {
  const long count = 100000;
  const int port = 24530;
  for (auto _ : state) {
    const std::string out = scratchDir() + "/monitor.txt";
    Monitor m(port, out);
    if (!m.ready()) {
      state.SkipWithError("the monitor did not start");
      return;
    }
    Sender s(port);
    const double before = cpuSeconds(m.pid());
    // Fast, but not so fast that the monitor drops much: its processor time
    // is what is measured, against what it printed.
    s.paced(count, 40000);
    waitUntilQuiet(out);
    const double used = cpuSeconds(m.pid()) - before;
    m.quit();
    const long printed = m.records();
    state.SetIterationTime(used);
    state.counters["printed"] = static_cast<double>(printed);
    state.counters["PDU/s"] = printed / used;
    figures.monitorRate = printed / used;
    unlink(out.c_str());
  }
}

void putLe(std::ofstream& f, unsigned v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Each PDU as an Ethernet/IPv4/UDP frame to port 3000, the DIS port
// Wireshark knows.
void writePcap(const std::string& path, long count) {
  std::ofstream f(path, std::ios::binary);
  putLe(f, 0xa1b2c3d4, 4);
  putLe(f, 2, 2);
  putLe(f, 4, 2);
  putLe(f, 0, 4);
  putLe(f, 0, 4);
  putLe(f, 65535, 4);
  putLe(f, 1, 4);
  const std::vector<Bytes>& t = traffic();
  for (long i = 0; i < count; ++i) {
    const Bytes& d = t[static_cast<size_t>(i) % t.size()];
    Bytes frame = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02, 0, 0, 0, 0, 1, 0x08, 0x00};
    const unsigned ipLength = static_cast<unsigned>(20 + 8 + d.size());
    Bytes ip = {0x45, 0, static_cast<unsigned char>(ipLength >> 8), static_cast<unsigned char>(ipLength), 0, 0,
                0x40, 0, 64, 17, 0, 0, 127, 0, 0, 1, 127, 255, 255, 255};
    unsigned sum = 0;
    for (size_t k = 0; k < ip.size(); k += 2) sum += (ip[k] << 8) | ip[k + 1];
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    ip[10] = static_cast<unsigned char>(~sum >> 8);
    ip[11] = static_cast<unsigned char>(~sum);
    const unsigned udpLength = static_cast<unsigned>(8 + d.size());
    Bytes udp = {0x0b, 0xb8, 0x0b, 0xb8, static_cast<unsigned char>(udpLength >> 8),
                 static_cast<unsigned char>(udpLength), 0, 0};
    frame.insert(frame.end(), ip.begin(), ip.end());
    frame.insert(frame.end(), udp.begin(), udp.end());
    frame.insert(frame.end(), d.begin(), d.end());
    putLe(f, 1700000000u + static_cast<unsigned>(i / 1000000), 4);
    putLe(f, static_cast<unsigned>(i % 1000000), 4);
    putLe(f, static_cast<unsigned>(frame.size()), 4);
    putLe(f, static_cast<unsigned>(frame.size()), 4);
    f.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  }
}

// Processor seconds (user and system) of one tshark -V run over the capture,
// its output going to a file; negative when tshark could not run.
double tsharkSeconds(const std::string& pcap, const std::string& out) {
  rusage before, after;
  getrusage(RUSAGE_CHILDREN, &before);
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(out.c_str(), "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("tshark", "tshark", "-n", "-V", "-r", pcap.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
}

void BM_TsharkVerboseSamePdus(benchmark::State& state) {
  const long count = 20000, small = 2000;
  const std::string full = scratchDir() + "/full.pcap", part = scratchDir() + "/part.pcap";
  const std::string out = scratchDir() + "/tshark.txt";
  writePcap(full, count);
  writePcap(part, small);
  for (auto _ : state) {
    double tFull = tsharkSeconds(full, out);
    double tPart = tsharkSeconds(part, out);
    if (tFull < 0 || tPart < 0 || tFull <= tPart) {
      state.SkipWithError("tshark did not run");
      break;
    }
    const double used = tFull - tPart;
    state.SetIterationTime(used);
    state.counters["PDU/s"] = (count - small) / used;
    figures.tsharkRate = (count - small) / used;
  }
  unlink(full.c_str());
  unlink(part.c_str());
  unlink(out.c_str());
}

// PDUs printed against PDUs sent, for one second of traffic at a rate.
void BM_MonitorLoss(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int port = 24531 + static_cast<int>(state.range(0) / 50000);
  for (auto _ : state) {
    const std::string out = scratchDir() + "/loss.txt";
    Monitor m(port, out);
    if (!m.ready()) {
      state.SkipWithError("the monitor did not start");
      return;
    }
    Sender s(port);
    const long count = static_cast<long>(rate);
    const auto start = Clock::now();
    const double reached = s.paced(count, rate);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    waitUntilQuiet(out);
    m.quit();
    const long printed = m.records();
    state.counters["sent/s"] = reached;
    state.counters["lost"] = static_cast<double>(count - printed);
    state.counters["lost %"] = 100.0 * static_cast<double>(count - printed) / static_cast<double>(count);
    unlink(out.c_str());
  }
}

BENCHMARK(BM_MonitorDecodeAndPrintToAFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsharkVerboseSamePdus)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorLoss)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (figures.monitorRate > 0 && figures.tsharkRate > 0)
    std::printf("monitor: %.0f PDU/s decoded and printed to a file; tshark -V: %.0f PDU/s; ratio %.1f "
                "(goal: at least 10)\n",
                figures.monitorRate, figures.tsharkRate, figures.monitorRate / figures.tsharkRate);
  std::printf("loss: see the lost counters above (goal: none up to 50k PDU/s)\n");
  rmdir(scratchDir().c_str());
  benchmark::Shutdown();
  return 0;
}
