// IEEE 1516 object model files. The 2000 form keeps names and properties in
// XML attributes (<objectClass name="X"><attribute name="a" order="Receive"/>);
// the 2010 and 2025 modules use child elements (<objectClass><name>X</name>
// <attribute><name>a</name><order>Receive</order>...). Both are read by one
// walk: a property comes from the XML attribute when present, else from the
// child element of that name.
#include "fomInternal.h"

#include <tinyxml2.h>

#include <cstring>
#include <unordered_set>

namespace qvrti {
namespace detail {
namespace {

using tinyxml2::XMLElement;

// Element name without a namespace prefix.
const char* localName(const XMLElement* e) {
  // "omt:objects" gives "objects". The result points into the document's own text, so it is valid
  // while the document lives.
  const char* n = e->Name();
  const char* colon = std::strrchr(n, ':');
  return colon ? colon + 1 : n;
}

bool is(const XMLElement* e, const char* name) { return std::strcmp(localName(e), name) == 0; }

// A null pointer, which GetText returns for an element without text, gives an empty string, as
// does text made of blanks alone.
std::string trim(const char* s) {
  if (!s) return std::string();
  std::string t(s);
  const char* ws = " \t\r\n";
  std::size_t b = t.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  return t.substr(b, t.find_last_not_of(ws) - b + 1);
}

// Looks at direct children and returns the first match, or null when there is none.
const XMLElement* child(const XMLElement* e, const char* name) {
  for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (is(c, name)) return c;
  }
  return nullptr;
}

// Reads one document into module_: read finds the tables, the table readers walk them, and prop
// and nameOf fetch values in either form while noting the first use of the module form. An
// instance serves for one call of read, which moves module_ out.
class OmtReader {
public:
  OmtReader(const std::string& source, FomFlavour flavour) : source_(source), flavour_(flavour) {}

  FomModule read(const std::string& text) {
    // Owns all elements the reader walks. What goes into module_ is copied to strings first, since
    // the element pointers end with this object.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
      // ErrorStr() repeats name and line; keep only its detail.
      std::string what = std::string("malformed XML (") + doc.ErrorName() + ")";
      std::string detail = doc.ErrorStr() ? doc.ErrorStr() : "";
      // The search for ": " starts at the line number, so an earlier colon is not taken. If either
      // mark is absent, the message ends after the error name.
      std::size_t at = detail.find("Line number=");
      if (at != std::string::npos && (at = detail.find(": ", at)) != std::string::npos) what += detail.substr(at);
      fail(doc.ErrorLineNum(), what);
    }
    const XMLElement* root = doc.RootElement();
    if (!root) fail(1, "no XML element");
    if (!is(root, "objectModel")) {
      fail(root->GetLineNum(), std::string("not an object model: the root element is <") + root->Name() + ">");
    }
    module_.source = source_;
    const XMLElement *objects = nullptr, *interactions = nullptr, *dimensions = nullptr;
    // The tables are collected first and read afterwards, so their order in the file does not
    // matter. Other children of the root are passed over.
    for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (is(e, "objects")) {
        once(objects, e);
      } else if (is(e, "interactions")) {
        once(interactions, e);
      } else if (is(e, "dimensions")) {
        once(dimensions, e);
      }
    }
    if (dimensions) readDimensions(dimensions);
    if (objects) readObjects(objects);
    if (interactions) readInteractions(interactions);
    if (moduleLine_ > 0 && (flavour_ == FomFlavour::Hla13 || flavour_ == FomFlavour::Ieee1516_2000)) {
      fail(moduleLine_, flavour_ == FomFlavour::Hla13
                            ? "an IEEE 1516-2010 module cannot be read by an HLA 1.3 RTI"
                            : "an IEEE 1516-2010 module cannot be read by an IEEE 1516-2000 RTI");
    }
    checkFomTree(module_, source_);
    // module_ is a member, so without the move it would be copied.
    return std::move(module_);
  }

private:
  [[noreturn]] void fail(int line, const std::string& what) { throw FomError(source_, line, what); }

