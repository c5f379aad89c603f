// The stand-in RTI's core in one thread: the hub and the federates meet
// through in-memory channels and every frame moves when a federate evokes
// its callbacks, so each test is deterministic.
#include "rtiCoreSupport.h"

#include <catalog.h>
#include <ddm.h>
#include <inProcess.h>
#include <wire.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace qvrti;
using Lines = std::vector<std::string>;

namespace {

// One federate with the recorder that receives its callbacks. The order of the members matters:
// the recorder's constructor binds to f, so f is declared first, built first and destroyed last.
struct Fed {
  explicit Fed(InProcessHub& hub, FomFlavour flavour = FomFlavour::Ieee1516_2010)
      : f(flavour, hub.connector()), rec(f) {}
  Federate f;
  Recorder rec;

  // Joins the one federation name the tests share, with the type "tester". An empty name leaves
  // the choice to the hub, and extra lists FOM modules the joiner brings along.
  FederateHandle join(const std::string& name, const std::vector<std::string>& extra = {}) {
    return f.joinFederationExecution("CoreTest", name, "tester", extra, rec);
  }
  // Every callback that is due, as recorded lines; the record starts afresh.
  Lines take() {
    // The minimum time of 0 means no waiting for callbacks that are not due yet; 10 seconds is
    // only the upper limit.
    f.evokeMultipleCallbacks(0.0, 10.0);
    // Copied before the record is cleared, which also empties the stored reflections and
    // interactions. A test that wants those must evoke by itself instead of calling take.
    Lines l = rec.lines;
    rec.clear();
    return l;
  }
  ObjectClassHandle cls(const std::string& n) { return f.getObjectClassHandle(n); }
  AttributeHandle attr(const std::string& c, const std::string& n) { return f.getAttributeHandle(cls(c), n); }
  InteractionClassHandle icls(const std::string& n) { return f.getInteractionClassHandle(n); }
  ParameterHandle param(const std::string& c, const std::string& n) { return f.getParameterHandle(icls(c), n); }
};

// Runs the call and returns the kind of the RtiError it throws. A call that throws nothing ends in
// a runtime_error, so a missing refusal fails the test instead of returning some kind. Exceptions
// of other types pass through.
ErrorKind kindOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RtiError& e) {
    return e.kind();
  }
  throw std::runtime_error("no RtiError thrown");
}

// Starts each test with a fresh hub and a federation that alpha created and that alpha and bravo
// have joined, in that order. The helpers act for alpha as the publisher, except subscribeVehicle,
// which takes the federate to subscribe.
class CoreFederation : public ::testing::Test {
protected:
  void SetUp() override {
    a = std::make_unique<Fed>(hub);
    b = std::make_unique<Fed>(hub);
    // The federation has to exist before anyone can join it. Tests that inject frames or list the
    // members rely on alpha joining before bravo.
    a->f.createFederationExecution("CoreTest", {testFom("CoreTest.xml")});
    a->join("alpha");
    b->join("bravo");
  }

  // a publishes Vehicle {Position, Speed, Label} and registers one.
  ObjectInstanceHandle vehicle(const std::string& name = "V1", const std::string& cls = "Vehicle") {
    // The handles are looked up in Vehicle even when cls is Aircraft, which works because an
    // inherited attribute keeps the handle of the class that declares it. A second call for the
    // same class publishes the same set again.
    a->f.publishObjectClassAttributes(a->cls(cls),
                                      {a->attr("Vehicle", "Position"), a->attr("Vehicle", "Speed"),
                                       a->attr("Vehicle", "Label")},
                                      true);
    return a->f.registerObjectInstance(a->cls(cls), name);
  }
  void subscribeVehicle(Fed& f) {
    f.f.subscribeObjectClassAttributes(f.cls("Vehicle"), {f.attr("Vehicle", "Position"), f.attr("Vehicle", "Speed")},
                                       true);
  }
  // Sends as alpha, with the fixed tag "tag". An empty speed means that Speed is left out of the
  // update, so this helper cannot send an empty Speed value.
  void update(ObjectInstanceHandle o, const std::string& pos, const std::string& speed = "") {
    AttributeValues v{{a->attr("Vehicle", "Position"), pos}};
    if (!speed.empty()) v.push_back({a->attr("Vehicle", "Speed"), speed});
    a->f.updateAttributeValues(o, v, "tag");
  }

  // Declared before the federates, so it is built before them and destroyed after them, while they
  // hold connections made by its connector.
  InProcessHub hub{"CoreTest"};
  std::unique_ptr<Fed> a;
  std::unique_ptr<Fed> b;
};

}  // namespace

// ------------------------------------------------------------ federation
TEST_F(CoreFederation, FederationManagementRefusesWhatTheStandardRefuses) {
  // Stays outside the federation at first, so the calls below also show what a federate that has
  // not joined is refused.
  Fed c(hub);
  EXPECT_EQ(kindOf([&] { c.f.createFederationExecution("CoreTest", {testFom("CoreTest.xml")}); }),
            ErrorKind::FederationExecutionAlreadyExists);
  EXPECT_EQ(kindOf([&] { c.join("alpha"); }), ErrorKind::FederateNameAlreadyInUse);
  // Alpha is a member already, so the unused name does not help: the refusal is about the
  // federate, not the name.
  EXPECT_EQ(kindOf([&] { a->join("again"); }), ErrorKind::FederateAlreadyExecutionMember);
  EXPECT_EQ(kindOf([&] { c.f.destroyFederationExecution("CoreTest"); }), ErrorKind::FederatesCurrentlyJoined);
  EXPECT_EQ(kindOf([&] { c.f.publishInteractionClass(1); }), ErrorKind::FederateNotExecutionMember);
  // Without a name the hub makes one up, unique in the federation.
  FederateHandle h = c.join("");
  EXPECT_NE(h, a->f.federateHandle());
  // The made-up name is the federate type, a dash and the handle: handle 7 of type "tester" would
  // be "tester-7".
  EXPECT_EQ(c.f.federateName(), "tester-" + std::to_string(h));
  EXPECT_EQ(a->f.getFederateHandle("bravo"), b->f.federateHandle());
  // Lets alpha work through what the join sent it before it is asked for the new member's name.
  a->take();
  EXPECT_EQ(a->f.getFederateName(h), c.f.federateName());
  // All three have to leave first; with members still joined the destroy is refused with
  // FederatesCurrentlyJoined, as seen above.
  for (Fed* f : {a.get(), b.get(), &c}) f->f.resignFederationExecution(ResignAction::DeleteObjects);
  c.f.destroyFederationExecution("CoreTest");
  EXPECT_TRUE(hub.core().finished());
  EXPECT_EQ(kindOf([&] { c.f.destroyFederationExecution("CoreTest"); }), ErrorKind::FederationExecutionDoesNotExist);
}

