// The state of an aerodrome and of its runways.
#pragma once
#include <qv/dtString.h>
#include <qv/entityStateRepository.h>
#include <qv/qvdUuid.h>
#include <vector>

class DtRunwayStateRepository : public DtStateRepository {
public:
  DtRunwayStateRepository() {}
  ~DtRunwayStateRepository() override {}

  DtStateRepository* clone(bool copyState) const override;
  void printData() const override;

  // The runway's name as painted on it ("09L"); up to 8 characters travel.
  const DtString& designator() const { return designator_; }
  void setDesignator(const DtString& v) { designator_ = v; }
  // Geocentric location of the runway's centre, metres.
  const DtVector64& location() const { return location_; }
  void setLocation(const DtVector64& v) { location_ = v; }
  // True heading of the runway, radians; length and width, metres.
  float heading() const { return heading_; }
  void setHeading(float v) { heading_ = v; }
  float length() const { return length_; }
  void setLength(float v) { length_ = v; }
  float width() const { return width_; }
  void setWidth(float v) { width_ = v; }
  // 0 unknown, 1 asphalt, 2 concrete, 3 grass, 4 gravel, 5 dirt, 6 water.
  int surfaceType() const { return surface_; }
  void setSurfaceType(int v) { surface_ = v; }
  bool lightsOn() const { return lights_; }
  void setLightsOn(bool v) { lights_ = v; }

  bool operator==(const DtRunwayStateRepository& o) const;
  bool operator!=(const DtRunwayStateRepository& o) const { return !(*this == o); }

private:
  DtString designator_;
  DtVector64 location_;
  float heading_ = 0, length_ = 0, width_ = 0;
  int surface_ = 0;
  bool lights_ = false;
};

// Makes the runway repositories of every aerodrome repository.
typedef DtRunwayStateRepository* (*DtRunwayStateRepCreator)();

class DtAerodromeStateRepository : public DtStateRepository {
public:
  DtAerodromeStateRepository() {}
  DtAerodromeStateRepository(const DtAerodromeStateRepository& o);
  DtAerodromeStateRepository& operator=(const DtAerodromeStateRepository& o);
  ~DtAerodromeStateRepository() override;

  DtStateRepository* clone(bool copyState) const override;
  // The aerodrome's fields; the runways print themselves.
  void printData() const override;

  const DtQvdUuid& uniqueId() const { return uuid_; }
  void setUniqueId(const DtQvdUuid& v) { uuid_ = v; }
  const DtString& name() const { return name_; }
  void setName(const DtString& v) { name_ = v; }
  // Geocentric location of the aerodrome reference point, metres.
  const DtVector64& location() const { return location_; }
  void setLocation(const DtVector64& v) { location_ = v; }

  // The runways, owned by this repository, in their order.
  const std::vector<DtRunwayStateRepository*>& runwayList() const { return runways_; }
  int numRunways() const { return static_cast<int>(runways_.size()); }
  DtRunwayStateRepository* runway(int index) const {
    return index >= 0 && index < numRunways() ? runways_[static_cast<size_t>(index)] : nullptr;
  }
  // A new runway at the end of the list, made by the creator.
  DtRunwayStateRepository* addRunway();
  // Keeps the first n runways, or adds runways made by the creator up to n.
  void setNumRunways(int n);
  void clearRunways() { setNumRunways(0); }

  // The creator every aerodrome repository makes its runways with (null:
  // plain DtRunwayStateRepository objects).
  static void setRunwayStateRepCreator(DtRunwayStateRepCreator creator);
  static DtRunwayStateRepCreator runwayStateRepCreator();

  bool operator==(const DtAerodromeStateRepository& o) const;
  bool operator!=(const DtAerodromeStateRepository& o) const { return !(*this == o); }

private:
  DtQvdUuid uuid_;
  DtString name_;
  DtVector64 location_;
  std::vector<DtRunwayStateRepository*> runways_;
};
