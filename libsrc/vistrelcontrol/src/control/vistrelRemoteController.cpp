/*
 * Controls a viewer remotely by turning requests into control PDUs, and passes received control
 * PDUs to registered callbacks. Senders build a PDU on the stack, fill in what the caller gave and
 * end in send(), which stamps the target and controller ids and hands the PDU to the connection or
 * the custom sender. In the mode senders a null pointer means "leave this alone" and shows up as
 * ignore bits left set. Incoming PDUs arrive through processVistrelControlCb and are matched by
 * viewer id. The callback list may change while it is being walked.
 */
#include <qv/dump.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetAddr.h>
#include <vector>
#include <vistrelControl/absoluteVcPdu.h>
#include <vistrelControl/compassVcPdu.h>
#include <vistrelControl/groupVcPdu.h>
#include <vistrelControl/mimicTrackVcPdu.h>
#include <vistrelControl/mimicVcPdu.h>
#include <vistrelControl/modelessVcPdu.h>
#include <vistrelControl/moveVcPdu.h>
#include <vistrelControl/offsetMimicVcPdu.h>
#include <vistrelControl/optionsPdu.h>
#include <vistrelControl/orbitVcPdu.h>
#include <vistrelControl/pivotVcPdu.h>
#include <vistrelControl/requestStateVcPdu.h>
#include <vistrelControl/tetherTrackVcPdu.h>
#include <vistrelControl/tetherVcPdu.h>
#include <vistrelControl/trackVcPdu.h>
#include <vistrelControl/vistrelRemoteController.h>

// Records in the order they were added. While callbacks run, a removed
// record leaves a null slot behind, so the walk's indexes stay valid; the
// slots are compacted once the outermost walk is over.
struct DtVistrelRemoteController::CbList {
  // Owns its records: they are deleted on removal or with the list.
  std::vector<CbStruct*> records;
  // A depth and not a flag, because a callback may cause another PDU to be processed on the same
  // controller before it returns.
  int walking = 0;
  // Set when a slot is nulled, so compact() can return at once when there is nothing to close up.
  bool holes = false;

  ~CbList() {
    for (CbStruct* r : records) delete r;
  }
  void compact() {
    // Moving records during a walk would shift later ones below its index, and they would be
    // skipped.
    if (walking > 0 || !holes) return;
    // Closes the gaps in place and keeps the order: A, null, C becomes A, C. kept never runs ahead
    // of the read position, so no unread record is overwritten.
    size_t kept = 0;
    for (CbStruct* r : records)
      if (r) records[kept++] = r;
    records.resize(kept);
    holes = false;
  }
};

// As the viewer id of a callback record, this value matches PDUs for whichever viewer;
// processVistrelControl tests for it explicitly.
const DtEntityIdentifier DtVistrelRemoteController::SEND_TO_ALL(0, 0, 0);

namespace {
// The starting mask of the mode and move senders: every field is ignored until its value is given.
const unsigned long kIgnoreAll = 0xFFFFFFFFul;

// Clears a field's ignore bits when its value is given.
template <class T>
bool given(const T* value, unsigned long& mask, unsigned long bits) {
  // A null value leaves its bits set and returns false, which also keeps the caller from
  // dereferencing the pointer.
  if (!value) return false;
  // Other fields' bits are untouched, so calls can be chained on one mask. If bits were 0x4, a
  // mask of 0xFFFFFFFF would become 0xFFFFFFFB.
  mask &= ~bits;
  return true;
}

// Puts a PDU's own viewer and sender ids (bytes 12-23) back, whatever
// happens while it is sent stamped with ours.
class IdRestorer {
public:
  // Saves the raw bytes, not decoded ids, so the PDU gets back exactly what it held.
  explicit IdRestorer(DtVistrelControlPdu& pdu) : pdu_(pdu) { pdu.readBytes(12, ids_, sizeof ids_); }
  // Running in the destructor covers an exception thrown by the send as well as a normal return.
  ~IdRestorer() { pdu_.writeBytes(12, ids_, sizeof ids_); }

private:
  // Held by reference, so the PDU must outlive the restorer.
  DtVistrelControlPdu& pdu_;
  // Two ids of 6 bytes: viewer at 12-17, sender at 18-23.
  unsigned char ids_[12];
};

// Builds a fresh options PDU, lets fill set the options in it and sends it before returning. That
// is why the callers' lambdas can capture their arguments by reference. Nothing is carried over
// between calls, so two option calls make two separate PDUs.
template <class Fill>
void sendOptions(const DtVistrelRemoteController& controller, Fill fill) {
  DtOptionsPdu pdu;
  fill(pdu);
  controller.send(pdu);
}
}  // namespace

