// The HLA exercise connection: one federate in one federation execution.
// It creates the execution when it does not exist yet, joins it (another
// federate name is tried while the RTI refuses the name as taken), learns the
// FOM's classes, and from then on carries updates and interactions between
// the RTI and the toolkit's publishers, lists and callbacks. A connection
// that could not join is inert: every call does nothing and fails quietly.
//
// Every RTI call the toolkit makes through a connection is serialized, so
// publishers may tick on several threads; callbacks run only inside
// drainInput(), on the thread that drains.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <qv/baseExerciseConn.h>
#include <qv/callbackList.h>
#include <qv/dtString.h>
#include <qv/geodesy.h>
#include <qvhla/eventId.h>
#include <qvhla/fomDescription.h>
#include <qvhla/hlaObject.h>
#include <qvhla/interaction.h>
#include <qvhla/regionSet.h>
#include <qvhla/rtiTypes.h>
#include <set>
#include <vector>

class DtExerciseConnInitializer;
class DtFomMapper;
class DtInteractionFactory;
class DtObjectPublisher;
class DtQvdFederateAmbassador;
class DtReflectedObjectList;

// RTI errors and a lost connection: the text, and the user data.
typedef void (*DtRtiErrorCallback)(const char* message, void* usr);

enum DtQVDExecutionStatus { DtQVDExecStatusInitializing = 1, DtQVDExecStatusPaused = 2, DtQVDExecStatusExecuting = 3 };

class DtExerciseConn : public DtBaseExerciseConn {
public:
  enum InitializationStatus {
    DtINIT_SUCCESS = 0,
    DtINIT_BAD_ARGUMENT = 1,    // no execution name, or no FOM file to use
    DtINIT_FOM_ERROR = 2,       // the FOM file could not be read
    DtINIT_MAPPER_ERROR = 3,    // unknown FOM mapper library, or the mapper refused the FOM
    DtINIT_RTI_ERROR = 4,       // the RTI could not be reached
    DtINIT_CREATE_FAILED = 5,   // the execution could not be created
    DtINIT_JOIN_FAILED = 6      // the execution could not be joined
  };

  // From the initializer's settings: execution name, FED / FOM file,
  // federate name and type, FOM mapper (null: the default one for its RPR
  // FOM version and revision) and, in the flavours with FOM modules, the
  // configuration's FOM modules. *status 0 means usable.
  DtExerciseConn(DtExerciseConnInitializer& initializer, int* status = nullptr);
  // From names. fedFile null: the execution name with ".fed" (HLA 1.3) or
  // ".xml". mapper null: the default one. The connection owns the mapper.
  DtExerciseConn(const DtString& execName, const DtString& federateName, DtFomMapper* mapper = nullptr,
                 const char* fedFile = nullptr, InitializationStatus* status = nullptr);
  // The same with the mapper chosen by library name (DtFomMapper::
  // createFromLibrary; an unknown name fails the connection).
  DtExerciseConn(const DtString& execName, const DtString& federateName, const DtString& mapperLibrary,
                 const char* fedFile, const char* mapperInitData = nullptr, InitializationStatus* status = nullptr);
#if defined(DtHLA1516E) || defined(DtHLA4)
  // With a federate type and FOM modules (the execution is created from
  // the FED file and the modules, and the modules join with the federate).
  // An empty federate name takes the type. rtiSettings: passed to the
  // RTI's connect as its local settings.
  DtExerciseConn(const DtString& execName, const DtString& federateName, const DtString& federateType,
                 const char* fedFile, DtFomMapper* mapper, const DtString& rtiSettings,
                 const std::vector<DtString>& fomModules, InitializationStatus* status = nullptr);
  DtExerciseConn(const DtString& execName, const DtString& federateName, const DtString& federateType,
                 const char* fedFile, const DtString& mapperLibrary, const char* mapperInitData,
                 const DtString& rtiSettings, const std::vector<DtString>& fomModules,
                 InitializationStatus* status = nullptr);
#endif
  ~DtExerciseConn() override;

  static const char* quorvidVersion();

  // The ambassador the next connection made creates (null: the toolkit's
  // own DtQvdFederateAmbassador). Connections already made keep theirs.
  typedef DtQvdFederateAmbassador* (*FedAmbCreator)();
  static void setFedAmbCreator(FedAmbCreator creator);
  static FedAmbCreator fedAmbCreator();

