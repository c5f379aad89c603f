// Float-to-integer conversions used where draw objects put a double into a
// narrow wire field. A plain cast of NaN or of a value outside the target's
// range is undefined in C++; these give the lowest value of the target type
// instead (what x86 itself yields), so the low bits a field keeps are 0.
#pragma once
#include <climits>
#include <cstdint>

// Truncated toward zero to a signed 64-bit integer.
inline std::int64_t DtVdcTruncToInt64(double v) {
  if (v >= -9223372036854775808.0 && v < 9223372036854775808.0) return static_cast<std::int64_t>(v);
  return INT64_MIN;
}

// Truncated toward zero to an int.
inline int DtVdcTruncToInt(double v) {
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int>(v);
  return INT_MIN;
}

// The low 32 bits of v truncated through a signed 64-bit integer.
inline unsigned int DtVdcTruncToU32(double v) {
  return static_cast<unsigned int>(static_cast<std::uint64_t>(DtVdcTruncToInt64(v)));
}

// The low 8 bits of v truncated to an int (300.0 gives 44, -1.0 gives 255).
inline unsigned char DtVdcTruncToU8(double v) {
  return static_cast<unsigned char>(static_cast<unsigned int>(DtVdcTruncToInt(v)));
}
