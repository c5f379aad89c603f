// Attribute panels: group templates and their attribute templates, groups
// and their values, dirty tracking and the update PDUs.
#include <functional>
#include <gtest/gtest.h>
#include <signature.h>
#include <testNames.h>
#include <memory>
#include <qv/exception.h>
#include <string>
#include <vistrelControl.h>

namespace {

// Exercises the template and group objects behind attribute panels by reading back the PDUs they
// fill. statusTemplate() builds a template with five attributes and newGroup() makes a group on
// it, which creates one value per attribute id. Data then moves in two steps: a setter stores it
// in the group or value, and updatePdu(), updateAttributePdu() or updateAllAttributePdus() writes
// it to a PDU. A group keeps the caller's template pointer, so the tests declare the template
// first and it outlives the group.
typedef DtVdcAttributeTemplateObject AT;

unsigned typeOf(DtVistrelDrawControlPdu& pdu) { return static_cast<unsigned int>(pdu.type()); }

// The reference cast throws std::bad_cast when the object carries another PDU class, so a wrong
// class fails the test at once. The result refers to the object's own PDU and must not outlive it.
DtVdcAttributePdu& attributePdu(DtVdcObject& o) { return dynamic_cast<DtVdcAttributePdu&>(*o.pdu()); }

// Template 10 "Status": 11 single value, 12 bar 0..100, 13 graph, 14 bitmap,
// 15 no value.
std::unique_ptr<DtVdcAttributeGroupTemplateObject> statusTemplate() {
  // The ids 11 to 15 are relied on throughout the group tests, and the creation order is checked
  // by the copy test.
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t(new DtVdcAttributeGroupTemplateObject(10, "Status"));
  t->createAttributeTemplate(11, "Speed", AT::DtVdcSingleValue);
  // The overload with two numbers takes no type argument; it makes a bar template whose range is 0
  // to 100.
  t->createAttributeTemplate(12, "Fuel", 0.0, 100.0);
  t->createAttributeTemplate(13, "Track", AT::DtVdcGraphicListValue);
  t->createAttributeTemplate(14, "Callsign", AT::DtVdcBitmap);
  t->createAttributeTemplate(15, "Header", AT::DtVdcNoValue);
  return t;
}

// The caller owns the result. The offsets are distinct and flashing starts true, so a swapped
// component or an ignored setFlashing(false) shows up.
DtVdcAttributeGroupObject* newGroup(unsigned id, DtVdcAttributeGroupTemplateObject* t) {
  return new DtVdcAttributeGroupObject(id, t, DtVdc3DAttachPoint(DtEntityIdentifier(1, 2, 3)),
                                       DtVector64(1.0, 2.0, 3.0), DtVdcColor(255, 0, 0, 128), true);
}

TEST(AttributeGroupTemplate, PduIsCompleteOnceBuilt) {
  // updatePdu() is not called in this test, so the fields checked must have been written by the
  // constructor.
  DtVdcAttributeGroupTemplateObject t(10, "Status");
  DtVdcAttributePdu& pdu = attributePdu(t);
  EXPECT_EQ(typeOf(pdu), 2571u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 10u);
  EXPECT_EQ(std::string(pdu.name().c_str()), "Status");
  EXPECT_EQ(pdu.paramVersion(), 1);
  EXPECT_EQ(std::string(t.name().c_str()), "Status");
  EXPECT_TRUE(t.attributeTemplates().empty());
  // An unknown id gives a null pointer, not an exception, unlike the by-id calls on a group.
  EXPECT_EQ(t.attributeTemplate(11), nullptr);
}

// type is a plain int so that the table can hold numbers outside the enumeration, such as 7 and
// -1.
struct TypeCase {
  int type;
  unsigned drawType;
};

class AttributeTemplateType : public testing::TestWithParam<TypeCase> {};

TEST_P(AttributeTemplateType, WritesItsDrawTypeNameAndIds) {
  const TypeCase& c = GetParam();
  // The attribute's own id comes first and the id of its group template second; swapping them
  // would exchange objectId and attributeGroupId.
  DtVdcAttributeTemplateObject a(11, 10, "Speed", static_cast<AT::DtVdcAttributeType>(c.type));
  DtVdcAttributePdu& pdu = attributePdu(a);
  EXPECT_EQ(typeOf(pdu), c.drawType);
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 11u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.attributeGroupId()), 10u);
  EXPECT_EQ(std::string(pdu.name().c_str()), "Speed");
  EXPECT_EQ(a.templateId(), 10u);
  EXPECT_EQ(a.id(), 11u);
  EXPECT_EQ(static_cast<int>(a.attributeType()), c.type);
}

