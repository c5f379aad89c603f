/*
 * Prints, compares, normalises and measures two-component double vectors, partly as methods and
 * partly as free functions. The methods work on the stored pair v_, with normalize() changing it
 * in place, while the DtVec functions that take an out argument return nothing and write their
 * result there. The normalising code tests the squared length first and takes the root only when
 * it has to divide.
 */
#include <cmath>
#include <sstream>
#include <vistrelControl/vdcVector2D.h>

const DtVdcVector2D vec_zero(0.0, 0.0);
const DtVdcVector2D vec_i(1.0, 0.0);
const DtVdcVector2D vec_j(0.0, 1.0);
const DtVdcVector2D vec_identity(1.0, 1.0);

void DtVdcVector2D::printDataToStream(std::ostream& os) const {
  os << "[ x= " << v_[0] << " y= " << v_[1] << " ]";
}

DtString DtVdcVector2D::string() const {
  std::ostringstream os;
  os << "{" << v_[0] << ", " << v_[1] << "}";
  return DtString(os.str());
}

const DtVdcVector2D& DtVdcVector2D::zero() { return vec_zero; }
const DtVdcVector2D& DtVdcVector2D::i() { return vec_i; }
const DtVdcVector2D& DtVdcVector2D::j() { return vec_j; }
const DtVdcVector2D& DtVdcVector2D::ones() { return vec_identity; }

bool DtVdcVector2D::isNormalized() const { return DtAbs(v_[0] * v_[0] + v_[1] * v_[1] - 1.0) <= 1e-6; }

void DtVdcVector2D::normalize() {
  const double m = magnitudeSquared();
  if (m == 0.0 || m == 1.0) return;
  const double len = std::sqrt(m);
  v_[0] /= len;
  v_[1] /= len;
}

bool DtVdcVector2D::approxEq(const DtVdcVector2D& other, const double& tolerance) const {
  return DtAbs(v_[0] - other.v_[0]) <= tolerance && DtAbs(v_[1] - other.v_[1]) <= tolerance;
}

// Tests each component rather than the length: with tolerance 0.1, (0.1, 0.1) passes although its
// length is about 0.141.
bool DtVdcVector2D::magnitudeIsZero(double tolerance) const {
  return DtAbs(v_[0]) <= tolerance && DtAbs(v_[1]) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, const DtVdcVector2D& v) {
  v.printDataToStream(os);
  return os;
}

DtVdcVector2D operator-(const DtVdcVector2D& a, const DtVdcVector2D& b) {
  return DtVdcVector2D(a.x() - b.x(), a.y() - b.y());
}

DtVdcVector2D operator+(const DtVdcVector2D& a, const DtVdcVector2D& b) {
  return DtVdcVector2D(a.x() + b.x(), a.y() + b.y());
}

void DtVecNeg(const DtVdcVector2D& v, DtVdcVector2D& out) {
  out[0] = -v.x();
  out[1] = -v.y();
}

void DtVecNormalize(const DtVdcVector2D& v, DtVdcVector2D& out) {
  const double m = v.x() * v.x() + v.y() * v.y();
  // The limit is on the squared length, so vectors shorter than about 3.2e-5 count as zero. out
  // then keeps what it held before, so a caller should give it a value first.
  if (DtAbs(m) <= 1e-9) return;
  if (DtAbs(m - 1.0) <= 1e-9) {
    out[0] = v.x();
    out[1] = v.y();
    return;
  }
  // For (3, 4), m is 25 and len is 5, giving (0.6, 0.8).
  const double len = std::sqrt(m);
  out[0] = v.x() / len;
  out[1] = v.y() / len;
}

void DtVecScale(const DtVdcVector2D& v, double s, DtVdcVector2D& out) {
  out[0] = v.x() * s;
  out[1] = v.y() * s;
}

void DtVecSub(const DtVdcVector2D& a, const DtVdcVector2D& b, DtVdcVector2D& out) {
  out[0] = a.x() - b.x();
  out[1] = a.y() - b.y();
}

double DtVecCosProd(const DtVdcVector2D& a, const DtVdcVector2D& b) {
  return a.dotProduct(b) / (std::sqrt(a.x() * a.x() + a.y() * a.y()) * std::sqrt(b.x() * b.x() + b.y() * b.y()));
}

// The larger absolute component: (3, -4) gives 4.
double DtVecInfNorm(const DtVdcVector2D& v) { return DtMax(DtAbs(v.x()), DtAbs(v.y())); }

double DtDistance(const DtVdcVector2D& a, const DtVdcVector2D& b) {
  const DtVdcVector2D d = a - b;
  return std::sqrt(d.dotProduct(d));
}

double DtDistSqr(const DtVdcVector2D& a, const DtVdcVector2D& b) {
  return DtSquare(a.x() - b.x()) + DtSquare(a.y() - b.y());
}

double DtRad2Deg(double radians) { return radians / 3.141592653589793 * 180.0; }
