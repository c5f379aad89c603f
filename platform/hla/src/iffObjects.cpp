// IFF systems, interrogations and replies on HLA: the RPR coders of the IFF
// object class and of the Interrogation and Reply interactions, the
// interactions, the publisher and the reflected list.
#include <cstdio>
#include <list>
#include <mutex>
#include <qv/dump.h>
#include <qv/notify.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/aerodromeObjects.h>
#include <qvhla/iffObjects.h>
#include <qvhla/rprCoding.h>
#include <qvhla/rprFomMapper.h>
#include <qvhla/rprIffCoding.h>
#include "typedInteractionCallbacks.h"
#include "rprCoderSupport.h"

namespace {

// ---- Attribute coders of EmbeddedSystem.IFF ----
DtIffStateRepository* isr(DtStateRepository* r) { return dynamic_cast<DtIffStateRepository*>(r); }
// Both overloads yield null for a repository of another class, because dynamic_cast on a pointer
// reports a mismatch that way. This one keeps the const, for callers that only read the
// repository.
const DtIffStateRepository* isr(const DtStateRepository* r) { return dynamic_cast<const DtIffStateRepository*>(r); }

// Encoder, decoder and change checker of one attribute; ENCODE and CHANGED
// see the repository as s (and the other as o), DECODE reads (d, n) into v,
// APPLY puts v into s.
#define IFF_ATTR(NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, CHANGED) \
  DT_RPR_ATTR(isr, s, o, NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, CHANGED)

// Most entries compare the values themselves. RelativePosition and IFFData compare their encoded
// forms instead, so they count as changed exactly when the bytes that would be sent differ. Where
// encodeUnsigned and decodeUnsigned take a width, both must be given the same one, or a value
// written here could not be read back here.
IFF_ATTR(HostId, "EntityIdentifier", DtEntityIdentifier, DtRpr::encodeEntityId(s->entityId()),
         DtRpr::decodeEntityId(d, n, v), s->setEntityId(v), !(s->entityId() == o->entityId()))
IFF_ATTR(RelPos, "RelativePosition", DtVector32, DtRpr::encodeVector32(s->antennaLocation()),
         DtRpr::decodeVector32(d, n, v), s->setAntennaLocation(v),
         DtRpr::encodeVector32(s->antennaLocation()) != DtRpr::encodeVector32(o->antennaLocation()))
IFF_ATTR(IsOn, "SystemIsOn", bool, DtRpr::encodeBoolean(s->systemOn()), DtRpr::decodeBoolean(d, n, v),
         s->setSystemOn(v), s->systemOn() != o->systemOn())
IFF_ATTR(IsOperational, "SystemIsOperational", bool, DtRpr::encodeBoolean(s->systemOperational()),
         DtRpr::decodeBoolean(d, n, v), s->setSystemOperational(v), s->systemOperational() != o->systemOperational())
IFF_ATTR(Mode, "SystemMode", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(s->systemMode()), 1),
         DtRpr::decodeUnsigned(d, n, 1, v), s->setSystemMode(static_cast<int>(v)), s->systemMode() != o->systemMode())
IFF_ATTR(Name, "SystemName", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(s->systemName()), 2),
         DtRpr::decodeUnsigned(d, n, 2, v), s->setSystemName(static_cast<int>(v)), s->systemName() != o->systemName())
IFF_ATTR(Type, "SystemType", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(s->systemType()), 2),
         DtRpr::decodeUnsigned(d, n, 2, v), s->setSystemType(static_cast<int>(v)), s->systemType() != o->systemType())
// The whole of the rest: decoded into the repository itself, so values it
// does not carry stay.
IFF_ATTR(Data, "IFFData", bool, DtRpr::encodeIffData(*s), (v = DtRpr::decodeIffData(d, n, *s)), (void)v,
         DtRpr::encodeIffData(*s) != DtRpr::encodeIffData(*o))

// ---- Parameter coders of Interrogation and Reply ----
DtIffInteraction* iff(DtInteraction* i) { return dynamic_cast<DtIffInteraction*>(i); }

// Identifiers are texts here and EntityIdentifierStruct on the wire.
std::string encodeIdText(const DtString& text) { return DtRpr::encodeEntityId(DtEntityIdentifier(text.c_str())); }

