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
  // Most significant byte first, whatever the host's byte order: 1122 (0x462) becomes the bytes 00
  // 00 04 62.
  std::string s;
  for (std::uint32_t v : w)
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xffu);
  return s;
}

// Decodes from a heap copy of exactly the bytes given.
template <class T, class Dec>
bool decodeExact(const std::string& bytes, Dec dec, T& out) {
  // The copy holds no spare byte after the data, so a decoder that trusts a lying count reads
  // outside the allocation, where a memory checker can notice. Empty input still gets a valid
  // pointer, passed with length 0.
  std::unique_ptr<char[]> copy(new char[bytes.size() ? bytes.size() : 1]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return dec(copy.get(), bytes.size(), out);
}

TEST(SetDataCoding, VariableDatumsTravelAsVariableDatumStructArray) {
  // The explicit lengths 9 and 6 keep the terminating zero as part of the datum; the third datum
  // has no bytes at all.
  std::vector<DtRpr::VariableDatum> in = {{1122, std::string("Hi there", 9)}, {2233, std::string("world", 6)}, {7, ""}};
  std::string bytes = DtRpr::encodeVariableDatums(in);
  // count, padding to 8; per datum id, length in bits, count of 64-bit
  // words, padding to 8, the words.
  EXPECT_EQ(bytes.substr(0, 24), words({3, 0, 1122, 72, 2, 0}));
  // Nine bytes need two 8-byte words and six bytes need one. The empty datum still takes one word
  // of padding, so the total is 8 + 32 + 24 + 24 = 88 bytes.
  EXPECT_EQ(bytes.size(), 8u + (16 + 16) + (16 + 8) + (16 + 8));
  std::vector<DtRpr::VariableDatum> out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeVariableDatums, out));
  // The length in bits, not the word count, decides how many bytes come back, so the padding is
  // gone again.
  EXPECT_EQ(out, in);
}

TEST(SetDataCoding, LyingVariableDatumSetsAreRefusedAndChangeNothing) {
  // Three bytes of data filled up to one whole 8-byte word.
  const std::string abc = std::string("abc") + std::string(5, '\0');
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Most cases spoil one field of the valid set {1, 0, 5, 24, 1, 0} + abc. A length of 72 bits,
  // for example, needs nine bytes where one word holds eight, and a word count of zero is refused
  // even for a datum of zero bits.
  const Case cases[] = {
      {"empty", ""},
      {"count without the padding", words({1})},
      {"count beyond the bytes", words({1000000, 0, 5, 24, 1, 0}) + abc},
      {"huge count", words({0xffffffffu, 0})},
      {"length beyond the words", words({1, 0, 5, 72, 1, 0}) + abc},
      {"huge length", words({1, 0, 5, 0xffffffffu, 1, 0}) + abc},
      {"no words", words({1, 0, 5, 0, 0, 0})},
      {"words beyond the bytes", words({1, 0, 5, 24, 2, 0}) + abc},
      {"huge word count", words({1, 0, 5, 24, 0xffffffffu, 0}) + abc},
      {"second datum cut short", words({2, 0, 5, 24, 1, 0}) + abc + words({6, 8})},
      {"bytes after the last datum", words({1, 0, 5, 24, 1, 0}) + abc + "x"},
  };
  for (const Case& c : cases) {
    // The sentinel shows that a refusal leaves the output as it was: a decoder that cleared or
    // filled it before finding the error would lose "kept".
    std::vector<DtRpr::VariableDatum> out = {{99, "kept"}};
    EXPECT_FALSE(decodeExact(c.bytes, DtRpr::decodeVariableDatums, out)) << c.what;
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].bytes, "kept") << c.what;
  }
}

TEST(SetDataCoding, ADatumKeepsItsBytesWithoutATerminatingZero) {
  // 24 bits of "abc" in one word, then 12 bits (two bytes) of "xyz...".
  std::string bytes = words({2, 0, 5, 24, 1, 0}) + "abc" + std::string(5, 'Q') + words({6, 12, 1, 0}) + "xyzwvuts";
  std::vector<DtRpr::VariableDatum> out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeVariableDatums, out));
  ASSERT_EQ(out.size(), 2u);
  // The padding need not be zero: the five Q bytes are dropped, and a length that is not a whole
  // number of bytes is rounded up.
  EXPECT_EQ(out[0].bytes, "abc");
  EXPECT_EQ(out[1].bytes, "xy");

  DtSetDataInteraction inter;
  inter.setVariableDatums(out);
  // Datum positions count from 1. The byte array is read together with its count, since no
  // terminating zero marks its end.
  EXPECT_EQ(inter.varDataBytes(1), 3);
  EXPECT_EQ(std::string(inter.datumValByteArray(DtVariableDatumRecord, 1), 3), "abc");
  // Position 3 lies past the two datums, and no fixed datum was ever set here; both give null.
  EXPECT_EQ(inter.datumValByteArray(DtVariableDatumRecord, 3), nullptr);
  EXPECT_EQ(inter.datumValByteArray(DtFixedDatumRecord, 1), nullptr);
}

