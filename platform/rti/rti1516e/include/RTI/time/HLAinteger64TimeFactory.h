// Makes and decodes HLAinteger64Time values and their intervals.
#ifndef RTI_HLAinteger64TimeFactory_H
#define RTI_HLAinteger64TimeFactory_H

#include <RTI/LogicalTimeFactory.h>
#include <RTI/time/HLAinteger64Interval.h>
#include <RTI/time/HLAinteger64Time.h>

namespace rti1516e {

// Lets code that knows only LogicalTimeFactory obtain integer times. Ownership of each object made
// passes to the caller through the unique_ptr.
class HLAinteger64TimeFactory : public LogicalTimeFactory {
public:
  HLAinteger64TimeFactory();
  virtual ~HLAinteger64TimeFactory() throw();

  // Returned by base type, so the caller needs no knowledge of the integer representation.
  virtual std::unique_ptr<LogicalTime> makeInitial();
  virtual std::unique_ptr<LogicalTime> makeFinal();
  virtual std::unique_ptr<LogicalTimeInterval> makeZero();
  virtual std::unique_ptr<LogicalTimeInterval> makeEpsilon();

  virtual std::unique_ptr<LogicalTime> decodeLogicalTime(VariableLengthData const& encodedLogicalTime);
  // The raw-buffer form leaves the buffer with the caller; the result is a separate object.
  virtual std::unique_ptr<LogicalTime> decodeLogicalTime(void* buffer, size_t bufferSize);
  virtual std::unique_ptr<LogicalTimeInterval> decodeLogicalTimeInterval(VariableLengthData const& encodedValue);
  virtual std::unique_ptr<LogicalTimeInterval> decodeLogicalTimeInterval(void* buffer, size_t bufferSize);

  virtual std::wstring getName() const;

  // Keeps the concrete type, so getTime() is available without a cast.
  virtual std::unique_ptr<HLAinteger64Time> makeLogicalTime(Integer64 value);
  virtual std::unique_ptr<HLAinteger64Interval> makeLogicalTimeInterval(Integer64 value);
};

}  // namespace rti1516e

#endif
