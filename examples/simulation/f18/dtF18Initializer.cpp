/*
 * Builds the fleet's settings with their defaults, then lets a settings file, the command line and
 * Kql files change them. Most settings are registered with Kql directly, while autoRoll,
 * haveArtParts and the initial position pass through plain members that are copied over after a
 * load. The command-line pass has a fixed order: find the settings file, load it, parse the
 * arguments, then convert what the user typed. The reference point in degrees is the result of
 * that last step when an origin or a world position was given.
 */
#include "dtF18Initializer.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <qv/geodesy.h>
#include <qv/matrix.h>

namespace {
// Settings with this scope may come from a file or the command line; those with kFile below come
// from files alone.
const DtVariableScope kCmd = DtVarScopeFileAndCmdLine;
const DtVariableScope kFile = DtVarScopeFile;
}  // namespace

// The one settings object every variable below is bound to. It belongs to the base class, which is
// constructed before the members that use it.
#define F18_SETTINGS exerciseConnectionConfig().applicationSettings()

// Two sets of defaults here must agree. The topoOrigin text repeats refLatitude and refLongitude,
// since it is parsed only when given on the command line. The kql members repeat autoRoll,
// haveArtParts and initialPosition, since loadKqlFile copies them over even if the file never
// mentions them.
DtF18Initializer::DtF18Initializer(int argc, char* argv[], const DtString& description, const DtString& configFile)
#if defined(DtHLA1516)
    : DtQvdApplicationInitializer(argc, argv, description, configFile, DtExerciseConnInitializer::quorvidVersion(),
                                  false),
#else
    : DtQvdApplicationInitializer(argc, argv, description, configFile, DtExerciseConnInitializer::quorvidVersion()),
#endif
      initialPosition_(F18_SETTINGS, "initialPosition", DtVector64(0, 0, -1230), "Initial Location", kCmd, false, "L"),
      lispFile_(F18_SETTINGS, "&lispFile", DtString("f18.xml"), "LISP File Name", kCmd, false, ""),
      deadReckonAlgorithm_(F18_SETTINGS, "deadReckonAlgorithm", 4, "Dead Reckon Algorithm", kCmd, false, "D"),
      count_(F18_SETTINGS, "count", 1, "Number of F18s", kCmd, false, ""),
      initialTRadius_(F18_SETTINGS, "initialTRadius", -250.0, "Initial Turn Radius", kCmd, false, "r"),
      initialSpeed_(F18_SETTINGS, "initialSpeed", 40.0, "Initial Speed", kCmd, false, ""),
      entityTypeStr_(F18_SETTINGS, "entity&TypeStr", DtString("1:2:225:1:9:0:0"), "Entity Type String", kCmd, false,
                     ""),
      f18Markings_(F18_SETTINGS, "f18&Markings", DtString("Ostrel-Quorvid-F18"), "F18 Markings", kCmd, false, ""),
      f18Name_(F18_SETTINGS, "f18Name", DtString("Ostrel-F18"), "F18 Object Name", kCmd, false, ""),
      destroyedToFinalDelay_(F18_SETTINGS, "&destroyedToFinalDelay", 20.0, "Destroyed To Final Delay", kCmd, false,
                             ""),
      initialHeading_(F18_SETTINGS, "initial&Heading", 180.0, "Initial Heading", kCmd, false, ""),
      topoOrigin_(F18_SETTINGS, "topo&Origin", DtString("35.699760,-121.326577"),
                  "Topographic Coordinate System Origin", kCmd, false, ""),
      worldPos_(F18_SETTINGS, "worldPos", DtVector64(0, 0, 0), "Initial Position in Geocentric Coordinates", kCmd,
                false, "W"),
      lethalDetonationRange_(F18_SETTINGS, "lethalDetonationRange", 20.0, "Lethal Detonation Range", kFile, false,
                             ""),
      munitionFlightTime_(F18_SETTINGS, "munitionFlightTime", 3.0, "Munition Flight Time", kFile, false, ""),
      initialPitch_(F18_SETTINGS, "initialPitch", 0.0, "Initial Pitch", kFile, false, ""),
      initialRoll_(F18_SETTINGS, "initialRoll", 0.0, "Initial Roll", kFile, false, ""),
      autoRoll_(F18_SETTINGS, "autoRoll", true, "Auto Roll", kFile, false, ""),
      entNum_(F18_SETTINGS, "entNum", 1, "Entity Number", kFile, false, ""),
      haveArtParts_(F18_SETTINGS, "haveArtParts", false, "Have Articulated Parts", kFile, false, ""),
      refLatitude_(F18_SETTINGS, "refLatitude", 35.69976, "Reference Latitude", kFile, false, ""),
      refLongitude_(F18_SETTINGS, "refLongitude", -121.326577, "Reference Longitude", kFile, false, ""),
      deltaTime_(F18_SETTINGS, "deltaTime", 0.05, "Delta Time", kCmd, false, ""),
      timeSpacing_(F18_SETTINGS, "timeSpacing", 1.0, "Time spacing in seconds", kCmd, false, ""),
      execMode_(F18_SETTINGS, "execMode", 1, "mode parallel=1 serial=2", kCmd, false, ""),
      maxNumberWorkerThreads_(F18_SETTINGS, "maxNumberWorkerThreads", -1,
                              "Max number of worker threads to create when executing parallel tasks, default -1 "
                              "(as many as possible)",
                              kCmd, false, ""),
      kqlAutoRoll_(1),
      kqlHaveArtParts_(0),
      kqlInitialPos_(0, 0, -1230) {
  F18_SETTINGS.setChangeOnce(true);
}

