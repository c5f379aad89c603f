/*
 * Translates between the repositories that hold entity and emitter state and the encoded attribute
 * values exchanged through HLA. Each attribute has an encoder that turns state into bytes, a
 * decoder that writes received bytes back into the state, and a checker that tells whether two
 * states differ in it. The constructor enters these functions in the mapper's factories under a
 * class and attribute name, then calls further functions with the same mapper. The functions keep
 * no state of their own: it all lives in the repository passed in, where many attributes share the
 * bits of one appearance word or one capability word.
 */
#include <qv/entityStateRepository.h>
#include <qv/notify.h>
#include <qvhla/rprCoding.h>
#include <qvhla/rprFomMapper.h>
#include <qvhla/warfareInteractions.h>
#include "rprCoderSupport.h"

// With copyState false the result is a default-constructed repository that takes nothing from this
// one. Either way the object comes from new and no pointer to it is kept here, so it is the
// caller's to release.
DtStateRepository* DtEmitterSystemRepository::clone(bool copyState) const {
  return copyState ? new DtEmitterSystemRepository(*this) : new DtEmitterSystemRepository();
}

namespace {

// Null when the repository is null or of another kind. Every entity encoder, decoder and checker
// leans on this: on null the encoder puts nothing, the decoder changes nothing and the checker
// reports no change.
DtEntityStateRepository* esr(DtStateRepository* r) { return dynamic_cast<DtEntityStateRepository*>(r); }
const DtEntityStateRepository* esr(const DtStateRepository* r) {
  return dynamic_cast<const DtEntityStateRepository*>(r);
}
// The same test for emitter systems, used by the EmbeddedSystem and EmitterSystem functions
// further down.
DtEmitterSystemRepository* emr(DtStateRepository* r) { return dynamic_cast<DtEmitterSystemRepository*>(r); }
const DtEmitterSystemRepository* emr(const DtStateRepository* r) {
  return dynamic_cast<const DtEmitterSystemRepository*>(r);
}

using DtRprCoders::put;
using DtRprCoders::valueAt;
void refused(const char* attr, size_t size) { DtRprCoders::refused("attribute", attr, size); }

// Builds a decoder in three stages: fetch the value's bytes d and size n, decode them into v,
// apply v to rep. A value that does not decode is reported through refused and leaves the state
// untouched. DECODE and APPLY are pasted into the function, so they may use rep, d, n and v by
// name, and a return inside APPLY leaves the whole decoder. The preprocessor splits arguments at
// commas that are not inside parentheses, and braces do not protect them, so a braced APPLY block
// must keep such commas out.
#define RPR_DECODER(NAME, ATTR, TYPE, DECODE, APPLY)                          \
  void NAME(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index) { \
    const char* d;                                                             \
    size_t n;                                                                  \
    if (!valueAt(pairs, index, d, n)) return;                                  \
    TYPE v;                                                                    \
    if (!(DECODE)) return refused(ATTR, n);                                    \
    APPLY;                                                                     \
  }

// ---- BaseEntity / PhysicalEntity ----
void encEntityType(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeEntityType(e->entityType()));
}
RPR_DECODER(decEntityType, "EntityType", DtEntityType, DtRpr::decodeEntityType(d, n, v),
            if (auto* e = esr(rep)) e->setEntityType(v))
bool chkEntityType(const DtStateRepository* a, const DtStateRepository* b) {
  // A change is reported only when both sides are entity repositories; a mismatch in kind counts
  // as no change, here and in the other checkers.
  return esr(a) && esr(b) && esr(a)->entityType() != esr(b)->entityType();
}

void encEntityId(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeEntityId(e->entityId()));
}
RPR_DECODER(decEntityId, "EntityIdentifier", DtEntityIdentifier, DtRpr::decodeEntityId(d, n, v),
            if (auto* e = esr(rep)) e->setEntityId(v))
bool chkEntityId(const DtStateRepository* a, const DtStateRepository* b) {
  return esr(a) && esr(b) && !(esr(a)->entityId() == esr(b)->entityId());
}

// The appearance word's frozen bit travels as Spatial's IsFrozen.
const unsigned kFrozenBit = 1u << 21;

