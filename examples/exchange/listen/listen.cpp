// Listen: reflects the entities and environment processes others publish,
// reports fire interactions, and at every output interval prints one status
// line about the entities seen, after the first entity's full state. A
// typed line starting with q or Q, or an RTI shutdown, ends it.
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iomanip>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/keyboard.h>
#include <qv/notify.h>
#include <qv/topoView.h>
#include <qvhla/dataInteractions.h>
#include <qvhla/environmentProcess.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/reflectedEntity.h>
#include <qvhla/warfareInteractions.h>

int theReceivedUpdateCount = 0;
DtSimpleKeyboard input;

static const double kLatitude = 0.6230783541717708;
static const double kLongitude = -2.1175482388244244;

static void printEnvProc(DtReflectedEnvironmentProcess* proc, void*) {
  proc->epsr()->printData();
  ++theReceivedUpdateCount;
}

static void envProcAddedCb(DtReflectedEnvironmentProcess* proc, void*) {
  proc->addPostUpdateCallback(printEnvProc, nullptr);
}

static void entityUpdateCount(DtReflectedEntity*, void*) { ++theReceivedUpdateCount; }

static void entityAddedCb(DtReflectedEntity* entity, void*) { entity->addPostUpdateCallback(entityUpdateCount, nullptr); }

static void fireCb(DtFireInteraction* fire, void*) {
  std::cout << "Fire Interaction from " << fire->attackerId() << std::endl;
}

// Only there so that signal interactions are subscribed.
static void sigCb(DtSignalInteraction*, void*) {}

static bool criteria(DtReflectedObject* obj, void*) {
  DtReflectedEntity* entity = dynamic_cast<DtReflectedEntity*>(obj);
  return entity && entity->esr()->entityType() != DtEntityType(0, 0, 0, 0, 0, 0, 0);
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Listen");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Listen");
    init.parseCmdLine();
    int status = 0;
    // A connection that failed is inert until its status is checked below.
    DtExerciseConn conn(init, &status);
    DtClock* clock = conn.clock();

    std::cout << "[" << clock->simTime() << ",  " << " 0] Initializing" << std::endl;
    conn.setExecutionStatus(DtQVDExecStatusInitializing);
    conn.drainInput(0.1, 0.0);
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

    DtReflectedEnvironmentProcessList processes(&conn, nullptr, "");
    processes.addEnvironmentProcessAdditionCallback(envProcAddedCb, nullptr);
    DtFireInteraction::addCallback(&conn, fireCb, nullptr);
    DtSignalInteraction::addCallback(&conn, sigCb, nullptr);
    DtReflectedEntityList entities(&conn, false, nullptr);
    entities.addEntityAdditionCallback(entityAddedCb, nullptr);
    entities.setDiscoveryCondition(criteria, nullptr);

    std::cout << "[" << clock->simTime() << ",  " << " 0] Executing" << std::endl;
    conn.setExecutionStatus(DtQVDExecStatusExecuting);
    conn.drainInput(0.1, 0.0);

    int running = 1;
    conn.addRtiErrorCb(DtRtiShutdownHandler, &running);
    double outputInterval = init.outputInterval();
    clock->start();
    std::cout << std::fixed << std::setprecision(2);

    const double frame = 0.1;
    double nextOutput = 0.0;
    unsigned int frameCount = 0;
    while (running) {
      double t0 = clock->elapsedRealTime();
      clock->setSimTime(t0);
      ++frameCount;
      if (input.keybrdTick() == -1) break;

      DtReflectedEntity* first = entities.first();
      if (first && (outputInterval <= 0.0 || clock->simTime() > nextOutput)) {
        first->esr()->printData();
        DtTopoView view(first->esr(), kLatitude, kLongitude);
        DtVector64 at = view.location();
        std::cout << "[" << clock->simTime() << ", " << frameCount << "] #entities: " << entities.count()
                  << " #updates received: " << theReceivedUpdateCount << ", " << "First entity: \""
                  << first->name() << "\" " << " position: " << "(" << at.x() << ", " << at.y() << ", " << at.z()
                  << ")" << std::endl;
        theReceivedUpdateCount = 0;
        nextOutput = clock->simTime() + outputInterval;
      }

      // The rest of the frame; a frame that ran over drains only what is
      // pending.
      double rest = frame - (clock->elapsedRealTime() - t0);
      if (rest < 0.0) rest = 0.0;
      conn.drainInput(rest, rest);
    }
    return 0;
  });
}
