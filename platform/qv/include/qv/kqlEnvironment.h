// The Kql configuration language, as far as settings files use it: a Kql
// file is a list of Lisp forms, and the forms that assign a number or a text
// to a registered name set the value bound to that name.
//
//   ; a comment runs to the end of the line
//   (setq deadReckonAlgorithm 4)
//   (setq f18Markings "Ostrel" initialSpeed 40.5)   ; several pairs
//   (setq initialPos[2] -1230)
//   (setq initialPos '(0 0 -1230))   ; a list sets initialPos[0], [1], [2]
//   (setq autoRoll nil)              ; t and nil are 1 and 0
//
// setq, set, setf and define are assignments. Nothing is evaluated: other
// forms are skipped, and names that are not registered are ignored. The file
// is the only thing read. A file with a syntax error, or that gives a name a
// value of the wrong kind, changes nothing and yields one message naming the
// file and the line.
#pragma once
#include <map>
#include <qv/dtString.h>
#include <string>

// What loading a Kql text gave; the caller releases it.
class DtKqlObject {
public:
  bool ok() const { return ok_; }
  // Values written (0 when the text was refused).
  int assignments() const { return assignments_; }
  // The message when the text was refused, else empty.
  const DtString& error() const { return error_; }
  void release() { delete this; }

private:
  friend class DtKqlEnvironment;
  DtKqlObject(bool ok, int assignments, const DtString& error)
      : ok_(ok), assignments_(assignments), error_(error) {}
  ~DtKqlObject() {}
  bool ok_;
  int assignments_;
  DtString error_;
};

class DtKqlEnvironment {
public:
  DtKqlEnvironment();
  virtual ~DtKqlEnvironment();
  DtKqlEnvironment(const DtKqlEnvironment&) = delete;
  DtKqlEnvironment& operator=(const DtKqlEnvironment&) = delete;

  // Binds name to the value at address (which must outlive the binding).
  // A name bound again takes the new binding. Returns 1, or 0 for an empty
  // name or a null address.
  virtual int registerIntegerVariable(const char* name, int* address);
  virtual int registerDoubleVariable(const char* name, double* address);
  virtual int registerStringVariable(const char* name, DtString* address);

  // Binds a setting's name to its current value (settings of int, double
  // and DtString).
  template <class Setting>
  int registerConfigVar(Setting& setting) {
    return bind(setting.name().c_str(), &setting.value());
  }
  template <class Setting>
  int registerConfigVar(Setting* setting) {
    return setting ? registerConfigVar(*setting) : 0;
  }

  bool isRegistered(const char* name) const;
  void unregister(const char* name);

  // Reads the file and applies it. A missing file is refused without a
  // message (error() says so); flags are reserved (give 0). Never null.
  DtKqlObject* loadFile(const char* fileName, int flags = 0);
  // The same for text in memory; sourceName stands for the file in messages.
  DtKqlObject* loadText(const char* text, size_t length, const char* sourceName);

private:
  enum Kind { IntKind, DoubleKind, StringKind };
  struct Binding {
    Kind kind;
    void* address;
  };
  int bind(const char* name, int* a) { return registerIntegerVariable(name, a); }
  int bind(const char* name, double* a) { return registerDoubleVariable(name, a); }
  int bind(const char* name, DtString* a) { return registerStringVariable(name, a); }
  int add(const char* name, Kind kind, void* address);

  std::map<std::string, Binding> bindings_;
};
