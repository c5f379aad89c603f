// The DIS traffic monitor as a user runs it: the real program listens on a
// loopback port, the test sends it crafted datagrams and reads what it
// prints, in decoded and in raw mode. UDP ports 23300-23399 and 24500-24519.
#include <arpa/inet.h>
#include <capture.h>
#include <childProcess.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <qv/dump.h>
#include <qv/systemInfo.h>
#include <qv/unknownPdu.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/entityStatePdu.h>
#include <qvdis/pawnixCustomPdu.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <vistrelControl/absoluteVcPdu.h>
#include <vistrelControl/vdcCommandPdu.h>
#include <vistrelControl/vistrelControlPdu.h>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

// One run of the monitor; ended by its pid if it is still running at the end.
class Monitor : public ChildProcess {
public:
  explicit Monitor(const std::vector<std::string>& args, bool stdinPipe = true)
      : ChildProcess(MONITOR_PROGRAM, args, stdinPipe) {}
  // Waits until the socket is open ("Netdump socket OK to: ..." on stderr).
  bool ready() { return waitForLine("Netdump socket OK to: ", true); }
};

class Sender {
public:
  explicit Sender(int port) : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    std::memset(&to_, 0, sizeof to_);
    to_.sin_family = AF_INET;
    to_.sin_port = htons(static_cast<unsigned short>(port));
    to_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  }
  ~Sender() { close(fd_); }
  void send(const Bytes& b) {
    ASSERT_EQ(sendto(fd_, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_),
              static_cast<ssize_t>(b.size()));
  }

private:
  int fd_;
  sockaddr_in to_;
};

// A DIS datagram of total bytes: version, kind, the length field, the status
// byte; the body counts up from 0x10 so that every word differs.
Bytes datagram(int version, int kind, int lengthField, int status, int total) {
  Bytes b(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) b[i] = static_cast<unsigned char>(0x10 + i);
  unsigned char h[12] = {static_cast<unsigned char>(version), 1, static_cast<unsigned char>(kind), 129, 0, 0, 0, 0,
                         static_cast<unsigned char>(lengthField >> 8), static_cast<unsigned char>(lengthField),
                         static_cast<unsigned char>(status), 0};
  std::memcpy(b.data(), h, std::min(total, 12));
  return b;
}

Bytes concat(const Bytes& a, const Bytes& b) {
  Bytes r = a;
  r.insert(r.end(), b.begin(), b.end());
  return r;
}
Bytes slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }

// A view-control PDU: absolute eyepoint, 76 bytes, location (1234.5, -2, 3).
Bytes absoluteViewControl() {
  class Probe : public DtVistrelControlPdu {
  public:
    Probe() {
      initPdu(76);
      setViewerId(DtEntityIdentifier(1, 2, 3));
      setSenderId(DtEntityIdentifier(4, 5, 6));
      setViewerCommand(static_cast<DtViewerCommand>(0));
      setNetField<DtNetFloat64>(40, 1234.5);
      setNetField<DtNetFloat64>(48, -2.0);
      setNetField<DtNetFloat64>(56, 3.0);
    }
  } p;
  return Bytes(p.netRep(), p.netRep() + p.length());
}

// A draw PDU: the command that hides object 42.
Bytes hideCommandDraw() {
  DtVdcCommandPdu p;
  p.setType(DtVdcCommandHide);
  p.setObjectId(42);
  return Bytes(p.netRep(), p.netRep() + p.length());
}

// A standard DIS PDU: an entity's state.
Bytes entityState() {
  DtEntityStatePdu p;
  p.setEntityId(DtEntityIdentifier(7, 8, 9));
  p.setMarkingText("MON 1");
  return Bytes(p.netRep(), p.netRep() + p.length());
}

// What the monitor's decoding prints for these bytes: the object its factory
// (or, for a version it does not take, the unknown PDU) builds from them.
std::string expectedPrint(const Bytes& b, bool unknownVersion = false) {
  DtDisPduFactory factory;
  factory.addCreator(DtVistrelControlPduKind, &DtVistrelControlPdu::create);
  factory.addCreator(DtPawnixCustomPdu::pduKind, &DtPawnixCustomPdu::create);
  std::unique_ptr<unsigned char[]> exact(new unsigned char[b.size()]);
  std::memcpy(exact.get(), b.data(), b.size());
  std::unique_ptr<DtPdu> pdu;
  if (unknownVersion) {
    DtBufferPlaceHolder holder(exact.get(), static_cast<int>(b.size()));
    pdu.reset(new DtUnknownPdu(reinterpret_cast<const DtNetPduHeader*>(exact.get()), &holder, nullptr));
  } else {
    pdu.reset(factory.createPdu(exact.get(), static_cast<int>(b.size())));
  }
  if (!pdu) return "(nothing)";
  DumpCapture dump;
  pdu->print();
  return dump.text();
}

