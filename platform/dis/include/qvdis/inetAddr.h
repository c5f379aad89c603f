// Internet addresses, endpoints and local devices for the DIS sockets.
#pragma once
#include <string>

struct sockaddr;

class DtInetAddr {
public:
  // 0.0.0.0, the IPv4 wildcard.
  DtInetAddr();
  // A numeric IPv4 or IPv6 address, or "localhost" (names are not looked
  // up). With a netmask (an IPv4
  // text, null or empty for none) the result is the broadcast address of the
  // address's subnet: 127.0.0.1 with 255.0.0.0 gives 127.255.255.255.
  // A text that names no address gives a wildcard address that is not ok.
  explicit DtInetAddr(const char* text, const char* netmask = nullptr);
  // The address of a socket address (IPv4 or IPv6); not ok for other families.
  explicit DtInetAddr(const struct sockaddr* address);

  bool isOk() const { return ok_; }
  bool isIpv6() const { return family_ == 6; }
  bool isAny() const;
  bool isMulticast() const;
  bool isLoopback() const;
  // The address bytes in network order: 4 for IPv4, 16 for IPv6.
  const unsigned char* bytes() const { return bytes_; }
  int byteCount() const { return isIpv6() ? 16 : 4; }

  // Numeric text; valid until the next call on this address.
  const char* string() const;

  bool operator==(const DtInetAddr& o) const;
  bool operator!=(const DtInetAddr& o) const { return !(*this == o); }

private:
  int family_;  // 4 or 6
  unsigned char bytes_[16];
  bool ok_;
  // Room for any numeric address (INET6_ADDRSTRLEN): no heap, so that the
  // source of every received datagram is cheap to copy.
  mutable char text_[46];
};

class DtInetEndpoint {
public:
  DtInetEndpoint() : protocol_(0), port_(0) {}
  DtInetEndpoint(const DtInetAddr& address, unsigned short port)
      : protocol_(0), address_(address), port_(port) {}

  int protocol() const { return protocol_; }
  void setProtocol(int protocol) { protocol_ = protocol; }
  const DtInetAddr& address() const { return address_; }
  void setAddress(const DtInetAddr& address) { address_ = address; }
  unsigned short port() const { return port_; }
  void setPort(unsigned short port) { port_ = port; }

  // "address:port" ("[address]:port" for IPv6); valid until the next call.
  const char* string() const;

  bool operator==(const DtInetEndpoint& o) const { return port_ == o.port_ && address_ == o.address_; }
  bool operator!=(const DtInetEndpoint& o) const { return !(*this == o); }

private:
  int protocol_;  // kept for the caller; every endpoint here is UDP
  DtInetAddr address_;
  unsigned short port_;
  mutable char text_[56];  // "[" address "]:" port
};

// A network interface of this host, named by one of its addresses.
class DtInetDevice {
public:
  explicit DtInetDevice(const DtInetAddr& address);
  // True when an interface of this host has the address.
  bool isOk() const { return index_ > 0; }
  const DtInetAddr& address() const { return address_; }
  const char* name() const { return name_.c_str(); }
  // The system's interface index; 0 when there is no such interface.
  unsigned int index() const { return index_; }

private:
  DtInetAddr address_;
  std::string name_;
  unsigned int index_;
};

class DtInetUtils {
public:
  // The address DIS traffic is broadcast to unless the user names another:
  // 127.255.255.255, so that traffic stays on this host. IPv6 has no
  // broadcast: null. The caller deletes the result.
  static DtInetAddr* getPrimaryBroadcastAddress(bool useIpv6);
  // True when the address belongs to this host (loopback or an interface's).
  static bool isLocalAddress(const DtInetAddr& address);
};
