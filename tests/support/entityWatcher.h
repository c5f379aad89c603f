// A federate that joins the fleet's federation on the Ostrel RPR file, keeps
// the entities it discovers in a reflected list and hands every reflection of
// them to the function given. The fleet's bench and tests count with it.
#pragma once
#include <functional>
#include <memory>
#include <qvBinding.h>
#include <utility>

class EntityWatcher {
public:
  typedef std::function<void(const DtStateMsg&, DtHlaObject*)> Reflected;

  EntityWatcher(const char* federate, Reflected reflected) : reflected_(std::move(reflected)) {
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    conn_.reset(new DtExerciseConn("Tarnuvo-2025", federate, static_cast<DtFomMapper*>(nullptr),
                                   "Ostrel-RPR2-1-10.xml", &status));
    if (status != DtExerciseConn::DtINIT_SUCCESS) return;
    list_.reset(new DtReflectedEntityList(conn_.get()));
    conn_->addDiscoverObjectCallback("BaseEntity", &EntityWatcher::discovered, this);
    ok_ = true;
  }
  ~EntityWatcher() {
    if (ok_) conn_->removeDiscoverObjectCallback("BaseEntity", &EntityWatcher::discovered, this);
  }
  EntityWatcher(const EntityWatcher&) = delete;
  EntityWatcher& operator=(const EntityWatcher&) = delete;

  bool ok() const { return ok_; }
  DtExerciseConn* conn() const { return conn_.get(); }
  long entities() const { return discovered_; }

private:
  static void discovered(DtHlaObject* obj, void* usr) {
    ++static_cast<EntityWatcher*>(usr)->discovered_;
    obj->addUpdateCallback(&EntityWatcher::reflected, usr);
  }
  static void reflected(const DtStateMsg& msg, DtHlaObject* obj, void* usr) {
    static_cast<EntityWatcher*>(usr)->reflected_(msg, obj);
  }

  Reflected reflected_;
  std::unique_ptr<DtExerciseConn> conn_;
  std::unique_ptr<DtReflectedEntityList> list_;
  bool ok_ = false;
  long discovered_ = 0;
};
