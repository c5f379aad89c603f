/*
 * Places quantities such as a data-link net, a force or a latitude on the dimensions "one" and
 * "two" of an HLA routing space. A setter stores its value, hands it to a normalizer and writes
 * the resulting position, between 0 and 4294967295, as a bound of the region. Enumerated values
 * become the centre of an equal step, linear ones are scaled over their range, and radio
 * frequencies go by band. Changing a limit does not move a bound already written; that takes
 * another call of the value's setter.
 */
#include "hyperspaceDimensions.h"

namespace {
// The top of a dimension as a double for the scaling; kMax is the same number as an integer for
// bounds that are set directly.
const double kFullRange = 4294967295.0;
const std::uint64_t kMax = 4294967295ull;

// The routing space and dimensions every class but the radio one names.
void initStep(DtDDMRegion& r) {
  std::vector<DtString> dims;
  dims.push_back("subspace");
  dims.push_back("one");
  dims.push_back("two");
  r.init("HyperSpace", dims, 1);
}

std::uint64_t bucketCentre(int index, int min, int max) {
  // One step for each integer from min to max inclusive. For index 1 in 0..30 the step is about
  // 138547332.1 and the centre 1.5 steps, cut to 207820998. The centre keeps neighbouring values
  // well apart whatever the rounding.
  double step = kFullRange / (max - min + 1);
  return static_cast<std::uint64_t>((index - min) * step + 0.0 + step * 0.5);
}
}  // namespace

std::uint64_t DtEnumNormalizer::normalize() {
  // Both limits are allowed values. With max below min every value is refused, so bucketCentre()
  // is not reached with an empty range.
  if (value_ > max_ || value_ < min_) throw DtException("DtEnumNormalizer::normalize: invalid value");
  return bucketCentre(value_, min_, max_);
}

std::uint64_t DtLinearNormalizer::normalize() {
  // Out-of-range values are clamped, not refused, and the clamped value is stored, so value()
  // returns it afterwards.
  if (value_ > max_) value_ = max_;
  if (value_ < min_) value_ = min_;
  // Needs max above min, as their difference is the divisor. Latitude 45 in -90..90 is three
  // quarters of the way and gives 3221225471.
  return static_cast<std::uint64_t>(kFullRange / (max_ - min_) * (value_ - min_) + 0.0);
}

std::uint64_t DtPartitionNormalizer::mapEnumerated(int index, int min, int max) { return bucketCentre(index, min, max); }

std::uint64_t DtPartitionNormalizer::normalize() {
  // n edges make n - 1 bands, numbered 0 to n - 2, so an empty table or a single edge has no band
  // and yields 0.
  int n = static_cast<int>(table_.size());
  if (n <= 0) return 0;
  // A band includes its lower edge and excludes its upper one, which needs ascending edges. In the
  // radio table 90 lies in 81..100, band 3 of 25, and maps to 601295421. A value below the first
  // edge or at or above the last gives 0, which is no band's centre.
  for (int i = 0; i <= n - 2; ++i)
    if (table_[static_cast<size_t>(i)] <= value_ && value_ < table_[static_cast<size_t>(i) + 1])
      return mapEnumerated(i, 0, n - 2);
  return 0;
}

DtEmptyDimensions::DtEmptyDimensions(DtExerciseConn* conn) : DtDDMRegion(conn) {
  // Names the routing space and its dimensions before any bound refers to them by name.
  initStep(*this);
  DtDDMRegion::setLowerBound("one", 0, 0);
  DtDDMRegion::setUpperBound("one", kMax, 0);
  DtDDMRegion::setLowerBound("two", 0, 0);
  DtDDMRegion::setUpperBound("two", kMax, 0);
}