// An interaction is not compared with an earlier state, so unlike IFF_ATTR there is no change
// expression. The cast goes to DtIffInteraction, not to one of the two concrete interactions,
// which is what lets one generated pair of coders serve Interrogation and Reply alike.
#define IFF_PARAM(NAME, PARAM, TYPE, ENCODE, DECODE, APPLY) \
  DT_RPR_PARAM(iff, x, NAME, PARAM, TYPE, ENCODE, DECODE, APPLY)

// The identifier goes from text through DtEntityIdentifier to bytes when sent, and from bytes
// through DtEntityIdentifier::string() back to text when received. The stored text after decoding
// is therefore the form string() produces, whatever spelling the sender passed to its own setter.
IFF_PARAM(Interrogating, "InterrogatingEntity", DtEntityIdentifier, encodeIdText(x->interrogatingId()),
          DtRpr::decodeEntityId(d, n, v), x->setInterrogatingId(v.string()))
IFF_PARAM(Interrogated, "InterrogatedEntity", DtEntityIdentifier, encodeIdText(x->interrogatedId()),
          DtRpr::decodeEntityId(d, n, v), x->setInterrogatedId(v.string()))
IFF_PARAM(Event, "EventIdentifier", DtRpr::EventIdentifier,
          DtRpr::encodeEventId(
              DtRpr::EventIdentifier{x->interactiveEventId().eventNum(), x->interactiveEventId().globalId()}),
          DtRpr::decodeEventId(d, n, v), x->setInteractiveEventId(DtEventId(v.count, v.issuer)))
IFF_PARAM(SysMode, "Mode", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(x->systemMode()), 1),
          DtRpr::decodeUnsigned(d, n, 1, v), x->setSystemMode(static_cast<int>(v)))
IFF_PARAM(Code, "Code", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(x->code()), 2),
          DtRpr::decodeUnsigned(d, n, 2, v), x->setCode(static_cast<int>(v)))
IFF_PARAM(SimulationMode, "SimulationMode", std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->simulationMode()), 1), DtRpr::decodeUnsigned(d, n, 1, v),
          x->setSimulationMode(static_cast<int>(v)))
IFF_PARAM(Transmission, "TransmissionIndicator", std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->transmissionIndicator()), 1),
          DtRpr::decodeUnsigned(d, n, 1, v), x->setTransmissionIndicator(static_cast<int>(v)))
IFF_PARAM(Amplification, "ReplyAmplification", std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->replyAmplification()), 1),
          DtRpr::decodeUnsigned(d, n, 1, v), x->setReplyAmplification(static_cast<int>(v)))
IFF_PARAM(Modes, "InterrogatedModes", std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->interrogatedModes().bits()), 2),
          DtRpr::decodeUnsigned(d, n, 2, v), x->setInterrogatedModes(DtInterrogatedModesStruct(static_cast<int>(v))))
IFF_PARAM(Lethal, "Lethal", std::uint64_t, DtRpr::encodeUnsigned(x->lethal() ? 1 : 0, 1),
          DtRpr::decodeUnsigned(d, n, 1, v), x->setLethal(v != 0))
IFF_PARAM(Reporting, "ReportingSimulation", DtFederateIdentifierStruct,
          DtRpr::encodeFederateId(x->reportingSimulation()), DtRpr::decodeFederateId(d, n, v),
          x->setReportingSimulation(v))
IFF_PARAM(Dap, "ModeSDAPSource", std::uint64_t, DtRpr::encodeUnsigned(static_cast<unsigned>(x->modeSDAPSource().bits()), 1),
          DtRpr::decodeUnsigned(d, n, 1, v), x->setModeSDAPSource(DtModeSDAPSourceStruct(static_cast<int>(v))))

using DtTypedInteraction::addTyped;
using DtTypedInteraction::removeTyped;

// Used for printing only. A value outside 0 to 3 is not rejected: 4 gives "Unknown", and printData
// passes the number along with the name, so the actual value is not lost.
const char* transmissionName(int type) {
  switch (type) {
    case 0: return "No Statement";
    case 1: return "Interrogation";
    case 2: return "Reply";
    case 3: return "Squitter";
    default: return "Unknown";
  }
}

// The standard's IFF class has no room for the modes and the rest of the
// state; our FOM module's subclass carries them in IFFData, and a system is
// registered as that when the FOM has it.
const char* const kIffClass = "IFF";
// Publisher and reflected list must agree on this name. iffClass registers under it and
// DtReflectedIffList subscribes to it, in both cases only when the FOM has the class.
const char* const kIffStateClass = "OstrelIFF";

