// IFF systems on a DIS exercise: the publisher of a local system and the
// reflected list of the systems others publish (both through IFF PDUs that
// carry no interrogation or reply).
#pragma once
#include <qv/iffStateRepository.h>
#include <qvdis/iffPdu.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/reflectedStateList.h>

class DtIffPublisher : public DtObjectPublisher {
public:
  // The system's type and name, the entity it belongs to, where its antenna
  // sits on that entity, the modes it has (each gets a fresh record) and an
  // optional name.
  DtIffPublisher(DtIffAtcNavaidsSysType type, DtExerciseConn* conn, DtIffAtcNavaidsSysName name,
                 const DtEntityIdentifier& entityId, const DtVector32& location, const DtModeTypeList& modes,
                 const char* systemName = nullptr);
  ~DtIffPublisher() override;

  DtIffStateRepository* iffStateRep() const { return isr_; }
  DtIffStateRepository* isr() const { return isr_; }
  const DtEntityIdentifier& globalId() const override { return isr_->entityId(); }
  // The PDU of the last update sent.
  const DtIffAtcNavaidsPdu& pdu() const { return pdu_; }

protected:
  bool stateChanged(double now) const override;
  void sendUpdate(double now) override;

private:
  DtIffStateRepository* isr_;
  DtIffStateRepository sent_;
  DtEventId event_;
  DtIffAtcNavaidsPdu pdu_;
};

class DtReflectedIff : public DtTypedReflectedObject<DtReflectedIff> {
public:
  explicit DtReflectedIff(DtExerciseConn* conn)
      : DtTypedReflectedObject<DtReflectedIff>(conn, new DtIffStateRepository()) {}

  DtIffStateRepository* iffStateRep() const { return static_cast<DtIffStateRepository*>(stateRep()); }
  DtIffStateRepository* isr() const { return iffStateRep(); }
  // The entity the system belongs to: the system's identifier.
  const DtEntityIdentifier& entityId() const { return isr()->entityId(); }
};

class DtReflectedIffList : public DtKeyedReflectedList<DtReflectedIff, DtEntityIdentifier> {
public:
  // hashSize: expected number of systems.
  explicit DtReflectedIffList(DtExerciseConn* conn, int hashSize = 503);
  ~DtReflectedIffList() override;

  void addIffAdditionCallback(Callback cb, void* usr) { addAdditionCallback(cb, usr); }
  void removeIffAdditionCallback(Callback cb, void* usr) { removeAdditionCallback(cb, usr); }
  void addIffRemovalCallback(Callback cb, void* usr) { addRemovalCallback(cb, usr); }
  void removeIffRemovalCallback(Callback cb, void* usr) { removeRemovalCallback(cb, usr); }

protected:
  DtReflectedIff* newObject() override { return new DtReflectedIff(exerciseConn()); }

private:
  static void stateCb(DtIffAtcNavaidsPdu* pdu, void* usr);
};
