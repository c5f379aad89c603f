#include <qv/entityStateRepository.h>
#include <qv/notify.h>
#include <qvhla/rprCoding.h>
#include <qvhla/rprFomMapper.h>
#include <qvhla/warfareInteractions.h>
#include "rprCoderSupport.h"

DtStateRepository* DtEmitterSystemRepository::clone(bool copyState) const {
  return copyState ? new DtEmitterSystemRepository(*this) : new DtEmitterSystemRepository();
}

namespace {

DtEntityStateRepository* esr(DtStateRepository* r) { return dynamic_cast<DtEntityStateRepository*>(r); }
const DtEntityStateRepository* esr(const DtStateRepository* r) {
  return dynamic_cast<const DtEntityStateRepository*>(r);
}
DtEmitterSystemRepository* emr(DtStateRepository* r) { return dynamic_cast<DtEmitterSystemRepository*>(r); }
const DtEmitterSystemRepository* emr(const DtStateRepository* r) {
  return dynamic_cast<const DtEmitterSystemRepository*>(r);
}

using DtRprCoders::put;
using DtRprCoders::valueAt;
void refused(const char* attr, size_t size) { DtRprCoders::refused("attribute", attr, size); }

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

DtRpr::Spatial spatialOf(const DtEntityStateRepository& e) {
  DtRpr::Spatial s;
  s.algorithm = e.algorithm();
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
  e->setAlgorithm(v.algorithm);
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
  if (auto* e = esr(r)) put(p, h, DtRpr::encodeParts(DtRpr::partRecords(e->articulatedPartList(), e->attachedPartList())));
}
RPR_DECODER(decParts, "ArticulatedParametersArray", std::vector<DtRpr::PartRecord>, DtRpr::decodeParts(d, n, v),
            if (auto* e = esr(rep)) DtRpr::applyPartRecords(v, e->timeStamp(), e->articulatedPartList(),
                                                          e->attachedPartList()))
bool chkParts(const DtStateRepository* a, const DtStateRepository* b) {
  if (!esr(a) || !esr(b)) return false;
  return DtRpr::partRecords(esr(a)->articulatedPartList(), esr(a)->attachedPartList()) !=
         DtRpr::partRecords(esr(b)->articulatedPartList(), esr(b)->attachedPartList());
}

#define RPR_UNSIGNED(NAME, ATTR, WIDTH, GET, SET)                                                     \
  void enc##NAME(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) {     \
    if (auto* e = esr(r)) put(p, h, DtRpr::encodeUnsigned(static_cast<std::uint64_t>(e->GET), WIDTH)); \
  }                                                                                                   \
  RPR_DECODER(dec##NAME, ATTR, std::uint64_t, DtRpr::decodeUnsigned(d, n, WIDTH, v),                  \
              if (auto* e = esr(rep)) e->SET)                                                         \
  bool chk##NAME(const DtStateRepository* a, const DtStateRepository* b) {                            \
    return esr(a) && esr(b) && esr(a)->GET != esr(b)->GET;                                            \
  }

RPR_UNSIGNED(Damage, "DamageState", 4, damageState(), setDamageState(static_cast<int>(v & 3u)))
RPR_UNSIGNED(Flames, "FlamesPresent", 1, flamesPresent(), setFlamesPresent(v != 0))
RPR_UNSIGNED(Smoke, "SmokePlumePresent", 1, smokePlumePresent(), setSmokePlumePresent(v != 0))
RPR_UNSIGNED(Force, "ForceIdentifier", 1, forceId(), setForceId(static_cast<int>(v)))
RPR_UNSIGNED(Appearance, "EntityAppearance", 4, appearance(), setAppearance(static_cast<unsigned>(v)))
RPR_UNSIGNED(Capabilities, "Capabilities", 4, capabilities(), setCapabilities(static_cast<unsigned>(v)))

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
  return emr(a) && emr(b) && DtRpr::encodeVector32(emr(a)->location()) != DtRpr::encodeVector32(emr(b)->location());
}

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

DtRprFomMapper::DtRprFomMapper(double rprFomVersion, int rprFomRevision)
    : version_(rprFomVersion), revision_(rprFomRevision) {
  struct Entry {
    const char* cls;
    const char* attr;
    DtAttrEncoderFcn enc;
    DtAttrDecoderFcn dec;
    DtAttrCheckerFcn chk;
  };
  static const Entry entries[] = {
      {"BaseEntity", "EntityType", encEntityType, decEntityType, chkEntityType},
      {"BaseEntity", "EntityIdentifier", encEntityId, decEntityId, chkEntityId},
      {"BaseEntity", "Spatial", encSpatial, decSpatial, chkSpatial},
      {"PhysicalEntity", "AlternateEntityType", encGuise, decGuise, chkGuise},
      {"PhysicalEntity", "ArticulatedParametersArray", encParts, decParts, chkParts},
      {"PhysicalEntity", "DamageState", encDamage, decDamage, chkDamage},
      {"PhysicalEntity", "FlamesPresent", encFlames, decFlames, chkFlames},
      {"PhysicalEntity", "SmokePlumePresent", encSmoke, decSmoke, chkSmoke},
      {"PhysicalEntity", "ForceIdentifier", encForce, decForce, chkForce},
      {"PhysicalEntity", "Marking", encMarking, decMarking, chkMarking},
      {"PhysicalEntity", "EntityAppearance", encAppearance, decAppearance, chkAppearance},
      {"PhysicalEntity", "Capabilities", encCapabilities, decCapabilities, chkCapabilities},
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
  DtAddRprWarfareMapping(*this);
  DtAddRprIffAndAerodromeMapping(*this);
  DtAddRprExchangeMapping(*this);
}
