// Three-component vectors and Tait-Bryan orientations.
#pragma once
#include <cmath>
#include <qv/dtString.h>

// The values index the component array of DtVectorT directly, so they must stay 0, 1 and 2.
enum DtVectorOffset { DtX = 0, DtY = 1, DtZ = 2 };

DtString DtVectorText(double x, double y, double z);

// Holds the arithmetic shared by the double and float vectors below. Operations work component by
// component on an array of three and return the template type, which the derived classes convert
// back.
template <class T>
class DtVectorT {
public:
  DtVectorT() : v_{0, 0, 0} {}
  DtVectorT(T x, T y, T z) : v_{x, y, z} {}
  DtVectorT(const DtVectorT& o) = default;
  DtVectorT& operator=(const DtVectorT& o) = default;

  // The index is not checked, here or in the other three subscript operators: it must be 0, 1 or
  // 2.
  T operator[](int i) const { return v_[i]; }
  T& operator[](int i) { return v_[i]; }
  T operator[](DtVectorOffset i) const { return v_[i]; }
  T& operator[](DtVectorOffset i) { return v_[i]; }
  T x() const { return v_[0]; }
  T y() const { return v_[1]; }
  T z() const { return v_[2]; }
  void setX(T v) { v_[0] = v; }
  void setY(T v) { v_[1] = v; }
  void setZ(T v) { v_[2] = v; }
  void setValue(T x, T y, T z) { v_[0] = x; v_[1] = y; v_[2] = z; }

  DtVectorT operator+(const DtVectorT& o) const { return DtVectorT(v_[0] + o.v_[0], v_[1] + o.v_[1], v_[2] + o.v_[2]); }
  DtVectorT operator-(const DtVectorT& o) const { return DtVectorT(v_[0] - o.v_[0], v_[1] - o.v_[1], v_[2] - o.v_[2]); }
  DtVectorT operator-() const { return DtVectorT(-v_[0], -v_[1], -v_[2]); }
  DtVectorT operator*(T s) const { return DtVectorT(v_[0] * s, v_[1] * s, v_[2] * s); }
  // The divisor is not checked; a floating-point zero gives infinite or NaN components.
  DtVectorT operator/(T s) const { return DtVectorT(v_[0] / s, v_[1] / s, v_[2] / s); }
  DtVectorT& operator+=(const DtVectorT& o) { for (int i = 0; i < 3; ++i) v_[i] += o.v_[i]; return *this; }
  DtVectorT& operator-=(const DtVectorT& o) { for (int i = 0; i < 3; ++i) v_[i] -= o.v_[i]; return *this; }
  DtVectorT& operator*=(T s) { for (int i = 0; i < 3; ++i) v_[i] *= s; return *this; }
  // Exact comparison without tolerance: results of different computations may differ in the last
  // bit, and a vector with a NaN component is unequal even to itself.
  bool operator==(const DtVectorT& o) const { return v_[0] == o.v_[0] && v_[1] == o.v_[1] && v_[2] == o.v_[2]; }
  bool operator!=(const DtVectorT& o) const { return !(*this == o); }
  T dot(const DtVectorT& o) const { return v_[0] * o.v_[0] + v_[1] * o.v_[1] + v_[2] * o.v_[2]; }
  // Operand order matters, since swapping the operands flips the sign: (1,0,0) cross (0,1,0) gives
  // (0,0,1).
  DtVectorT cross(const DtVectorT& o) const {
    return DtVectorT(v_[1] * o.v_[2] - v_[2] * o.v_[1], v_[2] * o.v_[0] - v_[0] * o.v_[2],
                     v_[0] * o.v_[1] - v_[1] * o.v_[0]);
  }
  // For (3,4,0) the dot product is 25 and the result 5. The squares are formed in T, so very large
  // float components can overflow to infinity.
  T magnitude() const { return std::sqrt(dot(*this)); }
  T magnitudeSquared() const { return dot(*this); }

  DtString string() const { return DtVectorText(v_[0], v_[1], v_[2]); }

private:
  T v_[3];
};

// T is deduced from both operands and must agree: 2.0 * v works for a double vector, while an int
// or float factor there does not compile.
template <class T>
DtVectorT<T> operator*(T s, const DtVectorT<T>& v) { return v * s; }

class DtVector64 : public DtVectorT<double> {
public:
  DtVector64() {}
  DtVector64(double x, double y, double z) : DtVectorT<double>(x, y, z) {}
  // Implicit on purpose of use: a + b yields the base template type, and this conversion lets it
  // be passed or stored as a DtVector64.
  DtVector64(const DtVectorT<double>& o) : DtVectorT<double>(o) {}
  DtVector64& operator=(const DtVectorT<double>& o) { DtVectorT<double>::operator=(o); return *this; }
  // The null vector.
  static const DtVector64& zero() {
    // Built on the first call, so it can be used while other static objects are being initialized.
    // Callers share this one object.
    static const DtVector64 z;
    return z;
  }
};

class DtVector32 : public DtVectorT<float> {
public:
  DtVector32() {}
  DtVector32(float x, float y, float z) : DtVectorT<float>(x, y, z) {}
  // Accepts float vectors only; a double vector has no conversion to this type, so narrowing has
  // to be written out per component.
  DtVector32(const DtVectorT<float>& o) : DtVectorT<float>(o) {}
  DtVector32& operator=(const DtVectorT<float>& o) { DtVectorT<float>::operator=(o); return *this; }
  // The null vector.
  static const DtVector32& zero() {
    static const DtVector32 z;
    return z;
  }
};

typedef DtVector64 DtVector;

// Heading, pitch and roll (psi, theta, phi), radians.
class DtTaitBryan {
public:
  DtTaitBryan() : psi_(0), theta_(0), phi_(0) {}
  DtTaitBryan(double psi, double theta, double phi) : psi_(psi), theta_(theta), phi_(phi) {}
  double psi() const { return psi_; }
  double theta() const { return theta_; }
  double phi() const { return phi_; }
  void setPsi(double v) { psi_ = v; }
  void setTheta(double v) { theta_ = v; }
  void setPhi(double v) { phi_ = v; }
  // Angles are compared as stored, without wrapping: headings of 0 and of a full turn are unequal.
  bool operator==(const DtTaitBryan& o) const { return psi_ == o.psi_ && theta_ == o.theta_ && phi_ == o.phi_; }
  bool operator!=(const DtTaitBryan& o) const { return !(*this == o); }
  DtString string() const { return DtVectorText(psi_, theta_, phi_); }

private:
  double psi_, theta_, phi_;
};
