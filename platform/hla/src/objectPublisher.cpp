/*
 * Registers an object with the HLA and decides, on each tick, which of its attributes have to be
 * sent. Control goes from setHlaObject, which publishes the class and requests registration, to
 * send, which gathers requested, aged and changed attributes, encodes them and passes them to the
 * connection. The repository rep_ holds the current state and approx_ what the others have been
 * told. lastSent_ keeps bytes and time per attribute. Registration may finish later, in which case
 * send waits for it.
 */
#include <atomic>
#include <qv/notify.h>
#include <qvhla/ddmRegion.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/hlaStateEncoder.h>
#include <qvhla/objectPublisher.h>

namespace {
double defaultTimeThreshold = 5.0;

std::string bytesOf(const DtHlaValue& v) {
  const int n = DtValueLength(v);
  return n > 0 ? std::string(DtValueBytes(v), static_cast<size_t>(n)) : std::string();
}
std::atomic<int> parallelSections{0};
}  // namespace

// Each publisher copies this value when it is constructed, so a change reaches only those made
// afterwards.
void DtObjectPublisher::setDfltTimeThreshold(double seconds) { defaultTimeThreshold = seconds; }
double DtObjectPublisher::dfltTimeThreshold() { return defaultTimeThreshold; }

DtObjectPublisher::DtObjectPublisher(DtExerciseConn* conn, DtStateRepository* rep, DtStateRepository* approxRemote,
                                     bool ownsRepositories, const DtRegionSet* regions)
    : conn_(conn), rep_(rep), approx_(approxRemote), owns_(ownsRepositories), timeThreshold_(defaultTimeThreshold) {
  if (regions) regions_ = *regions;
}

DtObjectPublisher::~DtObjectPublisher() {
  // A pending registration is cancelled first, so that the connection keeps no request pointing to
  // a publisher that is gone.
  if (conn_ && pending_) conn_->cancelRegistration(this);
  if (conn_ && obj_) conn_->deleteObject(obj_);
  obj_ = nullptr;
  delete encoder_;
  delete decoder_;
  if (owns_) {
    delete rep_;
    delete approx_;
  }
}

void DtObjectPublisher::connectionGone() {
  conn_ = nullptr;
  obj_ = nullptr;
  pending_ = false;
}

void DtObjectPublisher::objectRegistered(DtHlaObject* obj) {
  pending_ = false;
  obj_ = obj;
  sent_ = false;
}

void DtObjectPublisher::objectNameRefused(const DtString&) { pending_ = false; }

// Takes over both coders even when it returns false, and deletes the previous ones unless the same
// pointers are passed again. True means registered or still pending, so it does not promise that
// an object exists yet.
bool DtObjectPublisher::setHlaObject(const DtString& className, DtHlaStateEncoder* encoder,
                                     DtHlaStateDecoder* decoder, const DtString& objectName,
                                     const DtRegionSet* regions) {
  if (encoder != encoder_) delete encoder_;
  if (decoder != decoder_) delete decoder_;
  encoder_ = encoder;
  decoder_ = decoder;
  if (regions) regions_ = *regions;
  if (!conn_ || !conn_->isJoined() || !conn_->fomDescription()) return false;
  DtObjClassDesc* desc = conn_->fomDescription()->objClassByName(className);
  if (!desc) {
    DtWarn << "Quorvid: the FOM has no object class " << className << std::endl;
    return false;
  }
  if (pending_) {
    conn_->cancelRegistration(this);
    pending_ = false;
  }
  if (obj_) {
    conn_->deleteObject(obj_);
    obj_ = nullptr;
  }
  // A new object has told the others nothing, so times and bytes of the previous one must not hold
  // back its first values.
  lastSent_.clear();
  DtAttributeHandleSet attrs = encoder_ ? encoder_->encodedAttributes() : DtAttributeHandleSet();
  if (!conn_->publishObjectClass(desc, attrs)) return false;
  sent_ = false;
  DtHlaObject* obj = nullptr;
  // A result of 1 means the answer comes later, through objectRegistered or objectNameRefused.
  // Otherwise obj already has the outcome and is null on failure.
  int result = conn_->requestRegistration(desc, objectName, this, &regions_, &attrs, &obj);
  if (result == 1) {
    pending_ = true;
    pendingName_ = objectName;
    return true;
  }
  obj_ = obj;
  return obj_ != nullptr;
}

DtHlaObject* DtObjectPublisher::hlaObject() const {
  if (pending_ && conn_) conn_->awaitRegistration(this);
  return obj_;
}

// Unlike hlaObject() this does not wait: during a pending registration it answers with the
// requested name, which may be empty.
const DtString& DtObjectPublisher::globalId() const {
  static const DtString none;
  return obj_ ? obj_->name() : pending_ ? pendingName_ : none;
}

const DtRegionSet& DtObjectPublisher::publishingRegions() const {
  for (const auto& r : regions_)
    if (r && !r->isKnownToRti()) r->notifyRtiOfUpdate();
  return regions_;
}

