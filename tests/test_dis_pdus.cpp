// DIS Entity State, Fire, Detonation and Electromagnetic Emission PDUs:
// encoding, decoding, received-bytes safety and dumps.
#include <capture.h>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <qv/clock.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/emissionPdu.h>
#include <qvdis/entityStatePdu.h>
#include <qvdis/warfarePdus.h>
#include <vector>

namespace {
// The bytes of a PDU in a heap buffer of exactly n bytes (n may cut it short).
std::unique_ptr<unsigned char[]> exactCopy(const DtPdu& pdu, int n) {
  // A heap block of exactly n bytes puts any read past n outside the allocation, where a memory
  // checker sees it. std::min keeps the copy inside the PDU; when n is larger, the tail stays
  // uninitialised.
  std::unique_ptr<unsigned char[]> b(new unsigned char[static_cast<size_t>(n)]);
  std::memcpy(b.get(), pdu.packet(), static_cast<size_t>(std::min(n, pdu.length())));
  return b;
}

// Sends a PDU's first n bytes through the factory. The caller owns the result, which is null when
// the factory refuses the bytes. The buffer is freed on return while tests go on reading the PDU,
// so this relies on createPdu keeping its own copy.
DtPdu* decode(const DtPdu& pdu, int n) {
  auto bytes = exactCopy(pdu, n);
  DtDisPduFactory factory;
  return factory.createPdu(bytes.get(), n);
}

// Several tests count on what this yields: three variable records in the order turret azimuth, gun
// elevation, store, which makes a PDU of 192 bytes.
DtEntityStateRepository sampleEntity() {
  DtEntityStateRepository esr;
  esr.setEntityId(DtEntityIdentifier(1, 2, 3));
  esr.setEntityType(DtEntityType(1, 2, 225, 1, 9, 3, 0));
  esr.setGuise(DtEntityType(1, 2, 222, 1, 1, 1, 0));
  esr.setForceId(1);
  esr.setMarkingText("F18 4242");
  esr.setAlgorithm(DtDrDrmRVW);
  esr.setLocation(DtVector64(-2430000.5, -4700000.25, 3600000.125));
  esr.setOrientation(DtTaitBryan(1.5, -0.25, 0.125));
  esr.setVelocity(DtVector32(40, -20, 5));
  esr.setAcceleration(DtVector32(0.5f, 1, -1));
  esr.setRotationalVelocity(DtVector32(0, 0.1f, -0.16f));
  esr.setDamageState(DtDamageDestroyed);
  esr.setSmokePlumePresent(true);
  esr.setFlamesPresent(true);
  DtArticulatedPart* turret = esr.articulatedPartList().partByType(DtApPrimaryTurret1);
  DtArticulatedPart* gun = esr.articulatedPartList().partByType(DtApPrimaryGun1);
  turret->setParameter(DtApAzimuth, 0.5f);
  gun->setParameter(DtApElevation, 0.25f);
  // Becomes a record number in the PDU: the gun's record names record 1, the turret's.
  gun->attachTo(turret);
  esr.attachedPartList().partAtStation(4736)->setType(DtEntityType(2, 1, 225, 1, 16, 2, 0));
  return esr;
}
}  // namespace

TEST(EntityType, TextFormAndNull) {
  DtEntityType t("1:2:225:1:9:3:0");
  EXPECT_EQ(t, DtEntityType(1, 2, 225, 1, 9, 3, 0));
  EXPECT_STREQ(t.string(), "1:2:225:1:9:3:0");
  EXPECT_EQ(DtEntityType("2:1:225"), DtEntityType(2, 1, 225, 0, 0, 0, 0));
  EXPECT_TRUE(DtEntityType().isNull());
  EXPECT_TRUE(DtEntityType::nullType().isNull());
  EXPECT_FALSE(t.isNull());
}

