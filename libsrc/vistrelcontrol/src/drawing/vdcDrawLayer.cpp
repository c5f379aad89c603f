/*
 * Represents a named drawing layer together with the packet that announces it. The constructor
 * sets the type and id once, and updatePdu copies the name into the packet.
 */
#include <vistrelControl/vdcDrawLayer.h>

DtVdcDrawLayerObject::DtVdcDrawLayerObject(unsigned id, const DtString& name)
    : DtVdcObject(id), name_(name), pdu_(nullptr) {
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdcLayer)));
  pdu_.setObjectId(DtNetU32(id));
  updatePdu();
}

DtVdcDrawLayerObject::DtVdcDrawLayerObject(const DtVdcDrawLayerObject& o)
    : DtVdcObject(o), name_(o.name_), pdu_(o.pdu_) {}

DtVdcDrawLayerObject& DtVdcDrawLayerObject::operator=(const DtVdcDrawLayerObject& o) {
  if (this != &o) {
    DtVdcObject::operator=(o);
    name_ = o.name_;
    pdu_ = o.pdu_;
  }
  return *this;
}

DtVdcDrawLayerObject::~DtVdcDrawLayerObject() {}

// Points into this object, so it must not be used after the object is gone.
DtVistrelDrawControlPdu* DtVdcDrawLayerObject::pdu() { return &pdu_; }

void DtVdcDrawLayerObject::updatePdu() { pdu_.setName(name_); }

DtString DtVdcDrawLayerObject::layerName() const { return name_; }
