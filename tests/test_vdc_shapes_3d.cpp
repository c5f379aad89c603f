// 3D shapes: anchors, offsets, scales and rotations as their PDUs carry
// them, read back from the PDU bytes as a viewer receives them.
#include <functional>
#include "shapesTestUtil.h"

using namespace shapes;

namespace {

// Builds each 3D draw object, copies its PDU out as bytes, decodes those bytes into a typed PDU
// and compares the fields with literal expectations. A table covers one freshly built object per
// construction form, with a lambda per row for whatever is special to that class. The separate
// tests after it follow objects through changes: a setter alters the object, updatePdu() carries
// the state into the PDU, and a new decode shows the result. A decode made before updatePdu()
// therefore still shows the old values, and several tests rely on that order.
const DtVdcColor kColor(10, 20, 30, 40);
const DtEntityIdentifier kEntity(1, 2, 3);
const DtEntityIdentifier kOtherEntity(4, 5, 6);
typedef DtVdcAttachablePdu A;

// Vertex i is (i, 2i, -i), so corners(4)[3] is (3, 6, -3). Each vertex differs from the others,
// which makes a shifted or repeated one show up. A count of 0 or less gives an empty list.
std::vector<DtVector64> corners(int n) {
  std::vector<DtVector64> v;
  for (int i = 0; i < n; ++i) v.push_back(DtVector64(i, 2.0 * i, -i));
  return v;
}

enum Kind { LinePdu, TextPdu, PolyPdu, TrianglePdu, AreaPdu };

// Picks the PDU class the bytes are decoded as, since that class is a template argument and the
// table can hold just a runtime value. AreaPdu falls to the default branch, so a new Kind without
// its own case would be decoded as an area.
std::unique_ptr<A> decodeAs(Kind k, DtVdcObject& o) {
  switch (k) {
    case LinePdu:
      return decode<DtVdcLinePdu>(o);
    case TextPdu:
      return decode<DtVdcTextPdu>(o);
    case PolyPdu:
      return decode<DtVdcPolyObjectPdu>(o);
    case TrianglePdu:
      return decode<DtVdcTrianglePdu>(o);
    default:
      return decode<DtVdcAreaPdu>(o);
  }
}

// Marks rows whose attachment type is skipped in the table loop;
// TriangleAndAreaLeaveTheRestAsBuilt covers those classes against a fresh PDU instead.
const int kNotWritten = -1;

// One object to build and what its decoded PDU must hold.
struct Row {
  const char* name;
  // Returns a new object; the loop takes ownership of it in a unique_ptr.
  std::function<DtVdcObject*()> make;
  Kind kind;
  // The type is compared with the block's type(), the family with viewerCommand(). The ellipsoid,
  // cuboid and cylinder rows share family 2540 and differ by type: 2542, 2544 and 2545.
  unsigned type, family;
  int attachType;  // kNotWritten: the block stays as the PDU was built
  DtVector64 offset;
  bool flashing;
  bool shape;  // the scale and rotation below apply
  DtVector64 scale;
  DtTaitBryan rotation;
  std::function<void(const A&)> more;  // anchors and the class's own fields
};

const Row kRows[] = {
    {"line from a draw object to a location",
     [] {
       // The first anchor is draw object 9 at relative position 30, the second a fixed location.
       // The attachment type names both ends in that order, and each end's data is read back under
       // its own index, 0 or 1.
       return new DtVdcLine3DObject(31, DtVdc3DAttachPoint(9u, 30.0), DtVdc3DAttachPoint(DtVector64(1, 2, 3)), 2,
                                    DtVector64(4, 5, 6), kColor, DtVdcLineSegment::DtVdcStraight,
                                    DtVdcLineSegment::DtVdcNoArrow, 1, 1, true, true, false);
     },
     LinePdu,
     2522,
     2520,
     A::DtVcObjectAttachedToObjectNoAttach,
     DtVector64(4, 5, 6),
     true,
     false,
     {},
     {},
     [](const A& p) {
       EXPECT_EQ(unsigned(p.attachObjectId(0)), 9u);
       EXPECT_EQ(p.relativeLocation(0), 30);
       EXPECT_EQ(p.position(1), DtVector64(1, 2, 3));
       // A cast to a reference throws std::bad_cast on the wrong class, so a row with a mismatched
       // kind fails here instead of reading foreign fields.
       auto& l = dynamic_cast<const DtVdcLinePdu&>(p);
       EXPECT_TRUE(l.checkLos());
       EXPECT_FALSE(l.projected());
       EXPECT_EQ(l.numSegments(), 2);
     }},
    {"text at an entity",
     [] {
       return new DtVdcText3DObject(32, "label", DtVdc3DAttachPoint(kEntity), DtVector64(0, 0, 10), kColor, false);
     },
     TextPdu,
     2562,
     2560,
     A::DtVcObjectAttachedToEntity,
     DtVector64(0, 0, 10),
     false,
     false,
     {},
     {},
     [](const A& p) {
       EXPECT_EQ(p.attachEntityId(0), kEntity);
       EXPECT_EQ(std::string(dynamic_cast<const DtVdcTextPdu&>(p).text()), "label");
     }},
    {"ellipsoid at a location",
     [] {
       // The scale is twice the given diameters: (10, 20, 30) becomes (20, 40, 60).
       return new DtVdcEllipsoidObject(33, DtVdc3DAttachPoint(DtVector64(10, 20, 30)), DtVector64(10, 20, 30),
                                       DtVector64(1, 1, 1), DtTaitBryan(0.1, 0.2, 0.3), kColor, true);
     },
     PolyPdu, 2542, 2540, A::DtVcObjectNoAttach, DtVector64(1, 1, 1), true, true, DtVector64(20, 40, 60),
     DtTaitBryan(0.1, 0.2, 0.3), [](const A& p) { EXPECT_EQ(p.position(0), DtVector64(10, 20, 30)); }},
    {"cuboid on a draw object",
     [] {
       // Length 4, width 2 and height 1 become scale (8, 4, 2), doubled as for the ellipsoid.
       return new DtVdcCuboidObject(34, DtVdc3DAttachPoint(7u, 150.0), 4, 2, 1, DtVector64(), DtTaitBryan(1, 2, 3),
                                    kColor, false);
     },
     PolyPdu, 2544, 2540, A::DtVcObjectAttachedToObject, DtVector64(), false, true, DtVector64(8, 4, 2),
     DtTaitBryan(1, 2, 3),
     [](const A& p) {
       EXPECT_EQ(unsigned(p.attachObjectId(0)), 7u);
       EXPECT_EQ(p.relativeLocation(0), 150);
     }},
    {"cylinder at one anchor",
     [] {
       // A cylinder's numbers go into the scale undoubled, unlike the cuboid's: length 5 becomes
       // x, and the vector (1, 2) becomes y and z.
       return new DtVdcCylinderObject(35, DtVdc3DAttachPoint(kOtherEntity), 5, DtVdcVector2D(1, 2), DtVector64(0, 1, 0),
                                      DtTaitBryan(0.5, 0, 0), kColor, true);
     },
     PolyPdu, 2545, 2540, A::DtVcObjectAttachedToEntity, DtVector64(0, 1, 0), true, true, DtVector64(5, 1, 2),
     DtTaitBryan(0.5, 0, 0), [](const A& p) { EXPECT_EQ(p.attachEntityId(0), kOtherEntity); }},
    {"cylinder between a location and an entity",
     [] {
       // This constructor takes neither a length nor a rotation. The scale's x is therefore 0, the
       // rotation is zero, and the two anchors alone say where the cylinder runs.
       return new DtVdcCylinderObject(36, DtVdc3DAttachPoint(DtVector64(1, 2, 3)), DtVdc3DAttachPoint(kOtherEntity),
                                      DtVdcVector2D(1, 2), DtVector64(), kColor, false);
     },
     PolyPdu, 2545, 2540, A::DtVcObjectAttachedToNoAttachEntity, DtVector64(), false, true, DtVector64(0, 1, 2),
     DtTaitBryan(0, 0, 0),
     [](const A& p) {
       EXPECT_EQ(p.position(0), DtVector64(1, 2, 3));
       EXPECT_EQ(p.attachEntityId(1), kOtherEntity);
     }},
    {"triangle",
     [] {
       // The last coordinate, 9.5, breaks the run of whole numbers, so a point cut to integers
       // would not compare equal.
       return new DtVdcTriangle3DObject(37, DtVector64(1, 2, 3), DtVector64(4, 5, 6), DtVector64(7, 8, 9.5), kColor,
                                        true);
     },
     TrianglePdu,
     2552,
     2550,
     kNotWritten,
     DtVector64(),
     true,
     false,
     {},
     {},
     [](const A& p) {
       auto& t = dynamic_cast<const DtVdcTrianglePdu&>(p);
       EXPECT_EQ(t.point(0), DtVector64(1, 2, 3));
       EXPECT_EQ(t.point(1), DtVector64(4, 5, 6));
       EXPECT_EQ(t.point(2), DtVector64(7, 8, 9.5));
     }},
    {"area",
     [] { return new DtVdcArea3DObject(38, corners(4), kColor, "textures", "grass.png", 3, false); },
     AreaPdu,
     2555,
     2553,
     kNotWritten,
     DtVector64(),
     false,
     false,
     {},
     {},
     [](const A& p) {
       auto& a = dynamic_cast<const DtVdcAreaPdu&>(p);
       EXPECT_EQ(a.numPoints(), 4);
       for (int i = 0; i < 4; ++i) EXPECT_EQ(a.point(i), corners(4)[static_cast<size_t>(i)]);
       // Index 4 is one past the last vertex and reads as the zero vector.
       EXPECT_EQ(a.point(4), DtVector64());
       EXPECT_EQ(std::string(a.textureDirectory()), "textures");
       EXPECT_EQ(std::string(a.textureFilename()), "grass.png");
       EXPECT_EQ(a.numTextureTiles(), 3);
     }},
};

TEST(Shapes3D, EveryClassFillsItsPdu) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    // Held for the whole iteration, because the later checks compare the decoded copy with the
    // object's own PDU and id.
    std::unique_ptr<DtVdcObject> obj(r.make());
    EXPECT_EQ(obj->pdu()->viewerCommand(), static_cast<int>(r.family));
    auto pdu = decodeAs(r.kind, *obj);
    EXPECT_EQ(pdu->length(), obj->pdu()->length());
    EXPECT_EQ(pdu->paramVersion(), 1);
    EXPECT_EQ(unsigned(pdu->objectId()), obj->id());
    EXPECT_EQ(unsigned(pdu->type()), r.type);
    // The attachment type is an int here so that the marker -1 can share the field with the
    // enumerators.
    if (r.attachType != kNotWritten) {
      EXPECT_EQ(pdu->attachmentType(), r.attachType);
    }
    EXPECT_EQ(pdu->offset(), r.offset);
    EXPECT_EQ(pdu->flashing(), r.flashing);
    EXPECT_EQ(rgba(pdu->color()), rgba(kColor));
    if (r.shape) {
      auto* poly = dynamic_cast<DtVdcPolyObjectPduBase*>(pdu.get());
      // An ASSERT leaves the whole test function, so a failed cast ends the loop and later rows
      // are not run. Going on would dereference null.
      ASSERT_NE(poly, nullptr);
      // The expected side goes through f32 before the exact comparison; table values such as 0.1
      // have no exact binary form, so their precision matters.
      EXPECT_EQ(poly->scale(), f32(r.scale));
      EXPECT_EQ(poly->rotation(), f32(r.rotation));
    }
    // Runs last, once the fields common to all rows have been compared.
    r.more(*pdu);
  }
}

