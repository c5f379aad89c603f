/*
 * Encodes and decodes lists of fixed datums, variable datums and environment records, as well as
 * plain octets. The list decoders check sizes against the bytes at hand before allocating, fill a
 * local vector and swap it into the output as the last step. A false return therefore leaves the
 * output unchanged. Padding is counted from the start of the whole value, so encoder and decoder
 * must pad at the same points.
 */
#include <algorithm>
#include <qvhla/rprCoding.h>
#include <qvhla/rprRecordCoding.h>

namespace DtRpr {

// These comparisons work on the raw stored value or bytes, without interpreting them by id or
// type.
bool operator==(const FixedDatum& a, const FixedDatum& b) { return a.id == b.id && a.value == b.value; }
bool operator==(const VariableDatum& a, const VariableDatum& b) { return a.id == b.id && a.bytes == b.bytes; }
bool operator==(const EnvironmentRecord& a, const EnvironmentRecord& b) {
  return a.type == b.type && a.data == b.data;
}

namespace {
// Bytes of the next n octets, or false (the reader then fails) when fewer
// remain. Never allocates more than what is there.
bool takeBytes(Reader& r, const unsigned char* base, size_t n, std::string& out) {
  // The base pointer must be the buffer the reader was made on, since the reader's position is
  // added to it. Skipping one byte more than remains is what puts the reader into its failed
  // state.
  if (!r.ok() || n > r.remaining()) {
    r.skip(r.remaining() + 1);
    return false;
  }
  out.assign(reinterpret_cast<const char*>(base) + r.position(), n);
  r.skip(n);
  return true;
}
}  // namespace

std::string encodeFixedDatums(const std::vector<FixedDatum>& v) {
  Writer w;
  for (const FixedDatum& f : v) {
    w.u32(f.id);
    w.u32(f.value);
  }
  return w.result();
}

bool decodeFixedDatums(const void* d, size_t n, std::vector<FixedDatum>& out) {
  // Lengthless: whole 8-byte elements and nothing else.
  if (n % 8) return false;
  Reader r(d, n);
  // The number of datums follows from the size alone: 24 bytes give three, 20 are refused, and 0
  // give an empty list and success.
  std::vector<FixedDatum> v(n / 8);
  for (FixedDatum& f : v) {
    f.id = r.u32();
    f.value = r.u32();
  }
  if (!r.ok()) return false;
  out.swap(v);
  return true;
}

std::string encodeVariableDatums(const std::vector<VariableDatum>& v) {
  Writer w;
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const VariableDatum& x : v) {
    w.pad(8);
    w.u32(x.id);
    // The length is stated in bits, while the data is filled with zeros to whole 64-bit words.
    // Five bytes give 40 bits and one word, 13 give 104 bits and two, and an empty value gives 0
    // bits and still one word.
    w.u32(static_cast<std::uint32_t>(x.bytes.size() * 8));
    // UnsignedInteger64Array1Plus: at least one 64-bit word.
    std::string words = x.bytes;
    words.resize(std::max<size_t>(1, (words.size() + 7) / 8) * 8, '\0');
    w.u32(static_cast<std::uint32_t>(words.size() / 8));
    w.pad(8);
    w.bytes(words);
  }
  return w.result();
}

bool decodeVariableDatums(const void* d, size_t n, std::vector<VariableDatum>& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  // Each datum takes at least 24 bytes.
  if (!r.ok() || count > r.remaining() / 24) return false;
  // The count has been checked against the bytes left, which bounds this allocation by the size of
  // the input.
  std::vector<VariableDatum> v(count);
  for (VariableDatum& x : v) {
    r.pad(8);
    x.id = r.u32();
    std::uint32_t bits = r.u32();
    std::uint32_t words = r.u32();
    r.pad(8);
    if (!r.ok() || words == 0 || words > r.remaining() / 8) return false;
    // Rounds the bits up to bytes, so 12 bits use 2. The sum is done in 64 bits because a bit
    // count near the 32-bit limit would wrap around when 7 is added.
    std::uint64_t used = (static_cast<std::uint64_t>(bits) + 7) / 8;
    if (used > static_cast<std::uint64_t>(words) * 8) return false;
    std::string value;
    if (!takeBytes(r, static_cast<const unsigned char*>(d), static_cast<size_t>(words) * 8, value)) return false;
    // Drops the fill that completed the last word and keeps only the bytes the bit length covers.
    x.bytes = value.substr(0, static_cast<size_t>(used));
  }
  // Bytes left over after the last datum make the value invalid.
  if (!r.ok() || r.remaining()) return false;
  out.swap(v);
  return true;
}

// Octets travel as they are, with no count or padding.
std::string encodeOctets(const std::string& v) { return v; }

bool decodeOctets(const void* d, size_t n, std::string& out) {
  // SignalDataLengthlessArray1Plus: the octets, at least one.
  if (!d || n == 0) return false;
  out.assign(static_cast<const char*>(d), n);
  return true;
}

std::string encodeEnvironmentRecords(const std::vector<EnvironmentRecord>& v) {
  Writer w;
  w.u32(static_cast<std::uint32_t>(v.size()));
  std::uint32_t index = 0;
  for (const EnvironmentRecord& x : v) {
    w.pad(8);
    // Records are numbered by position from 0. The data is not padded at its end; the next
    // record's alignment supplies that. With 5 bytes of data the first record runs from 8 to 29
    // and the second starts at 32.
    w.u32(index++);
    w.pad(8);
    w.u32(x.type);
    w.u32(static_cast<std::uint32_t>(x.data.size()));
    w.bytes(x.data);
  }
  return w.result();
}

bool decodeEnvironmentRecords(const void* d, size_t n, std::vector<EnvironmentRecord>& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  // Each record takes at least 16 bytes.
  if (!r.ok() || count > r.remaining() / 16) return false;
  std::vector<EnvironmentRecord> v(count);
  for (EnvironmentRecord& x : v) {
    r.pad(8);
    r.u32();  // the index: the records travel in their order
    r.pad(8);
    x.type = r.u32();
    std::uint32_t length = r.u32();
    // The length is in bytes and comes from the input, so takeBytes tests it against what remains
    // before copying.
    if (!r.ok() || !takeBytes(r, static_cast<const unsigned char*>(d), length, x.data)) return false;
  }
  if (!r.ok()) return false;
  // Nothing follows the last record.
  if (!r.ok() || r.remaining()) return false;
  out.swap(v);
  return true;
}

}  // namespace DtRpr