TEST_F(CoreFederation, AResignedNameCanJoinAgain) {
  // Resigning releases the name, so a different federate may take it; without this the join would
  // fail with FederateNameAlreadyInUse.
  b->f.resignFederationExecution(ResignAction::DeleteObjects);
  Fed c(hub);
  EXPECT_NO_THROW(c.join("bravo"));
  EXPECT_NE(c.f.federateHandle(), b->f.federateHandle());
}

TEST(CoreFederationCreate, AnUnreadableFomNamesTheFileAndLine) {
  // A hub without a federation, because in the fixture the name is taken and the create would be
  // refused for that reason instead.
  InProcessHub hub("CoreTest");
  Federate f(FomFlavour::Ieee1516_2010, hub.connector());
  try {
    f.createFederationExecution("CoreTest", {testFom("NoSuchFile.xml")});
    // FAIL returns from the test, so the second half runs only if the first create threw.
    FAIL() << "no error";
  } catch (const FomError& e) {
    EXPECT_NE(e.file().find("NoSuchFile.xml"), std::string::npos);
  }
  // A FED file is 1.3 only.
  try {
    f.createFederationExecution("CoreTest", {testFom("CoreTest.fed")});
    FAIL() << "no error";
  } catch (const FomError& e) {
    EXPECT_NE(e.file().find("CoreTest.fed"), std::string::npos);
    // This file exists and is rejected while it is being read, so the error can point at a line.
    // For the missing file above only the name is checked.
    EXPECT_GT(e.line(), 0);
  }
  // Neither failed create may leave a federation behind, or a later create with a good file would
  // be refused.
  EXPECT_FALSE(hub.core().exists());
}

// ----------------------------------------------------------------- lookups
// The federation's logical time, as its creator named it, reaches every joiner.
TEST(CoreFederationCreate, JoinersLearnTheFederationsTime) {
  InProcessHub h("CoreTest");
  Fed creator(h), joiner(h);
  // The third argument names the time. The joiner joins before the creator does, so it cannot have
  // learned the name from a member.
  creator.f.createFederationExecution("CoreTest", {testFom("CoreTest.xml")}, "HLAinteger64Time");
  joiner.join("joiner");
  EXPECT_EQ(joiner.f.timeImplementation(), "HLAinteger64Time");
  creator.join("creator");
  EXPECT_EQ(creator.f.timeImplementation(), "HLAinteger64Time");
  // A second hub, since the first one's federation has its time set. A creator that names no time
  // leaves joiners with an empty string.
  InProcessHub plain("CoreTest");
  Fed other(plain);
  other.f.createFederationExecution("CoreTest", {testFom("CoreTest.xml")});
  other.join("other");
  EXPECT_EQ(other.f.timeImplementation(), "");
}

TEST_F(CoreFederation, NamesAndHandles) {
  Federate& f = a->f;
  // The class is found under the 1516 root, the 1.3 root and without any root, and each spelling
  // must give the same handle.
  ObjectClassHandle vehicle = f.getObjectClassHandle("HLAobjectRoot.Vehicle");
  EXPECT_EQ(f.getObjectClassHandle("Vehicle"), vehicle);
  EXPECT_EQ(f.getObjectClassHandle("ObjectRoot.Vehicle"), vehicle);
  EXPECT_EQ(f.getObjectClassHandle("Vehicle.Aircraft"), f.getObjectClassHandle("Aircraft"));
  EXPECT_EQ(f.getObjectClassName(f.getObjectClassHandle("Aircraft"), true), "HLAobjectRoot.Vehicle.Aircraft");
  EXPECT_EQ(f.getObjectClassName(f.getObjectClassHandle("Aircraft"), false), "Aircraft");
  EXPECT_EQ(f.getObjectClassParent(f.getObjectClassHandle("Aircraft")), vehicle);
  // An inherited attribute has its declaring class's handle.
  EXPECT_EQ(f.getAttributeHandle(f.getObjectClassHandle("Aircraft"), "Position"), f.getAttributeHandle(vehicle, "Position"));
  // Callsign belongs to the subclass Aircraft. Lookups see inherited attributes but not those a
  // subclass adds, so Vehicle does not know it.
  EXPECT_EQ(kindOf([&] { f.getAttributeHandle(vehicle, "Callsign"); }), ErrorKind::NameNotFound);
  EXPECT_EQ(kindOf([&] { f.getObjectClassHandle("Nothing"); }), ErrorKind::NameNotFound);
  // An unknown handle has an error kind of its own, unlike an unknown name.
  EXPECT_EQ(kindOf([&] { f.getObjectClassName(9999, true); }), ErrorKind::InvalidObjectClassHandle);
  // The transportation, order and dimension values here come from CoreTest.xml, so a change to
  // that file has to be matched here.
  EXPECT_EQ(f.getAttributeTransportation(vehicle, f.getAttributeHandle(vehicle, "Position")), Transportation::BestEffort);
  EXPECT_EQ(f.getAttributeOrder(vehicle, f.getAttributeHandle(vehicle, "Label")), Order::TimeStamp);
  InteractionClassHandle burst = f.getInteractionClassHandle("HLAinteractionRoot.Fire.Burst");
  EXPECT_EQ(f.getParameterHandle(burst, "Target"), f.getParameterHandle(f.getInteractionClassHandle("Fire"), "Target"));
  DimensionHandle x = f.getDimensionHandle("X");
  EXPECT_EQ(f.getDimensionName(x), "X");
  EXPECT_EQ(f.getDimensionUpperBound(x), 1000u);
  EXPECT_EQ(f.getAvailableDimensionsForClassAttribute(vehicle, f.getAttributeHandle(vehicle, "Position")),
            (std::vector<DimensionHandle>{x, f.getDimensionHandle("Y")}));
  // Both federates numbered the same FOM the same way.
  EXPECT_EQ(b->f.getObjectClassHandle("Aircraft"), f.getObjectClassHandle("Aircraft"));
  // Handles travel between federates as plain numbers, so a difference in numbering would make one
  // federate read another's parameters as the wrong ones.
  EXPECT_EQ(b->f.getParameterHandle(burst, "Count"), f.getParameterHandle(burst, "Count"));
  // The MOM classes are there although the file lacks them.
  EXPECT_NO_THROW(f.getObjectClassHandle("HLAobjectRoot.HLAmanager.HLAfederate"));
}

