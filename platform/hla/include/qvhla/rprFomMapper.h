// The RPR FOM 2.0 mapping: coders for the BaseEntity subtree (aircraft,
// ground vehicles, munitions and the rest under PhysicalEntity) and for
// EmbeddedSystem.EmitterSystem, to and from the entity and emitter system
// repositories.
#pragma once
#include <qv/emitterSystemRepository.h>
#include <qvhla/eventId.h>
#include <qvhla/fomMapper.h>

// The emitter system state of the HLA binding (event id in HLA form).
class DtEmitterSystemRepository : public DtBaseEmitterSystemRepository {
public:
  DtStateRepository* clone(bool copyState) const override;
  const DtEventId& eventId() const { return event_; }
  void setEventId(const DtEventId& v) { event_ = v; }

private:
  DtEventId event_;
};

class DtRprFomMapper : public DtFomMapper {
public:
  DtRprFomMapper(double rprFomVersion = 2.0, int rprFomRevision = 1);
  const char* mapperName() const override { return "DtRprFomMapper"; }
  double rprFomVersion() const { return version_; }
  int rprFomRevision() const { return revision_; }

private:
  double version_;
  int revision_;
};

// Registers the coders of the IFF and Aerodrome classes and of the
// Interrogation and Reply interactions (the RPR mapper does).
void DtAddRprIffAndAerodromeMapping(DtFomMapper& mapper);

// SetData, RadioSignal, RadioTransmitter and EnvironmentProcess (the RPR mapper registers them).
void DtAddRprExchangeMapping(DtFomMapper& mapper);
