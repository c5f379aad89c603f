// The RTI calls of the exercise connection, one section per HLA flavour.
// Nothing else in the binding calls the RTI ambassador.
#include <memory>
#include <qvhla/exerciseConn.h>
#include <qvhla/federateAmbassador.h>

// =================================================================== HLA 1.3
#if defined(DtHLA13)

namespace {
// HLA 1.3 takes attribute sets as objects made by its own factory, so this wrapper copies the
// binding's set into one and deletes it when the scope ends. The calls below keep it as a local,
// so the RTI's set lives through the call and is freed even when that call throws.
struct AttrSet {
  // The factory gets the element count up front: a set of three handles is created with 3 and then
  // filled by three add calls. An empty set passes 0 and adds nothing.
  explicit AttrSet(const DtAttributeHandleSet& s) : set(RTI::AttributeHandleSetFactory::create(
                                                        static_cast<RTI::ULong>(s.size()))) {
    for (const auto& h : s) set->add(h);
  }
  ~AttrSet() { delete set; }
  // Owned by this object from construction to destruction; the RTI calls only borrow it as *s.set.
  RTI::AttributeHandleSet* set;
};

// Builds the handle and value set for updates and interactions alike. Out and the create function
// must belong together, and the map must hold the handle as first and the value as second. The
// caller owns the result, which is why rtiUpdate and rtiSend put it straight into a unique_ptr.
template <class Out, class Map, class Factory>
Out* toPairSet(const Map& m, Factory create) {
  Out* out = create(static_cast<RTI::ULong>(m.size()));
  // The value goes over as a pointer plus a length, so zero bytes inside it do not cut it short.
  for (const auto& e : m) out->add(e.first, DtValueBytes(e.second), static_cast<RTI::ULong>(DtValueLength(e.second)));
  return out;
}

// The 1.3 API returns names as arrays the caller must free, so the text is copied before delete[]
// releases it. A null pointer becomes an empty string, and deleting null does nothing.
DtString takeName(char* n) {
  DtString s(n ? n : "");
  delete[] n;
  return s;
}
}  // namespace

// Prefers the reason text, then the exception's name, then a fixed phrase. An exception with a
// null reason and the name "RTIinternalError" therefore reads "RTIinternalError".
DtString DtRtiExceptionText(const DtRtiException& e) {
  if (e._reason && *e._reason) return DtString(e._reason);
  return DtString(e._name ? e._name : "RTI exception");
}

// Raises the internal error type of the flavour being built, so a caller needs no RTI type of its
// own. rtiIsFatal classes the result as fatal.
void DtThrowRtiInternalError(const DtString& text) { throw RTI::RTIinternalError(text.c_str()); }

// There is no connect step in 1.3, so the settings are ignored and the federate ambassador is
// first handed over in rtiJoin.
void DtExerciseConn::rtiCreateAmbassador(const DtString&) { rtiAmb_ = new RTI::RTIambassador(); }

// A 1.3 federation is created from a single FED file, so only the first entry is used. The list
// must not be empty, because front() on an empty vector is undefined.
void DtExerciseConn::rtiCreateExecution(const std::vector<std::string>& files) {
  rtiAmb_->createFederationExecution(execName_.c_str(), files.front().c_str());
}

// The first argument of the 1.3 join is the federate's name, and module files are ignored because
// this standard has no FOM modules. The RTI delivers callbacks through fedAmb_ from here on, so
// that object must outlive the membership.
void DtExerciseConn::rtiJoin(const DtString& name, const std::vector<std::string>&) {
  rtiAmb_->joinFederationExecution(name.c_str(), execName_.c_str(), fedAmb_);
}

// Resigns before destroying, because the RTI refuses to destroy an execution that still has
// members. RTI exceptions from either step are swallowed so that shutdown carries on. The destroy
// is tried even when this federate never joined, and it fails harmlessly while other federates
// remain.
void DtExerciseConn::rtiResignAndDestroy() {
  if (joined_) {
    try {
      // Has the RTI delete this federate's objects and release its attributes as it leaves, so
      // they do not linger in an execution that others keep running.
      rtiAmb_->resignFederationExecution(RTI::DELETE_OBJECTS_AND_RELEASE_ATTRIBUTES);
    } catch (const RTI::Exception&) {
    }
  }
  // Cleared whether or not the resign worked, so a second call skips the resign and goes straight
  // to the destroy.
  joined_ = false;
  try {
    rtiAmb_->destroyFederationExecution(execName_.c_str());
  } catch (const RTI::Exception&) {
  }
}

