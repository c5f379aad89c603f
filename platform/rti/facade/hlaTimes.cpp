// The standard logical times of the IEEE 1516-2010 and 1516-2025 APIs (one
// source, compiled into each API's namespace, QV_RTI_API_NS): HLAfloat64Time and
// HLAinteger64Time, each 8 big-endian bytes on the wire.
#include <RTI/time/HLAfloat64TimeFactory.h>
#include <RTI/time/HLAinteger64TimeFactory.h>

#include "facadeSupport.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>

namespace QV_RTI_API_NS {

namespace {

// Keeps each logical time and interval as one number, a double or an Integer64, and lets overloads
// on that number type choose the arithmetic and the bit conversion, so both families follow the
// same pattern. Operands that arrive as base class references first go through a checked cast that
// throws when they belong to the other family. Results are computed before they are stored, so a
// call that throws leaves the object's old value in place. Factories build the same objects from
// numbers or bytes, and a lookup by name at the end chooses the factory.
std::uint64_t bitsOf(double v) { return qvrti::facade::doubleBits(v); }
// The cast keeps the two's complement pattern, so negative times survive encoding: -2 goes out as
// seven FF bytes followed by FE.
std::uint64_t bitsOf(Integer64 v) { return static_cast<std::uint64_t>(v); }
// The result comes back through a reference because overloads cannot differ by return type alone;
// the type of v selects the conversion.
void fromBits(std::uint64_t b, double& v) { v = qvrti::facade::bitsDouble(b); }
void fromBits(std::uint64_t b, Integer64& v) { v = static_cast<Integer64>(b); }

// The 8 bytes carry no mark of their number type: 1.0 becomes 3F F0 and six zero bytes, while
// integer 1 becomes seven zero bytes and 01. The reader must already know which type to decode.
template <class V>
VariableLengthData encodeValue(V v) {
  unsigned char buf[8];
  qvrti::facade::putU64(buf, bitsOf(v));
  return VariableLengthData(buf, 8);
}

template <class V>
size_t encodeValue(V v, void* buffer, size_t bufferSize) {
  // The check comes before any write, so a refused call leaves the buffer untouched. A larger
  // buffer is accepted; its first 8 bytes are written and the return value tells the caller how
  // far to advance.
  if (!buffer || bufferSize < 8) throw CouldNotEncode(L"buffer shorter than 8 bytes");
  qvrti::facade::putU64(static_cast<unsigned char*>(buffer), bitsOf(v));
  return 8;
}

template <class V>
V decodeValue(const void* buffer, size_t size) {
  // Decoding wants exactly 8 bytes, whereas encoding accepts a larger buffer. A caller with a
  // longer message must pass the length of the time field, not of what remains.
  if (!buffer || size != 8) throw CouldNotDecode(L"an encoded time has 8 bytes");
  V v;
  fromBits(qvrti::facade::getU64(static_cast<const unsigned char*>(buffer)), v);
  return v;
}

// Goes through addTime because a plain sum would lose an epsilon: 5.0 plus the smallest double
// rounds back to 5.0, while addTime steps to 5.0 + 2^-50. Only the second operand is tested for
// epsilon, so operand order matters.
double plus(double a, double b) { return qvrti::facade::addTime(a, b); }
// The second operand is negated on the way to addTime, so subtracting epsilon steps to the next
// lower double instead of rounding back to the start.
double minus(double a, double b) { return qvrti::facade::subtractTime(a, b); }

// Integer time stops at the ends of its axis: a result beyond them is refused.
Integer64 plus(Integer64 a, Integer64 b) {
  Integer64 r;
  // The builtin reports overflow as a bool, where a plain signed sum that overflows would be
  // undefined behaviour. The largest value plus 1 throws here, and the wrapped r is dropped.
  if (__builtin_add_overflow(a, b, &r)) throw IllegalTimeArithmetic(L"integer time beyond the end of its axis");
  return r;
}

// Subtracts with its own check rather than calling plus with -b, because negating the smallest
// Integer64 overflows by itself. For example, -1 minus the smallest value is exactly the largest
// value, a valid result.
Integer64 minus(Integer64 a, Integer64 b) {
  Integer64 r;
  if (__builtin_sub_overflow(a, b, &r)) throw IllegalTimeArithmetic(L"integer time beyond the end of its axis");
  return r;
}

// Uses default stream formatting, which gives a double six significant digits: 1234567.0 reads
// 1.23457e+06. The text is for display; encode keeps the exact value.
template <class V>
std::wstring text(V v) {
  std::wostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// The number is already text when it reaches the stream, so a precision set on the stream does not
// change its digits.
std::wostream& operator<<(std::wostream& stream, LogicalTime const& value) { return stream << value.toString(); }
std::wostream& operator<<(std::wostream& stream, LogicalTimeInterval const& value) {
  return stream << value.toString();
}

// ---- HLAfloat64Time

namespace {
// Casting a pointer gives null on a mismatch, which lets the function throw the API's own
// exception; a reference cast would throw std::bad_cast.
double valueOfHLAfloat64(LogicalTime const& t) {
  const HLAfloat64Time* p = dynamic_cast<const HLAfloat64Time*>(&t);
  if (!p) throw InvalidLogicalTime(L"not an HLAfloat64Time");
  return p->getTime();
}
// The interval overload is chosen by the argument's static base type, so a time and an interval of
// the wrong family raise different exceptions.
double valueOfHLAfloat64(LogicalTimeInterval const& t) {
  const HLAfloat64Interval* p = dynamic_cast<const HLAfloat64Interval*>(&t);
  if (!p) throw InvalidLogicalTimeInterval(L"not an HLAfloat64Interval");
  return p->getInterval();
}
}  // namespace

HLAfloat64Time::HLAfloat64Time() : _value(0) {}
HLAfloat64Time::HLAfloat64Time(double value) : _value(value) {}
// If the argument is of another family, the exception leaves the constructor and no object comes
// into being.
HLAfloat64Time::HLAfloat64Time(LogicalTime const& value) : LogicalTime(), _value(valueOfHLAfloat64(value)) {}
HLAfloat64Time::HLAfloat64Time(HLAfloat64Time const& value) : LogicalTime(), _value(value._value) {}
HLAfloat64Time::~HLAfloat64Time() throw() {}
void HLAfloat64Time::setInitial() { _value = 0; }
// An exact comparison, which negative zero also passes. The initial time is not a lower bound
// enforced here: setTime and the arithmetic can go below it.
bool HLAfloat64Time::isInitial() const { return _value == 0; }
// The final time is the largest finite double, not infinity. An infinite time compares greater
// than it and isFinal returns false for it.
void HLAfloat64Time::setFinal() { _value = std::numeric_limits<double>::max(); }
bool HLAfloat64Time::isFinal() const { return _value == std::numeric_limits<double>::max(); }
LogicalTime& HLAfloat64Time::operator=(LogicalTime const& value) {
  _value = valueOfHLAfloat64(value);
  return *this;
}
// Same-type assignment reads the field directly and needs no cast, so unlike the overload above it
// has no mismatch to report.
HLAfloat64Time& HLAfloat64Time::operator=(HLAfloat64Time const& value) {
  _value = value._value;
  return *this;
}
// There is no range check as in the integer time. From the final time, adding epsilon steps to
// infinity, while adding 1.0 rounds back to the final time.
LogicalTime& HLAfloat64Time::operator+=(LogicalTimeInterval const& addend) {
  _value = plus(_value, valueOfHLAfloat64(addend));
  return *this;
}
LogicalTime& HLAfloat64Time::operator-=(LogicalTimeInterval const& subtrahend) {
  _value = minus(_value, valueOfHLAfloat64(subtrahend));
  return *this;
}
// The comparisons are exact, without tolerance: a time built as 0.1 + 0.2 is not equal to 0.3. An
// operand of another family throws, even for equality, rather than comparing as false.
bool HLAfloat64Time::operator>(LogicalTime const& value) const { return _value > valueOfHLAfloat64(value); }
bool HLAfloat64Time::operator<(LogicalTime const& value) const { return _value < valueOfHLAfloat64(value); }
bool HLAfloat64Time::operator==(LogicalTime const& value) const { return _value == valueOfHLAfloat64(value); }
bool HLAfloat64Time::operator>=(LogicalTime const& value) const { return _value >= valueOfHLAfloat64(value); }
bool HLAfloat64Time::operator<=(LogicalTime const& value) const { return _value <= valueOfHLAfloat64(value); }
VariableLengthData HLAfloat64Time::encode() const { return encodeValue(_value); }
size_t HLAfloat64Time::encode(void* buffer, size_t bufferSize) const { return encodeValue(_value, buffer, bufferSize); }
size_t HLAfloat64Time::encodedLength() const { return 8; }
// The type is spelled out because decodeValue cannot deduce it from its arguments.
void HLAfloat64Time::decode(VariableLengthData const& encoded) { _value = decodeValue<double>(encoded.data(), encoded.size()); }
void HLAfloat64Time::decode(void* buffer, size_t bufferSize) { _value = decodeValue<double>(buffer, bufferSize); }
std::wstring HLAfloat64Time::toString() const { return text(_value); }
// Must stay the same as the factory's getName and the string makeLogicalTimeFactory compares with,
// so that the name an object reports finds its factory.
std::wstring HLAfloat64Time::implementationName() const { return L"HLAfloat64Time"; }
double HLAfloat64Time::getTime() const { return _value; }
void HLAfloat64Time::setTime(double value) { _value = value; }
HLAfloat64Time::operator double() const { return _value; }

// ---- HLAfloat64Interval

HLAfloat64Interval::HLAfloat64Interval() : _value(0) {}
HLAfloat64Interval::HLAfloat64Interval(double value) : _value(value) {}
HLAfloat64Interval::HLAfloat64Interval(LogicalTimeInterval const& value) : LogicalTimeInterval(), _value(valueOfHLAfloat64(value)) {}
HLAfloat64Interval::HLAfloat64Interval(HLAfloat64Interval const& value) : LogicalTimeInterval(), _value(value._value) {}
HLAfloat64Interval::~HLAfloat64Interval() throw() {}
void HLAfloat64Interval::setZero() { _value = 0; }
bool HLAfloat64Interval::isZero() const { return _value == 0; }
// Stores the exact marker value that addTime looks for. Any other tiny interval is added as an
// ordinary number and may be lost in rounding.
void HLAfloat64Interval::setEpsilon() { _value = qvrti::facade::kTimeEpsilon; }
bool HLAfloat64Interval::isEpsilon() const { return _value == qvrti::facade::kTimeEpsilon; }
LogicalTimeInterval& HLAfloat64Interval::operator=(LogicalTimeInterval const& value) {
  _value = valueOfHLAfloat64(value);
  return *this;
}
HLAfloat64Interval& HLAfloat64Interval::operator=(HLAfloat64Interval const& value) {
  _value = value._value;
  return *this;
}
// Subtracts directly instead of calling minus, since both operands are points in time. With minus,
// a subtrahend time equal to the smallest double would be taken for an epsilon step. The gap
// between neighbouring times is their real distance: from 5.0 to the next double it is 2^-50, for
// which isEpsilon returns false.
void HLAfloat64Interval::setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend) {
  _value = valueOfHLAfloat64(minuend) - valueOfHLAfloat64(subtrahend);
}
// Epsilon has the same meaning between intervals as on a time: 1.0 plus epsilon becomes 1.0 +
// 2^-52, the next double.
LogicalTimeInterval& HLAfloat64Interval::operator+=(LogicalTimeInterval const& addend) {
  _value = plus(_value, valueOfHLAfloat64(addend));
  return *this;
}
LogicalTimeInterval& HLAfloat64Interval::operator-=(LogicalTimeInterval const& subtrahend) {
  _value = minus(_value, valueOfHLAfloat64(subtrahend));
  return *this;
}
bool HLAfloat64Interval::operator>(LogicalTimeInterval const& value) const { return _value > valueOfHLAfloat64(value); }
bool HLAfloat64Interval::operator<(LogicalTimeInterval const& value) const { return _value < valueOfHLAfloat64(value); }
bool HLAfloat64Interval::operator==(LogicalTimeInterval const& value) const { return _value == valueOfHLAfloat64(value); }
bool HLAfloat64Interval::operator>=(LogicalTimeInterval const& value) const { return _value >= valueOfHLAfloat64(value); }
bool HLAfloat64Interval::operator<=(LogicalTimeInterval const& value) const { return _value <= valueOfHLAfloat64(value); }
VariableLengthData HLAfloat64Interval::encode() const { return encodeValue(_value); }
size_t HLAfloat64Interval::encode(void* buffer, size_t bufferSize) const { return encodeValue(_value, buffer, bufferSize); }
size_t HLAfloat64Interval::encodedLength() const { return 8; }
void HLAfloat64Interval::decode(VariableLengthData const& encoded) { _value = decodeValue<double>(encoded.data(), encoded.size()); }
void HLAfloat64Interval::decode(void* buffer, size_t bufferSize) { _value = decodeValue<double>(buffer, bufferSize); }
std::wstring HLAfloat64Interval::toString() const { return text(_value); }
// Intervals report the name of the time type, not of their own class, because that name stands for
// the whole family and is the one the factory lookup accepts.
std::wstring HLAfloat64Interval::implementationName() const { return L"HLAfloat64Time"; }
double HLAfloat64Interval::getInterval() const { return _value; }
void HLAfloat64Interval::setInterval(double value) { _value = value; }
HLAfloat64Interval::operator double() const { return _value; }

// ---- HLAfloat64TimeFactory

HLAfloat64TimeFactory::HLAfloat64TimeFactory() {}
HLAfloat64TimeFactory::~HLAfloat64TimeFactory() throw() {}
std::unique_ptr<LogicalTime> HLAfloat64TimeFactory::makeInitial() { return std::unique_ptr<LogicalTime>(new HLAfloat64Time(0)); }
// Has to use the same value as setFinal, or isFinal would reject times made here.
std::unique_ptr<LogicalTime> HLAfloat64TimeFactory::makeFinal() { return std::unique_ptr<LogicalTime>(new HLAfloat64Time(std::numeric_limits<double>::max())); }
std::unique_ptr<LogicalTimeInterval> HLAfloat64TimeFactory::makeZero() { return std::unique_ptr<LogicalTimeInterval>(new HLAfloat64Interval(0)); }
std::unique_ptr<LogicalTimeInterval> HLAfloat64TimeFactory::makeEpsilon() {
  return std::unique_ptr<LogicalTimeInterval>(new HLAfloat64Interval(qvrti::facade::kTimeEpsilon));
}
// Bytes of the wrong length raise CouldNotDecode; the function does not return an empty pointer
// for them.
std::unique_ptr<LogicalTime> HLAfloat64TimeFactory::decodeLogicalTime(VariableLengthData const& encoded) {
  return std::unique_ptr<LogicalTime>(new HLAfloat64Time(decodeValue<double>(encoded.data(), encoded.size())));
}
std::unique_ptr<LogicalTime> HLAfloat64TimeFactory::decodeLogicalTime(void* buffer, size_t bufferSize) {
  return std::unique_ptr<LogicalTime>(new HLAfloat64Time(decodeValue<double>(buffer, bufferSize)));
}
// Times and intervals share one byte layout, so the choice of method alone decides which of the
// two the bytes become.
std::unique_ptr<LogicalTimeInterval> HLAfloat64TimeFactory::decodeLogicalTimeInterval(VariableLengthData const& encoded) {
  return std::unique_ptr<LogicalTimeInterval>(new HLAfloat64Interval(decodeValue<double>(encoded.data(), encoded.size())));
}
std::unique_ptr<LogicalTimeInterval> HLAfloat64TimeFactory::decodeLogicalTimeInterval(void* buffer, size_t bufferSize) {
  return std::unique_ptr<LogicalTimeInterval>(new HLAfloat64Interval(decodeValue<double>(buffer, bufferSize)));
}
std::wstring HLAfloat64TimeFactory::getName() const { return L"HLAfloat64Time"; }
// Returns the concrete type, so the caller can use getTime and setTime without a cast. The value
// is taken as given, with no range check.
std::unique_ptr<HLAfloat64Time> HLAfloat64TimeFactory::makeLogicalTime(double value) { return std::unique_ptr<HLAfloat64Time>(new HLAfloat64Time(value)); }
std::unique_ptr<HLAfloat64Interval> HLAfloat64TimeFactory::makeLogicalTimeInterval(double value) {
  return std::unique_ptr<HLAfloat64Interval>(new HLAfloat64Interval(value));
}

// ---- HLAinteger64Time

namespace {
// A floating-point time handed to an integer operation is refused here, not rounded.
Integer64 valueOfHLAinteger64(LogicalTime const& t) {
  const HLAinteger64Time* p = dynamic_cast<const HLAinteger64Time*>(&t);
  if (!p) throw InvalidLogicalTime(L"not an HLAinteger64Time");
  return p->getTime();
}
Integer64 valueOfHLAinteger64(LogicalTimeInterval const& t) {
  const HLAinteger64Interval* p = dynamic_cast<const HLAinteger64Interval*>(&t);
  if (!p) throw InvalidLogicalTimeInterval(L"not an HLAinteger64Interval");
  return p->getInterval();
}
}  // namespace

HLAinteger64Time::HLAinteger64Time() : _value(0) {}
HLAinteger64Time::HLAinteger64Time(Integer64 value) : _value(value) {}
HLAinteger64Time::HLAinteger64Time(LogicalTime const& value) : LogicalTime(), _value(valueOfHLAinteger64(value)) {}
HLAinteger64Time::HLAinteger64Time(HLAinteger64Time const& value) : LogicalTime(), _value(value._value) {}
HLAinteger64Time::~HLAinteger64Time() throw() {}
void HLAinteger64Time::setInitial() { _value = 0; }
bool HLAinteger64Time::isInitial() const { return _value == 0; }
// The final time is 2^63 - 1, the end of the axis, so any positive interval added to it throws.
void HLAinteger64Time::setFinal() { _value = std::numeric_limits<Integer64>::max(); }
bool HLAinteger64Time::isFinal() const { return _value == std::numeric_limits<Integer64>::max(); }
LogicalTime& HLAinteger64Time::operator=(LogicalTime const& value) {
  _value = valueOfHLAinteger64(value);
  return *this;
}
HLAinteger64Time& HLAinteger64Time::operator=(HLAinteger64Time const& value) {
  _value = value._value;
  return *this;
}
// plus throws before the assignment happens, so after a refused addition the time still has its
// old value.
LogicalTime& HLAinteger64Time::operator+=(LogicalTimeInterval const& addend) {
  _value = plus(_value, valueOfHLAinteger64(addend));
  return *this;
}
// The limit is the smallest Integer64, not the initial time: 0 minus 1 gives -1 without an
// exception.
LogicalTime& HLAinteger64Time::operator-=(LogicalTimeInterval const& subtrahend) {
  _value = minus(_value, valueOfHLAinteger64(subtrahend));
  return *this;
}
bool HLAinteger64Time::operator>(LogicalTime const& value) const { return _value > valueOfHLAinteger64(value); }
bool HLAinteger64Time::operator<(LogicalTime const& value) const { return _value < valueOfHLAinteger64(value); }
bool HLAinteger64Time::operator==(LogicalTime const& value) const { return _value == valueOfHLAinteger64(value); }
bool HLAinteger64Time::operator>=(LogicalTime const& value) const { return _value >= valueOfHLAinteger64(value); }
bool HLAinteger64Time::operator<=(LogicalTime const& value) const { return _value <= valueOfHLAinteger64(value); }
VariableLengthData HLAinteger64Time::encode() const { return encodeValue(_value); }
size_t HLAinteger64Time::encode(void* buffer, size_t bufferSize) const { return encodeValue(_value, buffer, bufferSize); }
size_t HLAinteger64Time::encodedLength() const { return 8; }
// All 64-bit patterns are valid integers, so the length and a null buffer are the only grounds for
// refusal.
void HLAinteger64Time::decode(VariableLengthData const& encoded) { _value = decodeValue<Integer64>(encoded.data(), encoded.size()); }
void HLAinteger64Time::decode(void* buffer, size_t bufferSize) { _value = decodeValue<Integer64>(buffer, bufferSize); }
std::wstring HLAinteger64Time::toString() const { return text(_value); }
std::wstring HLAinteger64Time::implementationName() const { return L"HLAinteger64Time"; }
Integer64 HLAinteger64Time::getTime() const { return _value; }
void HLAinteger64Time::setTime(Integer64 value) { _value = value; }
HLAinteger64Time::operator Integer64() const { return _value; }

// ---- HLAinteger64Interval

HLAinteger64Interval::HLAinteger64Interval() : _value(0) {}
HLAinteger64Interval::HLAinteger64Interval(Integer64 value) : _value(value) {}
HLAinteger64Interval::HLAinteger64Interval(LogicalTimeInterval const& value) : LogicalTimeInterval(), _value(valueOfHLAinteger64(value)) {}
HLAinteger64Interval::HLAinteger64Interval(HLAinteger64Interval const& value) : LogicalTimeInterval(), _value(value._value) {}
HLAinteger64Interval::~HLAinteger64Interval() throw() {}
void HLAinteger64Interval::setZero() { _value = 0; }
bool HLAinteger64Interval::isZero() const { return _value == 0; }
// One is the smallest step between integer times and adds exactly, so integer plus and minus need
// no special case for epsilon.
void HLAinteger64Interval::setEpsilon() { _value = 1; }
bool HLAinteger64Interval::isEpsilon() const { return _value == 1; }
LogicalTimeInterval& HLAinteger64Interval::operator=(LogicalTimeInterval const& value) {
  _value = valueOfHLAinteger64(value);
  return *this;
}
HLAinteger64Interval& HLAinteger64Interval::operator=(HLAinteger64Interval const& value) {
  _value = value._value;
  return *this;
}
// Unlike the floating-point version, this goes through minus, because two valid times can lie
// further apart than an Integer64 can hold: 2^63 - 1 minus -1 would be 2^63, so it throws.
void HLAinteger64Interval::setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend) {
  _value = minus(valueOfHLAinteger64(minuend), valueOfHLAinteger64(subtrahend));
}
LogicalTimeInterval& HLAinteger64Interval::operator+=(LogicalTimeInterval const& addend) {
  _value = plus(_value, valueOfHLAinteger64(addend));
  return *this;
}
// Intervals may become negative; 1 minus 3 gives -2. Only a result outside the Integer64 range is
// refused.
LogicalTimeInterval& HLAinteger64Interval::operator-=(LogicalTimeInterval const& subtrahend) {
  _value = minus(_value, valueOfHLAinteger64(subtrahend));
  return *this;
}
bool HLAinteger64Interval::operator>(LogicalTimeInterval const& value) const { return _value > valueOfHLAinteger64(value); }
bool HLAinteger64Interval::operator<(LogicalTimeInterval const& value) const { return _value < valueOfHLAinteger64(value); }
bool HLAinteger64Interval::operator==(LogicalTimeInterval const& value) const { return _value == valueOfHLAinteger64(value); }
bool HLAinteger64Interval::operator>=(LogicalTimeInterval const& value) const { return _value >= valueOfHLAinteger64(value); }
bool HLAinteger64Interval::operator<=(LogicalTimeInterval const& value) const { return _value <= valueOfHLAinteger64(value); }
VariableLengthData HLAinteger64Interval::encode() const { return encodeValue(_value); }
size_t HLAinteger64Interval::encode(void* buffer, size_t bufferSize) const { return encodeValue(_value, buffer, bufferSize); }
size_t HLAinteger64Interval::encodedLength() const { return 8; }
void HLAinteger64Interval::decode(VariableLengthData const& encoded) { _value = decodeValue<Integer64>(encoded.data(), encoded.size()); }
void HLAinteger64Interval::decode(void* buffer, size_t bufferSize) { _value = decodeValue<Integer64>(buffer, bufferSize); }
std::wstring HLAinteger64Interval::toString() const { return text(_value); }
// The family name again, as in the floating-point interval, so it leads to the integer factory.
std::wstring HLAinteger64Interval::implementationName() const { return L"HLAinteger64Time"; }
Integer64 HLAinteger64Interval::getInterval() const { return _value; }
void HLAinteger64Interval::setInterval(Integer64 value) { _value = value; }
HLAinteger64Interval::operator Integer64() const { return _value; }

// ---- HLAinteger64TimeFactory

HLAinteger64TimeFactory::HLAinteger64TimeFactory() {}
HLAinteger64TimeFactory::~HLAinteger64TimeFactory() throw() {}
std::unique_ptr<LogicalTime> HLAinteger64TimeFactory::makeInitial() { return std::unique_ptr<LogicalTime>(new HLAinteger64Time(0)); }
std::unique_ptr<LogicalTime> HLAinteger64TimeFactory::makeFinal() { return std::unique_ptr<LogicalTime>(new HLAinteger64Time(std::numeric_limits<Integer64>::max())); }
std::unique_ptr<LogicalTimeInterval> HLAinteger64TimeFactory::makeZero() { return std::unique_ptr<LogicalTimeInterval>(new HLAinteger64Interval(0)); }
// The literal must agree with setEpsilon and isEpsilon, which also use 1.
std::unique_ptr<LogicalTimeInterval> HLAinteger64TimeFactory::makeEpsilon() {
  return std::unique_ptr<LogicalTimeInterval>(new HLAinteger64Interval(1));
}
std::unique_ptr<LogicalTime> HLAinteger64TimeFactory::decodeLogicalTime(VariableLengthData const& encoded) {
  return std::unique_ptr<LogicalTime>(new HLAinteger64Time(decodeValue<Integer64>(encoded.data(), encoded.size())));
}
std::unique_ptr<LogicalTime> HLAinteger64TimeFactory::decodeLogicalTime(void* buffer, size_t bufferSize) {
  return std::unique_ptr<LogicalTime>(new HLAinteger64Time(decodeValue<Integer64>(buffer, bufferSize)));
}
// Eight bytes written by the floating-point family would be accepted here and read as an unrelated
// integer, so sender and receiver must use the same time type.
std::unique_ptr<LogicalTimeInterval> HLAinteger64TimeFactory::decodeLogicalTimeInterval(VariableLengthData const& encoded) {
  return std::unique_ptr<LogicalTimeInterval>(new HLAinteger64Interval(decodeValue<Integer64>(encoded.data(), encoded.size())));
}
std::unique_ptr<LogicalTimeInterval> HLAinteger64TimeFactory::decodeLogicalTimeInterval(void* buffer, size_t bufferSize) {
  return std::unique_ptr<LogicalTimeInterval>(new HLAinteger64Interval(decodeValue<Integer64>(buffer, bufferSize)));
}
std::wstring HLAinteger64TimeFactory::getName() const { return L"HLAinteger64Time"; }
std::unique_ptr<HLAinteger64Time> HLAinteger64TimeFactory::makeLogicalTime(Integer64 value) { return std::unique_ptr<HLAinteger64Time>(new HLAinteger64Time(value)); }
std::unique_ptr<HLAinteger64Interval> HLAinteger64TimeFactory::makeLogicalTimeInterval(Integer64 value) {
  return std::unique_ptr<HLAinteger64Interval>(new HLAinteger64Interval(value));
}

// Each call creates a new factory, which the caller owns. The match is exact and case-sensitive.
std::unique_ptr<LogicalTimeFactory> LogicalTimeFactoryFactory::makeLogicalTimeFactory(
    std::wstring const& implementationName) {
  // An empty name selects the floating-point family as the default.
  if (implementationName.empty() || implementationName == L"HLAfloat64Time")
    return std::unique_ptr<LogicalTimeFactory>(new HLAfloat64TimeFactory);
  if (implementationName == L"HLAinteger64Time") return std::unique_ptr<LogicalTimeFactory>(new HLAinteger64TimeFactory);
  // An unknown name, such as hlafloat64time in lower case, gives a null pointer rather than an
  // exception, so callers must test the result before using it.
  return nullptr;
}

}  // namespace QV_RTI_API_NS