// ---------------------------------------------------------------------------
// Construction

DtVistrelRemoteController::DtVistrelRemoteController(DtCustomRemoteControlSender* sender,
                                                     const DtEntityIdentifier& target)
    : callbacks_(nullptr), conn_(nullptr), customSender_(sender), ownsConn_(false) {
  // Without a connection there is nothing to register with, so received PDUs reach the callbacks
  // only if they are passed in from outside. The sender is borrowed and is not deleted by the
  // destructor.
  init(target);
}

// Borrows the connection. It must outlive the controller, because the destructor still uses it to
// remove the callback.
DtVistrelRemoteController::DtVistrelRemoteController(DtExerciseConn* conn, const DtEntityIdentifier& target)
    : callbacks_(nullptr), conn_(conn), customSender_(nullptr), ownsConn_(false) {
  // init() has to come first: it creates the callback list that processVistrelControl uses as soon
  // as a PDU arrives.
  init(target);
  registerWithConn();
}

DtVistrelRemoteController::DtVistrelRemoteController(int port, int exerciseId, int siteId, int applicationNumber,
                                                     const DtEntityIdentifier& target)
    : callbacks_(nullptr),
      conn_(new DtExerciseConn(port, exerciseId, siteId, applicationNumber, nullptr, false, false, false)),
      customSender_(nullptr),
      ownsConn_(true) {
  // In this and the next two constructors the connection is created here and owned, so the
  // destructor deletes it.
  init(target);
  registerWithConn();
}

DtVistrelRemoteController::DtVistrelRemoteController(int port, const DtInetAddr& destination, int exerciseId,
                                                     int siteId, int applicationNumber,
                                                     const DtEntityIdentifier& target)
    : callbacks_(nullptr),
      conn_(new DtExerciseConn(port, destination, exerciseId, siteId, applicationNumber, nullptr, false, false)),
      customSender_(nullptr),
      ownsConn_(true) {
  init(target);
  registerWithConn();
}

DtVistrelRemoteController::DtVistrelRemoteController(DtInetSocket* socket, int exerciseId, int siteId,
                                                     int applicationNumber, const DtEntityIdentifier& target)
    : callbacks_(nullptr),
      conn_(new DtExerciseConn(socket, exerciseId, siteId, applicationNumber, nullptr)),
      customSender_(nullptr),
      ownsConn_(true) {
  init(target);
  registerWithConn();
}

// The part of construction shared by all constructors. Call it once per object, since it allocates
// a new callback list without freeing an earlier one.
void DtVistrelRemoteController::init(const DtEntityIdentifier& target) {
  // Until setControllerId() is called, sent PDUs carry the null id. With ignoreOwnCommands_ on,
  // received PDUs with a null sender id then count as our own and are dropped.
  controllerId_ = DtEntityIdentifier::nullId;
  targetVistrelId_ = target;
  callbacks_ = new CbList;
  ignoreOwnCommands_ = true;
}

void DtVistrelRemoteController::registerWithConn() {
  // The connection, function and this pointer together identify the registration; the destructor
  // passes the same three to remove it.
  if (conn_) DtVistrelControlPdu::addCallback(conn_, processVistrelControlCb, this);
}

DtVistrelRemoteController::~DtVistrelRemoteController() {
  // Unregistering comes first so that no PDU can reach a half-destroyed controller, and it needs
  // the connection still alive. An owned connection is therefore deleted last.
  if (conn_) DtVistrelControlPdu::removeCallback(conn_, processVistrelControlCb, this);
  delete callbacks_;
  if (ownsConn_) delete conn_;
}

// ---------------------------------------------------------------------------
// Identifiers and callbacks

void DtVistrelRemoteController::setTargetVistrelId(const DtEntityIdentifier& id) { targetVistrelId_ = id; }
const DtEntityIdentifier& DtVistrelRemoteController::targetVistrelId() const { return targetVistrelId_; }
void DtVistrelRemoteController::setControllerId(const DtEntityIdentifier& id) { controllerId_ = id; }
const DtEntityIdentifier& DtVistrelRemoteController::controllerId() const { return controllerId_; }

