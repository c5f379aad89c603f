// Aerodromes on HLA: the RPR coders of the Aerodrome class, the publisher
// and the reflected list.
#include <qv/notify.h>
#include <qvhla/aerodromeObjects.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/rprCoding.h>
#include <qvhla/rprIffCoding.h>
#include "rprCoderSupport.h"

namespace {

// The cast yields null when the repository is null or of another type, so the result has to be
// tested before use. The const overload serves callers that only read.
DtAerodromeStateRepository* asr(DtStateRepository* r) { return dynamic_cast<DtAerodromeStateRepository*>(r); }
const DtAerodromeStateRepository* asr(const DtStateRepository* r) {
  return dynamic_cast<const DtAerodromeStateRepository*>(r);
}

// Copies the runways into plain values in list order. The Runways encoder writes this copy and the
// change check compares two of them, so the comparison looks at runway contents rather than at
// repository addresses, and a different order counts as a change.
std::vector<DtRpr::Runway> runwaysOf(const DtAerodromeStateRepository& a) {
  std::vector<DtRpr::Runway> v;
  for (const DtRunwayStateRepository* r : a.runwayList()) {
    DtRpr::Runway w;
    w.designator = r->designator();
    w.location = r->location();
    w.heading = r->heading();
    w.length = r->length();
    w.width = r->width();
    w.surfaceType = r->surfaceType();
    w.lightsOn = r->lightsOn();
    v.push_back(w);
  }
  return v;
}

// The runways of a reflected aerodrome keep their repositories (made by the
// runway creator) from update to update; only the count changes them.
void applyRunways(const std::vector<DtRpr::Runway>& v, DtAerodromeStateRepository& a) {
  // The count is set first so that there is a repository for each decoded runway. The loop runs to
  // numRunways() but also indexes v, so it relies on the two sizes now being equal.
  a.setNumRunways(static_cast<int>(v.size()));
  for (int i = 0; i < a.numRunways(); ++i) {
    const DtRpr::Runway& w = v[static_cast<size_t>(i)];
    DtRunwayStateRepository* r = a.runway(i);
    r->setDesignator(w.designator);
    r->setLocation(w.location);
    r->setHeading(w.heading);
    r->setLength(w.length);
    r->setWidth(w.width);
    r->setSurfaceType(w.surfaceType);
    r->setLightsOn(w.lightsOn);
  }
}

// Fixes the cast and the names the expressions below may use: s is the repository being coded, o
// the one it is compared with, d and n the received bytes and their length, v the decoded value.
// Each use yields the enc, dec and chk functions listed in the mapping table.
#define AERODROME_ATTR(NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, CHANGED) \
  DT_RPR_ATTR(asr, s, o, NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, CHANGED)

// The unique id travels in its text form; a text that is not one gives the
// null id.
AERODROME_ATTR(Id, "AerodromeIdentifier", DtString, DtRpr::encodeString(s->uniqueId().string()),
               DtRpr::decodeString(d, n, v), s->setUniqueId(DtQvdUuid(v.c_str())), s->uniqueId() != o->uniqueId())
AERODROME_ATTR(Name, "AerodromeName", DtString, DtRpr::encodeString(s->name()), DtRpr::decodeString(d, n, v),
               s->setName(v), s->name() != o->name())
AERODROME_ATTR(Location, "Location", DtVector64, DtRpr::encodeWorldLocation(s->location()),
               DtRpr::decodeWorldLocation(d, n, v), s->setLocation(v), !(s->location() == o->location()))
AERODROME_ATTR(Runways, "Runways", std::vector<DtRpr::Runway>, DtRpr::encodeRunways(runwaysOf(*s)),
               DtRpr::decodeRunways(d, n, v), applyRunways(v, *s), runwaysOf(*s) != runwaysOf(*o))

DtObjClassDesc* aerodromeClass(DtExerciseConn* conn) {
  // Gives null without a connection or a FOM description; the publisher then goes without coders.
  return conn && conn->fomDescription() ? conn->fomDescription()->objClassByName("Aerodrome") : nullptr;
}

}  // namespace

