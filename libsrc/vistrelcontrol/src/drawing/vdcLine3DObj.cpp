/*
 * Keeps a 3D line as two attach points, an offset, three flags and a list of segments, next to the
 * PDU that describes it. The constructor fills the fields first and then has updatePdu() copy them
 * into the PDU. After that the fields and the PDU are separate: the plain setters change the
 * fields, and the setPdu methods carry them over one property at a time.
 */
#include <vistrelControl/vdcLine3DObj.h>
#include "vdcLineSegments.h"

DtVdcLine3DObject::DtVdcLine3DObject(unsigned id, const DtVdc3DAttachPoint& startAttachment,
                                     const DtVdc3DAttachPoint& endAttachment, int numSegments,
                                     const DtVector64& enuOffset, DtVdcColor color,
                                     DtVdcLineSegment::DtVdcSegmentStyle style,
                                     DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle, unsigned thickness,
                                     unsigned pattern, bool flashing, bool checkLos, bool projected)
    : DtVdcObject(id), startAttachment_(startAttachment), endAttachment_(endAttachment), enuOffset_(enuOffset),
      flashing_(flashing), checkLos_(checkLos), projected_(projected),
      segments_(DtVdcMakeSegments(numSegments, color, style, arrowStyle, thickness, pattern)), pdu_(nullptr) {
  // The id and the type are written only here, as updatePdu() leaves them out. A later change of
  // id goes through DtVdcObject::setId(), which writes to the PDU itself.
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc3DLine)));
  updatePdu();
}

DtVdcLine3DObject::DtVdcLine3DObject(const DtVdcLine3DObject& o) = default;
DtVdcLine3DObject& DtVdcLine3DObject::operator=(const DtVdcLine3DObject& o) = default;
DtVdcLine3DObject::~DtVdcLine3DObject() {}

DtVistrelDrawControlPdu* DtVdcLine3DObject::pdu() { return &pdu_; }

void DtVdcLine3DObject::updatePdu() {
  setPduAttach();
  setPduOffset();
  setPduFlashing();
  setPduCheckLos();
  setPduProjected();
  // The segment records must exist before the loop writes into them, so the count comes first.
  // With no segments the loop does nothing.
  setPduNumSegments();
  const int n = numSegments();
  for (int i = 0; i < n; ++i) {
    setPduColor(i);
    setPduPattern(i);
    setPduThickness(i);
    setPduLineStyle(i);
    setPduArrowStyle(i);
    setPduPercentage(i);
  }
}

DtVdc3DAttachPoint DtVdcLine3DObject::startAttachment() const { return startAttachment_; }
// The non-const accessors hand out the stored field itself. A change made through them needs
// setPduAttach(), or setPduOffset() for the offset, to show in the PDU.
DtVdc3DAttachPoint& DtVdcLine3DObject::startAttachment() { return startAttachment_; }
void DtVdcLine3DObject::setStartAttachment(const DtVdc3DAttachPoint& attachment) { startAttachment_ = attachment; }
DtVdc3DAttachPoint DtVdcLine3DObject::endAttachment() const { return endAttachment_; }
DtVdc3DAttachPoint& DtVdcLine3DObject::endAttachment() { return endAttachment_; }
void DtVdcLine3DObject::setEndAttachment(const DtVdc3DAttachPoint& attachment) { endAttachment_ = attachment; }
DtVector64 DtVdcLine3DObject::enuOffset() const { return enuOffset_; }
DtVector64& DtVdcLine3DObject::enuOffset() { return enuOffset_; }
void DtVdcLine3DObject::setEnuOffset(const DtVector64& offset) { enuOffset_ = offset; }

DT_VDC_SEGMENTED_LINE_MEMBERS(DtVdcLine3DObject)

bool DtVdcLine3DObject::flashing() const { return flashing_; }
void DtVdcLine3DObject::setFlashing(bool on) { flashing_ = on; }
bool DtVdcLine3DObject::checkLos() const { return checkLos_; }
void DtVdcLine3DObject::setCheckLos(bool on) { checkLos_ = on; }
bool DtVdcLine3DObject::projected() const { return projected_; }
void DtVdcLine3DObject::setProjected(bool on) { projected_ = on; }

void DtVdcLine3DObject::setPduAttach() { DtVdcSetPduAttach(pdu_, startAttachment_, endAttachment_); }
void DtVdcLine3DObject::setPduOffset() { pdu_.setOffset(enuOffset_); }
void DtVdcLine3DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcLine3DObject::setPduCheckLos() { pdu_.setCheckLos(checkLos_); }
void DtVdcLine3DObject::setPduProjected() { pdu_.setProjected(projected_); }
