#include <algorithm>
#include <cstdio>
#include <qv/dump.h>
#include <qvdis/dataPdu.h>

namespace {
void put32(std::vector<unsigned char>& b, unsigned v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}
template <class N, class V>
void putNet(std::vector<unsigned char>& b, const V& v) {
  N n;
  n = v;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&n);
  b.insert(b.end(), p, p + sizeof(N));
}
template <class N>
N getNet(const std::vector<unsigned char>& b, size_t at) {
  N n;
  if (at + sizeof(N) <= b.size()) std::memcpy(static_cast<void*>(&n), &b[at], sizeof(N));
  return n;
}
}  // namespace

DtDataPdu::DtDataPdu(DtBufferPlaceHolder* holder) { initPdu(fixedLength, holder); }

DtDataPdu::DtDataPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtDataPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  DtDataPdu* pdu = new DtDataPdu(header, holder, factory);
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

std::vector<DtFixedDatum> DtDataPdu::fixedDatums() const {
  std::vector<DtFixedDatum> out;
  long off = fixedLength;
  for (unsigned int i = 0; i < claimedFixedDatums() && holds(off, 8); ++i, off += 8) {
    DtFixedDatum d;
    d.id = netField<DtNetU32>(off);
    d.value = netField<DtNetU32>(off + 4);
    out.push_back(d);
  }
  return out;
}

long DtDataPdu::variableStart() const {
  long held = std::min<long>(claimedFixedDatums(), bytesFrom(fixedLength) / 8);
  return fixedLength + 8 * held;
}

std::vector<DtVariableDatum> DtDataPdu::variableDatums() const {
  std::vector<DtVariableDatum> out;
  long off = variableStart();
  for (unsigned int i = 0; i < claimedVariableDatums() && holds(off, 8); ++i) {
    unsigned long bits = netField<DtNetU32>(off + 4);
    long bytes = static_cast<long>((bits + 7) / 8);
    if (!holds(off + 8, bytes)) break;
    DtVariableDatum d;
    d.id = netField<DtNetU32>(off);
    d.value.resize(static_cast<size_t>(bytes));
    if (bytes) readBytes(off + 8, d.value.data(), static_cast<int>(bytes));
    out.push_back(d);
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
    b.insert(b.end(), d.value.begin(), d.value.end());
    while (b.size() % 8) b.push_back(0);
  }
  changeSize(32 + static_cast<int>(b.size()));
  writeBytes(32, b.data(), static_cast<int>(b.size()));
}

void DtDataPdu::setAerodromeState(const DtAerodromeStateRepository& s, const DtEntityIdentifier& sender) {
  setOriginatingEntityId(sender);
  setReceivingEntityId(DtEntityIdentifier(0xffff, 0xffff, 0xffff));
  setRequestId(0);
  std::vector<DtVariableDatum> v;
  DtVariableDatum id;
  id.id = aerodromeIdDatum;
  id.value.assign(s.uniqueId().bytes(), s.uniqueId().bytes() + 16);
  v.push_back(id);
  DtVariableDatum name;
  name.id = aerodromeNameDatum;
  name.value.assign(s.name().str().begin(), s.name().str().end());
  v.push_back(name);
  DtVariableDatum loc;
  loc.id = aerodromeLocationDatum;
  putNet<DtNetVector64>(loc.value, s.location());
  v.push_back(loc);
  for (const DtRunwayStateRepository* r : s.runwayList()) {
    DtVariableDatum d;
    d.id = runwayDatum;
    putNet<DtNetVector64>(d.value, r->location());
    putNet<DtNetFloat32>(d.value, r->heading());
    putNet<DtNetFloat32>(d.value, r->length());
    putNet<DtNetFloat32>(d.value, r->width());
    putNet<DtNetU16>(d.value, static_cast<unsigned short>(r->surfaceType()));
    d.value.push_back(r->lightsOn() ? 1 : 0);
    const std::string& text = r->designator().str();
    size_t n = std::min<size_t>(text.size(), 8);
    d.value.push_back(static_cast<unsigned char>(n));
    d.value.insert(d.value.end(), text.begin(), text.begin() + static_cast<long>(n));
    d.value.resize(runwayDatumLength, 0);
    v.push_back(d);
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

namespace {
void readRunway(std::vector<unsigned char> b, DtRunwayStateRepository& r) {
  b.resize(DtDataPdu::runwayDatumLength, 0);  // a short datum reads zero beyond its bytes
  r.setLocation(getNet<DtNetVector64>(b, 0));
  r.setHeading(getNet<DtNetFloat32>(b, 24));
  r.setLength(getNet<DtNetFloat32>(b, 28));
  r.setWidth(getNet<DtNetFloat32>(b, 32));
  r.setSurfaceType(getNet<DtNetU16>(b, 36));
  r.setLightsOn(b[38] != 0);
  size_t n = std::min<size_t>(b[39], 8);
  std::string text(reinterpret_cast<const char*>(&b[40]), n);
  r.setDesignator(DtString(text.c_str()));
}
}  // namespace

void DtDataPdu::getAerodromeState(DtAerodromeStateRepository& s) const {
  std::vector<DtVariableDatum> runways;
  for (DtVariableDatum& d : variableDatums()) {
    if (d.id == aerodromeIdDatum) {
      d.value.resize(16, 0);
      s.setUniqueId(DtQvdUuid(d.value.data()));
    } else if (d.id == aerodromeNameDatum) {
      // Up to the first zero byte, if any.
      std::string text(d.value.begin(), d.value.end());
      s.setName(DtString(text.c_str()));
    } else if (d.id == aerodromeLocationDatum) {
      s.setLocation(getNet<DtNetVector64>(d.value, 0));
    } else if (d.id == runwayDatum) {
      runways.push_back(std::move(d));
    }
  }
  // Each runway datum took at least 8 bytes of the PDU: the count is bounded
  // by the bytes received.
  s.setNumRunways(static_cast<int>(runways.size()));
  for (size_t i = 0; i < runways.size(); ++i) readRunway(runways[i].value, *s.runway(static_cast<int>(i)));
}

void DtDataPdu::printData() const {
  DtDumpString("Originating Entity", originatingEntityId().string());
  DtDumpString("Receiving Entity", receivingEntityId().string());
  DtDumpInteger("Request ID", requestId());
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
      std::vector<unsigned char> b = d.value;
      b.resize(16, 0);
      DtDumpString("Unique ID", DtQvdUuid(b.data()).string());
    } else if (d.id == aerodromeNameDatum) {
      std::string t(d.value.begin(), d.value.end());
      DtDumpString("Name", t.c_str());
    } else if (d.id == aerodromeLocationDatum) {
      DtVector64 l = getNet<DtNetVector64>(d.value, 0);
      DtDumpString("Location", DtVectorText(l.x(), l.y(), l.z()));
    } else if (d.id == runwayDatum) {
      ++runways;
    }
  }
  DtDumpInteger("Runways", runways);
  for (const DtVariableDatum& d : variableDatums()) {
    if (d.id != runwayDatum) continue;
    DtRunwayStateRepository r;
    readRunway(d.value, r);
    r.printData();
  }
}