TEST(SetDataCoding, FixedDatumsAreALengthlessArray) {
  std::vector<DtRpr::FixedDatum> in = {{26000, 0x41840000u}, {11130, 300}};
  std::string bytes = DtRpr::encodeFixedDatums(in);
  // Each datum is 8 bytes, id then value, with no count in front. The value is a raw 32-bit
  // pattern: 0x41840000 is the float 16.5.
  EXPECT_EQ(bytes, words({26000, 0x41840000u, 11130, 300}));
  std::vector<DtRpr::FixedDatum> out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeFixedDatums, out));
  EXPECT_EQ(out, in);
  // The number of datums follows from the byte length alone, so 12, 4 and 2 bytes are refused as
  // no multiple of 8.
  for (const std::string& bad : {words({3, 1, 2}), words({0xffffffffu}), std::string("\0\0", 2)}) {
    std::vector<DtRpr::FixedDatum> kept = {{1, 2}};
    EXPECT_FALSE(decodeExact(bad, DtRpr::decodeFixedDatums, kept));
    EXPECT_EQ(kept.size(), 1u);
  }
}

TEST(SetDataCoding, DatumSettersKeepToTheirLists) {
  DtSetDataInteraction inter;
  // The lists get their sizes first; the setters below fill existing positions and do not grow a
  // list.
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
  // Position 0 is as bad as one past the end, because counting starts at 1.
  inter.setDatumParam(DtVariableDatumRecord, 0, 5, &status);
  EXPECT_EQ(status, DtDatumBadPosition);
  inter.setVarDataBytes(1, -1, &status);
  EXPECT_EQ(status, DtDatumBadSize);
  // Bytes copied are those the count says.
  inter.setVarDataBytes(1, 4);
  // The setter takes no length, so the byte count must be set beforehand and the source must hold
  // at least that many bytes.
  inter.setDatumValByteArray(DtVariableDatumRecord, 1, "abcdefgh");
  EXPECT_EQ(inter.variableDatums()[0].bytes, "abcd");
  // Without a status argument, a getter given a bad position simply returns 0.
  EXPECT_EQ(inter.datumValInt32(DtFixedDatumRecord, 0), 0);
}

TEST(SignalCoding, SignalDataIsTheOctetsAlone) {
  // The length 4 is spelled out because the data contains a zero byte, at which a plain literal
  // would end.
  std::string bytes = DtRpr::encodeOctets(std::string("\x01\x02\x00\x03", 4));
  EXPECT_EQ(bytes, std::string("\x01\x02\x00\x03", 4));
  std::string out;
  ASSERT_TRUE(decodeExact(bytes, DtRpr::decodeOctets, out));
  EXPECT_EQ(out, std::string("\x01\x02\x00\x03", 4));
  // At least one octet.
  std::string kept = "kept";
  EXPECT_FALSE(decodeExact(std::string(), DtRpr::decodeOctets, kept));
  EXPECT_EQ(kept, "kept");
}

TEST(EnvironmentProcessCoding, AnEnvironmentObjectTravelsInAStateRecord) {
  DtWindCorridorStateRepository wind;
  wind.setObjectId(DtEntityIdentifier(4, 5, 6));
  wind.setLocation(DtVector64(1.0, 2.0, 3.0));
  wind.setRadius(500.0f);
  wind.setWindSpeed(12.5f);
  wind.setVerticalSpeed(-1.0f);
  DtEnvironmentProcessRepository sent;
  // Storing the state also sets the object kind, which is checked next.
  sent.setState(wind);
  EXPECT_EQ(sent.objectKind(), DtEnvWindCorridor);

  std::vector<DtRpr::EnvironmentRecord> records;
  ASSERT_TRUE(decodeExact(DtRpr::encodeEnvironmentRecords(sent.stateRecords()), DtRpr::decodeEnvironmentRecords,
                          records));
  DtEnvironmentProcessRepository received;
  // The process id is not taken from the state records, so it is carried over separately.
  received.setProcessId(sent.processId());
  received.setStateRecords(records);
  DtWindCorridorStateRepository back;
  ASSERT_TRUE(received.getState(back));
  EXPECT_TRUE(back == wind);
  // Asking for a different kind of object than the one stored fails.
  DtTroposphereLayerStateRepository other;
  EXPECT_FALSE(received.getState(other));

  // A record cut short reads zero where it ends.
  records[0].data.resize(36);
  received.setStateRecords(records);
  ASSERT_TRUE(received.getState(back));
  EXPECT_FLOAT_EQ(back.bottomAltitude(), 0.0f);
  EXPECT_FLOAT_EQ(back.windSpeed(), 0.0f);
  // The radius lies within the 36 bytes kept, while the wind speed of 12.5 lies beyond them and
  // came back as 0.
  EXPECT_FLOAT_EQ(back.radius(), 500.0f);

  // count, padding; index, padding, record type, length, the data.
  std::vector<DtRpr::EnvironmentRecord> one = {{256, words({1})}};
  // The record length counts bytes, so one 32-bit word of data gives 4.
  EXPECT_EQ(DtRpr::encodeEnvironmentRecords(one), words({1, 0, 0, 0, 256, 4, 1}));
  // In turn: a length of 100 with three bytes left, a huge count with no records, a length of 3
  // that leaves one byte over, and a record header cut short.
  for (const std::string& bad : {words({1, 0, 0, 0, 7, 100}) + "abc", words({0xffffffffu}),
                                 words({1, 0, 0, 0, 7, 3}) + "abcd", words({1, 0, 0})}) {
    std::vector<DtRpr::EnvironmentRecord> kept(1);
    EXPECT_FALSE(decodeExact(bad, DtRpr::decodeEnvironmentRecords, kept));
    EXPECT_EQ(kept.size(), 1u);
  }
}

}  // namespace
