// Reflected entities and emitter systems of the HLA binding: the same
// names as the DIS binding's. Lists given regions subscribe through them
// only, and drop an object when the RTI says it went out of scope (it comes
// back when it is in scope again).
#pragma once
#include <qv/entityStateRepository.h>
#include <qvhla/reflectedObject.h>
#include <qvhla/rprFomMapper.h>

class DtReflectedEntity;
class DtReflectedEmitterSystem;
typedef void (*DtReflectedEntityCallback)(DtReflectedEntity* ent, void* usr);

class DtReflectedEntity : public DtReflectedObject {
public:
  explicit DtReflectedEntity(DtExerciseConn* conn);
  DtEntityStateRepository* esr() const { return esr_; }
  DtEntityStateRepository* entityStateRep() const { return esr_; }
  const DtEntityIdentifier& entityId() const { return esr_->entityId(); }
  DtReflectedEntity* next() const { return static_cast<DtReflectedEntity*>(nextObj()); }
  DtReflectedEntity* prev() const { return static_cast<DtReflectedEntity*>(prevObj()); }

  static void setStateRepCreator(DtEntityStateRepCreator creator);
  static DtEntityStateRepCreator stateRepCreator();

  // Post-update callbacks that take the entity.
  using DtReflectedObject::addPostUpdateCallback;
  using DtReflectedObject::removePostUpdateCallback;
  void addPostUpdateCallback(DtReflectedEntityCallback cb, void* usr) { post_.add(cb, usr); }
  void removePostUpdateCallback(DtReflectedEntityCallback cb, void* usr) { post_.remove(cb, usr); }

private:
  static void postHook(DtReflectedObject* obj, void* usr);
  DtEntityStateRepository* esr_;
  DtCallbackList<DtReflectedEntityCallback, DtReflectedEntity*> post_;
};

class DtReflectedEmitterSystem : public DtReflectedObject {
public:
  explicit DtReflectedEmitterSystem(DtExerciseConn* conn);
  DtEmitterSystemRepository* esr() const { return esr_; }
  DtEmitterSystemRepository* emitterSystemRep() const { return esr_; }

private:
  DtEmitterSystemRepository* esr_;
};

// Shared by the two lists: scope handling.
class DtScopedObjectList : public DtReflectedObjectList {
public:
  DtScopedObjectList(DtExerciseConn* conn, const DtRegionSet* regions, const DtString& name);
  ~DtScopedObjectList() override;

protected:
  // Makes the reflected object, attached to obj through the mapper's decoder.
  DtReflectedObject* attach(DtReflectedObject* ro, DtHlaObject* obj);

private:
  static void scopeCb(DtHlaObject* obj, void* usr);
  static void goneCb(DtHlaObject* obj, void* usr);
  std::vector<DtHlaObject*> watched_;
};

class DtReflectedEntityList : public DtScopedObjectList {
public:
  explicit DtReflectedEntityList(DtExerciseConn* conn, bool discoverOnlyWhenTypeKnown = false,
                                 const DtRegionSet* regions = nullptr);
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;

  DtReflectedEntity* first() const { return static_cast<DtReflectedEntity*>(firstObj()); }
  // Called for every entity discovered, and just before one is removed.
  void addEntityAdditionCallback(DtReflectedEntityCallback cb, void* usr) { added_.add(cb, usr); }
  void removeEntityAdditionCallback(DtReflectedEntityCallback cb, void* usr) { added_.remove(cb, usr); }
  void addEntityRemovalCallback(DtReflectedEntityCallback cb, void* usr) { removed_.add(cb, usr); }
  void removeEntityRemovalCallback(DtReflectedEntityCallback cb, void* usr) { removed_.remove(cb, usr); }
  // With it on, an entity whose type is the null type is not discovered.
  void discoverOnlyWhenEntityTypeKnown(bool on) { typeKnown_ = on; }
  DtReflectedEntity* lookup(const DtEntityIdentifier& id) const;

protected:
  bool discoverable(DtReflectedObject* obj) override;

private:
  static void addedHook(DtReflectedObject* obj, void* usr);
  static void removedHook(DtReflectedObject* obj, void* usr);
  bool typeKnown_;
  DtCallbackList<DtReflectedEntityCallback, DtReflectedEntity*> added_, removed_;
};

class DtReflectedEmitterSystemList : public DtScopedObjectList {
public:
  // subscribe: keep EmitterSystem objects from the start (false: the
  // application adds the classes it wants with addObjectClassByName).
  DtReflectedEmitterSystemList(DtExerciseConn* conn, bool subscribe = true, const DtRegionSet* regions = nullptr,
                               const DtString& name = "");
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;
  DtReflectedEmitterSystem* first() const { return static_cast<DtReflectedEmitterSystem*>(firstObj()); }
};
