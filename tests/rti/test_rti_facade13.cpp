// The HLA 1.3 facade: its value types, its exceptions for the core's
// errors, and regions that come with reflections and interactions.
#include <NullFederateAmbassador.hh>
#include <RTI.hh>
#include <fedtime.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The object model behind each federation that these tests create successfully. They rely on its
// class Test with Number and Vector, its interaction Ping with Count, and its spaces Geo and Band.
// X and Y must stay dimensions 0 and 1 of Geo, because the regions are filled by index.
const char* kFom = RTI_FOM_DIR "/probe.fed";

// Copies a name and frees it with delete[], so the argument must be an array from new[] that the
// caller owns, and it must not be used afterwards. Null gives an empty string, and delete[] on
// null does nothing.
std::string take(char* s) {
  std::string out = s ? s : "";
  delete[] s;
  return out;
}

// Goes through the stream operator, so a check sees the printed exception name as well as the
// reason.
std::string text(const RTI::Exception& e) {
  std::ostringstream s;
  s << e;
  return s.str();
}

TEST(Hla13Values, FedTimeArithmeticAndEncoding) {
  RTIfedTime t(2.5);
  t += RTIfedTime(1.0);
  // Exact comparison works here because 2.5, 1.0 and 3.5 all have exact binary representations.
  EXPECT_EQ(t.getTime(), 3.5);
  EXPECT_TRUE(t > RTIfedTime(3.0));
  EXPECT_TRUE(t == 3.5);
  RTIfedTime inf;
  inf.setPositiveInfinity();
  EXPECT_TRUE(inf.isPositiveInfinity());
  EXPECT_TRUE(RTIfedTime().isZero());

  std::vector<char> buf(t.encodedLength());
  ASSERT_EQ(buf.size(), 8u);
  t.encode(buf.data());
  EXPECT_EQ(static_cast<unsigned char>(buf[0]), 0x40);  // big-endian 3.5
  // decode returns a new object that the caller owns, held here through the abstract time type.
  // The comparison and the printing below therefore go through that base type too.
  std::unique_ptr<RTI::FedTime> back(RTI::FedTimeFactory::decode(buf.data()));
  EXPECT_TRUE(*back == t);
  std::ostringstream s;
  s << *back;
  EXPECT_EQ(s.str(), "3.5");
}

TEST(Hla13Values, ExceptionsCopyTheirTextAndPrintTheirName) {
  RTI::NameNotFound e("no class Foo");
  RTI::NameNotFound copy = e;
  EXPECT_STREQ(copy._reason, "no class Foo");
  // STREQ above compared characters; this compares addresses. The copy must hold its own buffer,
  // so that either exception can be destroyed without affecting the other's text.
  EXPECT_NE(copy._reason, e._reason);
  EXPECT_EQ(text(copy), "RTI::NameNotFound: no class Foo");
  // Streaming a pointer must print the same text as streaming the object. Without an overload for
  // exception pointers, the standard stream would print an address.
  RTI::Exception* p = &copy;
  std::ostringstream s;
  s << p;
  EXPECT_EQ(s.str(), "RTI::NameNotFound: no class Foo");
}

