/*
 * Defines how code creates or decodes times and intervals without naming their concrete classes. A
 * factory is chosen by name through LogicalTimeFactoryFactory, and each object it makes belongs to
 * the caller.
 */
#ifndef RTI_LogicalTimeFactory_h
#define RTI_LogicalTimeFactory_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <cstddef>
#include <memory>
#include <string>

namespace rti1516_2025 {

// Declarations are enough for these signatures, but code that destroys a returned pointer needs
// the full class definition.
class LogicalTime;
class LogicalTimeInterval;

class LogicalTimeFactory {
public:
  virtual ~LogicalTimeFactory() throw() {}

  virtual std::unique_ptr<LogicalTime> makeInitial() = 0;
  virtual std::unique_ptr<LogicalTime> makeFinal() = 0;
  virtual std::unique_ptr<LogicalTimeInterval> makeZero() = 0;
  virtual std::unique_ptr<LogicalTimeInterval> makeEpsilon() = 0;

  virtual std::unique_ptr<LogicalTime> decodeLogicalTime(VariableLengthData const& encodedLogicalTime) = 0;
  virtual std::unique_ptr<LogicalTime> decodeLogicalTime(void* buffer, size_t bufferSize) = 0;
  virtual std::unique_ptr<LogicalTimeInterval> decodeLogicalTimeInterval(VariableLengthData const& encodedValue) = 0;
  virtual std::unique_ptr<LogicalTimeInterval> decodeLogicalTimeInterval(void* buffer, size_t bufferSize) = 0;

  virtual std::wstring getName() const = 0;
};

// Implemented by the time library: L"HLAfloat64Time" (also for an empty
// name) and L"HLAinteger64Time"; null for any other name.
class LogicalTimeFactoryFactory {
public:
  // Test the result before use: L"HLAinteger64Time" gives a factory, while L"HLAinteger64" gives
  // null.
  static std::unique_ptr<LogicalTimeFactory> makeLogicalTimeFactory(std::wstring const& implementationName);
};

}  // namespace rti1516_2025

#endif