std::string dumpLine(const char* label, const char* value) {
  DumpCapture dump;
  DtDumpLine(label, value);
  return dump.text();
}

// The header line: "******** PDU #", the counter left-aligned in 6 columns,
// a blank, two tabs, a blank, the seconds in 13 columns with 3 decimals,
// " secs ********". Gives the counter, or 0 when the line is not one.
int headerLineCounter(const std::string& line) {
  const std::string head = "******** PDU #", tail = " secs ********";
  if (line.rfind(head, 0) != 0 || line.size() < head.size() + tail.size()) return 0;
  if (line.compare(line.size() - tail.size(), tail.size(), tail) != 0) return 0;
  size_t p = head.size(), digits = 0;
  while (p + digits < line.size() && std::isdigit(static_cast<unsigned char>(line[p + digits]))) ++digits;
  if (digits == 0) return 0;
  size_t width = std::max<size_t>(digits, 6);
  if (line.find_first_not_of(' ', p + digits) != p + width + 1) return 0;
  if (line.compare(p + width, 4, " \t\t ") != 0) return 0;
  std::string time = line.substr(p + width + 4, line.size() - tail.size() - (p + width + 4));
  size_t first = time.find_first_not_of(' ');
  if (time.size() != 13 || first == std::string::npos) return 0;
  std::string number = time.substr(first);
  size_t dot = number.find('.');
  if (dot == std::string::npos || dot == 0 || number.size() - dot != 4) return 0;
  for (size_t i = 0; i < number.size(); ++i)
    if (i != dot && !std::isdigit(static_cast<unsigned char>(number[i]))) return 0;
  return std::stoi(line.substr(p, digits));
}

struct Record {
  int counter = 0;
  std::vector<std::string> lines;  // after the header line
};

// Output after the start-up lines, cut at each header line. The library's
// one-time banner is taken out and counted.
std::vector<Record> records(const std::string& out, int* libraryBanners = nullptr) {
  std::vector<Record> r;
  std::istringstream in(out);
  std::string line;
  int banners = 0;
  while (std::getline(in, line)) {
    if (line.rfind("Using Ostrel Technologies vistrel control API", 0) == 0) {
      ++banners;
      continue;
    }
    if (int counter = headerLineCounter(line)) {
      Record rec;
      rec.counter = counter;
      r.push_back(rec);
    } else if (!r.empty()) {
      r.back().lines.push_back(line);
    }
  }
  if (libraryBanners) *libraryBanners = banners;
  return r;
}

std::string joined(const std::vector<std::string>& lines, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < lines.size(); ++i) s += lines[i] + "\n";
  return s;
}

// A decoded record: the sender's address line, the PDU's own print, an empty line.
std::string decodedBody(const std::string& print) { return "SourceInetAddr:\t 127.0.0.1\n" + print + "\n"; }

const char* kMismatch7 = "#### WARNING: Size mismatch: Received(40), DIS Header(36) ####\n";
const char* kWillNotPrint = "  Will not attempt to print this PDU.\n";
const char* kTurningOff =
    "Turning off Coupled Extension Indicator in Bad PDU due to packet having insufficient space\n";

