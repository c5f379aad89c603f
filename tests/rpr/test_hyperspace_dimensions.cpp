// The hyperspace normalizers and region classes: exact bound values, without
// an RTI (a region with no connection keeps its bounds locally).
#include <cmath>
#include <gtest/gtest.h>
#include <hyperspaceDimensions.h>

namespace {
// The largest 32-bit unsigned value, 2^32 - 1, held as a double so that M / buckets keeps its
// fraction.
const double M = 4294967295.0;
// Gives the middle of bucket i, counted from 0, when 0..M is cut into equal buckets; the cast
// drops the fraction. For i = 1 of 4 buckets that is 1.5 * 1073741823.75 = 1610612735.625, so
// 1610612735.
std::uint64_t centre(double i, double buckets) { return static_cast<std::uint64_t>((i + 0.5) * (M / buckets)); }
}  // namespace

TEST(HyperspaceNormalizers, EnumeratedTable) {
  // A range min..max has max - min + 1 buckets, and a value lands in the middle of bucket value -
  // min. For 6 in 5..7 that is bucket 1 of 3: 1.5 * 1431655765, cut to 2147483647.
  struct Row {
    int min, max, value;
    std::uint64_t expected;
  } rows[] = {
      {0, 3, 0, static_cast<std::uint64_t>(0.5 * (M / 4))},
      {0, 3, 1, static_cast<std::uint64_t>(1.5 * (M / 4))},
      {0, 3, 3, static_cast<std::uint64_t>(3.5 * (M / 4))},
      {0, 30, 1, static_cast<std::uint64_t>(1.5 * (M / 31))},
      {0, 30, 2, static_cast<std::uint64_t>(2.5 * (M / 31))},
      {0, 15, 0, static_cast<std::uint64_t>(0.5 * (M / 16))},
      {5, 7, 6, static_cast<std::uint64_t>(1.5 * (M / 3))},
  };
  for (const Row& r : rows) {
    DtEnumNormalizer n(r.min, r.max);
    n.setEnumValue(r.value);
    EXPECT_EQ(n.normalize(), r.expected) << r.min << ".." << r.max << " " << r.value;
  }
  // Integers pinned: force 1 and 3 of 0..3, subspaces 1 and 2 of 0..30.
  DtEnumNormalizer f(0, 3);
  f.setEnumValue(1);
  EXPECT_EQ(f.normalize(), 1610612735u);
  f.setEnumValue(3);
  EXPECT_EQ(f.normalize(), 3758096383u);
  DtEnumNormalizer s(0, 30);
  s.setEnumValue(1);
  EXPECT_EQ(s.normalize(), 207820998u);
  s.setEnumValue(2);
  EXPECT_EQ(s.normalize(), 346368330u);
}

TEST(HyperspaceNormalizers, EnumeratedOutOfRangeThrows) {
  for (int v : {4, -1}) {
    DtEnumNormalizer n(0, 3);
    // Storing 4 or -1 must not throw, since this call stands outside the try block; the range is
    // enforced by normalize().
    n.setEnumValue(v);
    try {
      n.normalize();
      ADD_FAILURE() << v;
    } catch (const DtException& e) {
      EXPECT_NE(std::string(e.what()).find("DtEnumNormalizer::normalize: invalid value"), std::string::npos);
    }
  }
}

TEST(HyperspaceNormalizers, LinearClampsAndWritesBack) {
  DtLinearNormalizer n(-90, 90);
  EXPECT_EQ(n.value(), -90);
  EXPECT_EQ(n.normalize(), 0u);
  n.setValue(0);
  // 0 lies halfway through -90..90, and half of 4294967295 is 2147483647.5, which is cut and not
  // rounded up.
  EXPECT_EQ(n.normalize(), 2147483647u);
  n.setValue(100);
  EXPECT_EQ(n.normalize(), 4294967295u);
  // The value is read after normalize(), when the clamped 90 has replaced the 100 that was set.
  EXPECT_EQ(n.value(), 90);
  n.setValue(-1000);
  EXPECT_EQ(n.normalize(), 0u);
  EXPECT_EQ(n.value(), -90);
}

TEST(HyperspaceNormalizers, PartitionOverTheRadioTable) {
  // The 26 edges make 25 buckets. A bucket includes its lower edge and excludes its upper one:
  // 14.9 falls in bucket 0, 15 in bucket 1, and 100, the fifth edge, in bucket 4. The last edge,
  // 8000, is therefore already outside.
  const std::vector<double> table = {0,   15,  35,  81,  100, 150, 200, 250,  300,  350,  375,  500,  550,
                                     600, 625, 700, 800, 830, 840, 850, 900, 1000, 2750, 4000, 6000, 8000};
  struct Row {
    double value;
    std::uint64_t expected;
  } rows[] = {{14.9, centre(0, 25)},  {15, centre(1, 25)},           {100, centre(4, 25)},
              {7999.999, centre(24, 25)}, {8000, 0}, {9000, 0}, {-1, 0}, {std::nan(""), 0}};
  // Values outside the table and NaN give 0, which differs from the middle of bucket 0 (85899345),
  // so the rows can tell the two apart.
  for (const Row& r : rows) {
    DtPartitionNormalizer n;
    n.setTable(table);
    n.setValue(r.value);
    EXPECT_EQ(n.normalize(), r.expected) << r.value;
  }
  DtPartitionNormalizer empty;
  empty.setValue(5);
  EXPECT_EQ(empty.normalize(), 0u);
}

