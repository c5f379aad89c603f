/*
 * Turns an entity type into seven numbers joined by colons and back. string() writes into a buffer
 * inside the object, so its text is replaced by the next call on that object.
 */
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <qv/entityType.h>

namespace {
long readField(const char*& p) {
  char* end = nullptr;
  // Base 10, so a leading zero does not mean octal.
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
  // Once the text has ended, readField keeps returning 0, so \"1:2:225\" fills the last four
  // fields with 0.
  for (long& v : f) v = readField(p);
  *this = DtEntityType(static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3]),
                       static_cast<int>(f[4]), static_cast<int>(f[5]), static_cast<int>(f[6]));
}

const DtEntityType& DtEntityType::nullType() {
  static const DtEntityType null;
  return null;
}

const char* DtEntityType::string() const {
  const unsigned fields[] = {kind_, domain_, country_, category_, subcategory_, specific_, extra_};
  char* p = text_;
  for (int i = 0; i < 7; ++i) {
    if (i) *p++ = ':';
    p = std::to_chars(p, text_ + sizeof text_, fields[i]).ptr;
  }
  *p = '\0';
  return text_;
}
