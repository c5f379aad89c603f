/*
 * Builds control PDUs through a small subclass and checks them from two sides: through the
 * accessors, and as raw packet bytes or printed text. Most tests start from a locally built PDU
 * and read back what the setters stored. The last one starts from received bytes that end before
 * the header fields do. The fixed offsets and the dump text are the contract here, so moving a
 * field or rewording the dump breaks these tests even when setters and getters still agree.
 */
#include <capture.h>
#include <gtest/gtest.h>
#include <testNames.h>
#include <memory>
#include <vistrelControl.h>

namespace {
class ProbePdu : public DtVistrelControlPdu {
public:
  explicit ProbePdu(int command = 0, int len = 36) {
    initPdu(len);
    setViewerCommand(static_cast<DtViewerCommand>(command));
  }
  // Takes the receiving path: the PDU is set up from bytes that already exist, and the holder has
  // to be built over the same buffer first.
  ProbePdu(const void* bytes, DtBufferPlaceHolder* holder) { initPdu(bytes, holder, nullptr); }
};
}  // namespace

// Multi-byte fields are stored high byte first. Sender site 0x0102 puts 1 in byte 18, application
// 0x0304 follows, and entity 0x0506 ends with 6 in byte 23. Command 2 therefore shows up in byte
// 27, with byte 26 zero.
TEST(ControlPduBase, HeaderFieldsAtTheirOffsets) {
  ProbePdu pdu(2);
  pdu.setViewerId(DtEntityIdentifier(1, 2, 3));
  pdu.setSenderId(DtEntityIdentifier(0x0102, 0x0304, 0x0506));
  const unsigned char* p = pdu.packet();
  EXPECT_EQ(p[2], 202);
  EXPECT_EQ(p[13], 1);
  EXPECT_EQ(p[15], 2);
  EXPECT_EQ(p[17], 3);
  EXPECT_EQ(p[18], 1);
  EXPECT_EQ(p[23], 6);
  EXPECT_EQ(p[26], 0);
  EXPECT_EQ(p[27], 2);
  for (int i : {24, 25, 28, 29, 30, 31}) EXPECT_EQ(p[i], 0) << i;
}

// Both getters return a reference to the same object, so the later call overwrites what the
// earlier one gave: v reads 2:2:2 although the viewer id is 1:1:1. Copy the first id before asking
// for the other.
TEST(ControlPduBase, ViewerAndSenderShareOneScratchId) {
  ProbePdu pdu;
  pdu.setViewerId(DtEntityIdentifier(1, 1, 1));
  pdu.setSenderId(DtEntityIdentifier(2, 2, 2));
  const DtEntityIdentifier& v = pdu.viewerId();
  const DtEntityIdentifier& s = pdu.senderId();
  EXPECT_EQ(&v, &s);
  EXPECT_EQ(v, DtEntityIdentifier(2, 2, 2));
}

struct StatusCase {
  int command;
  bool setTo;
  int expected;
  bool statusAfter;
};

class StatusForm : public ::testing::TestWithParam<StatusCase> {};