TEST_F(CoreFederation, AJoinedModuleExtendsTheFomForEveryone) {
  // Taken before the extra module arrives, to be compared with the handle looked up afterwards.
  ObjectClassHandle aircraft = a->cls("Aircraft");
  Fed c(hub);
  c.join("charlie", {testFom("CoreTestExtra.xml")});
  ObjectClassHandle ship = c.cls("Ship");
  EXPECT_EQ(c.f.getObjectClassParent(ship), c.cls("Vehicle"));
  EXPECT_EQ(c.cls("Aircraft"), aircraft);  // earlier handles stay as they were
  // Alpha learns of the added classes by evoking; the lookups of Ship and Hail below need that to
  // have happened.
  a->take();
  EXPECT_EQ(a->cls("Ship"), ship);
  EXPECT_EQ(a->icls("Hail"), c.icls("Hail"));
  // Delta names no module and joins after the change, so Ship must reach it from the federation
  // and not from a file of its own.
  Fed d(hub);
  d.join("delta");
  EXPECT_EQ(d.cls("Ship"), ship);
}

// ----------------------------------------------------------------- objects
TEST_F(CoreFederation, DiscoveryComesBeforeReflectionWithTheValues) {
  // Bravo subscribes first but does not evoke until everything is sent, so one take returns the
  // discovery and both reflections in order.
  subscribeVehicle(*b);
  ObjectInstanceHandle o = vehicle();
  update(o, "p1", "s1");
  update(o, "p2");
  std::string h = std::to_string(o);
  EXPECT_EQ(b->take(), (Lines{"discover " + h + " Vehicle V1", "reflect " + h + " Position=p1 Speed=s1",
                              "reflect " + h + " Position=p2"}));
  EXPECT_EQ(b->f.getObjectInstanceHandle("V1"), o);
  EXPECT_EQ(b->f.getObjectInstanceName(o), "V1");
  EXPECT_TRUE(a->take().empty());  // no echo to the owner
}

TEST_F(CoreFederation, ReflectionsCarryTagProducerTimeAndTransportation) {
  subscribeVehicle(*b);
  ObjectInstanceHandle o = vehicle();
  // Gets the discovery out of the way, so the record below holds the reflection alone.
  b->take();
  // The time is handed over as encoded bytes and must come out unchanged; the core is not asked to
  // interpret them here.
  std::string time = "\x01\x02";
  std::uint64_t serial = a->f.updateAttributeValues(o, {{a->attr("Vehicle", "Position"), "p"}}, "the tag", &time);
  EXPECT_NE(serial, 0u);
  // Evokes directly because take would clear the reflections the checks below read.
  b->f.evokeMultipleCallbacks(0, 10);
  ASSERT_EQ(b->rec.reflections.size(), 1u);
  const Reflection& r = b->rec.reflections[0];
  EXPECT_EQ(r.tag, "the tag");
  EXPECT_EQ(r.producer, a->f.federateHandle());
  EXPECT_TRUE(r.hasTime);
  EXPECT_EQ(r.time, time);
  // The number the update returned to the sender arrives as the retraction, so both sides name the
  // same message.
  EXPECT_EQ(r.retraction, serial);
  // A time stamp on the update does not by itself make it time-stamp ordered: it was sent in
  // receive order and still carries its time.
  EXPECT_EQ(r.sentOrder, Order::Receive);
  EXPECT_EQ(r.transportation, Transportation::BestEffort);
  EXPECT_TRUE(r.sentRegions.empty());
  // The value regions run parallel to the values: one value sent without a region gives one entry,
  // the invalid handle.
  EXPECT_EQ(r.valueRegions, (RegionSet{kInvalidHandle}));
}

TEST_F(CoreFederation, ExistingInstancesAreDiscoveredOnSubscription) {
  ObjectInstanceHandle o1 = vehicle("V1");
  ObjectInstanceHandle o2 = vehicle("V2", "Aircraft");
  // Sent while nobody subscribes. The value is not kept for later: the subscription below brings
  // two discoveries and no reflection.
  update(o1, "x");
  EXPECT_TRUE(b->take().empty());
  subscribeVehicle(*b);
  // Aircraft is known as the class subscribed to, in registration order.
  EXPECT_EQ(b->take(), (Lines{"discover " + std::to_string(o1) + " Vehicle V1",
                              "discover " + std::to_string(o2) + " Vehicle V2"}));
  EXPECT_EQ(b->f.getKnownObjectClassHandle(o2), b->cls("Vehicle"));
}

