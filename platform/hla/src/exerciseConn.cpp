/*
 * Joins a federation execution and carries the traffic between the RTI and the objects,
 * interactions, lists and publishers of one connection. The constructors collect their arguments
 * in a Settings and call init, which sets up the mapper and then reads the FOM, joins and
 * describes the classes. Afterwards the program must call drainInput regularly: it evokes the RTI,
 * whose callbacks arrive in the receiving methods here and are passed on. Registering a named
 * object can take two steps, a queued name reservation and the registration itself once the answer
 * has come in through an evoke. Shared state is guarded by a recursive mutex per connection.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <qv/exerciseConnInitializer.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#include <qvhla/ddmRegion.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/federateAmbassador.h>
#include <qvhla/fomMapper.h>
#include <qvhla/objectPublisher.h>
#include <qvhla/reflectedObject.h>
#include "fomFile.h"

namespace {
// Shared by the whole process and read while a connection is being set up, so it must be set
// before the connection is constructed to have an effect on it.
DtExerciseConn::FedAmbCreator theFedAmbCreator = nullptr;

// Every live connection, so that a parallel section can settle their
// registrations first. Taken before a connection's RTI mutex, never after.
std::recursive_mutex& connectionsMutex() {
  // Created on first use, so a connection constructed during static initialization finds it ready.
  // It is recursive because awaitAllRegistrations holds it while callbacks run, and a callback
  // that creates or destroys a connection takes it again on the same thread.
  static std::recursive_mutex m;
  return m;
}
// To be used with connectionsMutex held, as all users below do.
std::set<DtExerciseConn*>& connections() {
  static std::set<DtExerciseConn*> c;
  return c;
}

// Callbacks of some connection are running on this thread: nothing may
// evoke, and no connection's lock may be waited for behind the registry's.
thread_local int threadEvoking = 0;

// Around an evoke: callbacks run inside it, and nothing in them may evoke
// again.
struct Evoking {
  // Two counts are kept: the connection's own, which stops it from evoking again inside a
  // callback, and the thread's, which covers callbacks of other connections. The destructor takes
  // both down, so they stay right when the evoke leaves by an exception.
  explicit Evoking(int& n) : n_(n) {
    ++n_;
    ++threadEvoking;
  }
  ~Evoking() {
    --n_;
    --threadEvoking;
  }
  int& n_;
};

// Longest wait for the answers of registrations while none comes.
const double kAnswerTimeout = 10.0;

#if defined(DtHLA13)
// The predefined names differ between the HLA standards. The extension completes a default file
// name: an execution called Range looks for Range.fed here and for Range.xml in the other builds.
const char* const objectRootName = "ObjectRoot";
const char* const interactionRootName = "InteractionRoot";
const char* const momName = "Manager";
const char* const fomExtension = ".fed";
#else
const char* const objectRootName = "HLAobjectRoot";
const char* const interactionRootName = "HLAinteractionRoot";
const char* const momName = "HLAmanager";
const char* const fomExtension = ".xml";
#endif

// The steady clock does not jump when the system time is set, so timeouts measured with it hold.
double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

template <class Handle>
bool lookupClass(const std::string& qualified, const std::string& own,
                 const std::function<bool(const std::string&, Handle&)>& find, Handle& out) {
  // Up to three spellings are tried. For HLAobjectRoot.BaseEntity.PhysicalEntity these are the
  // full name, then BaseEntity.PhysicalEntity, then PhysicalEntity alone. The root has no dot and
  // its own name equals the qualified one, so it is looked up once.
  if (find(qualified, out)) return true;
  size_t dot = qualified.find('.');
  if (dot != std::string::npos && find(qualified.substr(dot + 1), out)) return true;
  return own != qualified && find(own, out);
}
}  // namespace

const char* DtExerciseConn::quorvidVersion() { return DtExerciseConnInitializer::quorvidVersion(); }

void DtExerciseConn::setFedAmbCreator(FedAmbCreator creator) { theFedAmbCreator = creator; }
DtExerciseConn::FedAmbCreator DtExerciseConn::fedAmbCreator() { return theFedAmbCreator; }

DtExerciseConn::DtExerciseConn(DtExerciseConnInitializer& initializer, int* status) {
  // Applied first, so that the values read from the initializer below include those of the
  // configuration file.
  initializer.applyConfigFile();
  Settings s;
  s.execName = initializer.execName();
  s.federateName = initializer.federateName();
  s.federateType = initializer.federateType();
  s.fedFile = initializer.fedFileName();
  s.mapper = initializer.fomMapper();
  initializer.setFomMapper(nullptr);  // the connection owns it now
  s.rprFomVersion = initializer.rprFomVersion();
  s.rprFomRevision = initializer.rprFomRevision();
#if defined(DtHLA1516E) || defined(DtHLA4)
  // Configured modules come before those added by the program. connect keeps this order when it
  // reads the files and passes them to the RTI.
  s.modules = initializer.exerciseConnectionConfig().fomModules();
  s.modules.insert(s.modules.end(), initializer.addedFomModules().begin(), initializer.addedFomModules().end());
#endif
  init(s);
  if (status) *status = status_;
}

DtExerciseConn::DtExerciseConn(const DtString& execName, const DtString& federateName, DtFomMapper* mapper,
                               const char* fedFile, InitializationStatus* status) {
  Settings s;
  s.execName = execName;
  s.federateName = federateName;
  // This form takes no federate type, so the name serves as both.
  s.federateType = federateName;
  s.fedFile = fedFile;
  s.mapper = mapper;
  init(s);
  if (status) *status = status_;
}

DtExerciseConn::DtExerciseConn(const DtString& execName, const DtString& federateName, const DtString& mapperLibrary,
                               const char* fedFile, const char* mapperInitData, InitializationStatus* status) {
  Settings s;
  s.execName = execName;
  s.federateName = federateName;
  s.federateType = federateName;
  s.fedFile = fedFile;
  // Tells init to load the mapper by name; the mapper pointer in the settings is not looked at
  // then.
  s.useMapperLibrary = true;
  s.mapperLibrary = mapperLibrary;
  s.mapperInitData = mapperInitData;
  init(s);
  if (status) *status = status_;
}

#if defined(DtHLA1516E) || defined(DtHLA4)
DtExerciseConn::DtExerciseConn(const DtString& execName, const DtString& federateName, const DtString& federateType,
                               const char* fedFile, DtFomMapper* mapper, const DtString& rtiSettings,
                               const std::vector<DtString>& fomModules, InitializationStatus* status) {
  Settings s;
  s.execName = execName;
  s.federateName = federateName;
  s.federateType = federateType;
  s.fedFile = fedFile;
  s.mapper = mapper;
  // The RTI settings are handed on when the ambassador is created; the modules join the FED file
  // in the list of FOM files.
  s.rtiSettings = rtiSettings;
  s.modules = fomModules;
  init(s);
  if (status) *status = status_;
}

DtExerciseConn::DtExerciseConn(const DtString& execName, const DtString& federateName, const DtString& federateType,
                               const char* fedFile, const DtString& mapperLibrary, const char* mapperInitData,
                               const DtString& rtiSettings, const std::vector<DtString>& fomModules,
                               InitializationStatus* status) {
  Settings s;
  s.execName = execName;
  s.federateName = federateName;
  s.federateType = federateType;
  s.fedFile = fedFile;
  s.useMapperLibrary = true;
  s.mapperLibrary = mapperLibrary;
  s.mapperInitData = mapperInitData;
  s.rtiSettings = rtiSettings;
  s.modules = fomModules;
  init(s);
  if (status) *status = status_;
}
#endif

void DtExerciseConn::init(Settings s) {
  {
    // The registry's mutex is released again before the RTI mutex is taken, so other connections
    // are not held up while this one connects.
    std::lock_guard<std::recursive_mutex> all(connectionsMutex());
    connections().insert(this);
  }
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // Even a connection that never joins has a (then empty) FOM description.
  fom_.reset(new DtFomDescription());
  execName_ = s.execName;
  // Name and type stand in for each other. A name of Alpha without a type gives the type Alpha, a
  // type of Tank without a name gives the name Tank, and with neither both become Quorvid.
  federateType_ = s.federateType.empty() ? s.federateName : s.federateType;
  if (federateType_.empty()) federateType_ = "Quorvid";
  federateName_ = s.federateName.empty() ? federateType_ : s.federateName;
  // Without an execution name there is nothing to derive a file name from; connect then refuses
  // with DtINIT_BAD_ARGUMENT.
  if (s.fedFile.empty() && !execName_.empty()) s.fedFile = execName_ + fomExtension;
  fedFile_ = s.fedFile;

  if (s.useMapperLibrary) {
    // When the library cannot be loaded, init returns before connect. The object still exists, but
    // joined_ stays false and calls such as send and updateObject do nothing but report failure.
    mapper_ = DtFomMapper::createFromLibrary(s.mapperLibrary, s.mapperInitData);
    if (!mapper_) {
      DtWarn << "Quorvid: no FOM mapper library named \"" << s.mapperLibrary << "\"" << std::endl;
      status_ = DtINIT_MAPPER_ERROR;
      mapper_ = new DtEmptyFomMapper();  // an inert connection still has one
      return;
    }
  } else {
    mapper_ = s.mapper ? s.mapper : DtCreateDefaultFomMapper(s.rprFomVersion, s.rprFomRevision);
  }
  status_ = connect(s);
  // connect may fail with ambassadors already created or the execution already joined, and it
  // returns without cleaning up. Its cleanup is this call.
  if (status_ != DtINIT_SUCCESS) shutDownRti();
}

// Goes from what can fail locally to what involves the RTI, and returns the status of the first
// step that fails.
DtExerciseConn::InitializationStatus DtExerciseConn::connect(const Settings& s) {
  if (execName_.empty()) return DtINIT_BAD_ARGUMENT;

  // The FOM files, found as the RTI finds them, the FED file first.
  std::vector<std::string> files;
  // Names are compared after they are resolved, so a module that is also the FED file, or is
  // listed twice, is passed on once. Empty names are skipped.
  auto addFile = [&](const DtString& name) {
    if (name.empty()) return;
    std::string path = DtFindFomFile(name.str());
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  };
  addFile(s.fedFile);
  for (const DtString& m : s.modules) addFile(m);
  if (files.empty()) return DtINIT_BAD_ARGUMENT;
  DtFomFileModel model;
  // Every file is read into one model before the RTI is contacted, so an unreadable FOM fails
  // without creating an execution.
  for (const std::string& f : files) {
    std::string error;
    if (!DtReadFomFile(f, model, error)) {
      DtWarn << "Quorvid: cannot read FOM: " << error << std::endl;
      return DtINIT_FOM_ERROR;
    }
  }

  fedAmb_ = theFedAmbCreator ? theFedAmbCreator() : nullptr;
  // Covers both an unset creator and one that returns null. The connection owns the ambassador and
  // deletes it in shutDownRti.
  if (!fedAmb_) fedAmb_ = new DtQvdFederateAmbassador();
  fedAmb_->setExerciseConn(this);

  try {
    rtiCreateAmbassador(s.rtiSettings);
  } catch (const DtRtiException& e) {
    DtWarn << "Quorvid: cannot reach the RTI: " << DtRtiExceptionText(e) << std::endl;
    return DtINIT_RTI_ERROR;
  }
  if (!rtiAmb_) return DtINIT_RTI_ERROR;

  // Create (someone else may have), then join; a taken name is tried again
  // with a number, and an execution destroyed between the two is made again.
  std::vector<std::string> modules(files.begin() + 1, files.end());
  // Up to 20 rounds of creating and joining. An execution that already exists is no error here:
  // the round goes on to join it.
  for (int attempt = 0; attempt < 20 && !joined_; ++attempt) {
    try {
      rtiCreateExecution(files);
      createdExecution_ = true;
    } catch (const DtRtiException& e) {
      // Any error other than the execution being there already ends the attempt to connect.
      if (!rtiIsExecutionPresent(e)) {
        DtWarn << "Quorvid: cannot create federation execution " << execName_ << ": " << DtRtiExceptionText(e)
               << std::endl;
        return DtINIT_CREATE_FAILED;
      }
    }
    bool recreate = false;
    for (int n = 0; n < 1000 && !joined_ && !recreate; ++n) {
      // The first try uses the plain name, later ones append n + 1: Tank, then Tank2, Tank3 and so
      // on up to Tank1000. federateName_ changes only after a successful join, so the numbers
      // never pile up.
      DtString name = n == 0 ? s.federateName.empty() ? federateName_ : s.federateName
                             : federateName_ + DtString(std::to_string(n + 1));
      try {
        rtiJoin(name, modules);
        joined_ = true;
        federateName_ = name;
      } catch (const DtRtiException& e) {
        // A taken name leads to the next number. A missing execution leaves this loop so that the
        // outer one creates it again. Whatever else goes wrong is final.
        if (rtiIsNameTaken(e)) continue;
        if (rtiIsExecutionMissing(e)) {
          recreate = true;
          continue;
        }
        DtWarn << "Quorvid: cannot join federation execution " << execName_ << ": " << DtRtiExceptionText(e)
               << std::endl;
        return DtINIT_JOIN_FAILED;
      }
    }
  }
  if (!joined_) return DtINIT_JOIN_FAILED;

  // Object classes, parents first.
  std::function<void(const DtFomClassNode&, DtObjClassDesc*, const std::string&)> objWalk =
      [&](const DtFomClassNode& n, DtObjClassDesc* parent, const std::string& qualified) {
        DtObjectClassHandle h;
        auto find = [this](const std::string& nm, DtObjectClassHandle& out) { return rtiObjectClassHandle(nm, out); };
        // A class unknown to the RTI is left out together with everything below it, because the
        // walk returns before it reaches the children.
        if (!lookupClass<DtObjectClassHandle>(qualified, n.name, find, h)) return;
        DtObjClassDesc* d = new DtObjClassDesc(this, n.name, qualified, h, parent);
        // Inherited attributes are copied into each description under the handles they have in the
        // parent. This is complete because a parent is described, with its own inheritance, before
        // its children.
        if (parent)
          for (const auto& a : parent->attributes()) d->addAttribute(a.first, a.second);
        for (const std::string& m : n.members) {
          DtAttributeHandle ah;
          // An attribute for which the RTI has no handle is skipped; the class itself is kept.
          if (rtiAttributeHandle(h, m, ah)) d->addAttribute(m, ah);
        }
        fom_->addObjectClass(d);
        for (const DtFomClassNode& c : n.children) objWalk(c, d, qualified + "." + c.name);
      };
  std::function<void(const DtFomClassNode&, DtInterClassDesc*, const std::string&)> interWalk =
      [&](const DtFomClassNode& n, DtInterClassDesc* parent, const std::string& qualified) {
        DtInteractionClassHandle h;
        auto find = [this](const std::string& nm, DtInteractionClassHandle& out) {
          return rtiInteractionClassHandle(nm, out);
        };
        // The same rules as for object classes: an unknown class drops its subtree, and parameters
        // are inherited from the parent's description.
        if (!lookupClass<DtInteractionClassHandle>(qualified, n.name, find, h)) return;
        DtInterClassDesc* d = new DtInterClassDesc(this, n.name, qualified, h, parent);
        if (parent)
          for (const auto& p : parent->parameters()) d->addParameter(p.first, p.second);
        for (const std::string& m : n.members) {
          DtParameterHandle ph;
          if (rtiParameterHandle(h, m, ph)) d->addParameter(m, ph);
        }
        fom_->addInteractionClass(d);
        for (const DtFomClassNode& c : n.children) interWalk(c, d, qualified + "." + c.name);
      };
  // Every RTI has the management object model, though a FOM file seldom
  // declares it: its object classes are described as the RTI names them.
  if (model.hasObjects &&
      std::none_of(model.objectRoot.children.begin(), model.objectRoot.children.end(),
                   [](const DtFomClassNode& c) { return c.name == momName; })) {
#if defined(DtHLA13)
    DtFomClassNode federate{"Federate", {"FederateHandle", "FederateType", "FederateHost", "RTIversion",
                                         "TimeConstrained", "TimeRegulating"}, {}};
    DtFomClassNode federation{"Federation", {"FederationName", "FederatesInFederation", "RTIversion",
                                             "LastSaveName"}, {}};
#else
    DtFomClassNode federate{"HLAfederate", {"HLAfederateHandle", "HLAfederateName", "HLAfederateType",
                                            "HLAfederateHost", "HLARTIversion", "HLAtimeConstrained",
                                            "HLAtimeRegulating"}, {}};
    DtFomClassNode federation{"HLAfederation", {"HLAfederationName", "HLAfederatesInFederation",
                                                "HLARTIversion", "HLAlastSaveName"}, {}};
#endif
    // Added to the model rather than to the description, so these classes take the same walk as
    // the others and those unknown to the RTI fall away.
    model.objectRoot.children.push_back(DtFomClassNode{momName, {}, {federate, federation}});
  }
  // Without an object section in the FOM there is no walk and no root class, which the search for
  // the management classes below allows for.
  if (model.hasObjects) objWalk(model.objectRoot, nullptr, model.objectRoot.name);
  if (model.hasInteractions) interWalk(model.interactionRoot, nullptr, model.interactionRoot.name);
  DtObjClassDesc* momObj = nullptr;
  DtInterClassDesc* momInter = nullptr;
  if (fom_->rootObjectClass())
    for (DtObjClassDesc* c : fom_->rootObjectClass()->children())
      if (c->name() == momName) momObj = c;
  if (fom_->rootInteractionClass())
    for (DtInterClassDesc* c : fom_->rootInteractionClass()->children())
      if (c->name() == momName) momInter = c;
  // Either pointer is null when no such class was described.
  fom_->setMomClasses(momObj, momInter);
  (void)objectRootName;
  (void)interactionRootName;

  // Comes last because the mapper works on the class descriptions built above. If it fails, init
  // resigns from the execution that was just joined.
  if (!mapper_->init(this)) {
    DtWarn << "Quorvid: FOM mapper " << mapper_->mapperName() << " cannot map the FOM of " << execName_
           << std::endl;
    return DtINIT_MAPPER_ERROR;
  }
  return DtINIT_SUCCESS;
}

void DtExerciseConn::shutDownRti() {
  // The null test makes a second call harmless: after a failed connect, init calls this and the
  // destructor calls it again. Resigning needs the ambassador, so it precedes the deletes.
  if (rtiAmb_) rtiResignAndDestroy();
  joined_ = false;
  delete rtiAmb_;
  rtiAmb_ = nullptr;
  delete fedAmb_;
  fedAmb_ = nullptr;
}

DtExerciseConn::~DtExerciseConn() {
  {
    // Leaving the registry first keeps awaitAllRegistrations from picking a connection that is
    // being taken apart.
    std::lock_guard<std::recursive_mutex> all(connectionsMutex());
    connections().erase(this);
  }
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // Pending registrations are dropped without calling objectRegistered; the publishers learn of
  // the end through connectionGone below.
  registrations_.clear();
  pendingRegistrations_ = 0;
  // Lists and publishers are told before the objects they may refer to are deleted. The loops run
  // over copies, so a list or publisher that takes itself out meanwhile does not upset them.
  for (DtReflectedObjectList* l : std::vector<DtReflectedObjectList*>(lists_)) l->connectionGone();
  lists_.clear();
  for (DtObjectPublisher* p : std::set<DtObjectPublisher*>(publishers_)) p->connectionGone();
  publishers_.clear();
  for (auto& l : local_) delete l.second.first;
  local_.clear();
  // Deleted directly, so the removal callbacks that removeObject would run are not run here.
  for (auto& r : remote_) delete r.second;
  remote_.clear();
  shutDownRti();
  delete mapper_;
  mapper_ = nullptr;
}

DtInteractionFactory* DtExerciseConn::interactionFactory() const {
  return mapper_ ? mapper_->interactionFactory() : nullptr;
}

// ---- Draining ----

int DtExerciseConn::drainInput(double maxTime, double blockTime) {
  // A negative blocking time counts as none, and a maximum caps it. With maxTime 0 and blockTime
  // 0.5 the call blocks for 0.5 and is limited to 1.5 seconds; with maxTime 0.2 and blockTime 0.5
  // both become 0.2.
  double minTime = blockTime > 0.0 ? blockTime : 0.0;
  if (maxTime > 0.0 && minTime > maxTime) minTime = maxTime;
  // Without a limit the pending callbacks are delivered, but never for
  // longer than a second past the blocking time.
  double limit = maxTime > 0.0 ? maxTime : minTime + 1.0;
  return drain(minTime, limit, 0);
}

int DtExerciseConn::drainInput(double maxTime, int maxCallbacks) {
  // This form never waits. Without a maximum time it is limited to one second, and a count of zero
  // or less means no limit on callbacks.
  double limit = maxTime > 0.0 ? maxTime : 1.0;
  return drain(0.0, limit, maxCallbacks > 0 ? maxCallbacks : 0);
}

// Blocks for minTime, then takes what is pending until maxTime or the count is reached. The result
// is the number of callbacks delivered, which the receiving methods count in delivered_.
int DtExerciseConn::drain(double minTime, double maxTime, int maxCallbacks) {
  auto start = std::chrono::steady_clock::now();
  int total = 0;
  // A loss may have been noticed since the last drain, for example by a failing send. The objects
  // are dropped before the test below returns, and once more at the end for a loss during this
  // call.
  if (lost_) dropRemoteObjects();
  if (!joined_ || !rtiAmb_) {
    // An inert connection still lets a frame pass as long as asked.
    if (minTime > 0.0) DtSleep(minTime);
    return 0;
  }
  try {
    // Waiting part: one callback at a time, so other threads get their
    // RTI calls in between.
    while (joined_ && secondsSince(start) < minTime && (maxCallbacks == 0 || total < maxCallbacks)) {
      std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
      delivered_ = 0;
      double left = minTime - secondsSince(start);
      {
        Evoking in(evoking_);
        // Waits in slices of at most 20 ms, which bounds how long the mutex is held idle. With 50
        // ms left and nothing arriving, the slices are about 20, 20 and 10 ms.
        rtiEvokeOne(std::max(0.0, std::min(left, 0.02)));
      }
      // Added up before completeRegistrations, because a publisher called from there can register
      // another object, which evokes again and resets delivered_.
      total += delivered_;
      completeRegistrations();
    }
    // Then what is pending, without waiting.
    while (joined_ && secondsSince(start) < maxTime && (maxCallbacks == 0 || total < maxCallbacks)) {
      std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
      delivered_ = 0;
      bool more;
      {
        Evoking in(evoking_);
        // With a count limit callbacks are taken singly, so the loop can stop at the count.
        // Otherwise they come in batches of up to 50 ms, and the mutex is free between batches.
        if (maxCallbacks > 0)
          more = rtiEvokeOne(0.0);
        else
          more = rtiEvokePending(std::min(maxTime - secondsSince(start), 0.05));
      }
      total += delivered_;
      completeRegistrations();
      if (!more) break;
    }
  } catch (const DtRtiException& e) {
    rtiException("drainInput", e);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
    // Needed besides the calls in the loops, since an exception skips those. After a loss this
    // empties the queue and tells the waiting publishers.
    completeRegistrations();
  }
  if (lost_) dropRemoteObjects();
  for (auto c : std::vector<std::pair<DtDrainCallbackFcn, void*>>(drainCbs_))
    if (std::find(drainCbs_.begin(), drainCbs_.end(), c) != drainCbs_.end()) c.first(c.second);
  return total;
}

void DtExerciseConn::addDrainCallback(DtDrainCallbackFcn cb, void* usr) {
  // The same pair may be added more than once and is then called that often. drain calls these at
  // its end, without holding the RTI mutex itself.
  if (cb) drainCbs_.emplace_back(cb, usr);
}

void DtExerciseConn::removeDrainCallback(DtDrainCallbackFcn cb, void* usr) {
  // Takes out every entry equal to the pair. drain checks each callback against this list before
  // calling it, so one removed by an earlier callback of the same round is skipped.
  drainCbs_.erase(std::remove(drainCbs_.begin(), drainCbs_.end(), std::make_pair(cb, usr)), drainCbs_.end());
}

// ---- Errors ----

void DtExerciseConn::addRtiErrorCb(DtRtiErrorCallback cb, void* usr) { errorCbs_.add(cb, usr); }
void DtExerciseConn::removeRtiErrorCb(DtRtiErrorCallback cb, void* usr) { errorCbs_.remove(cb, usr); }

void DtExerciseConn::reportError(const DtString& text) { errorCbs_.invoke(text.c_str()); }

// The common end of failed RTI calls. A fatal exception means that the connection is lost and goes
// to the error callbacks; the others are logged, and the connection carries on.
void DtExerciseConn::rtiException(const char* where, const DtRtiException& e) {
  DtString text = DtRtiExceptionText(e);
  if (rtiIsFatal(e)) {
    bool wasJoined = joined_;
    markLost(text);
    if (wasJoined) reportError(text);
  } else {
    DtWarn << "Quorvid: RTI exception in " << where << ": " << text << std::endl;
  }
}

void DtExerciseConn::connectionLost(const DtString& reason) {
  ++delivered_;
  // Read before markLost clears the flag. Error callbacks therefore hear of a loss once, even if
  // several calls fail because of it.
  bool wasJoined = joined_;
  markLost(reason);
  if (wasJoined) reportError(reason);
}

void DtExerciseConn::markLost(const DtString& reason) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_) return;  // never joined, or lost already: the first reason stays
  lostReason_ = reason.empty() ? DtString("the connection to the RTI is lost") : reason;
  // Nothing is removed here, as a send on another thread may have noticed the loss. lost_ leaves
  // the remote objects to the next drain.
  joined_ = false;
  lost_ = true;
}

DtString DtExerciseConn::lostReason() const {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  return lostReason_;
}

// Runs on the draining thread only, so the removal callbacks run where every
// other callback of the connection runs.
void DtExerciseConn::dropRemoteObjects() {
  // removeObject erases the entry before it runs callbacks, so the loop comes to an end, and
  // starting from the beginning each time allows callbacks to change the map.
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  while (!remote_.empty()) removeObject(remote_.begin()->first);
}

// ---- Interactions ----

int DtExerciseConn::sendStamped(DtInteraction& inter) {
  // send itself leaves the time stamp alone; this form sets it to the current simulation time
  // first.
  inter.setTimeStamp(clock()->simTime());
  return send(inter);
}

// Returns 0 when the RTI took the interaction and -1 otherwise: not joined, no such class, or an
// RTI exception.
int DtExerciseConn::send(DtInteraction& inter) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !fom_) return -1;
  const char* clsName = inter.interactionClassToUse(this);
  // The class name given by the interaction for this connection comes first; without one, the
  // description already set on it is used.
  DtInterClassDesc* desc = clsName ? fom_->interClassByName(clsName) : inter.classDesc();
  if (!desc) {
    DtWarn << "Quorvid: the FOM has no interaction class " << (clsName ? clsName : "(none)") << std::endl;
    return -1;
  }
  inter.setExConn(this);
  inter.setClassDesc(desc);
  try {
    // A class is published at its first send. The handle is noted only after the RTI accepted it,
    // so a failed publication is tried again with the next send.
    if (!publishedInteractions_.count(desc->handle())) {
      rtiPublishInteractionClass(desc->handle());
      publishedInteractions_.insert(desc->handle());
    }
    rtiSend(desc->handle(), inter.phvm());
  } catch (const DtRtiException& e) {
    rtiException("send", e);
    return -1;
  }
  return 0;
}

void DtExerciseConn::addInteractionCallback(const DtInteractionClassHandle& cls, DtInteractionCallbackFcn cb,
                                            void* usr, const std::shared_ptr<DtDDMRegion>& region) {
  if (!cb) return;
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  interactionCbs_.push_back(InteractionCallback{cls, DtString(), cb, usr, region});
  // An invalid handle stands for every class: the callback is kept and will match all
  // interactions, but nothing is subscribed for it.
  if (!DtHandleIsValid(cls) || !fom_) return;
  DtInterClassDesc* desc = fom_->interClassByHandle(cls);
  if (!desc) return;
  if (!region) {
    // One subscription serves all callbacks of the class, so later ones just join the list.
    if (!interactionSubscriptions_.count(cls)) subscribeInteractionClass(desc, passive_);
    return;
  }
  // The key holds a plain pointer to the region. The callback entry stored above shares ownership,
  // which keeps the region alive while it is in use.
  auto key = std::make_pair(cls, static_cast<const DtDDMRegion*>(region.get()));
  if (!joined_ || interactionRegionSubs_.count(key)) return;
  try {
    DtRegionSet regions;
    regions.insert(region);
    DtDdmSubscribeInteractionClass(this, cls, regions, passive_);
    interactionRegionSubs_.insert(key);
  } catch (const DtRtiException& e) {
    rtiException("subscribeInteractionClassWithRegions", e);
  }
}

void DtExerciseConn::addInteractionCallback(const DtString& className, DtInteractionCallbackFcn cb, void* usr,
                                            const std::shared_ptr<DtDDMRegion>& region) {
  // Unlike the form with a handle, an unknown name registers nothing.
  DtInterClassDesc* desc = fom_ ? fom_->interClassByName(className) : nullptr;
  if (!desc) {
    if (joined_) DtWarn << "Quorvid: the FOM has no interaction class " << className << std::endl;
    return;
  }
  addInteractionCallback(desc->handle(), cb, usr, region);
}

void DtExerciseConn::removeInteractionCallback(const DtInteractionClassHandle& cls, DtInteractionCallbackFcn cb,
                                               void* usr, const std::shared_ptr<DtDDMRegion>& region) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  for (auto it = interactionCbs_.begin(); it != interactionCbs_.end();)
    it = (it->cls == cls && it->cb == cb && it->usr == usr && it->region == region) ? interactionCbs_.erase(it)
                                                                                    : it + 1;
  // Without a region the class stays subscribed even after its last callback is gone;
  // unsubscribeInteractionClass ends that. A region's subscription ends here, once no other
  // callback uses the same class and region.
  if (!region) return;
  for (const auto& c : interactionCbs_)
    if (c.cls == cls && c.region == region) return;
  auto key = std::make_pair(cls, static_cast<const DtDDMRegion*>(region.get()));
  if (!interactionRegionSubs_.erase(key) || !joined_) return;
  try {
    DtRegionSet regions;
    regions.insert(region);
    DtDdmUnsubscribeInteractionClass(this, cls, regions);
  } catch (const DtRtiException& e) {
    rtiException("unsubscribeInteractionClassWithRegions", e);
  }
}

void DtExerciseConn::removeInteractionCallback(const DtString& className, DtInteractionCallbackFcn cb, void* usr,
                                               const std::shared_ptr<DtDDMRegion>& region) {
  DtInterClassDesc* desc = fom_ ? fom_->interClassByName(className) : nullptr;
  if (desc) removeInteractionCallback(desc->handle(), cb, usr, region);
}

void DtExerciseConn::receiveInteraction(const DtInteractionClassHandle& cls, const DtParameterHandleValueMap& values,
                                        const DtString&) {
  ++delivered_;
  DtInterClassDesc* desc = fom_ ? fom_->interClassByHandle(cls) : nullptr;
  auto matches = [&](const InteractionCallback& c) {
    // A callback matches if it was added for every class, for this very class or for one of its
    // ancestors.
    return !DtHandleIsValid(c.cls) || c.cls == cls || (desc && desc->liesUnder(c.cls));
  };
  std::vector<InteractionCallback> now;
  for (const auto& c : interactionCbs_)
    if (matches(c)) now.push_back(c);
  // Without a listener no interaction object is built or decoded.
  if (now.empty()) return;
  DtInteractionFactory* factory = interactionFactory();
  // All callbacks of the round share this one object, and it is deleted when the method returns,
  // so a callback must not keep the pointer.
  std::unique_ptr<DtInteraction> inter(factory ? factory->create(cls, desc) : new DtInteraction());
  inter->setExConn(this);
  inter->setInteractionClassHandle(cls);
  if (desc) inter->setClassDesc(desc);
  inter->setReceivedParameters(values);
  inter->setFromPhvm(values);
  for (const auto& c : now) {
    // The round runs over a copy. A callback removed by an earlier one is skipped, and one added
    // meanwhile waits for the next interaction.
    bool still = false;
    for (const auto& x : interactionCbs_)
      still = still || (x.cls == c.cls && x.cb == c.cb && x.usr == c.usr && x.region == c.region);
    if (still) c.cb(inter.get(), c.usr);
  }
}

DtEventId DtExerciseConn::nextEventId() {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // Numbers run from 1 to 65535 and start over at 1, so 65534 is followed by 65535 and then 1; the
  // wrap leaves out 0.
  eventNum_ = eventNum_ == 65535 ? 1 : static_cast<unsigned short>(eventNum_ + 1);
  return DtEventId(eventNum_, federateName_);
}

// ---- Objects ----

void DtExerciseConn::addDiscoverObjectCallback(const DtObjectClassHandle& cls, DtHlaObjectCallback cb, void* usr) {
  if (!cb) return;
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // Takes effect for later discoveries; objects already known are not offered to the callback.
  discoverCbs_.push_back(ObjectCallback{cls, DtString(), cb, usr});
}

void DtExerciseConn::addDiscoverObjectCallback(const DtString& className, DtHlaObjectCallback cb, void* usr) {
  DtObjClassDesc* desc = fom_ ? fom_->objClassByName(className) : nullptr;
  if (desc) addDiscoverObjectCallback(desc->handle(), cb, usr);
  else if (joined_) DtWarn << "Quorvid: the FOM has no object class " << className << std::endl;
}

void DtExerciseConn::removeDiscoverObjectCallback(const DtObjectClassHandle& cls, DtHlaObjectCallback cb, void* usr) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  for (auto it = discoverCbs_.begin(); it != discoverCbs_.end();)
    it = (it->cls == cls && it->cb == cb && it->usr == usr) ? discoverCbs_.erase(it) : it + 1;
}

void DtExerciseConn::removeDiscoverObjectCallback(const DtString& className, DtHlaObjectCallback cb, void* usr) {
  DtObjClassDesc* desc = fom_ ? fom_->objClassByName(className) : nullptr;
  if (desc) removeDiscoverObjectCallback(desc->handle(), cb, usr);
}

// Remote objects are searched before local ones. Null means that the handle is unknown or the
// object is already gone.
DtHlaObject* DtExerciseConn::lookupObject(const DtObjectInstanceHandle& id) const {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  auto r = remote_.find(id);
  if (r != remote_.end()) return r->second;
  auto l = local_.find(id);
  return l != local_.end() ? l->second.first : nullptr;
}

void DtExerciseConn::discoverObject(const DtObjectInstanceHandle& id, const DtObjectClassHandle& cls,
                                    const DtString& name, const DtString& producer) {
  ++delivered_;
  if (remote_.count(id)) removeObject(id);  // known under this handle: the old one is gone
  DtObjClassDesc* desc = fom_ ? fom_->objClassByHandle(cls) : nullptr;
  DtHlaObject* obj = new DtHlaObject(this, id, cls, desc, name, false);
  obj->setProducingFederateName(producer);
  // Entered before the callbacks run, so lookupObject finds the new object from within them.
  remote_[id] = obj;
  for (const ObjectCallback& c : std::vector<ObjectCallback>(discoverCbs_)) {
    bool still = false;
    for (const auto& x : discoverCbs_) still = still || (x.cls == c.cls && x.cb == c.cb && x.usr == c.usr);
    // An earlier callback may have removed this callback or the object itself; in the second case
    // obj no longer points to anything and must not be passed on.
    if (!still || remote_.find(id) == remote_.end()) continue;
    if (!DtHandleIsValid(c.cls) || c.cls == cls || (desc && desc->liesUnder(c.cls))) c.cb(obj, c.usr);
  }
  // Lists select by class description, so an object of an undescribed class reaches the discover
  // callbacks and no list.
  if (!desc) return;
  for (DtReflectedObjectList* l : std::vector<DtReflectedObjectList*>(lists_)) {
    if (std::find(lists_.begin(), lists_.end(), l) == lists_.end() || remote_.find(id) == remote_.end()) continue;
    for (DtObjClassDesc* c : l->objectClasses())
      if (desc->liesUnder(c)) {
        // The break makes a list hear of the object once, even when its class lies under several
        // of the list's classes.
        l->objectDiscovered(obj);
        break;
      }
  }
}

void DtExerciseConn::reflectAttributes(const DtObjectInstanceHandle& id, const DtAttrHandleValuePairSet& values,
                                       const DtString& producer) {
  ++delivered_;
  auto it = remote_.find(id);
  // Values for an object no longer known are ignored, though the callback still counts as
  // delivered.
  if (it == remote_.end()) return;
  DtHlaObject* obj = it->second;
  if (!producer.empty()) obj->setProducingFederateName(producer);
  DtStateMsg msg(obj, values);
  obj->reflect(msg);
}

void DtExerciseConn::removeObject(const DtObjectInstanceHandle& id) {
  ++delivered_;
  auto it = remote_.find(id);
  if (it == remote_.end()) return;
  DtHlaObject* obj = it->second;
  // Out of the map before the removal callbacks run: they no longer find the object by its handle,
  // and a nested removal of the same handle finds nothing to delete twice.
  remote_.erase(it);
  obj->runRemovalCallbacks();
  delete obj;
}

void DtExerciseConn::provideAttributeValueUpdate(const DtObjectInstanceHandle& id, const DtAttributeHandleSet& attrs) {
  ++delivered_;
  auto it = local_.find(id);
  // An object registered without a publisher has nobody to supply its values, so the request ends
  // here.
  if (it == local_.end() || !it->second.second) return;
  it->second.second->requestUpdate(attrs.empty() ? nullptr : &attrs);
}

void DtExerciseConn::turnUpdates(const DtObjectInstanceHandle& id, bool on) {
  ++delivered_;
  auto it = local_.find(id);
  if (it != local_.end()) it->second.first->setUpdatesOn(on);
}

void DtExerciseConn::attributesInScope(const DtObjectInstanceHandle& id, bool in) {
  ++delivered_;
  auto it = remote_.find(id);
  if (it != remote_.end()) it->second->setInScope(in);
}

// Runs inside an evoke, so it just records the answer: 1 for granted, -1 for refused, with 0
// meaning still awaited. completeRegistrations acts on it after the evoke has returned.
void DtExerciseConn::nameReservation(const DtString& name, bool succeeded) {
  ++delivered_;
  // Answers come in the order the reservations went out; the first one
  // still awaited under that name is this one.
  for (const std::shared_ptr<Registration>& r : registrations_)
    if (r->answer == 0 && r->name == name) {
      r->answer = succeeded ? 1 : -1;
      return;
    }
}

void DtExerciseConn::addList(DtReflectedObjectList* list) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (std::find(lists_.begin(), lists_.end(), list) == lists_.end()) lists_.push_back(list);
}

void DtExerciseConn::removeList(DtReflectedObjectList* list) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  lists_.erase(std::remove(lists_.begin(), lists_.end(), list), lists_.end());
}

void DtExerciseConn::offerKnownObjects(DtReflectedObjectList* list, DtObjClassDesc* desc) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // Collected first, so that the walk over the map is over before the list runs its own code.
  std::vector<DtHlaObject*> objs;
  for (auto& r : remote_)
    if (r.second->classDesc() && r.second->classDesc()->liesUnder(desc)) objs.push_back(r.second);
  for (DtHlaObject* o : objs) list->objectDiscovered(o);
}

bool DtExerciseConn::publishObjectClass(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc) return false;
  // Attributes add up over the calls. After {A, B}, a call with {B, C} publishes {A, B, C}, and a
  // further one with {A} returns true without reaching the RTI. The test for a non-empty set lets
  // a class without attributes through.
  DtAttributeHandleSet& all = publishedObjects_[desc->handle()];
  size_t before = all.size();
  all.insert(attrs.begin(), attrs.end());
  if (all.size() == before && before > 0) return true;
  try {
    rtiPublishObjectClass(desc->handle(), all);
  } catch (const DtRtiException& e) {
    rtiException("publishObjectClass", e);
    return false;
  }
  return true;
}

bool DtExerciseConn::subscribeObjectClass(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs,
                                          const std::wstring& rate, bool passive) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc) return false;
  // Adds up as in publishObjectClass, but the RTI is called each time, so that a changed rate or
  // passive flag reaches it even when no attribute is new.
  DtAttributeHandleSet& all = objectSubscriptions_[desc->handle()];
  all.insert(attrs.begin(), attrs.end());
  try {
    rtiSubscribeObjectClass(desc->handle(), all, passive, rate);
  } catch (const DtRtiException& e) {
    rtiException("subscribeObjectClass", e);
    return false;
  }
  return true;
}

// Subscriptions with regions are passed on as given and are not merged into objectSubscriptions_.
bool DtExerciseConn::subscribeObjectClass(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs,
                                          const DtRegionSet& regions, bool passive) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc) return false;
  try {
    DtDdmSubscribeObjectClass(this, desc->handle(), attrs, regions, passive);
  } catch (const DtRtiException& e) {
    rtiException("subscribeObjectClass", e);
    return false;
  }
  return true;
}

bool DtExerciseConn::unsubscribeObjectClass(DtObjClassDesc* desc) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc) return false;
  // Forgets the collected attributes, so a later subscription starts from its own set again.
  objectSubscriptions_.erase(desc->handle());
  try {
    rtiUnsubscribeObjectClass(desc->handle());
  } catch (const DtRtiException& e) {
    rtiException("unsubscribeObjectClass", e);
    return false;
  }
  return true;
}

bool DtExerciseConn::subscribeInteractionClass(DtInterClassDesc* desc, bool passive) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc) return false;
  try {
    rtiSubscribeInteractionClass(desc->handle(), passive);
  } catch (const DtRtiException& e) {
    rtiException("subscribeInteractionClass", e);
    return false;
  }
  // Counted after the RTI accepted it. addInteractionCallback reads this entry to decide whether
  // the class still needs subscribing.
  ++interactionSubscriptions_[desc->handle()];
  return true;
}

bool DtExerciseConn::unsubscribeInteractionClass(DtInterClassDesc* desc) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc) return false;
  // Drops the whole count: one call ends the subscription however many times it was made.
  interactionSubscriptions_.erase(desc->handle());
  // The RTI drops the class's region subscriptions with it.
  for (auto it = interactionRegionSubs_.begin(); it != interactionRegionSubs_.end();)
    it = it->first == desc->handle() ? interactionRegionSubs_.erase(it) : std::next(it);
  try {
    rtiUnsubscribeInteractionClass(desc->handle());
  } catch (const DtRtiException& e) {
    rtiException("unsubscribeInteractionClass", e);
    return false;
  }
  return true;
}

DtHlaObject* DtExerciseConn::registerNow(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* pub,
                                         const DtRegionSet* regions, const DtAttributeHandleSet* attrs) {
  try {
    // Regions come into play only with a non-empty region set and a set of attributes; otherwise
    // the object is registered without them.
    DtObjectInstanceHandle h = regions && !regions->empty() && attrs
                                   ? DtDdmRegisterObject(this, desc->handle(), name, *attrs, *regions)
                                   : rtiRegister(desc->handle(), name);
    // An object registered without a name gets one from the RTI, which is asked for it here.
    DtString objName = name.empty() ? rtiObjectName(h) : name;
    DtHlaObject* obj = new DtHlaObject(this, h, desc->handle(), desc, objName, true);
    // Kept with its publisher, so that update requests arriving for the handle can be passed to
    // it. The publisher may be null.
    local_[h] = std::make_pair(obj, pub);
    if (pub) publishers_.insert(pub);
    return obj;
  } catch (const DtRtiException& e) {
    rtiException("registerObject", e);
    return nullptr;
  }
}

std::shared_ptr<DtExerciseConn::Registration> DtExerciseConn::reserveAndQueue(DtObjClassDesc* desc,
                                                                              const DtString& name,
                                                                              DtObjectPublisher* pub,
                                                                              const DtRegionSet* regions,
                                                                              const DtAttributeHandleSet* attrs) {
  auto r = std::make_shared<Registration>();
  r->desc = desc;
  r->name = name;
  r->publisher = pub;
  r->useRegions = regions && !regions->empty() && attrs;
  // Copied, because the answer comes in a later evoke and the caller's sets may be gone by then.
  if (r->useRegions) {
    r->regions = *regions;
    r->attrs = *attrs;
  }
  // Queued first: an answer cannot come before the next evoke anyway.
  registrations_.push_back(r);
  ++pendingRegistrations_;
  try {
    rtiReserveName(name);
  } catch (const DtRtiException& e) {
    // The last entry is still the one added above, as the mutex has been held since.
    registrations_.pop_back();
    --pendingRegistrations_;
    rtiException("registerObject", e);
    return nullptr;
  }
  return r;
}

void DtExerciseConn::completeRegistrations() {
  // Strictly first in, first out. If the second name is answered before the first, it waits, so
  // objects are registered in the order they were requested.
  while (!registrations_.empty()) {
    std::shared_ptr<Registration> r = registrations_.front();
    // Once the connection is lost no answers will come, so everything left is taken out and the
    // publishers get null.
    if (joined_ && r->answer == 0) break;
    // Taken out before any publisher is called, since the publisher may register again and change
    // the queue. The pending count must follow the queue at each change.
    registrations_.pop_front();
    --pendingRegistrations_;
    r->settled = true;
    // Null when the request was cancelled or when registerObject hands the result back itself, so
    // the publisher is not called.
    DtObjectPublisher* pub = r->cancelled || !r->notify ? nullptr : r->publisher;
    if (!joined_) {
      if (pub) pub->objectRegistered(nullptr);
      continue;
    }
    if (r->answer < 0) {
      DtWarn << "Quorvid: the object name \"" << r->name << "\" is taken" << std::endl;
      if (pub) pub->objectNameRefused(r->name);
      continue;
    }
    // The name was granted, but nobody wants the object any more, so it is not registered.
    if (r->cancelled) continue;
    r->obj = registerNow(r->desc, r->name, r->publisher, r->useRegions ? &r->regions : nullptr,
                         r->useRegions ? &r->attrs : nullptr);
    if (pub) pub->objectRegistered(r->obj);
  }
}

// To be called with the RTI mutex held and no evoke running on this connection. It gives up after
// kAnswerTimeout seconds without a callback. Since callbacks of every kind restart that time, the
// whole wait can last longer.
void DtExerciseConn::takeAnswersUntil(const std::function<bool()>& done) {
  auto lastAnswer = std::chrono::steady_clock::now();
  bool delivering = true;
  while (joined_ && !done() && secondsSince(lastAnswer) < kAnswerTimeout) {
    delivered_ = 0;
    try {
      Evoking in(evoking_);
      // Whatever is there at once; otherwise a short wait, so that the
      // answer is taken soon after it comes whatever the RTI does with
      // the rest of a wait.
      rtiEvokeOne(delivering ? 0.0 : 0.001);
    } catch (const DtRtiException& e) {
      rtiException("registerObject", e);
      break;
    }
    // After a delivery the next evoke does not wait, as more may be pending; after an empty one it
    // waits up to a millisecond.
    delivering = delivered_ > 0;
    if (delivering) lastAnswer = std::chrono::steady_clock::now();
    completeRegistrations();
  }
  completeRegistrations();
}

DtHlaObject* DtExerciseConn::registerObject(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* pub,
                                           const DtRegionSet* regions, const DtAttributeHandleSet* attrs) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  DtHlaObject* obj = nullptr;
  // Results 0 and -1 are final and obj is already right, null on failure. With 1 the reservation
  // has just been queued, and since the mutex is still held it is the last entry.
  if (requestRegistration(desc, name, pub, regions, attrs, &obj) != 1) return obj;
  // The object is handed back here, not told to the publisher.
  std::shared_ptr<Registration> r = registrations_.back();
  r->notify = false;
  // Inside a callback nothing may evoke, so there is no waiting: the request is cancelled and the
  // result is null. Callers in that position use requestRegistration, which reports to the
  // publisher later.
  if (evoking_ == 0) takeAnswersUntil([&r] { return r->settled; });
  if (!r->settled) r->cancelled = true;  // an answer that comes later registers nothing
  return r->obj;
}

// Returns 0 with the object in obj when it was registered at once, 1 when a name reservation is
// under way and the publisher will be told, and -1 on failure. Unnamed objects never need the
// second step.
int DtExerciseConn::requestRegistration(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* pub,
                                        const DtRegionSet* regions, const DtAttributeHandleSet* attrs,
                                        DtHlaObject** obj) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  *obj = nullptr;
  if (!joined_ || !desc) return -1;
#if defined(DtHLA13)
  const bool reserve = false;  // names are registered without reservation
#else
  const bool reserve = !name.empty();
#endif
  if (!reserve) {
    *obj = registerNow(desc, name, pub, regions, attrs);
    return *obj ? 0 : -1;
  }
  return reserveAndQueue(desc, name, pub, regions, attrs) ? 1 : -1;
}

void DtExerciseConn::awaitRegistration(const DtObjectPublisher* pub) {
  // Tested before the mutex is taken, so the usual case of nothing pending costs no lock. In a
  // parallel section the call returns without waiting.
  if (!registrationsPending() || DtInParallelExecutionSection()) return;
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (evoking_ > 0) return;
  takeAnswersUntil([this, pub] {
    // Done as soon as no uncancelled request of this publisher is queued; requests of others may
    // remain.
    for (const std::shared_ptr<Registration>& r : registrations_)
      if (r->publisher == pub && !r->cancelled) return false;
    return true;
  });
}

void DtExerciseConn::cancelRegistration(const DtObjectPublisher* pub) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // Marked rather than removed: the answer is still to come, and without its entry it would go to
  // a later request for the same name.
  for (const std::shared_ptr<Registration>& r : registrations_)
    if (r->publisher == pub) r->cancelled = true;
}

void DtExerciseConn::awaitAllOwnRegistrations() {
  if (!registrationsPending()) return;
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (evoking_ > 0) return;
  // Waits for the whole queue, cancelled requests included, unlike awaitRegistration.
  takeAnswersUntil([this] { return registrations_.empty(); });
}

void DtExerciseConn::awaitAllRegistrations() {
  // With callbacks running on this thread, waiting for another connection's mutex could deadlock,
  // and evoking is not allowed.
  if (threadEvoking > 0) return;
  // Held throughout, so other threads cannot add or destroy connections meanwhile. Callbacks on
  // this thread still can, hence the copy below and the check that each connection is still
  // registered.
  std::lock_guard<std::recursive_mutex> all(connectionsMutex());
  for (DtExerciseConn* c : std::vector<DtExerciseConn*>(connections().begin(), connections().end()))
    if (connections().count(c) && c->registrationsPending()) c->awaitAllOwnRegistrations();
}

// Takes over the object: it is deleted even when the connection is lost or the RTI refuses. The
// publisher is only struck from the tables, not deleted.
void DtExerciseConn::deleteObject(DtHlaObject* obj) {
  if (!obj) return;
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // The entry goes before the RTI is called, so an update request that arrives later finds no
  // publisher to disturb.
  auto it = local_.find(obj->objectId());
  if (it != local_.end()) {
    if (it->second.second) publishers_.erase(it->second.second);
    local_.erase(it);
  }
  if (joined_) {
    try {
      rtiDelete(obj->objectId());
    } catch (const DtRtiException& e) {
      rtiException("deleteObject", e);
    }
  }
  delete obj;
}

// False means that the values did not go out: no connection, no object or an RTI exception.
bool DtExerciseConn::updateObject(DtHlaObject* obj, const DtAttrHandleValuePairSet& values) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !obj) return false;
  try {
    rtiUpdate(obj->objectId(), values.map());
  } catch (const DtRtiException& e) {
    rtiException("updateObject", e);
    return false;
  }
  return true;
}

void DtExerciseConn::requestObjectUpdate(DtHlaObject* obj, const DtAttributeHandleSet& attrs) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  // An empty set returns here without asking the RTI for anything.
  if (!joined_ || !obj || attrs.empty()) return;
  try {
    rtiRequestObjectUpdate(obj->objectId(), attrs);
  } catch (const DtRtiException& e) {
    rtiException("requestObjectUpdate", e);
  }
}

// Like requestObjectUpdate, but addressed to a class instead of a single object.
void DtExerciseConn::requestClassUpdate(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs) {
  std::lock_guard<std::recursive_mutex> lock(rtiMutex_);
  if (!joined_ || !desc || attrs.empty()) return;
  try {
    rtiRequestClassUpdate(desc->handle(), attrs);
  } catch (const DtRtiException& e) {
    rtiException("requestClassUpdate", e);
  }
}
