/*
 * Describes a triangle by three 3D vertices, a color and a flashing flag, and mirrors them into
 * its PDU. The members are the source: the property accessors leave the PDU alone, and updatePdu
 * overwrites its points, color and flag from them. The constructor calls it too, so a new object
 * starts with both in step.
 */
#include <vistrelControl/vdcTriangle3DObj.h>

DtVdcTriangle3DObject::DtVdcTriangle3DObject(unsigned id, const DtVector64& vertex1, const DtVector64& vertex2,
                                             const DtVector64& vertex3, DtVdcColor color, bool flashing)
    : DtVdcObject(id), vertex1_(vertex1), vertex2_(vertex2), vertex3_(vertex3), color_(color), flashing_(flashing),
      pdu_(nullptr) {
  // These identify the object and are written once; later updates leave them alone.
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc3DTriangle)));
  updatePdu();
}

DtVdcTriangle3DObject::DtVdcTriangle3DObject(const DtVdcTriangle3DObject& o) = default;
DtVdcTriangle3DObject& DtVdcTriangle3DObject::operator=(const DtVdcTriangle3DObject& o) = default;
DtVdcTriangle3DObject::~DtVdcTriangle3DObject() {}

// The caller gets a pointer to a member and must not delete it or keep it beyond the object.
DtVistrelDrawControlPdu* DtVdcTriangle3DObject::pdu() { return &pdu_; }

void DtVdcTriangle3DObject::updatePdu() {
  setPduPoints();
  setPduColor();
  setPduFlashing();
}

DtVector64 DtVdcTriangle3DObject::vertex1() const { return vertex1_; }
DtVector64& DtVdcTriangle3DObject::vertex1() { return vertex1_; }
void DtVdcTriangle3DObject::setVertex1(const DtVector64& v) { vertex1_ = v; }
DtVector64 DtVdcTriangle3DObject::vertex2() const { return vertex2_; }
DtVector64& DtVdcTriangle3DObject::vertex2() { return vertex2_; }
void DtVdcTriangle3DObject::setVertex2(const DtVector64& v) { vertex2_ = v; }
DtVector64 DtVdcTriangle3DObject::vertex3() const { return vertex3_; }
DtVector64& DtVdcTriangle3DObject::vertex3() { return vertex3_; }
void DtVdcTriangle3DObject::setVertex3(const DtVector64& v) { vertex3_ = v; }
DtVdcColor DtVdcTriangle3DObject::color() const { return color_; }
DtVdcColor& DtVdcTriangle3DObject::color() { return color_; }
void DtVdcTriangle3DObject::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcTriangle3DObject::flashing() const { return flashing_; }
void DtVdcTriangle3DObject::setFlashing(bool on) { flashing_ = on; }

// Vertices go in as stored, without the doubling the 2D triangle applies: (10, 0, 5) stays (10, 0,
// 5). Points 0 to 2 follow vertex1 to vertex3.
void DtVdcTriangle3DObject::setPduPoints() {
  pdu_.setPoint(0, vertex1_);
  pdu_.setPoint(1, vertex2_);
  pdu_.setPoint(2, vertex3_);
}

void DtVdcTriangle3DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcTriangle3DObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }
