/*
 * Checks how attachment points, colours and object ids travel into draw-control PDUs.
 * DtVdcSetPduAttach picks an attachTo overload from the types of its one or two anchors and writes
 * the relative location of a draw-object anchor in a separate call. ProbeBlockPdu logs those calls
 * and still passes them to its base, so a table row can state both the call order and the fields
 * that result. The table tests take input from anchorOf and compare through expectBlock. The later
 * tests cover draw objects, which carry their id both in themselves and in their PDU.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vistrelControl.h>

namespace {

// A bare attachment block in the current form that logs the block
// operations the attach writers call, in order.
class ProbeBlockPdu : public DtVdcAttachablePdu {
public:
  // The block has to be sized and given its command and version before a test writes to it, so the
  // constructor does all three.
  ProbeBlockPdu() {
    initPdu(152);
    setViewerCommand(DtVdcPolyObject);
    setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
  }
  std::string log;

  using DtVdcAttachablePdu::attachTo;
  // Each override logs first, then calls the base by its qualified name. The qualification
  // matters: an unqualified call would dispatch back to the override and never return.
  void attachTo(const DtVector64& v) override { note("V"), DtVdcAttachablePdu::attachTo(v); }
  void attachTo(DtNetU32 o) override { note("O"), DtVdcAttachablePdu::attachTo(o); }
  void attachTo(const DtEntityIdentifier& e) override { note("E"), DtVdcAttachablePdu::attachTo(e); }
  void attachTo(DtNetU32 a, DtNetU32 b) override { note("OO"), DtVdcAttachablePdu::attachTo(a, b); }
  void attachTo(const DtEntityIdentifier& a, const DtEntityIdentifier& b) override {
    note("EE"), DtVdcAttachablePdu::attachTo(a, b);
  }
  void attachTo(const DtVector64& a, const DtVector64& b) override { note("VV"), DtVdcAttachablePdu::attachTo(a, b); }
  void attachTo(const DtEntityIdentifier& a, DtNetU32 b) override { note("EO"), DtVdcAttachablePdu::attachTo(a, b); }
  void attachTo(DtNetU32 a, const DtEntityIdentifier& b) override { note("OE"), DtVdcAttachablePdu::attachTo(a, b); }
  void attachTo(const DtEntityIdentifier& a, const DtVector64& b) override {
    note("EV"), DtVdcAttachablePdu::attachTo(a, b);
  }
  void attachTo(const DtVector64& a, const DtEntityIdentifier& b) override {
    note("VE"), DtVdcAttachablePdu::attachTo(a, b);
  }
  void attachTo(DtNetU32 a, const DtVector64& b) override { note("OV"), DtVdcAttachablePdu::attachTo(a, b); }
  void attachTo(const DtVector64& a, DtNetU32 b) override { note("VO"), DtVdcAttachablePdu::attachTo(a, b); }
  // The log holds just the anchor index. The value is left to expectBlock, which reads it back
  // from the block.
  void setRelativeLocation(unsigned char v, int anchor) override {
    note("rel" + std::to_string(anchor)), DtVdcAttachablePdu::setRelativeLocation(v, anchor);
  }

private:
  // A space goes in before every entry but the first, so a row can state a sequence such as "rel0
  // OO rel1" as one string.
  void note(const std::string& s) { log += (log.empty() ? "" : " ") + s; }
};

const DtVector64 kZero;
const DtEntityIdentifier kNull;

// An anchor of each type; the type-0 and type-2 anchors carry a location put
// in through the reference, which the writers must not use.
DtVdc3DAttachPoint anchorOf(int type, bool end) {
  // Start and end anchors of types 1 to 3 get different values, so a writer that swapped the two
  // ends would fail the comparison.
  switch (type) {
    case 1:
      return DtVdc3DAttachPoint(end ? DtVector64(4, 5, 6) : DtVector64(1, 2, 3));
    case 2: {
      DtVdc3DAttachPoint a(end ? DtEntityIdentifier(4, 5, 6) : DtEntityIdentifier(1, 2, 3));
      a.location() = DtVector64(8, 8, 8);
      return a;
    }
    case 3:
      // The end position 75.9 is fractional on purpose: the tables expect byte 75, which rounding
      // would turn into 76.
      return DtVdc3DAttachPoint(end ? 8u : 7u, end ? 75.9 : 25.0);
    default: {
      DtVdc3DAttachPoint a;
      a.location() = DtVector64(9, 9, 9);
      return a;
    }
  }
}

// Expected content of a block, with suffix 0 for the first anchor and 1 for the second. It stays
// an aggregate so that table rows can fill it with nested braces, in member order.
struct Fields {
  int type;
  DtVector64 pos0, pos1;
  DtEntityIdentifier ent0, ent1;
  unsigned obj0, obj1;
  unsigned rel0, rel1;
};

// All fields are compared on every call, including those the chosen attachment type does not use,
// so a stray write to the other anchor fails too.
void expectBlock(const ProbeBlockPdu& pdu, const Fields& f) {
  EXPECT_EQ(pdu.attachmentType(), f.type);
  EXPECT_EQ(pdu.position(0), f.pos0);
  EXPECT_EQ(pdu.position(1), f.pos1);
  EXPECT_EQ(pdu.attachEntityId(0), f.ent0);
  EXPECT_EQ(pdu.attachEntityId(1), f.ent1);
  EXPECT_EQ(unsigned(pdu.attachObjectId(0)), f.obj0);
  EXPECT_EQ(unsigned(pdu.attachObjectId(1)), f.obj1);
  EXPECT_EQ(pdu.relativeLocation(0), f.rel0);
  EXPECT_EQ(pdu.relativeLocation(1), f.rel1);
}

// Positions hold a marker before each write, so a position the writer puts
// in (the origin included) shows.
const DtVector64 kMarker(99, 99, 99);

}  // namespace

TEST(VdcAttachPoint, Constructors) {
  struct Case {
    const char* what;
    DtVdc3DAttachPoint a;
    int type;
    DtVector64 loc;
    DtEntityIdentifier ent;
    unsigned obj;
    // Stays 0 unless the draw-object constructor sets it.
    double rel;
  } cases[] = {
      {"default", DtVdc3DAttachPoint(), 0, kZero, kNull, 0, 0.0},
      {"location", DtVdc3DAttachPoint(DtVector64(1, -2, 3)), 1, DtVector64(1, -2, 3), kNull, 0, 0.0},
      {"entity", DtVdc3DAttachPoint(DtEntityIdentifier(1, 2, 3)), 2, kZero, DtEntityIdentifier(1, 2, 3), 0, 0.0},
      {"draw object", DtVdc3DAttachPoint(7u, 42.5), 3, kZero, kNull, 7, 42.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DtVdc3DAttachPoint copy(c.a);
    DtVdc3DAttachPoint assigned;
    assigned = c.a;
    // The braced list in the loop below needs one pointer type for all elements. Going through a
    // const reference makes this address a pointer to const like the other two, and the checks
    // then run on const objects.
    const DtVdc3DAttachPoint& assignedRef = assigned;
    for (const DtVdc3DAttachPoint* a : {&c.a, &copy, &assignedRef}) {
      EXPECT_EQ(a->attachmentType(), c.type);
      EXPECT_EQ(a->location(), c.loc);
      EXPECT_EQ(a->entityId(), c.ent);
      EXPECT_EQ(a->drawObjectId(), c.obj);
      EXPECT_EQ(a->relativePosition(), c.rel);
    }
  }
}

// Runs each setter from each starting type. Choosing an anchor must clear the other kinds, even
// when the type does not change: setEntityId on a type-2 anchor still resets the location (8, 8,
// 8) to zero.
TEST(VdcAttachPoint, SettersSetTypeAndResetOtherAnchors) {
  enum Setter { Location, Entity, Object, Relative };
  struct Case {
    Setter setter;
    int type;  // -1: unchanged
    // Whether a field that the setter does not write itself keeps its earlier value.
    bool keepsLocation, keepsEntity, keepsObject;
  } cases[] = {
      {Location, 1, false, false, false},
      {Entity, 2, false, false, false},
      {Object, 3, false, false, false},
      {Relative, -1, true, true, true},
  };
  for (int startType = 0; startType <= 3; ++startType) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "from type " << startType << ", setter " << c.setter);
      DtVdc3DAttachPoint a = anchorOf(startType, false);
      a.setRelativePosition(12.5);
      // The snapshot comes after the 12.5 is stored and before the setter runs, so it is the
      // reference for everything that should be kept.
      const DtVdc3DAttachPoint before = a;
      switch (c.setter) {
        case Location: a.setLocation(DtVector64(5, 6, 7)); break;
        case Entity: a.setEntityId(DtEntityIdentifier(9, 8, 7)); break;
        case Object: a.setDrawObjectId(33); break;
        case Relative: a.setRelativePosition(60.0); break;
      }
      EXPECT_EQ(a.attachmentType(), c.type < 0 ? before.attachmentType() : c.type);
      EXPECT_EQ(a.location(), c.setter == Location ? DtVector64(5, 6, 7) : c.keepsLocation ? before.location() : kZero);
      EXPECT_EQ(a.entityId(), c.setter == Entity ? DtEntityIdentifier(9, 8, 7) : c.keepsEntity ? before.entityId() : kNull);
      EXPECT_EQ(a.drawObjectId(), c.setter == Object ? 33u : c.keepsObject ? before.drawObjectId() : 0u);
      EXPECT_EQ(a.relativePosition(), c.setter == Relative ? 60.0 : 12.5);  // survives type changes
    }
  }
}

// The relative position is set while the anchor is still type 0, then has to outlast two type
// changes, although the draw object id is cleared by the second.
TEST(VdcAttachPoint, EntityAfterDrawObjectKeepsRelativePosition) {
  DtVdc3DAttachPoint a;
  a.setRelativePosition(40);
  a.setDrawObjectId(7);
  a.setEntityId(DtEntityIdentifier(1, 1, 1));
  EXPECT_EQ(a.attachmentType(), 2);
  EXPECT_EQ(a.drawObjectId(), 0u);
  EXPECT_EQ(a.relativePosition(), 40.0);
  a.location() = DtVector64(1, 1, 1);  // through the reference: the type stays
  EXPECT_EQ(a.attachmentType(), 2);
}

// An unset anchor is written as a location at the origin, so types 0 and 1 share the "V" call and
// block type 0. Entity and draw-object anchors leave both positions at the marker.
TEST(VdcAttachPoint, WritesOneAnchor) {
  const DtEntityIdentifier e(1, 2, 3);
  struct Case {
    int type;
    const char* log;
    Fields f;
  } cases[] = {
      {0, "V", {0, kZero, kMarker, kNull, kNull, 0, 0, 0, 0}},
      {1, "V", {0, DtVector64(1, 2, 3), kMarker, kNull, kNull, 0, 0, 0, 0}},
      {2, "E", {2, kMarker, kMarker, e, kNull, 0, 0, 0, 0}},
      {3, "O rel0", {3, kMarker, kMarker, kNull, kNull, 7, 0, 25, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ProbeBlockPdu pdu;
    // The qualified call skips the logging override, so the log is still empty when the writer
    // under test starts.
    pdu.DtVdcAttachablePdu::attachTo(kMarker, kMarker);
    DtVdcSetPduAttach(pdu, anchorOf(c.type, false));
    EXPECT_EQ(pdu.log, c.log);
    expectBlock(pdu, c.f);
  }
}

// The fraction is cut toward zero and the low eight bits are kept: 300 gives 300 - 256 = 44, and
// -1 gives 255. C++ leaves a direct conversion of NaN or an out-of-range double to an integer
// undefined, so the rows for NaN and 1e12 pin down a result of 0.
TEST(VdcAttachPoint, RelativePositionReachesTheByteTruncated) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double rel;
    unsigned byte;
  } cases[] = {{150.0, 150}, {300.0, 44}, {50.9, 50}, {-0.5, 0}, {-1.0, 255}, {nan, 0}, {1e12, 0}, {255.99, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    EXPECT_EQ(DtVdcRelativeLocationByte(c.rel), c.byte);
    ProbeBlockPdu one, two;
    DtVdcSetPduAttach(one, DtVdc3DAttachPoint(1u, c.rel));
    EXPECT_EQ(one.relativeLocation(0), c.byte);
    // The default start anchor has no relative location of its own, so the byte must land in slot
    // 1.
    DtVdcSetPduAttach(two, DtVdc3DAttachPoint(), DtVdc3DAttachPoint(2u, c.rel));
    EXPECT_EQ(two.relativeLocation(1), c.byte);
  }
}

TEST(VdcAttachPoint, WritesTwoAnchors) {
  const DtVector64 s(1, 2, 3), t(4, 5, 6);
  const DtEntityIdentifier es(1, 2, 3), ee(4, 5, 6);
  // M in a row means the position must still hold the marker, and N that no entity was written.
  const DtVector64 M = kMarker;
  const DtEntityIdentifier N = kNull;
  // Start type by row, end type by column: the relative location of a
  // draw-object start goes in before the attachTo call, that of a
  // draw-object end after it.
  struct Case {
    // All sixteen pairs are listed. For start 3 and end 3, 25 goes into slot 0, then ids 7 and 8
    // are attached, then 75.9 goes into slot 1 as 75, giving "rel0 OO rel1" and block type 11.
    int start, end;
    const char* log;
    Fields f;
  } cases[] = {
      {0, 0, "VV", {1, kZero, kZero, N, N, 0, 0, 0, 0}},
      {0, 1, "VV", {1, kZero, t, N, N, 0, 0, 0, 0}},
      {0, 2, "VE", {6, kZero, M, N, ee, 0, 0, 0, 0}},
      {0, 3, "VO rel1", {7, kZero, M, N, N, 0, 8, 0, 75}},
      {1, 0, "VV", {1, s, kZero, N, N, 0, 0, 0, 0}},
      {1, 1, "VV", {1, s, t, N, N, 0, 0, 0, 0}},
      {1, 2, "VE", {6, s, M, N, ee, 0, 0, 0, 0}},
      {1, 3, "VO rel1", {7, s, M, N, N, 0, 8, 0, 75}},
      {2, 0, "EV", {4, M, kZero, es, N, 0, 0, 0, 0}},
      {2, 1, "EV", {4, M, t, es, N, 0, 0, 0, 0}},
      {2, 2, "EE", {10, M, M, es, ee, 0, 0, 0, 0}},
      {2, 3, "EO rel1", {8, M, M, es, N, 0, 8, 0, 75}},
      {3, 0, "rel0 OV", {5, M, kZero, N, N, 7, 0, 25, 0}},
      {3, 1, "rel0 OV", {5, M, t, N, N, 7, 0, 25, 0}},
      {3, 2, "rel0 OE", {9, M, M, N, ee, 7, 0, 25, 0}},
      {3, 3, "rel0 OO rel1", {11, M, M, N, N, 7, 8, 25, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " end " << c.end);
    ProbeBlockPdu pdu;
    pdu.DtVdcAttachablePdu::attachTo(kMarker, kMarker);
    DtVdcSetPduAttach(pdu, anchorOf(c.start, false), anchorOf(c.end, true));
    EXPECT_EQ(pdu.log, c.log);
    expectBlock(pdu, c.f);
  }
}

// Reads the raw bytes, because the accessors alone would not reveal a wrong offset or byte order.
TEST(VdcAttachPoint, TwoAnchorBytesInTheCurrentForm) {
  ProbeBlockPdu pdu;
  DtVdcSetPduAttach(pdu, DtVdc3DAttachPoint(0x01020304u, 25.0), DtVdc3DAttachPoint(DtEntityIdentifier(0x0506, 7, 8)));
  const unsigned char* p = pdu.netRep();
  EXPECT_EQ(p[48], 9);   // object, entity
  EXPECT_EQ(p[50], 25);  // relative location of anchor 0
  // Ids are stored high byte first: 0x01020304 becomes 1, 2, 3, 4, and the entity's 0x0506 becomes
  // 5, 6.
  EXPECT_EQ((std::vector<unsigned char>(p + 68, p + 72)), (std::vector<unsigned char>{1, 2, 3, 4}));
  EXPECT_EQ((std::vector<unsigned char>(p + 62, p + 68)), (std::vector<unsigned char>{5, 6, 0, 7, 0, 8}));
}

namespace {
// A draw object over a command PDU, for the base's own behaviour.
class ProbeObject : public DtVdcObject {
public:
  // pdu_ does not exist yet while the base constructor runs, so the id is copied into it in this
  // body.
  explicit ProbeObject(unsigned id) : DtVdcObject(id) { pdu_.setObjectId(DtNetU32(id)); }
  DtVistrelDrawControlPdu* pdu() override { return &pdu_; }
  // Left empty so that a change seen in the PDU can only come from the base class.
  void updatePdu() override {}
  DtVdcCommandPdu pdu_;
};
}  // namespace

TEST(VdcObject, SetIdKeepsThePduInStep) {
  ProbeObject o(3);
  EXPECT_EQ(o.id(), 3u);
  // No updatePdu follows: setId itself has to write the new id into the PDU.
  o.setId(9);
  EXPECT_EQ(o.id(), 9u);
  EXPECT_EQ(unsigned(o.pdu()->objectId()), 9u);
  ProbeObject c(o);
  EXPECT_EQ(c.id(), 9u);
  ProbeObject d(1);
  d = o;
  EXPECT_EQ(d.id(), 9u);
}

// A channel above 255 wraps instead of saturating: 300 becomes 44, 256 becomes 0 and 0x1FF becomes
// 255.
TEST(VdcObject, ColourReachesThePduAsLowBytes) {
  DtVdcColor c(300, 256, 255, 0x1FF);
  // Filled with 9 so that a byte left unwritten shows up.
  unsigned char rgba[4] = {9, 9, 9, 9};
  DtVdcColorBytes(c, rgba);
  EXPECT_EQ((std::vector<unsigned char>(rgba, rgba + 4)), (std::vector<unsigned char>{44, 0, 255, 255}));
  ProbeBlockPdu pdu;
  DtVdcSetPduColor(pdu, DtVdcColor::DtVdcOrange);
  const unsigned char* p = pdu.netRep();
  EXPECT_EQ((std::vector<unsigned char>(p + 52, p + 56)), (std::vector<unsigned char>{255, 128, 0, 255}));
}

TEST(VdcDrawLayer, PduReadyWhenBuilt) {
  DtVdcDrawLayerObject layer(5, "roads");
  EXPECT_EQ(layer.id(), 5u);
  EXPECT_EQ(layer.layerName(), "roads");
  DtVistrelDrawControlPdu* pdu = layer.pdu();
  // Fatal on failure, since the following lines dereference the pointer.
  ASSERT_NE(pdu, nullptr);
  // Repeated calls must return the same PDU; the checks after updatePdu and setId still use the
  // pointer fetched first.
  EXPECT_EQ(pdu, layer.pdu());
  EXPECT_EQ(unsigned(pdu->objectId()), 5u);
  EXPECT_EQ(unsigned(pdu->type()), 2590u);
  EXPECT_EQ(pdu->viewerCommand(), DtVdcLayer);
  EXPECT_EQ(pdu->paramVersion(), 1);
  // 52 bytes plus the five characters of "roads".
  EXPECT_EQ(pdu->length(), 57);
  auto* layerPdu = dynamic_cast<DtVdcLayerPdu*>(pdu);
  ASSERT_NE(layerPdu, nullptr);
  EXPECT_EQ(layerPdu->name(), "roads");
  EXPECT_STREQ(layerPdu->string(), "5 roads");

  layer.updatePdu();  // writing again changes nothing
  EXPECT_EQ(pdu->length(), 57);
  layer.setId(9);
  EXPECT_EQ(layer.id(), 9u);
  EXPECT_EQ(unsigned(pdu->objectId()), 9u);
}

TEST(VdcDrawLayer, CopiesOwnTheirPdu) {
  DtVdcDrawLayerObject a(1, "alpha");
  DtVdcDrawLayerObject b(a);
  // The longer name makes the assignment shrink an existing PDU, to the 57 bytes checked below.
  DtVdcDrawLayerObject c(2, "gamma-layer");
  c = a;
  const DtVdcDrawLayerObject& itself = c;
  c = itself;  // assignment to itself
  // Changing the source last exposes sharing: a copy that used the PDU of a would now report id 7.
  a.setId(7);
  for (DtVdcDrawLayerObject* o : {&b, &c}) {
    EXPECT_NE(o->pdu(), a.pdu());
    EXPECT_EQ(o->id(), 1u);
    EXPECT_EQ(unsigned(o->pdu()->objectId()), 1u);
    EXPECT_EQ(o->layerName(), "alpha");
    EXPECT_EQ(o->pdu()->length(), 57);
    EXPECT_EQ(dynamic_cast<DtVdcLayerPdu*>(o->pdu())->name(), "alpha");
  }
}

// With no name the length falls to the fixed 52 bytes, and the name still reads back as an empty
// string.
TEST(VdcDrawLayer, EmptyNameGivesAnEmptyLayerPdu) {
  DtVdcDrawLayerObject layer(4, "");
  EXPECT_EQ(layer.pdu()->length(), 52);
  EXPECT_EQ(dynamic_cast<DtVdcLayerPdu*>(layer.pdu())->name(), "");
}
