// The RPR coding of what the exchange programs exchange: set-data datums
// (lying counts and lengths refused, each from an exact-size copy), radio
// signal octets, and environment objects in an environment process.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <qv/environmentStateRepository.h>
#include <qvhla/dataInteractions.h>
#include <qvhla/environmentProcess.h>
#include <qvhla/radioObjects.h>
#include <qvhla/rprRecordCoding.h>
#include <string>
#include <vector>

namespace {

// Big-endian 32-bit words.
std::string words(std::initializer_list<std::uint32_t> w) {
  std::string s;
  for (std::uint32_t v : w)
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xffu);
  return s;
}

// Decodes from a heap copy of exactly the bytes given.
template <class T, class Dec>
bool decodeExact(const std::string& bytes, Dec dec, T& out) {
  std::unique_ptr<char[]> copy(new char[bytes.size() ? bytes.size() : 1]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return dec(copy.get(), bytes.size(), out);
}

TEST(SetDataCoding, VariableDatumsRoundTripPaddedToEightBytes) {
  std::vector<DtRpr::VariableDatum> in = {{1122, std::string("Hi there", 9)}, {2233, std::string("world", 6)}, {7, ""}};
  std::string bytes = DtRpr::encodeVariableDatums(in);
  // number, count, then per datum id, bits, octet count and the octets.
  EXPECT_EQ(bytes.substr(0, 20), words({3, 3, 1122, 72, 16}));
  EXPECT_EQ(bytes.size(), 8u + (12 + 16) + (12 + 8) + 12);
  std::vector<DtRpr::VariableDatum> out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeVariableDatums, out));
  EXPECT_EQ(out, in);
}

TEST(SetDataCoding, LyingVariableDatumSetsAreRefusedAndChangeNothing) {
  const std::string abc = std::string("abc") + std::string(5, '\0');
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"number without the array", words({1})},
      {"number and count disagree", words({3, 1, 5, 24, 8}) + abc},
      {"count beyond the bytes", words({1000000, 1000000, 5, 24, 8}) + abc},
      {"huge count", words({0xffffffffu, 0xffffffffu})},
      {"length beyond the octets", words({1, 1, 5, 72, 8}) + abc},
      {"huge length", words({1, 1, 5, 0xffffffffu, 8}) + abc},
      {"octets beyond the bytes", words({1, 1, 5, 24, 16}) + abc},
      {"huge octet count", words({1, 1, 5, 24, 0xffffffffu}) + abc},
      {"second datum cut short", words({2, 2, 5, 24, 8}) + abc + words({6, 8})},
  };
  for (const Case& c : cases) {
    std::vector<DtRpr::VariableDatum> out = {{99, "kept"}};
    EXPECT_FALSE(decodeExact(c.bytes, DtRpr::decodeVariableDatums, out)) << c.what;
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].bytes, "kept") << c.what;
  }
}

TEST(SetDataCoding, ADatumKeepsItsBytesWithoutATerminatingZero) {
  // 24 bits of "abc" in 8 octets, then 12 bits (two bytes) of "xyz...".
  std::string bytes = words({2, 2, 5, 24, 8}) + "abc" + std::string(5, 'Q') + words({6, 12, 4}) + "xyzw";
  std::vector<DtRpr::VariableDatum> out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeVariableDatums, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].bytes, "abc");
  EXPECT_EQ(out[1].bytes, "xy");

  DtSetDataInteraction inter;
  inter.setVariableDatums(out);
  EXPECT_EQ(inter.varDataBytes(1), 3);
  EXPECT_EQ(std::string(inter.datumValByteArray(DtVariableDatumRecord, 1), 3), "abc");
  EXPECT_EQ(inter.datumValByteArray(DtVariableDatumRecord, 3), nullptr);
  EXPECT_EQ(inter.datumValByteArray(DtFixedDatumRecord, 1), nullptr);
}

TEST(SetDataCoding, FixedDatumsRefuseCountsBeyondTheirBytes) {
  std::vector<DtRpr::FixedDatum> in = {{26000, 0x41840000u}, {11130, 300}};
  std::string bytes = DtRpr::encodeFixedDatums(in);
  EXPECT_EQ(bytes, words({2, 26000, 0x41840000u, 11130, 300}));
  std::vector<DtRpr::FixedDatum> out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeFixedDatums, out));
  EXPECT_EQ(out, in);
  for (const std::string& bad : {words({3, 1, 2, 3, 4}), words({0xffffffffu}), words({1, 1}), std::string("\0\0", 2)}) {
    std::vector<DtRpr::FixedDatum> kept = {{1, 2}};
    EXPECT_FALSE(decodeExact(bad, DtRpr::decodeFixedDatums, kept));
    EXPECT_EQ(kept.size(), 1u);
  }
}