// The datagrams both decoded runs send, in order.
struct Traffic {
  Bytes custom = datagram(7, 220, 20, 0, 20);
  Bytes viewControl = absoluteViewControl();
  Bytes draw = hideCommandDraw();
  Bytes entity = entityState();
  Bytes longer7 = datagram(7, 220, 36, 0, 40);    // 4 bytes more than its header says
  Bytes longer6 = datagram(6, 220, 36, 0, 40);    // the same in DIS 6: no size check
  Bytes unknownKind = datagram(7, 99, 24, 0, 24);
  Bytes oldVersion = datagram(3, 220, 16, 0, 16);  // below the versions taken
  Bytes fiveBytes = datagram(7, 220, 0, 0, 5);
  // A coupled pair: first PDU 20 bytes, padded to 24, then a 32-byte PDU.
  Bytes coupled = concat(datagram(7, 220, 20, 0x08, 24), datagram(7, 220, 32, 0, 32));
  // The indicator set with only 31 bytes after the padded first PDU.
  Bytes coupledShort = concat(datagram(7, 220, 20, 0x08, 24), datagram(7, 220, 31, 0, 31));
  // Room for 32 bytes, but the second PDU claims 48.
  Bytes coupledSecondTooLong = concat(datagram(7, 220, 20, 0x08, 24), datagram(7, 220, 48, 0, 32));

  std::vector<Bytes> all() const {
    return {custom, viewControl, draw, entity, longer7, longer6, unknownKind, oldVersion, fiveBytes,
            coupled, coupledShort, coupledSecondTooLong};
  }
};

void sendAll(int port, const std::vector<Bytes>& datagrams) {
  Sender s(port);
  for (const Bytes& b : datagrams) s.send(b);
}

TEST(Monitor, StartsListensAndQuitsOnQ) {
  Monitor m({"-A", "127.0.0.1", "-P", "23300"});
  ASSERT_TRUE(m.ready()) << m.err();
  EXPECT_EQ(m.err(), "Netdump socket OK to: 127.0.0.1\n");
  m.type("hello\n");  // not a quit line
  EXPECT_FALSE(m.ended(0.3));
  m.type("q\n");
  ASSERT_TRUE(m.ended()) << m.err();
  EXPECT_EQ(m.status(), 0);
  EXPECT_EQ(m.out(), std::string("Using Quorvid version 5.10\nBuilt on ") + DtOperatingSystem() + " with " +
                        DtCompiler() + " - 64bit\n");
}

TEST(Monitor, DecodedModePrintsEachPduAsItsClass) {
  Traffic t;
  Monitor m({"-A", "127.0.0.1", "-P", "23301"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(23301, t.all());
  ASSERT_TRUE(m.quit()) << m.err();
  EXPECT_EQ(m.status(), 0);

  Bytes shortCleared = t.coupledShort;
  shortCleared[10] = 0;
  // Each PDU printed, with what it is printed from.
  const std::vector<std::string> want = {
      expectedPrint(t.custom),
      expectedPrint(t.viewControl),
      expectedPrint(t.draw),
      expectedPrint(t.entity),
      expectedPrint(t.longer7),      // warned, printed: no error checking
      expectedPrint(t.longer6),      // no warning for DIS 6
      expectedPrint(t.oldVersion, true),
      expectedPrint(slice(t.coupled, 0, 20)),  // the first PDU ends where its header says
      expectedPrint(slice(t.coupled, 24, 32)),
      expectedPrint(shortCleared),
      expectedPrint(slice(t.coupledSecondTooLong, 0, 20)),
  };
  int banners = 0;
  std::vector<Record> r = records(m.out(), &banners);
  ASSERT_EQ(r.size(), want.size()) << m.out();
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].counter, static_cast<int>(i) + 1);
    EXPECT_EQ(joined(r[i].lines, 0, r[i].lines.size()), decodedBody(want[i])) << "record " << i + 1;
  }
  EXPECT_EQ(banners, 1);

  // The control PDUs came out as their classes, with their own fields.
  auto decode = [](const Bytes& b) {
    static std::vector<std::unique_ptr<unsigned char[]>> keep;
    keep.emplace_back(new unsigned char[b.size()]);
    std::memcpy(keep.back().get(), b.data(), b.size());
    DtBufferPlaceHolder holder(keep.back().get(), static_cast<int>(b.size()));
    return std::unique_ptr<DtPdu>(
        DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(keep.back().get()), &holder, nullptr));
  };
  std::unique_ptr<DtPdu> viewControl = decode(t.viewControl), draw = decode(t.draw);
  EXPECT_NE(dynamic_cast<DtAbsoluteVCPdu*>(viewControl.get()), nullptr);
  EXPECT_NE(dynamic_cast<DtVdcCommandPdu*>(draw.get()), nullptr);
  EXPECT_NE(want[1].find("1234.5"), std::string::npos) << want[1];
  EXPECT_NE(want[2].find(dumpLine("ObjectId", "42")), std::string::npos) << want[2];
  EXPECT_NE(want[2].find("CommandHide"), std::string::npos) << want[2];
  EXPECT_NE(want[3].find("MON 1"), std::string::npos) << want[3];

  // The first PDU of a pair does not take the second's bytes; the cleared
  // indicator shows in the status line.
  EXPECT_NE(want[7].find(dumpLine("Data", "1c 1d 1e 1f 20 21 22 23")), std::string::npos) << want[7];
  EXPECT_NE(want[9].find(dumpLine("Status", "00")), std::string::npos) << want[9];

  EXPECT_EQ(m.err(), std::string("Netdump socket OK to: 127.0.0.1\n") + kMismatch7 +
                         "#### WARNING: Size mismatch: Received(5), DIS Header(0) ####\n" +
                         "#### WARNING: Could not decode PDU: Kind(220), Received(5) ####\n" + kTurningOff +
                         "#### WARNING: Coupled PDU larger than the packet: Remaining(32), DIS Header(48) ####\n");
}

