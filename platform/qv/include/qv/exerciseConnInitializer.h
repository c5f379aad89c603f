// What an exercise connection is built from: the connection settings of the
// DIS and the HLA bindings, each a setting of the connection configuration's
// settings group, so configuration files and the command line reach them.
#pragma once
#include <dtConfigVariable.h>
#include <qv/exerciseConnConfig.h>

class DtFomMapper;

class DtExerciseConnInitializer {
public:
  // disSettings true: the DIS settings get command-line options; false: the
  // HLA settings do. Every setting is read from configuration files either way.
  explicit DtExerciseConnInitializer(bool disSettings = true);
  virtual ~DtExerciseConnInitializer();
  DtExerciseConnInitializer(const DtExerciseConnInitializer&) = delete;
  DtExerciseConnInitializer& operator=(const DtExerciseConnInitializer&) = delete;

  // The toolkit's version text.
  static const char* quorvidVersion();

  DtExerciseConnConfig& exerciseConnectionConfig() { return config_; }
  const DtExerciseConnConfig& exerciseConnectionConfig() const { return config_; }
  bool disSettings() const { return disSettings_; }

  // The XML configuration file (empty: none).
  const DtString& configFileName() const { return configFile_; }
  void setConfigFileName(const DtString& name) { configFile_ = name; }
  // Reads the configuration file into the settings the first time it is
  // called; later calls do nothing. A missing file is not an error.
  void applyConfigFile();
  bool configFileApplied() const { return configFileApplied_; }

  // DIS. The destination is an address text; empty means the primary
  // broadcast address (127.255.255.255).
  int port() const { return port_.value(); }
  void setPort(int v) { port_.setValue(v); }
  int exerciseId() const { return exerciseId_.value(); }
  void setExerciseId(int v) { exerciseId_.setValue(v); }
  int siteId() const { return siteId_.value(); }
  void setSiteId(int v) { siteId_.setValue(v); }
  int applicationNumber() const { return applicationNumber_.value(); }
  void setApplicationNumber(int v) { applicationNumber_.setValue(v); }
  DtString destinationAddress() const { return destination_.value(); }
  void setDestinationAddress(const DtString& v) { destination_.setValue(v); }
  int disVersionToSend() const { return disVersion_.value(); }
  void setDisVersionToSend(int v) { disVersion_.setValue(v); }
  bool useAsynchIO() const { return asynchIO_.value(); }
  void setUseAsynchIO(bool v) { asynchIO_.setValue(v); }

  // HLA.
  DtString fedFileName() const { return fedFile_.value(); }
  void setFedFileName(const DtString& v) { fedFile_.setValue(v); }
  DtString execName() const { return execName_.value(); }
  void setExecName(const DtString& v) { execName_.setValue(v); }
  DtString federateName() const { return federateName_.value(); }
  void setFederateName(const DtString& v) { federateName_.setValue(v); }
  DtString federateType() const { return federateType_.value(); }
  void setFederateType(const DtString& v) { federateType_.setValue(v); }
  double rprFomVersion() const { return rprFomVersion_.value(); }
  void setRprFomVersion(double v) { rprFomVersion_.setValue(v); }
  int rprFomRevision() const { return rprFomRevision_.value(); }
  void setRprFomRevision(int v) { rprFomRevision_.setValue(v); }
  bool useAdvisories() const { return useAdvisories_.value(); }
  void setUseAdvisories(bool v) { useAdvisories_.setValue(v); }
  // FOM modules the program loads besides its FED file and the configured
  // modules (IEEE 1516-2010 and later), after them.
  const std::vector<DtString>& addedFomModules() const { return addedFomModules_; }
  void addFomModule(const DtString& name) { addedFomModules_.push_back(name); }
  // The FOM mapper the connection is to use (null: its own). A connection
  // made from the initializer takes it over.
  DtFomMapper* fomMapper() const { return fomMapper_; }
  void setFomMapper(DtFomMapper* mapper) { fomMapper_ = mapper; }

protected:
  // Registers the connection's number and text settings with a Kql
  // environment.
  void registerConnectionSettings(class DtKqlEnvironment& kql);

private:
  bool disSettings_;
  DtExerciseConnConfig config_;  // before the settings: they live in its group
  DtString configFile_;
  bool configFileApplied_;
  std::vector<DtString> addedFomModules_;
  DtFomMapper* fomMapper_;

  DtConfigVariable<int> port_;
  DtConfigVariable<int> exerciseId_;
  DtConfigVariable<int> siteId_;
  DtConfigVariable<int> applicationNumber_;
  DtConfigVariable<DtString> destination_;
  DtConfigVariable<int> disVersion_;
  DtConfigVariable<bool> asynchIO_;
  DtConfigVariable<DtString> fedFile_;
  DtConfigVariable<DtString> execName_;
  DtConfigVariable<DtString> federateName_;
  DtConfigVariable<DtString> federateType_;
  DtConfigVariable<double> rprFomVersion_;
  DtConfigVariable<int> rprFomRevision_;
  DtConfigVariable<bool> useAdvisories_;
};
