// The application initializer: what a program was started with, and the
// command-line parser that reads its settings.
#pragma once
#include <dtCmdLine.h>
#include <memory>
#include <qv/dtString.h>
#include <string>
#include <vector>

class DtQvdApplicationInitializer {
public:
  // description: the parser's message (shown at the end of the usage);
  // configFile: the program's configuration file name; versionText: what
  // -v / --version prints.
  DtQvdApplicationInitializer(int argc, char* argv[], const DtString& description,
                              const DtString& configFile, const DtString& versionText);
  // The form the HLA builds use.
  DtQvdApplicationInitializer(int argc, char* argv[], const DtString& description,
                              const DtString& configFile, const DtString& versionText, bool hlaFlag);
  virtual ~DtQvdApplicationInitializer();

  // Reads the command line through the parser. Help, version and parse
  // errors end the program here (status 0, 0 and 1).
  virtual void parseCmdLine();

  // The parser, for settings that add their own arguments before parsing.
  DtCmdLine::CmdLine& cmdLine() { return *_cmdLine; }
  const DtCmdLine::CmdLine& cmdLine() const { return *_cmdLine; }

  int argc() const { return static_cast<int>(_args.size()); }
  // A copy of the words, terminated by a null pointer.
  char** argv() { return _argv.data(); }
  const DtString& description() const { return _description; }
  const DtString& configFileName() const { return _configFile; }
  const DtString& versionText() const { return _versionText; }
  bool hlaFlag() const { return _hlaFlag; }

private:
  DtQvdApplicationInitializer(const DtQvdApplicationInitializer&) = delete;
  DtQvdApplicationInitializer& operator=(const DtQvdApplicationInitializer&) = delete;
  void init(int argc, char* argv[]);

  std::vector<std::string> _args;
  std::vector<char*> _argv;
  DtString _description;
  DtString _configFile;
  DtString _versionText;
  bool _hlaFlag;
  std::unique_ptr<DtCmdLine::CmdLine> _cmdLine;
};
