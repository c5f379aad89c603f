// The command-line frame as a user meets it: a real program on the frame is
// started with each kind of command line, and what it prints on which stream
// and how it exits are checked. The layouts and exceptions are also checked
// in-process.
#include <capture.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dtCmdLine.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <qv/notify.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What the child finds on descriptor 0: immediate end of input, no open descriptor at all, or a
// pipe that the test can type into and close.
enum class Stdin { DevNull, Closed, Pipe };

// One run of the probe. Every process started is ended by its pid.
class Child {
public:
  // Strings and pointer arrays are all built before the fork, so the child makes only plain system
  // calls before execve. argv0 is separate from the executed path, which lets a test choose the
  // program name that the usage text shows.
  Child(const std::string& argv0, const std::vector<std::string>& args,
        const std::map<std::string, std::string>& env, Stdin in) {
    // The process id and the counter keep the name distinct between test processes and between
    // children of one process. Any leftover file is removed so that an old level can't be read as
    // this run's.
    levelFile_ = ::testing::TempDir() + "frame_level_" + std::to_string(getpid()) + "_" +
                 std::to_string(counter()++);
    std::remove(levelFile_.c_str());
    std::vector<std::string> words{argv0};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> envs;
    // Inherited probe settings are dropped, so variables in the user's shell can't change the mode
    // or level under test. The 11 is the length of "FRAME_PROBE".
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "FRAME_PROBE", 11) != 0) envs.push_back(*e);
    for (auto& kv : env) envs.push_back(kv.first + "=" + kv.second);
    envs.push_back("FRAME_PROBE_LEVEL_FILE=" + levelFile_);

    int inPipe[2] = {-1, -1}, outPipe[2], errPipe[2];
    if (in == Stdin::Pipe && pipe(inPipe) != 0) throw std::runtime_error("pipe");
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe");
    // These arrays point into the strings of words and envs, which must not be changed from here
    // until the fork. execve needs a null pointer at the end of each array.
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
      if (in == Stdin::Pipe) {
        dup2(inPipe[0], 0);
        close(inPipe[0]);
        // The child must not keep the write end of its own input pipe, or it would never see the
        // end of input when the test closes its side.
        close(inPipe[1]);
      } else if (in == Stdin::DevNull) {
        int fd = open("/dev/null", O_RDONLY);
        dup2(fd, 0);
        close(fd);
      } else {
        close(0);
      }
      dup2(outPipe[1], 1);
      dup2(errPipe[1], 2);
      // After dup2 only descriptors 1 and 2 should refer to the pipes, so that the parent sees end
      // of file once the program has closed its output.
      close(outPipe[0]);
      close(outPipe[1]);
      close(errPipe[0]);
      close(errPipe[1]);
      execve(FRAME_PROBE, argv.data(), envp.data());
      // Reached only if execve fails. _exit skips the atexit handlers and stream buffers copied
      // from the test process; 127 is the shell's status for a command that can't be found.
      _exit(127);
    }
    if (in == Stdin::Pipe) {
      close(inPipe[0]);
      inFd_ = inPipe[1];
    }
    // The parent's copies of the write ends have to go, or reads would never report end of file
    // and ended() could not return true.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
  }

  // A child still running, for example after a failed assertion, is killed and then waited for so
  // that no zombie remains. Once reaped, its pid may belong to another process and must not be
  // signalled.
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {inFd_, outFd_, errFd_})
      if (fd >= 0) close(fd);
    std::remove(levelFile_.c_str());
  }

  // Gives the child end of input. The -1 keeps the destructor from closing the same number again.
  void closeInput() {
    close(inFd_);
    inFd_ = -1;
  }

  void type(const std::string& s) {
    // A failed ASSERT returns from this helper only; the test records the failure and carries on.
    ASSERT_EQ(write(inFd_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }

  // Reads output for the given time; true when the process has ended by then.
  bool ended(double seconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (true) {
      // Output is read on each round before the exit check, because a child blocked on a full pipe
      // would otherwise never finish.
      drain(10);
      if (!reaped_) {
        int st;
        // WNOHANG keeps the loop bound to its deadline. After a successful wait the pid is no
        // longer ours, so reaped_ prevents a second call.
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
          reaped_ = true;
          // Death by a signal is mapped as shells do: SIGKILL, number 9, becomes 137.
          status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
      }
      // Exit alone is not enough: the pipes can still hold output, so both must also have reached
      // end of file before out() and err() are complete.
      if (reaped_ && outFd_ < 0 && errFd_ < 0) return true;
      if (Clock::now() > deadline) return false;
    }
  }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  int status() const { return status_; }
  // Gives an empty string if the probe wrote no file, as when it was killed. Call it only after
  // ended() has returned true, since the file is written during exit.
  std::string levelAtExit() const {
    std::ifstream f(levelFile_);
    std::string s;
    std::getline(f, s);
    return s;
  }

private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  // Does one poll and at most one read per stream. With both streams closed it sleeps for the same
  // time, so ended() does not spin while waiting for the exit.
  void drain(int ms) {
    std::vector<pollfd> fds;
    if (outFd_ >= 0) fds.push_back({outFd_, POLLIN, 0});
    if (errFd_ >= 0) fds.push_back({errFd_, POLLIN, 0});
    if (fds.empty()) {
      usleep(ms * 1000);
      return;
    }
    if (poll(fds.data(), fds.size(), ms) <= 0) return;
    for (auto& p : fds) {
      // POLLHUP has to lead to a read as well: it first yields any remaining data, then 0, and
      // that closes the descriptor.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = read(p.fd, buf, sizeof buf);
      // Both references are chosen while outFd_ still has its value. Writing -1 through fd then
      // clears the member itself, which is what ended() tests.
      int& fd = p.fd == outFd_ ? outFd_ : errFd_;
      std::string& to = p.fd == outFd_ ? out_ : err_;
      if (n > 0) {
        to.append(buf, static_cast<size_t>(n));
      } else {
        close(fd);
        fd = -1;
      }
    }
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  int inFd_ = -1, outFd_ = -1, errFd_ = -1;
  std::string out_, err_, levelFile_;
};

const double kTimeout = 20.0;

// Continuation lines start after 15 blanks: 3 of indent, 10 for "frameProbe" and 2 more.
const std::string kShortUsage =
    "   frameProbe  [-l] [-t <string>] ... [-n <string>] [-r <double>] -c <int> [--]\n"
    "               [-v] [-h]\n";

// Must stay below kShortUsage, since these strings are initialised in the order of their
// definitions. The probe's own arguments appear in the reverse of the order in which Args::addTo
// adds them.
const std::string kUsage =
    "\nUSAGE: \n\n" + kShortUsage +
    "\n"
    "Where: \n"
    "   -l,  --loud\n"
    "            Print more\n"
    "   -t <string>,  --tag <string>  (accepted multiple times)\n"
    "            A tag; may be given again\n"
    "   -n <string>,  --name <string>\n"
    "            Name of the thing\n"
    "   -r <double>,  --rate <double>\n"
    "            Rate in hertz\n"
    "   -c <int>,  --count <int>\n"
    "            (required)  How many things to make\n"
    "   --,  --ignore_rest\n"
    "            Ignores the rest of the labeled arguments following this flag.\n"
    "   -v,  --version\n"
    "            Displays version information and exits.\n"
    "   -h,  --help\n"
    "            Displays usage information and exits.\n"
    "\n"
    "   Frame probe\n"
    "\n";

// The error line is indented by 13 blanks, the width of "PARSE ERROR: ". For a failure tied to no
// argument the first line is a single blank.
std::string failureText(const std::string& firstLine, const std::string& error) {
  return "PARSE ERROR: " + firstLine + "\n             " + error + "\n\nBrief USAGE: \n" + kShortUsage +
         "\nFor complete USAGE and HELP type: \n   frameProbe --help\n\n";
}

const char* kPrompt = "Press any key to continue\n";

struct CommandCase {
  const char* label;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }

class FrameCommandLine : public ::testing::TestWithParam<CommandCase> {};

// With the notify level at 1 the information stream is normally silent: the
// texts only appear because the printers raise the level, and the level is
// back at 1 when the process ends.
TEST_P(FrameCommandLine, PrintsOnTheRightStreamAndExits) {
  const CommandCase& c = GetParam();
  Child p("frameProbe", c.args, {{"FRAME_PROBE_LEVEL", "1"}}, Stdin::DevNull);
  ASSERT_TRUE(p.ended(kTimeout));
  EXPECT_EQ(p.status(), c.status);
  EXPECT_EQ(p.out(), c.out);
  EXPECT_EQ(p.err(), c.err);
  EXPECT_EQ(p.levelAtExit(), "1");
}

// The labels become part of the test names, so they must be unique and consist of letters, digits
// or underscores. Failures expect an empty standard output, while help and version expect an empty
// error stream.
INSTANTIATE_TEST_SUITE_P(
    Words, FrameCommandLine,
    ::testing::Values(
        CommandCase{"shortVersion", {"-v"}, 0, "\nframeProbe  version: 1.0\n\n", ""},
        CommandCase{"longVersion", {"--version"}, 0, "\nframeProbe  version: 1.0\n\n", ""},
        CommandCase{"shortHelp", {"-h"}, 0, kUsage, ""},
        CommandCase{"longHelp", {"--help"}, 0, kUsage, ""},
        // Help wins over a missing required argument and stops the parse there.
        CommandCase{"helpAfterBadValue", {"-h", "-c", "x"}, 0, kUsage, ""},
        CommandCase{"unknownWord", {"bogus"}, 1, "",
                    failureText("Argument: bogus", "Couldn't find match for argument")},
        CommandCase{"missingRequired", {}, 1, "", failureText(" ", "Required argument missing: count")},
        CommandCase{"badValue", {"-c", "abc"}, 1, "",
                    failureText("Argument: -c (--count)", "Couldn't read argument value from string 'abc'")},
        CommandCase{"allGood", {"-c", "3", "-r", "1.5", "-n", "a b", "-t", "x", "--tag", "y", "-l"}, 0,
                    "count=3 rate=1.5 name=a b tags=[x][y] loud=1\n", ""}),
    [](const ::testing::TestParamInfo<CommandCase>& i) { return std::string(i.param.label); });

// A long program name caps the second-line offset at 40: continuation lines
// of the short usage start 43 blanks in.
TEST(FrameUsage, LongProgramNameWrapsAtOffsetForty) {
  const std::string name(50, 'p');
  // Help prints the short usage on standard output and a failure prints it on standard error; the
  // wrapping must be the same in both.
  for (const char* word : {"-h", "bogus"}) {
    SCOPED_TRACE(word);
    Child p(name, {word}, {}, Stdin::DevNull);
    ASSERT_TRUE(p.ended(kTimeout));
    const std::string& text = std::string(word) == "-h" ? p.out() : p.err();
    // 77 columns on the first line, 37 on each continuation line.
    const std::string indent(43, ' ');
    // After the indent of 3, the first line holds 50 + 2 + 22 = 74 columns, and the next word with
    // its blank would need 14 more than that, beyond 77. The second line holds 13 + 1 + 13 + 1 + 8
    // = 36, and " [--]" would make it 41, beyond 37.
    const std::string expected = "   " + name + "  [-l] [-t <string>] ...\n" + indent +
                                 "[-n <string>] [-r <double>] -c <int>\n" + indent + "[--] [-v] [-h]\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

TEST(FrameParse, WithoutExitRethrowsWithUndefinedId) {
  struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"bogus"}, "Couldn't find match for argument"},
      {{"-c", "abc"}, "Couldn't read argument value from string 'abc'"},
      {{}, "Required argument missing: count"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.error);
    Child p("frameProbe", c.args, {{"FRAME_PROBE_MODE", "noexit"}}, Stdin::DevNull);
    ASSERT_TRUE(p.ended(kTimeout));
    EXPECT_EQ(p.status(), 7);
    // The probe prints this text itself, and the empty error stream shows that the parser printed
    // nothing. The id is "undefined" even for the bad value of -c, although the exiting parse
    // names that argument.
    EXPECT_EQ(p.out(), "CmdLineParseException\nwhat: undefined -- " + c.error + "\nerror: " + c.error +
                           "\nid: undefined\n");
    EXPECT_EQ(p.err(), "");
  }
}

// Pause on: help, version and a failure wait for a key; a key typed on
// standard input lets the program end, and so does the end of input.
TEST(FramePause, WaitsForAKeyThenExits) {
  // For the failure only the prompt is on standard output, because its message goes to the error
  // stream.
  struct {
    const char* word;
    int status;
    std::string out;
  } cases[] = {
      {"-h", 0, kUsage + kPrompt},
      {"--version", 0, std::string("\nframeProbe  version: 1.0\n\n") + kPrompt},
      {"bogus", 1, kPrompt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.word);
    Child p("frameProbe", {c.word}, {{"FRAME_PROBE_PAUSE", "1"}}, Stdin::Pipe);
    EXPECT_FALSE(p.ended(0.5)) << "did not wait for a key";
    // One character without a newline is enough to end the wait.
    p.type("k");
    ASSERT_TRUE(p.ended(kTimeout));
    EXPECT_EQ(p.status(), c.status);
    EXPECT_EQ(p.out(), c.out);
    EXPECT_EQ(p.levelAtExit(), "1");
  }
}

TEST(FramePause, EndOfInputDoesNotHang) {
  // A read from /dev/null reports end of file, while a closed descriptor gives an error. The wait
  // for a key has to end in both cases.
  for (Stdin in : {Stdin::DevNull, Stdin::Closed}) {
    for (const char* word : {"-v", "bogus"}) {
      SCOPED_TRACE(word);
      Child p("frameProbe", {word}, {{"FRAME_PROBE_PAUSE", "1"}}, in);
      ASSERT_TRUE(p.ended(kTimeout));
      // The word is wrapped in a std::string because comparing two char pointers would compare
      // addresses, not text.
      EXPECT_EQ(p.status(), std::string(word) == "-v" ? 0 : 1);
      EXPECT_NE(p.out().find(kPrompt), std::string::npos);
    }
  }
}

TEST(FramePause, OffDoesNotWait) {
  // Standard input stays open and silent: only a parser without the pause
  // gets past this.
  Child p("frameProbe", {"-h"}, {}, Stdin::Pipe);
  ASSERT_TRUE(p.ended(kTimeout));
  EXPECT_EQ(p.status(), 0);
  // An exact match, so it also shows that the prompt is not printed when the pause is off.
  EXPECT_EQ(p.out(), kUsage);
}

// The initializer's parser: the program's own arguments are added to it, and
// help, version and errors end the program inside parseCmdLine().
TEST(FrameInitializer, DrivesTheParser) {
  {
    // Arguments not given show their defaults: the rate of 1.0 prints as 1, the name as "thing"
    // and the switch as 0.
    Child p("frameProbe", {"--count", "4", "-t", "a"}, {{"FRAME_PROBE_MODE", "init"}}, Stdin::DevNull);
    ASSERT_TRUE(p.ended(kTimeout));
    EXPECT_EQ(p.status(), 0);
    EXPECT_EQ(p.out(), "count=4 rate=1 name=thing tags=[a] loud=0\n");
  }
  {
    Child p("frameProbe", {"-v"}, {{"FRAME_PROBE_MODE", "init"}}, Stdin::Pipe);
    EXPECT_FALSE(p.ended(0.3)) << "the initializer's parser pauses";
    p.type("\n");
    ASSERT_TRUE(p.ended(kTimeout));
    EXPECT_EQ(p.status(), 0);
    EXPECT_EQ(p.out(), std::string("\nframeProbe  version: 2.5\n\n") + kPrompt);
  }
  {
    Child p("frameProbe", {"-c"}, {{"FRAME_PROBE_MODE", "init"}}, Stdin::DevNull);
    ASSERT_TRUE(p.ended(kTimeout));
    EXPECT_EQ(p.status(), 1);
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // message and leaves the usage after it open.
    EXPECT_EQ(p.err().rfind("PARSE ERROR: Argument: -c (--count)\n             Missing a value for this argument!\n", 0), 0u)
        << p.err();
    EXPECT_EQ(p.levelAtExit(), "1");
  }
}

TEST(FrameKeyboard, LinePollHandsOutLinesThenTheUnterminatedRest) {
  Child p("frameProbe", {}, {{"FRAME_PROBE_MODE", "lines"}}, Stdin::Pipe);
  // Traced through the probe: "a" loses its carriage return, "bb" follows, the lone newline typed
  // later gives an empty line, and "last" is handed out only once the input has ended.
  p.type("a\r\nbb\n");
  EXPECT_FALSE(p.ended(0.3)) << "the input has not ended yet";
  // The probe stops polling after about two seconds, so the rest must be typed and the pipe closed
  // within that time, or it would report " open".
  p.type("\nlast");
  p.closeInput();
  ASSERT_TRUE(p.ended(kTimeout));
  EXPECT_EQ(p.out(), "[a][bb][][last] ended\n");
}

// ---------------------------------------------------------------------------
// In-process: layouts and exceptions.

// The parser learns the program name from the first word of a parse.
void parseWords(DtCmdLine::CmdLine& cmd, std::vector<const char*> words) {
  // The first word is the program name, so the list must not be empty. With false, a parse error
  // is thrown and does not end the test process.
  cmd.parse(static_cast<int>(words.size()), words.data(), false);
}

TEST(FrameLayout, ExclusiveGroupsAndWrappedDescriptions) {
  DtCmdLine::CmdLine cmd("A message long enough to be wrapped: it goes on and on past the eighty "
                         "columns of the usage.",
                         ' ', "3.1");
  DtCmdLine::SwitchArg east("e", "east", "Go east");
  DtCmdLine::ValueArg<int> west("w", "west", "Go west by this many", false, 0, "int");
  DtCmdLine::ValueArg<DtString> file(
      "", "file",
      "The file to read the settings from; a long description wraps at eighty columns with an indent "
      "of twelve.",
      false, "", "name");
  cmd.add(file);
  // The two arguments form one group, shown as {-e|-w <int>}. The group comes first in the usage
  // although file was added before it. The parse below passes -e to satisfy the group.
  cmd.xorAdd(east, west);
  parseWords(cmd, {"xorProg", "-e"});

  // At level 0 the text can reach the capture only if usage() raises the level itself; the check
  // after the call shows that it puts the level back.
  DtNotifyLevelGuard quiet(0);
  NotifyCapture info(DtInfo);
  cmd.getOutput()->usage(cmd);
  EXPECT_EQ(DtNotifyLevel, 0);
  EXPECT_EQ(info.text(),
            "\nUSAGE: \n\n"
            "   xorProg  {-e|-w <int>} [--file <name>] [--] [-v] [-h]\n"
            "\n"
            "Where: \n"
            "   -e,  --east\n"
            "            (OR required)  Go east\n"
            "                         -- OR --\n"
            "   -w <int>,  --west <int>\n"
            "            (OR required)  Go west by this many\n"
            "   --file <name>\n"
            "            The file to read the settings from; a long description wraps at\n"
            "            eighty columns with an indent of twelve.\n"
            "   --,  --ignore_rest\n"
            "            Ignores the rest of the labeled arguments following this flag.\n"
            "   -v,  --version\n"
            "            Displays version information and exits.\n"
            "   -h,  --help\n"
            "            Displays usage information and exits.\n"
            "\n"
            "   A message long enough to be wrapped: it goes on and on past the eighty\n"
            "   columns of the usage.\n"
            "\n");
}

TEST(FrameLayout, FailureWithoutIdHasALoneBlank) {
  DtCmdLine::CmdLine cmd("m", ' ', "1");
  parseWords(cmd, {"p"});
  DtNotifyLevelGuard quiet(0);
  NotifyCapture warn(DtWarn);
  // Built without an argument id, so the first line of the message has a lone blank after "PARSE
  // ERROR: ", which makes two blanks in a row.
  DtCmdLine::CmdLineParseException e("One or more required arguments missing!");
  cmd.getOutput()->failure(cmd, e);
  EXPECT_EQ(DtNotifyLevel, 0);
  EXPECT_EQ(warn.text(),
            "PARSE ERROR:  \n"
            "             One or more required arguments missing!\n\n"
            "Brief USAGE: \n"
            "   p  [--] [-v] [-h]\n"
            "\n"
            "For complete USAGE and HELP type: \n"
            "   p --help\n\n");
}

TEST(FrameExceptions, WhatIsKeptInEachException) {
  DtCmdLine::ArgParseException a("first text", "-a");
  DtCmdLine::SpecificationException b("second text");
  // Both pointers are taken before either is compared. If the exceptions shared one text buffer,
  // the second call would overwrite the first text.
  const char* whatA = a.what();
  const char* whatB = b.what();
  EXPECT_STREQ(whatA, "-a -- first text");
  EXPECT_STREQ(whatB, "undefined -- second text");
  // A repeated call must give the same text and not add the prefix again.
  EXPECT_STREQ(a.what(), "-a -- first text");
  EXPECT_EQ(a.argId(), "Argument: -a");
  EXPECT_EQ(b.argId(), " ");
  // The copy is sliced down to the base class and still has to keep its full text.
  DtCmdLine::ArgException copy = a;
  EXPECT_STREQ(copy.what(), "-a -- first text");
}

TEST(FrameExceptions, SpecificationErrorsAreTheFramesOwn) {
  DtCmdLine::CmdLine cmd("m");
  DtCmdLine::SwitchArg taken("v", "verbose", "The version switch already has -v");
  try {
    cmd.add(taken);
    // Reached only if add() did not throw; FAIL then records the failure and leaves the test.
    FAIL() << "a second -v was accepted";
  } catch (DtCmdLine::SpecificationException& e) {
    EXPECT_EQ(e.rawArgId(), "-v,  --verbose");
    EXPECT_STREQ(e.what(), "-v,  --verbose -- Argument with same flag/name already exists!");
  }
  try {
    // Passing cmd to the constructor registers the argument at once. The flag is rejected during
    // construction, so no object exists afterwards.
    DtCmdLine::ValueArg<int> bad("xy", "bad", "flag too long", false, 0, "int", cmd);
    FAIL() << "a two-letter flag was accepted";
  } catch (DtCmdLine::ArgException& e) {
    // The exception is caught by reference to its base, which keeps its real type, so the cast can
    // show that it is a SpecificationException.
    EXPECT_NE(dynamic_cast<DtCmdLine::SpecificationException*>(&e), nullptr);
    EXPECT_EQ(e.error(), "Argument flag can only be one character long");
  }
}

}  // namespace