TEST(Hla13Values, PairSetsKeepOneValuePerHandle) {
  std::unique_ptr<RTI::AttributeHandleValuePairSet> set(RTI::AttributeSetFactory::create(2));
  set->add(7, "abc", 3);
  // The value is a zero byte followed by x. The explicit length of 2 keeps it whole, where
  // treating it as a C string would stop at once.
  set->add(9, "\0x", 2);
  // Adding handle 7 again replaces its value in place: the size stays 2, handle 7 stays at index
  // 0, and its value shrinks from the three bytes of abc to the two of de.
  set->add(7, "de", 2);
  ASSERT_EQ(set->size(), 2u);
  EXPECT_EQ(set->getHandle(0), 7u);
  RTI::ULong length = 0;
  char buf[8];
  // getValue copies into the caller's buffer and reports the length, while getValuePointer below
  // hands out a pointer instead. Neither result is read as zero-terminated, hence the strings
  // built from pointer and length.
  set->getValue(0, buf, length);
  EXPECT_EQ(std::string(buf, length), "de");
  EXPECT_EQ(std::string(set->getValuePointer(1, length), length), std::string("\0x", 2));
  EXPECT_EQ(set->getRegion(0), nullptr);
  // With two pairs the valid indices are 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(set->getHandle(2), RTI::ArrayIndexOutOfBounds);
  set->remove(7);
  EXPECT_EQ(set->size(), 1u);
  // remove takes a handle, not an index, yet an absent handle is reported with the same exception
  // as a bad index.
  EXPECT_THROW(set->remove(7), RTI::ArrayIndexOutOfBounds);

  std::unique_ptr<RTI::AttributeHandleSet> handles(RTI::AttributeHandleSetFactory::create(2));
  handles->add(3);
  // A handle set ignores the duplicate: the size stays 1, and the single remove below empties it.
  handles->add(3);
  EXPECT_EQ(handles->size(), 1u);
  EXPECT_EQ(handles->isMember(3), RTI::RTI_TRUE);
  handles->remove(3);
  EXPECT_EQ(handles->isEmpty(), RTI::RTI_TRUE);
}

// A federate that keeps what it was told, including the regions that came
// with each reflection and interaction (as the bounds of extent 0).
struct Recorder : NullFederateAmbassador {
  // A plain copy of a region's numbers, so that a test can look at them after the callback has
  // returned. When present is false the other fields are just zeros and say nothing about a
  // region.
  struct Bounds {
    bool present = false;
    RTI::ULong extents = 0, xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  };
  // Null means that no region came along, and yields present false. Otherwise extent 0 and
  // dimensions 0 and 1 are read without a check, so the region needs at least one extent and two
  // dimensions, as those of Geo have.
  static Bounds read(const RTI::Region* r) {
    Bounds b;
    if (!r) return b;
    b.present = true;
    b.extents = r->getNumberOfExtents();
    b.xLow = r->getRangeLowerBound(0, 0);
    b.xHigh = r->getRangeUpperBound(0, 0);
    b.yLow = r->getRangeLowerBound(0, 1);
    b.yHigh = r->getRangeUpperBound(0, 1);
    return b;
  }

  void discoverObjectInstance(RTI::ObjectHandle o, RTI::ObjectClassHandle, const char* name) override {
    discovered.push_back(o);
    names.push_back(name);
  }
  void reflectAttributeValues(RTI::ObjectHandle, const RTI::AttributeHandleValuePairSet& set, const char*) override {
    // One entry per callback, even for an empty set, so the size of reflections counts callbacks
    // and not attributes.
    reflections.emplace_back();
    for (RTI::ULong i = 0; i < set.size(); ++i) {
      RTI::ULong length = 0;
      char* v = set.getValuePointer(i, length);
      // The bytes are copied by length, since the set belongs to the caller of this callback. The
      // region is asked for per attribute, because attributes of one update can differ in it.
      reflections.back().push_back({set.getHandle(i), std::string(v, length), read(set.getRegion(i))});
    }
  }
  void receiveInteraction(RTI::InteractionClassHandle, const RTI::ParameterHandleValuePairSet& set,
                          const char* tag) override {
    // Tag and region are appended together, so the same index in both vectors describes the same
    // interaction. An interaction has one region for the whole parameter set.
    interactionTags.push_back(tag);
    interactionRegions.push_back(read(set.getRegion()));
  }
  void removeObjectInstance(RTI::ObjectHandle o, const char*) override { removed.push_back(o); }

  struct Value {
    RTI::AttributeHandle handle;
    std::string value;
    Bounds region;
  };
  std::vector<RTI::ObjectHandle> discovered, removed;
  std::vector<std::string> names, interactionTags;
  std::vector<std::vector<Value>> reflections;
  std::vector<Bounds> interactionRegions;
};

