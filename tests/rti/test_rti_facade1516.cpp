// The IEEE 1516-2000 facade: its value types, its exceptions for the core's
// errors, the region-carrying and time-stamped callback forms, the ranges of
// another federate's regions, and scope advisories.
#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>
#include <RTI1516fedTime.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace rti1516;

// The leading wide literal makes the whole concatenation wide, although the path macro is a narrow
// one. The tests rely on class Test with Number and Vector, interaction Ping, and dimensions X and
// Y.
const wchar_t* kFom = L"" RTI_FOM_DIR "/probe2000.xml";

// Exceptions stream as narrow text although the API's own strings are wide, so messages can be
// searched with plain literals.
std::string narrow(const Exception& e) {
  std::ostringstream s;
  s << e;
  return s.str();
}

// Gives each caller an ambassador of its own, with no arguments. A test with two federates calls
// it twice, and the pointer must outlive any recorder that refers to it.
std::unique_ptr<RTIambassador> makeRti() {
  std::vector<std::wstring> args;
  return RTIambassadorFactory().createRTIambassador(args);
}

TEST(Rti1516Values, VariableLengthDataCopiesRefersOrTakesOver) {
  char bytes[] = {'a', 'b', 'c'};
  VariableLengthData copy(bytes, 3);
  // Changing the source after the construction shows that the constructor copied: the data still
  // reads abc.
  bytes[0] = 'x';
  EXPECT_EQ(std::memcmp(copy.data(), "abc", 3), 0);
  VariableLengthData other = copy;
  EXPECT_NE(other.data(), copy.data());

  VariableLengthData referring;
  referring.setDataPointer(bytes, 3);
  // setDataPointer keeps the caller's address and copies nothing, so bytes has to stay alive as
  // long as referring is used.
  EXPECT_EQ(referring.data(), static_cast<void*>(bytes));

  unsigned char* owned = new unsigned char[2]{1, 2};
  VariableLengthData taking;
  taking.takeDataPointer(owned, 2);  // released by taking (checked under AddressSanitizer)
  EXPECT_EQ(taking.size(), 2u);
  // Assigning over data that was taken over must release the old two bytes and then hold a copy of
  // the three, leaving the source untouched.
  taking = copy;
  EXPECT_EQ(taking.size(), 3u);
}

TEST(Rti1516Values, HandlesAreInvalidUntilGivenAndEncodeRoundTrip) {
  ObjectInstanceHandle none;
  EXPECT_FALSE(none.isValid());
  auto rti = makeRti();
  // Eight bytes, most significant first: 1 * 256 + 2 = 258, the number that both text forms below
  // must show.
  unsigned char encoded[8] = {0, 0, 0, 0, 0, 0, 1, 2};
  ObjectInstanceHandle h = rti->decodeObjectInstanceHandle(VariableLengthData(encoded, 8));
  EXPECT_TRUE(h.isValid());
  EXPECT_EQ(h.toString(), L"258");
  std::ostringstream s;
  s << h;
  EXPECT_EQ(s.str(), "258");
  VariableLengthData back = h.encode();
  ASSERT_EQ(back.size(), 8u);
  EXPECT_EQ(std::memcmp(back.data(), encoded, 8), 0);
  // A handle that was never given sorts before a valid one, so handles can be ordered in sets and
  // maps without a special case.
  EXPECT_TRUE(none < h);
  // Only the first four bytes are offered; a short encoding is refused instead of being padded.
  EXPECT_THROW(rti->decodeObjectInstanceHandle(VariableLengthData(encoded, 4)), CouldNotDecode);
}

TEST(Rti1516Values, TimeEncodesAsBigEndianDouble) {
  RTI1516fedTime t(1.5);
  t.increaseBy(RTI1516fedTimeInterval(2.0));
  EXPECT_EQ(t.getFedTime(), 3.5);
  VariableLengthData v = t.encode();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(static_cast<const unsigned char*>(v.data())[0], 0x40);
  // The time comes from the abstract factory and holds some initial value that decode replaces, so
  // the comparison proves that the encoded bytes alone carry 3.5.
  std::unique_ptr<LogicalTime> back = LogicalTimeFactoryFactory::makeLogicalTimeFactory(L"")->makeLogicalTime();
  back->decode(v);
  EXPECT_TRUE(back->isEqualTo(t));
  // Subtracting two times gives an interval, not a time: 3.5 - 0.5 = 3.0.
  EXPECT_TRUE(t.subtract(RTI1516fedTime(0.5))->isEqualTo(RTI1516fedTimeInterval(3.0)));
  EXPECT_THROW(back->decode(VariableLengthData("abc", 3)), CouldNotDecode);
  RangeBounds r(3, 9);
  EXPECT_EQ(r.getLowerBound(), 3u);
  EXPECT_EQ(r.getUpperBound(), 9u);
}

