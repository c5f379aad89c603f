// Decoding a draw object's PDU back from its bytes, as a viewer receives it.
#pragma once
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <vistrelControl.h>

// Readable failures (found by argument lookup in the global namespace).
inline std::ostream& operator<<(std::ostream& os, const DtVector64& v) { return os << v.string().c_str(); }
inline std::ostream& operator<<(std::ostream& os, const DtTaitBryan& r) { return os << r.string().c_str(); }

namespace shapes {

typedef std::vector<unsigned char> Bytes;

inline Bytes bytesOf(DtVdcObject& o) {
  const DtVistrelDrawControlPdu* p = o.pdu();
  return Bytes(p->packet(), p->packet() + p->length());
}

// A received copy of the object's PDU, built from an exact-size heap buffer.
template <class P>
std::unique_ptr<P> decode(DtVdcObject& o) {
  const DtVistrelDrawControlPdu* p = o.pdu();
  const int n = p->length();
  unsigned char* buf = new unsigned char[n];
  std::memcpy(buf, p->packet(), static_cast<size_t>(n));
  DtBufferPlaceHolder holder(buf, n);
  std::unique_ptr<P> r(new P(reinterpret_cast<const DtNetViewControlPdu*>(buf), &holder, nullptr));
  delete[] buf;
  return r;
}

// What a PDU's 32-bit float fields give back for v. Through a volatile: GCC 12
// at -O2 has been seen to drop the narrowing when it vectorises a pair of them.
inline double f32(double v) {
  volatile float f = static_cast<float>(v);
  return f;
}
inline DtVector64 f32(const DtVector64& v) { return DtVector64(f32(v.x()), f32(v.y()), f32(v.z())); }
inline DtTaitBryan f32(const DtTaitBryan& r) { return DtTaitBryan(f32(r.psi()), f32(r.theta()), f32(r.phi())); }

inline Bytes rgba(const unsigned char* c) { return c ? Bytes(c, c + 4) : Bytes(); }
inline Bytes rgba(const DtVdcColor& c) {
  unsigned char b[4];
  DtVdcColorBytes(c, b);
  return Bytes(b, b + 4);
}

}  // namespace shapes