// Setting adds 500 to a command below 500 and leaves 500 and above alone: 2 becomes 502, 601
// stays. Clearing takes 500 off from 500 upwards, so 2510 becomes 2010. 499 becomes 999, which
// lies outside the status range and so does not read back as a status command.
TEST_P(StatusForm, AddsOrRemovesFiveHundred) {
  const StatusCase& c = GetParam();
  ProbePdu pdu(c.command);
  pdu.setStatusCommand(c.setTo);
  EXPECT_EQ(static_cast<int>(pdu.viewerCommand()), c.expected);
  EXPECT_EQ(pdu.statusCommand(), c.statusAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusForm,
                         ::testing::Values(StatusCase{2, true, 502, true}, StatusCase{502, true, 502, true},
                                           StatusCase{502, false, 2, false}, StatusCase{2, false, 2, false},
                                           StatusCase{499, true, 999, false}, StatusCase{600, true, 600, true},
                                           StatusCase{601, true, 601, false}, StatusCase{2510, false, 2010, false},
                                           StatusCase{500, false, 0, false}),
                         [](const ::testing::TestParamInfo<StatusCase>& i) { return readableTestName(i.index, std::to_string(i.param.command) + (i.param.setTo ? " set" : " cleared")); });

// A status command lies in 500 to 600, both ends included.
TEST(ControlPduBase, StatusBoundaries) {
  EXPECT_FALSE(ProbePdu(2).statusCommand());
  EXPECT_TRUE(ProbePdu(500).statusCommand());
  EXPECT_TRUE(ProbePdu(600).statusCommand());
  EXPECT_FALSE(ProbePdu(601).statusCommand());
  EXPECT_FALSE(ProbePdu(499).statusCommand());
}

// The flags are kept as 32 bits and read back as a signed long, so all ones give -1. 0x80000 is
// stored as 00 08 00 00 from byte 32 on, which puts the 08 in byte 33.
TEST(ControlPduBase, IgnoreFlagsSignExtend) {
  ProbePdu pdu;
  pdu.setIgnoreFlags(0xffffffffUL);
  EXPECT_EQ(pdu.ignoreFlags(), -1L);
  pdu.setIgnoreFlags(0x1ffffffffUL);  // only the low 32 bits are kept
  EXPECT_EQ(pdu.ignoreFlags(), -1L);
  pdu.setIgnoreFlags(0x80000UL);
  EXPECT_EQ(pdu.ignoreFlags(), 0x80000L);
  EXPECT_EQ(pdu.packet()[33], 0x08);
}

// A number is an optional leading minus, digits and at most one point. At least one digit is
// needed, but it may stand on either side of the point.
TEST(ControlPduBase, IsNumber) {
  ProbePdu pdu;
  for (const char* yes : {"-3", "3.", ".5", "0", "12.25", "-0.5"}) EXPECT_TRUE(pdu.isNumber(yes)) << yes;
  for (const char* no : {"", "-", ".", "1-2", "1.2.3", "+3", "3a", " 3"}) EXPECT_FALSE(pdu.isNumber(no)) << no;
}

TEST(ControlPduBase, BaseTextFormIsEmpty) {
  ProbePdu pdu(3);
  pdu.setFromString("1 2 3");
  EXPECT_STREQ(pdu.string(), "");
  EXPECT_EQ(static_cast<int>(pdu.viewerCommand()), 3);
}

TEST(ControlPduBase, DumpGolden) {
  ProbePdu pdu(502);
  pdu.setViewerId(DtEntityIdentifier(1, 2, 3));
  pdu.setSenderId(DtEntityIdentifier(4, 5, 6));
  // The dump shows the flags from the low byte up, 04 03 02 01, the reverse of their order in the
  // packet.
  pdu.setIgnoreFlags(0x01020304UL);
  DumpCapture cap;
  pdu.printData();
  EXPECT_EQ(cap.text(),
            "    ViewerId             1:2:3\n"
            "    SenderId             4:5:6\n"
            "    Command              ViewerStatusCompass (502)\n"
            "    IgnoreFlags          04 03 02 01\n");
}

// With 20 bytes the viewer id (12 to 17) is whole, the sender id (18 to 23) is cut, and the
// command and flags are missing. Whatever is not fully there reads as zero.
TEST(ControlPduBase, ShortReceivedPduDumpsWithinItsBytes) {
  // A 20-byte kind-202 PDU, in an exact-size heap buffer.
  std::unique_ptr<unsigned char[]> raw(new unsigned char[20]());
  raw[0] = 7;
  raw[2] = 202;
  raw[9] = 36;  // claims 36 bytes
  raw[13] = 9;
  raw[19] = 5;  // the sender id is cut short: it reads as null
  DtBufferPlaceHolder holder(raw.get(), 20);
  ProbePdu pdu(raw.get(), &holder);
  DumpCapture cap;
  pdu.printData();
  EXPECT_NE(cap.text().find("ViewerId             9:0:0"), std::string::npos) << cap.text();
  EXPECT_NE(cap.text().find("SenderId             0:0:0"), std::string::npos) << cap.text();
  EXPECT_NE(cap.text().find("Command              ViewerAbsolute (0)"), std::string::npos) << cap.text();
  EXPECT_NE(cap.text().find("IgnoreFlags          00 00 00 00"), std::string::npos) << cap.text();
  pdu.setViewerCommand(DtViewerCompass);  // beyond the bytes: ignored
  EXPECT_EQ(pdu.length(), 20);
  EXPECT_EQ(static_cast<int>(pdu.viewerCommand()), 0);
}
