/*
 * Wraps an XML tree in light handles for reading, building and saving settings. A handle pairs a
 * shared pointer to the document with a plain pointer to one element, so copying is cheap, copies
 * see each other's edits, and the document lives as long as a handle to it. An empty handle has a
 * null element; reads on it give empty results and edits do nothing. Files go through readFile,
 * which checks them and passes the text to readText for parsing.
 */
#include <fstream>
#include <qv/environment.h>
#include <sstream>
#include <sys/stat.h>
#include <tinyxml2.h>

namespace {

// Settings files are small; anything bigger is not one.
const std::streamoff kMaxFileSize = 16 * 1024 * 1024;

DtString describe(const tinyxml2::XMLDocument& doc) {
  switch (doc.ErrorID()) {
    case tinyxml2::XML_ERROR_EMPTY_DOCUMENT: return "no XML element in the file";
    case tinyxml2::XML_ERROR_MISMATCHED_ELEMENT: return "an element is closed by a tag of another name";
    case tinyxml2::XML_ERROR_PARSING_ELEMENT: return "an element is not closed or not well-formed";
    case tinyxml2::XML_ERROR_PARSING_ATTRIBUTE: return "an attribute is not well-formed";
    case tinyxml2::XML_ERROR_PARSING_TEXT: return "text is not well-formed";
    case tinyxml2::XML_ERROR_PARSING_COMMENT: return "a comment is not closed";
    case tinyxml2::XML_ERROR_PARSING: return "not well-formed XML";
    default: break;
  }
  return DtString("not well-formed XML (") + doc.ErrorName() + ")";
}

DtString errorLine(const DtString& name, int line, const DtString& what) {
  std::ostringstream os;
  os << "Configuration file " << name << ", line " << line << ": " << what;
  return DtString(os.str());
}

}  // namespace

DtEnvironment::DtEnvironment() : root_(nullptr) {}

// The element belongs to the document, so doc must be the one that contains root; holding it keeps
// root valid.
DtEnvironment::DtEnvironment(std::shared_ptr<tinyxml2::XMLDocument> doc, tinyxml2::XMLElement* root)
    : doc_(std::move(doc)), root_(root) {}

DtEnvironment DtEnvironment::createDocument(const DtString& rootName) {
  auto doc = std::make_shared<tinyxml2::XMLDocument>();
  doc->InsertEndChild(doc->NewDeclaration());
  tinyxml2::XMLElement* root = doc->NewElement(rootName.c_str());
  doc->InsertEndChild(root);
  return DtEnvironment(doc, root);
}

// On failure returns an empty handle and fills error if it was given; on success error is left as
// it was. Null text is parsed as empty text and so fails.
DtEnvironment DtEnvironment::readText(const char* text, size_t length, const DtString& name, DtString* error) {
  auto doc = std::make_shared<tinyxml2::XMLDocument>();
  if (doc->Parse(text ? text : "", text ? length : 0) != tinyxml2::XML_SUCCESS) {
    if (error) *error = errorLine(name, doc->ErrorLineNum() > 0 ? doc->ErrorLineNum() : 1, describe(*doc));
    return DtEnvironment();
  }
  tinyxml2::XMLElement* root = doc->RootElement();
  // Text holding just a comment can parse without error and still have no element.
  if (!root) {
    if (error) *error = errorLine(name, 1, "no XML element in the file");
    return DtEnvironment();
  }
  return DtEnvironment(doc, root);
}