TEST_F(CoreFederation, OnlySubscribedAttributesAreReflected) {
  b->f.subscribeObjectClassAttributes(b->cls("Vehicle"), {b->attr("Vehicle", "Speed")}, true);
  ObjectInstanceHandle o = vehicle();
  update(o, "p", "s");
  // Carries nothing bravo subscribed to, so it must give no callback at all, not a reflection
  // without values.
  update(o, "p only");
  std::string h = std::to_string(o);
  EXPECT_EQ(b->take(), (Lines{"discover " + h + " Vehicle V1", "reflect " + h + " Speed=s"}));
  // A replacing subscription drops Speed and takes Position.
  b->f.subscribeObjectClassAttributes(b->cls("Vehicle"), {b->attr("Vehicle", "Position")}, true);
  update(o, "p2", "s2");
  EXPECT_EQ(b->take(), (Lines{"reflect " + h + " Position=p2"}));
}

TEST_F(CoreFederation, UpdatesNeedOwnedDefinedAttributes) {
  ObjectInstanceHandle o = vehicle();
  // The instance is a Vehicle, and Callsign is declared by Aircraft. The answer is that the
  // attribute is not defined, which differs from being defined but not owned, checked further
  // down.
  EXPECT_EQ(kindOf([&] { a->f.updateAttributeValues(o, {{a->attr("Aircraft", "Callsign"), "c"}}, ""); }),
            ErrorKind::AttributeNotDefined);
  EXPECT_EQ(kindOf([&] { a->f.updateAttributeValues(777, {}, ""); }), ErrorKind::ObjectInstanceNotKnown);
  EXPECT_EQ(kindOf([&] { a->f.registerObjectInstance(a->cls("Emitter")); }), ErrorKind::ObjectClassNotPublished);
  // Bravo has to discover the instance first; otherwise its update would be refused because the
  // instance is unknown, and ownership would not be tested.
  subscribeVehicle(*b);
  b->take();
  EXPECT_EQ(kindOf([&] { b->f.updateAttributeValues(o, {{b->attr("Vehicle", "Position"), "x"}}, ""); }),
            ErrorKind::AttributeNotOwned);
  EXPECT_EQ(kindOf([&] { b->f.deleteObjectInstance(o, ""); }), ErrorKind::DeletePrivilegeNotHeld);
}

TEST_F(CoreFederation, RequestUpdateReachesTheOwner) {
  subscribeVehicle(*b);
  ObjectInstanceHandle o = vehicle();
  b->take();
  b->f.requestAttributeValueUpdate(o, {b->attr("Vehicle", "Position")}, "why");
  std::string h = std::to_string(o);
  EXPECT_EQ(a->take(), (Lines{"provide " + h + " Position why"}));
  // The class form asks for every instance of the class and its subclasses.
  ObjectInstanceHandle o2 = vehicle("V2", "Aircraft");
  // Sent with an empty tag, so the expected lines end in the attribute name. V1 and the Aircraft
  // V2 each give one request.
  b->f.requestClassAttributeValueUpdate(b->cls("Vehicle"), {b->attr("Vehicle", "Speed")}, "");
  EXPECT_EQ(a->take(), (Lines{"provide " + h + " Speed", "provide " + std::to_string(o2) + " Speed"}));
  EXPECT_TRUE(b->take().size() == 1);  // the discovery of V2, nothing else
}

TEST_F(CoreFederation, DeleteResignAndDeathRemoveInstancesAtTheOthers) {
  subscribeVehicle(*b);
  ObjectInstanceHandle o1 = vehicle("V1");
  ObjectInstanceHandle o2 = vehicle("V2");
  b->take();
  a->f.deleteObjectInstance(o1, "bye");
  EXPECT_EQ(b->take(), (Lines{"remove " + std::to_string(o1)}));
  // The name is free again; the handle is never used again.
  ObjectInstanceHandle o3 = vehicle("V1");
  // Handles grow with each registration and are not taken from deleted instances: if V1 and V2 had
  // 1 and 2, the new V1 gets 3 or more, although 1 is free.
  EXPECT_GT(o3, o2);
  // Takes the discovery of the new V1, so that the next take shows nothing but the removals caused
  // by resigning.
  b->take();
  a->f.resignFederationExecution(ResignAction::DeleteObjects);
  EXPECT_EQ(b->take(), (Lines{"remove " + std::to_string(o2), "remove " + std::to_string(o3)}));

  Fed c(hub);
  c.join("charlie");
  c.f.publishObjectClassAttributes(c.cls("Vehicle"), {c.attr("Vehicle", "Position")}, true);
  ObjectInstanceHandle o4 = c.f.registerObjectInstance(c.cls("Vehicle"), "V4");
  EXPECT_EQ(b->take(), (Lines{"discover " + std::to_string(o4) + " Vehicle V4"}));
  // Charlie connected last, so its connection has the highest index. This must run before another
  // federate connects.
  hub.cut(hub.connections() - 1);  // charlie's connection ends as a killed process's would
  EXPECT_EQ(b->take(), (Lines{"remove " + std::to_string(o4)}));
  // The cut connection must release the federate's name as well as its instances, without any
  // resign having been sent.
  Fed d(hub);
  EXPECT_NO_THROW(d.join("charlie"));
}

