// A program on the exchange frame and the DIS binding, run as a user runs it:
// help, version, a bad option, a failed connection, each kind of exception, a
// crash, the quit keys, and its settings from every source. Ports 24600-24699.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <testNames.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs a probe program as a child process and compares its complete standard output, standard
// error and exit status with expected text. The Probe constructor makes a private directory,
// writes the settings files there and forks, and ended() then collects output until the child is
// gone. A test must see ended() return true before it trusts status(), out() or err(), since those
// hold only what has been read so far. Table cases compare through the small pattern matcher,
// while the settings and key tests compare exact text.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const double kTimeout = 20.0;

// One run of the probe in its own directory. Every process started is ended
// by its pid.
class Probe {
public:
  // The argument and environment arrays are completed before fork(), which leaves the child only
  // descriptor work, chdir and execve. A failing pipe() throws, and the destructor does not run
  // for an object whose constructor threw.
  Probe(const std::vector<std::string>& args, const std::string& mode, bool pipeInput,
        const std::map<std::string, std::string>& files = {}) {
    // The process id keeps parallel test processes apart, and the counter keeps apart several
    // probes within one process.
    dir_ = ::testing::TempDir() + "startup_probe_" + std::to_string(getpid()) + "_" + std::to_string(counter()++);
    mkdir(dir_.c_str(), 0700);
    for (auto& f : files) std::ofstream(dir_ + "/" + f.first) << f.second;

    std::vector<std::string> words{"startupProbe"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> envs;
    // Inherited variables beginning with STARTUP_PROBE (13 characters) are dropped, so the mode
    // set below is the only such setting the child sees.
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "STARTUP_PROBE", 13) != 0) envs.push_back(*e);
    envs.push_back("STARTUP_PROBE_MODE=" + mode);

    int inPipe[2] = {-1, -1}, outPipe[2], errPipe[2];
    if ((pipeInput && pipe(inPipe) != 0) || pipe(outPipe) != 0 || pipe(errPipe) != 0)
      throw std::runtime_error("pipe");
    std::vector<char*> argv, envp;
    // These pointers lead into the strings of words, and those of envp into envs, so neither
    // vector may change between here and execve.
    for (auto& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
      // Status 126 means the directory could not be entered and 127 that the program could not be
      // started. _exit skips the test process's exit handlers and does not flush its copied stdio
      // buffers.
      if (chdir(dir_.c_str()) != 0) _exit(126);
      if (pipeInput) {
        dup2(inPipe[0], 0);
        close(inPipe[0]);
        // If the child kept this write end, it would hold its own input open and could not see end
        // of input.
        close(inPipe[1]);
      } else {
        int fd = open("/dev/null", O_RDONLY);
        dup2(fd, 0);
        close(fd);
      }
      dup2(outPipe[1], 1);
      dup2(errPipe[1], 2);
      for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
      // The path is resolved after chdir, so a relative STARTUP_PROBE would be looked up inside
      // dir_.
      execve(STARTUP_PROBE, argv.data(), envp.data());
      _exit(127);
    }
    if (pipeInput) {
      close(inPipe[0]);
      inFd_ = inPipe[1];
    }
    // While the parent holds a write end, reads from that pipe cannot report end of file and
    // ended() could not return true.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
  }

  ~Probe() {
    // A reaped pid may already belong to another process, so it must not be signalled. Waiting
    // after the kill removes the zombie and ensures the child is gone before its directory is
    // deleted.
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {inFd_, outFd_, errFd_})
      if (fd >= 0) close(fd);
    std::string rm = "rm -rf '" + dir_ + "'";
    // The result is tested only to consume it; a failed removal does not fail the test.
    if (std::system(rm.c_str()) != 0) {
    }
  }

  // Needs pipeInput true; otherwise inFd_ is -1 and the assertion fails. The assertion returns
  // from type() alone, not from the calling test.
  void type(const std::string& s) { ASSERT_EQ(write(inFd_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

  // Reads output until the process ends; false when it is still running then.
  bool ended(double seconds = kTimeout) {
    auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
      // Reading on each pass keeps a talkative child from blocking on a full pipe, which would
      // stop it from ever exiting.
      drain(10);
      if (!reaped_) {
        int st;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
          reaped_ = true;
          // A signal death becomes 128 plus the signal number, as shells report it: signal 11
          // gives 139.
          status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
      }
      // Exit alone is not enough, because the last output may still sit in the pipes; both must
      // reach end of file too.
      if (reaped_ && outFd_ < 0 && errFd_ < 0) return true;
      if (Clock::now() > deadline) return false;
    }
  }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  int status() const { return status_; }

private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  void drain(int ms) {
    std::vector<pollfd> fds;
    if (outFd_ >= 0) fds.push_back({outFd_, POLLIN, 0});
    if (errFd_ >= 0) fds.push_back({errFd_, POLLIN, 0});
    if (fds.empty()) {
      // With both pipes closed there is nothing to poll, so sleeping keeps the loop in ended()
      // from spinning until the child is reaped.
      usleep(ms * 1000);
      return;
    }
    if (poll(fds.data(), fds.size(), ms) <= 0) return;
    for (auto& p : fds) {
      // A hang-up can arrive without POLLIN, and the read must still happen because its zero
      // result is what closes the descriptor.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(p.fd, buf, sizeof buf);
      // Both references are chosen before fd can become -1, so the text goes to the string
      // belonging to the pipe it came from.
      int& fd = p.fd == outFd_ ? outFd_ : errFd_;
      std::string& to = p.fd == outFd_ ? out_ : err_;
      if (n > 0)
        to.append(buf, static_cast<size_t>(n));
      else {
        close(fd);
        fd = -1;
      }
    }
  }

  std::string dir_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  int inFd_ = -1, outFd_ = -1, errFd_ = -1;
  std::string out_, err_;
};

// The whole text against a pattern: '*' stands for any characters, '#' for
// one or more digits, every other character for itself.
bool matches(const char* text, const char* pattern) {
  if (*pattern == '\0') return *text == '\0';
  if (*pattern == '*') {
    // Tries the shortest stretch first and backtracks. The terminator is tried as well, so '*' can
    // stand for nothing.
    for (const char* t = text;; ++t) {
      if (matches(t, pattern + 1)) return true;
      if (*t == '\0') return false;
    }
  }
  if (*pattern == '#') {
    if (*text < '0' || *text > '9') return false;
    // Takes the whole run of digits without backtracking: on "15" the pattern "#5" fails, since
    // '#' has already consumed the 5.
    const char* t = text;
    while (*t >= '0' && *t <= '9') ++t;
    return matches(t, pattern + 1);
  }
  // At the end of text the comparison fails, because *pattern is not '\0' here, so text + 1 is not
  // reached beyond the terminator.
  return *text == *pattern && matches(text + 1, pattern + 1);
}

struct ExitCase {
  const char* label;
  std::vector<std::string> args;
  const char* mode;
  int status;
  const char* outPattern;  // the whole of standard output
  const char* errPattern;  // the whole of standard error
};

// googletest calls this to show a failing parameter by its label instead of as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.label; }

class ProbeExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ProbeExit, PrintsAndEndsWithTheDocumentedStatus) {
  const ExitCase& c = GetParam();
  Probe p(c.args, c.mode, false);
  ASSERT_TRUE(p.ended());
  EXPECT_EQ(p.status(), c.status);
  EXPECT_TRUE(matches(p.out().c_str(), c.outPattern)) << p.out();
  EXPECT_TRUE(matches(p.err().c_str(), c.errPattern)) << p.err();
}