struct Recorder : NullFederateAmbassador {
  // Keeps a reference, so the ambassador must outlive the recorder. It is needed to read region
  // ranges from inside the callbacks.
  explicit Recorder(RTIambassador& rti) : rti(rti) {}
  RTIambassador& rti;

  // The X range of each region that came with a reflection, as the
  // receiving federate reads it through its own RTI ambassador.
  void readRegions(RegionHandleSet const& regions) {
    for (auto const& r : regions) {
      DimensionHandleSet dims = rti.getDimensionHandleSet(r);
      // The dimensions are visited in the order of their handles in the set. A region over X and Y
      // therefore appends two entries, such as X=10..20 and then Y=30..40.
      for (auto const& d : dims)
        ranges.push_back(rti.getDimensionName(d) + L"=" + std::to_wstring(rti.getRangeBounds(r, d).getLowerBound()) +
                         L".." + std::to_wstring(rti.getRangeBounds(r, d).getUpperBound()));
    }
  }

  void objectInstanceNameReservationSucceeded(std::wstring const&) override { reserved = true; }
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle, std::wstring const& name) override {
    discovered.push_back(o);
    names.push_back(name);
  }
  // The API has one overload per combination of extras. Each one overridden here writes its own
  // word to forms, which tells a test which overload the RTI chose.
  void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType) override {
    forms.push_back("plain");
    sizes.push_back(v.size());
  }
  void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType, RegionHandleSet const& regions) override {
    forms.push_back("regions");
    sizes.push_back(v.size());
    readRegions(regions);
  }
  void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType sent, TransportationType, LogicalTime const& time, OrderType) override {
    // The cast is to a reference, so a time of another type would throw instead of going
    // unnoticed. to_string prints six decimals, which turns 5.0 into 5.000000 in the expected
    // text.
    forms.push_back(std::string("time ") + (sent == RECEIVE ? "receive " : "timestamp ") +
                    std::to_string(dynamic_cast<RTI1516fedTime const&>(time).getFedTime()));
    sizes.push_back(v.size());
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const& tag,
                          OrderType, TransportationType, RegionHandleSet const& regions) override {
    // The tag is raw bytes without a terminating zero, so its size is passed along. Interactions
    // add to forms but not to sizes, so the two vectors match by index only up to the first
    // interaction.
    forms.push_back("interaction regions " + std::string(static_cast<const char*>(tag.data()), tag.size()));
    readRegions(regions);
  }
  // Only the number of attributes is kept, so two attributes entering scope in one call read "in
  // 2", while two separate calls would leave two entries.
  void attributesInScope(ObjectInstanceHandle, AttributeHandleSet const& a) override {
    scope.push_back("in " + std::to_string(a.size()));
  }
  void attributesOutOfScope(ObjectInstanceHandle, AttributeHandleSet const& a) override {
    scope.push_back("out " + std::to_string(a.size()));
  }
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType) override {
    removed.push_back(o);
  }

  std::vector<ObjectInstanceHandle> discovered, removed;
  std::vector<std::wstring> names, ranges;
  std::vector<std::string> forms, scope;
  std::vector<size_t> sizes;
  bool reserved = false;
};

class Rti1516 : public ::testing::Test {
protected:
  // The domain combines test name and process id, so tests running side by side stay apart, and it
  // has to be set before the test body creates its ambassadors.
  void SetUp() override {
    std::string domain = "facade1516_" +
                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                         std::to_string(getpid());
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    unsetenv("QV_RTI_FAIL");
  }
  // Also runs after a failed ASSERT, so the failure hook never outlasts the test that set it.
  void TearDown() override { unsetenv("QV_RTI_FAIL"); }

  // Every federate joins under the same first argument, and two of them may do so in one
  // federation; only joining twice through one ambassador is refused. The time factories are
  // handed over to the call.
  static FederateHandle join(RTIambassador& rti, FederateAmbassador& amb, std::wstring const& federation) {
    return rti.joinFederationExecution(L"test", federation, amb, std::unique_ptr<LogicalTimeFactory>(new RTI1516fedTimeFactory),
                                       std::unique_ptr<LogicalTimeIntervalFactory>(new RTI1516fedTimeIntervalFactory));
  }

