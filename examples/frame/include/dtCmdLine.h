// The programs' command-line parser: TCLAP under the namespace DtCmdLine,
// with the toolkit's usage layout on the notify streams, -v for the version,
// an optional key wait before exiting, and a parse that either exits or
// rethrows.
#pragma once
#include <qv/dtString.h>
#include <string>
#include <tclap/CmdLine.h>
#include <vector>

// The toolkit string takes the whole word, blanks included, as std::string does.
namespace TCLAP {
template <>
class ArgTraits<DtString> {
public:
  typedef StringLike ValueCategory;
};
}  // namespace TCLAP

namespace DtCmdLine {

using TCLAP::Arg;
using TCLAP::CmdLineInterface;
using TCLAP::CmdLineOutput;
using TCLAP::Constraint;
using TCLAP::IgnoreRestVisitor;
using TCLAP::ValuesConstraint;
using TCLAP::Visitor;

// what() is kept in the exception itself: the dependency's shared static
// buffer is overwritten by the next what() of any exception, in any thread.
class ArgException : public TCLAP::ArgException {
public:
  ArgException(const std::string& text = "undefined exception", const std::string& id = "undefined",
               const std::string& td = "Generic ArgException");
  const char* what() const noexcept override { return _whatText.c_str(); }
  // The id as given, "undefined" when there is none (argId() gives it
  // decorated for printing).
  const std::string& rawArgId() const { return _rawId; }

private:
  std::string _rawId;
  std::string _whatText;
};

class ArgParseException : public ArgException {
public:
  ArgParseException(const std::string& text = "undefined exception", const std::string& id = "undefined");
};

class CmdLineParseException : public ArgException {
public:
  CmdLineParseException(const std::string& text = "undefined exception",
                        const std::string& id = "undefined");
};

class SpecificationException : public ArgException {
public:
  SpecificationException(const std::string& text = "undefined exception",
                         const std::string& id = "undefined");
};

// Throws e as its DtCmdLine counterpart (a DtCmdLine exception is rethrown as
// it is). Call only from inside a handler of e.
[[noreturn]] void rethrowAsOwn(const TCLAP::ArgException& e);

// Usage, version and failure on the notify streams, 80 columns wide.
class StdOutput : public CmdLineOutput {
public:
  ~StdOutput() override {}
  void usage(CmdLineInterface& c) override;
  void version(CmdLineInterface& c) override;
  void failure(CmdLineInterface& c, TCLAP::ArgException& e) override;

protected:
  void _shortUsage(CmdLineInterface& c, std::ostream& os) const;
  void _longUsage(CmdLineInterface& c, std::ostream& os) const;
};

// Prints the usage (or the version), waits for a key when asked to, and ends
// the process with status 0.
class HelpVisitor : public Visitor {
public:
  HelpVisitor(CmdLineInterface* cmd, CmdLineOutput** out, bool pauseBeforeExit)
      : _cmd(cmd), _out(out), _pauseBeforeExit(pauseBeforeExit) {}
  void visit() override;

protected:
  CmdLineInterface* _cmd;
  CmdLineOutput** _out;  // the parser's own pointer: follows setOutput
  bool _pauseBeforeExit;

private:
  HelpVisitor(const HelpVisitor&) = delete;
  HelpVisitor& operator=(const HelpVisitor&) = delete;
};

class VersionVisitor : public Visitor {
public:
  VersionVisitor(CmdLineInterface* cmd, CmdLineOutput** out, bool pauseBeforeExit)
      : _cmd(cmd), _out(out), _pauseBeforeExit(pauseBeforeExit) {}
  void visit() override;

protected:
  CmdLineInterface* _cmd;
  CmdLineOutput** _out;
  bool _pauseBeforeExit;

private:
  VersionVisitor(const VersionVisitor&) = delete;
  VersionVisitor& operator=(const VersionVisitor&) = delete;
};

// Writes "Press any key to continue" on DtInfo (level 3 while it waits) and
// polls the keyboard every 0.1 s until a key comes or standard input ends.
void waitForKey();

class CmdLine : public TCLAP::CmdLine {
public:
  CmdLine(const std::string& message, char delimiter = ' ', const std::string& version = "none",
          bool helpAndVersion = true, bool pauseBeforeExit = false);
  ~CmdLine() override {}

