/*
 * Makes the reflected objects for entities and emitter systems and keeps them in step with HLA
 * scope. A new HLA object goes through newReflectedObject to attach, which gives its wrapper a
 * decoder and has the list watch the object. Leaving scope removes the wrappers but keeps the
 * watch, so a return to scope makes a new wrapper. The entity list also hands the base list's
 * addition and removal callbacks on with the entity type.
 */
#include <algorithm>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/reflectedEntity.h>

namespace {
// Shared by the whole process and read when an entity is constructed, so a change leaves existing
// entities with the repository they have.
DtEntityStateRepCreator repCreator = nullptr;
DtEntityStateRepository* newRep() { return repCreator ? repCreator() : new DtEntityStateRepository(); }
}  // namespace

void DtReflectedEntity::setStateRepCreator(DtEntityStateRepCreator c) { repCreator = c; }
DtEntityStateRepCreator DtReflectedEntity::stateRepCreator() { return repCreator; }

DtReflectedEntity::DtReflectedEntity(DtExerciseConn* conn) : DtReflectedObject(conn, newRep()) {
  // The cast relies on newRep() having made this repository; the base object owns it and deletes
  // it.
  esr_ = static_cast<DtEntityStateRepository*>(stateRep());
  if (conn) esr_->setClock(conn->clock());
  baseAddPostUpdateCallback(&postHook, this);
}

// Registered with the entity itself as usr, which is what makes the cast valid. It turns the
// base's untyped callback into one that hands post_ a DtReflectedEntity.
void DtReflectedEntity::postHook(DtReflectedObject*, void* usr) {
  DtReflectedEntity* self = static_cast<DtReflectedEntity*>(usr);
  self->post_.invoke(self);
}

DtReflectedEmitterSystem::DtReflectedEmitterSystem(DtExerciseConn* conn)
    : DtReflectedObject(conn, new DtEmitterSystemRepository()) {
  esr_ = static_cast<DtEmitterSystemRepository*>(stateRep());
}

// ---- Scope ----

DtScopedObjectList::DtScopedObjectList(DtExerciseConn* conn, const DtRegionSet* regions, const DtString& name)
    : DtReflectedObjectList(conn, regions, name) {}

DtScopedObjectList::~DtScopedObjectList() {
  // Both callbacks carry this list as usr, so one left registered would later call into a
  // destroyed list.
  for (DtHlaObject* o : watched_) {
    o->removeScopeCallback(&scopeCb, this);
    o->removeRemovalCallback(&goneCb, this);
  }
}

// Without a connection, a FOM mapper or a class description the decoder stays null. The object is
// attached all the same: its updates still reach the list, but nothing is decoded into the
// repository.
DtReflectedObject* DtScopedObjectList::attach(DtReflectedObject* ro, DtHlaObject* obj) {
  DtHlaStateDecoder* dec = nullptr;
  DtExerciseConn* conn = exerciseConn();
  if (conn && conn->fomMapper() && obj->classDesc())
    dec = conn->fomMapper()->stateDecoderFactory()->createDecoder(conn, obj->classDesc());
  ro->setHlaObject(obj, dec);
  // An object that returns to scope passes here again while it is still watched. The test keeps
  // one registration per object, to match the single removal in the destructor.
  if (std::find(watched_.begin(), watched_.end(), obj) == watched_.end()) {
    watched_.push_back(obj);
    obj->addScopeCallback(&scopeCb, this);
    obj->addRemovalCallback(&goneCb, this);
  }
  return ro;
}

void DtScopedObjectList::scopeCb(DtHlaObject* obj, void* usr) {
  DtScopedObjectList* self = static_cast<DtScopedObjectList*>(usr);
  if (obj->inScope()) {
    self->objectDiscovered(obj);  // back in scope: made again
    return;
  }
  // removeObject edits both lists and deletes the wrapper, so the matches are collected first.
  // Waiting wrappers count too, as an object can leave scope before it was ever discovered.
  std::vector<DtReflectedObject*> mine;
  for (int i = 0; i < self->count(); ++i)
    if (self->objectAt(i)->hlaObject() == obj) mine.push_back(self->objectAt(i));
  for (DtReflectedObject* r : self->waitingList())
    if (r->hlaObject() == obj) mine.push_back(r);
  for (DtReflectedObject* r : mine) self->removeObject(r);
}

void DtScopedObjectList::goneCb(DtHlaObject* obj, void* usr) {
  DtScopedObjectList* self = static_cast<DtScopedObjectList*>(usr);
  // Only the watch ends here; the wrappers are removed by the base list's own removal hook.
  // Dropping the pointer keeps the destructor from using an object that is gone.
  self->watched_.erase(std::remove(self->watched_.begin(), self->watched_.end(), obj), self->watched_.end());
}

// ---- Entities ----

DtReflectedEntityList::DtReflectedEntityList(DtExerciseConn* conn, bool discoverOnlyWhenTypeKnown,
                                             const DtRegionSet* regions)
    : DtScopedObjectList(conn, regions, "DtReflectedEntityList"), typeKnown_(discoverOnlyWhenTypeKnown) {
  // Subscribed at PhysicalEntity, so every attribute the mapping knows is
  // reflected (a class subscription carries the class's own attributes),
  // and at Platform for the platforms' lights and the like.
  DtFomDescription* fom = conn ? conn->fomDescription() : nullptr;
  // The hooks go in before the subscriptions, because addObjectClass offers the list known objects
  // within the call.
  addObjectAdditionCallback(&addedHook, this);
  addObjectRemovalCallback(&removedHook, this);
  addObjectClassByName(fom && fom->objClassByName("PhysicalEntity") ? "PhysicalEntity" : "BaseEntity");
  if (fom && fom->objClassByName("Platform")) addObjectClassByName("Platform");
}

void DtReflectedEntityList::addedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedEntityList*>(usr)->added_.invoke(static_cast<DtReflectedEntity*>(obj));
}

void DtReflectedEntityList::removedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedEntityList*>(usr)->removed_.invoke(static_cast<DtReflectedEntity*>(obj));
}

DtReflectedObject* DtReflectedEntityList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedEntity(exerciseConn()), obj);
}

// With typeKnown_ set, an entity whose type is still the null type stays waiting. The question is
// asked again at each update until the answer is yes, and the base's condition has to hold as
// well.
bool DtReflectedEntityList::discoverable(DtReflectedObject* obj) {
  if (typeKnown_) {
    DtReflectedEntity* e = static_cast<DtReflectedEntity*>(obj);
    if (e->esr()->entityType() == DtEntityType::nullType()) return false;
  }
  return DtReflectedObjectList::discoverable(obj);
}

// A linear search; if two entities carry the same identifier, the first in list order is returned.
DtReflectedEntity* DtReflectedEntityList::lookup(const DtEntityIdentifier& id) const {
  for (int i = 0; i < count(); ++i) {
    DtReflectedEntity* e = static_cast<DtReflectedEntity*>(objectAt(i));
    if (e->entityId() == id) return e;
  }
  return nullptr;
}

// ---- Emitter systems ----

DtReflectedEmitterSystemList::DtReflectedEmitterSystemList(DtExerciseConn* conn, bool subscribe,
                                                           const DtRegionSet* regions, const DtString& name)
    : DtScopedObjectList(conn, regions, name) {
  if (subscribe) addObjectClassByName("EmitterSystem");
}

DtReflectedObject* DtReflectedEmitterSystemList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedEmitterSystem(exerciseConn()), obj);
}
