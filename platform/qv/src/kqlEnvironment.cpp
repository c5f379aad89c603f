/*
 * Reads settings written as Lisp-like forms and stores their values in variables that were
 * registered by name. loadFile reads the whole file and passes it to loadText, where Reader turns
 * the text into a tree of Nodes and each assignment is checked against bindings_. Values that fit
 * are queued, and the variables are written only after the whole text has passed, so an error
 * changes none of them. The bindings hold plain addresses, so a variable must stay alive for as
 * long as it is registered and a load may run.
 */
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <qv/kqlEnvironment.h>
#include <qv/notify.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A settings file is small; these bounds keep a damaged one harmless.
const std::streamoff kMaxFileSize = 16 * 1024 * 1024;
const int kMaxDepth = 64;

// Carries the line where it began, so that an error found long after parsing can still name the
// place.
struct Node {
  enum Type { List, Symbol, Text } type;
  int line;
  std::string text;  // symbol or text
  std::vector<Node> items;
};

struct SyntaxError {
  int line;
  std::string what;
};

// Recursive-descent parser over a text that need not end in a zero: p_ is compared with end_
// before it is read. Errors leave as a SyntaxError, which loadText catches.
class Reader {
public:
  Reader(const char* text, size_t length) : p_(text), end_(text + length), line_(1) {}

  std::vector<Node> readAll() {
    std::vector<Node> forms;
    for (;;) {
      skipBlanks();
      if (p_ == end_) return forms;
      if (*p_ == ')') throw SyntaxError{line_, "')' without a matching '('"};
      forms.push_back(readDatum(0));
    }
  }

private:
  static bool isDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '(' ||
           c == ')' || c == '"' || c == ';' || c == '\'';
  }

  void skipBlanks() {
    while (p_ != end_) {
      char c = *p_;
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++p_;
      } else if (c == ';') {
        while (p_ != end_ && *p_ != '\n') ++p_;
      } else {
        return;
      }
    }
  }

  // Nested lists and quote marks both come back here with depth + 1, so the limit bounds the
  // recursion and with it the stack used.
  Node readDatum(int depth) {
    if (depth > kMaxDepth) throw SyntaxError{line_, "forms nested too deeply"};
    skipBlanks();
    if (p_ == end_) throw SyntaxError{line_, "the file ends where a value was expected"};
    char c = *p_;
    if (c == '\'') {  // a quoted datum is the datum itself: nothing is evaluated anyway
      ++p_;
      return readDatum(depth + 1);
    }
    // "#(1 2)" gives the same List node as "(1 2)".
    if (c == '(' || (c == '#' && p_ + 1 != end_ && p_[1] == '(')) return readList(depth);
    if (c == ')') throw SyntaxError{line_, "')' where a value was expected"};
    if (c == '"') return readText();
    // Blanks, comments, brackets and quotes are dealt with above, so c belongs to the symbol. The
    // loop therefore takes at least one character, and the caller's loop always moves on.
    Node n{Node::Symbol, line_, std::string(), {}};
    while (p_ != end_ && !isDelimiter(*p_)) n.text += *p_++;
    return n;
  }

  Node readList(int depth) {
    Node n{Node::List, line_, std::string(), {}};
    // line_ moves on while the items are read; an unclosed list is reported where it opened, not
    // at the end of the file.
    const int opened = line_;
    p_ += (*p_ == '#') ? 2 : 1;
    for (;;) {
      skipBlanks();
      if (p_ == end_) throw SyntaxError{opened, "a '(' opened here is not closed"};
      if (*p_ == ')') {
        ++p_;
        return n;
      }
      n.items.push_back(readDatum(depth + 1));
    }
  }

  Node readText() {
    Node n{Node::Text, line_, std::string(), {}};
    const int opened = line_;
    ++p_;
    for (;;) {
      if (p_ == end_) throw SyntaxError{opened, "a text opened here is not closed"};
      char c = *p_++;
      if (c == '"') return n;
      if (c == '\n') ++line_;
      if (c == '\\') {
        if (p_ == end_) throw SyntaxError{opened, "a text opened here is not closed"};
        c = *p_++;
        if (c == 'n') c = '\n';
        else if (c == 't') c = '\t';
        else if (c == '\n') ++line_;
      }
      n.text += c;
    }
  }

  const char* p_;
  const char* end_;
  int line_;
};