// The triangle and the area write their points, colour and flags only: the
// block's anchor and offset and the shape part stay as the PDU was built.
TEST(Shapes3D, TriangleAndAreaLeaveTheRestAsBuilt) {
  DtVdcTriangle3DObject t(1, DtVector64(1, 1, 1), DtVector64(2, 2, 2), DtVector64(3, 3, 3), kColor, true);
  DtVdcArea3DObject a(2, corners(3), kColor, "d", "f", 1, true);
  // Default-built PDUs serve as the reference, so this test needs no literal defaults and stays
  // valid if those change.
  DtVdcTrianglePdu freshT;
  DtVdcAreaPdu freshA;
  // Pairs each object with the fresh PDU of its own class. Both are held by base pointer, so one
  // loop body serves the two.
  const std::pair<DtVdcObject*, DtVdcPolyObjectPduBase*> cases[] = {{&t, &freshT}, {&a, &freshA}};
  for (const auto& c : cases) {
    auto pdu = decodeAs(c.first == &t ? TrianglePdu : AreaPdu, *c.first);
    auto& poly = dynamic_cast<DtVdcPolyObjectPduBase&>(*pdu);
    const DtVdcPolyObjectPduBase& fresh = *c.second;
    EXPECT_EQ(poly.attachmentType(), fresh.attachmentType());
    EXPECT_EQ(poly.position(0), fresh.position(0));
    EXPECT_EQ(poly.relativeLocation(0), fresh.relativeLocation(0));
    // Both ends are compared, since either index could have been written by mistake.
    EXPECT_EQ(poly.relativeLocation(1), fresh.relativeLocation(1));
    EXPECT_EQ(poly.offset(), fresh.offset());
    EXPECT_EQ(poly.scale(), fresh.scale());
    EXPECT_EQ(poly.rotation(), fresh.rotation());
    EXPECT_EQ(poly.fill(), fresh.fill());
    EXPECT_EQ(unsigned(poly.pattern()), unsigned(fresh.pattern()));
  }
}

