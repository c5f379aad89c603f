// The DIS exercise connection over loopback UDP. Ports 23100-23199, 24520-24529.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <qvdis/exerciseConn.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const int kKind = 150;  // a kind no standard PDU uses

// PDUs are made on several threads at once in the sending test.
std::atomic<int> liveTestPdus{0};

class TestPdu : public DtPdu {
public:
  explicit TestPdu(int len = 20) : creator(0) {
    ++liveTestPdus;
    // Called from this constructor, where virtual calls already resolve to TestPdu, so a request
    // for the kind made in here gets kKind.
    initPdu(len);
  }
  TestPdu(const DtNetPduHeader* h, DtBufferPlaceHolder* holder, DtPduFactory* f, int made)
      : creator(made) {
    ++liveTestPdus;
    initPdu(h, holder, f);
  }
  ~TestPdu() override { --liveTestPdus; }
  int internalGetPduKind() const override { return kKind; }
  // Tells who built the PDU: 0 for one made by a test, 1 for createA, 2 for createB.
  int creator;
};

// The object comes from new and is handed to the connection, which deletes it after the callbacks.
DtPdu* createA(const DtNetPduHeader* h, DtBufferPlaceHolder* holder, DtPduFactory* f) {
  return new TestPdu(h, holder, f, 1);
}
DtPdu* createB(const DtNetPduHeader* h, DtBufferPlaceHolder* holder, DtPduFactory* f) {
  return new TestPdu(h, holder, f, 2);
}

// A copy of what a callback saw. It holds bytes rather than the PDU pointer because the PDU is
// gone once its callbacks have run.
struct Got {
  std::vector<unsigned char> bytes;
  void* usr;
  int creator;
  int length;
};

struct Inbox {
  std::vector<Got> got;
};

// The general callback: usr must be the Inbox given at registration. A PDU that is not a TestPdu
// is still recorded, with creator -1.
void record(DtPdu* pdu, void* usr) {
  auto* box = static_cast<Inbox*>(usr);
  const TestPdu* t = dynamic_cast<const TestPdu*>(pdu);
  Got g;
  g.bytes.assign(pdu->packet(), pdu->packet() + pdu->length());
  g.usr = usr;
  g.creator = t ? t->creator : -1;
  g.length = pdu->length();
  box->got.push_back(g);
}

// Drains until pred holds or two seconds have passed.
template <class Pred>
bool drainUntil(std::vector<DtExerciseConn*> conns, Pred pred) {
  // The predicate is tested between whole rounds, and one round can hand over several PDUs. A test
  // that waits for an exact count can therefore be carried past it by an extra PDU, and then fails
  // by running out the two seconds.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Waits up to 10 ms on each connection in turn, which keeps the loop from spinning while
    // nothing arrives.
    for (DtExerciseConn* c : conns) c->drainInput(-1.0, 0.01);
  }
  return true;
}

// Gives straggling datagrams time to arrive, reading them.
void settle(std::vector<DtExerciseConn*> conns) {
  // Needed before checking that something did not arrive, since there is no event to wait for in
  // that case.
  for (DtExerciseConn* c : conns) c->drainInput(0.2, 0.2);
}

// A PDU whose body bytes carry a number.
TestPdu numbered(unsigned char n, int len = 20) {
  // Byte 12 is the first one after the 12-byte DIS header, so stamping the header on sending
  // leaves the number alone.
  TestPdu p(len);
  p.setByteAt(12, n);
  return p;
}

// Sends raw bytes to 127.0.0.1:port from a socket of no connection.
void sendRaw(int port, const void* bytes, size_t n) {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  // A failed ASSERT returns from this helper alone. The calling test runs on and is marked as
  // failed.
  ASSERT_GE(fd, 0);
  sockaddr_in to;
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<unsigned short>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(static_cast<ssize_t>(n),
            ::sendto(fd, bytes, n, 0, reinterpret_cast<sockaddr*>(&to), sizeof to));
  ::close(fd);
}

}  // namespace

