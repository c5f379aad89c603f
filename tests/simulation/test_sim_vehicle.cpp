// One aircraft of the fleet: its start from the settings, its flight, and
// its reaction to detonations. UDP port 24010.
#include <capture.h>
#include <cmath>
#include <dtVehicleSim.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The vehicle takes its reference point in radians; the degrees are the defaults of the fleet's
// settings.
const double kLat = 35.69976 * DtPi / 180.0;
const double kLon = -121.326577 * DtPi / 180.0;
const DtEntityIdentifier kId(1, 77, 3);

class VehicleTest : public ::testing::Test {
protected:
  VehicleTest() : conn_(24010, 1, 1, 77) {}
  // The detonation and the time step are static, shared by all vehicles, so they would carry over
  // into the next test. The detonations are locals of the test bodies and are already gone when
  // this runs.
  void TearDown() override {
    DtVehicleSim::setDetonation(nullptr);
    DtVehicleSim::myDt = 0.05;
  }

  // The vehicle gets pointers to conn_ and publishers_. The returned owner is a local of the test
  // body, so the vehicle is destroyed before these fixture members are.
  std::unique_ptr<DtVehicleSim> make(bool artParts = false, double spacing = 1.0) {
    return std::unique_ptr<DtVehicleSim>(new DtVehicleSim(kLat, kLon, &conn_, nullptr, kId,
                                                          DtEntityType(1, 2, 225, 1, 9, 0, 0), "name",
                                                          "Ostrel", DtDrDrmRVW, artParts, &publishers_, spacing));
  }

  DtExerciseConn conn_;
  DtObjectPublisherContainer publishers_;
};

TEST_F(VehicleTest, ConstructionFillsTheEntityStateAndTheContainer) {
  auto v = make();
  ASSERT_EQ(publishers_.count(), 1u);
  EXPECT_EQ(*publishers_.begin(), v->entityPublisher());
  DtEntityStateRepository* esr = v->entityState();
  EXPECT_EQ(esr->entityId(), kId);
  EXPECT_EQ(esr->entityType(), DtEntityType(1, 2, 225, 1, 9, 0, 0));
  EXPECT_EQ(esr->guise(), DtEntityType(1, 2, 225, 1, 9, 0, 0));
  EXPECT_EQ(esr->markingText(), "Ostrel");
  EXPECT_EQ(esr->forceId(), 1);
  EXPECT_EQ(esr->algorithm(), DtDrDrmRVW);
  EXPECT_FALSE(v->isDestroyed());
  EXPECT_EQ(v->timeDestroyed(), -1.0);
  // Destroying the vehicle must also take its publisher out of the container, or the container
  // would keep a pointer to a vehicle that no longer exists.
  v.reset();
  EXPECT_TRUE(publishers_.empty());
}

// The angles given to init are in degrees. The wanted roll is in radians and the wanted turn rate
// in radians per second, negative for a left turn.
struct InitCase {
  const char* name;
  double speed, heading, radius, pitch;
  bool autoRoll;
  double roll;
  int index;
  double wantTurnRate, wantRoll;
};

// VehicleTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class VehicleInit : public VehicleTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(VehicleInit, StartsFromTheSettings) {
  const InitCase c = GetParam();
  auto v = make(false, 2.0);
  const DtVector64 start(100, 200, -1230);
  v->init(start, c.speed, c.heading, c.radius, c.pitch, c.autoRoll, c.roll, c.index);
  const double h = c.heading * DtPi / 180.0;
  // The rate is speed over radius, with the radius's sign: 40 / -250 = -0.16. A radius of 0 stands
  // for straight flight and gives 0.
  EXPECT_NEAR(v->turnRate(), c.wantTurnRate, 1e-6);
  EXPECT_NEAR(v->orientation().phi(), c.wantRoll, 1e-6);
  EXPECT_NEAR(v->orientation().psi(), h, 1e-12);
  EXPECT_NEAR(v->orientation().theta(), c.pitch * DtPi / 180.0, 1e-12);
  EXPECT_NEAR(v->velocity().x(), c.speed * std::cos(h), 1e-4);
  EXPECT_NEAR(v->velocity().y(), c.speed * std::sin(h), 1e-4);
  // The pitch goes into the orientation only: even the case with 5 degrees of pitch starts with
  // level velocity.
  EXPECT_EQ(v->velocity().z(), 0.0f);
  // Moved forward by index * spacing seconds of flight.
  EXPECT_NEAR(v->position().x(), 100 + c.speed * std::cos(h) * 2.0 * c.index, 1e-3);
  // In the "straight" case, 50 is not the speed but 40: index 3 at 2 s spacing is 6 s, or 240 m
  // along y, so y starts at 440.
  EXPECT_NEAR(v->position().y(), 200 + c.speed * std::sin(h) * 2.0 * c.index, 1e-3);
  EXPECT_EQ(v->position().z(), -1230);
  // Speed times turn rate is the centripetal acceleration, at right angles to the heading. For the
  // defaults it is 40 * -0.16 = -6.4, which at heading 180 points along +y.
  const double a = c.speed * c.wantTurnRate;
  EXPECT_NEAR(v->acceleration().x(), -a * std::sin(h), 1e-4);
  EXPECT_NEAR(v->acceleration().y(), a * std::cos(h), 1e-4);
  // The turn is about the vertical axis and is split between the body's y and z axes by the roll
  // alone; pitch is left out, so x stays 0.
  EXPECT_NEAR(v->angularVelocity().x(), 0.0, 1e-7);
  EXPECT_NEAR(v->angularVelocity().y(), c.wantTurnRate * std::sin(c.wantRoll), 1e-6);
  EXPECT_NEAR(v->angularVelocity().z(), c.wantTurnRate * std::cos(c.wantRoll), 1e-6);
}

// With autoRoll the roll is the arctangent of five times the turn rate: 5 * -0.16 = -0.8 and 5 *
// 0.2 = 1.0. Without it the given 10 degrees are used although the aircraft turns.
const InitCase kInitCases[] = {
    {"defaults", 40, 180, -250, 0, true, 0, 1, -0.16, std::atan(-0.8)},
    {"straight", 40, 90, 0, 0, true, 0, 3, 0.0, 0.0},
    {"rightTurn", 100, 45, 500, 5, true, 0, 2, 0.2, std::atan(1.0)},
    {"givenRoll", 40, 0, 250, 0, false, 10, 1, 0.16, 10 * DtPi / 180.0},
};
INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleInit, ::testing::ValuesIn(kInitCases),
                         [](const ::testing::TestParamInfo<InitCase>& i) { return std::string(i.param.name); });

TEST_F(VehicleTest, StraightFlightKeepsItsVelocity) {
  auto v = make();
  v->init(DtVector64(0, 0, -1000), 50, 30, 0, 0, true, 0, 0);
  DtVehicleSim::myDt = 0.1;
  // 100 steps of 0.1 s make 10 s of flight, or 500 m. Index 0 adds no head start, so the distance
  // counts from the origin.
  for (int i = 0; i < 100; ++i) v->simulate();
  const double h = 30 * DtPi / 180.0;
  EXPECT_NEAR(v->position().x(), 50 * std::cos(h) * 10.0, 1e-2);
  EXPECT_NEAR(v->position().y(), 50 * std::sin(h) * 10.0, 1e-2);
  EXPECT_NEAR(v->orientation().psi(), h, 1e-12);
}

