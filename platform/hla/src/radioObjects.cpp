/*
 * Publishes and reflects radio transmitters, and supplies the coders that turn their repository
 * into RPR attributes and back. DtAddRprRadioMapping puts the coders into a mapper, and the
 * publisher later asks that mapper for an encoder and a decoder of the class, so the mapping has
 * to be in place by then. On the receiving side the list subscribes to the same class and creates
 * a reflected object, with its own repository, for each one discovered. The publisher works on a
 * repository the caller keeps.
 */
#include <qv/dump.h>
#include <qv/notify.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/radioObjects.h>
#include <qvhla/rprCoding.h>
#include "rprCoderSupport.h"

// With false the result is a repository with default values, not a copy. The publisher starts its
// picture of the others' knowledge that way, so values that differ from the defaults show up as
// changes.
DtStateRepository* DtRadioTransmitterRepository::clone(bool copyState) const {
  return copyState ? new DtRadioTransmitterRepository(*this) : new DtRadioTransmitterRepository();
}

void DtRadioTransmitterRepository::printData() const {
  DtDumpString("Entity ID", entity_.string());
  DtDumpString("Host Object", host_.c_str());
  DtDumpInteger("Radio Index", radioIndex_);
  DtDumpInteger("Input Source", inputSource_);
  DtDumpInteger("Operational Status", opStatus_);
  DtDumpInteger("Frequency", static_cast<long long>(frequency_));
  DtDumpFloat("Bandwidth", bandwidth_);
  DtDumpFloat("Power", power_);
  DtDumpInteger("Encryption Key", keyId_);
  DtDumpInteger("Modulation System", modulationSystem_);
  DtDumpString("Relative Position", relative_.string().c_str());
}

namespace {

DtRadioTransmitterRepository* rtr(DtStateRepository* r) { return dynamic_cast<DtRadioTransmitterRepository*>(r); }
// Gives null for a repository of another type, like the overload above, and keeps the const for
// code that only reads.
const DtRadioTransmitterRepository* rtr(const DtStateRepository* r) {
  return dynamic_cast<const DtRadioTransmitterRepository*>(r);
}

// Encoder, decoder and change checker of one attribute; ENCODE and DECODE
// see the repository as x, the decoded value as v.
#define RPR_RADIO_ATTR(NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, DIFFERS) \
  DT_RPR_ATTR(rtr, x, y, NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, DIFFERS)

// WIDTH is written once and used for both directions, so encoder and decoder cannot disagree about
// it. GET and SET are pasted after x->, and SET has to name v, the decoded std::uint64_t: for
// RadioIndex the decoder ends in x->setRadioIndex(static_cast<int>(v)). A change is judged by the
// getter's values, not by encoded bytes.
#define RPR_RADIO_UNSIGNED(NAME, ATTR, WIDTH, GET, SET)                                            \
  RPR_RADIO_ATTR(NAME, ATTR, std::uint64_t, DtRpr::encodeUnsigned(static_cast<std::uint64_t>(x->GET), WIDTH), \
                 DtRpr::decodeUnsigned(d, n, WIDTH, v), x->SET, x->GET != y->GET)

// Bandwidth and power are compared as exact floats, so even the smallest difference counts as a
// change. Relative position is compared by its encoded bytes instead. The function names built
// from the first argument are the ones listed in the table of DtAddRprRadioMapping.
RPR_RADIO_UNSIGNED(InputSource, "RadioInputSource", 1, radioInputSource(),
                   setRadioInputSource(static_cast<int>(v)))
RPR_RADIO_ATTR(EntityId, "EntityIdentifier", DtEntityIdentifier, DtRpr::encodeEntityId(x->entityId()),
               DtRpr::decodeEntityId(d, n, v), x->setEntityId(v), !(x->entityId() == y->entityId()))
RPR_RADIO_UNSIGNED(RadioIndex, "RadioIndex", 2, radioIndex(), setRadioIndex(static_cast<int>(v)))
RPR_RADIO_ATTR(Host, "HostObjectIdentifier", DtString, DtRpr::encodeObjectId(x->hostObjectId()),
               DtRpr::decodeObjectId(d, n, v), x->setHostObjectId(v), x->hostObjectId() != y->hostObjectId())
RPR_RADIO_UNSIGNED(OpStatus, "TransmitterOperationalStatus", 1, operationalStatus(),
                   setOperationalStatus(static_cast<int>(v)))
RPR_RADIO_UNSIGNED(Frequency, "Frequency", 8, frequency(), setFrequency(v))
RPR_RADIO_ATTR(Bandwidth, "FrequencyBandwidth", float, DtRpr::encodeFloat32(x->bandwidth()),
               DtRpr::decodeFloat32(d, n, v), x->setBandwidth(v), x->bandwidth() != y->bandwidth())
RPR_RADIO_ATTR(Power, "TransmittedPower", float, DtRpr::encodeFloat32(x->power()), DtRpr::decodeFloat32(d, n, v),
               x->setPower(v), x->power() != y->power())
RPR_RADIO_UNSIGNED(KeyId, "EncryptionKeyIdentifier", 2, encryptionKeyId(), setEncryptionKeyId(static_cast<int>(v)))
RPR_RADIO_UNSIGNED(Modulation, "RFModulationSystemType", 2, modulationSystem(),
                   setModulationSystem(static_cast<int>(v)))
RPR_RADIO_ATTR(RelPos, "RelativePosition", DtVector32, DtRpr::encodeVector32(x->relativePosition()),
               DtRpr::decodeVector32(d, n, v), x->setRelativePosition(v),
               DtRpr::encodeVector32(x->relativePosition()) != DtRpr::encodeVector32(y->relativePosition()))

const char* const kClass = "RadioTransmitter";

// Null when the connection, its mapper, its FOM description or the class itself is absent, and
// setHlaObject accepts that. Each call makes a new encoder, which then belongs to the publisher:
// on a second attempt the base class deletes the earlier one as it takes the new one.
DtHlaStateEncoder* encoderFor(DtExerciseConn* conn) {
  if (!conn || !conn->fomMapper() || !conn->fomDescription()) return nullptr;
  DtObjClassDesc* desc = conn->fomDescription()->objClassByName(kClass);
  return desc ? conn->fomMapper()->stateEncoderFactory()->createEncoder(conn, desc) : nullptr;
}
// Follows the same conditions as encoderFor, so the publisher gets a decoder under the same
// circumstances. It uses it to write what was sent into its approximation of the remote state.
DtHlaStateDecoder* decoderFor(DtExerciseConn* conn) {
  if (!conn || !conn->fomMapper() || !conn->fomDescription()) return nullptr;
  DtObjClassDesc* desc = conn->fomDescription()->objClassByName(kClass);
  return desc ? conn->fomMapper()->stateDecoderFactory()->createDecoder(conn, desc) : nullptr;
}

}  // namespace

