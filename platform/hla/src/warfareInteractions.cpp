/*
 * Implements the fire and detonation interactions for the RPR FOM classes WeaponFire and
 * MunitionDetonation, from coding their parameters to printing them and registering callbacks. One
 * macro use per parameter produces an encoder and a decoder, which read and write the interaction
 * through its getters and setters. DtAddRprWarfareMapping hands these pairs and a creator for each
 * class to the factories of a FOM mapper. Typed callbacks go through the shared trampoline, which
 * passes on only interactions of the expected C++ type.
 */
#include <algorithm>
#include <iostream>
#include <list>
#include <mutex>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomMapper.h>
#include <qvhla/warfareInteractions.h>
#include "typedInteractionCallbacks.h"
#include "rprCoderSupport.h"

namespace {

using DtTypedInteraction::addTyped;
using DtTypedInteraction::removeTyped;

// ---- Parameter coders ----
DtWarfareInteraction* war(DtInteraction* i) { return dynamic_cast<DtWarfareInteraction*>(i); }
// These casts decide which interactions a parameter applies to. The cast war accepts both kinds,
// while fire yields null for a detonation and det yields null for a shot.
DtFireInteraction* fire(DtInteraction* i) { return dynamic_cast<DtFireInteraction*>(i); }
DtDetonationInteraction* det(DtInteraction* i) { return dynamic_cast<DtDetonationInteraction*>(i); }

// Fixes x as the name of the cast interaction, so each use below can write its expressions in
// terms of it. DECODE fills v and APPLY stores v through a setter. Each use provides the enc and
// dec functions, such as encFuse and decFuse, that the table at the end refers to.
#define RPR_PARAM(NAME, PARAM, CAST, TYPE, ENCODE, DECODE, APPLY) \
  DT_RPR_PARAM(CAST, x, NAME, PARAM, TYPE, ENCODE, DECODE, APPLY)

// Encoding and decoding must mirror each other throughout this list. Here the event number travels
// as count and the global id as issuer, and both come back in that order. The integer parameters
// pass the same number to encodeUnsigned and decodeUnsigned, such as 2 for FuseType, 4 for
// FireMissionIndex and 1 for DetonationResultCode; changing it on one side alone would break the
// round trip.
RPR_PARAM(Event, "EventIdentifier", war, DtRpr::EventIdentifier,
          DtRpr::encodeEventId(DtRpr::EventIdentifier{x->eventId().eventNum(), x->eventId().globalId()}),
          DtRpr::decodeEventId(d, n, v), x->setEventId(DtEventId(v.count, v.issuer)))
RPR_PARAM(Attacker, "FiringObjectIdentifier", war, DtString, DtRpr::encodeObjectId(x->attackerId()),
          DtRpr::decodeObjectId(d, n, v), x->setAttackerId(v))
RPR_PARAM(Target, "TargetObjectIdentifier", war, DtString, DtRpr::encodeObjectId(x->targetId()),
          DtRpr::decodeObjectId(d, n, v), x->setTargetId(v))
RPR_PARAM(Munition, "MunitionObjectIdentifier", war, DtString, DtRpr::encodeObjectId(x->munitionId()),
          DtRpr::decodeObjectId(d, n, v), x->setMunitionId(v))
RPR_PARAM(MunitionType, "MunitionType", war, DtEntityType, DtRpr::encodeEntityType(x->munitionType()),
          DtRpr::decodeEntityType(d, n, v), x->setMunitionType(v))
RPR_PARAM(Fuse, "FuseType", war, std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(x->fuseType()), 2),
          DtRpr::decodeUnsigned(d, n, 2, v), x->setFuseType(static_cast<int>(v)))
RPR_PARAM(Warhead, "WarheadType", war, std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->warheadType()), 2), DtRpr::decodeUnsigned(d, n, 2, v),
          x->setWarheadType(static_cast<int>(v)))
RPR_PARAM(Quantity, "QuantityFired", war, std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->quantity()), 2), DtRpr::decodeUnsigned(d, n, 2, v),
          x->setQuantity(static_cast<int>(v)))
RPR_PARAM(Rate, "RateOfFire", war, std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(x->rate()), 2),
          DtRpr::decodeUnsigned(d, n, 2, v), x->setRate(static_cast<int>(v)))
RPR_PARAM(FireVelocity, "InitialVelocityVector", war, DtVector32, DtRpr::encodeVector32(x->velocity()),
          DtRpr::decodeVector32(d, n, v), x->setVelocity(v))
RPR_PARAM(FireLocation, "FiringLocation", fire, DtVector64, DtRpr::encodeWorldLocation(x->location()),
          DtRpr::decodeWorldLocation(d, n, v), x->setLocation(v))
