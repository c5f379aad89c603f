/*
 * Creates RTIambassador objects owned by the caller, who needs the full RTIambassador definition
 * to use or destroy them.
 */
#ifndef RTI_RTIambassadorFactory_h
#define RTI_RTIambassadorFactory_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>

#include <memory>

namespace rti1516_2025 {

class RTIambassador;

class RTIambassadorFactory {
public:
  RTIambassadorFactory();
  virtual ~RTIambassadorFactory() throw();
  std::unique_ptr<RTIambassador> createRTIambassador();
};

}  // namespace rti1516_2025

#endif
