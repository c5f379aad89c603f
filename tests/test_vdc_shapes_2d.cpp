// 2D shapes: screen fractions, sizes and rotations as their PDUs carry them,
// read back from the PDU bytes as a viewer receives them.
#include <functional>
#include <limits>
#include "shapesTestUtil.h"

using namespace shapes;

namespace {

const double kPi = 3.141592653589793;
// Four different channel values, so that swapped channels cannot pass.
const DtVdcColor kColor(10, 20, 30, 40);

// ---- screen positions ----

struct ScreenCase {
  double fraction;
  int byte;  // the signed percent byte
};

// The byte is fraction * 200 - 100, cut toward zero: 0.25 gives -50, and 0.0001 gives -99.98,
// hence -99. Outside 0 to 1 the result wraps by 256, so -200 becomes 56.
const ScreenCase kScreen[] = {
    {0.0, -100},
    {0.5, 0},
    {1.0, 100},
    {0.25, -50},
    {0.999, 99},
    {0.0001, -99},
    {0.75, 50},
    {-0.5, 56},  // -200 wraps in its byte
    {1.5, -56},  // 200 wraps too
    {std::numeric_limits<double>::quiet_NaN(), 0},
};

TEST(Screen, FractionsBecomeSignedPercentBytes) {
  for (const ScreenCase& c : kScreen) {
    SCOPED_TRACE(c.fraction);
    char b[2];
    DtVdcScreenPosition(DtVdcVector2D(c.fraction, 0.5), b);
    // Whether plain char is signed depends on the platform, so the cast is needed before comparing
    // with negative values.
    EXPECT_EQ(static_cast<signed char>(b[0]), c.byte);
    EXPECT_EQ(static_cast<signed char>(b[1]), 0);
  }
}

TEST(Screen, TextAttachmentReadsBackAsPercentOverHundred) {
  for (const ScreenCase& c : kScreen) {
    SCOPED_TRACE(c.fraction);
    // The second coordinate varies with the first but differs from it: a fraction of 0.25 pairs
    // with 0.875, which reads back as -0.5 and 0.75.
    DtVdcText2DObject text(1, "t", DtVdcVector2D(c.fraction, 1.0 - c.fraction / 2), kColor, false);
    char b[2];
    DtVdcScreenPosition(text.position(), b);
    auto pdu = decode<DtVdcTextPdu>(text);
    EXPECT_EQ(pdu->attachmentType(), DtVdcAttachablePdu::DtVcObjectNoAttach);
    EXPECT_EQ(pdu->position(0), DtVector64(c.byte / 100.0, static_cast<signed char>(b[1]) / 100.0, 0));
  }
}

// A position range of 0 to 1 becomes -1 to 1, twice as wide, so sizes double but are not shifted.
// A rotation fills just the third angle, in degrees.
TEST(Screen, SizesDoubleAndRotationsTurnToDegrees) {
  EXPECT_EQ(DtVdcScreenSize(DtVdcVector2D(0.1, 0.05)), DtVector64(0.2, 0.1, 0));
  EXPECT_EQ(DtVdcScreenRotation(kPi / 2), DtTaitBryan(0, 0, 90));
  EXPECT_EQ(DtVdcScreenRotation(-kPi), DtTaitBryan(0, 0, -180));
}

// ---- every class, decoded from its bytes ----

enum Kind { LinePdu, TextPdu, PolyPdu, TrianglePdu };

// Returns the common base so that one loop can check every kind. The default branch handles the
// triangle and guarantees a return on each path.
std::unique_ptr<DtVdcAttachablePdu> decodeAs(Kind k, DtVdcObject& o) {
  switch (k) {
    case LinePdu:
      return decode<DtVdcLinePdu>(o);
    case TextPdu:
      return decode<DtVdcTextPdu>(o);
    case PolyPdu:
      return decode<DtVdcPolyObjectPdu>(o);
    default:
      return decode<DtVdcTrianglePdu>(o);
  }
}

struct Row {
  const char* name;
  // Builds the object when the test runs, not during static initialisation. The caller owns the
  // result.
  std::function<DtVdcObject*()> make;
  Kind kind;
  // type identifies the exact shape and is read from the decoded PDU; family is the viewer command
  // shared by related shapes, such as 2540 for both ellipse and rectangle.
  unsigned type, family;
  int attachType;
  // pos1 is compared for lines alone, the one kind here with two anchors.
  DtVector64 pos0, pos1;
  bool flashing;
  bool shape;  // the poly-object fields below apply
  DtVector64 scale;
  DtTaitBryan rotation;
  bool fill;
  unsigned pattern;
};

const Row kRows[] = {
    {"line",
     [] {
       // The end point (1, 0.25) becomes (1, -0.5) in the PDU.
       return new DtVdcLine2DObject(21, DtVdcVector2D(0, 1), DtVdcVector2D(1, 0.25), 2, kColor,
                                    DtVdcLineSegment::DtVdcStraight, DtVdcLineSegment::DtVdcNoArrow, 1, 7, true);
     },
     LinePdu,
     2521,
     2520,
     DtVdcAttachablePdu::DtVcObjectNoAttachNoAttach,
     DtVector64(-1, 1, 0),
     DtVector64(1, -0.5, 0),
     true,
     false,
     {},
     {},
     false,
     0},
    {"text",
     [] { return new DtVdcText2DObject(22, "hello", DtVdcVector2D(0.25, 0.999), kColor, false); },
     TextPdu,
     2561,
     2560,
     DtVdcAttachablePdu::DtVcObjectNoAttach,
     DtVector64(-0.5, 0.99, 0),
     {},
     false,
     false,
     {},
     {},
     false,
     0},
    {"ellipse",
     [] {
       // The size (0.1, 0.05) appears as scale (0.2, 0.1), and pi / 6 as 30 degrees.
       return new DtVdcEllipseObject(23, DtVdcVector2D(0.5, 0.5), DtVdcVector2D(0.1, 0.05), kPi / 6, kColor, true,
                                     0x0F0F0F0Fu, true);
     },
     PolyPdu,
     2541,
     2540,
     DtVdcAttachablePdu::DtVcObjectNoAttach,
     DtVector64(0, 0, 0),
     {},
     true,
     true,
     DtVector64(0.2, 0.1, 0),
     DtTaitBryan(0, 0, 30),
     true,
     0x0F0F0F0Fu},
    {"rectangle",
     [] {
       return new DtVdcRectangleObject(24, DtVdcVector2D(1, 0), DtVdcVector2D(0.5, 0.25), kPi / 2, kColor, false,
                                       0xFFFF0000u, false);
     },
     PolyPdu,
     2543,
     2540,
     DtVdcAttachablePdu::DtVcObjectNoAttach,
     DtVector64(1, -1, 0),
     {},
     false,
     true,
     DtVector64(1, 0.5, 0),
     DtTaitBryan(0, 0, 90),
     false,
     0xFFFF0000u},
    {"triangle",
     [] {
       // The last vector is a scale, not a screen size, so (1, 3) reaches the PDU without
       // doubling.
       return new DtVdcTriangle2DObject(25, DtVdcVector2D(0.1, 0), DtVdcVector2D(0, 0.2), DtVdcVector2D(-0.1, -0.1),
                                        DtVdcVector2D(0.5, 0.5), DtVdcVector2D(1, 3), -kPi, kColor, true, 0xAAu, true);
     },
     TrianglePdu,
     2551,
     2550,
     DtVdcAttachablePdu::DtVcObjectNoAttach,
     DtVector64(0, 0, 0),
     {},
     true,
     true,
     DtVector64(1, 3, 0),
     DtTaitBryan(0, 0, -180),
     true,
     0xAAu},
};

TEST(Shapes2D, EveryClassFillsItsPdu) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    // Takes ownership of the raw pointer, so the object is freed at the end of each row even if an
    // assertion leaves the test early.
    std::unique_ptr<DtVdcObject> obj(r.make());
    EXPECT_EQ(obj->pdu()->viewerCommand(), static_cast<int>(r.family));
    auto pdu = decodeAs(r.kind, *obj);
    EXPECT_EQ(pdu->length(), obj->pdu()->length());
    EXPECT_EQ(pdu->paramVersion(), 1);
    EXPECT_EQ(unsigned(pdu->objectId()), obj->id());
    EXPECT_EQ(unsigned(pdu->type()), r.type);
    EXPECT_EQ(pdu->attachmentType(), r.attachType);
    EXPECT_EQ(pdu->position(0), r.pos0);
    if (r.kind == LinePdu) {
      EXPECT_EQ(pdu->position(1), r.pos1);
    }
    EXPECT_EQ(pdu->offset(), DtVector64());
    EXPECT_EQ(pdu->flashing(), r.flashing);
    EXPECT_EQ(rgba(pdu->color()), rgba(kColor));
    // Line and text rows stop here, because their remaining columns are only placeholders.
    if (!r.shape) continue;
    // Poly-object and triangle PDUs share this base, so one set of checks serves both.
    auto* poly = dynamic_cast<DtVdcPolyObjectPduBase*>(pdu.get());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->scale(), f32(r.scale));
    EXPECT_EQ(poly->rotation(), f32(r.rotation));
    EXPECT_EQ(poly->fill(), r.fill);
    EXPECT_EQ(unsigned(poly->pattern()), r.pattern);
  }
}

