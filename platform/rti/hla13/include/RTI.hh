// The HLA 1.3 RTI interface: one header for everything a federate uses.
#ifndef RTI_HH
#define RTI_HH

#include "baseTypes.hh"
#include "RTItypes.hh"
#include "RTIambServices.hh"
#include "federateAmbServices.hh"

#endif