TEST_F(CoreFederation, ResignWithoutDeleteLeavesInstancesWithoutOwner) {
  subscribeVehicle(*b);
  // These advisories have to be switched on; the other tests do not do so and expect no "in" or
  // "out" lines.
  b->f.enableAttributeScopeAdvisorySwitch();
  ObjectInstanceHandle o = vehicle();
  b->take();
  // The instance stays known to bravo but nobody owns its attributes, so they leave scope and no
  // removal follows. Label is missing from the line because bravo did not subscribe to it.
  a->f.resignFederationExecution(ResignAction::NoAction);
  std::string h = std::to_string(o);
  EXPECT_EQ(b->take(), (Lines{"out " + h + " Position,Speed"}));
  EXPECT_EQ(b->f.getObjectInstanceName(o), "V1");
}

TEST_F(CoreFederation, NameReservation) {
  // Both ask before either evokes. The hub takes the requests in the order sent, so alpha wins;
  // the answers come as callbacks, not as results of the calls.
  a->f.reserveObjectInstanceName("Named");
  b->f.reserveObjectInstanceName("Named");
  EXPECT_EQ(a->take(), (Lines{"reserved Named"}));
  EXPECT_EQ(b->take(), (Lines{"notreserved Named"}));
  // A name with the reserved prefix is refused by an exception at the call and not by a failure
  // callback.
  EXPECT_EQ(kindOf([&] { a->f.reserveObjectInstanceName("HLAmine"); }), ErrorKind::IllegalName);
  a->f.publishObjectClassAttributes(a->cls("Vehicle"), {a->attr("Vehicle", "Position")}, true);
  b->f.publishObjectClassAttributes(b->cls("Vehicle"), {b->attr("Vehicle", "Position")}, true);
  // The final true demands a reservation made beforehand, and "Other" has none.
  EXPECT_EQ(kindOf([&] { a->f.registerObjectInstance(a->cls("Vehicle"), "Other", true); }),
            ErrorKind::ObjectInstanceNameNotReserved);
  // Alpha's reservation blocks the name for bravo even before an instance carries it.
  EXPECT_EQ(kindOf([&] { b->f.registerObjectInstance(b->cls("Vehicle"), "Named"); }),
            ErrorKind::ObjectInstanceNameInUse);
  ObjectInstanceHandle o = a->f.registerObjectInstance(a->cls("Vehicle"), "Named", true);
  EXPECT_EQ(a->f.getObjectInstanceName(o), "Named");
  EXPECT_EQ(kindOf([&] { b->f.registerObjectInstance(b->cls("Vehicle"), "Named"); }),
            ErrorKind::ObjectInstanceNameInUse);
  // An instance registered without a name is named after its handle: handle 5 would be
  // "HLAobject5".
  ObjectInstanceHandle unnamed = b->f.registerObjectInstance(b->cls("Vehicle"));
  EXPECT_EQ(b->f.getObjectInstanceName(unnamed), "HLAobject" + std::to_string(unnamed));
}

// ----------------------------------------------------------- interactions
TEST_F(CoreFederation, InteractionsGoToSubscribersButNeverBack) {
  a->f.publishInteractionClass(a->icls("Burst"));
  a->f.publishInteractionClass(a->icls("Chat"));
  // Alpha subscribes to the parent of the class it sends, so an echo would show up as a Fire in
  // its own record.
  a->f.subscribeInteractionClass(a->icls("Fire"));
  b->f.subscribeInteractionClass(b->icls("Fire"));
  Fed c(hub);
  c.join("charlie");
  c.f.subscribeInteractionClass(c.icls("Burst"));
  // Target is inherited from Fire and Count is added by Burst. Bravo knows only Fire's parameters
  // and gets Target alone; charlie gets both.
  ParameterValues v{{a->param("Burst", "Target"), "t"}, {a->param("Burst", "Count"), "3"}};
  a->f.sendInteraction(a->icls("Burst"), v, "");
  a->f.sendInteraction(a->icls("Chat"), {{a->param("Chat", "Text"), "hi"}}, "");
  EXPECT_TRUE(a->take().empty());
  // Received as the class subscribed to, with that class's parameters.
  EXPECT_EQ(b->take(), (Lines{"receive Fire Target=t"}));
  EXPECT_EQ(c.take(), (Lines{"receive Burst Target=t Count=3"}));
  EXPECT_EQ(kindOf([&] { b->f.sendInteraction(b->icls("Chat"), {}, ""); }), ErrorKind::InteractionClassNotPublished);
  // Chat is published, so this call gets past the publication check and fails on the parameter,
  // which belongs to another class.
  EXPECT_EQ(kindOf([&] { a->f.sendInteraction(a->icls("Chat"), {{a->param("Burst", "Count"), "1"}}, ""); }),
            ErrorKind::InteractionParameterNotDefined);
  b->f.unsubscribeInteractionClass(b->icls("Fire"));
  a->f.sendInteraction(a->icls("Burst"), v, "");
  EXPECT_TRUE(b->take().empty());
}

TEST_F(CoreFederation, InteractionsKeepTheirOrderAndTimeStamps) {
  a->f.publishInteractionClass(a->icls("Fire"));
  b->f.subscribeInteractionClass(b->icls("Fire"));
  // The second stamp sorts before the first. Both interactions must still arrive in the order
  // sent, so the stamps do not reorder them.
  std::string t1 = "T1", t2 = "T0";
  a->f.sendInteraction(a->icls("Fire"), {{a->param("Fire", "Power"), "1"}}, "", &t1);
  a->f.sendInteraction(a->icls("Fire"), {{a->param("Fire", "Power"), "2"}}, "", &t2);
  EXPECT_EQ(b->take(), (Lines{"receive Fire Power=1", "receive Fire Power=2"}));
}

