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

// Declared ahead because discoverObjectCb() registers it before its definition.
void removeObjectCb(DtHlaObject* obj, void*);

// Hooks each discovered object, so its later updates are reported and its removal undoes the
// hooks.
void discoverObjectCb(DtHlaObject* obj, void*) {
  obj->addPostUpdateCallback(reflectCb, nullptr);
  obj->addRemovalCallback(removeObjectCb, nullptr);
}

void removeObjectCb(DtHlaObject* obj, void*) {
  // Function and user pointer match those registered at discovery, so exactly these two callbacks
  // are taken off.
  obj->removeRemovalCallback(removeObjectCb, nullptr);
  obj->removePostUpdateCallback(reflectCb, nullptr);
}

bool emitterDiscoveryCondition(DtReflectedObject* obj, void*) {
  // The cast holds only for objects of an emitter system list, the one kind of list this condition
  // is installed on.
  DtReflectedEmitterSystem* es = static_cast<DtReflectedEmitterSystem*>(obj);
  // Looks at the low byte alone: 0x0105 passes with 5, 0x0100 does not.
  return (es->esr()->emitterIdNumber() & 0xff) != 0;
}

DtGeodeticCoord corner(double latDeg, double lonDeg) {
  return DtGeodeticCoord(latDeg * 3.141592653589793 / 180.0, lonDeg * 3.141592653589793 / 180.0, 0.0,
                         DtGlobalEllipsoid());
}
}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("DDM-Listen");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    std::unique_ptr<DtQvdApplicationInitializer> initializer(new DtQvdApplicationInitializer(
        argc, argv, "Quorvid DDM Listen", "ddm-example-Config.xml", DtExerciseConnInitializer::quorvidVersion(),
        false));
    initializer->setExecName("QuorvidDDM");
    initializer->setFedFileName("example-ddm.xml");
    initializer->parseCmdLine();

    int status = 0;
    std::unique_ptr<DtExerciseConn> conn(new DtExerciseConn(*initializer, &status));
    if (status != 0) {
      DtFatal << "Failed to initialize exercise connection: " << status << std::endl;
      return 1;
    }

    // Without the scope advisories the listener does not go on. Catching everything covers RTI and
    // toolkit exceptions alike.
    try {
      conn->rtiAmb()->enableAttributeScopeAdvisorySwitch();
    } catch (...) {
      DtWarn << "Caught an exception attempting to enable the Attribute Scope Advisory Switch."
             << " Please make sure Force Full Compliance is turned on." << std::endl;
      return 0;
    }

    // In radians: the box runs from latitude 30 and longitude -130 degrees to latitude 40 and
    // longitude -120, and both regions below lie inside it.
    conn->setDdmPlayBoxLowerBound(
        DtGeodeticCoord(0.5235987755982988, -2.2689280275926285, 0.0, DtGlobalEllipsoid()));
    conn->setDdmPlayBoxUpperBound(
        DtGeodeticCoord(0.6981317007977318, -2.0943951023931953, 0.0, DtGlobalEllipsoid()));

    // Registered before the lists exist, so the callback is in place when their subscriptions
    // bring in objects.
    conn->addDiscoverObjectCallback(rti1516::ObjectClassHandle(), discoverObjectCb, nullptr);
    DtReflectedObjectList::setRequestObjectUpdateFlag(true);
    DtReflectedObjectList::setRequestClassUpdateFlag(false);

    // Declared before the lists, which go first.
    std::shared_ptr<DtGeodeticRegion> region1, region2;
    // Entities are matched against both regions, emitters against the first only. The sets share
    // ownership of the regions.
    DtRegionSet entityRegions, emitterRegions;
    std::unique_ptr<DtReflectedEntityList> entityList;
    std::unique_ptr<DtReflectedEmitterSystemList> emitterList;
    // The RTI's own exceptions from the regions (a FOM without their
    // dimensions, a refused region) take the same way as the toolkit's.
    auto withoutRegions = [&](const auto& e) {
      DtWarn << "Cannot create region: " << e << std::endl;
      // A list made before the failure is replaced, never leaked or doubled.
      entityList.reset();
      emitterList.reset();
      // A null region set makes a list without regions, so the main loop still has both lists to
      // read.
      entityList.reset(new DtReflectedEntityList(conn.get(), false, nullptr));
      emitterList.reset(new DtReflectedEmitterSystemList(conn.get(), true, nullptr, ""));
    };
    try {
      region1.reset(new DtGeodeticRegion(conn.get()));
      region2.reset(new DtGeodeticRegion(conn.get()));
      entityRegions.insert(region1);
      entityRegions.insert(region2);
      emitterRegions.insert(region1);
      // The corners are set before the lists receive the regions. The two share their longitudes
      // and leave a gap between latitudes 35.705 and 35.715.
      region1->setRegion(corner(35.695, -121.337), corner(35.705, -121.317));
      region2->setRegion(corner(35.715, -121.337), corner(35.735, -121.317));
      entityList.reset(new DtReflectedEntityList(conn.get(), false, &entityRegions));
      entityList->discoverOnlyWhenEntityTypeKnown(true);
      emitterList.reset(new DtReflectedEmitterSystemList(conn.get(), true, &emitterRegions, ""));
      emitterList->setDiscoveryCondition(emitterDiscoveryCondition, nullptr);
    } catch (const DtException& e) {
      withoutRegions(e);
    } catch (const rti1516::Exception& e) {
      withoutRegions(e);
    }

    // Reached with a null pointer only if constructing a region threw. A later failure, such as in
    // setRegion(), leaves both pointers set, and the loop runs on the lists made without regions.
    if (!region1 || !region2) {
      DtWarn << "Exception occurred: regions were not created, exiting." << std::endl;
      return 0;
    }
    DtClock* clock = conn->clock();
    while (input.keybrdTick() != -1) {
      clock->setSimTime(clock->elapsedRealTime());
      // A lost federation empties the lists here.
      conn->drainInput(-1.0, 0.0);
      // Fetched afresh on each pass, after the drain, because draining can remove objects; an
      // empty list gives null.
      DtReflectedEntity* entity = entityList->first();
      DtReflectedEmitterSystem* emitter = emitterList->first();
      if (entity) {
        DtGeodeticCoord geod(DtGlobalEllipsoid());
        // The entity's location is geocentric; it is converted to latitude and longitude in
        // radians, then printed in degrees.
        geod.setGeocentric(entity->esr()->location());
        DtInfo << "Entity in scope. Location: " << geod.lat() / 3.141592653589793 * 180 << ", "
               << geod.lon() / 3.141592653589793 * 180 << std::endl;
      }
      // Prints the same low byte that the discovery condition tests.
      if (emitter)
        DtInfo << "Emitter in scope. Emitter #: "
               << static_cast<unsigned>(emitter->esr()->emitterIdNumber() & 0xff) << std::endl;
      DtSleep(1.0);
    }
    return 0;
  });
}
