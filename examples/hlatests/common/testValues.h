// The wire form of the values of the class "Test", shared by the object and
// the interaction examples: "Number" is a 32-bit signed integer and "Vector"
// three IEEE 754 doubles, all in network byte order.
#pragma once
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <qv/netTypes.h>
#include <qv/vector.h>
#include <sstream>
#include <string>

const int kNumberSize = 4;
const int kVectorSize = 24;

// Copies n bytes, reversed when the host is not in network order.
inline void testCopyNetwork(void* to, const void* from, int n) {
  const unsigned char* f = static_cast<const unsigned char*>(from);
  unsigned char* t = static_cast<unsigned char*>(to);
  for (int i = 0; i < n; ++i) t[i] = DtNetworkByteOrdering() ? f[n - 1 - i] : f[i];
}

inline void testPutNumber(char* out, int number) {
  std::int32_t v = number;
  testCopyNetwork(out, &v, 4);
}

inline int testGetNumber(const char* in) {
  std::int32_t v;
  testCopyNetwork(&v, in, 4);
  return v;
}

inline void testPutVector(char* out, const DtVector64& vec) {
  for (int i = 0; i < 3; ++i) {
    double d = vec[i];
    testCopyNetwork(out + 8 * i, &d, 8);
  }
}

inline DtVector64 testGetVector(const char* in) {
  double d[3];
  for (int i = 0; i < 3; ++i) testCopyNetwork(&d[i], in + 8 * i, 8);
  return DtVector64(d[0], d[1], d[2]);
}

// "{x, y, z}" with six decimals.
inline std::string testVectorText(const DtVector64& v) {
  std::ostringstream os;
  os << std::fixed << std::setprecision(6) << "{" << v.x() << ", " << v.y() << ", " << v.z() << "}";
  return os.str();
}

inline std::string testNumberText(int n) { return std::to_string(n); }