  // State.
  InitializationStatus initializationStatus() const { return status_; }
  bool isJoined() const { return joined_; }
  // Joined once and then dropped by the RTI (or failed as if dropped). The
  // next drainInput() removes every remote object, with its removal
  // callbacks, as if the RTI had removed it; region operations then fail
  // with the RTI's internal error and the reason.
  bool isLost() const { return lost_; }
  DtString lostReason() const;
  const DtString& executionName() const { return execName_; }
  const DtString& federateName() const { return federateName_; }
  const DtString& federateType() const { return federateType_; }
  const DtString& fedFileName() const { return fedFile_; }
  DtFomMapper* fomMapper() const { return mapper_; }
  DtFomDescription* fomDescription() const { return fom_.get(); }
  DtFomDescription* fomRegistry() const { return fom_.get(); }
  DtInteractionFactory* interactionFactory() const;
  DtQvdFederateAmbassador* fedAmb() const { return fedAmb_; }
  DtRTIambassador* rtiAmb() const { return rtiAmb_; }

  // Delivers the RTI's callbacks inside the call. blockTime > 0 keeps
  // delivering, waiting for callbacks, for that many seconds; maxTime > 0
  // stops after that many seconds. maxTime 0 or less delivers what is
  // pending (never waiting longer than blockTime, never running on without
  // end while callbacks keep coming). Returns the callbacks delivered (an
  // estimate where the RTI does not count them).
  int drainInput(double maxTime = -1.0, double blockTime = 0.0);
  // Without waiting, at most maxCallbacks callbacks (0 or less: no limit).
  int drainInput(double maxTime, int maxCallbacks);

  // Sends an interaction as the class it names (interactionClassToUse) or
  // has; sendStamped first sets its time stamp to the clock's simulation
  // time. The class is published the first time. 0, or -1 when it could not
  // be sent.
  int sendStamped(DtInteraction& inter);
  int send(DtInteraction& inter);

  // Received interactions of a class and the classes under it (an invalid
  // handle: every class); adding one subscribes the class, with region
  // when one is given (then interactions sent from outside it are not
  // delivered). Removing the last callback of a class and region
  // unsubscribes that region.
  void addInteractionCallback(const DtInteractionClassHandle& classHandle, DtInteractionCallbackFcn cb, void* usr,
                              const std::shared_ptr<DtDDMRegion>& region = nullptr);
  void addInteractionCallback(const DtString& className, DtInteractionCallbackFcn cb, void* usr,
                              const std::shared_ptr<DtDDMRegion>& region = nullptr);
  void removeInteractionCallback(const DtInteractionClassHandle& classHandle, DtInteractionCallbackFcn cb, void* usr,
                                 const std::shared_ptr<DtDDMRegion>& region = nullptr);
  void removeInteractionCallback(const DtString& className, DtInteractionCallbackFcn cb, void* usr,
                                 const std::shared_ptr<DtDDMRegion>& region = nullptr);

  // Discovered objects of a class and the classes under it (an invalid
  // handle: every class). Subscribing is up to the caller (or a list).
  void addDiscoverObjectCallback(const DtObjectClassHandle& classHandle, DtHlaObjectCallback cb, void* usr);
  void addDiscoverObjectCallback(const DtString& className, DtHlaObjectCallback cb, void* usr);
  void removeDiscoverObjectCallback(const DtObjectClassHandle& classHandle, DtHlaObjectCallback cb, void* usr);
  void removeDiscoverObjectCallback(const DtString& className, DtHlaObjectCallback cb, void* usr);

  // RTI errors and the loss of the connection to the RTI.
  virtual void addRtiErrorCb(DtRtiErrorCallback cb, void* usr);
  virtual void removeRtiErrorCb(DtRtiErrorCallback cb, void* usr);

  // Run at the end of every drainInput().
  typedef void (*DtDrainCallbackFcn)(void* usr);
  void addDrainCallback(DtDrainCallbackFcn cb, void* usr);
  void removeDrainCallback(DtDrainCallbackFcn cb, void* usr);