// Looks for our subclass first and falls back to the standard class. The result is null without a
// connection, without a FOM description, or when the FOM has neither class, so callers must test
// it before asking for its name or for coders.
DtObjClassDesc* iffClass(DtExerciseConn* conn) {
  if (!conn || !conn->fomDescription()) return nullptr;
  DtObjClassDesc* d = conn->fomDescription()->objClassByName(kIffStateClass);
  return d ? d : conn->fomDescription()->objClassByName(kIffClass);
}

}  // namespace

// ---- Interactions ----

void DtModeSDAPSourceStruct::setDataIsPresent(bool f0, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                                              bool f7) {
  // The array gives the eight arguments an index, so that argument number i decides bit i. With
  // only f0 and f3 true the loop sets 1 << 0 and 1 << 3, and bits_ becomes 1 + 8 = 9.
  const bool f[8] = {f0, f1, f2, f3, f4, f5, f6, f7};
  // The loop only sets bits, so without this reset a flag now passed as false would keep the bit
  // an earlier call had set.
  bits_ = 0;
  for (int i = 0; i < 8; ++i)
    if (f[i]) bits_ |= 1 << i;
}

// DtInteraction::print calls this after it has written the heading line. The composed texts are
// kept in local strings because the dump calls take plain character pointers, which must stay
// valid during the call.
void DtIffInteraction::printData() const {
  DtDumpEnum("Transmission", transmissionName(transmission_), transmission_);
  DtDumpString("Interrogating ID", interrogating_.c_str());
  DtDumpString("Interrogated ID", interrogated_.c_str());
  // The number comes first and the issuer's identifier after a blank: event 7 issued by "1:2:3"
  // prints as "7 1:2:3".
  std::string event = std::to_string(event_.eventNum()) + " " + event_.globalId().c_str();
  DtDumpString("Interactive Event", event.c_str());
  DtDumpInteger("System Mode", mode_);
  DtDumpInteger("Code", code_);
  DtDumpInteger("Simulation Mode", simulationMode_);
  DtDumpInteger("Reply Amplification", amplification_);
  DtDumpString("Interrogated Modes", modes_.string().c_str());
  DtDumpBoolean("Lethal", lethal_);
  // Site and application are joined by a colon, so site 1 with application 2 prints as "1:2".
  std::string sim = std::to_string(reporting_.site()) + ":" + std::to_string(reporting_.application());
  DtDumpString("Reporting Simulation", sim.c_str());
  // Two hex digits need five bytes with the "0x" prefix and the terminating zero, so eight leave
  // room to spare. Bits of 9 print as "0x09". A wider value would be cut off by snprintf and not
  // run past the array.
  char dap[8];
  std::snprintf(dap, sizeof dap, "0x%02x", static_cast<unsigned>(dap_.bits()));
  DtDumpString("Mode S DAP Source", dap);
}

// A class description set on the object wins, so an interaction bound to a subclass in the FOM
// keeps that class. The standard name is the default for an object that has no description yet.
// The connection plays no part in the choice.
const char* DtInterrogationInteraction::interactionClassToUse(DtExerciseConn*) const {
  const char* n = interactionClassName();
  return n ? n : "Interrogation";
}

// The class name and the template argument here must match those in removeCallback, since both
// calls have to speak of the same kind of registration.
void DtInterrogationInteraction::addCallback(DtExerciseConn* conn, DtInterrogationInteractionCallback cb, void* usr,
                                             const DtRegionSet& regions) {
  addTyped<DtInterrogationInteraction>("Interrogation", conn, cb, usr, regions);
}

void DtInterrogationInteraction::removeCallback(DtExerciseConn* conn, DtInterrogationInteractionCallback cb,
                                                void* usr, const DtRegionSet& regions) {
  removeTyped<DtInterrogationInteraction>("Interrogation", conn, cb, usr, regions);
}

// Same rule as for the interrogation: the name from the class description if there is one,
// otherwise the standard "Reply".
const char* DtReplyInteraction::interactionClassToUse(DtExerciseConn*) const {
  const char* n = interactionClassName();
  return n ? n : "Reply";
}

void DtReplyInteraction::addCallback(DtExerciseConn* conn, DtReplyInteractionCallback cb, void* usr,
                                     const DtRegionSet& regions) {
  addTyped<DtReplyInteraction>("Reply", conn, cb, usr, regions);
}

void DtReplyInteraction::removeCallback(DtExerciseConn* conn, DtReplyInteractionCallback cb, void* usr,
                                        const DtRegionSet& regions) {
  removeTyped<DtReplyInteraction>("Reply", conn, cb, usr, regions);
}