// A type outside 0..4 keeps the draw type a new attribute PDU has.
INSTANTIATE_TEST_SUITE_P(Table, AttributeTemplateType,
                         testing::Values(TypeCase{0, 2573}, TypeCase{1, 2574}, TypeCase{2, 2575}, TypeCase{3, 2576},
                                         TypeCase{4, 2577}, TypeCase{7, 0}, TypeCase{-1, 0}),
                         [](const ::testing::TestParamInfo<TypeCase>& i) { return readableTestName(i.index, "type " + std::to_string(i.param.type)); });

TEST(AttributeGroupTemplate, MadeAttributeTemplatesBelongToIt) {
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  ASSERT_EQ(t->attributeTemplates().size(), 5u);
  // The list keeps creation order, so the front is id 11.
  DtVdcAttributeTemplateObject* speed = t->attributeTemplates().front();
  EXPECT_EQ(t->attributeTemplate(11), speed);
  // Types 0 to 4 map to draw type 2573 plus the type; a single value is type 1, hence 2574.
  EXPECT_EQ(typeOf(*speed->pdu()), 2574u);
  EXPECT_EQ(static_cast<unsigned int>(attributePdu(*speed).attributeGroupId()), 10u);

  DtVdcAttributeTemplateObject* fuel = t->attributeTemplate(12);
  // The lookup returns the base class, so the range can be reached only by casting. A null result
  // would mean that a plain template was made.
  DtVdcBarAttributeTemplateObject* bar = dynamic_cast<DtVdcBarAttributeTemplateObject*>(fuel);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(static_cast<int>(bar->attributeType()), 2);
  EXPECT_EQ(typeOf(*bar->pdu()), 2575u);
  EXPECT_EQ(static_cast<unsigned int>(bar->pdu()->objectId()), 12u);
  EXPECT_EQ(bar->minRange(), 0.0);
  EXPECT_EQ(bar->maxRange(), 100.0);
  // The range reaches the PDU only when the bar's PDU is brought up to date.
  EXPECT_FALSE(attributePdu(*bar).hasRange());
  bar->updatePdu();
  EXPECT_TRUE(attributePdu(*bar).hasRange());
  EXPECT_EQ(attributePdu(*bar).rangeMin(), 0.0);
  EXPECT_EQ(attributePdu(*bar).rangeMax(), 100.0);

  EXPECT_EQ(t->attributeTemplate(99), nullptr);
  // The failed lookup of 99 must not have added an entry.
  EXPECT_EQ(t->attributeTemplates().size(), 5u);
}

TEST(AttributeGroupTemplate, AnIdUsedAgainNamesTheNewerWhileBothStayListed) {
  DtVdcAttributeGroupTemplateObject t(10, "Status");
  // The older pointer stays valid after the id is reused, since its template remains in the list;
  // only the lookup by id moves to the newer one.
  DtVdcAttributeTemplateObject* first = t.createAttributeTemplate(11, "Old", AT::DtVdcSingleValue);
  DtVdcAttributeTemplateObject* second = t.createAttributeTemplate(11, "New", AT::DtVdcBitmap);
  EXPECT_EQ(t.attributeTemplate(11), second);
  ASSERT_EQ(t.attributeTemplates().size(), 2u);
  EXPECT_EQ(t.attributeTemplates().front(), first);
  EXPECT_EQ(t.attributeTemplates().back(), second);
}