  // Evokes callbacks on each federate in turn, on this thread, until the condition holds, and
  // returns false after 20 s. The condition is checked first, so one that already holds evokes
  // nothing.
  static bool pump(std::vector<RTIambassador*> feds, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (auto* f : feds) f->evokeMultipleCallbacks(0.0, 0.01);
    }
    return true;
  }
};

TEST_F(Rti1516, FomErrorsNameTheFileAndLine) {
  auto rti = makeRti();
  std::string path = ::testing::TempDir() + "facade1516_broken.xml";
  // The objectClass element is still open when the objects element closes, which makes the XML
  // malformed.
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<objectModel>\n  <objects>\n    <objectClass name=\"HLAobjectRoot\">\n"
                         "  </objects>\n</objectModel>\n";
  try {
    // Widens the path one character at a time, which suits an ASCII path.
    rti->createFederationExecution(L"Broken", std::wstring(path.begin(), path.end()));
    FAIL() << "a malformed FOM was accepted";
  } catch (const ErrorReadingFDD& e) {
    EXPECT_NE(narrow(e).find("facade1516_broken.xml:"), std::string::npos) << narrow(e);
  }
  EXPECT_THROW(rti->createFederationExecution(L"Missing", L"/nonexistent/facade1516_none.xml"), CouldNotOpenFDD);
}

TEST_F(Rti1516, ServicesThrowThisApisExceptions) {
  auto rti = makeRti();
  NullFederateAmbassador amb;
  EXPECT_THROW(rti->getObjectClassHandle(L"Test"), FederateNotExecutionMember);
  rti->createFederationExecution(L"Errors", kFom);
  join(*rti, amb, L"Errors");
  EXPECT_THROW(join(*rti, amb, L"Errors"), FederateAlreadyExecutionMember);
  EXPECT_THROW(rti->getObjectClassHandle(L"NoSuchClass"), NameNotFound);
  ObjectClassHandle test = rti->getObjectClassHandle(L"Test");
  EXPECT_THROW(rti->getAttributeHandle(test, L"Nope"), NameNotFound);
  // Has to stand before the publication below: here the class is unpublished, whereas the later
  // registration passes that check and fails on its unreserved name.
  EXPECT_THROW(rti->registerObjectInstance(test), ObjectClassNotPublished);
  AttributeHandleSet number{rti->getAttributeHandle(test, L"Number")};
  rti->publishObjectClassAttributes(test, number);
  EXPECT_THROW(rti->registerObjectInstance(test, L"NotReserved"), ObjectInstanceNameNotReserved);
  EXPECT_EQ(rti->getTransportationName(rti->getTransportationType(L"HLAbestEffort")), L"HLAbestEffort");
  EXPECT_THROW(rti->getOrderType(L"Sometimes"), InvalidOrderName);

  // The hook names one service, so evokeCallback must still work while evokeMultipleCallbacks
  // throws. It is cleared before the resignation.
  setenv("QV_RTI_FAIL", "evokeMultipleCallbacks", 1);
  EXPECT_THROW(rti->evokeMultipleCallbacks(0.0, 0.0), RTIinternalError);
  EXPECT_NO_THROW(rti->evokeCallback(0.0));
  unsetenv("QV_RTI_FAIL");
  rti->resignFederationExecution(DELETE_OBJECTS);
  rti->destroyFederationExecution(L"Errors");
}

