// Region classes over the routing space "HyperSpace" (dimensions
// "subspace", "one", "two"): each maps its own quantities onto "one" and
// "two" through a normalizer; DtHyperspaceRegion adds a fixed subspace.
#pragma once
#include <cstdint>
#include <qvBinding.h>
#include <vector>

// Turns a value held by the subclass into a position on a dimension. normalize() takes no argument
// and works on the value last set, so the setter has to come first.
class DtHyperspaceNormalizer {
public:
  virtual ~DtHyperspaceNormalizer() {}
  virtual std::uint64_t normalize() = 0;
};

// Gives every integer from min to max its own equal share of the dimension. The setters check
// nothing; the range is tested in normalize(), so limits and value may be set in any order before
// it.
class DtEnumNormalizer : public DtHyperspaceNormalizer {
public:
  // The value starts at 0 even if the range leaves 0 out, in which case normalize() throws until a
  // valid one is set.
  DtEnumNormalizer(int min, int max) : max_(max), min_(min), value_(0) {}
  std::uint64_t normalize() override;
  virtual void setMinValue(int v) { min_ = v; }
  virtual void setMaxValue(int v) { max_ = v; }
  virtual void setEnumValue(int v) { value_ = v; }
  virtual int minValue() const { return min_; }
  virtual int maxValue() const { return max_; }
  virtual int enumValue() const { return value_; }

private:
  int max_, min_, value_;
};

// Scales a continuous value so that min lands on 0 and max at the top of the dimension. Unlike the
// enumerated kind it clamps instead of throwing.
class DtLinearNormalizer : public DtHyperspaceNormalizer {
public:
  DtLinearNormalizer(double min, double max) : max_(max), min_(min), value_(min) {}
  std::uint64_t normalize() override;
  virtual void setMinValue(double v) { min_ = v; }
  virtual void setMaxValue(double v) { max_ = v; }
  virtual void setValue(double v) { value_ = v; }
  virtual double minValue() const { return min_; }
  virtual double maxValue() const { return max_; }
  virtual double value() const { return value_; }

private:
  double max_, min_, value_;
};

// Maps a value to the band of the table it falls in, so all values in one band share a position.
// Until setTable() is called there are no bands and the result is 0.
class DtPartitionNormalizer : public DtHyperspaceNormalizer {
public:
  DtPartitionNormalizer() : value_(0.0) {}
  std::uint64_t normalize() override;
  virtual void setValue(double v) { value_ = v; }
  virtual double value() const { return value_; }
  virtual void setTable(const std::vector<double>& table) { table_ = table; }
  // normalize() places the band it found through this virtual call, so a subclass can change the
  // placement without repeating the search. The index is not checked against min and max.
  virtual std::uint64_t mapEnumerated(int index, int min, int max);

private:
  std::vector<double> table_;
  double value_;
};

// Leaves "one" and "two" fully open, so that regions built on it differ only in the subspace.
class DtEmptyDimensions : public DtDDMRegion {
public:
  explicit DtEmptyDimensions(DtExerciseConn* conn);
};

// Adds a subspace fixed at compile time to a region class. Base must be constructible from a
// connection and let this class reach its bound setters.
template <int N, class Base>
class DtHyperspaceRegion : public Base {
public:
  // Base is constructed first and has named the dimensions by the time "subspace" is set. N must
  // lie in 0..30, or normalize() throws from this constructor.
  explicit DtHyperspaceRegion(DtExerciseConn* conn) : Base(conn), subspace_(N), normalizer_(0, 30) {
    normalizer_.setEnumValue(N);
    std::uint64_t p = normalizer_.normalize();
    // The this-> is required: Base depends on a template parameter, so a bare name would not be
    // looked up in it.
    this->setUpperBound("subspace", p, 0);
    this->setLowerBound("subspace", p, 0);
  }
  int subspace() const { return subspace_; }

private:
  int subspace_;
  DtEnumNormalizer normalizer_;
};

// A single net on "one" together with a single sec on "two".
class DtDataLinkDimensions : public DtDDMRegion {
public:
  explicit DtDataLinkDimensions(DtExerciseConn* conn);
  virtual void setMinNet(int v);
  virtual void setMaxNet(int v);
  virtual void setNet(int v);
  virtual void setMinSec(int v);
  virtual void setMaxSec(int v);
  virtual void setSec(int v);
  virtual int minNet() const { return minNet_; }
  virtual int maxNet() const { return maxNet_; }
  virtual int net() const { return net_; }
  virtual int minSec() const { return minSec_; }
  virtual int maxSec() const { return maxSec_; }
  virtual int sec() const { return sec_; }

private:
  int minNet_ = 0, maxNet_ = 15, net_ = 0, minSec_ = 0, maxSec_ = 7, sec_ = 0;
  // Starts with the same limits as minNet_ and maxNet_, which hold their own copy; a change to
  // either default has to be made in both.
  DtEnumNormalizer netNormalizer_{0, 15};
  DtEnumNormalizer secNormalizer_{0, 7};
};