// The publisher keeps the caller's repository and owns only its copy of
// what the others know.
DtRadioTransmitterPublisher::DtRadioTransmitterPublisher(DtRadioTransmitterRepository* rep, DtExerciseConn* conn,
                                                         const DtString& name, const DtRegionSet* regions)
    : DtObjectPublisher(conn, rep, rep ? rep->clone(false) : new DtRadioTransmitterRepository(), false, regions),
      rep_(rep) {
  // Without a repository nothing is registered. The base class was still given an approximation of
  // its own, so the destructor has the same work to do either way.
  if (!rep_) return;
  // A name the RTI refuses (one made from an RTI-chosen entity name starts
  // with the reserved "HLA") leaves the choice to the RTI: the transmitter
  // names its entity in HostObjectIdentifier anyway.
  if (!setHlaObject(kClass, encoderFor(conn), decoderFor(conn), name, regions) && !name.empty() && conn &&
      conn->isJoined() && conn->fomDescription() && conn->fomDescription()->objClassByName(kClass))
    setHlaObject(kClass, encoderFor(conn), decoderFor(conn), "", regions);
}

// Handles a refusal that arrives after the constructor has returned, when the registration was
// pending. The base call comes first because it clears the pending mark, and setHlaObject would
// otherwise try to cancel a registration that is already over.
void DtRadioTransmitterPublisher::objectNameRefused(const DtString& name) {
  DtObjectPublisher::objectNameRefused(name);
  DtExerciseConn* conn = exerciseConn();
  // The guard leaves out cases in which a second attempt could not succeed either. An empty name
  // lets the RTI choose, and the regions from the first attempt are passed on.
  if (rep_ && conn && conn->isJoined() && conn->fomDescription() && conn->fomDescription()->objClassByName(kClass))
    setHlaObject(kClass, encoderFor(conn), decoderFor(conn), "", &publishingRegions());
}

// The base class was told not to own the repositories, so the approximation has to be deleted
// here. The caller's repository is left alone, and it must stay alive for as long as the publisher
// may still be ticked.
DtRadioTransmitterPublisher::~DtRadioTransmitterPublisher() { delete approxRemoteRep(); }

DtReflectedRadioTransmitter::DtReflectedRadioTransmitter(DtExerciseConn* conn)
    : DtReflectedObject(conn, new DtRadioTransmitterRepository()) {
  // The cast needs no check, since the repository was created as this type in the initializer just
  // above.
  rtr_ = static_cast<DtRadioTransmitterRepository*>(stateRep());
}

DtReflectedRadioTransmitterList::DtReflectedRadioTransmitterList(DtExerciseConn* conn, const DtRegionSet* regions,
                                                                 const DtString& name)
    : DtScopedObjectList(conn, regions, name) {
  // Subscribes under the same constant the publisher registers with, so both sides speak of one
  // class.
  addObjectClassByName(kClass);
}

// The list makes only this type, so code that gets an object from it may rely on a
// DtReflectedRadioTransmitter. attach ties the new object to obj and gives back the pointer to
// return.
DtReflectedObject* DtReflectedRadioTransmitterList::newReflectedObject(DtHlaObject* obj) {
  return attach(new DtReflectedRadioTransmitter(exerciseConn()), obj);
}

// A new attribute needs both its coder line above and a row here. The first column must match the
// attribute name in the FOM, and the other three take the encoder, the decoder and the change
// checker in that order.
void DtAddRprRadioMapping(DtFomMapper& m) {
  // EntityIdentifier, HostObjectIdentifier and RelativePosition belong to
  // EmbeddedSystem; these entries, made for the transmitter class, are the
  // ones its coders use.
  static const DtRprCoders::AttrCoders entries[] = {
      {"RadioInputSource", encInputSource, decInputSource, chkInputSource},
      {"EntityIdentifier", encEntityId, decEntityId, chkEntityId},
      {"RadioIndex", encRadioIndex, decRadioIndex, chkRadioIndex},
      {"HostObjectIdentifier", encHost, decHost, chkHost},
      {"TransmitterOperationalStatus", encOpStatus, decOpStatus, chkOpStatus},
      {"Frequency", encFrequency, decFrequency, chkFrequency},
      {"FrequencyBandwidth", encBandwidth, decBandwidth, chkBandwidth},
      {"TransmittedPower", encPower, decPower, chkPower},
      {"EncryptionKeyIdentifier", encKeyId, decKeyId, chkKeyId},
      {"RFModulationSystemType", encModulation, decModulation, chkModulation},
      {"RelativePosition", encRelPos, decRelPos, chkRelPos},
  };
  DtRprCoders::addAttributes(m, kClass, entries);
}
