// RTIfedTime: the federation time of HLA 1.3 federates, encoded as a
// big-endian IEEE 754 double.
#include <fedtime.hh>

#include "../../facade/facadeSupport.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>

namespace {
// Copied into every object's _epsilon, so setEpsilon() gives the same step that the facade defines
// as its time epsilon.
const RTI::Double kEpsilon = qvrti::facade::kTimeEpsilon;
using qvrti::facade::addTime;
using qvrti::facade::subtractTime;
const RTI::Double kInfinity = std::numeric_limits<double>::infinity();

// Turns any FedTime operand into a double. The operators, the converting constructor and stream
// output that take a FedTime go through here, so they accept other implementations too and can
// throw InvalidFederationTime.
RTI::Double valueOf(const RTI::FedTime& t) {
  const RTIfedTime* f = dynamic_cast<const RTIfedTime*>(&t);
  if (f) return f->getTime();
  // Another FedTime implementation: read its encoding.
  int n = t.encodedLength();
  // The length is checked before encode() runs because buf has room for exactly eight bytes.
  if (n != 8) throw RTI::InvalidFederationTime("not an RTIfedTime");
  unsigned char buf[8];
  // The foreign encoding must use the layout that RTIfedTime::encode() writes, since the bytes are
  // read back the same way.
  t.encode(reinterpret_cast<char*>(buf));
  return qvrti::facade::bitsDouble(qvrti::facade::getU64(buf));
}

RTI::Boolean b(bool v) { return v ? RTI::RTI_TRUE : RTI::RTI_FALSE; }

// Default stream formatting keeps six significant digits, so 1234567.0 becomes 1.23457e+06. The
// text is for display and cannot restore the exact time; encode() can.
std::string printable(RTI::Double t) {
  std::ostringstream s;
  s << t;
  return s.str();
}
}  // namespace

// Only _fedTime varies between objects. The other three fields hold the same constants in each
// one, and every constructor has to fill them because the set and is methods read them.
RTIfedTime::RTIfedTime() : _fedTime(0.0), _zero(0.0), _epsilon(kEpsilon), _positiveInfinity(kInfinity) {}
RTIfedTime::RTIfedTime(const RTI::Double& theTime)
    : _fedTime(theTime), _zero(0.0), _epsilon(kEpsilon), _positiveInfinity(kInfinity) {}
// If valueOf() throws here, no object comes into being.
RTIfedTime::RTIfedTime(const RTI::FedTime& theTime)
    : _fedTime(valueOf(theTime)), _zero(0.0), _epsilon(kEpsilon), _positiveInfinity(kInfinity) {}
RTIfedTime::RTIfedTime(const RTIfedTime& theTime)
    : RTI::FedTime(),
      _fedTime(theTime._fedTime),
      _zero(0.0),
      _epsilon(kEpsilon),
      _positiveInfinity(kInfinity) {}
RTIfedTime::~RTIfedTime() {}

void RTIfedTime::setZero() { _fedTime = _zero; }
// The comparison is exact, with no epsilon tolerance; negative zero also counts as zero.
RTI::Boolean RTIfedTime::isZero() { return b(_fedTime == _zero); }
void RTIfedTime::setEpsilon() { _fedTime = _epsilon; }
void RTIfedTime::setPositiveInfinity() { _fedTime = _positiveInfinity; }
RTI::Boolean RTIfedTime::isPositiveInfinity() { return b(_fedTime == _positiveInfinity); }

// Must agree with the eight bytes encode() writes and with the length valueOf() accepts.
int RTIfedTime::encodedLength() const { return 8; }

// The caller provides at least encodedLength() bytes, and no terminator is added. For 1.0 the
// bytes are 3F F0 followed by six zero bytes.
void RTIfedTime::encode(char* buff) const {
  qvrti::facade::putU64(reinterpret_cast<unsigned char*>(buff), qvrti::facade::doubleBits(_fedTime));
}

// Counts the terminating null: 2.5 prints as three characters, so the result is 4.
int RTIfedTime::getPrintableLength() const { return static_cast<int>(printable(_fedTime).size()) + 1; }

void RTIfedTime::getPrintableString(char* buff) {
  std::string s = printable(_fedTime);
  // Copies the terminator as well, so buff needs getPrintableLength() bytes, measured while the
  // time has its present value.
  std::memcpy(buff, s.c_str(), s.size() + 1);
}

RTI::FedTime& RTIfedTime::operator+=(const RTI::FedTime& theTime) {
  // Sums and differences use the facade's addTime and subtractTime instead of the plain operators,
  // and the binary forms below do the same. The operand is converted before the assignment, so a
  // throw leaves the time unchanged.
  _fedTime = addTime(_fedTime, valueOf(theTime));
  return *this;
}
RTI::FedTime& RTIfedTime::operator-=(const RTI::FedTime& theTime) {
  _fedTime = subtractTime(_fedTime, valueOf(theTime));
  return *this;
}
// Comparisons are exact on the doubles. A NaN on either side makes the ordered tests and == false,
// and != true.
RTI::Boolean RTIfedTime::operator<=(const RTI::FedTime& theTime) const { return b(_fedTime <= valueOf(theTime)); }
RTI::Boolean RTIfedTime::operator<(const RTI::FedTime& theTime) const { return b(_fedTime < valueOf(theTime)); }
RTI::Boolean RTIfedTime::operator>=(const RTI::FedTime& theTime) const { return b(_fedTime >= valueOf(theTime)); }
RTI::Boolean RTIfedTime::operator>(const RTI::FedTime& theTime) const { return b(_fedTime > valueOf(theTime)); }
RTI::Boolean RTIfedTime::operator==(const RTI::FedTime& theTime) const { return b(_fedTime == valueOf(theTime)); }
RTI::FedTime& RTIfedTime::operator=(const RTI::FedTime& theTime) {
  _fedTime = valueOf(theTime);
  return *this;
}

