// HLA 1.3 FED files: a Lisp-like form
//   (FED (Federation name) (FEDversion v1.3)
//     (spaces (space S (dimension d) ...) ...)
//     (objects (class ObjectRoot (attribute a transport order [space]) (class ...) ...))
//     (interactions (class InteractionRoot transport order [space] (parameter p) (class ...) ...)))
// Keywords, transports and orders are case-insensitive; names are not.
// Comments run from ';' to the end of the line.
#include "fomInternal.h"

#include <cctype>
#include <unordered_set>

namespace qvrti {
namespace detail {
namespace {

// Kind starts as End, so a token returned untouched marks the end of the text. Open and Close
// leave text empty; a quoted string arrives as an Atom without its quotes.
struct Token {
  enum Kind { Open, Close, Atom, End };
  Kind kind = End;
  std::string text;
  int line = 0;
};

// The loop stops at the end of the shorter word, so the final test is what rejects a mere prefix:
// "spaces" against "space" stops at i = 5 while a.size() is 6. The unsigned char casts are needed
// because tolower is undefined for negative values.
bool sameWord(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && !b[i];
}

// Recursive descent parser with no way to push a token back. Each section or class method is
// entered after its keyword has been read and consumes its own closing parenthesis. Errors leave
// through FomError, which drops the partly built module.
class FedParser {
public:
  FedParser(const std::string& text, const std::string& source) : text_(text), source_(source) {}

  // Call once per parser: it consumes the text through pos_ and moves module_ out at the end.
  FomModule parse() {
    module_.source = source_;
    Token t = next();
    if (t.kind == Token::End) fail(t.line, "empty FED file: no (FED ...) form");
    if (t.kind != Token::Open) fail(t.line, "expected '(FED' at the start of the file");
    Token kw = expectAtom("FED");
    if (!sameWord(kw.text, "FED")) fail(kw.line, "expected 'FED', found '" + kw.text + "'");
    // These flags reject a repeated section, but this loop doesn't demand that any of the three be
    // present. Federation and FEDversion have no flag and may repeat.
    bool sawObjects = false, sawInteractions = false, sawSpaces = false;
    for (;;) {
      t = next();
      if (t.kind == Token::Close) break;
      if (t.kind != Token::Open) fail(t.line, unexpected(t, "a section or ')'"));
      Token section = expectAtom("a section name");
      if (sameWord(section.text, "Federation")) {
        // The name must be valid but isn't stored in the module.
        expectName("a federation name");
        expectClose(section);
      } else if (sameWord(section.text, "FEDversion")) {
        // Any atom is accepted as the version, and it isn't stored either.
        expectAtom("a FED version");
        expectClose(section);
      } else if (sameWord(section.text, "spaces")) {
        once(sawSpaces, section);
        // Must come before any section that names a routing space, since space() sees only the
        // names collected so far.
        parseSpaces();
      } else if (sameWord(section.text, "objects")) {
        once(sawObjects, section);
        parseObjects();
      } else if (sameWord(section.text, "interactions")) {
        once(sawInteractions, section);
        parseInteractions();
      } else {
        fail(section.line, "unknown section '" + section.text + "'");
      }
    }
    // Only blanks and comments may follow the closing parenthesis.
    t = next();
    if (t.kind != Token::End) fail(t.line, "text after the end of the (FED ...) form");
    checkFomTree(module_, source_);
    // A member isn't moved implicitly on return, so without std::move the whole class tree would
    // be copied.
    return std::move(module_);
  }

private:
  [[noreturn]] void fail(int line, const std::string& what) { throw FomError(source_, line, what); }

  static std::string unexpected(const Token& t, const std::string& wanted) {
    switch (t.kind) {
      case Token::Open: return "expected " + wanted + ", found '('";
      case Token::Close: return "expected " + wanted + ", found ')'";
      case Token::Atom: return "expected " + wanted + ", found '" + t.text + "'";
      case Token::End: break;
    }
    return "expected " + wanted + ", found the end of the file (unbalanced parentheses)";
  }

  void once(bool& seen, const Token& section) {
    if (seen) fail(section.line, "second (" + section.text + " ...) section");
    seen = true;
  }

