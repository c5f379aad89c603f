/*
 * Keeps local copies of entities that other simulations describe. Each incoming Entity State PDU
 * is routed by identifier to a discovered entity, a pending one or a new one; pending entities
 * collect updates until they pass the discovery test, then move to the list and are announced.
 * After the connection drains its input, entities silent for too long are removed. The lists own
 * their entities, and the base class keeps the order while the entity list adds lookup by
 * identifier.
 */
#include <algorithm>
#include <qvdis/entityStatePdu.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/reflectedObject.h>

namespace {
DtEntityStateRepCreator reflectedRepCreator = nullptr;

DtEntityStateRepository* newReflectedRep() {
  DtEntityStateRepository* r = reflectedRepCreator ? reflectedRepCreator() : nullptr;
  return r ? r : new DtEntityStateRepository();
}
}  // namespace

DtReflectedObject::DtReflectedObject(DtExerciseConn* conn, DtStateRepository* rep) : conn_(conn), rep_(rep) {}

DtReflectedObject::~DtReflectedObject() { delete rep_; }

// Searches the list from the start on every call, so walking all objects this way takes quadratic
// time. Pending objects have no list yet and get null.
DtReflectedObject* DtReflectedObject::nextObject() const {
  if (!list_) return nullptr;
  const auto& v = list_->objects_;
  auto it = std::find(v.begin(), v.end(), this);
  return (it == v.end() || it + 1 == v.end()) ? nullptr : *(it + 1);
}

DtReflectedObject* DtReflectedObject::prevObject() const {
  if (!list_) return nullptr;
  const auto& v = list_->objects_;
  auto it = std::find(v.begin(), v.end(), this);
  return (it == v.end() || it == v.begin()) ? nullptr : *(it - 1);
}

// From the last object this goes to the first, so a lone object gets itself back.
DtReflectedObject* DtReflectedObject::wrapNextObject() const {
  DtReflectedObject* n = nextObject();
  return (n || !list_) ? n : list_->firstObject();
}

DtReflectedObject* DtReflectedObject::wrapPrevObject() const {
  DtReflectedObject* p = prevObject();
  if (p || !list_ || list_->objects_.empty()) return p;
  return list_->objects_.back();
}

// The repository type is chosen at construction, so a creator set later affects only entities made
// after that.
DtReflectedEntity::DtReflectedEntity(DtExerciseConn* conn) : DtReflectedObject(conn, newReflectedRep()) {
  esr_ = static_cast<DtEntityStateRepository*>(stateRep());
  if (conn) esr_->setClock(conn->clock());
}

void DtReflectedEntity::setStateRepCreator(DtEntityStateRepCreator c) { reflectedRepCreator = c; }
DtEntityStateRepCreator DtReflectedEntity::stateRepCreator() { return reflectedRepCreator; }

DtReflectedObjectList::DtReflectedObjectList(DtExerciseConn* conn) : conn_(conn) {
  if (conn_) conn_->addDrainCallback(&drainCb, this);
}

DtReflectedObjectList::~DtReflectedObjectList() {
  if (conn_) conn_->removeDrainCallback(&drainCb, this);
}

void DtReflectedObjectList::drainCb(void* usr) { static_cast<DtReflectedObjectList*>(usr)->removeTimedOut(); }

bool DtReflectedObjectList::discoverable(DtReflectedObject* obj) {
  return !condition_ || condition_(obj, conditionUsr_);
}

void DtReflectedObjectList::discover(DtReflectedObject* obj) {
  // The object is linked and stored before any callback runs, so callbacks can already step to its
  // neighbours.
  obj->list_ = this;
  objects_.push_back(obj);
  objectAdded(obj);
  objAdded_.invoke(obj);
}

// Deletes the object in every case, so pointers to it are dead afterwards. Callbacks run while it
// is still in the list; a pending object was never announced and goes without them.
void DtReflectedObjectList::removeObject(DtReflectedObject* obj) {
  auto it = std::find(objects_.begin(), objects_.end(), obj);
  if (it != objects_.end()) {
    obj->runRemovalCallbacks();
    objectRemoving(obj);
    objRemoved_.invoke(obj);
    // Callbacks may have moved things: look again.
    it = std::find(objects_.begin(), objects_.end(), obj);
    if (it != objects_.end()) objects_.erase(it);
  } else {
    forgetPending(obj);
  }
  delete obj;
}

// A timeout of zero or less turns removal off. With a timeout of 12, an object last heard at 100
// stays at 112 and goes just after.
void DtReflectedObjectList::removeTimedOut() {
  if (timeout_ <= 0.0 || !conn_) return;
  double now = conn_->clock()->simTime();
  // Collected first, because removeObject changes the containers these loops walk over.
  std::vector<DtReflectedObject*> silent;
  for (DtReflectedObject* o : objects_)
    if (now - o->lastUpdateTime() > timeout_) silent.push_back(o);
  for (DtReflectedObject* o : pendingObjects())
    if (now - o->lastUpdateTime() > timeout_) silent.push_back(o);
  for (DtReflectedObject* o : silent) removeObject(o);
}

