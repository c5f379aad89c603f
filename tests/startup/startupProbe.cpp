// A program on the exchange frame and the DIS binding, run by the start-up
// tests. Its own settings follow the fleet's pattern: a settings file named
// by lispFile is loaded before the command line is read.
// STARTUP_PROBE_MODE: run (default), dt, std, other, segv, keys, lines.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dtConfigVariable.h>
#include <dtExchangeFrame.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/exception.h>
#include <qv/keyboard.h>
#include <qv/sleep.h>
#include <qvdis/exerciseConn.h>
#include <stdexcept>
#include <string>

namespace {

// Adds five settings to the group that the base class's connection configuration owns, so the
// configuration file, the Kql file and the command line reach them as they reach the connection's
// own.
class ProbeInitializer : public DtQvdApplicationInitializer {
public:
  // The base class is built before the members, which is why their initializers can already call
  // group().
  ProbeInitializer(int argc, char** argv)
      : DtQvdApplicationInitializer(argc, argv, "Quorvid Startup Probe", "Tarnuvo-2025-Config.xml",
                                    DtExerciseConnInitializer::quorvidVersion()),
        count(group(), "&count", 1, "Number of things", DtVarScopeFileAndCmdLine, false, ""),
        markings(group(), "f18&Markings", "Ostrel", "Markings", DtVarScopeFileAndCmdLine, false, ""),
        speed(group(), "speed", 10.0, "Speed", DtVarScopeFile, false, ""),
        lispFile(group(), "&lispFile", "probe.kql", "LISP File Name", DtVarScopeFileAndCmdLine, false, ""),
        position(group(), "initial&Position", DtVector64(0, 0, -1230), "Initial Location", DtVarScopeFileAndCmdLine,
                 false, "") {
    // With change-once set, a value given on the command line is kept when a file loaded later
    // names the same setting.
    group().setChangeOnce(true);
  }

  void initializeKqlParams() override {
    DtQvdApplicationInitializer::initializeKqlParams();
    kqlEnvironment()->registerConfigVar(count);
    kqlEnvironment()->registerConfigVar(markings);
    kqlEnvironment()->registerConfigVar(speed);
  }

  // The settings file has to be loaded before the base class parses, or it would overwrite the
  // options. Its name is itself an option, so it is picked out of argv by hand first.
  void parseCmdLine() override {
    // The bound i + 1 skips a flag that is the last word and so has no value after it.
    for (int i = 1; i + 1 < argc(); ++i)
      if (std::strcmp(argv()[i], "-l") == 0 || std::strcmp(argv()[i], "--lispFile") == 0) {
        lispFile.setValue(argv()[i + 1]);
        break;
      }
    // Without the flag this loads the default, probe.kql.
    loadFile(lispFile.value());
    DtQvdApplicationInitializer::parseCmdLine();
  }

  DtConfigVariable<int> count;
  DtConfigVariable<DtString> markings;
  DtConfigVariable<double> speed;
  DtConfigVariable<DtString> lispFile;
  DtConfigVariable<DtVector64> position;

private:
  DtApplicationSettings& group() { return exerciseConnectionConfig().applicationSettings(); }
};

std::string mode() {
  const char* m = std::getenv("STARTUP_PROBE_MODE");
  // A std::string must not be built from a null pointer, which getenv returns for an unset
  // variable.
  return m ? m : "run";
}

// Waits at most ten seconds for the quit test to say -1.
template <class Tick>
int waitForQuit(Tick tick) {
  // 1000 rounds of 0.01 s make the ten seconds. The tick comes before the sleep, so a quit that is
  // already waiting returns at once.
  for (int i = 0; i < 1000; ++i) {
    if (tick() == -1) {
      std::cout << "quit" << std::endl;
      return 0;
    }
    DtSleep(0.01);
  }
  std::cout << "no quit" << std::endl;
  // 3 keeps a timeout apart from the 0 of a quit and the -1 of an unusable connection.
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("StartupProbe");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    ProbeInitializer init(argc, argv);
    // Values set before parseCmdLine() act as defaults that the later sources may replace.
    init.setUseAsynchIO(true);
    init.setDisVersionToSend(7);
    init.parseCmdLine();

    int status = 0;
    DtExerciseConn conn(init, &status);
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

    const std::string m = mode();
    // The failures are raised while the connection is open. The int thrown for "other" is not a
    // std::exception, so only a catch-all or an int handler takes it.
    if (m == "dt") DT_THROW("probe failure");
    if (m == "std") throw std::runtime_error("probe failure");
    if (m == "other") throw 42;
    if (m == "segv") raise(SIGSEGV);
    if (m == "keys") {
      DtSimpleKeyboard input;
      return waitForQuit([&input] { return input.keybrdTick(); });
    }
    if (m == "lines") return waitForQuit([] { return DtExchangeFrame::keybrdTick(); });

    std::cout << "count=" << init.count.value() << " markings=" << init.markings.value()
              << " speed=" << init.speed.value() << " position=" << DtVarText::fromVector(init.position.value())
              << " port=" << init.port() << " exercise=" << init.exerciseId()
              << " interval=" << init.outputInterval() << std::endl;
    return 0;
  });
}
