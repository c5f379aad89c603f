// The standard logical time HLAinteger64Time: a 64-bit integer, encoded as 8 big-endian bytes.
#ifndef RTI_HLAinteger64Time_H
#define RTI_HLAinteger64Time_H

#include <RTI/LogicalTime.h>

namespace rti1516e {

// Also used by the interval and factory headers. It is signed and at least 64 bits wide.
typedef long long Integer64;

class HLAinteger64Time : public LogicalTime {
public:
  HLAinteger64Time();
  HLAinteger64Time(Integer64 value);
  HLAinteger64Time(LogicalTime const& value);
  HLAinteger64Time(HLAinteger64Time const& value);
  virtual ~HLAinteger64Time() throw();

  virtual void setInitial();
  virtual bool isInitial() const;
  virtual void setFinal();
  virtual bool isFinal() const;

  // Takes a time by its base type; the overload below is the class's own copy assignment.
  virtual LogicalTime& operator=(LogicalTime const& value);
  virtual HLAinteger64Time& operator=(HLAinteger64Time const& value);
  // Returns the base type, so getTime() cannot be chained onto the result; call it on the original
  // object.
  virtual LogicalTime& operator+=(LogicalTimeInterval const& addend);
  virtual LogicalTime& operator-=(LogicalTimeInterval const& subtrahend);

  virtual bool operator>(LogicalTime const& value) const;
  virtual bool operator<(LogicalTime const& value) const;
  virtual bool operator==(LogicalTime const& value) const;
  virtual bool operator>=(LogicalTime const& value) const;
  virtual bool operator<=(LogicalTime const& value) const;

  // With the most significant byte first, 258 becomes 00 00 00 00 00 00 01 02.
  virtual VariableLengthData encode() const;
  virtual size_t encode(void* buffer, size_t bufferSize) const;
  virtual size_t encodedLength() const;
  virtual void decode(VariableLengthData const& encodedLogicalTime);
  virtual void decode(void* buffer, size_t bufferSize);

  virtual std::wstring toString() const;
  virtual std::wstring implementationName() const;

  virtual Integer64 getTime() const;
  virtual void setTime(Integer64 value);
  virtual operator Integer64() const;

private:
  // The full range of Integer64 fits here, and sums near its ends can exceed what the type
  // represents.
  Integer64 _value;
};

}  // namespace rti1516e

#endif
