// The region talker: "F18 Entity" with an emitter system, published
// through geodetic regions over the connection's play box; it flies north
// 40 m a second until a line starting with q is typed.
#include <dtExchangeFrame.h>
#include <iostream>
#include <memory>
#include <qv/applicationInitializer.h>
#include <qv/topoView.h>
#include <qvBinding.h>

#if defined(DtHLA13)
// Gives the handler in main one name for the RTI exception base, which sits in a different
// namespace in the two builds.
typedef RTI::Exception DtBuildRtiException;
#else
typedef rti1516::Exception DtBuildRtiException;
#endif

namespace {
// Polls once per loop pass and returns -1 when the line begins with q or Q. A null line gives 0,
// and so does an empty one, because its first character is the terminator.
int keybrdTick() {
  const char* line = DtPollBlockingInputLine();
  if (!line) return 0;
  return (line[0] == 'q' || line[0] == 'Q') ? -1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("DDM-Talk");
  // An RTI error in the frame loop (a lost federation among them) ends the
  // run through the frame's handlers.
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    std::unique_ptr<DtQvdApplicationInitializer> initializer(new DtQvdApplicationInitializer(
        argc, argv, "Quorvid DDM Talk", "ddm-example-Config.xml", DtExerciseConnInitializer::quorvidVersion(), false));
    initializer->setExecName("QuorvidDDM");
#if defined(DtHLA13)
    initializer->setFedFileName("example-ddm.fed");
#else
    initializer->setFedFileName("example-ddm.xml");
#endif
    initializer->parseCmdLine();

    int status = 0;
    // Held in a local declared before the publishers, so that it is destroyed after them. A
    // nonzero status ends the run with 1 before anything is built on the connection.
    std::unique_ptr<DtExerciseConn> conn(new DtExerciseConn(*initializer, &status));
    if (status != 0) {
      DtFatal << "Failed to initialize exercise connection: " << status << std::endl;
      return 1;
    }

    // Both corners are in radians: 30 north, 130 west here and 40 north, 120 west below, each at
    // height 0. The view's origin further down, about 35.705 north and 121.327 west, lies inside
    // this box.
    conn->setDdmPlayBoxLowerBound(
        DtGeodeticCoord(0.5235987755982988, -2.2689280275926285, 0.0, DtGlobalEllipsoid()));
    conn->setDdmPlayBoxUpperBound(
        DtGeodeticCoord(0.6981317007977318, -2.0943951023931953, 0.0, DtGlobalEllipsoid()));

    std::unique_ptr<DtEntityType> type(new DtEntityType(1, 2, 225, 1, 9, 0, 0));
    std::unique_ptr<DtEntityPublisher> entityPub(new DtEntityPublisher(
        *type, conn.get(), 4, 1, DtEntityPublisher::guiseSameAsType(), "F18 Entity", nullptr));

    // Declared after the entity publisher: the emitter system goes first.
    std::unique_ptr<DtEmitterSystemPublisher> emitterPub;
    try {
      DtRegionSet regions = entityPub->publishingRegions();
      // The emitter system gets the regions the entity publishes through, so the two share one
      // region set. An RTI exception from either call ends the run with 0 after the message.
      emitterPub.reset(new DtEmitterSystemPublisher(conn.get(), "", &regions));
    } catch (const DtBuildRtiException&) {
      DtInfo << "Exception Caught: Make sure that DDM is enabled.\n";
      return 0;
    }
    emitterPub->esr()->setEmitterIdNumber(23);

    DtEntityStateRepository* esr = entityPub->entityStateRep();
    // The view wraps the entity's own state repository, so a location set through it in
    // topographic metres can be read back from esr as a geocentric one.
    std::unique_ptr<DtTopoView> view(new DtTopoView(esr, 0.6231698094245753, -2.1175556215671603));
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
      // Read back after the view has set it, so the printed degrees are those of the position
      // about to be sent.
      geod.setGeocentric(esr->location());
      DtInfo << "Entity Location: " << geod.lat() / 3.141592653589793 * 180 << ", "
             << geod.lon() / 3.141592653589793 * 180 << std::endl;

      entityPub->tick();
      emitterPub->tick();
      // Adds one second of velocity and so must match the time step below: after three passes x is
      // 120 and simTime is 3.
      location.setX(location.x() + velocity.x());
      simTime += 1.0;
      // Waits against the total elapsed time, not for a fixed second, so the cost of a pass does
      // not add up. With simTime 3.0 and 2.2 s elapsed it asks for 0.8 s.
      DtSleep(simTime - clock->elapsedRealTime());
    }
    return 0;
  });
}
