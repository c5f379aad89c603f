// Environment objects on a DIS exercise (troposphere layers, subsurface
// layers, water surfaces, land surfaces, wind corridors, turbulence layers):
// their publishers and reflected lists, through Environmental Process PDUs.
#pragma once
#include <memory>
#include <qv/environmentStateRepository.h>
#include <qvdis/environmentalProcessPdu.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/reflectedStateList.h>

// Common part of the publishers below, independent of the kind of object. The constructor is
// protected, so a publisher is made through a derived class that supplies the repository for its
// kind.
class DtEnvironmentObjectPublisher : public DtObjectPublisher {
public:
  ~DtEnvironmentObjectPublisher() override;
  // The id is read from the repository rather than kept beside it, so changing the repository's
  // object id also changes what this returns.
  const DtEntityIdentifier& globalId() const override { return rep_->objectId(); }
  const DtEnvironmentalProcessPdu& pdu() const { return pdu_; }

protected:
  // Takes ownership of the repository. A default id lets the connection
  // choose one (its site and application numbers, the next object number).
  DtEnvironmentObjectPublisher(DtExerciseConn* conn, DtEnvironmentStateRepository* rep,
                               const DtEntityIdentifier& id);
  bool stateChanged(double now) const override;
  void sendUpdate(double now) override;

private:
  DtEnvironmentStateRepository* rep_;
  std::unique_ptr<DtEnvironmentStateRepository> sent_;
  // The PDU carries the sequence number in 16 bits, so a count of 65536 would travel as 0.
  int sequence_ = 0;
  DtEnvironmentalProcessPdu pdu_;
};

// Adds only the concrete repository type: the constructor makes a Rep and the accessor gives it
// back as one. Sending stays in the base class.
template <class Rep>
class DtEnvironmentPublisherT : public DtEnvironmentObjectPublisher {
public:
  explicit DtEnvironmentPublisherT(DtExerciseConn* conn, const DtEntityIdentifier& id = DtEntityIdentifier::defaultId())
      : DtEnvironmentObjectPublisher(conn, new Rep(), id) {}
  // The cast holds because the constructor hands the base a new Rep. The call must name
  // DtObjectPublisher, since this method hides the inherited one and would otherwise call itself.
  Rep* stateRep() const { return static_cast<Rep*>(DtObjectPublisher::stateRep()); }
};

typedef DtEnvironmentPublisherT<DtTroposphereLayerStateRepository> DtTroposphereLayerPublisher;
typedef DtEnvironmentPublisherT<DtSubsurfaceLayerStateRepository> DtSubsurfaceLayerPublisher;
typedef DtEnvironmentPublisherT<DtWaterSurfaceStateRepository> DtWaterSurfacePublisher;
typedef DtEnvironmentPublisherT<DtLandSurfaceStateRepository> DtLandSurfacePublisher;
typedef DtEnvironmentPublisherT<DtWindCorridorStateRepository> DtWindCorridorPublisher;
typedef DtEnvironmentPublisherT<DtTurbulenceLayerStateRepository> DtTurbulenceLayerPublisher;

// Passes itself as the argument of its own base, which lets that base name the final object type.
// The repository made here fixes the kind for the object's life.
template <class Rep>
class DtReflectedEnvironmentObject : public DtTypedReflectedObject<DtReflectedEnvironmentObject<Rep>> {
public:
  explicit DtReflectedEnvironmentObject(DtExerciseConn* conn)
      : DtTypedReflectedObject<DtReflectedEnvironmentObject<Rep>>(conn, new Rep()) {}
  Rep* stateRep() const { return static_cast<Rep*>(DtReflectedObject::stateRep()); }
  const DtEntityIdentifier& objectId() const { return stateRep()->objectId(); }
};

typedef DtReflectedEnvironmentObject<DtTroposphereLayerStateRepository> DtReflectedTroposphereLayer;
typedef DtReflectedEnvironmentObject<DtSubsurfaceLayerStateRepository> DtReflectedSubsurfaceLayer;
typedef DtReflectedEnvironmentObject<DtWaterSurfaceStateRepository> DtReflectedWaterSurface;
typedef DtReflectedEnvironmentObject<DtLandSurfaceStateRepository> DtReflectedLandSurface;
typedef DtReflectedEnvironmentObject<DtWindCorridorStateRepository> DtReflectedWindCorridor;
typedef DtReflectedEnvironmentObject<DtTurbulenceLayerStateRepository> DtReflectedTurbulenceLayer;

