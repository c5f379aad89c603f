// Where and how connect() reaches the RTI, and what it reports back.
#ifndef RTI_RtiConfiguration_h
#define RTI_RtiConfiguration_h

#include <RTI/PlatformConfig.h>

#include <string>

namespace rti1516_2025 {

// Collects connection settings through chained calls; a setting left out stays an empty string.
class RtiConfiguration {
public:
  // Returns a temporary. Store the end of a chain by value, because a reference to it would dangle
  // after the statement.
  static RtiConfiguration createConfiguration() { return RtiConfiguration(); }

  // Overwrites any earlier value and returns this same object, not a copy.
  RtiConfiguration& withConfigurationName(std::wstring const& configurationName) {
    _configurationName = configurationName;
    return *this;
  }
  RtiConfiguration& withRtiAddress(std::wstring const& rtiAddress) {
    _rtiAddress = rtiAddress;
    return *this;
  }
  RtiConfiguration& withAdditionalSettings(std::wstring const& additionalSettings) {
    _additionalSettings = additionalSettings;
    return *this;
  }

  // The getters return references into this object, valid while it lives.
  std::wstring const& configurationName() const { return _configurationName; }
  std::wstring const& rtiAddress() const { return _rtiAddress; }
  std::wstring const& additionalSettings() const { return _additionalSettings; }

private:
  std::wstring _configurationName;
  std::wstring _rtiAddress;
  std::wstring _additionalSettings;
};

// Tells settings that were not used apart from settings that could not be parsed.
enum AdditionalSettingsResultCode { SETTINGS_IGNORED, SETTINGS_FAILED_TO_PARSE, SETTINGS_APPLIED };

struct ConfigurationResult {
  // The only constructor besides copying, so all four fields are always given.
  ConfigurationResult(bool theConfigurationUsed, bool theAddressUsed,
                      AdditionalSettingsResultCode theAdditionalSettingsResult, std::wstring const& theMessage)
      : configurationUsed(theConfigurationUsed),
        addressUsed(theAddressUsed),
        additionalSettingsResult(theAdditionalSettingsResult),
        message(theMessage) {}
  bool configurationUsed;
  bool addressUsed;
  AdditionalSettingsResultCode additionalSettingsResult;
  std::wstring message;
};

}  // namespace rti1516_2025

#endif
