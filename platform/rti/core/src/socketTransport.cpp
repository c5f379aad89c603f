/*
 * Connects a federate to its hub over a Unix socket in the abstract namespace, or over TCP when
 * QV_RTI_TCP holds a usable address, and starts the hub program if asked to. SocketConnector
 * repeats tryConnect until it gets a descriptor or runs out of time, calling startHub between
 * attempts. The descriptor then belongs to a SocketChannel, which moves raw bytes and leaves
 * finding the frame borders to its user. Both ends must derive the same socket name from the user
 * id, domain and federation.
 */
#include "transport.h"

#include "secret.h"
#include "wire.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qvrti {
namespace detail {

namespace {

// FNV-1a in 64 bits, with the product wrapping. Unlike std::hash it gives the same result in every
// program, which a name shared between processes needs.
std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Owns the descriptor and closes it. Once dead_ is set it stays set, and both calls fail without
// touching the socket.
class SocketChannel : public Channel {
public:
  explicit SocketChannel(int fd) : fd_(fd) {}
  ~SocketChannel() override { ::close(fd_); }

  bool send(const std::string& frame) override {
    if (dead_) return false;
    const char* p = frame.data();
    std::size_t left = frame.size();
    while (left > 0) {
      // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the
      // process. The kernel may take only part of the frame, so the loop sends the rest.
      ssize_t n = ::send(fd_, p, left, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          pollfd pfd{fd_, POLLOUT, 0};
          ::poll(&pfd, 1, 1000);
          continue;
        }
        dead_ = true;
        return false;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool receive(std::string& into, double seconds) override {
    if (dead_) return false;
    if (seconds > 0) {
      pollfd pfd{fd_, POLLIN, 0};
      // Rounds up so that a tiny wait does not become none: 0.0004 s gives 0.4 + 0.999, which is
      // cut to 1 ms.
      int ms = static_cast<int>(seconds * 1000.0 + 0.999);
      int r = ::poll(&pfd, 1, ms);
      if (r < 0 && errno != EINTR) {
        dead_ = true;
        return false;
      }
      // A timeout or an interrupting signal is not a lost connection: true with nothing appended.
      if (r <= 0) return true;
    }
    char buf[65536];
    // At most 16 reads of 64 KiB, 1 MiB in all, so a fast peer cannot hold the caller here. A read
    // that does not fill the buffer ends the loop early.
    for (int i = 0; i < 16; ++i) {
      ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < sizeof buf) break;
        continue;
      }
      // The peer closed its side. Bytes from earlier rounds are already in into, so the caller may
      // have data to use despite the false.
      if (n == 0) {
        dead_ = true;
        return false;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      dead_ = true;
      return false;
    }
    return true;
  }

private:
  int fd_;
  bool dead_ = false;
};

// QV_RTI_TCP as "a.b.c.d:port".
bool tcpAddress(sockaddr_in& sa) {
  const char* v = std::getenv("QV_RTI_TCP");
  if (!v || !*v) return false;
  std::string s = v;
  auto colon = s.rfind(':');
  if (colon == std::string::npos) return false;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  if (inet_pton(AF_INET, s.substr(0, colon).c_str(), &sa.sin_addr) != 1) return false;
  long port = std::strtol(s.c_str() + colon + 1, nullptr, 10);
  // Also catches text without digits, for which strtol gives 0. After any false the caller falls
  // back to the Unix socket.
  if (port <= 0 || port > 65535) return false;
  sa.sin_port = htons(static_cast<std::uint16_t>(port));
  return true;
}

// A connected descriptor, or -1. Over TCP a federate that starts the hub
// may find the secret only once that hub has written it.
int tryConnect(const std::string& federation) {
  sockaddr_in tcp;
  if (tcpAddress(tcp)) {
    // Over TCP the hub takes nothing before the user's secret.
    std::string secret, why;
    if (!readSecret(secretPath(), secret, why)) {
      // connect() may come through here many times while it waits for the hub, so only the first
      // failure in the process is printed.
      static std::atomic<bool> told{false};
      if (!told.exchange(true)) std::fprintf(stderr, "qvrti: no secret for the hub over TCP: %s\n", why.c_str());
      return -1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&tcp), sizeof tcp) != 0) {
      ::close(fd);
      return -1;
    }
    int one = 1;
    // Small frames leave at once instead of waiting to be joined with later ones.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string hello = wire::encode(wire::HelloMsg{secret});
    // The hello has to be the first frame on the connection. After a partial send the stream would
    // stand inside a frame, so the connection is given up.
    if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size())) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  std::string name = hubSocketName(federation);
  sockaddr_un sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sun_family = AF_UNIX;
  // Byte 0 of sun_path stays zero from the memset, which marks an abstract name. The length passed
  // to connect must end right after the name, because further zero bytes would count as part of
  // it.
  std::memcpy(sa.sun_path + 1, name.data(), name.size());
  auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), len) != 0) {
    ::close(fd);
    return -1;
  }
  // The abstract namespace has no permissions: talk only to a hub of our own user.
  ucred cred;
  socklen_t cl = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &cl) != 0 || cred.uid != getuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Launches the hub as a detached grandchild and returns without knowing whether it runs; the
