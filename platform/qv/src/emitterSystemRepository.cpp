/*
 * Stores an emitter system and its list of beams, with lookup, removal, comparison and printing.
 * Beam numbers are not checked for duplicates on adding, and this shapes the other calls:
 * beamByNumber returns the first match, while removeBeam drops every match.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <qv/dump.h>
#include <qv/emitterSystemRepository.h>

bool DtEmitterBeam::operator==(const DtEmitterBeam& o) const {
  return number_ == o.number_ && paramIndex_ == o.paramIndex_ && function_ == o.function_ &&
         std::memcmp(f_, o.f_, sizeof f_) == 0 && hdtj_ == o.hdtj_ && status_ == o.status_ &&
         jamming_ == o.jamming_ && targets_ == o.targets_;
}

// The caller owns the result. Without copyState it is a default-constructed repository that takes
// nothing from this one.
DtStateRepository* DtBaseEmitterSystemRepository::clone(bool copyState) const {
  return copyState ? new DtBaseEmitterSystemRepository(*this) : new DtBaseEmitterSystemRepository();
}

DtEmitterBeam* DtBaseEmitterSystemRepository::addBeam(int beamNumber, int parameterIndex, int beamFunction) {
  beams_.emplace_back(beamNumber, parameterIndex, beamFunction);
  return &beams_.back();
}

DtEmitterBeam* DtBaseEmitterSystemRepository::beamByNumber(int n) {
  for (auto& b : beams_)
    if (b.beamNumber() == n) return &b;
  return nullptr;
}

void DtBaseEmitterSystemRepository::removeBeam(int n) {
  // Later beams move down over removed ones, so a pointer got from addBeam or beamByNumber may
  // then refer to another beam.
  beams_.erase(std::remove_if(beams_.begin(), beams_.end(), [n](const DtEmitterBeam& b) { return b.beamNumber() == n; }),
               beams_.end());
}

bool DtBaseEmitterSystemRepository::operator==(const DtBaseEmitterSystemRepository& o) const {
  // Beams compare in list order, so the same beams added in a different order make two
  // repositories unequal.
  return entity_ == o.entity_ && location_ == o.location_ && name_ == o.name_ &&
         function_ == o.function_ && number_ == o.number_ && beams_ == o.beams_;
}

void DtBaseEmitterSystemRepository::printData() const {
  DtDumpString("Emitting Entity", entity_.string());
  DtDumpInteger("Emitter Name", name_);
  DtDumpInteger("Emitter Function", function_);
  DtDumpInteger("Emitter ID Number", number_);
  DtDumpString("Location", DtVectorText(location_.x(), location_.y(), location_.z()));
  DtDumpInteger("Beams", beamCount());
}
