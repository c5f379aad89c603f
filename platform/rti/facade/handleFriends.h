// What the IEEE 1516 facade's sources share (compiled once per flavour into
// QV_RTI_API_NS): reaching the number inside a handle.
#pragma once

#include <RTI/RTI1516.h>

namespace QV_RTI_API_NS {

// Declares, for a given handle type, a companion class that builds a handle from its number, reads
// the number back and decodes a handle from encoded bytes. The macro supplies declarations alone,
// so a handle kind added to the list also needs its three functions defined before calls to them
// link.
#define DECLARE_HANDLE_FRIEND(HandleKind)                                    \
  class HandleKind##Friend {                                                 \
  public:                                                                    \
    static HandleKind create(unsigned long long value);                      \
    static unsigned long long value(HandleKind const& h);                    \
    static HandleKind decode(VariableLengthData const& encoded);             \
  };

DECLARE_HANDLE_FRIEND(FederateHandle)
DECLARE_HANDLE_FRIEND(ObjectClassHandle)
DECLARE_HANDLE_FRIEND(InteractionClassHandle)
DECLARE_HANDLE_FRIEND(ObjectInstanceHandle)
DECLARE_HANDLE_FRIEND(AttributeHandle)
DECLARE_HANDLE_FRIEND(ParameterHandle)
DECLARE_HANDLE_FRIEND(DimensionHandle)
DECLARE_HANDLE_FRIEND(MessageRetractionHandle)
DECLARE_HANDLE_FRIEND(RegionHandle)
#if QV_RTI_FLAVOUR == 2025
DECLARE_HANDLE_FRIEND(TransportationTypeHandle)
#endif

}  // namespace QV_RTI_API_NS
