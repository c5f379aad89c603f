/*
 * Holds the id common to the drawn objects and turns colours into the four bytes a PDU takes.
 */
#include <vistrelControl/vdcAttachablePdu.h>
#include <vistrelControl/vdcObject.h>

DtVdcObject::DtVdcObject(unsigned id) : id_(id) {}

DtVdcObject::DtVdcObject(const DtVdcObject& o) : id_(o.id_) {}

DtVdcObject& DtVdcObject::operator=(const DtVdcObject& o) {
  id_ = o.id_;
  return *this;
}

DtVdcObject::~DtVdcObject() {}

unsigned DtVdcObject::id() const { return id_; }

void DtVdcObject::setId(unsigned id) {
  id_ = id;
  // The id goes to the PDU at once, if there is one. The base constructor cannot do this, since
  // the derived object does not exist yet, so derived constructors write the id themselves.
  if (DtVistrelDrawControlPdu* p = pdu()) p->setObjectId(DtNetU32(id));
}

void DtVdcColorBytes(const DtVdcColor& color, unsigned char rgba[4]) {
  rgba[0] = static_cast<unsigned char>(color.red());
  rgba[1] = static_cast<unsigned char>(color.green());
  rgba[2] = static_cast<unsigned char>(color.blue());
  rgba[3] = static_cast<unsigned char>(color.alpha());
}

void DtVdcSetPduColor(DtVdcAttachablePdu& pdu, const DtVdcColor& color) {
  unsigned char rgba[4];
  DtVdcColorBytes(color, rgba);
  pdu.setColor(rgba);
}