TEST(Shapes3D, CylinderSwitchesBetweenOneAndTwoAnchors) {
  const DtVdc3DAttachPoint start(DtVector64(1, 2, 3));
  DtVdcCylinderObject c(5, start, DtVdc3DAttachPoint(kOtherEntity), DtVdcVector2D(1, 2), DtVector64(), kColor, false);
  // Built from two anchors, the cylinder reports length 0 and the shared zero rotation.
  EXPECT_EQ(c.length(), 0.0);
  EXPECT_EQ(c.rotation(), DtVdcCylinderObject::zeros);
  EXPECT_EQ(c.startAttachment().location(), DtVector64(1, 2, 3));
  EXPECT_EQ(decode<DtVdcPolyObjectPdu>(c)->attachmentType(), A::DtVcObjectAttachedToNoAttachEntity);

  // A default attach point as the end turns the cylinder back into a single-anchor one. The start
  // keeps its location, so the type becomes plain NoAttach with position (1, 2, 3).
  c.setEndAttachment(DtVdc3DAttachPoint());
  c.updatePdu();
  auto one = decode<DtVdcPolyObjectPdu>(c);
  EXPECT_EQ(one->attachmentType(), A::DtVcObjectNoAttach);
  EXPECT_EQ(one->position(0), DtVector64(1, 2, 3));

  // endAttachment() gives access to the stored anchor itself, so these calls change the cylinder
  // in place. Setting a draw object id is enough to make the empty end an object anchor again.
  c.endAttachment().setDrawObjectId(8);
  c.endAttachment().setRelativePosition(40);
  c.setAttachment(DtVdc3DAttachPoint(kEntity));  // the start, by its other name
  c.updatePdu();
  auto two = decode<DtVdcPolyObjectPdu>(c);
  // Entity for the new start, object for the end: the type is worked out again from both anchors
  // on update.
  EXPECT_EQ(two->attachmentType(), A::DtVcObjectAttachedToEntityObject);
  EXPECT_EQ(two->attachEntityId(0), kEntity);
  EXPECT_EQ(unsigned(two->attachObjectId(1)), 8u);
  EXPECT_EQ(two->relativeLocation(1), 40);

  DtVdcCylinderObject single(6, DtVdc3DAttachPoint(7u, 25.0), 3, DtVdcVector2D(1, 1), DtVector64(), DtTaitBryan(),
                             kColor, false);
  // The single-anchor constructor leaves the end as DtVdcAttachNone, which is what selects the
  // one-anchor attachment type below.
  EXPECT_EQ(single.endAttachment().attachmentType(), DtVdc3DAttachPoint::DtVdcAttachNone);
  auto s = decode<DtVdcPolyObjectPdu>(single);
  EXPECT_EQ(s->attachmentType(), A::DtVcObjectAttachedToObject);
  EXPECT_EQ(s->relativeLocation(0), 25);
  EXPECT_EQ(s->scale(), DtVector64(3, 1, 1));
}

