/*
 * Lets a caller read and write an entity's state in a local Cartesian frame while the repository
 * stores it in geocentric terms. Setters rotate by toGeo_ on the way in and getters by fromGeo_ on
 * the way out; only locations are also shifted by the origin. Without a repository, setters do
 * nothing and getters return default values.
 */
#include <qv/topoView.h>

DtCartesianView::DtCartesianView(DtBaseEntityStateRepository* esr, const DtVector64& origin, const DtDcm& toGeo)
    : esr_(esr) {
  setFrame(origin, toGeo);
}

void DtCartesianView::setFrame(const DtVector64& origin, const DtDcm& toGeo) {
  origin_ = origin;
  toGeo_ = toGeo;
  // The transpose of a rotation matrix is its inverse, so toGeo must be a pure rotation.
  fromGeo_ = toGeo.transpose();
}

void DtCartesianView::setLocation(const DtVector64& v) {
  if (!esr_) return;
  DtVector64 g;
  DtDcmVecMul(toGeo_, v, g);
  esr_->setLocation(g + origin_);
}

void DtCartesianView::setVelocity(const DtVector32& v) {
  if (!esr_) return;
  DtVector32 g;
  DtDcmVecMul(toGeo_, v, g);
  esr_->setVelocity(g);
}

void DtCartesianView::setAcceleration(const DtVector32& v) {
  if (!esr_) return;
  DtVector32 g;
  DtDcmVecMul(toGeo_, v, g);
  esr_->setAcceleration(g);
}

void DtCartesianView::setOrientation(const DtTaitBryan& v) {
  if (!esr_) return;
  // Angles cannot be rotated like a vector, so they go through a matrix: body to local, then local
  // to geocentric.
  esr_->setOrientation(DtBodyToRef_to_Euler(toGeo_ * DtEuler_to_BodyToRef(v)));
}

void DtCartesianView::setRotationalVelocity(const DtVector32& v) {
  // Passed on without any rotation, as the getter does too.
  if (esr_) esr_->setRotationalVelocity(v);
}

DtVector64 DtCartesianView::location() const {
  DtVector64 l;
  if (esr_) DtDcmVecMul(fromGeo_, DtVector64(esr_->location() - origin_), l);
  return l;
}

DtVector32 DtCartesianView::velocity() const {
  DtVector32 v;
  if (esr_) DtDcmVecMul(fromGeo_, esr_->velocity(), v);
  return v;
}

DtVector32 DtCartesianView::acceleration() const {
  DtVector32 v;
  if (esr_) DtDcmVecMul(fromGeo_, esr_->acceleration(), v);
  return v;
}

DtTaitBryan DtCartesianView::orientation() const {
  if (!esr_) return DtTaitBryan();
  return DtBodyToRef_to_Euler(fromGeo_ * DtEuler_to_BodyToRef(esr_->orientation()));
}

DtVector32 DtCartesianView::rotationalVelocity() const { return esr_ ? esr_->rotationalVelocity() : DtVector32(); }

namespace {
DtGeodeticCoord surfacePoint(double lat, double lon) { return DtGeodeticCoord(lat, lon, 0.0, DtGlobalEllipsoid()); }
}  // namespace

// The origin lies at height 0 on the global ellipsoid, with north, east and down as axes.
DtTopoView::DtTopoView(DtBaseEntityStateRepository* esr, double lat, double lon)
    : DtCartesianView(esr, surfacePoint(lat, lon).geocentric(), surfacePoint(lat, lon).nedToGeocentric()),
      lat_(lat), lon_(lon) {}
