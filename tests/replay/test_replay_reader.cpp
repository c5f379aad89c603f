// The replay's dump reader over small dump files, and its pacing pass with a
// socket that only records what it is given.
#include <capture.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netdumpLogReader.h>
#include <netdumpPlayer.h>
#include <qv/dump.h>
#include <qv/notify.h>
#include <qv/unknownPdu.h>
#include <qvdis/inetSocket.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A DIS datagram of total bytes whose length field says total; the body
// counts up from seed so that every word differs.
Bytes pdu(int total, int seed = 0x10) {
  Bytes b(static_cast<size_t>(total));
  // The cast wraps the count at 256, so long bodies repeat their byte values.
  for (int i = 0; i < total; ++i) b[i] = static_cast<unsigned char>(seed + i);
  // The length goes in high byte first: 1419 is 0x058b and gives 5 and 0x8b.
  const unsigned char h[12] = {7, 1, 220, 129, 0, 0, 0, 0, static_cast<unsigned char>(total >> 8),
                               static_cast<unsigned char>(total), 0, 0};
  // For totals under 12 just the start of the header is copied. pdu(6) therefore has no length
  // field, and a reader can learn its size from the dump text alone.
  std::memcpy(b.data(), h, std::min(total, 12));
  return b;
}

// The time is printed with three decimals, so tests use times that survive this; they are compared
// exactly after being read back.
std::string headerLine(int counter, double time) {
  char line[128];
  std::snprintf(line, sizeof line, "******** PDU #%-6d \t\t %13.3f secs ********\n", counter, time);
  return line;
}

// The toolkit's header print of the bytes, as the monitor writes it.
std::string headerPrint(const Bytes& b) {
  // The toolkit gets a buffer of exactly the PDU's size, which outlives both the holder and the
  // PDU built on it.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[b.size()]);
  std::memcpy(exact.get(), b.data(), b.size());
  DtBufferPlaceHolder holder(exact.get(), static_cast<int>(b.size()));
  DtUnknownPdu p(reinterpret_cast<const DtNetPduHeader*>(exact.get()), &holder, nullptr);
  DumpCapture dump;
  p.printHeader();
  return dump.text();
}

// Bytes 07 01 dc 81 become the line "0000", tab, "81dc0107" on a little-endian host. A 14-byte PDU
// gives four lines, the last holding two bytes and two zeros, so the true length has to come from
// the size line.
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

// One record exactly as the monitor's raw mode writes it.
std::string record(int counter, double time, const Bytes& b) {
  return headerLine(counter, time) + headerPrint(b) + words(b) + "\n";
}

// A record with a size line of its own making and the given word lines.
std::string handRecord(double time, const std::string& size, const std::string& wordLines) {
  // size is text, so a case can state a length that does not fit the words or is far too large.
  // The 50 dashes end the header part, and the words are expected after them.
  return headerLine(1, time) + "    Size:                " + size + "\n" + std::string(50, '-') + "\n" + wordLines +
         "\n";
}

struct Message {
  double time;
  Bytes bytes;
  // Exact comparison of the times is intended: both sides are the nearest double to the same short
  // decimal.
  bool operator==(const Message& o) const { return time == o.time && bytes == o.bytes; }
};
// Lets a failed comparison show time and length rather than thousands of raw bytes.
std::ostream& operator<<(std::ostream& os, const Message& m) {
  return os << "{" << m.time << ", " << m.bytes.size() << " bytes}";
}

