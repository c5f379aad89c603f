/*
 * Carries an environment object as one record of a PDU: location, radius and a run of 32-bit
 * fields. setState() writes that record, objectKind() tells which kind a PDU holds, and getState()
 * fills a repository of the matching kind. All reading goes through records(), which converts the
 * lengths from bits to bytes and limits them to the packet.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <qv/dump.h>
#include <qvdis/environmentalProcessPdu.h>

namespace {
// An object record's data: location (3 doubles), radius, field count,
// padding, the fields.
const int kObjectHeader = 32;

// The caller owns the result. printData() uses it without a null test, so every kind from
// DtEnvTroposphereLayer to DtEnvTurbulenceLayer needs a case here.
DtEnvironmentStateRepository* newRepository(int kind) {
  switch (kind) {
    case DtEnvTroposphereLayer: return new DtTroposphereLayerStateRepository;
    case DtEnvSubsurfaceLayer: return new DtSubsurfaceLayerStateRepository;
    case DtEnvWaterSurface: return new DtWaterSurfaceStateRepository;
    case DtEnvLandSurface: return new DtLandSurfaceStateRepository;
    case DtEnvWindCorridor: return new DtWindCorridorStateRepository;
    case DtEnvTurbulenceLayer: return new DtTurbulenceLayerStateRepository;
    default: return nullptr;
  }
}

const char* kindName(int kind) {
  switch (kind) {
    case DtEnvTroposphereLayer: return "Troposphere Layer";
    case DtEnvSubsurfaceLayer: return "Subsurface Layer";
    case DtEnvWaterSurface: return "Water Surface";
    case DtEnvLandSurface: return "Land Surface";
    case DtEnvWindCorridor: return "Wind Corridor";
    case DtEnvTurbulenceLayer: return "Turbulence Layer";
    default: return "Unknown";
  }
}

// The environment type of an object kind: environmental (kind 4), in the
// domain the object lies in (1 land, 2 air, 3 surface, 4 subsurface), its
// object kind as category.
DtEntityType environmentTypeOf(int kind) {
  // Air is the default and covers the troposphere, wind corridor and turbulence kinds.
  int domain = 2;
  if (kind == DtEnvSubsurfaceLayer) domain = 4;
  if (kind == DtEnvWaterSurface) domain = 3;
  if (kind == DtEnvLandSurface) domain = 1;
  return DtEntityType(4, domain, 0, kind, 0, 0, 0);
}
}  // namespace

DtEnvironmentalProcessPdu::DtEnvironmentalProcessPdu(DtBufferPlaceHolder* holder) { initPdu(fixedLength, holder); }

DtEnvironmentalProcessPdu::DtEnvironmentalProcessPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                                     DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtEnvironmentalProcessPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                         DtPduFactory* factory) {
  DtEnvironmentalProcessPdu* pdu = new DtEnvironmentalProcessPdu(header, holder, factory);
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

std::vector<DtEnvironmentalProcessPdu::Record> DtEnvironmentalProcessPdu::records() const {
  std::vector<Record> out;
  long off = fixedLength;
  for (int i = 0; i < claimedRecords(); ++i) {
    if (!holds(off, recordHeaderLength)) break;
    // The length field counts bits, and a started byte counts as whole: 385 bits take (385 + 7) /
    // 8 = 49 bytes.
    long bytes = (static_cast<long>(netField<DtNetU16>(off + 4)) + 7) / 8;
    long data = off + recordHeaderLength;
    out.push_back(Record{static_cast<unsigned int>(netField<DtNetU32>(off)), byteAt(off + 6), data,
                         static_cast<int>(std::min<long>(bytes, bytesFrom(data)))});
    // Moves on by the claimed size, not the limited one stored in the record. After a cut-off
    // record this lies past the end, so holds() ends the loop.
    off = data + bytes;
  }
  return out;
}

void DtEnvironmentalProcessPdu::setState(const DtEnvironmentStateRepository& s, int sequence) {
  int n = s.numFields();
  int dataLength = kObjectHeader + 4 * n;
  // Rounded up to a multiple of 8 bytes: three fields make 32 + 12 = 44, which becomes 48.
  dataLength = (dataLength + 7) / 8 * 8;
  changeSize(fixedLength + recordHeaderLength + dataLength);
  // Clear what an earlier state may have left.
  std::vector<unsigned char> zero(static_cast<size_t>(length() - 12), 0);
  // Starts behind the 12-byte PDU header, which has to survive, and must come before the setters
  // below. It also zeroes the padding after an odd number of fields, which no later line writes.
  writeBytes(12, zero.data(), static_cast<int>(zero.size()));
  setProcessId(s.objectId());
  setEnvironmentType(environmentTypeOf(s.objectKind()));
  setModelType(0);
  setEnvironmentStatus(0x03);  // active, and the last (only) PDU of the process
  setNetField<DtNetU16>(28, static_cast<unsigned short>(1));
  setSequenceNumber(sequence);
  long r = fixedLength;
  setNetField<DtNetU32>(r, objectRecordTypeBase + static_cast<unsigned int>(s.objectKind()));
  // In bits, so the 48 bytes above are stored as 384. The field has 16 bits, which limits the data
  // to 8184 bytes after rounding, or 2038 fields.
  setNetField<DtNetU16>(r + 4, static_cast<unsigned short>(dataLength * 8));
  long d = r + recordHeaderLength;
  setNetField<DtNetVector64>(d, s.location());
  setNetField<DtNetFloat32>(d + 24, s.radius());
  setNetField<DtNetU16>(d + 28, static_cast<unsigned short>(n));
  for (int i = 0; i < n; ++i) setNetField<DtNetU32>(d + kObjectHeader + 4 * i, s.fieldBits(i));
}

int DtEnvironmentalProcessPdu::objectKind() const {
  for (const Record& r : records()) {
    // For a type below the base this unsigned subtraction wraps to a huge value; the comparison of
    // r.type with the base rules such types out. With no object record the result is 0.
    unsigned int k = r.type - objectRecordTypeBase;
    if (r.type > objectRecordTypeBase && k >= DtEnvTroposphereLayer && k <= DtEnvTurbulenceLayer)
      return static_cast<int>(k);
  }
  return 0;
}

// The repository's own kind selects the record, and the first match wins. On false the repository
// is unchanged.
bool DtEnvironmentalProcessPdu::getState(DtEnvironmentStateRepository& s) const {
  const unsigned int wanted = objectRecordTypeBase + static_cast<unsigned int>(s.objectKind());
  for (const Record& r : records()) {
    if (r.type != wanted) continue;
    // Read the record's own bytes only; what it lacks reads as zero.
    std::vector<unsigned char> data(static_cast<size_t>(std::max(r.length, kObjectHeader)), 0);
    readBytes(r.offset, data.data(), r.length);
    auto u32 = [&data](size_t at) -> unsigned int {
      if (at + 4 > data.size()) return 0;
      // Puts the big-endian bytes together by value, independent of the host's byte order.
      return (unsigned(data[at]) << 24) | (unsigned(data[at + 1]) << 16) | (unsigned(data[at + 2]) << 8) | data[at + 3];
    };
    DtNetVector64 location;
    std::memcpy(static_cast<void*>(&location), data.data(), sizeof location);
    DtNetFloat32 radius;
    std::memcpy(static_cast<void*>(&radius), data.data() + 24, sizeof radius);
    s.setObjectId(processId());
    s.setLocation(location);
    s.setRadius(radius);
    // The count is the upper half of the word at 28, the lower half being padding: 0x00030000
    // gives 3.
    int count = static_cast<int>(u32(28) >> 16);
    // Runs over the repository's fields, not the sender's: surplus fields are ignored, and missing
    // ones are set to zero so that no old value remains.
    for (int i = 0; i < s.numFields(); ++i)
      s.setFieldBits(i, i < count ? u32(static_cast<size_t>(kObjectHeader + 4 * i)) : 0u);
    return true;
  }
  return false;
}

void DtEnvironmentalProcessPdu::printData() const {
  DtDumpString("Process ID", processId().string());
  DtDumpString("Environment Type", environmentType().string());
  DtDumpInteger("Model Type", modelType());
  DtDumpInteger("Status", environmentStatus());
  DtDumpInteger("Num Records", claimedRecords());
  DtDumpInteger("Sequence Number", sequenceNumber());
  char label[40];
  int i = 0;
  for (const Record& r : records()) {
    std::snprintf(label, sizeof label, "Record %d", ++i);
    unsigned int k = r.type - objectRecordTypeBase;
    bool object = r.type > objectRecordTypeBase && k >= DtEnvTroposphereLayer && k <= DtEnvTurbulenceLayer;
    std::string text = object ? std::string(kindName(static_cast<int>(k)))
                              : "type " + std::to_string(r.type) + " index " + std::to_string(r.index) +
                                    " length " + std::to_string(r.length);
    DtDumpString(label, text.c_str());
    // Records of other types get just the line above, as no repository can interpret them.
    if (!object) continue;
    std::unique_ptr<DtEnvironmentStateRepository> s(newRepository(static_cast<int>(k)));
    // The first record of that kind is the one a reader takes.
    if (getState(*s)) s->printData();
  }
}
