// IFF systems on HLA: the publisher of a local system and the reflected
// list of the systems others publish, as objects of the RPR class
// EmbeddedSystem.IFF (docs/hla-rpr.md says how the state travels). The
// same names as the DIS binding's.
#pragma once
#include <qv/callbackList.h>
#include <qv/iffStateRepository.h>
#include <qvhla/iffInteractions.h>
#include <qvhla/objectPublisher.h>
#include <qvhla/reflectedEntity.h>
#include <qvhla/regionSet.h>

class DtReflectedIff;
typedef void (*DtReflectedIffCallback)(DtReflectedIff* iff, void* usr);

class DtIffPublisher : public DtObjectPublisher {
public:
  // The system's type and name, the entity it belongs to, where its antenna
  // sits on that entity, the modes it has (each gets a fresh record), an
  // optional name (also the HLA object's name; none: the RTI chooses) and
  // the publishing regions.
  DtIffPublisher(DtIffAtcNavaidsSysType type, DtExerciseConn* conn, DtIffAtcNavaidsSysName name,
                 const DtEntityIdentifier& entityId, const DtVector32& location, const DtModeTypeList& modes,
                 const char* systemName = nullptr, const DtRegionSet& regions = DtRegionSet());
  ~DtIffPublisher() override;

  DtIffStateRepository* iffStateRep() const { return isr_; }
  DtIffStateRepository* isr() const { return isr_; }

private:
  DtIffPublisher(DtIffStateRepository* rep, DtExerciseConn* conn, const char* systemName,
                 const DtRegionSet& regions);
  DtIffStateRepository* isr_;
};

class DtReflectedIff : public DtReflectedObject {
public:
  explicit DtReflectedIff(DtExerciseConn* conn);

  DtIffStateRepository* iffStateRep() const { return isr_; }
  DtIffStateRepository* isr() const { return isr_; }
  // The entity the system belongs to.
  const DtEntityIdentifier& entityId() const { return isr_->entityId(); }
  DtReflectedIff* next() const { return static_cast<DtReflectedIff*>(nextObj()); }

  // Post-update callbacks that take the IFF object.
  using DtReflectedObject::addPostUpdateCallback;
  using DtReflectedObject::removePostUpdateCallback;
  void addPostUpdateCallback(DtReflectedIffCallback cb, void* usr) { post_.add(cb, usr); }
  void removePostUpdateCallback(DtReflectedIffCallback cb, void* usr) { post_.remove(cb, usr); }

private:
  static void postHook(DtReflectedObject* obj, void* usr);
  DtIffStateRepository* isr_;
  DtCallbackList<DtReflectedIffCallback, DtReflectedIff*> post_;
};

class DtReflectedIffList : public DtScopedObjectList {
public:
  // Keeps the IFF objects (subscribed through regions only, when given);
  // name is for messages.
  explicit DtReflectedIffList(DtExerciseConn* conn, const DtRegionSet& regions = DtRegionSet(),
                              const DtString& name = "");
  ~DtReflectedIffList() override;
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;

  DtReflectedIff* first() const { return static_cast<DtReflectedIff*>(firstObj()); }
  // Called for every system discovered, and just before one is removed.
  void addIffAdditionCallback(DtReflectedIffCallback cb, void* usr) { added_.add(cb, usr); }
  void removeIffAdditionCallback(DtReflectedIffCallback cb, void* usr) { added_.remove(cb, usr); }
  void addIffRemovalCallback(DtReflectedIffCallback cb, void* usr) { removed_.add(cb, usr); }
  void removeIffRemovalCallback(DtReflectedIffCallback cb, void* usr) { removed_.remove(cb, usr); }

private:
  static void addedHook(DtReflectedObject* obj, void* usr);
  static void removedHook(DtReflectedObject* obj, void* usr);
  DtCallbackList<DtReflectedIffCallback, DtReflectedIff*> added_, removed_;
};
