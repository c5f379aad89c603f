// The IEEE 1516-2025 facade: connecting, its exceptions for the core's
// errors, and the 2025 callback forms: the producing federate with
// discoveries, reflections, interactions and removals, sent regions as an
// optional set, time-stamped forms, transportation type handles.
#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>
#include <RTI/time/HLAfloat64TimeFactory.h>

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

using namespace rti1516_2025;

// The 2025 facade is given the same FOM file as the 2010 one. The empty wide literal makes the
// joined path wide.
const wchar_t* kFom = L"" RTI_FOM_DIR "/probe2010.xml";

std::string narrow(const Exception& e) {
  std::ostringstream s;
  s << e;
  return s.str();
}

// What arrived, one text per callback, with the producing federate's name
// and the X range of each region that came with it.
struct Recorder : NullFederateAmbassador {
  explicit Recorder(RTIambassador& rti) : rti(rti) {}
  // The callbacks use this ambassador to turn handles into names and bounds, so it must outlive
  // the recorder. The test declares the ambassadors first, which destroys them last.
  RTIambassador& rti;

  // Looks the name up while the callback is running, so the producer must still be known to this
  // federate then. Narrowing the text suits ASCII names only.
  std::string from(FederateHandle f) {
    std::wstring n = rti.getFederateName(f);
    return std::string(n.begin(), n.end());
  }
  // A null pointer means no region information came and gives " no regions", while an empty set
  // gives an empty text. Each part starts with a space so it can be appended directly: bounds 100
  // and 200 give " 100..200".
  std::string regions(RegionHandleSet const* sent) {
    if (!sent) return " no regions";
    std::string out;
    for (auto const& r : *sent)
      for (auto const& d : rti.getDimensionHandleSet(r)) {
        // The bounds are read through the receiver's ambassador although the publisher created the
        // region.
        RangeBounds b = rti.getRangeBounds(r, d);
        out += " " + std::to_string(b.getLowerBound()) + ".." + std::to_string(b.getUpperBound());
      }
    return out;
  }
  // The cast throws std::bad_cast for any other time type, so this recorder suits only federations
  // using HLAfloat64Time. std::to_string writes six decimals: 3.5 becomes "3.500000".
  std::string time(LogicalTime const& t) { return std::to_string(dynamic_cast<HLAfloat64Time const&>(t).getTime()); }

  void discoverObjectInstance(ObjectInstanceHandle, ObjectClassHandle, std::wstring const& name,
                              FederateHandle producer) override {
    events.push_back("discover " + std::string(name.begin(), name.end()) + " from " + from(producer));
  }
  void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const& v, VariableLengthData const&,
                              TransportationTypeHandle t, FederateHandle producer,
                              RegionHandleSet const* sent) override {
    // The transportation type arrives as a handle and not as an enumeration value, so it needs a
    // lookup before it can be compared as text.
    std::wstring tn = rti.getTransportationTypeName(t);
    events.push_back("reflect " + std::to_string(v.size()) + " " + std::string(tn.begin(), tn.end()) + " from " +
                     from(producer) + regions(sent));
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          TransportationTypeHandle, FederateHandle producer, RegionHandleSet const* sent) override {
    events.push_back("interaction from " + from(producer) + regions(sent));
  }
  // The form with a time writes "at" and the order, so the event text shows which of the two
  // overloads was called. Any sent order other than RECEIVE is written as timestamp.
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          TransportationTypeHandle, FederateHandle producer, RegionHandleSet const* sent,
                          LogicalTime const& t, OrderType sentOrder, OrderType, MessageRetractionHandle const*) override {
    events.push_back("interaction at " + time(t) + (sentOrder == RECEIVE ? " receive" : " timestamp") + " from " +
                     from(producer) + regions(sent));
  }
  void removeObjectInstance(ObjectInstanceHandle, VariableLengthData const&, FederateHandle producer,
                            LogicalTime const& t, OrderType, OrderType, MessageRetractionHandle const*) override {
    events.push_back("remove at " + time(t) + " from " + from(producer));
  }
  void removeObjectInstance(ObjectInstanceHandle, VariableLengthData const&, FederateHandle producer) override {
    events.push_back("remove from " + from(producer));
  }
  // Drops the fault text; an unexpected loss still shows up as an extra event in the list.
  void connectionLost(std::wstring const&) override { events.push_back("lost"); }

  std::vector<std::string> events;
};

