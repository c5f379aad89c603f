/*
 * Converts between geodetic coordinates in radians and geocentric ones on an ellipsoid, and gives
 * the local north-east-down axes. The forward conversion is a closed formula, the reverse one
 * iterates on latitude.
 */
#include <cmath>
#include <qv/geodesy.h>

DtEllipsoid::DtEllipsoid(double a, double f) : a_(a), f_(f), b_(a * (1.0 - f)), e2_(f * (2.0 - f)) {}

// Equals a_ at the equator, where the sine is zero, and grows towards the poles.
double DtEllipsoid::primeVerticalRadius(double lat) const {
  double s = std::sin(lat);
  return a_ / std::sqrt(1.0 - e2_ * s * s);
}

const DtEllipsoid& DtGlobalEllipsoid() {
  static const DtEllipsoid wgs84(6378137.0, 1.0 / 298.257223563);
  return wgs84;
}

// Only the address of the ellipsoid is kept, so it must outlive the coordinate;
// DtGlobalEllipsoid() meets this.
DtGeodeticCoord::DtGeodeticCoord(const DtEllipsoid& e) : ellipsoid_(&e), lat_(0), lon_(0), alt_(0) {}

DtGeodeticCoord::DtGeodeticCoord(double lat, double lon, double alt, const DtEllipsoid& e)
    : ellipsoid_(&e), lat_(lat), lon_(lon), alt_(alt) {}

void DtGeodeticCoord::getGeocentric(DtVector64& out) const {
  double n = ellipsoid_->primeVerticalRadius(lat_);
  double cl = std::cos(lat_), sl = std::sin(lat_);
  double e2 = ellipsoid_->eccentricitySquared();
  out.setValue((n + alt_) * cl * std::cos(lon_), (n + alt_) * cl * std::sin(lon_), (n * (1.0 - e2) + alt_) * sl);
}

DtVector64 DtGeodeticCoord::geocentric() const {
  DtVector64 v;
  getGeocentric(v);
  return v;
}

void DtGeodeticCoord::setGeocentric(const DtVector64& g) {
  const double a = ellipsoid_->semiMajorAxis();
  const double e2 = ellipsoid_->eccentricitySquared();
  double x = g.x(), y = g.y(), z = g.z();
  double p = std::hypot(x, y);
  // Longitude has no meaning on the polar axis, so zero is chosen.
  lon_ = (p == 0.0) ? 0.0 : std::atan2(y, x);
  // At the centre latitude is undefined too. Latitude 0 with altitude -a converts back to the
  // origin, because n equals a there.
  if (p == 0.0 && z == 0.0) {
    lat_ = 0.0;
    alt_ = -a;
    return;
  }
  // Fixed-point iteration on latitude; the altitude formula below holds at
  // the poles as well as at the equator.
  double lat = std::atan2(z, p * (1.0 - e2));
  double h = 0.0;
  for (int i = 0; i < 30; ++i) {
    double s = std::sin(lat), c = std::cos(lat);
    double n = a / std::sqrt(1.0 - e2 * s * s);
    // Avoids p / cos(lat), which would divide by zero at the poles.
    h = p * c + z * s - a * std::sqrt(1.0 - e2 * s * s);
    double next = std::atan2(z, p * (1.0 - e2 * n / (n + h)));
    bool done = std::fabs(next - lat) < 1e-15;
    lat = next;
    if (done) break;
  }
  // The loop computed h from the latitude before its last update, so h is evaluated once more.
  double s = std::sin(lat), c = std::cos(lat);
  h = p * c + z * s - a * std::sqrt(1.0 - e2 * s * s);
  lat_ = lat;
  alt_ = h;
}

// The columns are the north, east and down unit vectors in geocentric axes. At latitude 0 and
// longitude 0 they are (0,0,1), (0,1,0) and (-1,0,0). The transpose gives the reverse rotation.
DtDcm DtGeodeticCoord::nedToGeocentric() const {
  double sl = std::sin(lat_), cl = std::cos(lat_);
  double so = std::sin(lon_), co = std::cos(lon_);
  DtDcm m;
  // north
  m(0, 0) = -sl * co; m(1, 0) = -sl * so; m(2, 0) = cl;
  // east
  m(0, 1) = -so;      m(1, 1) = co;       m(2, 1) = 0.0;
  // down
  m(0, 2) = -cl * co; m(1, 2) = -cl * so; m(2, 2) = -sl;
  return m;
}
