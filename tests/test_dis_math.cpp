// Geodesy, rotation matrices and the topographic view.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <testNames.h>
#include <qv/geodesy.h>
#include <qv/matrix.h>
#include <qv/topoView.h>

namespace {
// Angles are in degrees, lengths in metres. The table fills these fields by position, so their
// order must match the rows.
struct KnownPoint {
  double latDeg, lonDeg, alt;
  double x, y, z;
};

// WGS-84 geocentric coordinates of known places, to 0.1 mm.
const KnownPoint knownPoints[] = {
    {0, 0, 0, 6378137.0000, 0.0000, 0.0000},
    {0, 90, 0, 0.0000, 6378137.0000, 0.0000},
    {90, 0, 0, 0.0000, 0.0000, 6356752.3142},
    {-90, 0, 0, 0.0000, 0.0000, -6356752.3142},
    {45, 45, 1000, 3194919.1451, 3194919.1451, 4488055.5156},
    {-33.8688, 151.2093, 58, -4646093.4773, 2553229.5358, -3534404.7109},
    {51.4778, -0.0015, 45, 3980609.2371, -104.2121, 4966859.7285},
    {27.9881, 86.925, 8848, 302769.8935, 5636025.4671, 2979493.0873},
    {-89.9, -179.9, -100, -11169.2006, -19.4940, -6356642.5673},
    {10, -170, 400000, -6574375.5902, -1159239.7979, 1169707.8188},
};

class KnownPointTest : public ::testing::TestWithParam<KnownPoint> {};

// The two directions are checked apart: the way back starts from the table's x, y, z and not from
// v, so matching errors in both conversions cannot cancel out.
TEST_P(KnownPointTest, GeodeticToGeocentricAndBack) {
  const KnownPoint& p = GetParam();
  DtGeodeticCoord g(p.latDeg * DtDeg2Rad, p.lonDeg * DtDeg2Rad, p.alt, DtGlobalEllipsoid());
  DtVector64 v;
  g.getGeocentric(v);
  EXPECT_NEAR(v.x(), p.x, 1e-4);
  EXPECT_NEAR(v.y(), p.y, 1e-4);
  EXPECT_NEAR(v.z(), p.z, 1e-4);

  DtGeodeticCoord back(DtGlobalEllipsoid());
  back.setGeocentric(DtVector64(p.x, p.y, p.z));
  // 1e-9 degrees of latitude is about 0.1 mm on the ground, the same size as the table's rounding.
  EXPECT_NEAR(back.lat() * DtRadToDegFactor, p.latDeg, 1e-9);
  EXPECT_NEAR(back.alt(), p.alt, 1e-3);
  // The table's 0.1 mm rounding limits longitude near the poles.
  double horizontal = std::hypot(p.x, p.y);
  // On the poles x and y are both zero, so longitude has no meaning and the tolerance below would
  // divide by zero.
  if (horizontal > 0.0) {
    // An error of 2e-4 m sideways turns the longitude by 2e-4 / horizontal radians. At latitude
    // -89.9 the axis is 11169 m away, which allows about 1e-6 degrees; on the equator it is about
    // 1.8e-9.
    EXPECT_NEAR(back.lon() * DtRadToDegFactor, p.lonDeg, std::max(1e-9, 2e-4 / horizontal * DtRadToDegFactor));
  }
  // The round trip lands on the same point.
  EXPECT_LT(DtDistance(back.geocentric(), DtVector64(p.x, p.y, p.z)), 1e-3);
}

// The casts cut towards zero, so latitude -33.8688 is named -33 and longitude -0.0015 is named 0.
INSTANTIATE_TEST_SUITE_P(Wgs84, KnownPointTest, ::testing::ValuesIn(knownPoints),
                         [](const ::testing::TestParamInfo<KnownPoint>& i) { return readableTestName(i.index, "lat " + std::to_string(static_cast<int>(i.param.latDeg)) + " lon " + std::to_string(static_cast<int>(i.param.lonDeg))); });

TEST(Geodesy, GlobalEllipsoidIsWgs84) {
  const DtEllipsoid& e = DtGlobalEllipsoid();
  EXPECT_DOUBLE_EQ(e.semiMajorAxis(), 6378137.0);
  EXPECT_DOUBLE_EQ(1.0 / e.flattening(), 298.257223563);
  EXPECT_NEAR(e.semiMinorAxis(), 6356752.314245, 1e-6);
}

// Latitude and longitude are undefined at the centre, so no particular value is expected, just one
// that is not NaN.
TEST(Geodesy, EarthCentreDoesNotProduceNaN) {
  DtGeodeticCoord g;
  g.setGeocentric(DtVector64(0, 0, 0));
  EXPECT_FALSE(std::isnan(g.lat()));
  EXPECT_FALSE(std::isnan(g.alt()));
}

// The pitches stay inside +-pi/2 (1.5 against 1.5708). At exactly +-pi/2 heading and roll turn
// about the same axis, and one matrix fits many angle triples, so the angles could not be
// compared.
TEST(Rotation, EulerMatrixRoundTrip) {
  const DtTaitBryan cases[] = {
      {0, 0, 0}, {1.0, 0.2, -0.3}, {-2.5, -1.2, 3.0}, {3.1, 1.5, 0.1}, {0.3, -0.7, -2.9},
  };
  for (const DtTaitBryan& e : cases) {
    DtTaitBryan back = DtBodyToRef_to_Euler(DtEuler_to_BodyToRef(e));
    EXPECT_NEAR(back.psi(), e.psi(), 1e-12) << e.string();
    EXPECT_NEAR(back.theta(), e.theta(), 1e-12) << e.string();
    EXPECT_NEAR(back.phi(), e.phi(), 1e-12) << e.string();
  }
}

// The round trip above would also pass if both conversions shared a wrong sign or axis order.
// These cases tie each angle to a fixed direction.
TEST(Rotation, HeadingPitchRollTurnTheBodyAxes) {
  // Heading 90 degrees: the nose (body x) points along reference y.
  DtVector64 nose;
  DtDcmVecMul(DtEuler_to_BodyToRef(DtTaitBryan(DtPi / 2, 0, 0)), DtVector64(1, 0, 0), nose);
  EXPECT_NEAR(nose.x(), 0, 1e-12);
  EXPECT_NEAR(nose.y(), 1, 1e-12);
  // Pitch up 90 degrees with z down: the nose points along -z.
  DtDcmVecMul(DtEuler_to_BodyToRef(DtTaitBryan(0, DtPi / 2, 0)), DtVector64(1, 0, 0), nose);
  EXPECT_NEAR(nose.z(), -1, 1e-12);
  // Roll 90 degrees right: the right wing (body y) points down (+z).
  DtVector64 wing;
  DtDcmVecMul(DtEuler_to_BodyToRef(DtTaitBryan(0, 0, DtPi / 2)), DtVector64(0, 1, 0), wing);
  EXPECT_NEAR(wing.z(), 1, 1e-12);
}

TEST(VectorHelpers, AddScaleDistanceAndModulo) {
  DtVector64 out;
  DtVecAdd(DtVector64(1, 2, 3), DtVector64(4, 5, 6), out);
  // Small whole numbers and halves are exact in binary, so plain equality works here.
  EXPECT_EQ(out, DtVector64(5, 7, 9));
  DtVector32 s;
  DtVecScale(DtVector32(1, -2, 0.5f), 2.0, s);
  EXPECT_EQ(s, DtVector32(2, -4, 1));
  EXPECT_DOUBLE_EQ(DtDistSqr(DtVector64(0, 0, 0), DtVector64(1, 2, 2)), 9.0);
  EXPECT_DOUBLE_EQ(DtDistance(DtVector64(0, 0, 0), DtVector64(1, 2, 2)), 3.0);
  EXPECT_NEAR(DtModPerZero(-0.5, 2 * DtPi), 2 * DtPi - 0.5, 1e-12);
  EXPECT_NEAR(DtModPerZero(7.0, 2 * DtPi), 7.0 - 2 * DtPi, 1e-12);
  // Adding 2 pi to -1e-18 rounds to 2 pi itself, because doubles near 6.28 are about 9e-16 apart.
  // The result must still stay below the upper bound.
  double r = DtModPerZero(-1e-18, 2 * DtPi);
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 2 * DtPi);
}

