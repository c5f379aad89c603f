// The federate ambassador of the HLA monitor's region modes: it records, for
// every discovered object and for the latest interaction, the bounds along
// the X and Y dimensions of the regions that came with them, then passes the
// callback on to the toolkit. The flavour's overrides live in
// ddmFedAmb13.cpp, ddmFedAmb1516.cpp, ddmFedAmb1516e.cpp and
// ddmFedAmb1516_4.cpp; each build compiles all four and keeps its own.
#pragma once
#include <cstdint>
#include <map>
#include <qvhla/exerciseConn.h>
#include <qvhla/federateAmbassador.h>

// Two things must happen before bounds are recorded: the creator has to be installed before the
// connection is made, and setXHandle or setYHandle has to be called once the dimension handles are
// known. Until then the callbacks still keep a record for each object, but its valid flag stays
// false. Readers get copies through regionInfoForObject and lastInteractionRegion.
class DtDdmFederateAmbassador : public DtQvdFederateAmbassador {
public:
  // One dimension is enough to make a record valid, and the other keeps what it held. A first
  // region with only X from 100 to 200 gives lowerX = 100, upperX = 200, both Y bounds 0 and valid
  // true.
  struct DtRegionInfo {
    std::uint64_t lowerX = 0;
    std::uint64_t lowerY = 0;
    std::uint64_t upperX = 0;
    std::uint64_t upperY = 0;
    // Tells bounds that were read as 0 from bounds that were never read. Reading regions only sets
    // it; it goes back to false when the whole record is replaced by an empty one.
    bool valid = false;
  };

  // The creator the monitor gives DtExerciseConn::setFedAmbCreator.
  static DtQvdFederateAmbassador* create() { return new DtDdmFederateAmbassador(); }

  DtDdmFederateAmbassador() {}
  ~DtDdmFederateAmbassador() override {}

  // The forms not overridden stay the toolkit's.
  using DtQvdFederateAmbassador::discoverObjectInstance;
  using DtQvdFederateAmbassador::receiveInteraction;
  using DtQvdFederateAmbassador::reflectAttributeValues;
  using DtQvdFederateAmbassador::removeObjectInstance;

#if defined(DtHLA13)
  void discoverObjectInstance(RTI::ObjectHandle theObject, RTI::ObjectClassHandle theObjectClass,
                              const char* theObjectName) override;
  // HLA 1.3 has no separate region argument: the region is taken from the attribute set itself,
  // from its first entry.
  void reflectAttributeValues(RTI::ObjectHandle theObject, const RTI::AttributeHandleValuePairSet& theAttributes,
                              const char* theTag) override;
  void receiveInteraction(RTI::InteractionClassHandle theInteraction,
                          const RTI::ParameterHandleValuePairSet& theParameters, const char* theTag) override;
  void removeObjectInstance(RTI::ObjectHandle theObject, const char* theTag) override;
#elif defined(DtHLA1516)
  void discoverObjectInstance(rti1516::ObjectInstanceHandle theObject, rti1516::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName) override;
  // The overridden form is the one with a region set and no logical time. The set is a reference,
  // so an update without regions shows as an empty set, not as null.
  void reflectAttributeValues(rti1516::ObjectInstanceHandle theObject,
                              rti1516::AttributeHandleValueMap const& theAttributeValues,
                              rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                              rti1516::TransportationType theType,
                              rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  void receiveInteraction(rti1516::InteractionClassHandle theInteraction,
                          rti1516::ParameterHandleValueMap const& theParameterValues,
                          rti1516::VariableLengthData const& theUserSuppliedTag, rti1516::OrderType sentOrder,
                          rti1516::TransportationType theType,
                          rti1516::RegionHandleSet const& theSentRegionHandleSet) override;
  void removeObjectInstance(rti1516::ObjectInstanceHandle theObject,
                            rti1516::VariableLengthData const& theUserSuppliedTag,
                            rti1516::OrderType sentOrder) override;
#elif defined(DtHLA1516E)
  void discoverObjectInstance(rti1516e::ObjectInstanceHandle theObject, rti1516e::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName) override;
  // This API has discovery both with and without the producing federate, and both are overridden
  // so that either one makes the object's record.
  void discoverObjectInstance(rti1516e::ObjectInstanceHandle theObject, rti1516e::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName,
                              rti1516e::FederateHandle producingFederate) override;
  // The regions are inside theReflectInfo and count only when its hasSentRegions flag is set.
  void reflectAttributeValues(rti1516e::ObjectInstanceHandle theObject,
                              rti1516e::AttributeHandleValueMap const& theAttributeValues,
                              rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                              rti1516e::TransportationType theType,
                              rti1516e::SupplementalReflectInfo theReflectInfo) override;
  void receiveInteraction(rti1516e::InteractionClassHandle theInteraction,
                          rti1516e::ParameterHandleValueMap const& theParameterValues,
                          rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                          rti1516e::TransportationType theType,
                          rti1516e::SupplementalReceiveInfo theReceiveInfo) override;
  void removeObjectInstance(rti1516e::ObjectInstanceHandle theObject,
                            rti1516e::VariableLengthData const& theUserSuppliedTag, rti1516e::OrderType sentOrder,
                            rti1516e::SupplementalRemoveInfo theRemoveInfo) override;
#elif defined(DtHLA4)
  void discoverObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                              rti1516_2025::ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName,
                              rti1516_2025::FederateHandle producingFederate) override;
  // optionalSentRegions is null when the update came without regions, so it has to be tested
  // before use.
  void reflectAttributeValues(rti1516_2025::ObjectInstanceHandle theObject,
                              rti1516_2025::AttributeHandleValueMap const& theAttributeValues,
                              rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                              rti1516_2025::TransportationTypeHandle theTransportationType,
                              rti1516_2025::FederateHandle producingFederate,
                              rti1516_2025::RegionHandleSet const* optionalSentRegions) override;
  // Our RTI delivers in receive order: both forms of interactions and
  // removals are recorded.
  void receiveInteraction(rti1516_2025::InteractionClassHandle theInteraction,
                          rti1516_2025::ParameterHandleValueMap const& theParameterValues,
                          rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                          rti1516_2025::TransportationTypeHandle theTransportationType,
                          rti1516_2025::FederateHandle producingFederate,
                          rti1516_2025::RegionHandleSet const* optionalSentRegions) override;
  // Takes the same steps as the form without a time; a change to how one records regions belongs
  // in the other too.
  void receiveInteraction(rti1516_2025::InteractionClassHandle theInteraction,
                          rti1516_2025::ParameterHandleValueMap const& theParameterValues,
                          rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                          rti1516_2025::TransportationTypeHandle theTransportationType,
                          rti1516_2025::FederateHandle producingFederate,
                          rti1516_2025::RegionHandleSet const* optionalSentRegions,
                          rti1516_2025::LogicalTime const& theTime, rti1516_2025::OrderType sentOrderType,
                          rti1516_2025::OrderType receivedOrderType,
                          rti1516_2025::MessageRetractionHandle const* optionalRetraction) override;
  void removeObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                            rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                            rti1516_2025::FederateHandle producingFederate) override;
  // Has to drop the object's record just as the shorter form does, or records of removed objects
  // would pile up in objects_.
  void removeObjectInstance(rti1516_2025::ObjectInstanceHandle theObject,
                            rti1516_2025::VariableLengthData const& theUserSuppliedTag,
                            rti1516_2025::FederateHandle producingFederate, rti1516_2025::LogicalTime const& theTime,
                            rti1516_2025::OrderType sentOrderType, rti1516_2025::OrderType receivedOrderType,
                            rti1516_2025::MessageRetractionHandle const* optionalRetraction) override;