// With the private base, outside code cannot convert this class to a DtDDMRegion, nor can
// DtHyperspaceRegion reach the bound setters through it.
class DtDatabaseDimension : DtDDMRegion {
public:
  explicit DtDatabaseDimension(DtExerciseConn* conn);
  virtual void setMinDatabase(int v);
  virtual void setMaxDatabase(int v);
  virtual void setDatabase(int v);
  virtual int minDatabase() const { return minDatabase_; }
  virtual int maxDatabase() const { return maxDatabase_; }
  virtual int database() const { return database_; }
  // The bounds, for those who hold the class (its region base is private).
  std::uint64_t lowerBoundOf(const DtString& dim) const { return lowerBound(dim); }
  std::uint64_t upperBoundOf(const DtString& dim) const { return upperBound(dim); }

private:
  int minDatabase_ = 0, maxDatabase_ = 255, database_ = 0;
  DtEnumNormalizer normalizer_{0, 255};
};

// A single force on "two", with "one" open for any value.
class DtForceDimension : public DtDDMRegion {
public:
  explicit DtForceDimension(DtExerciseConn* conn);
  virtual void setMinForce(int v);
  virtual void setMaxForce(int v);
  virtual void setForce(int v);
  virtual int minForce() const { return minForce_; }
  virtual int maxForce() const { return maxForce_; }
  virtual int force() const { return force_; }

private:
  int minForce_ = 0, maxForce_ = 3, force_ = 0;
  // Private, so the radar subclass's normalizer_ is a separate object with its own frequency
  // range, not a replacement for this one.
  DtEnumNormalizer normalizer_{0, 3};
};

// Adds a frequency range on "one" to the force on "two"; its ends are set separately.
class DtRadarForceDimension : public DtForceDimension {
public:
  explicit DtRadarForceDimension(DtExerciseConn* conn);
  virtual void setMinFrequency(double v);
  virtual void setMaxFrequency(double v);
  virtual void setFrequencyLowerBound(double v);
  virtual void setFrequencyUpperBound(double v);
  virtual double minFrequency() const { return minFrequency_; }
  virtual double maxFrequency() const { return maxFrequency_; }
  virtual double frequencyLowerBound() const { return frequencyLower_; }
  virtual double frequencyUpperBound() const { return frequencyUpper_; }

private:
  double minFrequency_ = 7.5e7, maxFrequency_ = 4.5e10, frequencyLower_ = 7.5e7, frequencyUpper_ = 4.5e10;
  DtLinearNormalizer normalizer_{7.5e7, 4.5e10};
};

// A rectangle in degrees, latitude on "one" and longitude on "two".
class DtLatLonDimensions : public DtDDMRegion {
public:
  explicit DtLatLonDimensions(DtExerciseConn* conn);
  void setMinLatitude(double v);
  void setMaxLatitude(double v);
  void setMinLongitude(double v);
  void setMaxLongitude(double v);
  void setPlaybox(double minLat, double minLon, double maxLat, double maxLon);
  // The bound setters are not virtual; the constructor uses them to write the first bounds.
  void setLatitudeLowerBound(double v);
  void setLatitudeUpperBound(double v);
  void setLongitudeLowerBound(double v);
  void setLongitudeUpperBound(double v);
  void setPoint(double lat, double lon);
  double minLatitude() const { return minLatitude_; }
  double maxLatitude() const { return maxLatitude_; }
  double minLongitude() const { return minLongitude_; }
  double maxLongitude() const { return maxLongitude_; }
  double latitudeLowerBound() const { return latLower_; }
  double latitudeUpperBound() const { return latUpper_; }
  double longitudeLowerBound() const { return lonLower_; }
  double longitudeUpperBound() const { return lonUpper_; }

private:
  // The limits that the getters report, apart from the region's current extent in the next line.
  double minLatitude_ = -90, maxLatitude_ = 90, minLongitude_ = -180, maxLongitude_ = 180;
  double latLower_ = -90, latUpper_ = 90, lonLower_ = -180, lonUpper_ = 180;
  DtLinearNormalizer latNormalizer_{-90, 90};
  DtLinearNormalizer lonNormalizer_{-180, 180};
};

// Places a value on "one" by its band: 120 and 149 both lie in 100..150 and give the same
// position.
class DtRadioDimension : public DtDDMRegion {
public:
  explicit DtRadioDimension(DtExerciseConn* conn);
  virtual void setValue(double v);
  virtual double value() const { return value_; }
  // Fills table_ only. The normalizer works on its own copy, taken by setTable() in the
  // constructor.
  void initFrequencyTable();

private:
  std::vector<double> table_;
  double value_ = 0.0;
  DtPartitionNormalizer normalizer_;
};
