// The identifier others know a published object by: in HLA the object
// instance's name, in DIS the entity identifier's text.
#pragma once
#include <functional>
#include <ostream>
#include <qv/dtString.h>

class DtObjectId {
public:
  DtObjectId() {}
  DtObjectId(const DtString& text) : text_(text) {}
  DtObjectId(const char* text) : text_(text) {}

  // The identifier's text; empty for the null identifier.
  const char* string() const { return text_.c_str(); }
  const DtString& text() const { return text_; }
  void setString(const DtString& text) { text_ = text; }
  bool isNull() const { return text_.empty(); }

  bool operator==(const DtObjectId& o) const { return text_ == o.text_; }
  bool operator!=(const DtObjectId& o) const { return !(*this == o); }
  bool operator<(const DtObjectId& o) const { return text_ < o.text_; }
  friend std::ostream& operator<<(std::ostream& os, const DtObjectId& id) { return os << id.text_; }

private:
  DtString text_;
};

namespace std {
template <> struct hash<DtObjectId> {
  size_t operator()(const DtObjectId& id) const { return hash<DtString>()(id.text()); }
};
}  // namespace std