// Both connections use exercise 3 and one port, and reach each other through the loopback
// broadcast address. That also brings each sender its own datagrams, which it has to leave out.
TEST(DisConnection, PeersSharingABroadcastPortGetEachOthersPdusWithTheirUserPointer) {
  const int port = 23100;
  DtExerciseConn::InitializationStatus sa, sb;
  DtExerciseConn a(port, 3, 1, 2, &sa);
  DtExerciseConn b(port, 3, 4, 5, &sb);
  ASSERT_EQ(DtExerciseConn::DtINIT_SUCCESS, sa);
  ASSERT_EQ(DtExerciseConn::DtINIT_SUCCESS, sb);
  EXPECT_EQ(port, a.socket()->endpoint().port());
  EXPECT_STREQ("127.255.255.255", a.socket()->endpoint().address().string());
  Inbox inA, inB;
  for (DtExerciseConn* c : {&a, &b}) c->pduFactory()->addCreator(kKind, createA);
  a.addPduCallback(kKind, record, &inA);
  b.addPduCallback(kKind, record, &inB);

  a.clock()->setSimTime(12.5);
  TestPdu p = numbered(7);
  // Deliberately wrong exercise and version: sendStamped has to replace both in the PDU itself,
  // with the connection's exercise 3 and the version to send.
  p.setExerciseId(9);
  p.setVersion(1);
  ASSERT_EQ(20, a.sendStamped(p));
  // The PDU carries what was sent.
  EXPECT_EQ(3, p.exerciseId());
  EXPECT_EQ(DtProtocolVersionToSend, p.protocolVersion());
  EXPECT_NEAR(12.5, p.timeStamp(), 1e-5);
  EXPECT_EQ(DtTimeStampRelative, p.timeStampType());

  // Draining a as well gives it the chance to deliver its own PDU wrongly, which is what the empty
  // inA check is about.
  ASSERT_TRUE(drainUntil({&a, &b}, [&] { return inB.got.size() == 1; }));
  settle({&a, &b});
  ASSERT_EQ(1u, inB.got.size());
  EXPECT_TRUE(inA.got.empty()) << "a connection does not get its own PDUs back";
  const Got& g = inB.got[0];
  EXPECT_EQ(&inB, g.usr);
  EXPECT_EQ(1, g.creator);
  ASSERT_EQ(20, g.length);
  EXPECT_EQ(std::vector<unsigned char>(p.packet(), p.packet() + 20), g.bytes);
  // The one PDU still alive is p. This has to stay ahead of the construction of q, which would
  // raise the count to two.
  EXPECT_EQ(0, liveTestPdus - 1) << "received PDUs are deleted after their callbacks";

  // And the other way.
  TestPdu q = numbered(8);
  ASSERT_EQ(20, b.sendStamped(q));
  ASSERT_TRUE(drainUntil({&a, &b}, [&] { return inA.got.size() == 1; }));
  EXPECT_EQ(8, inA.got[0].bytes[12]);
  // Still one: b has not been given q, its own PDU.
  EXPECT_EQ(1u, inB.got.size());
}

TEST(DisConnection, OwnPdusComeBackOnlyWhenAskedFor) {
  const int port = 23101;
  DtExerciseConn::InitializationStatus s;
  // The last argument asks for the connection's own PDUs, which the default leaves out.
  DtExerciseConn self(port, 1, 1, 1, &s, false, false, true);
  ASSERT_EQ(DtExerciseConn::DtINIT_SUCCESS, s);
  Inbox in;
  self.pduFactory()->addCreator(kKind, createA);
  self.addPduCallback(kKind, record, &in);
  TestPdu p = numbered(1);
  self.sendStamped(p);
  EXPECT_TRUE(drainUntil({&self}, [&] { return in.got.size() == 1; }));
}

TEST(DisConnection, ConnectionsOnDistinctPortsExchangeThroughTheirSockets) {
  const int pa = 23102, pb = 23103;
  DtInetAddr lo("127.0.0.1");
  // The ports are crossed: sa sends to 23103 and receives on 23102, sb the other way round. The
  // sockets are declared before the connections, so they are destroyed after them.
  DtDisSocket sa(DtInetEndpoint(lo, pb), pa);
  DtDisSocket sb(DtInetEndpoint(lo, pa), pb);
  ASSERT_TRUE(sa.isOk());
  ASSERT_TRUE(sb.isOk());
  EXPECT_EQ(pa, sa.receivePort());
  DtExerciseConn::InitializationStatus st;
  DtExerciseConn a(&sa, 1, 1, 1, &st);
  ASSERT_EQ(DtExerciseConn::DtINIT_SUCCESS, st);
  DtExerciseConn b(&sb, 1, 2, 2);
  Inbox inA, inB;
  for (DtExerciseConn* c : {&a, &b}) c->pduFactory()->addCreator(kKind, createA);
  a.addPduCallback(kKind, record, &inA);
  b.addPduCallback(kKind, record, &inB);
  for (unsigned char i = 0; i < 3; ++i) {
    TestPdu p = numbered(i);
    ASSERT_EQ(20, a.sendStamped(p));
    TestPdu q = numbered(static_cast<unsigned char>(100 + i));
    // Uses send here and sendStamped above, so both ways of sending are checked over sockets the
    // caller supplied.
    ASSERT_EQ(20, b.send(q));
  }
  ASSERT_TRUE(drainUntil({&a, &b}, [&] { return inA.got.size() == 3 && inB.got.size() == 3; }));
  for (int i = 0; i < 3; ++i) {
    // Compares by position, so the PDUs must also arrive in the order they were sent.
    EXPECT_EQ(i, inB.got[i].bytes[12]);
    EXPECT_EQ(100 + i, inA.got[i].bytes[12]);
  }
  // The sockets are the caller's: they outlive the connections.
}

