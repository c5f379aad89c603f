// The IEEE 1516-2010 facade: its value types and standard times, connecting,
// its exceptions for the core's errors, the supplemental information of its
// callbacks, and connectionLost.
#include "childProcess.h"

#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>
#include <RTI/time/HLAfloat64TimeFactory.h>
#include <RTI/time/HLAinteger64TimeFactory.h>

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

using namespace rti1516e;

// RTI_FOM_DIR is a narrow literal, but neighbouring literals are joined and take the wide prefix
// of the empty one, so the whole path becomes a wchar_t string.
const wchar_t* kFom = L"" RTI_FOM_DIR "/probe2010.xml";

// Widens one byte at a time, which is right for ASCII only; a multi-byte character in a path would
// become several wide characters.
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Takes the text from the exception's stream operator, so the tests can search it with narrow
// literals and print it when a check fails.
std::string narrow(const Exception& e) {
  std::ostringstream s;
  s << e;
  return s.str();
}

// The deleter is a plain function with no context argument, so its calls are counted in a
// namespace variable, which the test must reset before use.
int deleted = 0;
// Uses delete[] on unsigned char because the test allocates its buffers with new unsigned char[n];
// the two forms must match.
void countDelete(void* p) {
  ++deleted;
  delete[] static_cast<unsigned char*>(p);
}

TEST(Rti1516eValues, TakenDataIsReleasedWithItsDeleter) {
  deleted = 0;
  {
    // The inner scope ends the life of v, so that the release done by its destructor is counted
    // before the last check.
    VariableLengthData v;
    v.takeDataPointer(new unsigned char[4], 4, countDelete);
    EXPECT_EQ(v.size(), 4u);
    // Replacing the contents releases the four taken bytes, so the count goes from 0 to 1. The
    // data set here never reaches the deleter: taking the next buffer leaves the count at 1, and
    // the end of the scope makes it 2.
    v.setData("ab", 2);
    EXPECT_EQ(deleted, 1);
    v.takeDataPointer(new unsigned char[1], 1, countDelete);
  }
  EXPECT_EQ(deleted, 2);
}

TEST(Rti1516eValues, HandlesEncodeIntoBuffers) {
  auto rti = RTIambassadorFactory().createRTIambassador();
  // The value stands in the last of eight bytes, highest byte first, which gives 42 for both the
  // hash and the text below. Decoding is done on an ambassador that has not connected.
  unsigned char in[8] = {0, 0, 0, 0, 0, 0, 0, 42};
  AttributeHandle h = rti->decodeAttributeHandle(VariableLengthData(in, 8));
  EXPECT_EQ(h.encodedLength(), 8u);
  unsigned char out[8] = {};
  EXPECT_EQ(h.encode(out, sizeof out), 8u);
  EXPECT_EQ(std::memcmp(in, out, 8), 0);
  // Four bytes are fewer than the encoded length of eight, so encode throws instead of writing a
  // shortened handle.
  EXPECT_THROW(h.encode(out, 4), CouldNotEncode);
  EXPECT_EQ(h.hash(), 42);
  EXPECT_EQ(h.toString(), L"42");
  EXPECT_FALSE(AttributeHandle().isValid());
}

TEST(Rti1516eValues, StandardTimesEncodeAsEightBigEndianBytes) {
  auto floats = LogicalTimeFactoryFactory::makeLogicalTimeFactory(L"HLAfloat64Time");
  ASSERT_TRUE(floats);
  EXPECT_EQ(floats->getName(), L"HLAfloat64Time");
  // 2.0 + 0.5 is 2.5, or 1.25 * 2^1. The biased exponent is 1023 + 1 = 0x400 and the fraction .25
  // gives the next hex digit 4, hence the bytes 40 04 followed by zeros.
  HLAfloat64Time t(2.0);
  t += HLAfloat64Interval(0.5);
  VariableLengthData v = t.encode();
  const unsigned char expected[8] = {0x40, 0x04, 0, 0, 0, 0, 0, 0};  // 2.5
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(std::memcmp(v.data(), expected, 8), 0);
  EXPECT_TRUE(*floats->decodeLogicalTime(v) == t);
  EXPECT_TRUE(floats->makeInitial()->isInitial());

  auto integers = LogicalTimeFactoryFactory::makeLogicalTimeFactory(L"HLAinteger64Time");
  ASSERT_TRUE(integers);
  // 258 is 1 * 256 + 2, so the last two of the eight bytes are 1 and 2; a little-endian encoding
  // would put them at the front.
  HLAinteger64Time i(258);
  VariableLengthData iv = i.encode();
  EXPECT_EQ(static_cast<const unsigned char*>(iv.data())[6], 1);
  EXPECT_EQ(static_cast<const unsigned char*>(iv.data())[7], 2);
  EXPECT_EQ(dynamic_cast<HLAinteger64Time&>(*integers->decodeLogicalTime(iv)).getTime(), 258);
  // This compiles because assignment takes the abstract LogicalTime, so mixing the two time types
  // is only caught at run time.
  EXPECT_THROW(t = i, InvalidLogicalTime);
  // An unknown name gives a null pointer, not an exception, so callers have to test the result
  // before using it.
  EXPECT_FALSE(LogicalTimeFactoryFactory::makeLogicalTimeFactory(L"NoSuchTime"));
  EXPECT_TRUE(LogicalTimeFactoryFactory::makeLogicalTimeFactory(L""));
}

