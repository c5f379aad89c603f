// The remote controller over loopback UDP: a second connection plays the
// viewer. Ports 23400-23499.
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetAddr.h>
#include <qvdis/inetSocket.h>
#include <string>
#include <vector>
#include <vistrelControl.h>

#include "controllerSupport.h"

namespace {

const int kExercise = 3;
const DtEntityIdentifier kViewer(1, 2, 3);
const DtEntityIdentifier kController(4, 5, 6);

// Drains until at least one PDU was handed to the connection's callbacks.
bool drainOne(DtExerciseConn& conn, double seconds = 3.0) {
  // The deadline uses the steady clock, so a change of the system time cannot shorten or stretch
  // it.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Draining comes before waiting, so input that is already queued is handled at once.
    if (conn.drainInput(-1.0, 0) > 0) return true;
    // Each wait is capped at 50 ms so that the deadline is checked again even when nothing
    // arrives.
    if (conn.socket()) conn.socket()->waitForInput(0.05);
  }
  return false;
}

// What the viewer saw of one control PDU.
struct Seen {
  int command;
  DtEntityIdentifier viewer;
  DtEntityIdentifier sender;
  unsigned long mask;
};

// userData must be the std::vector<Seen> registered with the callback, which is the viewer's
// seen_. The fields are copied out, so the tests never keep the PDU pointer.
void viewerSaw(DtVistrelControlPdu* pdu, void* userData) {
  static_cast<std::vector<Seen>*>(userData)->push_back(
      {static_cast<int>(pdu->viewerCommand()), DtEntityIdentifier(pdu->viewerId()),
       DtEntityIdentifier(pdu->senderId()), static_cast<unsigned long>(pdu->ignoreFlags()) & 0xFFFFFFFFul});
}

// A viewer on the exercise port: sees the controller's commands, sends
// status reports.
class Viewer {
public:
  explicit Viewer(int port) : conn_(port, kExercise, 9, 9, &status_) {
    DtVistrelControlPdu::addCallback(&conn_, viewerSaw, &seen_);
  }
  // The arguments repeat those given to addCallback. The body runs before the members are
  // destroyed, so conn_ is still alive here.
  ~Viewer() { DtVistrelControlPdu::removeCallback(&conn_, viewerSaw, &seen_); }
  bool ok() const { return status_ == DtExerciseConn::DtINIT_SUCCESS; }
  DtExerciseConn& conn() { return conn_; }
  std::vector<Seen>& seen() { return seen_; }
  // ASSERT_GT returns from this function only. After a failed send the calling test carries on,
  // and its next drainOne is what stops it.
  void send(DtVistrelControlPdu& pdu) { ASSERT_GT(conn_.sendStamped(pdu), 0); }

private:
  // Must be declared before conn_, whose constructor is given its address. Members are initialised
  // in declaration order, so the other way round this default would overwrite the reported result
  // and ok() would be false.
  DtExerciseConn::InitializationStatus status_ = DtExerciseConn::DtINIT_BAD_ARGUMENT;
  DtExerciseConn conn_;
  std::vector<Seen> seen_;
};

// ---------------------------------------------------------------------------
// Sending through both a connection and a custom sender.

// A controller given a custom sender beside its connection.
class BothWaysController : public DtVistrelRemoteController {
public:
  BothWaysController(DtExerciseConn* conn, DtCustomRemoteControlSender* sender, const DtEntityIdentifier& target)
      : DtVistrelRemoteController(conn, target) {
    // The base constructor used here takes no sender, so the inherited member is set once the base
    // has been built.
    customSender_ = sender;
  }
};

// Records, for each PDU it is handed, whether the viewer already had it.
struct OrderingSender : RecordingSender {
  // Has no default value, so it must be set before the first send().
  Viewer* viewer;
  std::vector<size_t> viewerHadSeen;
  int send(const unsigned char* bytes, int length) override {
    // If the connection sent first, its datagram is waiting and the drain raises the viewer's
    // count to 1. If the custom sender were called first, the wait would run out after a second
    // and 0 would be recorded.
    if (viewer->conn().socket()->waitForInput(1.0)) viewer->conn().drainInput(-1.0, 0);
    viewerHadSeen.push_back(viewer->seen().size());
    return RecordingSender::send(bytes, length);
  }
};

