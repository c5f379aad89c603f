/*
 * Defines the interface for a distance between two logical times, independent of its
 * representation. An interval comes from subtracting times, can be combined with other intervals,
 * and is then added to or taken from a LogicalTime.
 */
#ifndef RTI_LogicalTimeInterval_h
#define RTI_LogicalTimeInterval_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <cstddef>
#include <string>

namespace rti1516_2025 {

// Declared rather than included, which avoids a circular include with the time header.
class LogicalTime;

class LogicalTimeInterval {
public:
  virtual ~LogicalTimeInterval() throw() {}

  virtual void setZero() = 0;
  virtual bool isZero() const = 0;
  virtual void setEpsilon() = 0;
  virtual bool isEpsilon() const = 0;

  virtual LogicalTimeInterval& operator=(LogicalTimeInterval const& value) = 0;
  // Sets this to minuend - subtrahend.
  virtual void setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend) = 0;
  // Changes this object and returns it by base type, so concrete accessors cannot be chained onto
  // the result.
  virtual LogicalTimeInterval& operator+=(LogicalTimeInterval const& addend) = 0;
  virtual LogicalTimeInterval& operator-=(LogicalTimeInterval const& subtrahend) = 0;

  virtual bool operator>(LogicalTimeInterval const& value) const = 0;
  virtual bool operator<(LogicalTimeInterval const& value) const = 0;
  virtual bool operator==(LogicalTimeInterval const& value) const = 0;
  virtual bool operator>=(LogicalTimeInterval const& value) const = 0;
  virtual bool operator<=(LogicalTimeInterval const& value) const = 0;

  virtual VariableLengthData encode() const = 0;
  virtual size_t encode(void* buffer, size_t bufferSize) const = 0;
  // Use this to size the buffer passed to encode.
  virtual size_t encodedLength() const = 0;
  virtual void decode(VariableLengthData const& encodedValue) = 0;
  virtual void decode(void* buffer, size_t bufferSize) = 0;

  virtual std::wstring toString() const = 0;
  virtual std::wstring implementationName() const = 0;
};

std::wostream& operator<<(std::wostream& stream, LogicalTimeInterval const& value);

}  // namespace rti1516_2025

#endif
