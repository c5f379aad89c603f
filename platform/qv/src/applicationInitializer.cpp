#include <qv/applicationInitializer.h>

namespace {
// The programs started by the initializer pause after help, version and a
// parse error so that a console window opened for them stays readable; a
// pause returns at once when standard input has ended.
const bool kPauseBeforeExit = true;
}  // namespace

DtQvdApplicationInitializer::DtQvdApplicationInitializer(int argc, char* argv[],
                                                         const DtString& description,
                                                         const DtString& configFile,
                                                         const DtString& versionText)
    : DtQvdApplicationInitializer(argc, argv, description, configFile, versionText, false) {}

DtQvdApplicationInitializer::DtQvdApplicationInitializer(int argc, char* argv[],
                                                         const DtString& description,
                                                         const DtString& configFile,
                                                         const DtString& versionText, bool hlaFlag)
    : _description(description),
      _configFile(configFile),
      _versionText(versionText),
      _hlaFlag(hlaFlag),
      _cmdLine(new DtCmdLine::CmdLine(description.str(), ' ', versionText.str(), true,
                                      kPauseBeforeExit)) {
  init(argc, argv);
}

DtQvdApplicationInitializer::~DtQvdApplicationInitializer() {}

void DtQvdApplicationInitializer::init(int argc, char* argv[]) {
  for (int i = 0; argv && i < argc; ++i) _args.push_back(argv[i] ? argv[i] : "");
  for (std::string& a : _args) _argv.push_back(&a[0]);
  _argv.push_back(nullptr);
}

void DtQvdApplicationInitializer::parseCmdLine() {
  std::vector<const char*> words;
  for (const std::string& a : _args) words.push_back(a.c_str());
  _cmdLine->parse(static_cast<int>(words.size()), words.data(), true);
}