// Unlike sendStamped, send puts exercise and time into the outgoing datagram and leaves the
// caller's PDU untouched, which the byte copy taken beforehand proves.
TEST(DisConnection, SendLeavesThePduAsItIsAndStampsTheDatagram) {
  const int port = 23104;
  DtExerciseConn a(port, 42, 1, 1), b(port, 42, 2, 2);
  Inbox in;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, record, &in);
  // 3601.25 seconds is one hour and 1.25 seconds, so the stamp read back below is 1.25.
  a.clock()->setSimTime(3601.25);  // a time stamp counts the seconds past the hour
  TestPdu p = numbered(5);
  p.setExerciseId(7);
  std::vector<unsigned char> before(p.packet(), p.packet() + p.length());
  ASSERT_EQ(20, a.send(p));
  EXPECT_EQ(before, std::vector<unsigned char>(p.packet(), p.packet() + p.length()));
  ASSERT_TRUE(drainUntil({&b}, [&] { return in.got.size() == 1; }));
  TestPdu got;
  // Puts the received bytes into a fresh PDU so that its accessors can decode exercise and time.
  got.writeBytes(0, in.got[0].bytes.data(), 20);
  EXPECT_EQ(42, got.exerciseId());
  EXPECT_NEAR(1.25, got.timeStamp(), 1e-5);
  EXPECT_EQ(5, got.byteAt(12));
}

// A registration is identified by kind, function and user pointer together. The three inboxes
// share kind and function, so the pointer alone tells them apart.
TEST(DisConnection, RemovedCallbacksGetNothingAndOthersStay) {
  const int port = 23105;
  DtExerciseConn a(port, 1, 1, 1), b(port, 1, 2, 2);
  Inbox keep, gone, sameFnOtherUser;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, record, &keep);
  b.addPduCallback(kKind, record, &gone);
  b.addPduCallback(kKind, record, &gone);  // a second registration goes too
  b.addPduCallback(kKind, record, &sameFnOtherUser);
  TestPdu p = numbered(1);
  a.sendStamped(p);
  ASSERT_TRUE(drainUntil({&b}, [&] { return keep.got.size() == 1; }));
  // Registered twice, so called twice for the one PDU.
  EXPECT_EQ(2u, gone.got.size());
  // One call takes out both registrations of gone, so its count stays at 2 after the next PDU
  // while the other two inboxes go on to 2.
  b.removePduCallback(kKind, record, &gone);
  a.sendStamped(p);
  ASSERT_TRUE(drainUntil({&b}, [&] { return keep.got.size() == 2; }));
  EXPECT_EQ(2u, gone.got.size());
  EXPECT_EQ(2u, sameFnOtherUser.got.size());
  // With no callback left for the kind nothing is built.
  b.removePduCallback(kKind, record, &keep);
  b.removePduCallback(kKind, record, &sameFnOtherUser);
  a.sendStamped(p);
  // Nothing is expected to arrive, so this waits a fixed time instead of for a count.
  settle({&b});
  EXPECT_EQ(2u, keep.got.size());
  EXPECT_EQ(1, liveTestPdus);  // only p
}

namespace {
// Shared by the three callbacks below through their user pointer. The counters show which of them
// ran, and how often.
struct Dispatch {
  DtExerciseConn* conn;
  int selfRemovingCalls = 0;
  int laterCalls = 0;
  int addedCalls = 0;
  // Set on the first run, so that a selfRemoving called again by mistake would not register added
  // a second time.
  bool added = false;
};

void added(DtPdu*, void* usr) { ++static_cast<Dispatch*>(usr)->addedCalls; }
void later(DtPdu*, void* usr) { ++static_cast<Dispatch*>(usr)->laterCalls; }
// Changes the callback list while the connection is walking it: it removes its own entry, then
// adds one for the same kind and one for a kind that has none.
void selfRemoving(DtPdu*, void* usr) {
  auto* d = static_cast<Dispatch*>(usr);
  ++d->selfRemovingCalls;
  d->conn->removePduCallback(kKind, selfRemoving, usr);
  if (!d->added) {
    d->added = true;
    d->conn->addPduCallback(kKind, added, usr);
    // A callback for a kind with no list yet.
    d->conn->addPduCallback(kKind + 1, added, usr);
  }
}
}  // namespace