  void setExecutionStatus(DtQVDExecutionStatus status) { execStatus_ = status; }
  DtQVDExecutionStatus executionStatus() const { return execStatus_; }
  // Publishers send whether or not the RTI advises that anyone listens.
  void ignoreAdvisories() { ignoreAdvisories_ = true; }
  bool advisoriesIgnored() const { return ignoreAdvisories_; }
  // Subscriptions made from now on are passive.
  void passiveSubscribe() { passive_ = true; }
  bool passiveSubscription() const { return passive_; }

  // The play box geodetic regions map onto (the whole earth unless set).
  // Publishers of a connection with a play box follow their entity with a
  // publishing region of their own.
  void setDdmPlayBoxLowerBound(const DtGeodeticCoord& c) {
    playLo_ = c;
    playBox_ = true;
  }
  void setDdmPlayBoxUpperBound(const DtGeodeticCoord& c) {
    playHi_ = c;
    playBox_ = true;
  }
  const DtGeodeticCoord& ddmPlayBoxLowerBound() const { return playLo_; }
  const DtGeodeticCoord& ddmPlayBoxUpperBound() const { return playHi_; }
  bool hasDdmPlayBox() const { return playBox_; }

  // A new event identifier: the next event number (1, 2, ... 65535, 1, ...)
  // with this federate's name.
  DtEventId nextEventId();

  // A discovered or registered object, or null.
  DtHlaObject* lookupObject(const DtObjectInstanceHandle& id) const;

  // ---- For the toolkit's publishers, lists and ambassador ----
  // Serializes RTI calls; recursive, so callbacks may call in again.
  std::recursive_mutex& rtiMutex() const { return rtiMutex_; }
  bool publishObjectClass(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs);
  bool subscribeObjectClass(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs, const std::wstring& rate,
                            bool passive);
  // Subscribes through regions only (no plain subscription).
  bool subscribeObjectClass(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs, const DtRegionSet& regions,
                            bool passive);
  bool unsubscribeObjectClass(DtObjClassDesc* desc);
  bool subscribeInteractionClass(DtInterClassDesc* desc, bool passive);
  bool unsubscribeInteractionClass(DtInterClassDesc* desc);
  // With regions (and the attributes they apply to), registered with them.
  // A name is reserved first; this waits for the answer.
  DtHlaObject* registerObject(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* publisher,
                              const DtRegionSet* regions = nullptr, const DtAttributeHandleSet* attrs = nullptr);
  // The same without waiting: -1 when it failed; 0 when the object is
  // registered (*obj); 1 when the name's reservation went out. Objects are
  // then registered in the order asked for as the answers come (inside
  // drainInput(), or while someone waits for one of them), and the
  // publisher hears of it: objectRegistered, or objectNameRefused.
  int requestRegistration(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* publisher,
                          const DtRegionSet* regions, const DtAttributeHandleSet* attrs, DtHlaObject** obj);
  // Takes the RTI's answers as they come until the publisher's registration
  // is settled. Does nothing inside a callback or a parallel section, where
  // callbacks cannot be taken.
  void awaitRegistration(const DtObjectPublisher* publisher);
  // The publisher is going: its answer, when it comes, registers nothing.
  void cancelRegistration(const DtObjectPublisher* publisher);
  bool registrationsPending() const { return pendingRegistrations_.load() > 0; }
  // Settles every registration under way on every connection (before a
  // pass in which publishers send from several threads).
  static void awaitAllRegistrations();
  void deleteObject(DtHlaObject* obj);
  bool updateObject(DtHlaObject* obj, const DtAttrHandleValuePairSet& values);
  void requestObjectUpdate(DtHlaObject* obj, const DtAttributeHandleSet& attrs);
  void requestClassUpdate(DtObjClassDesc* desc, const DtAttributeHandleSet& attrs);
  void addList(DtReflectedObjectList* list);
  void removeList(DtReflectedObjectList* list);
  // Offers every known remote object of the class (or under it) to the list.
  void offerKnownObjects(DtReflectedObjectList* list, DtObjClassDesc* desc);
  // An RTI exception in a toolkit call: warned about; one that means the
  // federate is no longer joined also goes to the error callbacks.
  void rtiException(const char* where, const DtRtiException& e);