// The wait is both the minimum and the maximum time, so a wait of 0.1 becomes tick(0.1, 0.1). The
// result tells whether the RTI has more to deliver.
bool DtExerciseConn::rtiEvokeOne(double wait) { return rtiAmb_->tick(wait, wait) == RTI::RTI_TRUE; }
// A minimum of zero lets tick return once nothing is waiting, while maxTime limits how long a
// steady stream of callbacks can hold the caller.
bool DtExerciseConn::rtiEvokePending(double maxTime) { return rtiAmb_->tick(0.0, maxTime) == RTI::RTI_TRUE; }

// This lookup and the three after it turn any RTI exception into false. The assignment comes after
// the call that may throw, so out keeps its old value on failure. False does not prove that the
// name is unknown: an RTI call made before joining ends the same way.
bool DtExerciseConn::rtiObjectClassHandle(const std::string& name, DtObjectClassHandle& out) {
  try {
    out = rtiAmb_->getObjectClassHandle(name.c_str());
    return true;
  } catch (const RTI::Exception&) {
    return false;
  }
}

bool DtExerciseConn::rtiAttributeHandle(const DtObjectClassHandle& cls, const std::string& name,
                                        DtAttributeHandle& out) {
  try {
    // In 1.3 the name comes first and the class second, here and in getParameterHandle; the IEEE
    // 1516 calls take them the other way round.
    out = rtiAmb_->getAttributeHandle(name.c_str(), cls);
    return true;
  } catch (const RTI::Exception&) {
    return false;
  }
}

bool DtExerciseConn::rtiInteractionClassHandle(const std::string& name, DtInteractionClassHandle& out) {
  try {
    out = rtiAmb_->getInteractionClassHandle(name.c_str());
    return true;
  } catch (const RTI::Exception&) {
    return false;
  }
}

bool DtExerciseConn::rtiParameterHandle(const DtInteractionClassHandle& cls, const std::string& name,
                                        DtParameterHandle& out) {
  try {
    out = rtiAmb_->getParameterHandle(name.c_str(), cls);
    return true;
  } catch (const RTI::Exception&) {
    return false;
  }
}

void DtExerciseConn::rtiPublishObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs) {
  AttrSet s(attrs);
  rtiAmb_->publishObjectClass(cls, *s.set);
}

void DtExerciseConn::rtiSubscribeObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs,
                                             bool passive, const std::wstring&) {
  AttrSet s(attrs);
  // The RTI asks for an active flag, the opposite of passive, so passive true is sent as
  // RTI_FALSE. The unnamed last parameter is the update rate, which this standard does not have.
  rtiAmb_->subscribeObjectClassAttributes(cls, *s.set, passive ? RTI::RTI_FALSE : RTI::RTI_TRUE);
}

void DtExerciseConn::rtiUnsubscribeObjectClass(const DtObjectClassHandle& cls) { rtiAmb_->unsubscribeObjectClass(cls); }

void DtExerciseConn::rtiPublishInteractionClass(const DtInteractionClassHandle& cls) {
  rtiAmb_->publishInteractionClass(cls);
}

void DtExerciseConn::rtiSubscribeInteractionClass(const DtInteractionClassHandle& cls, bool passive) {
  rtiAmb_->subscribeInteractionClass(cls, passive ? RTI::RTI_FALSE : RTI::RTI_TRUE);
}

void DtExerciseConn::rtiUnsubscribeInteractionClass(const DtInteractionClassHandle& cls) {
  rtiAmb_->unsubscribeInteractionClass(cls);
}

// Names cannot be reserved in 1.3. False tells the caller that no request was made, so it must not
// wait for a reservation callback.
bool DtExerciseConn::rtiReserveName(const DtString&) { return false; }

