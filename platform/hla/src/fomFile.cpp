/*
 * Turns FED or XML text into trees of class names with their attribute or parameter names, and
 * finds the file a name stands for. DtReadFomFile loads the file whole and hands it to
 * DtReadFomText, which picks readFed or readXml by the first character that is not blank. Both
 * build one node tree for each top-level class and pass it to mergeRoot, so several files read
 * into one model add up. Merging starts only after the whole text has parsed, so a syntax error
 * leaves the model as it was.
 */
#include "fomFile.h"
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <tinyxml2.h>

#ifndef QV_FOM_INSTALL_DIR
#define QV_FOM_INSTALL_DIR ""
#endif
#ifndef QV_FOM_FROM_PROGRAM
#define QV_FOM_FROM_PROGRAM ""
#endif

namespace {

// Only a regular file counts. A directory with the wanted name does not stop the search in
// DtFindFomFile.
bool isFile(const std::string& p) {
  struct stat st;
  return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directory of the running program's file (empty when unknown).
std::string programDirectory() {
  char buf[4096];
  // readlink does not end the text with a zero byte, so the path is built from the returned length
  // n instead of being read as a C string.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a plain char above 127 may be,
  // hence the step through unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Forms the union of two classes that stand for the same one, keeping the order of into and
// appending what is new. Merging A{x, y} with child B into A{x} gives A{x, y} with child B. Names
// are compared with case.
void mergeNode(DtFomClassNode& into, const DtFomClassNode& add) {
  for (const std::string& m : add.members) {
    bool have = false;
    for (const std::string& x : into.members) have = have || x == m;
    if (!have) into.members.push_back(m);
  }
  for (const DtFomClassNode& c : add.children) {
    DtFomClassNode* same = nullptr;
    for (DtFomClassNode& x : into.children)
      if (x.name == c.name) same = &x;
    // A child known by name is merged level by level; an unknown one is copied with its whole
    // subtree. The pointer same stays valid because the list of children grows only when nothing
    // was found.
    if (same)
      mergeNode(*same, c);
    else
      into.children.push_back(c);
  }
}

void mergeRoot(DtFomClassNode& into, bool& has, const DtFomClassNode& add) {
  // The first tree is copied with its root name. Later trees are merged into it without comparing
  // root names, so the first name stays.
  if (!has) {
    into = add;
    has = true;
  } else {
    mergeNode(into, add);
  }
}

// FED files: nested lists of words.
struct Sexp {
  // Either a word in atom or, when isList is set, the elements in list. The flag is needed to tell
  // an empty list from a word.
  std::string atom;
  std::vector<Sexp> list;
  bool isList = false;
};

// Recursive descent over the text with one shared position, pos_. The parser keeps a reference to
// the text, so the string must outlive it.
class FedParser {
public:
  explicit FedParser(const std::string& text) : s_(text) {}
  // Reads the first list in the text and stops after its closing parenthesis; what follows is not
  // looked at.
  bool parse(Sexp& out, std::string& error) {
    skip();
    if (pos_ >= s_.size() || s_[pos_] != '(') {
      error = "not a FED file";
      return false;
    }
    if (!parseList(out, error, 0)) return false;
    return true;
  }

private:
  void skip() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == ';') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }
  // Expects pos_ on the opening parenthesis and, on success, leaves it just behind the matching
  // closing one, so the calling level continues with the next element.
  bool parseList(Sexp& out, std::string& error, int depth) {
    // Each nested list costs a level of recursion, so the limit bounds stack use. The outermost
    // list has depth 0, which allows 201 levels.
    if (depth > 200) {
      error = "nesting too deep";
      return false;
    }
    out.isList = true;
    ++pos_;  // '('
    while (true) {
      skip();
      if (pos_ >= s_.size()) {
        error = "unbalanced parentheses";
        return false;
      }
      char c = s_[pos_];
      if (c == ')') {
        ++pos_;
        return true;
      }
      Sexp e;
      if (c == '(') {
        if (!parseList(e, error, depth + 1)) return false;
      } else if (c == '"') {
        // A string runs to the next quote, with no escapes. Parentheses and semicolons inside it
        // are plain text, and the quotes are not stored.
        size_t end = s_.find('"', pos_ + 1);
        if (end == std::string::npos) {
          error = "unterminated string";
          return false;
        }
        e.atom = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
      } else {
        size_t start = pos_;
        // The cases above have ruled out each character that ends a word, so at least one is
        // consumed here and the outer loop moves on.
        while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_])) && s_[pos_] != '(' &&
               s_[pos_] != ')' && s_[pos_] != ';')
          ++pos_;
        e.atom = s_.substr(start, pos_ - start);
      }
      out.list.push_back(std::move(e));
    }
  }
  const std::string& s_;
  size_t pos_ = 0;
};

// Only the word from the file is lowered, so word itself must be given in lower case. That makes
// "(Class" and "(CLASS" both match "class".
bool headIs(const Sexp& e, const char* word) {
  return e.isList && !e.list.empty() && !e.list[0].isList && lower(e.list[0].atom) == word;
}

void fedClass(const Sexp& e, const char* memberWord, DtFomClassNode& out) {
  if (e.list.size() > 1 && !e.list[1].isList) out.name = e.list[1].atom;
  // Elements 0 and 1 are the keyword and the class name, so the contents start at 2. From (class A
  // (attribute x) (class B)) come the name A, the member x and the child B. Other entries are
  // skipped, as is a nested class without a name, along with what it holds.
  for (size_t i = 2; i < e.list.size(); ++i) {
    const Sexp& x = e.list[i];
    if (headIs(x, memberWord) && x.list.size() > 1 && !x.list[1].isList) {
      out.members.push_back(x.list[1].atom);
    } else if (headIs(x, "class")) {
      DtFomClassNode c;
      fedClass(x, memberWord, c);
      if (!c.name.empty()) out.children.push_back(std::move(c));
    }
  }
}

