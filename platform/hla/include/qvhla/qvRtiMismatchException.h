// Thrown by a connection that finds the RTI library it runs on built with
// another compiler than the toolkit: handles and values could not be passed
// between the two. Programs catch it around the connection's constructor.
//
// This toolkit and its RTI are built together from one source tree with
// one compiler, so its connections never throw it; the class is here for
// programs that are also built against separately installed RTIs.
#pragma once
#include <qv/exception.h>

class DtQvRtiMismatchException : public DtException {
public:
  DtQvRtiMismatchException(const DtString& text, const DtString& function = "", const DtString& file = "",
                           int line = 0)
      : DtException(text, function, file, line) {}
};