TEST(ArticulatedPart, ValueMovesOnWithItsRateOnThePartClock) {
  DtClock clock;
  DtEntityStateRepository esr;
  esr.setClock(&clock);
  DtArticulatedPart* arm = esr.articulatedPartList().partByType(DtApPrimaryLauncher1);
  EXPECT_EQ(esr.articulatedPartList().partByType(DtApPrimaryLauncher1), arm);
  // The time has to be set first, because a parameter is extrapolated from the clock's time at
  // which it was set.
  clock.setSimTime(10.0);
  arm->setParameter(DtApElevation, 0.3f);
  arm->setParameter(DtApElevationRate, 0.15f);
  EXPECT_EQ(arm->clock(), &clock);
  EXPECT_FLOAT_EQ(arm->parameterValue(DtApElevation, 10.0), 0.3f);
  // Two seconds at 0.15 per second on top of 0.3 give 0.6.
  EXPECT_FLOAT_EQ(arm->parameterValue(DtApElevation, 12.0), 0.6f);
  // A rate is not extrapolated itself.
  EXPECT_FLOAT_EQ(arm->parameterValue(DtApElevationRate, 12.0), 0.15f);
  EXPECT_FLOAT_EQ(arm->parameterValue(DtApAzimuth, 12.0), 0.0f);
  // Out-of-range metrics are ignored.
  arm->setParameter(0, 1.0f);
  // Metrics share a number with the part type, in its low five bits (4107 is 4096 + 11), so 32
  // would run into the part type and 0 names no metric.
  arm->setParameter(32, 1.0f);
  EXPECT_EQ(arm->metrics(), (std::vector<int>{DtApElevation, DtApElevationRate}));
  // A copied repository has its own parts on the same clock.
  DtEntityStateRepository copy(esr);
  DtArticulatedPart* c = copy.articulatedPartList().findPart(DtApPrimaryLauncher1);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, arm);
  EXPECT_EQ(c->clock(), &clock);
}

TEST(EntityStatePdu, RoundTripsEveryFieldAndPart) {
  DtEntityStateRepository esr = sampleEntity();
  DtEntityStatePdu pdu;
  pdu.setState(esr);
  // 144 fixed bytes and three records of 16 make 192; the length field in the header has to agree.
  EXPECT_EQ(pdu.length(), 144 + 3 * 16);
  EXPECT_EQ(pdu.pduLength(), 192u);
  EXPECT_EQ(pdu.kind(), 1);
  EXPECT_EQ(pdu.protocolFamily(), 1);
  EXPECT_EQ(pdu.protocolVersion(), 7);

  std::unique_ptr<DtPdu> got(decode(pdu, pdu.length()));
  ASSERT_NE(got, nullptr);
  // The cast succeeds only if the factory chose the class that fits the PDU kind.
  DtEntityStatePdu* es = dynamic_cast<DtEntityStatePdu*>(got.get());
  ASSERT_NE(es, nullptr);
  DtEntityStateRepository back;
  es->getState(back, 7.0);
  EXPECT_EQ(back.entityId(), esr.entityId());
  EXPECT_EQ(back.entityType(), esr.entityType());
  EXPECT_EQ(back.guise(), esr.guise());
  EXPECT_EQ(back.forceId(), 1);
  EXPECT_EQ(back.markingText(), "F18 4242");
  EXPECT_EQ(back.algorithm(), DtDrDrmRVW);
  EXPECT_EQ(back.location(), esr.location());
  EXPECT_FLOAT_EQ(float(back.orientation().psi()), 1.5f);
  EXPECT_EQ(back.velocity(), esr.velocity());
  EXPECT_EQ(back.acceleration(), esr.acceleration());
  EXPECT_EQ(back.rotationalVelocity(), esr.rotationalVelocity());
  EXPECT_EQ(back.damageState(), DtDamageDestroyed);
  EXPECT_TRUE(back.smokePlumePresent());
  EXPECT_TRUE(back.flamesPresent());
  EXPECT_EQ(back.timeStamp(), 7.0);
  const DtArticulatedPart* turret = back.articulatedPartList().findPart(DtApPrimaryTurret1);
  const DtArticulatedPart* gun = back.articulatedPartList().findPart(DtApPrimaryGun1);
  ASSERT_NE(turret, nullptr);
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(turret->parameter(DtApAzimuth), 0.5f);
  EXPECT_FLOAT_EQ(gun->parameter(DtApElevation), 0.25f);
  // The record number from the wire has become a pointer again, to the part inside this repository
  // and not the sender's.
  EXPECT_EQ(gun->parent(), turret);
  EXPECT_EQ(turret->parent(), nullptr);
  const DtAttachedPart* store = back.attachedPartList().findStation(4736);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->type(), DtEntityType(2, 1, 225, 1, 16, 2, 0));
}

