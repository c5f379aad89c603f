#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <qvdis/exerciseConn.h>
#include <sys/socket.h>

namespace {
const int kReceiveBufferSize = 65504;
const int kHeaderSize = static_cast<int>(sizeof(DtNetPduHeader));

DtInetUdpSocket* openSocket(const DtInetAddr& destination, int port) {
  if (!destination.isOk() || port <= 0 || port > 65535) return nullptr;
  return new DtInetUdpSocket(DtInetEndpoint(destination, static_cast<unsigned short>(port)));
}
}  // namespace

DtExerciseConn::DtExerciseConn(int port, int exerciseId, int siteId, int applicationNumber,
                               InitializationStatus* status, bool useIpv6, bool /*asynchIO*/,
                               bool receiveOwnPdus) {
  std::unique_ptr<DtInetAddr> broadcast(DtInetUtils::getPrimaryBroadcastAddress(useIpv6));
  bool argsOk = broadcast && port > 0 && port <= 65535;
  init0(argsOk ? openSocket(*broadcast, port) : nullptr, true, exerciseId, siteId,
        applicationNumber, receiveOwnPdus, argsOk ? DtINIT_SOCKET_ERROR : DtINIT_BAD_ARGUMENT,
        status);
}

DtExerciseConn::DtExerciseConn(int port, const DtInetAddr& destination, int exerciseId, int siteId,
                               int applicationNumber, InitializationStatus* status,
                               bool /*asynchIO*/, bool receiveOwnPdus) {
  bool argsOk = destination.isOk() && port > 0 && port <= 65535;
  init0(openSocket(destination, port), true, exerciseId, siteId, applicationNumber,
        receiveOwnPdus, argsOk ? DtINIT_SOCKET_ERROR : DtINIT_BAD_ARGUMENT, status);
}

DtExerciseConn::DtExerciseConn(DtInetSocket* socket, int exerciseId, int siteId,
                               int applicationNumber, InitializationStatus* status) {
  init0(socket, false, exerciseId, siteId, applicationNumber, false,
        socket ? DtINIT_SOCKET_ERROR : DtINIT_BAD_ARGUMENT, status);
}

void DtExerciseConn::init0(DtInetSocket* socket, bool ownsSocket, int exerciseId, int siteId,
                           int applicationNumber, bool receiveOwnPdus,
                           InitializationStatus failure, InitializationStatus* status) {
  socket_ = socket;
  ownsSocket_ = ownsSocket;
  receiveOwnPdus_ = receiveOwnPdus;
  exerciseId_ = exerciseId & 0xff;
  protocolVersion_ = DtProtocolVersionToSend;
  address_ = DtSimulationAddress(siteId, applicationNumber);
  factory_ = new DtDisPduFactory;
  dispatchDepth_ = 0;
  callbacksRemoved_ = false;
  eventNum_ = 0;
  receiveBuffer_.assign(kReceiveBufferSize, 0);
  if (socket_) {
    ownEndpoint_ = socket_->localEndpoint();
    ownAddressIsLocal_ = ownEndpoint_.address().isAny() || DtInetUtils::isLocalAddress(ownEndpoint_.address());
  }
  bool ok = socket_ && socket_->isOk();
  // A burst from a large exercise would be lost even on one host.
  if (ok && ownsSocket_ && socket_->receiveBufferSize() < wantedReceiveBufferSize)
    socket_->setReceiveBufferSize(wantedReceiveBufferSize);
  if (status) *status = ok ? DtINIT_SUCCESS : failure;
}

DtExerciseConn::~DtExerciseConn() {
  if (ownsSocket_) delete socket_;
  delete factory_;
}

const char* DtExerciseConn::quorvidVersion() { return "5.10"; }

DtEventId DtExerciseConn::nextEventId() {
  std::lock_guard<std::mutex> lock(eventMutex_);
  if (++eventNum_ == 0) eventNum_ = 1;
  return DtEventId(address_.siteId(), address_.applicationId(), eventNum_);
}