void DtVistrelRemoteController::addViewModeChangeCallback(ViewModeChangeCallback cb, void* userData,
                                                          const DtEntityIdentifier& viewerId) {
  // Duplicates are not filtered out: the same callback added twice is called twice per matching
  // PDU. A record added from within a callback first takes part in a later walk.
  callbacks_->records.push_back(new CbStruct(viewerId, cb, userData));
}

// Removes every record that matches on callback, user data and viewer id together. It may be
// called from inside a callback, even for the record being run.
void DtVistrelRemoteController::removeViewModeChangeCallback(ViewModeChangeCallback cb, void* userData,
                                                             const DtEntityIdentifier& viewerId) {
  // A reference to the slot, so that it can be set to null in place and not erased.
  for (CbStruct*& r : callbacks_->records) {
    if (r && r->callback == cb && r->userData == userData && r->viewerId == viewerId) {
      delete r;
      r = nullptr;
      callbacks_->holes = true;
    }
  }
  // Closes the gaps right away outside a walk; during one it does nothing, and the end of the
  // outermost walk takes care of them.
  callbacks_->compact();
}

// With false, callbacks also see PDUs that carry this controller's own sender id.
void DtVistrelRemoteController::setIgnoreCommandsSentFromUs(bool ignore) { ignoreOwnCommands_ = ignore; }

// ---------------------------------------------------------------------------
// Sending and receiving

void DtVistrelRemoteController::send(const DtVistrelControlPdu& pdu) const {
  // The PDU is only borrowed for the send: its ids go back before we return.
  DtVistrelControlPdu& stamped = const_cast<DtVistrelControlPdu&>(pdu);
  // Must be built before the two setters below, since it saves whatever ids the PDU holds at that
  // moment.
  IdRestorer restore(stamped);
  stamped.setViewerId(targetVistrelId());
  stamped.setSenderId(controllerId());
  // The two routes are tested separately, and the constructors set at most one of them. If both
  // are null, nothing goes out.
  if (conn_) conn_->send(stamped);
  // Passes on the raw packet while the stamped ids are still in it; the restorer runs only after
  // this.
  if (customSender_) customSender_->send(stamped.packet(), stamped.length());
}

// Calls the callbacks whose viewer id matches the PDU's, in the order they were added. A callback
// may add or remove records, but it must not delete the controller, because the walk goes on using
// its list.
void DtVistrelRemoteController::processVistrelControl(DtVistrelControlPdu* pdu) const {
  if (!pdu) return;
  if (ignoreOwnCommands_ && pdu->senderId() == controllerId()) return;
  // Copied by value, because viewerId() returns a reference to a scratch member that senderId()
  // also overwrites, and a callback may call either.
  const DtEntityIdentifier viewer = pdu->viewerId();

  CbList& list = *callbacks_;
  // Ties the depth count to scope, so it is lowered and the list compacted even if a callback
  // throws.
  struct Walk {
    CbList& l;
    explicit Walk(CbList& list) : l(list) { ++l.walking; }
    ~Walk() {
      --l.walking;
      l.compact();
    }
  } walk(list);
  // Records added by a callback wait for the next PDU.
  const size_t n = list.records.size();
  // Walks by index, because a callback that adds a record may make the vector reallocate, which
  // would invalidate iterators.
  for (size_t i = 0; i < n; ++i) {
    // Read afresh on each pass: an earlier callback may have removed this record and left null
    // behind.
    const CbStruct* r = list.records[i];
    if (!r || !(r->viewerId == SEND_TO_ALL || r->viewerId == viewer)) continue;
    // Copied out before the call, since the callback may remove and so delete this very record.
    ViewModeChangeCallback cb = r->callback;
    void* userData = r->userData;
    if (cb) cb(*pdu, userData);
  }
}

// The connection knows only a plain function and a pointer; this turns the pointer given in
// registerWithConn() back into the controller.
void DtVistrelRemoteController::processVistrelControlCb(DtVistrelControlPdu* pdu, void* userData) {
  if (userData) static_cast<DtVistrelRemoteController*>(userData)->processVistrelControl(pdu);
}

// ---------------------------------------------------------------------------
// Requests, modeless operations and moves

void DtVistrelRemoteController::requestCurrentViewMode(const DtEntityIdentifier&) const {
  DtRequestStateVCPdu pdu;
  // The request is addressed by send(), which stamps the controller's target id.
  send(pdu);
}

