/*
 * Abstract point on the federation's time axis, letting callers move, compare and serialize times
 * without knowing the representation. Adding or subtracting an interval changes the object in
 * place, while the difference of two times comes back as a new interval.
 */
#ifndef RTI_LogicalTime_h
#define RTI_LogicalTime_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <memory>
#include <string>

namespace rti1516 {

class LogicalTimeInterval;

class LogicalTime {
public:
  virtual ~LogicalTime() throw() {}

  virtual void setInitial() = 0;
  virtual bool isInitial() const = 0;
  virtual void setFinal() = 0;
  virtual bool isFinal() const = 0;

  // A derived class's own copy assignment takes its own type and does not override this one, so
  // both are needed.
  virtual LogicalTime& operator=(LogicalTime const& value) = 0;
  virtual void increaseBy(LogicalTimeInterval const& addend) = 0;
  virtual void decreaseBy(LogicalTimeInterval const& subtrahend) = 0;
  // Callers that destroy the returned pointer need RTI/LogicalTimeInterval.h, as the type is
  // incomplete here.
  virtual std::unique_ptr<LogicalTimeInterval> subtract(LogicalTime const& subtrahend) const = 0;

  virtual bool isGreaterThan(LogicalTime const& value) const = 0;
  virtual bool isLessThan(LogicalTime const& value) const = 0;
  virtual bool isEqualTo(LogicalTime const& value) const = 0;
  virtual bool isGreaterThanOrEqualTo(LogicalTime const& value) const = 0;
  virtual bool isLessThanOrEqualTo(LogicalTime const& value) const = 0;

  virtual VariableLengthData encode() const = 0;
  virtual unsigned long encodedLength() const = 0;
  virtual unsigned long encode(void* buffer, unsigned long bufferSize) const = 0;
  virtual void decode(VariableLengthData const& encodedLogicalTime) = 0;
  virtual void decode(void* buffer, unsigned long bufferSize) = 0;

  virtual std::wstring toString() const = 0;
};

}  // namespace rti1516

#endif
