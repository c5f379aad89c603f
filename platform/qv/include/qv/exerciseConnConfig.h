// The toolkit's connection configuration: the settings group that every
// setting of a program belongs to, read from and written to an XML
// configuration file, and the file's list of FOM modules.
//
// A configuration file:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Quorvid version="5.10">
//     <ApplicationSettings>
//       <!--Port of the DIS exercise-->
//       <disPort>3000</disPort>
//       <initialPosition x="0" y="0" z="-1230"/>
//     </ApplicationSettings>
//     <FomModules>
//       <FomModule>RPR_FOM_v2.0_1516-2010.xml</FomModule>
//     </FomModules>
//   </Quorvid>
// The root element's name is not checked; entries the program has no
// setting for are ignored.
#pragma once
#include <qv/baseConfigVariable.h>
#include <qv/environment.h>
#include <vector>

class DtApplicationSettings : public DtVariableGroup {
public:
  DtApplicationSettings() : DtVariableGroup("ApplicationSettings") {}
  // Gives every setting of the group that was set on the command line its
  // command-line value again when change-once is on (after a file load).
  void restoreCommandLineValues();
};

class DtExerciseConnConfig {
public:
  DtExerciseConnConfig(const DtString& applicationName, const DtString& version);
  virtual ~DtExerciseConnConfig();
  DtExerciseConnConfig(const DtExerciseConnConfig&) = delete;
  DtExerciseConnConfig& operator=(const DtExerciseConnConfig&) = delete;

  const DtString& applicationName() const { return applicationName_; }
  const DtString& version() const { return version_; }
  DtApplicationSettings& applicationSettings() { return settings_; }
  const DtApplicationSettings& applicationSettings() const { return settings_; }

  // Reads an XML configuration file into the settings of the group and takes
  // its FOM module list. A missing file changes nothing and gives false
  // without a message; a file that is not well-formed gives one warning
  // naming the file and the line, changes nothing and gives false.
  bool readFile(const DtString& fileName);
  // The same for a document already read.
  void apply(const DtEnvironment& document);

  // The FOM modules of the last file read that listed any, in file order.
  void getFomModules(std::vector<DtString>& modules) const;
  const std::vector<DtString>& fomModules() const { return fomModules_; }

  // A configuration document holding every setting with its current value.
  DtEnvironment environment();
  bool writeFile(const DtString& fileName);
  // A schema document with one entry per value type of the settings.
  DtEnvironment schema() const;
  bool writeSchema(const DtString& fileName) const;

private:
  DtString applicationName_;
  DtString version_;
  DtApplicationSettings settings_;
  std::vector<DtString> fomModules_;
};