double DtObjectPublisher::now() const { return conn_ ? conn_->clock()->simTime() : 0.0; }

void DtObjectPublisher::tick() { parallelTick(); }

bool DtObjectPublisher::parallelTick() { return send(false); }

void DtObjectPublisher::forceUpdate() { send(true); }

// Only notes the request, under the lock, and the next send that gets far enough picks it up.
void DtObjectPublisher::requestUpdate(const DtAttributeHandleSet* attrs) {
  std::lock_guard<std::mutex> lock(requestMutex_);
  if (attrs)
    requested_.insert(attrs->begin(), attrs->end());
  else
    fullRequested_ = true;
}

void DtObjectPublisher::dueAttributes(double, DtAttributeHandleSet& changed, DtAttributeHandleSet&) {
  if (approx_) encoder_->changedAttributes(rep_, approx_, changed);
}

void DtObjectPublisher::noteSent(double, const DtAttrHandleValuePairSet& pairs) {
  if (decoder_ && approx_) decoder_->decode(approx_, pairs);
}

bool DtObjectPublisher::send(bool force) {
  if (pending_ && conn_) conn_->awaitRegistration(this);
  if (!conn_ || !obj_ || !encoder_ || !rep_) return false;
  // Returning here, before the requests are taken, leaves them waiting until updates are wanted.
  if (!obj_->updatesOn() && !conn_->advisoriesIgnored() && !force) return false;
  const double t = now();
  bool full = force || !sent_;
  DtAttributeHandleSet attrs;
  {
    std::lock_guard<std::mutex> lock(requestMutex_);
    full = full || fullRequested_;
    fullRequested_ = false;
    attrs.swap(requested_);
  }
  const DtAttributeHandleSet all = encoder_->encodedAttributes();
  const bool beats = timeThreshold_ > 0.0;
  // Seconds since an attribute last went; negative when the clock was set
  // back, and never sent counts as long ago.
  auto age = [&](const DtAttributeHandle& h) {
    // With a threshold of 5 and a last sending at time 10, the age at 13 is 3 and at 15 it is 5,
    // which is due. An attribute never sent gets the threshold itself and is due at once.
    auto it = lastSent_.find(h);
    return it == lastSent_.end() ? timeThreshold_ : t - it->second.time;
  };
  DtAttributeHandleSet changed;
  if (full) {
    attrs = all;
  } else {
    DtAttributeHandleSet drifted;
    dueAttributes(t, changed, drifted);
    if (beats)
      for (const DtAttributeHandle& h : all) {
        const double a = age(h);
        if (a >= timeThreshold_ || a < 0.0) drifted.insert(h);
      }
    // Requested and aged attributes leave the changed set, because the comparison of bytes below
    // applies only to what remains in it. They have to go out even when their value is the same.
    for (const DtAttributeHandle& h : attrs) changed.erase(h);
    for (const DtAttributeHandle& h : drifted) changed.erase(h);
    attrs.insert(drifted.begin(), drifted.end());
    attrs.insert(changed.begin(), changed.end());
  }
  if (attrs.empty()) return false;
  DtAttrHandleValuePairSet pairs;
  encoder_->encode(rep_, pairs, &attrs);
  // What the others hold is what they were sent: the same bytes again tell
  // them nothing.
  for (const DtAttributeHandle& h : changed) {
    const DtHlaValue* v = pairs.find(h);
    auto last = lastSent_.find(h);
    if (v && last != lastSent_.end() && last->second.bytes == bytesOf(*v)) pairs.remove(h);
  }
  if (pairs.empty()) return false;
  if (!full && beats) {
    DtAttributeHandleSet riders;
    // Since an update goes out anyway, attributes past half their time ride along and need no
    // update of their own soon after. With a threshold of 5 that starts at an age of 2.5.
    for (const DtAttributeHandle& h : all)
      if (!pairs.find(h) && age(h) >= timeThreshold_ / 2.0) riders.insert(h);
    if (!riders.empty()) encoder_->encode(rep_, pairs, &riders);
  }
  if (!conn_->updateObject(obj_, pairs)) return false;
  // Recorded only after the connection accepted the update, so after a failure lastSent_ and the
  // approximation still describe what was sent before.
  for (const auto& p : pairs) lastSent_[p.first] = Sent{bytesOf(p.second), t};
  noteSent(t, pairs);
  sent_ = true;
  lastSend_ = t;
  return true;
}

void DtEnterParallelExecutionSection() {
  // Registrations still open are awaited before the first section begins. The counter lets
  // sections nest: after two entries and one leave, the count is 1 and the section is still in
  // force.
  if (parallelSections.load() == 0) DtExerciseConn::awaitAllRegistrations();
  ++parallelSections;
}
void DtLeaveParallelExecutionSection() { --parallelSections; }
bool DtInParallelExecutionSection() { return parallelSections.load() > 0; }
