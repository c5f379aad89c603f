// Regions of data distribution management. A region names a routing space
// (HLA 1.3; the IEEE 1516 flavours have no spaces and ignore the name) and
// its dimensions, and keeps per extent and dimension a closed range of
// bound values from 0 to 4294967295. Bounds change locally, in any order;
// notifyRtiOfUpdate() gives them to the RTI. Bounds of a dimension that
// init() never named are kept but never reach the RTI.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <qv/dtString.h>
#include <qv/geodesy.h>
#include <qvhla/regionSet.h>
#include <qvhla/rtiTypes.h>
#include <set>
#include <vector>

class DtExerciseConn;
class DtObjClassDesc;

#if defined(DtHLA13)
typedef RTI::Region* DtRtiRegion;
typedef const RTI::Region* DtConstRtiRegion;
#else
typedef DtRegionHandle DtRtiRegion;
typedef DtRegionHandle DtConstRtiRegion;
#endif

class DtDDMRegion {
public:
  static constexpr std::uint64_t maxBound = 0xffffffffull;

  explicit DtDDMRegion(DtExerciseConn* conn);
  virtual ~DtDDMRegion();

  // Looks up the named dimensions and creates the RTI's region (done by
  // notifyRtiOfUpdate when not yet).
  virtual void initializeDimensions();
  virtual void setUpperBound(const DtString& dimension, std::uint64_t value, int extent = 0);
  virtual void setLowerBound(const DtString& dimension, std::uint64_t value, int extent = 0);
  virtual void setDimensionBounds(const DtString& dimension, std::uint64_t lower, std::uint64_t upper,
                                  int extent = 0);
  virtual void notifyRtiOfUpdate();
  // The RTI's region (null / invalid before the first notify).
  virtual DtConstRtiRegion region() const;
  virtual DtRtiRegion region();
  // The attributes the region applies to (none given: every attribute
  // published or subscribed with it).
  virtual void addAttributeHandle(unsigned handle);
  virtual void addAttributeHandle(const DtString& className, const DtString& attrName);
  virtual const DtAttributeHandleSet& attributeHandles() const;
  virtual int attributeHandleCount() const;
  virtual bool hasAttributeHandles() const;

  // Names the routing space, its dimensions and the number of extents.
  void init(const DtString& routingSpace, const std::vector<DtString>& dimensions, int numExtents);

  DtExerciseConn* exerciseConn() const { return conn_; }
  const DtString& routingSpace() const { return space_; }
  const std::vector<DtString>& dimensions() const { return dims_; }
  int numExtents() const { return extents_; }
  // The stored bounds (0 and maxBound when never set).
  std::uint64_t lowerBound(const DtString& dimension, int extent = 0) const;
  std::uint64_t upperBound(const DtString& dimension, int extent = 0) const;
  // True once the RTI has the region with its bounds (a failed
  // notifyRtiOfUpdate leaves it unknown, so the next use tries again).
  bool isKnownToRti() const { return committed_; }

private:
  DtDDMRegion(const DtDDMRegion&) = delete;
  DtDDMRegion& operator=(const DtDDMRegion&) = delete;
  bool create();
  // A joined connection with an ambassador and dimensions named; throws the
  // RTI's internal error on a lost one.
  bool usable() const;

  DtExerciseConn* conn_;
  DtString space_;
  std::vector<DtString> dims_;
  int extents_ = 1;
  std::map<std::pair<int, DtString>, std::pair<std::uint64_t, std::uint64_t>> bounds_;
  std::set<unsigned> rawHandles_;
  DtAttributeHandleSet attrs_;
  bool created_ = false;
  bool committed_ = false;
#if defined(DtHLA13)
  RTI::Region* region_ = nullptr;
  RTI::SpaceHandle spaceHandle_ = 0;
  std::map<DtString, RTI::DimensionHandle> dimHandles_;
#else
  DtRegionHandle region_;
  std::map<DtString, DtDimensionHandle> dimHandles_;
  std::map<DtString, unsigned long> dimUpper_;
#endif
};

// A region over latitude and longitude: "X" is the latitude and "Y" the
// longitude, each mapped linearly from the connection's play box (lower
// corner 0, upper corner 4294967295; outside it clamped). HLA 1.3 puts them
// in the routing space "BenchmarkGeographicSpace".
class DtGeodeticRegion : public DtDDMRegion {
public:
  static const char* const routingSpaceName;
  static const char* const latitudeDimension;
  static const char* const longitudeDimension;

  explicit DtGeodeticRegion(DtExerciseConn* conn);
  // From a lower (south-west) and an upper (north-east) corner; tells the RTI.
  virtual void setRegion(const DtGeodeticCoord& lower, const DtGeodeticCoord& upper);
  // Around a geocentric point: northSouth and eastWest metres wide; tells
  // the RTI.
  virtual void setRegion(const DtVector64& geocentric, double northSouth, double eastWest);

  // The bound value of a latitude / longitude (radians) on a play box.
  static std::uint64_t latitudeValue(double latitude, const DtGeodeticCoord& lower, const DtGeodeticCoord& upper);
  static std::uint64_t longitudeValue(double longitude, const DtGeodeticCoord& lower, const DtGeodeticCoord& upper);
};

// Registration and subscription with regions (the publishers and lists
// use them; RTI exceptions pass through).
DtObjectInstanceHandle DtDdmRegisterObject(DtExerciseConn* conn, const DtObjectClassHandle& cls,
                                           const DtString& name, const DtAttributeHandleSet& attrs,
                                           const DtRegionSet& regions);
void DtDdmSubscribeObjectClass(DtExerciseConn* conn, const DtObjectClassHandle& cls,
                               const DtAttributeHandleSet& attrs, const DtRegionSet& regions, bool passive);
// An interaction class subscribed or unsubscribed with regions (HLA 1.3:
// one subscription per region).
void DtDdmSubscribeInteractionClass(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                                    const DtRegionSet& regions, bool passive);
void DtDdmUnsubscribeInteractionClass(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                                      const DtRegionSet& regions);
// Publishes the class and sends with the regions (none: without region;
// HLA 1.3 sends with the first only).
void DtDdmSendInteraction(DtExerciseConn* conn, const DtInteractionClassHandle& cls,
                          const DtParameterHandleValueMap& values, const DtRegionSet& regions);
