// Aerodromes in Data PDUs and environment objects in Environmental Process
// PDUs: encodings, received-bytes safety, publishers and reflected lists.
// UDP ports 24210-24219.
#include <capture.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvdis/aerodromeObjects.h>
#include <qvdis/dataPdu.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/environmentObjects.h>
#include <qvdis/environmentalProcessPdu.h>
#include <qvdis/exerciseConn.h>
#include <thread>
#include <vector>

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes bytesOf(const DtPdu& p) { return Bytes(p.packet(), p.packet() + p.length()); }

// The buffer has the exact size of the input, so a memory checker can catch a read past its end.
// It is freed when this returns, so the tests depend on the PDU not needing it afterwards.
std::unique_ptr<DtPdu> decode(const Bytes& b) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[b.size() ? b.size() : 1]);
  if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
  static DtDisPduFactory factory;
  return std::unique_ptr<DtPdu>(factory.createPdu(copy.get(), static_cast<int>(b.size())));
}

// Writes v in network byte order: 0xfffffff0 becomes ff ff ff f0, with the top byte at b[at].
// Nothing checks the range, so at + 4 must not pass the end of b.
void put32(Bytes& b, size_t at, unsigned v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Polls in small steps until done() holds or the time is up. A timeout is not reported here, so
// callers check the awaited result afterwards. done() is tested before the first drain, so a
// condition that already holds reads no input.
void drainUntil(DtExerciseConn& conn, const std::function<bool()>& done, double seconds = 10.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    conn.drainInput(-1.0, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Runways are added to the repository, so callers pass one that has none yet. Runway 0 is 09L with
// its lights on; the later ones are 27R with lights off. The location values are exact in binary,
// so a round trip can be compared with ==.
void fillAerodrome(DtAerodromeStateRepository& a, int runways) {
  a.setUniqueId(DtQvdUuid("123e4567-e89b-12d3-a456-426614174000"));
  a.setName("Tarnuvo Field");
  a.setLocation(DtVector64(-2430000.5, -4700000.25, 3600000.125));
  for (int i = 0; i < runways; ++i) {
    DtRunwayStateRepository* r = a.addRunway();
    r->setDesignator(i ? "27R" : "09L");
    r->setLocation(DtVector64(i, 2.5, -3));
    r->setHeading(1.5f + i);
    r->setLength(3000.0f);
    r->setWidth(45.0f);
    r->setSurfaceType(2);
    r->setLightsOn(i == 0);
  }
}

// Counts the runways made through countingCreator. Tests set it to 0 before the part they measure,
// and pass nullptr to setRunwayStateRepCreator at the end because that setting belongs to the
// class and would carry over into later tests.
int createdRunways = 0;
DtRunwayStateRepository* countingCreator() {
  ++createdRunways;
  return new DtRunwayStateRepository();
}
}  // namespace

TEST(QvdUuid, TextFormsAndNull) {
  DtQvdUuid id("123E4567-e89b-12d3-a456-426614174000");
  EXPECT_STREQ(id.string(), "123e4567-e89b-12d3-a456-426614174000");
  EXPECT_EQ(DtQvdUuid("123e4567e89b12d3a456426614174000"), id);
  EXPECT_TRUE(DtQvdUuid().isNull());
  EXPECT_TRUE(DtQvdUuid() != id);
  // One text for each way to be malformed: empty, too short, a letter that is no hex digit, and
  // one digit too many in the last group. Each must give the null id and not a partly read one.
  for (const char* bad : {"", "123", "123e4567-e89b-12d3-a456-42661417400g", "123e4567-e89b-12d3-a456-4266141740001"})
    EXPECT_TRUE(DtQvdUuid(bad).isNull()) << bad;
}

TEST(AerodromeDataPdu, RoundTripsWithRunwaysMadeByTheCreatorOnlyWhenNeeded) {
  DtAerodromeStateRepository a;
  fillAerodrome(a, 2);
  DtDataPdu pdu;
  pdu.setAerodromeState(a, DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(pdu.requestId(), 0u);
  EXPECT_EQ(pdu.receivingEntityId(), DtEntityIdentifier(0xffff, 0xffff, 0xffff));
  std::unique_ptr<DtPdu> got = decode(bytesOf(pdu));
  DtDataPdu* data = dynamic_cast<DtDataPdu*>(got.get());
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->isAerodromeState());
  EXPECT_EQ(data->originatingEntityId(), DtEntityIdentifier(1, 2, 3));

  // The runways of a were made before the creator is installed, so only those made for back are
  // counted.
  createdRunways = 0;
  DtAerodromeStateRepository::setRunwayStateRepCreator(&countingCreator);
  DtAerodromeStateRepository back;
  data->getAerodromeState(back);
  EXPECT_TRUE(back == a);
  EXPECT_EQ(createdRunways, 2);
  // The next update reuses the runways; fewer runways drop the last.
  data->getAerodromeState(back);
  EXPECT_EQ(createdRunways, 2);
  // Kept to show that shrinking leaves runway 0 as the same object and does not rebuild the list.
  DtRunwayStateRepository* first = back.runway(0);
  a.setNumRunways(1);
  pdu.setAerodromeState(a, DtEntityIdentifier(1, 2, 3));
  pdu.getAerodromeState(back);
  EXPECT_EQ(back.numRunways(), 1);
  EXPECT_EQ(back.runway(0), first);
  EXPECT_EQ(createdRunways, 2);
  DtAerodromeStateRepository::setRunwayStateRepCreator(nullptr);

  // Other Data PDUs are no aerodromes.
  DtDataPdu other;
  other.setDatums({DtFixedDatum{5000, 42}}, {});
  EXPECT_FALSE(other.isAerodromeState());
}

TEST(AerodromeDataPdu, HostileCountsAndLengthsStayWithinTheBytes) {
  DtAerodromeStateRepository a;
  fillAerodrome(a, 3);
  DtDataPdu pdu;
  pdu.setAerodromeState(a, DtEntityIdentifier(1, 2, 3));
  const Bytes good = bytesOf(pdu);

  createdRunways = 0;
  DtAerodromeStateRepository::setRunwayStateRepCreator(&countingCreator);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    int runways;
  };
  // The datums start at byte 40 and one fixed datum of 8 bytes comes first, so the variable datums
  // start at 48. Each of these has its length 4 bytes in; the fixed and variable counts are the
  // words at 32 and 36.
  const size_t firstVariable = 40 + 8;
  // A huge variable count still yields the three runways that are there. A huge fixed count leaves
  // no place for variable datums, and a bad length on the first one hides those after it, so both
  // give 0. Cutting 9 bytes damages only the last runway, which leaves 2.
  const std::vector<Case> cases = {
      {"four billion variable datums claimed", [](Bytes& b) { put32(b, 36, 0xffffffffu); }, 3},
      {"four billion fixed datums claimed", [](Bytes& b) { put32(b, 32, 0xffffffffu); }, 0},
      {"a datum length past the end", [&](Bytes& b) { put32(b, firstVariable + 4, 0xfffffff0u); }, 0},
      {"the last runway cut short", [](Bytes& b) { b.resize(b.size() - 9); }, 2},
      {"unchanged", [](Bytes&) {}, 3},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.change(b);
    std::unique_ptr<DtPdu> p = decode(b);
    DtDataPdu* data = dynamic_cast<DtDataPdu*>(p.get());
    ASSERT_NE(data, nullptr) << c.what;
    DtAerodromeStateRepository back;
    createdRunways = 0;
    data->getAerodromeState(back);
    EXPECT_EQ(back.numRunways(), c.runways) << c.what;
    EXPECT_EQ(createdRunways, c.runways) << c.what;
    DumpCapture dump;
    data->printData();
  }
  // A datagram full of empty runway datums: no more runways than its bytes
  // can hold.
  Bytes flood(40 + 8 + 8000 * 8, 0);
  // Bytes 0 to 39 come from the good PDU. The zero fill supplies the value of the fixed datum and
  // a length of 0 for each runway datum.
  std::memcpy(flood.data(), good.data(), 40);
  put32(flood, 32, 1);
  put32(flood, 36, 0xffffffffu);
  put32(flood, 40, DtDataPdu::aerodromeDatum);
  for (size_t off = 48; off + 8 <= flood.size(); off += 8) put32(flood, off, DtDataPdu::runwayDatum);
  // The header length must match the new size: 48 + 64000 is 64048, or 0xfa30, stored as fa 30.
  flood[8] = static_cast<unsigned char>(flood.size() >> 8);
  flood[9] = static_cast<unsigned char>(flood.size());
  std::unique_ptr<DtPdu> p = decode(flood);
  ASSERT_NE(dynamic_cast<DtDataPdu*>(p.get()), nullptr);
  DtAerodromeStateRepository back;
  createdRunways = 0;
  static_cast<DtDataPdu*>(p.get())->getAerodromeState(back);
  // The claimed count is 0xffffffff, but 64000 bytes at 8 each hold 8000 datums, so reading stops
  // there.
  EXPECT_EQ(back.numRunways(), 8000);
  EXPECT_EQ(createdRunways, 8000);
  DtAerodromeStateRepository::setRunwayStateRepCreator(nullptr);
}

TEST(EnvironmentalProcessPdu, EachObjectKindRoundTrips) {
  std::vector<std::unique_ptr<DtEnvironmentStateRepository>> reps;
  reps.emplace_back(new DtTroposphereLayerStateRepository);
  reps.emplace_back(new DtSubsurfaceLayerStateRepository);
  reps.emplace_back(new DtWaterSurfaceStateRepository);
  reps.emplace_back(new DtLandSurfaceStateRepository);
  reps.emplace_back(new DtWindCorridorStateRepository);
  reps.emplace_back(new DtTurbulenceLayerStateRepository);
  for (auto& r : reps) {
    r->setObjectId(DtEntityIdentifier(1, 2, r->objectKind()));
    r->setLocation(DtVector64(1.5, -2.5, 3.25));
    r->setRadius(5000.0f);
    // Each field gets its own value, so two swapped fields would fail the comparison. Read as a
    // float, 0x40000000 is 2.0 and the next patterns lie just above it, so none is a NaN, which
    // would never compare equal.
    for (int i = 0; i < r->numFields(); ++i) r->setFieldBits(i, 0x40000000u + static_cast<unsigned>(i));
    DtEnvironmentalProcessPdu pdu;
    pdu.setState(*r, 9);
    std::unique_ptr<DtPdu> got = decode(bytesOf(pdu));
    DtEnvironmentalProcessPdu* ep = dynamic_cast<DtEnvironmentalProcessPdu*>(got.get());
    ASSERT_NE(ep, nullptr);
    EXPECT_EQ(ep->objectKind(), r->objectKind());
    EXPECT_EQ(ep->environmentType().kind(), 4);
    EXPECT_EQ(ep->sequenceNumber(), 9);
    std::unique_ptr<DtEnvironmentStateRepository> back(static_cast<DtEnvironmentStateRepository*>(r->clone(false)));
    ASSERT_TRUE(ep->getState(*back));
    EXPECT_TRUE(*back == *r) << r->objectKind();
    // No other kind reads it.
    DtLandSurfaceStateRepository land;
    DtTurbulenceLayerStateRepository turbulence;
    // Picks a repository of another kind than r: land, except when r itself is land.
    DtEnvironmentStateRepository& other = r->objectKind() == DtEnvLandSurface
                                              ? static_cast<DtEnvironmentStateRepository&>(turbulence)
                                              : static_cast<DtEnvironmentStateRepository&>(land);
    EXPECT_FALSE(ep->getState(other));
  }
}

TEST(EnvironmentalProcessPdu, RecordsAreReadOnlyAsFarAsTheBytesGo) {
  DtLandSurfaceStateRepository land;
  land.setObjectId(DtEntityIdentifier(1, 2, 3));
  land.setSnowDepth(0.5f);
  land.setColor(0x80FF2010u);
  DtEnvironmentalProcessPdu pdu;
  pdu.setState(land, 1);
  const Bytes good = bytesOf(pdu);
  // Cuts the PDU at each length from the fixed part up to the whole. The record count is
  // overstated each time, so only the number of bytes can stop the reader.
  for (size_t n = DtEnvironmentalProcessPdu::fixedLength; n <= good.size(); ++n) {
    Bytes b(good.begin(), good.begin() + static_cast<long>(n));
    b[28] = 0xff;  // 65535 records claimed
    b[29] = 0xff;
    std::unique_ptr<DtPdu> p = decode(b);
    DtEnvironmentalProcessPdu* ep = dynamic_cast<DtEnvironmentalProcessPdu*>(p.get());
    ASSERT_NE(ep, nullptr);
    DtLandSurfaceStateRepository back;
    bool found = ep->getState(back);
    EXPECT_EQ(found, n >= DtEnvironmentalProcessPdu::fixedLength + 8u) << n;
    // The colour is the last field: whole only when every byte came.
    EXPECT_EQ(back.color(), n == good.size() || n >= good.size() - 4 ? 0x80FF2010u : 0u) << n;
    DumpCapture dump;
    ep->printData();
  }
  EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + 31)), nullptr);
}