// With three PDUs, the first runs selfRemoving and later, and registers added too late for that
// PDU. The second and third run later and added. That gives 1, 3 and 2 calls, and shows that
// removing an entry does not make the walk skip the one after it.
TEST(DisConnection, CallbacksMayRemoveThemselvesAndAddOthersWhileTheyRun) {
  const int port = 23106;
  DtExerciseConn a(port, 1, 1, 1), b(port, 1, 2, 2);
  Dispatch d;
  d.conn = &b;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, selfRemoving, &d);
  b.addPduCallback(kKind, later, &d);
  for (int i = 0; i < 3; ++i) {
    TestPdu p = numbered(static_cast<unsigned char>(i));
    a.sendStamped(p);
  }
  ASSERT_TRUE(drainUntil({&b}, [&] { return d.laterCalls == 3; }));
  EXPECT_EQ(1, d.selfRemovingCalls);
  EXPECT_EQ(2, d.addedCalls) << "a callback added during dispatch runs from the next PDU on";
}

TEST(DisConnection, DatagramsTooShortOrOfAnotherExerciseAreDropped) {
  const int port = 23107;
  DtExerciseConn b(port, 4, 2, 2);
  Inbox in;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, record, &in);

  // Exact-size heap buffers: nothing may read past what arrived.
  for (int n : {1, 3, 11}) {
    std::unique_ptr<unsigned char[]> shortOne(new unsigned char[n]);
    std::memset(shortOne.get(), 0, n);
    if (n > 2) shortOne[2] = kKind;
    if (n > 1) shortOne[1] = 4;
    sendRaw(port, shortOne.get(), n);
  }
  // An empty datagram is valid in UDP and has to be taken off the socket without stopping the ones
  // behind it.
  sendRaw(port, "", 0);
  TestPdu other = numbered(1);
  other.setExerciseId(5);
  sendRaw(port, other.packet(), other.length());
  // A header that claims more bytes than arrived: the PDU holds what arrived.
  TestPdu liar = numbered(2, 16);
  liar.setExerciseId(4);
  // Claims 400 bytes while 16 are sent. The delivered PDU must have length 16.
  liar.setPduLength(400);
  sendRaw(port, liar.packet(), liar.length());
  // Sent last, so its arrival shows that the bad datagrams before it did not stop the connection
  // from reading.
  TestPdu good = numbered(3);
  good.setExerciseId(4);
  sendRaw(port, good.packet(), good.length());

  ASSERT_TRUE(drainUntil({&b}, [&] { return in.got.size() == 2; }));
  settle({&b});
  ASSERT_EQ(2u, in.got.size());
  EXPECT_EQ(16, in.got[0].length);
  EXPECT_EQ(2, in.got[0].bytes[12]);
  EXPECT_EQ(3, in.got[1].bytes[12]);
}