TEST_F(VehicleTest, NegativeRadiusTurnsLeftWithHeadingInRange) {
  auto v = make();
  v->init(DtVector64(0, 0, -1230), 40, 10, -250, 0, true, 0, 0);
  DtVehicleSim::myDt = 0.05;
  double previous = v->orientation().psi();
  bool wrapped = false;
  // 20 s at 0.16 rad/s turn the aircraft by 3.2 rad. Starting from 10 degrees (0.175 rad) at 0.008
  // rad a step, the heading passes below 0 once, at the 22nd step.
  for (int i = 0; i < 400; ++i) {
    v->simulate();
    const double psi = v->orientation().psi();
    ASSERT_GE(psi, 0.0);
    ASSERT_LT(psi, 2 * DtPi);
    // The wrapping step adds nearly a full circle to the heading, so it is left out of the step
    // size check.
    if (psi > previous) wrapped = true;  // only by going below 0
    else EXPECT_NEAR(previous - psi, 0.16 * 0.05, 1e-6);
    previous = psi;
  }
  EXPECT_TRUE(wrapped);
  // A circle of radius 250 round its centre (the explicit steps let the speed
  // creep up slowly, some 1% over these 20 s).
  const double h0 = 10 * DtPi / 180.0;
  // Centre lies to the left of the initial heading.
  const double cx = 250 * std::sin(h0), cy = -250 * std::cos(h0);
  const double r = std::hypot(v->position().x() - cx, v->position().y() - cy);
  EXPECT_NEAR(r, 250.0, 5.0);
}

TEST_F(VehicleTest, TurretTurnsOnlyFromTwoSecondsAndGunKeepsRising) {
  auto v = make(true);
  v->init(DtVector64(0, 0, -1230), 40, 180, -250, 0, true, 0, 1);
  DtVehicleSim::myDt = 0.1;
  // The clock is set by hand and then stays at 2.0 through all 200 steps: it only decides whether
  // the parts move, while myDt sets how far they move per step.
  conn_.clock()->setSimTime(1.9);
  v->simulate();
  EXPECT_EQ(v->turretAzimuth(), 0.0f);
  EXPECT_EQ(v->gunElevation(), 0.0f);
  conn_.clock()->setSimTime(2.0);
  for (int i = 0; i < 200; ++i) v->simulate();
  EXPECT_NEAR(v->turretAzimuth(), 9.0 * 20.0, 1e-2);
  EXPECT_NEAR(v->gunElevation(), 5.0 * 20.0, 1e-2);  // no limit
  const DtArticulatedPartList& parts = v->entityState()->articulatedPartList();
  const DtArticulatedPart* turret = parts.findPart(DtApPrimaryTurret1);
  const DtArticulatedPart* gun = parts.findPart(DtApPrimaryGun1);
  ASSERT_TRUE(turret && gun);
  EXPECT_EQ(gun->parent(), turret);
  // The vehicle keeps these angles in degrees, while the articulated parts carry them in radians.
  EXPECT_NEAR(turret->parameter(DtApAzimuth), 180.0 * DtPi / 180.0, 1e-4);
  EXPECT_NEAR(turret->parameter(DtApAzimuthRate), 9.0 * DtPi / 180.0, 1e-6);
  EXPECT_NEAR(gun->parameter(DtApElevation), 100.0 * DtPi / 180.0, 1e-4);
}

// The distance is in metres along x from the aircraft. The message is compared as a prefix, and is
// empty where nothing may be printed.
struct DetonationCase {
  int result;
  bool aimedHere;
  double distance;
  bool hit;
  const char* message;  // the start of what DtInfo shows
};

class VehicleDetonation : public VehicleTest, public ::testing::WithParamInterface<DetonationCase> {};

