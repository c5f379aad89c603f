/*
 * Keeps lists of reflected HLA objects and takes each one from discovery to deletion.
 * objectDiscovered makes a wrapper and puts it on waiting_. Each update arrives through decodeHook
 * and goes on to updated, which moves the wrapper to objects_ once discoverable accepts it and
 * then runs the callbacks. Removal by the HLA object's hook or by timeout ends in removeObject,
 * which deletes the wrapper. Requests for updates are queued at discovery and sent when the
 * connection's drain callback runs.
 */
#include <algorithm>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/reflectedObject.h>

namespace {
// Both switches are process-wide. The first makes a newly met object queue an update request, the
// second asks for a class update after a successful subscription.
bool requestObjectUpdates = true;
bool requestClassUpdates = false;
}  // namespace

DtReflectedObject::DtReflectedObject(DtExerciseConn* conn, DtStateRepository* rep) : conn_(conn), rep_(rep) {}

DtReflectedObject::~DtReflectedObject() {
  // The hook has to come off first, since it uses the decoder and the repository deleted next.
  detach();
  delete decoder_;
  delete rep_;
}

void DtReflectedObject::detach() {
  if (obj_) obj_->removeDecodeHook(&decodeHook, this);
  obj_ = nullptr;
}

void DtReflectedObject::setHlaObject(DtHlaObject* obj, DtHlaStateDecoder* decoder) {
  detach();
  // The wrapper owns its decoder. Passing the present one again, as objectDiscovered does, must
  // not delete it.
  if (decoder != decoder_) delete decoder_;
  decoder_ = decoder;
  obj_ = obj;
  if (obj_) obj_->addDecodeHook(&decodeHook, this);
}

void DtReflectedObject::decodeHook(const DtStateMsg& msg, DtHlaObject*, void* usr) {
  DtReflectedObject* self = static_cast<DtReflectedObject*>(usr);
  // Values and time are set before the list hears of the update, so discoverable and the callbacks
  // see the new state.
  if (self->decoder_ && self->rep_) self->decoder_->decode(self->rep_, msg.handleMap());
  if (self->conn_) self->lastUpdate_ = self->conn_->clock()->simTime();
  if (self->list_) {
    self->list_->updated(self);  // may discover it
  } else if (self->discovered_) {
    // Only for a wrapper without a list; for one in a list, updated runs these callbacks.
    self->runPostUpdateCallbacks();
  }
}

DtObjectInstanceHandle DtReflectedObject::objectId() const {
  return obj_ ? obj_->objectId() : DtObjectInstanceHandle();
}

const DtString& DtReflectedObject::name() const {
  static const DtString none;
  return obj_ ? obj_->name() : none;
}

// Searches the list on each call, so a full walk costs quadratic time. Null means the last object,
// or one that is still waiting or has no list.
DtReflectedObject* DtReflectedObject::nextObj() const {
  if (!list_ || !discovered_) return nullptr;
  const auto& v = list_->objects_;
  auto it = std::find(v.begin(), v.end(), this);
  return (it == v.end() || it + 1 == v.end()) ? nullptr : *(it + 1);
}

DtReflectedObject* DtReflectedObject::prevObj() const {
  if (!list_ || !discovered_) return nullptr;
  const auto& v = list_->objects_;
  auto it = std::find(v.begin(), v.end(), this);
  return (it == v.end() || it == v.begin()) ? nullptr : *(it - 1);
}

// Where nextObj finds no successor the walk starts over: with A, B and C in the list, C leads to
// A.
DtReflectedObject* DtReflectedObject::wrapNextObj() const {
  if (!list_ || !discovered_) return nullptr;
  DtReflectedObject* n = nextObj();
  return n ? n : list_->firstObj();
}

DtReflectedObject* DtReflectedObject::wrapPrevObj() const {
  if (!list_ || !discovered_) return nullptr;
  DtReflectedObject* p = prevObj();
  return p ? p : list_->lastObj();
}

// ---- Lists ----

