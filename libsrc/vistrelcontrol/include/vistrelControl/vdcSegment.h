// The look of one segment of a drawn line, and the steps by which a line
// object writes its segments into its line PDU.
#pragma once
#include <cstddef>
#include <vector>
#include <vistrelControl/vdcColor.h>

class DtVdcLinePdu;

class DtVdcLineSegment {
public:
  // Fixed underlying type: a style outside the list is stored as given.
  enum DtVdcSegmentStyle : int { DtVdcStraight = 0, DtVdcLightning = 1 };
  enum DtVdcSegmentArrowStyle : int { DtVdcNoArrow = 0, DtVdcArrowEnd = 1, DtVdcArrowStart = 2, DtVdcArrowDouble = 3 };

  // White, opaque, pattern 0xFFFFFFFF, thickness 1, the whole line, straight, no arrow.
  DtVdcLineSegment();
  DtVdcLineSegment(double percentage, DtVdcColor color, unsigned pattern, unsigned thickness,
                   DtVdcSegmentStyle style, DtVdcSegmentArrowStyle arrowStyle);
  DtVdcLineSegment(const DtVdcLineSegment& o);
  DtVdcLineSegment& operator=(const DtVdcLineSegment& o);

  DtVdcColor color() const { return color_; }
  DtVdcColor& color() { return color_; }
  unsigned pattern() const { return pattern_; }
  unsigned thickness() const { return thickness_; }
  // The fraction of the line's length that the segment takes (1.0 = all).
  double percentage() const { return percentage_; }
  DtVdcSegmentStyle style() const { return style_; }
  DtVdcSegmentArrowStyle arrowStyle() const { return arrowStyle_; }

  void setColor(const DtVdcColor& color) { color_ = color; }
  void setPattern(unsigned pattern) { pattern_ = pattern; }
  void setThickness(unsigned thickness) { thickness_ = thickness; }
  void setPercentage(double percentage) { percentage_ = percentage; }
  void setStyle(DtVdcSegmentStyle style) { style_ = style; }
  void setArrowStyle(DtVdcSegmentArrowStyle arrowStyle) { arrowStyle_ = arrowStyle; }

private:
  DtVdcColor color_;
  unsigned pattern_;
  unsigned thickness_;
  double percentage_;
  DtVdcSegmentStyle style_;
  DtVdcSegmentArrowStyle arrowStyle_;
};

// The segment steps of a line object's updatePdu(). The PDU's segment
// setters ignore an index at or past its own count.

// The PDU's segment count: the number of segments, low 8 bits.
void DtVdcSetPduNumSegments(DtVdcLinePdu& pdu, std::size_t count);
// Segment i's colour bytes.
void DtVdcSetPduSegmentColor(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment);
void DtVdcSetPduSegmentPattern(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment);
// Low 8 bits of the thickness.
void DtVdcSetPduSegmentThickness(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment);
// Lightning for style 1, straight for any other.
void DtVdcSetPduSegmentLineStyle(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment);
// Arrow styles 1 to 3 as they are, no arrow for any other.
void DtVdcSetPduSegmentArrowStyle(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment);
// 100 times the fraction, truncated toward zero to an int, low 8 bits.
void DtVdcSetPduSegmentPercentage(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment);
// The count, then for each segment the six steps above in that order.
void DtVdcSetPduSegments(DtVdcLinePdu& pdu, const std::vector<DtVdcLineSegment>& segments);
