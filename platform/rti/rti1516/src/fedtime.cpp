/*
 * Implements a logical time, its interval and their factories, with each time or interval held as
 * one double. Arguments typed as the abstract base pass through timeOf or intervalOf, which
 * downcast and throw on a foreign type, so arithmetic and comparisons work on plain doubles.
 * Stepping by an interval goes through the facade's addTime and subtractTime, while the difference
 * of two times is a plain subtraction. Both value classes share one set of 8-byte encoding
 * helpers. Callers obtain the concrete types by name through the two functions at the end.
 */
#include <RTI1516fedTime.h>

#include "../../facade/facadeSupport.h"

#include <cstring>
#include <limits>
#include <sstream>

using namespace rti1516;

namespace {
const double kEpsilon = qvrti::facade::kTimeEpsilon;
using qvrti::facade::addTime;
using qvrti::facade::subtractTime;

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing std::bad_cast,
// which lets a time from another implementation be reported as InvalidLogicalTime.
double timeOf(LogicalTime const& t) {
  const RTI1516fedTime* f = dynamic_cast<const RTI1516fedTime*>(&t);
  if (!f) throw InvalidLogicalTime(L"not an RTI1516fedTime");
  return f->getFedTime();
}

double intervalOf(LogicalTimeInterval const& t) {
  const RTI1516fedTimeInterval* f = dynamic_cast<const RTI1516fedTimeInterval*>(&t);
  if (!f) throw InvalidLogicalTimeInterval(L"not an RTI1516fedTimeInterval");
  return f->getInterval();
}

VariableLengthData encodeDouble(double d) {
  unsigned char buf[8];
  qvrti::facade::putU64(buf, qvrti::facade::doubleBits(d));
  return VariableLengthData(buf, 8);
}

// A larger buffer is accepted and the return value tells how much of it counts: with 20 bytes
// offered the result is still 8. The check comes before the write, so a refused buffer stays
// untouched.
unsigned long encodeDouble(double d, void* buffer, unsigned long bufferSize) {
  if (!buffer || bufferSize < 8) throw CouldNotEncode(L"buffer shorter than 8 bytes");
  qvrti::facade::putU64(static_cast<unsigned char*>(buffer), qvrti::facade::doubleBits(d));
  return 8;
}

// Stricter than encoding: the size must be exactly 8, so both 7 and 16 throw CouldNotDecode. The
// callers assign only after this returns, which means a failed decode leaves their old value in
// place.
double decodeDouble(const void* buffer, unsigned long size) {
  if (!buffer || size != 8) throw CouldNotDecode(L"an encoded time has 8 bytes");
  return qvrti::facade::bitsDouble(qvrti::facade::getU64(static_cast<const unsigned char*>(buffer)));
}

// Default stream precision keeps six significant digits, so 1234567.0 reads as 1.23457e+06. The
// text suits display; use the encoding to carry an exact value.
std::wstring text(double d) {
  std::wostringstream s;
  s << d;
  return s.str();
}
}  // namespace

// ---- time

RTI1516fedTime::RTI1516fedTime() : _fedTime(0.0) {}
RTI1516fedTime::RTI1516fedTime(double timeVal) : _fedTime(timeVal) {}
RTI1516fedTime::RTI1516fedTime(RTI1516fedTime const& other) : LogicalTime(), _fedTime(other._fedTime) {}
RTI1516fedTime::~RTI1516fedTime() throw() {}

void RTI1516fedTime::setInitial() { _fedTime = 0.0; }
bool RTI1516fedTime::isInitial() const { return _fedTime == 0.0; }
// Final is the largest finite double, not infinity, so an infinite time would compare greater than
// final and isFinal would be false for it.
void RTI1516fedTime::setFinal() { _fedTime = std::numeric_limits<double>::max(); }
bool RTI1516fedTime::isFinal() const { return _fedTime == std::numeric_limits<double>::max(); }

