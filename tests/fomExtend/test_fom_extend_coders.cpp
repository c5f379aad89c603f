// The coders the FOM extension example adds, without an RTI (HLA 1.3 build:
// handles are numbers): "Mass" and "Temperature" on the wire, decoding of
// short, long and missing values, the change checker, and the registration
// that makes them apply to the RPR classes below BaseEntity.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include "fomExtend/fomExtensions.h"
#include "hlaTestSupport.h"

namespace {

// Looks the handle up and renders its bytes as hex. A handle that is not in the set gives
// "(none)", so a missing value shows up as a readable mismatch and not as a null dereference.
template <class PairSet, class Handle>
std::string valueHex(const PairSet& pairs, const Handle& h) {
  const auto* v = pairs.find(h);
  return v ? hexText(v->data(), v->size()) : "(none)";
}

// Takes ints so that bytes such as 0xff can be listed without a narrowing error. The cast keeps
// only the low eight bits, so entries should stay within 0 to 255.
std::vector<unsigned char> bytes(std::initializer_list<int> list) {
  std::vector<unsigned char> v;
  for (int b : list) v.push_back(static_cast<unsigned char>(b));
  return v;
}

// BaseEntity > PhysicalEntity > Platform > GroundVehicle, as the RPR FOM
// has them, with Mass (handle 4) on BaseEntity; WeaponFire with Temperature.
struct RprTree {
  // Each descriptor receives the address of its parent. Members are constructed in the order they
  // are declared below, not in the order of this list, so parents must stay declared before their
  // children.
  RprTree()
      : root(nullptr, "ObjectRoot", "ObjectRoot", 1, nullptr),
        base(nullptr, "BaseEntity", "ObjectRoot.BaseEntity", 2, &root),
        physical(nullptr, "PhysicalEntity", "ObjectRoot.BaseEntity.PhysicalEntity", 3, &base),
        platform(nullptr, "Platform", "ObjectRoot.BaseEntity.PhysicalEntity.Platform", 4, &physical),
        ground(nullptr, "GroundVehicle", "ObjectRoot.BaseEntity.PhysicalEntity.Platform.GroundVehicle", 5,
               &platform),
        interRoot(nullptr, "InteractionRoot", "InteractionRoot", 1, nullptr),
        fire(nullptr, "WeaponFire", "InteractionRoot.WeaponFire", 2, &interRoot) {
    // Mass has handle 4 in all four classes, so the tests can use the same number at each level.
    for (DtObjClassDesc* d : {&base, &physical, &platform, &ground}) {
      d->addAttribute("EntityType", 1);
      d->addAttribute("Mass", 4);
    }
    // Marking starts at PhysicalEntity, so BaseEntity has no handle 9.
    for (DtObjClassDesc* d : {&physical, &platform, &ground}) d->addAttribute("Marking", 9);
    fire.addParameter("FireControlSolutionRange", 1);
    fire.addParameter("Temperature", 7);
  }
  DtObjClassDesc root, base, physical, platform, ground;
  DtInterClassDesc interRoot, fire;
};

}  // namespace

// The expected bytes are IEEE 754 doubles, highest byte first. 215 is 1.6796875 * 2^7: the
// exponent field is 1023 + 7 = 0x406 and the fraction starts with the hex digits a and e, giving
// 40 6a e0. These floats are all exact, so widening them to double leaves the low bytes zero.
TEST(FomExtendCoders, ValuesGoOutAsNetworkOrderDoubles) {
  struct Case {
    float value;
    const char* hex;
  } cases[] = {{215.0f, "40 6a e0 00 00 00 00 00"},
               {150.0f, "40 62 c0 00 00 00 00 00"},
               {0.0f, "00 00 00 00 00 00 00 00"},
               {-1.5f, "bf f8 00 00 00 00 00 00"}};
  for (const Case& c : cases) {
    MyEntityStateRep rep;
    rep.setMass(c.value);
    DtAttrHandleValuePairSet attrs;
    // An entry ahead of Mass makes the position check below meaningful: index 0 is then not the
    // entry that the encoder has just written.
    attrs.setValue(2, "x", 1);
    encodeMass(&rep, &attrs, 4);
    EXPECT_EQ(valueHex(attrs, 4), c.hex) << c.value;
    // The encoder leaves the set positioned at its first entry.
    EXPECT_EQ(attrs.cachedIndex(), 0);

    MyFireInteraction fire;
    fire.setTemperature(c.value);
    DtParamHandleValuePairSet params;
    encodeTemperature(&fire, &params, 7);
    EXPECT_EQ(valueHex(params, 7), c.hex) << c.value;
    EXPECT_EQ(params.cachedIndex(), 0);
  }
}

