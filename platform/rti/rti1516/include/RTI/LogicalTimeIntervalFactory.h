/*
 * Creates intervals without naming their concrete type: a static lookup by implementation name
 * yields a factory, whose products are owned by the caller through base pointers.
 */
#ifndef RTI_LogicalTimeIntervalFactory_h
#define RTI_LogicalTimeIntervalFactory_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>

#include <memory>
#include <string>

namespace rti1516 {

class LogicalTimeInterval;

class LogicalTimeIntervalFactory {
public:
  virtual ~LogicalTimeIntervalFactory() throw() {}
  virtual std::unique_ptr<LogicalTimeInterval> makeLogicalTimeInterval() = 0;
};

class LogicalTimeIntervalFactoryFactory {
public:
  static std::unique_ptr<LogicalTimeIntervalFactory> makeLogicalTimeIntervalFactory(
      std::wstring const& implementationName);
};

}  // namespace rti1516

#endif
