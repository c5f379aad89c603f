// The federation time of HLA 1.3 federates: a double with zero, epsilon and
// positive infinity.
#ifndef RTI_FEDTIME_HH
#define RTI_FEDTIME_HH

#include <iosfwd>

#include "RTI.hh"

// Implements the abstract RTI::FedTime on a single double, so that services taking a FedTime
// reference can work with it without knowing the type. The virtual methods form that shared
// interface, while the overloads on RTI::Double and the operators returning a new value serve code
// that uses this class directly. To send a time, the ambassador asks for encodedLength(),
// allocates that many bytes and then calls encode().
class RTIfedTime : public RTI::FedTime {
public:
  RTIfedTime();
  // Not explicit, so a plain double converts wherever an RTIfedTime is expected.
  RTIfedTime(const RTI::Double& theTime);
  RTIfedTime(const RTI::FedTime& theTime);
  RTIfedTime(const RTIfedTime& theTime);
  virtual ~RTIfedTime();

  virtual void setZero();
  virtual RTI::Boolean isZero();
  virtual void setEpsilon();
  virtual void setPositiveInfinity();
  virtual RTI::Boolean isPositiveInfinity();
  virtual int encodedLength() const;
  // Receives no buffer size, so the caller must provide at least encodedLength() bytes.
  virtual void encode(char* buff) const;
  virtual int getPrintableLength() const;
  // Also takes no size: the buffer has to be sized from getPrintableLength() first.
  virtual void getPrintableString(char* buff);

  virtual RTI::FedTime& operator+=(const RTI::FedTime& theTime);
  virtual RTI::FedTime& operator-=(const RTI::FedTime& theTime);
  virtual RTI::Boolean operator<=(const RTI::FedTime& theTime) const;
  virtual RTI::Boolean operator<(const RTI::FedTime& theTime) const;
  virtual RTI::Boolean operator>=(const RTI::FedTime& theTime) const;
  virtual RTI::Boolean operator>(const RTI::FedTime& theTime) const;
  virtual RTI::Boolean operator==(const RTI::FedTime& theTime) const;
  virtual RTI::FedTime& operator=(const RTI::FedTime& theTime);

  RTI::Double getTime() const { return _fedTime; }

  RTI::Boolean operator==(const RTI::Double& theTime) const;
  RTI::Boolean operator!=(const RTI::FedTime& theTime) const;
  RTI::Boolean operator!=(const RTI::Double& theTime) const;
  RTI::Boolean operator<=(const RTI::Double& theTime) const;
  RTI::Boolean operator<(const RTI::Double& theTime) const;
  RTI::Boolean operator>=(const RTI::Double& theTime) const;
  RTI::Boolean operator>(const RTI::Double& theTime) const;

  // Separate from the virtual assignment above, which accepts any FedTime through the base class.
  RTIfedTime& operator=(const RTIfedTime& theTime);
  RTIfedTime& operator=(const RTI::Double& theTime);
  RTIfedTime& operator+=(const RTI::Double& theTime);
  RTIfedTime& operator-=(const RTI::Double& theTime);
  RTIfedTime& operator*=(const RTI::FedTime& theTime);
  RTIfedTime& operator*=(const RTI::Double& theTime);
  RTIfedTime& operator/=(const RTI::FedTime& theTime);
  RTIfedTime& operator/=(const RTI::Double& theTime);

  RTIfedTime operator+(const RTI::FedTime& theTime) const;
  RTIfedTime operator+(const RTI::Double& theTime) const;
  RTIfedTime operator-(const RTI::FedTime& theTime) const;
  RTIfedTime operator-(const RTI::Double& theTime) const;
  RTIfedTime operator*(const RTI::FedTime& theTime) const;
  RTIfedTime operator*(const RTI::Double& theTime) const;
  RTIfedTime operator/(const RTI::FedTime& theTime) const;
  RTIfedTime operator/(const RTI::Double& theTime) const;

private:
  RTI::Double _fedTime;
  // The three special values are ordinary members, not statics, so each time object carries its
  // own copies beside its value.
  RTI::Double _zero;
  RTI::Double _epsilon;
  RTI::Double _positiveInfinity;
};

namespace RTI {
std::ostream& operator<<(std::ostream& stream, const FedTime& theTime);
}

// Free functions, because a member operator can't have a double on its left. Operand order matters
// for minus and divide.
RTIfedTime operator+(const RTI::Double& d, const RTI::FedTime& theTime);
RTIfedTime operator-(const RTI::Double& d, const RTI::FedTime& theTime);
RTIfedTime operator*(const RTI::Double& d, const RTI::FedTime& theTime);
RTIfedTime operator/(const RTI::Double& d, const RTI::FedTime& theTime);

#endif
