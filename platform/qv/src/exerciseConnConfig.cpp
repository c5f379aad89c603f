/*
 * Loads, applies and writes the connection settings and the list of FOM modules as an environment
 * document. Reading passes the document to each registered variable, then puts command line values
 * back on top, then replaces the module list. Writing and schema output walk the same variables.
 */
#include <qv/exerciseConnConfig.h>
#include <qv/notify.h>

// Reapplies the values given on the command line, which a file may just have overwritten. Nothing
// happens when changeOnce() returns false.
void DtApplicationSettings::restoreCommandLineValues() {
  if (!changeOnce()) return;
  for (DtBaseConfigVariable* v : variables())
    if (v->isSetOnCommandLine()) v->updateFromCommandLineArg();
}

DtExerciseConnConfig::DtExerciseConnConfig(const DtString& applicationName, const DtString& version)
    : applicationName_(applicationName), version_(version) {}

DtExerciseConnConfig::~DtExerciseConnConfig() {}

// Returns false without a message when the file is not found; a file that is found but not valid
// also logs a warning. In both cases the current settings stay as they were.
bool DtExerciseConnConfig::readFile(const DtString& fileName) {
  bool found = false;
  DtString error;
  DtEnvironment document = DtEnvironment::readFile(fileName, &found, &error);
  if (!document.isValid()) {
    if (found) DtWarn << error << std::endl;
    return false;
  }
  apply(document);
  return true;
}

void DtExerciseConnConfig::apply(const DtEnvironment& document) {
  // A copy: a setting removed while another one reads would break the loop.
  const std::vector<DtBaseConfigVariable*> variables = settings_.variables();
  for (DtBaseConfigVariable* v : variables) v->updateFromEnvironment(document);
  // Must follow the loop above, since the command line takes precedence over the file.
  settings_.restoreCommandLineValues();

  DtEnvironment modules = document.child("FomModules");
  // Without a FomModules element the current list is kept, while an element with no named entries
  // empties it.
  if (modules.isValid()) {
    std::vector<DtEnvObject> entries;
    modules.getObjectsByName("FomModule", entries);
    fomModules_.clear();
    for (const DtEnvObject& e : entries) {
      DtString name = e.castToObject().text();
      if (!name.empty()) fomModules_.push_back(name);
    }
  }
}

// Appends to the caller's vector without clearing it, so modules already there stay in front.
void DtExerciseConnConfig::getFomModules(std::vector<DtString>& modules) const {
  modules.insert(modules.end(), fomModules_.begin(), fomModules_.end());
}

// Builds the counterpart of what apply() reads: one group with the settings and, if there are
// modules, a FomModules element with one child per module in list order.
DtEnvironment DtExerciseConnConfig::environment() {
  DtEnvironment document = DtEnvironment::createDocument(applicationName_);
  document.setAttribute("version", version_);
  DtEnvironment group = document.addObject(settings_.name());
  for (DtBaseConfigVariable* v : settings_.variables()) v->getEnvironmentValue(group);
  if (!fomModules_.empty()) {
    DtEnvironment modules = document.addObject("FomModules");
    for (const DtString& m : fomModules_) modules.addObject("FomModule").setText(m);
  }
  return document;
}

bool DtExerciseConnConfig::writeFile(const DtString& fileName) { return environment().writeFile(fileName); }

DtEnvironment DtExerciseConnConfig::schema() const {
  DtEnvironment document = DtEnvironment::createDocument(applicationName_ + "Schema");
  document.setAttribute("version", version_);
  // Shared by all variables of this one pass, so that each can see which types have already been
  // written.
  std::set<DtString> typesWritten;
  for (const DtBaseConfigVariable* v : settings_.variables()) v->getEnvironmentSchemaType(document, typesWritten);
  return document;
}

bool DtExerciseConnConfig::writeSchema(const DtString& fileName) const { return schema().writeFile(fileName); }
