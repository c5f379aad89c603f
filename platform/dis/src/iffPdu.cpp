/*
 * Builds, reads, edits and prints IFF PDUs, and routes received ones to callbacks by interaction
 * type. setState writes a repository as a fixed part, layers 3 and 4 where their modes are
 * present, and layer 5; getState reads them back. Both use one table of bit positions, so a field
 * is written and read alike. Layer 5 also carries full 32-bit values, applied last because the
 * standard places may be too narrow. Layers and records are located anew from the bytes, so
 * offsets go stale once bytes are inserted or deleted.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <qv/dump.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/iffPdu.h>

namespace {
// Where the IFF data records of layers 3, 4 and 5 start, from the layer's
// first byte (the record count sits in the two bytes before).
int recordsStart(int layer) {
  // Each start adds the 4-byte layer header, 4 bytes of reporting simulation, the basic data, 2
  // bytes of padding and the 2-byte count: layer 3 gives 4+4+16+2+2 = 28, layer 4 gives 4+4+24+2+2
  // = 36, and layer 5, without basic data, 4+4+2+2 = 12. Keep it in step with transponderLayer and
  // systemLayer. A result of -1 marks a layer without records.
  switch (layer) {
    case 3: return 28;
    case 4: return 36;
    case 5: return 12;
    default: return -1;
  }
}
const int kBasicData = 8;  // basic data of layers 3 and 4, from the layer's first byte
const int kMode5BasicLength = 16;
const int kModeSBasicLength = 24;
// The last field, a 6-byte event id at offset 26, ends the record: 26 + 6 = 32.
const int kInteractiveLength = 32;
// Type 4, length 2, padding 2, two 8-byte doubles and two 2-byte altitudes: 4+2+2+16+4 = 28, as
// putLocation writes them.
const int kLocationLength = 28;
// Locations beyond this number are dropped when writing and ignored when reading.
const int kMaxIffData = 255;

// Big-endian bytes under construction.
class Bytes {
public:
  std::vector<unsigned char> b;
  // Keeps the low 8 bits, which put16 relies on: 0x12345 goes out as 0x23, 0x45.
  void put8(unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
  void put16(unsigned v) {
    put8(v >> 8);
    put8(v);
  }
  void put32(unsigned v) {
    put16(v >> 16);
    put16(v & 0xffff);
  }
  void putF64(double v) {
    // DtNetFloat64 holds the value in network byte order, so its bytes can be copied as they lie.
    DtNetFloat64 n(v);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&n);
    b.insert(b.end(), p, p + 8);
  }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
  void padTo(size_t multiple) {
    while (b.size() % multiple) b.push_back(0);
  }
  // Overwrites two bytes already put, for counts and lengths known only after what follows them is
  // written. Both at and at + 1 must be below the size.
  void set16(size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
  }
};

// Big-endian, for up to 4 bytes: 0x12, 0x34 give 0x1234.
unsigned readWord(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}
void writeWord(unsigned char* p, int bytes, unsigned v) {
  // Fills from the last byte backwards, so high bits of v that do not fit are dropped.
  for (int i = bytes - 1; i >= 0; --i) {
    p[i] = static_cast<unsigned char>(v);
    v >>= 8;
  }
}
// Shifting a 32-bit value by 32 is undefined in C++, so full-width fields get their mask directly.
// Width 12 gives 0xfff.
unsigned maskOf(int width) { return width >= 32 ? 0xffffffffu : ((1u << width) - 1u); }

// A mode field that has a place of the standard's: layer 1 (offset from the
// PDU's first byte) or the basic data of layer 3 or 4 (offset from the basic
// data's first byte), in a big-endian word of `bytes` bytes.
struct StandardField {
  int mode;
  int field;
  int layer;
  int offset;
  int bytes;
  int shift;
  int width;
};

// Built once, on first use, and shared by encodeFields and decodeFields. Rows that use the same
// word must not overlap in bits, since each row is merged into what earlier rows wrote.
const std::vector<StandardField>& standardFields() {
  static const std::vector<StandardField> table = [] {
    std::vector<StandardField> t;
    // Fields 0, 1 and 2 of a mode take bits 13, 14 and 15 of its first word, which leaves bits 0
    // to 12 for its other fields.
    auto switches = [&t](int mode, int layer, int offset) {
      t.push_back({mode, 0, layer, offset, 2, 13, 1});
      t.push_back({mode, 1, layer, offset, 2, 14, 1});
      t.push_back({mode, 2, layer, offset, 2, 15, 1});
    };
    // Layer 1 parameters 1 to 6.
    switches(DtMode1, 1, 48);
    t.push_back({DtMode1, DtIffMode1Record::codeField, 1, 48, 2, 0, 6});
    switches(DtMode2, 1, 50);
    t.push_back({DtMode2, DtIffMode2Record::codeField, 1, 50, 2, 0, 12});
    switches(DtMode3A, 1, 52);
    t.push_back({DtMode3A, DtIffMode3ARecord::codeField, 1, 52, 2, 0, 12});
    switches(DtMode4, 1, 54);
    t.push_back({DtMode4, DtIffMode4Record::codeField, 1, 54, 2, 0, 12});
    // Not in the mode's own word but in byte 45, the one setOperational writes as alternate
    // parameter 4.
    t.push_back({DtMode4, DtIffMode4Record::alternateStatusField, 1, 45, 1, 0, 8});
    switches(DtModeC, 1, 56);
    t.push_back({DtModeC, DtIffModeCRecord::altitudeIsNegativeField, 1, 56, 2, 0, 1});
    // Field 4 lies above the sign in bit 0: the value 350 with the sign set gives 350 * 2 + 1 =
    // 701 in the low 12 bits.
    t.push_back({DtModeC, 4, 1, 56, 2, 1, 11});
    switches(DtModeTcasAcas, 1, 58);
    t.push_back({DtModeTcasAcas, DtIffTcasAcasRecord::basicAdvancedField, 1, 58, 2, 0, 1});
    t.push_back({DtModeTcasAcas, DtIffTcasAcasRecord::tcasAcasField, 1, 58, 2, 1, 1});
    t.push_back({DtModeTcasAcas, DtIffTcasAcasRecord::softwareVersionField, 1, 58, 2, 2, 3});
    t.push_back({DtModeTcasAcas, DtIffTcasAcasRecord::tcasAcasTypeField, 1, 58, 2, 9, 3});
    t.push_back({DtModeTcasAcas, DtIffTcasAcasRecord::tcasIorIIField, 1, 58, 2, 12, 1});
    // Layer 3: Mode 5 transponder basic data.
    switches(DtMode5, 3, 0);
    // The rows from here to bit 12 fill the word without a gap: 4 + 1 + 2 bits and six single ones
    // make 13, just below the three switches.
    t.push_back({DtMode5, DtIffMode5Record::replyField, 3, 0, 2, 0, 4});
    t.push_back({DtMode5, DtIffMode5Record::lineTestField, 3, 0, 2, 4, 1});
    t.push_back({DtMode5, DtIffMode5Record::antennaSelectionField, 3, 0, 2, 5, 2});
    t.push_back({DtMode5, DtIffMode5Record::cryptoControlField, 3, 0, 2, 7, 1});
    t.push_back({DtMode5, DtIffMode5Record::latLonAltSourceField, 3, 0, 2, 8, 1});
    t.push_back({DtMode5, DtIffMode5Record::locationPresentField, 3, 0, 2, 9, 1});
    t.push_back({DtMode5, DtIffMode5Record::locationErrorPresentField, 3, 0, 2, 10, 1});
    t.push_back({DtMode5, DtIffMode5Record::platformTypeField, 3, 0, 2, 11, 1});
    t.push_back({DtMode5, DtIffMode5Record::mode5LevelField, 3, 0, 2, 12, 1});
    t.push_back({DtMode5, DtIffMode5Record::pinField, 3, 2, 2, 0, 16});
    t.push_back({DtMode5, 5, 3, 4, 4, 0, 32});  // message formats
    t.push_back({DtMode5, DtIffMode5Record::enhancedMode1Field, 3, 8, 2, 0, 16});
    t.push_back({DtMode5, DtIffMode5Record::nationalOriginField, 3, 10, 2, 0, 16});
    // Three fields share this byte, in bit 0, bit 1 and bits 2 to 4. Bits 5 to 7 go out as zero.
    t.push_back({DtMode5, DtIffMode5Record::squitterOnField, 3, 12, 1, 0, 1});
    t.push_back({DtMode5, DtIffMode5Record::level2SquitterStatusField, 3, 12, 1, 1, 1});
    t.push_back({DtMode5, DtIffMode5Record::iffMissionField, 3, 12, 1, 2, 3});
    t.push_back({DtMode5, DtIffMode5Record::navigationSourceField, 3, 13, 1, 0, 8});
    t.push_back({DtMode5, DtIffMode5Record::figureOfMeritField, 3, 14, 1, 0, 8});
    // Layer 4: Mode S transponder basic data.
    switches(DtModeS, 4, 0);
    t.push_back({DtModeS, DtIffModeSRecord::squitterStatusField, 4, 0, 2, 0, 1});
    t.push_back({DtModeS, DtIffModeSRecord::squitterTypeField, 4, 0, 2, 1, 3});
    t.push_back({DtModeS, DtIffModeSRecord::squitterRecordSourceField, 4, 0, 2, 4, 1});
    t.push_back({DtModeS, DtIffModeSRecord::airbornePositionReportField, 4, 0, 2, 5, 1});
    t.push_back({DtModeS, DtIffModeSRecord::airborneVelocityReportField, 4, 0, 2, 6, 1});
    t.push_back({DtModeS, DtIffModeSRecord::surfacePositionReportField, 4, 0, 2, 7, 1});
    t.push_back({DtModeS, DtIffModeSRecord::identificationReportField, 4, 0, 2, 8, 1});
    t.push_back({DtModeS, DtIffModeSRecord::eventDrivenReportField, 4, 0, 2, 9, 1});
    t.push_back({DtModeS, 3, 4, 2, 1, 0, 8});  // levels present
    t.push_back({DtModeS, DtIffModeSRecord::aircraftPresentDomainField, 4, 3, 1, 0, 8});
    // Eight bytes do not fit one 32-bit field, so they are split over two, each read and written
    // as a big-endian word.
    t.push_back({DtModeS, 9, 4, 4, 4, 0, 32});  // aircraft identification, bytes 1-4
    t.push_back({DtModeS, 10, 4, 8, 4, 0, 32});  // and 5-8
    // Only 24 bits of a 4-byte word, so the first byte goes out as zero and the address fills the
    // last three.
    t.push_back({DtModeS, DtIffModeSRecord::aircraftAddressField, 4, 12, 4, 0, 24});
    t.push_back({DtModeS, DtIffModeSRecord::aircraftIdentificationTypeField, 4, 16, 1, 0, 8});
    t.push_back({DtModeS, DtIffModeSRecord::dapSourceField, 4, 17, 1, 0, 8});
    t.push_back({DtModeS, 16, 4, 18, 2, 0, 16});  // altitude
    t.push_back({DtModeS, DtIffModeSRecord::capabilityReportField, 4, 20, 1, 0, 8});
    return t;
  }();
  return table;
}

// Layer 1 parameters 1 to 6 and the modes they report.
const int kParameterModes[6] = {DtMode1, DtMode2, DtMode3A, DtMode4, DtModeC, DtModeTcasAcas};

// Merges one layer's values into base, which must already hold the bytes to keep: each word is
// read, the field's own bits are replaced and the word is written back. Modes absent from the
// repository leave their bits alone.
void encodeFields(const DtIffStateRepository& s, int layer, unsigned char* base) {
  for (const StandardField& f : standardFields()) {
    if (f.layer != layer) continue;
    const DtIffModeRecord* r = s.modeRecord(f.mode);
    if (!r) continue;
    unsigned char* p = base + f.offset;
    unsigned w = readWord(p, f.bytes);
    unsigned m = maskOf(f.width);
    // The value is cut to the field's width before the shift, so it cannot spill into a neighbour:
    // 0x1234 in a 12-bit field is stored as 0x234.
    w = (w & ~(m << f.shift)) | ((static_cast<unsigned>(r->field(f.field)) & m) << f.shift);
    writeWord(p, f.bytes, w);
  }
}

// The mirror of encodeFields. A mode needs its record before this runs, as fields of absent modes
// are skipped.
void decodeFields(DtIffStateRepository& s, int layer, const unsigned char* base) {
  for (const StandardField& f : standardFields()) {
    if (f.layer != layer) continue;
    DtIffModeRecord* r = s.modeRecord(f.mode);
    if (!r) continue;
    unsigned w = readWord(base + f.offset, f.bytes);
    // The bits come back as an unsigned number: -1 put into a 16-bit field reads as 65535 here,
    // until a mode record in layer 5 restores it.
    r->setField(f.field, static_cast<int>((w >> f.shift) & maskOf(f.width)));
  }
}

// getState and printRecord read these values back at offsets 8, 16, 24 and 26 of the record, so
// the order and sizes here are fixed.
void putLocation(Bytes& out, const DtMode5STransponderLocationIFFDataStruct& l) {
  out.put32(DtIffAtcNavaidsPdu::locationRecordType);
  out.put16(kLocationLength);
  out.put16(0);
  out.putF64(l.latitude());
  out.putF64(l.longitude());
  out.put16(static_cast<unsigned>(l.mode5SAltitude().packed()));
  out.put16(static_cast<unsigned>(l.barometricAltitude().packed()));
}

// Layer 3 or 4: reporting simulation, basic data, record count, locations.
std::vector<unsigned char> transponderLayer(const DtIffStateRepository& s, int layer, int basicLength) {
  // Precondition: the mode is present. setState checks that before each call; r is not tested
  // here.
  const DtIffModeRecord* r = s.modeRecord(layer == 3 ? DtMode5 : DtModeS);
  Bytes out;
  out.put16(static_cast<unsigned>(s.entityId().site()));
  out.put16(static_cast<unsigned>(s.entityId().host()));
  size_t basic = out.b.size();
  out.zeros(static_cast<size_t>(basicLength));
  // The pointer is taken after the zeros are appended, because growing the vector may move its
  // storage.
  encodeFields(s, layer, out.b.data() + basic);
  out.put16(0);
  int n = 0;
  size_t count = out.b.size();
  // Holds the place of the record count, which is known only after the loop and put in by set16.
  out.put16(0);
  for (const DtIFFDataVariantStruct& d : r->iffData()) {
    // Other kinds of IFF data are passed over and do not count towards the limit.
    if (d.recordType() != DtIFFDataVariantStruct::DtIffDataMode5STransponderLocation || n >= kMaxIffData) continue;
    putLocation(out, d.dtMode5STransponderLocation());
    ++n;
  }
  out.set16(count, static_cast<unsigned>(n));
  return out.b;
}

// Layer 5 of a state report: the system record and one mode record per mode.
std::vector<unsigned char> systemLayer(const DtIffStateRepository& s) {
  Bytes out;
  out.put16(static_cast<unsigned>(s.entityId().site()));
  out.put16(static_cast<unsigned>(s.entityId().host()));
  out.put16(0);
  size_t count = out.b.size();
  out.put16(0);
  int n = 0;

  size_t start = out.b.size();
  out.put32(DtIffAtcNavaidsPdu::systemRecordType);
  out.put16(0);
  int present = 0;
  // Bit m stands for mode m. The word sent has 16 bits, so a mode number above 15 would be lost.
  for (int m = 0; m < DtNumModeTypes; ++m)
    if (s.modeRecord(m)) present |= 1 << m;
  out.put16(static_cast<unsigned>(present));
  out.put16(static_cast<unsigned>(s.capableModes()));
  out.put16(static_cast<unsigned>(s.interrogationModes()));
  out.put16(static_cast<unsigned>(s.replyModes()));
  out.put16(static_cast<unsigned>(s.interactiveModes()));
  out.put16(static_cast<unsigned>(s.flags()));
  const std::string& name = s.name().str();
  // The length goes out in one byte, so a longer name is cut at 255 bytes.
  size_t nameLength = std::min<size_t>(name.size(), 255);
  out.put8(static_cast<unsigned>(nameLength));
  out.b.insert(out.b.end(), name.begin(), name.begin() + static_cast<long>(nameLength));
  out.padTo(4);
  // Set after the padding, so that the length covers it and a reader stepping by length lands on
  // the next record: a 6-byte name gives 18 + 1 + 6 = 25 bytes, padded to 28.
  out.set16(start + 4, static_cast<unsigned>(out.b.size() - start));
  ++n;

  for (int m = 0; m < DtNumModeTypes; ++m) {
    const DtIffModeRecord* r = s.modeRecord(m);
    if (!r) continue;
    start = out.b.size();
    out.put32(DtIffAtcNavaidsPdu::modeRecordType);
    out.put16(0);
    out.put8(static_cast<unsigned>(m));
    out.put8(static_cast<unsigned>(r->fields().size()));
    // Six bytes a field: a 2-byte id and the whole 32-bit value, written even for fields that also
    // have a place in layer 1, 3 or 4.
    for (const DtIffModeRecord::Field& f : r->fields()) {
      out.put16(static_cast<unsigned>(f.id));
      out.put32(static_cast<unsigned>(r->field(f.id)));
    }
    // Three fields give 8 + 18 = 26 bytes, padded to 28. The field count written above keeps a
    // reader from taking padding for a field.
    out.padTo(4);
    out.set16(start + 4, static_cast<unsigned>(out.b.size() - start));
    ++n;
  }
  out.set16(count, static_cast<unsigned>(n));
  return out.b;
}

std::string eventText(const DtEventId& e) {
  return std::to_string(e.site()) + ":" + std::to_string(e.application()) + ":" + std::to_string(e.eventNum());
}

const char* interactionName(int type) {
  switch (type) {
    case DtIffAtcNavaidsPdu::DtIffNoInteraction: return "No Statement";
    case DtIffAtcNavaidsPdu::DtIffInterrogation: return "Interrogation";
    case DtIffAtcNavaidsPdu::DtIffReply: return "Reply";
    case DtIffAtcNavaidsPdu::DtIffSquitter: return "Squitter";
    default: return "Unknown";
  }
}

// The number of digits is a minimum, filled with zeros: hex(10, 4) gives 0x000a. Eight digits, the
// prefix and the terminator need 11 of the 16 bytes.
std::string hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*x", digits, v);
  return buf;
}
}  // namespace

// Starts with the fixed part alone. In byte 46 bit n stands for layer n, and the methods that add
// or remove layers keep it in step: 1 << 5 is the 0x20 of layer 5.
DtIffAtcNavaidsPdu::DtIffAtcNavaidsPdu(DtBufferPlaceHolder* holder) {
  initPdu(fixedLength, holder);
  setByteAt(46, 0x02);  // layer 1 present
}

DtIffAtcNavaidsPdu::DtIffAtcNavaidsPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                       DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtIffAtcNavaidsPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                  DtPduFactory* factory) {
  DtIffAtcNavaidsPdu* pdu = new DtIffAtcNavaidsPdu(header, holder, factory);
  // Length and kind are tested on the finished PDU, so a rejected one is deleted again and the
  // caller gets null. One that passes holds the whole fixed part, which getState copies in one
  // piece.
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

DtEventId DtIffAtcNavaidsPdu::eventId() const {
  return DtEventId(netField<DtNetU16>(18), netField<DtNetU16>(20), netField<DtNetU16>(22));
}

void DtIffAtcNavaidsPdu::setEventId(const DtEventId& v) {
  setNetField<DtNetU16>(18, static_cast<unsigned short>(v.site()));
  setNetField<DtNetU16>(20, static_cast<unsigned short>(v.application()));
  setNetField<DtNetU16>(22, static_cast<unsigned short>(v.eventNum()));
}

DtIffAtcNavaidsSystemID DtIffAtcNavaidsPdu::systemId() const {
  DtIffAtcNavaidsSystemID id;
  id.setSystemType(netField<DtNetU16>(36));
  id.setSystemName(netField<DtNetU16>(38));
  id.setSystemMode(byteAt(40));
  id.setChangeOptions(byteAt(41));
  return id;
}

void DtIffAtcNavaidsPdu::setSystemId(const DtIffAtcNavaidsSystemID& v) {
  setNetField<DtNetU16>(36, static_cast<unsigned short>(v.systemType()));
  setNetField<DtNetU16>(38, static_cast<unsigned short>(v.systemName()));
  setByteAt(40, static_cast<unsigned char>(v.systemMode()));
  setByteAt(41, static_cast<unsigned char>(v.changeOptions()));
}

DtIffAtcNavaidsOperational DtIffAtcNavaidsPdu::operational() const {
  DtIffAtcNavaidsOperational o;
  o.setSystemStatus(byteAt(44));
  o.setAlternateParameter4(byteAt(45));
  o.setInformationLayers(byteAt(46));
  o.setModifier(byteAt(47));
  // Parameter 4 is at 48 + 2 * 3 = 54, the offset that standardFields gives for Mode 4.
  for (int n = 1; n <= 6; ++n) o.setParameter(n, netField<DtNetU16>(48 + 2 * (n - 1)));
  return o;
}

void DtIffAtcNavaidsPdu::setOperational(const DtIffAtcNavaidsOperational& v) {
  setByteAt(44, static_cast<unsigned char>(v.systemStatus()));
  setByteAt(45, static_cast<unsigned char>(v.alternateParameter4()));
  setByteAt(46, static_cast<unsigned char>(v.informationLayers()));
  setByteAt(47, static_cast<unsigned char>(v.modifier()));
  for (int n = 1; n <= 6; ++n) setNetField<DtNetU16>(48 + 2 * (n - 1), static_cast<unsigned short>(v.parameter(n)));
}

// Walks by the length fields behind the fixed part. A last layer that claims more than is there is
// kept with its length cut to the bytes that remain, so callers must check the length before they
// read a field.
std::vector<DtIffAtcNavaidsPdu::Layer> DtIffAtcNavaidsPdu::layers() const {
  std::vector<Layer> out;
  long off = fixedLength;
  while (holds(off, 4)) {
    int len = netField<DtNetU16>(off + 2);
    // Without this stop a length of 0 would leave off where it is and the loop would not end.
    if (len < 4) break;  // a length that cannot hold the layer's own header
    len = std::min(len, bytesFrom(off));
    out.push_back(Layer{off, len, byteAt(off)});
    off += len;
  }
  return out;
}

// Expects a layer that layers() found in the current bytes. The stated count is only an upper
// limit: the walk ends early when fewer than 6 bytes, the type and length, are left or when a
// record claims less than that. A layer too short for its count gives an empty list.
std::vector<DtIffAtcNavaidsPdu::Record> DtIffAtcNavaidsPdu::records(const Layer& layer) const {
  std::vector<Record> out;
  int start = recordsStart(layer.number);
  if (start < 0 || layer.length < start) return out;
  int count = netField<DtNetU16>(layer.offset + start - 2);
  long off = layer.offset + start;
  long end = layer.offset + layer.length;
  for (int i = 0; i < count; ++i) {
    if (off + 6 > end) break;
    int len = netField<DtNetU16>(off + 4);
    if (len < 6) break;
    // A record running past its layer is cut at the layer's end, which is why users of r.length
    // compare it with the size they need.
    len = static_cast<int>(std::min<long>(len, end - off));
    out.push_back(Record{off, len, static_cast<unsigned int>(netField<DtNetU32>(off))});
    off += len;
  }
  return out;
}

// If a number occurs more than once, the first layer wins.
long DtIffAtcNavaidsPdu::findLayer(int number) const {
  for (const Layer& l : layers())
    if (l.number == number) return l.offset;
  return -1;
}

long DtIffAtcNavaidsPdu::appendLayer(int number, int info, const std::vector<unsigned char>& body) {
  std::vector<Layer> all = layers();
  // The new layer goes behind the last one that layers() accepts. Bytes after that point, which it
  // could not parse, end up behind the new layer.
  long at = all.empty() ? fixedLength : all.back().offset + all.back().length;
  // The length field includes the 4 header bytes: a body of 8 gives 12.
  int len = static_cast<int>(4 + body.size());
  insertBytes(static_cast<int>(at), len);
  setByteAt(at, static_cast<unsigned char>(number));
  setByteAt(at + 1, static_cast<unsigned char>(info));
  setNetField<DtNetU16>(at + 2, static_cast<unsigned short>(len));
  if (!body.empty()) writeBytes(at + 4, body.data(), static_cast<int>(body.size()));
  setByteAt(46, static_cast<unsigned char>(byteAt(46) | (1 << number)));
  return at;
}

long DtIffAtcNavaidsPdu::ensureLayer5() {
  long at = findLayer(5);
  if (at >= 0) return at;
  // Eight zero bytes stand for the reporting simulation, the padding and a record count of 0. With
  // the header that makes 12 bytes, the least from which records() will read a count.
  return appendLayer(5, 0, std::vector<unsigned char>(8, 0));
}

void DtIffAtcNavaidsPdu::enableLayer5(int info, bool enable) {
  if (length() < fixedLength) return;
  if (enable) {
    long at = ensureLayer5();
    setByteAt(at + 1, static_cast<unsigned char>(info));
    // For a new layer appendLayer has set this bit already, but a received PDU may carry the layer
    // without the bit.
    setByteAt(46, static_cast<unsigned char>(byteAt(46) | 0x20));
    return;
  }
  for (const Layer& l : layers()) {
    if (l.number != 5) continue;
    // One layer 5 goes, the first. The break is needed because the offsets of later layers are
    // stale once bytes are deleted.
    deleteBytes(static_cast<int>(l.offset), l.length);
    break;
  }
  setByteAt(46, static_cast<unsigned char>(byteAt(46) & ~0x20));
}

DtFederateIdentifierStruct DtIffAtcNavaidsPdu::reportingSimulation() const {
  DtFederateIdentifierStruct f;
  long at = findLayer(5);
  if (at < 0) return f;
  for (const Layer& l : layers()) {
    // Below 8 bytes the layer cannot hold both numbers, and f is returned as constructed.
    if (l.offset != at || l.length < 8) continue;
    f.setSite(netField<DtNetU16>(at + 4));
    f.setApplication(netField<DtNetU16>(at + 6));
  }
  return f;
}

void DtIffAtcNavaidsPdu::setReportingSimulation(const DtFederateIdentifierStruct& v) {
  if (length() < fixedLength) return;
  long at = ensureLayer5();
  for (const Layer& l : layers()) {
    // A received layer 5 too short for both numbers is not extended; the new value is dropped.
    if (l.offset != at || l.length < 8) continue;
    setNetField<DtNetU16>(at + 4, static_cast<unsigned short>(v.site()));
    setNetField<DtNetU16>(at + 6, static_cast<unsigned short>(v.application()));
  }
}

long DtIffAtcNavaidsPdu::findInteractiveRecord() const {
  for (const Layer& l : layers()) {
    if (l.number != 5) continue;
    for (const Record& r : records(l))
      if (r.type == interactiveRecordType) return r.offset;
    // The search ends with the first layer 5, the same one that findLayer gives to
    // makeInteractiveRecord.
    return -1;
  }
  return -1;
}

// Returns the record's offset, adding layer 5 and the record when they are absent. The result is
// -1 when the PDU is shorter than the fixed part or its layer 5 cannot hold records, and the
// setters then change nothing.
long DtIffAtcNavaidsPdu::makeInteractiveRecord() {
  long found = findInteractiveRecord();
  if (found >= 0 || length() < fixedLength) return found;
  long at = ensureLayer5();
  Layer layer{at, 0, 5};
  for (const Layer& l : layers())
    if (l.offset == at) layer = l;
  if (layer.length < recordsStart(5)) return -1;  // a received layer 5 too short for records
  std::vector<Record> recs = records(layer);
  // The place behind the last record that records() accepts, or the start of the record area when
  // there is none.
  long end = recs.empty() ? at + recordsStart(5) : recs.back().offset + recs.back().length;
  insertBytes(static_cast<int>(end), kInteractiveLength);
  setNetField<DtNetU32>(end, interactiveRecordType);
  setNetField<DtNetU16>(end + 4, static_cast<unsigned short>(kInteractiveLength));
  // This field and the count lie before the insertion point, so at still holds. Both must follow
  // the insertion, or layers() and records() would not reach the new record: an empty layer of 12
  // bytes becomes 44 with a count of 1.
  setNetField<DtNetU16>(at + 2, static_cast<unsigned short>(layer.length + kInteractiveLength));
  long countAt = at + recordsStart(5) - 2;
  // Taken from the records found, not from the old count plus one, so a received count that was
  // too high does not carry over.
  setNetField<DtNetU16>(countAt, static_cast<unsigned short>(recs.size() + 1));
  return end;
}

// Reads field k of `size` bytes of the interactive record, within the
// record's own length.
#define IFF_INTERACTIVE_FIELD(k, size)                               \
  long rec = findInteractiveRecord();                                \
  bool ok = rec >= 0 && netField<DtNetU16>(rec + 4) >= (k) + (size); \
  long at = rec + (k);

// A PDU without an interactive record counts as a state report. setState leaves PDUs in that form,
// and DtReflectedIffList registers for it.
int DtIffAtcNavaidsPdu::interactionType() const {
  // The transmission indicator says what an interactive PDU is.
  return findInteractiveRecord() >= 0 ? transmissionIndicator() : DtIffNoInteraction;
}

int DtIffAtcNavaidsPdu::transmissionIndicator() const {
  // The macro declares rec, ok and at, so it can stand only once in a method, and at may be used
  // only when ok is true.
  IFF_INTERACTIVE_FIELD(6, 1)
  return ok ? byteAt(at) : 0;
}

void DtIffAtcNavaidsPdu::setTransmissionIndicator(int v) {
  // Like the other setters of interactive data, this creates the record if need be, whatever value
  // is passed.
  long rec = makeInteractiveRecord();
  // One byte at offset 6 needs a record of at least 7 bytes. A received record may be shorter, and
  // then the value is dropped rather than written over whatever follows the record.
  if (rec >= 0 && netField<DtNetU16>(rec + 4) >= 7) setByteAt(rec + 6, static_cast<unsigned char>(v));
}

int DtIffAtcNavaidsPdu::replyAmplification() const {
  IFF_INTERACTIVE_FIELD(7, 1)
  return ok ? byteAt(at) : 0;
}

void DtIffAtcNavaidsPdu::setReplyAmplification(int v) {
  long rec = makeInteractiveRecord();
  if (rec >= 0 && netField<DtNetU16>(rec + 4) >= 8) setByteAt(rec + 7, static_cast<unsigned char>(v));
}

bool DtIffAtcNavaidsPdu::lethal() const {
  IFF_INTERACTIVE_FIELD(8, 1)
  return ok && byteAt(at) != 0;
}

void DtIffAtcNavaidsPdu::setLethal(bool v) {
  long rec = makeInteractiveRecord();
  if (rec >= 0 && netField<DtNetU16>(rec + 4) >= 9) setByteAt(rec + 8, v ? 1 : 0);
}

DtInterrogatedModesStruct DtIffAtcNavaidsPdu::interrogatedModes() const {
  // The two bytes at 10 and 11 hold the mode bits. Bytes 9, 12 and 13 of the record are used by
  // none of these accessors.
  IFF_INTERACTIVE_FIELD(10, 2)
  return DtInterrogatedModesStruct(ok ? static_cast<int>(netField<DtNetU16>(at)) : 0);
}

void DtIffAtcNavaidsPdu::setInterrogatedModes(const DtInterrogatedModesStruct& v) {
  long rec = makeInteractiveRecord();
  if (rec >= 0 && netField<DtNetU16>(rec + 4) >= 12)
    setNetField<DtNetU16>(rec + 10, static_cast<unsigned short>(v.bits()));
}

DtEntityIdentifier DtIffAtcNavaidsPdu::interrogatingId() const {
  // An identifier takes 6 bytes, so the record must be at least 14 + 6 = 20 long, the same limit
  // the setter applies.
  IFF_INTERACTIVE_FIELD(14, 6)
  return ok ? DtEntityIdentifier(netField<DtNetEntityIdentifier>(at)) : DtEntityIdentifier();
}

void DtIffAtcNavaidsPdu::setInterrogatingId(const DtEntityIdentifier& v) {
  long rec = makeInteractiveRecord();
  if (rec >= 0 && netField<DtNetU16>(rec + 4) >= 20) setNetField<DtNetEntityIdentifier>(rec + 14, v);
}

DtEntityIdentifier DtIffAtcNavaidsPdu::interrogatedId() const {
  IFF_INTERACTIVE_FIELD(20, 6)
  return ok ? DtEntityIdentifier(netField<DtNetEntityIdentifier>(at)) : DtEntityIdentifier();
}

void DtIffAtcNavaidsPdu::setInterrogatedId(const DtEntityIdentifier& v) {
  long rec = makeInteractiveRecord();
  if (rec >= 0 && netField<DtNetU16>(rec + 4) >= 26) setNetField<DtNetEntityIdentifier>(rec + 20, v);
}

DtEventId DtIffAtcNavaidsPdu::interactiveEventId() const {
  IFF_INTERACTIVE_FIELD(26, 6)
  if (!ok) return DtEventId();
  return DtEventId(netField<DtNetU16>(at), netField<DtNetU16>(at + 2), netField<DtNetU16>(at + 4));
}

void DtIffAtcNavaidsPdu::setInteractiveEventId(const DtEventId& v) {
  long rec = makeInteractiveRecord();
  // Site, application and number are written together or not at all, since the last of them ends
  // at 26 + 6 = 32.
  if (rec < 0 || netField<DtNetU16>(rec + 4) < 32) return;
  setNetField<DtNetU16>(rec + 26, static_cast<unsigned short>(v.site()));
  setNetField<DtNetU16>(rec + 28, static_cast<unsigned short>(v.application()));
  setNetField<DtNetU16>(rec + 30, static_cast<unsigned short>(v.eventNum()));
}

#undef IFF_INTERACTIVE_FIELD

// Rebuilds everything behind the 12-byte header from the repository. Layers that were there before
// are replaced, an interactive record among them, so the PDU becomes a state report.
void DtIffAtcNavaidsPdu::setState(const DtIffStateRepository& s, const DtEventId& event) {
  std::vector<unsigned char> out(fixedLength, 0);
  readBytes(0, out.data(), 12);
  // Points into out and holds only until addLayer makes the vector grow, so the whole fixed part
  // is filled in before the first layer is added.
  unsigned char* p = out.data();
  DtNetEntityIdentifier id(s.entityId());
  std::memcpy(p + 12, &id, 6);
  writeWord(p + 18, 2, static_cast<unsigned>(event.site()));
  writeWord(p + 20, 2, static_cast<unsigned>(event.application()));
  writeWord(p + 22, 2, static_cast<unsigned>(event.eventNum()));
  DtNetVector32 antenna;
  antenna = s.antennaLocation();
  std::memcpy(p + 24, &antenna, 12);
  writeWord(p + 36, 2, static_cast<unsigned>(s.systemType()));
  writeWord(p + 38, 2, static_cast<unsigned>(s.systemName()));
  p[40] = static_cast<unsigned char>(s.systemMode());
  const DtIffMode4Record* m4 = s.mode4Record();
  // Mode 4 code type 1 sets 0x02. getState reads a clear bit as code type 2, so layer 1 tells
  // apart only these two.
  p[41] = static_cast<unsigned char>((s.changeIndicator() ? 0x01 : 0) | (m4 && m4->codeType() == 1 ? 0x02 : 0) |
                                     (s.heartbeatIndicator() ? 0x08 : 0) | (s.isInterrogator() ? 0x10 : 0) |
                                     (s.simulationMode() ? 0x20 : 0));
  p[42] = static_cast<unsigned char>(s.systemDesignator());
  p[43] = static_cast<unsigned char>(s.systemSpecificData());
  int status = s.systemOn() ? 0x01 : 0;
  // Bits 1 to 6 follow the order of kParameterModes: n = 0 gives 0x02 and n = 5 gives 0x40, which
  // leaves bit 0 for system on and bit 7 for not operational.
  for (int n = 0; n < 6; ++n)
    if (!s.modeCapable(static_cast<DtModeType>(kParameterModes[n]))) status |= 2 << n;  // set: not capable
  if (!s.systemOperational()) status |= 0x80;
  p[44] = static_cast<unsigned char>(status);
  // These bits must agree with the addLayer calls below. Layer 5 is added every time, so its 0x20
  // has no condition.
  p[46] = static_cast<unsigned char>(0x02 | (s.mode5Record() ? 0x08 : 0) | (s.modeSRecord() ? 0x10 : 0) | 0x20);
  p[47] = static_cast<unsigned char>((s.militaryEmergency() ? 0x02 : 0) | (s.identSquawkFlash() ? 0x04 : 0) |
                                     (s.sti() ? 0x08 : 0) | (s.unmannedAircraft() ? 0x10 : 0));
  // Fills byte 45 and the parameter words, which are still zero from the start of the method.
  encodeFields(s, 1, p);

  auto addLayer = [&out](int number, const std::vector<unsigned char>& body) {
    Bytes h;
    h.put8(static_cast<unsigned>(number));
    h.put8(0);
    h.put16(static_cast<unsigned>(4 + body.size()));
    out.insert(out.end(), h.b.begin(), h.b.end());
    out.insert(out.end(), body.begin(), body.end());
  };
  if (s.mode5Record()) addLayer(3, transponderLayer(s, 3, kMode5BasicLength));
  if (s.modeSRecord()) addLayer(4, transponderLayer(s, 4, kModeSBasicLength));
  addLayer(5, systemLayer(s));
  // The size comes first, as the PDU may have been shorter until now. Only bytes from 12 on are
  // then written, so whatever changeSize does to the header stands.
  changeSize(static_cast<int>(out.size()));
  writeBytes(12, out.data() + 12, static_cast<int>(out.size()) - 12);
}

// The order matters: the set of modes is settled first, because decoding skips modes that have no
// record. Then come the standard places, and last the layer 5 records, whose full values win.
void DtIffAtcNavaidsPdu::getState(DtIffStateRepository& s) const {
  unsigned char l1[fixedLength];
  readBytes(0, l1, fixedLength);
  s.setEntityId(emittingEntityID());
  s.setAntennaLocation(location());
  DtIffAtcNavaidsSystemID sys = systemId();
  s.setSystemType(sys.systemType());
  s.setSystemName(sys.systemName());
  s.setSystemMode(sys.systemMode());
  s.setSystemDesignator(systemDesignator());
  s.setSystemSpecificData(systemSpecificData());
  int co = l1[41];
  s.setChangeIndicator(co & 0x01);
  s.setHeartbeatIndicator(co & 0x08);
  s.setSimulationMode(co & 0x20);
  s.setSystemOn(l1[44] & 0x01);
  s.setSystemOperational(!(l1[44] & 0x80));
  s.setMilitaryEmergency(l1[47] & 0x02);
  s.setIdentSquawkFlash(l1[47] & 0x04);
  s.setSti(l1[47] & 0x08);
  s.setUnmannedAircraft(l1[47] & 0x10);

  std::vector<Layer> all = layers();
  const Layer* layer3 = nullptr;
  const Layer* layer4 = nullptr;
  const Layer* layer5 = nullptr;
  for (const Layer& l : all) {
    // The pointers refer into all, which must not change while they are in use. The first layer of
    // each number is taken.
    if (l.number == 3 && !layer3) layer3 = &l;
    if (l.number == 4 && !layer4) layer4 = &l;
    if (l.number == 5 && !layer5) layer5 = &l;
  }
  std::vector<Record> recs5;
  if (layer5) recs5 = records(*layer5);
  long systemRec = -1;
  // The six 2-byte words from offset 6 end at 18, so any record this long can be read up to its
  // flags. The name behind them is optional.
  for (const Record& r : recs5)
    if (r.type == systemRecordType && r.length >= 18 && systemRec < 0) systemRec = r.offset;

  // Which modes the PDU carries: the system record says; without one, the
  // parameters in use and the transponder layers.
  int present = 0;
  if (systemRec >= 0) {
    present = netField<DtNetU16>(systemRec + 6);
  } else {
    // A zero word counts as an absent mode: without a system record, a Mode 1 word of 0 removes
    // Mode 1 from the repository.
    for (int n = 0; n < 6; ++n)
      if (readWord(l1 + 48 + 2 * n, 2)) present |= 1 << kParameterModes[n];
    if (layer3) present |= 1 << DtMode5;
    if (layer4) present |= 1 << DtModeS;
  }
  for (int m = 0; m < DtNumModeTypes; ++m) {
    DtModeType mode = static_cast<DtModeType>(m);
    // A mode that is already present keeps its record, and with it the values this PDU does not
    // carry.
    if (!((present >> m) & 1))
      s.removeMode(mode);
    else if (!s.isModePresent(mode))
      s.addMode(mode);
  }
  int capable = 0;
  // Inverted, as in setState: a clear bit means capable, so a status with 0x7c set and 0x02 clear
  // leaves Mode 1 alone. Mode 5 and Mode S have no bit here and depend on the system record for
  // their capability.
  for (int n = 0; n < 6; ++n)
    if (!(l1[44] & (2 << n))) capable |= 1 << kParameterModes[n];
  s.setModeMasks(capable, s.interrogationModes(), s.replyModes(), s.interactiveModes());

  decodeFields(s, 1, l1);
  if (DtIffMode4Record* m4 = s.mode4Record()) m4->setCodeType((co & 0x02) ? 1 : 2);
  auto transponder = [this, &s](const Layer* layer, int number, int basicLength, DtIffModeRecord* r) {
    if (!layer || !r) return;
    std::vector<unsigned char> basic(static_cast<size_t>(basicLength));
    readBytes(layer->offset + kBasicData, basic.data(), basicLength);
    decodeFields(s, number, basic.data());
    DtIFFDataVariantStructArray data;
    for (const Record& rec : records(*layer)) {
      // Passes over other record types and locations cut off by the end of the layer.
      if (rec.type != locationRecordType || rec.length < kLocationLength) continue;
      if (static_cast<int>(data.size()) >= kMaxIffData) break;
      DtMode5STransponderLocationIFFDataStruct l;
      l.setLatitude(netField<DtNetFloat64>(rec.offset + 8));
      l.setLongitude(netField<DtNetFloat64>(rec.offset + 16));
      l.setMode5SAltitude(DtTransponderRelativeAltitude11BitVariantStruct::fromPacked(netField<DtNetU16>(rec.offset + 24)));
      l.setBarometricAltitude(
          DtTransponderRelativeAltitude12BitVariantStruct::fromPacked(netField<DtNetU16>(rec.offset + 26)));
      DtIFFDataVariantStruct v;
      v.setDtMode5STransponderLocation(l);
      data.push_back(v);
    }
    // Stored even when empty, so that locations from an earlier PDU do not linger.
    r->setIffData(data);
  };
  transponder(layer3, 3, kMode5BasicLength, s.mode5Record());
  transponder(layer4, 4, kModeSBasicLength, s.modeSRecord());

  // Our records, complete, last.
  for (const Record& r : recs5) {
    // Only the system record picked above is applied, not a second one. Its masks replace the
    // capabilities just derived from the status byte.
    if (r.type == systemRecordType && r.offset == systemRec) {
      s.setModeMasks(netField<DtNetU16>(r.offset + 8), netField<DtNetU16>(r.offset + 10),
                     netField<DtNetU16>(r.offset + 12), netField<DtNetU16>(r.offset + 14));
      s.setFlags(netField<DtNetU16>(r.offset + 16));
      int n = r.length >= 19 ? byteAt(r.offset + 18) : 0;
      // The stated length is limited to what the record holds: in a record of 24 bytes, 40 becomes
      // 24 - 19 = 5. At a length of 18 the limit is -1, which is raised to 0.
      n = std::max(0, std::min(n, r.length - 19));
      std::string name(static_cast<size_t>(n), '\0');
      if (n > 0) readBytes(r.offset + 19, &name[0], n);
      s.setName(DtString(name));
    } else if (r.type == modeRecordType && r.length >= 8) {
      DtIffModeRecord* m = s.modeRecord(byteAt(r.offset + 6));
      // The mode is not among those settled above, so its values have nowhere to go.
      if (!m) continue;
      // Limits the stated count to the whole fields that fit: a record of 28 bytes has room for
      // (28 - 8) / 6 = 3.
      int count = std::min<int>(byteAt(r.offset + 7), (r.length - 8) / 6);
      for (int i = 0; i < count; ++i) {
        long f = r.offset + 8 + 6 * i;
        int fieldId = netField<DtNetU16>(f);
        // Overwrites what decodeFields set with the uncut value: a Mode 1 code of 100 stands in
        // layer 1 as 100 & 63 = 36 and becomes 100 again here. Field ids the record does not know
        // are ignored.
        if (m->hasField(fieldId)) m->setField(fieldId, netField<DtNetInt32>(f + 2));
      }
    }
  }
}

void DtIffAtcNavaidsPdu::printRecord(const Layer& layer, const Record& r, int index) const {
  char label[40];
  std::snprintf(label, sizeof label, "Record %d", index);
  if (r.type == locationRecordType && r.length >= kLocationLength) {
    char text[160];
    // snprintf cuts a text that is longer than the buffer, which very large doubles can cause.
    std::snprintf(text, sizeof text, "location lat %f lon %f altitude %s barometric %s",
                  double(netField<DtNetFloat64>(r.offset + 8)), double(netField<DtNetFloat64>(r.offset + 16)),
                  DtTransponderRelativeAltitude11BitVariantStruct::fromPacked(netField<DtNetU16>(r.offset + 24))
                      .string()
                      .c_str(),
                  DtTransponderRelativeAltitude12BitVariantStruct::fromPacked(netField<DtNetU16>(r.offset + 26))
                      .string()
                      .c_str());
    DtDumpString(label, text);
  } else if (r.type == interactiveRecordType && layer.number == 5) {
    DtDumpString(label, "interactive data");
    DtDumpEnum("Transmission", interactionName(transmissionIndicator()), transmissionIndicator());
    DtDumpString("Interrogating ID", interrogatingId().string());
    DtDumpString("Interrogated ID", interrogatedId().string());
    DtDumpString("Interactive Event", eventText(interactiveEventId()).c_str());
    DtDumpInteger("Reply Amplification", replyAmplification());
    DtDumpString("Interrogated Modes", interrogatedModes().string().c_str());
    DtDumpBoolean("Lethal", lethal());
  } else if (r.type == systemRecordType && r.length >= 18) {
    DtDumpString(label, "system");
    const char* labels[] = {"Modes Present", "Capable Modes", "Interrogation Modes", "Reply Modes",
                            "Interactive Modes"};
    // Five masks in a row at offsets 6 to 14, in the order systemLayer writes them.
    for (int i = 0; i < 5; ++i)
      DtDumpString(labels[i], DtInterrogatedModesStruct(netField<DtNetU16>(r.offset + 6 + 2 * i)).string().c_str());
    DtDumpHexWord("System Flags", netField<DtNetU16>(r.offset + 16));
  } else if (r.type == modeRecordType && r.length >= 8) {
    // A temporary record, filled the same way as in getState, so that the mode's own printData can
    // show the values. The unique_ptr frees it on each way out.
    std::unique_ptr<DtIffModeRecord> m(DtIffModeRecord::create(byteAt(r.offset + 6)));
    if (!m) {
      DtDumpString(label, "mode unknown");
      return;
    }
    DtDumpString(label, DtModeTypeString(m->modeType()));
    int count = std::min<int>(byteAt(r.offset + 7), (r.length - 8) / 6);
    for (int i = 0; i < count; ++i) {
      long f = r.offset + 8 + 6 * i;
      int fieldId = netField<DtNetU16>(f);
      if (m->hasField(fieldId)) m->setField(fieldId, netField<DtNetInt32>(f + 2));
    }
    m->printData();
  } else {
    // Reached by unknown types and also by location, system and mode records too short for the
    // branches above.
    std::string text = "type " + std::to_string(r.type) + " length " + std::to_string(r.length);
    DtDumpString(label, text.c_str());
  }
}

// Prints from the PDU's own bytes and not from a repository, so layers and records that getState
// passes over show up as well.
void DtIffAtcNavaidsPdu::printData() const {
  DtDumpString("Emitting Entity", emittingEntityID().string());
  DtDumpString("Event ID", eventText(eventId()).c_str());
  DtVector32 loc = location();
  DtDumpString("Antenna Location", DtVectorText(loc.x(), loc.y(), loc.z()));
  DtIffAtcNavaidsSystemID sys = systemId();
  DtDumpInteger("System Type", sys.systemType());
  DtDumpInteger("System Name", sys.systemName());
  DtDumpInteger("System Mode", sys.systemMode());
  DtDumpString("Change/Options", hex(static_cast<unsigned>(sys.changeOptions()), 2).c_str());
  DtDumpInteger("Simulation Mode", simulationMode());
  DtDumpInteger("System Designator", systemDesignator());
  DtDumpInteger("System Specific", systemSpecificData());
  DtIffAtcNavaidsOperational op = operational();
  DtDumpString("System Status", hex(static_cast<unsigned>(op.systemStatus()), 2).c_str());
  DtDumpInteger("Alt Parameter 4", op.alternateParameter4());
  DtDumpString("Information Layers", hex(static_cast<unsigned>(op.informationLayers()), 2).c_str());
  DtDumpString("Modifier", hex(static_cast<unsigned>(op.modifier()), 2).c_str());
  char label[40];
  for (int n = 1; n <= 6; ++n) {
    std::snprintf(label, sizeof label, "Parameter %d", n);
    DtDumpString(label, hex(static_cast<unsigned>(op.parameter(n)), 4).c_str());
  }
  DtDumpBoolean("Active Interrogation", activeInterrogationIndicator());
  DtDumpBoolean("IFF Simulation Mode", iffSimulationMode());
  for (const Layer& l : layers()) {
    std::snprintf(label, sizeof label, "Layer %d", l.number);
    std::string text = "length " + std::to_string(l.length) + " info " + std::to_string(byteAt(l.offset + 1));
    DtDumpString(label, text.c_str());
    // Layers without a known record area, or too short for the reporting simulation, get only the
    // line just printed.
    if (recordsStart(l.number) < 0 || l.length < 8) continue;
    std::string sim = std::to_string(netField<DtNetU16>(l.offset + 4)) + ":" +
                      std::to_string(netField<DtNetU16>(l.offset + 6));
    DtDumpString("Reporting Simulation", sim.c_str());
    int basic = l.number == 3 ? kMode5BasicLength : l.number == 4 ? kModeSBasicLength : 0;
    // Dumped only when complete: layer 3 needs 8 + 16 = 24 bytes and layer 4 needs 8 + 24 = 32.
    if (basic && l.length >= kBasicData + basic) {
      std::vector<unsigned char> b(static_cast<size_t>(basic));
      readBytes(l.offset + kBasicData, b.data(), basic);
      DtDumpHexBytes("Basic Data", b.data(), basic);
    }
    int i = 0;
    for (const Record& r : records(l)) printRecord(l, r, ++i);
  }
}

namespace {
// One registration. Its address is the user pointer given to the connection, so entries are
// allocated one by one and stay in place when the list of pointers grows.
struct IffCallbackEntry {
  DtExerciseConn* conn;
  DtIffAtcNavaidsPduCallback cb;
  int type;
  void* usr;
};

// Guards the list of entries only; iffDispatch runs without it.
std::mutex& iffCallbackMutex() {
  static std::mutex m;
  return m;
}
std::vector<IffCallbackEntry*>& iffCallbackEntries() {
  static std::vector<IffCallbackEntry*> v;
  return v;
}

// Registered with the connection once per entry, so each entry applies its own filter on the
// interaction type.
void iffDispatch(DtPdu* pdu, void* usr) {
  IffCallbackEntry* e = static_cast<IffCallbackEntry*>(usr);
  DtIffAtcNavaidsPdu* iff = dynamic_cast<DtIffAtcNavaidsPdu*>(pdu);
  std::unique_ptr<DtIffAtcNavaidsPdu> copy;
  if (!iff) {
    // Made by a creator of another class: read its bytes as an IFF PDU.
    if (pdu->length() < DtIffAtcNavaidsPdu::fixedLength) return;
    DtBufferPlaceHolder holder(pdu->packet(), pdu->length());
    copy.reset(new DtIffAtcNavaidsPdu(reinterpret_cast<const DtNetPduHeader*>(pdu->packet()), &holder));
    iff = copy.get();
  }
  // Other types are dropped without notice. A caller who wants both interrogations and replies has
  // to register twice.
  if (iff->interactionType() == e->type) e->cb(iff, e->usr);
}
}  // namespace

void DtIffAtcNavaidsPdu::addIffCallback(DtExerciseConn* conn, DtIffAtcNavaidsPduCallback cb, int type, void* usr) {
  if (!conn || !cb) return;
  // Each call makes an entry of its own, so registering the same values twice means two calls per
  // matching PDU.
  IffCallbackEntry* e = new IffCallbackEntry{conn, cb, type, usr};
  {
    std::lock_guard<std::mutex> lock(iffCallbackMutex());
    iffCallbackEntries().push_back(e);
  }
  // Done after the lock is released, so the connection's code does not run with the mutex held.
  conn->addPduCallback(pduKind, &iffDispatch, e);
}

void DtIffAtcNavaidsPdu::removeIffCallback(DtExerciseConn* conn, DtIffAtcNavaidsPduCallback cb, int type,
                                           void* usr) {
  // Entries are taken off the list under the lock and dealt with afterwards without it. All four
  // values must match, and one call removes every duplicate.
  std::vector<IffCallbackEntry*> gone;
  {
    std::lock_guard<std::mutex> lock(iffCallbackMutex());
    auto& all = iffCallbackEntries();
    for (auto it = all.begin(); it != all.end();) {
      IffCallbackEntry* e = *it;
      if (e->conn == conn && e->cb == cb && e->type == type && e->usr == usr) {
        gone.push_back(e);
        it = all.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (IffCallbackEntry* e : gone) {
    // The connection has to let go of e before the delete, since e is the pointer that iffDispatch
    // casts and reads.
    conn->removePduCallback(pduKind, &iffDispatch, e);
    delete e;
  }
}
