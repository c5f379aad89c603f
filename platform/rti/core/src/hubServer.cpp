// The hub's socket loop: one thread, non-blocking sockets under epoll. Every
// connection is read whenever it has bytes and written through its own
// queue. A connection whose queue is past the cap (QV_RTI_QUEUE_CAP bytes)
// and has taken nothing for QV_RTI_STALL seconds, or whose queue is past
// sixteen times the cap, is dropped as if its federate had died: a stalled
// federate slows nobody, a slow one that keeps reading stays. It is told
// why before it goes.
//
// Nothing a peer sends makes the hub hold more than the limits: the largest
// frame, the unfinished bytes per connection and in all, the time a
// connection may stay without joining. Out of descriptors, it stops
// accepting for a moment instead of spinning on a listener that stays ready.
// TCP peers must send the user's secret first.
#include "hubCore.h"
#include "secret.h"
#include "transport.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <deque>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace qvrti {

namespace {

using Clock = std::chrono::steady_clock;
using ConnId = HubCore::ConnId;

constexpr ConnId kUnixListener = 1;
constexpr ConnId kTcpListener = 2;

struct Conn {
  int fd = -1;
  std::string in;
  std::deque<std::pair<HubCore::Frame, std::size_t>> out;  // frame, bytes already written
  std::size_t queued = 0;
  Clock::time_point progress;  // last write, or when the queue last filled from empty
  bool wantOut = false;     // EPOLLOUT armed
  bool closeAfter = false;  // close once the queue is written (shutdown)
  bool dead = false;
  bool authed = true;       // a TCP peer: once it has sent the secret
  bool leaving = false;     // dropped: gets its last words, then goes
  bool coreTold = false;    // the core already saw it go
  Clock::time_point opened;
  Clock::time_point leaveBy;
  std::string host;
};

std::size_t envBytes(const char* name, double fallback) {
  return static_cast<std::size_t>(detail::envSeconds(name, fallback));
}

class Server : public HubCore::Sink {
public:
  explicit Server(const std::string& federation) : core_(*this, federation), federation_(federation) {
    cap_ = static_cast<std::size_t>(detail::envSeconds("QV_RTI_QUEUE_CAP", 32.0 * 1024 * 1024));
    idle_ = detail::envSeconds("QV_RTI_IDLE", 5.0);
    stall_ = detail::envSeconds("QV_RTI_STALL", 2.0);
    spinMicros_ = static_cast<long>(detail::envSeconds("QV_RTI_SPIN_US", 100.0));
    maxFrame_ = envBytes("QV_RTI_MAX_FRAME", 16.0 * 1024 * 1024);
    maxPending_ = envBytes("QV_RTI_MAX_PENDING", 16.0 * 1024 * 1024);
    maxPendingTotal_ = envBytes("QV_RTI_MAX_PENDING_TOTAL", 64.0 * 1024 * 1024);
    unjoined_ = detail::envSeconds("QV_RTI_UNJOINED", 10.0);
  }

  int run() {
    std::signal(SIGPIPE, SIG_IGN);
    // Every descriptor the user may have: one per federate.
    rlimit lim;
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
      lim.rlim_cur = lim.rlim_max;
      setrlimit(RLIMIT_NOFILE, &lim);
    }
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) return 1;
    std::string name = detail::hubSocketName(federation_);
    sockaddr_un sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path + 1, name.data(), name.size());
    auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    unixFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (unixFd_ < 0) return 1;
    // The bind is the lock: of several hubs started at once, one serves.
    if (bind(unixFd_, reinterpret_cast<sockaddr*>(&sa), len) != 0) return errno == EADDRINUSE ? 0 : 1;
    if (listen(unixFd_, 256) != 0) return 1;
    watch(unixFd_, kUnixListener, EPOLLIN);
    listenTcp();

    auto idleSince = Clock::now();
    auto lastBusy = Clock::now() - std::chrono::seconds(1);
    epoll_event events[64];
    while (!core_.finished()) {
      // While traffic flows, look again at once for a moment before
      // sleeping: the next message is usually microseconds away, and a
      // wake-up costs more than that.
      int n = 0;
      if (Clock::now() - lastBusy < std::chrono::microseconds(spinMicros_)) {
        n = epoll_wait(epoll_, events, 64, 0);
        if (n == 0) continue;
      } else {
        n = epoll_wait(epoll_, events, 64, 100);
      }
      if (n > 0) lastBusy = Clock::now();
      if (n < 0 && errno != EINTR) break;
      for (int i = 0; i < n; ++i) {
        ConnId id = events[i].data.u64;
        if (id == kUnixListener || id == kTcpListener) {
          accept(id);
          continue;
        }
        auto it = conns_.find(id);
        if (it == conns_.end()) continue;
        if (events[i].events & EPOLLOUT) flush(id);
        if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) read(id);
      }
      dropStalled();
      resumeAccepting();
      settle();
      // Only federates keep the hub: a connection that never joins (admin,
      // create, destroy) does not.
      if (core_.federateCount() > 0)
        idleSince = Clock::now();
      else if (std::chrono::duration<double>(Clock::now() - idleSince).count() > idle_)
        break;
    }
    // Closing the listeners first: a federate arriving now starts a new hub.
    ::close(unixFd_);
    if (tcpFd_ >= 0) ::close(tcpFd_);
    drainAll(1.0);
    for (auto& c : conns_) ::close(c.second.fd);
    return 0;
  }

  void send(ConnId conn, const HubCore::Frame& frame) override {
    auto it = conns_.find(conn);
    if (it == conns_.end() || it->second.dead || it->second.leaving) return;
    Conn& c = it->second;
    if (c.queued == 0) c.progress = Clock::now();
    c.out.emplace_back(frame, 0);
    c.queued += frame->size();
    if (c.queued > cap_ &&
        (c.queued > 16 * cap_ || std::chrono::duration<double>(Clock::now() - c.progress).count() > stall_)) {
      // It stopped reading: drop it rather than hold the others back.
      dropSlow(conn);
      return;
    }
    if (c.out.size() == 1) dirty_.push_back(conn);
  }

  std::string host(ConnId conn) override {
    auto it = conns_.find(conn);
    return it == conns_.end() ? std::string() : it->second.host;
  }

  void close(ConnId conn) override {
    auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    it->second.closeAfter = true;
    dirty_.push_back(conn);
  }

