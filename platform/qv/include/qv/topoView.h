// Views that read and write an entity's geocentric state in a local frame.
#pragma once
#include <qv/entityStateRepository.h>
#include <qv/geodesy.h>

// A Cartesian frame: origin (geocentric) and rotation to geocentric axes.
// Setters convert into the repository's geocentric state, getters back.
class DtCartesianView {
public:
  DtCartesianView(DtBaseEntityStateRepository* esr, const DtVector64& origin, const DtDcm& toGeocentric);
  virtual ~DtCartesianView() {}

  void setLocation(const DtVector64& v);
  void setVelocity(const DtVector32& v);
  void setAcceleration(const DtVector32& v);
  void setOrientation(const DtTaitBryan& v);
  // Body rates: the same in every frame.
  void setRotationalVelocity(const DtVector32& v);

  DtVector64 location() const;
  DtVector32 velocity() const;
  DtVector32 acceleration() const;
  DtTaitBryan orientation() const;
  DtVector32 rotationalVelocity() const;

  DtBaseEntityStateRepository* stateRep() const { return esr_; }
  const DtVector64& origin() const { return origin_; }
  const DtDcm& toGeocentric() const { return toGeo_; }

protected:
  void setFrame(const DtVector64& origin, const DtDcm& toGeocentric);

private:
  DtBaseEntityStateRepository* esr_;
  DtVector64 origin_;
  DtDcm toGeo_, fromGeo_;
};

// The topographic frame at a latitude and longitude (radians) on the global
// ellipsoid: origin on the ellipsoid surface, x north, y east, z down.
class DtTopoView : public DtCartesianView {
public:
  DtTopoView(DtBaseEntityStateRepository* esr, double latitude, double longitude);
  double latitude() const { return lat_; }
  double longitude() const { return lon_; }

private:
  double lat_, lon_;
};