RPR_PARAM(Range, "FireControlSolutionRange", fire, float, DtRpr::encodeFloat32(x->range()),
          DtRpr::decodeFloat32(d, n, v), x->setRange(v))
RPR_PARAM(Mission, "FireMissionIndex", fire, std::uint64_t, DtRpr::encodeUnsigned(x->fireMissionIndex(), 4),
          DtRpr::decodeUnsigned(d, n, 4, v), x->setFireMissionIndex(static_cast<unsigned>(v)))
RPR_PARAM(DetLocation, "DetonationLocation", det, DtVector64, DtRpr::encodeWorldLocation(x->worldLocation()),
          DtRpr::decodeWorldLocation(d, n, v), x->setWorldLocation(v))
RPR_PARAM(Relative, "RelativeDetonationLocation", det, DtVector32, DtRpr::encodeVector32(x->entityLocation()),
          DtRpr::decodeVector32(d, n, v), x->setEntityLocation(v))
RPR_PARAM(Result, "DetonationResultCode", det, std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->result()), 1), DtRpr::decodeUnsigned(d, n, 1, v),
          x->setResult(static_cast<int>(v)))
RPR_PARAM(DetVelocity, "FinalVelocityVector", war, DtVector32, DtRpr::encodeVector32(x->velocity()),
          DtRpr::decodeVector32(d, n, v), x->setVelocity(v))
RPR_PARAM(Parts, "ArticulatedPartData", det, std::vector<DtRpr::PartRecord>,
          DtRpr::encodeParts(x->articulatedParts()), DtRpr::decodeParts(d, n, v), x->setArticulatedParts(v))

}  // namespace

// Prints the part common to both kinds; the derived versions call it first and then add their own
// lines. The munition type comes out as seven numbers joined by colons, so kind 2 and domain 1
// start the text with 2:1.
void DtWarfareInteraction::printData() const {
  std::cout << "Attacker: " << attacker_ << "\nTarget: " << target_ << "\nMunition: " << munition_
            << "\nEvent: " << event_.eventNum() << " " << event_.globalId() << "\nMunition type: "
            << munitionType_.kind() << ":" << munitionType_.domain() << ":" << munitionType_.country() << ":"
            << munitionType_.category() << ":" << munitionType_.subcategory() << ":" << munitionType_.specific()
            << ":" << munitionType_.extra() << "\nWarhead: " << warhead_ << " Fuse: " << fuse_
            << " Quantity: " << quantity_ << " Rate: " << rate_ << "\nVelocity: " << velocity_.x() << " "
            << velocity_.y() << " " << velocity_.z() << "\n";
}

// A class name set on the interaction wins, which allows it to be sent as another class; null
// selects the RPR default. The connection plays no part in the choice.
const char* DtFireInteraction::interactionClassToUse(DtExerciseConn*) const {
  const char* n = interactionClassName();
  return n ? n : "WeaponFire";
}

void DtFireInteraction::printData() const {
  DtWarfareInteraction::printData();
  std::cout << "Location: " << location_.x() << " " << location_.y() << " " << location_.z() << "\nRange: " << range_
            << "\n";
}

// A null region registers the callback without one. The user pointer is handed back to the
// callback untouched, so the caller must keep its target alive until removal.
void DtFireInteraction::addCallback(DtExerciseConn* conn, DtFireInteractionCallback cb, void* usr,
                                    const std::shared_ptr<DtDDMRegion>& region) {
  addTyped<DtFireInteraction>("WeaponFire", conn, cb, usr, region);
}

// Needs the same connection, callback, user pointer and region as addCallback. If one differs, no
// entry matches and the call returns without a sign.
void DtFireInteraction::removeCallback(DtExerciseConn* conn, DtFireInteractionCallback cb, void* usr,
                                       const std::shared_ptr<DtDDMRegion>& region) {
  removeTyped<DtFireInteraction>("WeaponFire", conn, cb, usr, region);
}

// Starts a detonation from the shot that led to it. The attacker, target, munition and event ids
// are carried over, so a receiver can link the two interactions by their event. The result, the
// entity-relative location and the articulated parts are not taken from the shot and remain for
// the caller to set.
DtDetonationInteraction::DtDetonationInteraction(const DtFireInteraction& f) {
  setAttackerId(f.attackerId());
  setTargetId(f.targetId());
  setMunitionId(f.munitionId());
  setEventId(f.eventId());
  setMunitionType(f.munitionType());
  setWarheadType(f.warheadType());
  setFuseType(f.fuseType());
  setQuantity(f.quantity());
  setRate(f.rate());
  // Velocity and location start with the values at firing. A caller that knows them at the point
  // of impact must set them before sending.
  setVelocity(f.velocity());
  location_ = f.location();
}

