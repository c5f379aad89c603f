/*
 * Reads and writes the fixed and variable datums of a Data PDU, and carries an aerodrome's state
 * in them. The state travels as text datums, with a fixed datum marking the PDU as an aerodrome.
 * Encoding gathers the datums and hands them to setDatums(), which rewrites everything from the
 * two counts on; decoding walks the received datums and parses their text. Text and parser must
 * agree on the order of the numbers.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <qv/dump.h>
#include <qvdis/dataPdu.h>

namespace {
// Appends the most significant byte first, as DIS requires: 0x01020304 becomes 01 02 03 04.
void put32(std::vector<unsigned char>& b, unsigned v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}
}  // namespace

DtDataPdu::DtDataPdu(DtBufferPlaceHolder* holder) { initPdu(fixedLength, holder); }

DtDataPdu::DtDataPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtDataPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  DtDataPdu* pdu = new DtDataPdu(header, holder, factory);
  // The length and kind can be checked only once the PDU is bound to its bytes; a PDU that fails
  // is deleted here and the caller gets null.
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

std::vector<DtFixedDatum> DtDataPdu::fixedDatums() const {
  std::vector<DtFixedDatum> out;
  long off = fixedLength;
  // Both the claimed count and the bytes present limit the loop: with 5 datums claimed but 20
  // bytes left, two are returned.
  for (unsigned int i = 0; i < claimedFixedDatums() && holds(off, 8); ++i, off += 8) {
    DtFixedDatum d;
    d.id = netField<DtNetU32>(off);
    d.value = netField<DtNetU32>(off + 4);
    out.push_back(d);
  }
  return out;
}

long DtDataPdu::variableStart() const {
  // Variable datums start after the fixed ones actually held: with 3 claimed and 20 bytes present,
  // min(3, 20 / 8) = 2, so the start is 16 bytes past the fixed part.
  long held = std::min<long>(claimedFixedDatums(), bytesFrom(fixedLength) / 8);
  return fixedLength + 8 * held;
}

std::vector<DtVariableDatum> DtDataPdu::variableDatums() const {
  std::vector<DtVariableDatum> out;
  long off = variableStart();
  for (unsigned int i = 0; i < claimedVariableDatums() && holds(off, 8); ++i) {
    unsigned long bits = netField<DtNetU32>(off + 4);
    // The length field counts bits and is rounded up to whole bytes: 20 bits take 3 bytes.
    long bytes = static_cast<long>((bits + 7) / 8);
    // A value that runs past the end stops the walk; the datums read before it are still returned.
    if (!holds(off + 8, bytes)) break;
    DtVariableDatum d;
    d.id = netField<DtNetU32>(off);
    d.value.resize(static_cast<size_t>(bytes));
    if (bytes) readBytes(off + 8, d.value.data(), static_cast<int>(bytes));
    out.push_back(d);
    // Values are padded to a multiple of 8 bytes: a 5-byte value advances by 8 + 8 = 16. The check
    // above covers the value alone, so the last datum may lack its padding.
    off += 8 + (bytes + 7) / 8 * 8;
  }
  return out;
}

void DtDataPdu::setDatums(const std::vector<DtFixedDatum>& fixed, const std::vector<DtVariableDatum>& variable) {
  std::vector<unsigned char> b;
  put32(b, static_cast<unsigned>(fixed.size()));
  put32(b, static_cast<unsigned>(variable.size()));
  for (const DtFixedDatum& d : fixed) {
    put32(b, d.id);
    put32(b, d.value);
  }
  for (const DtVariableDatum& d : variable) {
    put32(b, d.id);
    put32(b, static_cast<unsigned>(d.value.size() * 8));
    // The counts and each datum's id and length take 8 bytes, so padding the whole buffer to a
    // multiple of 8 pads just this value. Five bytes get three zeros, while the length field still
    // says 40 bits.
    b.insert(b.end(), d.value.begin(), d.value.end());
    while (b.size() % 8) b.push_back(0);
  }
  // The counts go at 32 and 36 and the datums from 40 on. The PDU is resized first so that the
  // write has room.
  changeSize(32 + static_cast<int>(b.size()));
  writeBytes(32, b.data(), static_cast<int>(b.size()));
}

namespace {
DtVariableDatum textDatum(unsigned int id, const std::string& text) {
  DtVariableDatum d;
  d.id = id;
  d.value.assign(text.begin(), text.end());
  return d;
}

std::string vectorText(const DtVector64& v) {
  char buf[96];
  // 17 significant digits bring a double back unchanged when the text is parsed.
  std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g", v.x(), v.y(), v.z());
  return buf;
}

// The datum's text up to its first zero byte.
std::string textOf(const DtVariableDatum& d) {
  std::string t(d.value.begin(), d.value.end());
  return t.substr(0, t.find('\0'));
}

// Numbers separated by blanks, read one after the other; a missing or
// malformed one reads 0.
class NumberReader {
public:
  explicit NumberReader(const std::string& text) : text_(text), p_(text_.c_str()) {}
  double next() {
    char* end = nullptr;
    double v = std::strtod(p_, &end);
    // The position stays put on failure, so later calls fail at the same spot: "12 x 5" reads 12,
    // 0, 0.
    if (end == p_) return 0.0;
    p_ = end;
    return v;
  }
  // What is left after one blank.
  std::string rest() const { return std::string(*p_ == ' ' ? p_ + 1 : p_); }

private:
  // Must stay declared before p_, which is initialised to point into it.
  std::string text_;
  const char* p_;
};

void readRunway(const std::string& text, DtRunwayStateRepository& r) {
  NumberReader in(text);
  r.setHeading(static_cast<float>(in.next()));
  r.setLength(static_cast<float>(in.next()));
  r.setWidth(static_cast<float>(in.next()));
  r.setSurfaceType(static_cast<int>(in.next()));
  r.setLightsOn(in.next() != 0.0);
  // Separate initialisers run from left to right; calls placed directly in the constructor's
  // arguments could run in any order and swap the coordinates.
  double x = in.next(), y = in.next(), z = in.next();
  r.setLocation(DtVector64(x, y, z));
  // The designator comes last and is taken as raw text, so it may itself contain blanks. It is cut
  // to 8 characters, as it is when sent.
  r.setDesignator(DtString(in.rest().substr(0, 8)));
}

DtVector64 readVector(const std::string& text) {
  NumberReader in(text);
  double x = in.next(), y = in.next(), z = in.next();
  return DtVector64(x, y, z);
}
}  // namespace

void DtDataPdu::setAerodromeState(const DtAerodromeStateRepository& s, const DtEntityIdentifier& sender) {
  setOriginatingEntityId(sender);
  // All ones in site, application and entity addresses every entity in DIS.
  setReceivingEntityId(DtEntityIdentifier(0xffff, 0xffff, 0xffff));
  setRequestId(0);
  std::vector<DtVariableDatum> v;
  v.push_back(textDatum(aerodromeIdDatum, s.uniqueId().string()));
  v.push_back(textDatum(aerodromeNameDatum, s.name().str()));
  v.push_back(textDatum(aerodromeLocationDatum, vectorText(s.location())));
  for (const DtRunwayStateRepository* r : s.runwayList()) {
    char buf[96];
    // Nine significant digits preserve a float. The order here must match readRunway(), and the
    // final blank separates these numbers from the location appended next.
    std::snprintf(buf, sizeof buf, "%.9g %.9g %.9g %d %d ", r->heading(), r->length(), r->width(), r->surfaceType(),
                  r->lightsOn() ? 1 : 0);
    v.push_back(textDatum(runwayDatum, buf + vectorText(r->location()) + " " + r->designator().str().substr(0, 8)));
  }
  DtFixedDatum marker;
  marker.id = aerodromeDatum;
  marker.value = 1;  // the form of the datums below
  setDatums({marker}, v);
}

bool DtDataPdu::isAerodromeState() const {
  for (const DtFixedDatum& d : fixedDatums())
    if (d.id == aerodromeDatum) return true;
  return false;
}

void DtDataPdu::getAerodromeState(DtAerodromeStateRepository& s) const {
  // Runway texts are gathered first because the repository needs their number before its runways
  // can be filled. A missing id, name or location datum leaves that field of s untouched, but
  // without runway datums the count is set to 0.
  std::vector<std::string> runways;
  for (const DtVariableDatum& d : variableDatums()) {
    if (d.id == aerodromeIdDatum)
      s.setUniqueId(DtQvdUuid(textOf(d).c_str()));
    else if (d.id == aerodromeNameDatum)
      s.setName(DtString(textOf(d)));
    else if (d.id == aerodromeLocationDatum)
      s.setLocation(readVector(textOf(d)));
    else if (d.id == runwayDatum)
      runways.push_back(textOf(d));
  }
  // Each runway datum took at least 8 bytes of the PDU: the count is bounded
  // by the bytes received.
  s.setNumRunways(static_cast<int>(runways.size()));
  for (size_t i = 0; i < runways.size(); ++i) readRunway(runways[i], *s.runway(static_cast<int>(i)));
}

void DtDataPdu::printData() const {
  DtDumpString("Originating Entity", originatingEntityId().string());
  DtDumpString("Receiving Entity", receivingEntityId().string());
  DtDumpInteger("Request ID", requestId());
  // The counts are printed as claimed, so on a truncated PDU they can exceed the number of datums
  // listed below.
  DtDumpInteger("Num Fixed Datums", claimedFixedDatums());
  DtDumpInteger("Num Variable Datums", claimedVariableDatums());
  char label[40], text[64];
  int i = 0;
  for (const DtFixedDatum& d : fixedDatums()) {
    std::snprintf(label, sizeof label, "Fixed Datum %d", ++i);
    std::snprintf(text, sizeof text, "id 0x%08x value %u", d.id, d.value);
    DtDumpString(label, text);
  }
  i = 0;
  for (const DtVariableDatum& d : variableDatums()) {
    std::snprintf(label, sizeof label, "Variable Datum %d", ++i);
    std::snprintf(text, sizeof text, "id 0x%08x bytes %zu", d.id, d.value.size());
    DtDumpString(label, text);
    DtDumpHexBytes("Value", d.value.data(), static_cast<int>(d.value.size()));
  }
  if (!isAerodromeState()) return;
  // Printed from the datums: decoding into a repository would make runways
  // through the application's creator.
  int runways = 0;
  for (const DtVariableDatum& d : variableDatums()) {
    if (d.id == aerodromeIdDatum) {
      DtDumpString("Unique ID", DtQvdUuid(textOf(d).c_str()).string());
    } else if (d.id == aerodromeNameDatum) {
      DtDumpString("Name", textOf(d).c_str());
    } else if (d.id == aerodromeLocationDatum) {
      DtVector64 l = readVector(textOf(d));
      DtDumpString("Location", DtVectorText(l.x(), l.y(), l.z()));
    } else if (d.id == runwayDatum) {
      ++runways;
    }
  }
  DtDumpInteger("Runways", runways);
  // A second pass puts the details of each runway after the total, wherever the runway datums
  // stand among the others.
  for (const DtVariableDatum& d : variableDatums()) {
    if (d.id != runwayDatum) continue;
    DtRunwayStateRepository r;
    readRunway(textOf(d), r);
    r.printData();
  }
}
