// Network-order field types: every multi-byte value is big-endian on the wire.
#pragma once
#include <cstdint>
#include <cstring>

// 1 when the host must swap bytes to reach network order.
int DtNetworkByteOrdering();

// Shifts, not host memory order, place the high byte first, so 0x1234 is held as 12 34 on any
// host. Byte storage also leaves no alignment need or padding in structs such as DtNetPduHeader.
class DtNetU16 {
public:
  DtNetU16() { b_[0] = b_[1] = 0; }
  DtNetU16(unsigned short const& v) { *this = v; }
  DtNetU16& operator=(unsigned short const& v) {
    b_[0] = static_cast<unsigned char>(v >> 8);
    b_[1] = static_cast<unsigned char>(v & 0xff);
    return *this;
  }
  operator unsigned short() const {
    return static_cast<unsigned short>((b_[0] << 8) | b_[1]);
  }
private:
  unsigned char b_[2];
};

class DtNetU32 {
public:
  // Both halves zero themselves, which DtBaseMsg::netField relies on to return zero for a field
  // beyond the bytes held.
  DtNetU32() {}
  DtNetU32(unsigned int const& v) { *this = v; }
  DtNetU32& operator=(unsigned int const& v) {
    hi_ = static_cast<unsigned short>(v >> 16);
    lo_ = static_cast<unsigned short>(v & 0xffff);
    return *this;
  }
  operator unsigned int() const {
    // The high half is widened to unsigned before the shift, since a promoted int could overflow
    // into its sign bit.
    return (static_cast<unsigned int>(static_cast<unsigned short>(hi_)) << 16) |
           static_cast<unsigned short>(lo_);
  }
private:
  DtNetU16 hi_, lo_;
};

class DtNetInt32 {
public:
  DtNetInt32() {}
  DtNetInt32(int const& v) { *this = v; }
  DtNetInt32& operator=(int const& v) {
    // Conversion to unsigned wraps modulo 2^32, so -2 is stored as FF FF FF FE.
    u_ = static_cast<unsigned int>(v);
    return *this;
  }
  operator int() const { return static_cast<int>(static_cast<unsigned int>(u_)); }
private:
  DtNetU32 u_;
};

class DtNetFloat32 {
public:
  DtNetFloat32() {}
  DtNetFloat32(float const& v) { *this = v; }
  DtNetFloat32& operator=(float const& v) {
    unsigned int bits;
    // Copies the bit pattern rather than converting the value: 1.0f becomes 3F 80 00 00.
    std::memcpy(&bits, &v, 4);
    u_ = bits;
    return *this;
  }
  operator float() const {
    unsigned int bits = u_;
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
private:
  DtNetU32 u_;
};

class DtNetFloat64 {
public:
  DtNetFloat64() {}
  DtNetFloat64(double const& v) { *this = v; }
  DtNetFloat64& operator=(double const& v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    hi_ = static_cast<unsigned int>(bits >> 32);
    lo_ = static_cast<unsigned int>(bits & 0xffffffffu);
    return *this;
  }
  operator double() const {
    // Widening to 64 bits must come first, because shifting a 32-bit value by 32 is undefined.
    std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<unsigned int>(hi_)) << 32) |
                         static_cast<unsigned int>(lo_);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
private:
  DtNetU32 hi_, lo_;
};

// netField and setNetField copy sizeof(N) bytes, so padding here would shift wire offsets.
static_assert(sizeof(DtNetU16) == 2 && sizeof(DtNetU32) == 4 && sizeof(DtNetInt32) == 4 &&
                  sizeof(DtNetFloat32) == 4 && sizeof(DtNetFloat64) == 8,
              "network fields are packed");