// Follows the same rule as for fire, with its own default class.
const char* DtDetonationInteraction::interactionClassToUse(DtExerciseConn*) const {
  const char* n = interactionClassName();
  return n ? n : "MunitionDetonation";
}

void DtDetonationInteraction::printData() const {
  DtWarfareInteraction::printData();
  std::cout << "Location: " << location_.x() << " " << location_.y() << " " << location_.z()
            << "\nResult: " << result_ << "\n";
}

// Registers for the detonation class; the region and user pointer follow the same rules as for
// fire.
void DtDetonationInteraction::addCallback(DtExerciseConn* conn, DtDetonationInteractionCallback cb, void* usr,
                                          const std::shared_ptr<DtDDMRegion>& region) {
  addTyped<DtDetonationInteraction>("MunitionDetonation", conn, cb, usr, region);
}

void DtDetonationInteraction::removeCallback(DtExerciseConn* conn, DtDetonationInteractionCallback cb, void* usr,
                                             const std::shared_ptr<DtDDMRegion>& region) {
  removeTyped<DtDetonationInteraction>("MunitionDetonation", conn, cb, usr, region);
}

// Fills the mapper from one table, so supporting another parameter takes one RPR_PARAM use and one
// row for each class that carries it.
void DtAddRprWarfareMapping(DtFomMapper& m) {
  // One row ties a class and parameter name to its coder pair. The cast inside the coders must
  // suit the class: encRange belongs only under WeaponFire, because its cast gives null for a
  // detonation.
  struct P {
    const char* cls;
    const char* param;
    DtParamEncoderFcn enc;
    DtParamDecoderFcn dec;
  };
  // Parameters common to both classes appear once for each, with the same functions; encFuse, for
  // example, serves both. Velocity is the exception: it is InitialVelocityVector for a shot and
  // FinalVelocityVector for a detonation, so it has two coder pairs, though both read and set the
  // same velocity. The names must match the FOM.
  static const P params[] = {
      {"WeaponFire", "EventIdentifier", encEvent, decEvent},
      {"WeaponFire", "FiringObjectIdentifier", encAttacker, decAttacker},
      {"WeaponFire", "TargetObjectIdentifier", encTarget, decTarget},
      {"WeaponFire", "MunitionObjectIdentifier", encMunition, decMunition},
      {"WeaponFire", "MunitionType", encMunitionType, decMunitionType},
      {"WeaponFire", "FuseType", encFuse, decFuse},
      {"WeaponFire", "WarheadType", encWarhead, decWarhead},
      {"WeaponFire", "QuantityFired", encQuantity, decQuantity},
      {"WeaponFire", "RateOfFire", encRate, decRate},
      {"WeaponFire", "InitialVelocityVector", encFireVelocity, decFireVelocity},
      {"WeaponFire", "FiringLocation", encFireLocation, decFireLocation},
      {"WeaponFire", "FireControlSolutionRange", encRange, decRange},
      {"WeaponFire", "FireMissionIndex", encMission, decMission},
      {"MunitionDetonation", "EventIdentifier", encEvent, decEvent},
      {"MunitionDetonation", "FiringObjectIdentifier", encAttacker, decAttacker},
      {"MunitionDetonation", "TargetObjectIdentifier", encTarget, decTarget},
      {"MunitionDetonation", "MunitionObjectIdentifier", encMunition, decMunition},
      {"MunitionDetonation", "MunitionType", encMunitionType, decMunitionType},
      {"MunitionDetonation", "FuseType", encFuse, decFuse},
      {"MunitionDetonation", "WarheadType", encWarhead, decWarhead},
      {"MunitionDetonation", "QuantityFired", encQuantity, decQuantity},
      {"MunitionDetonation", "RateOfFire", encRate, decRate},
      {"MunitionDetonation", "FinalVelocityVector", encDetVelocity, decDetVelocity},
      {"MunitionDetonation", "DetonationLocation", encDetLocation, decDetLocation},
      {"MunitionDetonation", "RelativeDetonationLocation", encRelative, decRelative},
      {"MunitionDetonation", "DetonationResultCode", encResult, decResult},
      {"MunitionDetonation", "ArticulatedPartData", encParts, decParts},
  };
  // Registers both directions from the same row, so a parameter that can be sent can also be read
  // back.
  for (const P& p : params) {
    m.interactionEncoderFactory()->addParameterEncoder(p.cls, p.param, p.enc);
    m.interactionDecoderFactory()->addParameterDecoder(p.cls, p.param, p.dec);
  }
  // The creators must produce the types the coders above cast to; with a different type under
  // "WeaponFire", the fire cast would give null and the typed callbacks would not be called.
  m.interactionFactory()->addCreator("WeaponFire", &DtFireInteraction::create);
  m.interactionFactory()->addCreator("MunitionDetonation", &DtDetonationInteraction::create);
}
