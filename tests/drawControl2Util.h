// Byte helpers for the draw PDU layout tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace draw2 {

typedef std::vector<unsigned char> Bytes;

inline Bytes be32(unsigned int v) {
  return Bytes{static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
               static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}
inline Bytes beFloat(float f) {
  unsigned int u;
  std::memcpy(&u, &f, 4);
  return be32(u);
}
inline Bytes beDouble(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, 8);
  Bytes b = be32(static_cast<unsigned int>(u >> 32));
  Bytes lo = be32(static_cast<unsigned int>(u));
  b.insert(b.end(), lo.begin(), lo.end());
  return b;
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

inline Bytes bytesOf(const DtBaseMsg& m) {
  const unsigned char* p = m.netRep();
  return p ? Bytes(p, p + m.length()) : Bytes();
}

// Every byte outside [offset, offset + expected.size()) is as before, and the
// bytes inside are `expected`. An empty `expected` means nothing changed.
inline ::testing::AssertionResult changedExactly(const Bytes& before, const Bytes& after, long offset,
                                                 const Bytes& expected) {
  if (before.size() != after.size())
    return ::testing::AssertionFailure() << "length " << before.size() << " became " << after.size();
  for (size_t i = 0; i < after.size(); ++i) {
    long at = static_cast<long>(i);
    bool inside = !expected.empty() && at >= offset && at < offset + static_cast<long>(expected.size());
    unsigned want = inside ? expected[static_cast<size_t>(at - offset)] : before[i];
    if (after[i] != want)
      return ::testing::AssertionFailure() << "byte " << i << " is " << unsigned(after[i]) << ", expected " << want;
  }
  return ::testing::AssertionSuccess();
}

// A received copy of p's first n bytes, built from an exact-size heap buffer.
template <class P>
P* receive(const DtBaseMsg& p, int n) {
  unsigned char* buf = new unsigned char[n > 0 ? n : 1];
  if (n > 0) std::memcpy(buf, p.netRep(), static_cast<size_t>(n));
  DtBufferPlaceHolder holder(buf, n);
  P* r = new P(reinterpret_cast<const DtNetViewControlPdu*>(buf), &holder, nullptr);
  delete[] buf;
  return r;
}

}  // namespace draw2
