// Publishers: each owns the state repository of one object this federate
// registers and sends its attributes when they change or a full update is
// due. Change checkers compare the state with an approximate copy of what the
// other federates know, which the publisher's decoder keeps by decoding
// everything it sends.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <qv/dtString.h>
#include <qv/entityStateRepository.h>
#include <qv/objectId.h>
#include <qvhla/handleValuePairSet.h>
#include <qvhla/regionSet.h>

class DtExerciseConn;
class DtHlaObject;
class DtHlaStateDecoder;
class DtHlaStateEncoder;

class DtObjectPublisher {
public:
  // rep: the published state; approxRemote: what the others are taken to
  // know (same class as rep). ownsRepositories: delete both with the
  // publisher. regions (copied; null: none): the publishing regions.
  DtObjectPublisher(DtExerciseConn* conn, DtStateRepository* rep, DtStateRepository* approxRemote,
                    bool ownsRepositories = true, const DtRegionSet* regions = nullptr);
  virtual ~DtObjectPublisher();

  // Publishes the encoder's attributes of the class and registers the
  // object (under objectName, or a name the RTI chooses when it is empty).
  // Takes ownership of encoder and decoder. False when the class is unknown
  // or the RTI refused; the publisher then sends nothing. A name is
  // reserved first, without waiting: the object is registered once the
  // answer has come (objectRegistered / objectNameRefused), and the
  // publisher sends from then on.
  virtual bool setHlaObject(const DtString& className, DtHlaStateEncoder* encoder, DtHlaStateDecoder* decoder,
                            const DtString& objectName = "", const DtRegionSet* regions = nullptr);

  // Sends when an update is due.
  virtual void tick();
  // The same, safe to call for several publishers of one connection from
  // several threads at once; true when an update was sent. The first tick,
  // and a request for every attribute, send every attribute. Otherwise due:
  // the attributes asked for, those dueAttributes gives, and each one whose
  // heartbeat is due (the time threshold passed since it last went, on the
  // connection clock's simulation time, or that clock set back before
  // then). Attributes half-way to their heartbeat ride along with an update
  // that goes anyway, so that they seldom need one of their own.
  virtual bool parallelTick();
  // Sends every attribute now.
  virtual void forceUpdate();

  // Heartbeat of new publishers' attributes, seconds (5 unless set; 0 or
  // less: none, every attribute going only with the first update).
  static void setDfltTimeThreshold(double seconds);
  static double dfltTimeThreshold();
  void setTimeThreshold(double seconds) { timeThreshold_ = seconds; }
  double timeThreshold() const { return timeThreshold_; }

  DtExerciseConn* exerciseConn() const { return conn_; }
  DtStateRepository* stateRep() const { return rep_; }
  DtStateRepository* approxRemoteRep() const { return approx_; }
  DtHlaStateEncoder* encoder() const { return encoder_; }
  DtHlaStateDecoder* decoder() const { return decoder_; }
  // The registered object; waits for the registration under way, where
  // callbacks can be taken.
  DtHlaObject* hlaObject() const;
  // The object's name, which other federates know it by (while its
  // reservation is under way, the name asked for).
  const DtString& globalId() const;
  bool registrationPending() const { return pending_; }
  DtObjectId objectId() const { return DtObjectId(globalId()); }
  // The regions the object is published with, each made known to the RTI
  // first (the RTI's exceptions pass through).
  const DtRegionSet& publishingRegions() const;
  // Simulation time of the last update sent (meaningless before the first).
  double lastUpdateTime() const { return lastSend_; }

  // Run by the connection: another federate asks for attributes (null:
  // all); they go with the next tick.
  void requestUpdate(const DtAttributeHandleSet* attrs);
  void connectionGone();
  // Run by the connection when a registration asked for settles: the
  // object, or null when it could not be registered.
  virtual void objectRegistered(DtHlaObject* obj);
  // The RTI refused the name (a warning has been printed); nothing is
  // registered.
  virtual void objectNameRefused(const DtString& name);

protected:
  double now() const;
  // The attributes due in a tick that is not a full update. changed: those
  // whose value may differ from what the others hold (by default those
  // whose checkers say so); one whose encoding equals the one last sent is
  // left out, as the others hold that value already. drifted: those due
  // whatever their bytes, such as state the others extrapolate.
  virtual void dueAttributes(double now, DtAttributeHandleSet& changed, DtAttributeHandleSet& drifted);
  // Brings approxRemoteRep() up to what the others know once pairs went out
  // at now (by default: decodes them into it).
  virtual void noteSent(double now, const DtAttrHandleValuePairSet& pairs);

private:
  DtObjectPublisher(const DtObjectPublisher&) = delete;
  DtObjectPublisher& operator=(const DtObjectPublisher&) = delete;
  bool send(bool force);

  DtExerciseConn* conn_;
  DtStateRepository* rep_;
  DtStateRepository* approx_;
  bool owns_;
  DtRegionSet regions_;
  DtHlaStateEncoder* encoder_ = nullptr;
  DtHlaStateDecoder* decoder_ = nullptr;
  DtHlaObject* obj_ = nullptr;
  bool pending_ = false;  // a name reservation is under way
  DtString pendingName_;
  double timeThreshold_;
  double lastSend_ = 0.0;
  bool sent_ = false;
  struct Sent {
    std::string bytes;  // the encoding the others hold
    double time;
  };
  std::map<DtAttributeHandle, Sent> lastSent_;
  std::mutex requestMutex_;  // requests come from the draining thread
  bool fullRequested_ = false;
  DtAttributeHandleSet requested_;
};

// Bracket passes in which publishers tick on several threads. Every RTI call
// of a connection is serialized; entering settles the registrations under
// way (their answers cannot be taken inside the section).
void DtEnterParallelExecutionSection();
void DtLeaveParallelExecutionSection();
bool DtInParallelExecutionSection();
