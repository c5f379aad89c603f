// The standard logical time HLAfloat64Time: a double, encoded as 8 big-endian bytes.
#ifndef RTI_HLAfloat64Time_H
#define RTI_HLAfloat64Time_H

#include <RTI/LogicalTime.h>

namespace rti1516e {

class HLAfloat64Time : public LogicalTime {
public:
  HLAfloat64Time();
  HLAfloat64Time(double value);
  // Takes a time through the abstract base; the constructor from double is separate, and neither
  // is explicit.
  HLAfloat64Time(LogicalTime const& value);
  HLAfloat64Time(HLAfloat64Time const& value);
  virtual ~HLAfloat64Time() throw();

  virtual void setInitial();
  virtual bool isInitial() const;
  virtual void setFinal();
  virtual bool isFinal() const;

  virtual LogicalTime& operator=(LogicalTime const& value);
  virtual HLAfloat64Time& operator=(HLAfloat64Time const& value);
  // Times move by intervals, not by other times. The class declares no time-minus-time operator;
  // HLAfloat64Interval::setToDifference computes that.
  virtual LogicalTime& operator+=(LogicalTimeInterval const& addend);
  virtual LogicalTime& operator-=(LogicalTimeInterval const& subtrahend);

  virtual bool operator>(LogicalTime const& value) const;
  virtual bool operator<(LogicalTime const& value) const;
  // Compares against the abstract base, so the argument's dynamic type matters: HLA allows
  // comparison only within one time implementation.
  virtual bool operator==(LogicalTime const& value) const;
  virtual bool operator>=(LogicalTime const& value) const;
  virtual bool operator<=(LogicalTime const& value) const;

  virtual VariableLengthData encode() const;
  virtual size_t encode(void* buffer, size_t bufferSize) const;
  // Call this to size the buffer for the raw-pointer encode above.
  virtual size_t encodedLength() const;
  virtual void decode(VariableLengthData const& encodedLogicalTime);
  virtual void decode(void* buffer, size_t bufferSize);

  virtual std::wstring toString() const;
  virtual std::wstring implementationName() const;

  virtual double getTime() const;
  virtual void setTime(double value);
  // Implicit, so a time can be passed directly where a double is expected.
  virtual operator double() const;

private:
  double _value;
};

}  // namespace rti1516e

#endif
