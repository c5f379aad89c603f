/*
 * Defines the interface through which code handles a point in logical time without knowing its
 * representation. Intervals move a time forward or back, comparisons order two times, and encode
 * and decode carry one across a byte buffer.
 */
#ifndef RTI_LogicalTime_h
#define RTI_LogicalTime_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <cstddef>
#include <string>

namespace rti1516_2025 {

class LogicalTimeInterval;

class LogicalTime {
public:
  virtual ~LogicalTime() throw() {}

  virtual void setInitial() = 0;
  virtual bool isInitial() const = 0;
  virtual void setFinal() = 0;
  virtual bool isFinal() const = 0;

  // A derived class's copy assignment takes its own type and so does not override this; an
  // implementation must declare this overload as well.
  virtual LogicalTime& operator=(LogicalTime const& value) = 0;
  virtual LogicalTime& operator+=(LogicalTimeInterval const& addend) = 0;
  virtual LogicalTime& operator-=(LogicalTimeInterval const& subtrahend) = 0;

  virtual bool operator>(LogicalTime const& value) const = 0;
  virtual bool operator<(LogicalTime const& value) const = 0;
  virtual bool operator==(LogicalTime const& value) const = 0;
  virtual bool operator>=(LogicalTime const& value) const = 0;
  virtual bool operator<=(LogicalTime const& value) const = 0;

  virtual VariableLengthData encode() const = 0;
  virtual size_t encode(void* buffer, size_t bufferSize) const = 0;
  // Gives the size to allocate before calling encode with a buffer.
  virtual size_t encodedLength() const = 0;
  virtual void decode(VariableLengthData const& encodedLogicalTime) = 0;
  virtual void decode(void* buffer, size_t bufferSize) = 0;

  virtual std::wstring toString() const = 0;
  // The name the time is known by, e.g. L"HLAfloat64Time".
  virtual std::wstring implementationName() const = 0;
};

std::wostream& operator<<(std::wostream& stream, LogicalTime const& value);

}  // namespace rti1516_2025

#endif
