/*
 * Exercises the byte buffer beneath a PDU and the factory that builds PDUs from raw bytes. A
 * minimal subclass reports kind 202 and forwards to one of two initPdu() forms: a zeroed buffer of
 * a given length, or a copy of received bytes bounded by a holder. The tests edit, read and stamp
 * such PDUs, then let the factory choose a creator from the kind in byte 2.
 */
#include <gtest/gtest.h>
#include <memory>
#include <qv/pdu.h>
#include <vector>

namespace {
class KindPdu : public DtPdu {
public:
  explicit KindPdu(int len) { initPdu(len); }
  KindPdu(const void* p, DtBufferPlaceHolder* h) { initPdu(p, h, nullptr); }
  int internalGetPduKind() const override { return 202; }
};
}  // namespace

TEST(PduBuffer, NewPduHasHeaderAndZeroBody) {
  KindPdu pdu(40);
  EXPECT_EQ(pdu.length(), 40);
  EXPECT_EQ(pdu.kind(), 202);
  EXPECT_EQ(pdu.pduLength(), 40u);
  EXPECT_EQ(pdu.protocolVersion(), DtProtocolVersionToSend);
  for (int i = 12; i < 40; ++i) EXPECT_EQ(pdu.packet()[i], 0) << i;
}

TEST(PduBuffer, ResizeInsertDeleteKeepBytesAndLength) {
  KindPdu pdu(16);
  pdu.packet()[12] = 1;
  pdu.packet()[15] = 4;
  pdu.insertBytes(13, 2);
  EXPECT_EQ(pdu.length(), 18);
  EXPECT_EQ(pdu.pduLength(), 18u);
  EXPECT_EQ(pdu.packet()[12], 1);
  EXPECT_EQ(pdu.packet()[13], 0);
  EXPECT_EQ(pdu.packet()[17], 4);
  // Removes bytes 12 to 14, so the 4 that the insert moved from 15 to 17 lands at 14.
  pdu.deleteBytes(12, 3);
  EXPECT_EQ(pdu.length(), 15);
  EXPECT_EQ(pdu.packet()[14], 4);
  pdu.changeSize(13);
  EXPECT_EQ(pdu.length(), 13);
  EXPECT_EQ(pdu.pduLength(), 13u);
  pdu.deleteBytes(12, 100);  // cut at the end
  EXPECT_EQ(pdu.length(), 12);
}

TEST(PduBuffer, ReceivedBytesAreCopiedAndFieldsBeyondReadZero) {
  // An exact-size heap buffer: any read past it is caught by the sanitizer.
  std::unique_ptr<unsigned char[]> raw(new unsigned char[14]);
  for (int i = 0; i < 14; ++i) raw[i] = static_cast<unsigned char>(i + 1);
  raw[8] = 0x01;  // header claims 300 bytes
  raw[9] = 0x2c;
  DtBufferPlaceHolder holder(raw.get(), 14);
  KindPdu pdu(raw.get(), &holder);
  raw[0] = 99;  // the PDU holds its own copy
  EXPECT_EQ(pdu.length(), 14);
  EXPECT_EQ(pdu.protocolVersion(), 1);
  EXPECT_EQ(pdu.pduLength(), 300u);
  EXPECT_EQ(static_cast<unsigned short>(pdu.netField<DtNetU16>(12)), 0x0d0e);
  // The field needs bytes 13 and 14 but the buffer ends after 13, so zero comes back rather than
  // half a value.
  EXPECT_EQ(static_cast<unsigned short>(pdu.netField<DtNetU16>(13)), 0u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.netField<DtNetU32>(200)), 0u);
  pdu.setNetField<DtNetU32>(12, 0xffffffffu);  // does not fit: dropped
  EXPECT_EQ(pdu.packet()[12], 0x0d);
  unsigned char out[4] = {9, 9, 9, 9};
  // Two of the four requested bytes exist; the count is 2 and the rest of out is zeroed, replacing
  // the 9s.
  EXPECT_EQ(pdu.readBytes(12, out, 4), 2);
  EXPECT_EQ(out[1], 0x0e);
  EXPECT_EQ(out[2], 0);
}

TEST(PduBuffer, TimeStampRoundTrip) {
  KindPdu pdu(12);
  pdu.setTimeStamp(1800.0, DtTimeStampAbsolute);
  EXPECT_NEAR(pdu.timeStamp(), 1800.0, 1e-3);
  EXPECT_EQ(pdu.timeStampType(), DtTimeStampAbsolute);
  // 10800.5 seconds is three whole hours plus 0.5, and only the part within the hour survives.
  pdu.setTimeStamp(3600.5 + 7200, DtTimeStampRelative);
  EXPECT_NEAR(pdu.timeStamp(), 0.5, 1e-3);
  EXPECT_EQ(pdu.timeStampType(), DtTimeStampRelative);
}

TEST(PduFactory, CreatorsByKind) {
  static int calls;
  calls = 0;
  DtPduFactory factory;
  auto creator = [](const DtNetPduHeader* h, DtBufferPlaceHolder* holder, DtPduFactory*) -> DtPdu* {
    ++calls;
    return new KindPdu(h, holder);
  };
  std::vector<unsigned char> bytes(20, 0);
  bytes[2] = 202;
  EXPECT_EQ(factory.createPdu(bytes.data(), 20), nullptr);
  factory.addCreator(202, creator);
  factory.addCreator(202, creator);  // a second registration is accepted
  std::unique_ptr<DtPdu> pdu(factory.createPdu(bytes.data(), 20));
  ASSERT_TRUE(pdu);
  EXPECT_EQ(pdu->length(), 20);
  EXPECT_EQ(calls, 1);
  // Eleven bytes cannot hold the 12-byte header, so the registered creator is not reached.
  EXPECT_EQ(factory.createPdu(bytes.data(), 11), nullptr);
}
