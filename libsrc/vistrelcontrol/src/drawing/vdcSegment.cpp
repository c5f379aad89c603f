/*
 * Holds the look of one line segment and writes it into a line PDU. DtVdcLineSegment is a plain
 * value; the per-segment functions each translate one of its properties to the PDU's form at a
 * given index. DtVdcSetPduSegments ties them together: it writes the count, then runs every
 * per-segment writer over the list, so a new property needs both a writer and a call there.
 */
#include <vistrelControl/vdcLinePdu.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcSegment.h>
#include <vistrelControl/vdcTruncate.h>

// The default segment is white with all 32 pattern bits set, thickness 1 and no arrow; its
// percentage of 1.0 goes out as 100.
DtVdcLineSegment::DtVdcLineSegment()
    : color_(DtVdcColor::DtVdcWhite), pattern_(0xFFFFFFFFu), thickness_(1), percentage_(1.0), style_(DtVdcStraight),
      arrowStyle_(DtVdcNoArrow) {}

DtVdcLineSegment::DtVdcLineSegment(double percentage, DtVdcColor color, unsigned pattern, unsigned thickness,
                                   DtVdcSegmentStyle style, DtVdcSegmentArrowStyle arrowStyle)
    : color_(color), pattern_(pattern), thickness_(thickness), percentage_(percentage), style_(style),
      arrowStyle_(arrowStyle) {}

DtVdcLineSegment::DtVdcLineSegment(const DtVdcLineSegment& o)
    : color_(o.color_), pattern_(o.pattern_), thickness_(o.thickness_), percentage_(o.percentage_), style_(o.style_),
      arrowStyle_(o.arrowStyle_) {}

DtVdcLineSegment& DtVdcLineSegment::operator=(const DtVdcLineSegment& o) {
  if (this != &o) {
    color_ = o.color_;
    pattern_ = o.pattern_;
    thickness_ = o.thickness_;
    percentage_ = o.percentage_;
    style_ = o.style_;
    arrowStyle_ = o.arrowStyle_;
  }
  return *this;
}

// The count is narrowed to an unsigned char, so callers must keep it at 255 or below.
void DtVdcSetPduNumSegments(DtVdcLinePdu& pdu, std::size_t count) {
  pdu.setNumSegments(static_cast<unsigned char>(count));
}

void DtVdcSetPduSegmentColor(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment) {
  unsigned char rgba[4];
  DtVdcColorBytes(segment.color(), rgba);
  pdu.setColor(i, rgba);
}

void DtVdcSetPduSegmentPattern(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment) {
  pdu.setPattern(i, DtNetU32(segment.pattern()));
}

void DtVdcSetPduSegmentThickness(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment) {
  pdu.setThickness(i, static_cast<unsigned char>(segment.thickness()));
}

// Anything other than lightning is sent as straight.
void DtVdcSetPduSegmentLineStyle(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment) {
  pdu.setAppearance(i, segment.style() == DtVdcLineSegment::DtVdcLightning ? DtVdcLinePdu::DtVdcLineAppearanceLightning
                                                                           : DtVdcLinePdu::DtVdcLineAppearanceStraight);
}

// The PDU has its own arrow enum, so values are mapped by name and not cast; no arrow, or a value
// not listed, falls to DtVdcStyleNoArrow.
void DtVdcSetPduSegmentArrowStyle(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment) {
  DtVdcLinePdu::DtVdcLineArrowStyle style = DtVdcLinePdu::DtVdcStyleNoArrow;
  switch (segment.arrowStyle()) {
    case DtVdcLineSegment::DtVdcArrowEnd:
      style = DtVdcLinePdu::DtVdcStyleArrowEnd;
      break;
    case DtVdcLineSegment::DtVdcArrowStart:
      style = DtVdcLinePdu::DtVdcStyleArrowStart;
      break;
    case DtVdcLineSegment::DtVdcArrowDouble:
      style = DtVdcLinePdu::DtVdcStyleArrowDouble;
      break;
    default:
      break;
  }
  pdu.setArrowStyle(i, style);
}

// The segment stores a fraction and the PDU takes a percentage: 0.25 becomes 25.
void DtVdcSetPduSegmentPercentage(DtVdcLinePdu& pdu, unsigned i, const DtVdcLineSegment& segment) {
  pdu.setPercentage(i, DtVdcTruncToU8(100.0 * segment.percentage()));
}

// An empty list writes a count of 0 and touches no segment entry.
void DtVdcSetPduSegments(DtVdcLinePdu& pdu, const std::vector<DtVdcLineSegment>& segments) {
  DtVdcSetPduNumSegments(pdu, segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const unsigned idx = static_cast<unsigned>(i);
    DtVdcSetPduSegmentColor(pdu, idx, segments[i]);
    DtVdcSetPduSegmentPattern(pdu, idx, segments[i]);
    DtVdcSetPduSegmentThickness(pdu, idx, segments[i]);
    DtVdcSetPduSegmentLineStyle(pdu, idx, segments[i]);
    DtVdcSetPduSegmentArrowStyle(pdu, idx, segments[i]);
    DtVdcSetPduSegmentPercentage(pdu, idx, segments[i]);
  }
}
