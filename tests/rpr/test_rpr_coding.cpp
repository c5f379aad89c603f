// RPR encodings: every mapped value encoded and decoded again, and every
// decoder given each shorter length (exact-size heap copies, so a read past
// the end shows under AddressSanitizer) and hostile counts.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvhla/rprCoding.h>

using namespace DtRpr;

namespace {
// One encoded value with the means to check it. decodesEqual returns false both when the decoder
// refuses the bytes and when it yields a different value, so the tests need only one flag.
struct Case {
  const char* name;
  std::string bytes;                                           // encoded value
  std::function<bool(const void*, size_t)> decodesEqual;       // decode, compare with the original
  size_t expectedSize;                                         // 0: not fixed
};

// Decodes the first n bytes of the case from a heap block of just that size and puts the outcome
// in result; the return value is always true and says nothing about the decoding. n must not
// exceed c.bytes.size(), or memcpy would read past the string.
bool exact(const Case& c, size_t n, bool& result) {
  // For n = 0 one byte is allocated, so the pointer refers to real storage while the decoder is
  // still told that the length is 0.
  std::unique_ptr<char[]> copy(new char[n ? n : 1]);
  std::memcpy(copy.get(), c.bytes.data(), n);
  result = c.decodesEqual(copy.get(), n);
  return true;
}

// Builds the table of samples. The lambdas capture by value because they run after this function
// has returned and its locals are gone; the names are string literals, so their bare pointers stay
// valid.
std::vector<Case> cases() {
  std::vector<Case> v;
  DtEntityType type(1, 2, 225, 1, 9, 3, 4);
  v.push_back({"EntityType", encodeEntityType(type),
               [=](const void* d, size_t n) { DtEntityType o; return decodeEntityType(d, n, o) && o == type; }, 8});
  DtEntityIdentifier id(17, 4242, 65535);
  v.push_back({"EntityIdentifier", encodeEntityId(id),
               [=](const void* d, size_t n) { DtEntityIdentifier o; return decodeEntityId(d, n, o) && o == id; }, 6});
  // The algorithm decides which vectors are encoded: from 2 on the velocity, for 4, 5 and 9 the
  // acceleration, for 3 and 4 the angular velocity.
  for (int alg : {1, 2, 3, 4, 5, 9}) {
    Spatial s;
    s.algorithm = alg;
    s.location = DtVector64(-2.6e6, -4.3e6, 3.7e6);
    s.frozen = alg == 1;
    // Three angles take 12 bytes, so each travels as a 32-bit float. These values are exact in
    // that width, which lets the comparison below use == without a tolerance.
    s.orientation = DtTaitBryan(0.5, -0.25, 0.125);
    s.velocity = DtVector32(40, 1, 2);
    s.acceleration = DtVector32(0.5f, 0.25f, 3);
    s.angularVelocity = DtVector32(0.1f, 0.2f, 0.3f);
    // The leading 8 bytes are the algorithm and 7 bytes of padding, and the 4 are the frozen flag
    // and 3 of padding. That makes 48 bytes for algorithm 1, 60 for 2, 72 for 3, 5 and 9, and 84
    // for 4.
    size_t size = 8 + 24 + 4 + 12 + (alg >= 2 ? 12 : 0) + ((alg == 4 || alg == 5 || alg == 9) ? 12 : 0) +
                  ((alg == 3 || alg == 4) ? 12 : 0);
    v.push_back({"Spatial", encodeSpatial(s),
                 [=](const void* d, size_t n) {
                   Spatial o;
                   if (!decodeSpatial(d, n, o)) return false;
                   // Vectors that the algorithm does not carry are left out of the comparison:
                   // they were set in s but never encoded, so the fresh o cannot hold them.
                   bool vel = alg >= 2, acc = alg == 4 || alg == 5 || alg == 9, ang = alg == 3 || alg == 4;
                   return o.algorithm == alg && o.location == s.location && o.frozen == s.frozen &&
                          o.orientation == s.orientation && (!vel || o.velocity == s.velocity) &&
                          (!acc || o.acceleration == s.acceleration) && (!ang || o.angularVelocity == s.angularVelocity);
                 },
                 size});
  }
  Marking m;
  m.charSet = 1;
  // The text is shorter than its field. One byte of character set and 11 of text always make 12,
  // the rest being filled with zeros.
  m.text = "Quorvid";
  v.push_back({"Marking", encodeMarking(m),
               [=](const void* d, size_t n) {
                 Marking o;
                 return decodeMarking(d, n, o) && o.charSet == 1 && o.text == DtString("Quorvid");
               },
               12});
  EventIdentifier e;
  // 65535 fills both bytes of the count. The size is then 2 for the count, 10 for "F18 Entity" and
  // 1 for the closing zero.
  e.count = 65535;
  e.issuer = "F18 Entity";
  v.push_back({"EventIdentifier", encodeEventId(e),
               [=](const void* d, size_t n) {
                 EventIdentifier o;
                 return decodeEventId(d, n, o) && o.count == 65535 && o.issuer == e.issuer;
               },
               2 + 10 + 1});
  v.push_back({"RTIobjectId", encodeObjectId("Blue F18"),
               [=](const void* d, size_t n) { DtString o; return decodeObjectId(d, n, o) && o == DtString("Blue F18"); },
               9});
  // The same text as the object identifier above, but with a 4-byte count in front in place of the
  // zero byte behind: 4 + 8 = 12 against 8 + 1 = 9.
  v.push_back({"HLAASCIIstring", encodeString("Blue F18"),
               [=](const void* d, size_t n) { DtString o; return decodeString(d, n, o) && o == DtString("Blue F18"); },
               12});
  DtVector64 loc(1.5, -2.5, 1e7);
  v.push_back({"WorldLocation", encodeWorldLocation(loc),
               [=](const void* d, size_t n) { DtVector64 o; return decodeWorldLocation(d, n, o) && o == loc; }, 24});
  DtVector32 rel(1, 2, 3);
  v.push_back({"RelativePosition", encodeVector32(rel),
               [=](const void* d, size_t n) { DtVector32 o; return decodeVector32(d, n, o) && o == rel; }, 12});
  // One articulated and one attached part, 20 bytes each. The two kinds fill the last 8 bytes
  // differently, a type metric and a float against an entity type, so both are needed here.
  std::vector<PartRecord> parts(2);
  parts[0].change = 3;
  parts[0].parameterType = 4096 + 11;
  parts[0].value = 0.75f;
  parts[1].attached = true;
  parts[1].attachedTo = 1;
  parts[1].parameterType = 4736;
  parts[1].storeType = DtEntityType(2, 1, 225, 1, 16, 2, 0);
  parts[1].detached = true;
  v.push_back({"ArticulatedParametersArray", encodeParts(parts),
               [=](const void* d, size_t n) {
                 std::vector<PartRecord> o;
                 return decodeParts(d, n, o) && o == parts;
               },
               40});
  struct U {
    const char* name;
    int width;
    std::uint64_t value;
  };
  // One sample for each integer width. u is captured by value too, as the loop variable changes
  // with each turn.
  for (U u : {U{"ForceIdentifier", 1, 2}, U{"EmitterType", 2, 0xbeef}, U{"DamageState", 4, 3},
              U{"Frequency", 8, 0x0123456789abcdefull}}) {
    v.push_back({u.name, encodeUnsigned(u.value, u.width),
                 [=](const void* d, size_t n) {
                   std::uint64_t o = 0;
                   return decodeUnsigned(d, n, u.width, o) && o == u.value;
                 },
                 static_cast<size_t>(u.width)});
  }
  return v;
}
}  // namespace

