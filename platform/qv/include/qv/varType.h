// How a setting's value type meets the command line and the configuration
// environment: DtVarType<T> for int, double, bool, DtString and DtVector64.
//
// Each traits class gives:
//   ArgType                            the command-line option's value type
//   convertToArgType / convertFromArgType
//   argNameOfType()                    the option's type label in the usage
//   nativeNameOfType()                 the type's name (schema entry, type())
//   argConstraint()                    null, or a check the parser applies to
//                                      the option's text (bad text is a parse
//                                      error)
//   createSchemaType(env)              adds the type's schema entry to env
//   convertToEnvironmentValue(env, v)  writes v into the entry env
//   isEnvironmentValue(env)            true when env holds a value of the type
//   convertFromEnvironmentValue(env)   the value env holds
#pragma once
#include <dtCmdLine.h>
#include <qv/dtString.h>
#include <qv/environment.h>
#include <qv/vector.h>

template <class T>
struct DtVarType;

// Text forms shared by the traits, the Kql reader's users and the tests.
namespace DtVarText {
// The whole text (blanks around it allowed) is one number in range.
bool toInt(const DtString& text, int& out);
bool toDouble(const DtString& text, double& out);
// true/false, 1/0, yes/no, on/off, any case.
bool toBool(const DtString& text, bool& out);
// Three numbers: "x,y,z", "x y z", "{x, y, z}" or "(x, y, z)".
bool toVector(const DtString& text, DtVector64& out);
DtString fromDouble(double v);  // shortest text that reads back the same value
DtString fromVector(const DtVector64& v);  // "x,y,z"
}  // namespace DtVarText

template <>
struct DtVarType<int> {
  typedef int ArgType;
  static ArgType convertToArgType(const int& v) { return v; }
  static int convertFromArgType(const ArgType& a) { return a; }
  static DtString argNameOfType() { return "int"; }
  static DtString nativeNameOfType() { return "int"; }
  static DtCmdLine::Constraint<ArgType>* argConstraint() { return nullptr; }
  static DtEnvironment createSchemaType(DtEnvironment env);
  static void convertToEnvironmentValue(DtEnvironment env, const int& v);
  static bool isEnvironmentValue(DtEnvironment env);
  static int convertFromEnvironmentValue(DtEnvironment env);
};

template <>
struct DtVarType<double> {
  typedef double ArgType;
  static ArgType convertToArgType(const double& v) { return v; }
  static double convertFromArgType(const ArgType& a) { return a; }
  static DtString argNameOfType() { return "double"; }
  static DtString nativeNameOfType() { return "double"; }
  static DtCmdLine::Constraint<ArgType>* argConstraint() { return nullptr; }
  static DtEnvironment createSchemaType(DtEnvironment env);
  static void convertToEnvironmentValue(DtEnvironment env, const double& v);
  static bool isEnvironmentValue(DtEnvironment env);
  static double convertFromEnvironmentValue(DtEnvironment env);
};

template <>
struct DtVarType<bool> {
  typedef DtString ArgType;
  static ArgType convertToArgType(const bool& v) { return v ? "true" : "false"; }
  static bool convertFromArgType(const ArgType& a);
  static DtString argNameOfType() { return "bool"; }
  static DtString nativeNameOfType() { return "bool"; }
  static DtCmdLine::Constraint<ArgType>* argConstraint();
  static DtEnvironment createSchemaType(DtEnvironment env);
  static void convertToEnvironmentValue(DtEnvironment env, const bool& v);
  static bool isEnvironmentValue(DtEnvironment env);
  static bool convertFromEnvironmentValue(DtEnvironment env);
};

template <>
struct DtVarType<DtString> {
  typedef DtString ArgType;
  static ArgType convertToArgType(const DtString& v) { return v; }
  static DtString convertFromArgType(const ArgType& a) { return a; }
  static DtString argNameOfType() { return "string"; }
  static DtString nativeNameOfType() { return "DtString"; }
  static DtCmdLine::Constraint<ArgType>* argConstraint() { return nullptr; }
  static DtEnvironment createSchemaType(DtEnvironment env);
  static void convertToEnvironmentValue(DtEnvironment env, const DtString& v);
  static bool isEnvironmentValue(DtEnvironment env);
  static DtString convertFromEnvironmentValue(DtEnvironment env);
};

// On the command line a vector is one word of three numbers ("1,2,-3"); in a
// configuration file an entry with the attributes x, y and z.
template <>
struct DtVarType<DtVector64> {
  typedef DtString ArgType;
  static ArgType convertToArgType(const DtVector64& v) { return DtVarText::fromVector(v); }
  static DtVector64 convertFromArgType(const ArgType& a);
  static DtString argNameOfType() { return "x,y,z"; }
  static DtString nativeNameOfType() { return "DtVector64"; }
  static DtCmdLine::Constraint<ArgType>* argConstraint();
  static DtEnvironment createSchemaType(DtEnvironment env);
  static void convertToEnvironmentValue(DtEnvironment env, const DtVector64& v);
  static bool isEnvironmentValue(DtEnvironment env);
  static DtVector64 convertFromEnvironmentValue(DtEnvironment env);
};