  // The ambassador's calls (inside drainInput).
  void discoverObject(const DtObjectInstanceHandle& id, const DtObjectClassHandle& cls, const DtString& name,
                      const DtString& producer);
  void reflectAttributes(const DtObjectInstanceHandle& id, const DtAttrHandleValuePairSet& values,
                         const DtString& producer);
  void receiveInteraction(const DtInteractionClassHandle& cls, const DtParameterHandleValueMap& values,
                          const DtString& producer);
  void removeObject(const DtObjectInstanceHandle& id);
  void provideAttributeValueUpdate(const DtObjectInstanceHandle& id, const DtAttributeHandleSet& attrs);
  void turnUpdates(const DtObjectInstanceHandle& id, bool on);
  void attributesInScope(const DtObjectInstanceHandle& id, bool in);
  void nameReservation(const DtString& name, bool succeeded);
  void connectionLost(const DtString& reason);
  // The name of a federate the RTI reports as producer (empty when it
  // cannot tell).
  DtString federateNameOf(const DtFederateHandle& h);

private:
  DtExerciseConn(const DtExerciseConn&) = delete;
  DtExerciseConn& operator=(const DtExerciseConn&) = delete;

  struct Settings {
    DtString execName, federateName, federateType, fedFile, rtiSettings;
    std::vector<DtString> modules;
    DtFomMapper* mapper = nullptr;
    bool useMapperLibrary = false;
    DtString mapperLibrary;
    const char* mapperInitData = nullptr;
    double rprFomVersion = 2.0;
    int rprFomRevision = 1;
  };
  void init(Settings s);
  void markLost(const DtString& reason);
  void dropRemoteObjects();
  InitializationStatus connect(const Settings& s);
  void reportError(const DtString& text);
  void shutDownRti();
  int drain(double minTime, double maxTime, int maxCallbacks);

  struct Registration {
    DtObjClassDesc* desc = nullptr;
    DtString name;
    DtObjectPublisher* publisher = nullptr;
    bool notify = true;      // tell the publisher the outcome
    bool cancelled = false;  // register nothing: the publisher has gone
    bool useRegions = false;
    DtRegionSet regions;
    DtAttributeHandleSet attrs;
    int answer = 0;  // 0 awaited, 1 reserved, -1 refused
    bool settled = false;
    DtHlaObject* obj = nullptr;
  };
  DtHlaObject* registerNow(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* pub,
                           const DtRegionSet* regions, const DtAttributeHandleSet* attrs);
  std::shared_ptr<Registration> reserveAndQueue(DtObjClassDesc* desc, const DtString& name, DtObjectPublisher* pub,
                                                const DtRegionSet* regions, const DtAttributeHandleSet* attrs);
  // Registers the queued objects whose answers have come, in order; once
  // the federation is gone, settles the rest as failed.
  void completeRegistrations();
  // Delivers callbacks as they come until done() or the answers stop coming.
  void takeAnswersUntil(const std::function<bool()>& done);
  void awaitAllOwnRegistrations();

