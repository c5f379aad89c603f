// The Kql reader on arbitrary bytes: it must refuse or apply them without
// crashing, and only ever write the values bound to its names.
#include <cstdint>
#include <qv/kqlEnvironment.h>
#include <qv/notify.h>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream sink;  // messages are formatted, then dropped
  sink.str(std::string());
  DtWarn.setStream(&sink);

  int count = 1;
  double speed = 1.5;
  DtString name("start");
  double pos[3] = {0, 0, -1230};
  DtKqlEnvironment kql;
  kql.registerIntegerVariable("count", &count);
  kql.registerDoubleVariable("speed", &speed);
  kql.registerStringVariable("name", &name);
  kql.registerDoubleVariable("initialPos[0]", &pos[0]);
  kql.registerDoubleVariable("initialPos[1]", &pos[1]);
  kql.registerDoubleVariable("initialPos[2]", &pos[2]);
  kql.loadText(reinterpret_cast<const char*>(data), size, "fuzz.kql")->release();
  return 0;
}