TEST(RemoteControllerNet, SendsThroughTheConnectionThenTheCustomSenderAndRestoresIds) {
  const int port = 23401;
  Viewer viewer(port);
  ASSERT_TRUE(viewer.ok());
  DtExerciseConn conn(port, kExercise, 4, 5);
  OrderingSender sender;
  sender.viewer = &viewer;
  BothWaysController controller(&conn, &sender, kViewer);
  controller.setControllerId(kController);

  DtOrbitVCPdu pdu;
  // These ids differ from both kViewer and kController. That way the checks can tell ids filled in
  // by the controller from ids left in the PDU, and can see that the PDU gets its own back
  // afterwards.
  pdu.setViewerId(DtEntityIdentifier(7, 7, 7));
  pdu.setSenderId(DtEntityIdentifier(8, 8, 8));
  pdu.setRadius(12.0f);
  // All bits are set except bit 9 (0x200), a pattern that shows whether the mask crosses the wire
  // unchanged.
  pdu.setIgnoreFlags(0xFFFFFDFF);
  controller.send(pdu);

  // The datagram had reached the viewer before the custom sender was called.
  ASSERT_EQ(sender.viewerHadSeen, std::vector<size_t>({1}));
  const Seen& s = viewer.seen()[0];
  EXPECT_EQ(s.command, 5);
  EXPECT_EQ(s.viewer, kViewer);
  EXPECT_EQ(s.sender, kController);
  EXPECT_EQ(s.mask, 0xFFFFFDFFul);

  ASSERT_EQ(sender.sent.size(), 1u);
  std::unique_ptr<DtVistrelControlPdu> custom = decodeControlPdu(sender.sent[0]);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(DtEntityIdentifier(custom->viewerId()), kViewer);
  EXPECT_EQ(DtEntityIdentifier(custom->senderId()), kController);
  // A cast to a reference throws std::bad_cast when the decoded PDU is of another type, and
  // googletest reports that as a failure.
  EXPECT_EQ(dynamic_cast<const DtOrbitVCPdu&>(*custom).radius(), 12.0f);

  EXPECT_EQ(DtEntityIdentifier(pdu.viewerId()), DtEntityIdentifier(7, 7, 7));
  EXPECT_EQ(DtEntityIdentifier(pdu.senderId()), DtEntityIdentifier(8, 8, 8));
}

// ---------------------------------------------------------------------------
// Reception: status reports from the viewer reach the matching callbacks.

struct Delivery {
  int record;
  int command;
  DtEntityIdentifier viewer;
};

// The user data of one registration. Several records can share one output vector, and the index
// tells which of them was called.
struct Record {
  std::vector<Delivery>* out;
  int index;
};

void delivered(const DtVistrelControlPdu& pdu, void* userData) {
  Record* r = static_cast<Record*>(userData);
  // Appending on each call makes the order of the vector the order in which the callbacks ran.
  r->out->push_back({r->index, static_cast<int>(pdu.viewerCommand()), DtEntityIdentifier(pdu.viewerId())});
}

struct ReceptionCase {
  const char* name;
  int port;
  std::vector<DtEntityIdentifier> filters;  // one record each, in this order
  DtEntityIdentifier controllerId;
  bool ignoreOwn;
  int command;  // built by the viewer
  DtEntityIdentifier pduViewer;
  DtEntityIdentifier pduSender;
  std::vector<int> called;  // records, in call order
  int received = -1;        // the command the callbacks see, when not `command`
};

const DtEntityIdentifier kAll = DtVistrelRemoteController::SEND_TO_ALL;
const DtEntityIdentifier kOther(7, 7, 7);
const DtEntityIdentifier kNull;

// googletest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ReceptionCase& c, std::ostream* os) { *os << c.name; }

class Reception : public testing::TestWithParam<ReceptionCase> {};

TEST_P(Reception, HandsReportsToMatchingRecordsInOrder) {
  const ReceptionCase& c = GetParam();
  Viewer viewer(c.port);
  ASSERT_TRUE(viewer.ok());
  DtExerciseConn conn(c.port, kExercise, 4, 5);
  DtVistrelRemoteController controller(&conn, kViewer);
  controller.setControllerId(c.controllerId);
  controller.setIgnoreCommandsSentFromUs(c.ignoreOwn);
  std::vector<Delivery> out;
  // Sized in full before the loop, because the controller is given pointers to the elements and a
  // growing vector would move them.
  std::vector<Record> records(c.filters.size());
  for (size_t i = 0; i < c.filters.size(); ++i) {
    records[i] = Record{&out, static_cast<int>(i)};
    controller.addViewModeChangeCallback(delivered, &records[i], c.filters[i]);
  }

  std::unique_ptr<DtVistrelControlPdu> pdu(DtNewVistrelControlPdu(static_cast<DtViewerCommand>(c.command)));
  ASSERT_NE(pdu, nullptr);
  pdu->setViewerId(c.pduViewer);
  pdu->setSenderId(c.pduSender);
  viewer.send(*pdu);
  // Also required in the cases that expect no call. It shows that the PDU did arrive, so an empty
  // list means the controller held it back.
  ASSERT_TRUE(drainOne(conn));

  std::vector<int> called;
  for (const Delivery& d : out) {
    called.push_back(d.record);
    // The two differ in one case only: the viewer builds command 2511 and the callback sees 2510.
    EXPECT_EQ(d.command, c.received >= 0 ? c.received : c.command);
    EXPECT_EQ(d.viewer, c.pduViewer);
  }
  EXPECT_EQ(called, c.called);
}