bool readFed(const std::string& text, DtFomFileModel& model, std::string& error) {
  Sexp root;
  FedParser p(text);
  if (!p.parse(root, error)) return false;
  if (!headIs(root, "fed")) {
    error = "not a FED file";
    return false;
  }
  // The keyword "fed" is itself the first element; being a word and not a list, it fails both
  // tests and is passed over.
  for (const Sexp& part : root.list) {
    bool objects = headIs(part, "objects");
    bool interactions = headIs(part, "interactions");
    if (!objects && !interactions) continue;
    for (size_t i = 1; i < part.list.size(); ++i) {
      if (!headIs(part.list[i], "class")) continue;
      DtFomClassNode c;
      fedClass(part.list[i], objects ? "attribute" : "parameter", c);
      if (objects)
        mergeRoot(model.objectRoot, model.hasObjects, c);
      else
        mergeRoot(model.interactionRoot, model.hasInteractions, c);
    }
  }
  return true;
}

// XML: the name is an XML attribute (IEEE 1516-2000) or a child element
// (1516-2010 and later).
std::string xmlName(const tinyxml2::XMLElement* e) {
  if (const char* n = e->Attribute("name")) return n;
  if (const tinyxml2::XMLElement* c = e->FirstChildElement("name"))
    if (const char* t = c->GetText()) {
      std::string s = t;
      size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
      // Trims the white space that line breaks and indents in the XML leave around the name. For "
      // Foo\n", a is 1 and b is 3, so three characters are taken; text of blanks alone gives an
      // empty name.
      return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
  return std::string();
}

void xmlClass(const tinyxml2::XMLElement* e, const char* classTag, const char* memberTag, DtFomClassNode& out,
              int depth) {
  out.name = xmlName(e);
  // The name is set before this check, so a class at depth 201 is kept by name but without members
  // or children. Unlike in a FED file, deep nesting is cut off here and is not an error.
  if (depth > 200) return;
  for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (std::string(c->Name()) == memberTag) {
      std::string n = xmlName(c);
      if (!n.empty()) out.members.push_back(n);
    } else if (std::string(c->Name()) == classTag) {
      DtFomClassNode k;
      xmlClass(c, classTag, memberTag, k, depth + 1);
      if (!k.name.empty()) out.children.push_back(std::move(k));
    }
  }
}

bool readXml(const std::string& text, const std::string& source, DtFomFileModel& model, std::string& error) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
    std::ostringstream os;
    os << source << ":" << doc.ErrorLineNum() << ": not well-formed XML";
    error = os.str();
    return false;
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root) {
    error = "empty document";
    return false;
  }
  if (const tinyxml2::XMLElement* objs = root->FirstChildElement("objects"))
    for (const tinyxml2::XMLElement* c = objs->FirstChildElement("objectClass"); c;
         c = c->NextSiblingElement("objectClass")) {
      DtFomClassNode n;
      xmlClass(c, "objectClass", "attribute", n, 0);
      if (!n.name.empty()) mergeRoot(model.objectRoot, model.hasObjects, n);
    }
  if (const tinyxml2::XMLElement* ints = root->FirstChildElement("interactions"))
    for (const tinyxml2::XMLElement* c = ints->FirstChildElement("interactionClass"); c;
         c = c->NextSiblingElement("interactionClass")) {
      DtFomClassNode n;
      xmlClass(c, "interactionClass", "parameter", n, 0);
      if (!n.name.empty()) mergeRoot(model.interactionRoot, model.hasInteractions, n);
    }
  return true;
}

}  // namespace

// The source is used for error texts only; nothing is opened under that name.
bool DtReadFomText(const std::string& text, const std::string& source, DtFomFileModel& model, std::string& error) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    error = source + ": empty file";
    return false;
  }
  // A FED file starts with a list (or a comment); everything else is XML.
  if (text[first] == '(' || text[first] == ';') return readFed(text, model, error);
  return readXml(text, source, model, error);
}

bool DtReadFomFile(const std::string& path, DtFomFileModel& model, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::ostringstream os;
  os << in.rdbuf();
  return DtReadFomText(os.str(), path, model, error);
}

// Returns a name in every case, found or not, so a missing file shows up as an error when the
// result is opened.
std::string DtFindFomFile(const std::string& name) {
  if (name.empty()) return name;
  if (name.find('/') != std::string::npos || isFile(name)) return name;
  if (const char* path = std::getenv("QV_FOM_PATH")) {
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
      // Empty parts of the list are skipped. For "/a::/b" the parts are "/a", "" and "/b"; then
      // start becomes 7, past the size of 6, and the loop ends.
      size_t end = p.find(':', start);
      if (end == std::string::npos) end = p.size();
      std::string dir = p.substr(start, end - start);
      if (!dir.empty() && isFile(dir + "/" + name)) return dir + "/" + name;
      start = end + 1;
    }
  }
  // Beside the program, as installed (and as the build tree lays it out).
  std::string self = programDirectory();
  std::string relative = QV_FOM_FROM_PROGRAM;
  if (!self.empty() && !relative.empty() && isFile(self + "/" + relative + "/" + name))
    return self + "/" + relative + "/" + name;
  std::string installed = QV_FOM_INSTALL_DIR;
  if (!installed.empty() && isFile(installed + "/" + name)) return installed + "/" + name;
  return name;
}