class Hla13 : public ::testing::Test {
protected:
  // Test name and process id make up the domain, so neither another test nor a parallel run uses
  // the same one. It is set before the test body constructs its ambassadors.
  void SetUp() override {
    std::string domain = "facade13_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                         "_" + std::to_string(getpid());
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    unsetenv("QV_RTI_FAIL");
  }
  // Runs even when a failed ASSERT leaves the test early, so a failure hook set there cannot reach
  // the next test.
  void TearDown() override { unsetenv("QV_RTI_FAIL"); }

  // Ticks both federates until the condition holds or 20 s pass.
  static bool pump(std::vector<RTI::RTIambassador*> feds, const std::function<bool()>& done) {
    // The steady clock keeps the limit at 20 s even if the system time is changed meanwhile.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first tick, so one that already holds returns true
    // without delivering anything more.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The federates share this one thread and take turns, each tick being given at most 0.01 s,
      // so that none of them holds up the others for long.
      for (auto* f : feds) f->tick(0.0, 0.01);
    }
    return true;
  }

  std::string writeFile(const std::string& name, const std::string& content) {
    std::string path = ::testing::TempDir() + name;
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the path is handed to the RTI.
    std::ofstream(path) << content;
    return path;
  }
};

TEST_F(Hla13, FomErrorsNameTheFileAndLine) {
  RTI::RTIambassador rti;
  // The two closing parentheses on the last line end the class and the objects list, which leaves
  // the outer FED list open at the end of the file.
  std::string broken = writeFile("facade13_broken.fed", "(FED\n  (Federation X)\n  (objects\n    (class ObjectRoot ))\n");
  try {
    rti.createFederationExecution("Broken", broken.c_str());
    // FAIL leaves the test function, so the second half runs only once the first has thrown the
    // expected type. An exception of another type is not caught here and fails the test as well.
    FAIL() << "a malformed FED file was accepted";
  } catch (const RTI::ErrorReadingFED& e) {
    // The colon after the file name is where the position starts; the line number itself is not
    // pinned down.
    EXPECT_NE(text(e).find("facade13_broken.fed:"), std::string::npos) << text(e);
  }
  try {
    rti.createFederationExecution("Missing", "/nonexistent/facade13_none.fed");
    FAIL() << "a missing FED file was accepted";
  } catch (const RTI::CouldNotOpenFED& e) {
    EXPECT_NE(text(e).find("facade13_none.fed"), std::string::npos) << text(e);
  }
}

TEST_F(Hla13, ServicesThrowThisApisExceptions) {
  RTI::RTIambassador rti;
  NullFederateAmbassador amb;
  // Must come before the join below: even a name that exists in the object model cannot be looked
  // up by a federate that has not joined.
  EXPECT_THROW(rti.getObjectClassHandle("Test"), RTI::FederateNotExecutionMember);
  rti.createFederationExecution("Errors", kFom);
  EXPECT_THROW(rti.createFederationExecution("Errors", kFom), RTI::FederationExecutionAlreadyExists);
  rti.joinFederationExecution("one", "Errors", &amb);
  EXPECT_THROW(rti.getObjectClassHandle("NoSuchClass"), RTI::NameNotFound);
  RTI::ObjectClassHandle test = rti.getObjectClassHandle("Test");
  // The returned name is the caller's to free, which take does. Searching for Test accepts a name
  // qualified with its parent classes as well as the bare one.
  EXPECT_EQ(take(rti.getObjectClassName(test)).find("Test") != std::string::npos, true);
  // The handle is valid, so the refusal comes only from the missing publication; publishing Test
  // earlier in this test would defeat the check.
  EXPECT_THROW(rti.registerObjectInstance(test), RTI::ObjectClassNotPublished);
  EXPECT_THROW(rti.getRoutingSpaceHandle("NoSpace"), RTI::NameNotFound);

  // The failure hook names one service; only that one throws.
  setenv("QV_RTI_FAIL", "getInteractionClassHandle", 1);
  EXPECT_THROW(rti.getInteractionClassHandle("Ping"), RTI::RTIinternalError);
  EXPECT_NO_THROW(rti.getObjectClassHandle("Test"));
  unsetenv("QV_RTI_FAIL");
  EXPECT_NO_THROW(rti.getInteractionClassHandle("Ping"));

  // A second federate of the same name is refused.
  RTI::RTIambassador other;
  NullFederateAmbassador amb2;
  EXPECT_THROW(other.joinFederationExecution("one", "Errors", &amb2), RTI::FederateAlreadyExecutionMember);
  // Only rti has to resign, since the join of other was refused. The resignation comes first
  // because a federation cannot be destroyed while federates are joined.
  rti.resignFederationExecution(RTI::DELETE_OBJECTS);
  rti.destroyFederationExecution("Errors");
}

