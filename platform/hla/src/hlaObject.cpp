#include <cstdio>
#include <iostream>
#include <memory>
#include <qv/entityStateRepository.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/hlaObject.h>

namespace {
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
  (void)fullReport;
}

void DtStateMsg::printDecoded(DtHlaObject* obj, bool fullReport) const {
  printDecoded(obj, fullReport, std::cout);
  std::cout.flush();
}

DtHlaObject::DtHlaObject(DtExerciseConn* conn, const DtObjectInstanceHandle& id, const DtObjectClassHandle& cls,
                         DtObjClassDesc* desc, const DtString& name, bool local)
    : conn_(conn), id_(id), classHandle_(cls), desc_(desc), name_(name), local_(local) {}

DtHlaObject::~DtHlaObject() {}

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
  if (in == inScope_) return;
  inScope_ = in;
  scope_.invoke(this);
}