TEST(EntityStatePdu, RecordLayoutFollowsTheStandard) {
  DtEntityStatePdu pdu;
  pdu.setState(sampleEntity());
  const unsigned char* p = pdu.packet();
  EXPECT_EQ(p[19], 3);                                      // record count
  EXPECT_EQ(p[128], 1);                                     // ASCII marking
  // memcmp because the eleven characters after the character set byte include three padding zeros,
  // at which a string comparison would stop.
  EXPECT_EQ(std::memcmp(p + 129, "F18 4242\0\0\0", 11), 0);
  // First record: articulated, turret azimuth (4096 + 11).
  EXPECT_EQ(p[144], 0);
  // Record k starts at 144 + 16 * (k - 1), with the attachment number at its byte 2 and the 32-bit
  // parameter type at byte 4.
  EXPECT_EQ((p[148] << 24) | (p[149] << 16) | (p[150] << 8) | p[151], 4107);
  // Second: gun elevation (4416 + 13), attached to record 1.
  EXPECT_EQ((p[162] << 8) | p[163], 1);
  EXPECT_EQ((p[164] << 24) | (p[165] << 16) | (p[166] << 8) | p[167], 4429);
  // Third: attached part at station 4736 with the store's type.
  EXPECT_EQ(p[176], 1);
  // Low half of the type field at bytes 180 to 183, which is enough for 4736; the store's entity
  // type starts right after it, with kind 2.
  EXPECT_EQ((p[182] << 8) | p[183], 4736);
  EXPECT_EQ(p[184], 2);
}

