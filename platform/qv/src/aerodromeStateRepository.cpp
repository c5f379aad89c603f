/*
 * Keeps the state of an aerodrome and of the runways it owns through raw pointers, with copying,
 * comparison and printing for both. Runways come from one creator function shared by all
 * aerodromes, with the plain runway class as the fallback. Growing, shrinking, assignment and
 * destruction go through setNumRunways, so allocation and deletion stay in one place.
 */
#include <qv/aerodromeStateRepository.h>
#include <qv/dump.h>

namespace {
DtRunwayStateRepCreator runwayCreator = nullptr;

// A missing creator and a creator that returns null both lead to a plain runway, so callers need
// no null check.
DtRunwayStateRepository* newRunway() {
  DtRunwayStateRepository* r = runwayCreator ? runwayCreator() : nullptr;
  return r ? r : new DtRunwayStateRepository();
}
}  // namespace

// Without copyState the result is a default runway, not a copy. Either way it is a new object the
// caller has to delete.
DtStateRepository* DtRunwayStateRepository::clone(bool copyState) const {
  return copyState ? new DtRunwayStateRepository(*this) : new DtRunwayStateRepository();
}

void DtRunwayStateRepository::printData() const {
  DtDumpString("Runway", designator_.c_str());
  DtDumpString("Location", DtVectorText(location_.x(), location_.y(), location_.z()));
  DtDumpFloat("Heading", heading_);
  DtDumpFloat("Length", length_);
  DtDumpFloat("Width", width_);
  DtDumpInteger("Surface Type", surface_);
  DtDumpBoolean("Lights On", lights_);
}

bool DtRunwayStateRepository::operator==(const DtRunwayStateRepository& o) const {
  return designator_ == o.designator_ && location_ == o.location_ && heading_ == o.heading_ &&
         length_ == o.length_ && width_ == o.width_ && surface_ == o.surface_ && lights_ == o.lights_;
}

// The runway list starts empty here, so the assignment creates runways of its own. Copying the
// pointers instead would make both aerodromes delete the same objects.
DtAerodromeStateRepository::DtAerodromeStateRepository(const DtAerodromeStateRepository& o)
    : DtStateRepository(o) {
  *this = o;
}

DtAerodromeStateRepository& DtAerodromeStateRepository::operator=(const DtAerodromeStateRepository& o) {
  if (this == &o) return *this;
  uuid_ = o.uuid_;
  name_ = o.name_;
  location_ = o.location_;
  // Runways keep their own class: copy state into runways of ours.
  setNumRunways(o.numRunways());
  // Runways already present are overwritten in place: assigning two runways to an aerodrome with
  // three deletes the last and keeps the first two objects, so pointers to those stay valid.
  for (int i = 0; i < numRunways(); ++i) {
    DtRunwayStateRepository* r = runways_[static_cast<size_t>(i)];
    const DtRunwayStateRepository* src = o.runways_[static_cast<size_t>(i)];
    r->setDesignator(src->designator());
    r->setLocation(src->location());
    r->setHeading(src->heading());
    r->setLength(src->length());
    r->setWidth(src->width());
    r->setSurfaceType(src->surfaceType());
    r->setLightsOn(src->lightsOn());
  }
  return *this;
}

DtAerodromeStateRepository::~DtAerodromeStateRepository() { setNumRunways(0); }

DtStateRepository* DtAerodromeStateRepository::clone(bool copyState) const {
  return copyState ? new DtAerodromeStateRepository(*this) : new DtAerodromeStateRepository();
}

void DtAerodromeStateRepository::printData() const {
  DtDumpString("Unique ID", uuid_.string());
  DtDumpString("Name", name_.c_str());
  DtDumpString("Location", DtVectorText(location_.x(), location_.y(), location_.z()));
}

// The aerodrome keeps ownership of the returned runway; the pointer is good until the count
// shrinks below its position or the aerodrome is destroyed.
DtRunwayStateRepository* DtAerodromeStateRepository::addRunway() {
  runways_.push_back(newRunway());
  return runways_.back();
}

// Negative counts are treated as zero. Runways are removed from the end, so going from 3 to 1
// deletes the last two and leaves the first untouched.
void DtAerodromeStateRepository::setNumRunways(int n) {
  if (n < 0) n = 0;
  while (numRunways() > n) {
    delete runways_.back();
    runways_.pop_back();
  }
  while (numRunways() < n) addRunway();
}

// Affects only runways made afterwards; existing ones keep their class. Null brings back the plain
// runway.
void DtAerodromeStateRepository::setRunwayStateRepCreator(DtRunwayStateRepCreator c) { runwayCreator = c; }
DtRunwayStateRepCreator DtAerodromeStateRepository::runwayStateRepCreator() { return runwayCreator; }

// Runways are compared by position, so the same runways in another order are unequal. The counts
// must be compared first: the loop below indexes both lists with one counter.
bool DtAerodromeStateRepository::operator==(const DtAerodromeStateRepository& o) const {
  if (uuid_ != o.uuid_ || name_ != o.name_ || location_ != o.location_ || numRunways() != o.numRunways())
    return false;
  for (int i = 0; i < numRunways(); ++i)
    if (*runways_[static_cast<size_t>(i)] != *o.runways_[static_cast<size_t>(i)]) return false;
  return true;
}
