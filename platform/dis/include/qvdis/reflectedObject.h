// Reflected objects: remote objects as this application sees them, kept up
// to date from what arrives on a connection, and the lists that discover
// them, update them and drop them once they fall silent.
#pragma once
#include <qv/callbackList.h>
#include <qv/entityStateRepository.h>
#include <unordered_map>
#include <utility>
#include <vector>

class DtExerciseConn;
class DtPdu;
class DtReflectedObject;
class DtReflectedEntity;
class DtReflectedObjectList;

typedef void (*DtReflectedObjectCallback)(DtReflectedObject* obj, void* usr);
typedef void (*DtReflectedEntityCallback)(DtReflectedEntity* ent, void* usr);
// True when an object may be discovered.
typedef bool (*DtDiscoveryCondition)(DtReflectedObject* obj, void* usr);

class DtReflectedObject {
public:
  // Takes ownership of the repository.
  DtReflectedObject(DtExerciseConn* conn, DtStateRepository* rep);
  virtual ~DtReflectedObject();

  DtStateRepository* stateRep() const { return rep_; }
  DtExerciseConn* exerciseConn() const { return conn_; }
  // Simulation time (connection clock) of the last update received.
  double lastUpdateTime() const { return lastUpdate_; }
  void setLastUpdateTime(double t) { lastUpdate_ = t; }

  // Called after each update that follows discovery.
  void addPostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { postUpdate_.add(cb, usr); }
  void removePostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { postUpdate_.remove(cb, usr); }
  // Called just before the object is removed from its list and deleted.
  void addRemovalCallback(DtReflectedObjectCallback cb, void* usr) { removal_.add(cb, usr); }
  void removeRemovalCallback(DtReflectedObjectCallback cb, void* usr) { removal_.remove(cb, usr); }

  // Neighbours in the list's discovery order (null at the ends, and for an
  // object not yet discovered); the wrap forms go round.
  DtReflectedObject* nextObject() const;
  DtReflectedObject* prevObject() const;
  DtReflectedObject* wrapNextObject() const;
  DtReflectedObject* wrapPrevObject() const;
  // The same under the names the HLA binding uses.
  DtReflectedObject* nextObj() const { return nextObject(); }
  DtReflectedObject* prevObj() const { return prevObject(); }
  DtReflectedObject* wrapNextObj() const { return wrapNextObject(); }
  DtReflectedObject* wrapPrevObj() const { return wrapPrevObject(); }
  void baseAddPostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { addPostUpdateCallback(cb, usr); }
  void baseRemovePostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { removePostUpdateCallback(cb, usr); }

  void runPostUpdateCallbacks() { postUpdate_.invoke(this); }
  void runRemovalCallbacks() { removal_.invoke(this); }

private:
  friend class DtReflectedObjectList;
  DtReflectedObject(const DtReflectedObject&) = delete;
  DtReflectedObject& operator=(const DtReflectedObject&) = delete;

  DtExerciseConn* conn_;
  DtStateRepository* rep_;
  double lastUpdate_ = 0.0;
  DtReflectedObjectList* list_ = nullptr;
  DtCallbackList<DtReflectedObjectCallback, DtReflectedObject*> postUpdate_, removal_;
};

class DtReflectedEntity : public DtReflectedObject {
public:
  // The repository comes from the class-wide creator (a plain
  // DtEntityStateRepository without one).
  explicit DtReflectedEntity(DtExerciseConn* conn);

  DtEntityStateRepository* esr() const { return esr_; }
  DtEntityStateRepository* entityStateRep() const { return esr_; }
  const DtEntityIdentifier& entityId() const { return esr_->entityId(); }

  DtReflectedEntity* next() const { return static_cast<DtReflectedEntity*>(nextObject()); }
  DtReflectedEntity* prev() const { return static_cast<DtReflectedEntity*>(prevObject()); }
  DtReflectedEntity* wrapNext() const { return static_cast<DtReflectedEntity*>(wrapNextObject()); }
  DtReflectedEntity* wrapPrev() const { return static_cast<DtReflectedEntity*>(wrapPrevObject()); }

  static void setStateRepCreator(DtEntityStateRepCreator creator);
  static DtEntityStateRepCreator stateRepCreator();

private:
  DtEntityStateRepository* esr_;
};

class DtReflectedObjectList {
public:
  virtual ~DtReflectedObjectList();

  // Discovered objects.
  int count() const { return static_cast<int>(objects_.size()); }
  DtReflectedObject* firstObject() const { return objects_.empty() ? nullptr : objects_.front(); }
  DtReflectedObject* firstObj() const { return firstObject(); }
  DtReflectedObject* lastObj() const { return objects_.empty() ? nullptr : objects_.back(); }
  DtReflectedObject* objectAt(int index) const {
    return index >= 0 && index < count() ? objects_[static_cast<size_t>(index)] : nullptr;
  }

