/*
 * Keeps tables from attribute or parameter handles to coding functions and runs them to turn
 * simulation state and interactions into HLA handle and value pairs, and back. Functions are added
 * by handle, or by name, which the class description first resolves to a handle. For outgoing
 * state, changedAttributes finds what differs and encode writes the chosen handles. Incoming pairs
 * go through decode, which passes over handles without a function. The coder classes share the
 * same helpers for adding and lookup, so the same rules hold for them.
 */
#include <qv/entityStateRepository.h>
#include <qv/notify.h>
#include <qvhla/fomDescription.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/hlaStateEncoder.h>
#include <qvhla/interaction.h>
#include <qvhla/interactionEncoder.h>

bool DtHlaStateDecoder::theUseGetValuePointer = false;

namespace {
// Stores fn under h and reports whether it did. An occupied handle keeps its function unless
// replace is true: adding a second function for the same handle with replace false returns false
// and leaves the first in place.
template <class Map, class Fn>
bool putCoder(Map& m, const typename Map::key_type& h, Fn fn, bool replace) {
  // Turning null away here keeps empty entries out of the tables, so encode and changedAttributes
  // can call each entry without a test.
  if (!fn) return false;
  auto it = m.find(h);
  if (it != m.end() && !replace) return false;
  m[h] = fn;
  return true;
}

template <class Map>
typename Map::mapped_type getCoder(const Map& m, const typename Map::key_type& h) {
  // Uses find because operator[] would insert an entry for an unknown handle. Null is the answer
  // for "no coder".
  auto it = m.find(h);
  return it == m.end() ? nullptr : it->second;
}

// Without a class description (a connection that never joined) there is
// nothing to look up and nothing more to say.
bool attrHandle(const DtObjClassDesc* desc, const DtString& name, DtAttributeHandle& h) {
  if (!desc) return false;
  // Unlike a missing description, a name the class does not have is worth a warning, since its
  // data would otherwise go missing without a sign.
  if (desc->attributeHandle(name, h)) return true;
  DtWarn << "Quorvid: class " << desc->name() << " has no attribute " << name
         << std::endl;
  return false;
}

bool paramHandle(const DtInterClassDesc* desc, const DtString& name, DtParameterHandle& h) {
  if (!desc) return false;
  if (desc->parameterHandle(name, h)) return true;
  DtWarn << "Quorvid: interaction class " << desc->name() << " has no parameter "
         << name << std::endl;
  return false;
}
}  // namespace

// ---- Attribute encoder ----

DtHlaStateEncoder::DtHlaStateEncoder(DtExerciseConn* conn, DtObjClassDesc* desc)
    : conn_(conn), desc_(desc), classHandle_(desc ? desc->handle() : DtObjectClassHandle()) {}

DtHlaStateEncoder::~DtHlaStateEncoder() {}

// The && stops at an unresolved name, so h is used only once the lookup has filled it. False can
// mean no description, an unknown name, a null function or an occupied handle; of these only the
// unknown name is logged.
bool DtHlaStateEncoder::addEncoder(const DtString& name, DtAttrEncoderFcn fn, bool replace) {
  DtAttributeHandle h;
  return attrHandle(desc_, name, h) && addEncoder(h, fn, replace);
}

bool DtHlaStateEncoder::addEncoder(const DtAttributeHandle& h, DtAttrEncoderFcn fn, bool replace) {
  return putCoder(encoders_, h, fn, replace);
}

bool DtHlaStateEncoder::addChecker(const DtString& name, DtAttrCheckerFcn fn, bool replace) {
  DtAttributeHandle h;
  return attrHandle(desc_, name, h) && addChecker(h, fn, replace);
}

bool DtHlaStateEncoder::addChecker(const DtAttributeHandle& h, DtAttrCheckerFcn fn, bool replace) {
  return putCoder(checkers_, h, fn, replace);
}

// Erasing a handle without an entry does nothing. The checker for the handle stays, but
// changedAttributes ignores it once the encoder is gone.
void DtHlaStateEncoder::removeEncoder(const DtAttributeHandle& h) { encoders_.erase(h); }
void DtHlaStateEncoder::removeChecker(const DtAttributeHandle& h) { checkers_.erase(h); }
DtAttrEncoderFcn DtHlaStateEncoder::lookup(const DtAttributeHandle& h) const { return getCoder(encoders_, h); }
DtAttrCheckerFcn DtHlaStateEncoder::lookupChecker(const DtAttributeHandle& h) const { return getCoder(checkers_, h); }

// A null which means every encoder runs. Otherwise only handles found in both are written: with
// encoders for A, B and C and a request for B and D, only B is encoded and D is passed over
// silently.
void DtHlaStateEncoder::encode(DtStateRepository* rep, DtAttrHandleValuePairSet& pairs,
                               const DtAttributeHandleSet* which) const {
  for (const auto& e : encoders_)
    if (!which || which->count(e.first)) e.second(rep, &pairs, e.first);
}

