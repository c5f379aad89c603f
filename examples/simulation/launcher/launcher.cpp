// The launcher: one missile launcher entity playing a fixed timeline. The arm
// is raised, the missile leaves as an entity of its own, a fire is sent, and
// later the launcher is marked destroyed.
#include "dtLauncherInitializer.h"
#include "missile.h"
#include <dtExchangeFrame.h>
#include <qv/sleep.h>
#if defined(DtHLA)
#include <qvhla/warfareInteractions.h>
#else
#include <qvdis/warfarePdus.h>
#endif

namespace {
const DtEntityType kLauncherType(1, 1, 225, 28, 2, 2, 2);
// Shown at the launcher's station until the swap time clears it.
const DtEntityType kMissileType(2, 1, 225, 1, 16, 2, 0);
// Serves both as the time step and as the width of the windows that make the swap and the fire
// one-time steps.
const double kFrame = 0.05;
}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Launcher");

  DtLauncherInitializer initializer(argc, argv);
#if defined(DtHLA)
  initializer.setFedFileName("RPR_FOM_v2.0_1516-2010.xml");
#else
  initializer.setDisVersionToSend(7);
#endif
  initializer.parseCmdLine();

  // Takes its settings from the initializer, so parsing has to be finished by now.
  DtExerciseConn conn(initializer);

#if defined(DtHLA)
  DtEntityPublisher launcher(kLauncherType, &conn, DtDrDrmRVW, 0, kLauncherType, nullptr, nullptr);
#else
  DtEntityPublisher launcher(kLauncherType, &conn, DtDrDrmRVW, 0, kLauncherType, DtEntityIdentifier::defaultId());
#endif
  DtEntityStateRepository* esr = launcher.entityStateRep();
  // The view wants radians and the initializer gives degrees: 45 becomes about 0.785.
  DtTopoView* topoView =
      new DtTopoView(esr, initializer.refLatitude() * DtPi / 180.0, initializer.refLongitude() * DtPi / 180.0);
  topoView->setLocation(DtVector64(0, 0, -32));
  topoView->setOrientation(DtTaitBryan(0, 0, 0));

  DtArticulatedPart* arm = esr->articulatedPartList().partByType(DtApPrimaryLauncher1);
  esr->attachedPartList().partAtStation(DtApPrimaryLauncher1)->setType(kMissileType);

  DtClock* clock = conn.clock();
  double t = 0.0;
  Missile* missile = nullptr;
  while (t <= initializer.lifeTime()) {
    clock->setSimTime(t);
#if defined(DtHLA)
    conn.drainInput(-1.0, 0.0);
#else
    conn.drainInput(-1.0, 100);
#endif

    // The elevation follows from the time since the start, not from a running sum: with a start at
    // 10, t = 12 gives 0.15 * 2 = 0.30 rad.
    if (initializer.erectorStartTime() < t && t < initializer.erectorStopTime()) {
      esr->setAppearance(0x610000);
      arm->setParameter(DtApElevation, static_cast<float>(0.15 * (t - initializer.erectorStartTime())), true);
      arm->setParameter(DtApElevationRate, 0.15f, true);
    } else {
      // Only the rate is cleared, so after the stop time the arm keeps the last elevation it was
      // given.
      arm->setParameter(DtApElevationRate, 0.0f, true);
    }

    if (initializer.missileSwapTime() < t && t < initializer.missileSwapTime() + kFrame) {
      // The missile leaves the station it was shown at.
      esr->attachedPartList().partAtStation(DtApPrimaryLauncher1)->setType(DtEntityType::nullType());
      // The null check keeps it to one missile. It receives a pointer to the launcher, so it is
      // deleted at the end of main while the launcher still exists.
      if (!missile) missile = new Missile(&conn, &launcher, initializer);
    }

    // Swap and fire share a default time of 23, and in that tick the missile is created before the
    // fire is sent.
    if (initializer.fireTime() < t && t < initializer.fireTime() + kFrame) {
#if defined(DtHLA)
      DtFireInteraction fire;
      fire.setAttackerId(launcher.globalId());
      fire.setMunitionId("");
#else
      DtFirePdu fire;
      fire.setAttackerId(launcher.globalId());
      fire.setMunitionId(DtEntityIdentifier(0, 0, 0));
#endif
      fire.setEventId(conn.nextEventId());
      fire.setLocation(esr->location());
      fire.setRange(3000);
      fire.setQuantity(1);
      conn.sendStamped(fire);
    }

    // Repeated every frame after the damage time; setting the same state again changes nothing.
    if (t > initializer.damageTime()) esr->setDamageState(3);

    // Ticked after the timeline steps, so this frame's changes are already in the state.
    launcher.tick();
    if (missile) missile->tick(t);

    t += kFrame;
    // Sleeps up to the next step's absolute time, so a slow frame shortens later sleeps instead of
    // shifting the timeline: next t 1.05 with the clock at 1.02 sleeps 0.03 s.
    DtSleep(t - clock->elapsedRealTime());
  }

  // Deleting the missile also takes its object off an HLA federation.
  delete missile;
  // The view works on the launcher's state, so it goes before the launcher, which is destroyed
  // when main returns.
  delete topoView;
  return 0;
}