TEST(Monitor, ErrorCheckingRefusesVersion7SizeMismatchOnly) {
  Traffic t;
  Monitor m({"-A", "127.0.0.1", "-P", "23302", "--errorChecking"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(23302, {t.longer7, t.longer6, t.coupled, t.custom});
  ASSERT_TRUE(m.quit()) << m.err();
  std::vector<Record> r = records(m.out());
  // The refused PDU takes no counter value.
  const std::vector<std::string> want = {expectedPrint(t.longer6), expectedPrint(slice(t.coupled, 0, 20)),
                                         expectedPrint(slice(t.coupled, 24, 32)), expectedPrint(t.custom)};
  ASSERT_EQ(r.size(), want.size()) << m.out();
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].counter, static_cast<int>(i) + 1);
    EXPECT_EQ(joined(r[i].lines, 0, r[i].lines.size()), decodedBody(want[i])) << "record " << i + 1;
  }
  EXPECT_EQ(m.err(), std::string("Netdump socket OK to: 127.0.0.1\n") + kMismatch7 + kWillNotPrint);
}

// The words of a raw record: offset, tab, the 4 bytes as a host-order word;
// a last partial word has zero for the bytes that did not come.
std::string words(const Bytes& b) {
  std::string s;
  for (size_t off = 0; off < b.size(); off += 4) {
    unsigned char w[4] = {0, 0, 0, 0};
    std::memcpy(w, b.data() + off, std::min<size_t>(4, b.size() - off));
    unsigned int v;
    std::memcpy(&v, w, 4);
    char line[32];
    std::snprintf(line, sizeof line, "%04x\t%08x\n", static_cast<unsigned>(off), v);
    s += line;
  }
  return s;
}

std::string headerPrint(const Bytes& b) {
  std::unique_ptr<unsigned char[]> exact(new unsigned char[b.size() + 1]);
  if (!b.empty()) std::memcpy(exact.get(), b.data(), b.size());
  DtBufferPlaceHolder holder(exact.get(), static_cast<int>(b.size()));
  DtUnknownPdu pdu(reinterpret_cast<const DtNetPduHeader*>(exact.get()), &holder, nullptr);
  DumpCapture dump;
  pdu.printHeader();
  return dump.text();
}

// Reads a raw dump the way the replay program does: by first tokens.
struct Replayed {
  double time;
  Bytes bytes;
};
std::vector<Replayed> replayRead(const std::string& dump) {
  std::vector<Replayed> r;
  std::istringstream in(dump);
  std::string tok, rest;
  double time = 0;
  unsigned size = 0;
  while (in >> tok) {
    if (tok.rfind("********", 0) == 0) {
      std::string a, b;
      in >> a >> b >> time;
      std::getline(in, rest);
    } else if (tok.rfind("Size:", 0) == 0) {
      in >> size;
      std::getline(in, rest);
    } else if (tok.rfind("--------", 0) == 0) {
      std::getline(in, rest);
      if (size == 0) continue;
      Bytes b(size + 4);
      for (unsigned off = 0; off < size; off += 4) {
        unsigned o, w;
        in >> std::hex >> o >> w >> std::dec;
        std::memcpy(b.data() + off, &w, 4);
      }
      b.resize(size);
      r.push_back({time, b});
      size = 0;
    } else {
      std::getline(in, rest);
    }
  }
  return r;
}