// --------------------------------------------------------------- callbacks
namespace {

// Records the interaction before throwing, so the test can see that each callback ran although
// each one failed.
class Throwing : public Recorder {
public:
  using Recorder::Recorder;
  void receiveInteraction(const ReceivedInteraction& r) override {
    Recorder::receiveInteraction(r);
    throw std::runtime_error("boom");
  }
};

// Calls the RTI from inside a discovery: first a service that is allowed, then an evoke, whose
// refusal it records as a line. Without that refusal callbacks could nest inside one another.
class Reentrant : public Recorder {
public:
  Reentrant(Federate& f, AttributeHandle a) : Recorder(f), f_(f), a_(a) {}
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c, const std::string& n,
                              FederateHandle p) override {
    Recorder::discoverObjectInstance(o, c, n, p);
    f_.requestAttributeValueUpdate(o, {a_}, "from callback");
    try {
      f_.evokeCallback(0);
    } catch (const RtiError& e) {
      lines.push_back(e.kind() == ErrorKind::CallNotAllowedFromWithinCallback ? "evoke refused" : "other");
    }
  }
  Federate& f_;
  AttributeHandle a_;
};

}  // namespace

TEST_F(CoreFederation, ACallbackThatThrowsIsLoggedOnceAndDeliveryGoesOn) {
  // Built by hand because Fed comes with a plain Recorder. The federate is declared before the
  // recorder that refers to it.
  Federate f(FomFlavour::Ieee1516_2010, hub.connector());
  Throwing rec(f);
  f.joinFederationExecution("CoreTest", "thrower", "t", {}, rec);
  f.subscribeInteractionClass(f.getInteractionClassHandle("Chat"));
  a->f.publishInteractionClass(a->icls("Chat"));
  for (const char* t : {"1", "2", "3"}) a->f.sendInteraction(a->icls("Chat"), {{a->param("Chat", "Text"), t}}, "");
  // The capture has to surround the evoke, since that is when the callbacks throw and the message
  // is written.
  testing::internal::CaptureStderr();
  f.evokeMultipleCallbacks(0, 10);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rec.lines, (Lines{"receive Chat Text=1", "receive Chat Text=2", "receive Chat Text=3"}));
  EXPECT_NE(err.find("boom"), std::string::npos);
  // The first and the last occurrence are the same, so three throws left exactly one message.
  EXPECT_EQ(err.find("boom"), err.rfind("boom"));
}

TEST_F(CoreFederation, CallbacksMayCallTheRtiButNotEvoke) {
  Federate f(FomFlavour::Ieee1516_2010, hub.connector());
  // Alpha looks up the handle because f has not joined yet; it is valid for f since members number
  // the FOM alike.
  Reentrant rec(f, a->attr("Vehicle", "Speed"));
  f.joinFederationExecution("CoreTest", "reentrant", "t", {}, rec);
  f.subscribeObjectClassAttributes(f.getObjectClassHandle("Vehicle"), {a->attr("Vehicle", "Speed")}, true);
  ObjectInstanceHandle o = vehicle();
  // evokeCallback delivers one callback at a time.
  EXPECT_FALSE(f.evokeCallback(0));
  EXPECT_EQ(rec.lines, (Lines{"discover " + std::to_string(o) + " Vehicle V1", "evoke refused"}));
  // The request made inside the callback really left the federate: the owner is asked, with the
  // tag given there.
  EXPECT_EQ(a->take(), (Lines{"provide " + std::to_string(o) + " Speed from callback"}));
}

TEST_F(CoreFederation, CallbacksWaitForEvoke) {
  subscribeVehicle(*b);
  ObjectInstanceHandle o = vehicle();
  update(o, "p");
  // Moves the frames between hub and federates without delivering callbacks, so the empty record
  // shows that arrival alone triggers nothing.
  hub.pump();
  EXPECT_TRUE(b->rec.lines.empty());
  EXPECT_TRUE(b->f.evokeCallback(0));  // one delivered, one left
  EXPECT_EQ(b->rec.lines.size(), 1u);
  // False means that nothing is left after this call; the reflection is delivered here, as the
  // second line.
  EXPECT_FALSE(b->f.evokePending());
  EXPECT_EQ(b->rec.lines.size(), 2u);
}

// ----------------------------------------------------------- failures
TEST_F(CoreFederation, AMalformedMessageClosesOnlyItsConnection) {
  subscribeVehicle(*b);
  ObjectInstanceHandle o = vehicle();
  b->take();
  std::size_t alphaConnection = 1;  // connection 0 created the federation
  // Starts from a valid message and changes its last byte only, so the header and length stay
  // right and it is the body that is rejected.
  std::string bad = wire::encode(wire::ScopeSwitchMsg{true});
  bad[bad.size() - 1] = 7;  // a flag that is neither 0 nor 1
  // False reports that the hub did not accept the frame; the connection is closed from then on.
  EXPECT_FALSE(hub.inject(alphaConnection, bad));
  EXPECT_EQ(b->take(), (Lines{"remove " + std::to_string(o)}));
  // Alpha finds out when it evokes, and gets one callback with the reason. Its next call is then
  // refused as not connected.
  Lines lost = a->take();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0], "lost the hub of federation execution CoreTest closed the connection");
  EXPECT_EQ(kindOf([&] { update(o, "p"); }), ErrorKind::NotConnected);
  // The others go on.
  Fed c(hub);
  c.join("charlie");
  c.f.publishInteractionClass(c.icls("Chat"));
  b->f.subscribeInteractionClass(b->icls("Chat"));
  c.f.sendInteraction(c.icls("Chat"), {}, "");
  EXPECT_EQ(b->take(), (Lines{"receive Chat"}));
}

namespace {

// The number as four bytes, highest first: 1000 is 0x3e8 and becomes 00 00 03 e8.
std::string be32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A frame of the given type around a body written by hand.
std::string rawFrame(wire::Type type, const std::string& body) {
  // The header is built by hand: magic, version, type, two zero bytes and the body's length. The
  // length always fits the body, so a frame made here is broken inside the body and not in its
  // framing.
  return be32(wire::kMagic) + std::string{char(wire::kVersion), char(type), 0, 0} + be32(std::uint32_t(body.size())) +
         body;
}

}  // namespace

