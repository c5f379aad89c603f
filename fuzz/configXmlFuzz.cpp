// A configuration file on arbitrary bytes: read, applied to settings of every
// type, and written back, without crashing.
#include <cstdint>
#include <dtConfigVariable.h>
#include <iostream>
#include <qv/exerciseConnConfig.h>
#include <qv/notify.h>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream sink;  // messages are formatted, then dropped
  // Emptied on each run, so the text of earlier inputs does not pile up in the static stream.
  sink.str(std::string());
  DtWarn.setStream(&sink);
  // std::cout is shared by the whole process, so its own buffer is kept and put back before
  // returning.
  std::streambuf* savedOut = std::cout.rdbuf(sink.rdbuf());

  DtExerciseConnConfig config("Quorvid", "5.10");
  DtApplicationSettings& g = config.applicationSettings();
  // Bound to the settings before the document is applied, so that apply() finds a variable of each
  // type to write to.
  DtConfigVariable<int> i(g, "count", 1, "Count", DtVarScopeFileAndCmdLine, false, "");
  DtConfigVariable<double> d(g, "speed", 1.5, "", DtVarScopeFile, false, "");
  DtConfigVariable<bool> b(g, "flag", false, "", DtVarScopeFile, true, "");
  DtConfigVariable<DtString> s(g, "name", "start", "Name -- text", DtVarScopeFile, false, "");
  DtConfigVariable<DtVector64> v(g, "initialPosition", DtVector64(0, 0, -1230), "", DtVarScopeFile, false, "");

  DtEnvironment document = DtEnvironment::readText(reinterpret_cast<const char*>(data), size, "fuzz.xml");
  if (document.isValid()) {
    config.apply(document);
    // The returned text is dropped: producing it is the test.
    config.environment().documentText();
    config.schema().documentText();
  }
  std::cout.rdbuf(savedOut);
  return 0;
}
