// Building blocks of the reflected lists of IFF systems, aerodromes and
// environment objects: objects whose callbacks take their own class, and a
// list that finds its objects by a key.
#pragma once
#include <qvdis/exerciseConn.h>
#include <qvdis/reflectedObject.h>
#include <unordered_map>
#include <vector>

// A reflected object whose post-update callbacks may take its own class.
template <class Self>
class DtTypedReflectedObject : public DtReflectedObject {
public:
  typedef void (*Callback)(Self* obj, void* usr);
  using DtReflectedObject::addPostUpdateCallback;
  using DtReflectedObject::removePostUpdateCallback;
  void addPostUpdateCallback(Callback cb, void* usr) { typedPostUpdate_.add(cb, usr); }
  void removePostUpdateCallback(Callback cb, void* usr) { typedPostUpdate_.remove(cb, usr); }
  // Runs the post-update callbacks of both kinds.
  void updated() {
    runPostUpdateCallbacks();
    typedPostUpdate_.invoke(static_cast<Self*>(this));
  }

protected:
  DtTypedReflectedObject(DtExerciseConn* conn, DtStateRepository* rep) : DtReflectedObject(conn, rep) {}

private:
  DtCallbackList<Callback, Self*> typedPostUpdate_;
};

// A list of reflected objects of class Obj found by a Key. Subclasses turn
// what arrives into reflect() calls.
template <class Obj, class Key>
class DtKeyedReflectedList : public DtReflectedObjectList {
public:
  typedef void (*Callback)(Obj* obj, void* usr);

  ~DtKeyedReflectedList() override {
    // The application is done with the list: no removal callbacks.
    for (auto& e : discovered_) delete e.second;
    for (auto& e : pending_) delete e.second;
  }

  Obj* first() const { return static_cast<Obj*>(firstObject()); }
  // The discovered object with this key, or null.
  Obj* lookup(const Key& key) const {
    auto it = discovered_.find(key);
    return it == discovered_.end() ? nullptr : it->second;
  }

  void addAdditionCallback(Callback cb, void* usr) { added_.add(cb, usr); }
  void removeAdditionCallback(Callback cb, void* usr) { added_.remove(cb, usr); }
  void addRemovalCallback(Callback cb, void* usr) { removed_.add(cb, usr); }
  void removeRemovalCallback(Callback cb, void* usr) { removed_.remove(cb, usr); }

protected:
  DtKeyedReflectedList(DtExerciseConn* conn, int hashSize) : DtReflectedObjectList(conn) {
    if (hashSize > 0) discovered_.reserve(static_cast<size_t>(hashSize));
  }
  virtual Obj* newObject() = 0;

  // An update of the object with this key: fill(obj) gives it the new
  // state. A discovered object runs its post-update callbacks; an object
  // not yet discovered is discovered once the list's condition holds.
  template <class Fill>
  void reflect(const Key& key, Fill fill) {
    double now = exerciseConn()->clock()->simTime();
    if (Obj* o = lookup(key)) {
      fill(o);
      o->setLastUpdateTime(now);
      o->updated();
      return;
    }
    Obj* o;
    auto p = pending_.find(key);
    if (p != pending_.end()) {
      o = p->second;
    } else {
      o = newObject();
      pending_[key] = o;
      keys_[o] = key;
    }
    fill(o);
    o->setLastUpdateTime(now);
    if (discoverable(o)) {
      pending_.erase(key);
      discover(o);
    }
  }

  void objectAdded(DtReflectedObject* obj) override {
    Obj* o = static_cast<Obj*>(obj);
    discovered_[keys_[obj]] = o;
    added_.invoke(o);
  }
  void objectRemoving(DtReflectedObject* obj) override {
    removed_.invoke(static_cast<Obj*>(obj));
    discovered_.erase(keys_[obj]);
    keys_.erase(obj);
  }
  std::vector<DtReflectedObject*> pendingObjects() const override {
    std::vector<DtReflectedObject*> v;
    for (const auto& e : pending_) v.push_back(e.second);
    return v;
  }
  void forgetPending(DtReflectedObject* obj) override {
    auto k = keys_.find(obj);
    if (k == keys_.end()) return;
    pending_.erase(k->second);
    keys_.erase(k);
  }

private:
  std::unordered_map<Key, Obj*> discovered_, pending_;
  std::unordered_map<const DtReflectedObject*, Key> keys_;
  DtCallbackList<Callback, Obj*> added_, removed_;
};
