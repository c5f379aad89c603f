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

  DtQvdApplicationInitializer* initializer = new DtQvdApplicationInitializer(
      argc, argv, "Quorvid MC02 Talk", "Tarnuvo-2025-Config.xml", DtExerciseConnInitializer::quorvidVersion(), false);
  initializer->setExecName("QuorvidMC02");
  initializer->setFedFileName("QuorvidMC02.fed");
  initializer->setUseAdvisories(false);
  initializer->parseCmdLine();

  // The status is not asked for: a connection that could not join is inert.
  DtExerciseConn* conn = new DtExerciseConn(*initializer);
  conn->ignoreAdvisories();

  DtEntityType* type = new DtEntityType(1, 2, 225, 1, 9, 0, 0);

  std::shared_ptr<DtDDMRegion> blueRegion, redRegion;
  DtEntityPublisher* blue = nullptr;
  DtEntityPublisher* red = nullptr;
  try {
    blueRegion.reset(new DtHyperspaceRegion<1, DtEmptyDimensions>(conn));
    blueRegion->notifyRtiOfUpdate();
    DtRegionSet blueSet;
    blueSet.insert(blueRegion);
    blue = new DtEntityPublisher(*type, conn, 4, 1, DtEntityPublisher::guiseSameAsType(), "Blue F18", &blueSet);

    redRegion.reset(new DtHyperspaceRegion<2, DtEmptyDimensions>(conn));
    redRegion->notifyRtiOfUpdate();
    DtRegionSet redSet;
    redSet.insert(redRegion);
    red = new DtEntityPublisher(*type, conn, 4, 2, DtEntityPublisher::guiseSameAsType(), "Red F18", &redSet);
  } catch (const DtException& e) {
    DtWarn << "Caught exception: " << e << std::endl;
  }

  // Only the publishers that were made fly.
  const double refLat = 0.6230783541717708, refLon = -2.1175482388244244;
  DtTopoView* blueView = blue ? new DtTopoView(blue->entityStateRep(), refLat, refLon) : nullptr;
  DtTopoView* redView = red ? new DtTopoView(red->entityStateRep(), refLat, refLon) : nullptr;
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

  delete blueView;
  delete redView;
  delete blue;
  delete red;
  blueRegion.reset();
  redRegion.reset();
  delete type;
  delete conn;
  delete initializer;
  return 0;
}