// ---- Data link ----
DtDataLinkDimensions::DtDataLinkDimensions(DtExerciseConn* conn) : DtDDMRegion(conn) {
  initStep(*this);
  netNormalizer_.setEnumValue(net_);
  std::uint64_t p = netNormalizer_.normalize();
  // Both bounds get the same position, so the region stands for a single net; net 0 of 0..15 lies
  // at 134217727.
  DtDDMRegion::setDimensionBounds("one", p, p, 0);
  secNormalizer_.setEnumValue(sec_);
  p = secNormalizer_.normalize();
  DtDDMRegion::setDimensionBounds("two", p, p, 0);
}
// Affects the next setNet() only; the bounds of "one" are not recalculated here.
void DtDataLinkDimensions::setMinNet(int v) {
  minNet_ = v;
  netNormalizer_.setMinValue(v);
}
void DtDataLinkDimensions::setMaxNet(int v) {
  maxNet_ = v;
  netNormalizer_.setMaxValue(v);
}
void DtDataLinkDimensions::setNet(int v) {
  net_ = v;
  netNormalizer_.setEnumValue(v);
  // A net outside the limits throws here, before the region is touched, so "one" keeps its earlier
  // bounds.
  std::uint64_t p = netNormalizer_.normalize();
  setDimensionBounds("one", p, p, 0);
}
// The sec normalizer keeps its range 0..7.
void DtDataLinkDimensions::setMinSec(int v) { minSec_ = v; }
void DtDataLinkDimensions::setMaxSec(int v) { maxSec_ = v; }
void DtDataLinkDimensions::setSec(int v) {
  sec_ = v;
  // A sec outside 0..7 makes the next line throw; sec 7 maps to 4026531839.
  secNormalizer_.setEnumValue(v);
  std::uint64_t p = secNormalizer_.normalize();
  setDimensionBounds("two", p, p, 0);
}

// ---- Database ----
DtDatabaseDimension::DtDatabaseDimension(DtExerciseConn* conn) : DtDDMRegion(conn) {
  normalizer_.setEnumValue(database_);
  initStep(*this);
  DtDDMRegion::setLowerBound("one", normalizer_.normalize(), 0);
  DtDDMRegion::setUpperBound("one", normalizer_.normalize(), 0);
  // "two" is left fully open, so the database number alone narrows these two dimensions.
  DtDDMRegion::setLowerBound("two", 0, 0);
  DtDDMRegion::setUpperBound("two", kMax, 0);
}
void DtDatabaseDimension::setMinDatabase(int v) {
  minDatabase_ = v;
  normalizer_.setMinValue(v);
}
void DtDatabaseDimension::setMaxDatabase(int v) {
  maxDatabase_ = v;
  normalizer_.setMaxValue(v);
}
void DtDatabaseDimension::setDatabase(int v) {
  database_ = v;
  normalizer_.setEnumValue(v);
  std::uint64_t p = normalizer_.normalize();
  setDimensionBounds("one", p, p, 0);
}

// ---- Force ----
DtForceDimension::DtForceDimension(DtExerciseConn* conn) : DtDDMRegion(conn) {
  normalizer_.setEnumValue(force_);
  initStep(*this);
  std::uint64_t p = normalizer_.normalize();
  // Force takes "two" and leaves "one" fully open, which lets the radar subclass use "one" for its
  // frequency range.
  DtDDMRegion::setDimensionBounds("two", p, p, 0);
  DtDDMRegion::setDimensionBounds("one", 0, kMax, 0);
}
void DtForceDimension::setMinForce(int v) {
  minForce_ = v;
  normalizer_.setMinValue(v);
}
void DtForceDimension::setMaxForce(int v) {
  maxForce_ = v;
  normalizer_.setMaxValue(v);
}
void DtForceDimension::setForce(int v) {
  force_ = v;
  normalizer_.setEnumValue(v);
  std::uint64_t p = normalizer_.normalize();
  setDimensionBounds("two", p, p, 0);
}

// ---- Radar frequency and force ----
DtRadarForceDimension::DtRadarForceDimension(DtExerciseConn* conn) : DtForceDimension(conn) {
  // The base constructor has already set up the space and the force on "two"; this replaces its
  // open range on "one". One normalizer serves both ends, so each value is normalized before the
  // next is set.
  normalizer_.setValue(frequencyLower_);
  std::uint64_t a = normalizer_.normalize();
  normalizer_.setValue(frequencyUpper_);
  std::uint64_t b = normalizer_.normalize();
  DtDDMRegion::setDimensionBounds("one", a, b, 0);
}
void DtRadarForceDimension::setMinFrequency(double v) {
  minFrequency_ = v;
  normalizer_.setMinValue(v);
}
void DtRadarForceDimension::setMaxFrequency(double v) {
  maxFrequency_ = v;
  normalizer_.setMaxValue(v);
}
void DtRadarForceDimension::setFrequencyLowerBound(double v) {
  // Keeps the frequency as given, while the bound below comes from the clamped value if it is out
  // of range.
  frequencyLower_ = v;
  normalizer_.setValue(v);
  setLowerBound("one", normalizer_.normalize(), 0);
}
void DtRadarForceDimension::setFrequencyUpperBound(double v) {
  frequencyUpper_ = v;
  normalizer_.setValue(v);
  setUpperBound("one", normalizer_.normalize(), 0);
}

