// Received kind-202 bytes to control PDU classes, new PDUs by command, and
// delivery to application callbacks over a real loopback connection.
#include <capture.h>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <qvdis/exerciseConn.h>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>
#include <vistrelControl.h>

namespace {
// The dynamic type of the object, read through a plain reference.
const std::type_info& dynamicType(const DtPdu* pdu) {
  const DtPdu& object = *pdu;
  return typeid(object);
}
}  // namespace

namespace {
// Raw bytes of a control PDU: header, command, optional draw marker.
std::vector<unsigned char> rawPdu(int kind, int command, int length = 160, int marker = -1) {
  // Bytes not set below stay zero. The writes reach index 27, or 37 with a marker, so length must
  // be at least 28 or 38.
  std::vector<unsigned char> b(static_cast<size_t>(length), 0);
  b[0] = 7;
  b[2] = static_cast<unsigned char>(kind);
  // The two-byte fields are written high byte first: length 600 is 0x0258, so b[8] becomes 0x02
  // and b[9] 0x58.
  b[8] = static_cast<unsigned char>(length >> 8);
  b[9] = static_cast<unsigned char>(length);
  b[26] = static_cast<unsigned char>(command >> 8);
  b[27] = static_cast<unsigned char>(command);
  // Marker 0 differs from -1: it writes the four marker bytes followed by version 0, while -1
  // leaves bytes 32 to 37 zero.
  if (marker >= 0) {
    const unsigned char m[4] = {0x60, 0x0d, 0xf0, 0x0d};
    std::memcpy(&b[32], m, 4);
    b[36] = static_cast<unsigned char>(marker >> 8);
    b[37] = static_cast<unsigned char>(marker);
  }
  return b;
}

std::unique_ptr<DtPdu> create(const std::vector<unsigned char>& bytes) {
  // An exact-size heap copy, so a read past the end is caught.
  std::unique_ptr<unsigned char[]> raw(new unsigned char[bytes.size()]);
  std::memcpy(raw.get(), bytes.data(), bytes.size());
  // The holder describes raw, which is freed when this function returns. The tests go on reading
  // the PDU after that, so they rely on it having its own bytes.
  DtBufferPlaceHolder holder(raw.get(), static_cast<int>(bytes.size()));
  return std::unique_ptr<DtPdu>(DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(raw.get()),
                                                            &holder, nullptr));
}

// One row per received command. The type is held by reference because type_info cannot be copied,
// and typeid results live until the program ends.
struct DispatchCase {
  int command;
  int marker;  // -1: none
  const std::type_info& type;
  // Differs from command in one case: 2530 with marker 1 is read into the line class and then
  // reports 2520. Without a marker, or with version 0, it stays 2530.
  int commandAfter;
};

