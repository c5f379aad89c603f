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
struct Case {
  const char* name;
  std::string bytes;                                           // encoded value
  std::function<bool(const void*, size_t)> decodesEqual;       // decode, compare with the original
  size_t expectedSize;                                         // 0: not fixed
};

bool exact(const Case& c, size_t n, bool& result) {
  std::unique_ptr<char[]> copy(new char[n ? n : 1]);
  std::memcpy(copy.get(), c.bytes.data(), n);
  result = c.decodesEqual(copy.get(), n);
  return true;
}

std::vector<Case> cases() {
  std::vector<Case> v;
  DtEntityType type(1, 2, 225, 1, 9, 3, 4);
  v.push_back({"EntityType", encodeEntityType(type),
               [=](const void* d, size_t n) { DtEntityType o; return decodeEntityType(d, n, o) && o == type; }, 8});
  DtEntityIdentifier id(17, 4242, 65535);
  v.push_back({"EntityIdentifier", encodeEntityId(id),
               [=](const void* d, size_t n) { DtEntityIdentifier o; return decodeEntityId(d, n, o) && o == id; }, 6});
  for (int alg : {1, 2, 3, 4, 5, 9}) {
    Spatial s;
    s.algorithm = alg;
    s.location = DtVector64(-2.6e6, -4.3e6, 3.7e6);
    s.frozen = alg == 1;
    s.orientation = DtTaitBryan(0.5, -0.25, 0.125);
    s.velocity = DtVector32(40, 1, 2);
    s.acceleration = DtVector32(0.5f, 0.25f, 3);
    s.angularVelocity = DtVector32(0.1f, 0.2f, 0.3f);
    size_t size = 8 + 24 + 4 + 12 + (alg >= 2 ? 12 : 0) + ((alg == 4 || alg == 5 || alg == 9) ? 12 : 0) +
                  ((alg == 3 || alg == 4) ? 12 : 0);
    v.push_back({"Spatial", encodeSpatial(s),
                 [=](const void* d, size_t n) {
                   Spatial o;
                   if (!decodeSpatial(d, n, o)) return false;
                   bool vel = alg >= 2, acc = alg == 4 || alg == 5 || alg == 9, ang = alg == 3 || alg == 4;
                   return o.algorithm == alg && o.location == s.location && o.frozen == s.frozen &&
                          o.orientation == s.orientation && (!vel || o.velocity == s.velocity) &&
                          (!acc || o.acceleration == s.acceleration) && (!ang || o.angularVelocity == s.angularVelocity);
                 },
                 size});
  }
  Marking m;
  m.charSet = 1;
  m.text = "Quorvid";
  v.push_back({"Marking", encodeMarking(m),
               [=](const void* d, size_t n) {
                 Marking o;
                 return decodeMarking(d, n, o) && o.charSet == 1 && o.text == DtString("Quorvid");
               },
               12});
  EventIdentifier e;
  e.count = 65535;
  e.issuer = "F18 Entity";
  v.push_back({"EventIdentifier", encodeEventId(e),
               [=](const void* d, size_t n) {
                 EventIdentifier o;
                 return decodeEventId(d, n, o) && o.count == 65535 && o.issuer == e.issuer;
               },
               8 + 10});
  v.push_back({"RTIobjectId", encodeString("Blue F18"),
               [=](const void* d, size_t n) { DtString o; return decodeString(d, n, o) && o == DtString("Blue F18"); },
               12});
  DtVector64 loc(1.5, -2.5, 1e7);
  v.push_back({"WorldLocation", encodeWorldLocation(loc),
               [=](const void* d, size_t n) { DtVector64 o; return decodeWorldLocation(d, n, o) && o == loc; }, 24});
  DtVector32 rel(1, 2, 3);
  v.push_back({"RelativePosition", encodeVector32(rel),
               [=](const void* d, size_t n) { DtVector32 o; return decodeVector32(d, n, o) && o == rel; }, 12});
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
               32});
  struct U {
    const char* name;
    int width;
    std::uint64_t value;
  };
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
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      exact(c, n, ok);
      EXPECT_FALSE(ok) << "decoded from " << n << " of " << c.bytes.size() << " bytes";
    }
  }
}

TEST(RprCoding, FailedDecodeLeavesTheResultAlone) {
  DtEntityType keep(9, 9, 9, 9, 9, 9, 9);
  std::string b = encodeEntityType(DtEntityType(1, 2, 3, 4, 5, 6, 7));
  EXPECT_FALSE(decodeEntityType(b.data(), 7, keep));
  EXPECT_EQ(keep, DtEntityType(9, 9, 9, 9, 9, 9, 9));
  Spatial s;
  s.algorithm = 7;
  EXPECT_FALSE(decodeSpatial(nullptr, 64, s));  // no bytes at all
  EXPECT_EQ(s.algorithm, 7);
}

TEST(RprCoding, HostileCountsAndArraysAreRefused) {
  // A string count far beyond the bytes there.
  std::string b = encodeString("abc");
  b[0] = '\x7f';
  DtString s("keep");
  EXPECT_FALSE(decodeString(b.data(), b.size(), s));
  EXPECT_EQ(s, DtString("keep"));
  // An event identifier whose issuer count runs past the end.
  EventIdentifier e;
  std::string ev = encodeEventId(e);
  ev[4] = '\xff';
  ev[5] = '\xff';
  ev[6] = '\xff';
  ev[7] = '\xf0';
  EXPECT_FALSE(decodeEventId(ev.data(), ev.size(), e));
  // A lengthless array must hold whole elements, and known kinds only.
  std::vector<PartRecord> parts(1);
  std::string p = encodeParts(parts);
  std::vector<PartRecord> out;
  EXPECT_FALSE(decodeParts(p.data(), p.size() + 0 - 1, out));
  std::string longer = p + "x";
  EXPECT_FALSE(decodeParts(longer.data(), longer.size(), out));
  p[0] = 2;
  EXPECT_FALSE(decodeParts(p.data(), p.size(), out));
  EXPECT_TRUE(decodeParts(p.data(), 0, out));  // no parts
  EXPECT_TRUE(out.empty());
}

TEST(RprCoding, MarkingKeepsElevenCharacters) {
  Marking m;
  m.text = "ABCDEFGHIJKLMNOP";
  Marking o;
  std::string b = encodeMarking(m);
  ASSERT_TRUE(decodeMarking(b.data(), b.size(), o));
  EXPECT_EQ(o.text, DtString("ABCDEFGHIJK"));
}