#endif

  // The handle and its flag are set together, since isX trusts the handle only when the flag is
  // true. Regions that arrived earlier are not read again, so the handles should be set before
  // callbacks are delivered.
  virtual void setXHandle(DtDimensionHandle h) {
    xHandle_ = h;
    xSet_ = true;
  }
  virtual void setYHandle(DtDimensionHandle h) {
    yHandle_ = h;
    ySet_ = true;
  }
  // An unknown object and one that has had no regions look the same to the caller: both give valid
  // false. The result is a copy, so it stays usable after the object is removed.
  virtual DtRegionInfo regionInfoForObject(const DtObjectInstanceHandle& theObject) const {
    auto it = objects_.find(theObject);
    return it == objects_.end() ? empty_ : it->second;
  }
  virtual DtRegionInfo lastInteractionRegion() const { return lastInteraction_; }
  // Needed between interactions: one that arrives without regions does not touch the record, so
  // without this call a reader would still see the bounds of the one before.
  virtual void clearLastInteractionRegion() { lastInteraction_ = empty_; }

protected:
  // Whether a region's dimension is the X or the Y one. HLA 1.3 dimension
  // handles start at 0, so a handle never set is told apart by its flag,
  // not by its value.
  bool isX(const DtDimensionHandle& d) const { return xSet_ && d == xHandle_; }
  bool isY(const DtDimensionHandle& d) const { return ySet_ && d == yHandle_; }

#if !defined(DtHLA13)
  // The bounds of each region of the set, in the set's order, into info; a
  // later region overwrites what an earlier one set. RTI exceptions pass.
  template <class RegionHandleSet>
  void readRegions(const RegionHandleSet& regions, DtRegionInfo& info) {
    // The connection is looked up on every call and may be missing. Without it or its RTI
    // ambassador, info is left as it was and no error is raised.
    DtExerciseConn* conn = exerciseConn();
    DtRTIambassador* rti = conn ? conn->rtiAmb() : nullptr;
    if (!rti) return;
    for (const auto& region : regions) {
      // A region handle carries no bounds itself, so the RTI is asked first for the region's
      // dimensions and then for the range of each one that matters. Dimensions other than X and Y
      // cost no second query.
      for (const auto& dim : rti->getDimensionHandleSet(region)) {
        if (isX(dim)) {
          auto b = rti->getRangeBounds(region, dim);
          // The bounds are replaced, not merged: regions with X ranges 0 to 10 and 50 to 60 leave
          // 50 to 60, not 0 to 60.
          info.lowerX = b.getLowerBound();
          info.upperX = b.getUpperBound();
          info.valid = true;
        } else if (isY(dim)) {
          auto b = rti->getRangeBounds(region, dim);
          // X and Y are filled independently. If one region of the set has only X and the next
          // only Y, info ends up with X from the first and Y from the second.
          info.lowerY = b.getLowerBound();
          info.upperY = b.getUpperBound();
          info.valid = true;
        }
      }
    }
  }
#endif

  // Holds the objects discovered and not yet removed. Discovery adds or resets an entry, updates
  // fill it and removal erases it.
  std::map<DtObjectInstanceHandle, DtRegionInfo> objects_;
  // One slot shared by all interaction classes; the next interaction with regions overwrites it.
  DtRegionInfo lastInteraction_;
  // The initial value is only a placeholder and may equal a real handle, so these are compared
  // only through isX and isY.
  DtDimensionHandle xHandle_{};
  DtDimensionHandle yHandle_{};
  bool xSet_ = false;
  bool ySet_ = false;
  // Kept at its defaults: it is copied to reset a record and returned for unknown objects, so
  // writing to it would spoil both.
  DtRegionInfo empty_;
};