// ---- Latitude and longitude ----
DtLatLonDimensions::DtLatLonDimensions(DtExerciseConn* conn) : DtDDMRegion(conn) {
  // Must precede the four setters, which write bounds by dimension name. Together they open the
  // region to the whole globe.
  initStep(*this);
  setLatitudeLowerBound(-90);
  setLatitudeUpperBound(90);
  setLongitudeLowerBound(-180);
  setLongitudeUpperBound(180);
}
void DtLatLonDimensions::setMinLatitude(double v) {
  minLatitude_ = v;
  latNormalizer_.setMinValue(v);
}
void DtLatLonDimensions::setMaxLatitude(double v) {
  maxLatitude_ = v;
  latNormalizer_.setMaxValue(v);
}
void DtLatLonDimensions::setMinLongitude(double v) {
  minLongitude_ = v;
  lonNormalizer_.setMinValue(v);
}
void DtLatLonDimensions::setMaxLongitude(double v) {
  maxLongitude_ = v;
  lonNormalizer_.setMaxValue(v);
}
void DtLatLonDimensions::setPlaybox(double minLat, double minLon, double maxLat, double maxLon) {
  minLatitude_ = minLat;
  minLongitude_ = minLon;
  maxLatitude_ = maxLat;
  maxLongitude_ = maxLon;
}
void DtLatLonDimensions::setLatitudeLowerBound(double v) {
  latLower_ = v;
  latNormalizer_.setValue(v);
  setLowerBound("one", latNormalizer_.normalize(), 0);
}
void DtLatLonDimensions::setLatitudeUpperBound(double v) {
  latUpper_ = v;
  latNormalizer_.setValue(v);
  setUpperBound("one", latNormalizer_.normalize(), 0);
}
void DtLatLonDimensions::setLongitudeLowerBound(double v) {
  lonLower_ = v;
  lonNormalizer_.setValue(v);
  setLowerBound("two", lonNormalizer_.normalize(), 0);
}
void DtLatLonDimensions::setLongitudeUpperBound(double v) {
  lonUpper_ = v;
  lonNormalizer_.setValue(v);
  setUpperBound("two", lonNormalizer_.normalize(), 0);
}
// Shrinks both ranges to one position each; latitude 0 and longitude 0 put all four bounds at
// 2147483647.
void DtLatLonDimensions::setPoint(double lat, double lon) {
  setLatitudeLowerBound(lat);
  setLatitudeUpperBound(lat);
  setLongitudeLowerBound(lon);
  setLongitudeUpperBound(lon);
}

// ---- Radio ----
DtRadioDimension::DtRadioDimension(DtExerciseConn* conn) : DtDDMRegion(conn), table_(26, 0.0) {
  initFrequencyTable();
  value_ = 0.0;
  // The normalizer must have the table before the first normalize(), which would otherwise return
  // 0. Value 0 falls in the first band, at 85899345.
  normalizer_.setTable(table_);
  normalizer_.setValue(value_);
  std::uint64_t p = normalizer_.normalize();
  DtDDMRegion::setDimensionBounds("one", p, p, 0);
  DtDDMRegion::setDimensionBounds("two", 0, kMax, 0);
}
void DtRadioDimension::initFrequencyTable() {
  // Band edges in ascending order, as the normalizer's search needs: 26 edges make 25 bands.
  static const double bands[26] = {0,   15,  35,  81,  100, 150, 200, 250,  300,  350,  375,  500,  550,
                                   600, 625, 700, 800, 830, 840, 850, 900, 1000, 2750, 4000, 6000, 8000};
  table_.assign(bands, bands + 26);
}
void DtRadioDimension::setValue(double v) {
  value_ = v;
  normalizer_.setValue(v);
  // Nothing throws for a value outside the table; 8000, the last edge, already gives position 0.
  std::uint64_t p = normalizer_.normalize();
  setDimensionBounds("one", p, p, 0);
}
