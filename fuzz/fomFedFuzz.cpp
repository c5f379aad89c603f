// The HLA 1.3 FED reader on arbitrary bytes: a FomError or a model, never a
// crash, a hang or another exception.
#include "fomFuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    checkFomModel(qvrti::readFomText(text, "fuzz.fed", qvrti::FomFlavour::Hla13), qvrti::FomFlavour::Hla13);
  } catch (const qvrti::FomError&) {
  }
  return 0;
}