// Several PDUs in one datagram, each padded with zeros to a multiple of 8
// bytes (or not padded at all): every one is handed over with its own bytes,
// one of another exercise is skipped, and the last one, whose header claims
// more than is left, gets only what is left.
TEST(DisConnection, EveryPduOfABundledDatagramIsDelivered) {
  const int port = 24520;
  DtExerciseConn b(port, 4, 2, 2);
  Inbox in;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, record, &in);

  // Returns the bytes by value, because the PDU they come from ends with the call.
  auto pdu = [](unsigned char n, int len, int exercise) {
    TestPdu p = numbered(n, len);
    p.setExerciseId(exercise);
    return std::vector<unsigned char>(p.packet(), p.packet() + p.length());
  };
  std::vector<unsigned char> bundle;
  // Pads by the size of the whole bundle, so the next PDU starts at a multiple of padTo counted
  // from the start of the datagram. With padTo 1 nothing is added.
  auto add = [&bundle](const std::vector<unsigned char>& p, int padTo) {
    bundle.insert(bundle.end(), p.begin(), p.end());
    while (bundle.size() % padTo != 0) bundle.push_back(0);
  };
  add(pdu(1, 20, 4), 8);   // padded to 24
  // Starts at 24 and is padded from 52 to 56. Skipping it means stepping over its padding too, or
  // the PDU behind it is lost.
  add(pdu(2, 28, 5), 8);   // another exercise: skipped
  // Runs from 56 to 76 and the next PDU begins right there. As 76 is not a multiple of 8, a reader
  // that simply rounded up would start at 80, inside the next PDU.
  add(pdu(3, 20, 4), 1);   // not padded
  add(pdu(4, 36, 4), 1);
  std::vector<unsigned char> last = pdu(5, 16, 4);
  // Starts at 112, and 16 bytes are left. Bytes 8 and 9 hold the length, high byte first: 0x0190
  // is 400.
  last[8] = 0x01;  // claims 400 bytes
  last[9] = 0x90;
  add(last, 1);
  // Exact size: nothing may read past what arrived.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[bundle.size()]);
  std::memcpy(exact.get(), bundle.data(), bundle.size());
  sendRaw(port, exact.get(), bundle.size());

  ASSERT_TRUE(drainUntil({&b}, [&] { return in.got.size() == 4; })) << in.got.size();
  settle({&b});
  ASSERT_EQ(4u, in.got.size());
  // Number 2 is absent because it belongs to exercise 5. The last length is the 16 bytes left, not
  // the 400 claimed.
  const int numbers[] = {1, 3, 4, 5}, lengths[] = {20, 20, 36, 16};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(numbers[i], in.got[i].bytes[12]) << i;
    EXPECT_EQ(lengths[i], in.got[i].length) << i;
  }
}

// A kind has one creator at a time. The creator number carried by the received PDU tells which
// function built it.
TEST(DisConnection, ALaterCreatorForAKindReplacesTheEarlierOne) {
  const int port = 23108;
  DtExerciseConn a(port, 1, 1, 1), b(port, 1, 2, 2);
  Inbox in;
  b.pduFactory()->addCreator(kKind, createA);
  b.pduFactory()->addCreator(kKind, createB);
  b.addPduCallback(kKind, record, &in);
  TestPdu p = numbered(1);
  a.sendStamped(p);
  ASSERT_TRUE(drainUntil({&b}, [&] { return in.got.size() == 1; }));
  EXPECT_EQ(2, in.got[0].creator);
  // Registering the same creator again changes nothing.
  b.pduFactory()->addCreator(kKind, createB);
  a.sendStamped(p);
  ASSERT_TRUE(drainUntil({&b}, [&] { return in.got.size() == 2; }));
  EXPECT_EQ(2, in.got[1].creator);
}

TEST(DisConnection, DrainTakesAtMostMaxPdusAndWaitsOnlyWhenAsked) {
  const int port = 23109;
  DtExerciseConn a(port, 1, 1, 1), b(port, 1, 2, 2);
  Inbox in;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, record, &in);
  for (int i = 0; i < 5; ++i) {
    TestPdu p = numbered(static_cast<unsigned char>(i));
    a.sendStamped(p);
  }
  ASSERT_TRUE(b.socket()->waitForInput(2.0));
  // waitForInput returns as soon as the first datagram is there, and the exact counts below need
  // all five.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all five on loopback
  // The type of the second argument decides its meaning: the int 2 caps the number of PDUs, while
  // a double such as 0.0 is the time to wait in seconds. Writing 2.0 here would change the test.
  EXPECT_EQ(2, b.drainInput(-1.0, 2));
  // Takes the three left over from the capped call, so PDUs beyond the cap stay queued and are not
  // lost.
  EXPECT_EQ(3, b.drainInput(-1.0, 0.0));
  EXPECT_EQ(0, b.drainInput(-1.0, 100));

  // Without traffic: no wait by default, blockTime waits, maxTime cuts it.
  auto t0 = std::chrono::steady_clock::now();
  b.drainInput();
  double quick = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(quick, 0.5);  // no wait; the bound only allows for a loaded machine
  t0 = std::chrono::steady_clock::now();
  b.drainInput(-1.0, 0.15);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Slightly below the 0.15 asked for, to allow for timer rounding.
  EXPECT_GE(waited, 0.14);
  t0 = std::chrono::steady_clock::now();
  // The first argument limits the whole call, so it ends after about 0.05 seconds although it may
  // wait 5 for input.
  b.drainInput(0.05, 5.0);
  double cut = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(cut, 0.04);
  EXPECT_LT(cut, 1.0);

  // A PDU that arrives while the drain waits is handed over in that call.
  std::thread sender([&] {
    // The delay lets the main thread enter drainInput first, so that the PDU arrives during the
    // wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TestPdu p = numbered(9);
    a.sendStamped(p);
  });
  // The limits of 2.0 and 0.5 seconds both leave ample room for the 50 ms delay.
  EXPECT_EQ(1, b.drainInput(2.0, 0.5));
  sender.join();
  EXPECT_EQ(9, in.got.back().bytes[12]);
}

