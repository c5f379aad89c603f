/*
 * Abstract distance between two logical times, the counterpart that times are shifted by. It is
 * filled from zero, epsilon, a difference of times or encoded bytes, then compared, accumulated in
 * place or serialized through the base interface.
 */
#ifndef RTI_LogicalTimeInterval_h
#define RTI_LogicalTimeInterval_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <string>

namespace rti1516 {

class LogicalTime;

class LogicalTimeInterval {
public:
  virtual ~LogicalTimeInterval() throw() {}

  virtual void setZero() = 0;
  virtual bool isZero() const = 0;
  // Epsilon is the smallest step of the implementation, so its size depends on the concrete type.
  virtual void setEpsilon() = 0;
  virtual bool isEpsilon() const = 0;

  virtual LogicalTimeInterval& operator=(LogicalTimeInterval const& value) = 0;
  // Sets this to minuend - subtrahend.
  virtual void setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend) = 0;
  // Returns the base type, so chained calls see just the abstract interface.
  virtual LogicalTimeInterval& operator+=(LogicalTimeInterval const& addend) = 0;
  virtual LogicalTimeInterval& operator-=(LogicalTimeInterval const& subtrahend) = 0;

  virtual bool isGreaterThan(LogicalTimeInterval const& value) const = 0;
  virtual bool isLessThan(LogicalTimeInterval const& value) const = 0;
  virtual bool isEqualTo(LogicalTimeInterval const& value) const = 0;
  virtual bool isGreaterThanOrEqualTo(LogicalTimeInterval const& value) const = 0;
  virtual bool isLessThanOrEqualTo(LogicalTimeInterval const& value) const = 0;

  virtual VariableLengthData encode() const = 0;
  virtual unsigned long encodedLength() const = 0;
  virtual unsigned long encode(void* buffer, unsigned long bufferSize) const = 0;
  // Overwrites the current value, so an existing object of the matching concrete type is needed
  // first.
  virtual void decode(VariableLengthData const& encodedValue) = 0;
  virtual void decode(void* buffer, unsigned long bufferSize) = 0;

  virtual std::wstring toString() const = 0;
};

}  // namespace rti1516

#endif
