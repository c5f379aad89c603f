/*
 * Converts identifiers between text and numbers, and formats vectors for dumps. The string()
 * methods write into a buffer inside the object and return it, so the text lasts until the next
 * call on that object or its end, and two threads must not call it on one object at once.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <qv/dump.h>
#include <qv/entityIdentifier.h>

const DtEntityIdentifier DtEntityIdentifier::nullId;

namespace {
// Below this limit a value times the 1000000 of six decimals stays under the 9.0e18 where
// DtFixedText gives up its quick path, so its text fits the 64 bytes allowed per number.
bool plainNumber(double v) { return std::isfinite(v) && std::fabs(v) < 9.0e12; }
}  // namespace

DtString DtVectorText(double x, double y, double z) {
  if (!plainNumber(x) || !plainNumber(y) || !plainNumber(z)) {
    // Very large values need more room than a fixed buffer.
    int n = std::snprintf(nullptr, 0, "{%f, %f, %f}", x, y, z);
    // The extra byte is for the terminator snprintf writes; the resize below cuts it off again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&s[0], s.size(), "{%f, %f, %f}", x, y, z);
    s.resize(static_cast<size_t>(n));
    return DtString(std::move(s));
  }
  // "{%f, %f, %f}", each number made the fast way.
  char buf[3 * 64 + 8];
  char* p = buf;
  *p++ = '{';
  p += DtFixedText(x, p, 64);
  *p++ = ',';
  *p++ = ' ';
  p += DtFixedText(y, p, 64);
  *p++ = ',';
  *p++ = ' ';
  p += DtFixedText(z, p, 64);
  *p++ = '}';
  return DtString(buf, static_cast<size_t>(p - buf));
}

const char* DtSimulationAddress::string() const {
  char* p = std::to_chars(text_, text_ + sizeof text_, site_).ptr;
  *p++ = ':';
  p = std::to_chars(p, text_ + sizeof text_, app_).ptr;
  *p = '\0';
  return text_;
}

namespace {
// One field: strtol in base 0; unless the text has ended, skip exactly one
// more character. A field without digits reads 0 and consumes nothing.
long readField(const char*& p) {
  char* end = nullptr;
  long v = std::strtol(p, &end, 0);
  p = end;
  if (*p) ++p;
  return v;
}
}  // namespace

// \"1:2:3\" gives site 1, host 2, entity 3, and \"1:2\" leaves the entity at 0. Base 0 means 0x10
// reads as 16 and 010 as 8.
DtEntityIdentifier::DtEntityIdentifier(const char* text) : entity_(0) {
  if (!text) return;
  const char* p = text;
  long site = readField(p);
  long host = readField(p);
  long entity = readField(p);
  // Keeps the low 16 bits, so 65537 becomes 1 rather than being refused.
  addr_ = DtSimulationAddress(static_cast<int>(site & 0xffff), static_cast<int>(host & 0xffff));
  entity_ = static_cast<unsigned short>(entity & 0xffff);
}

DtEntityIdentifier::DtEntityIdentifier(const DtNetEntityIdentifier& net)
    : addr_(net.site(), net.host()), entity_(net.entity()) {}

const char* DtEntityIdentifier::string() const {
  char* p = std::to_chars(text_, text_ + sizeof text_, site()).ptr;
  *p++ = ':';
  p = std::to_chars(p, text_ + sizeof text_, host()).ptr;
  *p++ = ':';
  p = std::to_chars(p, text_ + sizeof text_, entity_).ptr;
  *p = '\0';
  return text_;
}

std::ostream& operator<<(std::ostream& os, const DtEntityIdentifier& id) {
  return os << id.site() << ':' << id.host() << ':' << id.entityNum();
}