// Keeps what arrives for the test to check after pumping. It overrides one form of each callback:
// a reflection with a time or an interaction without one falls to the empty base version and
// leaves no trace here.
struct Recorder : NullFederateAmbassador {
  void connectionLost(std::wstring const& fault) override { lost.push_back(fault); }
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle, std::wstring const&) override {
    discovered.push_back(o);
  }
  void reflectAttributeValues(ObjectInstanceHandle, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType, SupplementalReflectInfo info) override {
    values = v.size();
    // The producer is read only when its flag says it is present. Otherwise an invalid handle is
    // stored, so a comparison with the real publisher fails.
    producer = info.hasProducingFederate ? info.producingFederate : FederateHandle();
    regions = info.hasSentRegions ? info.sentRegions.size() : 0;
    ++reflections;
  }
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const& v, VariableLengthData const&,
                          OrderType sent, TransportationType, LogicalTime const& time, OrderType received,
                          SupplementalReceiveInfo) override {
    times.push_back(time.toString());
    // Neither federate turns on time regulation or constraint, so the interaction is sent and
    // received in receive order even though it carries a time. These checks run inside
    // evokeMultipleCallbacks, within pump.
    EXPECT_EQ(sent, RECEIVE);
    EXPECT_EQ(received, RECEIVE);
    EXPECT_EQ(v.size(), 1u);
  }
  std::vector<std::wstring> lost, times;
  std::vector<ObjectInstanceHandle> discovered;
  FederateHandle producer;
  size_t values = 0, regions = 0;
  int reflections = 0;
};

class Rti1516e : public ::testing::Test {
protected:
  // The test name and process id make the domain unique, so runs side by side do not meet in one
  // federation. The variable has to be set before the test body connects.
  void SetUp() override {
    domain_ = "facade1516e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(getpid());
    setenv("QV_RTI_DOMAIN", domain_.c_str(), 1);
    unsetenv("QV_RTI_FAIL");
  }

  // Runs the callbacks of several federates on one thread, taking turns, until done holds. With
  // HLA_EVOKED nothing is delivered outside these calls. The condition is tested before the
  // deadline, so a result that arrives in the last round still counts; false means about 20
  // seconds passed.
  static bool pump(std::vector<RTIambassador*> feds, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (auto* f : feds) f->evokeMultipleCallbacks(0.0, 0.01);
    }
    return true;
  }

  // Kept as a member because a test that starts the admin program must hand it the same domain.
  std::string domain_;
};

