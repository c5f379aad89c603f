// Handles name classes, attributes, instances, dimensions and regions of a
// federation. A default-constructed handle is invalid.
#ifndef RTI_Handle_h
#define RTI_Handle_h

#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <cstddef>
#include <iosfwd>
#include <string>

namespace rti1516_2025 {

// Generates a separate class for each kind of handle, so the compiler rejects an AttributeHandle
// where a ParameterHandle is expected, although both wrap the same integer type. No public
// constructor takes a number; the befriended class, FederateHandleFriend for FederateHandle, is
// the way to reach _value. It is declared ahead of the handle so that the name belongs to this
// namespace. operator< is what lets handles serve as keys of std::set and std::map.
#define DEFINE_HANDLE_CLASS(HandleKind)                                   \
  class HandleKind##Friend;                                               \
  class HandleKind {                                                      \
  public:                                                                 \
    HandleKind();                                                         \
    ~HandleKind() throw();                                                \
    HandleKind(HandleKind const& rhs);                                    \
    HandleKind& operator=(HandleKind const& rhs);                         \
    bool isValid() const;                                                 \
    bool operator==(HandleKind const& rhs) const;                         \
    bool operator!=(HandleKind const& rhs) const;                         \
    bool operator<(HandleKind const& rhs) const;                          \
    long hash() const;                                                    \
    VariableLengthData encode() const;                                    \
    size_t encode(void* buffer, size_t bufferSize) const;                 \
    size_t encodedLength() const;                                         \
    std::wstring toString() const;                                        \
                                                                          \
  private:                                                                \
    friend class HandleKind##Friend;                                      \
    unsigned long long _value;                                            \
  };                                                                      \
  std::wostream& operator<<(std::wostream& stream, HandleKind const& h);  \
  std::ostream& operator<<(std::ostream& stream, HandleKind const& h);

// The expansion ends with a semicolon of its own. A kind added here also needs its member
// functions and both stream operators defined in a source file before they can be used.
DEFINE_HANDLE_CLASS(FederateHandle)
DEFINE_HANDLE_CLASS(ObjectClassHandle)
DEFINE_HANDLE_CLASS(InteractionClassHandle)
DEFINE_HANDLE_CLASS(ObjectInstanceHandle)
DEFINE_HANDLE_CLASS(AttributeHandle)
DEFINE_HANDLE_CLASS(ParameterHandle)
DEFINE_HANDLE_CLASS(DimensionHandle)
DEFINE_HANDLE_CLASS(MessageRetractionHandle)
DEFINE_HANDLE_CLASS(RegionHandle)
DEFINE_HANDLE_CLASS(TransportationTypeHandle)

}  // namespace rti1516_2025

#endif
