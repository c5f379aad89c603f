/*
 * Ties settings to the group they register with, using plain pointers in both directions. Either
 * side may be destroyed first: a dying setting removes itself from its group, and a dying group
 * clears the pointer in its remaining settings. The group does not own its settings, but a setting
 * owns its command line argument.
 */
#include <algorithm>
#include <qv/baseConfigVariable.h>

DtVariableGroup::DtVariableGroup(const DtString& name) : name_(name), changeOnce_(false) {}

DtVariableGroup::~DtVariableGroup() {
  // Settings that outlive their group no longer reach it.
  for (DtBaseConfigVariable* v : variables_) v->baseGroup_ = nullptr;
}

DtEnvironment DtVariableGroup::getGroupValue(const DtEnvironment& env) const { return env.child(name_); }

DtBaseConfigVariable* DtVariableGroup::find(const DtString& name) const {
  for (DtBaseConfigVariable* v : variables_)
    if (v->name() == name) return v;
  return nullptr;
}

void DtVariableGroup::remove(DtBaseConfigVariable* v) {
  variables_.erase(std::remove(variables_.begin(), variables_.end(), v), variables_.end());
}

DtBaseConfigVariable::DtBaseConfigVariable(DtVariableGroup* group, DtVariableScope scope,
                                           const DtString& description)
    : scope_(scope), description_(description), cmdLineMark_(0), cmdLineArg_(nullptr), baseGroup_(group) {
  if (baseGroup_) baseGroup_->add(this);
}

DtBaseConfigVariable::~DtBaseConfigVariable() {
  if (baseGroup_) baseGroup_->remove(this);
  delete cmdLineArg_;
}

void DtBaseConfigVariable::setCommandLineArg(DtCmdLine::Arg* arg) {
  // Without this test, setting the same argument again would delete it and then keep the dangling
  // pointer.
  if (arg == cmdLineArg_) return;
  delete cmdLineArg_;
  cmdLineArg_ = arg;
}
