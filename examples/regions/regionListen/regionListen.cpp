// The region listener: subscribes through two geodetic regions and reports
// once a second the first entity and emitter system in scope, and every
// attribute update of every object it discovers, until q is typed.
#include <dtExchangeFrame.h>
#include <iostream>
#include <memory>
#include <qv/applicationInitializer.h>
#include <qvBinding.h>

namespace {
DtSimpleKeyboard input;

void reflectCb(const DtStateMsg& msg, DtHlaObject* obj, void*) {
  DtInfo << "Reflect Update " << obj->name() << "(" << DtToString(obj->objectId()) << ") "
         << msg.handleMap().size() << " attributes" << std::endl;
}

void removeObjectCb(DtHlaObject* obj, void*);

void discoverObjectCb(DtHlaObject* obj, void*) {
  obj->addPostUpdateCallback(reflectCb, nullptr);
  obj->addRemovalCallback(removeObjectCb, nullptr);
}

void removeObjectCb(DtHlaObject* obj, void*) {
  obj->removeRemovalCallback(removeObjectCb, nullptr);
  obj->removePostUpdateCallback(reflectCb, nullptr);
}

bool emitterDiscoveryCondition(DtReflectedObject* obj, void*) {
  DtReflectedEmitterSystem* es = static_cast<DtReflectedEmitterSystem*>(obj);
  return (es->esr()->emitterIdNumber() & 0xff) != 0;
}

DtGeodeticCoord corner(double latDeg, double lonDeg) {
  return DtGeodeticCoord(latDeg * 3.141592653589793 / 180.0, lonDeg * 3.141592653589793 / 180.0, 0.0,
                         DtGlobalEllipsoid());
}
}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("DDM-Listen");

  DtQvdApplicationInitializer* initializer = new DtQvdApplicationInitializer(
      argc, argv, "Quorvid DDM Listen", "ddm-example-Config.xml", DtExerciseConnInitializer::quorvidVersion(), false);
  initializer->setExecName("QuorvidDDM");
  initializer->setFedFileName("example-ddm.xml");
  initializer->parseCmdLine();

  int status = 0;
  DtExerciseConn* conn = new DtExerciseConn(*initializer, &status);
  if (status != 0) {
    DtFatal << "Failed to initialize exercise connection: " << status << std::endl;
    delete conn;
    delete initializer;
    return 1;
  }

  try {
    conn->rtiAmb()->enableAttributeScopeAdvisorySwitch();
  } catch (...) {
    DtWarn << "Caught an exception attempting to enable the Attribute Scope Advisory Switch."
           << " Please make sure Force Full Compliance is turned on." << std::endl;
    delete conn;
    delete initializer;
    return 0;
  }

  conn->setDdmPlayBoxLowerBound(DtGeodeticCoord(0.5235987755982988, -2.2689280275926285, 0.0, DtGlobalEllipsoid()));
  conn->setDdmPlayBoxUpperBound(DtGeodeticCoord(0.6981317007977318, -2.0943951023931953, 0.0, DtGlobalEllipsoid()));

  conn->addDiscoverObjectCallback(rti1516::ObjectClassHandle(), discoverObjectCb, nullptr);
  DtReflectedObjectList::setRequestObjectUpdateFlag(true);
  DtReflectedObjectList::setRequestClassUpdateFlag(false);

  std::shared_ptr<DtGeodeticRegion> region1, region2;
  DtRegionSet entityRegions, emitterRegions;
  DtReflectedEntityList* entityList = nullptr;
  DtReflectedEmitterSystemList* emitterList = nullptr;
  try {
    region1.reset(new DtGeodeticRegion(conn));
    region2.reset(new DtGeodeticRegion(conn));
    entityRegions.insert(region1);
    entityRegions.insert(region2);
    emitterRegions.insert(region1);
    region1->setRegion(corner(35.695, -121.337), corner(35.705, -121.317));
    region2->setRegion(corner(35.715, -121.337), corner(35.735, -121.317));
    entityList = new DtReflectedEntityList(conn, false, &entityRegions);
    entityList->discoverOnlyWhenEntityTypeKnown(true);
    emitterList = new DtReflectedEmitterSystemList(conn, true, &emitterRegions, "");
    emitterList->setDiscoveryCondition(emitterDiscoveryCondition, nullptr);
  } catch (const DtException& e) {
    DtWarn << "Cannot create region: " << e << std::endl;
    // A list made before the failure is replaced, never leaked or doubled.
    delete entityList;
    delete emitterList;
    entityList = new DtReflectedEntityList(conn, false, nullptr);
    emitterList = new DtReflectedEmitterSystemList(conn, true, nullptr, "");
  }

  if (!region1 || !region2) {
    DtWarn << "Exception occurred: regions were not created, exiting." << std::endl;
    delete entityList;
    delete emitterList;
  } else {
    DtClock* clock = conn->clock();
    while (input.keybrdTick() != -1) {
      clock->setSimTime(clock->elapsedRealTime());
      conn->drainInput(-1.0, 0.0);
      DtReflectedEntity* entity = entityList->first();
      DtReflectedEmitterSystem* emitter = emitterList->first();
      if (entity) {
        DtGeodeticCoord geod(DtGlobalEllipsoid());
        geod.setGeocentric(entity->esr()->location());
        DtInfo << "Entity in scope. Location: " << geod.lat() / 3.141592653589793 * 180 << ", "
               << geod.lon() / 3.141592653589793 * 180 << std::endl;
      }
      if (emitter)
        DtInfo << "Emitter in scope. Emitter #: " << static_cast<unsigned>(emitter->esr()->emitterIdNumber() & 0xff)
               << std::endl;
      DtSleep(1.0);
    }
    delete entityList;
    delete emitterList;
  }
  entityRegions.clear();
  emitterRegions.clear();
  region1.reset();
  region2.reset();
  delete conn;
  delete initializer;
  return 0;
}
