// A line in the viewer's world between two anchors (locations, entities or
// other draw objects), made of one or more segments with their own look.
#pragma once
#include <vector>
#include <qv/vector.h>
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcLinePdu.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcSegment.h>

class DtVdcLine3DObject : public DtVdcObject {
public:
  // enuOffset: the offset from the anchors in their east-north-up frame. The
  // line gets numSegments segments of the given look, each taking an equal
  // share of its length (none for a count of 0 or less).
  DtVdcLine3DObject(unsigned id, const DtVdc3DAttachPoint& startAttachment, const DtVdc3DAttachPoint& endAttachment,
                    int numSegments, const DtVector64& enuOffset, DtVdcColor color,
                    DtVdcLineSegment::DtVdcSegmentStyle style, DtVdcLineSegment::DtVdcSegmentArrowStyle arrowStyle,
                    unsigned thickness, unsigned pattern, bool flashing, bool checkLos, bool projected);
  DtVdcLine3DObject(const DtVdcLine3DObject& o);
  DtVdcLine3DObject& operator=(const DtVdcLine3DObject& o);
  ~DtVdcLine3DObject() override;

  // A DtVdcLinePdu of type 2522.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtVdc3DAttachPoint startAttachment() const;
  virtual DtVdc3DAttachPoint& startAttachment();
  virtual void setStartAttachment(const DtVdc3DAttachPoint& attachment);
  virtual DtVdc3DAttachPoint endAttachment() const;
  virtual DtVdc3DAttachPoint& endAttachment();
  virtual void setEndAttachment(const DtVdc3DAttachPoint& attachment);
  virtual DtVector64 enuOffset() const;
  virtual DtVector64& enuOffset();
  virtual void setEnuOffset(const DtVector64& offset);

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
  // The line's check-line-of-sight and projected flags.
  virtual bool checkLos() const;
  virtual void setCheckLos(bool on);
  virtual bool projected() const;
  virtual void setProjected(bool on);

  // The steps of updatePdu().
  virtual void setPduAttach();
  virtual void setPduOffset();
  virtual void setPduFlashing();
  virtual void setPduCheckLos();
  virtual void setPduProjected();
  virtual void setPduNumSegments();
  virtual void setPduColor(int i);
  virtual void setPduLineStyle(int i);
  virtual void setPduArrowStyle(int i);
  virtual void setPduPattern(int i);
  virtual void setPduThickness(int i);
  virtual void setPduPercentage(int i);

private:
  DtVdc3DAttachPoint startAttachment_;
  DtVdc3DAttachPoint endAttachment_;
  DtVector64 enuOffset_;
  bool flashing_;
  bool checkLos_;
  bool projected_;
  std::vector<DtVdcLineSegment> segments_;
  DtVdcLinePdu pdu_;
  DtVdcColor scratchColor_;
};