TEST(TopoView, FrameIsNorthEastDownOnTheEllipsoid) {
  DtEntityStateRepository esr;
  DtTopoView view(&esr, 0.0, 0.0);
  view.setLocation(DtVector64(0, 0, 0));
  EXPECT_NEAR(esr.location().x(), 6378137.0, 1e-6);
  // 32 m up (z down) at latitude 0 longitude 0 is 32 m further along x.
  view.setLocation(DtVector64(0, 0, -32));
  EXPECT_NEAR(esr.location().x(), 6378137.0 + 32, 1e-6);
  // North is +z, east is +y there.
  view.setVelocity(DtVector32(10, 20, 0));
  // A velocity is only rotated, not shifted by the reference point: 10 north and 20 east become z
  // = 10 and y = 20.
  EXPECT_NEAR(esr.velocity().z(), 10, 1e-5);
  EXPECT_NEAR(esr.velocity().y(), 20, 1e-5);
}

TEST(TopoView, StateRoundTripsAtAnyReferencePoint) {
  // Latitude and longitude in radians, on both sides of the equator and of the zero meridian.
  const double refs[][2] = {{0.6, -1.9}, {-0.9, 2.5}, {1.2, 0.1}};
  for (const auto& ref : refs) {
    DtEntityStateRepository esr;
    DtTopoView view(&esr, ref[0], ref[1]);
    DtVector64 loc(120.5, -340.25, -1500);
    DtVector32 vel(40, -3, 1.5f), acc(0.5f, 2, 0);
    DtTaitBryan ori(2.0, 0.3, -0.4);
    view.setLocation(loc);
    view.setVelocity(vel);
    view.setAcceleration(acc);
    view.setOrientation(ori);
    EXPECT_LT(DtDistance(view.location(), loc), 1e-6);
    // Velocity and acceleration are single precision, hence looser limits than for the location.
    EXPECT_LT(DtDistance(view.velocity(), vel), 1e-4);
    EXPECT_LT(DtDistance(view.acceleration(), acc), 1e-5);
    DtTaitBryan o = view.orientation();
    EXPECT_NEAR(o.psi(), ori.psi(), 1e-9);
    EXPECT_NEAR(o.theta(), ori.theta(), 1e-9);
    EXPECT_NEAR(o.phi(), ori.phi(), 1e-9);
    // Altitude: 1500 m above the ellipsoid at the reference point.
    DtGeodeticCoord g;
    // The offset must be purely vertical. The earlier location lies about 361 m to the side, where
    // the ellipsoid has curved away by about 1 cm, so neither altitude nor latitude would match.
    view.setLocation(DtVector64(0, 0, -1500));
    g.setGeocentric(esr.location());
    EXPECT_NEAR(g.alt(), 1500, 1e-6);
    EXPECT_NEAR(g.lat(), ref[0], 1e-12);
  }
}
}  // namespace