TEST(Shapes3D, DimensionSettersReachTheScaleOnUpdate) {
  DtVdcCuboidObject cube(1, DtVdc3DAttachPoint(), 4, 2, 1, DtVector64(), DtVdcCuboidObject::zeros, kColor, false);
  // Width 3 is stored in the object while the PDU keeps y = 4. After updatePdu() y is 2 * 3 = 6,
  // and length and height stay at 8 and 2.
  cube.setWidth(3);
  EXPECT_EQ(decode<DtVdcPolyObjectPdu>(cube)->scale(), DtVector64(8, 4, 2));
  cube.updatePdu();
  EXPECT_EQ(decode<DtVdcPolyObjectPdu>(cube)->scale(), DtVector64(8, 6, 2));
  // The getters return the dimensions as given, without the doubling seen in the scale.
  EXPECT_EQ(cube.length(), 4.0);
  EXPECT_EQ(cube.width(), 3.0);
  EXPECT_EQ(cube.height(), 1.0);

  DtVdcEllipsoidObject ball(2, DtVdc3DAttachPoint(), DtVector64(1, 1, 1), DtVector64(), DtVdcEllipsoidObject::zeros,
                            kColor, false);
  // diameters() can be written through, so the third value goes from 1 to 5 and its scale from 2
  // to 10 on the next update.
  ball.diameters()[2] = 5;
  ball.setRotation(DtTaitBryan(0.25, 0, 0));
  ball.updatePdu();
  auto pdu = decode<DtVdcPolyObjectPdu>(ball);
  EXPECT_EQ(pdu->scale(), DtVector64(2, 2, 10));
  EXPECT_EQ(pdu->rotation(), DtTaitBryan(0.25, 0, 0));  // radians, as given
  EXPECT_EQ(unsigned(pdu->type()), 2542u);
}

