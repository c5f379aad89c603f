// The wire codec between federates and the hub: every message survives a
// round trip, and anything short, long, lying or foreign is refused.
#include <wire.h>

#include <gtest/gtest.h>

using namespace qvrti;
using namespace qvrti::wire;

namespace {

// Fills the message with nested and awkward values. Every call builds the same content, so tests
// can compare a decoded message with a fresh one.
UpdateMsg sampleUpdate() {
  UpdateMsg m;
  m.object = 7;
  m.producer = 3;
  m.hasTime = true;
  // Eight different bytes, so a swapped or dropped byte shows.
  m.retraction = 0x0102030405060708ull;
  // The explicit length of 3 keeps the embedded zero byte; without it the string would end after
  // the t.
  m.values = {{1, "one"}, {2, std::string("t\0o", 3)}};
  m.tag = "tag";
  m.time = "time";
  RegionInfo r;
  r.handle = 9;
  // One extent with two entries, 10 to 20 under 1 and 30 to 40 under 2.
  r.extents = {{{1, {10, 20}}, {2, {30, 40}}}};
  m.regions = {r};
  m.valueRegions = {9, 0};
  return m;
}

}  // namespace

TEST(RtiWire, HeaderIsMagicVersionTypeAndBodyLength) {
  std::string f = encode(DeleteRegionMsg{0x11223344});
  ASSERT_EQ(f.size(), kHeaderSize + 4);
  EXPECT_EQ(f.substr(0, 4), "QVRT");
  EXPECT_EQ(f[4], char(kVersion));
  EXPECT_EQ(static_cast<Type>(f[5]), Type::DeleteRegion);
  // The length is big-endian and counts the body alone, here 4. The explicit size is needed
  // because the expected text begins with zero bytes.
  EXPECT_EQ(f.substr(8, 4), std::string("\0\0\0\x04", 4));
  EXPECT_EQ(f.substr(12), "\x11\x22\x33\x44");
  // Gives the whole frame's size once all of it is there, and 0 while more bytes are needed.
  EXPECT_EQ(frameSize(f.data(), f.size()), f.size());
  EXPECT_EQ(frameSize(f.data(), f.size() - 1), 0u);  // not all there yet
  EXPECT_EQ(frameSize(f.data(), 3), 0u);
}

TEST(RtiWire, EveryMessageRoundTrips) {
  JoinReplyMsg jr;
  jr.request = 4;
  jr.federate = 2;
  jr.federateName = "bravo";
  jr.flavour = 2;
  jr.modules = {{"a.xml", "<x/>"}};
  jr.federates = {{1, "alpha"}, {2, "bravo"}};
  jr.timeImplementation = "HLAfloat64Time";
  RegisterMsg reg;
  reg.request = 1;
  reg.cls = 5;
  reg.name = "V1";
  reg.owned = {1, 2};
  reg.sets = {AttributeRegions{{1}, {4, 5}}};
  InteractionMsg im;
  im.cls = 3;
  im.values = {{8, "p"}};
  im.regions = sampleUpdate().regions;
  // The checks after the loop pick the update out by its index, 8, so new messages belong after
  // it.
  const std::string frames[] = {
      encode(CreateMsg{1, "Fed", 3, {{"f.xml", "text"}}, "HLAinteger64Time"}),
      encode(JoinMsg{2, "Fed", "me", "type", {}}),
      encode(ResignMsg{3, 1}),
      encode(PublishObjectMsg{5, 1, {1, 2, 3}}),
      encode(SubscribeObjectMsg{5, 3, true, {AttributeRegions{{1}, {2}}}}),
      encode(SubscribeInteractionMsg{6, 4, false, {7}}),
      encode(Type::ReserveName, NameMsg{"n"}),
      encode(reg),
      encode(sampleUpdate()),
      encode(DeleteMsg{7, 3, false, 0, "tag", ""}),
      encode(im),
      encode(RequestClassUpdateMsg{5, {1}, "t", {2}}),
      encode(AssociateMsg{7, false, {AttributeRegions{{1}, {2}}}}),
      encode(CommitRegionMsg{sampleUpdate().regions[0]}),
      encode(Type::AdminShutdown, AdminMsg{1, "Fed", "bye"}),
      encode(ReplyMsg{9, 3, "err", 4, "text"}),
      encode(jr),
      encode(DiscoverMsg{7, 5, "V1", 3}),
      encode(ScopeMsg{7, true, {1}}),
      encode(FomExtendedMsg{{{"e.xml", "<y/>"}}}),
      encode(ShutdownMsg{"why"}),
  };
  // Compares bytes after decoding and encoding again. A field that both directions left out would
  // go unnoticed, which is why the update is also decoded and inspected below.
  for (const std::string& f : frames) EXPECT_EQ(roundTrip(f.data(), f.size()), f) << typeName(frameType(f.data()));
  UpdateMsg back = decodeBody<UpdateMsg>(frames[8].data() + kHeaderSize, frames[8].size() - kHeaderSize);
  EXPECT_EQ(back.values, sampleUpdate().values);
  EXPECT_EQ(back.regions[0].extents[0][1].range, (Range{30, 40}));
  // Reads the attribute handles, 1 and 2, straight from the encoded body.
  EXPECT_EQ(updateAttributes(frames[8].data() + kHeaderSize, frames[8].size() - kHeaderSize),
            (std::vector<AttributeHandle>{1, 2}));
}