DtReflectedObjectList::DtReflectedObjectList(DtExerciseConn* conn, const DtRegionSet* regions, const DtString& name)
    : conn_(conn), name_(name) {
  if (regions) regions_ = *regions;
  if (conn_) {
    conn_->addList(this);
    conn_->addDrainCallback(&drainCb, this);
  }
}

DtReflectedObjectList::~DtReflectedObjectList() {
  // After connectionGone conn_ is null and there is nothing to unregister from.
  if (conn_) {
    conn_->removeDrainCallback(&drainCb, this);
    conn_->removeList(this);
  }
  // The application is done with the list: no removal callbacks.
  for (auto* v : {&objects_, &waiting_})
    for (DtReflectedObject* o : *v) {
      // The HLA object can outlive the list, so its hook must not keep a pointer to it.
      if (o->obj_) o->obj_->removeRemovalHook(&removalHook, this);
      delete o;
    }
}

// The wrappers stay in their lists with the last decoded state, but let go of their HLA objects.
// With conn_ null, later calls to subscribe, drain or time out do nothing.
void DtReflectedObjectList::connectionGone() {
  for (DtReflectedObject* o : objects_) o->detach();
  for (DtReflectedObject* o : waiting_) o->detach();
  toRequest_.clear();
  conn_ = nullptr;
}

void DtReflectedObjectList::setRequestObjectUpdateFlag(bool on) { requestObjectUpdates = on; }
bool DtReflectedObjectList::requestObjectUpdateFlag() { return requestObjectUpdates; }
void DtReflectedObjectList::setRequestClassUpdateFlag(bool on) { requestClassUpdates = on; }
bool DtReflectedObjectList::requestClassUpdateFlag() { return requestClassUpdates; }

bool DtReflectedObjectList::addObjectClassByName(const DtString& className) {
  if (!conn_ || !conn_->fomDescription()) return false;
  DtObjClassDesc* desc = conn_->fomDescription()->objClassByName(className);
  if (!desc) {
    DtWarn << "Quorvid: the FOM has no object class " << className << std::endl;
    return false;
  }
  return addObjectClass(desc);
}

bool DtReflectedObjectList::addObjectClass(DtObjClassDesc* desc) {
  if (!conn_ || !desc || !conn_->isJoined()) return false;
  // Classes are compared by descriptor pointer. One already in the list counts as success and is
  // neither subscribed nor offered again.
  if (std::find(classes_.begin(), classes_.end(), desc) != classes_.end()) return true;
  classes_.push_back(desc);
  DtAttributeHandleSet attrs = desc->attributeHandleSet();
  bool ok = regions_.empty() ? conn_->subscribeObjectClass(desc, attrs, std::wstring(), conn_->passiveSubscription())
                             : conn_->subscribeObjectClass(desc, attrs, regions_, conn_->passiveSubscription());
  conn_->offerKnownObjects(this, desc);
  if (ok && requestClassUpdates) conn_->requestClassUpdate(desc, attrs);
  return ok;
}

// Looks among the discovered objects only, so null can also mean that the object is still waiting
// for an acceptable update.
DtReflectedObject* DtReflectedObjectList::lookupObj(const DtObjectInstanceHandle& id) const {
  for (DtReflectedObject* o : objects_)
    if (o->hlaObject() && o->hlaObject()->objectId() == id) return o;
  return nullptr;
}

DtReflectedObject* DtReflectedObjectList::lookupObj(const DtString& name) const {
  for (DtReflectedObject* o : objects_)
    if (o->hlaObject() && o->hlaObject()->name() == name) return o;
  return nullptr;
}

void DtReflectedObjectList::objectDiscovered(DtHlaObject* obj) {
  if (!obj) return;
  // Keeps one wrapper per HLA object: an object already in either list is ignored when it is
  // offered again.
  for (DtReflectedObject* o : objects_)
    if (o->hlaObject() == obj) return;
  for (DtReflectedObject* o : waiting_)
    if (o->hlaObject() == obj) return;
  // The subclass may return null to turn the object down; nothing has been registered for it in
  // this list yet.
  DtReflectedObject* ro = newReflectedObject(obj);
  if (!ro) return;
  ro->list_ = this;
  // A subclass normally attaches itself in its constructor.
  if (ro->hlaObject() != obj) ro->setHlaObject(obj, ro->decoder_);
  waiting_.push_back(ro);
  obj->addRemovalHook(&removalHook, this);
  // Only queued here; drainCb sends the request later.
  if (requestObjectUpdates && conn_) toRequest_.push_back(obj);
}