// The head is compared without regard to case. loadText passes over forms that fail this test
// without an error.
bool isAssignment(const Node& form) {
  if (form.type != Node::List || form.items.empty() || form.items[0].type != Node::Symbol) return false;
  const char* head = form.items[0].text.c_str();
  return strcasecmp(head, "setq") == 0 || strcasecmp(head, "set") == 0 || strcasecmp(head, "setf") == 0 ||
         strcasecmp(head, "define") == 0;
}

bool isTrue(const Node& n) { return n.type == Node::Symbol && strcasecmp(n.text.c_str(), "t") == 0; }
bool isNil(const Node& n) {
  return (n.type == Node::Symbol && strcasecmp(n.text.c_str(), "nil") == 0) ||
         (n.type == Node::List && n.items.empty());
}

// t gives 1, nil and () give 0. A text in quotes is refused even if it holds digits.
bool readInteger(const Node& n, int& out) {
  if (isTrue(n) || isNil(n)) return out = isTrue(n) ? 1 : 0, true;
  if (n.type != Node::Symbol || n.text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(n.text.c_str(), &end, 10);
  // "12" is settled here. For "4.0" strtol stops at the point, so strtod gets its turn and the
  // value 4 is accepted, while 4.5 fails the floor test.
  if (*end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX) return out = static_cast<int>(v), true;
  double d = std::strtod(n.text.c_str(), &end);  // 4.0 is the integer 4
  if (*end == '\0' && std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX)
    return out = static_cast<int>(d), true;
  return false;
}

// loadText also uses this to recognise a number where a name should stand. As t and nil count as
// numbers, they cannot be assigned to.
bool readNumber(const Node& n, double& out) {
  if (isTrue(n) || isNil(n)) return out = isTrue(n) ? 1.0 : 0.0, true;
  if (n.type != Node::Symbol || n.text.empty()) return false;
  char* end = nullptr;
  double d = std::strtod(n.text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(d)) return false;
  out = d;
  return true;
}

// The elements of a list value; (list ...) and (vector ...) are lists too.
const std::vector<Node>* listItems(const Node& n, size_t& first) {
  // first receives the index of the first real element: 1 for (list 5 6), 0 for (5 6). The result
  // points into n and lives no longer than it does.
  if (n.type != Node::List) return nullptr;
  first = 0;
  if (!n.items.empty() && n.items[0].type == Node::Symbol &&
      (strcasecmp(n.items[0].text.c_str(), "list") == 0 || strcasecmp(n.items[0].text.c_str(), "vector") == 0))
    first = 1;
  return &n.items;
}

}  // namespace

DtKqlEnvironment::DtKqlEnvironment() {}
DtKqlEnvironment::~DtKqlEnvironment() {}

// Returns 1 when bound and 0 when the name or address is missing. Registering a name again
// replaces its earlier binding.
int DtKqlEnvironment::add(const char* name, Kind kind, void* address) {
  if (!name || !*name || !address) return 0;
  bindings_[name] = Binding{kind, address};
  return 1;
}

int DtKqlEnvironment::registerIntegerVariable(const char* name, int* address) { return add(name, IntKind, address); }
int DtKqlEnvironment::registerDoubleVariable(const char* name, double* address) {
  return add(name, DoubleKind, address);
}
int DtKqlEnvironment::registerStringVariable(const char* name, DtString* address) {
  return add(name, StringKind, address);
}

bool DtKqlEnvironment::isRegistered(const char* name) const { return name && bindings_.count(name) != 0; }

void DtKqlEnvironment::unregister(const char* name) {
  if (name) bindings_.erase(name);
}

// Failures are both logged and returned as an object holding false and the message. Each path
// returns an object made with new, and no pointer to it is kept here.
DtKqlObject* DtKqlEnvironment::loadFile(const char* fileName, int /*flags*/) {
  const std::string name = fileName ? fileName : "";
  std::ifstream in(name.c_str(), std::ios::binary);
  if (name.empty() || !in) {
    DtString message = DtString("Kql file ") + name + ": cannot be opened";
    DtWarn << message << std::endl;
    return new DtKqlObject(false, 0, message);
  }
  // A directory opens like a file but has no text to read.
  struct stat info;
  const bool directory = ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  in.seekg(0, std::ios::end);
  // -1 marks "cannot be read" and covers a directory, a failed tellg and, below, a read that comes
  // up short.
  std::streamoff size = directory ? -1 : std::streamoff(in.tellg());
  in.seekg(0, std::ios::beg);
  std::string text;
  if (size >= 0 && size <= kMaxFileSize) {
    text.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(&text[0], size)) size = -1;
  }
  if (size < 0 || size > kMaxFileSize) {
    DtString message = DtString("Kql file ") + name + ", line 1: " +
                       (size < 0 ? "cannot be read" : "too large for a settings file");
    DtWarn << message << std::endl;
    return new DtKqlObject(false, 0, message);
  }
  return loadText(text.data(), text.size(), name.c_str());
}

