/*
 * Builds the message as file:line: what, leaving out the line part when line isn't positive.
 */
#include <qvrti/fom.h>

namespace qvrti {

FomError::FomError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
      file_(file),
      line_(line) {}

}  // namespace qvrti
