// The toolkit's exception: text, throwing function, source file and line.
#pragma once
#include <exception>
#include <memory>
#include <ostream>
#include <qv/dtString.h>

namespace DtFilename {
// The file name without its directory.
const char* stripPath(const char* path);
}  // namespace DtFilename

class DtException : public std::exception {
public:
  DtException(const DtString& text, const DtString& function = "", const DtString& file = "",
              int line = 0, const DtException* cause = nullptr);
  // Declared by hand because the unique_ptr member rules out implicit copying, and an exception
  // must be copyable to be thrown from an lvalue or caught by value.
  DtException(const DtException& o);
  DtException& operator=(const DtException& o);
  ~DtException() override;

  const DtString& text() const { return text_; }
  const DtString& function() const { return function_; }
  const DtString& file() const { return file_; }
  int line() const { return line_; }
  // Still owned by this exception, so the pointer must not outlive it.
  const DtException* cause() const { return cause_.get(); }
  // Gives the text alone; function, file and line need their own accessors.
  const char* what() const noexcept override { return text_.c_str(); }

  friend std::ostream& operator<<(std::ostream& os, const DtException& e);

private:
  DtString text_, function_, file_;
  int line_;
  std::unique_ptr<DtException> cause_;
};

// A macro, so that the function, file and line are those of the throwing code; it passes no cause,
// leaving the default null.
#define DT_THROW(text) \
  throw DtException((text), __PRETTY_FUNCTION__, DtFilename::stripPath(__FILE__), __LINE__)
