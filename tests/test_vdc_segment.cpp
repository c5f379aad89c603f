/*
 * Checks how line segments are packed into the 16-byte records that begin at byte 160 of a line
 * PDU. DtVdcSetPduSegments sets the count and fills the records, while the single-step functions
 * each write one field of a record that must already exist. The tests start from newLine and
 * compare raw bytes through record, or single fields through the PDU's accessors. Values wider
 * than their field keep their low bits.
 */
#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include <vistrelControl.h>

namespace {
using Bytes = std::vector<unsigned char>;
using Seg = DtVdcLineSegment;

// Copies the bytes of record i, so segment 1 starts at 176. There is no range check: i must be
// below the PDU's segment count.
Bytes record(const DtVdcLinePdu& pdu, int i) {
  const unsigned char* p = pdu.netRep() + 160 + 16 * i;
  return Bytes(p, p + 16);
}

DtVdcLinePdu newLine() {
  // A new PDU already has one record, which is why a test can write segment 0 without setting a
  // count.
  DtVdcLinePdu pdu;
  pdu.setType(DtNetU32(static_cast<unsigned int>(DtVdc3DLine)));
  return pdu;
}
}  // namespace

TEST(VdcLineSegment, DefaultsAndCopies) {
  Seg s;
  EXPECT_EQ(s.color(), DtVdcColor::DtVdcWhite);
  EXPECT_EQ(s.color().alpha(), 255u);
  EXPECT_EQ(s.pattern(), 0xFFFFFFFFu);
  EXPECT_EQ(s.thickness(), 1u);
  EXPECT_EQ(s.percentage(), 1.0);
  EXPECT_EQ(s.style(), Seg::DtVdcStraight);
  EXPECT_EQ(s.arrowStyle(), Seg::DtVdcNoArrow);

  // Every argument differs from its default, so a field missed by copying would show.
  Seg t(0.5, DtVdcColor::DtVdcRed, 0xF0F0u, 3, Seg::DtVdcLightning, Seg::DtVdcArrowStart);
  const Seg u(t);
  Seg v;
  v = t;
  v = v;
  // The cast gives both list elements the same pointer type, which the braced list requires.
  for (const Seg* x : {&u, const_cast<const Seg*>(&v)}) {
    EXPECT_EQ(x->percentage(), 0.5);
    EXPECT_EQ(x->color(), DtVdcColor::DtVdcRed);
    EXPECT_EQ(x->pattern(), 0xF0F0u);
    EXPECT_EQ(x->thickness(), 3u);
    EXPECT_EQ(x->style(), Seg::DtVdcLightning);
    EXPECT_EQ(x->arrowStyle(), Seg::DtVdcArrowStart);
  }
  v.color().setBlue(255);  // the modifiable reference reaches the field
  EXPECT_EQ(v.color(), DtVdcColor::DtVdcPurple);
  v.setColor(DtVdcColor::DtVdcGreen);
  v.setPattern(1);
  v.setThickness(2);
  v.setPercentage(0.1);
  v.setStyle(Seg::DtVdcStraight);
  v.setArrowStyle(Seg::DtVdcArrowDouble);
  EXPECT_EQ(v.color(), DtVdcColor::DtVdcGreen);
  EXPECT_EQ(v.pattern() + v.thickness(), 3u);
  EXPECT_EQ(v.percentage(), 0.1);
  EXPECT_EQ(v.arrowStyle(), Seg::DtVdcArrowDouble);
}

TEST(VdcLineSegment, DefaultSegmentBytes) {
  DtVdcLinePdu pdu = newLine();
  DtVdcSetPduSegments(pdu, std::vector<Seg>(1));
  EXPECT_EQ(pdu.length(), 176);
  EXPECT_EQ(pdu.numSegments(), 1);
  // Four colour bytes, four pattern bytes, thickness in the last byte of the next four, then style
  // bits, percentage and two zero bytes. The fraction 1.0 is stored as 100.
  EXPECT_EQ(record(pdu, 0), (Bytes{255, 255, 255, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0x00, 100, 0, 0}));
  EXPECT_EQ(pdu.appearance(0), DtVdcLinePdu::DtVdcLineAppearanceStraight);
  EXPECT_EQ(pdu.arrowStyle(0), DtVdcLinePdu::DtVdcStyleNoArrow);
  EXPECT_EQ(pdu.percentage(0), 100);
}

