/*
 * Keeps two lists of parts, one looked up by type and one by station, and stores timed parameter
 * values on the articulated ones. A part reaches its clock and its parent through the list that
 * holds it, so that back pointer must be right before either is asked for. Lookups are linear
 * scans that give null when nothing matches, while partByType and partAtStation create the missing
 * entry instead.
 */
#include <algorithm>
#include <qv/articulatedPart.h>
#include <qv/clock.h>

namespace {
bool validMetric(int m) { return m >= 1 && m <= DtArticulatedPart::maxMetric; }
}  // namespace

// Time stamps fall back to 0 when the part has no list or the list has no clock.
double DtArticulatedPart::now() const {
  const DtClock* c = clock();
  return c ? c->simTime() : 0.0;
}

const DtClock* DtArticulatedPart::clock() const { return list_ ? list_->clock() : nullptr; }

void DtArticulatedPart::setParameter(int metric, float value, bool markChanged) {
  if (!validMetric(metric)) return;
  Param& p = params_[metric];
  // Must run before the writes below, since it compares the new value with the stored one. A first
  // setting counts as a change even if the value is equal.
  if (markChanged && (!p.set || p.value != value)) ++change_;
  p.set = true;
  // Bit n stands for metric n, so metric 3 sets the value 8. The mask has to be kept in step with
  // the set flags.
  setMetrics_ |= 1u << metric;
  p.value = value;
  p.time = now();
}

// Takes the caller's time instead of the clock's and leaves the change counter alone.
void DtArticulatedPart::setParameterAt(int metric, float value, double time) {
  if (!validMetric(metric)) return;
  Param& p = params_[metric];
  p.set = true;
  setMetrics_ |= 1u << metric;
  p.value = value;
  p.time = time;
}


float DtArticulatedPart::parameter(int metric) const { return validMetric(metric) ? params_[metric].value : 0.0f; }

double DtArticulatedPart::parameterTime(int metric) const { return validMetric(metric) ? params_[metric].time : 0.0; }

// Extrapolates from the time the value was stored. With metric 1 at 10 and metric 2 at 2, stored
// at time 5, asking for time 8 gives 10 + 2 * 3 = 16.
float DtArticulatedPart::parameterValue(int metric, double time) const {
  if (!validMetric(metric)) return 0.0f;
  const Param& p = params_[metric];
  double v = p.value;
  // Odd metrics up to 15 are values whose rate is the next metric.
  if ((metric & 1) && metric <= DtApRotation && params_[metric + 1].set)
    v += static_cast<double>(params_[metric + 1].value) * (time - p.time);
  return static_cast<float>(v);
}

std::vector<int> DtArticulatedPart::metrics() const {
  std::vector<int> m;
  for (int i = 1; i <= maxMetric; ++i)
    if (params_[i].set) m.push_back(i);
  return m;
}

void DtArticulatedPart::attachTo(const DtArticulatedPart* parent) {
  // The parent is kept as a type number, not a pointer, and 0 means none. It is looked up afresh
  // in parent(), so it still works after the list is copied and gives null once the parent is
  // removed.
  parentType_ = (parent && parent != this) ? parent->type() : 0;
}

DtArticulatedPart* DtArticulatedPart::parent() const {
  return (list_ && parentType_) ? list_->findPart(parentType_) : nullptr;
}

DtArticulatedPartList& DtArticulatedPartList::operator=(const DtArticulatedPartList& o) {
  if (this == &o) return *this;
  parts_.clear();
  for (const auto& p : o.parts_) {
    std::unique_ptr<DtArticulatedPart> c(new DtArticulatedPart(*p));
    // The copy must point at the list that now holds it, or its clock and parent would come from
    // another list.
    c->list_ = this;
    parts_.push_back(std::move(c));
  }
  clock_ = o.clock_;
  return *this;
}

DtArticulatedPart* DtArticulatedPartList::partByType(int type) {
  if (DtArticulatedPart* p = findPart(type)) return p;
  // Parts are held by pointer, so addresses handed out earlier stay valid as the list grows.
  parts_.emplace_back(new DtArticulatedPart(this, type));
  return parts_.back().get();
}

DtArticulatedPart* DtArticulatedPartList::findPart(int type) const {
  for (const auto& p : parts_)
    if (p->type() == type) return p.get();
  return nullptr;
}

void DtArticulatedPartList::removePart(int type) {
  parts_.erase(std::remove_if(parts_.begin(), parts_.end(),
                              [type](const std::unique_ptr<DtArticulatedPart>& p) { return p->type() == type; }),
               parts_.end());
}

DtAttachedPart* DtAttachedPartList::partAtStation(int station) {
  if (DtAttachedPart* p = findStation(station)) return p;
  parts_.emplace_back(station);
  return &parts_.back();
}

DtAttachedPart* DtAttachedPartList::findStation(int station) {
  for (auto& p : parts_)
    if (p.station() == station) return &p;
  return nullptr;
}

const DtAttachedPart* DtAttachedPartList::findStation(int station) const {
  for (const auto& p : parts_)
    if (p.station() == station) return &p;
  return nullptr;
}

void DtAttachedPartList::removeStation(int station) {
  // Later parts are moved down over the removed one, so pointers from findStation must be fetched
  // again.
  parts_.erase(std::remove_if(parts_.begin(), parts_.end(),
                              [station](const DtAttachedPart& p) { return p.station() == station; }),
               parts_.end());
}
