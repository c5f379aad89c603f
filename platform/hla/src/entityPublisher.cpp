/*
 * Publishes entities and emitter systems as HLA objects. A constructor takes or creates a state
 * repository, gives the base publisher a clone of it, and hands over the class name, encoder and
 * decoder through setHlaObject(). Entities also get a type, guise and identifier, and their class
 * follows from the type. When the caller gives no regions and a joined connection has a play box,
 * the entity makes its own region, which is moved to its location before each base tick.
 */
#include <qv/notify.h>
#include <qvhla/entityPublisher.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <unistd.h>
#include <atomic>

namespace {
// Null means the default repository. It is a plain pointer without a lock, so set it before other
// threads construct publishers.
DtEntityStateRepCreator repCreator = nullptr;
// Shared by the whole process and atomic, so publishers built on different threads get different
// numbers.
std::atomic<int> nextEntityNumber{1};

DtEntityStateRepository* newRep() { return repCreator ? repCreator() : new DtEntityStateRepository(); }

// Returns null if the connection, mapper or FOM is missing, or if the FOM lacks the class; the
// constructors pass that null on to setHlaObject().
DtHlaStateEncoder* encoderFor(DtExerciseConn* conn, const char* cls) {
  if (!conn || !conn->fomMapper() || !conn->fomDescription()) return nullptr;
  DtObjClassDesc* desc = conn->fomDescription()->objClassByName(cls);
  return desc ? conn->fomMapper()->stateEncoderFactory()->createEncoder(conn, desc) : nullptr;
}
DtHlaStateDecoder* decoderFor(DtExerciseConn* conn, const char* cls) {
  if (!conn || !conn->fomMapper() || !conn->fomDescription()) return nullptr;
  DtObjClassDesc* desc = conn->fomDescription()->objClassByName(cls);
  return desc ? conn->fomMapper()->stateDecoderFactory()->createDecoder(conn, desc) : nullptr;
}
}  // namespace

// Full side length, so the region reaches 250 each way from the entity.
const double DtEntityPublisher::ownRegionSize = 500.0;

void DtEntityPublisher::setStateRepCreator(DtEntityStateRepCreator c) { repCreator = c; }
DtEntityStateRepCreator DtEntityPublisher::stateRepCreator() { return repCreator; }

const DtEntityType& DtEntityPublisher::guiseSameAsType() {
  static const DtEntityType same(255, 255, 65535, 255, 255, 255, 255);
  return same;
}

// The domain matters only for kind 1. Unlisted values fall back to a more general class: kind 1
// with domain 9 gives "Platform", kind 7 gives "PhysicalEntity".
const char* DtEntityPublisher::rprClassName(const DtEntityType& t) {
  switch (t.kind()) {
    case 1:
      switch (t.domain()) {
        case 1: return "GroundVehicle";
        case 2: return "Aircraft";
        case 3: return "SurfaceVessel";
        case 4: return "SubmersibleVessel";
        case 5: return "Spacecraft";
        default: return "Platform";
      }
    case 2: return "Munition";
    case 3: return "Human";
    case 4: return "Radio";
    case 5: return "CulturalFeature";
    case 6: return "Supplies";
    case 8: return "Expendables";
    case 9: return "Sensor";
    default: return "PhysicalEntity";
  }
}

DtEntityPublisher::DtEntityPublisher(const DtEntityType& type, DtExerciseConn* conn, int algorithm, int force,
                                     const DtEntityType& guise, const DtString& name, const DtRegionSet* regions)
    : DtEntityPublisher(newRep(), type, conn, algorithm, force, guise, name, regions) {}

DtEntityPublisher::DtEntityPublisher(DtEntityStateRepository* rep, const DtEntityType& type, DtExerciseConn* conn,
                                     int algorithm, int force, const DtEntityType& guise, const DtString& name,
                                     const DtRegionSet* regions)
    : DtObjectPublisher(conn, rep, rep->clone(false), true),
      esr_(rep),
      remote_(static_cast<DtEntityStateRepository*>(approxRemoteRep())) {
  esr_->setEntityType(type);
  // The marker is recognised by address or by value, and either way the real type is used as the
  // guise.
  esr_->setGuise(&guise == &guiseSameAsType() || guise == guiseSameAsType() ? type : guise);
  esr_->setAlgorithm(algorithm);
  esr_->setForceId(force);
  // The middle part is the low 16 bits of the process id: 70000 gives 4464.
  esr_->setEntityId(DtEntityIdentifier(1, static_cast<int>(getpid() & 0xffff), nextEntityNumber++));
  if (conn) esr_->setClock(conn->clock());
  // Declared outside the block because regions may point to it until setHlaObject() returns.
  DtRegionSet own;
  if ((!regions || regions->empty()) && conn && conn->hasDdmPlayBox() && conn->isJoined()) {
    ownRegion_ = std::make_shared<DtGeodeticRegion>(conn);
    own.insert(ownRegion_);
    regions = &own;
  }
  setHlaObject(rprClassName(type), encoderFor(conn, rprClassName(type)), decoderFor(conn, rprClassName(type)), name,
               regions);
}

DtEntityPublisher::~DtEntityPublisher() {}

void DtEntityPublisher::followEntity() {
  if (!ownRegion_) return;
  const DtVector64& at = esr_->location();
  // regionPlaced_ forces the first placement even if the entity sits at regionAt_'s initial value.
  // After that an unmoved entity costs no RTI call.
  if (regionPlaced_ && at == regionAt_) return;
  regionAt_ = at;
  regionPlaced_ = true;
  ownRegion_->setRegion(at, ownRegionSize, ownRegionSize);
}

void DtEntityPublisher::tick() { parallelTick(); }

bool DtEntityPublisher::parallelTick() {
  // The region moves first, so the base tick runs with it already around the current location.
  followEntity();
  return DtObjectPublisher::parallelTick();
}

DtEmitterSystemPublisher::DtEmitterSystemPublisher(DtExerciseConn* conn, const DtString& name,
                                                   const DtRegionSet* regions)
    : DtEmitterSystemPublisher(new DtEmitterSystemRepository(), conn, name, regions) {}

// Uses the caller's regions as given; unlike an entity, it makes none of its own.
DtEmitterSystemPublisher::DtEmitterSystemPublisher(DtEmitterSystemRepository* rep, DtExerciseConn* conn,
                                                   const DtString& name, const DtRegionSet* regions)
    : DtObjectPublisher(conn, rep, rep->clone(false), true), esr_(rep) {
  setHlaObject("EmitterSystem", encoderFor(conn, "EmitterSystem"), decoderFor(conn, "EmitterSystem"), name, regions);
}

DtEmitterSystemPublisher::~DtEmitterSystemPublisher() {}