TEST_F(Hla13, RegionsArriveWithReflectionsAndInteractions) {
  RTI::RTIambassador pub, sub;
  Recorder pubAmb, subAmb;
  pub.createFederationExecution("Regions", kFom);
  pub.joinFederationExecution("pub", "Regions", &pubAmb);
  sub.joinFederationExecution("sub", "Regions", &subAmb);

  // The handles are looked up through sub but used with pub as well. That works because both
  // federates joined the same federation, whose object model numbers the names.
  RTI::ObjectClassHandle test = sub.getObjectClassHandle("Test");
  RTI::AttributeHandle number = sub.getAttributeHandle("Number", test);
  RTI::AttributeHandle vector = sub.getAttributeHandle("Vector", test);
  RTI::InteractionClassHandle ping = sub.getInteractionClassHandle("Ping");
  RTI::SpaceHandle geo = sub.getRoutingSpaceHandle("Geo");
  EXPECT_EQ(sub.getDimensionHandle("X", geo), 0u);
  EXPECT_EQ(sub.getDimensionHandle("Y", geo), 1u);
  EXPECT_EQ(sub.getAttributeRoutingSpaceHandle(vector, test), geo);
  std::unique_ptr<RTI::AttributeHandleSet> both(RTI::AttributeHandleSetFactory::create(2));
  both->add(number);
  both->add(vector);
  // Subscribed without a region, so the publisher's region does not filter anything out; it only
  // travels with the data. Subscribing before the registration below lets the pump wait for the
  // discovery.
  sub.subscribeObjectClassAttributes(test, *both);
  sub.subscribeInteractionClass(ping);

  pub.publishObjectClass(test, *both);
  pub.publishInteractionClass(ping);
  RTI::Region* region = pub.createRegion(geo, 1);
  // The arguments are extent, dimension and bound. The four calls describe X from 10 to 20 and Y
  // from 30 to 40 in the only extent, and the checks at the end expect these four numbers.
  region->setRangeLowerBound(0, 0, 10);
  region->setRangeUpperBound(0, 0, 20);
  region->setRangeLowerBound(0, 1, 30);
  region->setRangeUpperBound(0, 1, 40);
  // Changed bounds take effect for the RTI only with this notification, so it must precede the
  // registration that uses the region.
  pub.notifyAboutRegionModification(*region);
  EXPECT_EQ(pub.getRegion(pub.getRegionToken(region)), region);
  RTI::AttributeHandle attrs[] = {vector};
  RTI::Region* regions[] = {region};
  // The two arrays are parallel: attrs[i] is updated in regions[i], and the last argument is their
  // common length. Number is not listed and so has no update region.
  RTI::ObjectHandle object = pub.registerObjectInstanceWithRegion(test, "Thing", attrs, regions, 1);

  // ASSERT rather than EXPECT, because the next lines index the first element and would read past
  // the end of an empty vector.
  ASSERT_TRUE(pump({&pub, &sub}, [&] { return !subAmb.discovered.empty(); }));
  EXPECT_EQ(subAmb.discovered[0], object);
  EXPECT_EQ(subAmb.names[0], "Thing");

  std::unique_ptr<RTI::AttributeHandleValuePairSet> values(RTI::AttributeSetFactory::create(2));
  values->add(number, "1", 1);
  values->add(vector, "v", 1);
  pub.updateAttributeValues(object, *values, "tag");
  std::unique_ptr<RTI::ParameterHandleValuePairSet> params(RTI::ParameterSetFactory::create(1));
  params->add(sub.getParameterHandle("Count", ping), "2", 1);
  pub.sendInteractionWithRegion(ping, *params, "with region", *region);
  pub.sendInteraction(ping, *params, "without");

  // The pump waits only for the two interactions. The update was sent before them, so its
  // reflection is expected to have arrived by then.
  ASSERT_TRUE(pump({&pub, &sub}, [&] { return subAmb.interactionTags.size() == 2; }));
  ASSERT_EQ(subAmb.reflections.size(), 1u);
  // Values are told apart by handle, so the check does not depend on their order in the set.
  for (const auto& v : subAmb.reflections[0]) {
    if (v.handle == number) {
      EXPECT_EQ(v.value, "1");
      EXPECT_FALSE(v.region.present) << "an attribute without update region carries no region";
    } else {
      EXPECT_EQ(v.value, "v");
      ASSERT_TRUE(v.region.present);
      EXPECT_EQ(v.region.extents, 1u);
      EXPECT_EQ(v.region.xLow, 10u);
      EXPECT_EQ(v.region.xHigh, 20u);
      EXPECT_EQ(v.region.yLow, 30u);
      EXPECT_EQ(v.region.yHigh, 40u);
    }
  }
  EXPECT_EQ(subAmb.interactionTags[0], "with region");
  ASSERT_TRUE(subAmb.interactionRegions[0].present);
  EXPECT_EQ(subAmb.interactionRegions[0].xLow, 10u);
  EXPECT_EQ(subAmb.interactionRegions[0].yHigh, 40u);
  EXPECT_FALSE(subAmb.interactionRegions[1].present);

  // The region is still associated with Vector of the registered object. Only after the
  // association is dropped on the next line can it be deleted.
  EXPECT_THROW(pub.deleteRegion(region), RTI::RegionInUse);
  pub.unassociateRegionForUpdates(*region, object);
  EXPECT_NO_THROW(pub.deleteRegion(region));
  pub.deleteObjectInstance(object, "bye");
  ASSERT_TRUE(pump({&pub, &sub}, [&] { return !subAmb.removed.empty(); }));
  EXPECT_EQ(subAmb.removed[0], object);
  sub.resignFederationExecution(RTI::NO_ACTION);
  pub.resignFederationExecution(RTI::DELETE_OBJECTS);
  pub.destroyFederationExecution("Regions");
}