class TempDir {
public:
  TempDir() {
    char pattern[] = "/tmp/replayReaderXXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~TempDir() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// Reads the file as the replay does: messages until the first null. A
// reader that has given null stays silent on a further call, unless its file
// could not be opened (then it tries again).
std::vector<Message> readAll(const std::string& file, bool tryAgain, std::string* printed) {
  std::ostringstream out;
  DtNetdumpLogReader reader{DtString(file)};
  reader.setMessageStream(&out);
  std::vector<Message> got;
  double time;
  unsigned int size;
  // Each message is copied into got before the next call, so the result does not depend on how
  // long the reader keeps its buffer unchanged.
  while (char* m = reader.getNextMsg(time, size)) {
    EXPECT_LE(size, DtNetdumpLogReader::maxMessageSize);
    got.push_back({time, Bytes(m, m + size)});
    // Stops a reader that never gives null from hanging the test; the null check after the loop
    // then has a chance to report it.
    if (got.size() > 100) break;
  }
  *printed = out.str();
  // printed was taken before this extra call, so the comparison below shows whether the call wrote
  // anything. A missing file is left out of it, since a new attempt may print its message again.
  EXPECT_EQ(reader.getNextMsg(time, size), nullptr);
  if (!tryAgain) {
    EXPECT_EQ(out.str(), *printed);
  }
  return got;
}

enum class FileKind { Text, Missing, Directory };

struct ReaderCase {
  const char* name;
  FileKind kind;
  // Used for FileKind::Text alone; for Missing nothing is created, and for Directory a directory
  // takes the file's place.
  std::string text;
  std::string printed;  // "{file}" stands for the file's name
  std::vector<Message> messages;
};

std::vector<ReaderCase> readerCases() {
  // 12 and 144 bytes fill whole words, while 14 leaves two padding bytes that must not reach the
  // message.
  const Bytes a = pdu(12), b = pdu(14, 0x40), c = pdu(144, 0x70);
  const Bytes six = pdu(6);
  const Bytes options = pdu(1419, 0x21);
  const Bytes largest = pdu(15000, 0x33);
  const std::string longWord(300, 'x');
  // One word more than the largest message the reader accepts.
  const std::string oversizeWords = words(pdu(15004));
  const std::string end = "Reached end of log file.\n";
  const std::string error = "Error reading log file.\n";
  std::vector<ReaderCase> cases;

  cases.push_back({"missing file", FileKind::Missing, "", "Could not open file {file}\n", {}});
  cases.push_back({"empty file", FileKind::Text, "", end, {}});
  cases.push_back({"blanks only", FileKind::Text, "\n  \n\t\n", end, {}});
  // A directory can be opened for reading, but the first read from it fails. That is why the read
  // error is expected here and not the open error.
  cases.push_back({"a directory", FileKind::Directory, "", error, {}});

  cases.push_back({"records as the monitor writes them, start-up lines and banner between",
                   FileKind::Text,
                   "Using Quorvid version 5.10\nBuilt on Linux with GCC - 64bit\n" + record(1, 0.847, a) +
                       record(2, 1.25, b) +
                       "Using Ostrel Technologies vistrel control API version 1.2 for Quorvid 5.10.\n" +
                       record(3, 1234.5, c),
                   end,
                   {{0.847, a}, {1.25, b}, {1234.5, c}}});

  // The dashes come before any size: its words are skipped as other lines.
  cases.push_back({"dashes before Size:", FileKind::Text,
                   headerLine(1, 1.0) + std::string(50, '-') + "\n" + words(a) + "\n" + record(2, 2.0, b), end,
                   {{2.0, b}}});

  // Six bytes need two word lines, eight bytes in all; the two padding bytes are cut off again.
  cases.push_back({"size 6 reads two words and gives 6 bytes", FileKind::Text, handRecord(3.5, "6", words(six)),
                   end, {{3.5, six}}});

  // The good first word is not given out as a partial message, and the intact second record is not
  // reached either.
  cases.push_back({"a bad word: the record is not sent and the replay ends", FileKind::Text,
                   handRecord(1.0, "12", "0000\t81dc0107\n0004\tnot-hex\n0008\t00000c00\n") + record(2, 2.0, b),
                   error, {}});
  // 100000000 in hex is 2 to the power 32, one above the largest value a word can hold. It must be
  // an error and not wrap to 0.
  cases.push_back({"a word wider than 32 bits", FileKind::Text,
                   handRecord(1.0, "8", "0000\t81dc0107\n0004\t100000000\n"), error, {}});
  // Twelve bytes need three words and just two are there. The complete record before it is still
  // delivered.
  cases.push_back({"a record cut short by the end of the file", FileKind::Text,
                   record(1, 1.0, a) + handRecord(2.0, "12", "0000\t81dc0107\n0004\t00000000\n"), error,
                   {{1.0, a}}});

  // Lines longer than the token buffer are dropped whole, whatever their
  // first word.
  cases.push_back({"300-character lines", FileKind::Text,
                   longWord + "\n" + "Note " + longWord + " " + longWord + "\n" + headerLine(1, 5.0) +
                       "    Version " + longWord + "\n" + "    Size:                12 " + longWord + "\n" +
                       std::string(300, '-') + "\n" + words(a) + "\n" + longWord + "\n",
                   end, {{5.0, a}}});
  // The line looks like the dashes that come before the words, but no size has been read, so the
  // record that follows must come through whole.
  cases.push_back({"a 300-character first word beginning with dashes and no size", FileKind::Text,
                   std::string(300, '-') + "\n" + record(1, 6.0, a), end, {{6.0, a}}});

  cases.push_back({"size over 200 (the options PDU)", FileKind::Text, record(1, 7.0, options), end,
                   {{7.0, options}}});
  // The limit itself is allowed: 15000 bytes are 3750 word lines.
  cases.push_back({"size 15000, the largest datagram", FileKind::Text, record(1, 8.0, largest), end,
                   {{8.0, largest}}});
  // Skipping is not an error: the 3751 word lines are passed over and the next record is read
  // normally.
  cases.push_back({"size over 15000 is skipped with a message", FileKind::Text,
                   handRecord(9.0, "15004", oversizeWords) + record(2, 9.5, a),
                   "Skipping a message of 15004 bytes: larger than 15000 bytes.\n" + end, {{9.5, a}}});
  // This is the largest 32-bit unsigned value, where rounding up to whole words by adding 3 would
  // wrap round to 2. Three word lines follow, so the next record cannot be found by counting words
  // from the stated size.
  cases.push_back({"a huge size", FileKind::Text, handRecord(9.0, "4294967295", words(a)) + record(2, 9.5, a),
                   "Skipping a message of 4294967295 bytes: larger than 15000 bytes.\n" + end, {{9.5, a}}});

  // Dumps made with the monitor's clrScreen or verbose do not replay as
  // recorded: no time, or no record at all.
  cases.push_back({"clrScreen dump: every record keeps the time 0", FileKind::Text,
                   "\033[H\033[2J" + record(1, 1.5, a) + "\033[H\033[2J" + record(2, 2.5, b), end,
                   {{0.0, a}, {0.0, b}}});
  const std::string banner = std::string(60, '*') + "\n";
  // The line of 60 asterisks stands before the real header line and carries no time. Neither the
  // end message nor the error message is expected.
  cases.push_back({"verbose dump: the time read fails at the first record, silently", FileKind::Text,
                   banner + headerLine(1, 1.5) + banner + headerPrint(a) + words(a) + "\n", "", {}});
  return cases;
}

TEST(ReplayReader, ReadsDumpFiles) {
  TempDir dir;
  // With an empty path the cases would be written to the root directory.
  ASSERT_FALSE(dir.path().empty());
  int n = 0;
  for (const ReaderCase& c : readerCases()) {
    SCOPED_TRACE(c.name);
    std::string file = dir.path() + "/dump" + std::to_string(++n) + ".log";
    if (c.kind == FileKind::Text) {
      std::ofstream(file, std::ios::binary) << c.text;
    } else if (c.kind == FileKind::Directory) {
      ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
    }
    std::string printed;
    std::vector<Message> got = readAll(file, c.kind == FileKind::Missing, &printed);
    std::string want = c.printed;
    size_t at = want.find("{file}");
    // The directory name is known only at run time, so the placeholder, six characters long, is
    // replaced here.
    if (at != std::string::npos) want.replace(at, 6, file);
    EXPECT_EQ(printed, want);
    EXPECT_EQ(got, c.messages);
  }
}

TEST(ReplayReader, AFileThatCannotBeOpenedIsTriedAgain) {
  TempDir dir;
  std::string file = dir.path() + "/later.log";
  std::ostringstream out;
  DtNetdumpLogReader reader{DtString(file)};
  reader.setMessageStream(&out);
  double time;
  unsigned int size;
  EXPECT_EQ(reader.getNextMsg(time, size), nullptr);
  EXPECT_EQ(out.str(), "Could not open file " + file + "\n");
  // The file is written and closed within this statement, before the same reader object makes its
  // second attempt. A failed open must therefore leave the reader usable.
  std::ofstream(file) << record(1, 4.0, pdu(12));
  char* m = reader.getNextMsg(time, size);
  ASSERT_NE(m, nullptr) << out.str();
  EXPECT_EQ(time, 4.0);
  EXPECT_EQ(Bytes(m, m + size), pdu(12));
}

// Stands in for the connection's socket: keeps what it is asked to send.
class RecordingSocket : public DtInetSocket {
public:
  // While set, send returns -1 and records nothing, so sent holds successful sends only.
  bool fail = false;
  std::vector<Bytes> sent;
  bool isOk() const override { return true; }
  int send(const void* bytes, int count, int) override {
    if (fail) return -1;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Copies the bytes, as the caller may reuse its buffer for the next message.
    sent.emplace_back(p, p + count);
    return count;
  }
  int recv(void*, int, DtInetEndpoint*, int) override { return 0; }
  bool waitForInput(double) override { return false; }
  int receiveBufferSize() const override { return 0; }
  bool setReceiveBufferSize(int) override { return false; }
  bool joinGroup(const DtInetAddr&, const DtInetDevice*) override { return false; }
  bool setNonBlockingOption(bool) override { return true; }
  const DtInetEndpoint& endpoint() const override { return endpoint_; }
  DtInetEndpoint localEndpoint() const override { return endpoint_; }
  unsigned short receivePort() const override { return 0; }

private:
  // endpoint() returns a reference, so there has to be an object that lives as long as the socket.
  DtInetEndpoint endpoint_;
};

// One call of the player: the clock value given to it, the pause it must return, and the total
// number of messages sent since start(), not just in this pass.
struct Pass {
  double now;
  double pause;
  int sentSoFar;
};

class PlayerTest : public ::testing::Test {
protected:
  void start(const std::string& dump) {
    in_.str(dump);
    reader_.reset(new DtNetdumpLogReader(in_));
    // Reader and player write to the same stream, so a test also sees the order of their messages
    // relative to each other.
    reader_->setMessageStream(&out_);
    player_.reset(new DtNetdumpPlayer(*reader_, socket_, out_));
  }
  // A test may call this several times; the player carries on from where the previous call left
  // it.
  void run(const std::vector<Pass>& passes) {
    for (const Pass& p : passes) {
      SCOPED_TRACE("pass at " + std::to_string(p.now));
      EXPECT_NEAR(player_->pass(p.now), p.pause, 1e-9);
      EXPECT_EQ(static_cast<int>(socket_.sent.size()), p.sentSoFar);
    }
  }
  // The streams and the socket are declared before the reader and player that work with them, so
  // they are destroyed last.
  std::istringstream in_;
  std::ostringstream out_;
  RecordingSocket socket_;
  std::unique_ptr<DtNetdumpLogReader> reader_;
  std::unique_ptr<DtNetdumpPlayer> player_;
};

TEST_F(PlayerTest, FirstMessageOnThePassAfterItIsReadLaterOnesAtTheRecordedSpacingFromIt) {
  const Bytes a = pdu(12), b = pdu(14, 0x40), c = pdu(6, 0x50);
  start(record(1, 10.0, a) + record(2, 10.5, b) + record(3, 12.0, c));
  // A pass either reads a message or deals with the one it holds. While that one is not yet due,
  // the pause is the time left: 0.5625 - 0.1875 = 0.375. At 2.05 just 0.0125 is left, so the least
  // pause of 0.05 is returned.
  run({
      {0.0, 0.05, 0},     // reads the first
      {0.0625, 0.05, 1},  // sends it: the offset is 9.9375 from now on
      {0.125, 0.05, 1},   // reads the second, due at 0.5625
      {0.1875, 0.375, 1},
      {0.5625, 0.05, 2},
      {0.625, 0.05, 2},   // reads the third, due at 2.0625
      {0.6875, 1.375, 2},
      {2.05, 0.05, 2},    // never less than the least pause
      {2.0625, 0.05, 3},
      {2.125, 0.05, 3},   // nothing more
      {9.0, 0.05, 3},
  });
  EXPECT_EQ(socket_.sent, (std::vector<Bytes>{a, b, c}));
  EXPECT_FALSE(player_->moreMessages());
  EXPECT_EQ(out_.str(),
            "Sent message of 12 bytes\nSent message of 14 bytes\nSent message of 6 bytes\n"
            "Reached end of log file.\nNo messages remaining. Press 'q' to quit.\n");
}

TEST_F(PlayerTest, RecordedTimesAlreadyPastGoOutAtOnceOnePerTwoPasses) {
  const Bytes a = pdu(12), b = pdu(16);
  start(record(1, 1.0, a) + record(2, 2.0, b));
  // The clock is already past both recorded times, and the first send must not delay the second.
  // An offset of 1.0 - 5.05 = -4.05 would make the second due at 6.05, yet it goes out at 5.15.
  // Passes at 5.0 and 5.1 read, those at 5.05 and 5.15 send.
  run({{5.0, 0.05, 0}, {5.05, 0.05, 1}, {5.1, 0.05, 1}, {5.15, 0.05, 2}, {5.2, 0.05, 2}});
}

TEST_F(PlayerTest, AFailedSendIsReportedAsAWarningAndTheReplayGoesOn) {
  const Bytes a = pdu(12), b = pdu(16);
  start(record(1, 1.0, a) + record(2, 1.0, b));
  socket_.fail = true;
  NotifyCapture warn(DtWarn);
  DtNotifyLevelGuard level(1);
  // The first pass reads and the second tries to send and fails, so the count stays at 0.
  run({{0.0, 0.05, 0}, {0.05, 0.05, 0}});
  socket_.fail = false;
  // The failed message is dropped and not retried: the pass at 0.1 reads the second record
  // although sending works again, and the pass at 1.0 sends it.
  run({{0.1, 0.05, 0}, {1.0, 0.05, 1}});
  // The failure goes to the notify output, so out_ mentions just the message that was sent.
  EXPECT_EQ(warn.text(), "Could not send message of 12 bytes\n");
  EXPECT_EQ(out_.str(), "Sent message of 16 bytes\n");
  EXPECT_EQ(socket_.sent, std::vector<Bytes>{b});
}

TEST_F(PlayerTest, NothingToReadEndsTheMessagesAtOnce) {
  start("");
  // The second pass must print nothing, because the output below holds each line once.
  run({{0.0, 0.05, 0}, {0.05, 0.05, 0}});
  EXPECT_FALSE(player_->moreMessages());
  EXPECT_EQ(out_.str(), "Reached end of log file.\nNo messages remaining. Press 'q' to quit.\n");
}

}  // namespace
