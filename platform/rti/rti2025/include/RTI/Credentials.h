// What a federate shows the RTI at connect(). The stand-in RTI admits
// peers by their user id and asks for no credentials.
#ifndef RTI_Credentials_h
#define RTI_Credentials_h

#include <RTI/PlatformConfig.h>
#include <RTI/VariableLengthData.h>

#include <string>

namespace rti1516_2025 {

class Credentials {
public:
  Credentials(std::wstring const& type, VariableLengthData const& data) : _type(type), _data(data) {}
  virtual ~Credentials() {}
  std::wstring const& getType() const { return _type; }
  VariableLengthData const& getData() const { return _data; }

private:
  std::wstring _type;
  VariableLengthData _data;
};

class NoCredentials : public Credentials {
public:
  NoCredentials() : Credentials(L"HLAnoCredentials", VariableLengthData()) {}
};

}  // namespace rti1516_2025

#endif
