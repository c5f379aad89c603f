// The entity-state accessors the run-time FOM extension compiles in: the
// destination and route kinds with their debug notes, the text forms, and the
// federate identifier.
#include <functional>
#include <gtest/gtest.h>
#include <qv/entityStateRepository.h>
#include "hlaTestSupport.h"

TEST(EntityAccessors, ReadingTheOtherKindSaysSo) {
  DtEntityStateRepository r;
  const DtQvdUuid id("00112233-4455-6677-8899-aabbccddeeff");
  struct Case {
    // One row pairs a setter with a reader and the exact debug text that read must give. An empty
    // note means the kinds match and the read stays silent.
    std::function<void()> set;
    std::function<void()> read;
    const char* note;
  } cases[] = {
      {[&] { r.setDestinationLocation(DtVector64(1, 2, 3)); }, [&] { r.destinationUuid(); },
       "PointType is location, trying to retrieve a UUID\n"},
      {[&] { r.setDestinationLocation(DtVector64(1, 2, 3)); }, [&] { r.destinationLocation(); }, ""},
      {[&] { r.setDestinationUuid(id); }, [&] { r.destinationLocation(); },
       "PointType is UUID, trying to retrieve a Location\n"},
      {[&] { r.setDestinationUuid(id); }, [&] { r.destinationUuid(); }, ""},
      {[&] { r.setRouteWaypoints({DtVector64(1, 2, 3)}); }, [&] { r.routeUuid(); },
       "PathType is a set of waypoints, trying to retrieve a UUID\n"},
      {[&] { r.setRouteUuid(id); }, [&] { r.routeWaypoints(); },
       "RouteType is UUID, trying to retrieve a set of waypoints\n"},
      {[&] { r.setRouteUuid(id); }, [&] { r.routeUuid(); }, ""},
  };
  for (const Case& c : cases) {
    // The value is set before the capture starts, so the debug stream holds only what the read
    // writes. A new capture in each round starts empty and puts the notify level back at its end.
    c.set();
    NotifyCapture cap(4);
    c.read();
    EXPECT_EQ(cap.debug.str(), c.note);
  }
  r.setDestinationLocation(DtVector64(1.5, -2, 3));
  EXPECT_EQ(r.destinationLocation(), DtVector64(1.5, -2, 3));
  EXPECT_EQ(r.pointType(), DtEntityStateRepository::DtPointLocation);
  r.setDestinationUuid(id);
  EXPECT_EQ(r.destinationUuid(), id);
  EXPECT_EQ(r.pointType(), DtEntityStateRepository::DtPointUuid);
}

TEST(EntityAccessors, TextFormsAndIdentifiers) {
  DtEntityStateRepository r;
  r.setRouteWaypoints({DtVector64(1, 2, 3), DtVector64(-0.5, 0, 1e6)});
  // Numbers print with six decimals, and the separator stands only between waypoints, so two
  // waypoints give one "; ".
  EXPECT_EQ(r.routeWaypointsToString("; "),
            "{1.000000, 2.000000, 3.000000}; {-0.500000, 0.000000, 1000000.000000}");
  // The first UUID is given without hyphens and must come out with them, so the text form does not
  // depend on how the value was written.
  r.setEmbeddedUnitList({DtQvdUuid("00112233445566778899aabbccddeeff"), DtQvdUuid()});
  EXPECT_EQ(r.embeddedUnitListToString(","),
            "00112233-4455-6677-8899-aabbccddeeff,00000000-0000-0000-0000-000000000000");
  r.setEntityId(DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(r.federateId(), DtSimulationAddress(1, 2));
  // Setting the federate id replaces the first two parts of the entity id and keeps the third: 1,
  // 2, 3 becomes 7, 8, 3.
  r.setFederateId(DtSimulationAddress(7, 8));
  EXPECT_EQ(r.entityId(), DtEntityIdentifier(7, 8, 3));
  r.setCallsign("Viper");
  r.setMeasuredSpeed(12.5f);
  // The copy must carry scalars, strings and both lists, each of them set to something other than
  // an empty value beforehand.
  DtEntityStateRepository copy(r);
  EXPECT_EQ(copy.callsign(), "Viper");
  EXPECT_EQ(copy.measuredSpeed(), 12.5f);
  EXPECT_EQ(copy.routeWaypoints().size(), 2u);
  EXPECT_EQ(copy.embeddedUnitList().size(), 2u);
}
