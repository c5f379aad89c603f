// The DIS exercise connection: sends PDUs as UDP datagrams and turns received
// datagrams into PDU objects that it hands to callbacks registered by kind.
#pragma once
#include <mutex>
#include <qv/baseExerciseConn.h>
#include <qv/entityIdentifier.h>
#include <qv/pdu.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/eventId.h>
#include <qvdis/inetSocket.h>
#include <vector>

class DtExerciseConnInitializer;

// A PDU callback: the received PDU (owned by the connection, valid during the
// call only) and the user data given at registration.
typedef void (*DtPduCallbackFcn)(DtPdu* pdu, void* usr);

class DtExerciseConn : public DtBaseExerciseConn {
public:
  enum InitializationStatus {
    DtINIT_SUCCESS = 0,
    DtINIT_BAD_ARGUMENT = 1,  // a port outside 1..65535, no address or no socket
    DtINIT_SOCKET_ERROR = 2   // the socket could not be opened
  };

  // Sends to the primary broadcast address (127.255.255.255; IPv6 has none,
  // so useIpv6 fails) on port, receives on port. asynchIO is accepted for
  // the initializer's sake; input is always read in drainInput().
  // receiveOwnPdus: hand this connection's own datagrams, which come back
  // through the broadcast, to its callbacks too (off: they are dropped).
  DtExerciseConn(int port, int exerciseId, int siteId, int applicationNumber,
                 InitializationStatus* status = nullptr, bool useIpv6 = false,
                 bool asynchIO = false, bool receiveOwnPdus = false);
  // Sends to destination (broadcast, multicast or one host) on port,
  // receives on port; a multicast group is joined. With one host as
  // destination only one of the sockets sharing its port gets each datagram.
  DtExerciseConn(int port, const DtInetAddr& destination, int exerciseId, int siteId,
                 int applicationNumber, InitializationStatus* status = nullptr,
                 bool asynchIO = false, bool receiveOwnPdus = false);
  // Sends and receives through the caller's socket, which the connection uses
  // but does not own (the caller deletes it after the connection). Datagrams
  // whose source is the socket's localEndpoint() are taken as its own.
  DtExerciseConn(DtInetSocket* socket, int exerciseId, int siteId, int applicationNumber,
                 InitializationStatus* status = nullptr);
  // From the initializer's settings (its configuration file is applied
  // first if the program has not parsed its command line): port, exercise
  // id, site and application numbers, destination (empty: the primary
  // broadcast address) and the DIS version to send. *status 0 means usable.
  DtExerciseConn(DtExerciseConnInitializer& initializer, int* status = nullptr);
  ~DtExerciseConn() override;

  // The toolkit's version text.
  static const char* quorvidVersion();
  // The receive buffer a connection asks for on a socket it opens: the
  // system's default holds only some 90 small datagrams.
  static const int wantedReceiveBufferSize = 4 << 20;

  // Site and application numbers of this application.
  const DtSimulationAddress& simulationAddress() const { return address_; }
  int exerciseId() const { return exerciseId_; }
  // A new event identifier: this application's site and application and the
  // next event number (1, 2, ... 65535, 1, ...).
  DtEventId nextEventId();

  // Sending. Every datagram leaves with this connection's protocol version
  // (DtProtocolVersionToSend when it was made) and exercise id, and the
  // clock's simulation time as relative time stamp. sendStamped() writes them
  // into the PDU too; send() leaves the PDU as it is. Both return the bytes
  // sent or -1, and may be called from several threads at once.
  int sendStamped(DtPdu& pdu);
  int send(const DtPdu& pdu);

  // Receiving. The factory builds a PDU object from each received datagram by
  // its kind; add creators to it for further kinds.
  DtPduFactory* pduFactory() { return factory_; }
  // Calls cb(pdu, usr) for every received PDU of that kind, in the order the
  // callbacks were added. Callbacks may add and remove callbacks while they
  // run: a callback removed then is not called again, one added then is
  // called from the next PDU on.
  void addPduCallback(int kind, DtPduCallbackFcn cb, void* usr);
  // Removes every registration of cb with usr for the kind.
  void removePduCallback(int kind, DtPduCallbackFcn cb, void* usr);

  // Reads every waiting datagram; for each PDU in it (a datagram may bundle
  // several) of this exercise, from another sender, with a full DIS header
  // and callbacks for its kind, builds the PDU, runs the callbacks and
  // deletes the PDU, all inside the call.
  // maxTime >= 0 stops once that many seconds have passed (the datagrams
  // left wait for the next call). blockTime > 0 keeps receiving, waiting for
  // datagrams, until that many seconds have passed (maxTime still ends it
  // sooner). Returns the number of PDUs handed to callbacks.
  int drainInput(double maxTime = -1.0, double blockTime = 0.0);
  // The same without waiting, reading at most maxPdus datagrams (0 or less:
  // no limit).
  int drainInput(double maxTime, int maxPdus);

  // Called at the end of every drainInput(), after the PDU callbacks (the
  // reflected object lists time out silent objects there).
  typedef void (*DtDrainCallbackFcn)(void* usr);
  void addDrainCallback(DtDrainCallbackFcn cb, void* usr);
  void removeDrainCallback(DtDrainCallbackFcn cb, void* usr);

  // The socket traffic goes through (the replay program sends raw bytes on it).
  DtInetSocket* socket() { return socket_; }

private:
  struct Callback {
    DtPduCallbackFcn cb;
    void* usr;
    bool active;
  };

  // What every constructor does once it has its socket (null when it failed).
  void init0(DtInetSocket* socket, bool ownsSocket, int exerciseId, int siteId,
             int applicationNumber, bool receiveOwnPdus, InitializationStatus failure,
             InitializationStatus* status);
  void stamp(DtPdu& pdu) const;
  int drain(double maxTime, double blockTime, int maxPdus);
  // True when the datagram came from this connection's own socket.
  bool isOwnDatagram(const DtInetEndpoint& source) const;
  // Hands every PDU of one received datagram to its callbacks; returns how many.
  int deliverDatagram(const unsigned char* bytes, int n);
  int deliverPdu(const unsigned char* bytes, int n);
  void dispatch(DtPdu* pdu);
  void compactCallbacks();

  DtInetSocket* socket_;
  bool ownsSocket_;
  bool receiveOwnPdus_;
  int exerciseId_;
  int protocolVersion_;
  DtSimulationAddress address_;
  DtDisPduFactory* factory_;
  std::vector<Callback> callbacks_[256];
  int dispatchDepth_;
  bool callbacksRemoved_;
  std::mutex eventMutex_;
  unsigned short eventNum_;
  DtInetEndpoint ownEndpoint_;  // where this connection's datagrams come from
  bool ownAddressIsLocal_;
  std::vector<unsigned char> receiveBuffer_;
  std::vector<std::pair<DtDrainCallbackFcn, void*>> drainCallbacks_;
  void runDrainCallbacks();
};
