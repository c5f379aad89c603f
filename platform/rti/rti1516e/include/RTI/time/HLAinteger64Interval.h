// The interval of HLAinteger64Time.
#ifndef RTI_HLAinteger64Interval_H
#define RTI_HLAinteger64Interval_H

#include <RTI/LogicalTimeInterval.h>
#include <RTI/time/HLAinteger64Time.h>

namespace rti1516e {

// Keeps a span of logical time as one signed integer behind the general interval interface.
// Integer64 is declared in HLAinteger64Time.h, so that include must stay.
class HLAinteger64Interval : public LogicalTimeInterval {
public:
  HLAinteger64Interval();
  // Not explicit, so a plain integer converts to an interval wherever one is expected.
  HLAinteger64Interval(Integer64 value);
  HLAinteger64Interval(LogicalTimeInterval const& value);
  HLAinteger64Interval(HLAinteger64Interval const& value);
  virtual ~HLAinteger64Interval() throw();

  virtual void setZero();
  virtual bool isZero() const;
  virtual void setEpsilon();
  virtual bool isEpsilon() const;

  virtual LogicalTimeInterval& operator=(LogicalTimeInterval const& value);
  // The class's own copy assignment; the overload above accepts an interval known only by its base
  // type.
  virtual HLAinteger64Interval& operator=(HLAinteger64Interval const& value);
  virtual void setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend);
  virtual LogicalTimeInterval& operator+=(LogicalTimeInterval const& addend);
  virtual LogicalTimeInterval& operator-=(LogicalTimeInterval const& subtrahend);

  virtual bool operator>(LogicalTimeInterval const& value) const;
  virtual bool operator<(LogicalTimeInterval const& value) const;
  virtual bool operator==(LogicalTimeInterval const& value) const;
  virtual bool operator>=(LogicalTimeInterval const& value) const;
  virtual bool operator<=(LogicalTimeInterval const& value) const;

  virtual VariableLengthData encode() const;
  // Writes into memory the caller owns, so size the buffer with encodedLength() first.
  virtual size_t encode(void* buffer, size_t bufferSize) const;
  virtual size_t encodedLength() const;
  virtual void decode(VariableLengthData const& encodedValue);
  virtual void decode(void* buffer, size_t bufferSize);

  virtual std::wstring toString() const;
  virtual std::wstring implementationName() const;

  virtual Integer64 getInterval() const;
  virtual void setInterval(Integer64 value);
  // Lets an interval be compared with a plain number: interval > 5 uses the built-in integer
  // comparison.
  virtual operator Integer64() const;

private:
  // Signed, so the type can hold negative spans.
  Integer64 _value;
};

}  // namespace rti1516e

#endif
