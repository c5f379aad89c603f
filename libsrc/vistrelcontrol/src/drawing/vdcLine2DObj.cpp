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
  pdu_.setOffset(DtVector64());
}

DtVdcLine2DObject::DtVdcLine2DObject(const DtVdcLine2DObject& o) = default;
DtVdcLine2DObject& DtVdcLine2DObject::operator=(const DtVdcLine2DObject& o) = default;
DtVdcLine2DObject::~DtVdcLine2DObject() {}

DtVistrelDrawControlPdu* DtVdcLine2DObject::pdu() { return &pdu_; }

void DtVdcLine2DObject::updatePdu() {
  setPduAttach();
  setPduFlashing();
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
DtVdcVector2D& DtVdcLine2DObject::startPosition() { return startPosition_; }
void DtVdcLine2DObject::setStartPosition(const DtVdcVector2D& position) { startPosition_ = position; }
DtVdcVector2D DtVdcLine2DObject::endPosition() const { return endPosition_; }
DtVdcVector2D& DtVdcLine2DObject::endPosition() { return endPosition_; }
void DtVdcLine2DObject::setEndPosition(const DtVdcVector2D& position) { endPosition_ = position; }

int DtVdcLine2DObject::numSegments() const { return static_cast<int>(segments_.size()); }
void DtVdcLine2DObject::setNumSegments(int n) { DtVdcResizeSegments(segments_, n); }

DtVdcColor DtVdcLine2DObject::color(int i) const {
  const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i);
  return s ? s->color() : DtVdcColor();
}

DtVdcColor& DtVdcLine2DObject::color(int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) return s->color();
  scratchColor_ = DtVdcColor();
  return scratchColor_;
}

void DtVdcLine2DObject::setColor(const DtVdcColor& color, int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setColor(color);
}

DtVdcLineSegment::DtVdcSegmentStyle DtVdcLine2DObject::lineStyle(int i) const {
  const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i);
  return s ? s->style() : DtVdcLineSegment::DtVdcStraight;
}

void DtVdcLine2DObject::setLineStyle(DtVdcLineSegment::DtVdcSegmentStyle style, int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setStyle(style);
}

DtVdcLineSegment::DtVdcSegmentArrowStyle DtVdcLine2DObject::arrowStyle(int i) const {
  const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i);
  return s ? s->arrowStyle() : DtVdcLineSegment::DtVdcNoArrow;
}

void DtVdcLine2DObject::setArrowStyle(DtVdcLineSegment::DtVdcSegmentArrowStyle style, int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setArrowStyle(style);
}

unsigned DtVdcLine2DObject::pattern(int i) const {
  const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i);
  return s ? s->pattern() : 0u;
}

void DtVdcLine2DObject::setPattern(unsigned pattern, int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setPattern(pattern);
}

unsigned DtVdcLine2DObject::thickness(int i) const {
  const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i);
  return s ? s->thickness() : 0u;
}

void DtVdcLine2DObject::setThickness(unsigned thickness, int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setThickness(thickness);
}

double DtVdcLine2DObject::percentage(int i) const {
  const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i);
  return s ? s->percentage() : 0.0;
}

void DtVdcLine2DObject::setPercentage(double percentage, int i) {
  if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setPercentage(percentage);
}

bool DtVdcLine2DObject::flashing() const { return flashing_; }
void DtVdcLine2DObject::setFlashing(bool on) { flashing_ = on; }

void DtVdcLine2DObject::setPduAttach() {
  char start[2], end[2];
  DtVdcScreenPosition(startPosition_, start);
  DtVdcScreenPosition(endPosition_, end);
  pdu_.attachTo(start, end);
}

void DtVdcLine2DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcLine2DObject::setPduNumSegments() { DtVdcSetPduNumSegments(pdu_, segments_.size()); }

void DtVdcLine2DObject::setPduColor(int i) {
  if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentColor(pdu_, unsigned(i), *s);
}

void DtVdcLine2DObject::setPduLineStyle(int i) {
  if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentLineStyle(pdu_, unsigned(i), *s);
}

void DtVdcLine2DObject::setPduArrowStyle(int i) {
  if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentArrowStyle(pdu_, unsigned(i), *s);
}

void DtVdcLine2DObject::setPduPattern(int i) {
  if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentPattern(pdu_, unsigned(i), *s);
}

void DtVdcLine2DObject::setPduThickness(int i) {
  if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentThickness(pdu_, unsigned(i), *s);
}

void DtVdcLine2DObject::setPduPercentage(int i) {
  if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentPercentage(pdu_, unsigned(i), *s);
}
