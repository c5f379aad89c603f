// Settings of this RTI build that the other headers use.
#ifndef RTI_PlatformConfig_h
#define RTI_PlatformConfig_h

#include <cstddef>

#define RTI_EXPORT
#define FEDTIME_EXPORT

#endif
