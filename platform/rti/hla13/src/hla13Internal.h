// The HLA 1.3 facade's own classes behind the abstract types of RTItypes.hh.
#pragma once

#include <RTI.hh>

#include <qvrti/federate.h>

#include <memory>
#include <string>
#include <vector>

namespace RTI {
namespace qv {

// Transportation and ordering handles as getTransportationHandle /
// getOrderingHandle give them.
const TransportationHandle kReliable = 1;
const TransportationHandle kBestEffort = 2;
// Both pair sets below report this order for their contents, whatever they hold.
const OrderingHandle kReceive = 1;
const OrderingHandle kTimestamp = 2;

// A region: the federate's own (created with createRegion) or another
// federate's as it arrived with a reflection or interaction.
class RegionImpl : public Region {
public:
  // Keeps its own copy of info, so the set methods change this object only. dimensionCount is an
  // exclusive limit on dimension handles: with 2, handles 0 and 1 are accepted.
  RegionImpl(const qvrti::RegionInfo& info, ULong dimensionCount) : info_(info), dimensions_(dimensionCount) {}

  ULong getRangeLowerBound(ExtentIndex theExtent, DimensionHandle theDimension) const override;
  ULong getRangeUpperBound(ExtentIndex theExtent, DimensionHandle theDimension) const override;
  void setRangeLowerBound(ExtentIndex theExtent, DimensionHandle theDimension, ULong theLowerBound) override;
  void setRangeUpperBound(ExtentIndex theExtent, DimensionHandle theDimension, ULong theUpperBound) override;
  SpaceHandle getSpaceHandle() const override { return info_.space; }
  ULong getNumberOfExtents() const override { return static_cast<ULong>(info_.extents.size()); }
  // The notification limits are the region's own bounds, with the same exceptions for a bad extent
  // or dimension.
  ULong getRangeLowerBoundNotificationLimit(ExtentIndex theExtent, DimensionHandle theDimension) const override {
    return getRangeLowerBound(theExtent, theDimension);
  }
  ULong getRangeUpperBoundNotificationLimit(ExtentIndex theExtent, DimensionHandle theDimension) const override {
    return getRangeUpperBound(theExtent, theDimension);
  }

  // Refers to the live member: later set calls show through it, and it must not outlive the
  // region.
  const qvrti::RegionInfo& info() const { return info_; }
  qvrti::RegionHandle handle() const { return info_.handle; }

private:
  // Reading never adds an entry; rangeForWrite() does when the dimension has none yet.
  const qvrti::Range& range(ExtentIndex theExtent, DimensionHandle theDimension) const;
  qvrti::Range& rangeForWrite(ExtentIndex theExtent, DimensionHandle theDimension);
  // Within each extent the entries must be sorted by dimension, because rangeForWrite() searches
  // them by bisection. A dimension without an entry stands for the full range.
  qvrti::RegionInfo info_;
  ULong dimensions_;
};

// Attribute values in insertion order, addressed by position. Each pair can carry its own region,
// while the transport is one setting for the whole set.
class AttributePairSet : public AttributeHandleValuePairSet {
public:
  struct Pair {
    Handle handle;
    // Holds raw bytes with an explicit length, so embedded zero bytes survive.
    std::string value;
    // Null for pairs made by add(). The set does not delete it, so whoever supplies the region
    // must keep it alive while it is in use here.
    Region* region;
  };

  ULong size() const override { return static_cast<ULong>(pairs_.size()); }
  Handle getHandle(ULong i) const override { return at(i).handle; }
  ULong getValueLength(ULong i) const override { return static_cast<ULong>(at(i).value.size()); }
  void getValue(ULong i, char* buff, ULong& valueLength) const override;
  char* getValuePointer(ULong i, ULong& valueLength) const override;
  TransportType getTransportType(ULong i) const override;
  OrderType getOrderType(ULong i) const override;
  Region* getRegion(ULong i) const override { return at(i).region; }