// A status command shares the class of the view command 500 below it, as 2 and 502 do, but not for
// options: 11 has a class and 511 is unknown. For draw commands the marker picks between the
// current class and its V0 form, and version 2 still selects the current one.
const DispatchCase kCases[] = {
    {0, -1, typeid(DtAbsoluteVCPdu), 0},
    {500, -1, typeid(DtAbsoluteVCPdu), 500},
    {1, -1, typeid(DtTetherVCPdu), 1},
    {2, -1, typeid(DtCompassVCPdu), 2},
    {502, -1, typeid(DtCompassVCPdu), 502},
    {3, -1, typeid(DtMimicVCPdu), 3},
    {504, -1, typeid(DtOffsetMimicVCPdu), 504},
    {5, -1, typeid(DtOrbitVCPdu), 5},
    {6, -1, typeid(DtTrackVCPdu), 6},
    {7, -1, typeid(DtTetherTrackVCPdu), 7},
    {508, -1, typeid(DtMimicTrackVCPdu), 508},
    {9, -1, typeid(DtGroupVCPdu), 9},
    {10, -1, typeid(DtModelessVCPdu), 10},
    {510, -1, typeid(DtModelessVCPdu), 510},
    {11, -1, typeid(DtOptionsPdu), 11},
    {12, -1, typeid(DtPivotVCPdu), 12},
    {512, -1, typeid(DtPivotVCPdu), 512},
    {13, -1, typeid(DtMoveVCPdu), 13},
    {14, -1, typeid(DtRequestStateVCPdu), 14},
    {15, -1, typeid(DtUnknownVistrelControlPdu), 15},
    {511, -1, typeid(DtUnknownVistrelControlPdu), 511},
    {515, -1, typeid(DtUnknownVistrelControlPdu), 515},
    {513, -1, typeid(DtUnknownVistrelControlPdu), 513},
    {2510, 1, typeid(DtVdcCommandPdu), 2510},
    {2510, -1, typeid(DtVdcCommandPduV0), 2510},
    {2520, 1, typeid(DtVdcLinePdu), 2520},
    {2520, -1, typeid(DtVdcLinePduV0), 2520},
    {2530, 1, typeid(DtVdcLinePdu), 2520},
    {2530, -1, typeid(DtVdcSegmentedLinePduV0), 2530},
    {2530, 0, typeid(DtVdcSegmentedLinePduV0), 2530},  // marker with version 0 counts as version 0
    {2540, 1, typeid(DtVdcPolyObjectPdu), 2540},
    {2540, -1, typeid(DtVdcPolyObjectPduV0), 2540},
    {2550, 1, typeid(DtVdcTrianglePdu), 2550},
    {2550, -1, typeid(DtVdcTrianglePduV0), 2550},
    {2553, 1, typeid(DtVdcAreaPdu), 2553},
    {2553, -1, typeid(DtVdcAreaPduV0), 2553},
    {2560, 1, typeid(DtVdcTextPdu), 2560},
    {2560, -1, typeid(DtVdcTextPduV0), 2560},
    {2570, 1, typeid(DtVdcAttributePdu), 2570},
    {2570, -1, typeid(DtVdcAttributePduV0), 2570},
    {2580, 1, typeid(DtVdcAttributeUpdatePdu), 2580},
    {2580, -1, typeid(DtVdcAttributeUpdatePduV0), 2580},
    {2590, 1, typeid(DtVdcLayerPdu), 2590},
    {2590, -1, typeid(DtVdcLayerPduV0), 2590},
    {2590, 2, typeid(DtVdcLayerPdu), 2590},
    {2554, 1, typeid(DtUnknownVistrelControlPdu), 2554},
    {2511, -1, typeid(DtUnknownVistrelControlPdu), 2511},
    {2500, 1, typeid(DtUnknownVistrelControlPdu), 2500},
    {9999, -1, typeid(DtUnknownVistrelControlPdu), 9999},
};
}  // namespace

TEST(Dispatch, ReceivedBytesBecomeTheirClass) {
  // The trace names the failing row. A null PDU ends the whole test through ASSERT_TRUE, so later
  // rows are then not tried; a wrong class or command lets the loop go on.
  for (const DispatchCase& c : kCases) {
    SCOPED_TRACE("command " + std::to_string(c.command) + " marker " + std::to_string(c.marker));
    std::unique_ptr<DtPdu> pdu = create(rawPdu(202, c.command, 600, c.marker));
    ASSERT_TRUE(pdu);
    EXPECT_EQ(dynamicType(pdu.get()), c.type);
    auto* control = dynamic_cast<DtVistrelControlPdu*>(pdu.get());
    ASSERT_TRUE(control);
    EXPECT_EQ(static_cast<int>(control->viewerCommand()), c.commandAfter);
    // Status is a matter of the number range alone: 502 and the unknown 515 count as status
    // commands, 2 and 2510 do not.
    EXPECT_EQ(control->statusCommand(), c.commandAfter >= 500 && c.commandAfter <= 600);
  }
}

// Command 2 is a valid view command, so the null result for kinds 201 and 1 can come only from the
// kind byte.
TEST(Dispatch, OtherKindsAndMissingBytesGiveNull) {
  EXPECT_FALSE(create(rawPdu(201, 2)));
  EXPECT_FALSE(create(rawPdu(1, 2)));
  EXPECT_EQ(DtVistrelControlPdu::create(nullptr, nullptr, nullptr), nullptr);
  // Two bytes cannot hold the kind.
  std::unique_ptr<unsigned char[]> two(new unsigned char[2]());
  // The kind sits at index 2, one past the end of this buffer, so create must check the size
  // before looking at it.
  DtBufferPlaceHolder holder(two.get(), 2);
  EXPECT_EQ(DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(two.get()), &holder, nullptr),
            nullptr);
}

