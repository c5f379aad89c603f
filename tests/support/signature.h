// Function signatures as __PRETTY_FUNCTION__ gives them differ in blanks
// from compiler to compiler: gcc writes "unsigned int& f(const DtString&)",
// clang "unsigned int &f(const DtString &)". Tests compare them without the
// blanks around & and *.
#pragma once
#include <string>

inline std::string signatureKey(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool nextToMark = (i + 1 < s.size() && (s[i + 1] == '&' || s[i + 1] == '*')) ||
                            (i > 0 && (s[i - 1] == '&' || s[i - 1] == '*'));
    if (s[i] == ' ' && nextToMark) continue;
    out += s[i];
  }
  return out;
}