TEST(RprCoding, EveryMappedValueRoundTripsAndNoShorterLengthDecodes) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bytes.size(), c.expectedSize);
    bool ok = false;
    exact(c, c.bytes.size(), ok);
    EXPECT_TRUE(ok) << "full value";
    // Goes from no bytes to one short of the full value, so a cut inside a field, between fields
    // or in padding must be refused. exact() overwrites ok each time, so the true from the full
    // value cannot linger.
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      exact(c, n, ok);
      EXPECT_FALSE(ok) << "decoded from " << n << " of " << c.bytes.size() << " bytes";
    }
  }
}

TEST(RprCoding, FailedDecodeLeavesTheResultAlone) {
  DtEntityType keep(9, 9, 9, 9, 9, 9, 9);
  std::string b = encodeEntityType(DtEntityType(1, 2, 3, 4, 5, 6, 7));
  // 7 of the 8 bytes are there, so a decoder that wrote fields as it read them would already have
  // changed most of keep.
  EXPECT_FALSE(decodeEntityType(b.data(), 7, keep));
  EXPECT_EQ(keep, DtEntityType(9, 9, 9, 9, 9, 9, 9));
  Spatial s;
  s.algorithm = 7;
  // The length claims 64 bytes, enough for a whole Spatial of several kinds, so the refusal has to
  // come from the null pointer and not from the size.
  EXPECT_FALSE(decodeSpatial(nullptr, 64, s));  // no bytes at all
  EXPECT_EQ(s.algorithm, 7);
}

