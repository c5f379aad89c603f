/*
 * Turns object updates and interactions into text blocks on standard output. Discovery hooks the
 * update and removal callbacks onto an object, and from then on each update reaches reflectCb
 * until removal unhooks both. Updates and interactions share the header and the region lookup,
 * which goes through the connection's federate ambassador. The global settings are read on every
 * callback and pick between a region-only dump and the ordinary print, where region data is an
 * optional tail. The dump mode for updates also remembers the last printed region of each object.
 */
#include "hlaPrint.h"
#include <iostream>

DtHlaPrintSettings hlaPrintSettings;
const char* const theSeperator = "************************************************************\n";
std::map<DtObjectInstanceHandle, DtDdmFederateAmbassador::DtRegionInfo> myRegionInfo;

namespace {

typedef DtDdmFederateAmbassador::DtRegionInfo RegionInfo;

// A configured elapsedTime function wins and is called even with a null connection; without one, a
// null connection gives 0.0.
double secondsOf(DtExerciseConn* conn) {
  if (hlaPrintSettings.elapsedTime) return hlaPrintSettings.elapsedTime(conn);
  return conn ? conn->clock()->elapsedRealTime() : 0.0;
}

void header(const char* what, DtExerciseConn* conn) {
  std::cout << hlaPrintSettings.clearScreen << theSeperator << "*************** " << what << " at "
            << secondsOf(conn) << "secs ***************\n"
            << theSeperator;
}

// Lower X, upper X, lower Y, upper Y.
void regionLines(const RegionInfo& r) {
  std::cout << " -- Lower X Bound: " << r.lowerX << "\n";
  std::cout << " -- Upper X Bound: " << r.upperX << "\n";
  std::cout << " -- Lower Y Bound: " << r.lowerY << "\n";
  std::cout << " -- Upper Y Bound: " << r.upperY << "\n";
}

DtDdmFederateAmbassador* ddmAmbassador(DtExerciseConn* conn) {
  // The cast yields null when the connection runs with another kind of ambassador, so callers must
  // handle null as well as a missing connection.
  return conn ? dynamic_cast<DtDdmFederateAmbassador*>(conn->fedAmb()) : nullptr;
}

// Callers have to test valid before using the bounds, since a default-constructed RegionInfo comes
// back when there is no DDM ambassador.
RegionInfo regionOf(DtHlaObject* obj) {
  DtDdmFederateAmbassador* amb = ddmAmbassador(obj->exerciseConn());
  return amb ? amb->regionInfoForObject(obj->objectId()) : RegionInfo();
}

// Read once: the region belongs to the interaction being printed.
RegionInfo takeInteractionRegion(DtExerciseConn* conn) {
  DtDdmFederateAmbassador* amb = ddmAmbassador(conn);
  if (!amb) return RegionInfo();
  // Copied by value before the clear below, so the result does not depend on what the ambassador
  // holds afterwards.
  RegionInfo r = amb->lastInteractionRegion();
  amb->clearLastInteractionRegion();
  return r;
}

void printObjectId(const DtObjectInstanceHandle& id) {
#if defined(DtHLA13)
  std::cout << static_cast<unsigned long>(id);
#else
  std::cout << DtToString(id);
#endif
}

void producerLine(DtHlaObject* obj) {
#if defined(DtHLA4)
  // An empty federate name prints no line at all.
  if (!obj->producingFederateName().empty()) std::cout << "Updated by Federate: " << obj->producingFederateName() << "\n";
#else
  (void)obj;
#endif
}

void objectLines(DtHlaObject* obj) {
  std::cout << "Object: ";
  printObjectId(obj->objectId());
  std::cout << "\n";
  std::cout << "Name: " << obj->name() << "\n";
  producerLine(obj);
  std::cout << "DDM Info: " << "\n";
}

// Compares the bounds exactly, with no tolerance. The valid flag is left out because reflectCb
// stores and compares only valid regions.
bool sameBounds(const RegionInfo& a, const RegionInfo& b) {
  return a.lowerX == b.lowerX && a.upperX == b.upperX && a.lowerY == b.lowerY && a.upperY == b.upperY;
}

}  // namespace