RTI::Boolean RTIfedTime::operator==(const RTI::Double& theTime) const { return b(_fedTime == theTime); }
RTI::Boolean RTIfedTime::operator!=(const RTI::FedTime& theTime) const { return b(_fedTime != valueOf(theTime)); }
RTI::Boolean RTIfedTime::operator!=(const RTI::Double& theTime) const { return b(_fedTime != theTime); }
RTI::Boolean RTIfedTime::operator<=(const RTI::Double& theTime) const { return b(_fedTime <= theTime); }
RTI::Boolean RTIfedTime::operator<(const RTI::Double& theTime) const { return b(_fedTime < theTime); }
RTI::Boolean RTIfedTime::operator>=(const RTI::Double& theTime) const { return b(_fedTime >= theTime); }
RTI::Boolean RTIfedTime::operator>(const RTI::Double& theTime) const { return b(_fedTime > theTime); }

RTIfedTime& RTIfedTime::operator=(const RTIfedTime& theTime) {
  // The constant fields need no copying, as they are equal in all objects.
  _fedTime = theTime._fedTime;
  return *this;
}
RTIfedTime& RTIfedTime::operator=(const RTI::Double& theTime) {
  _fedTime = theTime;
  return *this;
}
RTIfedTime& RTIfedTime::operator+=(const RTI::Double& theTime) {
  _fedTime = addTime(_fedTime, theTime);
  return *this;
}
RTIfedTime& RTIfedTime::operator-=(const RTI::Double& theTime) {
  _fedTime = subtractTime(_fedTime, theTime);
  return *this;
}
RTIfedTime& RTIfedTime::operator*=(const RTI::FedTime& theTime) {
  // Scaling is plain double arithmetic and does not pass through the facade's time helpers.
  _fedTime *= valueOf(theTime);
  return *this;
}
RTIfedTime& RTIfedTime::operator*=(const RTI::Double& theTime) {
  _fedTime *= theTime;
  return *this;
}
RTIfedTime& RTIfedTime::operator/=(const RTI::FedTime& theTime) {
  // A zero divisor raises no exception: 5.0 / 0.0 gives infinity, for which isPositiveInfinity()
  // is then true, and 0.0 / 0.0 gives NaN.
  _fedTime /= valueOf(theTime);
  return *this;
}
RTIfedTime& RTIfedTime::operator/=(const RTI::Double& theTime) {
  _fedTime /= theTime;
  return *this;
}

// The binary operators return a new RTIfedTime and leave both operands as they were.
RTIfedTime RTIfedTime::operator+(const RTI::FedTime& theTime) const { return RTIfedTime(addTime(_fedTime, valueOf(theTime))); }
RTIfedTime RTIfedTime::operator+(const RTI::Double& theTime) const { return RTIfedTime(addTime(_fedTime, theTime)); }
RTIfedTime RTIfedTime::operator-(const RTI::FedTime& theTime) const { return RTIfedTime(subtractTime(_fedTime, valueOf(theTime))); }
RTIfedTime RTIfedTime::operator-(const RTI::Double& theTime) const { return RTIfedTime(subtractTime(_fedTime, theTime)); }
RTIfedTime RTIfedTime::operator*(const RTI::FedTime& theTime) const { return RTIfedTime(_fedTime * valueOf(theTime)); }
RTIfedTime RTIfedTime::operator*(const RTI::Double& theTime) const { return RTIfedTime(_fedTime * theTime); }
RTIfedTime RTIfedTime::operator/(const RTI::FedTime& theTime) const { return RTIfedTime(_fedTime / valueOf(theTime)); }
RTIfedTime RTIfedTime::operator/(const RTI::Double& theTime) const { return RTIfedTime(_fedTime / theTime); }

RTIfedTime operator+(const RTI::Double& d, const RTI::FedTime& theTime) { return RTIfedTime(addTime(d, valueOf(theTime))); }
// The double is the left operand, which matters for - and /: 10.0 minus a time of 4.0 is
// subtractTime(10.0, 4.0).
RTIfedTime operator-(const RTI::Double& d, const RTI::FedTime& theTime) { return RTIfedTime(subtractTime(d, valueOf(theTime))); }
RTIfedTime operator*(const RTI::Double& d, const RTI::FedTime& theTime) { return RTIfedTime(d * valueOf(theTime)); }
RTIfedTime operator/(const RTI::Double& d, const RTI::FedTime& theTime) { return RTIfedTime(d / valueOf(theTime)); }

namespace RTI {

// Uses the caller's stream settings, so a raised precision shows more digits than
// getPrintableString() does.
std::ostream& operator<<(std::ostream& stream, const FedTime& theTime) { return stream << valueOf(theTime); }

// The object comes from new and no pointer to it is kept here, so the caller has to delete it.
FedTime* FedTimeFactory::makeZero() { return new RTIfedTime(0.0); }

FedTime* FedTimeFactory::decode(const char* buf) {
  // A null buffer decodes as time zero.
  if (!buf) return new RTIfedTime(0.0);
  // Reverses encode(). No length is passed in, so buf must hold at least eight bytes.
  return new RTIfedTime(
      qvrti::facade::bitsDouble(qvrti::facade::getU64(reinterpret_cast<const unsigned char*>(buf))));
}

}  // namespace RTI