  void add(Handle h, const char* buff, ULong valueLength) override;
  void remove(Handle h) override;
  void moveFrom(const AttributeHandleValuePairSet& ahvps, ULong& i) override;
  // Drops the pairs but keeps the transport setting.
  void empty() override { pairs_.clear(); }
  ULong start() const override { return 0; }
  // Together with start() and next() this drives a loop: with three pairs, i runs through 0, 1 and
  // 2, and valid(3) returns 0 to end it.
  ULong valid(ULong i) const override { return i < pairs_.size() ? 1 : 0; }
  ULong next(ULong i) const override { return i + 1; }

  // Appends without looking for the handle, unlike add(), so one handle may occur several times,
  // for example with different regions. add() and remove() then act on the first occurrence.
  void addReceived(Handle h, const std::string& value, Region* region) { pairs_.push_back({h, value, region}); }
  void setTransport(TransportType t) { transport_ = t; }

private:
  const Pair& at(ULong i) const;
  std::vector<Pair> pairs_;
  TransportType transport_ = kReliable;
};

// Parameter counterpart of the attribute set. Here transport and region both belong to the set as
// a whole, so their getters take no index.
class ParameterPairSet : public ParameterHandleValuePairSet {
public:
  struct Pair {
    Handle handle;
    std::string value;
  };

  ULong size() const override { return static_cast<ULong>(pairs_.size()); }
  Handle getHandle(ULong i) const override { return at(i).handle; }
  ULong getValueLength(ULong i) const override { return static_cast<ULong>(at(i).value.size()); }
  void getValue(ULong i, char* buff, ULong& valueLength) const override;
  char* getValuePointer(ULong i, ULong& valueLength) const override;
  TransportType getTransportType() const override { return transport_; }
  OrderType getOrderType() const override { return kReceive; }
  Region* getRegion() const override { return region_; }

  void add(Handle h, const char* buff, ULong valueLength) override;
  void remove(Handle h) override;
  void moveFrom(const ParameterHandleValuePairSet& phvps, ULong& i) override;
  // The transport and region settings outlast this call; a reused set needs them set again if they
  // should differ.
  void empty() override { pairs_.clear(); }
  ULong start() const override { return 0; }
  ULong valid(ULong i) const override { return i < pairs_.size() ? 1 : 0; }
  ULong next(ULong i) const override { return i + 1; }

  // Does not check for a handle already present; add() does.
  void addReceived(Handle h, const std::string& value) { pairs_.push_back({h, value}); }
  void setTransport(TransportType t) { transport_ = t; }
  void setRegion(Region* r) { region_ = r; }

private:
  const Pair& at(ULong i) const;
  std::vector<Pair> pairs_;
  TransportType transport_ = kReliable;
  // Not owned by the set, and null until setRegion() is called.
  Region* region_ = nullptr;
};

// Set of handles kept in insertion order. add() prevents duplicates, and removing a handle moves
// the later ones down one index.
class HandleSetImpl : public AttributeHandleSet {
public:
  ULong size() const override { return static_cast<ULong>(handles_.size()); }
  AttributeHandle getHandle(ULong i) const override;
  void add(AttributeHandle h) override;
  void remove(AttributeHandle h) override;
  void empty() override { handles_.clear(); }
  Boolean isEmpty() const override { return handles_.empty() ? RTI_TRUE : RTI_FALSE; }
  Boolean isMember(AttributeHandle h) const override;

private:
  std::vector<AttributeHandle> handles_;
};

// Works like HandleSetImpl, for federate handles.
class FederateSetImpl : public FederateHandleSet {
public:
  ULong size() const override { return static_cast<ULong>(handles_.size()); }
  FederateHandle getHandle(ULong i) const override;
  void add(FederateHandle h) override;
  void remove(FederateHandle h) override;
  void empty() override { handles_.clear(); }
  Boolean isMember(FederateHandle h) const override;

private:
  std::vector<FederateHandle> handles_;
};

}  // namespace qv
}  // namespace RTI