// The copy's attribute templates are its own, of the source's classes, and
// outlive the source.
TEST(AttributeGroupTemplate, CopiesOwnAttributeTemplatesOfTheSameClass) {
  // The first pass uses the copy constructor and the second assignment, with the same checks after
  // both.
  for (int assign = 0; assign < 2; ++assign) {
    SCOPED_TRACE(assign ? "assignment" : "copy constructor");
    std::unique_ptr<DtVdcAttributeGroupTemplateObject> source = statusTemplate();
    // Repeating id 11 makes the copy keep six list entries under five ids, and its lookup has to
    // find the newer of the two.
    source->createAttributeTemplate(11, "Again", AT::DtVdcNoValue);
    std::unique_ptr<DtVdcAttributeGroupTemplateObject> copy;
    if (assign) {
      copy.reset(new DtVdcAttributeGroupTemplateObject(1, "Other"));
      // Gives the target an attribute that assignment must discard; the lookup of id 2 at the end
      // proves it is gone.
      copy->createAttributeTemplate(2, "Gone", AT::DtVdcSingleValue);
      *copy = *source;
    } else {
      copy.reset(new DtVdcAttributeGroupTemplateObject(*source));
    }
    // Saved only to compare addresses. The pointers dangle once source is destroyed and must not
    // be dereferenced.
    std::vector<DtVdcAttributeTemplateObject*> from(source->attributeTemplates().begin(),
                                                    source->attributeTemplates().end());
    // Destroying the source before the checks means that templates still shared with it would be
    // read after being freed, which a memory checker can report.
    source.reset();

    EXPECT_EQ(copy->id(), 10u);
    EXPECT_EQ(std::string(copy->name().c_str()), "Status");
    EXPECT_EQ(std::string(attributePdu(*copy).name().c_str()), "Status");
    ASSERT_EQ(copy->attributeTemplates().size(), 6u);
    const unsigned ids[] = {11, 12, 13, 14, 15, 11};
    int i = 0;
    for (DtVdcAttributeTemplateObject* a : copy->attributeTemplates()) {
      EXPECT_EQ(a->id(), ids[i]);
      EXPECT_NE(a, from[i]);
      EXPECT_EQ(a->templateId(), 10u);
      // Only index 1, the Fuel bar, may be of the bar class. A copy made through the base class
      // would lose the range.
      EXPECT_EQ(dynamic_cast<DtVdcBarAttributeTemplateObject*>(a) != nullptr, i == 1);
      ++i;
    }
    // The copy's lookup must lead to its own last entry, not to the source's template.
    EXPECT_EQ(copy->attributeTemplate(11), copy->attributeTemplates().back());
    DtVdcBarAttributeTemplateObject* bar = dynamic_cast<DtVdcBarAttributeTemplateObject*>(copy->attributeTemplate(12));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maxRange(), 100.0);
    EXPECT_EQ(copy->attributeTemplate(2), nullptr);
  }
}