TEST(RtiWire, MalformedFramesAreRefused) {
  std::string good = encode(sampleUpdate());
  // Every truncation of the body, with the length fixed to match, is refused.
  for (std::size_t cut = kHeaderSize; cut < good.size(); ++cut) {
    std::string f = good.substr(0, cut);
    std::uint32_t body = static_cast<std::uint32_t>(cut - kHeaderSize);
    // Writes the shortened length big-endian, so 300 would become 0, 0, 1, 44. The frame then
    // looks complete, and the refusal has to come from decoding the body.
    f[8] = char(body >> 24), f[9] = char(body >> 16), f[10] = char(body >> 8), f[11] = char(body);
    EXPECT_THROW(roundTrip(f.data(), f.size()), DecodeError) << cut;
  }
  std::string longer = good + "x";
  // Counts the extra byte in the length, so it is part of the body and not the start of a next
  // frame. There is no carry, so the low byte must be below 255.
  longer[11] = char(longer[11] + 1);
  EXPECT_THROW(roundTrip(longer.data(), longer.size()), DecodeError);
  std::string magic = good;
  magic[0] = 'X';
  EXPECT_THROW(frameSize(magic.data(), magic.size()), DecodeError);
  EXPECT_THROW(frameSize(magic.data(), 2), DecodeError);  // refused before the header is complete
  std::string version = good;
  version[4] = 9;
  EXPECT_THROW(frameSize(version.data(), version.size()), DecodeError);
  std::string huge = good.substr(0, kHeaderSize);
  // Claims a body of about 2 GB. It must be refused from the header alone; answering 0 would mean
  // waiting for the rest.
  huge[8] = 0x7f;
  EXPECT_THROW(frameSize(huge.data(), huge.size()), DecodeError);
  // A count that claims more items than bytes left, without allocating them.
  std::string lying = encode(PublishObjectMsg{5, 0, {1}});
  // Only the count changes; the frame length still matches, so the count has to be checked against
  // the bytes that remain.
  lying[kHeaderSize + 5 + 2] = 0x7f;
  EXPECT_THROW(roundTrip(lying.data(), lying.size()), DecodeError);
  std::string type = encode(ShutdownMsg{"x"});
  type[5] = 99;
  EXPECT_THROW(roundTrip(type.data(), type.size()), DecodeError);
  std::string flag = encode(ScopeSwitchMsg{true});
  // The body ends in its bool, and 2 is neither 0 nor 1. Taken as true, it would be encoded back
  // as a different byte.
  flag.back() = 2;
  EXPECT_THROW(roundTrip(flag.data(), flag.size()), DecodeError);
}