TEST(Monitor, RawModeWritesTheRecordsTheReplayReads) {
  Traffic t;
  Bytes twelve = datagram(6, 220, 12, 0, 12);
  Bytes fourteen = datagram(6, 220, 14, 0, 14);            // last word past the PDU's end
  Bytes truncated = datagram(6, 99, 40, 0, 16);            // header claims more than came
  Bytes coupledShort = t.coupledShort;
  Monitor m({"-A", "127.0.0.1", "-P", "23303", "-r"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(23303, {twelve, fourteen, truncated, t.fiveBytes, t.unknownKind, t.coupled, coupledShort,
                  t.longer7, t.viewControl, t.oldVersion});
  ASSERT_TRUE(m.quit()) << m.err();

  // What each record covers: the header's length, never past what arrived.
  const std::vector<Bytes> covered = {twelve, fourteen, slice(truncated, 0, 16), Bytes(), t.unknownKind,
                                      slice(t.coupled, 0, 20), slice(coupledShort, 0, 20),
                                      slice(t.longer7, 0, 36), t.viewControl, t.oldVersion};
  int banners = 0;
  std::vector<Record> r = records(m.out(), &banners);
  ASSERT_EQ(r.size(), covered.size()) << m.out();
  for (size_t i = 0; i < r.size(); ++i) {
    const Bytes& c = covered[i];
    EXPECT_EQ(r[i].counter, static_cast<int>(i) + 1);
    std::string header = headerPrint(c);
    EXPECT_EQ(joined(r[i].lines, 0, r[i].lines.size()), header + words(c) + "\n") << "record " << i + 1;
  }
  // The library's creator still runs on a kind-202 datagram.
  EXPECT_EQ(banners, 1);

  // Of the header print, the reader relies on the "Size:" line and the
  // dashes line that ends it; no other line may look like either.
  std::string h = headerPrint(fourteen);
  std::istringstream lines(h);
  std::string line, last;
  int sizeLines = 0, dashLines = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("--------", 0) == 0) ++dashLines;
    std::istringstream toks(line);
    std::string first, second;
    toks >> first >> second;
    if (first == "Size:") {
      ++sizeLines;
      EXPECT_EQ(second, "14");
    }
    EXPECT_NE(first.rfind("********", 0), 0u) << line;
    last = line;
  }
  EXPECT_EQ(sizeLines, 1);
  EXPECT_EQ(last.rfind("--------", 0), 0u) << h;
  EXPECT_EQ(dashLines, 1);

  // Read back as the replay program reads it, the dump gives the same bytes
  // (records of size 0 are skipped by the reader).
  std::vector<Replayed> back = replayRead(m.out());
  std::vector<Bytes> nonEmpty;
  for (const Bytes& c : covered)
    if (!c.empty()) nonEmpty.push_back(c);
  ASSERT_EQ(back.size(), nonEmpty.size());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].bytes, nonEmpty[i]) << i;
    if (i > 0) {
      EXPECT_GE(back[i].time, back[i - 1].time);
    }
  }

  // The record shows the status byte as received; the warning follows it.
  EXPECT_NE(joined(r[6].lines, 0, r[6].lines.size()).find(dumpLine("Status", "08")), std::string::npos);
  EXPECT_EQ(m.err(), std::string("Netdump socket OK to: 127.0.0.1\n") +
                         "#### WARNING: Size mismatch: Received(5), DIS Header(0) ####\n" + kTurningOff +
                         kMismatch7);
}