TEST(Dispatch, ShortDatagramsStayWithinTheirBytes) {
  // Every length from the kind byte up to past a draw header, for a view,
  // an options and a draw command; the result is printed and its text form
  // taken, all within the bytes received.
  for (int command : {2, 9, 11, 2530}) {
    // The command occupies bytes 26 and 27, so below 28 bytes it cannot be read in full. A PDU is
    // still expected for each length, since the kind byte is there from length 3 on.
    for (int len = 3; len <= 64; ++len) {
      // Built at 64 bytes and then cut, because rawPdu writes up to index 37. The length field
      // keeps saying 64, so from 10 bytes on a cut header claims more than the holder has, and the
      // holder's size must win.
      std::vector<unsigned char> full = rawPdu(202, command, 64, command >= 2500 ? 1 : -1);
      full.resize(static_cast<size_t>(len));
      std::unique_ptr<DtPdu> pdu = create(full);
      ASSERT_TRUE(pdu) << command << " " << len;
      // The captured text is not compared; the test is about the reads made while printing.
      DumpCapture cap;
      pdu->printData();
      (void)dynamic_cast<DtVistrelControlPdu&>(*pdu).string();
    }
  }
}

TEST(Dispatch, CreateFromNetAlwaysUsesTheCurrentDrawForm) {
  // No marker is written, so create would give the V0 segmented line class for these bytes, as the
  // table above shows. createFromNet must give the current line class for the same input.
  std::vector<unsigned char> bytes = rawPdu(202, 2530, 200);
  DtBufferPlaceHolder holder(bytes.data(), static_cast<int>(bytes.size()));
  std::unique_ptr<DtPdu> pdu(
      DtVistrelControlPdu::createFromNet(reinterpret_cast<const DtNetPduHeader*>(bytes.data()), &holder, nullptr));
  ASSERT_TRUE(pdu);
  EXPECT_EQ(dynamicType(pdu.get()), typeid(DtVdcLinePdu));
}

// The version is returned as it stands in the bytes, so 2 gives 2. Both an absent marker and a
// version of 0 give 0.
TEST(Dispatch, DrawParamVersion) {
  struct {
    int marker;
    int expected;
  } cases[] = {{-1, 0}, {1, 1}, {0, 0}, {2, 2}};
  for (auto& c : cases) {
    std::vector<unsigned char> b = rawPdu(202, 2520, 40, c.marker);
    DtBufferPlaceHolder holder(b.data(), 40);
    EXPECT_EQ(DtVistrelControlPdu::drawControlParamVersion(reinterpret_cast<DtNetViewControlPdu*>(b.data()), &holder),
              c.expected);
  }
  std::vector<unsigned char> other = rawPdu(202, 2520, 40, 1);
  // Changes the last marker byte from 0x0d while version 1 stays in bytes 36 and 37, which shows
  // that all four marker bytes count.
  other[35] = 0x0e;  // not the marker: version bytes are ignored
  DtBufferPlaceHolder holder(other.data(), 40);
  EXPECT_EQ(DtVistrelControlPdu::drawControlParamVersion(reinterpret_cast<DtNetViewControlPdu*>(other.data()), &holder),
            0);
}