#undef F18_SETTINGS

DtF18Initializer::~DtF18Initializer() {}

// Extends the base registration. The file name, topoOrigin and worldPos are not registered, so a
// Kql file cannot set them under a name given here.
void DtF18Initializer::initializeKqlParams() {
  DtQvdApplicationInitializer::initializeKqlParams();
  DtKqlEnvironment* kql = kqlEnvironment();
  kql->registerConfigVar(deadReckonAlgorithm_);
  kql->registerConfigVar(initialTRadius_);
  kql->registerConfigVar(initialSpeed_);
  kql->registerConfigVar(initialHeading_);
  kql->registerConfigVar(entityTypeStr_);
  kql->registerConfigVar(f18Markings_);
  kql->registerConfigVar(f18Name_);
  kql->registerConfigVar(destroyedToFinalDelay_);
  kql->registerConfigVar(lethalDetonationRange_);
  kql->registerConfigVar(munitionFlightTime_);
  kql->registerConfigVar(initialPitch_);
  kql->registerConfigVar(initialRoll_);
  kql->registerConfigVar(entNum_);
  kql->registerConfigVar(refLatitude_);
  kql->registerConfigVar(refLongitude_);
  kql->registerConfigVar(deltaTime_);
  kql->registerConfigVar(timeSpacing_);
  kql->registerConfigVar(count_);
  kql->registerConfigVar(execMode_);
  // From here to initialPos[2] Kql receives addresses of members, so these must stay in place for
  // as long as it may write to them.
  kql->registerIntegerVariable("autoRoll", &kqlAutoRoll_);
  kql->registerIntegerVariable("haveArtParts", &kqlHaveArtParts_);
  // The vector is offered as three separate doubles, so a file may change one component and leave
  // the other two as they were.
  kql->registerDoubleVariable("initialPos[0]", &kqlInitialPos_[0]);
  kql->registerDoubleVariable("initialPos[1]", &kqlInitialPos_[1]);
  kql->registerDoubleVariable("initialPos[2]", &kqlInitialPos_[2]);
  kql->registerConfigVar(maxNumberWorkerThreads_);
}

// Copies the Kql-side values after the base has read the file; copying earlier would miss what it
// sets. The copy is unconditional: a file silent on autoRoll still writes the current Kql value, 1
// at first, over whatever the setting held.
void DtF18Initializer::loadKqlFile(const DtString& file) {
  DtQvdApplicationInitializer::loadKqlFile(file);
  setAutoRoll(kqlAutoRoll_ != 0);
  setHaveArtParts(kqlHaveArtParts_ != 0);
  // Taken as written, without the change of sign that parseCmdLine applies to z.
  setInitialPosition(kqlInitialPos_);
}

void DtF18Initializer::parseCmdLine() {
  char** args = argv();
  const int n = argc();
  bool named = false;
  // Looks for the file name ahead of the real parse, because the file has to be loaded first. The
  // bound i + 1 < n guarantees a following argument, so a trailing -l is ignored. The first match
  // wins.
  for (int i = 1; i + 1 < n; ++i) {
    if (std::strcmp(args[i], "-l") == 0 || std::strcmp(args[i], "--lispFile") == 0) {
      setLispFileName(args[i + 1]);
      named = true;
      break;
    }
  }
  // The default file may well be absent; one the user named must not be
  // passed over in silence. The Kql loader says so in the launcher's words.
  if (named && !std::ifstream(lispFileName().c_str())) kqlEnvironment()->loadFile(lispFileName().c_str(), 0)->release();
  // Runs before the base parse so that arguments are applied on top of the file's values. Without
  // -l this loads whatever name the setting holds, f18.xml by default.
  loadFile(lispFileName());

  // The isSetOnCommandLine tests below depend on this call having read the arguments.
  DtQvdApplicationInitializer::parseCmdLine();

  // On the command line z is typed as a positive height, while the setting stores it negated: 1230
  // becomes -1230, the same as the default. Values from files are already in stored form, so they
  // must not pass through here.
  if (initialPosition_.isSetOnCommandLine()) {
    DtVector64 p = initialPosition_.value();
    p[2] = -p[2];
    initialPosition_.setValue(p);
  }
  if (topoOrigin_.isSetOnCommandLine()) {
    double lat = 0.0, lon = 0.0;
    // The count of numbers read decides what changes. "36.5,-120" sets both, "36.5" sets the
    // latitude alone, and text that starts with no number leaves both as they were.
    int read = std::sscanf(topoOrigin_.value().c_str(), "%lf,%lf", &lat, &lon);
    if (read >= 1) setRefLatitude(lat);
    if (read >= 2) setRefLongitude(lon);
  }
  // Comes after topoOrigin, so a world position wins when both are given. The geodetic result is
  // in radians and is stored in degrees, so pi/6 becomes 30; its height is not used.
  if (worldPos_.isSetOnCommandLine()) {
    DtGeodeticCoord geod(DtGlobalEllipsoid());
    geod.setGeocentric(worldPos_.value());
    setRefLatitude(geod.lat() * 180.0 / DtPi);
    setRefLongitude(geod.lon() * 180.0 / DtPi);
  }
}