  // Errors are handled as with exitFlag true.
  void parse(int argc, const char* const* argv) override;
  // Help and version end the process with status 0. A parse error ends it
  // with status 1 when exitFlag is true (after the failure text and the
  // optional key wait); otherwise it becomes a CmdLineParseException whose
  // argument id is "undefined".
  void parse(int argc, const char* const* argv, bool exitFlag);

  // Errors of the dependency come out as DtCmdLine exceptions.
  void add(Arg& a) override;
  void add(Arg* a) override;
  void xorAdd(Arg& a, Arg& b) override;
  void xorAdd(const std::vector<Arg*>& xors) override;

  bool hasHelpAndVersion() override { return _helpAndVersion; }
  bool pauseBeforeExit() const { return _pauseBeforeExit; }

private:
  CmdLine(const CmdLine&) = delete;
  CmdLine& operator=(const CmdLine&) = delete;
  void _constructor();

  bool _pauseBeforeExit;
  bool _helpAndVersion;
};

class SwitchArg : public TCLAP::SwitchArg {
public:
  SwitchArg(const std::string& flag, const std::string& name, const std::string& desc, bool def = false,
            Visitor* v = nullptr)
  try : TCLAP::SwitchArg(flag, name, desc, def, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  SwitchArg(const std::string& flag, const std::string& name, const std::string& desc,
            CmdLineInterface& parser, bool def = false, Visitor* v = nullptr)
  try : TCLAP::SwitchArg(flag, name, desc, parser, def, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
};

template <class T>
class ValueArg : public TCLAP::ValueArg<T> {
public:
  ValueArg(const std::string& flag, const std::string& name, const std::string& desc, bool req, T value,
           const std::string& typeDesc, Visitor* v = nullptr)
  try : TCLAP::ValueArg<T>(flag, name, desc, req, value, typeDesc, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  ValueArg(const std::string& flag, const std::string& name, const std::string& desc, bool req, T value,
           const std::string& typeDesc, CmdLineInterface& parser, Visitor* v = nullptr)
  try : TCLAP::ValueArg<T>(flag, name, desc, req, value, typeDesc, parser, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  ValueArg(const std::string& flag, const std::string& name, const std::string& desc, bool req, T value,
           Constraint<T>* constraint, CmdLineInterface& parser, Visitor* v = nullptr)
  try : TCLAP::ValueArg<T>(flag, name, desc, req, value, constraint, parser, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  ValueArg(const std::string& flag, const std::string& name, const std::string& desc, bool req, T value,
           Constraint<T>* constraint, Visitor* v = nullptr)
  try : TCLAP::ValueArg<T>(flag, name, desc, req, value, constraint, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
};

template <class T>
class MultiArg : public TCLAP::MultiArg<T> {
public:
  MultiArg(const std::string& flag, const std::string& name, const std::string& desc, bool req,
           const std::string& typeDesc, Visitor* v = nullptr)
  try : TCLAP::MultiArg<T>(flag, name, desc, req, typeDesc, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  MultiArg(const std::string& flag, const std::string& name, const std::string& desc, bool req,
           const std::string& typeDesc, CmdLineInterface& parser, Visitor* v = nullptr)
  try : TCLAP::MultiArg<T>(flag, name, desc, req, typeDesc, parser, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  MultiArg(const std::string& flag, const std::string& name, const std::string& desc, bool req,
           Constraint<T>* constraint, Visitor* v = nullptr)
  try : TCLAP::MultiArg<T>(flag, name, desc, req, constraint, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
  MultiArg(const std::string& flag, const std::string& name, const std::string& desc, bool req,
           Constraint<T>* constraint, CmdLineInterface& parser, Visitor* v = nullptr)
  try : TCLAP::MultiArg<T>(flag, name, desc, req, constraint, parser, v) {
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
};

}  // namespace DtCmdLine
