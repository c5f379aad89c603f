// Line PDUs (family 2520): a line between the anchors of the attachment
// block, made of segments with their own look. One class reads all three
// layouts: current, version-0 plain and version-0 segmented (family 2530).
#pragma once
#include <vistrelControl/vdcAttachablePdu.h>

class DtVdcLinePdu : public DtVdcAttachablePdu {
public:
  // Fixed underlying type: a caller may pass any value.
  enum DtVdcLineArrowStyle : int {
    DtVdcStyleNoArrow = 0,
    DtVdcStyleArrowEnd = 1,
    DtVdcStyleArrowStart = 2,
    DtVdcStyleArrowDouble = 3
  };
  enum DtVdcLineAppearance : int { DtVdcLineAppearanceStraight = 0, DtVdcLineAppearanceLightning = 8 };

  explicit DtVdcLinePdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcLinePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  DtVdcLinePdu(const DtVdcLinePdu& o) = default;
  DtVdcLinePdu& operator=(const DtVdcLinePdu& o) = default;
  ~DtVdcLinePdu() override;

  virtual void setNumSegments(unsigned char n);
  virtual unsigned char numSegments() const;
  virtual void setArrowStyle(DtVdcLineArrowStyle style);
  virtual void setArrowStyle(unsigned int i, DtVdcLineArrowStyle style);
  virtual DtVdcLineArrowStyle arrowStyle(unsigned int i) const;
  virtual void setAppearance(DtVdcLineAppearance appearance);
  virtual void setAppearance(unsigned int i, DtVdcLineAppearance appearance);
  virtual DtVdcLineAppearance appearance(unsigned int i) const;
  virtual void setThickness(unsigned char thickness);
  virtual void setThickness(unsigned int i, unsigned char thickness);
  virtual unsigned char thickness(unsigned int i) const;
  virtual void setPattern(DtNetU32 pattern);
  virtual void setPattern(unsigned int i, DtNetU32 pattern);
  virtual DtNetU32 pattern(unsigned int i) const;
  virtual void setColor(unsigned int i, const unsigned char* rgba);
  // Segment i's four colour bytes, or null when there is no such segment.
  virtual const unsigned char* color(unsigned int i) const;
  virtual void setPercentage(unsigned int i, unsigned char percent);
  virtual unsigned char percentage(unsigned int i) const;
  virtual void setCheckLos(bool on);
  virtual bool checkLos() const;
  virtual void setProjected(bool on);
  virtual bool projected() const;
  using DtVdcAttachablePdu::typeString;
  virtual const char* typeString(DtVdcLineArrowStyle style) const;
  virtual const char* typeString(DtVdcLineAppearance appearance) const;

  // The un-indexed colour is segment 0's in the current form (four zero
  // bytes for a line without segments).
  void setColor(const unsigned char* rgba) override;
  const unsigned char* color() const override;

  void printData() const override;

protected:
  // Builds the bases only; the version-0 classes size the PDU themselves.
  explicit DtVdcLinePdu(double);

private:
  enum Layout { Current, SegmentedV0, PlainV0 };
  Layout layout() const {
    if (!layoutKnown_ || layoutAt_ != writeCount()) readLayout();
    return layout_;
  }
  // Works out the layout, the first record's offset and the segment count.
  void readLayout() const;
  // Offset of segment i's record, or -1 when the line has no such segment.
  long record(unsigned int i) const {
    if (layout() == PlainV0 || i >= segments_) return -1;
    return records_ + 16 * static_cast<long>(i);
  }
  // Offset of a look field of segment i: the single field of a plain line
  // (whatever i), else the field in segment i's record; -1 when the line
  // has no segment i.
  long lookField(unsigned int i, long plainOffset, long inRecord) const;
  void setStyleBits(long at, unsigned char mask, unsigned int value);

  // The layout, worked out again only after the bytes change.
  mutable bool layoutKnown_ = false;
  mutable unsigned layoutAt_ = 0;
  mutable Layout layout_ = Current;
  mutable long records_ = 0;
  mutable unsigned segments_ = 0;
};

// The version-0 plain line: one look for the whole line.
class DtVdcLinePduV0 : public DtVdcLinePdu {
public:
  explicit DtVdcLinePduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcLinePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcLinePduV0() override;
};

// The version-0 segmented line (family 2530, types 2531 and 2532).
class DtVdcSegmentedLinePduV0 : public DtVdcLinePdu {
public:
  explicit DtVdcSegmentedLinePduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcSegmentedLinePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcSegmentedLinePduV0() override;
};