// The objects of one kind, found by their Environmental Process ids.
template <class Rep>
class DtReflectedEnvironmentList
    : public DtKeyedReflectedList<DtReflectedEnvironmentObject<Rep>, DtEntityIdentifier> {
public:
  typedef DtReflectedEnvironmentObject<Rep> Object;
  // Base depends on Rep, so inherited members are reached through this-> below; a bare name would
  // not be looked up in it.
  typedef DtKeyedReflectedList<Object, DtEntityIdentifier> Base;

  // A null connection is accepted and simply registers nothing. Otherwise the list's own address
  // becomes the callback's user data, so the list must stay at that address while registered.
  explicit DtReflectedEnvironmentList(DtExerciseConn* conn) : Base(conn, 0) {
    if (conn) conn->addPduCallback(DtEnvironmentalProcessPdu::pduKind, &processCb, this);
  }
  // Removes the callback with the same kind, function and user data it was added with, so that no
  // later PDU is delivered to a destroyed list.
  ~DtReflectedEnvironmentList() override {
    if (this->exerciseConn())
      this->exerciseConn()->removePduCallback(DtEnvironmentalProcessPdu::pduKind, &processCb, this);
  }

protected:
  Object* newObject() override { return new Object(this->exerciseConn()); }

private:
  // Static because the connection takes a plain function; usr brings back the list that
  // registered.
  static void processCb(DtPdu* pdu, void* usr) {
    DtReflectedEnvironmentList* list = static_cast<DtReflectedEnvironmentList*>(usr);
    const DtEnvironmentalProcessPdu* ep = dynamic_cast<const DtEnvironmentalProcessPdu*>(pdu);
    // Stays null when the cast above succeeds. Otherwise it owns the PDU made below and frees it
    // on each way out.
    std::unique_ptr<DtEnvironmentalProcessPdu> copy;
    if (!ep) {
      // Made by another creator: read the bytes as an Environmental Process PDU.
      if (pdu->length() < DtEnvironmentalProcessPdu::fixedLength) return;
      DtBufferPlaceHolder holder(pdu->packet(), pdu->length());
      copy.reset(new DtEnvironmentalProcessPdu(reinterpret_cast<const DtNetPduHeader*>(pdu->packet()), &holder));
      ep = copy.get();
    }
    // Lists of all six kinds listen to the same PDU kind, so the state is first decoded into a
    // throwaway Rep. A wind corridor PDU thus stops here in a water surface list, before any
    // object is touched.
    Rep probe;
    if (!ep->getState(probe)) return;  // no object of this kind in it
    // Objects are keyed by the PDU's process id. The lambda holds ep as a bare pointer that may
    // refer to the local copy, so it must run during this call and not be stored. Its getState
    // result can be ignored because the probe has just succeeded on the same PDU.
    list->reflect(ep->processId(), [ep](Object* o) { ep->getState(*o->stateRep()); });
  }
};

// Makes a named list class whose callback methods carry the object's name: WindCorridor gives
// DtReflectedWindCorridorList with addWindCorridorAdditionCallback, which forwards to
// addAdditionCallback. A removal must repeat the cb and usr pair that was added.
#define DT_ENVIRONMENT_LIST(Name, Rep)                                                               \
  class DtReflected##Name##List : public DtReflectedEnvironmentList<Rep> {                          \
  public:                                                                                           \
    explicit DtReflected##Name##List(DtExerciseConn* conn) : DtReflectedEnvironmentList<Rep>(conn) {} \
    void add##Name##AdditionCallback(Callback cb, void* usr) { this->addAdditionCallback(cb, usr); }   \
    void remove##Name##AdditionCallback(Callback cb, void* usr) { this->removeAdditionCallback(cb, usr); } \
    void add##Name##RemovalCallback(Callback cb, void* usr) { this->addRemovalCallback(cb, usr); }     \
    void remove##Name##RemovalCallback(Callback cb, void* usr) { this->removeRemovalCallback(cb, usr); } \
  };

// The expansion already ends in a semicolon, so these uses carry none.
DT_ENVIRONMENT_LIST(TroposphereLayer, DtTroposphereLayerStateRepository)
DT_ENVIRONMENT_LIST(SubsurfaceLayer, DtSubsurfaceLayerStateRepository)
DT_ENVIRONMENT_LIST(WaterSurface, DtWaterSurfaceStateRepository)
DT_ENVIRONMENT_LIST(LandSurface, DtLandSurfaceStateRepository)
DT_ENVIRONMENT_LIST(WindCorridor, DtWindCorridorStateRepository)
DT_ENVIRONMENT_LIST(TurbulenceLayer, DtTurbulenceLayerStateRepository)

#undef DT_ENVIRONMENT_LIST