void DtVistrelRemoteController::setPrimary(const DtEntityIdentifier& primary) const {
  DtModelessVCPdu pdu;
  pdu.setPrimary(primary);
  // The modeless senders clear one bit per part they set: 0x100000 for the primary, 0x200000 for
  // the secondary, 0x400000 for the group. 0x600000 leaves the last two ignored.
  pdu.setIgnoreFlags(0x600000);
  send(pdu);
}

void DtVistrelRemoteController::setSecondary(const DtEntityIdentifier& secondary) const {
  DtModelessVCPdu pdu;
  pdu.setSecondary(secondary);
  // The secondary's bit 0x200000 is clear, while primary and group stay ignored: 0x100000 +
  // 0x400000.
  pdu.setIgnoreFlags(0x500000);
  send(pdu);
}

void DtVistrelRemoteController::setPrimarySecondary(const DtEntityIdentifier& primary,
                                                    const DtEntityIdentifier& secondary) const {
  DtModelessVCPdu pdu;
  pdu.setPrimary(primary);
  pdu.setSecondary(secondary);
  // Both entity bits are clear, so one PDU changes the pair together and only the group is
  // ignored.
  pdu.setIgnoreFlags(0x400000);
  send(pdu);
}

void DtVistrelRemoteController::setGroup(const DtGlobalObjectDesignatorList& list) const {
  DtModelessVCPdu pdu;
  const int n = list.count();
  // A remove count of -1 goes with replacing the whole group, unlike the 0 in addToGroup(). An
  // empty list is still sent, with -1 to remove and 0 to add.
  pdu.setNumEntitiesToRemove(-1);
  pdu.setNumEntitiesToAdd(n);
  for (int i = 0; i < n; ++i) pdu.setEntityToAdd(i, list.entityId(i));
  // Primary and secondary are ignored (0x100000 + 0x200000); the group bit is clear.
  pdu.setIgnoreFlags(0x300000);
  send(pdu);
}

void DtVistrelRemoteController::addToGroup(const DtGlobalObjectDesignatorList& list) const {
  DtModelessVCPdu pdu;
  const int n = list.count();
  // With 0 to remove, the present members stay and the list is added to them.
  pdu.setNumEntitiesToRemove(0);
  pdu.setNumEntitiesToAdd(n);
  for (int i = 0; i < n; ++i) pdu.setEntityToAdd(i, list.entityId(i));
  pdu.setIgnoreFlags(0x300000);
  send(pdu);
}

void DtVistrelRemoteController::removeFromGroup(const DtGlobalObjectDesignatorList& list) const {
  DtModelessVCPdu pdu;
  const int n = list.count();
  // Here the list fills the remove entries and the add count is 0, the mirror image of
  // addToGroup().
  pdu.setNumEntitiesToRemove(n);
  pdu.setNumEntitiesToAdd(0);
  for (int i = 0; i < n; ++i) pdu.setEntityToRemove(i, list.entityId(i));
  pdu.setIgnoreFlags(0x300000);
  send(pdu);
}

void DtVistrelRemoteController::reset() const {
  DtMoveVCPdu pdu;
  pdu.setReset(true);
  // No field is marked as given, so the reset flag is the only request in the PDU.
  pdu.setIgnoreFlags(kIgnoreAll);
  send(pdu);
}

void DtVistrelRemoteController::moveEyepoint(Direction direction) const {
  DtMoveVCPdu pdu;
  // The cast keeps the number, so both Direction enums must give the same value to the same
  // direction.
  pdu.setMove(static_cast<DtMoveVCPdu::Direction>(direction));
  // Clears just the move bits; turn, position and orientation stay ignored.
  pdu.setIgnoreFlags(kIgnoreAll & ~static_cast<unsigned long>(DtVcIgnoreMove));
  send(pdu);
}

void DtVistrelRemoteController::turnEyepoint(Direction direction) const {
  DtMoveVCPdu pdu;
  pdu.setTurn(static_cast<DtMoveVCPdu::Direction>(direction));
  // The counterpart of moveEyepoint(): the same PDU class, but with the turn bits cleared.
  pdu.setIgnoreFlags(kIgnoreAll & ~static_cast<unsigned long>(DtVcIgnoreTurn));
  send(pdu);
}

void DtVistrelRemoteController::setStepsize(float stepsize) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setStepsize(stepsize); });
}
void DtVistrelRemoteController::setTurnrate(float turnrate) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setTurnrate(turnrate); });
}
void DtVistrelRemoteController::increaseStepsize() const {
  // Sends a request to increase and no value, so the caller need not know the viewer's present
  // step size.
  sendOptions(*this, [](DtOptionsPdu& p) { p.setIncrementStepsize(true); });
}
void DtVistrelRemoteController::increaseTurnrate() const {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setIncrementTurnrate(true); });
}
void DtVistrelRemoteController::decreaseStepsize() const {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setDecrementStepsize(true); });
}
void DtVistrelRemoteController::decreaseTurnrate() const {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setDecrementTurnrate(true); });
}