// Exit statuses keep eight bits, so a program ending with -1 would show as 255. The three
// exception rows expect status 0 with the message on standard output, whereas the crash row
// expects 139 and its text on standard error.
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeExit,
    ::testing::Values(
        ExitCase{"help", {"--help"}, "run", 0,
                 "\nUSAGE: \n\n   startupProbe *--disPort <int>*Quorvid Startup Probe\n\n"
                 "Press any key to continue\n",
                 ""},
        ExitCase{"version", {"-v"}, "run", 0, "\nstartupProbe  version: 5.10\n\nPress any key to continue\n", ""},
        ExitCase{"bad option", {"--disPort", "24601", "--bogus"}, "run", 1, "Press any key to continue\n",
                 "PARSE ERROR: Argument: --bogus\n             Couldn't find match for argument\n*"},
        ExitCase{"failed connection", {"--disPort", "24606", "--destinationAddress", "no-such-address"}, "run", 255,
                 "Error creating exercise connection.\n", ""},
        ExitCase{"port zero", {"--disPort", "0"}, "run", 1, "Press any key to continue\n",
                 "Invalid DIS port: 0 must be between 1 and 65535.\n"},
        ExitCase{"port too large", {"--disPort", "65536"}, "run", 1, "Press any key to continue\n",
                 "Invalid DIS port: 65536 must be between 1 and 65535.\n"},
        ExitCase{"toolkit exception", {"--disPort", "24602"}, "dt", 0,
                 "Caught DtException with stack: \nprobe failure\n    at *[startupProbe.cpp:#]\n", ""},
        ExitCase{"standard exception", {"--disPort", "24603"}, "std", 0, "Caught std::exception: probe failure\n", ""},
        ExitCase{"other exception", {"--disPort", "24604"}, "other", 0,
                 "Caught Unknown Exception in. int main(int, char**)[startupProbe.cpp:#]\n", ""},
        ExitCase{"crash", {"--disPort", "24605"}, "segv", 128 + SIGSEGV, "",
                 "\nStartupProbe: caught signal 11; call stack:\n*"}),
                         [](const ::testing::TestParamInfo<ExitCase>& i) { return readableTestName(i.index, i.param.label); });