// Creating is narrower than receiving: commands 10 and 510 have a class when received but give
// null here. A status command has the same length as its view command, for example 76 for both 0
// and 500.
TEST(Dispatch, NewPdusByCommand) {
  struct NewCase {
    int command;
    const std::type_info* type;  // null: no PDU
    int length;
  } cases[] = {
      {0, &typeid(DtAbsoluteVCPdu), 76},       {1, &typeid(DtTetherVCPdu), 130},
      {2, &typeid(DtCompassVCPdu), 130},       {3, &typeid(DtMimicVCPdu), 130},
      {4, &typeid(DtOffsetMimicVCPdu), 130},   {5, &typeid(DtOrbitVCPdu), 134},
      {6, &typeid(DtTrackVCPdu), 134},         {7, &typeid(DtTetherTrackVCPdu), 188},
      {8, &typeid(DtMimicTrackVCPdu), 188},    {9, &typeid(DtGroupVCPdu), 68},
      {10, nullptr, 0},                        {11, &typeid(DtOptionsPdu), 1419},
      {12, &typeid(DtPivotVCPdu), 84},         {13, &typeid(DtMoveVCPdu), 88},
      {14, &typeid(DtRequestStateVCPdu), 32},  {15, nullptr, 0},
      {500, &typeid(DtAbsoluteVCPdu), 76},     {504, &typeid(DtOffsetMimicVCPdu), 130},
      {509, &typeid(DtGroupVCPdu), 68},        {510, nullptr, 0},
      {511, nullptr, 0},                       {512, &typeid(DtPivotVCPdu), 84},
      {513, nullptr, 0},                       {514, nullptr, 0},
      {515, nullptr, 0},                       {2511, nullptr, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The function returns a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<DtVistrelControlPdu> pdu(DtNewViewControlPdu(static_cast<DtViewerCommand>(c.command)));
    if (!c.type) {
      EXPECT_FALSE(pdu);
      continue;
    }
    ASSERT_TRUE(pdu);
    EXPECT_EQ(dynamicType(pdu.get()), *c.type);
    // The command asked for is kept, not reduced to the view command: 504 builds an offset mimic
    // PDU that still reports 504.
    EXPECT_EQ(static_cast<int>(pdu->viewerCommand()), c.command);
    EXPECT_EQ(pdu->length(), c.length);
    EXPECT_EQ(pdu->kind(), 202);
  }
}

// A view command gives a view class and a draw command a current draw class through the same call.
// Commands with no class to create give null, in the view, status and draw ranges alike.
TEST(Dispatch, NewVistrelPduFallsThroughToDraw) {
  std::unique_ptr<DtVistrelControlPdu> view(DtNewVistrelControlPdu(DtViewerCompass));
  ASSERT_TRUE(view);
  EXPECT_EQ(dynamicType(view.get()), typeid(DtCompassVCPdu));
  std::unique_ptr<DtVistrelControlPdu> line(DtNewVistrelControlPdu(DtVdc2DSegmentedLine));
  ASSERT_TRUE(line);
  EXPECT_EQ(dynamicType(line.get()), typeid(DtVdcLinePdu));
  EXPECT_FALSE(DtNewVistrelControlPdu(DtViewerModeless));
  EXPECT_FALSE(DtNewVistrelControlPdu(DtViewerStatusModeless));
  EXPECT_FALSE(DtNewVistrelControlPdu(DtVdcCommandShowAttribute));
}

namespace {
// Parallel lists with one entry per callback call, so the same index in each refers to the same
// PDU.
struct Received {
  std::vector<std::string> classes;
  std::vector<int> commands;
  std::vector<void*> users;
};

// The user pointer is the one given to addCallback and must point to a Received. The class name is
// copied as a string, so nothing here depends on the PDU after the call.
void record(DtVistrelControlPdu* pdu, void* user) {
  Received* r = static_cast<Received*>(user);
  r->classes.push_back(typeid(*pdu).name());
  r->commands.push_back(pdu->viewerCommand());
  r->users.push_back(user);
}

// Callbacks fill r while drainInput runs. The wanted size is a running total, not a number of new
// PDUs. After five seconds the loop gives up silently, so callers check the size themselves.
void drainFor(DtExerciseConn& conn, Received& r, size_t want) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (r.commands.size() < want && std::chrono::steady_clock::now() < until) conn.drainInput(0.05, 0.05);
}
}  // namespace

TEST(Dispatch, CallbacksReceiveDecodedPdusOverLoopback) {
  const int port = 23601;
  DtExerciseConn sender(port, 1, 1, 1), receiver(port, 1, 2, 2);
  Received got, other;
  // The same function is registered twice; the user pointer tells the two registrations apart.
  DtVistrelControlPdu::addCallback(&receiver, &record, &got);
  DtVistrelControlPdu::addCallback(&receiver, &record, &other);
  DtVistrelControlRegister(&receiver);  // changes nothing in this build

  DtCompassVCPdu compass;
  compass.setRadius(12.5f);
  DtVdcLayerPdu layer;
  DtRequestStateVCPdu request;
  // With status off the request goes out as command 14, which the expected list below relies on.
  request.setStatusCommand(false);
  sender.sendStamped(compass);
  sender.sendStamped(layer);
  sender.sendStamped(request);
  drainFor(receiver, got, 3);
  // The entries are indexed next, so a short list has to stop the test here.
  ASSERT_EQ(got.commands.size(), 3u);
  EXPECT_EQ(got.classes[0], typeid(DtCompassVCPdu).name());
  EXPECT_EQ(got.classes[1], typeid(DtVdcLayerPdu).name());
  EXPECT_EQ(got.classes[2], typeid(DtRequestStateVCPdu).name());
  EXPECT_EQ(got.commands, (std::vector<int>{2, 2590, 14}));
  EXPECT_EQ(got.users[0], &got);
  EXPECT_EQ(other.commands.size(), 3u);

  // Removal goes by function and user pointer together, so the registration with other stays
  // active.
  DtVistrelControlPdu::removeCallback(&receiver, &record, &got);
  sender.sendStamped(compass);
  // Waits on other, since got should no longer grow. Once other holds its fourth PDU, the
  // unchanged count in got shows that the removal worked and not that the PDU was late.
  drainFor(receiver, other, 4);
  EXPECT_EQ(other.commands.size(), 4u);
  EXPECT_EQ(got.commands.size(), 3u);
}