// ---------------------------------------------------------------------------
// Modes

void DtVistrelRemoteController::set(const DtVector64* position, const DtTaitBryan* orientation) const {
  // With nothing given, no PDU goes out. setMode() relies on this when it is called with a mode
  // alone.
  if (!position && !orientation) return;
  DtMoveVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(position, mask, DtVcIgnoreLocation)) pdu.setPosition(*position);
  if (given(orientation, mask, DtVcIgnoreOrientation)) pdu.setOrientation(*orientation);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

// Works in two PDUs: first one that names the mode with every field ignored, then, if a position
// or orientation is given, a move PDU from set(). The mode goes first so that the move applies to
// the new mode.
void DtVistrelRemoteController::setMode(DtViewerCommand mode, const DtVector64* position,
                                        const DtTaitBryan* orientation) const {
  switch (static_cast<int>(mode)) {
    case DtViewerAbsolute: setAbsoluteMode(nullptr, nullptr); break;
    case DtViewerTether: setTetherMode(nullptr, nullptr, nullptr); break;
    case DtViewerCompass: setCompassMode(nullptr, nullptr, nullptr, nullptr); break;
    case DtViewerMimic: setMimicMode(nullptr, nullptr); break;
    case DtViewerOrbit: setOrbitMode(nullptr, nullptr, nullptr, nullptr, nullptr); break;
    case DtViewerTrack: setTrackMode(nullptr, nullptr); break;
    case DtViewerTetherTrack: setTetherTrackMode(nullptr, nullptr, nullptr); break;
    case DtViewerMimicTrack: setMimicTrackMode(nullptr, nullptr, nullptr); break;
    // Goes through the plain group form, so the wide form is reached only through
    // setWideGroupMode().
    case DtViewerGroup: setGroupMode(nullptr, nullptr, nullptr, nullptr); break;
    case DtViewerPivot: setPivotMode(nullptr, nullptr, nullptr, nullptr); break;
    // A mode without a case is reported and no mode PDU is sent, but control still goes on to
    // set(), so a given position or orientation is sent all the same.
    default: DtDumpEnum("Cannot change mode to ", DtEnumString(mode), static_cast<int>(mode)); break;
  }
  set(position, orientation);
}

