// The toolkit's string type.
#pragma once
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// Owns its characters in a std::string and converts implicitly both ways between C strings and
// text, so it can be passed where either is expected. A null pointer given to a constructor or
// operator counts as empty text, so null and "" cannot be told apart afterwards. Comparison,
// ordering and the hash at the end all work on the same stored characters, which lets the type be
// a key in ordered and unordered containers.
class DtString {
public:
  DtString() {}
  DtString(const char* s) : s_(s ? s : "") {}
  // Copies exactly n characters, zero bytes included, so s must have n readable ones.
  DtString(const char* s, size_t n) : s_(s ? std::string(s, n) : std::string()) {}
  DtString(const std::string& s) : s_(s) {}
  DtString(std::string&& s) : s_(std::move(s)) {}
  // A number as text ("%g"). Floating point only, so DtString(0) stays the
  // null text.
  template <class F, typename std::enable_if<std::is_floating_point<F>::value, int>::type = 0>
  explicit DtString(F value) {
    char buf[32];
    // "%g" keeps six significant digits: 1234567.0 becomes "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    s_ = buf;
  }

  // The pointer belongs to this string and lasts only until the string is changed or destroyed.
  operator const char*() const { return s_.c_str(); }
  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }
  int length() const { return static_cast<int>(s_.size()); }
  bool isNull() const { return s_.empty(); }
  bool empty() const { return s_.empty(); }

  // Splits the text at every separator into out (emptied first); empty
  // pieces are left out. Returns the number of pieces.
  int tokenize(char separator, std::vector<DtString>& out) const {
    out.clear();
    size_t start = 0;
    while (start <= s_.size()) {
      size_t end = s_.find(separator, start);
      if (end == std::string::npos) end = s_.size();
      if (end > start) out.emplace_back(s_.substr(start, end - start));
      // Steps past the separator; after the last piece this gives size + 1, which ends the loop.
      // For "a,,b" start goes 0, 2, 3, 5 and the pieces are "a" and "b".
      start = end + 1;
    }
    return static_cast<int>(out.size());
  }

  DtString& operator+=(const DtString& o) { s_ += o.s_; return *this; }
  DtString& operator+=(const char* o) { if (o) s_ += o; return *this; }
  DtString& operator+=(char c) { s_ += c; return *this; }
  friend DtString operator+(const DtString& a, const DtString& b) { return DtString(a.s_ + b.s_); }
  friend DtString operator+(const DtString& a, const char* b) { return DtString(a.s_ + (b ? b : "")); }
  friend DtString operator+(const char* a, const DtString& b) { return DtString((a ? a : "") + b.s_); }

  friend bool operator==(const DtString& a, const DtString& b) { return a.s_ == b.s_; }
  friend bool operator!=(const DtString& a, const DtString& b) { return a.s_ != b.s_; }
  friend bool operator==(const DtString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const DtString& a, const char* b) { return !(a == b); }
  friend bool operator==(const char* a, const DtString& b) { return b == a; }
  friend bool operator!=(const char* a, const DtString& b) { return !(b == a); }
  friend bool operator<(const DtString& a, const DtString& b) { return a.s_ < b.s_; }
  friend std::ostream& operator<<(std::ostream& os, const DtString& s) { return os << s.s_; }

private:
  std::string s_;
};

namespace std {
template <> struct hash<DtString> {
  size_t operator()(const DtString& s) const { return hash<string>()(s.str()); }
};
}  // namespace std
