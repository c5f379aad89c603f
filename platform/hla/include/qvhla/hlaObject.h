// HLA object instances as the toolkit tracks them: the ones other federates
// publish (made when the RTI discovers them) and the ones this federate
// registers. Updates arrive as state messages.
#pragma once
#include <atomic>
#include <ostream>
#include <qv/callbackList.h>
#include <qv/dtString.h>
#include <qvhla/handleValuePairSet.h>
#include <qvhla/rtiTypes.h>

class DtExerciseConn;
class DtHlaObject;
class DtObjClassDesc;

// One attribute update of an object: its attribute values.
class DtStateMsg {
public:
  DtStateMsg(DtHlaObject* obj, const DtAttrHandleValuePairSet& values) : obj_(obj), values_(&values) {}

  DtHlaObject* hlaObject() const { return obj_; }
  // The updated attributes and their values.
  const DtAttrHandleValuePairSet& handleMap() const { return *values_; }
  int numAttributes() const { return values_->size(); }

  // Each attribute by name (from the class of classHandle on conn) with
  // its bytes in hexadecimal, one per line.
  void printRaw(DtExerciseConn* conn, const DtObjectClassHandle& classHandle, std::ostream& os) const;
  void printRaw(DtExerciseConn* conn, const DtObjectClassHandle& classHandle) const;
  // The update decoded through the connection's FOM mapper where it has
  // coders for the class; every attribute by name with its length, and
  // with fullReport the decodable values as well.
  void printDecoded(DtHlaObject* obj, bool fullReport, std::ostream& os) const;
  void printDecoded(DtHlaObject* obj, bool fullReport) const;

private:
  DtHlaObject* obj_;
  const DtAttrHandleValuePairSet* values_;
};

typedef void (*DtHlaObjectCallback)(DtHlaObject* obj, void* usr);
typedef void (*DtHlaObjectUpdateCallback)(const DtStateMsg& msg, DtHlaObject* obj, void* usr);

class DtHlaObject {
public:
  DtHlaObject(DtExerciseConn* conn, const DtObjectInstanceHandle& id, const DtObjectClassHandle& classHandle,
              DtObjClassDesc* desc, const DtString& name, bool local);
  virtual ~DtHlaObject();

  DtObjectInstanceHandle objectId() const { return id_; }
  const DtString& name() const { return name_; }
  DtExerciseConn* exerciseConn() const { return conn_; }
  DtObjectClassHandle objectClassHandle() const { return classHandle_; }
  DtObjClassDesc* classDesc() const { return desc_; }
  // True for an object this federate registered.
  bool isLocal() const { return local_; }
  // The federate that produced the last update (IEEE 1516-2025; empty
  // where the RTI does not tell).
  const DtString& producingFederateName() const { return producer_; }
  void setProducingFederateName(const DtString& n) { producer_ = n; }

  // Update callbacks run first for each update, then the reflected objects
  // decode it, then the post-update callbacks run. Removal callbacks run
  // when the object is removed, before it is deleted.
  void addUpdateCallback(DtHlaObjectUpdateCallback cb, void* usr) { update_.add(cb, usr); }
  void removeUpdateCallback(DtHlaObjectUpdateCallback cb, void* usr) { update_.remove(cb, usr); }
  void addPostUpdateCallback(DtHlaObjectUpdateCallback cb, void* usr) { postUpdate_.add(cb, usr); }
  void removePostUpdateCallback(DtHlaObjectUpdateCallback cb, void* usr) { postUpdate_.remove(cb, usr); }
  void addRemovalCallback(DtHlaObjectCallback cb, void* usr) { removal_.add(cb, usr); }
  void removeRemovalCallback(DtHlaObjectCallback cb, void* usr) { removal_.remove(cb, usr); }

  // Whether the RTI advises that the federation wants this object's
  // updates (true until told otherwise; publishers honour it unless the
  // connection ignores advisories).
  bool updatesOn() const { return updatesOn_; }
  void setUpdatesOn(bool on) { updatesOn_ = on; }

  // Whether the RTI has the attributes in scope (attribute scope
  // advisories; true until told otherwise).
  bool inScope() const { return inScope_; }
  void addScopeCallback(DtHlaObjectCallback cb, void* usr) { scope_.add(cb, usr); }
  void removeScopeCallback(DtHlaObjectCallback cb, void* usr) { scope_.remove(cb, usr); }

  // Run by the connection.
  void reflect(const DtStateMsg& msg);
  void runRemovalCallbacks();
  void setInScope(bool in);
  // The toolkit's reflected objects hook in here (between the update and
  // the post-update callbacks, and after the removal callbacks).
  void addDecodeHook(DtHlaObjectUpdateCallback cb, void* usr) { decode_.add(cb, usr); }
  void removeDecodeHook(DtHlaObjectUpdateCallback cb, void* usr) { decode_.remove(cb, usr); }
  void addRemovalHook(DtHlaObjectCallback cb, void* usr) { removalHooks_.add(cb, usr); }
  void removeRemovalHook(DtHlaObjectCallback cb, void* usr) { removalHooks_.remove(cb, usr); }

private:
  DtHlaObject(const DtHlaObject&) = delete;
  DtHlaObject& operator=(const DtHlaObject&) = delete;

  DtExerciseConn* conn_;
  DtObjectInstanceHandle id_;
  DtObjectClassHandle classHandle_;
  DtObjClassDesc* desc_;
  DtString name_;
  bool local_;
  bool inScope_ = true;
  std::atomic<bool> updatesOn_{true};  // set while draining, read by ticking threads
  DtString producer_;
  DtCallbackList2<DtHlaObjectUpdateCallback, const DtStateMsg&, DtHlaObject*> update_, decode_, postUpdate_;
  DtCallbackList<DtHlaObjectCallback, DtHlaObject*> removal_, removalHooks_, scope_;
};