// With an empty name the RTI picks one itself. A given name is passed on without a reservation,
// and a clash surfaces as an RTI exception.
DtObjectInstanceHandle DtExerciseConn::rtiRegister(const DtObjectClassHandle& cls, const DtString& name) {
  return name.empty() ? rtiAmb_->registerObjectInstance(cls) : rtiAmb_->registerObjectInstance(cls, name.c_str());
}

// Any RTI failure gives an empty string, so callers must read empty as "no name known". takeName
// frees the array the RTI returned.
DtString DtExerciseConn::rtiObjectName(const DtObjectInstanceHandle& obj) {
  try {
    return takeName(rtiAmb_->getObjectInstanceName(obj));
  } catch (const RTI::Exception&) {
    return DtString();
  }
}

void DtExerciseConn::rtiUpdate(const DtObjectInstanceHandle& obj, const DtAttributeHandleValueMap& values) {
  std::unique_ptr<RTI::AttributeHandleValuePairSet> set(
      toPairSet<RTI::AttributeHandleValuePairSet>(values, RTI::AttributeSetFactory::create));
  // The overload without a logical time is used, so the update is sent in receive order. The set
  // is freed on return or on an exception.
  rtiAmb_->updateAttributeValues(obj, *set, "");
}

void DtExerciseConn::rtiSend(const DtInteractionClassHandle& cls, const DtParameterHandleValueMap& values) {
  std::unique_ptr<RTI::ParameterHandleValuePairSet> set(
      toPairSet<RTI::ParameterHandleValuePairSet>(values, RTI::ParameterSetFactory::create));
  rtiAmb_->sendInteraction(cls, *set, "");
}

void DtExerciseConn::rtiDelete(const DtObjectInstanceHandle& obj) { rtiAmb_->deleteObjectInstance(obj, ""); }

void DtExerciseConn::rtiRequestObjectUpdate(const DtObjectInstanceHandle& obj, const DtAttributeHandleSet& attrs) {
  AttrSet s(attrs);
  rtiAmb_->requestObjectAttributeValueUpdate(obj, *s.set);
}

// In 1.3 the class-wide request has a call name of its own, while the IEEE 1516 flavours overload
// one name on the handle type.
void DtExerciseConn::rtiRequestClassUpdate(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs) {
  AttrSet s(attrs);
  rtiAmb_->requestClassAttributeValueUpdate(cls, *s.set);
}

// The checks in this group go by dynamic type, so classes derived from the named exception match
// too. The pointer form of dynamic_cast yields null on a mismatch and does not throw.
bool DtExerciseConn::rtiIsNameTaken(const DtRtiException& e) const {
  return dynamic_cast<const RTI::FederateAlreadyExecutionMember*>(&e) != nullptr;
}
bool DtExerciseConn::rtiIsExecutionMissing(const DtRtiException& e) const {
  return dynamic_cast<const RTI::FederationExecutionDoesNotExist*>(&e) != nullptr;
}
bool DtExerciseConn::rtiIsExecutionPresent(const DtRtiException& e) const {
  return dynamic_cast<const RTI::FederationExecutionAlreadyExists*>(&e) != nullptr;
}
// Fatal means that the RTI itself has failed or that this federate is not a member of the
// execution, so further calls cannot be expected to work.
bool DtExerciseConn::rtiIsFatal(const DtRtiException& e) const {
  return dynamic_cast<const RTI::RTIinternalError*>(&e) || dynamic_cast<const RTI::FederateNotExecutionMember*>(&e);
}

// This flavour has no lookup from handle to name, so the answer is empty for every handle.
DtString DtExerciseConn::federateNameOf(const DtFederateHandle&) { return DtString(); }

#endif

// ============================================ IEEE 1516-2000, -2010, -2025
#if !defined(DtHLA13)

namespace {
// Two overloads let the calls below pass either string type. Both convert from c_str(), so the
// text ends at the first null character.
std::wstring wide(const DtString& s) { return DtToWString(s.c_str()); }
std::wstring wide(const std::string& s) { return DtToWString(s.c_str()); }
}  // namespace

DtString DtRtiExceptionText(const DtRtiException& e) { return DtToNarrowString(e.what()); }

void DtThrowRtiInternalError(const DtString& text) { throw DtRti::RTIinternalError(wide(text)); }

