/*
 * Holds IPv4 and IPv6 addresses as network-order bytes plus a family, and answers questions about
 * them. The constructors that parse text or a sockaddr leave ok_ false and the bytes zero when
 * they fail. Device lookup and the local-address test both walk the host's interfaces through one
 * helper, which turns each entry into the same address type so that plain equality can match it.
 */
#include <cstdio>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <qvdis/inetAddr.h>
#include <sys/socket.h>

DtInetAddr::DtInetAddr() : family_(4), ok_(true) { std::memset(bytes_, 0, sizeof bytes_); }

DtInetAddr::DtInetAddr(const char* text, const char* netmask) : family_(4), ok_(false) {
  std::memset(bytes_, 0, sizeof bytes_);
  if (!text || !*text) return;
  if (inet_pton(AF_INET, text, bytes_) == 1) {
    ok_ = true;
  } else if (inet_pton(AF_INET6, text, bytes_) == 1) {
    family_ = 6;
    ok_ = true;
  } else if (std::strcmp(text, "localhost") == 0) {
    // Names are not looked up: that would ask a name server off this host.
    inet_pton(AF_INET, "127.0.0.1", bytes_);
    ok_ = true;
  } else {
    return;
  }
  if (netmask && *netmask && family_ == 4) {
    unsigned char mask[4];
    if (inet_pton(AF_INET, netmask, mask) != 1) {
      ok_ = false;
      std::memset(bytes_, 0, sizeof bytes_);
      return;
    }
    for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<unsigned char>(bytes_[i] | ~mask[i]);
  }
}

DtInetAddr::DtInetAddr(const struct sockaddr* address) : family_(4), ok_(false) {
  std::memset(bytes_, 0, sizeof bytes_);
  if (!address) return;
  if (address->sa_family == AF_INET) {
    // Copied out rather than cast, because a plain sockaddr need not be aligned for the larger
    // type.
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    std::memcpy(bytes_, &in.sin_addr, 4);
    ok_ = true;
  } else if (address->sa_family == AF_INET6) {
    sockaddr_in6 in6;
    std::memcpy(&in6, address, sizeof in6);
    std::memcpy(bytes_, &in6.sin6_addr, 16);
    family_ = 6;
    ok_ = true;
  }
}

// An address that failed to parse is all zeros too, so callers must test isOk() to tell the two
// apart.
bool DtInetAddr::isAny() const {
  for (int i = 0; i < byteCount(); ++i)
    if (bytes_[i]) return false;
  return true;
}

bool DtInetAddr::isMulticast() const {
  return isIpv6() ? bytes_[0] == 0xff : (bytes_[0] & 0xf0) == 0xe0;
}

bool DtInetAddr::isLoopback() const {
  if (!isIpv6()) return bytes_[0] == 127;
  for (int i = 0; i < 15; ++i)
    if (bytes_[i]) return false;
  return bytes_[15] == 1;
}

// The text is kept inside this object, so the next call on it overwrites what an earlier pointer
// shows.
const char* DtInetAddr::string() const {
  static_assert(sizeof text_ >= INET6_ADDRSTRLEN, "room for any address");
  if (!inet_ntop(isIpv6() ? AF_INET6 : AF_INET, bytes_, text_, sizeof text_)) text_[0] = '\0';
  return text_;
}

// Comparing all 16 bytes works for IPv4 as well, because the constructors zero the twelve it
// leaves unused.
bool DtInetAddr::operator==(const DtInetAddr& o) const {
  return family_ == o.family_ && ok_ == o.ok_ && std::memcmp(bytes_, o.bytes_, 16) == 0;
}

const char* DtInetEndpoint::string() const {
  std::snprintf(text_, sizeof text_, address_.isIpv6() ? "[%s]:%u" : "%s:%u", address_.string(),
                static_cast<unsigned>(port_));
  return text_;
}

namespace {
// Calls f(address, interface name) for every address of every interface;
// stops when f returns true.
template <class F>
void forEachInterfaceAddress(F f) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return;
  for (ifaddrs* p = list; p; p = p->ifa_next) {
    if (!p->ifa_addr) continue;
    DtInetAddr a(p->ifa_addr);
    // Link-layer and other entries fail isOk() and are skipped. Leaving by break, not return,
    // still frees the list.
    if (a.isOk() && f(a, p->ifa_name)) break;
  }
  freeifaddrs(list);
}
}  // namespace

DtInetDevice::DtInetDevice(const DtInetAddr& address) : address_(address), index_(0) {
  if (!address.isOk() || address.isAny()) return;
  forEachInterfaceAddress([this](const DtInetAddr& a, const char* name) {
    if (a != address_) return false;
    name_ = name;
    index_ = if_nametoindex(name);
    return true;
  });
}

DtInetAddr* DtInetUtils::getPrimaryBroadcastAddress(bool useIpv6) {
  if (useIpv6) return nullptr;
  return new DtInetAddr("127.255.255.255");
}

bool DtInetUtils::isLocalAddress(const DtInetAddr& address) {
  if (!address.isOk()) return false;
  if (address.isLoopback()) return true;
  bool found = false;
  forEachInterfaceAddress([&](const DtInetAddr& a, const char*) { return found = (a == address); });
  return found;
}
