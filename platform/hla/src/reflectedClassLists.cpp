/*
 * Reflects the objects of one FOM class that is chosen by name. The list looks the class up in the
 * connection's FOM description and, if asked to, subscribes to it. Each HLA object it meets is
 * wrapped in a reflected object and attached through the scoped list underneath. The wrapper's
 * repository is empty, so its values have to be read from the HLA object.
 */
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/reflectedClassLists.h>

namespace {
// Holds nothing: the object's values stay with its HLA object.
class DtClassStateRepository : public DtStateRepository {
public:
  DtStateRepository* clone(bool) const override { return new DtClassStateRepository(); }
};
}  // namespace

DtReflectedClassObject::DtReflectedClassObject(DtExerciseConn* conn)
    : DtReflectedObject(conn, new DtClassStateRepository()) {}

DtReflectedClassList::DtReflectedClassList(DtExerciseConn* conn, const char* className, bool subscribe,
                                           const DtRegionSet* regions, const DtString& name)
    : DtScopedObjectList(conn, regions, name), className_(className) {
  DtFomDescription* fom = conn ? conn->fomDescription() : nullptr;
  DtObjClassDesc* desc = fom ? fom->objClassByName(className_) : nullptr;
  // Set whether or not subscribe is true: it tells that the FOM has the class, not that the list
  // is subscribed.
  known_ = desc != nullptr;
  // A FOM without the class leaves the list inert, without a warning.
  if (subscribe && desc) addObjectClass(desc);
}

DtReflectedObject* DtReflectedClassList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedClassObject(exerciseConn()), obj);
}

DtReflectedAggregateList::DtReflectedAggregateList(DtExerciseConn* conn, bool discoverOnlyWhenTypeKnown,
                                                   const DtRegionSet* regions, const DtString& name)
    : DtReflectedClassList(conn, "AggregateEntity", true, regions,
                           name.empty() ? DtString("DtReflectedAggregateList") : name),
      typeKnown_(discoverOnlyWhenTypeKnown) {}
