/*
 * Pins down the exact bytes and text that the qv value types produce. The network types are filled
 * by assignment and then viewed as raw memory, so byte order and field offsets are checked as well
 * as the values read back. Identifier parsing runs from a table of inputs and expected fields,
 * while the text tests compare against literal strings. The last test uses snprintf as the
 * reference for DtFixedText over chosen and pseudo-random doubles.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <qv/dump.h>
#include <random>
#include <string>
#include <gtest/gtest.h>
#include <testNames.h>
#include <qv/entityIdentifier.h>
#include <vector>

namespace {
// Goes through N's assignment from V, then copies the object's whole memory. Because sizeof(N)
// bytes are returned, any padding or extra member in N would also fail the comparisons.
template <class N, class V>
std::vector<unsigned char> bytesOf(V v) {
  N n;
  n = v;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&n);
  return std::vector<unsigned char>(p, p + sizeof(N));
}
using B = std::vector<unsigned char>;
}  // namespace

TEST(WireValues, ScalarsAreBigEndianOnTheWire) {
  EXPECT_EQ(bytesOf<DtNetU16>(static_cast<unsigned short>(0x0102)), (B{0x01, 0x02}));
  EXPECT_EQ(bytesOf<DtNetU32>(0x01020304u), (B{1, 2, 3, 4}));
  EXPECT_EQ(bytesOf<DtNetInt32>(-1), (B{0xff, 0xff, 0xff, 0xff}));
  EXPECT_EQ(bytesOf<DtNetFloat32>(1.0f), (B{0x3f, 0x80, 0, 0}));
  EXPECT_EQ(bytesOf<DtNetFloat64>(1.0), (B{0x3f, 0xf0, 0, 0, 0, 0, 0, 0}));
  // -2.5 is -1.25 * 2^1: sign bit set, biased exponent 1024 and fraction .25 give the leading
  // bytes c0 04.
  EXPECT_EQ(bytesOf<DtNetFloat64>(-2.5), (B{0xc0, 0x04, 0, 0, 0, 0, 0, 0}));
}

TEST(WireValues, ScalarsReadBack) {
  DtNetInt32 i;
  i = -1;
  EXPECT_EQ(int(i), -1);
  i = -123456;
  EXPECT_EQ(int(i), -123456);
  DtNetU32 u(0xfedcba98u);
  EXPECT_EQ(unsigned(u), 0xfedcba98u);
  DtNetFloat64 d;
  d = 3.141592653589793;
  EXPECT_EQ(double(d), 3.141592653589793);
  // No value is assigned here, so this checks that default construction yields zero.
  DtNetU16 z;
  EXPECT_EQ((unsigned short)z, 0);
}

TEST(WireValues, EulerAnglesNarrowToFloat) {
  DtNetEulerAngles a;
  DtTaitBryan back = (a = DtTaitBryan(0.1, -0.2, 3.0));
  EXPECT_EQ(back.psi(), 0.1);  // the assignment hands back the given value
  DtTaitBryan t = a;
  // 0.1 has no exact binary form, so the float widened back to double differs from the double 0.1.
  // The 3.0 below is exact in both and survives.
  EXPECT_EQ(t.psi(), double(0.1f));
  EXPECT_NE(t.psi(), 0.1);
  EXPECT_EQ(t.theta(), double(-0.2f));
  EXPECT_EQ(t.phi(), 3.0);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&a);
  // Bytes 8 to 11 hold the third float, phi; 3.0f is 0x40400000.
  EXPECT_EQ(B(p + 8, p + 12), (B{0x40, 0x40, 0, 0}));
}

TEST(WireValues, EntityIdentifierNetworkForm) {
  DtNetEntityIdentifier n;
  n = DtEntityIdentifier(1, 0x203, 65535);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&n);
  EXPECT_EQ(B(p, p + 6), (B{0, 1, 2, 3, 0xff, 0xff}));
  DtEntityIdentifier back(n);
  EXPECT_EQ(back, DtEntityIdentifier(1, 0x203, 65535));
}

struct ParseCase {
  const char* text;
  int site, host, entity;
};

class EntityIdParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(EntityIdParse, ReadsSiteHostEntity) {
  const ParseCase& c = GetParam();
  DtEntityIdentifier id(c.text);
  EXPECT_EQ(id.site(), c.site);
  EXPECT_EQ(id.host(), c.host);
  EXPECT_EQ(id.entityNum(), c.entity);
}

// Fields keep their low 16 bits: 65537 becomes 1, -1 becomes 65535 and 70000 becomes 4464.
// Prefixes select the base, so 0x10 is 16 and 010 is 8. Missing or unreadable fields are expected
// as 0. The name generator swaps in "null" because one case has a null text pointer.
INSTANTIATE_TEST_SUITE_P(
    Table, EntityIdParse,
    ::testing::Values(ParseCase{"1:2:3", 1, 2, 3}, ParseCase{"0x10.2.3", 16, 2, 3}, ParseCase{"1:2", 1, 2, 0},
                      ParseCase{"", 0, 0, 0}, ParseCase{nullptr, 0, 0, 0}, ParseCase{"1 : 2 : 3", 1, 0, 2},
                      ParseCase{"65537:2:3", 1, 2, 3}, ParseCase{"-1:2:3", 65535, 2, 3},
                      ParseCase{"010:1:70000", 8, 1, 70000 & 0xffff}, ParseCase{"a:b:c", 0, 0, 0},
                      ParseCase{"7", 7, 0, 0}),
                         [](const ::testing::TestParamInfo<ParseCase>& i) { return readableTestName(i.index, i.param.text ? i.param.text : "null"); });

TEST(EntityIdentifier, TextFormAndItsStorage) {
  DtEntityIdentifier big(65535, 65535, 65535);
  EXPECT_STREQ(big.string(), "65535:65535:65535");
  EXPECT_EQ(std::string(big.string()).size(), 17u);
  DtEntityIdentifier id(1, 2, 3);
  // The pointer is the same after the change, so a caller who needs the earlier text must copy it
  // before calling string() again.
  const char* first = id.string();
  id.setEntityNum(4);
  const char* second = id.string();
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "1:2:4");
  EXPECT_TRUE(DtEntityIdentifier::nullId.isNull());
  id.setSite(70000);
  EXPECT_EQ(id.site(), 70000 & 0xffff);
}

TEST(Vectors, TextForms) {
  EXPECT_EQ(DtVector64(1, -2.5, 0).string(), "{1.000000, -2.500000, 0.000000}");
  EXPECT_EQ(DtTaitBryan(0.5, 0, -1).string(), "{0.500000, 0.000000, -1.000000}");
  DtVector64 v;
  EXPECT_EQ(v[0], 0.0);
  v[DtY] = 4;
  EXPECT_EQ(v.y(), 4.0);
  EXPECT_FALSE(DtVector64(1e300, 1e300, 1e300).string().empty());
}

// The dumps' fast "%f" must print exactly what printf prints: rounding of
// the exact binary value (ties to even), signs of zero, the largest values
// it handles itself and those it leaves to printf.
TEST(FixedText, WritesWhatPrintfWrites) {
  std::vector<double> values = {0.0, -0.0, 0.5, 1.0, -1.0, 0.0000005, 0.0000015, 0.0000025, -0.0000005, 1e-7,
                                -1e-7, 0.1, 0.7, 2.5e-6, 123456.7890125, -2430000.5, 3600000.125, 1e-300, 5e-324,
                                8.999999999999e12, 9.0e12, -9.5e12, 1e15, 1e300, 0.30000000000000004,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    values.push_back(d);
    // Ordinary magnitudes too, with and without half-millionth ties.
    values.push_back(std::ldexp(static_cast<double>(random() % 100000000), -static_cast<int>(random() % 40)));
    // Multiples of 1/64 need at most six decimals (1/64 = 0.015625), so these print exactly,
    // without rounding.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000000) - 1000000000) / 64.0);
  }
  for (double v : values) {
    // The largest double needs 309 digits, plus sign, point, six decimals and terminator, which
    // fits in 400.
    char want[400], got[400];
    std::snprintf(want, sizeof want, "%f", v);
    int n = DtFixedText(v, got, sizeof got);
    ASSERT_STREQ(got, want) << std::hexfloat << v;
    ASSERT_EQ(n, static_cast<int>(std::strlen(want)));
  }
  EXPECT_EQ(std::string(DtVectorText(1.5, -2.0, 1e20)), "{1.500000, -2.000000, 100000000000000000000.000000}");
}