class Rti2025 : public ::testing::Test {
protected:
  void SetUp() override {
    // Gives each test and process a domain of its own, set before the test body connects.
    std::string domain = "facade2025_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                         "_" + std::to_string(getpid());
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    unsetenv("QV_RTI_FAIL");
  }
  // Clears the forced failure even when a test ends before its own unsetenv, so that it cannot
  // reach later tests in this process.
  void TearDown() override { unsetenv("QV_RTI_FAIL"); }

  // Takes turns evoking each federate on this one thread until done holds, and returns false after
  // about 20 seconds. Callbacks arrive only inside these calls.
  static bool pump(std::vector<RTIambassador*> feds, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (auto* f : feds) f->evokeMultipleCallbacks(0.0, 0.01);
    }
    return true;
  }
};

TEST_F(Rti2025, ConnectAndFomErrors) {
  auto rti = RTIambassadorFactory().createRTIambassador();
  NullFederateAmbassador amb;
  EXPECT_THROW(rti->joinFederationExecution(L"tester", L"X"), NotConnected);
  EXPECT_THROW(rti->connect(amb, HLA_IMMEDIATE), UnsupportedCallbackModel);
  // The ambassador already exists, so the variable takes effect at the connect call and not at
  // construction. Once it is cleared, the same ambassador connects normally.
  setenv("QV_RTI_FAIL", "connect", 1);
  EXPECT_THROW(rti->connect(amb, HLA_EVOKED), RTIinternalError);
  unsetenv("QV_RTI_FAIL");
  // An address that is not used is no error: the result reports it, and the connection is made all
  // the same, as the AlreadyConnected below shows.
  ConfigurationResult result =
      rti->connect(amb, HLA_EVOKED, RtiConfiguration::createConfiguration().withRtiAddress(L"elsewhere:1"));
  EXPECT_FALSE(result.addressUsed);
  EXPECT_THROW(rti->connect(amb, HLA_EVOKED), AlreadyConnected);

  std::string broken = ::testing::TempDir() + "facade2025_broken.xml";
  std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<objectModel>\n<objects>\n<objectClass>\n</objects>\n";
  try {
    rti->createFederationExecution(L"Broken", std::wstring(broken.begin(), broken.end()));
    FAIL() << "a malformed module was accepted";
  } catch (const ErrorReadingFOM& e) {
    EXPECT_NE(narrow(e).find("facade2025_broken.xml:"), std::string::npos) << narrow(e);
  }
  EXPECT_THROW(rti->createFederationExecution(L"Missing", L"/nonexistent/facade2025_none.xml"), CouldNotOpenFOM);

  // The two failed creations left the connection usable, so the same ambassador goes on to create
  // and join.
  rti->createFederationExecution(L"Names", kFom);
  rti->joinFederationExecution(L"Only", L"tester", L"Names");
  TransportationTypeHandle bestEffort = rti->getTransportationTypeHandle(L"HLAbestEffort");
  EXPECT_EQ(rti->getTransportationTypeName(bestEffort), L"HLAbestEffort");
  EXPECT_NE(bestEffort, rti->getTransportationTypeHandle(L"HLAreliable"));
  EXPECT_THROW(rti->getTransportationTypeHandle(L"carrierPigeon"), InvalidTransportationName);
  // The handle survives encoding and decoding, so it can be passed on as bytes.
  EXPECT_EQ(rti->decodeTransportationTypeHandle(bestEffort.encode()), bestEffort);
  rti->resignFederationExecution(DELETE_OBJECTS);
  rti->destroyFederationExecution(L"Names");
}

