#include <cstdio>
#include <cstdlib>
#include <qv/entityIdentifier.h>

const DtEntityIdentifier DtEntityIdentifier::nullId;

DtString DtVectorText(double x, double y, double z) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "{%f, %f, %f}", x, y, z);
  std::string s(buf);
  if (s.size() >= sizeof buf - 1) {
    // Very large values need more room than the fixed buffer.
    int n = std::snprintf(nullptr, 0, "{%f, %f, %f}", x, y, z);
    s.resize(static_cast<size_t>(n) + 1);
    std::snprintf(&s[0], s.size(), "{%f, %f, %f}", x, y, z);
    s.resize(static_cast<size_t>(n));
  }
  return DtString(s);
}

const char* DtSimulationAddress::string() const {
  std::snprintf(text_, sizeof text_, "%u:%u", static_cast<unsigned>(site_), static_cast<unsigned>(app_));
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

DtEntityIdentifier::DtEntityIdentifier(const char* text) : entity_(0) {
  if (!text) return;
  const char* p = text;
  long site = readField(p);
  long host = readField(p);
  long entity = readField(p);
  addr_ = DtSimulationAddress(static_cast<int>(site & 0xffff), static_cast<int>(host & 0xffff));
  entity_ = static_cast<unsigned short>(entity & 0xffff);
}

DtEntityIdentifier::DtEntityIdentifier(const DtNetEntityIdentifier& net)
    : addr_(net.site(), net.host()), entity_(net.entity()) {}

const char* DtEntityIdentifier::string() const {
  std::snprintf(text_, sizeof text_, "%u:%u:%u", static_cast<unsigned>(site()), static_cast<unsigned>(host()),
                static_cast<unsigned>(entity_));
  return text_;
}
