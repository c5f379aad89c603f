// The aircraft fleet simulation: a number of aircraft fly their circles,
// publish their entities and go down when a detonation hits them, serially or
// on several threads, until "q" is typed.
#include "dtF18Initializer.h"
#include "dtMultiVehicleFed.h"
#include <algorithm>
#include <cmath>
#include <dtExchangeFrame.h>
#include <iomanip>
#include <iostream>
#include <qv/keyboard.h>
#include <qv/processId.h>
#include <string>

namespace {
const double kTranslationThreshold = 1.0;
// Used by the DIS build only; the HLA 1516 branch sets just the rotation and translation
// thresholds.
const double kTimeThreshold = 5.0;
const double kTimeoutInterval = 12.0;
const double kRotationThreshold = 0.05235987755982988;  // 3 degrees

// Polled once per frame in runFleet; a tick result of -1 ends the loop.
DtSimpleKeyboard input;

// DIS application numbers are 16 bits, and 0 and 65535 are reserved: process
// ids 1 to 65534 keep their value, larger ones wrap round into that range.
int applicationNumberOf(int pid) { return 1 + (std::max(pid, 1) - 1) % 65534; }

// Carries one run from settings to shutdown. Returns 1 when the connection cannot be opened and 0
// once the keyboard ends the loop.
int runFleet(int argc, char** argv) {
  const int pid = DtGetPid();
  const std::string pidText = std::to_string(pid);
  DtF18Initializer initializer(argc, argv, DtString("Quorvid F18 ") + pidText.c_str(), "Tarnuvo-2025-Config.xml");
#if defined(DtHLA1516)
  initializer.setFedFileName("Ostrel-RPR2-1-10.xml");
#else
  initializer.setDisVersionToSend(7);
#endif
  initializer.parseCmdLine();
  // Each run is its own application on the exercise, whatever the options say.
  initializer.setApplicationNumber(applicationNumberOf(pid));
  // Appended after parsing, so a name given as an option gets the process id too: "Viper" under
  // process 4120 becomes "Viper 4120".
  initializer.setF18Name(initializer.f18Name() + " " + pidText.c_str());
#if defined(DtHLA1516)
  initializer.setFederateType("Parallel F18");
  // Must follow the renaming above, so that the federate name carries the process id and two runs
  // on one machine do not share it.
  initializer.setFederateName(initializer.f18Name());
#endif

  DtMultiVehicleFed fleet;
#if defined(DtHLA1516)
  DtEntityPublisher::setDfltRotationThreshold(kRotationThreshold);
  DtEntityPublisher::setDfltTranslationThreshold(kTranslationThreshold);
#else
  // These defaults are set before initializeFleet makes the vehicles' publishers. The clamp keeps
  // the angle within plus or minus pi; 3 degrees passes unchanged.
  const double rotation = std::min(std::max(kRotationThreshold, -DtPi), DtPi);
  DtThresholder::theDfltRotThresh = rotation;
  // A rotation matrix for angle a has trace 1 + 2 cos(a), so the angle limit can also be written
  // as a trace: 3 degrees gives about 2.9973. A larger turn gives a smaller trace.
  DtThresholder::theDfltTraceRotThresh = 2.0 * std::cos(rotation) + 1.0;
  DtThresholder::theDfltTransThresh = kTranslationThreshold;
  DtObjectPublisher::setDfltTimeThreshold(kTimeThreshold);
  initializer.setUseAsynchIO(true);
#endif

  if (!fleet.initializeExConn(kTimeoutInterval, &initializer)) {
    fleet.dismantleExConn();
    return 1;
  }

  const double dt = initializer.deltaTime();
  // Holds the nominal step until the loop replaces it with the measured period.
  DtVehicleSim::myDt = dt;
  DtClock* clock = fleet.clock();
#if defined(DtHLA1516)
  // The federation sees the fleet go through its execution states.
  DtExerciseConn* conn = fleet.exerciseConn();
  std::cout << "[" << clock->elapsedRealTime() << ", 0] Initializing" << std::endl;
  conn->setExecutionStatus(DtQVDExecStatusInitializing);
  fleet.drainInput(0.1);
  fleet.initializeFleet(0, initializer.count(), &initializer);
  fleet.drainInput(dt);
  fleet.publish();
  conn->setExecutionStatus(DtQVDExecStatusPaused);
  fleet.drainInput(0.1);
  std::cout << "[" << clock->elapsedRealTime() << ", 0] Initialized" << std::endl;
  const double outputInterval = initializer.outputInterval();
  std::cout << "[" << clock->elapsedRealTime() << ", 0] Executing" << std::endl;
  conn->setExecutionStatus(DtQVDExecStatusExecuting);
  fleet.drainInput(0.1);
#else
  fleet.initializeFleet(0, initializer.count(), &initializer);
  fleet.drainInput(dt);
  fleet.publish();
  const double outputInterval = initializer.outputInterval();
#endif
  clock->start();
  // Read just before the loop, so the first period is close to zero and the vehicles hardly move
  // in the first frame.
  double previousStart = clock->elapsedRealTime();
  std::cout << std::fixed;

  double nextReport = 0.0;
  double drainSum = 0.0, simSum = 0.0, pubSum = 0.0, totalSum = 0.0, idleSum = 0.0, overrunSum = 0.0;
  int overruns = 0;
  for (long j = 1;; ++j) {
    const double start = clock->elapsedRealTime();
    // Start-to-start time of the previous frame, with its sleep and report included. Stepping by
    // it keeps the aircraft on real time after a slow frame: starts at 10.00 and 10.07 give a step
    // of 0.07, whatever dt is.
    const double period = start - previousStart;
    fleet.setSimTime(clock->elapsedRealTime());

    double t0 = clock->elapsedRealTime();
    fleet.drainInput(dt);
    const double drain = clock->elapsedRealTime() - t0;
    drainSum += drain;
    if (input.keybrdTick() == -1) break;

    // Shared by all vehicles and read during the pass, possibly on several threads, so it is
    // written only here, before simulate() begins.
    DtVehicleSim::myDt = period;
    t0 = clock->elapsedRealTime();
    fleet.simulate();
    const double sim = clock->elapsedRealTime() - t0;
    simSum += sim;
    t0 = clock->elapsedRealTime();
    fleet.publish();
    const double pub = clock->elapsedRealTime() - t0;
    pubSum += pub;

    const double frame = clock->elapsedRealTime() - start;
    totalSum += frame;
    // With dt 0.05, a frame of 0.02 leaves 0.03 idle. A frame of 0.07 counts as an overrun of
    // 0.02, and idle becomes -1, which marks it in the report and skips the sleep below.
    double idle;
    if (dt > frame) {
      idle = dt - frame;
      idleSum += idle;
    } else {
      ++overruns;
      overrunSum += frame - dt;
      idle = -1.0;
    }

    // An interval of 0 or less reports every frame. Otherwise the next report is due one interval
    // after this one is begun.
    if (outputInterval <= 0.0 || start > nextReport) {
      nextReport = clock->elapsedRealTime() + outputInterval;
      const double n = static_cast<double>(j);
      std::cout << std::setprecision(2) << "[" << fleet.simTime() << ", " << j
                << "] #entities: " << fleet.numberRemoteEntities() << std::setprecision(6) << " total=" << frame
                << "(" << totalSum / n << ")"
                << " idle=" << idle << "(" << idleSum / n << ")"
                << " drain=" << drain << "(" << drainSum / n << ")"
                << " sim=" << sim << "(" << simSum / n << ")"
                << " pub=" << pub << "(" << pubSum / n << ")"
                << " #FO=" << overruns << "(" << (overruns > 0 ? overrunSum / overruns : 0.0) << ")" << std::endl;
      // The overrun count and its mean cover the time since the last report, while the other means
      // in parentheses run over all j frames since the start.
      overruns = 0;
      overrunSum = 0.0;
    }
    if (idle > 0.0) fleet.sleep(idle);
    previousStart = start;
  }

  // The vehicles go first: their destructors may still tick an emitter publisher and delete
  // publishers that were made on this connection.
  fleet.dismantleFleet();
  fleet.dismantleExConn();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Parallel-F18");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int { return runFleet(argc, argv); });
}
