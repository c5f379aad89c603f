/*
 * Carries SetData and raw binary radio signals between interaction objects and their RPR parameter
 * bytes. Macros generate an encoder and a decoder for each parameter, and a table registers them
 * with the FOM mapper by class and parameter name, next to the creators of the interaction
 * objects. Datums sit in two vectors, fixed and variable, which programs reach by positions
 * starting at 1; the setters share two lookup functions that check the position and report a
 * status. Programs receive the interactions through typed callbacks subscribed by class name.
 */
#include <cstring>
#include <iostream>
#include <list>
#include <mutex>
#include <qv/notify.h>
#include <qvhla/dataInteractions.h>
#include <qvhla/environmentProcess.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomMapper.h>
#include <qvhla/radioObjects.h>
#include <qvhla/rprFomMapper.h>
#include <qvhla/rprCoding.h>
#include "typedInteractionCallbacks.h"
#include "rprCoderSupport.h"

namespace {

using DtTypedInteraction::addTyped;
using DtTypedInteraction::removeTyped;

// The status pointer is optional in the datum setters, so null is accepted here once for all of
// them.
void setStatus(DtDatumStatus* status, DtDatumStatus v) {
  if (status) *status = v;
}

// Copies the bit pattern instead of converting the number: 1.0f gives 0x3F800000, where a cast
// would give 1. Going through memcpy also avoids reading a float through an integer pointer, which
// the language leaves undefined.
std::uint32_t floatBits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}
// The inverse of floatBits: 0x3F800000 gives 1.0f again.
float bitsFloat(std::uint32_t b) {
  float v;
  std::memcpy(&v, &b, 4);
  return v;
}

// The signal's parameters are those of a raw binary signal; the base class
// RadioSignal carries none.
const char* const kSignalClass = "RawBinaryRadioSignal";

// ---- Parameter coders ----
DtSetDataInteraction* setData(DtInteraction* i) { return dynamic_cast<DtSetDataInteraction*>(i); }
// Null for an interaction of another type, as with setData above.
DtSignalInteraction* signal(DtInteraction* i) { return dynamic_cast<DtSignalInteraction*>(i); }

// CAST selects setData or signal, and x is the interaction it returns; d, n and v are the received
// bytes, their length and the decoded value. Each use yields an enc and a dec function for the
// table below.
#define RPR_PARAM(NAME, PARAM, CAST, TYPE, ENCODE, DECODE, APPLY) \
  DT_RPR_PARAM(CAST, x, NAME, PARAM, TYPE, ENCODE, DECODE, APPLY)

// Integers are decoded into 64 bits and then narrowed. The cast loses nothing because the width
// given to the decoder bounds the value: 4 bytes fit 32 bits, and 2 bytes give at most 65535,
// which fits an int.
RPR_PARAM(Originating, "OriginatingEntity", setData, DtEntityIdentifier, DtRpr::encodeEntityId(x->senderId()),
          DtRpr::decodeEntityId(d, n, v), x->setSenderId(v))
RPR_PARAM(Receiving, "ReceivingEntity", setData, DtEntityIdentifier, DtRpr::encodeEntityId(x->receiverId()),
          DtRpr::decodeEntityId(d, n, v), x->setReceiverId(v))
RPR_PARAM(Request, "RequestIdentifier", setData, std::uint64_t, DtRpr::encodeUnsigned(x->requestId(), 4),
          DtRpr::decodeUnsigned(d, n, 4, v), x->setRequestId(static_cast<std::uint32_t>(v)))
RPR_PARAM(Fixed, "FixedDatums", setData, std::vector<DtRpr::FixedDatum>, DtRpr::encodeFixedDatums(x->fixedDatums()),
          DtRpr::decodeFixedDatums(d, n, v), x->setFixedDatums(v))
RPR_PARAM(Variable, "VariableDatumSet", setData, std::vector<DtRpr::VariableDatum>,
          DtRpr::encodeVariableDatums(x->variableDatums()), DtRpr::decodeVariableDatums(d, n, v),
          x->setVariableDatums(v))

RPR_PARAM(HostRadio, "HostRadioIndex", signal, DtString, DtRpr::encodeObjectId(x->radioId()),
          DtRpr::decodeObjectId(d, n, v), x->setRadioId(v))