// Waits up to the given number of seconds for one callback; true means that more are pending.
bool DtExerciseConn::rtiEvokeOne(double wait) { return rtiAmb_->evokeCallback(wait); }
// With a minimum of zero the call can return as soon as the queue is empty, and maxTime bounds it
// when callbacks keep coming.
bool DtExerciseConn::rtiEvokePending(double maxTime) { return rtiAmb_->evokeMultipleCallbacks(0.0, maxTime); }

// Keeps the contract of the 1.3 lookups: any RTI exception becomes false and out is left as it
// was.
bool DtExerciseConn::rtiObjectClassHandle(const std::string& name, DtObjectClassHandle& out) {
  try {
    out = rtiAmb_->getObjectClassHandle(wide(name));
    return true;
  } catch (const DtRti::Exception&) {
    return false;
  }
}

bool DtExerciseConn::rtiAttributeHandle(const DtObjectClassHandle& cls, const std::string& name,
                                        DtAttributeHandle& out) {
  try {
    out = rtiAmb_->getAttributeHandle(cls, wide(name));
    return true;
  } catch (const DtRti::Exception&) {
    return false;
  }
}

bool DtExerciseConn::rtiInteractionClassHandle(const std::string& name, DtInteractionClassHandle& out) {
  try {
    out = rtiAmb_->getInteractionClassHandle(wide(name));
    return true;
  } catch (const DtRti::Exception&) {
    return false;
  }
}

bool DtExerciseConn::rtiParameterHandle(const DtInteractionClassHandle& cls, const std::string& name,
                                        DtParameterHandle& out) {
  try {
    out = rtiAmb_->getParameterHandle(cls, wide(name));
    return true;
  } catch (const DtRti::Exception&) {
    return false;
  }
}

// The binding's set is passed as it is; no wrapper like AttrSet is needed in these flavours.
void DtExerciseConn::rtiPublishObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs) {
  rtiAmb_->publishObjectClassAttributes(cls, attrs);
}

void DtExerciseConn::rtiUnsubscribeObjectClass(const DtObjectClassHandle& cls) { rtiAmb_->unsubscribeObjectClass(cls); }

void DtExerciseConn::rtiPublishInteractionClass(const DtInteractionClassHandle& cls) {
  rtiAmb_->publishInteractionClass(cls);
}

void DtExerciseConn::rtiSubscribeInteractionClass(const DtInteractionClassHandle& cls, bool passive) {
  // The last argument is the active flag, hence the negation.
  rtiAmb_->subscribeInteractionClass(cls, !passive);
}

void DtExerciseConn::rtiUnsubscribeInteractionClass(const DtInteractionClassHandle& cls) {
  rtiAmb_->unsubscribeInteractionClass(cls);
}

// Only starts the reservation. The RTI reports the outcome later through a federate ambassador
// callback, so callbacks must be evoked before the name can be used in rtiRegister. True means
// that the request was made, not that it was granted; a refused request leaves as an exception.
bool DtExerciseConn::rtiReserveName(const DtString& name) {
  rtiAmb_->reserveObjectInstanceName(wide(name));
  return true;
}

// A non-empty name must already have been reserved successfully, or the RTI throws. An empty one
// lets the RTI choose.
DtObjectInstanceHandle DtExerciseConn::rtiRegister(const DtObjectClassHandle& cls, const DtString& name) {
  return name.empty() ? rtiAmb_->registerObjectInstance(cls) : rtiAmb_->registerObjectInstance(cls, wide(name));
}

DtString DtExerciseConn::rtiObjectName(const DtObjectInstanceHandle& obj) {
  try {
    return DtToNarrowString(rtiAmb_->getObjectInstanceName(obj));
  } catch (const DtRti::Exception&) {
    return DtString();
  }
}

void DtExerciseConn::rtiUpdate(const DtObjectInstanceHandle& obj, const DtAttributeHandleValueMap& values) {
  // The empty VariableLengthData is the user tag, which the call requires even when there is
  // nothing to say.
  rtiAmb_->updateAttributeValues(obj, values, DtRti::VariableLengthData());
}

void DtExerciseConn::rtiSend(const DtInteractionClassHandle& cls, const DtParameterHandleValueMap& values) {
  rtiAmb_->sendInteraction(cls, values, DtRti::VariableLengthData());
}

