/*
 * Turns simulation values into the bytes that RPR attributes and parameters carry, and back.
 * Encoders append fields to a Writer; decoders take them from a Reader in the same order and with
 * the same padding, so a layout change has to be made on both sides. A decoder writes to its
 * output only after the checks have passed, so a refused value leaves the caller's state alone.
 * Part lists take one more step: partRecords flattens them into records for encodeParts, and
 * applyPartRecords puts decoded records back.
 */
#include <cstring>
#include <qvhla/rprCoding.h>

namespace DtRpr {

void Writer::f32(float v) {
  // Copying the bits with memcpy avoids the undefined behaviour of a pointer cast and lets the
  // float share the integer's byte order.
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  u32(u);
}

void Writer::f64(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  u64(u);
}

void Writer::str(const DtString& s) {
  // The length goes in front and no closing zero byte is written, unlike in objectId.
  u32(static_cast<std::uint32_t>(s.length()));
  bytes_.append(s.c_str(), static_cast<size_t>(s.length()));
}

void Writer::objectId(const DtString& s) {
  // The text stops at its first zero byte, as the receiver will read it.
  bytes_.append(s.c_str(), std::strlen(s.c_str()));
  u8(0);
}

unsigned Reader::u8() { return need(1) ? p_[pos_++] : 0u; }

// High byte first: the bytes 1 and 2 give 1 * 256 + 2 = 258. With fewer than two bytes left the
// result is 0 and nothing is consumed here.
unsigned Reader::u16() {
  if (!need(2)) return 0;
  unsigned v = (unsigned(p_[pos_]) << 8) | p_[pos_ + 1];
  pos_ += 2;
  return v;
}

std::uint32_t Reader::u32() {
  if (!need(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | p_[pos_ + i];
  pos_ += 4;
  return v;
}

std::uint64_t Reader::u64() {
  // Asks for all eight bytes at once, so a short value is not half consumed by the first u32().
  if (!need(8)) return 0;
  // The high half needs a statement of its own: two u32() calls in one expression could run in
  // either order.
  std::uint64_t hi = u32();
  return (hi << 32) | u32();
}

float Reader::f32() {
  std::uint32_t u = u32();
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

double Reader::f64() {
  std::uint64_t u = u64();
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

void Reader::pad(size_t align) {
  // Alignment counts from position zero of the value, not from a memory address. At position 33
  // with align 4, 33 % 4 is 1 and three bytes are skipped; at 32 the outer % turns 4 into 0.
  size_t extra = (align - pos_ % align) % align;
  skip(extra);
}

DtString Reader::str() {
  std::uint32_t len = u32();
  // The length comes from the data, so it is checked against the bytes left before anything is
  // copied.
  if (!need(len)) return DtString();
  // Going through c_str() cuts the text at an embedded zero byte, while the position still moves
  // past the full length.
  DtString s(std::string(reinterpret_cast<const char*>(p_ + pos_), len).c_str());
  pos_ += len;
  return s;
}

// The closing zero byte is required: without one, or with no bytes left, the reader is marked as
// failed. A zero byte straight away is a valid empty identifier.
DtString Reader::objectId() {
  if (!ok_ || pos_ == n_) {
    ok_ = false;
    return DtString();
  }
  const void* end = std::memchr(p_ + pos_, 0, n_ - pos_);
  if (!end) {
    ok_ = false;
    return DtString();
  }
  size_t len = static_cast<size_t>(static_cast<const unsigned char*>(end) - (p_ + pos_));
  DtString s(std::string(reinterpret_cast<const char*>(p_ + pos_), len).c_str());
  // The extra one steps over the zero byte.
  pos_ += len + 1;
  return s;
}

// Compares only what counts for the kind of part: store type and detached flag for an attached
// one, the value for an articulated one. Fields the kind does not use in that last choice cannot
// make two records differ.
bool operator==(const PartRecord& a, const PartRecord& b) {
  return a.attached == b.attached && a.change == b.change && a.attachedTo == b.attachedTo &&
         a.parameterType == b.parameterType && (a.attached ? (a.storeType == b.storeType && a.detached == b.detached)
                                                           : a.value == b.value);
}

namespace {
void putType(Writer& w, const DtEntityType& v) {
  // Eight bytes in all: two for the country and one for each of the other six fields.
  w.u8(v.kind()); w.u8(v.domain()); w.u16(v.country());
  w.u8(v.category()); w.u8(v.subcategory()); w.u8(v.specific()); w.u8(v.extra());
}
DtEntityType getType(Reader& r) {
  // Reading into variables fixes the order. As constructor arguments the reads could run in any
  // order and mix up the fields.
  int kind = r.u8(), domain = r.u8(), country = r.u16();
  int cat = r.u8(), sub = r.u8(), spec = r.u8(), extra = r.u8();
  return DtEntityType(kind, domain, country, cat, sub, spec, extra);
}
void putV64(Writer& w, const DtVector64& v) { w.f64(v.x()); w.f64(v.y()); w.f64(v.z()); }
DtVector64 getV64(Reader& r) {
  double x = r.f64(), y = r.f64(), z = r.f64();
  return DtVector64(x, y, z);
}
void putV32(Writer& w, const DtVector32& v) { w.f32(v.x()); w.f32(v.y()); w.f32(v.z()); }
DtVector32 getV32(Reader& r) {
  float x = r.f32(), y = r.f32(), z = r.f32();
  return DtVector32(x, y, z);
}
// Which optional kinematics an algorithm carries: velocity, acceleration,
// angular velocity.
void kinematicsOf(int algorithm, bool& vel, bool& acc, bool& ang) {
  // Encoder and decoder both ask here, which keeps their layouts alike. Algorithm 1 has none of
  // the three, 2 has velocity only, 5 adds acceleration, and 4 and 8 have all three.
  int a = algorithm;
  vel = a >= 2 && a <= 9;
  acc = a == 4 || a == 5 || a == 8 || a == 9;
  ang = a == 3 || a == 4 || a == 7 || a == 8;
}
// The algorithms SpatialVariantStruct has an alternative for.
bool hasSpatialAlternative(int algorithm) { return algorithm >= 1 && algorithm <= 9; }
const std::uint32_t kArticulatedPart = 0, kAttachedPart = 1;
}  // namespace

std::string encodeEntityType(const DtEntityType& v) {
  Writer w;
  putType(w, v);
  return w.result();
}

// Needs eight bytes and ignores any that follow, unlike the decoders that also test remaining().
bool decodeEntityType(const void* d, size_t n, DtEntityType& out) {
  Reader r(d, n);
  DtEntityType t = getType(r);
  if (!r.ok()) return false;
  out = t;
  return true;
}

std::string encodeEntityId(const DtEntityIdentifier& v) {
  Writer w;
  w.u16(static_cast<unsigned>(v.site())); w.u16(static_cast<unsigned>(v.host())); w.u16(v.entityNum());
  return w.result();
}

bool decodeEntityId(const void* d, size_t n, DtEntityIdentifier& out) {
  Reader r(d, n);
  int site = r.u16(), host = r.u16(), num = r.u16();
  if (!r.ok()) return false;
  out = DtEntityIdentifier(site, host, num);
  return true;
}

std::string encodeSpatial(const Spatial& v) {
  Writer w;
  w.u8(static_cast<unsigned>(v.algorithm));
  // For any other algorithm the discriminant stands alone, and decodeSpatial refuses such a value
  // if more bytes follow.
  if (!hasSpatialAlternative(v.algorithm)) return w.result();
  w.pad(8);
  putV64(w, v.location);
  w.u8(v.frozen ? 1 : 0);
  w.pad(4);
  w.f32(static_cast<float>(v.orientation.psi()));
  w.f32(static_cast<float>(v.orientation.theta()));
  w.f32(static_cast<float>(v.orientation.phi()));
  bool vel, acc, ang;
  kinematicsOf(v.algorithm, vel, acc, ang);
  if (vel) putV32(w, v.velocity);
  if (acc) putV32(w, v.acceleration);
  if (ang) putV32(w, v.angularVelocity);
  return w.result();
}

bool decodeSpatial(const void* d, size_t n, Spatial& out) {
  Reader r(d, n);
  Spatial s;
  s.algorithm = static_cast<int>(r.u8());
  if (!hasSpatialAlternative(s.algorithm)) {
    // Nothing follows the discriminant; the rest of the state stays.
    if (!r.ok() || r.remaining()) return false;
    out.algorithm = s.algorithm;
    return true;
  }
  // The location fills bytes 8 to 31, the frozen flag is byte 32, and padding puts the orientation
  // at 36 to 47. Algorithm 1 therefore ends at 48 bytes, and algorithm 4 with three more vectors
  // of 12 bytes at 84.
  r.pad(8);
  s.location = getV64(r);
  s.frozen = r.u8() != 0;
  r.pad(4);
  float psi = r.f32(), theta = r.f32(), phi = r.f32();
  s.orientation = DtTaitBryan(psi, theta, phi);
  bool vel, acc, ang;
  kinematicsOf(s.algorithm, vel, acc, ang);
  if (vel) s.velocity = getV32(r);
  if (acc) s.acceleration = getV32(r);
  if (ang) s.angularVelocity = getV32(r);
  // The algorithm fixes the length, so left-over bytes mean that the value does not have the
  // layout it claims.
  if (!r.ok() || r.remaining()) return false;
  out = s;
  return true;
}

std::string encodeMarking(const Marking& v) {
  Writer w;
  w.u8(static_cast<unsigned>(v.charSet));
  // Always fills eleven bytes: longer text is cut and shorter text is padded with zeros. The cast
  // to unsigned char keeps characters above 127 from turning into large numbers by sign extension.
  for (size_t i = 0; i < 11; ++i) w.u8(static_cast<int>(i) < v.text.length() ? static_cast<unsigned char>(v.text.c_str()[i]) : 0u);
  return w.result();
}

bool decodeMarking(const void* d, size_t n, Marking& out) {
  Reader r(d, n);
  Marking m;
  m.charSet = static_cast<int>(r.u8());
  // One byte more than is read, so that a marking of eleven characters still ends in a zero.
  char text[12] = {0};
  for (int i = 0; i < 11; ++i) text[i] = static_cast<char>(r.u8());
  if (!r.ok()) return false;
  m.text = DtString(text);
  out = m;
  return true;
}

std::string encodeEventId(const EventIdentifier& v) {
  Writer w;
  w.u16(static_cast<unsigned>(v.count));
  w.objectId(v.issuer);
  return w.result();
}

bool decodeEventId(const void* d, size_t n, EventIdentifier& out) {
  Reader r(d, n);
  EventIdentifier e;
  e.count = static_cast<int>(r.u16());
  e.issuer = r.objectId();
  // The issuer's zero byte must be the last byte of the value.
  if (!r.ok() || r.remaining()) return false;
  out = e;
  return true;
}

std::string encodeString(const DtString& v) {
  Writer w;
  w.str(v);
  return w.result();
}

bool decodeString(const void* d, size_t n, DtString& out) {
  Reader r(d, n);
  DtString s = r.str();
  if (!r.ok()) return false;
  out = s;
  return true;
}

std::string encodeObjectId(const DtString& v) {
  Writer w;
  w.objectId(v);
  return w.result();
}

bool decodeObjectId(const void* d, size_t n, DtString& out) {
  Reader r(d, n);
  DtString s = r.objectId();
  if (!r.ok() || r.remaining()) return false;
  out = s;
  return true;
}

std::string encodeBoolean(bool v) { return std::string(1, v ? '\1' : '\0'); }

// Accepts exactly one byte holding 0 or 1. Any other value, such as 2, is refused rather than
// taken as true.
bool decodeBoolean(const void* d, size_t n, bool& out) {
  if (!d || n != 1) return false;
  unsigned char b = *static_cast<const unsigned char*>(d);
  if (b > 1) return false;
  out = b == 1;
  return true;
}

std::string encodeWorldLocation(const DtVector64& v) {
  Writer w;
  putV64(w, v);
  return w.result();
}

bool decodeWorldLocation(const void* d, size_t n, DtVector64& out) {
  Reader r(d, n);
  DtVector64 v = getV64(r);
  if (!r.ok()) return false;
  out = v;
  return true;
}

std::string encodeVector32(const DtVector32& v) {
  Writer w;
  putV32(w, v);
  return w.result();
}

bool decodeVector32(const void* d, size_t n, DtVector32& out) {
  Reader r(d, n);
  DtVector32 v = getV32(r);
  if (!r.ok()) return false;
  out = v;
  return true;
}

// Both kinds of record take 20 bytes: four for the first byte, its padding and attachedTo, four
// for the kind, and twelve for the rest. The next record thus starts on a multiple of four without
// padding in between.
std::string encodeParts(const std::vector<PartRecord>& v) {
  Writer w;
  for (const PartRecord& p : v) {
    // The first byte depends on the kind: a detached flag of 0 or 1 for an attached part, the
    // change indicator for an articulated one.
    w.u8(static_cast<unsigned>(p.attached ? (p.detached ? 1 : 0) : p.change));
    w.pad(2);
    w.u16(static_cast<unsigned>(p.attachedTo));
    if (p.attached) {
      w.u32(kAttachedPart);
      w.u32(p.parameterType);
      putType(w, p.storeType);
    } else {
      w.u32(kArticulatedPart);
      // Class and metric share one number in the record and are split here: 4107 gives class 4096
      // and metric 11.
      w.u32(p.parameterType - p.parameterType % 32u);
      w.u32(p.parameterType % 32u);
      w.f32(p.value);
    }
  }
  return w.result();
}

bool decodeParts(const void* d, size_t n, std::vector<PartRecord>& out) {
  // A lengthless array: the value holds whole elements and nothing else.
  Reader r(d, n);
  std::vector<PartRecord> recs;
  while (r.ok() && r.remaining()) {
    PartRecord p;
    unsigned change = r.u8();
    r.pad(2);
    p.attachedTo = static_cast<int>(r.u16());
    std::uint32_t kind = r.u32();
    if (kind == kArticulatedPart) {
      std::uint32_t cls = r.u32(), metric = r.u32();
      // Our parts keep class and metric in one number, DIS style.
      if (cls % 32u || metric >= 32u) return false;
      p.change = static_cast<int>(change);
      // The check above keeps this sum reversible. A metric of 40 would spill into the class and
      // come out as another part with metric 8.
      p.parameterType = cls + metric;
      p.value = r.f32();
    } else if (kind == kAttachedPart) {
      p.attached = true;
      p.detached = change != 0;
      p.parameterType = r.u32();
      p.storeType = getType(r);
    } else {
      // A parameter type without an alternative: nothing follows it, and
      // there is nothing of it to keep.
      r.pad(4);
      continue;
    }
    // Either kind ends on a multiple of four already, so this skips nothing after a 20-byte
    // element.
    r.pad(4);
    recs.push_back(p);
  }
  if (!r.ok()) return false;
  // Replaces the caller's whole list, and only once every element has been read.
  out.swap(recs);
  return true;
}

// The width is in bytes, and any width other than 1, 2 or 4 is written as eight. At width 4 the
// upper 32 bits are dropped.
std::string encodeUnsigned(std::uint64_t v, int width) {
  Writer w;
  switch (width) {
    case 1: w.u8(static_cast<unsigned>(v)); break;
    case 2: w.u16(static_cast<unsigned>(v)); break;
    case 4: w.u32(static_cast<std::uint32_t>(v)); break;
    default: w.u64(v); break;
  }
  return w.result();
}

// The width has to be the one used for encoding. Bytes beyond it are ignored: at width 2 the bytes
// 1, 2, 3 give 258.
bool decodeUnsigned(const void* d, size_t n, int width, std::uint64_t& out) {
  Reader r(d, n);
  std::uint64_t v = 0;
  switch (width) {
    case 1: v = r.u8(); break;
    case 2: v = r.u16(); break;
    case 4: v = r.u32(); break;
    default: v = r.u64(); break;
  }
  if (!r.ok()) return false;
  out = v;
  return true;
}

std::string encodeFloat32(float v) {
  Writer w;
  w.f32(v);
  return w.result();
}

bool decodeFloat32(const void* d, size_t n, float& out) {
  Reader r(d, n);
  float v = r.f32();
  if (!r.ok()) return false;
  out = v;
  return true;
}

// Gives one record for each metric of an articulated part, then one for each attached part. A part
// of type 4096 with metrics 5 and 11 becomes the records 4101 and 4107. Types must be multiples of
// 32 and metrics below 32, or the sum cannot be taken apart again.
std::vector<PartRecord> partRecords(const DtArticulatedPartList& art, const DtAttachedPartList& att) {
  std::vector<PartRecord> recs;
  for (int i = 0; i < art.count(); ++i) {
    const DtArticulatedPart* p = art.part(i);
    for (int metric : p->metrics()) {
      PartRecord r;
      r.change = p->changeIndicator();
      r.attachedTo = p->parentType();
      r.parameterType = static_cast<std::uint32_t>(p->type() + metric);
      r.value = p->parameter(metric);
      recs.push_back(r);
    }
  }
  for (int i = 0; i < att.count(); ++i) {
    const DtAttachedPart* p = att.part(i);
    PartRecord r;
    r.attached = true;
    r.attachedTo = p->attachedTo();
    r.parameterType = static_cast<std::uint32_t>(p->station());
    r.storeType = p->type();
    r.detached = p->detached();
    recs.push_back(r);
  }
  return recs;
}

// Merges the records into the lists: a part or station that no record mentions keeps its state and
// is not removed.
void applyPartRecords(const std::vector<PartRecord>& recs, double time, DtArticulatedPartList& art,
                      DtAttachedPartList& att) {
  for (const PartRecord& r : recs) {
    if (r.attached) {
      DtAttachedPart* p = att.partAtStation(static_cast<int>(r.parameterType));
      p->setType(r.storeType);
      p->setAttachedTo(r.attachedTo);
      p->setDetached(r.detached);
    } else {
      // Takes the sum of partRecords apart: 4107 % 32 is metric 11, which leaves type 4096.
      int metric = static_cast<int>(r.parameterType % 32u);
      int type = static_cast<int>(r.parameterType - static_cast<std::uint32_t>(metric));
      DtArticulatedPart* p = art.partByType(type);
      p->setParameterAt(metric, r.value, time);
      // The indicator belongs to the part, not to the metric, so with several records for one part
      // the last one stays.
      p->setChangeIndicator(r.change);
    }
  }
}

}  // namespace DtRpr