// Gathers the kinematic state for both encSpatial and chkSpatial, so that the check covers exactly
// the fields that are sent. A field added here takes part in both at once.
DtRpr::Spatial spatialOf(const DtEntityStateRepository& e) {
  DtRpr::Spatial s;
  s.algorithm = e.algorithm();
  s.frozen = (e.appearance() & kFrozenBit) != 0;
  s.location = e.location();
  s.orientation = e.orientation();
  s.velocity = e.velocity();
  s.acceleration = e.acceleration();
  s.angularVelocity = e.rotationalVelocity();
  return s;
}
void encSpatial(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeSpatial(spatialOf(*e)));
}
RPR_DECODER(decSpatial, "Spatial", DtRpr::Spatial, DtRpr::decodeSpatial(d, n, v), if (auto* e = esr(rep)) {
  // Stored before the range test below, so an algorithm outside 1 to 9 is still recorded while
  // position, motion and the frozen bit keep their earlier values.
  e->setAlgorithm(v.algorithm);
  // Other (0) carries no kinematics: the state stays as it was.
  if (v.algorithm < 1 || v.algorithm > 9) return;
  // Only bit 21 (0x200000) is replaced. The rest of the appearance word belongs to the field
  // decoders and has to survive a Spatial update.
  e->setAppearance(v.frozen ? e->appearance() | kFrozenBit : e->appearance() & ~kFrozenBit);
  e->setLocation(v.location);
  e->setOrientation(v.orientation);
  e->setVelocity(v.velocity);
  e->setAcceleration(v.acceleration);
  e->setRotationalVelocity(v.angularVelocity);
})
bool chkSpatial(const DtStateRepository* a, const DtStateRepository* b) {
  if (!esr(a) || !esr(b)) return false;
  // What the others hold went through the float fields of the encoding.
  std::string x = DtRpr::encodeSpatial(spatialOf(*esr(a))), y = DtRpr::encodeSpatial(spatialOf(*esr(b)));
  // Comparing encoded bytes means that a difference too small to survive the encoding is no
  // change, while toggling the frozen bit alone is one.
  return x != y;
}

void encGuise(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeEntityType(e->guise()));
}
RPR_DECODER(decGuise, "AlternateEntityType", DtEntityType, DtRpr::decodeEntityType(d, n, v),
            if (auto* e = esr(rep)) e->setGuise(v))
bool chkGuise(const DtStateRepository* a, const DtStateRepository* b) {
  return esr(a) && esr(b) && esr(a)->guise() != esr(b)->guise();
}

void encParts(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  // Articulated and attached parts live in two lists in the repository but travel as one array of
  // records; applyPartRecords takes both lists to spread the records out again.
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeParts(DtRpr::partRecords(e->articulatedPartList(), e->attachedPartList())));
}
RPR_DECODER(decParts, "ArticulatedParametersArray", std::vector<DtRpr::PartRecord>, DtRpr::decodeParts(d, n, v),
            if (auto* e = esr(rep)) DtRpr::applyPartRecords(v, e->timeStamp(), e->articulatedPartList(),
                                                          e->attachedPartList()))
bool chkParts(const DtStateRepository* a, const DtStateRepository* b) {
  if (!esr(a) || !esr(b)) return false;
  // Both sides are flattened to the records that would be sent and these are compared, so the test
  // and the encoder work on the same form.
  return DtRpr::partRecords(esr(a)->articulatedPartList(), esr(a)->attachedPartList()) !=
         DtRpr::partRecords(esr(b)->articulatedPartList(), esr(b)->attachedPartList());
}

// Makes the encoder, decoder and checker for an entity value that travels as an unsigned integer
// of WIDTH bytes. GET and SET are member calls pasted after e->, and SET must take its argument
// from v, the std::uint64_t that RPR_DECODER declares. NAME is appended to enc, dec and chk, which
// gives the names used in the constructor's table.
#define RPR_UNSIGNED(NAME, ATTR, WIDTH, GET, SET)                                                     \
  void enc##NAME(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {     \
    if (auto* e = esr(r)) put(p, h, DtRpr::encodeUnsigned(static_cast<std::uint64_t>(e->GET), WIDTH)); \
  }                                                                                                   \
  RPR_DECODER(dec##NAME, ATTR, std::uint64_t, DtRpr::decodeUnsigned(d, n, WIDTH, v),                  \
              if (auto* e = esr(rep)) e->SET)                                                         \
  bool chk##NAME(const DtStateRepository* a, const DtStateRepository* b) {                            \
    return esr(a) && esr(b) && esr(a)->GET != esr(b)->GET;                                            \
  }

// Expands to encForce, decForce and chkForce, with the force sent as a single byte.
RPR_UNSIGNED(Force, "ForceIdentifier", 1, forceId(), setForceId(static_cast<int>(v)))