TEST(RprCoding, HostileCountsAndArraysAreRefused) {
  // A string count far beyond the bytes there.
  std::string b = encodeString("abc");
  // The count is big-endian, so changing its first byte turns 3 into 0x7f000003, over two billion.
  // It is still positive as a signed 32-bit number, so a mere test for negative counts would not
  // stop it.
  b[0] = '\x7f';
  DtString s("keep");
  EXPECT_FALSE(decodeString(b.data(), b.size(), s));
  EXPECT_EQ(s, DtString("keep"));
  // An object identifier without its zero byte, or with bytes after it.
  const std::string unterminated("F18", 3), trailing("F18\0x", 5);
  EXPECT_FALSE(decodeObjectId(unterminated.data(), unterminated.size(), s));
  EXPECT_FALSE(decodeObjectId(trailing.data(), trailing.size(), s));
  EXPECT_EQ(s, DtString("keep"));
  // An event identifier whose issuer never ends.
  EventIdentifier e;
  e.count = 7;
  // The literal is split because a hex escape takes all the hex digits that follow, and "abc"
  // would be read as part of \x01. The bytes are a count of 1 and three characters without a zero.
  const std::string ev("\0\x01" "abc", 5);
  EXPECT_FALSE(decodeEventId(ev.data(), ev.size(), e));
  EXPECT_EQ(e.count, 7);
  // A lengthless array must hold whole elements.
  std::vector<PartRecord> parts(1);
  std::string p = encodeParts(parts);
  // Starts with three records so that the refusals below can be seen to leave it alone; the size
  // is checked after the last of them.
  std::vector<PartRecord> out(3);
  EXPECT_FALSE(decodeParts(p.data(), p.size() - 1, out));
  std::string longer = p + "x";
  EXPECT_FALSE(decodeParts(longer.data(), longer.size(), out));
  // A type metric that does not fit the part's number.
  std::string badMetric = p;
  // The metric is the big-endian number in bytes 12 to 15 of the record, after the 4-byte class at
  // 8, so this sets it to 32.
  badMetric[15] = 32;
  EXPECT_FALSE(decodeParts(badMetric.data(), badMetric.size(), out));
  EXPECT_EQ(out.size(), 3u);
  // Zero length is a valid empty array, not a failure, and it clears the three old records.
  EXPECT_TRUE(decodeParts(p.data(), 0, out));  // no parts
  EXPECT_TRUE(out.empty());
  // A boolean is 0 or 1, one byte.
  bool flag = true;
  // The second value holds a valid boolean byte first, so it is the length of 2 that must cause
  // the refusal.
  const std::string two("\x02", 1), wide("\0\x01", 2);
  EXPECT_FALSE(decodeBoolean(two.data(), two.size(), flag));
  EXPECT_FALSE(decodeBoolean(wide.data(), wide.size(), flag));
  EXPECT_TRUE(flag);
}

TEST(RprCoding, MarkingKeepsElevenCharacters) {
  Marking m;
  // 16 characters go in and the field holds 11, so the last five, L to P, are dropped.
  m.text = "ABCDEFGHIJKLMNOP";
  Marking o;
  std::string b = encodeMarking(m);
  ASSERT_TRUE(decodeMarking(b.data(), b.size(), o));
  EXPECT_EQ(o.text, DtString("ABCDEFGHIJK"));
}