// Vertices are relative to the triangle's position, so they double without the shift by -1 that
// positions get: -0.3 becomes -0.6.
TEST(Shapes2D, TriangleVerticesDoubleAroundItsOffset) {
  DtVdcTriangle2DObject t(1, DtVdcVector2D(0.1, 0), DtVdcVector2D(0, 0.2), DtVdcVector2D(-0.1, -0.3),
                          DtVdcVector2D(0.5, 0.5), DtVdcVector2D(1, 1), 0, kColor, false, 0, false);
  auto pdu = decode<DtVdcTrianglePdu>(t);
  EXPECT_EQ(pdu->point(0), DtVector64(0.2, 0, 0));
  EXPECT_EQ(pdu->point(1), DtVector64(0, 0.4, 0));
  EXPECT_EQ(pdu->point(2), DtVector64(-0.2, -0.6, 0));
  EXPECT_EQ(pdu->scale(), DtVector64(1, 1, 0));
}

TEST(Shapes2D, SettersStoreUntilUpdateAndTheOffsetStaysZero) {
  DtVdcRectangleObject r(3, DtVdcVector2D(0.5, 0.5), DtVdcVector2D(0.1, 0.1), 0, kColor, false, 1, false);
  // Taken before any setter runs, to show below that none of them touches the PDU.
  const Bytes before = bytesOf(r);
  r.setPosition(DtVdcVector2D(0, 0));
  // Size and colour are changed through references here, which must also leave the PDU alone until
  // updatePdu.
  r.size() = DtVdcVector2D(0.3, 0.4);
  r.setRotation(kPi);
  r.setFill(true);
  r.setPattern(9);
  r.setFlashing(true);
  r.color().setRed(200);
  EXPECT_EQ(bytesOf(r), before);

  // One call carries all stored changes over: position (0, 0) becomes (-1, -1) and size (0.3, 0.4)
  // becomes scale (0.6, 0.8).
  r.updatePdu();
  auto pdu = decode<DtVdcPolyObjectPdu>(r);
  EXPECT_EQ(pdu->position(0), DtVector64(-1, -1, 0));
  EXPECT_EQ(pdu->scale(), f32(DtVector64(0.6, 0.8, 0)));
  EXPECT_EQ(pdu->rotation(), DtTaitBryan(0, 0, 180));
  EXPECT_TRUE(pdu->fill());
  EXPECT_EQ(unsigned(pdu->pattern()), 9u);
  EXPECT_TRUE(pdu->flashing());
  EXPECT_EQ(pdu->color()[0], 200);
  EXPECT_EQ(pdu->offset(), DtVector64());
}