TEST_P(VehicleDetonation, ReactsOnlyToHits) {
  const DetonationCase c = GetParam();
  auto v = make();
  v->init(DtVector64(0, 0, -1230), 40, 180, -250, 0, true, 0, 1);
  // Whole metres, so that 20 m away is exactly 20 m.
  const DtVector64 here(-2500000, -4500000, 3700000);
  // Replaces the location that init gave, so that the distance to the detonation is computed from
  // exact numbers.
  v->entityState()->setLocation(here);
  DtDetonationPdu det;
  det.setResult(c.result);
  det.setTargetId(c.aimedHere ? kId : DtEntityIdentifier(1, 77, 4));
  det.setWorldLocation(DtVector64(here.x() + c.distance, here.y(), here.z()));
  conn_.clock()->setSimTime(7.5);

  // The capture starts after init, so the text holds only what the reaction prints.
  NotifyCapture info(DtInfo);
  DtVehicleSim::setDetonation(&det);
  v->reactToDetonation();
  EXPECT_EQ(v->isDestroyed(), c.hit);
  const DtEntityStateRepository* esr = v->entityState();
  if (c.hit) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(info.text().rfind(c.message, 0), 0u) << info.text();
    EXPECT_EQ(info.text().back(), '\n');
    EXPECT_EQ(esr->damageState(), 3);
    EXPECT_TRUE(esr->smokePlumePresent());
    EXPECT_TRUE(esr->flamesPresent());
    EXPECT_EQ(v->velocity(), DtVector32(0, 0, 0));
    EXPECT_EQ(v->acceleration(), DtVector32(0, 0, 0));
    EXPECT_EQ(v->angularVelocity(), DtVector32(0, 0, 0));
    EXPECT_EQ(v->speed(), 0.0f);
    EXPECT_EQ(v->turnRate(), 0.0f);
    EXPECT_NEAR(v->timeDestroyed(), 7.5, 1e-9);
    // Hit aircraft stay where they were hit.
    const DtVector64 at = v->position();
    // A step of a whole second would move an aircraft still flying at 40 m/s by 40 m, so leftover
    // motion could not be missed.
    DtVehicleSim::myDt = 1.0;
    v->simulate();
    EXPECT_EQ(v->position(), at);
  } else {
    EXPECT_EQ(info.text(), "");
    EXPECT_EQ(esr->damageState(), 0);
    EXPECT_EQ(v->timeDestroyed(), -1.0);
  }
}

// Results 1 and 2 hit the aircraft they are aimed at even 1000 m away. Results 1 to 5 also hit
// when closer than 20 m, whatever the target: 19.9 counts and 20.0 does not. Result 3 aimed here
// needs that nearness too. Results 0 and 6 do nothing even at distance 0.
const DetonationCase kDetonationCases[] = {
    {0, true, 0.0, false, ""},
    {1, true, 1000.0, true, "Direct hit!  Going down!\n"},
    {2, true, 1000.0, true, "Direct hit!  Going down!\n"},
    {3, true, 1000.0, false, ""},
    {1, false, 19.9, true, "Indirect hit only 19.9 m away!  Going down!\n"},
    {1, false, 20.0, false, ""},
    {2, false, 19.9, true, "Indirect hit only "},
    {3, true, 19.9, true, "Indirect hit only "},
    {4, false, 19.9, true, "Indirect hit only "},
    {5, false, 19.9, true, "Indirect hit only "},
    {5, false, 20.0, false, ""},
    {6, true, 0.0, false, ""},
    {6, false, 0.0, false, ""},
    {0, false, 0.0, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleDetonation, ::testing::ValuesIn(kDetonationCases));

TEST_F(VehicleTest, NoDetonationSetMeansNoReaction) {
  auto v = make();
  v->init(DtVector64(0, 0, -1230), 40, 180, -250, 0, true, 0, 1);
  DtVehicleSim::setDetonation(nullptr);
  v->reactToDetonation();
  EXPECT_FALSE(v->isDestroyed());
}

TEST_F(VehicleTest, ALaterHitMovesTheTimeDestroyed) {
  auto v = make();
  v->init(DtVector64(0, 0, -1230), 40, 180, -250, 0, true, 0, 1);
  DtDetonationPdu det;
  // No location is set: a result of 1 aimed at this aircraft is a direct hit, whatever the
  // distance.
  det.setResult(1);
  det.setTargetId(kId);
  DtVehicleSim::setDetonation(&det);
  conn_.clock()->setSimTime(3.0);
  v->reactToDetonation();
  conn_.clock()->setSimTime(4.0);
  // The aircraft is already destroyed, but the second hit is still handled and replaces the time
  // 3.0 with 4.0.
  v->reactToDetonation();
  EXPECT_NEAR(v->timeDestroyed(), 4.0, 1e-9);
}

}  // namespace