TEST(DisConnection, SendingFromSeveralThreadsAtOnceLosesNothing) {
  const int port = 23110;
  DtExerciseConn a(port, 1, 1, 1), b(port, 1, 2, 2);
  // A larger buffer gives room for bursts from four senders while the main thread is busy in a
  // callback.
  b.socket()->setReceiveBufferSize(1 << 20);
  std::set<int> seen;
  b.pduFactory()->addCreator(kKind, createA);
  b.addPduCallback(kKind, [](DtPdu* pdu, void* usr) {
    // Makes one number from the two body bytes: thread 1, round 7 gives 1 * 256 + 7 = 263. Being a
    // set, it counts distinct PDUs, so a duplicate cannot hide a loss.
    static_cast<std::set<int>*>(usr)->insert(pdu->byteAt(12) * 256 + pdu->byteAt(13));
  }, &seen);
  const int threads = 4, each = 50;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&a, t] {
      for (int i = 0; i < each; ++i) {
        // Each round builds its own PDUs, because sendStamped writes into the one it is given.
        // What the threads share is the connection.
        TestPdu p(20);
        p.setByteAt(12, static_cast<unsigned char>(t));
        p.setByteAt(13, static_cast<unsigned char>(i));
        a.sendStamped(p);
        TestPdu q(20);
        // Adding 10 keeps the PDUs of send apart from those of sendStamped: threads 0 to 3 become
        // 10 to 13.
        q.setByteAt(12, static_cast<unsigned char>(t + 10));
        q.setByteAt(13, static_cast<unsigned char>(i));
        a.send(q);
      }
    });
  }
  // Drained while the threads send, so the receive buffer never overflows.
  bool all = drainUntil({&b}, [&] { return seen.size() == 2u * threads * each; });
  // Joined before the result is checked, whatever it is, because destroying a thread that is still
  // joinable ends the program.
  for (auto& th : pool) th.join();
  EXPECT_TRUE(all) << seen.size();
}

