/*
 * Converts between psi, theta, phi angles in radians and the body-to-reference rotation matrix,
 * and wraps a value into one period. The two conversions undo each other except near theta = ±90
 * degrees, where phi comes back as 0.
 */
#include <cmath>
#include <qv/matrix.h>

void DtEuler_to_BodyToRef(const DtTaitBryan& e, DtDcm& m) {
  double cp = std::cos(e.psi()), sp = std::sin(e.psi());
  double ct = std::cos(e.theta()), st = std::sin(e.theta());
  double cf = std::cos(e.phi()), sf = std::sin(e.phi());
  m(0, 0) = ct * cp;
  m(0, 1) = sf * st * cp - cf * sp;
  m(0, 2) = cf * st * cp + sf * sp;
  m(1, 0) = ct * sp;
  m(1, 1) = sf * st * sp + cf * cp;
  m(1, 2) = cf * st * sp - sf * cp;
  m(2, 0) = -st;
  m(2, 1) = sf * ct;
  m(2, 2) = cf * ct;
}

DtDcm DtEuler_to_BodyToRef(const DtTaitBryan& e) {
  DtDcm m;
  DtEuler_to_BodyToRef(e, m);
  return m;
}

DtTaitBryan DtBodyToRef_to_Euler(const DtDcm& m) {
  double s = -m(2, 0);
  // Rounding can push the element slightly past 1, for which asin would give NaN.
  if (s > 1.0) s = 1.0;
  if (s < -1.0) s = -1.0;
  double theta = std::asin(s);
  double psi, phi;
  if (std::fabs(s) > 1.0 - 1e-12) {
    // Gimbal lock: only psi - phi (or psi + phi) is known; put it all in psi.
    phi = 0.0;
    psi = std::atan2(-m(0, 1), m(1, 1));
  } else {
    psi = std::atan2(m(1, 0), m(0, 0));
    phi = std::atan2(m(2, 1), m(2, 2));
  }
  return DtTaitBryan(psi, theta, phi);
}

double DtModPerZero(double x, double period) {
  if (period == 0.0) return x;
  double r = std::fmod(x, period);
  // fmod keeps the sign of x: -30 with period 360 gives -30, then 330.
  if (r < 0.0) r += period;
  if (r >= period) r = 0.0;  // -tiny + period rounds up to period
  return r;
}
