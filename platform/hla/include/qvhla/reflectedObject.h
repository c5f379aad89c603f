// Reflected objects: remote objects as this federate sees them, each a state
// repository kept up to date by a decoder from the updates of its HLA object,
// and the lists that make them for the classes they were given.
#pragma once
#include <qv/callbackList.h>
#include <qv/entityStateRepository.h>
#include <qvhla/hlaObject.h>
#include <qvhla/regionSet.h>
#include <vector>

class DtExerciseConn;
class DtHlaStateDecoder;
class DtObjClassDesc;
class DtReflectedObject;
class DtReflectedObjectList;

typedef void (*DtReflectedObjectCallback)(DtReflectedObject* obj, void* usr);
// True when an object may be discovered.
typedef bool (*DtDiscoveryCondition)(DtReflectedObject* obj, void* usr);

class DtReflectedObject {
public:
  // Takes ownership of the repository.
  DtReflectedObject(DtExerciseConn* conn, DtStateRepository* rep);
  virtual ~DtReflectedObject();

  // Follows the HLA object's updates through the decoder, which it takes
  // ownership of.
  virtual void setHlaObject(DtHlaObject* obj, DtHlaStateDecoder* decoder);

  DtStateRepository* stateRep() const { return rep_; }
  DtExerciseConn* exerciseConn() const { return conn_; }
  DtHlaObject* hlaObject() const { return obj_; }
  DtHlaStateDecoder* decoder() const { return decoder_; }
  DtReflectedObjectList* list() const { return list_; }
  // The HLA object's handle and name (default and empty without one).
  DtObjectInstanceHandle objectId() const;
  const DtString& name() const;
  // Simulation time (connection clock) of the last update received.
  double lastUpdateTime() const { return lastUpdate_; }
  bool discovered() const { return discovered_; }

  // Called after each update once the object is discovered.
  void baseAddPostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { postUpdate_.add(cb, usr); }
  void baseRemovePostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { postUpdate_.remove(cb, usr); }
  void addPostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { postUpdate_.add(cb, usr); }
  void removePostUpdateCallback(DtReflectedObjectCallback cb, void* usr) { postUpdate_.remove(cb, usr); }
  // Called just before the object is removed from its list and deleted.
  void addRemovalCallback(DtReflectedObjectCallback cb, void* usr) { removal_.add(cb, usr); }
  void removeRemovalCallback(DtReflectedObjectCallback cb, void* usr) { removal_.remove(cb, usr); }

  // Neighbours in the list's discovery order (null at the ends and for an
  // object not yet discovered); the wrap forms go round, and give null for
  // an object outside a list.
  DtReflectedObject* nextObj() const;
  DtReflectedObject* prevObj() const;
  DtReflectedObject* wrapNextObj() const;
  DtReflectedObject* wrapPrevObj() const;
  DtReflectedObject* nextObject() const { return nextObj(); }
  DtReflectedObject* prevObject() const { return prevObj(); }
  DtReflectedObject* wrapNextObject() const { return wrapNextObj(); }
  DtReflectedObject* wrapPrevObject() const { return wrapPrevObj(); }

  void runPostUpdateCallbacks() { postUpdate_.invoke(this); }
  void runRemovalCallbacks() { removal_.invoke(this); }

private:
  friend class DtReflectedObjectList;
  DtReflectedObject(const DtReflectedObject&) = delete;
  DtReflectedObject& operator=(const DtReflectedObject&) = delete;
  static void decodeHook(const DtStateMsg& msg, DtHlaObject* obj, void* usr);
  void detach();

  DtExerciseConn* conn_;
  DtStateRepository* rep_;
  DtHlaObject* obj_ = nullptr;
  DtHlaStateDecoder* decoder_ = nullptr;
  DtReflectedObjectList* list_ = nullptr;
  double lastUpdate_ = 0.0;
  bool discovered_ = false;
  DtCallbackList<DtReflectedObjectCallback, DtReflectedObject*> postUpdate_, removal_;
};

class DtReflectedObjectList {
public:
  // regions (copied; null: none) are the regions the list's classes are
  // subscribed with; name is for messages.
  DtReflectedObjectList(DtExerciseConn* conn, const DtRegionSet* regions = nullptr, const DtString& name = "");
  virtual ~DtReflectedObjectList();

