// The interval of HLAfloat64Time.
#ifndef RTI_HLAfloat64Interval_H
#define RTI_HLAfloat64Interval_H

#include <RTI/LogicalTimeInterval.h>
#include <RTI/time/HLAfloat64Time.h>

namespace rti1516e {

class HLAfloat64Interval : public LogicalTimeInterval {
public:
  HLAfloat64Interval();
  HLAfloat64Interval(double value);
  // Takes any interval through the abstract base; HLA expects it to be of this same
  // implementation.
  HLAfloat64Interval(LogicalTimeInterval const& value);
  HLAfloat64Interval(HLAfloat64Interval const& value);
  virtual ~HLAfloat64Interval() throw();

  virtual void setZero();
  virtual bool isZero() const;
  virtual void setEpsilon();
  virtual bool isEpsilon() const;

  virtual LogicalTimeInterval& operator=(LogicalTimeInterval const& value);
  virtual HLAfloat64Interval& operator=(HLAfloat64Interval const& value);
  // Replaces the current value with minuend minus subtrahend: times 8 and 5 give 3, and swapping
  // them gives -3.
  virtual void setToDifference(LogicalTime const& minuend, LogicalTime const& subtrahend);
  virtual LogicalTimeInterval& operator+=(LogicalTimeInterval const& addend);
  virtual LogicalTimeInterval& operator-=(LogicalTimeInterval const& subtrahend);

  virtual bool operator>(LogicalTimeInterval const& value) const;
  virtual bool operator<(LogicalTimeInterval const& value) const;
  virtual bool operator==(LogicalTimeInterval const& value) const;
  virtual bool operator>=(LogicalTimeInterval const& value) const;
  virtual bool operator<=(LogicalTimeInterval const& value) const;

  virtual VariableLengthData encode() const;
  // Size the buffer with encodedLength first; the return value is the number of bytes written.
  virtual size_t encode(void* buffer, size_t bufferSize) const;
  virtual size_t encodedLength() const;
  virtual void decode(VariableLengthData const& encodedValue);
  virtual void decode(void* buffer, size_t bufferSize);

  virtual std::wstring toString() const;
  virtual std::wstring implementationName() const;

  virtual double getInterval() const;
  virtual void setInterval(double value);
  // Together with the constructor from double, this converts implicitly in both directions, so an
  // interval can slip into plain double arithmetic and lose its type.
  virtual operator double() const;

private:
  // The only state this class adds, in the same unit as the time's double.
  double _value;
};

}  // namespace rti1516e

#endif
