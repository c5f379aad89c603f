// Makes and decodes HLAfloat64Time values and their intervals.
#ifndef RTI_HLAfloat64TimeFactory_H
#define RTI_HLAfloat64TimeFactory_H

#include <RTI/LogicalTimeFactory.h>
#include <RTI/time/HLAfloat64Interval.h>
#include <RTI/time/HLAfloat64Time.h>

namespace rti1516e {

class HLAfloat64TimeFactory : public LogicalTimeFactory {
public:
  HLAfloat64TimeFactory();
  virtual ~HLAfloat64TimeFactory() throw();

  // The results are typed as the abstract base, which lets code work with any LogicalTimeFactory.
  // The unique_ptr hands ownership to the caller.
  virtual std::unique_ptr<LogicalTime> makeInitial();
  virtual std::unique_ptr<LogicalTime> makeFinal();
  virtual std::unique_ptr<LogicalTimeInterval> makeZero();
  virtual std::unique_ptr<LogicalTimeInterval> makeEpsilon();

  // Builds a new object from the encoded bytes, whereas HLAfloat64Time::decode overwrites an
  // existing one.
  virtual std::unique_ptr<LogicalTime> decodeLogicalTime(VariableLengthData const& encodedLogicalTime);
  virtual std::unique_ptr<LogicalTime> decodeLogicalTime(void* buffer, size_t bufferSize);
  virtual std::unique_ptr<LogicalTimeInterval> decodeLogicalTimeInterval(VariableLengthData const& encodedValue);
  virtual std::unique_ptr<LogicalTimeInterval> decodeLogicalTimeInterval(void* buffer, size_t bufferSize);

  virtual std::wstring getName() const;

  // Returns the concrete type, so getTime and setTime are available without a cast; the pointer
  // still converts to unique_ptr<LogicalTime>.
  virtual std::unique_ptr<HLAfloat64Time> makeLogicalTime(double value);
  virtual std::unique_ptr<HLAfloat64Interval> makeLogicalTimeInterval(double value);
};

}  // namespace rti1516e

#endif
