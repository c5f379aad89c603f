// Segment list of the 2D and 3D line objects: checked access by index and
// the constructors' segment rule.
#pragma once
#include <vector>
#include <vistrelControl/vdcSegment.h>

// Segment i, or null when i lies outside 0..size-1.
inline const DtVdcLineSegment* DtVdcSegmentAt(const std::vector<DtVdcLineSegment>& segments, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < segments.size() ? &segments[static_cast<std::size_t>(i)] : nullptr;
}
inline DtVdcLineSegment* DtVdcSegmentAt(std::vector<DtVdcLineSegment>& segments, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < segments.size() ? &segments[static_cast<std::size_t>(i)] : nullptr;
}

// n segments of one look, each taking 1/n of the line; none when n <= 0.
inline std::vector<DtVdcLineSegment> DtVdcMakeSegments(int n, const DtVdcColor& color,
                                                       DtVdcLineSegment::DtVdcSegmentStyle style,
                                                       DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle,
                                                       unsigned thickness, unsigned pattern) {
  std::vector<DtVdcLineSegment> segments;
  if (n <= 0) return segments;
  segments.resize(static_cast<std::size_t>(n));
  for (DtVdcLineSegment& s : segments) {
    s.setColor(color);
    s.setPattern(pattern);
    s.setThickness(thickness);
    s.setStyle(style);
    s.setArrowStyle(arrowStyle);
    s.setPercentage(1.0 / n);
  }
  return segments;
}

// Keeps the first segments; new ones take the segment defaults. A negative
// count is refused.
inline void DtVdcResizeSegments(std::vector<DtVdcLineSegment>& segments, int n) {
  if (n >= 0) segments.resize(static_cast<std::size_t>(n));
}
