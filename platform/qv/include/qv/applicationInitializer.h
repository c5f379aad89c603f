// The application initializer: what a program was started with, its
// settings (the connection's and its own), and the sources they are read
// from. Sources apply in this order, the last writer winning: the defaults
// (and what the program sets before parsing), the XML configuration file, a
// file the program loads with loadFile() or loadKqlFile(), the command line.
// An option not given on the command line changes nothing.
#pragma once
#include <dtCmdLine.h>
#include <memory>
#include <qv/dtString.h>
#include <qv/exerciseConnInitializer.h>
#include <qv/kqlEnvironment.h>
#include <string>
#include <vector>

class DtQvdApplicationInitializer : public DtExerciseConnInitializer {
public:
  // description: the parser's message (shown at the end of the usage);
  // configFile: the XML configuration file ("" for none; a missing file is
  // not an error); versionText: what -v / --version prints. The DIS
  // connection settings get command-line options.
  DtQvdApplicationInitializer(int argc, char* argv[], const DtString& description,
                              const DtString& configFile, const DtString& versionText);
  // The form the HLA builds use: disSettings false gives the HLA connection
  // settings the command-line options instead.
  DtQvdApplicationInitializer(int argc, char* argv[], const DtString& description,
                              const DtString& configFile, const DtString& versionText, bool disSettings);
  ~DtQvdApplicationInitializer() override;

  // Applies the configuration file (unless done already), registers the Kql
  // names (initializeKqlParams, once), adds an option for every setting with
  // a command-line scope, reads the command line through the parser and
  // gives the settings the values it named. Words "--name=value" are taken
  // as "--name value". Help, version and parse errors end the program here
  // (status 0, 0 and 1). A second call does nothing.
  virtual void parseCmdLine();
  // Binds settings to Kql names; called once, before the first Kql load and
  // before the command line is read. The base binds the connection's number
  // and text settings and the output interval.
  virtual void initializeKqlParams();
  // Applies a settings file: XML (the first thing in it is '<') like the
  // configuration file, anything else through loadKqlFile(). A missing file
  // changes nothing.
  virtual void loadFile(const DtString& file);
  // Applies a Kql file through the Kql environment.
  virtual void loadKqlFile(const DtString& file);

  DtKqlEnvironment* kqlEnvironment();

  // Seconds between status outputs of the programs.
  double outputInterval() const { return outputInterval_.value(); }
  void setOutputInterval(double seconds) { outputInterval_.setValue(seconds); }

  // The parser, for programs that add arguments of their own before parsing.
  DtCmdLine::CmdLine& cmdLine() { return *_cmdLine; }
  const DtCmdLine::CmdLine& cmdLine() const { return *_cmdLine; }

  int argc() const { return static_cast<int>(_args.size()); }
  // A copy of the words, terminated by a null pointer.
  char** argv() { return _argv.data(); }
  const DtString& description() const { return _description; }
  const DtString& versionText() const { return _versionText; }

private:
  void init(int argc, char* argv[]);
  void initializeKqlParamsOnce();
  // The words for the parser, "--name=value" split where name is an option.
  std::vector<std::string> parserWords() const;

  std::vector<std::string> _args;
  std::vector<char*> _argv;
  DtString _description;
  DtString _versionText;
  std::unique_ptr<DtCmdLine::CmdLine> _cmdLine;
  DtKqlEnvironment _kql;
  bool _kqlParamsInitialized;
  bool _cmdLineParsed;
  DtConfigVariable<double> outputInterval_;
};