// Shows the pattern of the mode senders: the mask starts full and each given value clears its own
// bits. With a location and no orientation, only the location bits are cleared. With neither, the
// PDU is still sent and asks just for the mode.
void DtVistrelRemoteController::setAbsoluteMode(const DtVector64* location, const DtTaitBryan* orientation) const {
  DtAbsoluteVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(location, mask, DtVcIgnoreLocation)) pdu.setWorldLocation(*location);
  if (given(orientation, mask, DtVcIgnoreOrientation)) pdu.setOrientation(*orientation);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setCompassMode(const DtEntityIdentifier* attach, const float* radius,
                                               const float* bodyHeading, const float* pitch) const {
  DtCompassVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  if (given(radius, mask, DtVcIgnoreRadius)) pdu.setRadius(*radius);
  // Compass and pivot send a body heading under its own bits; orbit uses the plain heading bits.
  if (given(bodyHeading, mask, DtVcIgnoreBodyHeading)) pdu.setBodyHeading(*bodyHeading);
  if (given(pitch, mask, DtVcIgnorePitch)) pdu.setPitch(*pitch);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setMimicMode(const DtEntityIdentifier* attach, const DtVector64* offset) const {
  DtMimicVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  if (given(offset, mask, DtVcIgnoreOffset)) pdu.setOffset(*offset);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setTurretMode(const DtEntityIdentifier* attach, const DtVector64* offset) const {
  // The turret view is sent as the offset-mimic PDU, command 4, with the same two inputs as
  // setMimicMode().
  DtOffsetMimicVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  if (given(offset, mask, DtVcIgnoreOffset)) pdu.setOffset(*offset);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setOrbitMode(const DtEntityIdentifier* attach, const float* radius,
                                             const float* heading, const float* pitch,
                                             const float* azimuthRate) const {
  DtOrbitVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  if (given(radius, mask, DtVcIgnoreRadius)) pdu.setRadius(*radius);
  if (given(heading, mask, DtVcIgnoreHeading)) pdu.setHeading(*heading);
  if (given(pitch, mask, DtVcIgnorePitch)) pdu.setPitch(*pitch);
  // Among the mode senders here, orbit alone has a rate; left null, its bits stay set like those
  // of other fields.
  if (given(azimuthRate, mask, DtVcIgnoreAzimuthRate)) pdu.setAzimuthRate(*azimuthRate);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setPivotMode(const DtVector64* pivotPoint, const float* radius,
                                             const float* bodyHeading, const float* pitch) const {
  DtPivotVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  // The pivot point travels under the location bits, as the world location does in absolute mode.
  if (given(pivotPoint, mask, DtVcIgnoreLocation)) pdu.setPivotPoint(*pivotPoint);
  if (given(radius, mask, DtVcIgnoreRadius)) pdu.setRadius(*radius);
  if (given(bodyHeading, mask, DtVcIgnoreBodyHeading)) pdu.setBodyHeading(*bodyHeading);
  if (given(pitch, mask, DtVcIgnorePitch)) pdu.setPitch(*pitch);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setTetherMode(const DtEntityIdentifier* attach, const DtVector64* topoUpOffset,
                                              const DtTaitBryan* orientation) const {
  DtTetherVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  // Tether has separate bits for its offset; DtVcIgnoreOffset is used by mimic, turret and
  // tether-track.
  if (given(topoUpOffset, mask, DtVcIgnoreTopoUpOffset)) pdu.setTopoUpOffset(*topoUpOffset);
  if (given(orientation, mask, DtVcIgnoreOrientation)) pdu.setOrientation(*orientation);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setTrackMode(const DtEntityIdentifier* track, const DtVector64* location) const {
  DtTrackVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  // The tracked entity is this PDU's first entity.
  if (given(track, mask, DtVcIgnoreFirstEntity)) pdu.setTrackId(*track);
  if (given(location, mask, DtVcIgnoreLocation)) pdu.setWorldLocation(*location);
  // The mask is stored once, after both given() calls have had the chance to clear their bits.
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setMimicTrackMode(const DtEntityIdentifier* attach, const DtEntityIdentifier* track,
                                                  const DtVector64* offset) const {
  DtMimicTrackVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  if (given(track, mask, DtVcIgnoreTrackEntity)) pdu.setTrackId(*track);
  // The viewer reads the mimic-track offset under the location bits.
  if (given(offset, mask, DtVcIgnoreLocation)) pdu.setOffset(*offset);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setTetherTrackMode(const DtEntityIdentifier* attach,
                                                   const DtEntityIdentifier* track,
                                                   const DtVector64* offset) const {
  DtTetherTrackVCPdu pdu;
  unsigned long mask = kIgnoreAll;
  if (given(attach, mask, DtVcIgnoreAttachEntity)) pdu.setAttachId(*attach);
  if (given(track, mask, DtVcIgnoreTrackEntity)) pdu.setTrackId(*track);
  // Uses the offset bits, whereas mimic-track sends its offset under the location bits. The two
  // senders look alike but can't share this line.
  if (given(offset, mask, DtVcIgnoreOffset)) pdu.setOffset(*offset);
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

void DtVistrelRemoteController::setGroupMode(const DtGlobalObjectDesignatorList* list, const float* radialOffset,
                                             const float* headingOffset, const float* pitchOffset) const {
  // The last argument is the group command: 0 here, 1 for the wide form. Everything else is the
  // same in both.
  sendGroupPdu(list, radialOffset, headingOffset, pitchOffset, 0);
}

void DtVistrelRemoteController::setWideGroupMode(const DtGlobalObjectDesignatorList* list,
                                                 const float* radialOffset, const float* headingOffset,
                                                 const float* pitchOffset) const {
  sendGroupPdu(list, radialOffset, headingOffset, pitchOffset, 1);
}

void DtVistrelRemoteController::sendGroupPdu(const DtGlobalObjectDesignatorList* list, const float* radialOffset,
                                             const float* headingOffset, const float* pitchOffset,
                                             int groupCmd) const {
  DtGroupVCPdu pdu;
  // Sent whether or not other values are given; it has no ignore bits of its own.
  pdu.setGroupCmd(groupCmd);
  unsigned long mask = kIgnoreAll;
  if (given(radialOffset, mask, DtVcIgnoreRadialOffset)) pdu.setRadialOffset(*radialOffset);
  if (given(headingOffset, mask, DtVcIgnoreHeadingOffset)) pdu.setHeadingOffset(*headingOffset);
  if (given(pitchOffset, mask, DtVcIgnorePitchOffset)) pdu.setPitchOffset(*pitchOffset);
  // A null list and an empty one differ: null leaves the PDU's counts as constructed, while an
  // empty list sends 0 to add and -1 to remove, which asks for an empty group.
  if (list) {
    // The list replaces the viewer's group; it clears no mask bit.
    const int n = list->count();
    pdu.setNumEntitiesToAdd(n);
    pdu.setNumEntitiesToRemove(-1);
    for (int i = 0; i < n; ++i) pdu.setEntityToAdd(i, list->entityId(i));
  }
  pdu.setIgnoreFlags(mask);
  send(pdu);
}

// ---------------------------------------------------------------------------
// Option senders

void DtVistrelRemoteController::setOverlayEnabled(bool on) const {
  // The overlay option is an enum and not a flag, so the bool is mapped to its on and off values.
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setOverlayOption(on ? DtOverlayOn : DtOverlayOff); });
}
void DtVistrelRemoteController::setSmoothing(DtSmoothingOption smoothing) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setSmoothing(smoothing); });
}
void DtVistrelRemoteController::setSmoothingPeriod(double seconds) const {
  // Sends the period alone; the kind of smoothing is chosen separately by setSmoothing().
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setSmoothingPeriod(seconds); });
}
void DtVistrelRemoteController::setSoundEnabled(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setSound(on); });
}
void DtVistrelRemoteController::setEntityLabelsEnabled(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setEntityLabels(on); });
}
void DtVistrelRemoteController::setTrailingEffectsEnabled(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setTrailingEffects(on); });
}
void DtVistrelRemoteController::setTrajectoryHistoriesEnabled(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setTrajectoryHistory(on); });
}
void DtVistrelRemoteController::setAggregateLevel(int level) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setAggregateLevel(level); });
}
void DtVistrelRemoteController::setAggregateHighestOnly(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setAggregateHighestOnly(on); });
}
void DtVistrelRemoteController::setGroundClampingEnabled(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setGroundClamping(on); });
}
void DtVistrelRemoteController::setGroundClampRange(double range) const {
  // Sets the range without switching clamping on or off; that takes a setGroundClampingEnabled()
  // call.
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setClampRange(range); });
}
void DtVistrelRemoteController::setTimeOfDay(double time) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setTimeOfDay(time); });
}
void DtVistrelRemoteController::setNearClippingPlane(double distance) const {
  // Near and far planes go out in separate PDUs and are not compared with each other here, so the
  // caller must keep near below far.
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setNearClip(distance); });
}
void DtVistrelRemoteController::setFarClippingPlane(double distance) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setFarClip(distance); });
}
void DtVistrelRemoteController::setVerticalFieldOfView(double fov) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setFov(fov); });
}
void DtVistrelRemoteController::setFogEnabled(bool on) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setFog(on); });
}
void DtVistrelRemoteController::setDatabaseToLoad(const DtString& database) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setDatabaseToLoad(database); });
}
void DtVistrelRemoteController::setDate(const DtString& date) const {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setDate(date); });
}
void DtVistrelRemoteController::exit() {
  // Asks the target viewer to exit; the controller and its connection stay usable.
  sendOptions(*this, [](DtOptionsPdu& p) { p.setExit(true); });
}
void DtVistrelRemoteController::setClouds(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setClouds(on); });
}
void DtVistrelRemoteController::setSkyDome(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setSkyDome(on); });
}
void DtVistrelRemoteController::setMirrorMessageEveryFrame(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setMirrorMessageEveryFrame(on); });
}
void DtVistrelRemoteController::setMirroring(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setMirroring(on); });
}
void DtVistrelRemoteController::setBroadcasting(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setBroadcasting(on); });
}
void DtVistrelRemoteController::setClusteringLabels(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setClusteringLabels(on); });
}
void DtVistrelRemoteController::setTacticalGraphicsLabels(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setTacticalGraphicsLabels(on); });
}
void DtVistrelRemoteController::setShowAggregates(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setShowAggregates(on); });
}
void DtVistrelRemoteController::setShowEmitters(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setShowEmitters(on); });
}
void DtVistrelRemoteController::setXr(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setXr(on); });
}
void DtVistrelRemoteController::setHatLabels(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setHatLabels(on); });
}
void DtVistrelRemoteController::setCurrentModelSet(const DtString& name) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setCurrentModelSet(name); });
}
void DtVistrelRemoteController::setNextModelSet() {
  // Sends a request to step on and no name, so the caller needs no knowledge of the current set.
  // setCurrentModelSet() is the way to pick one by name.
  sendOptions(*this, [](DtOptionsPdu& p) { p.setShowNextModelSet(true); });
}
void DtVistrelRemoteController::setPrevModelSet() {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setShowPrevModelSet(true); });
}
void DtVistrelRemoteController::setCurrentTextureSet(const DtString& name) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setCurrentTextureSet(name); });
}
void DtVistrelRemoteController::setNextTextureSet() {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setShowNextTextureSet(true); });
}
void DtVistrelRemoteController::setPrevTextureSet() {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setShowPrevTextureSet(true); });
}
void DtVistrelRemoteController::setTerrainScale(double scale) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setTerrainScale(scale); });
}
void DtVistrelRemoteController::setObjectScale(double scale) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setObjectScale(scale); });
}
void DtVistrelRemoteController::startVideoRecording() {
  // Names no file: the filename field stays as the options PDU's constructor left it.
  sendOptions(*this, [](DtOptionsPdu& p) { p.setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCaptureRecord); });
}
void DtVistrelRemoteController::startVideoRecording(const DtString& filename) {
  // Command and filename share one PDU, so the viewer can't receive the start without the name
  // that belongs to it.
  sendOptions(*this, [&](DtOptionsPdu& p) {
    p.setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCaptureRecord);
    p.setVideoCaptureFilename(filename);
  });
}
void DtVistrelRemoteController::stopVideoRecording() {
  // Record, stop, pause and unpause are values of one command field, so a PDU carries one of them
  // at a time.
  sendOptions(*this, [](DtOptionsPdu& p) { p.setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCaptureStop); });
}
void DtVistrelRemoteController::pauseVideoRecording() {
  sendOptions(*this, [](DtOptionsPdu& p) { p.setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCapturePause); });
}
void DtVistrelRemoteController::unpauseVideoRecording() {
  sendOptions(*this,
              [](DtOptionsPdu& p) { p.setVideoCaptureCommand(DtOptionsPdu::DtVistrelVideoCaptureUnpause); });
}
void DtVistrelRemoteController::setVideoCaptureRecordInsets(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setVideoCaptureRecordInsets(on); });
}
void DtVistrelRemoteController::setVideoCaptureFramesPerSecond(int fps) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setVideoCaptureFramesPerSecond(fps); });
}
void DtVistrelRemoteController::setVideoCaptureFilenameBase(const DtString& base) {
  // Sent on its own, without starting a recording; the directory below is likewise a separate PDU.
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setVideoCaptureFilenameBase(base); });
}
void DtVistrelRemoteController::setVideoCaptureDirectory(const DtString& directory) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setVideoCaptureDirectory(directory); });
}
void DtVistrelRemoteController::setConstrainWithFloor(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setConstrainWithFloor(on); });
}
void DtVistrelRemoteController::setFloor(double floor) {
  // Sets the floor height only; whether the view is held to it is switched by
  // setConstrainWithFloor().
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setFloor(floor); });
}
void DtVistrelRemoteController::setConstrainViewToAll(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setConstrainToAll(on); });
}
void DtVistrelRemoteController::setBlockedDistance(double distance) {
  // A distance of its own for blocking; setUseNearClipForBlockedDistance() is the separate switch
  // for using the near clip instead.
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setBlockedDistance(distance); });
}
void DtVistrelRemoteController::setUseNearClipForBlockedDistance(bool on) {
  sendOptions(*this, [&](DtOptionsPdu& p) { p.setUseNearClipForBlockedDistance(on); });
}
void DtVistrelRemoteController::loadFeatures(const DtString& filename) {
  // The file and the load command travel together. The order of the two setters does not matter,
  // since the PDU is sent only after this function returns.
  sendOptions(*this, [&](DtOptionsPdu& p) {
    p.setFeatureFilename(filename);
    p.setFeatureCommand(DtOptionsPdu::DtVistrelFeatureLoad);
  });
}
void DtVistrelRemoteController::clearFeatures() {
  // Uses the same command field as loadFeatures(), but sets no filename, so the request names no
  // single file.
  sendOptions(*this, [](DtOptionsPdu& p) { p.setFeatureCommand(DtOptionsPdu::DtVistrelFeatureClear); });
}
