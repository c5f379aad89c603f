// A universally unique identifier: 16 bytes, all zero for the null one.
#pragma once
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

class DtQvdUuid {
public:
  // The null identifier.
  DtQvdUuid() { std::memset(b_, 0, sizeof b_); }
  explicit DtQvdUuid(const unsigned char bytes[16]) { std::memcpy(b_, bytes, sizeof b_); }
  // From the text form, 32 hexadecimal digits with or without the dashes
  // (8-4-4-4-12). A text that is not such a form gives the null identifier.
  explicit DtQvdUuid(const char* text);

  const unsigned char* bytes() const { return b_; }
  bool isNull() const;
  // Lower-case 8-4-4-4-12 form; valid until the next call on this object.
  const char* string() const;

  bool operator==(const DtQvdUuid& o) const { return std::memcmp(b_, o.b_, sizeof b_) == 0; }
  bool operator!=(const DtQvdUuid& o) const { return !(*this == o); }
  bool operator<(const DtQvdUuid& o) const { return std::memcmp(b_, o.b_, sizeof b_) < 0; }

private:
  unsigned char b_[16];
  mutable std::string text_;
};

std::ostream& operator<<(std::ostream& os, const DtQvdUuid& id);

namespace std {
template <> struct hash<DtQvdUuid> {
  size_t operator()(const DtQvdUuid& id) const {
    size_t h = 0;
    for (int i = 0; i < 16; ++i) h = h * 131 + id.bytes()[i];
    return h;
  }
};
}  // namespace std