// Each row has its own port, so no row receives another's datagrams. In the second row the report
// carries viewer 7:7:7: record 0 takes all viewers, record 1 wants 1:2:3 and is passed over,
// record 2 matches, giving {0, 2}. The sender decides separately: with ignoreOwn set, a sender
// equal to the controller id is dropped. So 4:5:6 is dropped while 4:5:7 is delivered, and a null
// sender is dropped when the controller id is null too.
INSTANTIATE_TEST_SUITE_P(
    Table, Reception,
    testing::Values(
        ReceptionCase{"statusToAllAndToItsViewer", 23410, {kAll, kViewer, kOther}, kController, true, 502, kViewer,
                      kViewer, {0, 1}},
        ReceptionCase{"otherViewerReachesAllAndItsOwnRecord", 23411, {kAll, kViewer, kOther}, kController, true, 505,
                      kOther, kOther, {0, 2}},
        ReceptionCase{"noMatchingRecord", 23412, {kViewer}, kController, true, 500, kOther, kOther, {}},
        ReceptionCase{"duplicatesCalledInOrder", 23413, {kViewer, kAll, kViewer}, kController, true, 509, kViewer,
                      kViewer, {0, 1, 2}},
        ReceptionCase{"defaultControllerIdDropsNullSender", 23414, {kAll}, kNull, true, 502, kViewer, kNull, {}},
        ReceptionCase{"ownCommandsDeliveredWhenNotIgnored", 23415, {kAll}, kNull, false, 502, kViewer, kNull, {0}},
        ReceptionCase{"ownSenderIdDropped", 23416, {kAll, kViewer}, kController, true, 506, kViewer, kController, {}},
        ReceptionCase{"otherSenderIdDelivered", 23417, {kAll, kViewer}, kController, true, 506, kViewer,
                      DtEntityIdentifier(4, 5, 7), {0, 1}},
        // No test of the status form: commands and options take the same road.
        ReceptionCase{"plainCommandDelivered", 23418, {kAll}, kController, true, 2, kViewer, kOther, {0}},
        ReceptionCase{"optionsDelivered", 23419, {kViewer}, kController, true, 11, kViewer, kOther, {0}},
        ReceptionCase{"drawCommandDelivered", 23420, {kAll}, kController, true, 2511, kViewer, kOther, {0}, 2510}),
    [](const testing::TestParamInfo<ReceptionCase>& info) { return std::string(info.param.name); });

TEST(RemoteControllerNet, CallbackGetsTheDecodedReport) {
  const int port = 23430;
  Viewer viewer(port);
  DtExerciseConn conn(port, kExercise, 4, 5);
  DtVistrelRemoteController controller(&conn, kViewer);
  controller.setControllerId(kController);
  float radius = 0;
  int command = 0;
  // Only a lambda without captures converts to a plain function pointer, so the results travel
  // through the user data as a pair of pointers.
  struct Got {
    float* radius;
    int* command;
  } got{&radius, &command};
  controller.addViewModeChangeCallback(
      [](const DtVistrelControlPdu& pdu, void* ud) {
        Got* g = static_cast<Got*>(ud);
        *g->command = static_cast<int>(pdu.viewerCommand());
        // The pointer form of the cast gives null for any other type. The radius would then stay 0
        // and the final check would fail.
        if (const DtCompassVCPdu* c = dynamic_cast<const DtCompassVCPdu*>(&pdu)) *g->radius = c->radius();
      },
      &got, kViewer);

  DtCompassVCPdu report;
  report.setViewerId(kViewer);
  report.setSenderId(kViewer);
  report.setRadius(33.5f);
  report.setStatusCommand(true);
  viewer.send(report);
  ASSERT_TRUE(drainOne(conn));
  EXPECT_EQ(command, 502);
  EXPECT_EQ(radius, 33.5f);
}