TEST(EnvironmentObjects, ListsReflectTheirOwnKindOnly) {
  DtExerciseConn a(24210, 1, 1, 10);
  DtExerciseConn b(24210, 1, 1, 20);
  DtReflectedLandSurfaceList lands(&b);
  DtReflectedWindCorridorList winds(&b);
  struct Counts {
    int landAdded = 0, windAdded = 0, landUpdates = 0;
  } n;
  // The update callback is added when the object is discovered, so the PDU that creates it is not
  // counted as an update: three sends give one addition and two updates.
  lands.addLandSurfaceAdditionCallback(
      [](DtReflectedLandSurface* o, void* u) {
        ++static_cast<Counts*>(u)->landAdded;
        o->addPostUpdateCallback([](DtReflectedLandSurface*, void* c) { ++static_cast<Counts*>(c)->landUpdates; }, u);
      },
      &n);
  winds.addWindCorridorAdditionCallback([](DtReflectedWindCorridor*, void* u) { ++static_cast<Counts*>(u)->windAdded; },
                                        &n);

  DtLandSurfacePublisher land(&a);
  land.stateRep()->setColor(0x80FF2010u);
  EXPECT_EQ(land.globalId().simulationAddress(), a.simulationAddress());
  for (int i = 0; i < 3; ++i) land.forceUpdate();
  drainUntil(b, [&] { return n.landUpdates >= 2; });
  EXPECT_EQ(n.landAdded, 1);
  EXPECT_EQ(n.landUpdates, 2);
  EXPECT_EQ(n.windAdded, 0);
  ASSERT_NE(lands.first(), nullptr);
  EXPECT_EQ(lands.first()->stateRep()->color(), 0x80FF2010u);
  EXPECT_EQ(lands.first()->objectId(), land.globalId());
}

