// State of one emitter system of an entity (a radar, a jammer) and its beams.
#pragma once
#include <deque>
#include <qv/entityStateRepository.h>
#include <vector>

// An entity a beam tracks or jams.
struct DtEmitterTarget {
  DtEntityIdentifier entityId;
  int emitterNumber = 0;
  int beamNumber = 0;
  // All three fields count, so the same entity listed with two different beam numbers makes two
  // different targets.
  bool operator==(const DtEmitterTarget& o) const {
    return entityId == o.entityId && emitterNumber == o.emitterNumber && beamNumber == o.beamNumber;
  }
};

class DtEmitterBeam {
public:
  // All arguments have defaults, so a beam can be built empty, and a lone int converts implicitly
  // to a beam with that number.
  DtEmitterBeam(int beamNumber = 0, int parameterIndex = 0, int beamFunction = 0)
      : number_(beamNumber), paramIndex_(parameterIndex), function_(beamFunction) {}

  int beamNumber() const { return number_; }
  int parameterIndex() const { return paramIndex_; }
  int beamFunction() const { return function_; }
  void setBeamNumber(int v) { number_ = v; }
  void setParameterIndex(int v) { paramIndex_ = v; }
  void setBeamFunction(int v) { function_ = v; }

  // Hertz, hertz, dBm.
  float frequency() const { return f_[0]; }
  // Slots of f_ are fixed by these accessors: 0 to 2 frequency, range and power, 3 and 4 the
  // pulse, 5 to 8 azimuth then elevation (center before sweep), 9 the sweep sync. Each getter and
  // setter pair must keep the same index.
  void setFrequency(float v) { f_[0] = v; }
  float frequencyRange() const { return f_[1]; }
  void setFrequencyRange(float v) { f_[1] = v; }
  float effectiveRadiatedPower() const { return f_[2]; }
  void setEffectiveRadiatedPower(float v) { f_[2] = v; }
  // Hertz, microseconds.
  float pulseRepetitionFrequency() const { return f_[3]; }
  void setPulseRepetitionFrequency(float v) { f_[3] = v; }
  float pulseWidth() const { return f_[4]; }
  void setPulseWidth(float v) { f_[4] = v; }
  // Radians.
  float azimuthCenter() const { return f_[5]; }
  void setAzimuthCenter(float v) { f_[5] = v; }
  float azimuthSweep() const { return f_[6]; }
  void setAzimuthSweep(float v) { f_[6] = v; }
  float elevationCenter() const { return f_[7]; }
  void setElevationCenter(float v) { f_[7] = v; }
  float elevationSweep() const { return f_[8]; }
  void setElevationSweep(float v) { f_[8] = v; }
  // Percent of the sweep.
  float sweepSync() const { return f_[9]; }
  void setSweepSync(float v) { f_[9] = v; }

  int highDensityTrackJam() const { return hdtj_; }
  void setHighDensityTrackJam(int v) { hdtj_ = v; }
  // Bit 0 set: the beam is deactivated.
  int beamStatus() const { return status_; }
  void setBeamStatus(int v) { status_ = v; }
  unsigned int jammingTechnique() const { return jamming_; }
  void setJammingTechnique(unsigned int v) { jamming_ = v; }

  // Gives the list itself, so callers add and remove targets directly and nothing here checks or
  // limits them.
  std::vector<DtEmitterTarget>& targets() { return targets_; }
  const std::vector<DtEmitterTarget>& targets() const { return targets_; }

  bool operator==(const DtEmitterBeam& o) const;
  // Defined through ==, so a new field needs adding to the comparison in one place only.
  bool operator!=(const DtEmitterBeam& o) const { return !(*this == o); }

private:
  // These three have no initializers of their own; the constructor gives them their values, while
  // the fields below start at zero or empty.
  int number_, paramIndex_, function_;
  float f_[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int hdtj_ = 0;
  int status_ = 0;
  unsigned int jamming_ = 0;
  // Held by value, so copying a beam copies its targets too.
  std::vector<DtEmitterTarget> targets_;
};

// Everything but the event identifier, whose form each binding chooses.
class DtBaseEmitterSystemRepository : public DtStateRepository {
public:
  DtStateRepository* clone(bool copyState) const override;
  void printData() const override;

  const DtEntityIdentifier& emittingEntityId() const { return entity_; }
  void setEmittingEntityId(const DtEntityIdentifier& v) { entity_ = v; }
  // Location of the emitter in the entity's body axes, metres.
  const DtVector32& location() const { return location_; }
  void setLocation(const DtVector32& v) { location_ = v; }

  int emitterName() const { return name_; }
  void setEmitterName(int v) { name_ = v; }
  int emitterFunction() const { return function_; }
  void setEmitterFunction(int v) { function_ = v; }
  // The system's number on its entity (8 bits).
  int emitterIdNumber() const { return number_; }
  // Keeps the low eight bits, so the stored number is 0 to 255: 257 becomes 1 and -1 becomes 255.
  void setEmitterIdNumber(int v) { number_ = v & 0xff; }

  // Adds a beam; the pointer stays valid until the beam is removed.
  DtEmitterBeam* addBeam(int beamNumber, int parameterIndex, int beamFunction);
  int beamCount() const { return static_cast<int>(beams_.size()); }
  // The index is a position in the list, not the beam number: a lone beam numbered 7 is at index
  // 0. Negative values are ruled out before the cast to size_t, and an index outside the list
  // gives null.
  DtEmitterBeam* beam(int index) { return index >= 0 && index < beamCount() ? &beams_[static_cast<size_t>(index)] : nullptr; }
  const DtEmitterBeam* beam(int index) const {
    return index >= 0 && index < beamCount() ? &beams_[static_cast<size_t>(index)] : nullptr;
  }
  DtEmitterBeam* beamByNumber(int beamNumber);
  void removeBeam(int beamNumber);
  // Ends the life of every beam, so pointers obtained earlier from addBeam() or beam() must not be
  // used afterwards.
  void clearBeams() { beams_.clear(); }

  bool operator==(const DtBaseEmitterSystemRepository& o) const;
  bool operator!=(const DtBaseEmitterSystemRepository& o) const { return !(*this == o); }

private:
  DtEntityIdentifier entity_;
  DtVector32 location_;
  int name_ = 0, function_ = 0, number_ = 0;
  // A deque leaves its elements where they are when one is added at the end, which keeps the
  // pointers handed out by addBeam() and beam() usable. A vector would move its beams when it
  // grows.
  std::deque<DtEmitterBeam> beams_;
};
