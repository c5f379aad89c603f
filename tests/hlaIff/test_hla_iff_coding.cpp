// The forms of ours the RPR mapping carries IFF systems and runways in:
// every value travels, and no count or length a sender states makes a
// decoder read beyond the bytes it was given (exact-size heap copies, so
// AddressSanitizer sees a read past the end).
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvhla/rprIffCoding.h>
#include <string>
#include "iffTalkSetup.h"

namespace {

// An exact-size copy of bytes, decoded by dec.
template <class T>
bool decodeCopy(const std::string& bytes, bool (*dec)(const void*, size_t, T&), T& out) {
  std::unique_ptr<char[]> copy(new char[bytes.size() ? bytes.size() : 1]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return dec(bytes.empty() ? nullptr : copy.get(), bytes.size(), out);
}

DtIffStateRepository talkState() {
  DtIffStateRepository s;
  for (DtModeType m : iffTalkModes()) s.addMode(m);
  s.setName("IFF 1");
  setUpIffState(&s);
  s.setSystemSpecificData(5);
  s.setSystemDesignator(3);
  return s;
}

void putU32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xffu);
}

std::vector<DtRpr::Runway> twoRunways() {
  std::vector<DtRpr::Runway> v(2);
  v[0].designator = "09L";
  v[0].location = DtVector64(-2430000.5, -4700000.25, 3600000.125);
  v[0].heading = 1.5f;
  v[0].length = 3000;
  v[0].width = 45;
  v[0].surfaceType = 2;
  v[0].lightsOn = true;
  v[1].designator = "27R";
  v[1].heading = 4.6f;
  v[1].surfaceType = 1;
  return v;
}

}  // namespace

TEST(HlaIffCoding, TheWholeStateOfTheTalkersSystemTravels) {
  DtIffStateRepository sent = talkState();
  std::string bytes = DtRpr::encodeIffData(sent);
  DtIffStateRepository got;
  got.addMode(DtMode2);  // a mode the data does not have goes
  ASSERT_TRUE(decodeCopy(bytes, DtRpr::decodeIffData, got));
  // IFFData leaves the values of the class's other attributes alone.
  got.setEntityId(sent.entityId());
  got.setAntennaLocation(sent.antennaLocation());
  got.setSystemType(sent.systemType());
  got.setSystemName(sent.systemName());
  got.setSystemMode(sent.systemMode());
  EXPECT_TRUE(got == sent);
  ASSERT_NE(got.modeSRecord(), nullptr);
  EXPECT_EQ(got.modeSRecord()->aircraftIdentification(), DtString("AAL2693"));
  ASSERT_EQ(got.mode5Record()->iffData().size(), 1u);
  EXPECT_EQ(got.mode5Record()->iffData()[0].dtMode5STransponderLocation().latitude(), 12.0);
  EXPECT_EQ(got.mode5Record()->reportFlags(), 65535);
  EXPECT_EQ(got.mode5Record()->replyTimeOffset(), -1);

  // With fewer modes, the others are removed.
  DtIffStateRepository fewer;
  fewer.addMode(DtModeC);
  ASSERT_TRUE(decodeCopy(DtRpr::encodeIffData(fewer), DtRpr::decodeIffData, got));
  for (int m = 0; m < DtNumModeTypes; ++m) EXPECT_EQ(got.modeRecord(m) != nullptr, m == DtModeC) << m;
}

TEST(HlaIffCoding, IffDataThatDoesNotHoldIsRefusedAndChangesNothing) {
  const DtIffStateRepository sent = talkState();
  const std::string good = DtRpr::encodeIffData(sent);
  // Offsets: count 0-3; system record type 4-7, its length 8-11.
  std::string lyingCount = good;
  putU32(lyingCount, 0, 0xffffffffu);
  std::string lyingLength = good;
  putU32(lyingLength, 8, 0x7fffffffu);
  std::string longerThanRest = good;
  putU32(longerThanRest, 8, static_cast<std::uint32_t>(good.size()));
  // The first mode record (Mode 1) starts after the system record.
  DtIffStateRepository one;
  one.addMode(DtMode1);
  std::string badMode = DtRpr::encodeIffData(one);
  size_t modeAt = 4 + 8 + ((std::uint32_t(static_cast<unsigned char>(badMode[11])) + 3) & ~3u);
  std::string unknownMode = badMode;
  unknownMode[modeAt + 8] = 0x00;
  unknownMode[modeAt + 9] = 0x0a;  // mode type 10
  std::string lyingFields = badMode;
  lyingFields[modeAt + 10] = static_cast<char>(0xff);
  lyingFields[modeAt + 11] = static_cast<char>(0xff);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"lying element count", lyingCount},
               {"lying record length", lyingLength},
               {"record longer than the rest", longerThanRest},
               {"unknown mode type", unknownMode},
               {"lying field count", lyingFields}};
  for (const Case& c : cases) {
    DtIffStateRepository out = sent;
    EXPECT_FALSE(decodeCopy(c.bytes, DtRpr::decodeIffData, out)) << c.what;
    EXPECT_TRUE(out == sent) << c.what;
  }
  // Every cut of a good value.
  for (size_t n = 0; n < good.size(); ++n) {
    DtIffStateRepository out = sent;
    EXPECT_FALSE(decodeCopy(good.substr(0, n), DtRpr::decodeIffData, out)) << n;
    EXPECT_TRUE(out == sent) << n;
  }
}

TEST(HlaIffCoding, RunwaysTravelAndLyingCountsAreRefused) {
  const std::vector<DtRpr::Runway> sent = twoRunways();
  const std::string good = DtRpr::encodeRunways(sent);
  std::vector<DtRpr::Runway> got;
  ASSERT_TRUE(decodeCopy(good, DtRpr::decodeRunways, got));
  EXPECT_TRUE(got == sent);
  ASSERT_TRUE(decodeCopy(DtRpr::encodeRunways({}), DtRpr::decodeRunways, got));
  EXPECT_TRUE(got.empty());

  std::string lyingCount = good;
  putU32(lyingCount, 0, 1000000000u);
  std::string lyingDesignator = good;
  // The first designator's count sits after 4 + 4 padding + 24 + 12 + 4 + 4 bytes.
  putU32(lyingDesignator, 52, 0x7fffffffu);
  std::string badBoolean = good;
  badBoolean[48] = 2;
  for (const std::string& bad : {lyingCount, lyingDesignator, badBoolean}) {
    std::vector<DtRpr::Runway> out = sent;
    EXPECT_FALSE(decodeCopy(bad, DtRpr::decodeRunways, out));
    EXPECT_TRUE(out == sent);
  }
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<DtRpr::Runway> out = sent;
    EXPECT_FALSE(decodeCopy(good.substr(0, n), DtRpr::decodeRunways, out)) << n;
    EXPECT_TRUE(out == sent) << n;
  }
}

TEST(HlaIffCoding, FederateIdentifier) {
  DtFederateIdentifierStruct sent;
  sent.setSite(777);
  sent.setApplication(1234);
  std::string good = DtRpr::encodeFederateId(sent);
  EXPECT_EQ(good, std::string("\x03\x09\x04\xd2", 4));
  DtFederateIdentifierStruct got;
  ASSERT_TRUE(decodeCopy(good, DtRpr::decodeFederateId, got));
  EXPECT_TRUE(got == sent);
  DtFederateIdentifierStruct out = sent;
  EXPECT_FALSE(decodeCopy(good.substr(0, 3), DtRpr::decodeFederateId, out));
  EXPECT_TRUE(out == sent);
}
