// The IEEE 1516-2010 RTI interface: one header for everything a federate uses.
#ifndef RTI_RTI1516_h
#define RTI_RTI1516_h

#include <RTI/PlatformConfig.h>
#include <RTI/Enums.h>
#include <RTI/Exception.h>
#include <RTI/FederateAmbassador.h>
#include <RTI/Handle.h>
#include <RTI/LogicalTime.h>
#include <RTI/LogicalTimeFactory.h>
#include <RTI/LogicalTimeInterval.h>
#include <RTI/RangeBounds.h>
#include <RTI/RTIambassador.h>
#include <RTI/RTIambassadorFactory.h>
#include <RTI/Typedefs.h>
#include <RTI/VariableLengthData.h>

#endif
