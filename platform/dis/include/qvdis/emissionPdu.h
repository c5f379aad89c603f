// The DIS Electromagnetic Emission PDU (kind 23), IEEE 1278.1 versions 6
// and 7, and the DIS emitter system state (event id in DIS form).
#pragma once
#include <qv/emitterSystemRepository.h>
#include <qv/pdu.h>
#include <qvdis/eventId.h>
#include <vector>

class DtEmitterSystemRepository : public DtBaseEmitterSystemRepository {
public:
  DtStateRepository* clone(bool copyState) const override;
  void printData() const override;

  const DtEventId& eventId() const { return event_; }
  void setEventId(const DtEventId& v) { event_ = v; }

  bool operator==(const DtEmitterSystemRepository& o) const {
    return DtBaseEmitterSystemRepository::operator==(o) && event_ == o.event_;
  }
  bool operator!=(const DtEmitterSystemRepository& o) const { return !(*this == o); }

private:
  DtEventId event_;
};

class DtElectromagneticEmissionPdu : public DtPdu {
public:
  static const int pduKind = 23;
  static const int fixedLength = 28;
  static const int systemHeaderLength = 20;
  static const int beamHeaderLength = 52;
  static const int targetLength = 8;

  explicit DtElectromagneticEmissionPdu(DtBufferPlaceHolder* holder = nullptr);
  DtElectromagneticEmissionPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                               DtPduFactory* factory = nullptr);
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  DtEntityIdentifier emittingEntityId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(12)); }
  void setEmittingEntityId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(12, v); }
  DtEventId eventId() const;
  void setEventId(const DtEventId& v);
  // 0 heartbeat, 1 changed data.
  int stateUpdateIndicator() const { return byteAt(24); }
  void setStateUpdateIndicator(int v) { setByteAt(24, static_cast<unsigned char>(v)); }
  int claimedSystems() const { return byteAt(25); }
  // Systems that lie wholly within the bytes held.
  int numSystems() const { return static_cast<int>(systems().size()); }

  // System index (from 0) into a repository: emitter, location and beams
  // (the event id and emitting entity are the PDU's). False when there is no
  // such system.
  bool getSystem(int index, DtBaseEmitterSystemRepository& esr) const;
  // The whole PDU from one system's state: ids, event, that system alone.
  void setState(const DtEmitterSystemRepository& esr);

private:
  struct Beam {
    long offset;
    int length;
    int targets;  // target records held
  };
  struct System {
    long offset;
    int length;
    std::vector<Beam> beams;
  };
  // Systems and beams as their length fields lay them out, as far as the
  // bytes go.
  std::vector<System> systems() const;
  void readBeam(const Beam& b, DtEmitterBeam& out) const;
};
