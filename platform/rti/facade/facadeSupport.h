// Helpers the four API facades share: text conversion between the wide
// strings of the IEEE 1516 APIs and the UTF-8 the core speaks, and
// big-endian encoding of numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace qvrti {
namespace facade {

inline std::string toUtf8(const std::wstring& w) {
  std::string out;
  out.reserve(w.size());
  for (wchar_t wc : w) {
    std::uint32_t c = static_cast<std::uint32_t>(wc);
    if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) c = 0xfffd;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

// Malformed sequences become U+FFFD, one per offending byte.
inline std::wstring fromUtf8(const std::string& s) {
  std::wstring out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    std::uint32_t c;
    int extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if ((b & 0xe0) == 0xc0) {
      c = b & 0x1f;
      extra = 1;
    } else if ((b & 0xf0) == 0xe0) {
      c = b & 0x0f;
      extra = 2;
    } else if ((b & 0xf8) == 0xf0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out += static_cast<wchar_t>(0xfffd);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    }
    if (!ok) {
      out += static_cast<wchar_t>(0xfffd);
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += extra + 1;
  }
  return out;
}

inline void putU64(unsigned char* p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<unsigned char>(v & 0xff);
    v >>= 8;
  }
}

inline std::uint64_t getU64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

inline std::uint64_t doubleBits(double d) {
  std::uint64_t v;
  std::memcpy(&v, &d, sizeof v);
  return v;
}

inline double bitsDouble(std::uint64_t v) {
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

// A floating-point time's epsilon: the smallest step that changes a time.
// Adding it moves a time to the next representable value, whatever its
// magnitude, so T + epsilon > T always holds.
constexpr double kTimeEpsilon = std::numeric_limits<double>::denorm_min();

inline double addTime(double a, double b) {
  if (b == kTimeEpsilon) return std::nextafter(a, std::numeric_limits<double>::infinity());
  if (b == -kTimeEpsilon) return std::nextafter(a, -std::numeric_limits<double>::infinity());
  return a + b;
}

inline double subtractTime(double a, double b) { return addTime(a, -b); }

}  // namespace facade
}  // namespace qvrti