DtKqlObject* DtKqlEnvironment::loadText(const char* text, size_t length, const char* sourceName) {
  // A checked value waiting to be stored; kind tells which of i, d and s is in use and what type
  // address points to.
  struct Write {
    Kind kind;
    void* address;
    int i;
    double d;
    std::string s;
  };
  std::vector<Write> writes;
  try {
    std::vector<Node> forms = Reader(text ? text : "", text ? length : 0).readAll();

    // Checks one value against one binding; nothing is written yet.
    auto plan = [&writes](const std::string& name, const Binding& b, const Node& value) {
      Write w{b.kind, b.address, 0, 0.0, std::string()};
      bool fits = false;
      if (b.kind == IntKind) fits = readInteger(value, w.i);
      else if (b.kind == DoubleKind) fits = readNumber(value, w.d);
      else if (value.type == Node::Text) fits = true, w.s = value.text;
      if (!fits) {
        const char* wanted = b.kind == IntKind ? "an integer" : b.kind == DoubleKind ? "a number" : "a text in double quotes";
        throw SyntaxError{value.line, name + " takes " + wanted + " (nothing is evaluated)"};
      }
      writes.push_back(w);
    };

    for (const Node& form : forms) {
      if (!isAssignment(form)) continue;
      const std::vector<Node>& items = form.items;
      // The head is not counted: (setq a 1 b 2) has five items, so four remain and form two pairs.
      // A bare (setq) passes and assigns nothing.
      if ((items.size() - 1) % 2 != 0)
        throw SyntaxError{form.line, "'" + items[0].text + "' needs a value after each name"};
      for (size_t k = 1; k + 1 < items.size(); k += 2) {
        const Node& nameNode = items[k];
        const Node& value = items[k + 1];
        double number;
        // A number in the name's place reveals a slipped pair: in (setq a 1 2 b) the second pair
        // would start with 2.
        if (nameNode.type != Node::Symbol || nameNode.text.empty() || readNumber(nameNode, number))
          throw SyntaxError{nameNode.line, "a name was expected after '" + items[0].text + "'"};
        const std::string& name = nameNode.text;
        auto found = bindings_.find(name);
        size_t first = 0;
        // nil and () go to plan as a plain value, which becomes 0 for a number, and not as a list
        // without elements.
        const std::vector<Node>* elements = isNil(value) ? nullptr : listItems(value, first);
        if (!elements) {
          // A name that nobody registered is skipped silently, so a file may hold settings meant
          // for others.
          if (found != bindings_.end()) plan(name, found->second, value);
          continue;
        }
        if (found != bindings_.end()) {
          // A form such as (+ 1 2) is refused as a value: nothing is evaluated.
          double number;
          const bool isForm = first == 0 && !elements->empty() && (*elements)[0].type == Node::Symbol &&
                              !readNumber((*elements)[0], number);
          // A list that is not empty fits no kind, so plan throws here with its "nothing is
          // evaluated" message. The throw below serves plain lists.
          if (isForm) plan(name, found->second, value);
          throw SyntaxError{value.line, name + " takes one value, not a list"};
        }
        for (size_t e = first; e < elements->size(); ++e) {
          // (setq pos (list 7 8)) sets the variables registered as "pos[0]" and "pos[1]" to 7 and
          // 8. Elements without a binding are skipped.
          const std::string element = name + "[" + std::to_string(e - first) + "]";
          auto b = bindings_.find(element);
          if (b != bindings_.end()) plan(element, b->second, (*elements)[e]);
        }
      }
    }
  } catch (const SyntaxError& e) {
    std::ostringstream os;
    os << "Kql file " << (sourceName ? sourceName : "") << ", line " << e.line << ": " << e.what;
    DtString message(os.str());
    DtWarn << message << std::endl;
    return new DtKqlObject(false, 0, message);
  }

  // Stored in file order, so the last of several assignments to one name wins, though each adds to
  // the count returned.
  for (const Write& w : writes) {
    if (w.kind == IntKind) *static_cast<int*>(w.address) = w.i;
    else if (w.kind == DoubleKind) *static_cast<double*>(w.address) = w.d;
    else *static_cast<DtString*>(w.address) = DtString(w.s);
  }
  return new DtKqlObject(true, static_cast<int>(writes.size()), DtString());
}