// What the hub forwards whole must be whole: a broken update or interaction
// closes its sender, and the subscribers read nothing malformed.
TEST_F(CoreFederation, AMalformedUpdateOrInteractionClosesOnlyItsSender) {
  // The frame is a function because the handles it needs exist only once the case's own federation
  // is running.
  struct Case {
    const char* what;
    std::function<std::string(ObjectInstanceHandle, AttributeHandle, InteractionClassHandle)> frame;
  };
  const std::vector<Case> cases{
      {"an update that ends after its values",
       [](ObjectInstanceHandle o, AttributeHandle pos, InteractionClassHandle) {
         // The length 4 fits "evil", so the value itself is well formed; the fault is that the
         // body stops there.
         return rawFrame(wire::Type::Update, be32(o) + be32(0) + be32(1) + be32(pos) + be32(4) + "evil");
       }},
      {"an update with more value regions than values",
       [](ObjectInstanceHandle o, AttributeHandle pos, InteractionClassHandle) {
         wire::UpdateMsg m;
         m.object = o;
         m.values = {{pos, "p"}};
         // Two regions for a single value. The encoder writes this as it stands, so the check has
         // to happen on the receiving side.
         m.valueRegions = {1, 2};
         return wire::encode(m);
       }},
      {"an update with a byte too many",
       [](ObjectInstanceHandle o, AttributeHandle pos, InteractionClassHandle) {
         wire::UpdateMsg m;
         m.object = o;
         m.values = {{pos, "p"}};
         std::string f = wire::encode(m);
         // The header is cut off and written anew so that the length counts the extra byte; simply
         // appended, the "x" would lie outside the frame.
         return rawFrame(wire::Type::Update, f.substr(wire::kHeaderSize) + "x");
       }},
      {"an interaction of a class and seven bytes of 0xff",
       [](ObjectInstanceHandle, AttributeHandle, InteractionClassHandle chat) {
         return rawFrame(wire::Type::Interaction, be32(chat) + std::string(7, '\xff'));
       }},
      {"an interaction whose region claims more extents than it has",
       [](ObjectInstanceHandle, AttributeHandle, InteractionClassHandle chat) {
         std::string body = be32(chat) + be32(0) + be32(0) + std::string(1, '\0') + std::string(8, '\0') + be32(0) +
                            be32(0) + be32(1) + be32(1) + be32(0) + be32(1000);
         return rawFrame(wire::Type::Interaction, body);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case breaks alpha's connection, so each one gets a new hub and new federates.
    InProcessHub h("CoreTest");
    Fed alpha(h), bravo(h), charlie(h);
    alpha.f.createFederationExecution("CoreTest", {testFom("CoreTest.xml")});
    alpha.join("alpha");
    bravo.join("bravo");
    charlie.join("charlie");
    for (Fed* f : {&bravo, &charlie}) {
      f->f.subscribeObjectClassAttributes(f->cls("Vehicle"), {f->attr("Vehicle", "Position")}, true);
      f->f.subscribeInteractionClass(f->icls("Chat"));
    }
    alpha.f.publishObjectClassAttributes(alpha.cls("Vehicle"), {alpha.attr("Vehicle", "Position")}, true);
    ObjectInstanceHandle o = alpha.f.registerObjectInstance(alpha.cls("Vehicle"), "V1");
    // Both subscribers use up the discovery here, so the exact comparison after the injection
    // would show anything malformed passed on to them.
    bravo.take();
    charlie.take();
    std::size_t alphaConnection = 1;  // connection 0 created the federation
    EXPECT_FALSE(h.inject(alphaConnection, c.frame(o, alpha.attr("Vehicle", "Position"), alpha.icls("Chat"))));
    // Alpha has to evoke to notice the closed connection; connected is checked after that.
    alpha.take();
    EXPECT_FALSE(alpha.f.connected());
    for (Fed* f : {&bravo, &charlie}) EXPECT_EQ(f->take(), (Lines{"remove " + std::to_string(o)}));
    // The others still talk.
    charlie.f.publishObjectClassAttributes(charlie.cls("Vehicle"), {charlie.attr("Vehicle", "Position")}, true);
    ObjectInstanceHandle v2 = charlie.f.registerObjectInstance(charlie.cls("Vehicle"), "V2");
    charlie.f.updateAttributeValues(v2, {{charlie.attr("Vehicle", "Position"), "here"}}, "");
    EXPECT_EQ(bravo.take(), (Lines{"discover " + std::to_string(v2) + " Vehicle V2",
                                   "reflect " + std::to_string(v2) + " Position=here"}));
    EXPECT_TRUE(bravo.f.connected());
    EXPECT_TRUE(charlie.f.connected());
  }
}

TEST_F(CoreFederation, AModuleTheFederationHoldsAddsNothing) {
  // Counted after the fixture's create, so it already includes CoreTest.xml, which every joiner
  // below brings again.
  const std::size_t before = hub.core().moduleCount();
  for (int i = 0; i < 5; ++i) {
    Fed c(hub);
    c.join("again" + std::to_string(i), {testFom("CoreTest.xml"), testFom("CoreTestExtra.xml")});
    EXPECT_EQ(hub.core().moduleCount(), before + 1);  // the extra one, once
    EXPECT_NE(c.cls("Ship"), kInvalidHandle);
    // Resigning does not take the module away: the count stays at one more than before in all five
    // rounds.
    c.f.resignFederationExecution(ResignAction::DeleteObjects);
  }
}

TEST_F(CoreFederation, NamesBeginningWithHlaBelongToTheRti) {
  // HLA 1.3 registers by name without reserving it: the name is refused all the same.
  InProcessHub h13("CoreTest");
  // The FED file needs a 1.3 federate, and the fixture's federation was made from the XML file, so
  // this one has its own hub.
  Fed old(h13, FomFlavour::Hla13);
  old.f.createFederationExecution("CoreTest", {testFom("CoreTest.fed")});
  old.join("old");
  ObjectClassHandle vehicle = old.f.getObjectClassHandle("Vehicle");
  old.f.publishObjectClassAttributes(vehicle, {old.f.getAttributeHandle(vehicle, "Position")}, true);
  // The registration reports the name as in use, where the reservation of such a name in the test
  // above is an illegal name.
  EXPECT_EQ(kindOf([&] { old.f.registerObjectInstance(vehicle, "HLAobject1-Radio23"); }),
            ErrorKind::ObjectInstanceNameInUse);
  EXPECT_NO_THROW(old.f.registerObjectInstance(vehicle, "Radio23"));
  // A peer that asks the hub directly is refused there too.
  auto raw = hub.connector()->connect("CoreTest", false);
  // From here on messages are written by hand on a bare connection, which passes by the checks a
  // Federate makes before it sends.
  wire::JoinMsg join;
  join.request = 1;
  join.federation = "CoreTest";
  join.federateName = "raw";
  raw->send(wire::encode(join));
  // The class is published first, so that the name is the one thing wrong with the registration
  // that follows.
  wire::PublishObjectMsg pub;
  pub.cls = a->cls("Vehicle");
  pub.attributes = {a->attr("Vehicle", "Position")};
  raw->send(wire::encode(pub));
  wire::RegisterMsg reg;
  // The request number comes back in the reply and ties the two together; the check below looks
  // for reply 2.
  reg.request = 2;
  reg.cls = a->cls("Vehicle");
  reg.name = "HLAmine";
  reg.owned = pub.attributes;
  raw->send(wire::encode(reg));
  raw->send(wire::encode(wire::Type::ReserveName, wire::NameMsg{"HLAother"}));
  std::string in;
  // One receive may return several frames back to back, so the loop below walks through them by
  // size.
  raw->receive(in, 0);
  std::vector<std::string> seen;
  for (std::size_t pos = 0; pos < in.size();) {
    std::size_t n = wire::frameSize(in.data() + pos, in.size() - pos);
    // A size of 0 would leave the position where it is and the loop would never end, so the test
    // stops here.
    ASSERT_NE(n, 0u);
    const char* body = in.data() + pos + wire::kHeaderSize;
    // Frames of other types are skipped. The answer to the join is one of them, which is why no
    // "reply 1" is expected.
    if (wire::frameType(in.data() + pos) == wire::Type::Reply) {
      auto r = wire::decodeBody<wire::ReplyMsg>(body, n - wire::kHeaderSize);
      seen.push_back("reply " + std::to_string(r.request) + " " + std::to_string(r.status));
    } else if (wire::frameType(in.data() + pos) == wire::Type::NameReserved) {
      auto r = wire::decodeBody<wire::NameReservedMsg>(body, n - wire::kHeaderSize);
      seen.push_back(r.name + (r.ok ? " reserved" : " refused"));
    }
    pos += n;
  }
  // A reply's status is the error kind plus one, so kind 4 would travel as 5. The refused
  // reservation comes back as its own frame and not as a reply.
  EXPECT_EQ(seen, (std::vector<std::string>{"reply 2 " + std::to_string(int(ErrorKind::ObjectInstanceNameInUse) + 1),
                                            "HLAother refused"}));
}

TEST_F(CoreFederation, AdminShutdownIsALostConnectionWithTheText) {
  // The administrator uses a connection of its own and does not join, so it is absent from the
  // list of federates.
  auto admin = hub.connector()->connect("CoreTest", false);
  wire::AdminMsg m;
  m.request = 5;
  m.federation = "CoreTest";
  admin->send(wire::encode(wire::Type::AdminList, m));
  std::string buf;
  admin->receive(buf, 0);
  // Treats the whole buffer after the header as one body, which holds because a single request has
  // been sent and one reply is waiting.
  auto reply = wire::decodeBody<wire::ReplyMsg>(buf.data() + wire::kHeaderSize, buf.size() - wire::kHeaderSize);
  // One line for the federation, then one per member in joining order with handle, name and type.
  EXPECT_EQ(reply.text, "federation CoreTest\nfederate 1 alpha tester\nfederate 2 bravo tester\n");
  // The same message is used again; its text is now the reason the members will read.
  m.text = "maintenance window";
  admin->send(wire::encode(wire::Type::AdminShutdown, m));
  // Nothing moves by itself here: the pump lets the hub read the request and close the connections
  // before the federates evoke.
  hub.pump();
  EXPECT_EQ(a->take(), (Lines{"lost maintenance window"}));
  EXPECT_EQ(b->take(), (Lines{"lost maintenance window"}));
  // The federation is over although no member resigned and nobody destroyed it.
  EXPECT_TRUE(hub.core().finished());
  EXPECT_FALSE(a->f.connected());
  EXPECT_EQ(kindOf([&] { a->f.publishInteractionClass(a->icls("Chat")); }), ErrorKind::NotConnected);
  // Evoking after the loss returns false and does not throw, unlike the service call above it.
  EXPECT_FALSE(a->f.evokeMultipleCallbacks(0, 0));
}

TEST(CoreFailureHook, NamesOneService) {
  // The variable holds the name of one service, and only the call with exactly that name is made
  // to fail.
  setenv("QV_RTI_FAIL", "joinFederationExecution", 1);
  EXPECT_TRUE(failureInjected("joinFederationExecution"));
  EXPECT_FALSE(failureInjected("resignFederationExecution"));
  // Cleared so that later tests in the same process can join again. The check that follows also
  // shows that the variable is read on each call and not remembered.
  unsetenv("QV_RTI_FAIL");
  EXPECT_FALSE(failureInjected("joinFederationExecution"));
}
