// RPR FOM 2.0 encodings of the values the toolkit maps: big-endian fields
// with the padding of the HLA encoding rules. Every decoder checks the
// length it is given before it reads, and leaves its result untouched when
// the bytes are too short or malformed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <qv/articulatedPart.h>
#include <qv/dtString.h>
#include <qv/entityIdentifier.h>
#include <qv/entityType.h>
#include <qv/vector.h>
#include <string>

namespace DtRpr {

class Writer {
public:
  void u8(unsigned v) { bytes_.push_back(static_cast<char>(v & 0xffu)); }
  void u16(unsigned v) { u8(v >> 8); u8(v); }
  void u32(std::uint32_t v) { u16(v >> 16); u16(v & 0xffffu); }
  void u64(std::uint64_t v) { u32(static_cast<std::uint32_t>(v >> 32)); u32(static_cast<std::uint32_t>(v)); }
  void f32(float v);
  void f64(double v);
  // Zero bytes up to a multiple of align from the start.
  void pad(size_t align) { while (bytes_.size() % align) u8(0); }
  // HLAASCIIstring: 32-bit count, then the characters.
  void str(const DtString& s);
  // RTIobjectId: the characters, then a zero byte.
  void objectId(const DtString& s);
  void bytes(const std::string& b) { bytes_ += b; }
  const std::string& result() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

private:
  std::string bytes_;
};

// Reads within [data, data + size); a read past the end fails the reader
// (ok() false) and yields zeros from then on.
class Reader {
public:
  Reader(const void* data, size_t size) : p_(static_cast<const unsigned char*>(data)), n_(data ? size : 0) {}
  unsigned u8();
  unsigned u16();
  std::uint32_t u32();
  std::uint64_t u64();
  float f32();
  double f64();
  void pad(size_t align);
  DtString str();
  // RTIobjectId: characters up to a zero byte, which must be there.
  DtString objectId();
  void skip(size_t n) { need(n) ? (void)(pos_ += n) : (void)0; }
  bool ok() const { return ok_; }
  size_t remaining() const { return ok_ ? n_ - pos_ : 0; }
  size_t position() const { return pos_; }

private:
  bool need(size_t n) {
    if (!ok_ || n > n_ - pos_) {
      ok_ = false;
      return false;
    }
    return true;
  }
  const unsigned char* p_;
  size_t n_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// The dead-reckoned state of an entity (SpatialVariantStruct); which
// fields travel depends on the algorithm, and an algorithm without an
// alternative (0, Other, or one the enumeration lacks) carries nothing but
// itself.
struct Spatial {
  int algorithm = 2;
  DtVector64 location;
  bool frozen = false;
  DtTaitBryan orientation;
  DtVector32 velocity, acceleration, angularVelocity;
};

struct Marking {
  int charSet = 1;
  DtString text;  // at most 11 characters travel
};

struct EventIdentifier {
  int count = 0;
  DtString issuer;
};

// One element of ArticulatedParameterStructLengthlessArray: an articulated
// part's parameter (ArticulatedPartsStruct: class, type metric, value) or a
// store at a station (AttachedPartsStruct). 20 bytes each: change (8 bits),
// padding (8), part attached to (16), parameter type (32), the alternative.
struct PartRecord {
  bool attached = false;
  int change = 0;
  int attachedTo = 0;
  std::uint32_t parameterType = 0;  // class + metric (metric below 32), or the station
  float value = 0.0f;              // articulated
  DtEntityType storeType;          // attached
  bool detached = false;           // attached
};
bool operator==(const PartRecord& a, const PartRecord& b);

std::string encodeEntityType(const DtEntityType& v);
bool decodeEntityType(const void* d, size_t n, DtEntityType& out);
std::string encodeEntityId(const DtEntityIdentifier& v);
bool decodeEntityId(const void* d, size_t n, DtEntityIdentifier& out);
std::string encodeSpatial(const Spatial& v);
bool decodeSpatial(const void* d, size_t n, Spatial& out);
std::string encodeMarking(const Marking& v);
bool decodeMarking(const void* d, size_t n, Marking& out);
std::string encodeEventId(const EventIdentifier& v);
bool decodeEventId(const void* d, size_t n, EventIdentifier& out);
// HLAASCIIstring (32-bit count, the characters): our own classes' texts.
std::string encodeString(const DtString& v);
bool decodeString(const void* d, size_t n, DtString& out);
// RTIobjectId: a null-terminated array of characters; the value ends with
// its zero byte.
std::string encodeObjectId(const DtString& v);
bool decodeObjectId(const void* d, size_t n, DtString& out);
// RPRboolean: one octet, 0 or 1; any other value is refused.
std::string encodeBoolean(bool v);
bool decodeBoolean(const void* d, size_t n, bool& out);
std::string encodeWorldLocation(const DtVector64& v);
bool decodeWorldLocation(const void* d, size_t n, DtVector64& out);
std::string encodeVector32(const DtVector32& v);
bool decodeVector32(const void* d, size_t n, DtVector32& out);
std::string encodeParts(const std::vector<PartRecord>& v);
bool decodeParts(const void* d, size_t n, std::vector<PartRecord>& out);
// Unsigned integers of 1, 2, 4 or 8 bytes (enumerations, booleans, counts).
std::string encodeUnsigned(std::uint64_t v, int width);
bool decodeUnsigned(const void* d, size_t n, int width, std::uint64_t& out);
std::string encodeFloat32(float v);
bool decodeFloat32(const void* d, size_t n, float& out);

// The records of a repository's articulated and attached parts, and back.
std::vector<PartRecord> partRecords(const DtArticulatedPartList& art, const DtAttachedPartList& att);
void applyPartRecords(const std::vector<PartRecord>& recs, double time, DtArticulatedPartList& art,
                      DtAttachedPartList& att);

}  // namespace DtRpr
