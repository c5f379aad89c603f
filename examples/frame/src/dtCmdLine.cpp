/*
 * Wraps the TCLAP parser so that its output, its exits and its exceptions follow the toolkit's
 * ways. The constructor replaces the base's output object and adds its own help and version
 * switches, whose visitors print and end the process in the middle of a parse. Parsing runs with
 * the base's exception handling off, so an error comes back here to be printed before exiting or
 * thrown on. Errors from adding arguments, and from the argument constructors in the header, pass
 * through one translation function that keeps their kind.
 */
#include <cstdlib>
#include <dtCmdLine.h>
#include <qv/keyboard.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#include <sstream>

namespace DtCmdLine {

namespace {

const int kWidth = 80;
// Upper limit for the indent of continuation lines, which leaves a long program name at least half
// the width for text.
const int kMaxSecondLineOffset = 40;
const int kUsageLevel = 3;
const int kFailureLevel = 4;

// The dependency's word-wrapping printer, reached through its own class.
struct Wrapper : public TCLAP::StdOutput {
  using TCLAP::StdOutput::spacePrint;
};

void spacePrint(std::ostream& os, const std::string& s, int indent, int secondLineOffset) {
  Wrapper().spacePrint(os, s, kWidth, indent, secondLineOffset);
}

// The id the dependency was given: argId() decorates it, and its "undefined"
// is the only id shown as a lone blank.
std::string undecoratedId(const TCLAP::ArgException& e) {
  // Undoes the decoration: "Argument: (--port)" gives "(--port)", and a single blank gives
  // "undefined". Text in neither form is returned as it is.
  const std::string shown = e.argId();
  const std::string prefix = "Argument: ";
  if (shown == " ") return "undefined";
  if (shown.compare(0, prefix.size(), prefix) == 0) return shown.substr(prefix.size());
  return shown;
}

}  // namespace

// The text for what() is put together once, as id, " -- " and text, so the pointer what() returns
// stays good for as long as the exception object lives.
ArgException::ArgException(const std::string& text, const std::string& id, const std::string& td)
    : TCLAP::ArgException(text, id, td), _rawId(id), _whatText(id + " -- " + text) {}

ArgParseException::ArgParseException(const std::string& text, const std::string& id)
    : ArgException(text, id,
                   "Exception found while parsing the value the Arg has been passed.") {}

CmdLineParseException::CmdLineParseException(const std::string& text, const std::string& id)
    : ArgException(text, id,
                   "Exception found when the values on the command line do not meet the "
                   "requirements of the defined Args.") {}

SpecificationException::SpecificationException(const std::string& text, const std::string& id)
    : ArgException(text, id, "Exception found when an Arg object is improperly defined by the developer.") {}

void rethrowAsOwn(const TCLAP::ArgException& e) {
  // A bare throw passes on the exception being handled with its full type. With no exception being
  // handled it would end the program through std::terminate.
  if (dynamic_cast<const ArgException*>(&e)) throw;
  const std::string id = undecoratedId(e);
  // The three specific kinds are siblings, so their order does not matter, but the plain
  // ArgException must stay last: it takes whatever is left and keeps the type description.
  if (dynamic_cast<const TCLAP::SpecificationException*>(&e)) throw SpecificationException(e.error(), id);
  if (dynamic_cast<const TCLAP::CmdLineParseException*>(&e)) throw CmdLineParseException(e.error(), id);
  if (dynamic_cast<const TCLAP::ArgParseException*>(&e)) throw ArgParseException(e.error(), id);
  throw ArgException(e.error(), id, e.typeDescription());
}

// ---------------------------------------------------------------------------
// Output

void StdOutput::usage(CmdLineInterface& c) {
  DtNotifyLevelGuard level(kUsageLevel);
  // The wrapping printer writes to a std::ostream, so both parts are built in strings first and
  // then sent to the notify stream in one statement.
  std::ostringstream shortText, longText;
  _shortUsage(c, shortText);
  _longUsage(c, longText);
  DtInfo << "\n" << "USAGE: " << "\n" << "\n" << shortText.str() << "\n" << "Where: " << "\n"
         << longText.str() << std::endl;
}

void StdOutput::version(CmdLineInterface& c) {
  DtNotifyLevelGuard level(kUsageLevel);
  DtInfo << "\n" << c.getProgramName() << "  version: " << c.getVersion() << "\n\n";
  DtInfo.flush();
}

// Only prints; ending the process is left to parse().
void StdOutput::failure(CmdLineInterface& c, TCLAP::ArgException& e) {
  DtNotifyLevelGuard level(kFailureLevel);
  std::ostringstream shortText;
  _shortUsage(c, shortText);
  DtWarn << "PARSE ERROR: " << e.argId() << "\n"
         << "             " << e.error() << "\n\n"
         << "Brief USAGE: " << "\n"
         << shortText.str() << "\n"
         << "For complete USAGE and HELP type: " << "\n"
         << "   " << c.getProgramName() << " --help" << "\n"
         << std::endl;
}

void StdOutput::_shortUsage(CmdLineInterface& c, std::ostream& os) const {
  const std::string progName = c.getProgramName();
  TCLAP::XorHandler& xorHandler = c.getXorHandler();
  std::string s = progName + " ";
  for (const std::vector<Arg*>& group : xorHandler.getXorList()) {
    if (group.empty()) continue;
    // Each member adds its short form and a "|", and the closing brace then overwrites the last
    // "|": "{-a|-b|" becomes "{-a|-b}". Empty groups are skipped above, since the brace would
    // otherwise replace the opening one.
    s += " {";
    for (Arg* a : group) s += a->shortID("val") + "|";
    s[s.length() - 1] = '}';
  }
  // Members of an exclusive group already stand between braces, so only the others are added.
  for (Arg* a : c.getArgList())
    if (!xorHandler.contains(a)) s += " " + a->shortID("val");

  // Continuation lines are indented by the length of the name plus 2: a name of 4 characters gives
  // 6, while one of 50 would give 52 and is cut to 40.
  int offset = static_cast<int>(progName.length()) + 2;
  if (offset > kMaxSecondLineOffset) offset = kMaxSecondLineOffset;
  spacePrint(os, s, 3, offset);
}

void StdOutput::_longUsage(CmdLineInterface& c, std::ostream& os) const {
  TCLAP::XorHandler& xorHandler = c.getXorHandler();
  for (const std::vector<Arg*>& group : xorHandler.getXorList()) {
    for (size_t i = 0; i < group.size(); ++i) {
      spacePrint(os, group[i]->longID("val"), 3, 3);
      spacePrint(os, group[i]->getDescription(), 12, 0);
      // The separator goes between alternatives and not after the last one.
      if (i + 1 != group.size()) spacePrint(os, "-- OR --", 25, 0);
    }
  }
  for (Arg* a : c.getArgList()) {
    if (xorHandler.contains(a)) continue;
    spacePrint(os, a->longID("val"), 3, 3);
    spacePrint(os, a->getDescription(), 12, 0);
  }
  os << "\n";
  spacePrint(os, c.getMessage(), 3, 0);
}

// ---------------------------------------------------------------------------
// Visitors and the key wait

void waitForKey() {
  DtNotifyLevelGuard level(kUsageLevel);
  DtInfo << "Press any key to continue" << std::endl;
  // At end of input no key can come: give up rather than spin.
  while (!DtPollBlockingInputChar()) {
    if (DtInputEnded()) break;
    DtSleep(0.1);
  }
}

namespace {
// The exiting paths: the level is set to 3 for the optional wait and put
// back before the process ends.
[[noreturn]] void pauseAndExit(bool pause, int status) {
  {
    // std::exit does not destroy local objects, so the guard sits in its own block and ends before
    // the call. In one scope with it, the level would not be put back.
    DtNotifyLevelGuard level(kUsageLevel);
    if (pause) waitForKey();
  }
  std::exit(status);
}
}  // namespace

void HelpVisitor::visit() {
  (*_out)->usage(*_cmd);
  // Does not return, so arguments after the help switch are not looked at.
  pauseAndExit(_pauseBeforeExit, 0);
}

void VersionVisitor::visit() {
  (*_out)->version(*_cmd);
  pauseAndExit(_pauseBeforeExit, 0);
}

// ---------------------------------------------------------------------------
// Parser

CmdLine::CmdLine(const std::string& message, char delimiter, const std::string& version,
                 bool helpAndVersion, bool pauseBeforeExit)
    // The base adds only its ignore-rest switch; the help and version
    // switches are ours.
    : TCLAP::CmdLine(message, delimiter, version, false),
      _pauseBeforeExit(pauseBeforeExit),
      _helpAndVersion(helpAndVersion) {
  // Called from the body because it needs the base part and both flags already set.
  _constructor();
}

void CmdLine::_constructor() {
  // The base installed its own output and has not handed it to anyone.
  delete _output;
  // The visitors below are given the address of this pointer, not the object, so they use
  // whichever output is in place when they run.
  _output = new StdOutput;
  Arg::setDelimiter(_delimiter);

  // Keep the standard switches in the order help, version, ignore-rest.
  std::list<Arg*> standard;
  // Swapping empties the parser's list, so that the switch set aside can be added again at the
  // end. Left in the list, it would clash with itself as a duplicate.
  standard.swap(_argList);
  if (_helpAndVersion) {
    Visitor* v = new HelpVisitor(this, &_output, _pauseBeforeExit);
    // Hands the visitor to the parser to delete; the switch keeps only a plain pointer to it. The
    // switches themselves are handed over in the same way.
    deleteOnExit(v);
    TCLAP::SwitchArg* help =
        new TCLAP::SwitchArg("h", "help", "Displays usage information and exits.", false, v);
    deleteOnExit(help);
    TCLAP::CmdLine::add(help);

    v = new VersionVisitor(this, &_output, _pauseBeforeExit);
    deleteOnExit(v);
    TCLAP::SwitchArg* vers =
        new TCLAP::SwitchArg("v", "version", "Displays version information and exits.", false, v);
    deleteOnExit(vers);
    TCLAP::CmdLine::add(vers);
  }
  for (Arg* a : standard) TCLAP::CmdLine::add(a);
}

void CmdLine::parse(int argc, const char* const* argv) { parse(argc, argv, true); }

void CmdLine::parse(int argc, const char* const* argv, bool exitFlag) {
  std::vector<std::string> args;
  // A null argv or a null entry becomes an empty string, so the vector still has argc elements and
  // the positions stay the same.
  for (int i = 0; i < argc; i++) args.push_back(argv && argv[i] ? argv[i] : "");
  // The wrapper decides what a failure does, so the base must not.
  setExceptionHandling(false);
  try {
    TCLAP::CmdLine::parse(args);
  } catch (TCLAP::ArgException& caught) {
    if (!exitFlag) throw CmdLineParseException(caught.error(), "undefined");
    // The id is stripped first because argId() decorates it again when the failure text is
    // printed; otherwise the prefix would appear twice.
    ArgException e(caught.error(), undecoratedId(caught), caught.typeDescription());
    _output->failure(*this, e);
    pauseAndExit(_pauseBeforeExit, 1);
  }
}

// The parser keeps the address and makes no copy, so the argument must live as long as the parser
// uses it.
void CmdLine::add(Arg& a) { add(&a); }

void CmdLine::add(Arg* a) {
  try {
    TCLAP::CmdLine::add(a);
  } catch (const TCLAP::ArgException& e) {
    // An argument whose flag or name is already taken ends up here and leaves as a
    // SpecificationException.
    rethrowAsOwn(e);
  }
}

void CmdLine::xorAdd(Arg& a, Arg& b) {
  std::vector<Arg*> ors{&a, &b};
  xorAdd(ors);
}

void CmdLine::xorAdd(const std::vector<Arg*>& xors) {
  try {
    // The base adds each member through the virtual add(), which is the override above, so an
    // error may arrive already translated; rethrowAsOwn then passes it on unchanged.
    TCLAP::CmdLine::xorAdd(xors);
  } catch (const TCLAP::ArgException& e) {
    rethrowAsOwn(e);
  }
}

}  // namespace DtCmdLine