  // RTI calls of this flavour (rtiCalls.cpp). Those without a result
  // report throw the RTI's exceptions.
  void rtiCreateAmbassador(const DtString& rtiSettings);
  void rtiCreateExecution(const std::vector<std::string>& fomFiles);
  void rtiJoin(const DtString& name, const std::vector<std::string>& moduleFiles);
  void rtiResignAndDestroy();
  // Waits up to wait seconds for one callback; true when more are pending.
  bool rtiEvokeOne(double wait);
  // Delivers pending callbacks for up to maxTime; true when more are pending.
  bool rtiEvokePending(double maxTime);
  bool rtiObjectClassHandle(const std::string& name, DtObjectClassHandle& out);
  bool rtiAttributeHandle(const DtObjectClassHandle& cls, const std::string& name, DtAttributeHandle& out);
  bool rtiInteractionClassHandle(const std::string& name, DtInteractionClassHandle& out);
  bool rtiParameterHandle(const DtInteractionClassHandle& cls, const std::string& name, DtParameterHandle& out);
  void rtiPublishObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs);
  void rtiSubscribeObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs, bool passive,
                               const std::wstring& rate);
  void rtiUnsubscribeObjectClass(const DtObjectClassHandle& cls);
  void rtiPublishInteractionClass(const DtInteractionClassHandle& cls);
  void rtiSubscribeInteractionClass(const DtInteractionClassHandle& cls, bool passive);
  void rtiUnsubscribeInteractionClass(const DtInteractionClassHandle& cls);
  // False when the flavour registers names without reserving them.
  bool rtiReserveName(const DtString& name);
  DtObjectInstanceHandle rtiRegister(const DtObjectClassHandle& cls, const DtString& name);
  DtString rtiObjectName(const DtObjectInstanceHandle& obj);
  void rtiUpdate(const DtObjectInstanceHandle& obj, const DtAttributeHandleValueMap& values);
  void rtiSend(const DtInteractionClassHandle& cls, const DtParameterHandleValueMap& values);
  void rtiDelete(const DtObjectInstanceHandle& obj);
  void rtiRequestObjectUpdate(const DtObjectInstanceHandle& obj, const DtAttributeHandleSet& attrs);
  void rtiRequestClassUpdate(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs);
  bool rtiIsNameTaken(const DtRtiException& e) const;
  bool rtiIsExecutionMissing(const DtRtiException& e) const;
  bool rtiIsExecutionPresent(const DtRtiException& e) const;
  bool rtiIsFatal(const DtRtiException& e) const;

  struct ObjectCallback {
    DtObjectClassHandle cls;
    DtString className;  // resolved lazily when the handle was not known
    DtHlaObjectCallback cb;
    void* usr;
  };
  struct InteractionCallback {
    DtInteractionClassHandle cls;
    DtString className;
    DtInteractionCallbackFcn cb;
    void* usr;
    std::shared_ptr<DtDDMRegion> region;
  };

  mutable std::recursive_mutex rtiMutex_;
  InitializationStatus status_ = DtINIT_BAD_ARGUMENT;
  // Read by ticking threads without the lock.
  std::atomic<bool> joined_{false};
  std::atomic<bool> lost_{false};
  DtString lostReason_;  // under rtiMutex_
  DtString execName_, federateName_, federateType_, fedFile_;
  DtFomMapper* mapper_ = nullptr;
  std::unique_ptr<DtFomDescription> fom_;
  DtQvdFederateAmbassador* fedAmb_ = nullptr;
  DtRTIambassador* rtiAmb_ = nullptr;
  bool createdExecution_ = false;
  DtQVDExecutionStatus execStatus_ = DtQVDExecStatusExecuting;
  bool ignoreAdvisories_ = false;
  bool passive_ = false;
  unsigned short eventNum_ = 0;
  int delivered_ = 0;  // callbacks delivered in the current drain

  std::map<DtObjectInstanceHandle, DtHlaObject*> remote_;
  std::map<DtObjectInstanceHandle, std::pair<DtHlaObject*, DtObjectPublisher*>> local_;
  std::set<DtObjectPublisher*> publishers_;
  std::vector<DtReflectedObjectList*> lists_;
  std::set<DtInteractionClassHandle> publishedInteractions_;
  std::map<DtObjectClassHandle, DtAttributeHandleSet> publishedObjects_;
  std::map<DtInteractionClassHandle, int> interactionSubscriptions_;
  // Classes subscribed with a callback's region (the callbacks keep the
  // regions alive).
  std::set<std::pair<DtInteractionClassHandle, const DtDDMRegion*>> interactionRegionSubs_;
  std::map<DtObjectClassHandle, DtAttributeHandleSet> objectSubscriptions_;
  std::vector<ObjectCallback> discoverCbs_;
  std::vector<InteractionCallback> interactionCbs_;
  DtCallbackList<DtRtiErrorCallback, const char*> errorCbs_;
  std::vector<std::pair<DtDrainCallbackFcn, void*>> drainCbs_;
  std::deque<std::shared_ptr<Registration>> registrations_;  // in the order asked for
  std::atomic<int> pendingRegistrations_{0};
  int evoking_ = 0;  // inside an RTI evoke of this connection (callbacks run there)
  std::map<DtFederateHandle, DtString> federateNames_;
  DtGeodeticCoord playLo_{-1.5707963267948966, -3.141592653589793, 0.0};
  DtGeodeticCoord playHi_{1.5707963267948966, 3.141592653589793, 0.0};
  bool playBox_ = false;
};
