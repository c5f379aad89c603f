/*
 * Declares the launcher's timeline as command-line settings with defaults and lets a Kql file
 * supply the reference point. The settings are registered during construction, while the reference
 * point is two plain members that start at 0 and are bound to Kql variables. Parsing runs the base
 * first and then loads the named file, which can write those members.
 */
#include "dtLauncherInitializer.h"

namespace {
const DtVariableScope kScope = DtVarScopeCmdLine;
}  // namespace

// Works in the member list because the base class, which provides the configuration, is
// constructed before the members.
#define LAUNCHER_SETTINGS exerciseConnectionConfig().applicationSettings()

// With the defaults the arm rises from 10 to 15 s, swap and fire both fall at 23 s, damage at 45
// s, and the run ends at 120 s.
DtLauncherInitializer::DtLauncherInitializer(int argc, char* argv[])
#if defined(DtHLA)
    : DtQvdApplicationInitializer(argc, argv, "Quorvid Launcher", "Tarnuvo-2025-Config.xml",
                                  DtExerciseConnInitializer::quorvidVersion(), false),
#else
    : DtQvdApplicationInitializer(argc, argv, "Quorvid Launcher", "Tarnuvo-2025-Config.xml",
                                  DtExerciseConnInitializer::quorvidVersion()),
#endif
      lispFile_(LAUNCHER_SETTINGS, "&lispFile", DtString("launcher.kql"), "LISP File Name", kScope, false, ""),
      lifeTime_(LAUNCHER_SETTINGS, "lifeTime", 120.0, "Life Time", kScope, false, ""),
      erectorStartTime_(LAUNCHER_SETTINGS, "erectorStartTime", 10.0, "Time To Start Erector", kScope, false, ""),
      erectorStopTime_(LAUNCHER_SETTINGS, "erectorStopTime", 15.0, "Time To Stop Erector", kScope, false, ""),
      fireTime_(LAUNCHER_SETTINGS, "fireTime", 23.0, "Time To Fire", kScope, false, ""),
      missileSwapTime_(LAUNCHER_SETTINGS, "missileSwapTime", 23.0, "Missile Swap Time", kScope, false, ""),
      missileMoveTime_(LAUNCHER_SETTINGS, "missileMoveTime", 23.0, "Missile Move Time", kScope, false, ""),
      missileStopTime_(LAUNCHER_SETTINGS, "missileStopTime", 45.0, "Missile Stop Time", kScope, false, ""),
      damageTime_(LAUNCHER_SETTINGS, "damageTime", 45.0, "Damage Time", kScope, false, ""),
      refLatitude_(0.0),
      refLongitude_(0.0) {}

#undef LAUNCHER_SETTINGS

DtLauncherInitializer::~DtLauncherInitializer() {}

// Hands over the members' addresses, so this object must outlive any use of the variables.
void DtLauncherInitializer::initializeKqlParams() {
  kqlEnvironment()->registerDoubleVariable("refLatitude", &refLatitude_);
  kqlEnvironment()->registerDoubleVariable("refLongitude", &refLongitude_);
}

void DtLauncherInitializer::parseCmdLine() {
  DtQvdApplicationInitializer::parseCmdLine();
  // The default file name alone loads nothing.
  if (lispFile_.isSetOnCommandLine()) kqlEnvironment()->loadFile(lispFile_.value().c_str(), 0)->release();
}