TEST(AerodromeObjects, DiscoveryWaitsForTheCondition) {
  DtExerciseConn a(24211, 1, 1, 10);
  DtExerciseConn b(24211, 1, 1, 20);
  DtReflectedAerodromeList list(&b);
  // Holds an aerodrome back while its unique id is null; a later PDU that brings an id lets it
  // through.
  list.setDiscoveryCondition(
      [](DtReflectedObject* o, void*) { return static_cast<DtReflectedAerodrome*>(o)->asr()->uniqueId() != DtQvdUuid(); },
      nullptr);
  int added = 0;
  list.addAerodromeAdditionCallback([](DtReflectedAerodrome*, void* u) { ++*static_cast<int*>(u); }, &added);
  DtAerodromePublisher pub(&a);
  pub.asr()->setName("Unnamed");
  pub.tick();
  // Nothing is expected here, so there is no condition to wait for; a fixed drain gives a wrong
  // addition time to appear.
  b.drainInput(0.5, 0.5);
  EXPECT_EQ(added, 0);
  // Supplies the unique id the condition looks for, so the PDU of the next tick makes the
  // aerodrome visible on b.
  fillAerodrome(*pub.asr(), 1);
  a.clock()->setSimTime(1.0);
  pub.tick();
  drainUntil(b, [&] { return added > 0; });
  EXPECT_EQ(added, 1);
  ASSERT_NE(list.first(), nullptr);
  EXPECT_TRUE(*list.first()->asr() == *pub.asr());
}
