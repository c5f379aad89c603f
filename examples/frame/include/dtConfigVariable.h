// One named program setting of type T (int, double, bool, DtString or
// DtVector64), bound to the configuration files, to the command line (scopes
// 2 and 3) and, once registered with a DtKqlEnvironment, to Kql files.
#pragma once
#include <iostream>
#include <qv/baseConfigVariable.h>
#include <qv/varType.h>
#include <string>

template <class T>
class DtConfigVariable : public DtBaseConfigVariable {
public:
  typedef DtVarType<T> Traits;
  typedef typename Traits::ArgType ArgType;

  // A '&' in name marks the short flag: the character after the first '&'
  // becomes the flag (shortFlag is then ignored) and the '&' is dropped, so
  // "entity&TypeStr" is the setting entityTypeStr with the flag T.
  DtConfigVariable(DtVariableGroup& group, const DtString& name, const T& defaultValue,
                   const DtString& description, DtVariableScope scope, bool required,
                   const DtString& shortFlag)
      : DtBaseConfigVariable(&group, scope, description),
        name_(name),
        shortFlag_(shortFlag),
        required_(required),
        group_(&group),
        default_(defaultValue),
        value_(defaultValue) {
    std::string& n = name_.str();
    size_t amp = n.find('&');
    if (amp != std::string::npos) {
      shortFlag_ = amp + 1 < n.size() ? DtString(n.substr(amp + 1, 1)) : DtString();
      n.erase(amp, 1);
    }
  }
  ~DtConfigVariable() override {}

  const DtString& name() const override { return name_; }
  bool isRequired() const override { return required_; }
  DtString type() const override { return Traits::nativeNameOfType(); }
  const DtString& shortFlag() const { return shortFlag_; }
  DtVariableGroup* group() const { return group_; }

  const T& defaultValue() const { return default_; }
  // The current value; the owning initializer's getters and setters use it.
  const T& value() const { return value_; }
  T& value() { return value_; }
  void setValue(const T& v) { value_ = v; }

  void getCommandLineArg(DtCmdLine::CmdLine& parser) override {
    if (!hasCommandLineScope()) return;
    if (!commandLineArg()) {
      DtCmdLine::Constraint<ArgType>* check = Traits::argConstraint();
      DtCmdLine::Arg* arg;
      if (check)
        arg = new DtCmdLine::ValueArg<ArgType>(shortFlag_.str(), name_.str(), description().str(), required_,
                                               Traits::convertToArgType(value_), check);
      else
        arg = new DtCmdLine::ValueArg<ArgType>(shortFlag_.str(), name_.str(), description().str(), required_,
                                               Traits::convertToArgType(value_),
                                               Traits::argNameOfType().str());
      setCommandLineArg(arg);
    }
    parser.add(commandLineArg());
  }

  void updateFromCommandLineArg() override {
    auto* arg = static_cast<DtCmdLine::ValueArg<ArgType>*>(commandLineArg());
    if (!arg || !arg->isSet()) return;
    value_ = Traits::convertFromArgType(arg->getValue());
    setSetOnCommandLine(true);
  }

  void updateFromEnvironment(DtEnvironment env) override {
    if (group_) env.setRoot(group_->getGroupValue(env));
    std::vector<DtEnvObject> found;
    env.getObjectsByName(name_, found);
    if (found.empty()) return;
    if (found.size() > 1) {
      std::cout << "Unable to get from Environment, Object not unique: " << name_ << std::endl;
      return;
    }
    DtEnvironment object = found[0].castToObject();
    if (object.isValid() && Traits::isEnvironmentValue(object))
      value_ = Traits::convertFromEnvironmentValue(object);
    else
      std::cout << "Environment Object wrong type." << std::endl;
  }

  DtEnvironment getEnvironmentValue(DtEnvironment env) override {
    if (!description().empty()) env.addComment(description());
    DtEnvironment object = env.addObject(name_);
    Traits::convertToEnvironmentValue(object, value_);
    return object;
  }

  void getEnvironmentSchemaType(DtEnvironment env, std::set<DtString>& typesWritten) const override {
    const DtString t = type();
    if (typesWritten.count(t)) return;
    typesWritten.insert(t);
    DtEnvironment entry = Traits::createSchemaType(env);
    if (!required_) entry.setAttribute("minOccurs", "0");
  }

private:
  DtString name_;
  DtString shortFlag_;
  bool required_;
  DtVariableGroup* group_;
  T default_;
  T value_;
};