  // slot is a reference to the caller's pointer: null means the table has not been met yet.
  void once(const XMLElement*& slot, const XMLElement* e) {
    if (slot) fail(e->GetLineNum(), std::string("a second <") + e->Name() + "> table");
    slot = e;
  }

  // A property: the XML attribute in the 2000 form, the child element's text
  // in a module.
  std::string prop(const XMLElement* e, const char* name) {
    // An attribute that is present wins even when blank; the child element is then not looked at.
    // A property found in neither place is empty, which the merge takes as not given.
    if (const char* a = e->Attribute(name)) return trim(a);
    if (const XMLElement* c = child(e, name)) {
      noteModuleForm(c);
      return trim(c->GetText());
    }
    return std::string();
  }

  // Unlike prop, a missing name is an error, and a blank one fails validFomName. The result is
  // therefore never empty, which the root checks rely on.
  std::string nameOf(const XMLElement* e) {
    const char* a = e->Attribute("name");
    std::string name;
    if (a) {
      name = trim(a);
    } else if (const XMLElement* c = child(e, "name")) {
      noteModuleForm(c);
      name = trim(c->GetText());
    } else {
      fail(e->GetLineNum(), std::string("<") + e->Name() + "> without a name");
    }
    if (!validFomName(name)) fail(e->GetLineNum(), "'" + name + "' is not a valid name");
    return name;
  }

  void noteModuleForm(const XMLElement* e) {
    if (moduleLine_ == 0) moduleLine_ = e->GetLineNum() > 0 ? e->GetLineNum() : 1;
  }