// Fills the mapper's factories in three steps: attribute coders for the object class, parameter
// coders for the two interaction classes, and the functions that create the interaction objects.
// An attribute or parameter added to the coders above takes effect only once it also has a row in
// one of these tables.
void DtAddRprIffMapping(DtFomMapper& m) {
  // The functions are generated by the IFF_ATTR lines from their first argument, so HostId yields
  // encHostId, decHostId and chkHostId. The name in the first column has to be spelled as in the
  // FOM.
  static const DtRprCoders::AttrCoders attrs[] = {
      {"EntityIdentifier", encHostId, decHostId, chkHostId},
      {"RelativePosition", encRelPos, decRelPos, chkRelPos},
      {"SystemIsOn", encIsOn, decIsOn, chkIsOn},
      {"SystemIsOperational", encIsOperational, decIsOperational, chkIsOperational},
      {"SystemMode", encMode, decMode, chkMode},
      {"SystemName", encName, decName, chkName},
      {"SystemType", encType, decType, chkType},
      {"IFFData", encData, decData, chkData},
  };
  // The entries are made under the standard's class name, the one for IFFData included, although
  // that attribute comes with our subclass. No separate set is added for the subclass here.
  DtRprCoders::addAttributes(m, "IFF", attrs);
  struct P {
    const char* cls;
    const char* param;
    DtParamEncoderFcn enc;
    DtParamDecoderFcn dec;
  };
  // These rows are kept apart because the answering side has a different parameter name in each
  // class: InterrogatedEntity in an interrogation, ReplyingEntity in a reply. Both names use the
  // same coder pair and hence the same field, so for a received reply interrogatedId() is the
  // entity that replied.
  static const P params[] = {
      {"Interrogation", "InterrogatingEntity", encInterrogating, decInterrogating},
      {"Interrogation", "InterrogatedEntity", encInterrogated, decInterrogated},
      {"Reply", "InterrogatingEntity", encInterrogating, decInterrogating},
      {"Reply", "ReplyingEntity", encInterrogated, decInterrogated},
  };
  for (const P& p : params) {
    m.interactionEncoderFactory()->addParameterEncoder(p.cls, p.param, p.enc);
    m.interactionDecoderFactory()->addParameterDecoder(p.cls, p.param, p.dec);
  }
  struct Shared {
    const char* param;
    DtParamEncoderFcn enc;
    DtParamDecoderFcn dec;
  };
  // These ten parameters have the same name and layout in both classes. The nested loop below
  // registers them for each class, which makes twenty encoder and twenty decoder entries from one
  // table.
  static const Shared shared[] = {
      {"EventIdentifier", encEvent, decEvent},
      {"Mode", encSysMode, decSysMode},
      {"Code", encCode, decCode},
      {"SimulationMode", encSimulationMode, decSimulationMode},
      {"TransmissionIndicator", encTransmission, decTransmission},
      {"ReplyAmplification", encAmplification, decAmplification},
      {"InterrogatedModes", encModes, decModes},
      {"Lethal", encLethal, decLethal},
      {"ReportingSimulation", encReporting, decReporting},
      {"ModeSDAPSource", encDap, decDap},
  };
  for (const char* cls : {"Interrogation", "Reply"})
    for (const Shared& s : shared) {
      m.interactionEncoderFactory()->addParameterEncoder(cls, s.param, s.enc);
      m.interactionDecoderFactory()->addParameterDecoder(cls, s.param, s.dec);
    }
  // The names given here are the ones addCallback and interactionClassToUse rely on, so a renamed
  // class has to be changed in each of these places.
  m.interactionFactory()->addCreator("Interrogation", &DtInterrogationInteraction::create);
  m.interactionFactory()->addCreator("Reply", &DtReplyInteraction::create);
}

void DtAddRprIffAndAerodromeMapping(DtFomMapper& m) {
  DtAddRprIffMapping(m);
  DtAddRprAerodromeMapping(m);
}

// ---- Publisher and reflected list ----