  // An object is discovered once the condition holds for it (always, with
  // none); until then it is kept out of sight and tried at every update.
  void setDiscoveryCondition(DtDiscoveryCondition cond, void* usr) {
    condition_ = cond;
    conditionUsr_ = usr;
  }
  // Seconds of silence after which an object is removed (0 or less: never),
  // on the connection clock's simulation time.
  void setTimeoutInterval(double seconds) { timeout_ = seconds; }
  double timeoutInterval() const { return timeout_; }

  DtExerciseConn* exerciseConn() const { return conn_; }

  // Called for every object discovered, and just before one is removed.
  void addObjectAdditionCallback(DtReflectedObjectCallback cb, void* usr) { objAdded_.add(cb, usr); }
  void removeObjectAdditionCallback(DtReflectedObjectCallback cb, void* usr) { objAdded_.remove(cb, usr); }
  void addObjectRemovalCallback(DtReflectedObjectCallback cb, void* usr) { objRemoved_.add(cb, usr); }
  void removeObjectRemovalCallback(DtReflectedObjectCallback cb, void* usr) { objRemoved_.remove(cb, usr); }

protected:
  explicit DtReflectedObjectList(DtExerciseConn* conn);
  // Whether an undiscovered object may now be discovered.
  virtual bool discoverable(DtReflectedObject* obj);
  // Adds a newly discovered object and runs the addition callbacks.
  void discover(DtReflectedObject* obj);
  // Runs the removal callbacks, takes the object out and deletes it.
  void removeObject(DtReflectedObject* obj);
  virtual void objectAdded(DtReflectedObject* obj) = 0;
  virtual void objectRemoving(DtReflectedObject* obj) = 0;
  // Removes every object, discovered or not, silent for longer than the
  // time-out.
  void removeTimedOut();
  virtual std::vector<DtReflectedObject*> pendingObjects() const = 0;
  virtual void forgetPending(DtReflectedObject* obj) = 0;

private:
  friend class DtReflectedObject;
  static void drainCb(void* usr);

  DtExerciseConn* conn_;
  std::vector<DtReflectedObject*> objects_;
  DtDiscoveryCondition condition_ = nullptr;
  void* conditionUsr_ = nullptr;
  double timeout_ = 12.0;
  DtCallbackList<DtReflectedObjectCallback, DtReflectedObject*> objAdded_, objRemoved_;
};

// Entities from Entity State PDUs.
class DtReflectedEntityList : public DtReflectedObjectList {
public:
  // discoverOnlyWhenTypeKnown: see discoverOnlyWhenEntityTypeKnown().
  // includeOwnEntities: also reflect entities that carry this connection's
  // own site and application numbers (off: they are ignored).
  // hashSize: expected number of entities.
  explicit DtReflectedEntityList(DtExerciseConn* conn, bool discoverOnlyWhenTypeKnown = false,
                                 bool includeOwnEntities = false, int hashSize = 1021);
  ~DtReflectedEntityList() override;

  DtReflectedEntity* first() const { return static_cast<DtReflectedEntity*>(firstObject()); }
  // The discovered entity with this identifier, or null.
  DtReflectedEntity* lookup(const DtEntityIdentifier& id) const;

  // With it on, an entity whose type is the null type is not discovered.
  void discoverOnlyWhenEntityTypeKnown(bool on) { typeKnown_ = on; }

  void addEntityAdditionCallback(DtReflectedEntityCallback cb, void* usr) { added_.add(cb, usr); }
  void removeEntityAdditionCallback(DtReflectedEntityCallback cb, void* usr) { added_.remove(cb, usr); }
  void addEntityRemovalCallback(DtReflectedEntityCallback cb, void* usr) { removed_.add(cb, usr); }
  void removeEntityRemovalCallback(DtReflectedEntityCallback cb, void* usr) { removed_.remove(cb, usr); }

protected:
  bool discoverable(DtReflectedObject* obj) override;
  void objectAdded(DtReflectedObject* obj) override;
  void objectRemoving(DtReflectedObject* obj) override;
  std::vector<DtReflectedObject*> pendingObjects() const override;
  void forgetPending(DtReflectedObject* obj) override;

private:
  static void entityStateCb(DtPdu* pdu, void* usr);
  void handle(DtPdu* pdu);

  bool typeKnown_;
  bool includeOwn_;
  std::unordered_map<DtEntityIdentifier, DtReflectedEntity*> discovered_;
  std::unordered_map<DtEntityIdentifier, DtReflectedEntity*> pending_;
  DtCallbackList<DtReflectedEntityCallback, DtReflectedEntity*> added_, removed_;
};