// Callers can tell three outcomes apart: no file leaves found false and error untouched, a bad
// file sets found and error, and a good one sets found and returns a usable handle.
DtEnvironment DtEnvironment::readFile(const DtString& fileName, bool* found, DtString* error) {
  if (found) *found = false;
  if (fileName.empty()) return DtEnvironment();
  std::ifstream in(fileName.c_str(), std::ios::binary);
  if (!in) return DtEnvironment();
  if (found) *found = true;
  // A directory opens like a file but has no text to read.
  struct stat info;
  const bool directory = ::stat(fileName.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  in.seekg(0, std::ios::end);
  // -1 marks a directory and is also what tellg returns on failure, so both end in the message
  // below.
  std::streamoff size = directory ? -1 : std::streamoff(in.tellg());
  in.seekg(0, std::ios::beg);
  if (size < 0 || size > kMaxFileSize) {
    if (error) *error = errorLine(fileName, 1, size < 0 ? "cannot be read" : "too large for a settings file");
    return DtEnvironment();
  }
  std::string text(static_cast<size_t>(size), '\0');
  // The size test lets an empty file through to readText, which reports it as having no XML
  // element.
  if (size > 0 && !in.read(&text[0], size)) {
    if (error) *error = errorLine(fileName, 1, "cannot be read");
    return DtEnvironment();
  }
  return readText(text.data(), text.size(), fileName, error);
}

DtString DtEnvironment::name() const { return root_ ? DtString(root_->Name()) : DtString(); }

// Points this handle at another element, perhaps in another document. No XML is changed, and other
// handles stay where they are.
void DtEnvironment::setRoot(const DtEnvironment& env) {
  doc_ = env.doc_;
  root_ = env.root_;
}

DtEnvironment DtEnvironment::documentRoot() const {
  return root_ ? DtEnvironment(doc_, doc_->RootElement()) : DtEnvironment();
}

// Looks at direct children only and appends to list without clearing it, so the return value is
// the number added, not the list's size.
int DtEnvironment::getObjectsByName(const DtString& name, std::vector<DtEnvObject>& list) const {
  if (!root_ || name.empty()) return 0;
  int n = 0;
  for (tinyxml2::XMLElement* e = root_->FirstChildElement(name.c_str()); e;
       e = e->NextSiblingElement(name.c_str())) {
    list.push_back(DtEnvObject(doc_, e));
    ++n;
  }
  return n;
}

DtEnvironment DtEnvironment::child(const DtString& name) const {
  if (!root_ || name.empty()) return DtEnvironment();
  tinyxml2::XMLElement* e = root_->FirstChildElement(name.c_str());
  return e ? DtEnvironment(doc_, e) : DtEnvironment();
}

DtEnvironment DtEnvironment::addObject(const DtString& name) {
  if (!root_ || name.empty()) return DtEnvironment();
  // The document creates and owns the element, but it is not in the tree until it is inserted.
  tinyxml2::XMLElement* e = doc_->NewElement(name.c_str());
  root_->InsertEndChild(e);
  return DtEnvironment(doc_, e);
}

void DtEnvironment::addComment(const DtString& text) {
  if (!root_) return;
  // "--" may not appear inside an XML comment.
  std::string t = text.str();
  // Searches again from the start after each replacement, because one can leave another pair:
  // \"---\" becomes \"- --\" and then \"- - -\".
  for (size_t p; (p = t.find("--")) != std::string::npos;) t.replace(p, 2, "- -");
  // A final hyphen would join the closing mark and form a double hyphen there.
  if (!t.empty() && t.back() == '-') t += ' ';
  root_->InsertEndChild(doc_->NewComment(t.c_str()));
}

DtString DtEnvironment::text() const {
  // GetText gives null when the element does not begin with text, for instance when a child
  // element comes first.
  const char* t = root_ ? root_->GetText() : nullptr;
  return t ? DtString(t) : DtString();
}

void DtEnvironment::setText(const DtString& text) {
  if (root_) root_->SetText(text.c_str());
}

// Tells a missing attribute from an empty one, which attribute() cannot, as it returns an empty
// string for both.
bool DtEnvironment::hasAttribute(const DtString& name) const {
  return root_ && root_->Attribute(name.c_str()) != nullptr;
}

DtString DtEnvironment::attribute(const DtString& name) const {
  const char* v = root_ ? root_->Attribute(name.c_str()) : nullptr;
  return v ? DtString(v) : DtString();
}

void DtEnvironment::setAttribute(const DtString& name, const DtString& value) {
  if (root_ && !name.empty()) root_->SetAttribute(name.c_str(), value.c_str());
}

bool DtEnvironment::hasChildObjects() const { return root_ && root_->FirstChildElement() != nullptr; }

// Prints the whole document, even when this handle stands on an inner element.
DtString DtEnvironment::documentText() const {
  if (!root_) return DtString();
  tinyxml2::XMLPrinter printer;
  doc_->Print(&printer);
  // The printer's size includes the terminating zero, which must not become part of the string.
  return DtString(std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0)));
}

bool DtEnvironment::writeFile(const DtString& fileName) const {
  if (!root_ || fileName.empty()) return false;
  // Opening with trunc discards the former content of the file before anything is written.
  std::ofstream out(fileName.c_str(), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const DtString text = documentText();
  out.write(text.c_str(), text.length());
  return static_cast<bool>(out);
}

DtString DtEnvObject::name() const { return element_ ? DtString(element_->Name()) : DtString(); }

// Only an element without child elements converts; one that has them gives an empty handle, as a
// null element does.
DtEnvironment DtEnvObject::castToObject() const {
  if (!element_ || element_->FirstChildElement()) return DtEnvironment();
  return DtEnvironment(doc_, element_);
}

// The line is where the parser found the element; 0 stands for no element.
int DtEnvObject::lineNumber() const { return element_ ? element_->GetLineNum() : 0; }
