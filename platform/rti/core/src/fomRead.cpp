// Reading a FOM by content, from a file, and finding the file.
#include "fomInternal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#ifndef QV_FOM_INSTALL_DIR
#define QV_FOM_INSTALL_DIR ""
#endif

namespace qvrti {

// Skips a byte order mark and leading white space, then picks the reader from the first remaining
// character. `anyForm` lifts the rule that only the HLA 1.3 flavour may read a FED file; an XML
// model goes to its reader under either setting.
FomModule readFomText(const std::string& text, const std::string& source, FomFlavour flavour, bool anyForm) {
  // The first significant character tells the form: '<' an XML object model,
  // '(' or a ';' comment a FED file.
  std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int line = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') {
      break;
    }
  }
  if (i == text.size()) throw FomError(source, line, "empty FOM");
  if (text[i] == '<') return detail::readOmtText(text, source, flavour);
  if (text[i] == '(' || text[i] == ';') {
    if (flavour != FomFlavour::Hla13 && !anyForm) throw FomError(source, line, "an HLA 1.3 FED file cannot be read by an IEEE 1516 RTI");
    // Only the byte order mark is cut; leading newlines stay in the text, so line numbers counted
    // from its start still agree with the file.
    return detail::readFedText(i >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text, source);
  }
  throw FomError(source, line, "neither a FED file nor an XML object model");
}

FomModule readFomFile(const std::string& path, FomFlavour flavour) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw FomError(path, 0, std::string("cannot open FOM: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw FomError(path, 0, "cannot open FOM: not a regular file");
  // The size is tested before anything is loaded, and again on the text actually read, because the
  // file may grow between the two.
  if (static_cast<std::uint64_t>(st.st_size) > detail::kMaxFomBytes) throw FomError(path, 0, "FOM file too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FomError(path, 0, std::string("cannot open FOM: ") + std::strerror(errno));
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw FomError(path, 0, "cannot read FOM");
  if (text.size() > detail::kMaxFomBytes) throw FomError(path, 0, "FOM file too large");
  return readFomText(text, path, flavour);
}

namespace detail {
namespace {

bool regularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& name) {
  // `dir` must not be empty, since `back()` needs a character; both callers test that first.
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

// Tries the name as given, then each search directory in order, then the install directory. A name
// with a slash is never searched for, and one found nowhere comes back unchanged.
std::string findFomFileIn(const std::string& name, const char* searchPath, const std::string& installDir) {
  if (name.empty() || name.find('/') != std::string::npos || regularFile(name)) return name;
  if (searchPath) {
    std::string list(searchPath);
    std::size_t start = 0;
    // Position `list.size()` is still valid for `substr` and yields an empty entry, which is
    // skipped. For "a:b" the entries start at 0 and 2, and start 4 ends the loop.
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string dir = list.substr(start, end - start);
      if (!dir.empty() && regularFile(joinPath(dir, name))) return joinPath(dir, name);
      start = end + 1;
    }
  }
  if (!installDir.empty() && regularFile(joinPath(installDir, name))) return joinPath(installDir, name);
  return name;
}

}  // namespace detail

std::string findFomFile(const std::string& name) {
  return detail::findFomFileIn(name, std::getenv("QV_FOM_PATH"), QV_FOM_INSTALL_DIR);
}

}  // namespace qvrti
