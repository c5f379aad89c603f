// Publishers: each owns the state repository of one local object and sends
// it on the exercise when it has changed enough, or when the heartbeat (time
// threshold) is due. The DIS binding sends Entity State and Electromagnetic
// Emission PDUs.
#pragma once
#include <qv/entityStateRepository.h>
#include <qvdis/emissionPdu.h>
#include <qvdis/entityStatePdu.h>

class DtExerciseConn;

class DtObjectPublisher {
public:
  virtual ~DtObjectPublisher();

  // Sends when an update is due (see parallelTick).
  virtual void tick();
  // The same, safe to call for several publishers of one connection from
  // several threads at once; true when an update was sent. Due: the first
  // tick, the time threshold passed since the last send (on the connection
  // clock's simulation time), or the state moved past a threshold.
  virtual bool parallelTick();
  // Sends now.
  virtual void forceUpdate();

  // Heartbeat of new publishers, seconds (5 unless set).
  static void setDfltTimeThreshold(double seconds);
  static double dfltTimeThreshold();
  void setTimeThreshold(double seconds) { timeThreshold_ = seconds; }
  double timeThreshold() const { return timeThreshold_; }

  DtExerciseConn* exerciseConn() const { return conn_; }
  DtStateRepository* stateRep() const { return rep_; }
  // The identifier others know the object by (in DIS an entity identifier).
  virtual const DtEntityIdentifier& globalId() const;
  // Simulation time of the last update sent (meaningless before the first).
  double lastUpdateTime() const { return lastSend_; }

protected:
  // Takes ownership of the repository.
  DtObjectPublisher(DtExerciseConn* conn, DtStateRepository* rep);
  // True when the state differs enough from what was last sent.
  virtual bool stateChanged(double now) const = 0;
  // Encodes the state, sends it and remembers what was sent.
  virtual void sendUpdate(double now) = 0;
  double now() const;

private:
  DtObjectPublisher(const DtObjectPublisher&) = delete;
  DtObjectPublisher& operator=(const DtObjectPublisher&) = delete;
  bool send(double now);

  DtExerciseConn* conn_;
  DtStateRepository* rep_;
  double timeThreshold_;
  double lastSend_ = 0.0;
  bool sent_ = false;
};

class DtEntityPublisher : public DtObjectPublisher {
public:
  // A default identifier lets the connection choose one: its site and
  // application numbers and the next free entity number.
  DtEntityPublisher(const DtEntityType& type, DtExerciseConn* conn,
                    const DtEntityIdentifier& id = DtEntityIdentifier::defaultId());
  DtEntityPublisher(const DtEntityType& type, DtExerciseConn* conn, int deadReckoningAlgorithm, int forceId,
                    const DtEntityType& guise = guiseSameAsType(),
                    const DtEntityIdentifier& id = DtEntityIdentifier::defaultId());
  ~DtEntityPublisher() override;

  // The guise that stands for the entity type itself.
  static const DtEntityType& guiseSameAsType();
  // Creator of the repositories of publishers made from now on (null: the
  // plain DtEntityStateRepository).
  static void setStateRepCreator(DtEntityStateRepCreator creator);
  static DtEntityStateRepCreator stateRepCreator();

  DtEntityStateRepository* entityStateRep() const { return esr_; }
  DtEntityStateRepository* esr() const { return esr_; }
  const DtEntityIdentifier& globalId() const override { return esr_->entityId(); }

  // Thresholds of this publisher; new publishers start from DtThresholder's.
  DtThresholder& thresholder() { return thresholder_; }
  static void setDfltRotationThreshold(double radians);
  static void setDfltTranslationThreshold(double metres);

  // The PDU of the last update sent.
  const DtEntityStatePdu& pdu() const { return pdu_; }

protected:
  bool stateChanged(double now) const override;
  void sendUpdate(double now) override;

private:
  void init(const DtEntityType& type, int algorithm, int force, const DtEntityType& guise,
            const DtEntityIdentifier& id);

  DtEntityStateRepository* esr_;
  DtEntityStateRepository sent_;
  DtThresholder thresholder_;
  DtEntityStatePdu pdu_;
};

class DtEmitterSystemPublisher : public DtObjectPublisher {
public:
  DtEmitterSystemPublisher(DtExerciseConn* conn,
                           const DtEntityIdentifier& emittingEntity = DtEntityIdentifier::defaultId());
  ~DtEmitterSystemPublisher() override;

  DtEmitterSystemRepository* emitterSystemRep() const { return esr_; }
  DtEmitterSystemRepository* esr() const { return esr_; }
  const DtEntityIdentifier& globalId() const override { return esr_->emittingEntityId(); }

protected:
  bool stateChanged(double now) const override;
  void sendUpdate(double now) override;

private:
  DtEmitterSystemRepository* esr_;
  DtEmitterSystemRepository sent_;
  DtElectromagneticEmissionPdu pdu_;
};

// Bracket passes in which publishers tick on several threads. The send path
// of a connection is safe from several threads at any time, so these only
// mark the section.
void DtEnterParallelExecutionSection();
void DtLeaveParallelExecutionSection();
