/*
 * Keeps a 2D line as two end positions, a flashing flag and a list of segments, next to the PDU
 * that describes it. The plain setters here change only the object. The setPdu methods each copy
 * one property into the PDU, and updatePdu() copies them in turn, so a changed line needs one of
 * these calls before its PDU is up to date.
 */
#include <vistrelControl/vdcLine2DObj.h>
#include <vistrelControl/vdcScreen.h>
#include "vdcLineSegments.h"

DtVdcLine2DObject::DtVdcLine2DObject(unsigned id, const DtVdcVector2D& startPosition, const DtVdcVector2D& endPosition,
                                     int numSegments, DtVdcColor color, DtVdcLineSegment::DtVdcSegmentStyle style,
                                     DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle, unsigned thickness,
                                     unsigned pattern, bool flashing)
    : DtVdcObject(id), startPosition_(startPosition), endPosition_(endPosition), flashing_(flashing),
      segments_(DtVdcMakeSegments(numSegments, color, style, arrowStyle, thickness, pattern)), pdu_(nullptr) {
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc2DLine)));
  updatePdu();
  // updatePdu() does not write the offset, so the constructor does it once.
  pdu_.setOffset(DtVector64());
}

DtVdcLine2DObject::DtVdcLine2DObject(const DtVdcLine2DObject& o) = default;
DtVdcLine2DObject& DtVdcLine2DObject::operator=(const DtVdcLine2DObject& o) = default;
DtVdcLine2DObject::~DtVdcLine2DObject() {}

DtVistrelDrawControlPdu* DtVdcLine2DObject::pdu() { return &pdu_; }

void DtVdcLine2DObject::updatePdu() {
  setPduAttach();
  setPduFlashing();
  // The count goes before the segment looks, because a line PDU makes room for its segment records
  // by it.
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

DtVdcVector2D DtVdcLine2DObject::startPosition() const { return startPosition_; }
// Changes through this reference reach the PDU only with the next setPduAttach() or updatePdu().
DtVdcVector2D& DtVdcLine2DObject::startPosition() { return startPosition_; }
void DtVdcLine2DObject::setStartPosition(const DtVdcVector2D& position) { startPosition_ = position; }
DtVdcVector2D DtVdcLine2DObject::endPosition() const { return endPosition_; }
DtVdcVector2D& DtVdcLine2DObject::endPosition() { return endPosition_; }
void DtVdcLine2DObject::setEndPosition(const DtVdcVector2D& position) { endPosition_ = position; }

DT_VDC_SEGMENTED_LINE_MEMBERS(DtVdcLine2DObject)

bool DtVdcLine2DObject::flashing() const { return flashing_; }
void DtVdcLine2DObject::setFlashing(bool on) { flashing_ = on; }

void DtVdcLine2DObject::setPduAttach() {
  char start[2], end[2];
  DtVdcScreenPosition(startPosition_, start);
  DtVdcScreenPosition(endPosition_, end);
  pdu_.attachTo(start, end);
}

void DtVdcLine2DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