// Bytes written by hand from the standard's datatype tables (big-endian,
// records aligned to their largest field, arrays as their encoding says),
// never through the coders: each value encodes to them and decodes from them.
namespace {
// Turns bytes into lowercase hex digits, two for each byte. The loop variable is unsigned so that
// a byte such as 0xe1 gives the indexes 14 and 1; as a signed char it could give a negative index.
std::string hex(const std::string& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}
// The reverse of hex(). Spaces serve only to group the fields and are removed first, so "00e1 01"
// gives three bytes. An odd digit at the end is ignored, and std::stoi throws if a pair does not
// start with a hex digit.
std::string bytes(const char* hexText) {
  std::string b, h;
  for (const char* p = hexText; *p; ++p)
    if (*p != ' ') h += *p;
  for (size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return b;
}
}  // namespace

TEST(RprCoding, EachDatatypeHasTheStandardsBytes) {
  struct Row {
    const char* datatype;
    std::string encoded;
    const char* standard;
  };
  Spatial other;
  other.algorithm = 0;
  // The location is set although algorithm 0 encodes to a single byte, which shows that it is not
  // sent.
  other.location = DtVector64(1, 2, 3);
  Spatial fixed;
  fixed.algorithm = 1;
  fixed.location = DtVector64(1, 2, 3);
  fixed.frozen = true;
  fixed.orientation = DtTaitBryan(0.5, 0, -1);
  // Copied from fixed so that the expected bytes differ only in the algorithm, the frozen flag and
  // the velocity added at the end.
  Spatial fpw = fixed;
  fpw.algorithm = 2;
  fpw.frozen = false;
  fpw.velocity = DtVector32(1, 0, 0);
  PartRecord articulated;
  articulated.change = 5;
  // The sum is split again on the wire: 4096 goes out as the class 00001000 and 11 as the metric
  // 0000000b.
  articulated.parameterType = 4096 + 11;
  articulated.value = 0.5f;
  PartRecord attached;
  attached.attached = true;
  attached.attachedTo = 1;
  attached.parameterType = 896;
  attached.storeType = DtEntityType(2, 1, 225, 1, 16, 2, 0);
  Marking marking;
  marking.text = "Quorvid";
  const Row rows[] = {
      {"EntityIdentifierStruct", encodeEntityId(DtEntityIdentifier(1, 2, 3)), "0001 0002 0003"},
      {"EntityTypeStruct", encodeEntityType(DtEntityType(1, 2, 225, 1, 9, 0, 0)), "01 02 00e1 01 09 00 00"},
      {"RTIobjectId", encodeObjectId("HLAobject1"), "484c416f626a656374 31 00"},
      {"EventIdentifierStruct", encodeEventId(EventIdentifier{1, "Quorvid"}), "0001 51756f72766964 00"},
      {"ArticulatedParameterStruct (ArticulatedPart)", encodeParts({articulated}),
       "05 00 0000 00000000 00001000 0000000b 3f000000"},
      {"ArticulatedParameterStruct (AttachedPart)", encodeParts({attached}),
       "00 00 0001 00000001 00000380 02 01 00e1 01 10 02 00"},
      {"SpatialVariantStruct (Other)", encodeSpatial(other), "00"},
      {"SpatialVariantStruct (Static)", encodeSpatial(fixed),
       "01 00000000000000 3ff0000000000000 4000000000000000 4008000000000000 01 000000 3f000000 00000000 bf800000"},
      {"SpatialVariantStruct (DRM_FPW)", encodeSpatial(fpw),
       "02 00000000000000 3ff0000000000000 4000000000000000 4008000000000000 00 000000 3f000000 00000000 bf800000 "
       "3f800000 00000000 00000000"},
      {"MarkingStruct", encodeMarking(marking), "01 51756f72766964 00000000"},
      {"RPRboolean", encodeBoolean(true), "01"},
      {"RelativePositionStruct", encodeVector32(DtVector32(1, 0, -1)), "3f800000 00000000 bf800000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.datatype);
    // Both sides pass through hex(), so the grouping spaces do not count and a mismatch prints as
    // readable digits.
    EXPECT_EQ(hex(r.encoded), hex(bytes(r.standard)));
  }
  // And back: what a federate written from the tables sends decodes whole.
  std::vector<PartRecord> parts;
  std::string both = bytes("05 00 0000 00000000 00001000 0000000b 3f000000 00 00 0001 00000001 00000380 02 01 00e1 01 10 02 00");
  ASSERT_TRUE(decodeParts(both.data(), both.size(), parts));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], articulated);
  EXPECT_EQ(parts[1], attached);
  EventIdentifier ev;
  std::string evBytes = bytes("0001 51756f72766964 00");
  ASSERT_TRUE(decodeEventId(evBytes.data(), evBytes.size(), ev));
  EXPECT_EQ(ev.count, 1);
  EXPECT_EQ(ev.issuer, DtString("Quorvid"));
  // Other keeps what the state had: only the algorithm changes.
  Spatial kept = fpw;
  std::string zero = bytes("00");
  ASSERT_TRUE(decodeSpatial(zero.data(), zero.size(), kept));
  EXPECT_EQ(kept.algorithm, 0);
  EXPECT_EQ(kept.location, fpw.location);
  // Algorithm 0 has nothing after it, so even one further zero byte makes the value invalid.
  std::string zeroAndMore = bytes("00 00");
  EXPECT_FALSE(decodeSpatial(zeroAndMore.data(), zeroAndMore.size(), kept));
  // A parameter type the variant has no alternative for carries nothing.
  std::string separation = bytes("00 00 0000 00000002 05 00 0000 00000000 00001000 0000000b 3f000000");
  ASSERT_TRUE(decodeParts(separation.data(), separation.size(), parts));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], articulated);
}
