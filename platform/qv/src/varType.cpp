/*
 * Converts option and environment values between text and the types int, double, bool, DtString
 * and DtVector64. The DtVarText parsers do the work: they return false and leave their output
 * alone when the text does not fit. Each DtVarType specialization builds on them to describe its
 * type in a schema, to store a value, to test an entry and to read it back. The reading functions
 * have no way to report an error, so callers test with isEnvironmentValue or the constraint first
 * if they must tell a bad value from a default.
 */
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <qv/varType.h>
#include <strings.h>

namespace {

// Text of nothing but blanks becomes empty, which the number parsers refuse.
std::string trimmed(const DtString& text) {
  const std::string& s = text.str();
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A check the parser applies to an option's text.
template <class Check>
class TextConstraint : public DtCmdLine::Constraint<DtString> {
public:
  TextConstraint(const char* label, const char* what, Check check) : label_(label), what_(what), check_(check) {}
  std::string description() const override { return what_; }
  std::string shortID() const override { return label_; }
  bool check(const DtString& value) const override { return check_(value); }

private:
  std::string label_, what_;
  Check check_;
};

// Deduces the type of the lambda passed as check, which a caller could not write out.
template <class Check>
TextConstraint<Check> makeConstraint(const char* label, const char* what, Check check) {
  return TextConstraint<Check>(label, what, check);
}

DtEnvironment schemaEntry(DtEnvironment env, const char* name, const char* base) {
  DtEnvironment entry = env.addObject("type");
  entry.setAttribute("name", name);
  entry.setAttribute("base", base);
  return entry;
}

}  // namespace

// ---------------------------------------------------------------------------

bool DtVarText::toInt(const DtString& text, int& out) {
  const std::string s = trimmed(text);
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole text must be used up: " 42 " gives 42, while "42x" and "4.0" fail. The range test
  // matters where long is wider than int.
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool DtVarText::toDouble(const DtString& text, double& out) {
  const std::string s = trimmed(text);
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod also accepts "inf" and "nan", and turns an overflow into infinity; isfinite refuses
  // them all.
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool DtVarText::toBool(const DtString& text, bool& out) {
  const std::string s = trimmed(text);
  static const char* const yes[] = {"true", "1", "yes", "on"};
  static const char* const no[] = {"false", "0", "no", "off"};
  // Words match in full and in either case. The comma expression stores the value and then returns
  // true for "understood", so a text of "no" also returns true, with out set to false.
  for (const char* w : yes)
    if (strcasecmp(s.c_str(), w) == 0) return out = true, true;
  for (const char* w : no)
    if (strcasecmp(s.c_str(), w) == 0) return out = false, true;
  return false;
}

// Takes "1,2,3", "1 2 3" and either one inside a matching pair of {} or (). Exactly three finite
// numbers must be present.
bool DtVarText::toVector(const DtString& text, DtVector64& out) {
  std::string s = trimmed(text);
  if (s.size() >= 2 && ((s.front() == '{' && s.back() == '}') || (s.front() == '(' && s.back() == ')')))
    s = s.substr(1, s.size() - 2);
  // strtod skips leading blanks, so once the commas are gone each call can start where the last
  // one stopped.
  for (char& c : s)
    if (c == ',') c = ' ';
  double v[3];
  const char* p = s.c_str();
  for (double& d : v) {
    char* end = nullptr;
    d = std::strtod(p, &end);
    // For "1,2" the third call finds no number and leaves end at p.
    if (end == p || !std::isfinite(d)) return false;
    p = end;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Refuses a fourth number or other trailing text.
  if (*p != '\0') return false;
  out = DtVector64(v[0], v[1], v[2]);
  return true;
}

DtString DtVarText::fromDouble(double v) {
  // The fewest digits that read back the same value, but never fewer than
  // the integer part has, so 1230 stays "1230" rather than "1.23e+03".
  const double magnitude = std::fabs(v);
  // For 1230 log10 is about 3.09, which gives 4 digits. Values below 1 start from 1 digit.
  const int integerDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", std::max(precision, std::min(integerDigits, 17)), v);
    // 17 significant digits restore any finite double, so such a value leaves the loop by then at
    // the latest: 0.1 stops at "0.1" after one round.
    if (std::strtod(buf, nullptr) == v) break;
  }
  return DtString(buf);
}

// Commas without blanks, a form that toVector reads back.
DtString DtVarText::fromVector(const DtVector64& v) {
  return fromDouble(v.x()) + "," + fromDouble(v.y()) + "," + fromDouble(v.z());
}

// ---------------------------------------------------------------------------
// int

DtEnvironment DtVarType<int>::createSchemaType(DtEnvironment env) { return schemaEntry(env, "int", "integer"); }

void DtVarType<int>::convertToEnvironmentValue(DtEnvironment env, const int& v) {
  env.setText(DtString(std::to_string(v)));
}

bool DtVarType<int>::isEnvironmentValue(DtEnvironment env) {
  int v;
  return env.isValid() && DtVarText::toInt(env.text(), v);
}

int DtVarType<int>::convertFromEnvironmentValue(DtEnvironment env) {
  // toInt leaves v alone on failure, so unusable text reads as 0.
  int v = 0;
  DtVarText::toInt(env.text(), v);
  return v;
}

// ---------------------------------------------------------------------------
// double

DtEnvironment DtVarType<double>::createSchemaType(DtEnvironment env) {
  return schemaEntry(env, "double", "decimal");
}

void DtVarType<double>::convertToEnvironmentValue(DtEnvironment env, const double& v) {
  env.setText(DtVarText::fromDouble(v));
}

bool DtVarType<double>::isEnvironmentValue(DtEnvironment env) {
  double v;
  return env.isValid() && DtVarText::toDouble(env.text(), v);
}

double DtVarType<double>::convertFromEnvironmentValue(DtEnvironment env) {
  // Stays 0 when the text is not a finite number.
  double v = 0;
  DtVarText::toDouble(env.text(), v);
  return v;
}

// ---------------------------------------------------------------------------
// bool

bool DtVarType<bool>::convertFromArgType(const ArgType& a) {
  // Text that is no boolean word counts as false; the constraint below is what tells the two
  // apart.
  bool v = false;
  DtVarText::toBool(a, v);
  return v;
}

DtCmdLine::Constraint<DtString>* DtVarType<bool>::argConstraint() {
  // A function-local static, so the pointer returned stays valid after the call and must not be
  // deleted by the caller.
  static auto c = makeConstraint("bool", "true or false", [](const DtString& t) {
    bool v;
    return DtVarText::toBool(t, v);
  });
  return &c;
}

DtEnvironment DtVarType<bool>::createSchemaType(DtEnvironment env) {
  DtEnvironment entry = schemaEntry(env, "bool", "boolean");
  // Lists only the spellings that convertToEnvironmentValue writes; reading also takes the other
  // words of toBool.
  entry.setAttribute("values", "true false");
  return entry;
}

void DtVarType<bool>::convertToEnvironmentValue(DtEnvironment env, const bool& v) {
  env.setText(v ? "true" : "false");
}

bool DtVarType<bool>::isEnvironmentValue(DtEnvironment env) {
  bool v;
  return env.isValid() && DtVarText::toBool(env.text(), v);
}

bool DtVarType<bool>::convertFromEnvironmentValue(DtEnvironment env) {
  bool v = false;
  DtVarText::toBool(env.text(), v);
  return v;
}

// ---------------------------------------------------------------------------
// DtString

DtEnvironment DtVarType<DtString>::createSchemaType(DtEnvironment env) {
  return schemaEntry(env, "DtString", "string");
}

void DtVarType<DtString>::convertToEnvironmentValue(DtEnvironment env, const DtString& v) { env.setText(v); }

// Any text is a valid string, so the entry only has to exist.
bool DtVarType<DtString>::isEnvironmentValue(DtEnvironment env) { return env.isValid(); }

DtString DtVarType<DtString>::convertFromEnvironmentValue(DtEnvironment env) { return env.text(); }

// ---------------------------------------------------------------------------
// DtVector64

DtVector64 DtVarType<DtVector64>::convertFromArgType(const ArgType& a) {
  DtVector64 v;
  // Text that does not parse leaves v as its default constructor made it.
  DtVarText::toVector(a, v);
  return v;
}

DtCmdLine::Constraint<DtString>* DtVarType<DtVector64>::argConstraint() {
  // Runs the same parser as convertFromArgType, so a text that passes here also converts.
  static auto c = makeConstraint("x,y,z", "three numbers x,y,z", [](const DtString& t) {
    DtVector64 v;
    return DtVarText::toVector(t, v);
  });
  return &c;
}

DtEnvironment DtVarType<DtVector64>::createSchemaType(DtEnvironment env) {
  DtEnvironment entry = schemaEntry(env, "DtVector64", "vector");
  // Describes the three components as attributes, matching the way the value is stored below.
  for (const char* axis : {"x", "y", "z"}) {
    DtEnvironment a = entry.addObject("attribute");
    a.setAttribute("name", axis);
    a.setAttribute("base", "decimal");
  }
  return entry;
}

// Unlike the other types, a vector is kept in the attributes x, y and z and not in the entry's
// text.
void DtVarType<DtVector64>::convertToEnvironmentValue(DtEnvironment env, const DtVector64& v) {
  env.setAttribute("x", DtVarText::fromDouble(v.x()));
  env.setAttribute("y", DtVarText::fromDouble(v.y()));
  env.setAttribute("z", DtVarText::fromDouble(v.z()));
}

// All three attributes must be there and be finite numbers; one bad component refuses the whole
// vector.
bool DtVarType<DtVector64>::isEnvironmentValue(DtEnvironment env) {
  double d;
  for (const char* axis : {"x", "y", "z"})
    if (!env.isValid() || !env.hasAttribute(axis) || !DtVarText::toDouble(env.attribute(axis), d)) return false;
  return true;
}

DtVector64 DtVarType<DtVector64>::convertFromEnvironmentValue(DtEnvironment env) {
  // Each component falls back to 0 on its own: with an unreadable y, 1 and 3 in x and z give (1,
  // 0, 3).
  double v[3] = {0, 0, 0};
  DtVarText::toDouble(env.attribute("x"), v[0]);
  DtVarText::toDouble(env.attribute("y"), v[1]);
  DtVarText::toDouble(env.attribute("z"), v[2]);
  return DtVector64(v[0], v[1], v[2]);
}
