#include <cstdio>
#include <cstdlib>
#include <qv/entityType.h>

namespace {
long readField(const char*& p) {
  char* end = nullptr;
  long v = std::strtol(p, &end, 10);
  p = end;
  if (*p) ++p;
  return v;
}
}  // namespace

DtEntityType::DtEntityType(const char* text) : DtEntityType() {
  if (!text) return;
  const char* p = text;
  long f[7];
  for (long& v : f) v = readField(p);
  *this = DtEntityType(static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3]),
                       static_cast<int>(f[4]), static_cast<int>(f[5]), static_cast<int>(f[6]));
}

const DtEntityType& DtEntityType::nullType() {
  static const DtEntityType null;
  return null;
}

const char* DtEntityType::string() const {
  std::snprintf(text_, sizeof text_, "%u:%u:%u:%u:%u:%u:%u", static_cast<unsigned>(kind_),
                static_cast<unsigned>(domain_), static_cast<unsigned>(country_), static_cast<unsigned>(category_),
                static_cast<unsigned>(subcategory_), static_cast<unsigned>(specific_), static_cast<unsigned>(extra_));
  return text_;
}