// Appearance: the 32-bit appearance word (DIS layout, which depends on the
// entity's kind and domain) travels in the standard's own attributes, one
// per field. bits is the field's width, land and air its first bit in the
// land (and every other domain) and the air layout of a platform, -1 where
// that layout lacks it.
struct AppearanceField {
  // Class and attribute name under which addFields registers the row.
  const char* cls;
  const char* attr;
  int width;  // bytes on the wire: 1 (RPRboolean) or 4 (enumeration)
  // Also sets the largest value decField accepts: a width of 2 admits 0 to 3.
  int bits;
  // Bit 0 is the least significant bit of the word, so these serve directly as shift counts.
  int land, air;
  // When set, land and air must be equal, because a munition or life form whose domain number is 2
  // still goes through the air column.
  bool allKinds;  // the same bits in the words of munitions, life forms...; else platforms only
};
// The position of a row is the template index of its three functions. Rows may be added or moved
// freely, since the count and the registration both follow from the array. Two rows may share a
// bit as long as no single layout holds both: bit 12 is HeadLightsOn on land and LandingLightsOn
// in the air.
const AppearanceField kAppearance[] = {
    {"PhysicalEntity", "Immobilized", 1, 1, 1, 1, false},
    {"PhysicalEntity", "FirePowerDisabled", 1, 1, 2, -1, false},
    {"PhysicalEntity", "DamageState", 4, 2, 3, 3, true},
    {"PhysicalEntity", "SmokePlumePresent", 1, 1, 5, 5, true},
    {"PhysicalEntity", "EngineSmokeOn", 1, 1, 6, 6, false},
    {"PhysicalEntity", "TrailingEffectsCode", 4, 2, 7, 7, false},
    {"Platform", "HatchState", 4, 3, 9, 9, false},
    {"Platform", "HeadLightsOn", 1, 1, 12, -1, false},
    {"Platform", "LandingLightsOn", 1, 1, -1, 12, false},
    {"Platform", "TailLightsOn", 1, 1, 13, -1, false},
    {"Platform", "NavigationLightsOn", 1, 1, -1, 13, false},
    {"Platform", "BrakeLightsOn", 1, 1, 14, -1, false},
    {"Platform", "AntiCollisionLightsOn", 1, 1, -1, 14, false},
    {"PhysicalEntity", "FlamesPresent", 1, 1, 15, 15, true},
    {"Platform", "LauncherRaised", 1, 1, 16, -1, false},
    {"Platform", "AfterburnerOn", 1, 1, -1, 16, false},
    {"PhysicalEntity", "IsConcealed", 1, 1, 19, -1, false},
    {"PhysicalEntity", "PowerPlantOn", 1, 1, 22, 22, false},
    {"PhysicalEntity", "TentDeployed", 1, 1, 24, -1, false},
    {"Platform", "FormationLightsOn", 1, 1, -1, 24, false},
    {"Platform", "RampDeployed", 1, 1, 25, -1, false},
    {"Platform", "BlackOutLightsOn", 1, 1, 26, -1, false},
    {"Platform", "BlackOutBrakeLightsOn", 1, 1, 27, -1, false},
    {"Platform", "SpotLightsOn", 1, 1, 28, 28, false},
    {"Platform", "InteriorLightsOn", 1, 1, 29, 29, false},
};
// A compile-time constant, which it must be to end the addFields recursion as a template argument.
const int kNumAppearance = static_cast<int>(sizeof kAppearance / sizeof kAppearance[0]);

// Looks at the domain alone. Callers that need an air platform also test isPlatform.
bool isAir(const DtEntityStateRepository& e) { return e.entityType().domain() == 2; }
bool isPlatform(const DtEntityStateRepository& e) { return e.entityType().kind() == 1; }
// Gives the field's first bit in this entity's word, or -1 when the word has no such field. For
// example, HatchState gives 9 for a land platform and -1 for a munition, whatever its domain.
int fieldShift(const AppearanceField& f, const DtEntityStateRepository& e) {
  if (!f.allKinds && !isPlatform(e)) return -1;
  return isAir(e) ? f.air : f.land;
}
// Extracts the field, or 0 if the entity lacks it, so encField sends false or 0 for a missing
// field. With DamageState (2 bits from bit 3) and a word of 0x10, the shift gives 2 and the mask 3
// keeps it: the value is 2.
unsigned fieldValue(const AppearanceField& f, const DtEntityStateRepository& e) {
  int shift = fieldShift(f, e);
  return shift < 0 ? 0u : (e.appearance() >> shift) & ((1u << f.bits) - 1u);
}

