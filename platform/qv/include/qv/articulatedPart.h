// Articulated parts (turrets, guns, launcher arms: parameters that move) and
// attached parts (stores carried at a station) of an entity. Binding
// independent: each binding encodes these lists its own way.
#pragma once
#include <deque>
#include <memory>
#include <qv/entityType.h>
#include <vector>

class DtClock;

// Metric of an articulated part parameter (the low five bits of a DIS
// parameter type; the part's type number holds the high bits).
enum DtArticulatedPartMetric : int {
  DtApPosition = 1, DtApPositionRate = 2, DtApExtension = 3, DtApExtensionRate = 4,
  DtApX = 5, DtApXRate = 6, DtApY = 7, DtApYRate = 8, DtApZ = 9, DtApZRate = 10,
  DtApAzimuth = 11, DtApAzimuthRate = 12, DtApElevation = 13, DtApElevationRate = 14,
  DtApRotation = 15, DtApRotationRate = 16
};

// Well-known part types.
enum DtArticulatedPartType : int { DtApPrimaryTurret1 = 4096, DtApPrimaryGun1 = 4416, DtApPrimaryLauncher1 = 4736 };

class DtArticulatedPartList;

class DtArticulatedPart {
public:
  static const int maxMetric = 31;

  // The part's type number (a multiple of 32, e.g. 4096).
  int type() const { return type_; }

  // Sets a parameter by metric (1 to 31; others are ignored), stamped with
  // the part clock's simulation time. With markChanged the part's change
  // indicator advances when the value differs.
  void setParameter(int metric, float value, bool markChanged = true);
  // Sets a parameter with an explicit time stamp (received values).
  void setParameterAt(int metric, float value, double time);
  bool hasParameter(int metric) const {
    return metric >= 1 && metric <= maxMetric && ((setMetrics_ >> metric) & 1u) != 0;
  }
  // The metrics set, as bits (bit m for metric m): encoders walk them without
  // asking for each of the 31.
  unsigned metricBits() const { return setMetrics_; }
  // The value last set (0 when never set).
  float parameter(int metric) const;
  // The value at a time: a value metric with a rate (the metric after it, for
  // the odd metrics 1 to 15) moves on at that rate from when it was set.
  float parameterValue(int metric, double time) const;
  double parameterTime(int metric) const;
  // Metrics set, in increasing order.
  std::vector<int> metrics() const;

  // The clock of the entity this part belongs to, or null.
  const DtClock* clock() const;

  // Attaches this part to another part of the same list (null: to the entity).
  void attachTo(const DtArticulatedPart* parent);
  DtArticulatedPart* parent() const;
  int parentType() const { return parentType_; }

  int changeIndicator() const { return change_; }
  void setChangeIndicator(int v) { change_ = static_cast<unsigned char>(v); }

private:
  friend class DtArticulatedPartList;
  DtArticulatedPart(DtArticulatedPartList* list, int type) : list_(list), type_(type) {}
  double now() const;

  struct Param {
    bool set = false;
    float value = 0.0f;
    double time = 0.0;
  };
  DtArticulatedPartList* list_;
  int type_;
  int parentType_ = 0;
  unsigned char change_ = 0;
  unsigned setMetrics_ = 0;
  Param params_[maxMetric + 1];
};

class DtArticulatedPartList {
public:
  DtArticulatedPartList() {}
  DtArticulatedPartList(const DtArticulatedPartList& o) { *this = o; }
  DtArticulatedPartList& operator=(const DtArticulatedPartList& o);

  // The part of a type, added when the list has none.
  DtArticulatedPart* partByType(int type);
  // The part of a type, or null.
  DtArticulatedPart* findPart(int type) const;
  int count() const { return static_cast<int>(parts_.size()); }
  // Parts in the order they were added.
  DtArticulatedPart* part(int index) const {
    return index >= 0 && index < count() ? parts_[static_cast<size_t>(index)].get() : nullptr;
  }
  void removePart(int type);
  void clear() { parts_.clear(); }

  void setClock(const DtClock* clock) { clock_ = clock; }
  const DtClock* clock() const { return clock_; }

private:
  std::vector<std::unique_ptr<DtArticulatedPart>> parts_;
  const DtClock* clock_ = nullptr;
};

// Parts stay where they are while others are added, so pointers to them stay
// valid until a removal.
// A store at a station: its entity type (the null type when nothing is
// there) and whether it has been detached.
class DtAttachedPart {
public:
  DtAttachedPart(int station = 0) : station_(station) {}
  int station() const { return station_; }
  const DtEntityType& type() const { return type_; }
  void setType(const DtEntityType& t) { type_ = t; }
  // Number of the articulated part record it hangs from, 0 for the entity.
  int attachedTo() const { return attachedTo_; }
  void setAttachedTo(int v) { attachedTo_ = v; }
  bool detached() const { return detached_; }
  void setDetached(bool v) { detached_ = v; }
  bool operator==(const DtAttachedPart& o) const {
    return station_ == o.station_ && type_ == o.type_ && attachedTo_ == o.attachedTo_ && detached_ == o.detached_;
  }
  bool operator!=(const DtAttachedPart& o) const { return !(*this == o); }

private:
  int station_;
  DtEntityType type_;
  int attachedTo_ = 0;
  bool detached_ = false;
};

class DtAttachedPartList {
public:
  // The part at a station, added when there is none.
  DtAttachedPart* partAtStation(int station);
  DtAttachedPart* findStation(int station);
  const DtAttachedPart* findStation(int station) const;
  int count() const { return static_cast<int>(parts_.size()); }
  DtAttachedPart* part(int index) { return index >= 0 && index < count() ? &parts_[static_cast<size_t>(index)] : nullptr; }
  const DtAttachedPart* part(int index) const {
    return index >= 0 && index < count() ? &parts_[static_cast<size_t>(index)] : nullptr;
  }
  void removeStation(int station);
  void clear() { parts_.clear(); }
  bool operator==(const DtAttachedPartList& o) const { return parts_ == o.parts_; }
  bool operator!=(const DtAttachedPartList& o) const { return !(*this == o); }

private:
  std::deque<DtAttachedPart> parts_;
};