TEST(AttributeGroup, PduAndValuesOnceBuilt) {
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  std::unique_ptr<DtVdcAttributeGroupObject> g(newGroup(20, t.get()));
  DtVdcAttributePdu& pdu = attributePdu(*g);
  EXPECT_EQ(typeOf(pdu), 2572u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 20u);
  EXPECT_EQ(static_cast<unsigned int>(pdu.attributeGroupId()), 10u);
  EXPECT_EQ(DtEntityIdentifier(pdu.attachEntityId(0)), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(pdu.offset(), DtVector64(1.0, 2.0, 3.0));
  EXPECT_EQ(pdu.color()[0], 255);
  EXPECT_EQ(pdu.color()[3], 128);
  EXPECT_TRUE(pdu.flashing());
  EXPECT_EQ(g->attributeGroupTemplate(), t.get());

  // One value per attribute template, addressed to it, clean.
  struct Expect {
    unsigned id;
    // The bitmap attribute expects update type 2583; the other four, the no-value one included,
    // expect 2581.
    unsigned type;
  } expect[] = {{11, 2581}, {12, 2581}, {13, 2581}, {14, 2583}, {15, 2581}};
  // This is the group's own map, not a copy, and operator[] on it would insert a null entry for an
  // absent id. That is why count() is asserted before each lookup in the loop.
  std::map<unsigned, DtVdcAttributeValue*>& values = g->attributeValueMap();
  ASSERT_EQ(values.size(), 5u);
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.id);
    ASSERT_EQ(values.count(e.id), 1u);
    DtVdcAttributeValue* v = values[e.id];
    EXPECT_FALSE(v->dirty());
    DtVdcAttributeUpdatePdu& u = v->attributeUpdatePdu();
    EXPECT_EQ(static_cast<unsigned int>(u.objectId()), e.id);
    EXPECT_EQ(static_cast<unsigned int>(u.groupId()), 20u);
    EXPECT_EQ(typeOf(u), e.type);
  }
}

TEST(AttributeGroup, UpdatePduWritesAttachmentOffsetColourAndFlashingOnly) {
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  std::unique_ptr<DtVdcAttributeGroupObject> g(newGroup(20, t.get()));
  // The location 50.9 is expected in the PDU as 50: the fraction is dropped, not rounded.
  g->setAttachment(DtVdc3DAttachPoint(7, 50.9));
  g->setEnuOffset(DtVector64(4.0, 5.0, 6.0));
  g->setColor(DtVdcColor(1, 2, 3, 4));
  g->setFlashing(false);
  // Sets a value as well, to show that updatePdu() covers the group's own fields only.
  g->setNumericAttributeValue(11, 3.0);
  DtVdcAttributePdu& pdu = attributePdu(*g);
  EXPECT_TRUE(pdu.flashing());  // setters only store
  g->updatePdu();
  EXPECT_EQ(static_cast<unsigned int>(pdu.attachObjectId(0)), 7u);
  EXPECT_EQ(pdu.relativeLocation(0), 50);
  EXPECT_EQ(pdu.offset(), DtVector64(4.0, 5.0, 6.0));
  EXPECT_EQ(pdu.color()[2], 3);
  EXPECT_FALSE(pdu.flashing());
  // The 3.0 is still waiting in the value object; it would take updateAttributePdu(11) to move it
  // into the update PDU.
  EXPECT_EQ(g->attributeValueMap()[11]->attributeUpdatePdu().valueX(), 0.0);
}