// One encoder, decoder and checker per field, told apart by a template index.
template <int I>
void encField(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  // The registered functions get no argument naming the field, so the row has to be fixed at
  // compile time through I.
  const AppearanceField& f = kAppearance[I];
  if (auto* e = esr(r))
    put(p, h, f.width == 1 ? DtRpr::encodeBoolean(fieldValue(f, *e) != 0) : DtRpr::encodeUnsigned(fieldValue(f, *e), 4));
}
template <int I>
void decField(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index) {
  const AppearanceField& f = kAppearance[I];
  const char* d;
  size_t n;
  if (!valueAt(pairs, index, d, n)) return;
  std::uint64_t v = 0;
  bool b = false;
  // Width picks the wire form: one byte goes through decodeBoolean, the rest through a four-byte
  // unsigned. Both end up in v so that the code below handles them alike.
  if (f.width == 1 ? !DtRpr::decodeBoolean(d, n, b) : !DtRpr::decodeUnsigned(d, n, 4, v)) return refused(f.attr, n);
  if (f.width == 1) v = b ? 1u : 0u;
  auto* e = esr(rep);
  if (!e) return;
  // The entity type held at this moment selects the layout, so the type has to be in place before
  // the field is decoded for the bits to land where its word keeps them.
  int shift = fieldShift(f, *e);
  // A value the field cannot hold, or a field this domain's word lacks, is
  // not kept.
  if (shift < 0 || v >= (1u << f.bits)) return;
  // Clears the field before inserting the new value, leaving its neighbours alone. For DamageState
  // the mask is 3 << 3 = 0x18; storing 1 in a word of 0x19 gives 0x01 | 0x08 = 0x09.
  unsigned mask = ((1u << f.bits) - 1u) << shift;
  e->setAppearance((e->appearance() & ~mask) | (static_cast<unsigned>(v) << shift));
}
template <int I>
bool chkField(const DtStateRepository* a, const DtStateRepository* b) {
  // Compares extracted values, not whole words, so a change in one field does not mark the others
  // as changed. As the shift comes from each side's own type, a change of type can count too.
  return esr(a) && esr(b) && fieldValue(kAppearance[I], *esr(a)) != fieldValue(kAppearance[I], *esr(b));
}

// CamouflageType: the paint-scheme bit (0) and, on land, the camouflage type
// bits (17-18: desert, winter, forest, other).
unsigned camouflageOf(const DtEntityStateRepository& e) {
  unsigned a = e.appearance();
  if (!isPlatform(e) || !(a & 1u)) return 0;  // uniform paint scheme
  // An air platform with the paint bit set is reported as 4 without looking at bits 17-18. On land
  // the two bits are moved up by one, since 0 already means uniform: a word of 0x40001 has 2 in
  // those bits and gives 3.
  return isAir(e) ? 4u : 1u + ((a >> 17) & 3u);
}
void encCamouflage(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeUnsigned(camouflageOf(*e), 4));
}
RPR_DECODER(decCamouflage, "CamouflageType", std::uint64_t, DtRpr::decodeUnsigned(d, n, 4, v), if (auto* e = esr(rep)) {
  // Values above 4 are dropped without a report, as are values for anything but a platform.
  if (v > 4 || !isPlatform(*e)) return;
  unsigned a = e->appearance() & ~1u;
  // The inverse of camouflageOf. On land, 3 sets bit 0 and puts 2 in bits 17-18. Zero only clears
  // bit 0 and leaves bits 17-18 as they were, which camouflageOf ignores while bit 0 is clear. In
  // the air bit 0 alone is written.
  if (v) a |= 1u;
  if (v && !isAir(*e)) a = (a & ~(3u << 17)) | ((static_cast<unsigned>(v) - 1u) << 17);
  e->setAppearance(a);
})
bool chkCamouflage(const DtStateRepository* a, const DtStateRepository* b) {
  return esr(a) && esr(b) && camouflageOf(*esr(a)) != camouflageOf(*esr(b));
}

