/*
 * Gathers an application's settings from configuration files and the command line into the
 * application settings of the exercise connection. The constructor copies the arguments; loadFile
 * then chooses a reader by looking at a file's content, and parseCmdLine turns the settings into
 * options, parses the words and writes the results back. Both paths apply the configuration file
 * first and share a one-time registration of settings with the Kql environment. Command-line
 * values are restored after a Kql file is loaded, so they take precedence over it.
 */
#include <cstdlib>
#include <fstream>
#include <qv/applicationInitializer.h>
#include <qv/notify.h>

namespace {
// The programs started by the initializer pause after help, version and a
// parse error so that a console window opened for them stays readable; a
// pause returns at once when standard input has ended.
const bool kPauseBeforeExit = true;

enum FileKind { Missing, Xml, Other };

// The first character that is not blank decides, whatever the file's name: "  <a>" is Xml, "a = 1"
// is Other. An empty name or a file that cannot be opened is Missing, while an empty or blank file
// is Other.
FileKind kindOf(const DtString& file) {
  std::ifstream in(file.c_str(), std::ios::binary);
  if (file.empty() || !in) return Missing;
  char c;
  while (in.get(c))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c == '<' ? Xml : Other;
  return Other;
}
}  // namespace

DtQvdApplicationInitializer::DtQvdApplicationInitializer(int argc, char* argv[],
                                                         const DtString& description,
                                                         const DtString& configFile,
                                                         const DtString& versionText)
    : DtQvdApplicationInitializer(argc, argv, description, configFile, versionText, true) {}

// The output interval variable attaches to settings held by the base class, which is constructed
// before the members and so is ready by then.
DtQvdApplicationInitializer::DtQvdApplicationInitializer(int argc, char* argv[],
                                                         const DtString& description,
                                                         const DtString& configFile,
                                                         const DtString& versionText, bool disSettings)
    : DtExerciseConnInitializer(disSettings),
      _description(description),
      _versionText(versionText),
      _cmdLine(new DtCmdLine::CmdLine(description.str(), ' ', versionText.str(), true,
                                      kPauseBeforeExit)),
      _kqlParamsInitialized(false),
      _cmdLineParsed(false),
      outputInterval_(exerciseConnectionConfig().applicationSettings(), "outputInterval", 1.0,
                      "Seconds between status outputs", DtVarScopeFileAndCmdLine, false, "") {
  setConfigFileName(configFile);
  init(argc, argv);
}

DtQvdApplicationInitializer::~DtQvdApplicationInitializer() {}

// The arguments are copied in full before pointers to them are taken, because growth of the list
// can move the strings and leave earlier pointers dangling. The closing null matches the layout of
// main's argv. A null entry becomes an empty string.
void DtQvdApplicationInitializer::init(int argc, char* argv[]) {
  for (int i = 0; argv && i < argc; ++i) _args.push_back(argv[i] ? argv[i] : "");
  for (std::string& a : _args) _argv.push_back(&a[0]);
  _argv.push_back(nullptr);
}

DtKqlEnvironment* DtQvdApplicationInitializer::kqlEnvironment() { return &_kql; }

void DtQvdApplicationInitializer::initializeKqlParams() {
  registerConnectionSettings(_kql);
  _kql.registerConfigVar(outputInterval_);
}

// The flag is set before the call, so a nested call returns at once instead of registering the
// settings twice.
void DtQvdApplicationInitializer::initializeKqlParamsOnce() {
  if (_kqlParamsInitialized) return;
  _kqlParamsInitialized = true;
  initializeKqlParams();
}

// A missing file is not an error: it is mentioned in verbose output and the settings stay as they
// are.
void DtQvdApplicationInitializer::loadFile(const DtString& file) {
  applyConfigFile();
  switch (kindOf(file)) {
    case Missing:
      DtVerbose << "Settings file " << file << " not found" << std::endl;
      break;
    case Xml:
      exerciseConnectionConfig().readFile(file);
      break;
    case Other:
      loadKqlFile(file);
      break;
  }
}

// Settings are registered before the file is read, so that it finds them in the environment.
void DtQvdApplicationInitializer::loadKqlFile(const DtString& file) {
  applyConfigFile();
  initializeKqlParamsOnce();
  _kql.loadFile(file.c_str(), 0)->release();
  // Must follow the load, which may have overwritten values given on the command line.
  exerciseConnectionConfig().applicationSettings().restoreCommandLineValues();
}

// The parser is built with a blank as delimiter, so "--name=value" is split into two words for it.
// With an option called rate, "--rate=5" becomes "--rate" and "5".
std::vector<std::string> DtQvdApplicationInitializer::parserWords() const {
  std::vector<std::string> words;
  bool rest = false;
  for (size_t i = 0; i < _args.size(); ++i) {
    const std::string& w = _args[i];
    // The program name, words not starting with two dashes and everything after a bare "--" pass
    // through unchanged.
    if (i == 0 || rest || w.compare(0, 2, "--") != 0) {
      words.push_back(w);
      continue;
    }
    if (w == "--") rest = true;
    size_t eq = w.find('=');
    bool known = false;
    // An equals sign at position 2 would mean an empty name, so "--=x" is not split.
    if (eq != std::string::npos && eq > 2) {
      const std::string name = w.substr(2, eq - 2);
      // Only options already added to the parser are found, which is why parseCmdLine registers
      // the variables before calling this method.
      for (DtCmdLine::Arg* a : _cmdLine->getArgList())
        if (a->getName() == name) known = true;
    }
    if (known) {
      // The split is at the first equals sign: "--rate=a=b" gives the value "a=b", and "--rate="
      // gives an empty word.
      words.push_back(w.substr(0, eq));
      words.push_back(w.substr(eq + 1));
    } else {
      words.push_back(w);
    }
  }
  return words;
}

// Only the first call does anything. Options are registered, the words are parsed, and then the
// variables take their values.
void DtQvdApplicationInitializer::parseCmdLine() {
  if (_cmdLineParsed) return;
  _cmdLineParsed = true;
  applyConfigFile();
  initializeKqlParamsOnce();

  DtApplicationSettings& settings = exerciseConnectionConfig().applicationSettings();
  // Both loops use this one copy of the list, so the variables read back are those that were given
  // options.
  const std::vector<DtBaseConfigVariable*> variables = settings.variables();
  for (DtBaseConfigVariable* v : variables) v->getCommandLineArg(*_cmdLine);

  const std::vector<std::string> words = parserWords();
  // These pointers refer into the strings of words, which must stay alive and unchanged until the
  // parse is done.
  std::vector<const char*> pointers;
  for (const std::string& w : words) pointers.push_back(w.c_str());
  _cmdLine->parse(static_cast<int>(pointers.size()), pointers.data(), true);

  for (DtBaseConfigVariable* v : variables) v->updateFromCommandLineArg();

  // A port the system cannot have: said plainly, rather than as a
  // connection that failed for no reason given.
  if (disSettings() && (port() < 1 || port() > 65535)) {
    // Tested after the variables are updated, so the final value counts: 0 and 70000 both end the
    // program with status 1, after the optional pause.
    DtFatal << "Invalid DIS port: " << port() << " must be between 1 and 65535." << "\n";
    if (_cmdLine->pauseBeforeExit()) DtCmdLine::waitForKey();
    std::exit(1);
  }
}