// caller finds out by connecting again.
void startHub(const std::string& federation) {
  std::string program = hubProgram();
  bool search = program.find('/') == std::string::npos;
  // Everything the child needs is built before fork: after it only
  // async-signal-safe calls run.
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(federation.c_str()), nullptr};
  pid_t pid = fork();
  if (pid < 0) return;
  if (pid == 0) {
    setsid();
    // The first child leaves at once, also when this fork fails. The hub is thereby orphaned and
    // reaped by the system, not by the federate, which waits only for the first child.
    if (fork() != 0) _exit(0);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    // No inherited descriptor may keep a test runner's pipe open.
    close_range(3, ~0u, 0);
    if (search)
      execvp(argv[0], argv.data());
    else
      execv(argv[0], argv.data());
    // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from
    // the federate.
    _exit(127);
  }
  int st;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
}

class SocketConnector : public Connector {
public:
  std::unique_ptr<Channel> connect(const std::string& federation, bool start) override {
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    auto lastStart = begin - std::chrono::seconds(10);
    bool started = false;
    int delayMs = 2;
    for (;;) {
      int fd = tryConnect(federation);
      if (fd >= 0) return std::make_unique<SocketChannel>(fd);
      if (!start) return nullptr;
      auto now = Clock::now();
      // Checked after an attempt, so even a very short timeout tries the connection once.
      if (now - begin > std::chrono::duration<double>(envSeconds("QV_RTI_START_TIMEOUT", 20.0))) return nullptr;
      // Start a hub at once, and again now and then in case the one that
      // answered the race went away before we reached it.
      if (!started || now - lastStart > std::chrono::seconds(2)) {
        startHub(federation);
        started = true;
        lastStart = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      // The pauses run 2, 4, 8, 16, 32 and then stay at 64 ms.
      if (delayMs < 50) delayMs *= 2;
    }
  }
};

}  // namespace

std::shared_ptr<Connector> socketConnector() { return std::make_shared<SocketConnector>(); }

std::string hubSocketName(const std::string& federation) {
  const char* d = std::getenv("QV_RTI_DOMAIN");
  std::string domain = d ? d : "";
  std::string name = "qvrti/" + std::to_string(getuid()) + "/" + domain + "/" + federation;
  // Short enough to fit sun_path with its leading zero byte. User 1000 with no domain and
  // federation "f" gives "qvrti/1000//f".
  if (name.size() <= 100) return name;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(fnv1a(domain + std::string(1, '\0') + federation)));
  return "qvrti/" + std::to_string(getuid()) + "/#" + hex;
}

std::string hubProgram() {
  const char* e = std::getenv("QV_RTI_EXEC");
  // Taken as given, without looking for the file. A wrong path shows only as a hub that does not
  // answer, since the child's error output goes to /dev/null.
  if (e && *e) return e;
  auto executable = [](const char* p) { return p && *p && access(p, X_OK) == 0; };
#ifdef QVRTI_EXEC_BUILD
  if (executable(QVRTI_EXEC_BUILD)) return QVRTI_EXEC_BUILD;
#endif
#ifdef QVRTI_EXEC_INSTALLED
  if (executable(QVRTI_EXEC_INSTALLED)) return QVRTI_EXEC_INSTALLED;
#endif
  (void)executable;
  // Without a slash in the name, startHub searches the PATH.
  return "qvRtiExec";
}

double envSeconds(const char* name, double fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  double d = std::strtod(v, &end);
  // The whole text must be a number: "5s", a negative value and "nan" all give the fallback.
  return (end && *end == '\0' && d >= 0) ? d : fallback;
}

}  // namespace detail
}  // namespace qvrti
