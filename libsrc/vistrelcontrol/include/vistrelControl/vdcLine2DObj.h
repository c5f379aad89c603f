// A line drawn over the viewer's picture in screen space, from a start to an
// end position, made of one or more segments with their own look.
#pragma once
#include <vector>
#include <vistrelControl/vdcLinePdu.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcSegment.h>
#include <vistrelControl/vdcVector2D.h>

class DtVdcLine2DObject : public DtVdcObject {
public:
  // Positions are screen fractions (0 to 1). The line gets numSegments
  // segments of the given look, each taking an equal share of its length
  // (none for a count of 0 or less).
  DtVdcLine2DObject(unsigned id, const DtVdcVector2D& startPosition, const DtVdcVector2D& endPosition, int numSegments,
                    DtVdcColor color, DtVdcLineSegment::DtVdcSegmentStyle style,
                    DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle, unsigned thickness, unsigned pattern,
                    bool flashing);
  DtVdcLine2DObject(const DtVdcLine2DObject& o);
  DtVdcLine2DObject& operator=(const DtVdcLine2DObject& o);
  ~DtVdcLine2DObject() override;

  // A DtVdcLinePdu of type 2521.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtVdcVector2D startPosition() const;
  virtual DtVdcVector2D& startPosition();
  virtual void setStartPosition(const DtVdcVector2D& position);
  virtual DtVdcVector2D endPosition() const;
  virtual DtVdcVector2D& endPosition();
  virtual void setEndPosition(const DtVdcVector2D& position);

  virtual int numSegments() const;
  // Keeps the first segments; new ones take the segment defaults. A negative
  // count changes nothing.
  virtual void setNumSegments(int n);

  // Segment i's look. An index outside 0..numSegments()-1 reads as zero (a
  // default colour) and is ignored by the setters; the modifiable colour of
  // such an index is a scratch value that reaches no segment.
  virtual DtVdcColor color(int i) const;
  virtual DtVdcColor& color(int i);
  virtual void setColor(const DtVdcColor& color, int i);
  virtual DtVdcLineSegment::DtVdcSegmentStyle lineStyle(int i) const;
  virtual void setLineStyle(DtVdcLineSegment::DtVdcSegmentStyle style, int i);
  virtual DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle(int i) const;
  virtual void setArrowStyle(DtVdcLineSegment::DtVdcSegmentArrowStyle style, int i);
  virtual unsigned pattern(int i) const;
  virtual void setPattern(unsigned pattern, int i);
  virtual unsigned thickness(int i) const;
  virtual void setThickness(unsigned thickness, int i);
  // The fraction of the line's length (1.0 = all of it).
  virtual double percentage(int i) const;
  virtual void setPercentage(double percentage, int i);

  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu().
  virtual void setPduAttach();
  virtual void setPduFlashing();
  virtual void setPduNumSegments();
  virtual void setPduColor(int i);
  virtual void setPduLineStyle(int i);
  virtual void setPduArrowStyle(int i);
  virtual void setPduPattern(int i);
  virtual void setPduThickness(int i);
  virtual void setPduPercentage(int i);

private:
  DtVdcVector2D startPosition_;
  DtVdcVector2D endPosition_;
  bool flashing_;
  std::vector<DtVdcLineSegment> segments_;
  DtVdcLinePdu pdu_;
  DtVdcColor scratchColor_;
};
