// The hyperspace-region talker: "Blue F18" in subspace 1 and "Red F18" in
// subspace 2 of the routing space "HyperSpace", flying side by side for
// 200 frames of 0.05 s.
#include "hyperspaceDimensions.h"
#include <dtExchangeFrame.h>
#include <memory>
#include <qv/applicationInitializer.h>
#include <qv/topoView.h>

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("MC02-Talk");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    std::unique_ptr<DtQvdApplicationInitializer> initializer(new DtQvdApplicationInitializer(
        argc, argv, "Quorvid MC02 Talk", "Tarnuvo-2025-Config.xml", DtExerciseConnInitializer::quorvidVersion(),
        false));
    initializer->setExecName("QuorvidMC02");
    initializer->setFedFileName("QuorvidMC02.fed");
    initializer->setUseAdvisories(false);
    initializer->parseCmdLine();

    // The status is not asked for: a connection that could not join is inert.
    std::unique_ptr<DtExerciseConn> conn(new DtExerciseConn(*initializer));
    conn->ignoreAdvisories();

    std::unique_ptr<DtEntityType> type(new DtEntityType(1, 2, 225, 1, 9, 0, 0));

    std::shared_ptr<DtDDMRegion> blueRegion, redRegion;
    std::unique_ptr<DtEntityPublisher> blue, red;
    // The RTI's own exceptions from the regions (a FOM without the routing
    // space, a refused region) are reported as the toolkit's are.
    try {
      blueRegion.reset(new DtHyperspaceRegion<1, DtEmptyDimensions>(conn.get()));
      blueRegion->notifyRtiOfUpdate();
      DtRegionSet blueSet;
      blueSet.insert(blueRegion);
      blue.reset(
          new DtEntityPublisher(*type, conn.get(), 4, 1, DtEntityPublisher::guiseSameAsType(), "Blue F18", &blueSet));

      redRegion.reset(new DtHyperspaceRegion<2, DtEmptyDimensions>(conn.get()));
      redRegion->notifyRtiOfUpdate();
      DtRegionSet redSet;
      redSet.insert(redRegion);
      red.reset(
          new DtEntityPublisher(*type, conn.get(), 4, 2, DtEntityPublisher::guiseSameAsType(), "Red F18", &redSet));
    } catch (const DtException& e) {
      DtWarn << "Caught exception: " << e << std::endl;
    } catch (const RTI::Exception& e) {
      DtWarn << "Caught exception: " << e << std::endl;
    }

    // Only the publishers that were made fly.
    const double refLat = 0.6230783541717708, refLon = -2.1175482388244244;
    std::unique_ptr<DtTopoView> blueView(blue ? new DtTopoView(blue->entityStateRep(), refLat, refLon) : nullptr);
    std::unique_ptr<DtTopoView> redView(red ? new DtTopoView(red->entityStateRep(), refLat, refLon) : nullptr);
    if (blue) blue->entityStateRep()->setMarkingText("Blue");
    if (red) red->entityStateRep()->setMarkingText("Red");

    DtVector64 blueLoc(0, 0, -100), redLoc(20, 0, -100);
    DtVector32 velocity(20, 0, 0);
    double simTime = 0.0;
    DtClock* clock = conn->clock();
    for (int frame = 0; frame < 200; ++frame) {
      clock->setSimTime(simTime);
      conn->drainInput(-1.0, 0.0);
      if (blueView) blueView->setLocation(blueLoc);
      if (redView) redView->setLocation(redLoc);
      if (blueView) blueView->setVelocity(velocity);
      if (redView) redView->setVelocity(velocity);
      if (blue) blue->tick();
      if (red) red->tick();
      simTime += 0.05;
      blueLoc.setX(blueLoc.x() + velocity.x() * 0.05);
      redLoc.setX(redLoc.x() + velocity.x() * 0.05);
      DtSleep(simTime - clock->elapsedRealTime());
    }

    // Views before their publishers' repositories, publishers before the
    // regions they were made with.
    blueView.reset();
    redView.reset();
    blue.reset();
    red.reset();
    return 0;
  });
}
