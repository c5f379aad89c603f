// A screen-space pair of doubles (positions, sizes, offsets and scales of the
// 2D shapes) and the free vector functions that go with it.
#pragma once
#include <ostream>
#include <qv/dtString.h>
#include <qv/vector.h>

enum DtVdcVector2DOffset { DtVdcX = 0, DtVdcY = 1 };

class DtVdcVector2D {
public:
  DtVdcVector2D() : v_{0.0, 0.0} {}
  DtVdcVector2D(const double& x, const double& y) : v_{x, y} {}
  DtVdcVector2D(const DtVdcVector2D& o) : v_{o.v_[0], o.v_[1]} {}
  DtVdcVector2D& operator=(const DtVdcVector2D& o) {
    if (this != &o) {
      v_[0] = o.v_[0];
      v_[1] = o.v_[1];
    }
    return *this;
  }
  ~DtVdcVector2D() {}

  double x() const { return v_[0]; }
  double y() const { return v_[1]; }

  // Indexes other than 0 and 1 are the caller's error: nothing checks them.
  double operator[](DtVdcVector2DOffset i) const { return v_[i]; }
  double& operator[](DtVdcVector2DOffset i) { return v_[i]; }
  double operator[](int i) const { return v_[i]; }
  double& operator[](int i) { return v_[i]; }

  // x, with y following it.
  operator double*() { return v_; }
  operator double const*() const { return v_; }

  // "[ x= <x> y= <y> ]" in the stream's number format, no line end.
  void printDataToStream(std::ostream& os) const;
  // "{x, y}" in the default number format.
  DtString string() const;

  static const DtVdcVector2D& zero();
  static const DtVdcVector2D& i();
  static const DtVdcVector2D& j();
  static const DtVdcVector2D& ones();

  double magnitudeSquared() const { return v_[0] * v_[0] + v_[1] * v_[1]; }
  bool isNormalized() const;
  // Leaves a vector of length exactly 0 or 1 as it is.
  void normalize();
  double dotProduct(const DtVdcVector2D& o) const { return v_[0] * o.v_[0] + v_[1] * o.v_[1]; }
  bool approxEq(const DtVdcVector2D& other, const double& tolerance) const;
  bool magnitudeIsZero() const { return v_[0] == 0.0 && v_[1] == 0.0; }
  bool magnitudeIsZero(double tolerance) const;

  DtVdcVector2D& operator-=(const DtVdcVector2D& o) {
    v_[0] -= o.v_[0];
    v_[1] -= o.v_[1];
    return *this;
  }
  DtVdcVector2D& operator+=(const DtVdcVector2D& o) {
    v_[0] += o.v_[0];
    v_[1] += o.v_[1];
    return *this;
  }

  // (x, y, 0).
  DtVector64 vector3D() const { return DtVector64(v_[0], v_[1], 0.0); }

private:
  double v_[2];  // x, y
};

extern const DtVdcVector2D vec_zero;
extern const DtVdcVector2D vec_i;
extern const DtVdcVector2D vec_j;
extern const DtVdcVector2D vec_identity;

std::ostream& operator<<(std::ostream& os, const DtVdcVector2D& v);

DtVdcVector2D operator-(const DtVdcVector2D& a, const DtVdcVector2D& b);
DtVdcVector2D operator+(const DtVdcVector2D& a, const DtVdcVector2D& b);

template <class T>
inline T DtSquare(const T& v) { return v * v; }
template <class T>
inline T DtAbs(T v) { return v >= 0 ? v : -v; }
template <class T>
inline T DtMax(T a, T b) { return a > b ? a : b; }

void DtVecNeg(const DtVdcVector2D& v, DtVdcVector2D& out);
// Leaves out untouched for a (nearly) zero vector.
void DtVecNormalize(const DtVdcVector2D& v, DtVdcVector2D& out);
void DtVecScale(const DtVdcVector2D& v, double s, DtVdcVector2D& out);
void DtVecSub(const DtVdcVector2D& a, const DtVdcVector2D& b, DtVdcVector2D& out);
// Not finite when either vector has length 0.
double DtVecCosProd(const DtVdcVector2D& a, const DtVdcVector2D& b);
double DtVecInfNorm(const DtVdcVector2D& v);
double DtDistance(const DtVdcVector2D& a, const DtVdcVector2D& b);
double DtDistSqr(const DtVdcVector2D& a, const DtVdcVector2D& b);

double DtRad2Deg(double radians);