private:
  void watch(int fd, ConnId id, std::uint32_t events) {
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = id;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
  }

  void listenTcp() {
    const char* v = std::getenv("QV_RTI_TCP");
    if (!v || !*v) return;
    // No secret, no TCP.
    std::string why;
    if (!detail::ensureSecret(detail::secretPath(), secret_, why)) {
      std::fprintf(stderr, "qvRtiExec %s: not listening on TCP: %s\n", federation_.c_str(), why.c_str());
      return;
    }
    std::string s = v;
    auto colon = s.rfind(':');
    if (colon == std::string::npos) return;
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    long port = std::strtol(s.c_str() + colon + 1, nullptr, 10);
    if (inet_pton(AF_INET, s.substr(0, colon).c_str(), &sa.sin_addr) != 1 || port <= 0 || port > 65535) return;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fd, 256) != 0) {
      ::close(fd);
      return;
    }
    tcpFd_ = fd;
    watch(tcpFd_, kTcpListener, EPOLLIN);
  }

  void accept(ConnId listener) {
    int lfd = listener == kUnixListener ? unixFd_ : tcpFd_;
    for (;;) {
      sockaddr_storage peer{};
      socklen_t peerLen = sizeof peer;
      int fd = accept4(lfd, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) pauseAccepting(errno);
        return;
      }
      short_ = false;
      if (listener == kUnixListener) {
        ucred cred;
        socklen_t cl = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &cl) != 0 || cred.uid != getuid()) {
          ::close(fd);  // another user's process
          continue;
        }
      } else {
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      }
      ConnId id = nextId_++;
      Conn& c = conns_[id];
      c.fd = fd;
      c.opened = Clock::now();
      c.authed = listener == kUnixListener;
      if (listener == kUnixListener) {
        c.host = localHost();
      } else {
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
        c.host = text;
      }
      watch(fd, id, EPOLLIN);
    }
  }

  static std::string localHost() {
    char name[256] = "";
    gethostname(name, sizeof name - 1);
    return name;
  }

  // The listeners stay ready while the backlog waits: stop watching them
  // until some descriptors may be free again.
  void pauseAccepting(int error) {
    if (!acceptPaused_) {
      for (auto l : {std::make_pair(unixFd_, kUnixListener), std::make_pair(tcpFd_, kTcpListener)}) {
        if (l.first < 0) continue;
        epoll_event ev{};
        ev.data.u64 = l.second;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, l.first, &ev);
      }
    }
    acceptPaused_ = true;
    resumeAt_ = Clock::now() + std::chrono::milliseconds(250);
    if (!short_)
      std::fprintf(stderr, "qvRtiExec %s: cannot accept a connection (%s); pausing new connections\n",
                   federation_.c_str(), std::strerror(error));
    short_ = true;
  }

  void resumeAccepting() {
    if (!acceptPaused_ || Clock::now() < resumeAt_) return;
    acceptPaused_ = false;
    for (auto l : {std::make_pair(unixFd_, kUnixListener), std::make_pair(tcpFd_, kTcpListener)}) {
      if (l.first < 0) continue;
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.u64 = l.second;
      epoll_ctl(epoll_, EPOLL_CTL_MOD, l.first, &ev);
    }
  }

  void read(ConnId id) {
    Conn& c = conns_.at(id);
    if (c.dead) return;
    char buf[65536];
    bool eof = false;
    std::size_t before = c.in.size();
    for (int i = 0; i < 8; ++i) {  // bounded, so one busy peer cannot starve the rest
      ssize_t n = recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        if (!c.leaving) c.in.append(buf, static_cast<std::size_t>(n));  // one on its way out is not heard
        if (static_cast<std::size_t>(n) < sizeof buf) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      eof = true;
      break;
    }
    pending_ += c.in.size() - before;
    if (c.leaving) {
      if (eof) kill(id);
      return;
    }
    std::size_t pos = 0;
    try {
      for (;;) {
        const char* at = c.in.data() + pos;
        std::size_t avail = c.in.size() - pos;
        // A frame larger than allowed goes as soon as its header says so.
        if (avail >= wire::kHeaderSize) {
          wire::frameSize(at, wire::kHeaderSize);  // magic and version
          if (wire::kHeaderSize + bodyLength(at) > maxFrame_) {
            eof = true;
            break;
          }
        }
        std::size_t size = wire::frameSize(at, avail);
        if (size == 0) break;
        if (!c.authed) {
          // The first frame of a TCP peer is the secret, or it goes.
          if (wire::frameType(at) != wire::Type::Hello ||
              !detail::sameSecret(secret_, wire::decodeBody<wire::HelloMsg>(at + wire::kHeaderSize,
                                                                             size - wire::kHeaderSize).secret)) {
            eof = true;
            break;
          }
          c.authed = true;
          pos += size;
          continue;
        }
        auto frame = std::make_shared<std::string>(c.in, pos, size);
        pos += size;
        if (!core_.received(id, frame)) {
          eof = true;  // malformed: this connection goes, nothing else is harmed
          break;
        }
        if (conns_.at(id).dead) break;
      }
    } catch (const wire::DecodeError&) {
      eof = true;
    }
    Conn& again = conns_.at(id);
    std::size_t held = again.in.size();
    again.in.erase(0, std::min(pos, held));
    if (again.in.capacity() > 1024 * 1024 && again.in.size() < again.in.capacity() / 4) again.in.shrink_to_fit();
    pending_ -= held - again.in.size();
    if (again.in.size() > maxPending_) eof = true;
    if (eof) {
      kill(id);
      return;
    }
    // Past the total, the connection holding the most unfinished bytes goes.
    if (pending_ > maxPendingTotal_) {
      ConnId worst = id;
      for (const auto& e : conns_)
        if (!e.second.dead && e.second.in.size() > conns_.at(worst).in.size()) worst = e.first;
      kill(worst);
    }
  }

  static std::size_t bodyLength(const char* header) {
    const auto* u = reinterpret_cast<const unsigned char*>(header + 8);
    return (std::size_t(u[0]) << 24) | (std::size_t(u[1]) << 16) | (std::size_t(u[2]) << 8) | u[3];
  }

  // Marks a connection dead; settle() closes it and tells the core.
  void kill(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second.dead) return;
    it->second.dead = true;
    dead_.push_back(id);
  }

  void flush(ConnId id) {
    auto it = conns_.find(id);
    if (it == conns_.end() || it->second.dead) return;
    Conn& c = it->second;
    while (!c.out.empty()) {
      iovec iov[64];
      int n = 0;
      for (auto q = c.out.begin(); q != c.out.end() && n < 64; ++q, ++n) {
        iov[n].iov_base = const_cast<char*>(q->first->data() + q->second);
        iov[n].iov_len = q->first->size() - q->second;
      }
      msghdr mh{};
      mh.msg_iov = iov;
      mh.msg_iovlen = static_cast<std::size_t>(n);
      ssize_t w = sendmsg(c.fd, &mh, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (w < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        kill(id);
        return;
      }
      auto left = static_cast<std::size_t>(w);
      c.queued -= left;
      if (left > 0) c.progress = Clock::now();
      while (left > 0) {
        auto& front = c.out.front();
        std::size_t rest = front.first->size() - front.second;
        if (left >= rest) {
          left -= rest;
          c.out.pop_front();
        } else {
          front.second += left;
          left = 0;
        }
      }
    }
    bool want = !c.out.empty();
    if (want != c.wantOut) {
      epoll_event ev{};
      ev.events = EPOLLIN | (want ? EPOLLOUT : 0u);
      ev.data.u64 = id;
      epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
      c.wantOut = want;
    }
    if (!want && c.closeAfter) kill(id);
  }

  // A federate that takes nothing while its queue is past the cap goes,
  // even when nothing more is sent to it. So does a connection that has
  // not joined in time, and a dropped one whose last words were not taken.
  void dropStalled() {
    auto now = Clock::now();
    bool sweep = now - lastSweep_ > std::chrono::milliseconds(100);
    if (sweep) lastSweep_ = now;
    std::vector<ConnId> slow;
    for (auto& e : conns_) {
      Conn& c = e.second;
      if (c.dead) continue;
      if (c.leaving) {
        if (now > c.leaveBy) kill(e.first);
        continue;
      }
      if (c.queued > cap_ && std::chrono::duration<double>(now - c.progress).count() > stall_) slow.push_back(e.first);
      else if (sweep && !core_.joined(e.first) && std::chrono::duration<double>(now - c.opened).count() > unjoined_)
        kill(e.first);
    }
    for (ConnId id : slow) dropSlow(id);
  }

  // Drops a federate that does not read: what waits for it is thrown away
  // but for the rest of a frame already begun (the stream stays whole) and a
  // last message saying why. The others see it leave at once; its socket
  // stays a while for it to read that.
  void dropSlow(ConnId id) {
    Conn& c = conns_.at(id);
    if (c.dead || c.leaving) return;
    std::size_t waiting = c.queued;
    while (c.out.size() > 1 || (!c.out.empty() && c.out.front().second == 0)) c.out.pop_back();
    c.queued = c.out.empty() ? 0 : c.out.front().first->size() - c.out.front().second;
    char why[160];
    std::snprintf(why, sizeof why,
                  "dropped by the hub for not reading: %zu bytes waited for this federate for more than %g s",
                  waiting, stall_);
    wire::ShutdownMsg bye;
    bye.reason = why;
    auto frame = std::make_shared<const std::string>(wire::encode(bye));
    c.out.emplace_back(frame, 0);
    c.queued += frame->size();
    c.leaving = true;
    c.closeAfter = true;
    c.leaveBy = Clock::now() + std::chrono::seconds(10);
    leaving_.push_back(id);
    dirty_.push_back(id);
  }

  // Writes what was queued and closes the dead until nothing changes.
  void settle() {
    bool freed = false;
    while (!dirty_.empty() || !dead_.empty() || !leaving_.empty()) {
      std::vector<ConnId> leaving;
      leaving.swap(leaving_);
      for (ConnId id : leaving) {
        auto it = conns_.find(id);
        if (it == conns_.end() || it->second.coreTold) continue;
        it->second.coreTold = true;
        core_.closed(id);
      }
      std::vector<ConnId> dirty;
      dirty.swap(dirty_);
      for (ConnId id : dirty) flush(id);
      std::vector<ConnId> dead;
      dead.swap(dead_);
      for (ConnId id : dead) {
        auto it = conns_.find(id);
        if (it == conns_.end()) continue;
        ::close(it->second.fd);
        pending_ -= it->second.in.size();
        freed = freed || it->second.in.capacity() > 1024 * 1024 || it->second.queued > 1024 * 1024;
        bool told = it->second.coreTold;
        conns_.erase(it);
        if (!told) core_.closed(id);
      }
    }
    // Large buffers go back to the system, not just to the heap.
    if (freed) malloc_trim(0);
  }

  // Last words before exit (destroy, shutdown): give every queue a moment.
  void drainAll(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      bool pending = false;
      for (auto& c : conns_) {
        if (c.second.dead) continue;
        flush(c.first);
        if (!c.second.out.empty()) pending = true;
      }
      if (!pending || Clock::now() > end) return;
      ::poll(nullptr, 0, 5);
    }
  }

  HubCore core_;
  std::string federation_;
  std::size_t cap_;
  double idle_;
  double stall_;
  long spinMicros_;
  std::size_t maxFrame_;
  std::size_t maxPending_;
  std::size_t maxPendingTotal_;
  double unjoined_;
  std::size_t pending_ = 0;  // unfinished bytes of every connection
  std::string secret_;
  bool acceptPaused_ = false;
  bool short_ = false;  // out of descriptors, said so once
  Clock::time_point resumeAt_;
  Clock::time_point lastSweep_;
  int epoll_ = -1;
  int unixFd_ = -1;
  int tcpFd_ = -1;
  ConnId nextId_ = 16;
  std::unordered_map<ConnId, Conn> conns_;
  std::vector<ConnId> dirty_;
  std::vector<ConnId> dead_;
  std::vector<ConnId> leaving_;
};

}  // namespace

int runHub(const std::string& federation) {
  Server server(federation);
  return server.run();
}

}  // namespace qvrti