TEST(SetDataCoding, DatumSettersKeepToTheirLists) {
  DtSetDataInteraction inter;
  inter.setNumFixedFields(2);
  inter.setNumVarFields(1);
  DtDatumStatus status = DtDatumOk;
  inter.setDatumValFloat32(DtFixedDatumRecord, 1, 16.5f, &status);
  EXPECT_EQ(status, DtDatumOk);
  inter.setDatumValInt32(DtFixedDatumRecord, 2, 300);
  EXPECT_FLOAT_EQ(inter.datumValFloat32(DtFixedDatumRecord, 1), 16.5f);
  EXPECT_EQ(inter.datumValInt32(DtFixedDatumRecord, 2), 300);
  inter.setDatumValInt32(DtFixedDatumRecord, 3, 1, &status);
  EXPECT_EQ(status, DtDatumBadPosition);
  inter.setDatumValInt32(DtVariableDatumRecord, 1, 1, &status);
  EXPECT_EQ(status, DtDatumBadRecordType);
  inter.setDatumParam(DtVariableDatumRecord, 0, 5, &status);
  EXPECT_EQ(status, DtDatumBadPosition);
  inter.setVarDataBytes(1, -1, &status);
  EXPECT_EQ(status, DtDatumBadSize);
  // Bytes copied are those the count says.
  inter.setVarDataBytes(1, 4);
  inter.setDatumValByteArray(DtVariableDatumRecord, 1, "abcdefgh");
  EXPECT_EQ(inter.variableDatums()[0].bytes, "abcd");
  EXPECT_EQ(inter.datumValInt32(DtFixedDatumRecord, 0), 0);
}

TEST(SignalCoding, OctetsRefuseCountsBeyondTheirBytes) {
  std::string bytes = DtRpr::encodeOctets(std::string("\x01\x02\x00\x03", 4));
  EXPECT_EQ(bytes, words({4}) + std::string("\x01\x02\x00\x03", 4));
  std::string out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeOctets, out));
  EXPECT_EQ(out, std::string("\x01\x02\x00\x03", 4));
  for (const std::string& bad : {words({5}) + "abcd", words({0xffffffffu}), std::string("\0\0\0", 3)}) {
    std::string kept = "kept";
    EXPECT_FALSE(decodeExact(bad, DtRpr::decodeOctets, kept));
    EXPECT_EQ(kept, "kept");
  }
}

TEST(EnvironmentProcessCoding, AnEnvironmentObjectTravelsInAStateRecord) {
  DtWindCorridorStateRepository wind;
  wind.setObjectId(DtEntityIdentifier(4, 5, 6));
  wind.setLocation(DtVector64(1.0, 2.0, 3.0));
  wind.setRadius(500.0f);
  wind.setWindSpeed(12.5f);
  wind.setVerticalSpeed(-1.0f);
  DtEnvironmentProcessRepository sent;
  sent.setState(wind);
  EXPECT_EQ(sent.objectKind(), DtEnvWindCorridor);

  std::vector<DtRpr::EnvironmentRecord> records;
  ASSERT_TRUE(decodeExact(DtRpr::encodeEnvironmentRecords(sent.stateRecords()), DtRpr::decodeEnvironmentRecords,
                          records));
  DtEnvironmentProcessRepository received;
  received.setProcessId(sent.processId());
  received.setStateRecords(records);
  DtWindCorridorStateRepository back;
  ASSERT_TRUE(received.getState(back));
  EXPECT_TRUE(back == wind);
  DtTroposphereLayerStateRepository other;
  EXPECT_FALSE(received.getState(other));

  // A record cut short reads zero where it ends.
  records[0].data.resize(36);
  received.setStateRecords(records);
  ASSERT_TRUE(received.getState(back));
  EXPECT_FLOAT_EQ(back.bottomAltitude(), 0.0f);
  EXPECT_FLOAT_EQ(back.windSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(back.radius(), 500.0f);

  for (const std::string& bad : {words({1, 7, 100}) + "abc", words({0xffffffffu}), words({1, 7, 3}) + "abc"}) {
    std::vector<DtRpr::EnvironmentRecord> kept(1);
    EXPECT_FALSE(decodeExact(bad, DtRpr::decodeEnvironmentRecords, kept));
    EXPECT_EQ(kept.size(), 1u);
  }
}

}  // namespace