TEST(Shapes2D, TextResizesItsPduAndKeepsTheBlock) {
  DtVdcText2DObject t(4, "twelve bytes", DtVdcVector2D(0, 1), kColor, true);
  // The length counts the characters alone, with no terminator: 156 + 12 here and 156 + 5 after
  // the change.
  EXPECT_EQ(t.pdu()->length(), 156 + 12);
  t.setText("short");
  t.setPosition(DtVdcVector2D(1, 0));
  t.updatePdu();
  auto pdu = decode<DtVdcTextPdu>(t);
  EXPECT_EQ(pdu->length(), 156 + 5);
  EXPECT_EQ(std::string(pdu->text()), "short");
  EXPECT_EQ(pdu->position(0), DtVector64(1, -1, 0));
  // Flashing and type were not set again by the test, so they must come through the resize intact.
  EXPECT_TRUE(pdu->flashing());
  EXPECT_EQ(unsigned(pdu->type()), 2561u);
}

TEST(Shapes2D, CopiesOwnTheirOwnPdu) {
  DtVdcEllipseObject a(5, DtVdcVector2D(0.5, 0.5), DtVdcVector2D(0.1, 0.1), 0, kColor, false, 1, false);
  DtVdcEllipseObject b(a);
  EXPECT_NE(b.pdu(), a.pdu());
  EXPECT_EQ(bytesOf(b), bytesOf(a));
  // Unlike the other setters, setId writes to the PDU at once. Object a must still report 5
  // afterwards, which a shared PDU would not allow.
  b.setId(6);
  b.setFill(true);
  b.updatePdu();
  EXPECT_EQ(unsigned(a.pdu()->objectId()), 5u);
  EXPECT_FALSE(decode<DtVdcPolyObjectPdu>(a)->fill());
  // Assignment copies the id as well as the shape data, so a ends up byte for byte equal to b.
  a = b;
  EXPECT_EQ(a.id(), 6u);
  EXPECT_EQ(bytesOf(a), bytesOf(b));
  EXPECT_EQ(unsigned(a.pdu()->type()), 2541u);
}

}  // namespace
