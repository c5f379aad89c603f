// Aerodrome listen: reflects the aerodromes others publish, with their
// runways, and prints each aerodrome's state and runways at every update
// that arrives. Its own runway state class announces every runway made for
// a reflected aerodrome. A typed line starting with q or Q ends it.
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iomanip>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#if defined(DtDIS)
#include <qvdis/aerodromeObjects.h>
#include <qvdis/exerciseConn.h>
#else
#include <qvhla/aerodromeObjects.h>
#include <qvhla/exerciseConn.h>
#endif

class DtTestRunwayCreator : public DtRunwayStateRepository {
public:
  ~DtTestRunwayCreator() override {}
  // Called by the toolkit whenever it needs a runway state repository; the
  // toolkit owns what it returns.
  static DtRunwayStateRepository* create();
};

DtRunwayStateRepository* DtTestRunwayCreator::create() {
  DtInfo << "Creating Test Runway Rep" << std::endl;
  DtTestRunwayCreator* r = new DtTestRunwayCreator();
  DtInfo << "DtTestRunwayCreator ctor" << std::endl;
  return r;
}

int theReceivedUpdateCount = 0;

static bool aerodromeCriteria(DtReflectedObject* obj, void*) {
  return static_cast<DtReflectedAerodrome*>(obj)->asr()->uniqueId() != DtQvdUuid();
}

static void printAerodrome(DtReflectedAerodrome* aerodrome, void*) {
  DtAerodromeStateRepository* asr = aerodrome->asr();
  DtInfo << "Received Aerodrome Update!" << std::endl;
  asr->printData();
  DtInfo << "Aerodrome has " << asr->runwayList().size() << " runways." << std::endl;
  for (DtRunwayStateRepository* runway : asr->runwayList()) {
    runway->printData();
    DtInfo << std::endl;
  }
  DtInfo << std::endl;
  ++theReceivedUpdateCount;
}

static void aerodromeAddedCb(DtReflectedAerodrome* aerodrome, void*) {
  aerodrome->addPostUpdateCallback(printAerodrome, nullptr);
  DtInfo << "Discovered new aerodrome object!" << std::endl;
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Listen");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Listen");
    init.parseCmdLine();
    int status = 0;
    DtExerciseConn conn(init, &status);
    DtClock* clock = conn.clock();

#if defined(DtHLA)
    std::cout << "[" << clock->simTime() << ",  " << " 0] Initializing" << std::endl;
    conn.setExecutionStatus(DtQVDExecStatusInitializing);
    conn.drainInput(0.1, 0.0);
#endif
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

#if defined(DtDIS)
    DtReflectedAerodromeList aerodromes(&conn);
#else
    DtReflectedAerodromeList aerodromes(&conn, DtRegionSet());
#endif
    aerodromes.addAerodromeAdditionCallback(aerodromeAddedCb, nullptr);
    aerodromes.setDiscoveryCondition(aerodromeCriteria, nullptr);
    DtAerodromeStateRepository::setRunwayStateRepCreator(DtTestRunwayCreator::create);

#if defined(DtHLA)
    std::cout << "[" << clock->simTime() << ",  " << " 0] Executing" << std::endl;
    conn.setExecutionStatus(DtQVDExecStatusExecuting);
    conn.drainInput(0.1, 0.0);
    int running = 1;
    conn.addRtiErrorCb(DtRtiShutdownHandler, &running);
#endif
    double outputInterval = init.outputInterval();
    (void)outputInterval;
    clock->start();
    std::cout << std::fixed << std::setprecision(2);

    const double frame = 0.1;
#if defined(DtHLA)
    while (running) {
#else
    for (;;) {
#endif
      double t0 = clock->elapsedRealTime();
      clock->setSimTime(t0);
      if (DtExchangeFrame::keybrdTick() == -1) break;
#if defined(DtDIS)
      conn.drainInput(frame - (clock->elapsedRealTime() - t0), 100);
      double used = clock->elapsedRealTime() - t0;
      if (used < frame) DtSleep(frame - used);
#else
      double rest = frame - (clock->elapsedRealTime() - t0);
      conn.drainInput(rest, rest);
#endif
    }
    return 0;
  });
}
