/*
 * Prints labelled values as aligned text lines on a stream that can be replaced. The typed dump
 * functions turn their value into characters, mostly in stack buffers, and hand them with a length
 * to writeLine, which adds indent, padding and newline. Floating-point values go through
 * DtFixedText, which does exact integer arithmetic for ordinary numbers and leaves the rest to
 * snprintf. The current stream is one shared pointer, so changing it affects every later dump.
 */
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <qv/dump.h>
#include <string>

namespace {
std::ostream* dumpOut = &std::cout;

// Must not exceed the number of blanks in kSpaces, because up to this many are copied from there.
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
  // Indent, label, padding, one blank, value and newline. Label \"Beams\" with value \"3\" makes 4
  // + 5 + 15 + 1 + 1 + 1 = 27 characters.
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
    // Straight into the stream's buffer: one copy, no per-call checks.
    if (std::streambuf* buffer = dumpOut->rdbuf())
      buffer->sputn(line, static_cast<std::streamsize>(total));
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

int DtFixedText(double value, char* out, int size) { return DtFixedText(value, 6, out, size); }

// Returns the text length without the terminator. On the snprintf paths that is the length needed,
// which can be size or more when the text was cut, so callers with small buffers must check it.
// For example, 0.125 with 2 decimals is 12.5 units, a tie that goes to the even 12 and prints
// 0.12.
int DtFixedText(double value, int decimals, char* out, int size) {
  static const std::uint64_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  // The table ends at nine decimals; a count outside it prints with the six that %f gives.
  if (decimals < 0 || decimals > 9) return std::snprintf(out, static_cast<size_t>(size), "%f", value);
  const std::uint64_t scale = powers[decimals];
  // Beyond 2^63 units of the last decimal, and for infinities and NaN,
  // printf itself.
  if (!std::isfinite(value) || std::fabs(value) * static_cast<double>(scale) >= 9.0e18 || size < 48)
    return std::snprintf(out, static_cast<size_t>(size), "%.*f", decimals, value);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  int exponent = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
  if (exponent == 0)
    exponent = 1;  // subnormal
  else
    mantissa |= std::uint64_t(1) << 52;
  // |value| = mantissa * 2^shift exactly; the units of the last decimal,
  // rounded to nearest with ties to even as the C library rounds the exact
  // binary value.
  const int shift = exponent - 1075;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * scale;
  std::uint64_t units;
  if (shift >= 0) {
    // Cannot overflow: the result is |value| * scale, already known to be below the limit tested
    // above.
    units = static_cast<std::uint64_t>(scaled << shift);
  } else if (-shift >= 127) {
    units = 0;  // less than half a unit (scaled < 2^83)
  } else {
    const int k = -shift;
    unsigned __int128 q = scaled >> k;
    // The part shifted out, compared with half a unit, decides the rounding; an exact half rounds
    // up only when q is odd.
    const unsigned __int128 rest = scaled - (q << k);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    units = static_cast<std::uint64_t>(q);
  }
  char* p = out;
  if (negative) *p++ = '-';
  std::to_chars_result r = std::to_chars(p, out + size, units / scale);
  p = r.ptr;
  if (decimals > 0) {
    *p++ = '.';
    std::uint64_t fraction = units % scale;
    // Filled from the right so that leading zeros survive: 1.05 with 2 decimals is 105 units,
    // whose fraction 5 must print as 05.
    for (int i = decimals - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    p += decimals;
  }
  *p = '\0';
  return static_cast<int>(p - out);
}

std::ostream& DtDumpOut() { return *dumpOut; }
// Null goes back to standard output. The stream is not owned and must outlive its use here.
void DtSetDumpStream(std::ostream* out) { dumpOut = out ? out : &std::cout; }

void DtDumpLine(const char* label, const char* valueText) {
  writeLine(label, valueText, valueText ? std::strlen(valueText) : 0);
}

void DtDumpString(const char* label, const char* value) { DtDumpLine(label, value ? value : ""); }

void DtDumpFloat(const char* label, double value) {
  char buf[64];
  int n = DtFixedText(value, buf, sizeof buf);
  // A number too long for the buffer, such as 1e300 with its 301 digits before the point, is
  // printed again in the short %g form.
  if (n >= static_cast<int>(sizeof buf)) n = std::snprintf(buf, sizeof buf, "%g", value);
  writeLine(label, buf, n > 0 ? static_cast<size_t>(n) : 0);
}

void DtDumpInteger(const char* label, long long value) {
  char buf[32];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  writeLine(label, buf, static_cast<size_t>(r.ptr - buf));
}

void DtDumpEnum(const char* label, const char* name, long long value) {
  // "name (value)"
  if (!name) name = "";
  const size_t n = std::strlen(name);
  char buf[160];
  // The 32 spare bytes cover the blank, both brackets and the 20 characters of the longest long
  // long. Longer names take the std::string path below.
  if (n + 32 <= sizeof buf) {
    std::memcpy(buf, name, n);
    char* p = buf + n;
    *p++ = ' ';
    *p++ = '(';
    p = std::to_chars(p, buf + sizeof buf, value).ptr;
    *p++ = ')';
    writeLine(label, buf, static_cast<size_t>(p - buf));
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
  // Two digits per byte and a blank between bytes: 3 bytes need 3 * 3 - 1 = 8 characters.
  const size_t length = count > 0 ? static_cast<size_t>(count) * 3 - 1 : 0;
  char* out = small;
  if (length > sizeof small) {
    large.resize(length);
    out = &large[0];
  }
  for (int i = 0; i < count; ++i) {
    char* p = out + static_cast<size_t>(i) * 3;
    // The blank goes in front of every byte but the first, so none trails.
    if (i) p[-1] = ' ';
    p[0] = digits[bytes[i] >> 4];
    p[1] = digits[bytes[i] & 0x0f];
  }
  writeLine(label, out, length);
}

void DtDumpHexWord(const char* label, unsigned int value) {
  static const char digits[] = "0123456789abcdef";
  char buf[10] = {'0', 'x'};
  // Takes the highest four bits first, so 26 prints as 0x0000001a. The buffer has no terminator,
  // which is why its size is passed on.
  for (int i = 0; i < 8; ++i) buf[2 + i] = digits[(value >> (28 - 4 * i)) & 0xf];
  writeLine(label, buf, sizeof buf);
}