TEST(HyperspaceRegions, ConstructedBounds) {
  const std::uint64_t top = 4294967295u;
  DtHyperspaceRegion<1, DtEmptyDimensions> blue(nullptr);
  // Equal lower and upper bounds make the region a single point on this dimension: the template
  // argument 1 is bucket 1 of 0..30.
  EXPECT_EQ(blue.lowerBound("subspace"), 207820998u);
  EXPECT_EQ(blue.upperBound("subspace"), 207820998u);
  EXPECT_EQ(blue.lowerBound("one"), 0u);
  EXPECT_EQ(blue.upperBound("two"), top);
  EXPECT_EQ(blue.routingSpace(), DtString("HyperSpace"));
  ASSERT_EQ(blue.dimensions().size(), 3u);
  EXPECT_EQ(blue.dimensions()[0], DtString("subspace"));

  DtDataLinkDimensions link(nullptr);
  EXPECT_EQ(link.lowerBound("one"), centre(0, 16));
  EXPECT_EQ(link.upperBound("one"), centre(0, 16));
  EXPECT_EQ(link.lowerBound("two"), centre(0, 8));
  // Sec 3 must stay bucket 3 of 8, 3.5 * 536870911.875 cut to 1879048191. Over 0..3 it would be
  // 3758096383.
  link.setMaxSec(3);
  link.setSec(3);  // still over 0..7
  EXPECT_EQ(link.lowerBound("two"), centre(3, 8));
  link.setNet(15);
  EXPECT_EQ(link.upperBound("one"), centre(15, 16));

  DtDatabaseDimension db(nullptr);
  EXPECT_EQ(db.lowerBoundOf("one"), centre(0, 256));
  EXPECT_EQ(db.upperBoundOf("two"), top);
  db.setDatabase(255);
  EXPECT_EQ(db.upperBoundOf("one"), centre(255, 256));

  DtForceDimension force(nullptr);
  // Force narrows "two" and leaves the top of "one" open; the database region above does the
  // reverse.
  EXPECT_EQ(force.lowerBound("two"), centre(0, 4));
  EXPECT_EQ(force.upperBound("one"), top);
  force.setForce(1);
  EXPECT_EQ(force.upperBound("two"), centre(1, 4));

  DtRadarForceDimension radar(nullptr);
  EXPECT_EQ(radar.lowerBound("one"), 0u);
  EXPECT_EQ(radar.upperBound("one"), top);
  radar.setFrequencyLowerBound(4.5e10);
  EXPECT_EQ(radar.lowerBound("one"), top);

  DtLatLonDimensions latlon(nullptr);
  EXPECT_EQ(latlon.lowerBound("one"), 0u);
  EXPECT_EQ(latlon.upperBound("two"), top);
  latlon.setPlaybox(30, -130, 40, -120);
  EXPECT_EQ(latlon.lowerBound("one"), 0u);
  EXPECT_EQ(latlon.upperBound("one"), top);
  latlon.setPoint(0, 0);
  // Zero is the middle of a symmetric range, hence the same 2147483647 as for 0 in -90..90.
  EXPECT_EQ(latlon.lowerBound("one"), 2147483647u);
  EXPECT_EQ(latlon.upperBound("two"), 2147483647u);

  DtRadioDimension radio(nullptr);
  EXPECT_EQ(radio.lowerBound("one"), centre(0, 25));
  EXPECT_EQ(radio.upperBound("two"), top);
  EXPECT_TRUE(radio.dimensions().empty());  // never named: kept, never sent
  radio.setValue(100);
  EXPECT_EQ(radio.lowerBound("one"), centre(4, 25));
  EXPECT_EQ(radio.value(), 100);
}

TEST(HyperspaceRegions, FailedNormalizeKeepsBoundsButStoresTheValue) {
  DtForceDimension force(nullptr);
  // The setter stores the value before normalizing it. 9 is outside 0..3, so the throw comes when
  // force() already reads 9 but the bounds are still the old ones; after a caught exception the
  // two do not match.
  std::uint64_t before = force.lowerBound("two");
  EXPECT_THROW(force.setForce(9), DtException);
  EXPECT_EQ(force.force(), 9);
  EXPECT_EQ(force.lowerBound("two"), before);
}