TEST_F(Rti2025, CallbacksNameTheProducerAndCarryRegionsAndTimes) {
  auto pub = RTIambassadorFactory().createRTIambassador();
  auto sub = RTIambassadorFactory().createRTIambassador();
  // Each recorder is bound to its own ambassador, so names and regions are looked up from the side
  // that receives them.
  Recorder pubAmb(*pub), subAmb(*sub);
  pub->connect(pubAmb, HLA_EVOKED);
  sub->connect(subAmb, HLA_EVOKED);
  pub->createFederationExecution(L"Forms", kFom);
  pub->joinFederationExecution(L"Pub", L"tester", L"Forms");
  sub->joinFederationExecution(L"Sub", L"tester", L"Forms");

  ObjectClassHandle test = sub->getObjectClassHandle(L"Test");
  AttributeHandle number = sub->getAttributeHandle(test, L"Number");
  AttributeHandle vector = sub->getAttributeHandle(test, L"Vector");
  InteractionClassHandle ping = sub->getInteractionClassHandle(L"Ping");
  // The subscription names no region, so updates reach this federate whatever the bounds of the
  // publisher's region are.
  sub->subscribeObjectClassAttributes(test, AttributeHandleSet{number, vector});
  sub->subscribeInteractionClass(ping);
  pub->publishObjectClassAttributes(test, AttributeHandleSet{number, vector});
  pub->publishInteractionClass(ping);

  DimensionHandle x = pub->getDimensionHandle(L"X");
  RegionHandle region = pub->createRegion(DimensionHandleSet{x});
  // Bounds are set first and then committed, before the region is used; they come back as
  // "100..200" in the expected events.
  pub->setRangeBounds(region, x, RangeBounds(100, 200));
  pub->commitRegionModifications(RegionHandleSet{region});
  // Only Vector is tied to the region, which decides what the two updates below report.
  ObjectInstanceHandle object = pub->registerObjectInstanceWithRegions(
      test, AttributeHandleSetRegionHandleSetPairVector{{AttributeHandleSet{vector}, RegionHandleSet{region}}});

  std::string v = "v";
  VariableLengthData value(v.data(), 1);
  // Number alone has no region, so this reflection gets a null set. The next update adds Vector
  // and arrives with two values and the region.
  pub->updateAttributeValues(object, AttributeHandleValueMap{{number, value}}, VariableLengthData());
  pub->updateAttributeValues(object, AttributeHandleValueMap{{number, value}, {vector, value}}, VariableLengthData());
  pub->sendInteraction(ping, ParameterHandleValueMap{}, VariableLengthData());
  // The publisher does not regulate time, so the stamp 3.5 is delivered but the order stays
  // receive.
  pub->sendInteractionWithRegions(ping, ParameterHandleValueMap{}, RegionHandleSet{region}, VariableLengthData(),
                                  HLAfloat64Time(3.5));
  // The deletion is issued before the subscriber has evoked any callback. The instance must still
  // be discovered and reflected before its removal is reported.
  pub->deleteObjectInstance(object, VariableLengthData(), HLAfloat64Time(4.0));
  // Waits for exactly six events. A seventh arriving in the same round would keep the condition
  // false until the deadline, and the message then shows the count.
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return subAmb.events.size() == 6; })) << subAmb.events.size();
  // Comparing the whole list checks the order of the callbacks as well as their contents.
  EXPECT_EQ(subAmb.events, (std::vector<std::string>{
                               "discover HLAobject1 from Pub",
                               "reflect 1 HLAreliable from Pub no regions",
                               "reflect 2 HLAreliable from Pub 100..200",
                               "interaction from Pub no regions",
                               "interaction at 3.500000 receive from Pub 100..200",
                               "remove at 4.000000 from Pub",
                           }));
  // The publisher was evoked in the same loop, so its empty list does not come from callbacks left
  // waiting.
  EXPECT_TRUE(pubAmb.events.empty()) << "no federate receives its own interactions";
  sub->resignFederationExecution(NO_ACTION);
  pub->resignFederationExecution(DELETE_OBJECTS);
  pub->destroyFederationExecution(L"Forms");
}

}  // namespace