// Capabilities: the DIS capability bits 0-3, one boolean each.
template <int Bit>
void encCap(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeBoolean(((e->capabilities() >> Bit) & 1u) != 0));
}
template <int Bit>
void decCap(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index) {
  const char* d;
  size_t n;
  if (!valueAt(pairs, index, d, n)) return;
  bool v;
  if (!DtRpr::decodeBoolean(d, n, v)) return refused("capability", n);
  // Each attribute owns one bit of the shared word, so it is set or cleared while the other
  // capabilities are kept.
  if (auto* e = esr(rep)) e->setCapabilities(v ? e->capabilities() | (1u << Bit) : e->capabilities() & ~(1u << Bit));
}
template <int Bit>
bool chkCap(const DtStateRepository* a, const DtStateRepository* b) {
  // The exclusive-or marks the bits that differ, and the shift picks this attribute's.
  // Capabilities 5 and 4 differ only in bit 0, so only the checker for bit 0 reports a change.
  return esr(a) && esr(b) && ((esr(a)->capabilities() ^ esr(b)->capabilities()) >> Bit & 1u);
}

template <int I>
void addFields(DtFomMapper& m) {
  const AppearanceField& f = kAppearance[I];
  m.stateEncoderFactory()->addAttributeEncoder(f.cls, f.attr, encField<I>);
  m.stateEncoderFactory()->addChangeChecker(f.cls, f.attr, chkField<I>);
  m.stateDecoderFactory()->addAttributeDecoder(f.cls, f.attr, decField<I>);
  addFields<I + 1>(m);
}
// Ends the recursion one past the last row. It has to be declared before the constructor uses
// addFields<0>, as that use instantiates the whole chain.
template <>
void addFields<kNumAppearance>(DtFomMapper&) {}

void encMarking(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = esr(r)) {
    DtRpr::Marking m;
    m.charSet = e->markingCharSet();
    m.text = e->markingText();
    put(p, h, DtRpr::encodeMarking(m));
  }
}
RPR_DECODER(decMarking, "Marking", DtRpr::Marking, DtRpr::decodeMarking(d, n, v), if (auto* e = esr(rep)) {
  e->setMarkingCharSet(v.charSet);
  e->setMarkingText(v.text);
})
bool chkMarking(const DtStateRepository* a, const DtStateRepository* b) {
  return esr(a) && esr(b) &&
         (esr(a)->markingText() != esr(b)->markingText() || esr(a)->markingCharSet() != esr(b)->markingCharSet());
}

// ---- EmbeddedSystem / EmitterSystem ----
void encHostId(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  // The host is the entity that carries the emitter. Its identifier is a separate value from the
  // BaseEntity attribute of the same name, which works on entity repositories.
  if (auto* e = emr(r)) put(p, h, DtRpr::encodeEntityId(e->emittingEntityId()));
}
RPR_DECODER(decHostId, "EntityIdentifier", DtEntityIdentifier, DtRpr::decodeEntityId(d, n, v),
            if (auto* e = emr(rep)) e->setEmittingEntityId(v))
bool chkHostId(const DtStateRepository* a, const DtStateRepository* b) {
  return emr(a) && emr(b) && !(emr(a)->emittingEntityId() == emr(b)->emittingEntityId());
}

void encRelPos(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = emr(r)) put(p, h, DtRpr::encodeVector32(e->location()));
}
RPR_DECODER(decRelPos, "RelativePosition", DtVector32, DtRpr::decodeVector32(d, n, v),
            if (auto* e = emr(rep)) e->setLocation(v))
bool chkRelPos(const DtStateRepository* a, const DtStateRepository* b) {
  // Compared in encoded form, as in chkSpatial, so that only a difference visible on the wire
  // counts.
  return emr(a) && emr(b) && DtRpr::encodeVector32(emr(a)->location()) != DtRpr::encodeVector32(emr(b)->location());
}

// The counterpart of RPR_UNSIGNED for emitter repositories; it differs only in casting through
// emr.
#define RPR_EMITTER(NAME, ATTR, WIDTH, GET, SET)                                                      \
  void enc##NAME(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {     \
    if (auto* e = emr(r)) put(p, h, DtRpr::encodeUnsigned(static_cast<std::uint64_t>(e->GET), WIDTH)); \
  }                                                                                                   \
  RPR_DECODER(dec##NAME, ATTR, std::uint64_t, DtRpr::decodeUnsigned(d, n, WIDTH, v),                  \
              if (auto* e = emr(rep)) e->SET)                                                         \
  bool chk##NAME(const DtStateRepository* a, const DtStateRepository* b) {                            \
    return emr(a) && emr(b) && emr(a)->GET != emr(b)->GET;                                            \
  }
