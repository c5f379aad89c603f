// Segments of the 2D and 3D line objects: the constructors' share of the
// line, resizing, bounded indexes and what reaches the line PDU.
#include <climits>
#include "shapesTestUtil.h"

using namespace shapes;

namespace {

// Runs the same segment checks on the 2D and the 3D line object through GoogleTest's typed tests.
// makeLine builds either class with one common look, so the expectations need no branch per type.
// Segment data lives in the object and is copied into the line PDU by the constructor and by
// updatePdu(); the tests read the object directly and the PDU through a decode of its bytes.
const DtVdcColor kLook(1, 2, 3, 4);
// This thickness and the pattern differ from the defaults given to added segments, 1 and
// 0xFFFFFFFF, so the two kinds of segment can be told apart.
const unsigned kThickness = 7;
const unsigned kPattern = 0xF0F0F0F0u;

// Declared without a body: a type added to LineTypes needs its own specialization or the tests
// will not link.
template <class L>
L* makeLine(int n);

template <>
DtVdcLine2DObject* makeLine<DtVdcLine2DObject>(int n) {
  return new DtVdcLine2DObject(1, DtVdcVector2D(0, 0), DtVdcVector2D(1, 1), n, kLook, DtVdcLineSegment::DtVdcLightning,
                               DtVdcLineSegment::DtVdcArrowDouble, kThickness, kPattern, false);
}

template <>
DtVdcLine3DObject* makeLine<DtVdcLine3DObject>(int n) {
  return new DtVdcLine3DObject(2, DtVdc3DAttachPoint(DtVector64(1, 2, 3)),
                               DtVdc3DAttachPoint(DtEntityIdentifier(1, 2, 3)), n, DtVector64(), kLook,
                               DtVdcLineSegment::DtVdcLightning, DtVdcLineSegment::DtVdcArrowDouble, kThickness,
                               kPattern, false, false, false);
}

template <class L>
class LineSegments : public ::testing::Test {
protected:
  // Reached as this->line() in the tests, because the fixture is a dependent base class there and
  // a bare name would not be looked up in it.
  std::unique_ptr<L> line(int n) { return std::unique_ptr<L>(makeLine<L>(n)); }
};

typedef ::testing::Types<DtVdcLine2DObject, DtVdcLine3DObject> LineTypes;
TYPED_TEST_SUITE(LineSegments, LineTypes);

struct CountCase {
  int segments;
  int pduCount;  // the count's low 8 bits
  int percent;   // of each segment in the PDU
};

// Percentages are cut to whole numbers: 100 / 3 gives 33 and 100 / 300 gives 0. The count wraps at
// 256, so 300 segments are sent as 300 - 256 = 44.
const CountCase kCounts[] = {{0, 0, 0}, {3, 3, 33}, {4, 4, 25}, {300, 44, 0}};

TYPED_TEST(LineSegments, ConstructorSharesTheLineAndWritesEachSegment) {
  for (const CountCase& c : kCounts) {
    SCOPED_TRACE(c.segments);
    auto l = this->line(c.segments);
    // The object keeps the full count of 300; the wrap shows in the PDU alone.
    ASSERT_EQ(l->numSegments(), c.segments);
    for (int i = 0; i < c.segments; ++i) EXPECT_DOUBLE_EQ(l->percentage(i), 1.0 / c.segments);

    auto pdu = decode<DtVdcLinePdu>(*l);
    EXPECT_EQ(pdu->numSegments(), c.pduCount);
    // The length follows the wrapped count, so 300 segments give 160 + 16 * 44 = 864 bytes.
    EXPECT_EQ(pdu->length(), 160 + 16 * c.pduCount);
    for (int i = 0; i < c.pduCount; ++i) {
      SCOPED_TRACE(i);
      const unsigned u = static_cast<unsigned>(i);
      EXPECT_EQ(pdu->percentage(u), c.percent);
      EXPECT_EQ(rgba(pdu->color(u)), rgba(kLook));
      EXPECT_EQ(unsigned(pdu->pattern(u)), kPattern);
      EXPECT_EQ(pdu->thickness(u), kThickness);
      EXPECT_EQ(pdu->appearance(u), DtVdcLinePdu::DtVdcLineAppearanceLightning);
      EXPECT_EQ(pdu->arrowStyle(u), DtVdcLinePdu::DtVdcStyleArrowDouble);
    }
  }
}

TYPED_TEST(LineSegments, ResizingKeepsTheFirstAndAddsDefaults) {
  auto four = this->line(4);
  four->setNumSegments(2);
  EXPECT_EQ(four->numSegments(), 2);
  EXPECT_EQ(four->thickness(1), kThickness);
  // Shrinking does not share the line out again: the two segments left keep 0.25 each.
  EXPECT_DOUBLE_EQ(four->percentage(1), 0.25);

  auto one = this->line(1);
  one->setNumSegments(3);
  ASSERT_EQ(one->numSegments(), 3);
  EXPECT_EQ(one->pattern(0), kPattern);
  for (int i = 1; i < 3; ++i) {
    // Added segments come with defaults, not a copy of segment 0. Each has percentage 1.0, so the
    // three add up to 300 percent until the caller sets them.
    EXPECT_EQ(one->color(i), DtVdcColor::DtVdcWhite);
    EXPECT_EQ(one->pattern(i), 0xFFFFFFFFu);
    EXPECT_EQ(one->thickness(i), 1u);
    EXPECT_DOUBLE_EQ(one->percentage(i), 1.0);
  }
  EXPECT_EQ(decode<DtVdcLinePdu>(*one)->numSegments(), 1);  // not before updatePdu()
  one->updatePdu();
  auto pdu = decode<DtVdcLinePdu>(*one);
  ASSERT_EQ(pdu->numSegments(), 3);
  EXPECT_EQ(pdu->percentage(0), 100);
  EXPECT_EQ(pdu->percentage(2), 100);
  EXPECT_EQ(pdu->thickness(2), 1);
  EXPECT_EQ(pdu->appearance(2), DtVdcLinePdu::DtVdcLineAppearanceStraight);
}

TYPED_TEST(LineSegments, SegmentSettersReachThePduOnUpdate) {
  auto l = this->line(2);
  l->setColor(DtVdcColor::DtVdcRed, 1);
  l->setPattern(5, 1);
  // The PDU holds the low 8 bits of the thickness: 300 - 256 = 44.
  l->setThickness(300, 1);
  l->setLineStyle(DtVdcLineSegment::DtVdcStraight, 1);
  l->setArrowStyle(DtVdcLineSegment::DtVdcArrowStart, 1);
  // 75.5 percent is cut to 75, not rounded up.
  l->setPercentage(0.755, 1);
  l->updatePdu();
  auto pdu = decode<DtVdcLinePdu>(*l);
  EXPECT_EQ(rgba(pdu->color(1)), rgba(DtVdcColor::DtVdcRed));
  EXPECT_EQ(unsigned(pdu->pattern(1)), 5u);
  EXPECT_EQ(pdu->thickness(1), 44);
  EXPECT_EQ(pdu->appearance(1), DtVdcLinePdu::DtVdcLineAppearanceStraight);
  EXPECT_EQ(pdu->arrowStyle(1), DtVdcLinePdu::DtVdcStyleArrowStart);
  EXPECT_EQ(pdu->percentage(1), 75);
  EXPECT_EQ(pdu->percentage(0), 50);  // segment 0 as built
}

// Indexes outside the segment list read as zero and change nothing, in the
// object and in its PDU.
TYPED_TEST(LineSegments, BadIndexesAreRefused) {
  auto l = this->line(3);
  const Bytes before = bytesOf(*l);
  // Valid indexes are 0 to 2, so 3 is the first one past the end.
  for (int i : {-1, 3, 1000, INT_MIN}) {
    SCOPED_TRACE(i);
    // The const reference selects the read accessors; l->color(i) below is the writable overload.
    const auto& c = *l;
    EXPECT_EQ(c.color(i), DtVdcColor());
    EXPECT_EQ(c.pattern(i), 0u);
    EXPECT_EQ(c.thickness(i), 0u);
    EXPECT_EQ(c.percentage(i), 0.0);
    EXPECT_EQ(c.lineStyle(i), DtVdcLineSegment::DtVdcStraight);
    EXPECT_EQ(c.arrowStyle(i), DtVdcLineSegment::DtVdcNoArrow);

    l->setColor(DtVdcColor::DtVdcRed, i);
    // For a bad index the writable overload hands out a scratch colour. The green value set here
    // must not be seen by the next caller.
    l->color(i).setGreen(99);
    l->setPattern(1, i);
    l->setThickness(2, i);
    l->setPercentage(0.5, i);
    l->setLineStyle(DtVdcLineSegment::DtVdcStraight, i);
    l->setArrowStyle(DtVdcLineSegment::DtVdcNoArrow, i);
    EXPECT_EQ(l->color(i), DtVdcColor());  // the scratch colour starts afresh

    // These write one segment straight into the PDU, without updatePdu(), so they need their own
    // bounds check.
    l->setPduColor(i);
    l->setPduPattern(i);
    l->setPduThickness(i);
    l->setPduLineStyle(i);
    l->setPduArrowStyle(i);
    l->setPduPercentage(i);
    EXPECT_EQ(bytesOf(*l), before);
  }
  // A negative count is ignored and the three segments stay, whereas the constructor below turns
  // -5 into an empty line.
  l->setNumSegments(-1);
  EXPECT_EQ(l->numSegments(), 3);
  l->updatePdu();
  EXPECT_EQ(bytesOf(*l), before);

  auto none = this->line(-5);
  EXPECT_EQ(none->numSegments(), 0);
  EXPECT_EQ(decode<DtVdcLinePdu>(*none)->numSegments(), 0);
}

}  // namespace
