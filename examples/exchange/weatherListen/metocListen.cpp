// Weather listen: reflects the environment objects others publish
// (troposphere layers, subsurface layers, water surfaces, land surfaces,
// wind corridors, turbulence layers), reports each one discovered and prints
// its state at every update; for land surfaces also the colour. A typed line
// starting with q or Q ends it.
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iomanip>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#include <qvdis/environmentObjects.h>
#include <qvdis/exerciseConn.h>

// Works for any reflected object whose stateRep() has a printData(). The heading goes out first,
// and the closing flush pushes out whatever is still held in DtInfo.
template <class Obj>
static void printUpdate(Obj* obj, const char* text) {
  DtInfo << text << std::endl;
  obj->stateRep()->printData();
  DtInfo.flush();
}

static void troposphereUpdated(DtReflectedTroposphereLayer* obj, void*) {
  printUpdate(obj, "Received Troposphere update");
}
static void subsurfaceUpdated(DtReflectedSubsurfaceLayer* obj, void*) {
  printUpdate(obj, "Received Subsurface update");
}
static void waterSurfaceUpdated(DtReflectedWaterSurface* obj, void*) {
  printUpdate(obj, "Received WaterSurface update");
}
static void landSurfaceUpdated(DtReflectedLandSurface* obj, void*) {
  printUpdate(obj, "Received LandSurface update");
  // The colour is four bytes packed in one unsigned value, and the top byte is printed last. For
  // example 0x80FF4020 prints 255, 64, 32, 128. Being unsigned, the value shifts in zeros, so the
  // top byte needs no mask.
  unsigned int c = obj->stateRep()->color();
  DtInfo << "Color is:" << ((c >> 16) & 0xFF) << ", " << ((c >> 8) & 0xFF) << ", " << (c & 0xFF) << ", "
         << (c >> 24) << std::endl;
}
static void windCorridorUpdated(DtReflectedWindCorridor* obj, void*) {
  printUpdate(obj, "Received WindCorridor update");
}
static void turbulenceUpdated(DtReflectedTurbulenceLayer* obj, void*) {
  printUpdate(obj, "Received Turbulence update");
}

// Runs when an object is discovered and hooks the update printer to that one object. Without this
// step its later updates would arrive but not be printed. The five functions below do the same for
// their own kinds.
static void troposphereAdded(DtReflectedTroposphereLayer* obj, void*) {
  DtInfo << "Troposphere Added" << std::endl;
  obj->addPostUpdateCallback(troposphereUpdated, nullptr);
}
static void subsurfaceAdded(DtReflectedSubsurfaceLayer* obj, void*) {
  DtInfo << "Subsurface Added" << std::endl;
  obj->addPostUpdateCallback(subsurfaceUpdated, nullptr);
}
static void waterSurfaceAdded(DtReflectedWaterSurface* obj, void*) {
  DtInfo << "WaterSurface Added" << std::endl;
  obj->addPostUpdateCallback(waterSurfaceUpdated, nullptr);
}
static void landSurfaceAdded(DtReflectedLandSurface* obj, void*) {
  DtInfo << "LandSurface Added" << std::endl;
  obj->addPostUpdateCallback(landSurfaceUpdated, nullptr);
}
static void windCorridorAdded(DtReflectedWindCorridor* obj, void*) {
  DtInfo << "WindCorridor Added" << std::endl;
  obj->addPostUpdateCallback(windCorridorUpdated, nullptr);
}
static void turbulenceAdded(DtReflectedTurbulenceLayer* obj, void*) {
  DtInfo << "Turbulence Added" << std::endl;
  obj->addPostUpdateCallback(turbulenceUpdated, nullptr);
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Listen");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Listen");
    init.parseCmdLine();
    int status = 0;
    DtExerciseConn conn(init, &status);
    DtClock* clock = conn.clock();
    // The clock pointer was fetched before this test but is first used after it. The -1 returned
    // here becomes the exit status of the program.
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

    // The lists are declared after the connection they point to, so they are destroyed before it.
    // Each gets its callback before the loop first drains input, so that objects found there are
    // reported.
    DtReflectedTroposphereLayerList troposphere(&conn);
    troposphere.addTroposphereLayerAdditionCallback(troposphereAdded, nullptr);
    DtReflectedSubsurfaceLayerList subsurface(&conn);
    subsurface.addSubsurfaceLayerAdditionCallback(subsurfaceAdded, nullptr);
    DtReflectedWaterSurfaceList waterSurface(&conn);
    waterSurface.addWaterSurfaceAdditionCallback(waterSurfaceAdded, nullptr);
    DtReflectedLandSurfaceList landSurface(&conn);
    landSurface.addLandSurfaceAdditionCallback(landSurfaceAdded, nullptr);
    DtReflectedWindCorridorList windCorridor(&conn);
    windCorridor.addWindCorridorAdditionCallback(windCorridorAdded, nullptr);
    DtReflectedTurbulenceLayerList turbulence(&conn);
    turbulence.addTurbulenceLayerAdditionCallback(turbulenceAdded, nullptr);

    double outputInterval = init.outputInterval();
    (void)outputInterval;
    clock->start();
    std::cout << std::fixed << std::setprecision(2);

    // Length of one pass of the loop in seconds, giving about ten passes a second.
    const double frame = 0.1;
    for (;;) {
      double t0 = clock->elapsedRealTime();
      clock->setSimTime(t0);
      // A quit line is noticed once a pass, before input is drained, so the program may take up to
      // about a frame to end.
      if (DtExchangeFrame::keybrdTick() == -1) break;
      // Draining gets only what is left of the frame: if 0.02 s have gone since t0, it is given
      // 0.08 s.
      conn.drainInput(frame - (clock->elapsedRealTime() - t0), 100);
      double used = clock->elapsedRealTime() - t0;
      // Sleeps off the rest of the frame: 0.03 s used leaves 0.07 s. A pass that took 0.12 s skips
      // the sleep and the next starts at once; simulation time is read from the clock, so it does
      // not fall behind.
      if (used < frame) DtSleep(frame - used);
    }
    return 0;
  });
}
