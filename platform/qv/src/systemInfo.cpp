/*
 * Names the operating system and compiler as constant strings chosen by the preprocessor.
 */
#include <qv/systemInfo.h>

const char* DtOperatingSystem() {
#if defined(__linux__)
  return "Linux";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Unknown";
#endif
}

// Clang is tested first because it defines __GNUC__ too.
const char* DtCompiler() {
#if defined(__clang__)
  return "Clang " __clang_version__;
#elif defined(__GNUC__)
  return "GCC " __VERSION__;
#else
  return "Unknown";
#endif
}