// Assignment through the abstract base. timeOf throws before the store, so a wrong type leaves
// this time unchanged; the overload below needs no check because its argument type is already
// known.
LogicalTime& RTI1516fedTime::operator=(LogicalTime const& value) {
  _fedTime = timeOf(value);
  return *this;
}
RTI1516fedTime& RTI1516fedTime::operator=(RTI1516fedTime const& value) {
  _fedTime = value._fedTime;
  return *this;
}
void RTI1516fedTime::increaseBy(LogicalTimeInterval const& addend) { _fedTime = addTime(_fedTime, intervalOf(addend)); }
void RTI1516fedTime::decreaseBy(LogicalTimeInterval const& subtrahend) { _fedTime = subtractTime(_fedTime, intervalOf(subtrahend)); }
std::unique_ptr<LogicalTimeInterval> RTI1516fedTime::subtract(LogicalTime const& subtrahend) const {
  return std::unique_ptr<LogicalTimeInterval>(new RTI1516fedTimeInterval(_fedTime - timeOf(subtrahend)));
}

bool RTI1516fedTime::isGreaterThan(LogicalTime const& value) const { return _fedTime > timeOf(value); }
bool RTI1516fedTime::isLessThan(LogicalTime const& value) const { return _fedTime < timeOf(value); }
// Equality is exact, with no tolerance: a time built from 0.1 + 0.2 is not equal to one built from
// 0.3. If either side is NaN, all five comparisons return false.
bool RTI1516fedTime::isEqualTo(LogicalTime const& value) const { return _fedTime == timeOf(value); }
bool RTI1516fedTime::isGreaterThanOrEqualTo(LogicalTime const& value) const { return _fedTime >= timeOf(value); }
bool RTI1516fedTime::isLessThanOrEqualTo(LogicalTime const& value) const { return _fedTime <= timeOf(value); }

VariableLengthData RTI1516fedTime::encode() const { return encodeDouble(_fedTime); }
unsigned long RTI1516fedTime::encodedLength() const { return 8; }
unsigned long RTI1516fedTime::encode(void* buffer, unsigned long bufferSize) const {
  return encodeDouble(_fedTime, buffer, bufferSize);
}
void RTI1516fedTime::decode(VariableLengthData const& encoded) { _fedTime = decodeDouble(encoded.data(), encoded.size()); }
void RTI1516fedTime::decode(void* buffer, unsigned long bufferSize) { _fedTime = decodeDouble(buffer, bufferSize); }
std::wstring RTI1516fedTime::toString() const { return text(_fedTime); }

// ---- interval

RTI1516fedTimeInterval::RTI1516fedTimeInterval() : _fedInterval(0.0) {}
RTI1516fedTimeInterval::RTI1516fedTimeInterval(double interval) : _fedInterval(interval) {}
RTI1516fedTimeInterval::RTI1516fedTimeInterval(RTI1516fedTimeInterval const& other)
    : LogicalTimeInterval(), _fedInterval(other._fedInterval) {}
RTI1516fedTimeInterval::~RTI1516fedTimeInterval() throw() {}

void RTI1516fedTimeInterval::setZero() { _fedInterval = 0.0; }
bool RTI1516fedTimeInterval::isZero() const { return _fedInterval == 0.0; }
void RTI1516fedTimeInterval::setEpsilon() { _fedInterval = kEpsilon; }
// An exact match against the same constant that setEpsilon stores, so it holds right after
// setEpsilon but not for an interval that is merely close.
bool RTI1516fedTimeInterval::isEpsilon() const { return _fedInterval == kEpsilon; }