RPR_PARAM(DataRate, "DataRate", signal, std::uint64_t, DtRpr::encodeUnsigned(x->dataRate(), 4),
          DtRpr::decodeUnsigned(d, n, 4, v), x->setDataRate(static_cast<unsigned>(v)))
RPR_PARAM(DataLength, "SignalDataLength", signal, std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->dataLength()), 2), DtRpr::decodeUnsigned(d, n, 2, v),
          x->setDataLength(static_cast<int>(v)))
RPR_PARAM(SignalData, "SignalData", signal, std::string, DtRpr::encodeOctets(x->data()), DtRpr::decodeOctets(d, n, v),
          x->setRawData(v))
// SignalData holds at least one octet: a signal without data goes without it.
void encSignalDataIfAny(DtInteraction* i, DtParamHandleValuePairSet* p, const DtParameterHandle& h) {
  // Returning without the call adds nothing to the set, so the parameter is absent rather than
  // empty. The table must name this function, not encSignalData, for that to hold.
  DtSignalInteraction* x = signal(i);
  if (x && !x->data().empty()) encSignalData(i, p, h);
}
RPR_PARAM(TdlType, "TacticalDataLinkType", signal, std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->tdlType()), 2), DtRpr::decodeUnsigned(d, n, 2, v),
          x->setTdlType(static_cast<int>(v)))
RPR_PARAM(TdlCount, "TDLMessageCount", signal, std::uint64_t,
          DtRpr::encodeUnsigned(static_cast<unsigned>(x->tdlMessageCount()), 2), DtRpr::decodeUnsigned(d, n, 2, v),
          x->setTdlMessageCount(static_cast<int>(v)))
}  // namespace

// ---- Datums ----