// The values differ from the defaults shown in the first case below, so a setting's origin is
// visible. The output interval is absent and therefore stays 1.
const char* kConfig =
    "<?xml version=\"1.0\"?>\n"
    "<Quorvid>\n"
    "  <ApplicationSettings>\n"
    "    <count>2</count>\n"
    "    <f18Markings>fromFile</f18Markings>\n"
    "    <speed>20</speed>\n"
    "    <initialPosition x=\"1\" y=\"2\" z=\"3\"/>\n"
    "    <disPort>24610</disPort>\n"
    "    <exerciseId>4</exerciseId>\n"
    "  </ApplicationSettings>\n"
    "</Quorvid>\n";

// Defaults, the configuration file, the Kql file, the command line.
TEST(ProbeSettings, EachSourceOverridesTheOneBefore) {
  // In the last case count is 2 in the XML, 3 in other.kql and 5 from -c, so 5 is printed, while
  // speed stays 20 because only the XML sets it. probe.kql is picked up without an option;
  // other.kql is named with -l.
  struct Case {
    std::map<std::string, std::string> files;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{}, {"--disPort", "24611"}, "count=1 markings=Ostrel speed=10 position=0,0,-1230 port=24611 exercise=1 interval=1\n"},
      {{{"Tarnuvo-2025-Config.xml", kConfig}}, {}, "count=2 markings=fromFile speed=20 position=1,2,3 port=24610 exercise=4 interval=1\n"},
      {{{"Tarnuvo-2025-Config.xml", kConfig}, {"probe.kql", "; settings\n(setq count 3 speed 30.5)\n"}},
       {"--disPort=24612"},
       "count=3 markings=fromFile speed=30.5 position=1,2,3 port=24612 exercise=4 interval=1\n"},
      {{{"Tarnuvo-2025-Config.xml", kConfig}, {"other.kql", "(setq count 3 f18Markings \"kql\")"}},
       {"-l", "other.kql", "-c", "5", "--initialPosition=4,5,6", "--outputInterval", "0.25", "--disPort", "24613"},
       "count=5 markings=kql speed=20 position=4,5,6 port=24613 exercise=4 interval=0.25\n"},
  };
  for (const Case& c : cases) {
    Probe p(c.args, "run", false, c.files);
    ASSERT_TRUE(p.ended());
    EXPECT_EQ(p.status(), 0) << p.err();
    EXPECT_EQ(p.out(), c.out);
    EXPECT_EQ(p.err(), "");
  }
}

TEST(ProbeSettings, BrokenFilesAreNamedWithTheirLineAndChangeNothing) {
  // Both files hold a readable count before the break, 2 and 3, yet count=1 is expected: a broken
  // file is discarded whole, not applied up to the error.
  Probe p({"--disPort", "24614"}, "run", false,
          {{"Tarnuvo-2025-Config.xml", "<Quorvid>\n<ApplicationSettings>\n<count>2</count>\n"},
           {"probe.kql", "(setq count 3)\n(setq speed 4"}});
  ASSERT_TRUE(p.ended());
  EXPECT_EQ(p.status(), 0);
  EXPECT_EQ(p.out(), "count=1 markings=Ostrel speed=10 position=0,0,-1230 port=24614 exercise=1 interval=1\n");
  EXPECT_EQ(p.err(),
            "Configuration file Tarnuvo-2025-Config.xml, line 2: not well-formed XML\n"
            "Kql file probe.kql, line 2: a '(' opened here is not closed\n");
}

TEST(ProbeKeys, TheKeyPollerAndTheLinePollQuitOnALineStartingWithQ) {
  {
    Probe p({"--disPort", "24620"}, "keys", true);
    p.type("abc\n");
    // A false result is wanted here: the program must still be running 0.3 seconds after a line
    // without a leading q.
    EXPECT_FALSE(p.ended(0.3));
    p.type("Q\n");
    ASSERT_TRUE(p.ended());
    EXPECT_EQ(p.status(), 0);
    EXPECT_EQ(p.out(), "quit\n");
  }
  {
    Probe p({"--disPort", "24621"}, "lines", true);
    // The q stands inside the line, so a poll that searched the whole line would quit too early.
    p.type("hello q\n");
    EXPECT_FALSE(p.ended(0.3));
    p.type("quit\n");
    ASSERT_TRUE(p.ended());
    EXPECT_EQ(p.status(), 0);
    EXPECT_EQ(p.out(), "quit\n");
  }
}

}  // namespace
