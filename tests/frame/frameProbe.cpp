// A small program on the command-line frame, run by the frame tests.
// FRAME_PROBE_MODE: direct (default), noexit, init or lines.
// FRAME_PROBE_PAUSE=1: the parser pauses before exiting (direct, noexit).
// FRAME_PROBE_LEVEL_FILE: written at exit with the notify level then in force.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dtCmdLine.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/keyboard.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#include <string>

namespace {

// Registered with atexit, so it also runs when the parser ends the program from inside parse().
// Without the variable, or if the file can't be opened, nothing is written.
void writeLevel() {
  const char* file = std::getenv("FRAME_PROBE_LEVEL_FILE");
  if (!file) return;
  if (FILE* f = std::fopen(file, "w")) {
    std::fprintf(f, "%d\n", DtNotifyLevel);
    std::fclose(f);
  }
}

// The fallback applies only to an unset variable; one that is set but empty gives an empty string.
std::string env(const char* name, const char* otherwise) {
  const char* v = std::getenv(name);
  return v ? v : otherwise;
}

struct Args {
  DtCmdLine::ValueArg<int> count{"c", "count", "How many things to make", true, 0, "int"};
  DtCmdLine::ValueArg<double> rate{"r", "rate", "Rate in hertz", false, 1.0, "double"};
  DtCmdLine::ValueArg<DtString> name{"n", "name", "Name of the thing", false, "thing", "string"};
  DtCmdLine::MultiArg<DtString> tag{"t", "tag", "A tag; may be given again", false, "string"};
  DtCmdLine::SwitchArg loud{"l", "loud", "Print more"};

  // The parser is handed the members themselves, so this object must outlive the parse, and
  // print() must come after it. The usage text lists these arguments in the reverse of this order.
  void addTo(DtCmdLine::CmdLine& cmd) {
    cmd.add(count);
    cmd.add(rate);
    cmd.add(name);
    cmd.add(tag);
    cmd.add(loud);
  }
  void print() {
    std::cout << "count=" << count.getValue() << " rate=" << rate.getValue() << " name=" << name.getValue()
              << " tags=";
    for (const DtString& t : tag.getValue()) std::cout << "[" << t << "]";
    std::cout << " loud=" << loud.getValue() << std::endl;
  }
};

// Polls for up to 200 rounds of 10 ms, about two seconds, so a silent open input can't hang the
// probe. The second drain picks up lines that became available after the last poll.
int readLines() {
  std::string seen;
  for (int i = 0; i < 200 && !DtInputEnded(); ++i) {
    while (const char* line = DtPollBlockingInputLine()) seen += "[" + std::string(line) + "]";
    DtSleep(0.01);
  }
  while (const char* line = DtPollBlockingInputLine()) seen += "[" + std::string(line) + "]";
  std::cout << seen << (DtInputEnded() ? " ended" : " open") << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  DtNotifyLevel = std::atoi(env("FRAME_PROBE_LEVEL", "1").c_str());
  std::atexit(writeLevel);
  const std::string mode = env("FRAME_PROBE_MODE", "direct");
  const bool pause = env("FRAME_PROBE_PAUSE", "0") == "1";

  // Returns before any parser exists, so this mode works without the required count.
  if (mode == "lines") return readLines();

  Args args;
  if (mode == "init") {
    DtQvdApplicationInitializer init(argc, argv, "Frame probe", "probe.xml", "2.5");
    args.addTo(init.cmdLine());
    init.parseCmdLine();
    args.print();
    return 0;
  }

  DtCmdLine::CmdLine cmd("Frame probe", ' ', "1.0", true, pause);
  args.addTo(cmd);
  if (mode == "noexit") {
    try {
      // With false, parse() throws where it would otherwise exit. Status 7 tells this path from
      // the parser's own failure status 1.
      cmd.parse(argc, argv, false);
    } catch (DtCmdLine::CmdLineParseException& e) {
      std::cout << "CmdLineParseException\nwhat: " << e.what() << "\nerror: " << e.error()
                << "\nid: " << e.rawArgId() << std::endl;
      return 7;
    }
  } else {
    // With true, help, version and errors exit inside parse(), so the print below is reached only
    // after a successful parse.
    cmd.parse(argc, argv, true);
  }
  args.print();
  return 0;
}