TEST(FomExtendCoders, DecodingTakesAtMostTheFirstEightBytes) {
  struct Case {
    std::vector<unsigned char> value;
    float expected;
  } cases[] = {
      {bytes({0x40, 0x6a, 0xe0, 0, 0, 0, 0, 0}), 215.0f},
      {bytes({0x40, 0x6a, 0xe0, 0}), 215.0f},  // short: the rest reads as zeros
      {bytes({0x40, 0x62, 0xc0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff}), 150.0f},  // long: the first 8
      {bytes({0xbf, 0xf8}), -1.5f},
      {bytes({}), 0.0f},
  };
  for (const Case& c : cases) {
    NotifyCapture capture;
    MyEntityStateRep rep;
    // A starting value that differs from all the expected ones shows that the decoder writes a
    // result even for an empty value, where 0 is expected.
    rep.setMass(7.0f);
    DtAttrHandleValuePairSet attrs;
    // This entry takes index 0 and puts Mass at index 1. The decoder's last argument is a position
    // in the set, not a handle: read as handle 1 it would pick "abc".
    attrs.setValue(1, "abc", 3);
    attrs.setValue(4, c.value.data(), c.value.size());
    decodeMass(&rep, attrs, 1);
    EXPECT_EQ(rep.mass(), c.expected) << c.value.size();

    MyFireInteraction fire;
    DtParamHandleValuePairSet params;
    params.setValue(7, c.value.data(), c.value.size());
    decodeTemperature(&fire, params, 0);
    EXPECT_EQ(fire.temperature(), c.expected) << c.value.size();
    // Short, long and empty values are all accepted without a warning; only a bad index gives one.
    EXPECT_EQ(capture.warn.str(), "");
  }
}

TEST(FomExtendCoders, AnIndexOutsideTheSetWarnsAndGivesZero) {
  NotifyCapture capture;
  MyEntityStateRep rep;
  rep.setMass(215.0f);
  DtAttrHandleValuePairSet attrs;
  // The value contains zero bytes, so its length has to be passed and cannot be taken from the
  // literal as a C string.
  attrs.setValue(4, "\x40\x6a\xe0\x00\x00\x00\x00\x00", 8);
  // The set holds one entry, so index 3 is past its end. The message reports the index passed,
  // then the number of entries, and the earlier 215 is replaced by 0.
  decodeMass(&rep, attrs, 3);
  EXPECT_EQ(rep.mass(), 0.0f);
  EXPECT_EQ(capture.warn.str(), "Quorvid: Trying access a Handle(3) which is out of bounds(1)\n");

  MyFireInteraction fire;
  fire.setTemperature(150.0f);
  DtParamHandleValuePairSet params;
  // In an empty set even index 0 is out of bounds. The capture keeps the first warning, so the
  // check below expects both lines in order.
  decodeTemperature(&fire, params, 0);
  EXPECT_EQ(fire.temperature(), 0.0f);
  EXPECT_EQ(capture.warn.str(),
            "Quorvid: Trying access a Handle(3) which is out of bounds(1)\n"
            "Quorvid: Trying access a Handle(0) which is out of bounds(0)\n");
}

// The results are those of a plain float comparison: 0.0 and -0.0 count as equal, while NaN
// differs even from itself. A Mass of NaN is therefore reported as changed each time.
TEST(FomExtendCoders, TheCheckerSeesChangedMass) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float a, b;
    bool changed;
  } cases[] = {{215.0f, 215.0f, false}, {215.0f, 0.0f, true}, {0.0f, -0.0f, false}, {nan, nan, true},
               {nan, 1.0f, true}};
  for (const Case& c : cases) {
    MyEntityStateRep a, b;
    a.setMass(c.a);
    b.setMass(c.b);
    EXPECT_EQ(needMass(&a, &b), c.changed) << c.a << " " << c.b;
  }
}

