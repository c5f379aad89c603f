// Entity types: seven fields, with the 8-byte network form.
#pragma once
#include <functional>
#include <qv/entityIdentifier.h>
#include <qv/netTypes.h>
#include <string>

// Classifies an entity by seven small numbers and converts them to and from eight wire bytes.
// Values enter through the constructors or setters, and packed() joins them into one integer that
// both the ordering and the hash use. Equality compares the fields directly; because packed()
// gives each field its own bits, the three agree, which sorted and hashed containers rely on. A
// field added later would have to go into assignment, equality, packed() and the network form
// together.
class DtEntityType {
public:
  DtEntityType() : kind_(0), domain_(0), country_(0), category_(0), subcategory_(0), specific_(0), extra_(0) {}
  // Country keeps its low 16 bits and the other fields their low 8, so a kind of 256 becomes 0 and
  // an extra of -1 becomes 255. The setters narrow in the same way.
  DtEntityType(int kind, int domain, int country, int category, int subcategory, int specific, int extra)
      : kind_(static_cast<unsigned char>(kind)), domain_(static_cast<unsigned char>(domain)),
        country_(static_cast<unsigned short>(country)), category_(static_cast<unsigned char>(category)),
        subcategory_(static_cast<unsigned char>(subcategory)), specific_(static_cast<unsigned char>(specific)),
        extra_(static_cast<unsigned char>(extra)) {}
  // "kind:domain:country:category:subcategory:specific:extra"; missing
  // fields read 0, any single character separates fields.
  explicit DtEntityType(const char* text);
  // Assignment fills all seven fields, so none is left unset; text_ is not copied and has no
  // content until string() is called on the copy.
  DtEntityType(const DtEntityType& o) { *this = o; }
  DtEntityType& operator=(const DtEntityType& o) {
    kind_ = o.kind_; domain_ = o.domain_; country_ = o.country_; category_ = o.category_;
    subcategory_ = o.subcategory_; specific_ = o.specific_; extra_ = o.extra_;
    return *this;
  }

  static const DtEntityType& nullType();

  int kind() const { return kind_; }
  int domain() const { return domain_; }
  int country() const { return country_; }
  int category() const { return category_; }
  int subcategory() const { return subcategory_; }
  int specific() const { return specific_; }
  int extra() const { return extra_; }
  void setKind(int v) { kind_ = static_cast<unsigned char>(v); }
  void setDomain(int v) { domain_ = static_cast<unsigned char>(v); }
  void setCountry(int v) { country_ = static_cast<unsigned short>(v); }
  void setCategory(int v) { category_ = static_cast<unsigned char>(v); }
  void setSubcategory(int v) { subcategory_ = static_cast<unsigned char>(v); }
  void setSpecific(int v) { specific_ = static_cast<unsigned char>(v); }
  void setExtra(int v) { extra_ = static_cast<unsigned char>(v); }

  bool isNull() const { return *this == nullType(); }
  // No field acts as a wildcard: 1:1:225:1:0:0:0 and 1:1:225:1:1:0:0 are different types.
  bool operator==(const DtEntityType& o) const {
    return kind_ == o.kind_ && domain_ == o.domain_ && country_ == o.country_ && category_ == o.category_ &&
           subcategory_ == o.subcategory_ && specific_ == o.specific_ && extra_ == o.extra_;
  }
  bool operator!=(const DtEntityType& o) const { return !(*this == o); }
  bool operator<(const DtEntityType& o) const { return packed() < o.packed(); }
  // The seven fields in one 64-bit value, kind in the top byte.
  unsigned long long packed() const {
    // Fields are widened before they are shifted, as shifting a 32-bit int by 32 or more is
    // undefined. For 1:2:225:1:0:0:0 the result is 0x010200E101000000, with the country in bits 32
    // to 47.
    return (static_cast<unsigned long long>(kind_) << 56) | (static_cast<unsigned long long>(domain_) << 48) |
           (static_cast<unsigned long long>(country_) << 32) | (static_cast<unsigned long long>(category_) << 24) |
           (static_cast<unsigned long long>(subcategory_) << 16) | (static_cast<unsigned long long>(specific_) << 8) |
           extra_;
  }

  // "k:d:c:cat:sub:spec:extra"; valid until the next call on this type.
  const char* string() const;

private:
  unsigned char kind_, domain_;
  unsigned short country_;
  unsigned char category_, subcategory_, specific_, extra_;
  // Room for "255:255:65535:255:255:255:255": no heap, so copies stay cheap.
  mutable char text_[32];
};

// Network form: kind, domain, country (16 bits), category, subcategory,
// specific, extra.
class DtNetEntityType {
public:
  DtNetEntityType() { std::memset(b_, 0, sizeof b_); }
  DtNetEntityType(const DtEntityType& t) { *this = t; }
  DtNetEntityType& operator=(const DtEntityType& t) {
    b_[0] = static_cast<unsigned char>(t.kind());
    b_[1] = static_cast<unsigned char>(t.domain());
    // The country goes high byte first whatever the host's byte order: 300 is written as 0x01,
    // 0x2C.
    b_[2] = static_cast<unsigned char>(t.country() >> 8);
    b_[3] = static_cast<unsigned char>(t.country() & 0xff);
    b_[4] = static_cast<unsigned char>(t.category());
    b_[5] = static_cast<unsigned char>(t.subcategory());
    b_[6] = static_cast<unsigned char>(t.specific());
    b_[7] = static_cast<unsigned char>(t.extra());
    return *this;
  }
  // Bytes 2 and 3 rebuild the country, so 0x01 and 0x2C give 300 again.
  operator DtEntityType() const { return DtEntityType(b_[0], b_[1], (b_[2] << 8) | b_[3], b_[4], b_[5], b_[6], b_[7]); }

private:
  // A plain byte array needs no padding and has an alignment of 1, so the record can sit at any
  // offset in a message.
  unsigned char b_[8];
};
static_assert(sizeof(DtNetEntityType) == 8, "entity type record is 8 bytes");

namespace std {
template <> struct hash<DtEntityType> {
  size_t operator()(const DtEntityType& t) const { return hash<unsigned long long>()(t.packed()); }
};
}  // namespace std