// A checker counts only when its handle also has an encoder; otherwise an attribute could be
// reported as changed that encode cannot write. Results are added to changed, which is not cleared
// first.
void DtHlaStateEncoder::changedAttributes(const DtStateRepository* current, const DtStateRepository* remote,
                                          DtAttributeHandleSet& changed) const {
  for (const auto& c : checkers_)
    if (encoders_.count(c.first) && c.second(current, remote)) changed.insert(c.first);
}

DtAttributeHandleSet DtHlaStateEncoder::encodedAttributes() const {
  DtAttributeHandleSet s;
  for (const auto& e : encoders_) s.insert(e.first);
  return s;
}

// ---- Attribute decoder ----

DtHlaStateDecoder::DtHlaStateDecoder(DtExerciseConn* conn, DtObjClassDesc* desc)
    : conn_(conn), desc_(desc), classHandle_(desc ? desc->handle() : DtObjectClassHandle()) {}

DtHlaStateDecoder::~DtHlaStateDecoder() {}

bool DtHlaStateDecoder::addDecoder(const DtString& name, DtAttrDecoderFcn fn, bool replace) {
  DtAttributeHandle h;
  return attrHandle(desc_, name, h) && addDecoder(h, fn, replace);
}

bool DtHlaStateDecoder::addDecoder(const DtAttributeHandle& h, DtAttrDecoderFcn fn, bool replace) {
  return putCoder(decoders_, h, fn, replace);
}

void DtHlaStateDecoder::removeDecoder(const DtAttributeHandle& h) { decoders_.erase(h); }
DtAttrDecoderFcn DtHlaStateDecoder::lookup(const DtAttributeHandle& h) const { return getCoder(decoders_, h); }

void DtHlaStateDecoder::decode(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs) const {
  // The index moves on for every pair, even one without a decoder, so it stays the pair's position
  // in the set. If the second of three pairs has no decoder, the functions get 0 and 2.
  int index = 0;
  for (auto it = pairs.begin(); it != pairs.end(); ++it, ++index) {
    DtAttrDecoderFcn fn = lookup(it->first);
    if (fn) fn(rep, pairs, index);
  }
}

// ---- Parameter coders ----

DtInteractionEncoder::DtInteractionEncoder(DtExerciseConn* conn, DtInterClassDesc* desc)
    : conn_(conn), desc_(desc), classHandle_(desc ? desc->handle() : DtInteractionClassHandle()) {}

DtInteractionEncoder::~DtInteractionEncoder() {}

bool DtInteractionEncoder::addEncoder(const DtString& name, DtParamEncoderFcn fn, bool replace) {
  DtParameterHandle h;
  return paramHandle(desc_, name, h) && addEncoder(h, fn, replace);
}

bool DtInteractionEncoder::addEncoder(const DtParameterHandle& h, DtParamEncoderFcn fn, bool replace) {
  return putCoder(encoders_, h, fn, replace);
}

void DtInteractionEncoder::removeEncoder(const DtParameterHandle& h) { encoders_.erase(h); }
DtParamEncoderFcn DtInteractionEncoder::lookup(const DtParameterHandle& h) const { return getCoder(encoders_, h); }

// There is no filter as for attributes: every registered parameter is encoded each time.
void DtInteractionEncoder::encode(DtInteraction* inter, DtParamHandleValuePairSet& pairs) const {
  for (const auto& e : encoders_) e.second(inter, &pairs, e.first);
}

DtInteractionDecoder::DtInteractionDecoder(DtExerciseConn* conn, DtInterClassDesc* desc)
    : conn_(conn), desc_(desc), classHandle_(desc ? desc->handle() : DtInteractionClassHandle()) {}

DtInteractionDecoder::~DtInteractionDecoder() {}

bool DtInteractionDecoder::addDecoder(const DtString& name, DtParamDecoderFcn fn, bool replace) {
  DtParameterHandle h;
  return paramHandle(desc_, name, h) && addDecoder(h, fn, replace);
}

bool DtInteractionDecoder::addDecoder(const DtParameterHandle& h, DtParamDecoderFcn fn, bool replace) {
  return putCoder(decoders_, h, fn, replace);
}

void DtInteractionDecoder::removeDecoder(const DtParameterHandle& h) { decoders_.erase(h); }
DtParamDecoderFcn DtInteractionDecoder::lookup(const DtParameterHandle& h) const { return getCoder(decoders_, h); }

void DtInteractionDecoder::decode(DtInteraction* inter, const DtParamHandleValuePairSet& pairs) const {
  // Counts positions as the attribute decoder does, skipped pairs included.
  int index = 0;
  for (auto it = pairs.begin(); it != pairs.end(); ++it, ++index) {
    DtParamDecoderFcn fn = lookup(it->first);
    if (fn) fn(inter, pairs, index);
  }
}
