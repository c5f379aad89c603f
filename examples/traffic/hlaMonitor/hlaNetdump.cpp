// HLA Netdump: joins a federation execution as an observer and prints every
// attribute update of every discovered object and every interaction it
// receives, optionally with the regions that came with them, until a line
// starting with q is typed or the RTI shuts the federate down.
#include <cmath>
#include <csignal>
#include <cstring>
#include <dtCmdLine.h>
#include <dtExchangeFrame.h>
#include <iostream>
#include <memory>
#include <qvBinding.h>
#include <qv/exerciseConnConfig.h>
#include <vector>
#include <vistrelControl/vistrelControlRegister.h>
#include "ddmFederateAmbassador.h"
#include "hlaPrint.h"

namespace {

// The switches the print callbacks read, built before main runs.
DtCmdLine::SwitchArg raw("r", "raw", "Print Raw HLA Data", false);
// This and the switches after it sit at file scope, but they hold only their defaults until main
// adds them to its command line and parses it.
DtCmdLine::SwitchArg clearScreenSwitch("c", "clearScreen", "Clear Screen Between Updates", false);
// Its value is the full-report flag: on unless the switch is given.
DtCmdLine::SwitchArg fullReport("M", "noFullReport", "Disable Printing of Update Specifics", true);
// Either this or showRegionData makes main install the federate ambassador that records regions.
DtCmdLine::SwitchArg ddmDump("d", "ddmDump", "Print DDM region data", false);
DtCmdLine::SwitchArg showRegionData("", "showRegionData", "Show Region Data with Updates", false);
// Independent of the two region display switches: it builds a region from the regionLat, regionLon
// and regionSize options and does not by itself record any bounds.
DtCmdLine::SwitchArg subWithDdm("", "subWithDdm", "Subscribe with DDM", false);

DtDimensionHandle myXHandle{};
DtDimensionHandle myYHandle{};
// Polled once per pass of the main loop; a result of -1 ends the program.
DtSimpleKeyboard input;

#if defined(DtHLA4)
const char* const kDefaultFedFile = "RPR_FOM_v2.0_1516-2010.xml";
#elif defined(DtHLA1516)
const char* const kDefaultFedFile = "Ostrel-RPR2-1-10.xml";
#else
const char* const kDefaultFedFile = "Ostrel-RPR2-1-10.fed";
#endif

#if defined(DtHLA13)
// The RTI's exceptions have a different base class in HLA 1.3 than in the later APIs. The alias
// lets main catch them with a single handler.
typedef RTI::Exception DtBuildRtiException;
#else
typedef DtRti::Exception DtBuildRtiException;
#endif

// The filter of the subscription walk: every class but the root, and the
// management classes only when asked for.
template <class Desc>
bool wanted(Desc* cls, Desc* root, Desc* mom, bool printMom) {
  // Applies even when the management classes are wanted.
  if (cls->handle() == root->handle()) return false;
  if (printMom) return true;
  // A FOM description without a management class gives a null mom, and then nothing is filtered
  // out here.
  return !(mom && cls->liesUnder(mom->handle()));
}

}  // namespace

#if defined(DtHLA4)
// The configured FOM modules, our module of what the standard RPR FOM lacks
// (ViewControl, aerodromes, X and Y), then the ones given.
std::vector<DtString> selectFomModules(std::vector<DtString> given) {
  // Used only when setFomModuleList is not given. The order of the result is fixed: configured
  // modules, the extension module, then the caller's.
  DtExerciseConnConfig config("Quorvid", "5.10");
  config.readFile("Tarnuvo-2025-Config.xml");
  std::vector<DtString> modules;
  config.getFomModules(modules);
  modules.push_back("Ostrel-Extensions_1516-2010.xml");
  modules.insert(modules.end(), given.begin(), given.end());
  return modules;
}
#endif

