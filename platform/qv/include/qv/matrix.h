// Direction cosine matrices, Euler angle conversion and the vector helpers
// the simulations use. Angles are radians.
#pragma once
#include <cmath>
#include <qv/vector.h>

// A 3x3 rotation matrix, row-major: m[row][column].
class DtDcm {
public:
  DtDcm() { setIdentity(); }
  double operator()(int row, int col) const { return m_[row][col]; }
  double& operator()(int row, int col) { return m_[row][col]; }
  const double* operator[](int row) const { return m_[row]; }
  double* operator[](int row) { return m_[row]; }
  void setIdentity() {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m_[r][c] = r == c ? 1.0 : 0.0;
  }
  DtDcm transpose() const {
    DtDcm t;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t.m_[r][c] = m_[c][r];
    return t;
  }
  DtDcm operator*(const DtDcm& o) const {
    DtDcm p;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) p.m_[r][c] = m_[r][0] * o.m_[0][c] + m_[r][1] * o.m_[1][c] + m_[r][2] * o.m_[2][c];
    return p;
  }
  double trace() const { return m_[0][0] + m_[1][1] + m_[2][2]; }

private:
  double m_[3][3];
};

// Body-to-reference matrix of heading psi (about z), then pitch theta (about
// the new y), then roll phi (about the new x): Rz(psi) * Ry(theta) * Rx(phi).
DtDcm DtEuler_to_BodyToRef(const DtTaitBryan& euler);
void DtEuler_to_BodyToRef(const DtTaitBryan& euler, DtDcm& out);
// The inverse: the Euler angles of a body-to-reference matrix; psi and phi in
// (-pi, pi], theta in [-pi/2, pi/2].
DtTaitBryan DtBodyToRef_to_Euler(const DtDcm& m);

// out = m * v
template <class T>
void DtDcmVecMul(const DtDcm& m, const DtVectorT<T>& v, DtVectorT<T>& out) {
  double x = v.x(), y = v.y(), z = v.z();
  out.setValue(static_cast<T>(m(0, 0) * x + m(0, 1) * y + m(0, 2) * z),
               static_cast<T>(m(1, 0) * x + m(1, 1) * y + m(1, 2) * z),
               static_cast<T>(m(2, 0) * x + m(2, 1) * y + m(2, 2) * z));
}
template <class T>
void DtVecAdd(const DtVectorT<T>& a, const DtVectorT<T>& b, DtVectorT<T>& out) { out = a + b; }
template <class T>
void DtVecSub(const DtVectorT<T>& a, const DtVectorT<T>& b, DtVectorT<T>& out) { out = a - b; }
template <class T>
void DtVecScale(const DtVectorT<T>& v, double s, DtVectorT<T>& out) {
  out.setValue(static_cast<T>(v.x() * s), static_cast<T>(v.y() * s), static_cast<T>(v.z() * s));
}
template <class T>
double DtDistSqr(const DtVectorT<T>& a, const DtVectorT<T>& b) {
  double dx = double(a.x()) - b.x(), dy = double(a.y()) - b.y(), dz = double(a.z()) - b.z();
  return dx * dx + dy * dy + dz * dz;
}
template <class T>
double DtDistance(const DtVectorT<T>& a, const DtVectorT<T>& b) { return std::sqrt(DtDistSqr(a, b)); }

// x reduced to [0, period).
double DtModPerZero(double x, double period);

const double DtPi = 3.14159265358979323846;
const double DtDeg2Rad = DtPi / 180.0;
const double DtRadToDegFactor = 180.0 / DtPi;  // DtRad2Deg names the library's function
