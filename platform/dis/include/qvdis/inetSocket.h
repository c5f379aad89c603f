// UDP sockets of the DIS binding. A socket sends to one destination endpoint
// and receives on a port that several programs of one host may share; it
// sends from a port of its own, so a receiver can tell its own datagrams.
#pragma once
#include <qvdis/inetAddr.h>

class DtInetSocket {
public:
  DtInetSocket() {}
  virtual ~DtInetSocket() {}
  DtInetSocket(const DtInetSocket&) = delete;
  DtInetSocket& operator=(const DtInetSocket&) = delete;

  // True when the socket opened and can send and receive.
  virtual bool isOk() const = 0;
  // Sends one datagram to endpoint(). flags are the system's send flags.
  // Returns the bytes sent, or -1.
  virtual int send(const void* bytes, int count, int flags = 0) = 0;
  // Takes one waiting datagram into buffer: the number of bytes stored (a
  // datagram longer than capacity is cut to it), 0 when nothing is waiting
  // or on an error. flags are the system's receive flags (MSG_DONTWAIT); a
  // blocking socket without them waits for a datagram.
  virtual int recv(void* buffer, int capacity, DtInetEndpoint* source = nullptr, int flags = 0) = 0;
  // Waits at most seconds (0: not at all) until a datagram is waiting.
  virtual bool waitForInput(double seconds) = 0;
  // The system's receive buffer size in bytes (-1 when not open).
  virtual int receiveBufferSize() const = 0;
  virtual bool setReceiveBufferSize(int bytes) = 0;
  // Joins a multicast group, on the device's interface or the system's choice.
  virtual bool joinGroup(const DtInetAddr& group, const DtInetDevice* device = nullptr) = 0;
  virtual bool setNonBlockingOption(bool on) = 0;
  // Where datagrams are sent.
  virtual const DtInetEndpoint& endpoint() const = 0;
  // Where datagrams come from, as the socket is bound (the address may be the
  // wildcard).
  virtual DtInetEndpoint localEndpoint() const = 0;
  // The port datagrams are received on.
  virtual unsigned short receivePort() const = 0;
};

// One slot of a batch receive: where a datagram goes and what arrived.
struct DtInetDatagram {
  unsigned char* buffer = nullptr;
  int capacity = 0;
  // The datagram's real size: more than capacity when it did not fit (only
  // the first capacity bytes are stored then).
  int size = 0;
  DtInetEndpoint source;
};

class DtInetUdpSocket : public DtInetSocket {
public:
  // Sends to endpoint; receives on receivePort (0: the endpoint's port) on
  // every local address, broadcasts included. shareAddress lets other sockets
  // of this host receive on the same port (SO_REUSEADDR, SO_REUSEPORT). With
  // a multicast endpoint the socket joins its group; multicastLoopback makes
  // this host's other receivers get what it sends. device picks the interface
  // for multicast.
  DtInetUdpSocket(const DtInetEndpoint& endpoint, int receivePort = 0,
                  const DtInetDevice* device = nullptr, bool shareAddress = true,
                  bool multicastLoopback = true);
  ~DtInetUdpSocket() override;

  bool isOk() const override { return ok_; }
  int send(const void* bytes, int count, int flags = 0) override;
  int recv(void* buffer, int capacity, DtInetEndpoint* source = nullptr, int flags = 0) override;
  bool waitForInput(double seconds) override;
  int receiveBufferSize() const override;
  bool setReceiveBufferSize(int bytes) override;
  bool joinGroup(const DtInetAddr& group, const DtInetDevice* device = nullptr) override;
  bool setNonBlockingOption(bool on) override;
  const DtInetEndpoint& endpoint() const override { return endpoint_; }
  DtInetEndpoint localEndpoint() const override;
  unsigned short receivePort() const override { return receivePort_; }

  // Takes up to count waiting datagrams in one system call, without
  // waiting; returns how many were taken (0 when none was waiting).
  int recvBatch(DtInetDatagram* datagrams, int count);

  // The system's descriptors, for polling several sockets at once.
  int receiveDescriptor() const { return recvFd_; }
  int sendDescriptor() const { return sendFd_; }

private:
  void open(const DtInetDevice* device, bool shareAddress, bool multicastLoopback);

  DtInetEndpoint endpoint_;
  // The destination in the system's form, made once: every send uses it.
  struct Destination;
  Destination* destination_;
  unsigned short receivePort_;
  int recvFd_;
  int sendFd_;
  bool ok_;
};

// The socket of a DIS exercise: a UDP socket as above.
class DtDisSocket : public DtInetUdpSocket {
public:
  // socketId is the application's own number for the socket, kept unchanged.
  DtDisSocket(const DtInetEndpoint& endpoint, int receivePort = 0,
              const DtInetDevice* device = nullptr, int socketId = 0,
              bool shareAddress = true, bool multicastLoopback = true)
      : DtInetUdpSocket(endpoint, receivePort, device, shareAddress, multicastLoopback),
        socketId_(socketId) {}
  int socketId() const { return socketId_; }

private:
  int socketId_;
};