TEST(Monitor, RawModeWithErrorCheckingWritesNoRecordForARefusedPdu) {
  Traffic t;
  Bytes twelve = datagram(7, 220, 12, 0, 12);
  Monitor m({"-A", "127.0.0.1", "-P", "23304", "--raw", "--errorChecking"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(23304, {t.longer7, twelve});
  ASSERT_TRUE(m.quit()) << m.err();
  std::vector<Record> r = records(m.out());
  ASSERT_EQ(r.size(), 1u) << m.out();
  EXPECT_EQ(r[0].counter, 1);
  EXPECT_EQ(joined(r[0].lines, 0, r[0].lines.size()), headerPrint(twelve) + words(twelve) + "\n");
  EXPECT_EQ(m.err(), std::string("Netdump socket OK to: 127.0.0.1\n") + kMismatch7 + kWillNotPrint);
}

TEST(Monitor, ClearScreenAndVerboseFrameTheHeaderLine) {
  Traffic t;
  Monitor m({"-A", "127.0.0.1", "-P", "23305", "-c", "--verbose"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(23305, {t.custom, t.custom});
  ASSERT_TRUE(m.quit()) << m.err();
  const std::string banner = std::string(60, '*') + "\n";
  const std::string body = decodedBody(expectedPrint(t.custom));
  const std::string clear = "\x1b[H\x1b[2J";
  std::string out = m.out();
  size_t at = out.find(clear);
  ASSERT_NE(at, std::string::npos) << out;
  out = out.substr(at);
  for (int n = 1; n <= 2; ++n) {
    ASSERT_EQ(out.substr(0, clear.size() + banner.size()), clear + banner) << out;
    out = out.substr(clear.size() + banner.size());
    size_t eol = out.find('\n');
    ASSERT_NE(eol, std::string::npos);
    EXPECT_EQ(headerLineCounter(out.substr(0, eol)), n) << out;
    out = out.substr(eol + 1);
    ASSERT_EQ(out.substr(0, banner.size() + body.size()), banner + body) << out;
    out = out.substr(banner.size() + body.size());
  }
  EXPECT_EQ(out, "");
}

TEST(Monitor, SettingWarningsAndTheDefaultBroadcastDestination) {
  Traffic t;
  Monitor m({"-P", "23306", "--deviceAddress", "nodevice", "--receiveBufferSize", "0"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(23306, {t.custom});
  ASSERT_TRUE(m.quit()) << m.err();
  EXPECT_EQ(m.status(), 0);
  const std::string want = "Invalid device address: \"nodevice\" Using default.\n"
                           "Netdump socket OK to: 127.255.255.255\n"
                           "Invalid receive buffer size: 0 must be > 0.\n"
                           "Using default: ";
  ASSERT_EQ(m.err().substr(0, want.size()), want) << m.err();
  std::string size = m.err().substr(want.size());
  ASSERT_GE(size.size(), 2u);
  EXPECT_EQ(size.back(), '\n');
  EXPECT_GT(std::stoi(size), 0) << m.err();
  // Bound on every local address: a datagram sent to 127.0.0.1 still arrives.
  EXPECT_EQ(records(m.out()).size(), 1u) << m.out();
}

TEST(Monitor, FatalErrorsEndTheProgramWithAFailureStatus) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {{"-P", "23307", "--useIpv6"}, "Cannot obtain primary broadcast address.\n"},
      {{"-P", "23307", "-A", "not-an-address"}, "Cannot construct a socket to: 0.0.0.0\n"},
  };
  for (const Case& c : cases) {
    Monitor m(c.args);
    ASSERT_TRUE(m.ended()) << c.err;
    EXPECT_NE(m.status(), 0) << c.err;
    EXPECT_EQ(m.err(), c.err);
    EXPECT_EQ(records(m.out()).size(), 0u);
  }
}

TEST(Monitor, BurstsLongerThanTheKeyboardIntervalAreAllPrinted) {
  const int n = 150;
  Monitor m({"-A", "127.0.0.1", "-P", "23308"});
  ASSERT_TRUE(m.ready()) << m.err();
  std::vector<Bytes> burst;
  for (int i = 0; i < n; ++i) burst.push_back(datagram(7, 220, 12, 0, 12));
  sendAll(23308, burst);
  ASSERT_TRUE(m.quit()) << m.err();
  std::vector<Record> r = records(m.out());
  ASSERT_EQ(r.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) EXPECT_EQ(r[i].counter, i + 1);
}

TEST(Monitor, EndOfInputIsNotAQuit) {
  Monitor m({"-A", "127.0.0.1", "-P", "23309"}, false);
  ASSERT_TRUE(m.ready()) << m.err();
  EXPECT_FALSE(m.ended(0.5));  // still running; the destructor ends it by its pid
  // And it still prints what arrives.
  sendAll(23309, {datagram(7, 220, 12, 0, 12)});
  EXPECT_TRUE(m.waitFor("SourceInetAddr:")) << m.out();
}

// Seconds of processor time (user and system) a process has used so far.
double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waiting for traffic or a key costs no processor time, whether standard
// input is open or has ended; a typed "q" still ends it at once.
TEST(Monitor, AnIdleMonitorSleeps) {
  for (bool inputOpen : {true, false}) {
    Monitor m({"-A", "127.0.0.1", "-P", inputOpen ? "24500" : "24501"}, inputOpen);
    ASSERT_TRUE(m.ready()) << m.err();
    const double before = cpuSeconds(m.pid());
    m.pump(2.0);
    const double used = cpuSeconds(m.pid()) - before;
    ASSERT_GE(before, 0.0);
    // A busy poll would use about the whole 2 s.
    EXPECT_LT(used, 0.4) << (inputOpen ? "input open" : "input ended");
    if (inputOpen) {
      const auto start = Clock::now();
      m.type("q\n");
      ASSERT_TRUE(m.ended()) << m.err();
      EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
      EXPECT_EQ(m.status(), 0);
    }
  }
}

// Several lines typed at once: the quit line behind another one counts
// although nothing more arrives on standard input or the socket.
TEST(Monitor, AQuitLineBehindAnotherLineEndsIt) {
  Monitor m({"-A", "127.0.0.1", "-P", "24502"});
  ASSERT_TRUE(m.ready()) << m.err();
  m.type("hello\nq\n");
  ASSERT_TRUE(m.ended()) << m.err();
  EXPECT_EQ(m.status(), 0);
}

TEST(Monitor, PortsOutsideTheRangeAreRefused) {
  for (const char* port : {"0", "-1", "65536", "99999"}) {
    Monitor m({"-A", "127.0.0.1", "-P", port});
    ASSERT_TRUE(m.ended()) << port;
    EXPECT_EQ(m.status(), 1) << port;
    EXPECT_EQ(m.err(), std::string("Invalid DIS port: ") + port + " must be between 1 and 65535.\n");
    EXPECT_EQ(m.err().find("socket OK"), std::string::npos);
  }
}

// A datagram larger than the receive buffer is named with its real size and
// not printed from the part that fitted; the next one prints as usual.
TEST(Monitor, ADatagramLargerThanTheBufferIsReportedNotDecoded) {
  for (bool rawMode : {false, true}) {
    std::vector<std::string> args = {"-A", "127.0.0.1", "-P", rawMode ? "24503" : "24504"};
    if (rawMode) args.push_back("-r");
    Monitor m(args);
    ASSERT_TRUE(m.ready()) << m.err();
    Bytes big = datagram(7, 220, 20000 & 0xffff, 0, 20000);
    Bytes small = datagram(7, 220, 12, 0, 12);
    sendAll(rawMode ? 24503 : 24504, {big, small});
    ASSERT_TRUE(m.quit()) << m.err();
    std::vector<Record> r = records(m.out());
    ASSERT_EQ(r.size(), 1u) << m.out();
    EXPECT_EQ(r[0].counter, 1);
    EXPECT_EQ(m.err(), std::string("Netdump socket OK to: 127.0.0.1\n") +
                           "#### WARNING: Datagram larger than the receive buffer: Received(20000), Buffer(15000) "
                           "####\n" + kWillNotPrint);
  }
}

// A PDU of a kind the factory knows, too short for its class: said on the
// warning stream; nothing printed, the counter unchanged.
TEST(Monitor, APduTheFactoryRefusesIsReported) {
  Bytes shortEntity = datagram(7, 1, 12, 0, 12);
  Bytes custom = datagram(7, 220, 20, 0, 20);
  Monitor m({"-A", "127.0.0.1", "-P", "24505"});
  ASSERT_TRUE(m.ready()) << m.err();
  sendAll(24505, {shortEntity, custom});
  ASSERT_TRUE(m.quit()) << m.err();
  std::vector<Record> r = records(m.out());
  ASSERT_EQ(r.size(), 1u) << m.out();
  EXPECT_EQ(r[0].counter, 1);
  EXPECT_EQ(joined(r[0].lines, 0, r[0].lines.size()), decodedBody(expectedPrint(custom)));
  EXPECT_EQ(m.err(), "Netdump socket OK to: 127.0.0.1\n#### WARNING: Could not decode PDU: Kind(1), Received(12) ####\n");
}

}  // namespace
