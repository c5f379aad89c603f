// Reflected lists bound to one object class each, for the classes whose
// state the toolkit keeps only as the attribute values of its HLA objects.
// A list keeps the objects of its class and the classes under it; when the
// FOM has no such class the list stays empty and subscribes nothing.
#pragma once
#include <qvhla/reflectedEntity.h>

// An object of such a list: no decoded state beyond the HLA object.
class DtReflectedClassObject : public DtReflectedObject {
public:
  explicit DtReflectedClassObject(DtExerciseConn* conn);
};

class DtReflectedClassList : public DtScopedObjectList {
public:
  // subscribe false: nothing is kept until the application adds classes.
  DtReflectedClassList(DtExerciseConn* conn, const char* className, bool subscribe, const DtRegionSet* regions,
                       const DtString& name);
  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;
  // The class the list is bound to, and whether the FOM has it.
  const DtString& boundClassName() const { return className_; }
  bool classKnown() const { return known_; }

private:
  DtString className_;
  bool known_ = false;
};

#define DT_REFLECTED_CLASS_LIST(ListName, ClassName)                                                        \
  class ListName : public DtReflectedClassList {                                                              \
  public:                                                                                                     \
    explicit ListName(DtExerciseConn* conn, const DtRegionSet* regions = nullptr, const DtString& name = "")  \
        : DtReflectedClassList(conn, ClassName, true, regions, name.empty() ? DtString(#ListName) : name) {} \
  }

// Aggregates. The flag is kept for callers that set it; aggregates here carry
// no decoded type to wait for, so every one is discovered at its first update.
class DtReflectedAggregateList : public DtReflectedClassList {
public:
  explicit DtReflectedAggregateList(DtExerciseConn* conn, bool discoverOnlyWhenTypeKnown = false,
                                    const DtRegionSet* regions = nullptr, const DtString& name = "");
  bool discoverOnlyWhenTypeKnown() const { return typeKnown_; }

private:
  bool typeKnown_;
};

DT_REFLECTED_CLASS_LIST(DtReflectedDesignatorList, "Designator");
DT_REFLECTED_CLASS_LIST(DtReflectedPawnixObjectList, "PawnixObject");
DT_REFLECTED_CLASS_LIST(DtReflectedRadioReceiverList, "RadioReceiver");
DT_REFLECTED_CLASS_LIST(DtReflectedGriddedDataList, "GriddedData");
DT_REFLECTED_CLASS_LIST(DtReflectedActiveSonarList, "ActiveSonar");
DT_REFLECTED_CLASS_LIST(DtReflectedPropulsionNoiseList, "PropulsionNoise");
DT_REFLECTED_CLASS_LIST(DtReflectedAdditionalPassiveActivitiesList, "AdditionalPassiveActivities");
DT_REFLECTED_CLASS_LIST(DtReflectedLinearObjectList, "LinearObject");
DT_REFLECTED_CLASS_LIST(DtReflectedTimeAndDateList, "TimeAndDate");
DT_REFLECTED_CLASS_LIST(DtReflectedLandSurfaceList, "LandSurface");
DT_REFLECTED_CLASS_LIST(DtReflectedSubsurfaceLayerList, "SubsurfaceLayer");
DT_REFLECTED_CLASS_LIST(DtReflectedTroposphereLayerList, "TroposphereLayer");
DT_REFLECTED_CLASS_LIST(DtReflectedWaterSurfaceList, "WaterSurface");
DT_REFLECTED_CLASS_LIST(DtReflectedWindCorridorList, "WindCorridor");
DT_REFLECTED_CLASS_LIST(DtReflectedTurbulenceLayerList, "TurbulenceLayer");
