// Received draw PDUs cut short: every accessor, dump and text form stays
// within the bytes that arrived (run under AddressSanitizer too).
#include <capture.h>
#include <functional>
#include <gtest/gtest.h>
#include <testNames.h>
#include <memory>
#include "drawControl2Util.h"

using namespace draw2;

namespace {
// Four different byte values, so colour bytes that are swapped or lost show up in a dump.
unsigned char kRgba[4] = {9, 8, 7, 6};

// Fills the fields that the attachable kinds share. Some rows of kKinds go without it: triangleV0,
// areaV0, textV0, attributeV0 and the two updates set just their own fields.
void fillBlock(DtVdcAttachablePdu& p) {
  p.setObjectId(77);
  p.attachTo(DtEntityIdentifier(1, 2, 3), DtVector64(1, 2, 3));
  p.setOffset(DtVector64(4, 5, 6));
  p.setColor(kRgba);
  p.setFlashing(true);
}

// Reads and writes everything the PDU offers.
void exercise(DtVistrelDrawControlPdu& p) {
  DumpCapture cap;
  p.printData();
  // Taken before the setters below run, so parsing it at the end feeds the earlier values back
  // into a PDU that has since been written to.
  std::string text = p.string();
  p.objectId();
  p.type();
  // The casts are tried one after another, not as alternatives: an area is attachable, a poly
  // object and an area, and passes through all three groups.
  if (auto* a = dynamic_cast<DtVdcAttachablePdu*>(&p)) {
    a->color();
    a->position(1);
    a->attachEntityId(1);
  }
  if (auto* l = dynamic_cast<DtVdcLinePdu*>(&p)) {
    // Index 3 lies past the last segment even of the longest line in the table, which has three,
    // so the indexed calls also meet a segment that does not exist.
    for (unsigned i = 0; i < 4; ++i) {
      l->arrowStyle(i);
      l->appearance(i);
      l->thickness(i);
      l->pattern(i);
      l->percentage(i);
      // Read all four bytes: AddressSanitizer sees any that lie outside.
      if (const unsigned char* c = l->color(i)) {
        // volatile keeps the compiler from dropping four reads whose sum nobody uses; without them
        // AddressSanitizer would have nothing to check.
        volatile int sum = c[0] + c[1] + c[2] + c[3];
        (void)sum;
      }
      l->setPattern(i, 1u);
      l->setColor(i, kRgba);
      l->setPercentage(i, 5);
    }
    l->checkLos();
    l->projected();
    l->setPattern(2u);
    l->setThickness(2);
    l->setColor(kRgba);
    l->setCheckLos(true);
  }
  if (auto* s = dynamic_cast<DtVdcPolyObjectPduBase*>(&p)) {
    s->scale();
    s->rotation();
    s->pattern();
    s->setScale(DtVector64(1, 1, 1));
  }
  if (auto* t = dynamic_cast<DtVdcTrianglePduBase*>(&p)) {
    // The last of the three points, and so the first point that a short buffer loses.
    t->point(2);
    t->setPoint(2, DtVector64(1, 1, 1));
  }
  if (auto* a = dynamic_cast<DtVdcAreaPduBase*>(&p)) {
    // The last of the sixteen point slots, read and later written whatever the point count says.
    a->point(15);
    a->textureFilename();
    a->textureDirectory();
    a->numPoints();
    a->numTextureTiles();
    a->setTextureFilename("x");
    a->setPoint(15, DtVector64(1, 1, 1));
  }
  if (auto* t = dynamic_cast<DtVdcTextPduBase*>(&p)) t->text();
  if (auto* a = dynamic_cast<DtVdcAttributePduBase*>(&p)) {
    a->name();
    a->rangeMax();
    a->attributeGroupId();
  }
  if (auto* u = dynamic_cast<DtVdcAttributeUpdatePduBase*>(&p)) {
    u->text();
    u->valueY();
    u->groupId();
  }
  // Reading its own text form back.
  p.setFromString(text.c_str());
  p.string();
}

// One PDU class under test. full builds a filled PDU; received builds one of the same class from
// the leading bytes of another message, as many as its int argument says. Both return a heap
// object that the caller must delete.
struct Kind {
  const char* name;
  std::function<DtVistrelDrawControlPdu*()> full;
  std::function<DtVistrelDrawControlPdu*(const DtBaseMsg&, int)> received;
};

// GoogleTest prints parameters with this operator; without it a failure would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const Kind& k) { return os << k.name; }

// Hides the class behind one signature that all rows share, because the template argument of
// receive has to be known at compile time.
template <class P>
std::function<DtVistrelDrawControlPdu*(const DtBaseMsg&, int)> rx() {
  return [](const DtBaseMsg& m, int n) { return receive<P>(m, n); };
}

const Kind kKinds[] = {
    {"line",
     [] {
       auto* l = new DtVdcLinePdu;
       fillBlock(*l);
       // The count goes first: index 2 in the next two calls names the third segment, which a new
       // line does not have yet.
       l->setNumSegments(3);
       l->setPattern(2, 0xABCDu);
       l->setColor(2, kRgba);
       return l;
     },
     rx<DtVdcLinePdu>()},
    {"lineV0",
     [] {
       auto* l = new DtVdcLinePduV0;
       fillBlock(*l);
       l->setPattern(0x1234u);
       return l;
     },
     rx<DtVdcLinePduV0>()},
    {"segmentedLineV0",
     [] {
       auto* l = new DtVdcSegmentedLinePduV0;
       fillBlock(*l);
       l->setType(DtVdc2DSegmentedLine);
       l->setNumSegments(2);
       l->setPattern(1, 0x1234u);
       return l;
     },
     rx<DtVdcSegmentedLinePduV0>()},
    {"poly",
     [] {
       auto* p = new DtVdcPolyObjectPdu;
       fillBlock(*p);
       p->setRotation(DtTaitBryan(1, 2, 3));
       return p;
     },
     rx<DtVdcPolyObjectPdu>()},
    {"polyV0",
     [] {
       auto* p = new DtVdcPolyObjectPduV0;
       fillBlock(*p);
       p->setScale(DtVector64(1, 2, 3));
       return p;
     },
     rx<DtVdcPolyObjectPduV0>()},
    {"triangle",
     [] {
       auto* p = new DtVdcTrianglePdu;
       fillBlock(*p);
       p->setPoint(2, DtVector64(7, 8, 9));
       return p;
     },
     rx<DtVdcTrianglePdu>()},
    {"triangleV0",
     [] {
       auto* p = new DtVdcTrianglePduV0;
       p->setPoint(2, DtVector64(7, 8, 9));
       return p;
     },
     rx<DtVdcTrianglePduV0>()},
    {"area",
     [] {
       auto* p = new DtVdcAreaPdu;
       fillBlock(*p);
       p->setNumPoints(16);
       p->setPoint(15, DtVector64(7, 8, 9));
       // Exactly 256 characters fill the name field and leave no room for a NUL, so a reader has
       // to stop at the field's end.
       p->setTextureFilename(std::string(256, 'f').c_str());
       p->setTextureDirectory(std::string(256, 'd').c_str());
       p->setNumTextureTiles(3);
       return p;
     },
     rx<DtVdcAreaPdu>()},
    {"areaV0",
     [] {
       auto* p = new DtVdcAreaPduV0;
       p->setPoint(15, DtVector64(7, 8, 9));
       return p;
     },
     rx<DtVdcAreaPduV0>()},
    {"text",
     [] {
       auto* p = new DtVdcTextPdu;
       fillBlock(*p);
       p->setText("label text");
       return p;
     },
     rx<DtVdcTextPdu>()},
    {"textV0",
     [] {
       auto* p = new DtVdcTextPduV0;
       p->setText("label");
       return p;
     },
     rx<DtVdcTextPduV0>()},
    {"attribute",
     [] {
       auto* p = new DtVdcAttributePdu;
       fillBlock(*p);
       p->setName("speed");
       p->setRange(0, 10);
       return p;
     },
     rx<DtVdcAttributePdu>()},
    {"attributeV0",
     [] {
       auto* p = new DtVdcAttributePduV0;
       p->setName("speed");
       p->setAttributeGroupId(4);
       return p;
     },
     rx<DtVdcAttributePduV0>()},
    {"update",
     [] {
       auto* p = new DtVdcAttributeUpdatePdu;
       p->setType(DtVdcAttributeValueSetText);
       p->setText("hot");
       return p;
     },
     rx<DtVdcAttributeUpdatePdu>()},
    {"updateV0",
     [] {
       auto* p = new DtVdcAttributeUpdatePduV0;
       p->setType(DtVdcAttributeValueSet);
       p->setValueY(2.5);
       p->setText("hot");
       return p;
     },
     rx<DtVdcAttributeUpdatePduV0>()},
};

class ReceivedShort : public ::testing::TestWithParam<Kind> {};

// Cuts each PDU at every length from 0 to its full length, both included, so cuts fall before,
// inside and behind each field.
TEST_P(ReceivedShort, EveryLengthStaysWithinTheBytes) {
  const Kind& k = GetParam();
  std::unique_ptr<DtVistrelDrawControlPdu> full(k.full());
  for (int n = 0; n <= full->length(); ++n) {
    SCOPED_TRACE(n);
    // A fresh copy for each length, since exercise writes to the PDU.
    std::unique_ptr<DtVistrelDrawControlPdu> r(k.received(*full, n));
    // length() has to be the number of bytes handed in, not that of the full PDU. ASSERT ends the
    // row at once, so exercise does not run on a PDU of the wrong length.
    ASSERT_EQ(r->length(), n);
    exercise(*r);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReceivedShort, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return readableTestName(i.index, i.param.name); });

// A field counts as present only when all its bytes arrived. Cut at 183, three of the four pattern
// bytes are there, yet the pattern reads 0 and not a partial value, while the colour before it is
// complete. Cut at 179, the colour lacks its last byte and its pointer is null.
TEST(ReceivedShort, FieldsBeyondTheBytesReadZero) {
  DtVdcLinePdu l;
  l.setNumSegments(2);
  l.setPattern(1, 0x5555u);  // bytes 180-183
  std::unique_ptr<DtVdcLinePdu> cut(receive<DtVdcLinePdu>(l, 183));
  EXPECT_EQ(cut->numSegments(), 2);
  EXPECT_EQ(static_cast<unsigned>(cut->pattern(1)), 0u);
  EXPECT_NE(cut->color(1), nullptr);  // bytes 176-179 arrived
  std::unique_ptr<DtVdcLinePdu> noColour(receive<DtVdcLinePdu>(l, 179));
  EXPECT_EQ(noColour->color(1), nullptr);
  std::unique_ptr<DtVdcLinePdu> whole(receive<DtVdcLinePdu>(l, 184));
  EXPECT_EQ(static_cast<unsigned>(whole->pattern(1)), 0x5555u);
  EXPECT_NE(whole->color(1), nullptr);
}

// The length field of a text or name is checked against the bytes that follow it. With two bytes
// "ok" behind the fixed part, a claim of 1 gives "o", and claims from 3 up to 0xffffffff, which
// would be -1 as a signed int, give "ok".
TEST(ReceivedShort, LengthFieldsClaimingMoreThanArrived) {
  struct Case {
    const char* name;
    std::function<DtVistrelDrawControlPdu*()> make;
    long lengthField;
    std::function<std::string(DtVistrelDrawControlPdu&)> read;
  } cases[] = {
      {"text", [] { return new DtVdcTextPdu; }, 152,
       [](DtVistrelDrawControlPdu& p) { return std::string(dynamic_cast<DtVdcTextPduBase&>(p).text()); }},
      {"attributeV0", [] { return new DtVdcAttributePduV0; }, 140,
       [](DtVistrelDrawControlPdu& p) { return std::string(dynamic_cast<DtVdcAttributePduBase&>(p).name()); }},
      {"update", [] { return new DtVdcAttributeUpdatePdu; }, 68,
       [](DtVistrelDrawControlPdu& p) { return std::string(dynamic_cast<DtVdcAttributeUpdatePduBase&>(p).text()); }},
  };
  for (const Case& c : cases) {
    for (unsigned claimed : {1u, 3u, 1000u, 0x7fffffffu, 0xffffffffu}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(claimed));
      std::unique_ptr<DtVistrelDrawControlPdu> p(c.make());
      // Grows the PDU first, so that length() - 2 and length() - 1 below are the two new bytes at
      // its end.
      p->changeSize(p->length() + 2);
      p->setByteAt(p->length() - 2, 'o');
      p->setByteAt(p->length() - 1, 'k');
      // Overwrites the length field directly, at its byte offset, so the claim no longer has to
      // match the two bytes added.
      p->setNetField<DtNetU32>(c.lengthField, claimed);
      std::unique_ptr<DtVistrelDrawControlPdu> r;
      // receive needs its class at compile time, so the row's name selects the call; a new row
      // with another class needs a branch here.
      if (std::string(c.name) == "text") r.reset(receive<DtVdcTextPdu>(*p, p->length()));
      else if (std::string(c.name) == "update") r.reset(receive<DtVdcAttributeUpdatePdu>(*p, p->length()));
      else r.reset(receive<DtVdcAttributePduV0>(*p, p->length()));
      std::string got = c.read(*r);
      // What arrived, and no byte more.
      EXPECT_EQ(got, claimed == 1u ? "o" : "ok");
      exercise(*r);
    }
  }
}

TEST(ReceivedShort, HugeSegmentCountDumpsOnlyWhatArrived) {
  DtVdcLinePdu l;
  // Byte 152 holds the segment count. All ones read back as 255, but the bytes of just one segment
  // are there, so color(1) is null and the dump in exercise has to stop by length, not by count.
  l.setNetField<DtNetU32>(152, 0xffffffffu);
  std::unique_ptr<DtVdcLinePdu> r(receive<DtVdcLinePdu>(l, l.length()));
  EXPECT_EQ(r->numSegments(), 255);
  EXPECT_NE(r->color(0), nullptr);
  EXPECT_EQ(r->color(1), nullptr);
  exercise(*r);
}
}  // namespace