LogicalTimeInterval& RTI1516fedTimeInterval::operator=(LogicalTimeInterval const& value) {
  _fedInterval = intervalOf(value);
  return *this;
}
RTI1516fedTimeInterval& RTI1516fedTimeInterval::operator=(RTI1516fedTimeInterval const& value) {
  _fedInterval = value._fedInterval;
  return *this;
}
// The in-place counterpart of RTI1516fedTime::subtract: times 8.0 and 5.0 store 3.0. Both casts
// finish before the store, so a foreign time leaves the interval as it was.
void RTI1516fedTimeInterval::setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend) {
  _fedInterval = timeOf(minuend) - timeOf(subtrahend);
}
LogicalTimeInterval& RTI1516fedTimeInterval::operator+=(LogicalTimeInterval const& addend) {
  _fedInterval = addTime(_fedInterval, intervalOf(addend));
  return *this;
}
LogicalTimeInterval& RTI1516fedTimeInterval::operator-=(LogicalTimeInterval const& subtrahend) {
  _fedInterval = subtractTime(_fedInterval, intervalOf(subtrahend));
  return *this;
}

bool RTI1516fedTimeInterval::isGreaterThan(LogicalTimeInterval const& v) const { return _fedInterval > intervalOf(v); }
bool RTI1516fedTimeInterval::isLessThan(LogicalTimeInterval const& v) const { return _fedInterval < intervalOf(v); }
bool RTI1516fedTimeInterval::isEqualTo(LogicalTimeInterval const& v) const { return _fedInterval == intervalOf(v); }
bool RTI1516fedTimeInterval::isGreaterThanOrEqualTo(LogicalTimeInterval const& v) const {
  return _fedInterval >= intervalOf(v);
}
bool RTI1516fedTimeInterval::isLessThanOrEqualTo(LogicalTimeInterval const& v) const {
  return _fedInterval <= intervalOf(v);
}

VariableLengthData RTI1516fedTimeInterval::encode() const { return encodeDouble(_fedInterval); }
unsigned long RTI1516fedTimeInterval::encodedLength() const { return 8; }
unsigned long RTI1516fedTimeInterval::encode(void* buffer, unsigned long bufferSize) const {
  return encodeDouble(_fedInterval, buffer, bufferSize);
}
void RTI1516fedTimeInterval::decode(VariableLengthData const& encoded) {
  _fedInterval = decodeDouble(encoded.data(), encoded.size());
}
void RTI1516fedTimeInterval::decode(void* buffer, unsigned long bufferSize) {
  _fedInterval = decodeDouble(buffer, bufferSize);
}
std::wstring RTI1516fedTimeInterval::toString() const { return text(_fedInterval); }

// ---- factories

std::unique_ptr<LogicalTime> RTI1516fedTimeFactory::makeLogicalTime() {
  return std::unique_ptr<LogicalTime>(new RTI1516fedTime(0.0));
}

std::unique_ptr<LogicalTimeInterval> RTI1516fedTimeIntervalFactory::makeLogicalTimeInterval() {
  return std::unique_ptr<LogicalTimeInterval>(new RTI1516fedTimeInterval(0.0));
}

namespace rti1516 {

std::unique_ptr<LogicalTimeFactory> LogicalTimeFactoryFactory::makeLogicalTimeFactory(
    std::wstring const& implementationName) {
  // An empty name selects this implementation as the default. An unknown name yields a null
  // pointer, not an exception, so the caller has to test the result.
  if (implementationName.empty() || implementationName == L"RTI1516fedTime")
    return std::unique_ptr<LogicalTimeFactory>(new RTI1516fedTimeFactory);
  return nullptr;
}

std::unique_ptr<LogicalTimeIntervalFactory> LogicalTimeIntervalFactoryFactory::makeLogicalTimeIntervalFactory(
    std::wstring const& implementationName) {
  // Accepts the same names as makeLogicalTimeFactory. The two conditions must stay in step,
  // because times and intervals work together only when both come from the same implementation.
  if (implementationName.empty() || implementationName == L"RTI1516fedTime")
    return std::unique_ptr<LogicalTimeIntervalFactory>(new RTI1516fedTimeIntervalFactory);
  return nullptr;
}

}  // namespace rti1516
