// Program settings as the toolkit sees them: a group of settings, and the
// operations through which the application initializer fills each one from
// the configuration files and the command line.
#pragma once
#include <dtCmdLine.h>
#include <qv/dtString.h>
#include <qv/environment.h>
#include <set>
#include <vector>

// 1: configuration files only. 2 and 3: the setting also gets a command-line
// option (this toolkit reads the files for every scope, so 2 and 3 behave
// alike).
enum DtVariableScope {
  DtVarScopeFile = 1,
  DtVarScopeCmdLine = 2,
  DtVarScopeFileAndCmdLine = 3
};

class DtBaseConfigVariable;

// Settings that are read and written together: one part of a configuration
// file (an element named like the group).
class DtVariableGroup {
public:
  explicit DtVariableGroup(const DtString& name);
  virtual ~DtVariableGroup();
  DtVariableGroup(const DtVariableGroup&) = delete;
  DtVariableGroup& operator=(const DtVariableGroup&) = delete;

  const DtString& name() const { return name_; }
  // The group's part of env (its first child element named like the group),
  // or an invalid environment when env has none.
  virtual DtEnvironment getGroupValue(const DtEnvironment& env) const;

  // With change-once on, a setting of the group given on the command line
  // keeps that value when the program loads a configuration file afterwards.
  void setChangeOnce(bool on) { changeOnce_ = on; }
  bool changeOnce() const { return changeOnce_; }

  // The settings in the order they were built.
  const std::vector<DtBaseConfigVariable*>& variables() const { return variables_; }
  // The first setting of that name, or null.
  DtBaseConfigVariable* find(const DtString& name) const;

private:
  friend class DtBaseConfigVariable;
  void add(DtBaseConfigVariable* v) { variables_.push_back(v); }
  void remove(DtBaseConfigVariable* v);

  DtString name_;
  bool changeOnce_;
  std::vector<DtBaseConfigVariable*> variables_;
};

class DtBaseConfigVariable {
public:
  // Places the setting in group (which must outlive it; null: no group).
  DtBaseConfigVariable(DtVariableGroup* group, DtVariableScope scope, const DtString& description);
  virtual ~DtBaseConfigVariable();
  DtBaseConfigVariable(const DtBaseConfigVariable&) = delete;
  DtBaseConfigVariable& operator=(const DtBaseConfigVariable&) = delete;

  virtual const DtString& name() const = 0;
  virtual bool isRequired() const = 0;
  // Adds the setting's option to parser (scopes 2 and 3 only).
  virtual void getCommandLineArg(DtCmdLine::CmdLine& parser) = 0;
  // Takes the option's value when it was given on the command line.
  virtual void updateFromCommandLineArg() = 0;
  // Writes the schema entry of the setting's type into env unless the set
  // already names the type.
  virtual void getEnvironmentSchemaType(DtEnvironment env, std::set<DtString>& typesWritten) const = 0;
  // Adds the setting with its current value to env; returns the new entry.
  virtual DtEnvironment getEnvironmentValue(DtEnvironment env) = 0;
  // Takes the setting's value from env when env holds exactly one entry for it.
  virtual void updateFromEnvironment(DtEnvironment env) = 0;
  virtual DtString type() const = 0;

  DtVariableScope scope() const { return scope_; }
  bool hasCommandLineScope() const { return scope_ == DtVarScopeCmdLine || scope_ == DtVarScopeFileAndCmdLine; }
  const DtString& description() const { return description_; }
  // Set once the command line gave the setting a value.
  bool isSetOnCommandLine() const { return cmdLineMark_ != 0; }
  void setSetOnCommandLine(bool on) { cmdLineMark_ = on ? 1 : 0; }
  // The option built for the setting, or null; the setting owns it.
  DtCmdLine::Arg* commandLineArg() const { return cmdLineArg_; }

protected:
  void setCommandLineArg(DtCmdLine::Arg* arg);

private:
  friend class DtVariableGroup;
  DtVariableScope scope_;
  DtString description_;
  unsigned char cmdLineMark_;
  DtCmdLine::Arg* cmdLineArg_;
  DtVariableGroup* baseGroup_;
};