  // Dimension references: dimensions="X Y" (2000) or
  // <dimensions><dimension>X</dimension>...</dimensions>; "NA" means none.
  std::vector<std::string> dimensionRefs(const XMLElement* e) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& d, int line) {
      if (d.empty() || d == "NA") return;
      if (!validFomName(d)) fail(line, "'" + d + "' is not a valid dimension name");
      if (!seen.insert(d).second) fail(line, "dimension '" + d + "' named twice");
      out.push_back(d);
    };
    if (const char* a = e->Attribute("dimensions")) {
      std::string list(a), word;
      // The added blank ends the last word: in "X Y", X is added at the first blank and Y at the
      // appended one. Runs of separators give empty words, which add drops.
      for (char c : list + " ") {
        if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n') {
          add(word, e->GetLineNum());
          word.clear();
        } else {
          word += c;
        }
      }
    } else if (const XMLElement* dims = child(e, "dimensions")) {
      noteModuleForm(dims);
      for (const XMLElement* d = dims->FirstChildElement(); d; d = d->NextSiblingElement()) {
        if (is(d, "dimension")) add(trim(d->GetText()), d->GetLineNum());
      }
    }
    return out;
  }

  void readDimensions(const XMLElement* table) {
    for (const XMLElement* e = table->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (!is(e, "dimension")) continue;
      FomDimension d;
      d.name = nameOf(e);
      if (!dimensionNames_.insert(d.name).second) fail(e->GetLineNum(), "dimension '" + d.name + "' declared twice");
      d.dataType = prop(e, "dataType");
      d.normalization = prop(e, "normalization");
      std::string bound = prop(e, "upperBound");
      if (!bound.empty() && bound != "NA") {
        std::uint64_t v = 0;
        for (char c : bound) {
          // The limit on v is 1844674407370955160, so v * 10 + 9 still fits in 64 bits. The
          // largest bound accepted is 18446744073709551609; longer values are refused before they
          // can wrap.
          if (c < '0' || c > '9' || v > (UINT64_MAX - 9) / 10) {
            fail(e->GetLineNum(), "upper bound '" + bound + "' of dimension '" + d.name + "' is not a number");
          }
          v = v * 10 + static_cast<unsigned>(c - '0');
        }
        // The merge reads 0 as no bound given, so a written 0 is refused instead of passing for a
        // missing one.
        if (v == 0) fail(e->GetLineNum(), "upper bound of dimension '" + d.name + "' must be positive");
        d.upperBound = v;
      }
      module_.dimensions.push_back(std::move(d));
    }
  }

  void readObjects(const XMLElement* table) {
    for (const XMLElement* e = table->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (!is(e, "objectClass")) continue;
      // A non-empty name marks the root as already read. A table without any class leaves it
      // empty, and mergeFom then skips the tree.
      if (!module_.objectRoot.name.empty()) fail(e->GetLineNum(), "a second root object class");
      readObjectClass(module_.objectRoot, e, 1);
      if (module_.objectRoot.name != "HLAobjectRoot") {
        fail(e->GetLineNum(), "the root object class must be HLAobjectRoot, not '" + module_.objectRoot.name + "'");
      }
    }
  }

  // Fills cls in place and checks the depth before going further down, so the recursion is bounded
  // while reading and not just in checkFomTree afterwards.
  void readObjectClass(FomObjectClass& cls, const XMLElement* e, int depth) {
    if (depth > kMaxClassDepth) fail(e->GetLineNum(), "classes nested too deeply");
    cls.line = e->GetLineNum();
    cls.name = nameOf(e);
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (is(c, "attribute")) {
        FomAttribute a;
        a.name = nameOf(c);
        a.dataType = prop(c, "dataType");
        a.transportation = prop(c, "transportation");
        a.order = prop(c, "order");
        a.dimensions = dimensionRefs(c);
        cls.attributes.push_back(std::move(a));
      } else if (is(c, "objectClass")) {
        cls.children.emplace_back();
        // The reference to back() stays valid during the call, as the recursion appends to the new
        // child's own list and not to this one.
        readObjectClass(cls.children.back(), c, depth + 1);
      }
    }
  }

  void readInteractions(const XMLElement* table) {
    for (const XMLElement* e = table->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (!is(e, "interactionClass")) continue;
      if (!module_.interactionRoot.name.empty()) fail(e->GetLineNum(), "a second root interaction class");
      readInteractionClass(module_.interactionRoot, e, 1);
      // Checked once the whole tree is read, so an error inside the tree is reported before a
      // wrong root name.
      if (module_.interactionRoot.name != "HLAinteractionRoot") {
        fail(e->GetLineNum(),
             "the root interaction class must be HLAinteractionRoot, not '" + module_.interactionRoot.name + "'");
      }
    }
  }

  // Same scheme as readObjectClass, but transport, order and dimensions belong to the class itself
  // here, while a parameter has just a name and a data type.
  void readInteractionClass(FomInteractionClass& cls, const XMLElement* e, int depth) {
    if (depth > kMaxClassDepth) fail(e->GetLineNum(), "classes nested too deeply");
    cls.line = e->GetLineNum();
    cls.name = nameOf(e);
    cls.transportation = prop(e, "transportation");
    cls.order = prop(e, "order");
    cls.dimensions = dimensionRefs(e);
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (is(c, "parameter")) {
        FomParameter p;
        p.name = nameOf(c);
        p.dataType = prop(c, "dataType");
        cls.parameters.push_back(std::move(p));
      } else if (is(c, "interactionClass")) {
        cls.children.emplace_back();
        readInteractionClass(cls.children.back(), c, depth + 1);
      }
    }
  }

  const std::string& source_;
  FomFlavour flavour_;
  FomModule module_;
  // Names met so far in the dimension table, to refuse a second declaration; references from
  // classes are not looked up in it.
  std::unordered_set<std::string> dimensionNames_;
  int moduleLine_ = 0;  // first element written in the module form
};

}  // namespace

// A fresh reader for each text, so no names or line marks carry over from one file to the next.
FomModule readOmtText(const std::string& text, const std::string& source, FomFlavour flavour) {
  return OmtReader(source, flavour).read(text);
}

}  // namespace detail
}  // namespace qvrti
