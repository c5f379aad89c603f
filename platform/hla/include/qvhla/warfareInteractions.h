// Fire and detonation on HLA: the RPR interactions WeaponFire and
// MunitionDetonation, coded by the connection's FOM mapper (the RPR mapping
// registers their parameters and these classes as their creators). Object
// identifiers are the objects' names (global ids).
#pragma once
#include <memory>
#include <qv/entityType.h>
#include <qv/vector.h>
#include <qvhla/eventId.h>
#include <qvhla/interaction.h>
#include <qvhla/rprCoding.h>

class DtExerciseConn;
class DtFireInteraction;
class DtDetonationInteraction;
typedef void (*DtFireInteractionCallback)(DtFireInteraction* inter, void* usr);
typedef void (*DtDetonationInteractionCallback)(DtDetonationInteraction* inter, void* usr);

// What fire and detonation share.
class DtWarfareInteraction : public DtInteractionWithEncDec {
public:
  const DtString& attackerId() const { return attacker_; }
  void setAttackerId(const DtString& v) { attacker_ = v; }
  const DtString& targetId() const { return target_; }
  void setTargetId(const DtString& v) { target_ = v; }
  const DtString& munitionId() const { return munition_; }
  void setMunitionId(const DtString& v) { munition_ = v; }
  const DtEventId& eventId() const { return event_; }
  void setEventId(const DtEventId& v) { event_ = v; }
  const DtEntityType& munitionType() const { return munitionType_; }
  void setMunitionType(const DtEntityType& v) { munitionType_ = v; }
  int warheadType() const { return warhead_; }
  void setWarheadType(int v) { warhead_ = v; }
  int fuseType() const { return fuse_; }
  void setFuseType(int v) { fuse_ = v; }
  int quantity() const { return quantity_; }
  void setQuantity(int v) { quantity_ = v; }
  int rate() const { return rate_; }
  void setRate(int v) { rate_ = v; }
  const DtVector32& velocity() const { return velocity_; }
  void setVelocity(const DtVector32& v) { velocity_ = v; }

  void printData() const override;

private:
  DtString attacker_, target_, munition_;
  DtEventId event_;
  DtEntityType munitionType_;
  int warhead_ = 0, fuse_ = 0, quantity_ = 0, rate_ = 0;
  DtVector32 velocity_;
};

class DtFireInteraction : public DtWarfareInteraction {
public:
  DtFireInteraction() {}
  static DtInteraction* create() { return new DtFireInteraction(); }
  const char* name() const override { return "DtFireInteraction"; }
  const char* interactionClassToUse(DtExerciseConn* conn) const override;

  // Geocentric location of the fire.
  const DtVector64& location() const { return location_; }
  void setLocation(const DtVector64& v) { location_ = v; }
  float range() const { return range_; }
  void setRange(float v) { range_ = v; }
  unsigned int fireMissionIndex() const { return missionIndex_; }
  void setFireMissionIndex(unsigned int v) { missionIndex_ = v; }

  void printData() const override;

  // cb(inter, usr) for every fire interaction the connection receives
  // (region: kept with the subscription; null: none).
  static void addCallback(DtExerciseConn* conn, DtFireInteractionCallback cb, void* usr,
                          const std::shared_ptr<DtDDMRegion>& region = nullptr);
  static void removeCallback(DtExerciseConn* conn, DtFireInteractionCallback cb, void* usr,
                             const std::shared_ptr<DtDDMRegion>& region = nullptr);

private:
  DtVector64 location_;
  float range_ = 0.0f;
  unsigned int missionIndex_ = 0;
};

class DtDetonationInteraction : public DtWarfareInteraction {
public:
  DtDetonationInteraction() {}
  // The detonation of a fire: attacker, target, munition, event, burst
  // descriptor, location and velocity taken from it.
  explicit DtDetonationInteraction(const DtFireInteraction& fire);
  static DtInteraction* create() { return new DtDetonationInteraction(); }
  const char* name() const override { return "DtDetonationInteraction"; }
  const char* interactionClassToUse(DtExerciseConn* conn) const override;

  const DtVector64& worldLocation() const { return location_; }
  void setWorldLocation(const DtVector64& v) { location_ = v; }
  // Relative to the target, in its body axes.
  const DtVector32& entityLocation() const { return relative_; }
  void setEntityLocation(const DtVector32& v) { relative_ = v; }
  int result() const { return result_; }
  void setResult(int v) { result_ = v; }
  const std::vector<DtRpr::PartRecord>& articulatedParts() const { return parts_; }
  void setArticulatedParts(const std::vector<DtRpr::PartRecord>& v) { parts_ = v; }

  void printData() const override;

  static void addCallback(DtExerciseConn* conn, DtDetonationInteractionCallback cb, void* usr,
                          const std::shared_ptr<DtDDMRegion>& region = nullptr);
  static void removeCallback(DtExerciseConn* conn, DtDetonationInteractionCallback cb, void* usr,
                             const std::shared_ptr<DtDDMRegion>& region = nullptr);

private:
  DtVector64 location_;
  DtVector32 relative_;
  int result_ = 0;
  std::vector<DtRpr::PartRecord> parts_;
};

class DtFomMapper;
// Registers the parameter coders and creators of WeaponFire and
// MunitionDetonation with a mapper (the RPR mapper does).
void DtAddRprWarfareMapping(DtFomMapper& mapper);