DtIffPublisher::DtIffPublisher(DtIffAtcNavaidsSysType type, DtExerciseConn* conn, DtIffAtcNavaidsSysName name,
                               const DtEntityIdentifier& entityId, const DtVector32& location,
                               const DtModeTypeList& modes, const char* systemName, const DtRegionSet& regions)
    : DtIffPublisher(
          [&] {
            // The lambda runs before the other constructor is entered, because its result is that
            // constructor's first argument. The new repository is handed over there and belongs to
            // the publisher from then on.
            DtIffStateRepository* s = new DtIffStateRepository();
            s->setSystemType(type);
            s->setSystemName(name);
            s->setEntityId(entityId);
            s->setAntennaLocation(location);
            for (DtModeType m : modes) s->addMode(m);
            // The name is optional. When it is null the repository keeps its own default, and the
            // other constructor passes on an empty object name.
            if (systemName) s->setName(systemName);
            return s;
          }(),
          conn, systemName, regions) {}

// Takes ownership of rep: the last argument to the base class makes it delete both repositories.
// So rep must come from new, must not be deleted by the caller, and must not be null, since it is
// cloned at once. The clone made with false stands for what the other federates know so far.
DtIffPublisher::DtIffPublisher(DtIffStateRepository* rep, DtExerciseConn* conn, const char* systemName,
                               const DtRegionSet& regions)
    : DtObjectPublisher(conn, rep, rep->clone(false), true), isr_(rep) {
  // Without a usable class the call below still happens, with the standard name and null coders.
  // The base class then returns false and the publisher exists without an HLA object, so its ticks
  // send nothing.
  DtObjClassDesc* desc = iffClass(conn);
  DtFomMapper* mapper = conn ? conn->fomMapper() : nullptr;
  // The coders made here pass to the base class, which deletes them. They are made for the class
  // actually found, so a system registered as our subclass also gets that subclass's coders. An
  // empty region set is passed as a null pointer, which leaves the base's own set as it is.
  setHlaObject(desc ? desc->name() : DtString(kIffClass), desc && mapper ? mapper->stateEncoderFactory()->createEncoder(conn, desc) : nullptr,
               desc && mapper ? mapper->stateDecoderFactory()->createDecoder(conn, desc) : nullptr,
               systemName ? DtString(systemName) : DtString(), regions.empty() ? nullptr : &regions);
}

// Nothing to release at this level: the base destructor deletes the HLA object, the coders and
// both repositories.
DtIffPublisher::~DtIffPublisher() {}

// The base class receives the new repository and stateRep() hands it back as the general type. The
// static_cast holds because the object was created as a DtIffStateRepository in this same
// constructor.
DtReflectedIff::DtReflectedIff(DtExerciseConn* conn) : DtReflectedObject(conn, new DtIffStateRepository()) {
  isr_ = static_cast<DtIffStateRepository*>(stateRep());
  // The base list only knows general callbacks. This one hook carries its calls over to post_,
  // whose callbacks receive a DtReflectedIff.
  baseAddPostUpdateCallback(&postHook, this);
}

// The callback is a plain function without an object, so the constructor passes this as the user
// pointer and the hook casts it back to exactly that type.
void DtReflectedIff::postHook(DtReflectedObject*, void* usr) {
  DtReflectedIff* self = static_cast<DtReflectedIff*>(usr);
  self->post_.invoke(self);
}

// Both hooks are registered before any class is added, so an object announced as a result of
// adding the class finds them in place.
DtReflectedIffList::DtReflectedIffList(DtExerciseConn* conn, const DtRegionSet& regions, const DtString& name)
    : DtScopedObjectList(conn, regions.empty() ? nullptr : &regions, name) {
  addObjectAdditionCallback(&addedHook, this);
  addObjectRemovalCallback(&removedHook, this);
  // Ours first, so a system of ours is discovered as what it is, with its
  // IFFData, and not as the standard's IFF.
  if (conn && conn->fomDescription() && conn->fomDescription()->objClassByName(kIffStateClass))
    addObjectClassByName(kIffStateClass);
  // The standard class is added in either case, so that systems which other simulations register
  // as plain IFF are found too.
  addObjectClassByName(kIffClass);
}

DtReflectedIffList::~DtReflectedIffList() {}

// Objects of both classes become a DtReflectedIff. addedHook and removedHook depend on this when
// they cast without a check, so an object of another type must not be returned from here.
DtReflectedObject* DtReflectedIffList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedIff(exerciseConn()), obj);
}

void DtReflectedIffList::addedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedIffList*>(usr)->added_.invoke(static_cast<DtReflectedIff*>(obj));
}

void DtReflectedIffList::removedHook(DtReflectedObject* obj, void* usr) {
  static_cast<DtReflectedIffList*>(usr)->removed_.invoke(static_cast<DtReflectedIff*>(obj));
}
