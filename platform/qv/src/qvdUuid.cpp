/*
 * Parses a UUID from hex text into 16 bytes and writes it back in lower case, grouped 8-4-4-4-12.
 * Text that does not parse gives the null UUID.
 */
#include <cctype>
#include <qv/qvdUuid.h>

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

DtQvdUuid::DtQvdUuid(const char* text) {
  std::memset(b_, 0, sizeof b_);
  if (!text) return;
  unsigned char got[16];
  int digits = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '-') continue;
    int v = hexValue(*p);
    // b_ is still all zero here; digits collect in got, so no half-read value gets through.
    if (v < 0 || digits >= 32) return;
    if (digits % 2 == 0)
      got[digits / 2] = static_cast<unsigned char>(v << 4);
    else
      got[digits / 2] = static_cast<unsigned char>(got[digits / 2] | v);
    ++digits;
  }
  if (digits == 32) std::memcpy(b_, got, sizeof b_);
}

bool DtQvdUuid::isNull() const {
  for (unsigned char c : b_)
    if (c) return false;
  return true;
}

// The pointer refers to text_ and holds only until the next call on this object.
const char* DtQvdUuid::string() const {
  static const char* hex = "0123456789abcdef";
  text_.clear();
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text_ += '-';
    text_ += hex[b_[i] >> 4];
    text_ += hex[b_[i] & 15];
  }
  return text_.c_str();
}

std::ostream& operator<<(std::ostream& os, const DtQvdUuid& id) { return os << id.string(); }
