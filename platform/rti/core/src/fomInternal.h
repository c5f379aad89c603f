// Pieces shared by the FOM readers, the merge and the search; not part of the
// core's interface (tests reach them to pin behaviour without the environment).
#pragma once

#include <qvrti/fom.h>

#include <string>

namespace qvrti {
namespace detail {

// Deepest class nesting a FOM may have. Real FOMs stay under ten levels; the
// bound keeps hostile files from exhausting the stack of the recursive walks.
constexpr int kMaxClassDepth = 64;

// Largest FOM file read; anything bigger is refused rather than slurped.
constexpr std::size_t kMaxFomBytes = 64u << 20;

FomModule readFedText(const std::string& text, const std::string& source);
FomModule readOmtText(const std::string& text, const std::string& source, FomFlavour flavour);

// A class, attribute, parameter, dimension or space name: non-empty, no
// whitespace or control characters, no '.' (it separates qualified names).
bool validFomName(const std::string& name);

// Refuses duplicate sibling classes and attributes or parameters declared
// twice along one inheritance path; errors name source, the class's line
// (when lines is set: a merged tree's lines come from several files) and
// start with prefix.
void checkFomTree(const FomModule& model, const std::string& source, bool lines = true,
                  const std::string& prefix = std::string());

// findFomFile with the path variable's value (null when unset) and the
// installed directory given.
std::string findFomFileIn(const std::string& name, const char* searchPath, const std::string& installDir);

}  // namespace detail
}  // namespace qvrti