void DtExerciseConn::stamp(DtPdu& pdu) const {
  pdu.setVersion(protocolVersion_);
  pdu.setExerciseId(exerciseId_);
  pdu.setTimeStamp(clock()->simTime(), DtTimeStampRelative);
}

int DtExerciseConn::sendStamped(DtPdu& pdu) {
  if (!socket_ || pdu.length() < kHeaderSize) return -1;
  stamp(pdu);
  return socket_->send(pdu.packet(), pdu.length());
}

int DtExerciseConn::send(const DtPdu& pdu) {
  if (!socket_ || pdu.length() < kHeaderSize) return -1;
  // The caller's PDU stays as it is (other threads may send it too): the
  // datagram is stamped in a copy of its bytes on the stack, or on the heap
  // for a PDU too long for it.
  const int n = pdu.length();
  unsigned char local[2048];
  std::unique_ptr<unsigned char[]> large;
  unsigned char* bytes = local;
  if (n > static_cast<int>(sizeof local)) {
    large.reset(new unsigned char[static_cast<size_t>(n)]);
    bytes = large.get();
  }
  std::memcpy(bytes, pdu.packet(), static_cast<size_t>(n));
  bytes[0] = static_cast<unsigned char>(protocolVersion_);
  bytes[1] = static_cast<unsigned char>(exerciseId_);
  const DtNetU32 stamp = DtPdu::timeStampField(clock()->simTime(), DtTimeStampRelative);
  std::memcpy(bytes + 4, &stamp, 4);
  return socket_->send(bytes, n);
}

void DtExerciseConn::addPduCallback(int kind, DtPduCallbackFcn cb, void* usr) {
  if (kind < 0 || kind > 255 || !cb) return;
  callbacks_[kind].push_back(Callback{cb, usr, true});
}

void DtExerciseConn::removePduCallback(int kind, DtPduCallbackFcn cb, void* usr) {
  if (kind < 0 || kind > 255) return;
  for (Callback& c : callbacks_[kind]) {
    if (c.active && c.cb == cb && c.usr == usr) {
      c.active = false;
      callbacksRemoved_ = true;
    }
  }
  if (dispatchDepth_ == 0) compactCallbacks();
}

void DtExerciseConn::compactCallbacks() {
  if (!callbacksRemoved_) return;
  for (std::vector<Callback>& list : callbacks_) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].active) list[kept++] = list[i];
    list.resize(kept);
  }
  callbacksRemoved_ = false;
}

void DtExerciseConn::dispatch(DtPdu* pdu) {
  std::vector<Callback>& list = callbacks_[pdu->kind()];
  // Entries are only marked while callbacks run, and new ones go to the end,
  // so indexes stay valid; callbacks added now wait for the next PDU.
  struct Depth {
    DtExerciseConn* c;
    explicit Depth(DtExerciseConn* conn) : c(conn) { ++c->dispatchDepth_; }
    ~Depth() {
      if (--c->dispatchDepth_ == 0) c->compactCallbacks();
    }
  } depth(this);
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (!list[i].active) continue;
    DtPduCallbackFcn cb = list[i].cb;
    void* usr = list[i].usr;
    cb(pdu, usr);
  }
}

bool DtExerciseConn::isOwnDatagram(const DtInetEndpoint& source) const {
  if (source.port() != ownEndpoint_.port() || ownEndpoint_.port() == 0) return false;
  if (!ownEndpoint_.address().isAny()) return source.address() == ownEndpoint_.address();
  // Bound to every address: the datagram is ours when it came from this host.
  return ownAddressIsLocal_ && DtInetUtils::isLocalAddress(source.address());
}

int DtExerciseConn::drainInput(double maxTime, double blockTime) {
  int n = drain(maxTime, blockTime, 0);
  runDrainCallbacks();
  return n;
}

int DtExerciseConn::drainInput(double maxTime, int maxPdus) {
  int n = drain(maxTime, 0.0, maxPdus);
  runDrainCallbacks();
  return n;
}

void DtExerciseConn::addDrainCallback(DtDrainCallbackFcn cb, void* usr) {
  if (cb) drainCallbacks_.emplace_back(cb, usr);
}

