// HLA 1.3 base types: the integer widths and the exception base every
// service and callback uses.
#ifndef RTI_BASETYPES_HH
#define RTI_BASETYPES_HH

#include <iosfwd>

// The standard's exception specifications, where the language still has
// them: before C++17 they are part of the interface a federate's own
// ambassador must match; from C++17 on the language has no such thing.
#if __cplusplus >= 201703L
#define RTI_THROW(specifications)
#else
#define RTI_THROW(specifications) throw specifications
#endif

namespace RTI {

typedef unsigned short UShort;
typedef short Short;
// 32 bits on every platform, as handles and extents travel in 32 bits.
typedef unsigned int ULong;
typedef int Long;
typedef double Double;
typedef float Float;

enum Boolean { RTI_FALSE = 0, RTI_TRUE };

class Exception {
public:
  ULong _serial;
  char* _reason;
  const char* _name;

  explicit Exception(const char* reason);
  Exception(ULong serial, const char* reason = 0);
  Exception(const Exception& toCopy);
  virtual ~Exception();
  Exception& operator=(const Exception&);
};

std::ostream& operator<<(std::ostream& stream, Exception* e);
std::ostream& operator<<(std::ostream& stream, const Exception& e);

#define RTI_EXCEPT(A)                                                        \
  class A : public Exception {                                               \
  public:                                                                    \
    explicit A(const char* reason) : Exception(reason) { _name = "RTI::" #A; } \
    A(ULong serial, const char* reason = 0) : Exception(serial, reason) {    \
      _name = "RTI::" #A;                                                    \
    }                                                                        \
  };

}  // namespace RTI

#endif
