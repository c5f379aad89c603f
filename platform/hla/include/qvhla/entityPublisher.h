// Entity and emitter system publishers of the HLA binding: the same names
// and repositories as the DIS binding's, published as RPR FOM objects.
#pragma once
#include <memory>
#include <qv/entityStateRepository.h>
#include <qvhla/ddmRegion.h>
#include <qvhla/objectPublisher.h>
#include <qvhla/rprFomMapper.h>

class DtEntityPublisher : public DtObjectPublisher {
public:
  // The object is registered as the RPR class of the entity type, under
  // name (empty: the RTI chooses), with the regions given (copied; null:
  // none). Without regions, on a connection with a play box, the publisher
  // keeps a geodetic publishing region of its own around its entity.
  DtEntityPublisher(const DtEntityType& type, DtExerciseConn* conn, int deadReckoningAlgorithm = DtDrDrmFPW,
                    int forceId = 0, const DtEntityType& guise = guiseSameAsType(), const DtString& name = "",
                    const DtRegionSet* regions = nullptr);
  ~DtEntityPublisher() override;

  static const DtEntityType& guiseSameAsType();
  // The thresholds new entity thresholders start from (DtThresholder).
  static void setDfltRotationThreshold(double radians);
  static void setDfltTranslationThreshold(double metres);
  static void setStateRepCreator(DtEntityStateRepCreator creator);
  static DtEntityStateRepCreator stateRepCreator();
  // The RPR object class of an entity type ("Aircraft", "GroundVehicle",
  // "Munition", ...).
  static const char* rprClassName(const DtEntityType& type);
  // Size of the publishing region kept around the entity, metres.
  static const double ownRegionSize;

  DtEntityStateRepository* entityStateRep() const { return esr_; }
  DtEntityStateRepository* esr() const { return esr_; }

  // Spatial and the articulated parts go, between full updates, when what
  // the others dead-reckon from the last ones sent is off by more than the
  // thresholds of esr()->thresholder(); the other attributes when their
  // value as the others hold it changed.
  bool setHlaObject(const DtString& className, DtHlaStateEncoder* encoder, DtHlaStateDecoder* decoder,
                    const DtString& objectName = "", const DtRegionSet* regions = nullptr) override;
  void tick() override;
  bool parallelTick() override;

protected:
  void dueAttributes(double now, DtAttributeHandleSet& changed, DtAttributeHandleSet& drifted) override;
  void noteSent(double now, const DtAttrHandleValuePairSet& pairs) override;

private:
  DtEntityPublisher(DtEntityStateRepository* rep, const DtEntityType& type, DtExerciseConn* conn, int algorithm,
                    int force, const DtEntityType& guise, const DtString& name, const DtRegionSet* regions);
  void followEntity();
  bool partsDrifted(double now);
  DtEntityStateRepository* esr_;
  DtEntityStateRepository* remote_;  // what the others know (the approximate remote state)
  std::unique_ptr<DtEntityStateRepository> partsSeen_;  // our parts as the others would read them
  DtAttributeHandle spatial_, parts_;
  bool hasSpatial_ = false, hasParts_ = false;
  std::shared_ptr<DtGeodeticRegion> ownRegion_;
  DtVector64 regionAt_;
  bool regionPlaced_ = false;
};

class DtEmitterSystemPublisher : public DtObjectPublisher {
public:
  DtEmitterSystemPublisher(DtExerciseConn* conn, const DtString& name = "", const DtRegionSet* regions = nullptr);
  ~DtEmitterSystemPublisher() override;

  DtEmitterSystemRepository* emitterSystemRep() const { return esr_; }
  DtEmitterSystemRepository* esr() const { return esr_; }

private:
  DtEmitterSystemPublisher(DtEmitterSystemRepository* rep, DtExerciseConn* conn, const DtString& name,
                           const DtRegionSet* regions);
  DtEmitterSystemRepository* esr_;
};