void DtExerciseConn::removeDrainCallback(DtDrainCallbackFcn cb, void* usr) {
  auto& v = drainCallbacks_;
  v.erase(std::remove(v.begin(), v.end(), std::make_pair(cb, usr)), v.end());
}

void DtExerciseConn::runDrainCallbacks() {
  // A copy: callbacks may add or remove drain callbacks.
  std::vector<std::pair<DtDrainCallbackFcn, void*>> now(drainCallbacks_);
  for (const auto& c : now) {
    auto& v = drainCallbacks_;
    if (std::find(v.begin(), v.end(), c) != v.end()) c.first(c.second);
  }
}

int DtExerciseConn::drain(double maxTime, double blockTime, int maxPdus) {
  if (!socket_ || !socket_->isOk()) return 0;
  typedef std::chrono::steady_clock Steady;
  // The clock is read only when a time limit applies: a plain drain costs no
  // clock reading.
  const bool timed = maxTime >= 0.0 || blockTime > 0.0;
  const Steady::time_point start = timed ? Steady::now() : Steady::time_point();
  auto elapsed = [&start, timed]() {
    return timed ? std::chrono::duration<double>(Steady::now() - start).count() : 0.0;
  };
  int handed = 0;
  int taken = 0;
  int empty = 0;
  for (;;) {
    if (maxPdus > 0 && taken >= maxPdus) break;
    // The time limit is tested between datagrams: one waiting is always taken.
    if (taken > 0 && maxTime >= 0.0 && elapsed() >= maxTime) break;
    DtInetEndpoint source;
    int n = socket_->recv(receiveBuffer_.data(), kReceiveBufferSize, &source, MSG_DONTWAIT);
    if (n == 0) {
      // A datagram of no bytes reads as 0 too: go on while more are waiting.
      if (++empty < 16 && socket_->waitForInput(0.0)) continue;
      empty = 0;
      double limit = (maxTime >= 0.0 && maxTime < blockTime) ? maxTime : blockTime;
      double wait = limit - elapsed();
      if (wait <= 0.0) break;
      socket_->waitForInput(wait);
      continue;
    }
    empty = 0;
    ++taken;
    // Shorter than a DIS header, or our own broadcast coming back: not for
    // the callbacks.
    if (n < kHeaderSize) continue;
    if (!receiveOwnPdus_ && isOwnDatagram(source)) continue;
    handed += deliverDatagram(receiveBuffer_.data(), n);
  }
  return handed;
}

// A datagram may bundle several PDUs, each starting where the one before
// ends (padded with zeros to a multiple of 8 bytes). Each is handed over with
// the bytes its header claims, never more than are left; a length that
// cannot be right (shorter than a header, or more than is left) makes the
// rest of the datagram one PDU.
int DtExerciseConn::deliverDatagram(const unsigned char* bytes, int n) {
  int handed = 0;
  int offset = 0;
  while (n - offset >= kHeaderSize) {
    const unsigned char* pdu = bytes + offset;
    const int left = n - offset;
    const int claimed = (pdu[8] << 8) | pdu[9];
    const int take = (claimed < kHeaderSize || claimed > left) ? left : claimed;
    handed += deliverPdu(pdu, take);
    offset += take;
    // Padding: a PDU never begins with a zero byte (its protocol version).
    while (offset < n && offset % 8 != 0 && bytes[offset] == 0) ++offset;
  }
  return handed;
}

int DtExerciseConn::deliverPdu(const unsigned char* bytes, int n) {
  // Another exercise, or a kind nobody listens to.
  if (bytes[1] != exerciseId_) return 0;
  bool wanted = false;
  for (const Callback& c : callbacks_[bytes[2]]) wanted = wanted || c.active;
  if (!wanted) return 0;
  std::unique_ptr<DtPdu> pdu(factory_->createPdu(bytes, n));
  if (!pdu) return 0;
  pdu->setReceivedTime(clock()->simTime());
  dispatch(pdu.get());
  return 1;
}
