// Readable names for value-parameterised tests that stay the same from build
// to build: the case's index, then its own text with every character a test
// name may not hold made '_'.
#pragma once
#include <cctype>
#include <string>

inline std::string readableTestName(size_t index, const std::string& text) {
  std::string name = std::to_string(index);
  bool underscore = false;
  for (char c : text) {
    if (name.size() >= 60) break;
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (!underscore) name += '_';
      underscore = true;
      name += c;
    } else {
      if (underscore && name.back() != '_') name += '_';
    }
  }
  while (name.back() == '_') name.pop_back();
  return name;
}