  // The reflected object for a newly discovered HLA object of one of the
  // list's classes (null: the list does not keep it).
  virtual DtReflectedObject* newReflectedObject(DtHlaObject* obj) = 0;

  // Keeps objects of the class and every class under it; subscribes the
  // class. False when the FOM has no such class or the connection is not
  // joined.
  bool addObjectClassByName(const DtString& className);
  bool addObjectClass(DtObjClassDesc* desc);
  const std::vector<DtObjClassDesc*>& objectClasses() const { return classes_; }

  // Discovered objects, in discovery order.
  int count() const { return static_cast<int>(objects_.size()); }
  DtReflectedObject* firstObj() const { return objects_.empty() ? nullptr : objects_.front(); }
  DtReflectedObject* lastObj() const { return objects_.empty() ? nullptr : objects_.back(); }
  DtReflectedObject* firstObject() const { return firstObj(); }
  DtReflectedObject* objectAt(int index) const {
    return index >= 0 && index < count() ? objects_[static_cast<size_t>(index)] : nullptr;
  }
  DtReflectedObject* lookupObj(const DtObjectInstanceHandle& id) const;
  DtReflectedObject* lookupObj(const DtString& name) const;
  // Objects made but not yet discovered (no update yet, or the discovery
  // condition did not hold).
  const std::vector<DtReflectedObject*>& waitingList() const { return waiting_; }

  // An object is discovered at the first update after which the condition
  // holds (any update, with none).
  void setDiscoveryCondition(DtDiscoveryCondition cond, void* usr) {
    condition_ = cond;
    conditionUsr_ = usr;
  }
  void addObjectAdditionCallback(DtReflectedObjectCallback cb, void* usr) { added_.add(cb, usr); }
  void removeObjectAdditionCallback(DtReflectedObjectCallback cb, void* usr) { added_.remove(cb, usr); }
  void addObjectRemovalCallback(DtReflectedObjectCallback cb, void* usr) { removed_.add(cb, usr); }
  void removeObjectRemovalCallback(DtReflectedObjectCallback cb, void* usr) { removed_.remove(cb, usr); }

  // Class-wide: ask the owner of a newly made object for all its values
  // (on unless set), and ask for the values of every object of a class
  // when the class is added (off unless set).
  static void setRequestObjectUpdateFlag(bool on);
  static bool requestObjectUpdateFlag();
  static void setRequestClassUpdateFlag(bool on);
  static bool requestClassUpdateFlag();

  // Seconds of silence after which an object is removed (0 or less, the
  // default here: never; the RTI reports removals).
  void setTimeoutInterval(double seconds) { timeout_ = seconds; }
  double timeoutInterval() const { return timeout_; }

  DtExerciseConn* exerciseConn() const { return conn_; }
  const DtRegionSet& regions() const { return regions_; }
  const DtString& listName() const { return name_; }

  // Run by the connection: an HLA object of one of the list's classes, new
  // or already known when the class was added.
  void objectDiscovered(DtHlaObject* obj);
  // The connection goes: forget it.
  void connectionGone();

protected:
  // Whether a waiting object may now be discovered.
  virtual bool discoverable(DtReflectedObject* obj);
  // Runs the removal callbacks (for a discovered object), takes the object
  // out and deletes it.
  void removeObject(DtReflectedObject* obj);

private:
  friend class DtReflectedObject;
  DtReflectedObjectList(const DtReflectedObjectList&) = delete;
  DtReflectedObjectList& operator=(const DtReflectedObjectList&) = delete;
  void updated(DtReflectedObject* obj);
  static void drainCb(void* usr);
  static void removalHook(DtHlaObject* obj, void* usr);
  void removeTimedOut();

  DtExerciseConn* conn_;
  DtRegionSet regions_;
  DtString name_;
  std::vector<DtObjClassDesc*> classes_;
  std::vector<DtReflectedObject*> objects_;
  std::vector<DtReflectedObject*> waiting_;
  // Newly made objects whose values are asked for once the callbacks that
  // made them have returned (an RTI may refuse calls from inside one).
  std::vector<DtHlaObject*> toRequest_;
  DtDiscoveryCondition condition_ = nullptr;
  void* conditionUsr_ = nullptr;
  double timeout_ = 0.0;
  DtCallbackList<DtReflectedObjectCallback, DtReflectedObject*> added_, removed_;
};
