/*
 * Carries datagrams over two UDP sockets: one bound to the receive port, which may be shared, and
 * one with a port of its own for sending. The constructor stores the destination and then opens
 * both, and ok_ becomes true only when each required step has worked. Sending depends on ok_,
 * while the receiving calls need only an open receive descriptor. Addresses cross into the system
 * calls through toSockaddr and come back through portOf and the address constructor.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <qvdis/inetSocket.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

// Returns the length that belongs to the family, since bind and sendto need that and not the size
// of sockaddr_storage. An address that is not IPv6 is written as IPv4.
socklen_t toSockaddr(const DtInetAddr& a, unsigned short port, sockaddr_storage& out) {
  std::memset(&out, 0, sizeof out);
  if (a.isIpv6()) {
    sockaddr_in6 in6;
    std::memset(&in6, 0, sizeof in6);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(port);
    std::memcpy(&in6.sin6_addr, a.bytes(), 16);
    std::memcpy(&out, &in6, sizeof in6);
    return sizeof in6;
  }
  sockaddr_in in;
  std::memset(&in, 0, sizeof in);
  in.sin_family = AF_INET;
  in.sin_port = htons(port);
  std::memcpy(&in.sin_addr, a.bytes(), 4);
  std::memcpy(&out, &in, sizeof in);
  return sizeof in;
}

// The caller must pass a filled-in IPv4 or IPv6 address: whatever is not AF_INET6 is read as IPv4.
unsigned short portOf(const sockaddr_storage& s) {
  if (s.ss_family == AF_INET6) {
    sockaddr_in6 in6;
    std::memcpy(&in6, &s, sizeof in6);
    return ntohs(in6.sin6_port);
  }
  sockaddr_in in;
  std::memcpy(&in, &s, sizeof in);
  return ntohs(in.sin_port);
}

// Fits only options that take an int. Callers that ignore the result treat the option as optional.
bool setFlag(int fd, int level, int name, int value) {
  return setsockopt(fd, level, name, &value, sizeof value) == 0;
}

}  // namespace

struct DtInetUdpSocket::Destination {
  sockaddr_storage address;
  socklen_t length;
};

DtInetUdpSocket::DtInetUdpSocket(const DtInetEndpoint& endpoint, int receivePort,
                                 const DtInetDevice* device, bool shareAddress,
                                 bool multicastLoopback)
    : endpoint_(endpoint),
      destination_(new Destination),
      receivePort_(static_cast<unsigned short>(receivePort > 0 ? receivePort : endpoint.port())),
      recvFd_(-1),
      sendFd_(-1),
      ok_(false) {
  // Filled in before the checks, so the destination is set even for a socket that never opens. A
  // receivePort of 0 has by now been replaced with the endpoint's port.
  destination_->length = toSockaddr(endpoint_.address(), endpoint_.port(), destination_->address);
  if (!endpoint.address().isOk() || receivePort < 0 || receivePort > 65535) return;
  open(device, shareAddress, multicastLoopback);
}

// Each early return leaves ok_ false and keeps the descriptors opened so far, which the destructor
// closes.
void DtInetUdpSocket::open(const DtInetDevice* device, bool shareAddress, bool multicastLoopback) {
  const DtInetAddr& dest = endpoint_.address();
  const bool v6 = dest.isIpv6();
  const int family = v6 ? AF_INET6 : AF_INET;
  const DtInetAddr any = v6 ? DtInetAddr("::") : DtInetAddr();
  if (device && !device->isOk()) device = nullptr;
  sockaddr_storage sa;

  // Receiving: the shared port on every local address.
  recvFd_ = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (recvFd_ < 0) return;
  // Keeps IPv4 traffic out of the IPv6 socket, so a separate IPv4 socket can hold the same port.
  // This has to be set before bind.
  if (v6) setFlag(recvFd_, IPPROTO_IPV6, IPV6_V6ONLY, 1);
  if (shareAddress) {
    // Both options must be set before bind, or a port already in use by another program makes the
    // bind fail.
    setFlag(recvFd_, SOL_SOCKET, SO_REUSEADDR, 1);
    setFlag(recvFd_, SOL_SOCKET, SO_REUSEPORT, 1);
  }
  socklen_t len = toSockaddr(any, receivePort_, sa);
  if (::bind(recvFd_, reinterpret_cast<sockaddr*>(&sa), len) != 0) return;
  // Port 0 lets the kernel choose, so the real number has to be read back.
  if (receivePort_ == 0) {
    len = sizeof sa;
    if (getsockname(recvFd_, reinterpret_cast<sockaddr*>(&sa), &len) == 0) receivePort_ = portOf(sa);
  }
  if (dest.isMulticast() && !joinGroup(dest, device)) return;

  // Sending: a port of this socket's own, so that receivers can tell which
  // datagrams came from it even when several programs share the DIS port.
  sendFd_ = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sendFd_ < 0) return;
  if (v6) setFlag(sendFd_, IPPROTO_IPV6, IPV6_V6ONLY, 1);
  setFlag(sendFd_, SOL_SOCKET, SO_BROADCAST, 1);
  if (v6) {
    setFlag(sendFd_, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, multicastLoopback ? 1 : 0);
    if (device) setFlag(sendFd_, IPPROTO_IPV6, IPV6_MULTICAST_IF, static_cast<int>(device->index()));
  } else {
    // This option is set from a single byte, so it does not go through setFlag, which passes an
    // int.
    unsigned char loop = multicastLoopback ? 1 : 0;
    setsockopt(sendFd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    if (device) {
      ip_mreqn m;
      std::memset(&m, 0, sizeof m);
      std::memcpy(&m.imr_address, device->address().bytes(), 4);
      m.imr_ifindex = static_cast<int>(device->index());
      setsockopt(sendFd_, IPPROTO_IP, IP_MULTICAST_IF, &m, sizeof m);
    }
  }
  // Binding to port 0 now, rather than at the first send, gives localEndpoint() a real port
  // straight away.
  len = toSockaddr(any, 0, sa);
  if (::bind(sendFd_, reinterpret_cast<sockaddr*>(&sa), len) != 0) return;
  ok_ = true;
}

DtInetUdpSocket::~DtInetUdpSocket() {
  delete destination_;
  if (recvFd_ >= 0) ::close(recvFd_);
  if (sendFd_ >= 0) ::close(sendFd_);
}

// A count of 0 is allowed, even with null bytes, and sends an empty datagram. Failure gives -1,
// and a call broken off by a signal is repeated.
int DtInetUdpSocket::send(const void* bytes, int count, int flags) {
  if (!ok_ || (!bytes && count > 0) || count < 0) return -1;
  ssize_t n;
  do {
    n = ::sendto(sendFd_, bytes, static_cast<size_t>(count), flags | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&destination_->address), destination_->length);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : static_cast<int>(n);
}

// Returns 0 for an error, for no data on a non-blocking socket and for an empty datagram alike.
// The source is written only when bytes arrived.
int DtInetUdpSocket::recv(void* buffer, int capacity, DtInetEndpoint* source, int flags) {
  if (recvFd_ < 0 || !buffer || capacity <= 0) return 0;
  sockaddr_storage sa;
  socklen_t len = sizeof sa;
  ssize_t n;
  do {
    n = ::recvfrom(recvFd_, buffer, static_cast<size_t>(capacity), flags,
                   reinterpret_cast<sockaddr*>(&sa), &len);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;
  if (source) *source = DtInetEndpoint(DtInetAddr(reinterpret_cast<sockaddr*>(&sa)), portOf(sa));
  return static_cast<int>(n);
}

// Takes up to 64 waiting datagrams in one system call and never blocks. Only the first n entries,
// n being the result, get a size and source; the rest stay as they were.
int DtInetUdpSocket::recvBatch(DtInetDatagram* datagrams, int count) {
  const int kMost = 64;
  if (recvFd_ < 0 || !datagrams || count <= 0) return 0;
  if (count > kMost) count = kMost;
  mmsghdr messages[kMost];
  iovec parts[kMost];
  sockaddr_storage sources[kMost];
  std::memset(messages, 0, sizeof(mmsghdr) * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    parts[i].iov_base = datagrams[i].buffer;
    parts[i].iov_len = datagrams[i].capacity > 0 ? static_cast<size_t>(datagrams[i].capacity) : 0;
    messages[i].msg_hdr.msg_iov = &parts[i];
    messages[i].msg_hdr.msg_iovlen = 1;
    messages[i].msg_hdr.msg_name = &sources[i];
    messages[i].msg_hdr.msg_namelen = sizeof sources[i];
  }
  int n;
  do {
    // MSG_TRUNC: each length is the datagram's real size, even when cut.
    n = ::recvmmsg(recvFd_, messages, static_cast<unsigned>(count), MSG_DONTWAIT | MSG_TRUNC, nullptr);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    // The size can exceed the capacity: a 2000-byte datagram read into 1400 bytes reports 2000,
    // with only 1400 stored. Callers must compare the two before reading the buffer.
    datagrams[i].size = static_cast<int>(messages[i].msg_len);
    datagrams[i].source = DtInetEndpoint(DtInetAddr(reinterpret_cast<sockaddr*>(&sources[i])), portOf(sources[i]));
  }
  return n;
}

bool DtInetUdpSocket::waitForInput(double seconds) {
  if (recvFd_ < 0) return false;
  pollfd p;
  p.fd = recvFd_;
  p.events = POLLIN;
  p.revents = 0;
  timespec ts = {0, 0};
  // Zero or negative seconds only look, without waiting. The upper limit keeps the conversion to
  // time_t in range. For example, 2.25 becomes 2 s and 250000000 ns.
  if (seconds > 0) {
    if (seconds > 1e6) seconds = 1e6;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  }
  int r;
  do {
    r = ::ppoll(&p, 1, &ts, nullptr);
  } while (r < 0 && errno == EINTR);
  return r > 0 && (p.revents & POLLIN);
}

// Linux doubles the value it is given to allow for its own bookkeeping, so this can return more
// than was passed to setReceiveBufferSize.
int DtInetUdpSocket::receiveBufferSize() const {
  if (recvFd_ < 0) return -1;
  int size = 0;
  socklen_t len = sizeof size;
  return getsockopt(recvFd_, SOL_SOCKET, SO_RCVBUF, &size, &len) == 0 ? size : -1;
}

bool DtInetUdpSocket::setReceiveBufferSize(int bytes) {
  return recvFd_ >= 0 && bytes > 0 && setFlag(recvFd_, SOL_SOCKET, SO_RCVBUF, bytes);
}

bool DtInetUdpSocket::joinGroup(const DtInetAddr& group, const DtInetDevice* device) {
  if (recvFd_ < 0 || !group.isOk() || !group.isMulticast()) return false;
  // The receive socket has one family, fixed by the endpoint, so it cannot join a group of the
  // other.
  if (group.isIpv6() != endpoint_.address().isIpv6()) return false;
  if (device && !device->isOk()) device = nullptr;
  if (group.isIpv6()) {
    ipv6_mreq m;
    std::memset(&m, 0, sizeof m);
    std::memcpy(&m.ipv6mr_multiaddr, group.bytes(), 16);
    // Index 0 leaves the choice of interface to the kernel, as the zeroed fields do for IPv4
    // below.
    m.ipv6mr_interface = device ? device->index() : 0;
    return setsockopt(recvFd_, IPPROTO_IPV6, IPV6_JOIN_GROUP, &m, sizeof m) == 0;
  }
  ip_mreqn m;
  std::memset(&m, 0, sizeof m);
  std::memcpy(&m.imr_multiaddr, group.bytes(), 4);
  if (device) {
    std::memcpy(&m.imr_address, device->address().bytes(), 4);
    m.imr_ifindex = static_cast<int>(device->index());
  }
  return setsockopt(recvFd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) == 0;
}

bool DtInetUdpSocket::setNonBlockingOption(bool on) {
  if (recvFd_ < 0) return false;
  // The current flags are read first so that only O_NONBLOCK changes. The send socket is not
  // affected.
  int fl = fcntl(recvFd_, F_GETFL, 0);
  if (fl < 0) return false;
  fl = on ? (fl | O_NONBLOCK) : (fl & ~O_NONBLOCK);
  return fcntl(recvFd_, F_SETFL, fl) == 0;
}

// Gives the sending port, which is what receivers see as the source. The address part is the
// wildcard the socket was bound to, not an interface address.
DtInetEndpoint DtInetUdpSocket::localEndpoint() const {
  if (sendFd_ < 0) return DtInetEndpoint();
  sockaddr_storage sa;
  socklen_t len = sizeof sa;
  if (getsockname(sendFd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return DtInetEndpoint();
  return DtInetEndpoint(DtInetAddr(reinterpret_cast<sockaddr*>(&sa)), portOf(sa));
}
