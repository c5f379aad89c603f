/*
 * Keeps the object and interaction class trees of a FOM and translates between names and handles
 * in them. DtFomDescription holds each class in a flat list, which its lookups scan and its
 * destructor deletes from, while parent links join the same descriptions into a tree that
 * liesUnder climbs. Subscription requests start at a class description and are passed on to the
 * exercise connection, together with the description itself.
 */
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>

namespace {
// Accepts three spellings of a class: its own name, the full dotted path, and the path without its
// first part. A path cut elsewhere does not match: for "HLAobjectRoot.A.B.C", "C" and "A.B.C" are
// found but "B.C" is not.
bool sameName(const DtString& want, const DtString& name, const DtString& qualified) {
  if (want == name || want == qualified) return true;
  // Without the root's name: "A.B" for "HLAobjectRoot.A.B".
  size_t dot = qualified.str().find('.');
  return dot != std::string::npos && want.str() == qualified.str().substr(dot + 1);
}
}  // namespace

DtObjClassDesc::DtObjClassDesc(DtExerciseConn* conn, const DtString& name, const DtString& qualifiedName,
                               const DtObjectClassHandle& handle, DtObjClassDesc* parent)
    : conn_(conn), name_(name), qualifiedName_(qualifiedName), handle_(handle), parent_(parent) {}

// The walk starts at this class, so a class lies under itself and the result is 1 for its own
// handle.
int DtObjClassDesc::liesUnder(const DtObjectClassHandle& ancestor) const {
  for (const DtObjClassDesc* d = this; d; d = d->parent_)
    if (d->handle_ == ancestor) return 1;
  return 0;
}

// On false, out keeps whatever the caller had in it, so test the result before using the handle.
bool DtObjClassDesc::attributeHandle(const DtString& name, DtAttributeHandle& out) const {
  for (const auto& a : attributes_)
    if (a.first == name) {
      out = a.second;
      return true;
    }
  return false;
}

const char* DtObjClassDesc::attributeName(const DtAttributeHandle& h) const {
  for (const auto& a : attributes_)
    if (a.second == h) return a.first.c_str();
  return nullptr;
}

DtAttributeHandleSet DtObjClassDesc::attributeHandleSet() const {
  DtAttributeHandleSet s;
  for (const auto& a : attributes_) s.insert(a.second);
  return s;
}

// Returns 0 on success and -1 on failure, also without a connection, so a plain truth test of the
// result reads as failure. The request covers each attribute listed in this description.
int DtObjClassDesc::subscribe(const std::wstring& updateRate) {
  if (!conn_) return -1;
  return conn_->subscribeObjectClass(this, attributeHandleSet(), updateRate, conn_->passiveSubscription()) ? 0 : -1;
}

int DtObjClassDesc::unsubscribe() { return conn_ && conn_->unsubscribeObjectClass(this) ? 0 : -1; }

DtInterClassDesc::DtInterClassDesc(DtExerciseConn* conn, const DtString& name, const DtString& qualifiedName,
                                   const DtInteractionClassHandle& handle, DtInterClassDesc* parent)
    : conn_(conn), name_(name), qualifiedName_(qualifiedName), handle_(handle), parent_(parent) {}

int DtInterClassDesc::liesUnder(const DtInteractionClassHandle& ancestor) const {
  for (const DtInterClassDesc* d = this; d; d = d->parent_)
    if (d->handle_ == ancestor) return 1;
  return 0;
}

bool DtInterClassDesc::parameterHandle(const DtString& name, DtParameterHandle& out) const {
  for (const auto& p : parameters_)
    if (p.first == name) {
      out = p.second;
      return true;
    }
  return false;
}

const char* DtInterClassDesc::parameterName(const DtParameterHandle& h) const {
  for (const auto& p : parameters_)
    if (p.second == h) return p.first.c_str();
  return nullptr;
}

int DtInterClassDesc::subscribe() {
  return conn_ && conn_->subscribeInteractionClass(this, conn_->passiveSubscription()) ? 0 : -1;
}

int DtInterClassDesc::unsubscribe() { return conn_ && conn_->unsubscribeInteractionClass(this) ? 0 : -1; }

// The flat lists own the descriptions. Parent and child links only point into them, so each
// description must be added once and be allocated with new.
DtFomDescription::~DtFomDescription() {
  for (DtObjClassDesc* d : objectClasses_) delete d;
  for (DtInterClassDesc* d : interactionClasses_) delete d;
}

// A class without a parent becomes the root, and a later one without a parent takes its place. For
// others the parent is written to here, so it must still exist.
void DtFomDescription::addObjectClass(DtObjClassDesc* d) {
  if (!d->parent()) rootObject_ = d;
  else d->parent()->addChild(d);
  objectClasses_.push_back(d);
}

void DtFomDescription::addInteractionClass(DtInterClassDesc* d) {
  if (!d->parent()) rootInteraction_ = d;
  else d->parent()->addChild(d);
  interactionClasses_.push_back(d);
}

DtObjClassDesc* DtFomDescription::objClassByName(const DtString& name) const {
  if (name.empty()) return nullptr;
  // The first match in order of adding wins, so when two classes share a short name, only the path
  // tells the later one apart.
  for (DtObjClassDesc* d : objectClasses_)
    if (sameName(name, d->name(), d->qualifiedName())) return d;
  return nullptr;
}

DtInterClassDesc* DtFomDescription::interClassByName(const DtString& name) const {
  if (name.empty()) return nullptr;
  for (DtInterClassDesc* d : interactionClasses_)
    if (sameName(name, d->name(), d->qualifiedName())) return d;
  return nullptr;
}

DtObjClassDesc* DtFomDescription::objClassByHandle(const DtObjectClassHandle& h) const {
  for (DtObjClassDesc* d : objectClasses_)
    if (d->handle() == h) return d;
  return nullptr;
}

DtInterClassDesc* DtFomDescription::interClassByHandle(const DtInteractionClassHandle& h) const {
  for (DtInterClassDesc* d : interactionClasses_)
    if (d->handle() == h) return d;
  return nullptr;
}
