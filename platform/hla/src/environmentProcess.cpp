/*
 * Keeps the state of an environment process as typed binary records and converts it to and from
 * environment objects and HLA attribute values. setState packs an object into one record whose
 * type carries the object's kind, and getState finds the first record of the wanted kind and
 * unpacks it, so the two must agree on the byte layout. For HLA, a table of coders goes to the FOM
 * mapper; geometry and state records share one attribute and are parted again by type on arrival.
 * The reflected process and its list pass the base classes' callbacks on with their own types.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <qv/dump.h>
#include <qv/notify.h>
#include <qvhla/environmentProcess.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomMapper.h>
#include <qvhla/rprCoding.h>
#include "rprCoderSupport.h"

namespace {

// An object record: the area's centre (3 doubles) and radius (float), the
// number of fields (16 bits, then 16 bits of padding), then the fields.
const size_t kObjectHeader = 32;

// The caller owns the object. A kind outside the listed six gives null, so the result must be
// tested before use.
std::unique_ptr<DtEnvironmentStateRepository> newObject(int kind) {
  switch (kind) {
    case DtEnvTroposphereLayer: return std::unique_ptr<DtEnvironmentStateRepository>(new DtTroposphereLayerStateRepository);
    case DtEnvSubsurfaceLayer: return std::unique_ptr<DtEnvironmentStateRepository>(new DtSubsurfaceLayerStateRepository);
    case DtEnvWaterSurface: return std::unique_ptr<DtEnvironmentStateRepository>(new DtWaterSurfaceStateRepository);
    case DtEnvLandSurface: return std::unique_ptr<DtEnvironmentStateRepository>(new DtLandSurfaceStateRepository);
    case DtEnvWindCorridor: return std::unique_ptr<DtEnvironmentStateRepository>(new DtWindCorridorStateRepository);
    case DtEnvTurbulenceLayer:
      return std::unique_ptr<DtEnvironmentStateRepository>(new DtTurbulenceLayerStateRepository);
    default: return nullptr;
  }
}

// Undoes the sum made in setState, where a record's type is the base plus the kind. The
// subtraction is unsigned and wraps round for a type below the base, which is why the type itself
// is compared with the base as well. 0 means that the record holds none of the known kinds.
int kindOf(std::uint32_t recordType) {
  std::uint32_t k = recordType - DtEnvironmentProcessRepository::objectRecordTypeBase;
  return recordType > DtEnvironmentProcessRepository::objectRecordTypeBase && k >= DtEnvTroposphereLayer &&
                 k <= DtEnvTurbulenceLayer
             ? static_cast<int>(k)
             : 0;
}

// Troposphere layers, wind corridors and turbulence layers keep the default domain of 2. The kind
// goes into the fourth field, so a water surface becomes (4, 3, 0, DtEnvWaterSurface, 0, 0, 0).
DtEntityType environmentTypeOf(int kind) {
  int domain = 2;
  if (kind == DtEnvSubsurfaceLayer) domain = 4;
  if (kind == DtEnvWaterSurface) domain = 3;
  if (kind == DtEnvLandSurface) domain = 1;
  return DtEntityType(4, domain, 0, kind, 0, 0, 0);
}

}  // namespace

// Without copyState the result is a default-constructed repository, not a cleared copy of this
// one.
DtStateRepository* DtEnvironmentProcessRepository::clone(bool copyState) const {
  return copyState ? new DtEnvironmentProcessRepository(*this) : new DtEnvironmentProcessRepository();
}

// Process id, type, active flag and state records are replaced. Geometry records, model type and
// sequence number stay as they were.
void DtEnvironmentProcessRepository::setState(const DtEnvironmentStateRepository& s) {
  processId_ = s.objectId();
  type_ = environmentTypeOf(s.objectKind());
  active_ = true;
  // The order and widths here are what getState reads back. The header takes 3 * 8 + 4 + 2 + 2 =
  // 32 bytes, which is kObjectHeader, and each field adds 4, so an object with 5 fields makes a
  // record of 52 bytes.
  DtRpr::Writer w;
  w.f64(s.location().x());
  w.f64(s.location().y());
  w.f64(s.location().z());
  w.f32(s.radius());
  w.u16(static_cast<unsigned>(s.numFields()));
  w.u16(0);
  for (int i = 0; i < s.numFields(); ++i) w.u32(s.fieldBits(i));
  DtRpr::EnvironmentRecord r;
  r.type = objectRecordTypeBase + static_cast<std::uint32_t>(s.objectKind());
  r.data = w.result();
  // Whatever state records were there before are dropped: after this call there is exactly one.
  state_.assign(1, r);
}

// The first record with a known kind decides; records of other types are passed over.
int DtEnvironmentProcessRepository::objectKind() const {
  for (const DtRpr::EnvironmentRecord& r : state_)
    if (int k = kindOf(r.type)) return k;
  return 0;
}

// The object passed in selects the record through its own kind. The first match is used and later
// ones are ignored; without a match the object is left untouched and the result is false.
bool DtEnvironmentProcessRepository::getState(DtEnvironmentStateRepository& s) const {
  const std::uint32_t wanted = objectRecordTypeBase + static_cast<std::uint32_t>(s.objectKind());
  for (const DtRpr::EnvironmentRecord& r : state_) {
    if (r.type != wanted) continue;
    // What the record lacks reads as zero.
    std::string data = r.data;
    // With the header padded, the reads below cannot run off its end. A record of 28 bytes still
    // yields its centre and radius, and its field count reads as 0.
    if (data.size() < kObjectHeader) data.resize(kObjectHeader, '\0');
    DtRpr::Reader rd(data.data(), data.size());
    double x = rd.f64(), y = rd.f64(), z = rd.f64();
    float radius = rd.f32();
    int count = static_cast<int>(rd.u16());
    rd.u16();
    s.setObjectId(processId_);
    s.setLocation(DtVector64(x, y, z));
    s.setRadius(radius);
    for (int i = 0; i < s.numFields(); ++i) {
      // The object, not the record, decides how many fields are set. With 3 fields in the record
      // and 5 in the object, the last two become 0; surplus fields in the record are not read. A
      // count larger than the data also ends in zeros, since the reader is then no longer ok.
      std::uint32_t bits = i < count ? rd.u32() : 0u;
      s.setFieldBits(i, rd.ok() ? bits : 0u);
    }
    return true;
  }
  return false;
}

void DtEnvironmentProcessRepository::printData() const {
  DtDumpString("Process ID", processId_.string());
  DtDumpString("Environment Type", type_.string());
  DtDumpInteger("Model Type", modelType_);
  DtDumpBoolean("Active", active_);
  DtDumpInteger("Sequence Number", sequence_);
  DtDumpInteger("Geometry Records", static_cast<long long>(geometry_.size()));
  DtDumpInteger("State Records", static_cast<long long>(state_.size()));
  char label[40];
  int i = 0;
  for (const DtRpr::EnvironmentRecord& r : state_) {
    std::snprintf(label, sizeof label, "Record %d", ++i);
    int kind = kindOf(r.type);
    // A record of an unknown type is shown by its type and size alone, as its bytes cannot be
    // interpreted here.
    if (!kind) {
      std::string text = "type " + std::to_string(r.type) + ", " + std::to_string(r.data.size()) + " bytes";
      DtDumpString(label, text.c_str());
      continue;
    }
    std::unique_ptr<DtEnvironmentStateRepository> object = newObject(kind);
    DtDumpInteger(label, kind);
    // Print this record's object, not the first of its kind.
    DtEnvironmentProcessRepository one;
    // getState takes the object's id from the repository it reads, so the temporary one needs the
    // process id besides the record.
    one.processId_ = processId_;
    one.state_.assign(1, r);
    if (object && one.getState(*object)) object->printData();
  }
}

// ---- Reflected processes ----

DtReflectedEnvironmentProcess::DtReflectedEnvironmentProcess(DtExerciseConn* conn)
    : DtReflectedObject(conn, new DtEnvironmentProcessRepository()) {
  // The downcast holds because the base was given a DtEnvironmentProcessRepository just above.
  epsr_ = static_cast<DtEnvironmentProcessRepository*>(stateRep());
  baseAddPostUpdateCallback(&postHook, this);
}

// Registered with this object as the user pointer, so a static function can reach the object's own
// typed callback list.
void DtReflectedEnvironmentProcess::postHook(DtReflectedObject*, void* usr) {
  DtReflectedEnvironmentProcess* self = static_cast<DtReflectedEnvironmentProcess*>(usr);
  self->post_.invoke(self);
}

DtReflectedEnvironmentProcessList::DtReflectedEnvironmentProcessList(DtExerciseConn* conn,
                                                                     const DtRegionSet* regions,
                                                                     const DtString& name)
    : DtScopedObjectList(conn, regions, name) {
  // The hooks go in before the class, so an object taken in while the class is being added reaches
  // the typed callbacks too.
  addObjectAdditionCallback(&addedHook, this);
  addObjectRemovalCallback(&removedHook, this);
  addObjectClassByName("EnvironmentProcess");
}

// The downcast relies on newReflectedObject, which creates nothing but
// DtReflectedEnvironmentProcess objects for this list.
void DtReflectedEnvironmentProcessList::addedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedEnvironmentProcessList*>(usr)->added_.invoke(
      static_cast<DtReflectedEnvironmentProcess*>(obj));
}

void DtReflectedEnvironmentProcessList::removedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedEnvironmentProcessList*>(usr)->removed_.invoke(
      static_cast<DtReflectedEnvironmentProcess*>(obj));
}

DtReflectedObject* DtReflectedEnvironmentProcessList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedEnvironmentProcess(exerciseConn()), obj);
}

// ---- Coders ----

namespace {

// Gives null for a repository of another type.
DtEnvironmentProcessRepository* epr(DtStateRepository* r) { return dynamic_cast<DtEnvironmentProcessRepository*>(r); }
const DtEnvironmentProcessRepository* epr(const DtStateRepository* r) {
  return dynamic_cast<const DtEnvironmentProcessRepository*>(r);
}

// Geometry and state records travel in one array, geometry first; a
// record's type tells which it is (the state record types lie below the
// geometry ones, and ours at the top of the range are state).
bool isStateRecord(std::uint32_t type) { return type < 0x10000u || type >= 0xFFFF0000u; }

std::vector<DtRpr::EnvironmentRecord> allRecords(const DtEnvironmentProcessRepository& x) {
  std::vector<DtRpr::EnvironmentRecord> v = x.geometryRecords();
  v.insert(v.end(), x.stateRecords().begin(), x.stateRecords().end());
  return v;
}

// Both lists are replaced, so an empty array clears both, and the order within each list is kept.
// By the test above, a record of type 0xFFFF goes to the state list and one of type 0x10000 to the
// geometry list.
void applyRecords(DtEnvironmentProcessRepository& x, const std::vector<DtRpr::EnvironmentRecord>& v) {
  std::vector<DtRpr::EnvironmentRecord> geometry, state;
  for (const DtRpr::EnvironmentRecord& r : v) (isStateRecord(r.type) ? state : geometry).push_back(r);
  x.setGeometryRecords(geometry);
  x.setStateRecords(state);
}

// Each use defines the encoder, decoder and change checker that the mapping table below names as
// enc, dec and chk plus NAME. In the expressions x is the repository at hand, y the one it is
// compared with, and v the decoded value.
#define RPR_ENV_ATTR(NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, DIFFERS) \
  DT_RPR_ATTR(epr, x, y, NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, DIFFERS)

RPR_ENV_ATTR(ProcessId, "ProcessIdentifier", DtEntityIdentifier, DtRpr::encodeEntityId(x->processId()),
             DtRpr::decodeEntityId(d, n, v), x->setProcessId(v), !(x->processId() == y->processId()))
RPR_ENV_ATTR(Type, "Type", DtEntityType, DtRpr::encodeEntityType(x->environmentType()),
             DtRpr::decodeEntityType(d, n, v), x->setEnvironmentType(v), x->environmentType() != y->environmentType())
RPR_ENV_ATTR(Model, "ModelType", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(x->modelType()), 1),
             DtRpr::decodeUnsigned(d, n, 1, v), x->setModelType(static_cast<int>(v)), x->modelType() != y->modelType())
RPR_ENV_ATTR(Active, "EnvironmentProcessActive", bool, DtRpr::encodeBoolean(x->active()), DtRpr::decodeBoolean(d, n, v),
             x->setActive(v), x->active() != y->active())
RPR_ENV_ATTR(Sequence, "SequenceNumber", std::uint64_t,
             DtRpr::encodeUnsigned(static_cast<unsigned>(x->sequenceNumber()), 2), DtRpr::decodeUnsigned(d, n, 2, v),
             x->setSequenceNumber(static_cast<int>(v)), x->sequenceNumber() != y->sequenceNumber())
RPR_ENV_ATTR(Records, "EnvironmentRecData", std::vector<DtRpr::EnvironmentRecord>,
             DtRpr::encodeEnvironmentRecords(allRecords(*x)), DtRpr::decodeEnvironmentRecords(d, n, v),
             applyRecords(*x, v),
             !(x->geometryRecords() == y->geometryRecords()) || !(x->stateRecords() == y->stateRecords()))

}  // namespace

// A further attribute needs both an RPR_ENV_ATTR line above and a row here; without the row its
// coders are never handed to the mapper.
void DtAddRprEnvironmentMapping(DtFomMapper& m) {
  static const DtRprCoders::AttrCoders entries[] = {
      {"ProcessIdentifier", encProcessId, decProcessId, chkProcessId},
      {"Type", encType, decType, chkType},
      {"ModelType", encModel, decModel, chkModel},
      {"EnvironmentProcessActive", encActive, decActive, chkActive},
      {"SequenceNumber", encSequence, decSequence, chkSequence},
      {"EnvironmentRecData", encRecords, decRecords, chkRecords},
  };
  DtRprCoders::addAttributes(m, "EnvironmentProcess", entries);
}