DtReflectedEntityList::DtReflectedEntityList(DtExerciseConn* conn, bool discoverOnlyWhenTypeKnown,
                                             bool includeOwnEntities, int hashSize)
    : DtReflectedObjectList(conn), typeKnown_(discoverOnlyWhenTypeKnown), includeOwn_(includeOwnEntities) {
  // The size only reserves room; the table can still grow past it.
  if (hashSize > 0) discovered_.reserve(static_cast<size_t>(hashSize));
  if (conn) conn->addPduCallback(DtEntityStatePdu::pduKind, &entityStateCb, this);
}

DtReflectedEntityList::~DtReflectedEntityList() {
  if (exerciseConn()) exerciseConn()->removePduCallback(DtEntityStatePdu::pduKind, &entityStateCb, this);
  // The application is done with the list: no removal callbacks.
  for (auto& e : discovered_) delete e.second;
  for (auto& e : pending_) delete e.second;
}

DtReflectedEntity* DtReflectedEntityList::lookup(const DtEntityIdentifier& id) const {
  auto it = discovered_.find(id);
  return it == discovered_.end() ? nullptr : it->second;
}

bool DtReflectedEntityList::discoverable(DtReflectedObject* obj) {
  DtReflectedEntity* e = static_cast<DtReflectedEntity*>(obj);
  if (typeKnown_ && e->esr()->entityType().isNull()) return false;
  return DtReflectedObjectList::discoverable(obj);
}

void DtReflectedEntityList::objectAdded(DtReflectedObject* obj) {
  DtReflectedEntity* e = static_cast<DtReflectedEntity*>(obj);
  // Indexed before the callbacks, so lookup() finds the entity from inside them.
  discovered_[e->entityId()] = e;
  added_.invoke(e);
}

void DtReflectedEntityList::objectRemoving(DtReflectedObject* obj) {
  DtReflectedEntity* e = static_cast<DtReflectedEntity*>(obj);
  // The callbacks come before the erase, so lookup() still works in them.
  removed_.invoke(e);
  discovered_.erase(e->entityId());
}

std::vector<DtReflectedObject*> DtReflectedEntityList::pendingObjects() const {
  std::vector<DtReflectedObject*> v;
  for (const auto& e : pending_) v.push_back(e.second);
  return v;
}

void DtReflectedEntityList::forgetPending(DtReflectedObject* obj) {
  pending_.erase(static_cast<DtReflectedEntity*>(obj)->entityId());
}

void DtReflectedEntityList::entityStateCb(DtPdu* pdu, void* usr) { static_cast<DtReflectedEntityList*>(usr)->handle(pdu); }

void DtReflectedEntityList::handle(DtPdu* pdu) {
  const DtEntityStatePdu* es = dynamic_cast<const DtEntityStatePdu*>(pdu);
  // Declared outside the block below because es may point to it for the rest of the function.
  DtEntityStatePdu copy;
  if (!es) {
    // Made by another creator: read the bytes as an Entity State PDU.
    if (pdu->length() < DtEntityStatePdu::fixedLength) return;
    DtBufferPlaceHolder holder(pdu->packet(), pdu->length());
    copy = DtEntityStatePdu(reinterpret_cast<const DtNetPduHeader*>(pdu->packet()), &holder);
    es = &copy;
  }
  DtEntityIdentifier id = es->entityId();
  // An entity counts as our own when its site and application numbers match those of the
  // connection.
  if (!includeOwn_ && id.simulationAddress() == exerciseConn()->simulationAddress()) return;
  double now = exerciseConn()->clock()->simTime();

  // A discovered entity is not put through the discovery test again, so it stays even if its new
  // state would fail.
  if (DtReflectedEntity* e = lookup(id)) {
    es->getState(*e->esr(), now);
    e->setLastUpdateTime(now);
    e->runPostUpdateCallbacks();
    return;
  }
  DtReflectedEntity* e;
  auto p = pending_.find(id);
  if (p != pending_.end()) {
    e = p->second;
  } else {
    e = new DtReflectedEntity(exerciseConn());
    pending_[id] = e;
  }
  // The state is filled in before the test, since the test looks at it. An entity that fails stays
  // pending and is tried again with its next PDU.
  es->getState(*e->esr(), now);
  e->setLastUpdateTime(now);
  if (discoverable(e)) {
    // Moved out of pending_ before it is announced, so that it is never in both maps, where the
    // destructor would delete it twice.
    pending_.erase(id);
    discover(e);
  }
}
