// What the IEEE 1516-2010 facade shares between its sources: reaching the
// number inside a handle.
#pragma once

#include <RTI/RTI1516.h>

namespace rti1516e {

// Token pasting builds the class name: FederateHandle yields FederateHandleFriend. Its static
// functions turn a number or encoded bytes into a handle, and a handle back into its number.
#define DECLARE_HANDLE_FRIEND(HandleKind)                                    \
  class HandleKind##Friend {                                                 \
  public:                                                                    \
    static HandleKind create(unsigned long long value);                      \
    static unsigned long long value(HandleKind const& h);                    \
    static HandleKind decode(VariableLengthData const& encoded);             \
  };

// The macro body ends in a semicolon, so these lines need none. Each kind used also needs its
// three functions defined once in a source file.
DECLARE_HANDLE_FRIEND(FederateHandle)
DECLARE_HANDLE_FRIEND(ObjectClassHandle)
DECLARE_HANDLE_FRIEND(InteractionClassHandle)
DECLARE_HANDLE_FRIEND(ObjectInstanceHandle)
DECLARE_HANDLE_FRIEND(AttributeHandle)
DECLARE_HANDLE_FRIEND(ParameterHandle)
DECLARE_HANDLE_FRIEND(DimensionHandle)
DECLARE_HANDLE_FRIEND(MessageRetractionHandle)
DECLARE_HANDLE_FRIEND(RegionHandle)

}  // namespace rti1516e