void DtExerciseConn::rtiDelete(const DtObjectInstanceHandle& obj) {
  rtiAmb_->deleteObjectInstance(obj, DtRti::VariableLengthData());
}

void DtExerciseConn::rtiRequestObjectUpdate(const DtObjectInstanceHandle& obj, const DtAttributeHandleSet& attrs) {
  rtiAmb_->requestAttributeValueUpdate(obj, attrs, DtRti::VariableLengthData());
}

// The type of the handle selects the overload: a class handle asks for the attributes of all
// instances of the class, an object handle for those of one.
void DtExerciseConn::rtiRequestClassUpdate(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs) {
  rtiAmb_->requestAttributeValueUpdate(cls, attrs, DtRti::VariableLengthData());
}

// This check and the next hold for the three IEEE 1516 flavours. The checks for a taken name and
// for fatal errors differ between them and stand in the sections below.
bool DtExerciseConn::rtiIsExecutionMissing(const DtRtiException& e) const {
  return dynamic_cast<const DtRti::FederationExecutionDoesNotExist*>(&e) != nullptr;
}
bool DtExerciseConn::rtiIsExecutionPresent(const DtRtiException& e) const {
  return dynamic_cast<const DtRti::FederationExecutionAlreadyExists*>(&e) != nullptr;
}

#endif

// =========================================================== IEEE 1516-2000
#if defined(DtHLA1516)

void DtExerciseConn::rtiCreateAmbassador(const DtString&) {
  std::vector<std::wstring> args;
  // The factory returns an owning smart pointer. Without release() it would destroy the ambassador
  // at the end of this statement and leave rtiAmb_ dangling.
  rtiAmb_ = rti1516::RTIambassadorFactory().createRTIambassador(args).release();
}

// Creation takes one FDD file in this standard, so only the first entry counts and the list must
// not be empty.
void DtExerciseConn::rtiCreateExecution(const std::vector<std::string>& files) {
  rtiAmb_->createFederationExecution(wide(execName_), wide(files.front()));
}

void DtExerciseConn::rtiJoin(const DtString& name, const std::vector<std::string>&) {
  // This standard's join has no federate name, only the type; the name
  // stays the toolkit's own (event identifiers carry it).
  (void)name;
  // With no connect step, the join is where the RTI learns of the federate ambassador; fedAmb_ is
  // dereferenced and must be set by now.
  rtiAmb_->joinFederationExecution(wide(federateType_), wide(execName_), *fedAmb_,
                                   rti1516::LogicalTimeFactoryFactory::makeLogicalTimeFactory(L""),
                                   rti1516::LogicalTimeIntervalFactoryFactory::makeLogicalTimeIntervalFactory(L""));
}

// Follows the same order as in 1.3, resign and then destroy, with each failure swallowed on its
// own.
void DtExerciseConn::rtiResignAndDestroy() {
  if (joined_) {
    try {
      rtiAmb_->resignFederationExecution(rti1516::DELETE_OBJECTS);
    } catch (const rti1516::Exception&) {
    }
  }
  joined_ = false;
  try {
    rtiAmb_->destroyFederationExecution(wide(execName_));
  } catch (const rti1516::Exception&) {
  }
}

void DtExerciseConn::rtiSubscribeObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs,
                                             bool passive, const std::wstring&) {
  rtiAmb_->subscribeObjectClassAttributes(cls, attrs, !passive);
}

// The join above sends no federate name, so it cannot fail because of one.
bool DtExerciseConn::rtiIsNameTaken(const DtRtiException&) const { return false; }
bool DtExerciseConn::rtiIsFatal(const DtRtiException& e) const {
  return dynamic_cast<const rti1516::RTIinternalError*>(&e) ||
         dynamic_cast<const rti1516::FederateNotExecutionMember*>(&e);
}

DtString DtExerciseConn::federateNameOf(const DtFederateHandle&) { return DtString(); }

#endif

// ================================================ IEEE 1516-2010 and -2025
#if defined(DtHLA1516E) || defined(DtHLA4)