void DtReflectedObjectList::removalHook(DtHlaObject* o, void* usr) {
  DtReflectedObjectList* list = static_cast<DtReflectedObjectList*>(usr);
  std::vector<DtReflectedObject*> mine;
  for (DtReflectedObject* r : list->objects_)
    if (r->hlaObject() == o) mine.push_back(r);
  for (DtReflectedObject* r : list->waiting_)
    if (r->hlaObject() == o) mine.push_back(r);
  for (DtReflectedObject* r : mine) list->removeObject(r);
  // A request still queued for this object must go too, or drainCb would use the pointer after the
  // object's removal.
  auto& ask = list->toRequest_;
  ask.erase(std::remove(ask.begin(), ask.end(), o), ask.end());
}

bool DtReflectedObjectList::discoverable(DtReflectedObject* obj) {
  return !condition_ || condition_(obj, conditionUsr_);
}

void DtReflectedObjectList::updated(DtReflectedObject* obj) {
  if (!obj->discovered_) {
    if (!discoverable(obj)) return;
    auto it = std::find(waiting_.begin(), waiting_.end(), obj);
    if (it != waiting_.end()) waiting_.erase(it);
    // This happens once per wrapper. It is already in objects_ when the addition callbacks run, so
    // they can find it there, and the post-update callbacks for the same update follow.
    obj->discovered_ = true;
    objects_.push_back(obj);
    added_.invoke(obj);
  }
  obj->runPostUpdateCallbacks();
}

void DtReflectedObjectList::removeObject(DtReflectedObject* obj) {
  if (obj->obj_) obj->obj_->removeRemovalHook(&removalHook, this);
  auto it = std::find(objects_.begin(), objects_.end(), obj);
  if (it != objects_.end()) {
    // Only a discovered object announces its removal, first through its own callbacks and then
    // through the list's, while it is still listed and intact. A waiting one goes silently, as its
    // addition was never announced.
    obj->runRemovalCallbacks();
    removed_.invoke(obj);
    // Callbacks may have moved things: look again.
    it = std::find(objects_.begin(), objects_.end(), obj);
    if (it != objects_.end()) objects_.erase(it);
  } else {
    auto w = std::find(waiting_.begin(), waiting_.end(), obj);
    if (w != waiting_.end()) waiting_.erase(w);
  }
  delete obj;
}

void DtReflectedObjectList::drainCb(void* usr) {
  if (!usr) return;
  DtReflectedObjectList* self = static_cast<DtReflectedObjectList*>(usr);
  std::vector<DtHlaObject*> ask;
  // Swapping empties the queue before sending, so a request added meanwhile waits for the next
  // drain and does not disturb the loop.
  ask.swap(self->toRequest_);
  for (DtHlaObject* obj : ask) {
    DtObjClassDesc* desc = self->conn_ ? obj->classDesc() : nullptr;
    if (desc) self->conn_->requestObjectUpdate(obj, desc->attributeHandleSet());
  }
  self->removeTimedOut();
}

void DtReflectedObjectList::removeTimedOut() {
  // Zero or a negative timeout turns this off. The comparison below is strict: with a timeout of
  // 12, an object last updated at 100 stays at 112 and goes at 112.5. Waiting objects do not time
  // out.
  if (timeout_ <= 0.0 || !conn_) return;
  double now = conn_->clock()->simTime();
  std::vector<DtReflectedObject*> silent;
  for (DtReflectedObject* o : objects_)
    if (now - o->lastUpdateTime() > timeout_) silent.push_back(o);
  for (DtReflectedObject* o : silent) removeObject(o);
}