  // Skips blanks and comments, then reads one token. Newlines are counted only in the skipping
  // loop, which is enough because no token can contain one.
  Token next() {
    Token t;
    for (;;) {
      if (pos_ >= text_.size()) {
        t.line = line_;
        return t;
      }
      unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == ';') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
    // Taken after the skipping, so the token carries the line it starts on and not that of the
    // previous token.
    t.line = line_;
    char c = text_[pos_];
    if (c == '(') {
      t.kind = Token::Open;
      ++pos_;
    } else if (c == ')') {
      t.kind = Token::Close;
      ++pos_;
    } else if (c == '"') {
      // Stops at whichever comes first, quote or newline, so a string can't span lines; a
      // backslash has no special meaning. With the opening quote of "ab" at pos_ 4, end is 7, the
      // length is 7 - 4 - 1 = 2 and pos_ moves on to 8.
      std::size_t end = text_.find_first_of("\"\n", pos_ + 1);
      if (end == std::string::npos || text_[end] != '"') fail(line_, "unterminated string");
      t.kind = Token::Atom;
      t.text = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = end + 1;
    } else {
      std::size_t start = pos_;
      while (pos_ < text_.size()) {
        unsigned char d = static_cast<unsigned char>(text_[pos_]);
        // The unsigned comparison lets bytes from 0x80 up into an atom; as plain char they could
        // be negative and count as blanks. A quote also ends the atom, so a"b" gives two tokens.
        if (d <= ' ' || d == 0x7f || d == '(' || d == ')' || d == ';' || d == '"') break;
        ++pos_;
      }
      // Reached with nothing consumed when the first byte is a control character or DEL. Without
      // this check the caller would get an empty atom and pos_ would never advance.
      if (pos_ == start) fail(line_, "unexpected character (code " + std::to_string(static_cast<int>(c) & 0xff) + ")");
      t.kind = Token::Atom;
      t.text = text_.substr(start, pos_ - start);
    }
    return t;
  }

  Token expectAtom(const std::string& wanted) {
    Token t = next();
    if (t.kind != Token::Atom) fail(t.line, unexpected(t, wanted));
    return t;
  }

  // Quoted atoms pass through the same name check as bare ones.
  Token expectName(const std::string& wanted) {
    Token t = expectAtom(wanted);
    if (!validFomName(t.text)) fail(t.line, "'" + t.text + "' is not a valid name");
    return t;
  }

  // The opener serves only the message; the line reported is that of the token found instead of
  // ')'.
  void expectClose(const Token& opener) {
    Token t = next();
    if (t.kind != Token::Close) fail(t.line, unexpected(t, "')' closing (" + opener.text + " ...)"));
  }

  Token expectOpenKeyword(const char* keyword) {
    Token t = next();
    if (t.kind != Token::Open) fail(t.line, unexpected(t, std::string("'(") + keyword + "'"));
    Token kw = expectAtom(keyword);
    if (!sameWord(kw.text, keyword)) fail(kw.line, "expected '" + std::string(keyword) + "', found '" + kw.text + "'");
    return kw;
  }

  // Maps the FED keyword to the spelling stored in the module. No return is needed after fail,
  // which is noreturn.
  std::string transport(const Token& t) {
    if (sameWord(t.text, "reliable")) return "HLAreliable";
    if (sameWord(t.text, "best_effort")) return "HLAbestEffort";
    fail(t.line, "unknown transport '" + t.text + "' (reliable or best_effort)");
  }

  std::string order(const Token& t) {
    if (sameWord(t.text, "receive")) return "Receive";
    if (sameWord(t.text, "timestamp")) return "TimeStamp";
    fail(t.line, "unknown order '" + t.text + "' (receive or timestamp)");
  }

  // The lookup is exact, so the case must match the declaration.
  std::string space(const Token& t) {
    if (spaceNames_.count(t.text)) return t.text;
    fail(t.line, "routing space '" + t.text + "' is not declared in (spaces ...)");
  }

  void parseSpaces() {
    for (;;) {
      Token t = next();
      if (t.kind == Token::Close) return;
      if (t.kind != Token::Open) fail(t.line, unexpected(t, "'(space' or ')'"));
      Token kw = expectAtom("'space'");
      if (!sameWord(kw.text, "space")) fail(kw.line, "expected 'space', found '" + kw.text + "'");
      Token name = expectName("a space name");
      // The set catches duplicates and later serves space(), while module_.routingSpaces keeps the
      // declaration order.
      if (!spaceNames_.insert(name.text).second) fail(name.line, "routing space '" + name.text + "' declared twice");
      FomRoutingSpace space;
      // Created afresh for each space, so two spaces may share a dimension name but one space
      // can't repeat it.
      std::unordered_set<std::string> dimensions;
      space.name = name.text;
      for (;;) {
        t = next();
        if (t.kind == Token::Close) break;
        if (t.kind != Token::Open) fail(t.line, unexpected(t, "'(dimension' or ')'"));
        Token dk = expectAtom("'dimension'");
        if (!sameWord(dk.text, "dimension")) fail(dk.line, "expected 'dimension', found '" + dk.text + "'");
        Token dim = expectName("a dimension name");
        if (!dimensions.insert(dim.text).second) {
          fail(dim.line, "dimension '" + dim.text + "' declared twice in space '" + space.name + "'");
        }
        space.dimensions.push_back(dim.text);
        expectClose(dk);
      }
      module_.routingSpaces.push_back(std::move(space));
    }
  }

