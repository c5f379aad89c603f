#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <qv/dump.h>
#include <string>

namespace {
std::ostream* dumpOut = &std::cout;
}

std::ostream& DtDumpOut() { return *dumpOut; }
void DtSetDumpStream(std::ostream* out) { dumpOut = out ? out : &std::cout; }

void DtDumpLine(const char* label, const char* valueText) {
  std::string line = "    ";
  std::string l = label ? label : "";
  line += l;
  if (l.size() < 20) line.append(20 - l.size(), ' ');
  line += ' ';
  line += valueText ? valueText : "";
  line += '\n';
  *dumpOut << line;
}

void DtDumpString(const char* label, const char* value) { DtDumpLine(label, value ? value : ""); }

void DtDumpFloat(const char* label, double value) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%f", value);
  if (n >= static_cast<int>(sizeof buf)) std::snprintf(buf, sizeof buf, "%g", value);
  DtDumpLine(label, buf);
}

void DtDumpInteger(const char* label, long long value) { DtDumpLine(label, std::to_string(value).c_str()); }

void DtDumpEnum(const char* label, const char* name, long long value) {
  std::string s = name ? name : "";
  s += " (" + std::to_string(value) + ")";
  DtDumpLine(label, s.c_str());
}

void DtDumpBoolean(const char* label, bool value) { DtDumpLine(label, value ? "true" : "false"); }

void DtDumpHexBytes(const char* label, const unsigned char* bytes, int count) {
  std::string s;
  char buf[4];
  for (int i = 0; bytes && i < count; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    if (i) s += ' ';
    s += buf;
  }
  DtDumpLine(label, s.c_str());
}

void DtDumpHexWord(const char* label, unsigned int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", value);
  DtDumpLine(label, buf);
}
