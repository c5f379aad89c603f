// Reference ellipsoids and geodetic coordinates. Geocentric coordinates are
// earth-centred, earth-fixed metres: x through latitude 0 longitude 0, z
// through the north pole.
#pragma once
#include <qv/matrix.h>
#include <qv/vector.h>

class DtEllipsoid {
public:
  // Semi-major axis in metres and flattening.
  DtEllipsoid(double semiMajorAxis, double flattening);
  double semiMajorAxis() const { return a_; }
  double semiMinorAxis() const { return b_; }
  double flattening() const { return f_; }
  // First eccentricity squared.
  double eccentricitySquared() const { return e2_; }
  // Prime vertical radius of curvature at a latitude.
  double primeVerticalRadius(double latitude) const;

private:
  double a_, f_, b_, e2_;
};

// The WGS-84 ellipsoid.
const DtEllipsoid& DtGlobalEllipsoid();

class DtGeodeticCoord {
public:
  explicit DtGeodeticCoord(const DtEllipsoid& ellipsoid = DtGlobalEllipsoid());
  // Latitude and longitude in radians, altitude in metres above the ellipsoid.
  DtGeodeticCoord(double latitude, double longitude, double altitude,
                  const DtEllipsoid& ellipsoid = DtGlobalEllipsoid());
  DtGeodeticCoord(const DtGeodeticCoord& o) = default;
  DtGeodeticCoord& operator=(const DtGeodeticCoord& o) = default;

  double lat() const { return lat_; }
  double lon() const { return lon_; }
  double alt() const { return alt_; }
  void setLat(double v) { lat_ = v; }
  void setLon(double v) { lon_ = v; }
  void setAlt(double v) { alt_ = v; }
  const DtEllipsoid& ellipsoid() const { return *ellipsoid_; }

  // Sets latitude, longitude and altitude from a geocentric point.
  void setGeocentric(const DtVector64& geocentric);
  void getGeocentric(DtVector64& out) const;
  DtVector64 geocentric() const;

  // Rotation from the north-east-down frame at this point to geocentric axes
  // (columns: north, east, down).
  DtDcm nedToGeocentric() const;

private:
  const DtEllipsoid* ellipsoid_;
  double lat_, lon_, alt_;
};