RPR_EMITTER(EmFunction, "EmitterFunctionCode", 1, emitterFunction(), setEmitterFunction(static_cast<int>(v)))
RPR_EMITTER(EmType, "EmitterType", 2, emitterName(), setEmitterName(static_cast<int>(v)))
RPR_EMITTER(EmIndex, "EmitterIndex", 1, emitterIdNumber(), setEmitterIdNumber(static_cast<int>(v)))

void encEvent(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {
  if (auto* e = emr(r)) {
    // The repository's event identifier and the wire struct name their parts differently: eventNum
    // travels as count and globalId as issuer. decEvent passes them back in that same order.
    DtRpr::EventIdentifier ev;
    ev.count = e->eventId().eventNum();
    ev.issuer = e->eventId().globalId();
    put(p, h, DtRpr::encodeEventId(ev));
  }
}
RPR_DECODER(decEvent, "EventIdentifier", DtRpr::EventIdentifier, DtRpr::decodeEventId(d, n, v),
            if (auto* e = emr(rep)) e->setEventId(DtEventId(v.count, v.issuer)))
bool chkEvent(const DtStateRepository* a, const DtStateRepository* b) {
  return emr(a) && emr(b) && emr(a)->eventId() != emr(b)->eventId();
}

}  // namespace

// Sets up the whole mapping at construction. The version and revision are only stored here and do
// not affect which attributes are registered below.
DtRprFomMapper::DtRprFomMapper(double rprFomVersion, int rprFomRevision)
    : version_(rprFomVersion), revision_(rprFomRevision) {
  struct Entry {
    const char* cls;
    const char* attr;
    DtAttrEncoderFcn enc;
    DtAttrDecoderFcn dec;
    DtAttrCheckerFcn chk;
  };
  // One row per attribute outside the appearance table. The class name is part of the key:
  // EntityIdentifier occurs under both BaseEntity and EmbeddedSystem with different functions. The
  // number in encCap, decCap and chkCap is the capability bit and must agree within a row.
  static const Entry entries[] = {
      {"BaseEntity", "EntityType", encEntityType, decEntityType, chkEntityType},
      {"BaseEntity", "EntityIdentifier", encEntityId, decEntityId, chkEntityId},
      {"BaseEntity", "Spatial", encSpatial, decSpatial, chkSpatial},
      {"PhysicalEntity", "AlternateEntityType", encGuise, decGuise, chkGuise},
      {"PhysicalEntity", "ArticulatedParametersArray", encParts, decParts, chkParts},
      {"PhysicalEntity", "ForceIdentifier", encForce, decForce, chkForce},
      {"PhysicalEntity", "Marking", encMarking, decMarking, chkMarking},
      {"PhysicalEntity", "CamouflageType", encCamouflage, decCamouflage, chkCamouflage},
      {"PhysicalEntity", "HasAmmunitionSupplyCap", encCap<0>, decCap<0>, chkCap<0>},
      {"PhysicalEntity", "HasFuelSupplyCap", encCap<1>, decCap<1>, chkCap<1>},
      {"PhysicalEntity", "HasRecoveryCap", encCap<2>, decCap<2>, chkCap<2>},
      {"PhysicalEntity", "HasRepairCap", encCap<3>, decCap<3>, chkCap<3>},
      {"EmbeddedSystem", "EntityIdentifier", encHostId, decHostId, chkHostId},
      {"EmbeddedSystem", "RelativePosition", encRelPos, decRelPos, chkRelPos},
      {"EmitterSystem", "EmitterFunctionCode", encEmFunction, decEmFunction, chkEmFunction},
      {"EmitterSystem", "EmitterType", encEmType, decEmType, chkEmType},
      {"EmitterSystem", "EmitterIndex", encEmIndex, decEmIndex, chkEmIndex},
      {"EmitterSystem", "EventIdentifier", encEvent, decEvent, chkEvent},
  };
  for (const Entry& e : entries) {
    stateEncoderFactory()->addAttributeEncoder(e.cls, e.attr, e.enc);
    stateEncoderFactory()->addChangeChecker(e.cls, e.attr, e.chk);
    stateDecoderFactory()->addAttributeDecoder(e.cls, e.attr, e.dec);
  }
  // The appearance fields bring their own class and attribute names from kAppearance, so they need
  // no rows above.
  addFields<0>(*this);
  DtAddRprWarfareMapping(*this);
  DtAddRprIffAndAerodromeMapping(*this);
  DtAddRprExchangeMapping(*this);
}