TEST_F(Rti1516e, ConnectingComesFirst) {
  auto rti = RTIambassadorFactory().createRTIambassador();
  NullFederateAmbassador amb;
  EXPECT_THROW(rti->getObjectClassHandle(L"Test"), NotConnected);
  EXPECT_THROW(rti->createFederationExecution(L"Early", kFom), NotConnected);
  // The refused model leaves the ambassador unconnected, which is why the next connect succeeds.
  EXPECT_THROW(rti->connect(amb, HLA_IMMEDIATE), UnsupportedCallbackModel);
  rti->connect(amb, HLA_EVOKED);
  EXPECT_THROW(rti->connect(amb, HLA_EVOKED), AlreadyConnected);
  EXPECT_THROW(rti->getObjectClassHandle(L"Test"), FederateNotExecutionMember);
  EXPECT_THROW(rti->createFederationExecution(L"Clock", kFom, L"SundialTime"), CouldNotCreateLogicalTimeFactory);
  rti->createFederationExecution(L"Connect", kFom);
  rti->joinFederationExecution(L"Alpha", L"tester", L"Connect");
  EXPECT_THROW(rti->disconnect(), FederateIsExecutionMember);
  // A second ambassador in the same process acts as a separate federate. Both can share amb
  // because it ignores every callback.
  auto other = RTIambassadorFactory().createRTIambassador();
  other->connect(amb, HLA_EVOKED);
  EXPECT_THROW(other->joinFederationExecution(L"Alpha", L"tester", L"Connect"), FederateNameAlreadyInUse);
  // The refused join left this ambassador connected, so it can try again. This form gives only the
  // federate type and the federation, and the RTI chooses the name.
  FederateHandle beta = other->joinFederationExecution(L"tester", L"Connect");
  EXPECT_TRUE(beta.isValid());
  EXPECT_EQ(rti->getFederateHandle(L"Alpha"), rti->getFederateHandle(L"Alpha"));
  EXPECT_THROW(rti->getFederateHandle(L"Nobody"), NameNotFound);
  // The order matters: a joined federate cannot disconnect, and a federation can be destroyed only
  // when its last member has resigned.
  other->resignFederationExecution(NO_ACTION);
  other->disconnect();
  rti->resignFederationExecution(DELETE_OBJECTS);
  rti->destroyFederationExecution(L"Connect");
  rti->disconnect();
  EXPECT_THROW(rti->getObjectClassHandle(L"Test"), NotConnected);
}

TEST_F(Rti1516e, FomErrorsNameTheFileAndLine) {
  auto rti = RTIambassadorFactory().createRTIambassador();
  NullFederateAmbassador amb;
  rti->connect(amb, HLA_EVOKED);
  std::string broken = ::testing::TempDir() + "facade1516e_broken.xml";
  std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<objectModel>\n  <objects>\n    <objectClass>\n"
                           "  </objects>\n</objectModel>\n";
  try {
    // The good module comes first, so the error has to name the second file and not simply the
    // first one given.
    rti->createFederationExecution(L"Broken", std::vector<std::wstring>{kFom, wide(broken)});
    FAIL() << "a malformed module was accepted";
  } catch (const ErrorReadingFDD& e) {
    EXPECT_NE(narrow(e).find("facade1516e_broken.xml:"), std::string::npos) << narrow(e);
  }
  EXPECT_THROW(rti->createFederationExecution(L"Missing", L"/nonexistent/facade1516e_none.xml"), CouldNotOpenFDD);

  // A module given at join that redefines a class differently is refused.
  std::string conflict = ::testing::TempDir() + "facade1516e_conflict.xml";
  // The federation's own module already defines Test, with attributes such as Number and Vector,
  // while this one gives it only Other.
  std::ofstream(conflict)
      << "<?xml version=\"1.0\"?>\n<objectModel xmlns=\"http://standards.ieee.org/IEEE1516-2010\">\n"
         "<objects><objectClass><name>HLAobjectRoot</name><objectClass><name>Test</name>\n"
         "<attribute><name>Other</name></attribute></objectClass></objectClass></objects>\n</objectModel>\n";
  rti->createFederationExecution(L"Conflict", kFom);
  try {
    rti->joinFederationExecution(L"tester", L"Conflict", std::vector<std::wstring>{wide(conflict)});
    FAIL() << "a conflicting module was accepted";
  } catch (const InconsistentFDD& e) {
    EXPECT_NE(narrow(e).find("facade1516e_conflict.xml"), std::string::npos) << narrow(e);
  }
  // Succeeds because the refused join left no member behind.
  rti->destroyFederationExecution(L"Conflict");
}

