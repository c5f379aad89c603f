/*
 * Moves markings and vectors between a PDU and plain values, and parses the text form of marked
 * PDUs. readMarkedText() first picks the separator, then cuts markings from the end of the text
 * and reads ids and numbers from its start. Scanner does the stepwise reading and remembers
 * failure: after the first mismatch its calls do nothing and leave their targets alone. Callers
 * therefore see preset values for whatever was not reached.
 */
#include "vcFields.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vcFields {

DtString marking(const DtBaseMsg& m, long offset, int fullLength) {
  // The length must match exactly, so a PDU cut short or grown gives an empty marking and not a
  // partial one.
  if (m.length() != fullLength || !m.holds(offset, kMarkingSize)) return DtString();
  char buf[kMarkingSize];
  m.readBytes(offset, buf, kMarkingSize);
  // A marking that fills the field has no terminating zero, so the scan is bounded by the buffer
  // size as well.
  size_t n = 0;
  while (n < sizeof buf && buf[n]) ++n;
  return DtString(buf, n);
}

void setMarking(DtBaseMsg& m, long offset, const DtString& text) {
  // Zero filling pads short text and wipes the rest of a longer earlier marking; text beyond the
  // field size is dropped.
  char buf[kMarkingSize] = {};
  size_t n = text.str().size();
  if (n > sizeof buf) n = sizeof buf;
  std::memcpy(buf, text.c_str(), n);
  m.writeBytes(offset, buf, kMarkingSize);
}

DtVector64 floatVector(const DtBaseMsg& m, long offset) {
  return DtVector64(netFloat(m, offset), netFloat(m, offset + 4), netFloat(m, offset + 8));
}

void setFloatVector(DtBaseMsg& m, long offset, const DtVectorT<double>& v) {
  setNetFloat(m, offset, static_cast<float>(v.x()));
  setNetFloat(m, offset + 4, static_cast<float>(v.y()));
  setNetFloat(m, offset + 8, static_cast<float>(v.z()));
}

DtVector64 doubleVector(const DtBaseMsg& m, long offset) {
  return DtVector64(m.netField<DtNetFloat64>(offset), m.netField<DtNetFloat64>(offset + 8),
                    m.netField<DtNetFloat64>(offset + 16));
}

void setDoubleVector(DtBaseMsg& m, long offset, const DtVectorT<double>& v) {
  m.setNetField<DtNetFloat64>(offset, v.x());
  m.setNetField<DtNetFloat64>(offset + 8, v.y());
  m.setNetField<DtNetFloat64>(offset + 16, v.z());
}

bool hasBlank(const char* text) { return text && std::strchr(text, ' ') != nullptr; }

std::string trailingMarking(DtVistrelControlPdu& pdu, const std::string& text, char sep, std::string* before) {
  size_t at = text.rfind(sep);
  if (at == std::string::npos) {
    if (before) before->clear();
    return std::string();
  }
  if (before) *before = text.substr(0, at);
  std::string last = text.substr(at + 1);
  // A last piece that is a number is taken as a data field, which means the text carries no
  // marking.
  return pdu.isNumber(last.c_str()) ? std::string() : last;
}

Scanner& Scanner::num(double& v) {
  if (!ok_) return *this;
  char* end = nullptr;
  double d = std::strtod(p_, &end);
  // strtod skips leading white space itself and leaves end at the start when it finds no number.
  if (end == p_) {
    ok_ = false;
  } else {
    v = d;
    p_ = end;
  }
  return *this;
}

Scanner& Scanner::num(float& v) {
  if (!ok_) return *this;
  char* end = nullptr;
  float f = std::strtof(p_, &end);
  if (end == p_) {
    ok_ = false;
  } else {
    v = f;
    p_ = end;
  }
  return *this;
}

Scanner& Scanner::integer(int& v) {
  if (!ok_) return *this;
  char* end = nullptr;
  long l = std::strtol(p_, &end, 10);
  if (end == p_) {
    ok_ = false;
    return *this;
  }
  // Matters where long is wider than int: 3000000000 becomes 2147483647 and does not wrap.
  if (l > INT_MAX) l = INT_MAX;
  if (l < INT_MIN) l = INT_MIN;
  v = static_cast<int>(l);
  p_ = end;
  return *this;
}

Scanner& Scanner::word(std::string& w) {
  if (!ok_) return *this;
  while (*p_ && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
  const char* start = p_;
  while (*p_ && !std::isspace(static_cast<unsigned char>(*p_))) ++p_;
  if (p_ == start) {
    ok_ = false;
  } else {
    w.assign(start, p_);
  }
  return *this;
}

Scanner& Scanner::lit(char c) {
  if (!ok_) return *this;
  // No white space is skipped here, so "1 ,2" fails at the blank, while "1, 2" passes because the
  // number read after the comma skips it.
  if (*p_ == c) {
    ++p_;
  } else {
    ok_ = false;
  }
  return *this;
}

}  // namespace vcFields

namespace vcFields {

namespace {
void readNumbers(Scanner& in, const char* kinds, double* out, bool commas) {
  for (int k = 0; kinds[k]; ++k) {
    if (k > 0 && commas) in.lit(',');
    if (kinds[k] == 'f') {
      float f = 0;
      in.num(f);
      // Copied only on success; otherwise the zero in f would replace the preset value in out.
      if (in.ok()) out[k] = f;
    } else {
      in.num(out[k]);
    }
  }
}
}  // namespace

MarkedText readMarkedText(DtVistrelControlPdu& pdu, const char* text, int idCount, const char* kinds,
                          int markingCount) {
  MarkedText r;
  if (!text || idCount < 0 || idCount > 2 || markingCount < 1 || markingCount > 2) return r;
  std::string all(text);
  // One comma anywhere switches the whole text to the comma form, and blanks then belong to the
  // pieces.
  bool commas = all.find(',') != std::string::npos;
  char sep = commas ? ',' : ' ';

  std::string before;
  // Markings are taken from last to first. For two markings, "ID 1 2 A B" gives "B" and leaves "ID
  // 1 2 A", from which the second call gets "A".
  r.markings[markingCount - 1] = trailingMarking(pdu, all, sep, markingCount > 1 ? &before : nullptr);
  if (markingCount > 1) r.markings[0] = trailingMarking(pdu, before, sep, nullptr);

  if (commas) {
    size_t pos = 0;
    for (int i = 0; i < idCount; ++i) {
      size_t comma = all.find(',', pos);
      // Text may end within the ids: "A,B" with two ids sets both, and the scanner then starts at
      // the end and finds no numbers.
      if (comma == std::string::npos) {
        r.ids[i] = all.substr(pos);
        pos = all.size();
        break;
      }
      r.ids[i] = all.substr(pos, comma - pos);
      pos = comma + 1;
    }
    Scanner in(all.c_str() + pos);
    readNumbers(in, kinds, r.numbers, true);
  } else {
    Scanner in(text);
    for (int i = 0; i < idCount; ++i) in.word(r.ids[i]);
    // Reading stops after the listed kinds, so the marking is not scanned. If numbers are missing,
    // it ends the read: "ID 5 Tank" with "ddd" sets only the first.
    readNumbers(in, kinds, r.numbers, false);
  }
  return r;
}

}  // namespace vcFields