// The value setters mark dirty; updateAttributePdu writes by the
// attribute's type and leaves the value dirty, a no-value attribute clean.
struct ValueCase {
  // Also serves as the generated test name, so it must be unique and hold only characters that
  // googletest accepts.
  const char* name;
  unsigned id;
  std::function<void(DtVdcAttributeGroupObject&)> set;
  // x, y and text are what the update PDU should hold after the update, which for a mismatched
  // type differs from what was stored.
  double x, y;
  const char* text;
  bool dirtyAfterUpdate;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class AttributeValueUpdate : public testing::TestWithParam<ValueCase> {};

TEST_P(AttributeValueUpdate, SetterMarksDirtyAndUpdateWritesByType) {
  const ValueCase& c = GetParam();
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  std::unique_ptr<DtVdcAttributeGroupObject> g(newGroup(20, t.get()));
  // Borrowed from the group's map. The same object is watched before the setter, after it and
  // after the update.
  DtVdcAttributeValue* v = g->attributeValueMap()[c.id];
  // The length is recorded because valueX cannot reveal an early write in the bitmap row, where it
  // is 0 throughout.
  const int length = v->attributeUpdatePdu().length();
  c.set(*g);
  // Setters mark the value dirty without looking at the attribute's type, so this holds for the
  // no-value attribute too.
  EXPECT_TRUE(v->dirty());
  // Nothing reaches the update PDU before updateAttributePdu.
  EXPECT_EQ(v->attributeUpdatePdu().valueX(), 0.0);
  EXPECT_EQ(v->attributeUpdatePdu().length(), length);
  g->updateAttributePdu(c.id);
  // A written value stays dirty after updateAttributePdu, so callers cannot read the flag as "not
  // yet copied to the PDU".
  EXPECT_EQ(v->dirty(), c.dirtyAfterUpdate);
  EXPECT_EQ(v->attributeUpdatePdu().valueX(), c.x);
  EXPECT_EQ(v->attributeUpdatePdu().valueY(), c.y);
  EXPECT_EQ(std::string(v->attributeUpdatePdu().text().c_str()), c.text);
}

// Two rows show the type deciding: 9.0 stored on bitmap 14 leaves valueX at 0 and the flag set,
// and 9.0 stored on no-value 15 leaves valueX at 0 but clears the flag.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeValueUpdate,
    testing::Values(
        ValueCase{"numeric", 11, [](DtVdcAttributeGroupObject& g) { g.setNumericAttributeValue(11, 42.5); }, 42.5,
                  0.0, "", true},
        ValueCase{"bar", 12, [](DtVdcAttributeGroupObject& g) { g.setValueBarAttributeValue(12, 80.0); }, 80.0, 0.0,
                  "", true},
        ValueCase{"graphY", 13, [](DtVdcAttributeGroupObject& g) { g.setGraphAttributeValueY(13, 7.0); }, 0.0, 7.0,
                  "", true},
        ValueCase{"graphXY", 13,
                  [](DtVdcAttributeGroupObject& g) {
                    // Both coordinates are stored before the single update, which must write the
                    // pair 1.5, -2.0 together.
                    g.setGraphAttributeValueX(13, 1.5);
                    g.setGraphAttributeValueY(13, -2.0);
                  },
                  1.5, -2.0, "", true},
        ValueCase{"bitmap", 14, [](DtVdcAttributeGroupObject& g) { g.setBmpAttributeValue(14, "icon.bmp"); }, 0.0,
                  0.0, "icon.bmp", true},
        // A number on a bitmap attribute is stored but never written.
        ValueCase{"numberOnBitmap", 14, [](DtVdcAttributeGroupObject& g) { g.setNumericAttributeValue(14, 9.0); },
                  0.0, 0.0, "", true},
        ValueCase{"noValue", 15, [](DtVdcAttributeGroupObject& g) { g.setNumericAttributeValue(15, 9.0); }, 0.0,
                  0.0, "", false}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(AttributeGroup, GettersReturnWhatTheSettersStored) {
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  std::unique_ptr<DtVdcAttributeGroupObject> g(newGroup(20, t.get()));
  // No update call follows, so the getters must read the stored values and not the update PDUs.
  g->setNumericAttributeValue(11, 1.25);
  g->setValueBarAttributeValue(12, 60.0);
  g->setGraphAttributeValueX(13, 3.0);
  g->setGraphAttributeValueY(13, 4.0);
  g->setBmpAttributeValue(14, "flag");
  EXPECT_EQ(g->numericAttributeValue(11), 1.25);
  EXPECT_EQ(g->valueBarAttributeValue(12), 60.0);
  EXPECT_EQ(g->graphAttributeValueX(13), 3.0);
  EXPECT_EQ(g->graphAttributeValueY(13), 4.0);
  EXPECT_EQ(std::string(g->bmpAttributeValue(14).c_str()), "flag");
  // No type check: the numeric and bar getters read the same x.
  EXPECT_EQ(g->numericAttributeValue(13), 3.0);
}

// Every access of an id the group holds no value for.
struct FailureCase {
  const char* name;
  std::function<void(DtVdcAttributeGroupObject&)> call;
  // The full signature recorded by the exception. It is compared through signatureKey because
  // compilers place blanks around & and * differently.
  const char* function;
  // The source line recorded in the exception, compared exactly. Moving code in vdcAttGroup.cpp
  // can therefore require new numbers in the table.
  int line;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AttributeGroupFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(AttributeGroupFailure, ThrowsAndLeavesTheGroupAsItWas) {
  const FailureCase& c = GetParam();
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  std::unique_ptr<DtVdcAttributeGroupObject> g(newGroup(20, t.get()));
  // Gives the group some state, so that damage done by the failing call can be noticed afterwards.
  g->setNumericAttributeValue(11, 5.0);
  // A try block is used instead of EXPECT_THROW because the text, function, file and line all need
  // checking.
  try {
    c.call(*g);
    // Records a failure without leaving the test, so the checks on the group's state still run.
    ADD_FAILURE() << "no exception";
  } catch (const DtException& e) {
    EXPECT_EQ(e.text(), "DtException: Invalid attribute ID");
    EXPECT_EQ(signatureKey(e.function().str()), signatureKey(c.function));
    EXPECT_EQ(e.file(), "vdcAttGroup.cpp");
    EXPECT_EQ(e.line(), c.line);
  }
  EXPECT_EQ(g->attributeValueMap().size(), 5u);
  // A lookup through operator[] would have left an entry for 99 behind, raising the size to 6.
  EXPECT_EQ(g->attributeValueMap().count(99), 0u);
  // The group must remain usable: this update carries the 5.0 stored before the failure into
  // attribute 11's PDU.
  g->updateAllAttributePdus();
  EXPECT_EQ(g->attributeValueMap()[11]->attributeUpdatePdu().valueX(), 5.0);
  EXPECT_EQ(g->numericAttributeValue(11), 5.0);
}

// Covers updateAttributePdu and the setter and getter of five kinds of value, all with id 99,
// which statusTemplate() does not define. The getter rows ignore the result because the call is
// expected to throw.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeGroupFailure,
    testing::Values(
        FailureCase{"updateAttributePdu", [](DtVdcAttributeGroupObject& g) { g.updateAttributePdu(99); },
                    "virtual void DtVdcAttributeGroupObject::updateAttributePdu(unsigned int)", 238},
        FailureCase{"setBmp", [](DtVdcAttributeGroupObject& g) { g.setBmpAttributeValue(99, "x"); },
                    "virtual void DtVdcAttributeGroupObject::setBmpAttributeValue(unsigned int, const DtString&)", 292},
        FailureCase{"bmp", [](DtVdcAttributeGroupObject& g) { g.bmpAttributeValue(99); },
                    "virtual DtString DtVdcAttributeGroupObject::bmpAttributeValue(unsigned int) const", 307},
        FailureCase{"setNumeric", [](DtVdcAttributeGroupObject& g) { g.setNumericAttributeValue(99, 1); },
                    "virtual void DtVdcAttributeGroupObject::setNumericAttributeValue(unsigned int, double)", 324},
        FailureCase{"numeric", [](DtVdcAttributeGroupObject& g) { g.numericAttributeValue(99); },
                    "virtual double DtVdcAttributeGroupObject::numericAttributeValue(unsigned int) const", 339},
        FailureCase{"setValueBar", [](DtVdcAttributeGroupObject& g) { g.setValueBarAttributeValue(99, 1); },
                    "virtual void DtVdcAttributeGroupObject::setValueBarAttributeValue(unsigned int, double)", 356},
        FailureCase{"valueBar", [](DtVdcAttributeGroupObject& g) { g.valueBarAttributeValue(99); },
                    "virtual double DtVdcAttributeGroupObject::valueBarAttributeValue(unsigned int) const", 371},
        FailureCase{"setGraphX", [](DtVdcAttributeGroupObject& g) { g.setGraphAttributeValueX(99, 1); },
                    "virtual void DtVdcAttributeGroupObject::setGraphAttributeValueX(unsigned int, double)", 388},
        FailureCase{"graphX", [](DtVdcAttributeGroupObject& g) { g.graphAttributeValueX(99); },
                    "virtual double DtVdcAttributeGroupObject::graphAttributeValueX(unsigned int) const", 403},
        FailureCase{"setGraphY", [](DtVdcAttributeGroupObject& g) { g.setGraphAttributeValueY(99, 1); },
                    "virtual void DtVdcAttributeGroupObject::setGraphAttributeValueY(unsigned int, double)", 420},
        FailureCase{"graphY", [](DtVdcAttributeGroupObject& g) { g.graphAttributeValueY(99); },
                    "virtual double DtVdcAttributeGroupObject::graphAttributeValueY(unsigned int) const", 435}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(AttributeGroup, AttributeTemplatesMadeLaterHaveNoValue) {
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  std::unique_ptr<DtVdcAttributeGroupObject> g(newGroup(20, t.get()));
  // The group took its set of values from the template when it was built, so this addition does
  // not reach it even though it still points to the same template.
  t->createAttributeTemplate(16, "Late", AT::DtVdcSingleValue);
  EXPECT_EQ(g->attributeValueMap().count(16), 0u);
  EXPECT_THROW(g->setNumericAttributeValue(16, 1.0), DtException);
  // A group built afterwards has one.
  DtVdcAttributeGroupObject other(21, t.get(), DtVdc3DAttachPoint(), DtVector64(), DtVdcColor(), false);
  EXPECT_EQ(other.attributeValueMap().count(16), 1u);
}

TEST(AttributeGroup, WithoutTemplateHasNoValues) {
  // A null template is accepted: the group id in the PDU is then 0 and the map is empty.
  DtVdcAttributeGroupObject g(20, nullptr, DtVdc3DAttachPoint(), DtVector64(), DtVdcColor(), false);
  EXPECT_TRUE(g.attributeValueMap().empty());
  EXPECT_EQ(static_cast<unsigned int>(attributePdu(g).attributeGroupId()), 0u);
  EXPECT_EQ(typeOf(*g.pdu()), 2572u);
  // With no values this must do nothing, whereas naming a single attribute still throws.
  g.updateAllAttributePdus();
  EXPECT_THROW(g.updateAttributePdu(11), DtException);
}

// An id used twice in the template leaves one value, typed by the newer
// attribute template.
TEST(AttributeGroup, AnIdUsedTwiceInTheTemplateGivesOneValue) {
  DtVdcAttributeGroupTemplateObject t(10, "Status");
  t.createAttributeTemplate(11, "Old", AT::DtVdcSingleValue);
  t.createAttributeTemplate(11, "New", AT::DtVdcBitmap);
  DtVdcAttributeGroupObject g(20, &t, DtVdc3DAttachPoint(), DtVector64(), DtVdcColor(), false);
  ASSERT_EQ(g.attributeValueMap().size(), 1u);
  // 2583 is the bitmap's update type; 2581 would mean that the older single-value template had
  // decided.
  EXPECT_EQ(typeOf(g.attributeValueMap()[11]->attributeUpdatePdu()), 2583u);
}

TEST(AttributeGroup, CopiesOwnTheirValues) {
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t = statusTemplate();
  for (int assign = 0; assign < 2; ++assign) {
    SCOPED_TRACE(assign ? "assignment" : "copy constructor");
    std::unique_ptr<DtVdcAttributeGroupObject> source(newGroup(20, t.get()));
    source->setNumericAttributeValue(11, 2.0);
    // Writes 2.0 into the source's update PDU while leaving the value dirty, so the copy can be
    // checked for both.
    source->updateAttributePdu(11);
    std::unique_ptr<DtVdcAttributeGroupObject> copy;
    if (assign) {
      // The target starts with another id, no template and no values, so whatever the checks find
      // must have come from the source.
      copy.reset(new DtVdcAttributeGroupObject(30, nullptr, DtVdc3DAttachPoint(), DtVector64(), DtVdcColor(), false));
      *copy = *source;
    } else {
      copy.reset(new DtVdcAttributeGroupObject(*source));
    }
    EXPECT_EQ(copy->id(), 20u);
    // Only the values are duplicated. The template pointer is shared, so the template has to
    // outlive the copy as well as the source.
    EXPECT_EQ(copy->attributeGroupTemplate(), t.get());
    EXPECT_EQ(static_cast<unsigned int>(copy->pdu()->objectId()), 20u);
    ASSERT_EQ(copy->attributeValueMap().size(), 5u);
    DtVdcAttributeValue* copied = copy->attributeValueMap()[11];
    // Different addresses mean that the copy has its own value objects; the writes below confirm
    // that changing one group leaves the other alone.
    EXPECT_NE(copied, source->attributeValueMap()[11]);
    EXPECT_TRUE(copied->dirty());
    EXPECT_EQ(copied->xValue(), 2.0);
    // The update PDU is a copy of the source value's.
    EXPECT_EQ(copied->attributeUpdatePdu().valueX(), 2.0);
    EXPECT_EQ(static_cast<unsigned int>(copied->attributeUpdatePdu().groupId()), 20u);
    EXPECT_EQ(typeOf(copy->attributeValueMap()[14]->attributeUpdatePdu()), 2583u);

    copy->setNumericAttributeValue(11, 9.0);
    // Changes the flag directly, without a setter, to show that the dirty state is separate too.
    copy->attributeValueMap()[12]->setDirty(true);
    EXPECT_EQ(source->numericAttributeValue(11), 2.0);
    EXPECT_FALSE(source->attributeValueMap()[12]->dirty());
    // The copy must still answer after the source has freed its values.
    source.reset();
    EXPECT_EQ(copy->numericAttributeValue(11), 9.0);
  }
}

TEST(AttributeValue, CopyKeepsItsOwnUpdatePdu) {
  DtVdcAttributeValue a;
  EXPECT_EQ(a.xValue(), 0.0);
  EXPECT_EQ(a.yValue(), 0.0);
  EXPECT_TRUE(a.textValue().empty());
  EXPECT_FALSE(a.dirty());
  // A new value's update PDU has type 0; inside a group the same field holds 2581 or 2583.
  EXPECT_EQ(typeOf(a.attributeUpdatePdu()), 0u);
  a.setTextValue("t");
  a.setXValue(1.0);
  a.setYValue(2.0);
  EXPECT_FALSE(a.dirty());  // only setDirty changes the flag
  a.setDirty(true);
  // Marks this PDU with 11, so that an update PDU carried along by copying would be recognised in
  // b or c.
  a.attributeUpdatePdu().setObjectId(DtNetU32(11u));

  // Text, coordinates and flag are copied, but b starts with a new update PDU whose object id is
  // 0. This differs from copying a group, where the copied value's PDU keeps the source's
  // contents.
  DtVdcAttributeValue b(a);
  EXPECT_EQ(std::string(b.textValue().c_str()), "t");
  EXPECT_EQ(b.xValue(), 1.0);
  EXPECT_EQ(b.yValue(), 2.0);
  EXPECT_TRUE(b.dirty());
  EXPECT_EQ(static_cast<unsigned int>(b.attributeUpdatePdu().objectId()), 0u);

  DtVdcAttributeValue c;
  // 12 differs from both a new PDU's 0 and the 11 in a, so the last check can tell which PDU c
  // ends up with.
  c.attributeUpdatePdu().setObjectId(DtNetU32(12u));
  // Assignment replaces the stored data and the flag but leaves the target's update PDU in place,
  // so the object id remains 12.
  c = a;
  EXPECT_EQ(c.xValue(), 1.0);
  EXPECT_TRUE(c.dirty());
  EXPECT_EQ(static_cast<unsigned int>(c.attributeUpdatePdu().objectId()), 12u);
}

}  // namespace
