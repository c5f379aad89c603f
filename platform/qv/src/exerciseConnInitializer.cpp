/*
 * Declares the settings of a DIS or HLA connection as configuration variables with their defaults
 * and help texts. The constructor flag decides which of the two groups can be set on the command
 * line; both groups exist in either case and can be set from the file. The configuration file is
 * read at most once through applyConfigFile(), and the connection variables can also be handed to
 * a KQL environment.
 */
#include <qv/exerciseConnInitializer.h>
#include <qv/kqlEnvironment.h>

namespace {
// True opens a setting to both file and command line; false leaves it to the file.
DtVariableScope scopeFor(bool offered) { return offered ? DtVarScopeFileAndCmdLine : DtVarScopeFile; }
}  // namespace

// The variables attach themselves to config_.applicationSettings(), so config_ must be constructed
// before them, which depends on the declaration order of the members. With disSettings true,
// disPort is offered on the command line and execName only in the file; with false it is the other
// way round. The variables useAsynchIO and useAdvisories are file settings in both cases.
DtExerciseConnInitializer::DtExerciseConnInitializer(bool disSettings)
    : disSettings_(disSettings),
      config_("Quorvid", quorvidVersion()),
      configFileApplied_(false),
      fomMapper_(nullptr),
      port_(config_.applicationSettings(), "disPort", 3000, "UDP port of the DIS exercise",
            scopeFor(disSettings), false, ""),
      exerciseId_(config_.applicationSettings(), "exerciseId", 1, "DIS exercise identifier",
                  scopeFor(disSettings), false, ""),
      siteId_(config_.applicationSettings(), "siteId", 1, "Site number of this application",
              scopeFor(disSettings), false, ""),
      applicationNumber_(config_.applicationSettings(), "applicationNumber", 1,
                         "Application number of this application", scopeFor(disSettings), false, ""),
      destination_(config_.applicationSettings(), "destinationAddress", DtString(),
                   "Address the DIS traffic is sent to (empty: the primary broadcast address)",
                   scopeFor(disSettings), false, ""),
      disVersion_(config_.applicationSettings(), "disVersionToSend", 7, "DIS protocol version to send",
                  scopeFor(disSettings), false, ""),
      asynchIO_(config_.applicationSettings(), "useAsynchIO", false, "Asynchronous network input",
                DtVarScopeFile, false, ""),
      fedFile_(config_.applicationSettings(), "fedFileName", DtString(), "FOM or FED file of the federation",
               scopeFor(!disSettings), false, ""),
      execName_(config_.applicationSettings(), "execName", DtString("Tarnuvo-2025"),
                "Federation execution name", scopeFor(!disSettings), false, ""),
      federateName_(config_.applicationSettings(), "federateName", DtString(),
                    "Federate name (empty: one is made up)", scopeFor(!disSettings), false, ""),
      federateType_(config_.applicationSettings(), "federateType", DtString("Quorvid"), "Federate type",
                    scopeFor(!disSettings), false, ""),
      rprFomVersion_(config_.applicationSettings(), "rprFomVersion", 2.0, "RPR FOM version",
                     scopeFor(!disSettings), false, ""),
      rprFomRevision_(config_.applicationSettings(), "rprFomRevision", 1, "RPR FOM revision",
                      scopeFor(!disSettings), false, ""),
      useAdvisories_(config_.applicationSettings(), "useAdvisories", true,
                     "Publish only what the federation asks for", DtVarScopeFile, false, "") {}

DtExerciseConnInitializer::~DtExerciseConnInitializer() {}

// Passed to config_ by the constructor, which makes it the version attribute of written
// configuration and schema documents.
const char* DtExerciseConnInitializer::quorvidVersion() { return "5.10"; }

void DtExerciseConnInitializer::applyConfigFile() {
  if (configFileApplied_) return;
  // Set before reading, so a missing or invalid file is not tried again by later calls. Changing
  // configFile_ after the first call has no effect here.
  configFileApplied_ = true;
  config_.readFile(configFile_);
}

// Registers the DIS and the HLA variables alike, whatever disSettings_ says. The two settings
// limited to the file, useAsynchIO and useAdvisories, are left out. A new connection setting needs
// a line here as well as its entry in the constructor.
void DtExerciseConnInitializer::registerConnectionSettings(DtKqlEnvironment& kql) {
  kql.registerConfigVar(port_);
  kql.registerConfigVar(exerciseId_);
  kql.registerConfigVar(siteId_);
  kql.registerConfigVar(applicationNumber_);
  kql.registerConfigVar(destination_);
  kql.registerConfigVar(disVersion_);
  kql.registerConfigVar(fedFile_);
  kql.registerConfigVar(execName_);
  kql.registerConfigVar(federateName_);
  kql.registerConfigVar(federateType_);
  kql.registerConfigVar(rprFomVersion_);
  kql.registerConfigVar(rprFomRevision_);
}
