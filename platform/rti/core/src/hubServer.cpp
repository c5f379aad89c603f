// The hub's socket loop: one thread, non-blocking sockets under epoll. Every
// connection is read whenever it has bytes and written through its own
// queue. A connection whose queue is past the cap (QV_RTI_QUEUE_CAP bytes)
// and has taken nothing for QV_RTI_STALL seconds, or whose queue is past
// sixteen times the cap, is dropped as if its federate had died: a stalled
// federate slows nobody, a slow one that keeps reading stays.
#include "hubCore.h"
#include "transport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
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
};

class Server : public HubCore::Sink {
public:
  explicit Server(const std::string& federation) : core_(*this, federation), federation_(federation) {
    cap_ = static_cast<std::size_t>(detail::envSeconds("QV_RTI_QUEUE_CAP", 32.0 * 1024 * 1024));
    idle_ = detail::envSeconds("QV_RTI_IDLE", 5.0);
    stall_ = detail::envSeconds("QV_RTI_STALL", 2.0);
    spinMicros_ = static_cast<long>(detail::envSeconds("QV_RTI_SPIN_US", 100.0));
  }

  int run() {
    std::signal(SIGPIPE, SIG_IGN);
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
    if (it == conns_.end() || it->second.dead) return;
    Conn& c = it->second;
    if (c.queued == 0) c.progress = Clock::now();
    c.out.emplace_back(frame, 0);
    c.queued += frame->size();
    if (c.queued > cap_ &&
        (c.queued > 16 * cap_ || std::chrono::duration<double>(Clock::now() - c.progress).count() > stall_)) {
      // It stopped reading: drop it rather than hold the others back.
      c.out.clear();
      c.queued = 0;
      kill(conn);
      return;
    }
    if (c.out.size() == 1) dirty_.push_back(conn);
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
      int fd = accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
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
      conns_[id].fd = fd;
      watch(fd, id, EPOLLIN);
    }
  }

  void read(ConnId id) {
    Conn& c = conns_.at(id);
    if (c.dead) return;
    char buf[65536];
    bool eof = false;
    for (int i = 0; i < 8; ++i) {  // bounded, so one busy peer cannot starve the rest
      ssize_t n = recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        c.in.append(buf, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < sizeof buf) break;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      eof = true;
      break;
    }
    std::size_t pos = 0;
    try {
      for (;;) {
        std::size_t size = wire::frameSize(c.in.data() + pos, c.in.size() - pos);
        if (size == 0) break;
        auto frame = std::make_shared<std::string>(c.in, pos, size);
        pos += size;
        if (!core_.received(id, frame)) {
          eof = true;  // malformed: this connection goes, nothing else is harmed
          break;
        }
        if (conns_.at(id).dead) return;
      }
    } catch (const wire::DecodeError&) {
      eof = true;
    }
    Conn& again = conns_.at(id);
    again.in.erase(0, pos);
    if (eof) kill(id);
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
  // even when nothing more is sent to it.
  void dropStalled() {
    auto now = Clock::now();
    for (auto& c : conns_)
      if (!c.second.dead && c.second.queued > cap_ &&
          std::chrono::duration<double>(now - c.second.progress).count() > stall_)
        kill(c.first);
  }

  // Writes what was queued and closes the dead until nothing changes.
  void settle() {
    while (!dirty_.empty() || !dead_.empty()) {
      std::vector<ConnId> dirty;
      dirty.swap(dirty_);
      for (ConnId id : dirty) flush(id);
      std::vector<ConnId> dead;
      dead.swap(dead_);
      for (ConnId id : dead) {
        auto it = conns_.find(id);
        if (it == conns_.end()) continue;
        ::close(it->second.fd);
        conns_.erase(it);
        core_.closed(id);
      }
    }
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
  int epoll_ = -1;
  int unixFd_ = -1;
  int tcpFd_ = -1;
  ConnId nextId_ = 16;
  std::unordered_map<ConnId, Conn> conns_;
  std::vector<ConnId> dirty_;
  std::vector<ConnId> dead_;
};

}  // namespace

int runHub(const std::string& federation) {
  Server server(federation);
  return server.run();
}

}  // namespace qvrti