int main(int argc, char** argv) {
  // Started first, so that a crash while parsing options or connecting is covered as well.
  DtExchangeFrame::startCrashReporter("HLA-Netdump");
  DtString federateText("hlaNetdump");

  DtCmdLine::CmdLine cmd("HLA Netdump", ' ', DtExerciseConn::quorvidVersion(), true, false);
  DtCmdLine::ValueArg<DtString> fedFileName("F", "fedFileName", "Fed File Name", false, kDefaultFedFile,
                                            "File Name");
  cmd.add(fedFileName);
  DtCmdLine::ValueArg<DtString> execName("x", "execName", "Fed Execution Name", false, "Tarnuvo-2025", "string");
  cmd.add(execName);
  // Leaving this empty selects one of the built-in mappers further down; a name makes the
  // connection load the mapper from that library.
  DtCmdLine::ValueArg<DtString> fomMapperLib("f", "fomMapperLib", "FOM Mapper Library Name", false, "", "string");
  cmd.add(fomMapperLib);
  DtCmdLine::ValueArg<DtString> fomMapperInitData("", "fomMapperInitData", "FOM Mapper Initialization String",
                                                  false, "", "string");
  cmd.add(fomMapperInitData);
  // This and rprFomRevision matter only for the built-in mappers; with a mapper library named they
  // have no effect.
  DtCmdLine::ValueArg<double> rprFomVersion("R", "rprFomVersion", "RPR FOM Version", false, 2.0, "double");
  cmd.add(rprFomVersion);
  DtCmdLine::ValueArg<int> rprFomRevision("", "rprFomRevision",
                                          "Internal revision of the implementation of the RPR FOM version", false,
                                          1, "int");
  cmd.add(rprFomRevision);
  DtCmdLine::ValueArg<int> siteId("s", "siteId", "Site Number", false, 1, "int");
  cmd.add(siteId);
  DtCmdLine::ValueArg<int> appNumber("a", "appNumber", "Application Number", false, 1, "int");
  cmd.add(appNumber);
  DtCmdLine::SwitchArg printMom("m", "printMom", "print MOM HLA data", false);
  cmd.add(printMom);
  DtCmdLine::SwitchArg passive("p", "passive", "Passive Subscribe", false);
  cmd.add(passive);
#if defined(DtHLA4)
  DtCmdLine::MultiArg<DtString> fomModules("", "fomModules", "Add a FOM module", false, "string");
  cmd.add(fomModules);
  // Replaces the whole list: when it is given, neither the configured modules nor those from
  // fomModules are used.
  DtCmdLine::ValueArg<DtString> setFomModuleList(
      "", "setFomModuleList", "Overwrite FOM Modules with list. Accepts a comma separated list of module names.",
      false, "", "string");
  cmd.add(setFomModuleList);
#endif
  DtCmdLine::ValueArg<double> regionLat("", "regionLat", "Region Origin Latitude (degrees)", false, 0.0, "double");
  cmd.add(regionLat);
  DtCmdLine::ValueArg<double> regionLon("", "regionLon", "Region Origin Longitude (degrees)", false, 0.0,
                                        "double");
  cmd.add(regionLon);
  DtCmdLine::ValueArg<double> regionSize("", "regionSize", "Region Size (in meters)", false, 10.0, "double");
  cmd.add(regionSize);
  DtCmdLine::ValueArg<int> notifyLevel("n", "notifyLevel",
                                       "notify level (0-error, 1-warning, 2-info(default), 3-verbose, 4-debug)",
                                       false, 2, "int");
  cmd.add(notifyLevel);
  cmd.add(raw);
  cmd.add(clearScreenSwitch);
  cmd.add(fullReport);
  cmd.add(ddmDump);
  cmd.add(showRegionData);
  cmd.add(subWithDdm);
  // The values of the options are read only after this point.
  cmd.parse(argc, argv, true);

  DtNotifyLevel = notifyLevel.getValue();
  // The print callbacks take their options from this shared struct, so it is filled before the
  // connection exists and any callback can run.
  hlaPrintSettings.raw = raw.getValue();
  hlaPrintSettings.fullReport = fullReport.getValue();
  hlaPrintSettings.ddmDump = ddmDump.getValue();
  hlaPrintSettings.showRegionData = showRegionData.getValue();
  // The escape sequence moves the cursor to the top left corner and then clears the screen.
  // Without the switch the setting keeps its default.
  if (clearScreenSwitch.getValue()) hlaPrintSettings.clearScreen = "\033[H\033[2J";
  const bool regionModes = ddmDump.getValue() || showRegionData.getValue();
  // Has to come before the connection is constructed, because the connection gets its federate
  // ambassador from this creator. Installed later, the cast to DtDdmFederateAmbassador below would
  // give null and no regions would be recorded.
  if (regionModes) DtExerciseConn::setFedAmbCreator(&DtDdmFederateAmbassador::create);

#if defined(DtHLA4)
  std::vector<DtString> modules;
  // The list is split at commas, so "a.xml,b.xml" gives two modules.
  if (!setFomModuleList.getValue().empty()) setFomModuleList.getValue().tokenize(',', modules);
  else modules = selectFomModules(fomModules.getValue());
#endif

  // The connection; deleting it resigns, whichever way main ends.
  DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
  DtExerciseConn::InitializationStatus* st = &status;
  std::unique_ptr<DtExerciseConn> conn;
  if (fomMapperLib.getValue() != "") {
    // When the option is empty the connection is given a null pointer instead of an empty string.
    const char* initData = fomMapperInitData.getValue().empty() ? nullptr : fomMapperInitData.getValue().c_str();
#if defined(DtHLA4)
    conn.reset(new DtExerciseConn(execName.getValue(), "", federateText, fedFileName.getValue().c_str(),
                                  fomMapperLib.getValue(), initData, DtString(""), modules, st));
#else
    conn.reset(new DtExerciseConn(execName.getValue(), federateText, fomMapperLib.getValue(),
                                  fedFileName.getValue().c_str(), initData, st));
#endif
  } else {
#if defined(DtHLA4)
    DtFomMapper* mapper = new DtNetnFomMapper(3.0, 1, rprFomVersion.getValue(), rprFomRevision.getValue());
    conn.reset(new DtExerciseConn(execName.getValue(), "", federateText, fedFileName.getValue().c_str(), mapper,
                                  DtString(""), modules, st));
#else
    DtFomMapper* mapper = new DtRprFomMapper(rprFomVersion.getValue(), rprFomRevision.getValue());
    conn.reset(new DtExerciseConn(execName.getValue(), federateText, mapper, fedFileName.getValue().c_str(), st));
#endif
    // The status is tested first, so the FOM description is consulted only after a successful
    // start. The view control interactions are registered only if the FOM has their class.
    if (status == 0 && conn->fomDescription()->interClassByName("ViewControl"))
      DtVistrelControlRegister(conn.get());
  }
  if (status != 0) return 1;

  // The error handler is given the address of this flag, which is how an RTI shutdown can end the
  // main loop. It must stay in place as long as the connection may call the handler.
  int running = 1;
  conn->addRtiErrorCb(&DtRtiShutdownHandler, &running);
  // Comes ahead of the subscription walk and the object lists, so that it is in force when they
  // subscribe.
  if (passive.getValue()) conn->passiveSubscribe();

  // Both stay null without subWithDdm. The region is shared because the set and the interaction
  // callback are each handed it.
  std::shared_ptr<DtDDMRegion> region;
  std::unique_ptr<DtRegionSet> regions;
  if (subWithDdm.getValue()) {
    try {
      std::shared_ptr<DtGeodeticRegion> geo(new DtGeodeticRegion(conn.get()));
      // The coordinates are given in degrees and used in radians, so a latitude of 90 becomes
      // about 1.5708. The height is 0, which puts the point on the ellipsoid before it is
      // converted to geocentric coordinates.
      DtGeodeticCoord origin(regionLat.getValue() * M_PI / 180.0, regionLon.getValue() * M_PI / 180.0, 0.0,
                             DtGlobalEllipsoid());
      DtVector64 geocentric;
      origin.getGeocentric(geocentric);
      // The one size serves for both extents, so the default of 10 gives a region of 10 by 10
      // metres.
      geo->setRegion(geocentric, regionSize.getValue(), regionSize.getValue());
      region = geo;
      regions.reset(new DtRegionSet{region});
    } catch (const DtBuildRtiException& e) {
      std::cout << "Caught exception creating region: " << DtRtiExceptionText(e) << std::endl;
      std::cout << "Exiting..." << std::endl;
      // Returning here still destroys the connection through its unique_ptr, so the federate does
      // not stay joined.
      return -1;
    } catch (const DtException& e) {
      std::cout << "Caught exception creating region: " << e.text() << std::endl;
      std::cout << "Exiting..." << std::endl;
      return -1;
    }
  }

  if (regionModes) {
    if (DtDdmFederateAmbassador* amb = dynamic_cast<DtDdmFederateAmbassador*>(conn->fedAmb())) {
      try {
#if defined(DtHLA13)
        // In HLA 1.3 a dimension belongs to a routing space, so the space has to be found before
        // its X and Y. The later APIs look dimensions up by name alone.
        RTI::SpaceHandle space = conn->rtiAmb()->getRoutingSpaceHandle("BenchmarkGeographicSpace");
        myXHandle = conn->rtiAmb()->getDimensionHandle("X", space);
        myYHandle = conn->rtiAmb()->getDimensionHandle("Y", space);
#else
        myXHandle = conn->rtiAmb()->getDimensionHandle(DtToWString("X"));
        myYHandle = conn->rtiAmb()->getDimensionHandle(DtToWString("Y"));
#endif
        // Both lookups are finished before either handle is set. If Y is missing, X is not set
        // either, and the ambassador records neither.
        amb->setXHandle(myXHandle);
        amb->setYHandle(myYHandle);
      } catch (...) {
        // A FOM without these dimensions: nothing is recorded.
      }
    }
  }

  DtFomDescription* fom = conn->fomDescription();
  const bool mom = printMom.getValue();
  // The root must not be null for the walk, since wanted() asks it for its handle. A FOM
  // description without one gets no object class subscriptions here.
  if (DtObjClassDesc* root = fom->rootObjectClass()) {
    const std::vector<DtObjClassDesc*>& classes = fom->objectClasses();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
      if (wanted(*it, root, fom->momObjectClass(), mom)) (*it)->subscribe(std::wstring());
  }
  // The interaction classes go through the same filter, with the management interaction class in
  // place of the object one.
  if (DtInterClassDesc* root = fom->rootInteractionClass()) {
    const std::vector<DtInterClassDesc*>& classes = fom->interactionClasses();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
      if (wanted(*it, root, fom->momInteractionClass(), mom)) (*it)->subscribe();
  }

  // The lists make the toolkit decode and keep the objects of their classes.
  std::vector<std::unique_ptr<DtReflectedObjectList>> lists;
  // In raw mode no lists are made, so there are no reflected objects with decoded state.
  if (!raw.getValue()) {
    DtExerciseConn* c = conn.get();
    // Null without subWithDdm, which the lists that take a pointer receive as it is.
    const DtRegionSet* r = regions.get();
    lists.emplace_back(new DtReflectedEntityList(c, false, r));
    lists.emplace_back(new DtReflectedAggregateList(c, false, r, ""));
    lists.emplace_back(new DtReflectedDesignatorList(c, r, ""));
    // Built only when the FOM has the class, since not every FOM defines it.
    if (fom->objClassByName("PawnixObject")) lists.emplace_back(new DtReflectedPawnixObjectList(c, r, ""));
    lists.emplace_back(new DtReflectedEmitterSystemList(c, true, r, ""));
    lists.emplace_back(new DtReflectedRadioReceiverList(c, r, ""));
    lists.emplace_back(new DtReflectedRadioTransmitterList(c, r, ""));
    // This list takes a region set and not a pointer to one, so a null r must be turned into an
    // empty set before it could be dereferenced.
    lists.emplace_back(new DtReflectedIffList(c, r ? *r : DtRegionSet(), ""));
    lists.emplace_back(new DtReflectedEnvironmentProcessList(c, r, ""));
    lists.emplace_back(new DtReflectedGriddedDataList(c, r, ""));
    lists.emplace_back(new DtReflectedActiveSonarList(c, r, ""));
    lists.emplace_back(new DtReflectedPropulsionNoiseList(c, r, ""));
    lists.emplace_back(new DtReflectedAdditionalPassiveActivitiesList(c, r, ""));
    lists.emplace_back(new DtReflectedLinearObjectList(c, r, ""));
#if defined(DtHLA4)
    lists.emplace_back(new DtReflectedAerodromeList(c, r ? *r : DtRegionSet()));
    lists.emplace_back(new DtReflectedTimeAndDateList(c, r));
    lists.emplace_back(new DtReflectedLandSurfaceList(c, r));
    lists.emplace_back(new DtReflectedSubsurfaceLayerList(c, r));
    lists.emplace_back(new DtReflectedTroposphereLayerList(c, r));
    lists.emplace_back(new DtReflectedWaterSurfaceList(c, r));
    lists.emplace_back(new DtReflectedWindCorridorList(c, r));
    lists.emplace_back(new DtReflectedTurbulenceLayerList(c, r));
#endif
  }

  // A default class handle names no particular class, so the callback covers the objects of all
  // subscribed classes. Both callbacks are registered before the loop first drains input.
  conn->addDiscoverObjectCallback(DtObjectClassHandle(), &discoverObjectCb, nullptr);
  conn->addInteractionCallback(DtInteractionClassHandle(), &receiveInterCb, nullptr, region);

  while (running) {
    // Leaving by keyboard unsubscribes from the object classes first. When the RTI shutdown clears
    // running instead, the loop simply ends and no unsubscribe calls are made.
    if (input.keybrdTick() == -1) {
      if (running) {
        const std::vector<DtObjClassDesc*>& objs = fom->objectClasses();
        if (DtObjClassDesc* root = fom->rootObjectClass())
          for (DtObjClassDesc* d : objs)
            if (wanted(d, root, fom->momObjectClass(), mom)) d->unsubscribe();
        // Interaction classes stay subscribed until the connection goes.
        const std::vector<DtInterClassDesc*>& inters = fom->interactionClasses();
        if (DtInterClassDesc* root = fom->rootInteractionClass())
          for (DtInterClassDesc* d : inters)
            if (wanted(d, root, fom->momInteractionClass(), mom)) d->subscribe();
      }
      break;
    }
    conn->drainInput(-1.0, 0.0);
    // The short pause keeps an idle loop from using up a whole processor.
    DtSleep(0.001);
  }

  // The order matters: the lists were given raw pointers to the connection and the region set, and
  // the region was built on the connection. Each is released before what it depends on, and the
  // connection goes last.
  lists.clear();
  regions.reset();
  region.reset();
  conn.reset();
  return 0;
}