void DtAddRprAerodromeMapping(DtFomMapper& m) {
  // Each row ties a FOM attribute name to its encoder, decoder and change check. A new attribute
  // needs both an AERODROME_ATTR above and a row here.
  static const DtRprCoders::AttrCoders attrs[] = {
      {"AerodromeIdentifier", encId, decId, chkId},
      {"AerodromeName", encName, decName, chkName},
      {"Location", encLocation, decLocation, chkLocation},
      {"Runways", encRunways, decRunways, chkRunways},
  };
  DtRprCoders::addAttributes(m, "Aerodrome", attrs);
}

// Supplies a fresh repository and leaves the rest to the constructor below.
DtAerodromePublisher::DtAerodromePublisher(DtExerciseConn* conn, const DtString& name, const DtRegionSet& regions)
    : DtAerodromePublisher(new DtAerodromeStateRepository(), conn, name, regions) {}

// The repository must not be null, since it is cloned at once. The base gets it together with a
// clone made without copying its state, while asr_ keeps a typed pointer to the same repository.
DtAerodromePublisher::DtAerodromePublisher(DtAerodromeStateRepository* rep, DtExerciseConn* conn,
                                           const DtString& name, const DtRegionSet& regions)
    : DtObjectPublisher(conn, rep, rep->clone(false), true), asr_(rep) {
  DtObjClassDesc* desc = aerodromeClass(conn);
  DtFomMapper* mapper = conn ? conn->fomMapper() : nullptr;
  // Coders are created only when both the class description and the mapper exist, otherwise null
  // is passed for each. An empty region set is passed as null too.
  setHlaObject("Aerodrome", desc && mapper ? mapper->stateEncoderFactory()->createEncoder(conn, desc) : nullptr,
               desc && mapper ? mapper->stateDecoderFactory()->createDecoder(conn, desc) : nullptr, name,
               regions.empty() ? nullptr : &regions);
}

DtAerodromePublisher::~DtAerodromePublisher() {}

DtReflectedAerodrome::DtReflectedAerodrome(DtExerciseConn* conn)
    : DtReflectedObject(conn, new DtAerodromeStateRepository()) {
  // The static cast relies on stateRep() returning the repository just given to the base.
  asr_ = static_cast<DtAerodromeStateRepository*>(stateRep());
  baseAddPostUpdateCallback(&postHook, this);
}

// Recovers the aerodrome from the user pointer registered in the constructor and passes the update
// on to the callbacks that take the derived type.
void DtReflectedAerodrome::postHook(DtReflectedObject*, void* usr) {
  DtReflectedAerodrome* self = static_cast<DtReflectedAerodrome*>(usr);
  self->post_.invoke(self);
}

DtReflectedAerodromeList::DtReflectedAerodromeList(DtExerciseConn* conn, const DtRegionSet& regions)
    : DtScopedObjectList(conn, regions.empty() ? nullptr : &regions, "DtReflectedAerodromeList") {
  // The hooks are in place before the class is added, so objects that arrive from that call on are
  // reported through them.
  addObjectAdditionCallback(&addedHook, this);
  addObjectRemovalCallback(&removedHook, this);
  addObjectClassByName("Aerodrome");
}

DtReflectedAerodromeList::~DtReflectedAerodromeList() {}

// Makes the derived type, which is what lets the two hooks below use a static cast.
DtReflectedObject* DtReflectedAerodromeList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedAerodrome(exerciseConn()), obj);
}

// Turns the general addition callback into the typed one; usr is the list itself, as registered in
// the constructor.
void DtReflectedAerodromeList::addedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedAerodromeList*>(usr)->added_.invoke(static_cast<DtReflectedAerodrome*>(obj));
}

void DtReflectedAerodromeList::removedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedAerodromeList*>(usr)->removed_.invoke(static_cast<DtReflectedAerodrome*>(obj));
}