void DtExerciseConn::rtiCreateAmbassador(const DtString& rtiSettings) {
  // The ambassador stays in this local until connect has succeeded. If connect throws, it is
  // destroyed and rtiAmb_ keeps its former value.
  std::unique_ptr<DtRti::RTIambassador> amb = DtRti::RTIambassadorFactory().createRTIambassador();
#if defined(DtHLA1516E)
  // HLA_EVOKED means that callbacks run only inside the evoke calls, so a federate that stops
  // calling rtiEvokeOne or rtiEvokePending receives nothing. fedAmb_ must exist before this point.
  amb->connect(*fedAmb_, DtRti::HLA_EVOKED, wide(rtiSettings));
#else
  amb->connect(*fedAmb_, DtRti::HLA_EVOKED,
               DtRti::RtiConfiguration::createConfiguration().withAdditionalSettings(wide(rtiSettings)));
#endif
  rtiAmb_ = amb.release();
}

// All modules are passed on in the order given. An empty list is not caught here; judging it is
// left to the RTI.
void DtExerciseConn::rtiCreateExecution(const std::vector<std::string>& files) {
  std::vector<std::wstring> modules;
  for (const std::string& f : files) modules.push_back(wide(f));
  rtiAmb_->createFederationExecution(wide(execName_), modules);
}

// The order is name, type, execution. A name already in use raises the exception that
// rtiIsNameTaken looks for. The federate ambassador is absent because connect has already handed
// it over.
void DtExerciseConn::rtiJoin(const DtString& name, const std::vector<std::string>& moduleFiles) {
  std::vector<std::wstring> modules;
  for (const std::string& f : moduleFiles) modules.push_back(wide(f));
  rtiAmb_->joinFederationExecution(wide(name), wide(federateType_), wide(execName_), modules);
}

// Undoes the setup in reverse: resign, destroy, disconnect. The disconnect must come last, since
// the RTI rejects it while the federate is still joined. Each step has its own try block, so a
// failed destroy, which is normal while others are joined, does not prevent the disconnect.
void DtExerciseConn::rtiResignAndDestroy() {
  if (joined_) {
    try {
      rtiAmb_->resignFederationExecution(DtRti::DELETE_OBJECTS);
    } catch (const DtRti::Exception&) {
    }
  }
  joined_ = false;
  try {
    rtiAmb_->destroyFederationExecution(wide(execName_));
  } catch (const DtRti::Exception&) {
  }
  try {
    rtiAmb_->disconnect();
  } catch (const DtRti::Exception&) {
  }
}

void DtExerciseConn::rtiSubscribeObjectClass(const DtObjectClassHandle& cls, const DtAttributeHandleSet& attrs,
                                             bool passive, const std::wstring& rate) {
  // These standards take an update rate designator, so rate is used here, while the other flavours
  // ignore it.
  rtiAmb_->subscribeObjectClassAttributes(cls, attrs, !passive, rate);
}

bool DtExerciseConn::rtiIsNameTaken(const DtRtiException& e) const {
  return dynamic_cast<const DtRti::FederateNameAlreadyInUse*>(&e) != nullptr;
}
// NotConnected joins the list because these standards separate the connection from the membership,
// and either can be missing.
bool DtExerciseConn::rtiIsFatal(const DtRtiException& e) const {
  return dynamic_cast<const DtRti::RTIinternalError*>(&e) || dynamic_cast<const DtRti::NotConnected*>(&e) ||
         dynamic_cast<const DtRti::FederateNotExecutionMember*>(&e);
}

// Looks in the federateNames_ cache first and asks the RTI only on a miss. An invalid handle or a
// missing ambassador gives an empty name without touching either.
DtString DtExerciseConn::federateNameOf(const DtFederateHandle& h) {
  if (!DtHandleIsValid(h) || !rtiAmb_) return DtString();
  auto it = federateNames_.find(h);
  if (it != federateNames_.end()) return it->second;
  DtString name;
  try {
    name = DtToNarrowString(rtiAmb_->getFederateName(h));
  } catch (const DtRti::Exception&) {
    // A failure is not cached, so the next call for this handle asks the RTI again.
    return DtString();
  }
  // Later calls for the same handle are answered from the map, without another RTI call.
  federateNames_[h] = name;
  return name;
}

#endif