TEST(EntityStatePdu, MarkingLongerThanElevenIsCut) {
  DtEntityStatePdu pdu;
  pdu.setMarkingText("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(pdu.markingText(), "ABCDEFGHIJK");
}

TEST(EntityStatePdu, VersionSixIsAcceptedAndSentWhenAsked) {
  int saved = DtProtocolVersionToSend;
  // The global is read when the PDU is constructed: it is restored before setState, and the PDU
  // still reports 6.
  DtProtocolVersionToSend = 6;
  DtEntityStatePdu pdu;
  DtProtocolVersionToSend = saved;
  pdu.setState(sampleEntity());
  EXPECT_EQ(pdu.protocolVersion(), 6);
  std::unique_ptr<DtPdu> got(decode(pdu, pdu.length()));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(static_cast<DtEntityStatePdu*>(got.get())->entityId(), DtEntityIdentifier(1, 2, 3));
}

// fixed is the length of the PDU without its variable part, the smallest length the factory
// accepts for that kind.
struct ShortCase {
  const char* name;
  int kind;
  int fixed;
};

class ShortPduTest : public ::testing::TestWithParam<ShortCase> {};

// A PDU cut before the end of its fixed part is refused by the factory, and
// read safely when bound directly.
TEST_P(ShortPduTest, FixedPartCutShortIsRefused) {
  const ShortCase& c = GetParam();
  std::unique_ptr<DtPdu> full;
  // Fire and Detonation are exactly as long as their fixed part here, while the other two carry
  // records beyond it. Kind 23 takes the default branch.
  switch (c.kind) {
    case 1: { auto* p = new DtEntityStatePdu; p->setState(sampleEntity()); full.reset(p); break; }
    case 2: full.reset(new DtFirePdu); break;
    case 3: full.reset(new DtDetonationPdu); break;
    default: {
      auto* p = new DtElectromagneticEmissionPdu;
      DtEmitterSystemRepository s;
      s.addBeam(1, 2, 3);
      p->setState(s);
      full.reset(p);
    }
  }
  // Cut right after the fixed part, a PDU is still accepted, even when its count fields announce
  // records that are missing.
  std::unique_ptr<DtPdu> ok(decode(*full, c.fixed));
  EXPECT_NE(ok, nullptr) << c.name;
  // For Entity State these are 12, 72 and 143 bytes: the header alone, half the fixed part and one
  // byte short.
  for (int n : {12, c.fixed / 2, c.fixed - 1}) {
    std::unique_ptr<DtPdu> got(decode(*full, n));
    EXPECT_EQ(got, nullptr) << c.name << " " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShortPduTest,
                         ::testing::Values(ShortCase{"EntityState", 1, 144}, ShortCase{"Fire", 2, 96},
                                           ShortCase{"Detonation", 3, 104}, ShortCase{"Emission", 23, 28}),
                         [](const ::testing::TestParamInfo<ShortCase>& i) { return std::string(i.param.name); });

TEST(EntityStatePdu, RecordCountClaimingMoreThanHeldReadsOnlyWhatArrived) {
  DtEntityStatePdu pdu;
  pdu.setState(sampleEntity());
  // Cut after one and a half records, and after the fixed part.
  for (int n : {144 + 24, 144}) {
    auto bytes = exactCopy(pdu, n);
    DtBufferPlaceHolder holder(bytes.get(), n);
    // Built straight on the buffer, without the factory. bytes and holder are declared first and
    // so outlive the PDU that may still point into them.
    DtEntityStatePdu got(reinterpret_cast<const DtNetPduHeader*>(bytes.get()), &holder);
    EXPECT_EQ(got.claimedVariableParameters(), 3);
    // Whole records only: (168 - 144) / 16 is 1 for the first cut, 0 for the second, though the
    // count field still says 3.
    EXPECT_EQ(got.numVariableParameters(), (n - 144) / 16);
    DtEntityStateRepository esr;
    got.getState(esr, 0.0);
    EXPECT_EQ(esr.entityId(), DtEntityIdentifier(1, 2, 3));
    DumpCapture dump;
    got.print();
    EXPECT_NE(dump.text().find("Num Var Params"), std::string::npos);
  }
  // A record asking to hang from a record that is not there hangs from the entity.
  DtEntityStatePdu odd;
  DtVariableParameter r;
  r.parameterType = DtApPrimaryGun1 + DtApElevation;
  // Record numbers start at 1 and this PDU has a single record, so 200 refers to nothing.
  r.attachedTo = 200;
  odd.setVariableParameters({r});
  DtEntityStateRepository esr;
  odd.getState(esr, 0.0);
  EXPECT_EQ(esr.articulatedPartList().findPart(DtApPrimaryGun1)->parent(), nullptr);
}

TEST(WarfarePdus, FireFieldsRoundTrip) {
  DtFirePdu fire;
  fire.setAttackerId(DtEntityIdentifier(1, 2, 3));
  fire.setTargetId(DtEntityIdentifier(4, 5, 6));
  fire.setMunitionId(DtEntityIdentifier(0, 0, 0));
  fire.setEventId(DtEventId(1, 2, 77));
  fire.setLocation(DtVector64(1e6, -2e6, 3e6));
  fire.setVelocity(DtVector32(100, 0, -10));
  fire.setRange(3000);
  fire.setMunitionType(DtEntityType(2, 1, 225, 1, 1, 0, 0));
  fire.setQuantity(1);
  fire.setRate(0);
  fire.setFuseType(0);
  // Larger than a byte can hold, so a field written or read too narrow would change it.
  fire.setWarheadType(5000);
  EXPECT_EQ(fire.length(), 96);
  EXPECT_EQ(fire.protocolFamily(), 2);
  std::unique_ptr<DtPdu> got(decode(fire, fire.length()));
  DtFirePdu* f = dynamic_cast<DtFirePdu*>(got.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->attackerId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(f->targetId(), DtEntityIdentifier(4, 5, 6));
  EXPECT_EQ(f->eventId(), DtEventId(1, 2, 77));
  EXPECT_EQ(f->location(), DtVector64(1e6, -2e6, 3e6));
  EXPECT_EQ(f->velocity(), DtVector32(100, 0, -10));
  EXPECT_FLOAT_EQ(f->range(), 3000.0f);
  EXPECT_EQ(f->munitionType(), DtEntityType(2, 1, 225, 1, 1, 0, 0));
  EXPECT_EQ(f->quantity(), 1);
  EXPECT_EQ(f->warheadType(), 5000);
}

TEST(WarfarePdus, DetonationFromAFireCarriesItsIdsAndBurst) {
  DtFirePdu fire;
  fire.setAttackerId(DtEntityIdentifier(1, 2, 3));
  fire.setTargetId(DtEntityIdentifier(4, 5, 6));
  fire.setEventId(DtEventId(1, 2, 9));
  fire.setLocation(DtVector64(10, 20, 30));
  fire.setMunitionType(DtEntityType(2, 1, 225, 1, 1, 0, 0));
  fire.setQuantity(1);
  // Copies the shared fields but keeps its own kind and layout: 104 bytes against the fire's 96.
  DtDetonationPdu det(fire);
  EXPECT_EQ(det.length(), 104);
  EXPECT_EQ(det.kind(), 3);
  EXPECT_EQ(det.attackerId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(det.targetId(), DtEntityIdentifier(4, 5, 6));
  EXPECT_EQ(det.eventId(), DtEventId(1, 2, 9));
  EXPECT_EQ(det.worldLocation(), DtVector64(10, 20, 30));
  EXPECT_EQ(det.munitionType(), DtEntityType(2, 1, 225, 1, 1, 0, 0));
  EXPECT_EQ(det.quantity(), 1);
  det.setMunitionType(DtEntityType(2, 1, 255, 1, 1, 3, 0));
  det.setResult(5);
  det.setEntityLocation(DtVector32(1, 2, 3));
  std::unique_ptr<DtPdu> got(decode(det, det.length()));
  DtDetonationPdu* d = dynamic_cast<DtDetonationPdu*>(got.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->result(), 5);
  EXPECT_EQ(d->munitionType(), DtEntityType(2, 1, 255, 1, 1, 3, 0));
  EXPECT_EQ(d->entityLocation(), DtVector32(1, 2, 3));
  EXPECT_EQ(d->numVariableParameters(), 0);
}

TEST(WarfarePdus, DetonationRecordCountIsBoundedByTheBytes) {
  DtDetonationPdu det;
  DtVariableParameter r;
  r.parameterType = 4107;
  r.value = 1.0f;
  det.setVariableParameters({r, r});
  // 125 bytes hold the fixed 104, one whole record and five bytes of a second, so (125 - 104) / 16
  // gives 1.
  auto bytes = exactCopy(det, 104 + 16 + 5);
  DtBufferPlaceHolder holder(bytes.get(), 104 + 16 + 5);
  DtDetonationPdu got(reinterpret_cast<const DtNetPduHeader*>(bytes.get()), &holder);
  EXPECT_EQ(got.claimedVariableParameters(), 2);
  EXPECT_EQ(got.numVariableParameters(), 1);
}

namespace {
// The first beam has a target and the second none, so their records are 60 and 52 bytes long and a
// reader has to step by each beam's own length.
DtEmitterSystemRepository sampleEmitter() {
  DtEmitterSystemRepository s;
  s.setEmittingEntityId(DtEntityIdentifier(1, 2, 3));
  s.setEventId(DtEventId(1, 2, 5));
  s.setLocation(DtVector32(6.4f, 0, 0));
  s.setEmitterName(1805);
  s.setEmitterFunction(2);
  s.setEmitterIdNumber(1);
  // The -1 is stored as an unsigned 16-bit parameter index and reads back as 65535.
  DtEmitterBeam* b = s.addBeam(1, -1, 0);
  b->setFrequency(9.0e9f);
  b->setFrequencyRange(5000);
  b->setEffectiveRadiatedPower(70);
  b->setAzimuthCenter(0);
  b->setAzimuthSweep(0.0523599f);
  b->setElevationCenter(0.349066f);
  b->setElevationSweep(0.523599f);
  DtEmitterTarget t;
  t.entityId = DtEntityIdentifier(7, 8, 9);
  t.emitterNumber = 1;
  t.beamNumber = 1;
  b->targets().push_back(t);
  s.addBeam(2, 3, 4);
  return s;
}
}  // namespace

TEST(EmissionPdu, SystemWithBeamsAndTargetsRoundTrips) {
  DtEmitterSystemRepository s = sampleEmitter();
  DtElectromagneticEmissionPdu pdu;
  pdu.setState(s);
  // Fixed part, system header, first beam with its 8-byte target and second beam: 160 bytes. The
  // length fields below count 32-bit words from their own record's start, so 132 bytes read as 33
  // and 60 as 15.
  EXPECT_EQ(pdu.length(), 28 + 20 + 52 + 8 + 52);
  EXPECT_EQ(pdu.packet()[28], (20 + 52 + 8 + 52) / 4);  // system length in words
  EXPECT_EQ(pdu.packet()[48], (52 + 8) / 4);            // first beam length in words
  std::unique_ptr<DtPdu> got(decode(pdu, pdu.length()));
  DtElectromagneticEmissionPdu* e = dynamic_cast<DtElectromagneticEmissionPdu*>(got.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->emittingEntityId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(e->eventId(), DtEventId(1, 2, 5));
  EXPECT_EQ(e->numSystems(), 1);
  DtEmitterSystemRepository back;
  ASSERT_TRUE(e->getSystem(0, back));
  back.setEventId(e->eventId());
  EXPECT_EQ(back.emitterName(), 1805);
  EXPECT_EQ(back.beamCount(), 2);
  EXPECT_FLOAT_EQ(back.beam(0)->frequency(), 9.0e9f);
  EXPECT_EQ(back.beam(0)->parameterIndex(), 65535);
  ASSERT_EQ(back.beam(0)->targets().size(), 1u);
  EXPECT_EQ(back.beam(0)->targets()[0].entityId, DtEntityIdentifier(7, 8, 9));
  EXPECT_EQ(back.beam(1)->beamFunction(), 4);
  EXPECT_FALSE(e->getSystem(1, back));
}

TEST(EmissionPdu, LengthsThatLieAreReadOnlyAsFarAsTheBytesGo) {
  DtElectromagneticEmissionPdu pdu;
  pdu.setState(sampleEmitter());
  // One row overwrites a single byte, may cut the PDU short, and states how much must still be
  // read. Counts and lengths in the PDU are claims that readers have to check against the bytes
  // held.
  struct Lie {
    const char* what;
    int offset;
    unsigned char value;
    int cut;          // bytes kept (0: all)
    int systems;      // systems read
    int beams;        // beams of the first system read
  };
  // The system record starts at 28 and the first beam at 48. A length of 255 words claims 1020
  // bytes where 132 exist; 2 words are 8 bytes, less than the 20-byte header, so no system counts.
  // The cut to 138 bytes leaves 30 of the second beam's 52, so one beam remains.
  const Lie lies[] = {
      {"more systems claimed", 25, 9, 0, 1, 2},
      {"system length beyond the bytes", 28, 255, 0, 1, 2},
      {"system length below its header", 28, 2, 0, 0, 0},
      {"more beams claimed", 29, 9, 0, 1, 2},
      {"target count beyond the beam", 48 + 45, 200, 0, 1, 2},
      {"bytes cut inside the second beam", 28, (20 + 52 + 8 + 52) / 4, 28 + 20 + 52 + 8 + 30, 1, 1},
      {"bytes cut inside the system header", 28, (20 + 52 + 8 + 52) / 4, 28 + 10, 0, 0},
  };
  for (const Lie& l : lies) {
    DtElectromagneticEmissionPdu bad(pdu);
    bad.setByteAt(l.offset, l.value);
    int n = l.cut ? l.cut : bad.length();
    auto bytes = exactCopy(bad, n);
    DtBufferPlaceHolder holder(bytes.get(), n);
    DtElectromagneticEmissionPdu got(reinterpret_cast<const DtNetPduHeader*>(bytes.get()), &holder);
    EXPECT_EQ(got.numSystems(), l.systems) << l.what;
    DtEmitterSystemRepository s;
    if (got.getSystem(0, s)) {
      EXPECT_EQ(s.beamCount(), l.beams) << l.what;
      // The first beam has room for one target within its length, so a claimed count of 200 must
      // not yield more.
      for (int i = 0; i < s.beamCount(); ++i) EXPECT_LE(s.beam(i)->targets().size(), 1u) << l.what;
    }
    DumpCapture dump;
    got.print();
  }
}

TEST(PduDumps, EachKindPrintsItsLabelledFields) {
  DtEntityStatePdu es;
  es.setState(sampleEntity());
  DtFirePdu fire;
  fire.setAttackerId(DtEntityIdentifier(1, 2, 3));
  fire.setRange(3000);
  DtDetonationPdu det(fire);
  det.setResult(1);
  DtElectromagneticEmissionPdu ee;
  ee.setState(sampleEmitter());
  struct Want {
    const DtPdu* pdu;
    std::vector<std::string> lines;
  };
  // Each text may appear anywhere in the dump, so column widths and line order aren't pinned here;
  // the next test compares whole lines.
  const Want wants[] = {
      {&es, {"Entity ID", "1:2:3", "Entity Type", "1:2:225:1:9:3:0", "Marking", "F18 4242", "Location",
             "-2430000.500000", "Var Param 1", "articulated part 4096 metric 11", "Var Param 3",
             "attached part station 4736 type 2:1:225:1:16:2:0"}},
      {&fire, {"Attacker ID", "1:2:3", "Range", "3000.000000", "Munition Type", "Event ID"}},
      {&det, {"Attacker ID", "1:2:3", "Detonation Result", "World Location"}},
      {&ee, {"Emitting Entity", "1:2:3", "System 1 Emitter", "name 1805", "System 1 Beam 2", "number 2"}},
  };
  for (const Want& w : wants) {
    DumpCapture dump;
    w.pdu->print();
    for (const std::string& s : w.lines) EXPECT_NE(dump.text().find(s), std::string::npos) << s << "\n" << dump.text();
  }
}

// The record lines, whose numbers are made without printf, read as printf
// would write them.
TEST(PduDumps, VariableParameterLinesReadAsPrintfWritesThem) {
  std::vector<DtVariableParameter> records(3);
  records[0].recordType = DtVpArticulatedPart;
  records[0].parameterType = 4096 + 11;
  // Negative and not exact in binary: the hand-made digits must carry the sign and round as %f
  // does, giving -0.300000.
  records[0].value = -0.3f;
  records[0].changeIndicator = 7;
  records[0].attachedTo = 2;
  records[1].recordType = DtVpAttachedPart;
  records[1].parameterType = 4736;
  records[1].storeType = DtEntityType(2, 1, 225, 1, 16, 2, 0);
  records[1].changeIndicator = 1;
  // Neither of the two known record types, so the dump falls back to the bare numbers. The
  // parameter type is the highest 32-bit value, which would print as -1 if treated as signed.
  records[2].recordType = 9;
  records[2].parameterType = 4294967295u;
  std::string want;
  char text[200];
  std::snprintf(text, sizeof text, "articulated part %u metric %u value %f change %d attached to %d", 4096u, 11u,
                static_cast<double>(-0.3f), 7, 2);
  // Records are numbered from 1, and the labels and padding are spelled out because the whole dump
  // is compared.
  want += "    Var Param 1          " + std::string(text) + "\n";
  want += "    Var Param 2          attached part station 4736 type 2:1:225:1:16:2:0 detached 1 attached to 0\n";
  want += "    Var Param 3          record type 9 parameter type 4294967295\n";
  DumpCapture dump;
  DtDumpVariableParameters(records);
  EXPECT_EQ(dump.text(), want);
}