TEST_F(Rti1516, ReflectionsCarryRegionsTimesAndScope) {
  auto pub = makeRti();
  auto sub = makeRti();
  Recorder pubAmb(*pub), subAmb(*sub);
  pub->createFederationExecution(L"Ddm", kFom);
  join(*pub, pubAmb, L"Ddm");
  join(*sub, subAmb, L"Ddm");

  ObjectClassHandle test = pub->getObjectClassHandle(L"Test");
  AttributeHandle number = pub->getAttributeHandle(test, L"Number");
  AttributeHandle vector = pub->getAttributeHandle(test, L"Vector");
  DimensionHandle x = pub->getDimensionHandle(L"X");
  DimensionHandle y = pub->getDimensionHandle(L"Y");
  EXPECT_EQ(pub->getDimensionUpperBound(x), 1000u);
  EXPECT_EQ(pub->getAvailableDimensionsForClassAttribute(test, vector), (DimensionHandleSet{x, y}));
  InteractionClassHandle ping = pub->getInteractionClassHandle(L"Ping");

  // Only the subscriber asks for scope advisories, and it does so before subscribing, so that the
  // first change of scope is already reported.
  sub->enableAttributeScopeAdvisorySwitch();
  // This region has only dimension X, so Y plays no part in the overlap with the publisher's
  // region: 10..20 lies within 0..100.
  RegionHandle subRegion = sub->createRegion(DimensionHandleSet{x});
  sub->setRangeBounds(subRegion, x, RangeBounds(0, 100));
  // Range bounds are pending until they are committed, so each region is committed before it is
  // used to subscribe or register.
  sub->commitRegionModifications(RegionHandleSet{subRegion});
  sub->subscribeObjectClassAttributesWithRegions(
      test, AttributeHandleSetRegionHandleSetPairVector{{AttributeHandleSet{vector}, RegionHandleSet{subRegion}}});
  // Vector is subscribed in a region and Number without one. Moving the publisher's region later
  // can therefore take only Vector out of scope.
  sub->subscribeObjectClassAttributes(test, AttributeHandleSet{number});
  sub->subscribeInteractionClass(ping);

  pub->publishObjectClassAttributes(test, AttributeHandleSet{number, vector});
  pub->publishInteractionClass(ping);
  RegionHandle region = pub->createRegion(DimensionHandleSet{x, y});
  pub->setRangeBounds(region, x, RangeBounds(10, 20));
  pub->setRangeBounds(region, y, RangeBounds(30, 40));
  pub->commitRegionModifications(RegionHandleSet{region});
  pub->reserveObjectInstanceName(L"Thing");
  // The reservation is answered by a callback, and registering under the name before that success
  // would throw.
  ASSERT_TRUE(pump({pub.get()}, [&] { return pubAmb.reserved; }));
  ObjectInstanceHandle object = pub->registerObjectInstanceWithRegions(
      test, AttributeHandleSetRegionHandleSetPairVector{{AttributeHandleSet{vector}, RegionHandleSet{region}}},
      L"Thing");
  // Waits for the scope advisory as well as the discovery, since both vectors are indexed right
  // after this.
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return !subAmb.discovered.empty() && !subAmb.scope.empty(); }));
  EXPECT_EQ(subAmb.names[0], L"Thing");
  // Both attributes are in scope: Number has no region to restrict it, and Vector's regions
  // overlap.
  EXPECT_EQ(subAmb.scope[0], "in 2");

  std::string one = "1";
  // Vector has an update region, so the whole update arrives through the overload with regions,
  // carrying both values.
  pub->updateAttributeValues(object, AttributeHandleValueMap{{number, VariableLengthData(one.data(), 1)},
                                                             {vector, VariableLengthData(one.data(), 1)}},
                             VariableLengthData());
  // Number alone has no region, so this update arrives through the overload with a time and
  // without regions.
  pub->updateAttributeValues(object, AttributeHandleValueMap{{number, VariableLengthData(one.data(), 1)}},
                             VariableLengthData(), RTI1516fedTime(5.0));
  pub->sendInteractionWithRegions(ping, ParameterHandleValueMap{}, RegionHandleSet{region},
                                  VariableLengthData("ddm", 3));
  // The indices below also check the order: the three calls above must arrive in the order in
  // which they were made.
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return subAmb.forms.size() == 3; }));
  EXPECT_EQ(subAmb.forms[0], "regions");
  EXPECT_EQ(subAmb.sizes[0], 2u);
  EXPECT_EQ(subAmb.forms[1], "time receive 5.000000") << "a time stamp from a non-regulating federate arrives in receive order";
  EXPECT_EQ(subAmb.forms[2], "interaction regions ddm");
  // The first update and the interaction each bring the same region, hence the pair twice. The
  // subscriber reads these ranges through its own ambassador although the publisher created the
  // region.
  EXPECT_EQ(subAmb.ranges, (std::vector<std::wstring>{L"X=10..20", L"Y=30..40", L"X=10..20", L"Y=30..40"}));

  // The publisher's region leaves the subscriber's: the attribute in that
  // region goes out of scope.
  pub->setRangeBounds(region, x, RangeBounds(500, 600));
  // Until this commit the old range still counts. Afterwards 500..600 no longer meets the
  // subscriber's 0..100.
  pub->commitRegionModifications(RegionHandleSet{region});
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return subAmb.scope.size() == 2; }));
  EXPECT_EQ(subAmb.scope[1], "out 1");

  pub->deleteObjectInstance(object, VariableLengthData());
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return !subAmb.removed.empty(); }));
  EXPECT_EQ(subAmb.removed[0], object);
  // The subscriber owns no objects and resigns without action. Both federates have to be out
  // before the federation can be destroyed.
  sub->resignFederationExecution(NO_ACTION);
  pub->resignFederationExecution(DELETE_OBJECTS);
  pub->destroyFederationExecution(L"Ddm");
}

}  // namespace