// A region must lie in the routing space the FED file gives the attribute or
// interaction class, or the service throws InvalidRegionContext; an attribute
// without a space takes no region. In the probe FED Vector and Ping are
// routed in Geo, Number in none. requestClassAttributeValueUpdateWithRegion
// lists no such exception and is not refused.
TEST_F(Hla13, RegionsOnlyInTheirRoutingSpace) {
  RTI::RTIambassador rti;
  NullFederateAmbassador amb;
  rti.createFederationExecution("Spaces", kFom);
  rti.joinFederationExecution("one", "Spaces", &amb);
  RTI::ObjectClassHandle test = rti.getObjectClassHandle("Test");
  RTI::AttributeHandle number = rti.getAttributeHandle("Number", test);
  RTI::AttributeHandle vector = rti.getAttributeHandle("Vector", test);
  RTI::InteractionClassHandle ping = rti.getInteractionClassHandle("Ping");
  // One set per attribute, so that each case below fails or passes because of a single attribute
  // and region pair.
  std::unique_ptr<RTI::AttributeHandleSet> numberSet(RTI::AttributeHandleSetFactory::create(1));
  numberSet->add(number);
  std::unique_ptr<RTI::AttributeHandleSet> vectorSet(RTI::AttributeHandleSetFactory::create(1));
  vectorSet->add(vector);
  std::unique_ptr<RTI::AttributeHandleSet> both(RTI::AttributeHandleSetFactory::create(2));
  both->add(number);
  both->add(vector);
  rti.publishObjectClass(test, *both);
  rti.publishInteractionClass(ping);
  RTI::Region* geo = rti.createRegion(rti.getRoutingSpaceHandle("Geo"), 1);
  RTI::Region* band = rti.createRegion(rti.getRoutingSpaceHandle("Band"), 1);
  // Registered without a region, so the association cases start from an object that has none.
  RTI::ObjectHandle object = rti.registerObjectInstance(test);
  std::unique_ptr<RTI::ParameterHandleValuePairSet> params(RTI::ParameterSetFactory::create(1));
  params->add(rti.getParameterHandle("Count", ping), "1", 1);
  // Registers a further, unnamed object on each accepted call; a refused call throws out of the
  // lambda to the loop below.
  auto registerIn = [&](RTI::AttributeHandle attr, RTI::Region* region) {
    RTI::AttributeHandle attrs[] = {attr};
    RTI::Region* regions[] = {region};
    rti.registerObjectInstanceWithRegion(test, attrs, regions, 1);
  };
  // One service call and whether InvalidRegionContext is expected from it. The calls capture the
  // locals by reference and run only in the loop below, while those are still alive.
  struct Case {
    const char* what;
    std::function<void()> call;
    bool refused;
  } cases[] = {
      {"subscribe Vector in Geo", [&] { rti.subscribeObjectClassAttributesWithRegion(test, *geo, *vectorSet); }, false},
      {"subscribe Vector in Band", [&] { rti.subscribeObjectClassAttributesWithRegion(test, *band, *vectorSet); }, true},
      {"subscribe Number in Geo", [&] { rti.subscribeObjectClassAttributesWithRegion(test, *geo, *numberSet); }, true},
      {"subscribe Ping in Geo", [&] { rti.subscribeInteractionClassWithRegion(ping, *geo); }, false},
      {"subscribe Ping in Band", [&] { rti.subscribeInteractionClassWithRegion(ping, *band); }, true},
      {"send Ping in Geo", [&] { rti.sendInteractionWithRegion(ping, *params, "", *geo); }, false},
      {"send Ping in Band", [&] { rti.sendInteractionWithRegion(ping, *params, "", *band); }, true},
      {"register Vector in Geo", [&] { registerIn(vector, geo); }, false},
      {"register Vector in Band", [&] { registerIn(vector, band); }, true},
      {"register Number in Geo", [&] { registerIn(number, geo); }, true},
      {"associate Vector in Geo", [&] { rti.associateRegionForUpdates(*geo, object, *vectorSet); }, false},
      {"associate Number in Geo", [&] { rti.associateRegionForUpdates(*geo, object, *numberSet); }, true},
      {"request Number in Band", [&] { rti.requestClassAttributeValueUpdateWithRegion(test, *numberSet, *band); }, false},
  };
  // The cases run in order on one federate, and accepted calls keep their effect for later ones.
  for (const Case& c : cases) {
    bool refused = false;
    try {
      c.call();
    } catch (const RTI::InvalidRegionContext&) {
      refused = true;
    } catch (const RTI::Exception& e) {
      // An exception of another type is reported with its case, and continue skips the comparison,
      // which would otherwise count the call as accepted. The remaining cases still run.
      ADD_FAILURE() << c.what << ": " << text(e);
      continue;
    }
    EXPECT_EQ(refused, c.refused) << c.what;
  }
  rti.resignFederationExecution(RTI::DELETE_OBJECTS);
  rti.destroyFederationExecution("Spaces");
}

