/*
 * Prints the attribute values of a state message and runs the callbacks of a reflected object. The
 * raw form shows bytes under attribute names; the decoded form can also run the FOM mapper's
 * decoder on a temporary repository and print the result. DtHlaObject passes each message through
 * three callback lists in a fixed order, and reports removal and changes of scope through lists of
 * their own.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <qv/dump.h>
#include <qv/entityStateRepository.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/hlaObject.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/rprFomMapper.h>

namespace {
// The bytes are read as unsigned so that 0xff prints as " ff" and is not widened to a negative
// int. The buffer of 4 holds the space, two digits and the closing zero.
void hexBytes(std::ostream& os, const char* data, int len) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(data);
  char hex[4];
  for (int i = 0; i < len; ++i) {
    std::snprintf(hex, sizeof hex, " %02x", b[i]);
    os << hex;
  }
}

const char* attrName(DtObjClassDesc* desc, const DtAttributeHandle& h) {
  const char* n = desc ? desc->attributeName(h) : nullptr;
  return n ? n : "(unknown attribute)";
}
}  // namespace

// Without a connection, a FOM description or a known class, the values are still printed, with a
// placeholder for the attribute names.
void DtStateMsg::printRaw(DtExerciseConn* conn, const DtObjectClassHandle& cls, std::ostream& os) const {
  DtObjClassDesc* desc = conn && conn->fomDescription() ? conn->fomDescription()->objClassByHandle(cls) : nullptr;
  os << "Object class: " << (desc ? desc->name().c_str() : "") << "\n";
  for (const auto& a : values_->map()) {
    os << "  " << attrName(desc, a.first) << " (" << DtValueLength(a.second) << " bytes):";
    hexBytes(os, DtValueBytes(a.second), DtValueLength(a.second));
    os << "\n";
  }
}

void DtStateMsg::printRaw(DtExerciseConn* conn, const DtObjectClassHandle& cls) const {
  printRaw(conn, cls, std::cout);
  std::cout.flush();
}

void DtStateMsg::printDecoded(DtHlaObject* obj, bool fullReport, std::ostream& os) const {
  DtObjClassDesc* desc = obj ? obj->classDesc() : nullptr;
  os << "Object: " << (obj ? obj->name().c_str() : "") << "\n";
  os << "Object class: " << (desc ? desc->name().c_str() : "") << "\n";
  for (const auto& a : values_->map())
    os << "  " << attrName(desc, a.first) << " (" << DtValueLength(a.second) << " bytes)\n";
  if (!fullReport) return;
  // The values: each attribute's bytes, then the state the FOM mapping
  // decodes from them where it keeps the class in a repository.
  std::ostream* saved = &DtDumpOut();
  // DtDumpHexBytes takes no stream, so the shared dump stream is pointed at os for the rest of the
  // method. Any return added below must first restore it, or later dumps would go to a stream that
  // may no longer exist.
  DtSetDumpStream(&os);
  for (const auto& a : values_->map())
    DtDumpHexBytes(attrName(desc, a.first), reinterpret_cast<const unsigned char*>(DtValueBytes(a.second)),
                   DtValueLength(a.second));
  DtExerciseConn* conn = obj ? obj->exerciseConn() : nullptr;
  std::unique_ptr<DtStateRepository> rep;
  if (desc && conn && conn->fomDescription()) {
    DtObjClassDesc* entity = conn->fomDescription()->objClassByName("BaseEntity");
    DtObjClassDesc* emitter = conn->fomDescription()->objClassByName("EmitterSystem");
    // Picks the repository by the branch of the class tree. For a class under neither, rep stays
    // null and the report ends with the bytes.
    if (entity && (desc == entity || desc->liesUnder(entity))) rep.reset(new DtEntityStateRepository());
    else if (emitter && (desc == emitter || desc->liesUnder(emitter))) rep.reset(new DtEmitterSystemRepository());
  }
  if (rep && conn->fomMapper()) {
    // The factory hands over a new decoder, so the unique_ptr owns it. Decoding fills the
    // temporary repository and not one attached to the object.
    std::unique_ptr<DtHlaStateDecoder> decoder(conn->fomMapper()->stateDecoderFactory()->createDecoder(conn, desc));
    if (decoder) {
      decoder->decode(rep.get(), *values_);
      rep->printData();
    }
  }
  DtSetDumpStream(saved);
}

void DtStateMsg::printDecoded(DtHlaObject* obj, bool fullReport) const {
  printDecoded(obj, fullReport, std::cout);
  std::cout.flush();
}

DtHlaObject::DtHlaObject(DtExerciseConn* conn, const DtObjectInstanceHandle& id, const DtObjectClassHandle& cls,
                         DtObjClassDesc* desc, const DtString& name, bool local)
    : conn_(conn), id_(id), classHandle_(cls), desc_(desc), name_(name), local_(local) {}

DtHlaObject::~DtHlaObject() {}

// The order is part of the contract: update callbacks run before the decode callbacks, and
// post-update ones after them, when they can rely on what those have decoded.
void DtHlaObject::reflect(const DtStateMsg& msg) {
  update_.invoke(msg, this);
  decode_.invoke(msg, this);
  postUpdate_.invoke(msg, this);
}

void DtHlaObject::runRemovalCallbacks() {
  removal_.invoke(this);
  removalHooks_.invoke(this);
}

void DtHlaObject::setInScope(bool in) {
  // Callbacks run only on a real change, and the flag is set before them, so a callback that reads
  // it sees the new value.
  if (in == inScope_) return;
  inScope_ = in;
  scope_.invoke(this);
}