TEST(Shapes3D, AreaVerticesAreBoundedToTheListAndThePdu) {
  DtVdcArea3DObject a(1, corners(4), kColor, "d", "f", 1, false);
  // With four vertices the valid indexes are 0 to 3. Reads at 4 and -1 give the zero vector.
  EXPECT_EQ(a.vertex(3), DtVector64(3, 6, -3));
  EXPECT_EQ(a.vertex(4), DtVector64());
  EXPECT_EQ(a.vertex(-1), DtVector64());
  // Writes outside the list are dropped: they neither extend it nor touch a neighbour, so the
  // count stays 4 after the update.
  a.setVertex(4, DtVector64(9, 9, 9));
  a.setVertex(-1, DtVector64(9, 9, 9));
  a.setVertex(0, DtVector64(7, 7, 7));
  a.updatePdu();
  auto pdu = decode<DtVdcAreaPdu>(a);
  EXPECT_EQ(pdu->numPoints(), 4);
  EXPECT_EQ(pdu->point(0), DtVector64(7, 7, 7));
  EXPECT_EQ(pdu->point(4), DtVector64());

  // 20 vertices: the 16 slots are filled and the count says so.
  DtVdcArea3DObject big(2, corners(20), kColor, "d", "f", 1, false);
  auto bigPdu = decode<DtVdcAreaPdu>(big);
  // The PDU has the same length however many vertices are given; the first 16 go in and the rest
  // are left out.
  EXPECT_EQ(bigPdu->length(), DtVdcAreaPdu().length());
  EXPECT_EQ(bigPdu->numPoints(), DtVdcAreaPduBase::maxPoints);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bigPdu->point(i), corners(20)[static_cast<size_t>(i)]);
  // The directory still reads back whole, so the surplus vertices did not spill into the text.
  EXPECT_EQ(std::string(bigPdu->textureDirectory()), "d");
  // The object keeps all 20 vertices; the bound of 16 applies to the PDU.
  EXPECT_EQ(big.vertex(19), corners(20)[19]);

  a = big;  // takes the other's list and count
  EXPECT_EQ(a.vertex(19), corners(20)[19]);
  // The id is assigned too, so a is no longer object 1.
  EXPECT_EQ(a.id(), 2u);
}

