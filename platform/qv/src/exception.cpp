/*
 * Implements an exception that carries a message, its place in the source and an owned copy of the
 * exception that caused it. Copying duplicates the whole cause chain, and streaming prints it from
 * the outermost error inwards.
 */
#include <cstring>
#include <qv/exception.h>

// Returns a pointer into the argument, not a copy, so it lives only as long as the path does.
// "src/net/a.cpp" gives "a.cpp", a path without a slash comes back whole, and null gives "".
const char* DtFilename::stripPath(const char* path) {
  if (!path) return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// The cause is copied, so the caller's exception may go out of scope afterwards. The copy
// constructor repeats this for each deeper cause.
DtException::DtException(const DtString& text, const DtString& function, const DtString& file, int line,
                         const DtException* cause)
    : text_(text), function_(function), file_(DtFilename::stripPath(file.c_str())), line_(line),
      cause_(cause ? new DtException(*cause) : nullptr) {}

DtException::DtException(const DtException& o)
    : std::exception(o), text_(o.text_), function_(o.function_), file_(o.file_), line_(o.line_),
      cause_(o.cause_ ? new DtException(*o.cause_) : nullptr) {}

DtException& DtException::operator=(const DtException& o) {
  if (this != &o) {
    text_ = o.text_;
    function_ = o.function_;
    file_ = o.file_;
    line_ = o.line_;
    // The new chain is copied before the old one is freed, so assigning from this exception's own
    // cause works.
    cause_.reset(o.cause_ ? new DtException(*o.cause_) : nullptr);
  }
  return *this;
}

DtException::~DtException() {}

std::ostream& operator<<(std::ostream& os, const DtException& e) {
  os << e.text_;
  // The line number alone does not produce a location line; a function or file name is needed.
  if (!e.function_.empty() || !e.file_.empty())
    os << "\n    at " << e.function_ << " [" << e.file_ << ":" << e.line_ << "]";
  // Recurses through this same operator until an exception has no cause.
  if (e.cause_) os << "\nCaused by: " << *e.cause_;
  return os;
}
