// The DIS replay program as a user runs it: traffic recorded by the DIS
// traffic monitor in raw mode is replayed to a second monitor, which must
// print the same records in the same order with the recorded spacing.
// UDP ports 23800-23899.
#include <arpa/inet.h>
#include <capture.h>
#include <childProcess.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <qv/unknownPdu.h>
#include <qvdis/entityStatePdu.h>
#include <qvdis/warfarePdus.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#include <vistrelControl/optionsPdu.h>
#include <vistrelControl/vdcCommandPdu.h>

namespace {

using Bytes = std::vector<unsigned char>;

// The replay prints this when its dump gives nothing more, including when the dump could not be
// opened. Tests wait for it before typing a quit line, so that the messages have been handled by
// then.
const char* kNoMore = "No messages remaining. Press 'q' to quit.";

class Monitor : public ChildProcess {
public:
  explicit Monitor(int port) : ChildProcess(MONITOR_PROGRAM, {"-A", "127.0.0.1", "-P", std::to_string(port), "-r"}) {}
  // A UDP datagram sent to a port nobody has bound is lost, so a test must see this succeed before
  // it sends to the port or starts a replay towards it.
  bool ready() { return waitForLine("Netdump socket OK to: ", true); }
};

class Replay : public ChildProcess {
public:
  // The program looks up relative names in workDir, among them the default netdump.log and the
  // configuration file, so each test gets its own directory.
  Replay(const std::vector<std::string>& args, const std::string& workDir)
      : ChildProcess(REPLAY_PROGRAM, args, true, {}, workDir) {}
};

class TempDir {
public:
  TempDir() {
    // mkdtemp overwrites the X characters in place, which needs a writable array. If it fails,
    // path_ stays empty and the destructor has nothing to remove.
    char pattern[] = "/tmp/replayTestXXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~TempDir() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }
  std::string write(const std::string& name, const std::string& text) const {
    std::string file = path_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is handed to another process.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

private:
  std::string path_;
};

// Sends one datagram per element, from one socket and in list order. A failed or short send is
// reported against the test but does not hold back the rest.
void sendTo(int port, const std::vector<Bytes>& datagrams) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to;
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<unsigned short>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (const Bytes& b : datagrams)
    EXPECT_EQ(sendto(fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(b.size()));
  close(fd);
}

// Copies the network form out of p, so the result stays valid after the PDU built in the calling
// function is gone.
Bytes bytesOf(const DtPdu& p) { return Bytes(p.netRep(), p.netRep() + p.length()); }

Bytes entityState() {
  DtEntityStatePdu p;
  p.setEntityId(DtEntityIdentifier(7, 8, 9));
  p.setMarkingText("REPLAY 1");
  return bytesOf(p);
}

// 1419 bytes: its last word reaches past the PDU's end.
Bytes options() {
  DtOptionsPdu p;
  p.setViewerId(DtEntityIdentifier(1, 2, 3));
  p.setTimeOfDay(12.5);
  p.setFog(true);
  p.setDatabaseToLoad("terrain/replay");
  return bytesOf(p);
}

Bytes draw() {
  DtVdcCommandPdu p;
  p.setType(DtVdcCommandHide);
  p.setObjectId(42);
  return bytesOf(p);
}

Bytes fire() {
  DtFirePdu p;
  p.setAttackerId(DtEntityIdentifier(1, 1, 5));
  p.setTargetId(DtEntityIdentifier(1, 1, 6));
  p.setLocation(DtVector64(1000.25, -2000.5, 300.0));
  p.setRange(1500.0f);
  return bytesOf(p);
}

struct Record {
  // Seconds from the header line. They are kept out of body because two monitors see the same
  // traffic at different times, while the bodies must be equal.
  double time = 0;
  std::string body;  // every line after the header line
};

// The monitor's output cut at its header lines; the library's one-time
// banner is left out.
std::vector<Record> records(const std::string& out) {
  std::vector<Record> r;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // This check has to come before the append below, or the banner would end up in the body of
    // whichever record is open when it is printed.
    if (line.rfind("Using Ostrel Technologies vistrel control API", 0) == 0) continue;
    if (line.rfind("******** PDU #", 0) == 0) {
      std::istringstream tokens(line);
      std::string a, b, c;
      Record rec;
      // In "******** PDU #2 ... 10.500 secs ********" the strings take the asterisks, PDU and #2,
      // which leaves 10.5 for the time. The counter is padded on its right, so it stays one token
      // with the #.
      tokens >> a >> b >> c >> rec.time;
      r.push_back(rec);
    } else if (!r.empty()) {
      // Lines ahead of the first header belong to no record and are dropped. getline has taken the
      // newline off, so it is put back here.
      r.back().body += line + "\n";
    }
  }
  return r;
}

// A raw record as the monitor writes it.
std::string rawRecord(int counter, double time, const Bytes& b) {
  char line[128];
  std::snprintf(line, sizeof line, "******** PDU #%-6d \t\t %13.3f secs ********\n", counter, time);
  // The PDU is built over a copy of exactly b.size() bytes. The copy and its holder are declared
  // before p and so are destroyed after it.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[b.size()]);
  std::memcpy(exact.get(), b.data(), b.size());
  DtBufferPlaceHolder holder(exact.get(), static_cast<int>(b.size()));
  DtUnknownPdu p(reinterpret_cast<const DtNetPduHeader*>(exact.get()), &holder, nullptr);
  // The capture has to exist before printHeader runs, since the header print is taken from it and
  // not from a return value.
  DumpCapture dump;
  p.printHeader();
  std::string s = line + dump.text();
  // One line per started group of four bytes, with the offset in hex. Because w begins as zeros, a
  // short last group is padded: 1419 bytes give 355 lines, the last at 0588 with three real bytes
  // and one zero.
  for (size_t off = 0; off < b.size(); off += 4) {
    unsigned char w[4] = {0, 0, 0, 0};
    std::memcpy(w, b.data() + off, std::min<size_t>(4, b.size() - off));
    unsigned int v;
    // Copying the bytes into an integer prints the word in the host's byte order, not in network
    // order.
    std::memcpy(&v, w, 4);
    std::snprintf(line, sizeof line, "%04x\t%08x\n", static_cast<unsigned>(off), v);
    s += line;
  }
  return s + "\n";
}

TEST(Replay, RecordedTrafficReplaysByteForByteInOrder) {
  TempDir dir;
  const std::vector<Bytes> traffic = {entityState(), options(), draw(), fire()};
  // 1419 is 354 words and three bytes, so this keeps a partly filled last word in the round trip.
  ASSERT_EQ(traffic[1].size(), 1419u);

  Monitor recorder(23800);
  ASSERT_TRUE(recorder.ready()) << recorder.err();
  sendTo(23800, traffic);
  // The recorder has to finish before its output is cut into records and saved; the whole output,
  // start-up lines included, becomes the dump.
  ASSERT_TRUE(recorder.quit()) << recorder.err();
  const std::vector<Record> recorded = records(recorder.out());
  ASSERT_EQ(recorded.size(), traffic.size()) << recorder.out();
  const std::string dump = dir.write("traffic.log", recorder.out());

  Monitor receiver(23801);
  ASSERT_TRUE(receiver.ready()) << receiver.err();
  Replay replay({"-l", dump, "--disPort", "23801"}, dir.path());
  ASSERT_TRUE(replay.waitForLine(kNoMore)) << replay.out() << replay.err();
  std::string sent;
  for (const Bytes& b : traffic) sent += "Sent message of " + std::to_string(b.size()) + " bytes\n";
  // The whole output is compared, so an extra, missing or reordered send fails here even before
  // the receiver's records are looked at.
  EXPECT_EQ(replay.out(), sent + "Reached end of log file.\n" + kNoMore + "\n");
  replay.type("q\n");
  ASSERT_TRUE(replay.ended()) << replay.out();
  EXPECT_EQ(replay.status(), 0);
  EXPECT_EQ(replay.err(), "");

  ASSERT_TRUE(receiver.quit()) << receiver.err();
  const std::vector<Record> replayed = records(receiver.out());
  ASSERT_EQ(replayed.size(), recorded.size()) << receiver.out();
  for (size_t i = 0; i < recorded.size(); ++i) {
    // Header print and words: the same bytes in the same order.
    EXPECT_EQ(replayed[i].body, recorded[i].body) << "record " << i + 1;
  }
}

TEST(Replay, RecordedSpacingIsKept) {
  TempDir dir;
  const Bytes a = entityState(), b = draw(), c = fire();
  // The gaps are 0.5 and 1.5 seconds. The first time, 10.0, must not turn into a ten-second wait,
  // as only the distance from the first message counts.
  const std::string dump =
      dir.write("spaced.log", rawRecord(1, 10.0, a) + rawRecord(2, 10.5, b) + rawRecord(3, 12.0, c));
  Monitor receiver(23802);
  ASSERT_TRUE(receiver.ready()) << receiver.err();
  Replay replay({"--logFile", dump, "--disPort", "23802"}, dir.path());
  ASSERT_TRUE(replay.waitForLine(kNoMore)) << replay.out() << replay.err();
  replay.type("q\n");
  ASSERT_TRUE(replay.ended());
  EXPECT_EQ(replay.status(), 0);
  ASSERT_TRUE(receiver.quit()) << receiver.err();

  const std::vector<Record> r = records(receiver.out());
  ASSERT_EQ(r.size(), 3u) << receiver.out();
  // The first goes out on the pass after it was read, the others at their
  // recorded spacing from it.
  const double second = r[1].time - r[0].time, third = r[2].time - r[0].time;
  // Ideal values are 0.5, 2.0 and 1.5 seconds. The lower bounds catch messages sent too early; the
  // upper ones leave room for pauses between passes and for process scheduling.
  EXPECT_GT(second, 0.4);
  EXPECT_LT(second, 0.8);
  EXPECT_GT(third, 1.9);
  EXPECT_LT(third, 2.4);
  EXPECT_GT(r[2].time - r[1].time, 1.3);
}

// The dump file's name comes from its setting: default, configuration file,
// command line, each over the one before.
TEST(Replay, LogFileSettingAndTheMessagesWhenNothingIsLeft) {
  const std::string config =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorvid version=\"5.10\">\n  <ApplicationSettings>\n"
      "    <logFile>fromConfig.log</logFile>\n  </ApplicationSettings>\n</Quorvid>\n";
  // No dump is created for the first three cases, so the name in the "Could not open file" message
  // shows which setting won. out is what comes before the closing kNoMore line.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool withConfig;
    bool emptyDump;
    std::string out;
  };
  const Case cases[] = {
      {"default", {}, false, false, "Could not open file netdump.log\n"},
      {"configuration file", {}, true, false, "Could not open file fromConfig.log\n"},
      {"command line over the file", {"--logFile=cmd.log"}, true, false, "Could not open file cmd.log\n"},
      {"empty dump", {"-l", "empty.log"}, true, true, "Reached end of log file.\n"},
  };
  int port = 23810;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps the configuration file of one from being found by the
    // next.
    TempDir dir;
    if (c.withConfig) dir.write("Tarnuvo-2025-Config.xml", config);
    if (c.emptyDump) dir.write("empty.log", "");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--disPort", std::to_string(port++)});
    Replay replay(args, dir.path());
    ASSERT_TRUE(replay.waitForLine(kNoMore)) << replay.out() << replay.err();
    // Unknown input must neither end the program nor add to its output, while "Quit" with a
    // capital is accepted just as "q" is in the other tests.
    replay.type("hello\n");  // not a quit line
    EXPECT_FALSE(replay.ended(0.3));
    replay.type("Quit\n");
    ASSERT_TRUE(replay.ended());
    EXPECT_EQ(replay.status(), 0);
    EXPECT_EQ(replay.out(), c.out + kNoMore + "\n");
  }
}

TEST(Replay, AConnectionWithoutSocketEndsTheProgram) {
  const std::vector<std::vector<std::string>> cases = {
      {"--disPort", "23820", "--destinationAddress", "not-an-address"},
  };
  TempDir dir;
  // The dump has the default name and holds one good record, so the bad destination address is
  // what stops the program. It must end without a quit line, with a non-zero status and without a
  // "Sent message" line.
  dir.write("netdump.log", rawRecord(1, 1.0, draw()));
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    Replay replay(args, dir.path());
    ASSERT_TRUE(replay.ended());
    EXPECT_NE(replay.status(), 0);
    EXPECT_EQ(replay.out(), "Error creating exercise connection.\n");
  }
}

}  // namespace