// The standard's rules a 1.3 RTI enforces: services called from inside a
// callback are refused with ConcurrentAccessAttempted (name and handle
// look-ups stay open); epsilon moves every time.
struct Reentrant : NullFederateAmbassador {
  // Neither pointer is owned. The test sets both before the first tick, because the callback uses
  // them without a check for null.
  RTI::RTIambassador* rti = nullptr;
  RTI::AttributeHandleSet* attributes = nullptr;
  int discovered = 0;
  bool requestRefused = false, tickRefused = false, lookupWorked = false;
  void discoverObjectInstance(RTI::ObjectHandle o, RTI::ObjectClassHandle c, const char*) override {
    ++discovered;
    // Each attempt has a try block of its own, so a refusal of the first does not skip the second.
    // The flags record a refusal only for ConcurrentAccessAttempted.
    try {
      rti->requestObjectAttributeValueUpdate(o, *attributes);
    } catch (const RTI::ConcurrentAccessAttempted&) {
      requestRefused = true;
    }
    try {
      rti->tick();
    } catch (const RTI::ConcurrentAccessAttempted&) {
      tickRefused = true;
    }
    // No try block here, since a look-up is expected to succeed inside a callback.
    lookupWorked = take(rti->getObjectClassName(c)).find("Test") != std::string::npos;
  }
};

