// Segment list of the 2D and 3D line objects: checked access by index and
// the constructors' segment rule.
#pragma once
#include <vector>
#include <vistrelControl/vdcSegment.h>

// Segment i, or null when i lies outside 0..size-1.
inline const DtVdcLineSegment* DtVdcSegmentAt(const std::vector<DtVdcLineSegment>& segments, int i) {
  // The sign is tested before the cast, so a negative index is never turned into a large unsigned
  // one. With 3 segments, 0 to 2 give a pointer, while -1 and 3 give null. The pointer goes stale
  // when the vector is resized.
  return i >= 0 && static_cast<std::size_t>(i) < segments.size() ? &segments[static_cast<std::size_t>(i)] : nullptr;
}
// The writable form serves the setters and the reference accessor in the macro below. On null a
// setter does nothing. color(int) then resets scratchColor_ and returns it, so a write through
// that reference changes no segment, and the next bad index wipes it.
inline DtVdcLineSegment* DtVdcSegmentAt(std::vector<DtVdcLineSegment>& segments, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < segments.size() ? &segments[static_cast<std::size_t>(i)] : nullptr;
}

// n segments of one look, each taking 1/n of the line; none when n <= 0.
inline std::vector<DtVdcLineSegment> DtVdcMakeSegments(int n, const DtVdcColor& color,
                                                       DtVdcLineSegment::DtVdcSegmentStyle style,
                                                       DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle,
                                                       unsigned thickness, unsigned pattern) {
  std::vector<DtVdcLineSegment> segments;
  // A negative count must not reach resize(), where the cast would make it a huge size. Zero also
  // stops here and gives an object without segments, for which updatePdu() writes no looks.
  if (n <= 0) return segments;
  segments.resize(static_cast<std::size_t>(n));
  // All segments start out alike. The indexed setters of the line objects can change them one by
  // one afterwards.
  for (DtVdcLineSegment& s : segments) {
    s.setColor(color);
    s.setPattern(pattern);
    s.setThickness(thickness);
    s.setStyle(style);
    s.setArrowStyle(arrowStyle);
    // The share is a fraction of 1, not a number out of 100: with n = 4 each segment gets 0.25.
    // The 1.0 keeps the division in floating point, as 1 / n in integers would be 0 for any n
    // above 1.
    s.setPercentage(1.0 / n);
  }
  return segments;
}

// Keeps the first segments; new ones take the segment defaults. A negative
// count is refused.
inline void DtVdcResizeSegments(std::vector<DtVdcLineSegment>& segments, int n) {
  // The shares of the kept segments are not adjusted: four segments of 0.25 cut down to two cover
  // only half the line until the caller sets new percentages. Zero empties the list. References
  // obtained earlier from color(int) must not be used after a resize. The PDU still has the old
  // count until setPduNumSegments() or updatePdu() runs, and segments that were added need their
  // looks written as well.
  if (n >= 0) segments.resize(static_cast<std::size_t>(n));
}

// The members the 2D and 3D line objects share, written once: the segment
// list's accessors and the writing of each segment's look into the PDU. Each
// object's source expands it with its class name (members segments_, pdu_
// and scratchColor_).
#define DT_VDC_SEGMENTED_LINE_MEMBERS(Line) \
  int Line::numSegments() const { return static_cast<int>(segments_.size()); } \
  void Line::setNumSegments(int n) { DtVdcResizeSegments(segments_, n); } \
  \
  DtVdcColor Line::color(int i) const { \
    const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i); \
    return s ? s->color() : DtVdcColor(); \
  } \
  \
  DtVdcColor& Line::color(int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) return s->color(); \
    scratchColor_ = DtVdcColor(); \
    return scratchColor_; \
  } \
  \
  void Line::setColor(const DtVdcColor& color, int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setColor(color); \
  } \
  \
  DtVdcLineSegment::DtVdcSegmentStyle Line::lineStyle(int i) const { \
    const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i); \
    return s ? s->style() : DtVdcLineSegment::DtVdcStraight; \
  } \
  \
  void Line::setLineStyle(DtVdcLineSegment::DtVdcSegmentStyle style, int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setStyle(style); \
  } \
  \
  DtVdcLineSegment::DtVdcSegmentArrowStyle Line::arrowStyle(int i) const { \
    const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i); \
    return s ? s->arrowStyle() : DtVdcLineSegment::DtVdcNoArrow; \
  } \
  \
  void Line::setArrowStyle(DtVdcLineSegment::DtVdcSegmentArrowStyle style, int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setArrowStyle(style); \
  } \
  \
  unsigned Line::pattern(int i) const { \
    const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i); \
    return s ? s->pattern() : 0u; \
  } \
  \
  void Line::setPattern(unsigned pattern, int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setPattern(pattern); \
  } \
  \
  unsigned Line::thickness(int i) const { \
    const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i); \
    return s ? s->thickness() : 0u; \
  } \
  \
  void Line::setThickness(unsigned thickness, int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setThickness(thickness); \
  } \
  \
  double Line::percentage(int i) const { \
    const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i); \
    return s ? s->percentage() : 0.0; \
  } \
  \
  void Line::setPercentage(double percentage, int i) { \
    if (DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) s->setPercentage(percentage); \
  } \
  \
  void Line::setPduNumSegments() { DtVdcSetPduNumSegments(pdu_, segments_.size()); } \
  \
  void Line::setPduColor(int i) { \
    if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentColor(pdu_, unsigned(i), *s); \
  } \
  \
  void Line::setPduLineStyle(int i) { \
    if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentLineStyle(pdu_, unsigned(i), *s); \
  } \
  \
  void Line::setPduArrowStyle(int i) { \
    if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentArrowStyle(pdu_, unsigned(i), *s); \
  } \
  \
  void Line::setPduPattern(int i) { \
    if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentPattern(pdu_, unsigned(i), *s); \
  } \
  \
  void Line::setPduThickness(int i) { \
    if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentThickness(pdu_, unsigned(i), *s); \
  } \
  \
  void Line::setPduPercentage(int i) { \
    if (const DtVdcLineSegment* s = DtVdcSegmentAt(segments_, i)) DtVdcSetPduSegmentPercentage(pdu_, unsigned(i), *s); \
  }
