// Field access and text helpers shared by the view-control PDU classes.
// Everything goes through the message's bounded accessors, so a received PDU
// shorter than its fields reads zeros and ignores writes.
#pragma once
#include <qv/entityIdentifier.h>
#include <qv/pdu.h>
#include <qv/vector.h>
#include <string>
#include <vistrelControl/vistrelControlPdu.h>

namespace vcFields {

const int kMarkingSize = 64;

// A 64-byte marking field; empty unless the PDU has the class's full length.
DtString marking(const DtBaseMsg& m, long offset, int fullLength);
// At most 64 characters, zero-filled; no terminator when 64 or more.
void setMarking(DtBaseMsg& m, long offset, const DtString& text);

// Three network floats, widened to doubles.
DtVector64 floatVector(const DtBaseMsg& m, long offset);
void setFloatVector(DtBaseMsg& m, long offset, const DtVectorT<double>& v);
// Three network doubles.
DtVector64 doubleVector(const DtBaseMsg& m, long offset);
void setDoubleVector(DtBaseMsg& m, long offset, const DtVectorT<double>& v);

inline float netFloat(const DtBaseMsg& m, long offset) { return m.netField<DtNetFloat32>(offset); }
inline void setNetFloat(DtBaseMsg& m, long offset, float v) { m.setNetField<DtNetFloat32>(offset, v); }

inline DtEntityIdentifier entity(const DtBaseMsg& m, long offset) {
  return DtEntityIdentifier(m.netField<DtNetEntityIdentifier>(offset));
}
inline void setEntity(DtBaseMsg& m, long offset, const DtEntityIdentifier& id) {
  m.setNetField<DtNetEntityIdentifier>(offset, id);
}

// True when the text holds a blank (then the comma form is used).
bool hasBlank(const char* text);

// The marking rule of the text forms: the text after the last separator,
// unless it reads as a number (then empty). No separator: empty. When
// `before` is given it receives the text in front of that separator.
std::string trailingMarking(DtVistrelControlPdu& pdu, const std::string& text, char sep, std::string* before);

// Reads fields one after another the way sscanf does, but never overflows a
// target: numbers through strtod/strtol (clamped to int), words into strings.
// After the first failure every later read fails and leaves its target alone.
class Scanner {
public:
  explicit Scanner(const char* text) : p_(text ? text : ""), ok_(true) {}
  Scanner& num(double& v);
  Scanner& num(float& v);
  Scanner& integer(int& v);
  // A run of non-blank characters, after leading blanks.
  Scanner& word(std::string& w);
  // The character c, with no blanks skipped before it.
  Scanner& lit(char c);
  bool ok() const { return ok_; }
  const char* rest() const { return p_; }

private:
  const char* p_;
  bool ok_;
};

// The fields of a text form with one or two entity ids, numbers and one or
// two markings at the end. Numbers missing from the text read as 0.
struct MarkedText {
  std::string ids[2];
  double numbers[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string markings[2];
};

// Reads such a text. `kinds` names the numbers in order: 'd' read as a
// double, 'f' as a float. With a comma anywhere the text is in the comma form,
// otherwise in the blank form.
MarkedText readMarkedText(DtVistrelControlPdu& pdu, const char* text, int idCount, const char* kinds,
                          int markingCount);

}  // namespace vcFields
