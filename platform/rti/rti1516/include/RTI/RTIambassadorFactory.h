#ifndef RTI_RTIambassadorFactory_h
#define RTI_RTIambassadorFactory_h

#include <RTI/Exception.h>
#include <RTI/PlatformConfig.h>

#include <memory>
#include <string>
#include <vector>

namespace rti1516 {

class RTIambassador;

class RTIambassadorFactory {
public:
  RTIambassadorFactory();
  virtual ~RTIambassadorFactory() throw();
  // The stand-in RTI takes its settings from the environment; args are
  // accepted and not used.
  std::unique_ptr<RTIambassador> createRTIambassador(std::vector<std::wstring>& args);
};

}  // namespace rti1516

#endif
