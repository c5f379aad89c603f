// The XML configuration environment: a handle on one element of a shared XML
// document. Settings read their values from it and write them into it, and
// the schema of their types is written through it.
#pragma once
#include <memory>
#include <qv/dtString.h>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class DtEnvObject;

class DtEnvironment {
public:
  // No document: isValid() is false, finds nothing, adds nothing.
  DtEnvironment();
  // A new document whose root element has the given name.
  static DtEnvironment createDocument(const DtString& rootName);
  // The file's document. A missing file gives an invalid environment with
  // *found false; a file that is not well-formed XML gives an invalid
  // environment and, in *error, one line naming the file and the line.
  static DtEnvironment readFile(const DtString& fileName, bool* found = nullptr, DtString* error = nullptr);
  // The same from text in memory; name stands for the file in the message.
  static DtEnvironment readText(const char* text, size_t length, const DtString& name,
                                DtString* error = nullptr);

  bool isValid() const { return root_ != nullptr; }
  // The root element's name, or empty.
  DtString name() const;

  // The root moves to where env's root is (env may be invalid: then nothing
  // is found here any more).
  void setRoot(const DtEnvironment& env);
  // The document's top element.
  DtEnvironment documentRoot() const;

  // Appends to list every child element of the root with that name, in
  // document order; returns how many were appended.
  int getObjectsByName(const DtString& name, std::vector<DtEnvObject>& list) const;
  // The first child element of that name, or an invalid environment.
  DtEnvironment child(const DtString& name) const;
  // Adds a child element at the end of the root and returns it.
  DtEnvironment addObject(const DtString& name);
  // Adds a comment at the end of the root.
  void addComment(const DtString& text);

  // The root element's text (empty when none) and its attributes.
  DtString text() const;
  void setText(const DtString& text);
  bool hasAttribute(const DtString& name) const;
  DtString attribute(const DtString& name) const;
  void setAttribute(const DtString& name, const DtString& value);
  // True when the root has child elements.
  bool hasChildObjects() const;

  // The whole document as text, and written to a file (false when the file
  // cannot be written).
  DtString documentText() const;
  bool writeFile(const DtString& fileName) const;

private:
  friend class DtEnvObject;
  DtEnvironment(std::shared_ptr<tinyxml2::XMLDocument> doc, tinyxml2::XMLElement* root);

  std::shared_ptr<tinyxml2::XMLDocument> doc_;
  tinyxml2::XMLElement* root_;
};

// One named entry found in an environment.
class DtEnvObject {
public:
  DtEnvObject() : element_(nullptr) {}
  DtString name() const;
  // The entry as an environment when it holds a value (text or attributes
  // only); an entry with entries of its own inside is a group, not a value
  // object, and gives an invalid environment.
  DtEnvironment castToObject() const;
  // The line of the entry in its file (0 when not read from a file).
  int lineNumber() const;

private:
  friend class DtEnvironment;
  DtEnvObject(std::shared_ptr<tinyxml2::XMLDocument> doc, tinyxml2::XMLElement* element)
      : doc_(std::move(doc)), element_(element) {}
  std::shared_ptr<tinyxml2::XMLDocument> doc_;
  tinyxml2::XMLElement* element_;
};