TEST_F(Hla13, CallsInsideCallbacksAreRefused) {
  RTI::RTIambassador pub, sub;
  NullFederateAmbassador pubAmb;
  Reentrant subAmb;
  pub.createFederationExecution("Reentry", kFom);
  pub.joinFederationExecution("pub", "Reentry", &pubAmb);
  sub.joinFederationExecution("sub", "Reentry", &subAmb);
  RTI::ObjectClassHandle test = sub.getObjectClassHandle("Test");
  std::unique_ptr<RTI::AttributeHandleSet> number(RTI::AttributeHandleSetFactory::create(1));
  number->add(sub.getAttributeHandle("Number", test));
  // sub is both the ambassador being ticked and the one called from inside its own callback, which
  // is what makes the calls reentrant.
  subAmb.rti = &sub;
  subAmb.attributes = number.get();
  sub.subscribeObjectClassAttributes(test, *number);
  pub.publishObjectClass(test, *number);
  RTI::ObjectHandle object = pub.registerObjectInstance(test);
  ASSERT_TRUE(pump({&pub, &sub}, [&] { return subAmb.discovered > 0; }));
  EXPECT_TRUE(subAmb.requestRefused);
  EXPECT_TRUE(subAmb.tickRefused);
  EXPECT_TRUE(subAmb.lookupWorked);
  // After the callback the same call goes through.
  EXPECT_NO_THROW(sub.requestObjectAttributeValueUpdate(object, *number));
  sub.resignFederationExecution(RTI::NO_ACTION);
  pub.resignFederationExecution(RTI::DELETE_OBJECTS);
}

TEST(Hla13Values, EpsilonMovesEveryTime) {
  // A fixed small step would fail for the large values: neighbouring doubles near 1.0e8 lie about
  // 1.5e-8 apart, so adding 1.0e-9 there gives the same number back. Zero and a negative value
  // check the other end.
  for (double v : {0.0, 1.0, 1.0e8, -3.5, 1.0e300}) {
    RTIfedTime epsilon;
    epsilon.setEpsilon();
    RTIfedTime t(v);
    t += epsilon;
    EXPECT_TRUE(t > RTIfedTime(v)) << v;
    EXPECT_TRUE(RTIfedTime(v) + epsilon > RTIfedTime(v)) << v;
    // t is already one step above v, so one subtraction may merely bring it back to v. The second
    // has to take it below.
    t -= epsilon;
    t -= epsilon;
    EXPECT_TRUE(t < RTIfedTime(v)) << v;
  }
}

}  // namespace
