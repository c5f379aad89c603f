// Radio transmitters on HLA: the RPR object class RadioTransmitter (an
// EmbeddedSystem), its state repository, publisher and reflected list.
#pragma once
#include <cstdint>
#include <qv/entityIdentifier.h>
#include <qv/entityStateRepository.h>
#include <qv/vector.h>
#include <qvhla/objectPublisher.h>
#include <qvhla/reflectedEntity.h>

class DtExerciseConn;
class DtFomMapper;

// The transmitter's state, attribute by attribute (see docs/hla-rpr.md).
class DtRadioTransmitterRepository : public DtStateRepository {
public:
  DtRadioTransmitterRepository() {}
  DtStateRepository* clone(bool copyState) const override;
  void printData() const override;

  // RadioInputSource: who speaks into it (0 other, 1 pilot, ... 5 loader ...).
  int radioInputSource() const { return inputSource_; }
  void setRadioInputSource(int v) { inputSource_ = v; }
  // EntityIdentifier: the entity the radio is attached to.
  const DtEntityIdentifier& entityId() const { return entity_; }
  void setEntityId(const DtEntityIdentifier& v) { entity_ = v; }
  // RadioIndex: the radio's number on that entity.
  int radioIndex() const { return radioIndex_; }
  void setRadioIndex(int v) { radioIndex_ = v; }
  // HostObjectIdentifier: the attached entity's object name.
  const DtString& hostObjectId() const { return host_; }
  void setHostObjectId(const DtString& v) { host_ = v; }
  // TransmitterOperationalStatus: 0 off, 1 on, not transmitting, 2 transmitting.
  int operationalStatus() const { return opStatus_; }
  void setOperationalStatus(int v) { opStatus_ = v; }
  // Frequency, Hz.
  std::uint64_t frequency() const { return frequency_; }
  void setFrequency(std::uint64_t v) { frequency_ = v; }
  // FrequencyBandwidth, Hz.
  float bandwidth() const { return bandwidth_; }
  void setBandwidth(float v) { bandwidth_ = v; }
  // TransmittedPower, dBm.
  float power() const { return power_; }
  void setPower(float v) { power_ = v; }
  // EncryptionKeyIdentifier.
  int encryptionKeyId() const { return keyId_; }
  void setEncryptionKeyId(int v) { keyId_ = v; }
  // RFModulationSystemType (1 generic, ... 5 SINCGARS, 6 CCTT SINCGARS, ...).
  int modulationSystem() const { return modulationSystem_; }
  void setModulationSystem(int v) { modulationSystem_ = v; }
  // RelativePosition: the antenna in the entity's body axes, metres.
  const DtVector32& relativePosition() const { return relative_; }
  void setRelativePosition(const DtVector32& v) { relative_ = v; }

private:
  int inputSource_ = 0;
  DtEntityIdentifier entity_;
  int radioIndex_ = 0;
  DtString host_;
  int opStatus_ = 0;
  std::uint64_t frequency_ = 0;
  float bandwidth_ = 0.0f;
  float power_ = 0.0f;
  int keyId_ = 0;
  int modulationSystem_ = 0;
  DtVector32 relative_;
};

// Publishes a transmitter repository the caller keeps (and deletes after
// the publisher) as a RadioTransmitter object named name (empty: the RTI
// chooses).
class DtRadioTransmitterPublisher : public DtObjectPublisher {
public:
  DtRadioTransmitterPublisher(DtRadioTransmitterRepository* rep, DtExerciseConn* conn, const DtString& name = "",
                              const DtRegionSet* regions = nullptr);
  ~DtRadioTransmitterPublisher() override;
  DtRadioTransmitterRepository* radioTransmitterRep() const { return rep_; }
  DtRadioTransmitterRepository* rtr() const { return rep_; }

protected:
  void objectNameRefused(const DtString& name) override;

private:
  DtRadioTransmitterRepository* rep_;
};

class DtReflectedRadioTransmitter : public DtReflectedObject {
public:
  explicit DtReflectedRadioTransmitter(DtExerciseConn* conn);
  DtRadioTransmitterRepository* rtr() const { return rtr_; }
  DtRadioTransmitterRepository* radioTransmitterRep() const { return rtr_; }

private:
  DtRadioTransmitterRepository* rtr_;
};

class DtReflectedRadioTransmitterList : public DtScopedObjectList {
public:
  explicit DtReflectedRadioTransmitterList(DtExerciseConn* conn, const DtRegionSet* regions = nullptr,
                                           const DtString& name = "");
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;
  DtReflectedRadioTransmitter* first() const { return static_cast<DtReflectedRadioTransmitter*>(firstObj()); }
};

// Registers the RadioTransmitter attribute coders with a mapper.
void DtAddRprRadioMapping(DtFomMapper& mapper);
