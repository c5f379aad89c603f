#include <qvhla/rprCoding.h>
#include <qvhla/rprRecordCoding.h>

namespace DtRpr {

bool operator==(const FixedDatum& a, const FixedDatum& b) { return a.id == b.id && a.value == b.value; }
bool operator==(const VariableDatum& a, const VariableDatum& b) { return a.id == b.id && a.bytes == b.bytes; }
bool operator==(const EnvironmentRecord& a, const EnvironmentRecord& b) {
  return a.type == b.type && a.data == b.data;
}

namespace {
// Bytes of the next n octets, or false (the reader then fails) when fewer
// remain. Never allocates more than what is there.
bool takeBytes(Reader& r, const unsigned char* base, size_t n, std::string& out) {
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
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const FixedDatum& f : v) {
    w.u32(f.id);
    w.u32(f.value);
  }
  return w.result();
}

bool decodeFixedDatums(const void* d, size_t n, std::vector<FixedDatum>& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  if (!r.ok() || count > r.remaining() / 8) return false;
  std::vector<FixedDatum> v(count);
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
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const VariableDatum& x : v) {
    w.pad(4);
    w.u32(x.id);
    w.u32(static_cast<std::uint32_t>(x.bytes.size() * 8));
    std::string padded = x.bytes;
    padded.resize((padded.size() + 7) / 8 * 8, '\0');
    w.u32(static_cast<std::uint32_t>(padded.size()));
    w.bytes(padded);
  }
  return w.result();
}

bool decodeVariableDatums(const void* d, size_t n, std::vector<VariableDatum>& out) {
  Reader r(d, n);
  std::uint32_t number = r.u32();
  std::uint32_t count = r.u32();
  // Each datum takes at least 12 bytes.
  if (!r.ok() || number != count || count > r.remaining() / 12) return false;
  std::vector<VariableDatum> v(count);
  for (VariableDatum& x : v) {
    r.pad(4);
    x.id = r.u32();
    std::uint32_t bits = r.u32();
    std::uint32_t octets = r.u32();
    std::uint64_t used = (static_cast<std::uint64_t>(bits) + 7) / 8;
    if (!r.ok() || used > octets) return false;
    std::string value;
    if (!takeBytes(r, static_cast<const unsigned char*>(d), octets, value)) return false;
    x.bytes = value.substr(0, static_cast<size_t>(used));
  }
  if (!r.ok()) return false;
  out.swap(v);
  return true;
}

std::string encodeOctets(const std::string& v) {
  Writer w;
  w.u32(static_cast<std::uint32_t>(v.size()));
  w.bytes(v);
  return w.result();
}

bool decodeOctets(const void* d, size_t n, std::string& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  std::string v;
  if (!r.ok() || !takeBytes(r, static_cast<const unsigned char*>(d), count, v)) return false;
  out.swap(v);
  return true;
}

std::string encodeEnvironmentRecords(const std::vector<EnvironmentRecord>& v) {
  Writer w;
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const EnvironmentRecord& x : v) {
    w.u32(x.type);
    w.u32(static_cast<std::uint32_t>(x.data.size()));
    w.bytes(x.data);
    w.pad(4);
  }
  return w.result();
}

bool decodeEnvironmentRecords(const void* d, size_t n, std::vector<EnvironmentRecord>& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  if (!r.ok() || count > r.remaining() / 8) return false;
  std::vector<EnvironmentRecord> v(count);
  for (EnvironmentRecord& x : v) {
    x.type = r.u32();
    std::uint32_t length = r.u32();
    if (!r.ok() || !takeBytes(r, static_cast<const unsigned char*>(d), length, x.data)) return false;
    r.pad(4);
  }
  if (!r.ok()) return false;
  out.swap(v);
  return true;
}

}  // namespace DtRpr
