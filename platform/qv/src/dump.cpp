#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <qv/dump.h>
#include <string>

namespace {
std::ostream* dumpOut = &std::cout;

const size_t kLabelColumn = 20;
const char kSpaces[] = "                    ";

// The line built in a stack buffer and written in one call; a line too long
// for it goes out in pieces. Dumps print many lines per PDU, and a monitor
// prints many PDUs a second.
void writeLine(const char* label, const char* value, size_t valueLength) {
  if (!label) label = "";
  if (!value) {
    value = "";
    valueLength = 0;
  }
  const size_t labelLength = std::strlen(label);
  const size_t pad = labelLength < kLabelColumn ? kLabelColumn - labelLength : 0;
  char line[256];
  const size_t total = 4 + labelLength + pad + 1 + valueLength + 1;
  if (total <= sizeof line) {
    char* p = line;
    std::memcpy(p, "    ", 4);
    p += 4;
    std::memcpy(p, label, labelLength);
    p += labelLength;
    std::memcpy(p, kSpaces, pad);
    p += pad;
    *p++ = ' ';
    std::memcpy(p, value, valueLength);
    p += valueLength;
    *p = '\n';
    dumpOut->write(line, static_cast<std::streamsize>(total));
    return;
  }
  dumpOut->write("    ", 4);
  dumpOut->write(label, static_cast<std::streamsize>(labelLength));
  dumpOut->write(kSpaces, static_cast<std::streamsize>(pad));
  dumpOut->put(' ');
  dumpOut->write(value, static_cast<std::streamsize>(valueLength));
  dumpOut->put('\n');
}
}  // namespace

std::ostream& DtDumpOut() { return *dumpOut; }
void DtSetDumpStream(std::ostream* out) { dumpOut = out ? out : &std::cout; }

void DtDumpLine(const char* label, const char* valueText) {
  writeLine(label, valueText, valueText ? std::strlen(valueText) : 0);
}

void DtDumpString(const char* label, const char* value) { DtDumpLine(label, value ? value : ""); }

void DtDumpFloat(const char* label, double value) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%f", value);
  if (n >= static_cast<int>(sizeof buf)) n = std::snprintf(buf, sizeof buf, "%g", value);
  writeLine(label, buf, n > 0 ? static_cast<size_t>(n) : 0);
}

void DtDumpInteger(const char* label, long long value) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%lld", value);
  writeLine(label, buf, n > 0 ? static_cast<size_t>(n) : 0);
}

void DtDumpEnum(const char* label, const char* name, long long value) {
  if (!name) name = "";
  char buf[160];
  int n = std::snprintf(buf, sizeof buf, "%s (%lld)", name, value);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buf) {
    writeLine(label, buf, static_cast<size_t>(n));
    return;
  }
  std::string s = name;
  s += " (" + std::to_string(value) + ")";
  writeLine(label, s.data(), s.size());
}

void DtDumpBoolean(const char* label, bool value) { DtDumpLine(label, value ? "true" : "false"); }

void DtDumpHexBytes(const char* label, const unsigned char* bytes, int count) {
  static const char digits[] = "0123456789abcdef";
  if (!bytes || count < 0) count = 0;
  char small[192];
  std::string large;
  const size_t length = count > 0 ? static_cast<size_t>(count) * 3 - 1 : 0;
  char* out = small;
  if (length > sizeof small) {
    large.resize(length);
    out = &large[0];
  }
  for (int i = 0; i < count; ++i) {
    char* p = out + static_cast<size_t>(i) * 3;
    if (i) p[-1] = ' ';
    p[0] = digits[bytes[i] >> 4];
    p[1] = digits[bytes[i] & 0x0f];
  }
  writeLine(label, out, length);
}

void DtDumpHexWord(const char* label, unsigned int value) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "0x%08x", value);
  writeLine(label, buf, n > 0 ? static_cast<size_t>(n) : 0);
}