TEST(DisConnection, ConstructorsReportTheirStatusAndKeepTheirNumbers) {
  struct Case {
    const char* name;
    // A std::function rather than a plain function pointer, because two of the cases capture a
    // socket.
    std::function<DtExerciseConn*(DtExerciseConn::InitializationStatus*)> make;
    DtExerciseConn::InitializationStatus expected;
  };
  DtDisSocket good(DtInetEndpoint(DtInetAddr("127.0.0.1"), 23112), 23113);
  // The address does not parse, which leaves a socket that is not ok for the closed socket case.
  DtDisSocket bad(DtInetEndpoint(DtInetAddr("not an address"), 23114), 23114);
  EXPECT_FALSE(bad.isOk());
  const Case cases[] = {
    {"ports", [](auto* s) { return new DtExerciseConn(23111, 1, 6, 7, s); }, DtExerciseConn::DtINIT_SUCCESS},
    {"port 0", [](auto* s) { return new DtExerciseConn(0, 1, 6, 7, s); }, DtExerciseConn::DtINIT_BAD_ARGUMENT},
    {"port 70000", [](auto* s) { return new DtExerciseConn(70000, 1, 6, 7, s); }, DtExerciseConn::DtINIT_BAD_ARGUMENT},
    {"IPv6 has no broadcast", [](auto* s) { return new DtExerciseConn(23111, 1, 6, 7, s, true); },
     DtExerciseConn::DtINIT_BAD_ARGUMENT},
    {"address", [](auto* s) { return new DtExerciseConn(23111, DtInetAddr("127.0.0.1"), 1, 6, 7, s); },
     DtExerciseConn::DtINIT_SUCCESS},
    {"bad address", [](auto* s) { return new DtExerciseConn(23111, DtInetAddr("x..y"), 1, 6, 7, s); },
     DtExerciseConn::DtINIT_BAD_ARGUMENT},
    {"socket", [&good](auto* s) { return new DtExerciseConn(&good, 1, 6, 7, s); }, DtExerciseConn::DtINIT_SUCCESS},
    {"closed socket", [&bad](auto* s) { return new DtExerciseConn(&bad, 1, 6, 7, s); },
     DtExerciseConn::DtINIT_SOCKET_ERROR},
    {"no socket", [](auto* s) { return new DtExerciseConn(static_cast<DtInetSocket*>(nullptr), 1, 6, 7, s); },
     DtExerciseConn::DtINIT_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a value that no case but the closed socket expects, so in the others a
    // constructor that does not report its status is noticed.
    DtExerciseConn::InitializationStatus s = DtExerciseConn::DtINIT_SOCKET_ERROR;
    // Destroyed at the end of each round, which frees port 23111 for the next case and ends a
    // connection before the socket it borrowed.
    std::unique_ptr<DtExerciseConn> conn(c.make(&s));
    EXPECT_EQ(c.expected, s);
    // Address and exercise are kept even when the connection could not be set up, so these checks
    // run for failed cases too.
    EXPECT_EQ(DtSimulationAddress(6, 7), conn->simulationAddress());
    EXPECT_EQ(1, conn->exerciseId());
    // A failed connection is still safe to use.
    TestPdu p(20);
    if (s != DtExerciseConn::DtINIT_SUCCESS) {
      // On a failed connection sending reports -1 and draining reports 0 PDUs.
      EXPECT_EQ(-1, conn->sendStamped(p));
      EXPECT_EQ(0, conn->drainInput(-1.0, 0.0));
    }
  }
  // No status asked for.
  DtExerciseConn quiet(0, 1, 1, 1);
  EXPECT_EQ(0, quiet.drainInput());
}

TEST(DisConnection, EventIdsCarryTheSimulationAddressAndCountUp) {
  DtExerciseConn c(23115, 1, 3, 7);
  DtEventId first = c.nextEventId();
  DtEventId second = c.nextEventId();
  EXPECT_EQ(DtEventId(3, 7, 1), first);
  EXPECT_EQ(DtEventId(3, 7, 2), second);
  // Two numbers are used up above, so this takes 3 to 65535. The next one wraps round to 1,
  // passing over 0.
  for (int i = 3; i <= 65535; ++i) c.nextEventId();
  EXPECT_EQ(1, c.nextEventId().eventNum()) << "event number 0 is never used";
}

// Simulation time is a stored value and not a running one, so it can be compared exactly. The
// sleeps are there to expose a clock that moves by itself.
TEST(DtClockTest, SimulationTimeStaysWhatWasSetStartedOrNot) {
  DtClock clock;
  EXPECT_EQ(0.0, clock.simTime());
  EXPECT_FALSE(clock.isRunning());
  clock.setSimTime(7.25);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(7.25, clock.simTime());
  clock.start();
  EXPECT_TRUE(clock.isRunning());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(7.25, clock.simTime()) << "a started clock does not run on by itself";
  clock.setSimTime(1.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(1.0, clock.simTime()) << "a frame's time holds until the next frame sets another";
  // Negative times are kept as they are, not raised to zero.
  clock.setSimTime(-2.5);
  EXPECT_EQ(-2.5, clock.simTime());
}

TEST(DtClockTest, ElapsedRealTimeCountsFromCreationWhetherStartedOrNot) {
  DtClock never;
  DtClock started;
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // Started after the sleep on purpose: a start() that reset the count would leave it near zero,
  // well under the 0.055 expected below.
  started.start();
  EXPECT_GE(never.elapsedRealTime(), 0.055);
  EXPECT_GE(started.elapsedRealTime(), 0.055) << "start() does not reset it";
  double a = never.elapsedRealTime();
  double b = never.elapsedRealTime();
  // Two readings may be equal, but the later one must not be smaller.
  EXPECT_LE(a, b);
  EXPECT_LT(b, 60.0);
}

TEST(DtClockTest, TheConnectionsClockStampsWhatItSends) {
  DtExerciseConn c(23116, 1, 1, 1);
  EXPECT_EQ(0.0, c.clock()->simTime());
  c.clock()->setSimTime(100.0);
  TestPdu p(20);
  c.sendStamped(p);
  EXPECT_NEAR(100.0, p.timeStamp(), 1e-5);
}

TEST(DtInet, AddressesParseAndPrint) {
  struct Case {
    const char* text;
    const char* mask;
    bool ok;
    const char* printed;
  } cases[] = {
    {"127.0.0.1", nullptr, true, "127.0.0.1"},
    {"127.0.0.1", "", true, "127.0.0.1"},
    {"127.0.0.1", "255.0.0.0", true, "127.255.255.255"},
    {"127.1.2.3", "255.255.0.0", true, "127.1.255.255"},
    {"0.0.0.0", "", true, "0.0.0.0"},
    {"::1", nullptr, true, "::1"},
    {"localhost", nullptr, true, "127.0.0.1"},
    {"example.org", nullptr, false, "0.0.0.0"},
    {"", nullptr, false, "0.0.0.0"},
    {nullptr, nullptr, false, "0.0.0.0"},
    {"300.1.1.1", nullptr, false, "0.0.0.0"},
    {"127.0.0.1", "garbage", false, "0.0.0.0"},
  };
  for (const Case& c : cases) {
    // A null text is one of the cases, so the trace needs a substitute string.
    SCOPED_TRACE(c.text ? c.text : "(null)");
    DtInetAddr a(c.text, c.mask);
    EXPECT_EQ(c.ok, a.isOk());
    if (c.printed) {
      EXPECT_STREQ(c.printed, a.string());
    }
  }
  EXPECT_TRUE(DtInetAddr("localhost").isLoopback());
  EXPECT_TRUE(DtInetAddr("239.1.2.3").isMulticast());
  EXPECT_FALSE(DtInetAddr("127.255.255.255").isMulticast());
  EXPECT_TRUE(DtInetAddr().isAny());
  EXPECT_STREQ("127.0.0.1:3000", DtInetEndpoint(DtInetAddr("127.0.0.1"), 3000).string());
  // The brackets keep the colons of an IPv6 address apart from the one before the port.
  EXPECT_STREQ("[::1]:3000", DtInetEndpoint(DtInetAddr("::1"), 3000).string());

  // The address comes back as a pointer the caller owns. For IPv6, which has no broadcast, it is
  // null.
  std::unique_ptr<DtInetAddr> b(DtInetUtils::getPrimaryBroadcastAddress(false));
  ASSERT_TRUE(b);
  EXPECT_STREQ("127.255.255.255", b->string());
  EXPECT_EQ(nullptr, DtInetUtils::getPrimaryBroadcastAddress(true));

  EXPECT_TRUE(DtInetDevice(DtInetAddr("127.0.0.1")).isOk());
  EXPECT_FALSE(DtInetDevice(DtInetAddr("0.0.0.0")).isOk());
  EXPECT_FALSE(DtInetDevice(DtInetAddr("127.9.9.9")).isOk());
}

TEST(DtInet, AMonitorStyleSocketReceivesBroadcastsWithTheirSource) {
  const int port = 23117;
  DtInetEndpoint ep;
  ep.setProtocol(0);
  ep.setPort(port);
  std::unique_ptr<DtInetAddr> bcast(DtInetUtils::getPrimaryBroadcastAddress(false));
  ep.setAddress(*bcast);
  DtInetDevice lo(DtInetAddr("127.0.0.1"));
  DtDisSocket monitor(ep, 0, &lo, 3203, true, false);
  ASSERT_TRUE(monitor.isOk());
  EXPECT_EQ(3203, monitor.socketId());
  // Has to come before the first recv, which would otherwise wait for a datagram nobody has sent
  // yet.
  EXPECT_TRUE(monitor.setNonBlockingOption(true));
  unsigned char buf[64];
  EXPECT_EQ(0, monitor.recv(buf, sizeof buf, nullptr, 0)) << "non-blocking: nothing waiting";
  EXPECT_TRUE(monitor.setReceiveBufferSize(200000));
  // Not compared for equality, since a system may grant more than was asked for. Linux, for one,
  // reports double the size.
  EXPECT_GE(monitor.receiveBufferSize(), 200000);
  EXPECT_FALSE(monitor.setReceiveBufferSize(0));
  EXPECT_FALSE(monitor.joinGroup(DtInetAddr("127.0.0.1"))) << "not a multicast group";

  DtExerciseConn talker(port, 1, 1, 1);
  TestPdu p = numbered(4);
  talker.sendStamped(p);
  // Needed because recv does not block here and would return 0 if the datagram were not in yet.
  ASSERT_TRUE(monitor.waitForInput(2.0));
  DtInetEndpoint from;
  ASSERT_EQ(20, monitor.recv(buf, sizeof buf, &from, 0));
  EXPECT_EQ(4, buf[12]);
  EXPECT_STREQ("127.0.0.1", from.address().string());
  // The source port is the one the talker sends from, so it is compared with the talker's local
  // endpoint and not with the port of the broadcast.
  EXPECT_EQ(talker.socket()->localEndpoint().port(), from.port());
  // A longer datagram is cut to the buffer.
  TestPdu big(40);
  talker.sendStamped(big);
  ASSERT_TRUE(monitor.waitForInput(2.0));
  // The datagram has 40 bytes and the caller allows 16, so 16 is returned, the count stored and
  // not the size sent.
  EXPECT_EQ(16, monitor.recv(buf, 16, nullptr, 0));
}