TEST(FomExtendCoders, RepositoryCopiesKeepTheMass) {
  MyEntityStateRep rep;
  EXPECT_EQ(rep.mass(), 0.0f);
  rep.setMass(215.0f);
  rep.setMarkingText("M1");
  // clone(true) carries the contents over, while clone(false) gives a default state of the same
  // class. The caller owns either result.
  std::unique_ptr<DtStateRepository> copy(rep.clone(true));
  std::unique_ptr<DtStateRepository> fresh(rep.clone(false));
  // The casts check that cloning through the base interface still yields the extended class; a
  // plain base object would have no Mass to keep.
  auto* c = dynamic_cast<MyEntityStateRep*>(copy.get());
  auto* f = dynamic_cast<MyEntityStateRep*>(fresh.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(c->mass(), 215.0f);
  EXPECT_EQ(c->markingText(), "M1");
  EXPECT_EQ(f->mass(), 0.0f);
  EXPECT_EQ(f->markingText(), "");
  std::unique_ptr<DtEntityStateRepository> made(MyEntityStateRep::create());
  ASSERT_NE(dynamic_cast<MyEntityStateRep*>(made.get()), nullptr);
  EXPECT_EQ(static_cast<MyEntityStateRep*>(made.get())->mass(), 0.0f);
}

// Added to the RPR mapper, the entries reach every class below BaseEntity,
// next to the mapper's own, and WeaponFire becomes the extended interaction.
TEST(FomExtendCoders, TheExtensionReachesTheClassesBelow) {
  // Declared first and so destroyed last: the descriptors outlive the factories and coders that
  // are given their addresses.
  RprTree t;
  DtRprFomMapper mapper(2.0, 2);
  configFomMapper(&mapper);
  // Covers the class that declares Mass, its direct child and the deepest class. Comparing
  // function addresses shows that the example's own coders are found, not merely some coder for
  // handle 4.
  for (DtObjClassDesc* d : {&t.base, &t.physical, &t.ground}) {
    std::unique_ptr<DtHlaStateEncoder> enc(mapper.stateEncoderFactory()->createEncoder(nullptr, d));
    std::unique_ptr<DtHlaStateDecoder> dec(mapper.stateDecoderFactory()->createDecoder(nullptr, d));
    EXPECT_EQ(enc->lookup(4), &encodeMass) << d->name();
    EXPECT_EQ(enc->lookupChecker(4), &needMass) << d->name();
    EXPECT_EQ(dec->lookup(4), &decodeMass) << d->name();
    EXPECT_NE(enc->lookup(1), nullptr) << d->name();  // the mapper's EntityType stays
  }
  std::unique_ptr<DtHlaStateEncoder> enc(mapper.stateEncoderFactory()->createEncoder(nullptr, &t.ground));
  std::unique_ptr<DtHlaStateDecoder> dec(mapper.stateDecoderFactory()->createDecoder(nullptr, &t.ground));
  EXPECT_NE(enc->lookup(9), nullptr);  // Marking, from PhysicalEntity

  // A published state goes out with its Mass and comes back into a new one.
  MyEntityStateRep out, in;
  out.setMass(215.0f);
  out.setMarkingText("Tank");
  DtAttrHandleValuePairSet pairs;
  enc->encode(&out, pairs);
  EXPECT_EQ(valueHex(pairs, 4), "40 6a e0 00 00 00 00 00");
  dec->decode(&in, pairs);
  EXPECT_EQ(in.mass(), 215.0f);
  EXPECT_EQ(in.markingText(), "Tank");
  // The set is not cleared between the two calls. Handle 4 must be absent after the first, so its
  // presence after the second can only come from the changed Mass.
  DtAttributeHandleSet changed;
  enc->changedAttributes(&out, &in, changed);
  EXPECT_EQ(changed.count(4), 0u);
  in.setMass(1.0f);
  enc->changedAttributes(&out, &in, changed);
  EXPECT_EQ(changed.count(4), 1u);

  // The 2 is the handle that RprTree gives WeaponFire. The cast then shows that the factory builds
  // the extended interaction.
  std::unique_ptr<DtInteraction> received(mapper.interactionFactory()->create(2, &t.fire));
  ASSERT_NE(dynamic_cast<MyFireInteraction*>(received.get()), nullptr);
  std::unique_ptr<DtInteractionEncoder> ienc(mapper.interactionEncoderFactory()->createEncoder(nullptr, &t.fire));
  std::unique_ptr<DtInteractionDecoder> idec(mapper.interactionDecoderFactory()->createDecoder(nullptr, &t.fire));
  EXPECT_EQ(ienc->lookup(7), &encodeTemperature);
  EXPECT_EQ(idec->lookup(7), &decodeTemperature);
  EXPECT_NE(ienc->lookup(1), nullptr);  // the mapper's FireControlSolutionRange stays
  MyFireInteraction fire, back;
  fire.setTemperature(150.0f);
  // The range travels through the mapper's own coder and the temperature through the added one, so
  // the round trip shows both working on one interaction.
  fire.setRange(25.0f);
  DtParamHandleValuePairSet params;
  ienc->encode(&fire, params);
  EXPECT_EQ(valueHex(params, 7), "40 62 c0 00 00 00 00 00");
  idec->decode(&back, params);
  EXPECT_EQ(back.temperature(), 150.0f);
  EXPECT_EQ(back.range(), 25.0f);
}
