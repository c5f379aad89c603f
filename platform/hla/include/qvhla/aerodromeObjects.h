// Aerodromes on HLA: the publisher of a local aerodrome and the reflected
// list of those others publish, as objects of the class Aerodrome with their
// runways (docs/hla-rpr.md says how they travel). The same names as the DIS
// binding's.
#pragma once
#include <qv/aerodromeStateRepository.h>
#include <qv/callbackList.h>
#include <qvhla/objectPublisher.h>
#include <qvhla/reflectedEntity.h>
#include <qvhla/regionSet.h>

class DtFomMapper;
class DtReflectedAerodrome;
typedef void (*DtReflectedAerodromeCallback)(DtReflectedAerodrome* aerodrome, void* usr);

class DtAerodromePublisher : public DtObjectPublisher {
public:
  // name: the HLA object's name (empty: the RTI chooses).
  explicit DtAerodromePublisher(DtExerciseConn* conn, const DtString& name = "",
                                const DtRegionSet& regions = DtRegionSet());
  ~DtAerodromePublisher() override;

  DtAerodromeStateRepository* asr() const { return asr_; }

private:
  DtAerodromePublisher(DtAerodromeStateRepository* rep, DtExerciseConn* conn, const DtString& name,
                       const DtRegionSet& regions);
  DtAerodromeStateRepository* asr_;
};

class DtReflectedAerodrome : public DtReflectedObject {
public:
  explicit DtReflectedAerodrome(DtExerciseConn* conn);
  DtAerodromeStateRepository* asr() const { return asr_; }

  using DtReflectedObject::addPostUpdateCallback;
  using DtReflectedObject::removePostUpdateCallback;
  void addPostUpdateCallback(DtReflectedAerodromeCallback cb, void* usr) { post_.add(cb, usr); }
  void removePostUpdateCallback(DtReflectedAerodromeCallback cb, void* usr) { post_.remove(cb, usr); }

private:
  static void postHook(DtReflectedObject* obj, void* usr);
  DtAerodromeStateRepository* asr_;
  DtCallbackList<DtReflectedAerodromeCallback, DtReflectedAerodrome*> post_;
};

class DtReflectedAerodromeList : public DtScopedObjectList {
public:
  explicit DtReflectedAerodromeList(DtExerciseConn* conn, const DtRegionSet& regions = DtRegionSet());
  ~DtReflectedAerodromeList() override;
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;

  DtReflectedAerodrome* first() const { return static_cast<DtReflectedAerodrome*>(firstObj()); }
  void addAerodromeAdditionCallback(DtReflectedAerodromeCallback cb, void* usr) { added_.add(cb, usr); }
  void removeAerodromeAdditionCallback(DtReflectedAerodromeCallback cb, void* usr) { added_.remove(cb, usr); }
  void addAerodromeRemovalCallback(DtReflectedAerodromeCallback cb, void* usr) { removed_.add(cb, usr); }
  void removeAerodromeRemovalCallback(DtReflectedAerodromeCallback cb, void* usr) { removed_.remove(cb, usr); }

private:
  static void addedHook(DtReflectedObject* obj, void* usr);
  static void removedHook(DtReflectedObject* obj, void* usr);
  DtCallbackList<DtReflectedAerodromeCallback, DtReflectedAerodrome*> added_, removed_;
};

// Registers the attribute coders of Aerodrome with a mapper (the RPR mapper
// does).
void DtAddRprAerodromeMapping(DtFomMapper& mapper);
