#ifndef RTI_RTIambassadorFactory_h
#define RTI_RTIambassadorFactory_h

#include <RTI/Exception.h>
#include <RTI/SpecificConfig.h>

#include <memory>
#include <string>
#include <vector>

namespace rti1516 {

class RTIambassador;

class RTIambassadorFactory {
public:
  RTIambassadorFactory();
  virtual ~RTIambassadorFactory() throw();
  // No initialization parameters are understood: any given is refused with
  // BadInitializationParameter.
  std::unique_ptr<RTIambassador> createRTIambassador(std::vector<std::wstring>& args);
};

}  // namespace rti1516

#endif