TEST(Shapes3D, AreaTextureIsWrittenOnEachUpdate) {
  DtVdcArea3DObject a(1, corners(3), kColor, "dir", "file", 2, false);
  a.setTextureDirectory("other");
  a.setTextureFilename("rock.png");
  a.setNumTextureTiles(9);
  // The PDU keeps the constructor's name until updatePdu() runs.
  EXPECT_EQ(std::string(decode<DtVdcAreaPdu>(a)->textureFilename()), "file");
  a.updatePdu();
  auto pdu = decode<DtVdcAreaPdu>(a);
  EXPECT_EQ(std::string(pdu->textureDirectory()), "other");
  EXPECT_EQ(std::string(pdu->textureFilename()), "rock.png");
  EXPECT_EQ(pdu->numTextureTiles(), 9);
}

TEST(Shapes3D, TextResizesBeforeTheBlockIsWritten) {
  DtVdcText3DObject t(1, "a longer label", DtVdc3DAttachPoint(kEntity), DtVector64(1, 2, 3), kColor, true);
  // The text adds one byte per character to 156, with no terminator counted: "a longer label" has
  // 14 characters.
  EXPECT_EQ(t.pdu()->length(), 156 + 14);
  // Text, anchor and offset all change before a single update. The PDU shrinks from 170 to 159
  // bytes, and the new anchor and offset must still be found in the shortened PDU.
  t.setText("tag");
  t.setAttachment(DtVdc3DAttachPoint(DtVector64(5, 5, 5)));
  t.setEnuOffset(DtVector64(0, 0, 2));
  t.updatePdu();
  auto pdu = decode<DtVdcTextPdu>(t);
  EXPECT_EQ(pdu->length(), 156 + 3);
  EXPECT_EQ(std::string(pdu->text()), "tag");
  EXPECT_EQ(pdu->attachmentType(), A::DtVcObjectNoAttach);
  EXPECT_EQ(pdu->position(0), DtVector64(5, 5, 5));
  EXPECT_EQ(pdu->offset(), DtVector64(0, 0, 2));
  EXPECT_TRUE(pdu->flashing());
}

TEST(Shapes3D, SettersStoreUntilUpdate) {
  DtVdcLine3DObject l(1, DtVdc3DAttachPoint(kEntity), DtVdc3DAttachPoint(kOtherEntity), 1, DtVector64(), kColor,
                      DtVdcLineSegment::DtVdcStraight, DtVdcLineSegment::DtVdcNoArrow, 1, 1, false, false, false);
  // A copy of the bytes, so it still holds the old state after the object changes.
  const Bytes before = bytesOf(l);
  // Both ends change kind, from entity to draw object and from entity to location, once by
  // replacing the anchor and once by editing it in place.
  l.setStartAttachment(DtVdc3DAttachPoint(3u, 10.0));
  l.endAttachment().setLocation(DtVector64(1, 1, 1));
  l.setEnuOffset(DtVector64(2, 2, 2));
  l.setFlashing(true);
  l.setCheckLos(true);
  l.setProjected(true);
  EXPECT_EQ(bytesOf(l), before);
  l.updatePdu();
  auto pdu = decode<DtVdcLinePdu>(l);
  EXPECT_EQ(pdu->attachmentType(), A::DtVcObjectAttachedToObjectNoAttach);
  EXPECT_EQ(pdu->relativeLocation(0), 10);
  EXPECT_EQ(pdu->offset(), DtVector64(2, 2, 2));
  EXPECT_TRUE(pdu->flashing());
  EXPECT_TRUE(pdu->checkLos());
  EXPECT_TRUE(pdu->projected());
}

TEST(Shapes3D, ZeroRotationsAreZero) {
  // Other tests here pass these constants as the rotation argument or compare against them, so
  // each class's own name for the constant is checked.
  EXPECT_EQ(DtVdcEllipsoidCuboidBase::zeros, DtTaitBryan(0, 0, 0));
  EXPECT_EQ(DtVdcEllipsoidObject::zeros, DtTaitBryan(0, 0, 0));
  EXPECT_EQ(DtVdcCuboidObject::zeros, DtTaitBryan(0, 0, 0));
  EXPECT_EQ(DtVdcCylinderObject::zeros, DtTaitBryan(0, 0, 0));
}

}  // namespace