// The style byte combines 0x08 for lightning with the arrow bits, 0x01 for end and 0x02 for start.
// Lightning with a double arrow is therefore 0x08 + 0x03 = 0x0B. Thickness 300 is stored as 44.
TEST(VdcLineSegment, SegmentRecordBytes) {
  std::vector<Seg> segs = {
      Seg(0.25, DtVdcColor(1, 2, 3, 4), 0x01020304u, 300, Seg::DtVdcLightning, Seg::DtVdcArrowEnd),
      Seg(1.0 / 3, DtVdcColor(256 + 10, 20, 30, 40), 0xA0B0C0D0u, 7, Seg::DtVdcStraight, Seg::DtVdcArrowStart),
      Seg(0.5, DtVdcColor::DtVdcOrange, 0, 255, Seg::DtVdcLightning, Seg::DtVdcArrowDouble),
      // Outside the enumerations: straight, no arrow.
      Seg(0.0, DtVdcColor(), 5, 0, static_cast<Seg::DtVdcSegmentStyle>(5), static_cast<Seg::DtVdcSegmentArrowStyle>(7)),
  };
  DtVdcLinePdu pdu = newLine();
  DtVdcSetPduSegments(pdu, segs);
  EXPECT_EQ(pdu.length(), 160 + 16 * 4);
  const unsigned char* p = pdu.netRep();
  EXPECT_EQ(Bytes(p + 152, p + 156), (Bytes{0, 0, 0, 4}));
  const Bytes want[] = {
      {1, 2, 3, 4, 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 44, 0x09, 25, 0, 0},
      {10, 20, 30, 40, 0xA0, 0xB0, 0xC0, 0xD0, 0, 0, 0, 7, 0x02, 33, 0, 0},
      {255, 128, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0x0B, 50, 0, 0},
      {0, 0, 0, 255, 0, 0, 0, 5, 0, 0, 0, 0, 0x00, 0, 0, 0},
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(record(pdu, i), want[i]) << "segment " << i;

  // Writing again over a record with other style bits sets both fields afresh.
  segs[0].setStyle(Seg::DtVdcStraight);
  segs[0].setArrowStyle(Seg::DtVdcNoArrow);
  DtVdcSetPduSegments(pdu, segs);
  // Was 0x09 after the first write, so old bits must be cleared and not merely combined with the
  // new ones.
  EXPECT_EQ(record(pdu, 0)[12], 0x00);
}

TEST(VdcLineSegment, PercentageTruncatesToEightBits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double fraction;
    unsigned byte;
  } cases[] = {{0.25, 25}, {1.0, 100}, {1.0 / 3, 33}, {0.999, 99}, {2.56, 0},
               {3.0, 44},  {-0.01, 255}, {nan, 0}, {1e300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    DtVdcLinePdu pdu = newLine();
    Seg s;
    s.setPercentage(c.fraction);
    DtVdcSetPduSegmentPercentage(pdu, 0, s);
    EXPECT_EQ(pdu.percentage(0), c.byte);
  }
}

TEST(VdcLineSegment, CountKeepsEightBitsAndExtraSegmentsAreDropped) {
  std::vector<Seg> segs(300);
  // Each thickness equals its index, so a later read tells which segment landed in a record.
  for (size_t i = 0; i < segs.size(); ++i) segs[i].setThickness(static_cast<unsigned>(i));
  DtVdcLinePdu pdu = newLine();
  DtVdcSetPduSegments(pdu, segs);
  // 300 - 256 = 44, and the length follows this reduced count. The first 44 segments are the ones
  // kept, as the thickness of record 43 shows.
  EXPECT_EQ(pdu.numSegments(), 44);
  EXPECT_EQ(pdu.length(), 160 + 16 * 44);
  EXPECT_EQ(pdu.thickness(43), 43);

  DtVdcSetPduSegments(pdu, std::vector<Seg>());
  EXPECT_EQ(pdu.numSegments(), 0);
  EXPECT_EQ(pdu.length(), 160);
  DtVdcSetPduSegmentPattern(pdu, 0, Seg());  // no record: ignored
  EXPECT_EQ(pdu.length(), 160);
}

TEST(VdcLineSegment, SingleStepsWriteOneField) {
  DtVdcLinePdu pdu = newLine();
  // The count comes first, because a write to a record that does not exist is ignored.
  DtVdcSetPduNumSegments(pdu, 2);
  Seg s(0.75, DtVdcColor::DtVdcBlue, 0x12345678u, 0x1FF, Seg::DtVdcLightning, Seg::DtVdcArrowDouble);
  DtVdcSetPduSegmentColor(pdu, 1, s);
  DtVdcSetPduSegmentPattern(pdu, 1, s);
  DtVdcSetPduSegmentThickness(pdu, 1, s);
  DtVdcSetPduSegmentLineStyle(pdu, 1, s);
  // The arrow bits and percentage are still 0 here: a record added by raising the count starts
  // with percentage 0, unlike the 100 in the first record of a new PDU.
  EXPECT_EQ(record(pdu, 1), (Bytes{0, 0, 255, 255, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 255, 0x08, 0, 0, 0}));
  DtVdcSetPduSegmentArrowStyle(pdu, 1, s);
  DtVdcSetPduSegmentPercentage(pdu, 1, s);
  // Adding the arrow bits 0x03 must leave the lightning bit 0x08 in place.
  EXPECT_EQ(record(pdu, 1)[12], 0x0B);
  EXPECT_EQ(record(pdu, 1)[13], 75);
  // Segment 0 keeps what the new PDU had: 100 percent only.
  EXPECT_EQ(record(pdu, 0), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0}));
}