  // Accepts an empty section, but at most one root class.
  void parseObjects() {
    bool root = false;
    for (;;) {
      Token t = next();
      if (t.kind == Token::Close) return;
      if (t.kind != Token::Open) fail(t.line, unexpected(t, "'(class' or ')'"));
      Token kw = expectAtom("'class'");
      if (!sameWord(kw.text, "class")) fail(kw.line, "expected 'class', found '" + kw.text + "'");
      if (root) fail(kw.line, "a second root object class");
      root = true;
      parseObjectClass(module_.objectRoot, kw, 1);
      // The name is known only once the class has been parsed, so this check follows the whole
      // subtree; the error still points to the line of the root's keyword. The comparison is
      // case-sensitive.
      if (module_.objectRoot.name != "ObjectRoot") {
        fail(kw.line, "the root object class must be ObjectRoot, not '" + module_.objectRoot.name + "'");
      }
    }
  }

  void parseObjectClass(FomObjectClass& cls, const Token& kw, int depth) {
    // The root has depth 1, so exactly kMaxClassDepth levels are accepted. This bounds the
    // recursion on deeply nested input.
    if (depth > kMaxClassDepth) fail(kw.line, "classes nested too deeply");
    cls.line = kw.line;
    cls.name = expectName("a class name").text;
    for (;;) {
      Token t = next();
      if (t.kind == Token::Close) return;
      if (t.kind != Token::Open) fail(t.line, unexpected(t, "'(attribute', '(class' or ')'"));
      Token sub = expectAtom("'attribute' or 'class'");
      if (sameWord(sub.text, "attribute")) {
        FomAttribute a;
        a.name = expectName("an attribute name").text;
        a.transportation = transport(expectAtom("a transport"));
        a.order = order(expectAtom("an order"));
        // The routing space is optional. In (attribute a reliable receive) this token is already
        // the closing parenthesis, so expectClose may run only after a space was read.
        Token u = next();
        if (u.kind == Token::Atom) {
          a.routingSpace = space(u);
          expectClose(sub);
        } else if (u.kind != Token::Close) {
          fail(u.line, unexpected(u, "a routing space or ')'"));
        }
        cls.attributes.push_back(std::move(a));
      } else if (sameWord(sub.text, "class")) {
        // The child is appended first and filled in place. The recursion adds only to the child's
        // own list, so the reference stays valid until it returns.
        cls.children.emplace_back();
        parseObjectClass(cls.children.back(), sub, depth + 1);
      } else {
        fail(sub.line, "expected 'attribute' or 'class', found '" + sub.text + "'");
      }
    }
  }

  void parseInteractions() {
    bool root = false;
    for (;;) {
      Token t = next();
      if (t.kind == Token::Close) return;
      if (t.kind != Token::Open) fail(t.line, unexpected(t, "'(class' or ')'"));
      Token kw = expectAtom("'class'");
      if (!sameWord(kw.text, "class")) fail(kw.line, "expected 'class', found '" + kw.text + "'");
      if (root) fail(kw.line, "a second root interaction class");
      root = true;
      parseInteractionClass(module_.interactionRoot, kw, 1);
      if (module_.interactionRoot.name != "InteractionRoot") {
        fail(kw.line, "the root interaction class must be InteractionRoot, not '" + module_.interactionRoot.name + "'");
      }
    }
  }

  // Unlike object classes, an interaction class carries transport, order and optional space
  // itself, and its parameters have only a name.
  void parseInteractionClass(FomInteractionClass& cls, const Token& kw, int depth) {
    if (depth > kMaxClassDepth) fail(kw.line, "classes nested too deeply");
    cls.line = kw.line;
    cls.name = expectName("a class name").text;
    cls.transportation = transport(expectAtom("a transport"));
    cls.order = order(expectAtom("an order"));
    Token t = next();
    if (t.kind == Token::Atom) {
      cls.routingSpace = space(t);
      t = next();
    }
    // t already holds the first token after the class header, so the loop examines it before
    // reading another.
    for (;; t = next()) {
      if (t.kind == Token::Close) return;
      if (t.kind != Token::Open) fail(t.line, unexpected(t, "'(parameter', '(class' or ')'"));
      Token sub = expectAtom("'parameter' or 'class'");
      if (sameWord(sub.text, "parameter")) {
        FomParameter p;
        p.name = expectName("a parameter name").text;
        expectClose(sub);
        cls.parameters.push_back(std::move(p));
      } else if (sameWord(sub.text, "class")) {
        cls.children.emplace_back();
        parseInteractionClass(cls.children.back(), sub, depth + 1);
      } else {
        fail(sub.line, "expected 'parameter' or 'class', found '" + sub.text + "'");
      }
    }
  }

  // Both are references, so the caller's strings must outlive the parser.
  const std::string& text_;
  const std::string& source_;
  std::size_t pos_ = 0;
  int line_ = 1;
  FomModule module_;
  // Filled by parseSpaces and read by space() for attributes and interaction classes.
  std::unordered_set<std::string> spaceNames_;
};

}  // namespace

// The parser is a temporary that ends with this statement, so its references never outlast the
// arguments.
FomModule readFedText(const std::string& text, const std::string& source) {
  return FedParser(text, source).parse();
}

}  // namespace detail
}  // namespace qvrti
