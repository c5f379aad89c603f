// The logical time of IEEE 1516-2000 federates (fedtime1516): a double,
// encoded as a big-endian IEEE 754 double, with its interval and factories.
// LogicalTimeFactoryFactory gives these for the names L"" and
// L"RTI1516fedTime".
#ifndef RTI1516fedTime_h
#define RTI1516fedTime_h

#include <RTI/LogicalTime.h>
#include <RTI/LogicalTimeFactory.h>
#include <RTI/LogicalTimeInterval.h>
#include <RTI/LogicalTimeIntervalFactory.h>

#include <memory>
#include <string>

// Methods take the abstract base types, so arguments are expected to be this library's own time
// and interval classes; do not mix in those of another implementation.
class RTI1516fedTime : public rti1516::LogicalTime {
public:
  RTI1516fedTime();
  // Not explicit, so a plain double converts where an RTI1516fedTime or a const reference to its
  // base is expected.
  RTI1516fedTime(double timeVal);
  RTI1516fedTime(RTI1516fedTime const& other);
  virtual ~RTI1516fedTime() throw();

  virtual void setInitial();
  virtual bool isInitial() const;
  virtual void setFinal();
  virtual bool isFinal() const;

  // Overrides the base assignment for values known just as LogicalTime; the overload below is the
  // real copy assignment and is chosen when both sides have the concrete type.
  virtual rti1516::LogicalTime& operator=(rti1516::LogicalTime const& value);
  RTI1516fedTime& operator=(RTI1516fedTime const& value);
  virtual void increaseBy(rti1516::LogicalTimeInterval const& addend);
  virtual void decreaseBy(rti1516::LogicalTimeInterval const& subtrahend);
  // The result holds this time minus the argument: 5.0 less 3.0 gives an interval of 2.0.
  virtual std::unique_ptr<rti1516::LogicalTimeInterval> subtract(rti1516::LogicalTime const& subtrahend) const;

  virtual bool isGreaterThan(rti1516::LogicalTime const& value) const;
  virtual bool isLessThan(rti1516::LogicalTime const& value) const;
  virtual bool isEqualTo(rti1516::LogicalTime const& value) const;
  virtual bool isGreaterThanOrEqualTo(rti1516::LogicalTime const& value) const;
  virtual bool isLessThanOrEqualTo(rti1516::LogicalTime const& value) const;

  // In the big-endian layout a time of 1.0 is the eight bytes 3F F0 00 00 00 00 00 00.
  virtual rti1516::VariableLengthData encode() const;
  virtual unsigned long encodedLength() const;
  virtual unsigned long encode(void* buffer, unsigned long bufferSize) const;
  virtual void decode(rti1516::VariableLengthData const& encodedLogicalTime);
  virtual void decode(void* buffer, unsigned long bufferSize);

  virtual std::wstring toString() const;

  // Not part of the base interface, so code holding a LogicalTime must cast to this class to read
  // the number.
  double getFedTime() const { return _fedTime; }
  // Stores the value as given, with no range check and no comparison with the previous time.
  void setFedTime(double timeVal) { _fedTime = timeVal; }

private:
  double _fedTime;
};

// Same double representation as the time class but a separate type, so a point in time cannot be
// passed where a duration is expected.
class RTI1516fedTimeInterval : public rti1516::LogicalTimeInterval {
public:
  RTI1516fedTimeInterval();
  RTI1516fedTimeInterval(double interval);
  RTI1516fedTimeInterval(RTI1516fedTimeInterval const& other);
  virtual ~RTI1516fedTimeInterval() throw();

  virtual void setZero();
  virtual bool isZero() const;
  virtual void setEpsilon();
  virtual bool isEpsilon() const;

  virtual rti1516::LogicalTimeInterval& operator=(rti1516::LogicalTimeInterval const& value);
  RTI1516fedTimeInterval& operator=(RTI1516fedTimeInterval const& value);
  // Replaces the old value: minuend 7.5 and subtrahend 5.0 leave 2.5, whatever was stored before.
  virtual void setToDifference(rti1516::LogicalTime const& minuend, rti1516::LogicalTime const& subtrahend);
  // Works on the abstract type, so the result must be cast back before calling getInterval.
  virtual rti1516::LogicalTimeInterval& operator+=(rti1516::LogicalTimeInterval const& addend);
  virtual rti1516::LogicalTimeInterval& operator-=(rti1516::LogicalTimeInterval const& subtrahend);

  virtual bool isGreaterThan(rti1516::LogicalTimeInterval const& value) const;
  virtual bool isLessThan(rti1516::LogicalTimeInterval const& value) const;
  virtual bool isEqualTo(rti1516::LogicalTimeInterval const& value) const;
  virtual bool isGreaterThanOrEqualTo(rti1516::LogicalTimeInterval const& value) const;
  virtual bool isLessThanOrEqualTo(rti1516::LogicalTimeInterval const& value) const;

  virtual rti1516::VariableLengthData encode() const;
  virtual unsigned long encodedLength() const;
  virtual unsigned long encode(void* buffer, unsigned long bufferSize) const;
  virtual void decode(rti1516::VariableLengthData const& encodedValue);
  virtual void decode(void* buffer, unsigned long bufferSize);

  virtual std::wstring toString() const;

  double getInterval() const { return _fedInterval; }
  // Accepts negative values too, as no check is made on the sign.
  void setInterval(double interval) { _fedInterval = interval; }

private:
  double _fedInterval;
};

// Lets code holding just the abstract factory obtain RTI1516fedTime objects; each result belongs
// to the caller.
class RTI1516fedTimeFactory : public rti1516::LogicalTimeFactory {
public:
  virtual ~RTI1516fedTimeFactory() throw() {}
  virtual std::unique_ptr<rti1516::LogicalTime> makeLogicalTime();
};

// Interval counterpart of the factory above; use the two together so that times and intervals have
// matching concrete types.
class RTI1516fedTimeIntervalFactory : public rti1516::LogicalTimeIntervalFactory {
public:
  virtual ~RTI1516fedTimeIntervalFactory() throw() {}
  virtual std::unique_ptr<rti1516::LogicalTimeInterval> makeLogicalTimeInterval();
};

#endif
