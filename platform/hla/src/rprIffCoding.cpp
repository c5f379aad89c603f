/*
 * Converts IFF state, runway lists and federate identifiers to and from byte strings, using a
 * Writer to encode and a Reader to decode. IFF data is a count followed by typed, length-prefixed
 * elements: one for the system and one for each mode present. Each encoder and its decoder must
 * agree on field order, width and padding, since nothing in the bytes names the fields. The
 * decoders build their result aside and touch the output only after the reads have succeeded, so a
 * false return leaves the caller's object as it was.
 */
#include <qvhla/rprCoding.h>
#include <qvhla/rprIffCoding.h>

namespace DtRpr {

namespace {

// One element of IFFData: record type, the length of its data, the data,
// padded to 4.
void element(Writer& w, std::uint32_t type, const std::string& body) {
  // The length counts the body without its padding; the decoder skips the padding separately. A
  // 13-byte body is written with length 13 and, as elements start on a multiple of 4, followed by
  // 3 bytes of padding.
  w.u32(type);
  w.u32(static_cast<std::uint32_t>(body.size()));
  w.bytes(body);
  w.pad(4);
}

// Must write the same sequence that readSystem reads. The body gets its own Writer, so positions
// inside it count from the start of the body.
std::string systemBody(const DtIffStateRepository& s) {
  Writer w;
  w.u8(static_cast<unsigned>(s.systemDesignator()));
  w.u8(static_cast<unsigned>(s.systemSpecificData()));
  w.u16(static_cast<unsigned>(s.flags()));
  w.u16(static_cast<unsigned>(s.capableModes()));
  w.u16(static_cast<unsigned>(s.interrogationModes()));
  w.u16(static_cast<unsigned>(s.replyModes()));
  w.u16(static_cast<unsigned>(s.interactiveModes()));
  w.str(s.name());
  return w.result();
}

std::string modeBody(const DtIffModeRecord& m) {
  Writer w;
  w.u16(static_cast<unsigned>(m.modeType()));
  w.u16(static_cast<unsigned>(m.fields().size()));
  // Each field takes 6 bytes, a 16-bit id and a 32-bit value, so a reader can step over ids it
  // does not know.
  for (const DtIffModeRecord::Field& f : m.fields()) {
    w.u16(static_cast<unsigned>(f.id));
    w.u32(static_cast<std::uint32_t>(m.field(f.id)));
  }
  w.u16(static_cast<unsigned>(m.iffData().size()));
  for (const DtIFFDataVariantStruct& d : m.iffData()) {
    w.u8(static_cast<unsigned>(d.recordType()));
    // Only the location record has contents after its type byte.
    if (d.recordType() != DtIFFDataVariantStruct::DtIffDataMode5STransponderLocation) continue;
    const DtMode5STransponderLocationIFFDataStruct& l = d.dtMode5STransponderLocation();
    w.f64(l.latitude());
    w.f64(l.longitude());
    w.u16(static_cast<unsigned>(l.mode5SAltitude().packed()));
    w.u16(static_cast<unsigned>(l.barometricAltitude().packed()));
  }
  return w.result();
}

bool readSystem(Reader& r, DtIffStateRepository& s) {
  int designator = static_cast<int>(r.u8());
  int specific = static_cast<int>(r.u8());
  int flags = static_cast<int>(r.u16());
  int capable = static_cast<int>(r.u16());
  int interrogation = static_cast<int>(r.u16());
  int reply = static_cast<int>(r.u16());
  int interactive = static_cast<int>(r.u16());
  DtString name = r.str();
  // One test covers all the reads above, and no setter runs before it, so a body that is too short
  // changes nothing in s.
  if (!r.ok()) return false;
  s.setSystemDesignator(designator);
  s.setSystemSpecificData(specific);
  s.setFlags(flags);
  s.setModeMasks(capable, interrogation, reply, interactive);
  s.setName(name);
  return true;
}

// A mode record into s; seen gets its mode type.
bool readMode(Reader& r, DtIffStateRepository& s, bool seen[DtNumModeTypes]) {
  unsigned type = r.u16();
  // The type indexes seen and is cast to the enumeration, so it has to be in range first.
  if (!r.ok() || type >= static_cast<unsigned>(DtNumModeTypes)) return false;
  DtModeType mode = static_cast<DtModeType>(type);
  // Starting afresh keeps fields from an earlier state, or from an earlier record of the same mode
  // in this data, from showing through.
  s.addMode(mode);  // a fresh record
  DtIffModeRecord* m = s.modeRecord(mode);
  unsigned fields = r.u16();
  for (unsigned i = 0; i < fields && r.ok(); ++i) {
    int id = static_cast<int>(r.u16());
    int value = static_cast<int>(r.u32());
    // The id and value have been read by now, so a field this mode does not have is dropped and
    // the next one still starts at the right byte.
    if (m->hasField(id)) m->setField(id, value);
  }
  unsigned records = r.u16();
  DtIFFDataVariantStructArray data;
  for (unsigned i = 0; i < records && r.ok(); ++i) {
    unsigned kind = r.u8();
    DtIFFDataVariantStruct v;
    if (kind == DtIFFDataVariantStruct::DtIffDataMode5STransponderLocation) {
      DtMode5STransponderLocationIFFDataStruct l;
      l.setLatitude(r.f64());
      l.setLongitude(r.f64());
      l.setMode5SAltitude(DtTransponderRelativeAltitude11BitVariantStruct::fromPacked(static_cast<int>(r.u16())));
      l.setBarometricAltitude(DtTransponderRelativeAltitude12BitVariantStruct::fromPacked(static_cast<int>(r.u16())));
      v.setDtMode5STransponderLocation(l);
    } else if (kind != DtIFFDataVariantStruct::DtIffDataNone) {
      // The data has no length per record, so after an unfamiliar kind there is no telling where
      // the next one begins.
      return false;
    }
    data.push_back(v);
  }
  if (!r.ok()) return false;
  m->setIffData(data);
  // Marked only once the record is complete; decodeIffData removes the modes left unmarked.
  seen[type] = true;
  return true;
}

}  // namespace

std::string encodeIffData(const DtIffStateRepository& s) {
  Writer w;
  // Starts at 1 for the system record. The count goes out ahead of the elements, so this loop must
  // use the same condition as the one that writes them: three modes present give a count of 4.
  std::uint32_t count = 1;
  for (int m = 0; m < DtNumModeTypes; ++m)
    if (s.modeRecord(m)) ++count;
  w.u32(count);
  element(w, kIffSystemRecord, systemBody(s));
  for (int m = 0; m < DtNumModeTypes; ++m)
    if (const DtIffModeRecord* r = s.modeRecord(m)) element(w, kIffModeRecord, modeBody(*r));
  return w.result();
}

bool decodeIffData(const void* d, size_t n, DtIffStateRepository& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  // A working copy of the current state. Without a system record the earlier system values stay,
  // and on failure the half-filled copy is discarded.
  DtIffStateRepository s(out);
  bool seen[DtNumModeTypes] = {};
  // Each element takes at least 8 bytes: a lying count runs out of bytes.
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    std::uint32_t type = r.u32();
    std::uint32_t length = r.u32();
    if (!r.ok() || length > r.remaining()) return false;
    // A reader confined to this element, so a damaged body cannot run into the next one. Its
    // positions start at 0, as they did in the Writer that made the body. The length test above
    // keeps it inside the buffer.
    Reader body(static_cast<const unsigned char*>(d) + r.position(), length);
    // The outer reader moves on by the stated length, not by what the body's reader consumed, so
    // unknown types are passed over too.
    r.skip(length);
    r.pad(4);
    if (type == kIffSystemRecord) {
      if (!readSystem(body, s)) return false;
    } else if (type == kIffModeRecord) {
      if (!readMode(body, s, seen)) return false;
    }
    // Records of other types are left for readers that know them.
  }
  if (!r.ok()) return false;
  // The data lists every mode in use, so a mode that is absent has been dropped by the sender and
  // is removed here as well.
  for (int m = 0; m < DtNumModeTypes; ++m)
    if (!seen[m]) s.removeMode(static_cast<DtModeType>(m));
  out = s;
  return true;
}

