// The IEEE 1516 object model and module reader on arbitrary bytes, in every
// flavour: a FomError or a model, never a crash or another exception.
#include "fomFuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (qvrti::FomFlavour flavour : {qvrti::FomFlavour::Ieee1516_2000, qvrti::FomFlavour::Ieee1516_2010,
                                    qvrti::FomFlavour::Ieee1516_2025, qvrti::FomFlavour::Hla13}) {
    try {
      checkFomModel(qvrti::readFomText(text, "fuzz.xml", flavour), flavour);
    } catch (const qvrti::FomError&) {
    }
  }
  return 0;
}
