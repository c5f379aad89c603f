// Aerodromes on a DIS exercise: the publisher of a local aerodrome and the
// reflected list of those others publish (both through Data PDUs).
#pragma once
#include <qv/aerodromeStateRepository.h>
#include <qvdis/dataPdu.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/reflectedStateList.h>

class DtAerodromePublisher : public DtObjectPublisher {
public:
  // The id others know the aerodrome by; a default one lets the connection
  // choose (its site and application numbers, the next aerodrome number).
  explicit DtAerodromePublisher(DtExerciseConn* conn,
                                const DtEntityIdentifier& id = DtEntityIdentifier::defaultId());
  ~DtAerodromePublisher() override;

  DtAerodromeStateRepository* asr() const { return asr_; }
  const DtEntityIdentifier& globalId() const override { return id_; }
  const DtDataPdu& pdu() const { return pdu_; }

protected:
  bool stateChanged(double now) const override;
  void sendUpdate(double now) override;

private:
  DtAerodromeStateRepository* asr_;
  DtAerodromeStateRepository sent_;
  DtEntityIdentifier id_;
  DtDataPdu pdu_;
};

class DtReflectedAerodrome : public DtTypedReflectedObject<DtReflectedAerodrome> {
public:
  explicit DtReflectedAerodrome(DtExerciseConn* conn)
      : DtTypedReflectedObject<DtReflectedAerodrome>(conn, new DtAerodromeStateRepository()) {}
  DtAerodromeStateRepository* asr() const { return static_cast<DtAerodromeStateRepository*>(stateRep()); }
};

class DtReflectedAerodromeList : public DtKeyedReflectedList<DtReflectedAerodrome, DtEntityIdentifier> {
public:
  explicit DtReflectedAerodromeList(DtExerciseConn* conn);
  ~DtReflectedAerodromeList() override;

  void addAerodromeAdditionCallback(Callback cb, void* usr) { addAdditionCallback(cb, usr); }
  void removeAerodromeAdditionCallback(Callback cb, void* usr) { removeAdditionCallback(cb, usr); }
  void addAerodromeRemovalCallback(Callback cb, void* usr) { addRemovalCallback(cb, usr); }
  void removeAerodromeRemovalCallback(Callback cb, void* usr) { removeRemovalCallback(cb, usr); }

protected:
  DtReflectedAerodrome* newObject() override { return new DtReflectedAerodrome(exerciseConn()); }

private:
  static void dataCb(DtPdu* pdu, void* usr);
};