bool operator==(const Runway& a, const Runway& b) {
  // Locations and dimensions are compared exactly, without a tolerance.
  return a.designator == b.designator && a.location == b.location && a.heading == b.heading &&
         a.length == b.length && a.width == b.width && a.surfaceType == b.surfaceType && a.lightsOn == b.lightsOn;
}

std::string encodeRunways(const std::vector<Runway>& v) {
  Writer w;
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const Runway& rw : v) {
    // Each runway starts on a multiple of 8 for its doubles. The first follows the 4-byte count at
    // 8; its numbers end at 48, the light flag at 49, and the padding brings the designator to 52.
    w.pad(8);
    w.f64(rw.location.x());
    w.f64(rw.location.y());
    w.f64(rw.location.z());
    w.f32(rw.heading);
    w.f32(rw.length);
    w.f32(rw.width);
    w.u32(static_cast<std::uint32_t>(rw.surfaceType));
    w.u8(rw.lightsOn ? 1 : 0);
    w.pad(4);
    w.str(rw.designator);
  }
  return w.result();
}

bool decodeRunways(const void* d, size_t n, std::vector<Runway>& out) {
  Reader r(d, n);
  std::uint32_t count = r.u32();
  std::vector<Runway> v;
  // No room is made for the count before its elements are read.
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    Runway rw;
    r.pad(8);
    double x = r.f64(), y = r.f64(), z = r.f64();
    rw.location = DtVector64(x, y, z);
    rw.heading = r.f32();
    rw.length = r.f32();
    rw.width = r.f32();
    rw.surfaceType = static_cast<int>(r.u32());
    unsigned lights = r.u8();
    // The flag must be exactly 0 or 1; any other byte rejects the whole list.
    if (lights > 1) return false;
    rw.lightsOn = lights != 0;
    r.pad(4);
    rw.designator = r.str();
    // A runway cut short is not added, and the check after the loop then refuses the list.
    if (r.ok()) v.push_back(rw);
  }
  if (!r.ok()) return false;
  out = v;
  return true;
}

std::string encodeFederateId(const DtFederateIdentifierStruct& v) {
  Writer w;
  w.u16(static_cast<unsigned>(v.site()));
  w.u16(static_cast<unsigned>(v.application()));
  return w.result();
}

bool decodeFederateId(const void* d, size_t n, DtFederateIdentifierStruct& out) {
  Reader r(d, n);
  int site = static_cast<int>(r.u16());
  int application = static_cast<int>(r.u16());
  // Both halves must be present before either is set, so a short value cannot leave a new site
  // beside an old application.
  if (!r.ok()) return false;
  out.setSite(site);
  out.setApplication(application);
  return true;
}

}  // namespace DtRpr