void discoverObjectCb(DtHlaObject* obj, void*) {
  obj->addUpdateCallback(&reflectCb, nullptr);
  obj->addRemovalCallback(&removeObjectCb, nullptr);
}

void removeObjectCb(DtHlaObject* obj, void*) {
  // Uses the same function and null user pointer pairs as discoverObjectCb; keep the two in step.
  obj->removeRemovalCallback(&removeObjectCb, nullptr);
  obj->removeUpdateCallback(&reflectCb, nullptr);
}

void reflectCb(const DtStateMsg& msg, DtHlaObject* obj, void*) {
  DtExerciseConn* conn = obj->exerciseConn();
  // This mode returns before the ordinary print, so raw, fullReport and showRegionData have no
  // effect on updates here.
  if (hlaPrintSettings.ddmDump) {
    RegionInfo info = regionOf(obj);
    if (info.valid) {
      auto it = myRegionInfo.find(obj->objectId());
      // Leaves before the header, so an unchanged region prints nothing. Bounds 0, 10, 0, 10
      // received twice give one block; a following 0, 12, 0, 10 differs in upperX, replaces the
      // entry and prints again.
      if (it != myRegionInfo.end() && sameBounds(it->second, info)) return;
      myRegionInfo[obj->objectId()] = info;
      header("Update", conn);
      objectLines(obj);
      regionLines(info);
    } else {
      // Without a valid region there is nothing to compare, so every such update prints, and the
      // map is not touched.
      header("Update", conn);
      objectLines(obj);
      std::cout << " -- No DDM Region information set." << "\n";
    }
    // Each block is seen as it comes, also when the output is a pipe.
    std::cout.flush();
    return;
  }
  header("Update", conn);
  producerLine(obj);
  if (hlaPrintSettings.raw) msg.printRaw(conn, obj->objectClassHandle());
  else msg.printDecoded(obj, hlaPrintSettings.fullReport);
  if (hlaPrintSettings.showRegionData) {
    RegionInfo info = regionOf(obj);
    std::cout << "DDM Region Data: ";
    if (info.valid) {
      std::cout << "\n";
      regionLines(info);
    } else {
      std::cout << "None" << "\n";
    }
  }
  std::cout << std::endl;
}

void receiveInterCb(DtInteraction* inter, void*) {
  DtExerciseConn* conn = inter->exerciseConn();
  header("Interaction", conn);
  if (hlaPrintSettings.ddmDump) {
    // A class without a description prints as an empty name.
    const char* cls = inter->interactionClassName();
    std::cout << "Interaction Class: " << (cls ? cls : "") << std::endl;
    // Taking the region also clears it in the ambassador, so it can be fetched only once per
    // interaction; the dump branch returns before the second fetch below.
    RegionInfo r = takeInteractionRegion(conn);
    if (r.valid) {
      std::cout << " -- Lower X Bound: " << r.lowerX << std::endl;
      std::cout << " -- Upper X Bound: " << r.upperX << std::endl;
      std::cout << " -- Lower Y Bound: " << r.lowerY << std::endl;
      std::cout << " -- Upper Y Bound: " << r.upperY << std::endl;
    } else {
      std::cout << "-- No Interaction Region" << std::endl;
    }
    return;
  }
  std::cout.flush();
  if (hlaPrintSettings.raw) inter->printParams(true);
  else inter->print();
  if (hlaPrintSettings.showRegionData) {
    RegionInfo r = takeInteractionRegion(conn);
    std::cout << "DDM Region Data: ";
    if (r.valid) {
      std::cout << std::endl;
      std::cout << " -- Lower X Bound: " << r.lowerX << std::endl;
      std::cout << " -- Upper X Bound: " << r.upperX << std::endl;
      std::cout << " -- Lower Y Bound: " << r.lowerY << std::endl;
      std::cout << " -- Upper Y Bound: " << r.upperY << std::endl;
    } else {
      std::cout << "None" << std::endl;
    }
  }
  std::cout << std::endl;
}
