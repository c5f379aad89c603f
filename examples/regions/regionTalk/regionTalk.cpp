// The region talker: "F18 Entity" with an emitter system, published
// through geodetic regions over the connection's play box; it flies north
// 40 m a second until a line starting with q is typed.
#include <dtExchangeFrame.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/topoView.h>
#include <qvBinding.h>

#if defined(DtHLA13)
typedef RTI::Exception DtBuildRtiException;
#else
typedef rti1516::Exception DtBuildRtiException;
#endif

namespace {
int keybrdTick() {
  const char* line = DtPollBlockingInputLine();
  if (!line) return 0;
  return (line[0] == 'q' || line[0] == 'Q') ? -1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("DDM-Talk");

  DtQvdApplicationInitializer* initializer = new DtQvdApplicationInitializer(
      argc, argv, "Quorvid DDM Talk", "ddm-example-Config.xml", DtExerciseConnInitializer::quorvidVersion(), false);
  initializer->setExecName("QuorvidDDM");
#if defined(DtHLA13)
  initializer->setFedFileName("example-ddm.fed");
#else
  initializer->setFedFileName("example-ddm.xml");
#endif
  initializer->parseCmdLine();

  int status = 0;
  DtExerciseConn* conn = new DtExerciseConn(*initializer, &status);
  if (status != 0) {
    DtFatal << "Failed to initialize exercise connection: " << status << std::endl;
    delete conn;
    delete initializer;
    return 1;
  }

  conn->setDdmPlayBoxLowerBound(
      DtGeodeticCoord(0.5235987755982988, -2.2689280275926285, 0.0, DtGlobalEllipsoid()));
  conn->setDdmPlayBoxUpperBound(
      DtGeodeticCoord(0.6981317007977318, -2.0943951023931953, 0.0, DtGlobalEllipsoid()));

  DtEntityType* type = new DtEntityType(1, 2, 225, 1, 9, 0, 0);
  DtEntityPublisher* entityPub =
      new DtEntityPublisher(*type, conn, 4, 1, DtEntityPublisher::guiseSameAsType(), "F18 Entity", nullptr);

  DtEmitterSystemPublisher* emitterPub = nullptr;
  try {
    DtRegionSet regions = entityPub->publishingRegions();
    emitterPub = new DtEmitterSystemPublisher(conn, "", &regions);
  } catch (const DtBuildRtiException&) {
    DtInfo << "Exception Caught: Make sure that DDM is enabled.\n";
    delete entityPub;
    delete type;
    delete conn;
    delete initializer;
    return 0;
  }
  emitterPub->esr()->setEmitterIdNumber(23);

  DtEntityStateRepository* esr = entityPub->entityStateRep();
  DtTopoView* view = new DtTopoView(esr, 0.6231698094245753, -2.1175556215671603);
  esr->setMarkingText("Quorvid");

  DtVector64 location(0, 0, -100);
  DtVector32 velocity(40, 0, 0);
  double simTime = 0.0;
  DtClock* clock = conn->clock();
  while (keybrdTick() != -1) {
    clock->setSimTime(simTime);
    conn->drainInput(-1.0, 0.0);
    view->setLocation(location);
    view->setVelocity(velocity);

    DtGeodeticCoord geod(DtGlobalEllipsoid());
    geod.setGeocentric(esr->location());
    DtInfo << "Entity Location: " << geod.lat() / 3.141592653589793 * 180 << ", "
           << geod.lon() / 3.141592653589793 * 180 << std::endl;

    entityPub->tick();
    emitterPub->tick();
    location.setX(location.x() + velocity.x());
    simTime += 1.0;
    DtSleep(simTime - clock->elapsedRealTime());
  }

  delete view;
  // The emitter system goes before the entity it is attached to.
  delete emitterPub;
  delete entityPub;
  delete type;
  delete conn;
  delete initializer;
  return 0;
}
