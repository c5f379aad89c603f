#ifndef RTI_LogicalTimeFactory_h
#define RTI_LogicalTimeFactory_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>

#include <memory>
#include <string>

namespace rti1516 {

class LogicalTime;

class LogicalTimeFactory {
public:
  virtual ~LogicalTimeFactory() throw() {}
  virtual std::unique_ptr<LogicalTime> makeLogicalTime() = 0;
};

// Implemented by the time library (fedtime1516): an empty name gives its
// default time.
class LogicalTimeFactoryFactory {
public:
  static std::unique_ptr<LogicalTimeFactory> makeLogicalTimeFactory(std::wstring const& implementationName);
};

}  // namespace rti1516

#endif