TEST_F(Rti1516e, CallbacksCarryProducerRegionsAndTime) {
  auto pub = RTIambassadorFactory().createRTIambassador();
  auto sub = RTIambassadorFactory().createRTIambassador();
  Recorder pubAmb, subAmb;
  pub->connect(pubAmb, HLA_EVOKED);
  sub->connect(subAmb, HLA_EVOKED);
  pub->createFederationExecution(L"Info", kFom, L"HLAfloat64Time");
  FederateHandle me = pub->joinFederationExecution(L"Pub", L"tester", L"Info");
  sub->joinFederationExecution(L"Sub", L"tester", L"Info");
  EXPECT_EQ(sub->getTimeFactory()->getName(), L"HLAfloat64Time");

  ObjectClassHandle test = sub->getObjectClassHandle(L"HLAobjectRoot.Test");
  EXPECT_EQ(sub->getObjectClassName(test), L"HLAobjectRoot.Test");
  AttributeHandle number = sub->getAttributeHandle(test, L"Number");
  AttributeHandle vector = sub->getAttributeHandle(test, L"Vector");
  InteractionClassHandle ping = sub->getInteractionClassHandle(L"Ping");
  ParameterHandle count = sub->getParameterHandle(ping, L"Count");
  // Both attributes come with the update checked below, which shows that a second call for the
  // same class does not replace the first.
  sub->subscribeObjectClassAttributes(test, AttributeHandleSet{number});
  sub->subscribeObjectClassAttributes(test, AttributeHandleSet{vector});  // adds to the earlier set
  sub->subscribeInteractionClass(ping);

  pub->publishObjectClassAttributes(test, AttributeHandleSet{number});
  pub->publishObjectClassAttributes(test, AttributeHandleSet{vector});
  pub->publishInteractionClass(ping);
  DimensionHandle x = pub->getDimensionHandle(L"X");
  RegionHandle region = pub->createRegion(DimensionHandleSet{x});
  pub->commitRegionModifications(RegionHandleSet{region});
  // Only Vector is tied to the region; Number is registered without one. An update holding both
  // therefore reports one sent region.
  ObjectInstanceHandle object = pub->registerObjectInstanceWithRegions(
      test, AttributeHandleSetRegionHandleSetPairVector{{AttributeHandleSet{vector}, RegionHandleSet{region}}});
  // The update is sent only after the subscriber knows the instance.
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return !subAmb.discovered.empty(); }));

  std::string v = "v";
  pub->updateAttributeValues(object, AttributeHandleValueMap{{number, VariableLengthData(v.data(), 1)},
                                                             {vector, VariableLengthData(v.data(), 1)}},
                             VariableLengthData());
  MessageRetractionHandle retraction = pub->sendInteraction(
      ping, ParameterHandleValueMap{{count, VariableLengthData(v.data(), 1)}}, VariableLengthData(), HLAfloat64Time(7.25));
  EXPECT_TRUE(retraction.isValid());
  ASSERT_TRUE(pump({pub.get(), sub.get()}, [&] { return subAmb.reflections == 1 && subAmb.times.size() == 1; }));
  EXPECT_EQ(subAmb.values, 2u);
  EXPECT_EQ(subAmb.producer, me);
  EXPECT_EQ(sub->getFederateName(subAmb.producer), L"Pub");
  EXPECT_EQ(subAmb.regions, 1u);
  EXPECT_EQ(subAmb.times[0], L"7.25");
  sub->resignFederationExecution(NO_ACTION);
  pub->resignFederationExecution(DELETE_OBJECTS);
  pub->destroyFederationExecution(L"Info");
}

TEST_F(Rti1516e, ShutdownByTheAdministratorIsAConnectionLost) {
  auto rti = RTIambassadorFactory().createRTIambassador();
  Recorder amb;
  rti->connect(amb, HLA_EVOKED);
  rti->createFederationExecution(L"Lost", kFom);
  rti->joinFederationExecution(L"tester", L"Lost");
  // The child gets the same domain, or it would not find this federation. The words after shutdown
  // arrive joined by spaces, as "going home".
  ChildProcess admin(RTI_ADMIN, {"Lost", "shutdown", "going", "home"}, false, {{"QV_RTI_DOMAIN", domain_}});
  ASSERT_TRUE(admin.ended());
  EXPECT_EQ(admin.status(), 0) << admin.err();
  // The loss is delivered by an evoke that returns normally, and the next evoke throws
  // NotConnected. Pumping therefore has to stop as soon as the callback is recorded, which testing
  // the condition after each round ensures.
  ASSERT_TRUE(pump({rti.get()}, [&] { return !amb.lost.empty(); }));
  EXPECT_EQ(amb.lost[0], L"going home");
  EXPECT_EQ(amb.lost.size(), 1u);
  EXPECT_THROW(rti->getObjectClassHandle(L"Test"), NotConnected);
  EXPECT_THROW(rti->evokeMultipleCallbacks(0.0, 0.05), NotConnected);
  // Connecting again gives a fresh connection.
  rti->connect(amb, HLA_EVOKED);
  EXPECT_THROW(rti->getObjectClassHandle(L"Test"), FederateNotExecutionMember);
}

}  // namespace
