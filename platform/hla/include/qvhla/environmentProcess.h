// Environment processes on HLA: the RPR object class EnvironmentProcess,
// its state repository and reflected list. The environment objects of the
// toolkit (troposphere layers, ..., turbulence layers) travel in a
// process's state records, one record of our own type per object.
#pragma once
#include <cstdint>
#include <qv/callbackList.h>
#include <qv/entityIdentifier.h>
#include <qv/entityType.h>
#include <qv/environmentStateRepository.h>
#include <qvhla/reflectedEntity.h>
#include <qvhla/rprRecordCoding.h>
#include <vector>

class DtExerciseConn;
class DtFomMapper;

class DtEnvironmentProcessRepository : public DtStateRepository {
public:
  // The record type of an environment object of kind k is this plus k.
  static constexpr std::uint32_t objectRecordTypeBase = 0xFFFF0100u;

  DtEnvironmentProcessRepository() {}
  DtStateRepository* clone(bool copyState) const override;
  // The process's attributes, then each state record (an environment
  // object's fields where the record holds one).
  void printData() const override;

  // ProcessIdentifier.
  const DtEntityIdentifier& processId() const { return processId_; }
  void setProcessId(const DtEntityIdentifier& v) { processId_ = v; }
  // Type.
  const DtEntityType& environmentType() const { return type_; }
  void setEnvironmentType(const DtEntityType& v) { type_ = v; }
  // ModelType.
  int modelType() const { return modelType_; }
  void setModelType(int v) { modelType_ = v; }
  // EnvironmentProcessActive.
  bool active() const { return active_; }
  void setActive(bool v) { active_ = v; }
  // SequenceNumber.
  int sequenceNumber() const { return sequence_; }
  void setSequenceNumber(int v) { sequence_ = v; }
  // GeometryRecords and StateRecords.
  const std::vector<DtRpr::EnvironmentRecord>& geometryRecords() const { return geometry_; }
  void setGeometryRecords(const std::vector<DtRpr::EnvironmentRecord>& v) { geometry_ = v; }
  const std::vector<DtRpr::EnvironmentRecord>& stateRecords() const { return state_; }
  void setStateRecords(const std::vector<DtRpr::EnvironmentRecord>& v) { state_ = v; }

  // The process of one environment object: its identifier, type and one
  // state record holding its area and fields.
  void setState(const DtEnvironmentStateRepository& object);
  // Fills object from the first state record of its kind; false when there
  // is none. Fields beyond the record's bytes read zero.
  bool getState(DtEnvironmentStateRepository& object) const;
  // The environment object kind of the first object record (0: none).
  int objectKind() const;

private:
  DtEntityIdentifier processId_;
  DtEntityType type_;
  int modelType_ = 0;
  bool active_ = false;
  int sequence_ = 0;
  std::vector<DtRpr::EnvironmentRecord> geometry_, state_;
};

class DtReflectedEnvironmentProcess;
typedef void (*DtReflectedEnvironmentProcessCallback)(DtReflectedEnvironmentProcess* proc, void* usr);

class DtReflectedEnvironmentProcess : public DtReflectedObject {
public:
  explicit DtReflectedEnvironmentProcess(DtExerciseConn* conn);
  DtEnvironmentProcessRepository* epsr() const { return epsr_; }
  DtEnvironmentProcessRepository* environmentProcessRep() const { return epsr_; }

  // Post-update callbacks that take the process.
  using DtReflectedObject::addPostUpdateCallback;
  using DtReflectedObject::removePostUpdateCallback;
  void addPostUpdateCallback(DtReflectedEnvironmentProcessCallback cb, void* usr) { post_.add(cb, usr); }
  void removePostUpdateCallback(DtReflectedEnvironmentProcessCallback cb, void* usr) { post_.remove(cb, usr); }

private:
  static void postHook(DtReflectedObject* obj, void* usr);
  DtEnvironmentProcessRepository* epsr_;
  DtCallbackList<DtReflectedEnvironmentProcessCallback, DtReflectedEnvironmentProcess*> post_;
};

class DtReflectedEnvironmentProcessList : public DtScopedObjectList {
public:
  explicit DtReflectedEnvironmentProcessList(DtExerciseConn* conn, const DtRegionSet* regions = nullptr,
                                             const DtString& name = "");
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;
  DtReflectedEnvironmentProcess* first() const { return static_cast<DtReflectedEnvironmentProcess*>(firstObj()); }

  // Called for every process discovered, and just before one is removed.
  void addEnvironmentProcessAdditionCallback(DtReflectedEnvironmentProcessCallback cb, void* usr) {
    added_.add(cb, usr);
  }
  void removeEnvironmentProcessAdditionCallback(DtReflectedEnvironmentProcessCallback cb, void* usr) {
    added_.remove(cb, usr);
  }
  void addEnvironmentProcessRemovalCallback(DtReflectedEnvironmentProcessCallback cb, void* usr) {
    removed_.add(cb, usr);
  }
  void removeEnvironmentProcessRemovalCallback(DtReflectedEnvironmentProcessCallback cb, void* usr) {
    removed_.remove(cb, usr);
  }

private:
  static void addedHook(DtReflectedObject* obj, void* usr);
  static void removedHook(DtReflectedObject* obj, void* usr);
  DtCallbackList<DtReflectedEnvironmentProcessCallback, DtReflectedEnvironmentProcess*> added_, removed_;
};

// Registers the EnvironmentProcess attribute coders with a mapper.
void DtAddRprEnvironmentMapping(DtFomMapper& mapper);
