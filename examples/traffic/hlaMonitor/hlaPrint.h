// What the HLA monitor prints: every attribute update of every discovered
// object and every interaction, with the regions that came with them in the
// region modes. Everything goes to standard output.
#pragma once
#include <map>
#include <string>
#include <qvhla/exerciseConn.h>
#include <qvhla/hlaObject.h>
#include <qvhla/interaction.h>
#include "ddmFederateAmbassador.h"

// The monitor's switches as the callbacks read them (main sets them).
struct DtHlaPrintSettings {
  bool raw = false;
  bool fullReport = true;
  bool ddmDump = false;
  bool showRegionData = false;
  // Written in front of every printed block: empty, or cursor home and
  // clear screen.
  std::string clearScreen;
  // Seconds shown in the block headers; null: the connection clock's
  // elapsed real time.
  double (*elapsedTime)(DtExerciseConn* conn) = nullptr;
};
extern DtHlaPrintSettings hlaPrintSettings;

// 60 asterisks and a newline.
extern const char* const theSeperator;

// The region last printed for each object in the DDM dump mode; entries
// stay for the whole run.
extern std::map<DtObjectInstanceHandle, DtDdmFederateAmbassador::DtRegionInfo> myRegionInfo;

// Attaches reflectCb and removeObjectCb to every discovered object.
void discoverObjectCb(DtHlaObject* obj, void* usr);
void removeObjectCb(DtHlaObject* obj, void* usr);
void reflectCb(const DtStateMsg& msg, DtHlaObject* obj, void* usr);
void receiveInterCb(DtInteraction* inter, void* usr);