void DtInteractionWithData::setNumFixedFields(int n) { fixed_.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
// A negative count is taken as 0. Growing from 3 to 5 keeps datums 1 to 3 and adds two with id 0
// and no bytes; shrinking drops those at the end. Pointers from datumValByteArray should be
// fetched again afterwards.
void DtInteractionWithData::setNumVarFields(int n) { variable_.resize(n > 0 ? static_cast<size_t>(n) : 0u); }

// The type is checked before the position, so a wrong type is reported even if the position is
// wrong as well. The pointer leads into the vector and holds only until the number of fields
// changes.
DtRpr::FixedDatum* DtInteractionWithData::fixedAt(DtDatumRecordType type, int position, DtDatumStatus* status) {
  if (type != DtFixedDatumRecord) {
    setStatus(status, DtDatumBadRecordType);
    return nullptr;
  }
  // Positions run from 1 to the count, so position 1 is element 0, and with no fields every
  // position is refused.
  if (position < 1 || position > numFixedFields()) {
    setStatus(status, DtDatumBadPosition);
    return nullptr;
  }
  setStatus(status, DtDatumOk);
  return &fixed_[static_cast<size_t>(position - 1)];
}

// Takes no record type: callers either have checked it already or deal with variable datums only.
DtRpr::VariableDatum* DtInteractionWithData::variableAt(int position, DtDatumStatus* status) {
  if (position < 1 || position > numVarFields()) {
    setStatus(status, DtDatumBadPosition);
    return nullptr;
  }
  setStatus(status, DtDatumOk);
  return &variable_[static_cast<size_t>(position - 1)];
}

void DtInteractionWithData::setDatumParam(DtDatumRecordType type, int position, std::uint32_t datumId,
                                          DtDatumStatus* status) {
  // Types other than variable go to fixedAt, which accepts fixed datums and reports the rest as a
  // bad record type, so the status is set on each path.
  if (type == DtVariableDatumRecord) {
    if (DtRpr::VariableDatum* v = variableAt(position, status)) v->id = datumId;
  } else if (DtRpr::FixedDatum* f = fixedAt(type, position, status)) {
    f->id = datumId;
  }
}

// Gives 0 for a wrong type or position, which a caller can't tell from a datum whose id is 0.
std::uint32_t DtInteractionWithData::datumParam(DtDatumRecordType type, int position) const {
  if (type == DtFixedDatumRecord && position >= 1 && position <= numFixedFields())
    return fixed_[static_cast<size_t>(position - 1)].id;
  if (type == DtVariableDatumRecord && position >= 1 && position <= numVarFields())
    return variable_[static_cast<size_t>(position - 1)].id;
  return 0;
}

void DtInteractionWithData::setDatumValFloat32(DtDatumRecordType type, int position, float value,
                                               DtDatumStatus* status) {
  // Only fixed datums hold a float this way; a variable type leaves the data unchanged and reports
  // a bad record type.
  if (DtRpr::FixedDatum* f = fixedAt(type, position, status)) f->value = floatBits(value);
}

void DtInteractionWithData::setDatumValInt32(DtDatumRecordType type, int position, std::int32_t value,
                                             DtDatumStatus* status) {
  // Stored modulo 2^32, so -1 becomes 0xFFFFFFFF; datumValInt32 casts it back to -1.
  if (DtRpr::FixedDatum* f = fixedAt(type, position, status)) f->value = static_cast<std::uint32_t>(value);
}

float DtInteractionWithData::datumValFloat32(DtDatumRecordType type, int position) const {
  if (type != DtFixedDatumRecord || position < 1 || position > numFixedFields()) return 0.0f;
  // The datum does not record whether a float or an integer was stored, so the reader must know
  // from the id. A stored 1.0f read through datumValInt32 gives 1065353216.
  return bitsFloat(fixed_[static_cast<size_t>(position - 1)].value);
}

std::int32_t DtInteractionWithData::datumValInt32(DtDatumRecordType type, int position) const {
  if (type != DtFixedDatumRecord || position < 1 || position > numFixedFields()) return 0;
  return static_cast<std::int32_t>(fixed_[static_cast<size_t>(position - 1)].value);
}

void DtInteractionWithData::setVarDataBytes(int position, int byteCount, DtDatumStatus* status) {
  // Tested before the conversion to size_t, which would turn -1 into an enormous size.
  if (byteCount < 0) {
    setStatus(status, DtDatumBadSize);
    return;
  }
  // Refills the datum with zeros, so earlier contents are lost even when the size stays the same.
  if (DtRpr::VariableDatum* v = variableAt(position, status)) v->bytes.assign(static_cast<size_t>(byteCount), '\0');
}

int DtInteractionWithData::varDataBytes(int position) const {
  if (position < 1 || position > numVarFields()) return 0;
  return static_cast<int>(variable_[static_cast<size_t>(position - 1)].bytes.size());
}

// Copies as many bytes as setVarDataBytes has reserved, so that call comes first and bytes must
// point to at least that many. After setVarDataBytes(1, 8), 8 bytes are copied, zeros included.
// With no size set or null bytes the datum stays as it is, while the status still reports only the
// position.
void DtInteractionWithData::setDatumValByteArray(DtDatumRecordType type, int position, const char* bytes,
                                                 DtDatumStatus* status) {
  if (type != DtVariableDatumRecord) {
    setStatus(status, DtDatumBadRecordType);
    return;
  }
  DtRpr::VariableDatum* v = variableAt(position, status);
  if (v && bytes && !v->bytes.empty()) v->bytes.assign(bytes, v->bytes.size());
}

// The pointer leads into the datum's own storage and is valid only until the datum is changed or
// the fields are resized. The data may contain zeros, so the length comes from varDataBytes, not
// from a terminator.
const char* DtInteractionWithData::datumValByteArray(DtDatumRecordType type, int position) const {
  if (type != DtVariableDatumRecord || position < 1 || position > numVarFields()) return nullptr;
  return variable_[static_cast<size_t>(position - 1)].bytes.data();
}

void DtInteractionWithData::printData() const {
  std::cout << "Fixed datums: " << fixed_.size() << "\n";
  // Values print as raw unsigned 32 bits, so a stored 1.0f shows as 1065353216.
  for (const DtRpr::FixedDatum& f : fixed_) std::cout << "  " << f.id << ": " << f.value << "\n";
  std::cout << "Variable datums: " << variable_.size() << "\n";
  for (const DtRpr::VariableDatum& v : variable_) std::cout << "  " << v.id << ": " << v.bytes.size() << " bytes\n";
}

// ---- Set data ----

const char* DtSetDataInteraction::interactionClassToUse(DtExerciseConn*) const {
  // A class name already set on the interaction takes precedence; the standard class is used only
  // when there is none.
  const char* n = interactionClassName();
  return n ? n : "SetData";
}

void DtSetDataInteraction::printData() const {
  std::cout << "Sender: " << sender_ << "\nReceiver: " << receiver_ << "\nRequest: " << requestId_ << "\n";
  DtInteractionWithData::printData();
}

void DtSetDataInteraction::addCallback(DtExerciseConn* conn, DtSetDataInteractionCallback cb, void* usr,
                                       const std::shared_ptr<DtDDMRegion>& region) {
  // Subscribes by the fixed class name, whatever interactionClassToUse gives for a single
  // interaction.
  addTyped<DtSetDataInteraction>("SetData", conn, cb, usr, region);
}

void DtSetDataInteraction::removeCallback(DtExerciseConn* conn, DtSetDataInteractionCallback cb, void* usr,
                                          const std::shared_ptr<DtDDMRegion>& region) {
  removeTyped<DtSetDataInteraction>("SetData", conn, cb, usr, region);
}

// ---- Signal ----

const char* DtSignalInteraction::interactionClassToUse(DtExerciseConn*) const {
  const char* n = interactionClassName();
  return n ? n : kSignalClass;
}

void DtSignalInteraction::printData() const {
  // The length in bits and the bytes held are separate values, so both are printed: 12 bits, for
  // example, take 2 bytes.
  std::cout << "Radio: " << radio_ << "\nData rate: " << dataRate_ << " Sample rate: " << sampleRate_
            << " Encoding: " << encoding_ << "\nData length: " << dataLength_ << " bits, " << data_.size()
            << " bytes held\n";
}

void DtSignalInteraction::addCallback(DtExerciseConn* conn, DtSignalInteractionCallback cb, void* usr,
                                      const std::shared_ptr<DtDDMRegion>& region) {
  // Uses the same class name as the coders and the creator, since the base class has no parameters
  // to deliver.
  addTyped<DtSignalInteraction>(kSignalClass, conn, cb, usr, region);
}

void DtSignalInteraction::removeCallback(DtExerciseConn* conn, DtSignalInteractionCallback cb, void* usr,
                                         const std::shared_ptr<DtDDMRegion>& region) {
  removeTyped<DtSignalInteraction>(kSignalClass, conn, cb, usr, region);
}

void DtAddRprDataInteractionMapping(DtFomMapper& m) {
  struct P {
    const char* cls;
    const char* param;
    DtParamEncoderFcn enc;
    DtParamDecoderFcn dec;
  };
  // Rows pair a class and parameter with the generated functions; the names must match those given
  // to RPR_PARAM.
  static const P params[] = {
      {"SetData", "OriginatingEntity", encOriginating, decOriginating},
      {"SetData", "ReceivingEntity", encReceiving, decReceiving},
      {"SetData", "RequestIdentifier", encRequest, decRequest},
      {"SetData", "FixedDatums", encFixed, decFixed},
      {"SetData", "VariableDatumSet", encVariable, decVariable},
      {kSignalClass, "HostRadioIndex", encHostRadio, decHostRadio},
      {kSignalClass, "DataRate", encDataRate, decDataRate},
      {kSignalClass, "SignalDataLength", encDataLength, decDataLength},
      {kSignalClass, "SignalData", encSignalDataIfAny, decSignalData},
      {kSignalClass, "TacticalDataLinkType", encTdlType, decTdlType},
      {kSignalClass, "TDLMessageCount", encTdlCount, decTdlCount},
  };
  for (const P& p : params) {
    m.interactionEncoderFactory()->addParameterEncoder(p.cls, p.param, p.enc);
    m.interactionDecoderFactory()->addParameterDecoder(p.cls, p.param, p.dec);
  }
  // The creators make the types that setData and signal cast to; with any other type the casts
  // give null.
  m.interactionFactory()->addCreator("SetData", &DtSetDataInteraction::create);
  m.interactionFactory()->addCreator(kSignalClass, &DtSignalInteraction::create);
}

// One call registers the data interactions here along with the radio and environment mappings.
void DtAddRprExchangeMapping(DtFomMapper& m) {
  DtAddRprDataInteractionMapping(m);
  DtAddRprRadioMapping(m);
  DtAddRprEnvironmentMapping(m);
}