TEST(RemoteControllerNet, DestroyedControllerLeavesNoCallbackOnASharedConnection) {
  const int port = 23431;
  Viewer viewer(port);
  DtExerciseConn conn(port, kExercise, 4, 5);
  std::vector<Delivery> out;
  Record record{&out, 0};
  {
    // The inner scope ends this controller's life while the connection lives on. A registration
    // left behind would let the later report reach a destroyed object or add an entry for record
    // 0.
    DtVistrelRemoteController controller(&conn, kViewer);
    controller.addViewModeChangeCallback(delivered, &record, kAll);
  }
  // A second controller on the same connection still works.
  DtVistrelRemoteController second(&conn, kViewer);
  // Differs from the report's sender, kViewer, so the report is not taken for one of the
  // controller's own commands.
  second.setControllerId(kController);
  Record secondRecord{&out, 1};
  second.addViewModeChangeCallback(delivered, &secondRecord, kAll);
  DtCompassVCPdu report;
  report.setViewerId(kViewer);
  report.setSenderId(kViewer);
  viewer.send(report);
  ASSERT_TRUE(drainOne(conn));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].record, 1);
}

// ---------------------------------------------------------------------------
// Constructors that make their own connection: commands go out, reports come
// back through the connection the controller made.

struct OwnedCase {
  const char* name;
  int port;
  int kind;  // 0 ports, 1 address, 2 socket
};

void PrintTo(const OwnedCase& c, std::ostream* os) { *os << c.name; }

class OwnedConnection : public testing::TestWithParam<OwnedCase> {};

TEST_P(OwnedConnection, SendsCommandsAndReceivesReports) {
  const OwnedCase& c = GetParam();
  Viewer viewer(c.port);
  ASSERT_TRUE(viewer.ok());
  // Declared before the controller so that, when an assertion returns early, reverse destruction
  // still removes the controller before the socket it uses.
  std::unique_ptr<DtInetSocket> socket;
  std::unique_ptr<DtVistrelRemoteController> controller;
  switch (c.kind) {
    case 0:
      controller.reset(new DtVistrelRemoteController(c.port, kExercise, 4, 5, kViewer));
      break;
    case 1:
      controller.reset(
          new DtVistrelRemoteController(c.port, DtInetAddr("127.255.255.255"), kExercise, 4, 5, kViewer));
      break;
    default:
      socket.reset(new DtInetUdpSocket(DtInetEndpoint(DtInetAddr("127.255.255.255"), c.port)));
      controller.reset(new DtVistrelRemoteController(socket.get(), kExercise, 4, 5, kViewer));
      break;
  }
  ASSERT_NE(controller->exerciseConn(), nullptr);
  controller->setControllerId(kController);

  const DtEntityIdentifier attach(30, 31, 32);
  // Only the first of the two pointers is given. The mask the viewer receives, 0xFFEFFFFF, has a
  // single bit clear, bit 20.
  controller->setMimicMode(&attach, nullptr);
  ASSERT_TRUE(drainOne(viewer.conn()));
  ASSERT_EQ(viewer.seen().size(), 1u);
  EXPECT_EQ(viewer.seen()[0].command, 3);
  EXPECT_EQ(viewer.seen()[0].viewer, kViewer);
  EXPECT_EQ(viewer.seen()[0].sender, kController);
  EXPECT_EQ(viewer.seen()[0].mask, 0xFFEFFFFFul);

  std::vector<Delivery> out;
  Record record{&out, 0};
  controller->addViewModeChangeCallback(delivered, &record, kViewer);
  DtMimicVCPdu report;
  report.setViewerId(kViewer);
  report.setSenderId(kViewer);
  report.setStatusCommand(true);
  viewer.send(report);
  // Drains the connection the controller made for itself, as the test holds no other handle to it.
  ASSERT_TRUE(drainOne(*controller->exerciseConn()));
  ASSERT_EQ(out.size(), 1u);
  // The mimic command went out as 3, and the same kind of PDU marked as a status report comes back
  // as 503.
  EXPECT_EQ(out[0].command, 503);
  controller.reset();  // the connection goes before the socket it used
}

INSTANTIATE_TEST_SUITE_P(Table, OwnedConnection,
                         testing::Values(OwnedCase{"ports", 23440, 0}, OwnedCase{"address", 23441, 1},
                                         OwnedCase{"socket", 23442, 2}),
                         [](const testing::TestParamInfo<OwnedCase>& info) { return std::string(info.param.name); });

}  // namespace
