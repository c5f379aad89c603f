// A federate written from the public RPR FOM 2.0 datatype tables alone: it
// writes and reads every value by hand through the standard IEEE 1516-2010
// API, never through the toolkit's coders, and exchanges with the toolkit's
// mapping both ways over the stand-in RTI. FOM_PATH names the folder the
// RPR file is taken from: ours, or the standard's own merged module.
#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <qvBinding.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace rti1516e;

// Turns n bytes into lower-case text, two digits a byte with the high half first, so 0xe1 gives
// "e1". No blanks are put in, which is why expected texts written with blanks go through clean()
// before they are compared. With n of 0 the result is empty and data is not read.
std::string hexOf(const void* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  // The unsigned view matters for bytes from 0x80 up: as a signed char 0xe1 could be negative, and
  // the shift below would then index before the start of digits.
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Hexadecimal text, blanks ignored, as the bytes of a value.
VariableLengthData value(const std::string& hexText) {
  // First the blanks are dropped into h, then each pair of digits becomes one byte of b: "0001
  // 0002" gives 00 01 00 02.
  std::string h, b;
  for (char c : hexText)
    if (c != ' ') h += c;
  // The test is written i + 1 < h.size() so that empty text gives no bytes instead of wrapping
  // below zero. A single digit left over at the end is ignored, and std::stoi throws if a pair
  // does not begin with a hexadecimal digit.
  for (size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  // The standard's constructor copies the bytes, so b may end with this call.
  return VariableLengthData(b.data(), b.size());
}
// Brings hand-spaced expected text into the form hexOf() gives. Just the space character is
// removed and the case of letters stays, so the constants must be in lower case to match.
std::string clean(const std::string& hexText) {
  std::string h;
  for (char c : hexText)
    if (c != ' ') h += c;
  return h;
}
// Gives the four bytes of a float with the most significant first, whatever the byte order of the
// host. For 0.5f the bits are 0x3f000000; the shifts by 24, 16, 8 and 0 yield "3f000000".
std::string floatHex(float f) {
  unsigned char b[4];
  std::uint32_t u;
  // memcpy takes the bit pattern as it is; a cast to uint32_t would convert the number, and
  // reading through a cast pointer would break the aliasing rule.
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(u >> (24 - 8 * i));
  return hexOf(b, 4);
}
// The 64-bit counterpart of floatHex(): sixteen digits, most significant byte first. 1.5 has the
// bits 0x3ff8000000000000 and comes out as just that text.
std::string doubleHex(double d) {
  unsigned char b[8];
  std::uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(u >> (56 - 8 * i));
  return hexOf(b, 8);
}

// Cuts each wide character down to one char, which keeps ASCII names whole but not others. It
// serves the failure messages of the comparison loops, so no check depends on it.
std::string narrow(const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s += static_cast<char>(c);
  return s;
}

// Values by member name, as hexadecimal text.
typedef std::map<std::wstring, std::string> Values;

// A federate that keeps what the RTI tells it as text: callbacks turn handles into names and bytes
// into hexadecimal digits, and the tests look the results up by name. Nothing is decoded here, so
// a test compares the very bytes that were sent.
class StandardFederate : public NullFederateAmbassador {
public:
  // Joins a federation that must exist already, since nothing here creates one. In the fixture the
  // toolkit's connection is made first and is checked to be joined before this is called.
  void join(const std::wstring& exec) {
    rti = RTIambassadorFactory().createRTIambassador();
    // With HLA_EVOKED the callbacks run inside evoke(), on the caller's thread, so the containers
    // below need no lock.
    rti->connect(*this, HLA_EVOKED);
    rti->joinFederationExecution(L"Standard", L"Standard", exec);
  }
  // Leaves the federation if join() got as far as creating the ambassador. Exceptions of the RTI
  // are swallowed because one that left this destructor, declared throw(), would end the whole
  // test program.
  ~StandardFederate() throw() override {
    if (!rti) return;
    try {
      // Resigning comes before disconnecting, since the standard refuses to disconnect a federate
      // that is still joined. The directive deletes the objects this federate registered.
      rti->resignFederationExecution(DELETE_OBJECTS_THEN_DIVEST);
      rti->disconnect();
    } catch (const Exception&) {
    }
  }
  ObjectClassHandle objectClass(const wchar_t* name) { return rti->getObjectClassHandle(name); }
  // Looks each name up within class c, so an attribute inherited from a parent class is found as
  // well. A name that the FOM does not give the class throws NameNotFound and fails the test that
  // asked for it.
  AttributeHandleSet attributes(ObjectClassHandle c, std::initializer_list<const wchar_t*> names) {
    AttributeHandleSet s;
    for (const wchar_t* n : names) s.insert(rti->getAttributeHandle(c, n));
    return s;
  }
  // Builds the map for an update from names and hexadecimal text; value() drops the blanks, so
  // callers can space the fields of a record apart. As in attributes(), an unknown name throws.
  AttributeHandleValueMap attributeValues(ObjectClassHandle c, const std::map<std::wstring, std::string>& v) {
    AttributeHandleValueMap m;
    for (const auto& e : v) m[rti->getAttributeHandle(c, e.first)] = value(e.second);
    return m;
  }
  ParameterHandleValueMap parameterValues(InteractionClassHandle c, const std::map<std::wstring, std::string>& v) {
    ParameterHandleValueMap m;
    for (const auto& e : v) m[rti->getParameterHandle(c, e.first)] = value(e.second);
    return m;
  }
  // A minimum of 0.0 lets the call return as soon as nothing is pending, and the maximum keeps it
  // near 20 ms, so until() can give the toolkit its turn in between.
  void evoke() { rti->evokeMultipleCallbacks(0.0, 0.02); }

  // The class must be remembered because attribute handles are turned back into names per class,
  // and a reflection carries just the object's handle. The class given is the one known through
  // this federate's subscription, which may be a parent of the one registered.
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c, std::wstring const&) override {
    classes[o] = c;
  }
  // An RTI may report a discovery with the producing federate added; forwarding makes both forms
  // fill the same map.
  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle c, std::wstring const& n,
                              FederateHandle) override {
    discoverObjectInstance(o, c, n);
  }
  // Merges an update into what is held for the object: a newer value replaces the older one of the
  // same name, and attributes missing from this update keep their earlier value. A later update
  // with Spatial alone would leave Marking in place.
  void reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType, SupplementalReflectInfo) override {
    auto c = classes.find(o);
    // Without a recorded class the attribute names cannot be resolved, so values for an
    // undiscovered object are dropped.
    if (c == classes.end()) return;
    for (const auto& e : v) reflected[o][rti->getAttributeName(c->second, e.first)] = hexOf(e.second.data(), e.second.size());
  }
  // The form for updates with a time stamp; the time and the received order are dropped, and the
  // values are stored as above.
  void reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& v, VariableLengthData const& t,
                              OrderType s, TransportationType ty, LogicalTime const&, OrderType,
                              SupplementalReflectInfo i) override {
    reflectAttributeValues(o, v, t, s, ty, i);
  }
  // Appends one entry for each interaction in order of arrival. Unlike reflected attributes,
  // repeated interactions are not merged, so a message sent several times is found several times
  // in received.
  void receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v, VariableLengthData const&,
                          OrderType, TransportationType, SupplementalReceiveInfo) override {
    Values got;
    for (const auto& e : v) got[rti->getParameterName(c, e.first)] = hexOf(e.second.data(), e.second.size());
    // The name is stored just as the RTI spells it, with or without the root in front;
    // receivedOf() accepts either.
    received.push_back(std::make_pair(rti->getInteractionClassName(c), got));
  }
  void receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v, VariableLengthData const& t,
                          OrderType s, TransportationType ty, LogicalTime const&, OrderType,
                          SupplementalReceiveInfo i) override {
    receiveInteraction(c, v, t, s, ty, i);
  }

  // Null until join() has run; the destructor takes null as nothing to leave.
  std::unique_ptr<RTIambassador> rti;
  std::map<ObjectInstanceHandle, ObjectClassHandle> classes;
  std::map<ObjectInstanceHandle, Values> reflected;
  std::vector<std::pair<std::wstring, Values>> received;
};

// Puts the toolkit's connection and the hand-written federate into one federation for each test.
// Both live in the same thread, so neither hears anything unless until() gives them their turns.
class RprStandardFederate : public ::testing::Test {
protected:
  // The environment is set before either federate exists. The process id and a counter give each
  // test its own domain name, such as "rprs4711x0" and then "rprs4711x1", so tests run one after
  // another or in parallel processes do not use the same one.
  void SetUp() override {
    static int counter = 0;
    std::string domain = "rprs" + std::to_string(getpid()) + "x" + std::to_string(counter++);
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    unsetenv("QV_RTI_FAIL");
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    ours_.reset(new DtExerciseConn("RprStd", "Ours", "Ours", "RPR_FOM_v2.0_1516-2010.xml", nullptr, "",
                                   {"Ostrel-Extensions_1516-2010.xml"}, &status));
    // A fatal failure here makes GoogleTest skip the test body, and std_ stays without an
    // ambassador, which its destructor allows for. The check has to stand before the join, which
    // relies on the federation being up.
    ASSERT_TRUE(ours_->isJoined());
    std_.join(L"RprStd");
  }
  // Repeats step, then lets each federate work, until done() holds or the time is up. Steps that
  // send are thus repeated on each round, so a message that goes out too early does not lose the
  // test, but the receiver may hold several equal copies. The result is false after the given
  // seconds, and done() is asked only after a full round.
  bool until(const std::function<bool()>& done, const std::function<void()>& step = [] {}, double seconds = 20) {
    // The steady clock keeps the limit right even if the system time is changed during a run.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      step();
      std_.evoke();
      ours_->drainInput(0.02, 0.02);
      if (done()) return true;
    }
    return false;
  }
  // Finds the first interaction received of the class, or null. A nested class needs its parents
  // in the name, as in "RadioSignal.RawBinaryRadioSignal". The pointer goes into received, so it
  // holds only until that vector is cleared or grows in a later evoke().
  const Values* receivedOf(const std::wstring& cls) const {
    for (const auto& r : std_.received)
      if (r.first == cls || r.first == L"HLAinteractionRoot." + cls) return &r.second;
    return nullptr;
  }
  // Members are destroyed in reverse order, so std_ resigns first, while the toolkit's connection
  // still exists.
  std::unique_ptr<DtExerciseConn> ours_;
  StandardFederate std_;
};

// Twenty bytes: the change indicator 05, a fill byte, a 16-bit zero, the word 0 that marks an
// articulated part, then part 0x1000 (4096), parameter 0x0b (11) and the float 0.5.
const char* const kArticulated = "05 00 0000 00000000 00001000 0000000b 3f000000";      // turret azimuth 0.5
// Also twenty bytes: the word 1 marks an attached part, 0x380 is station 896, and the last eight
// bytes are the entity type 2, 1, 225, 1, 16, 2, 0. They take the room that the parameter and its
// value take in an articulated part.
const char* const kAttached = "00 00 0000 00000001 00000380 02 01 00e1 01 10 02 00";  // a store at station 896

// Collects what the toolkit hands to its interaction callbacks. A test passes the address of its
// Heard as the user pointer, and the static functions cast it back.
struct Heard {
  std::vector<DtFireInteraction> fires;
  std::vector<DtSetDataInteraction> sets;
  std::string raw;
  bool printRaw = false;
  // Keeps a copy, so the test can look at the interaction after the callback has returned. With
  // printRaw set it also prints the interaction while it is being delivered and catches the text;
  // raw holds the print of the latest one.
  static void fire(DtFireInteraction* f, void* usr) {
    Heard* h = static_cast<Heard*>(usr);
    h->fires.push_back(*f);
    if (h->printRaw) {
      // GoogleTest allows one capture of stdout at a time, so it is closed again before the
      // callback returns.
      testing::internal::CaptureStdout();
      f->printParams(true);
      h->raw = testing::internal::GetCapturedStdout();
    }
  }
  static void set(DtSetDataInteraction* s, void* usr) { static_cast<Heard*>(usr)->sets.push_back(*s); }
};

TEST_F(RprStandardFederate, WeaponFireFromTheStandardNamesAttackerTargetAndEvent) {
  Heard heard;
  DtFireInteraction::addCallback(ours_.get(), &Heard::fire, &heard);
  InteractionClassHandle wf = std_.rti->getInteractionClassHandle(L"WeaponFire");
  // The standard demands publication before a class can be sent; without it sendInteraction
  // throws.
  std_.rti->publishInteractionClass(wf);
  // Strings end in a zero byte, so the lone 00 for the munition is an empty string and must be
  // read as one. The event is the 16-bit number 1 followed by the text "Quorvid", 03e8 is 1000,
  // and the location is three doubles, 24 bytes in all.
  ParameterHandleValueMap p = std_.parameterValues(
      wf, {{L"EventIdentifier", "0001 51756f72766964 00"},
           {L"FiringObjectIdentifier", "484c416f626a6563743100"},          // "HLAobject1"
           {L"TargetObjectIdentifier", "4f737472656c2d4631382031 2d30 00"},  // "Ostrel-F18 1-0"
           {L"MunitionObjectIdentifier", "00"},
           {L"MunitionType", "02 02 00e1 01 01 00 00"},
           {L"FuseType", "03e8"},
           {L"WarheadType", "03e8"},
           {L"QuantityFired", "0002"},
           {L"RateOfFire", "0000"},
           {L"FiringLocation", doubleHex(1e6) + doubleHex(2e6) + doubleHex(3e6)},
           {L"InitialVelocityVector", floatHex(300) + floatHex(0) + floatHex(0)},
           {L"FireControlSolutionRange", floatHex(1500)},
           {L"FireMissionIndex", "00000007"}});
  // The same bytes go out on each round until one is heard, so looking at the first copy below is
  // enough.
  ASSERT_TRUE(until([&] { return !heard.fires.empty(); }, [&] { std_.rti->sendInteraction(wf, p, VariableLengthData()); }));
  const DtFireInteraction& f = heard.fires.front();
  EXPECT_EQ(f.attackerId(), DtString("HLAobject1"));
  EXPECT_EQ(f.targetId(), DtString("Ostrel-F18 1-0"));
  EXPECT_EQ(f.munitionId(), DtString(""));
  EXPECT_EQ(f.eventId().eventNum(), 1);
  EXPECT_EQ(f.eventId().globalId(), DtString("Quorvid"));
  EXPECT_EQ(f.munitionType(), DtEntityType(2, 2, 225, 1, 1, 0, 0));
  EXPECT_EQ(f.quantity(), 2);
  EXPECT_EQ(f.fuseType(), 1000);
  EXPECT_EQ(f.location(), DtVector64(1e6, 2e6, 3e6));
  EXPECT_FLOAT_EQ(f.range(), 1500.0f);
  EXPECT_EQ(f.fireMissionIndex(), 7u);
}

TEST_F(RprStandardFederate, RawPrintShowsTheParametersAsReceived) {
  Heard heard;
  // Must be set before the first delivery, because the printing happens inside the callback.
  heard.printRaw = true;
  DtFireInteraction::addCallback(ours_.get(), &Heard::fire, &heard);
  InteractionClassHandle wf = std_.rti->getInteractionClassHandle(L"WeaponFire");
  std_.rti->publishInteractionClass(wf);
  // A quantity of the wrong size: refused by the decoder, shown as it came.
  ParameterHandleValueMap p = std_.parameterValues(wf, {{L"QuantityFired", "000000ff"}});
  ASSERT_TRUE(until([&] { return !heard.fires.empty(); }, [&] { std_.rti->sendInteraction(wf, p, VariableLengthData()); }));
  EXPECT_EQ(heard.raw, "Interaction class: WeaponFire\n  QuantityFired (4 bytes): 00 00 00 ff\n");
  // All four bytes read as one number would give 255; the quantity stays 0 while the raw print
  // above still shows what came.
  EXPECT_EQ(heard.fires.front().quantity(), 0);
}

TEST_F(RprStandardFederate, MunitionDetonationFromUsHasTheStandardsBytes) {
  InteractionClassHandle md = std_.rti->getInteractionClassHandle(L"MunitionDetonation");
  // Subscribed before the sending starts, as interactions sent earlier are not delivered
  // afterwards.
  std_.rti->subscribeInteractionClass(md);
  DtDetonationInteraction det;
  det.setAttackerId("Tank 1");
  det.setTargetId("Target 9");
  det.setEventId(DtEventId(7, "Tank 1"));
  det.setQuantity(3);
  det.setResult(5);
  det.setWorldLocation(DtVector64(1.5, -2.5, 1e7));
  DtRpr::PartRecord turret;
  turret.change = 5;
  // Part class and parameter are one sum on our side, 4107, and two words on the wire: 00001000
  // and 0000000b.
  turret.parameterType = 4096 + 11;
  turret.value = 0.5f;
  DtRpr::PartRecord store;
  store.attached = true;
  // For an attached store this field is the bare station number, 896 or 0x380; nothing is added to
  // it as there is for the turret.
  store.parameterType = 896;
  store.storeType = DtEntityType(2, 1, 225, 1, 16, 2, 0);
  det.setArticulatedParts({turret, store});
  ASSERT_TRUE(until([&] { return receivedOf(L"MunitionDetonation") != nullptr; }, [&] { ours_->sendStamped(det); }));
  const Values& v = *receivedOf(L"MunitionDetonation");
  EXPECT_EQ(v.at(L"FiringObjectIdentifier"), clean("54616e6b2031 00"));
  EXPECT_EQ(v.at(L"TargetObjectIdentifier"), clean("5461726765742039 00"));
  // No munition identifier was set above, and the parameter is still sent, as an empty string with
  // its terminator.
  EXPECT_EQ(v.at(L"MunitionObjectIdentifier"), "00");
  EXPECT_EQ(v.at(L"EventIdentifier"), clean("0007 54616e6b2031 00"));
  EXPECT_EQ(v.at(L"QuantityFired"), "0003");
  EXPECT_EQ(v.at(L"DetonationResultCode"), "05");
  EXPECT_EQ(v.at(L"DetonationLocation"), doubleHex(1.5) + doubleHex(-2.5) + doubleHex(1e7));
  // The array is the two records back to back, 40 bytes, with no count in front. The turret's
  // change indicator 05 is compared here too, unlike in the ground vehicle's test.
  EXPECT_EQ(v.at(L"ArticulatedPartData"), clean(std::string(kArticulated) + kAttached));
}

TEST_F(RprStandardFederate, SetDataTravelsBothWays) {
  Heard heard;
  DtSetDataInteraction::addCallback(ours_.get(), &Heard::set, &heard);
  InteractionClassHandle sd = std_.rti->getInteractionClassHandle(L"SetData");
  std_.rti->publishInteractionClass(sd);
  std_.rti->subscribeInteractionClass(sd);
  // Fixed datums are pairs of id and raw 32-bit value without a count: 16 bytes make two. The
  // variable set starts with a count of 1 and fill to 8 bytes. Its datum has id 0x3e8 and a length
  // in bits, 0x18 or 24, so just three of the eight data bytes count.
  ParameterHandleValueMap p = std_.parameterValues(
      sd, {{L"OriginatingEntity", "0001 0002 0003"},
           {L"ReceivingEntity", "0004 0005 0006"},
           {L"RequestIdentifier", "0000002a"},
           {L"FixedDatums", "000186a0 3f800000 00002710 0000012c"},
           {L"VariableDatumSet", "00000001 00000000 000003e8 00000018 00000001 00000000 41424300 00000000"}});
  ASSERT_TRUE(until([&] { return !heard.sets.empty(); }, [&] { std_.rti->sendInteraction(sd, p, VariableLengthData()); }));
  const DtSetDataInteraction& s = heard.sets.front();
  EXPECT_EQ(s.senderId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(s.receiverId(), DtEntityIdentifier(4, 5, 6));
  EXPECT_EQ(s.requestId(), 42u);
  ASSERT_EQ(s.numFixedFields(), 2);
  // Datums are numbered from 1 here. The first is 0x186a0, or 100000, with the bits of 1.0f; the
  // second holds 0x12c, or 300, read as an integer. The type of a value is the reader's choice, as
  // the bytes do not tell it.
  EXPECT_EQ(s.datumParam(DtFixedDatumRecord, 1), 100000u);
  EXPECT_FLOAT_EQ(s.datumValFloat32(DtFixedDatumRecord, 1), 1.0f);
  EXPECT_EQ(s.datumValInt32(DtFixedDatumRecord, 2), 300);
  ASSERT_EQ(s.numVarFields(), 1);
  EXPECT_EQ(s.datumParam(DtVariableDatumRecord, 1), 1000u);
  // The length has to come from varDataBytes(): the 24 bits give 3 bytes, which leaves the zero
  // fill out of the text.
  EXPECT_EQ(std::string(s.datumValByteArray(DtVariableDatumRecord, 1), static_cast<size_t>(s.varDataBytes(1))), "ABC");

  // And back, ours to the standard's.
  DtSetDataInteraction out;
  out.setSenderId(DtEntityIdentifier(7, 8, 9));
  out.setReceiverId(DtEntityIdentifier(1, 2, 3));
  out.setRequestId(5);
  // The value is given as raw bits and must reach the wire unchanged; the id 26000 is 0x6590.
  out.setFixedDatums({{26000, 0x41840000u}});
  out.setVariableDatums({{1122, "Hi there"}});
  // Emptied so that receivedOf() below can match only what arrives from now on.
  std_.received.clear();
  ASSERT_TRUE(until([&] { return receivedOf(L"SetData") != nullptr; }, [&] { ours_->sendStamped(out); }));
  const Values& v = *receivedOf(L"SetData");
  EXPECT_EQ(v.at(L"OriginatingEntity"), "000700080009");
  EXPECT_EQ(v.at(L"RequestIdentifier"), "00000005");
  EXPECT_EQ(v.at(L"FixedDatums"), clean("00006590 41840000"));
  // "Hi there" is 8 bytes, so its length is 0x40 or 64 bits and it fills its block with no
  // padding.
  EXPECT_EQ(v.at(L"VariableDatumSet"), clean("00000001 00000000 00000462 00000040 00000001 00000000 4869207468657265"));
}

TEST_F(RprStandardFederate, AnAircraftFromTheStandardReachesOurList) {
  DtReflectedEntityList list(ours_.get());
  ObjectClassHandle aircraft = std_.objectClass(L"HLAobjectRoot.BaseEntity.PhysicalEntity.Platform.Aircraft");
  std_.rti->publishObjectClassAttributes(
      aircraft, std_.attributes(aircraft, {L"EntityType", L"EntityIdentifier", L"Spatial", L"ArticulatedParametersArray",
                                           L"Marking", L"DamageState", L"AfterburnerOn", L"NavigationLightsOn"}));
  ObjectInstanceHandle o = std_.rti->registerObjectInstance(aircraft);
  // The byte 02 selects the dead reckoning form and seven fill bytes bring the doubles to an
  // 8-byte boundary. After the position come one byte with three of fill, then orientation and
  // velocity as three floats each. That makes 8 + 24 + 4 + 12 + 12 = 60 bytes.
  std::string spatial = "02 00000000000000" + doubleHex(1e6) + doubleHex(2e6) + doubleHex(3e6) + "00 000000" +
                        floatHex(0.5f) + floatHex(0) + floatHex(0) + floatHex(10) + floatHex(0) + floatHex(0);
  // Marking has a fixed size of twelve bytes: one for the character set and eleven for the text,
  // so the seven letters are followed by four zeros.
  AttributeHandleValueMap a = std_.attributeValues(
      aircraft, {{L"EntityType", "01 02 00e1 01 09 00 00"},
                 {L"EntityIdentifier", "0001 0002 0003"},
                 {L"Spatial", spatial},
                 {L"ArticulatedParametersArray", std::string(kArticulated) + kAttached},
                 {L"Marking", "01 51756f72766964 00000000"},
                 {L"DamageState", "00000002"},
                 {L"AfterburnerOn", "01"},
                 {L"NavigationLightsOn", "01"}});
  // An object in the list need not have received its values yet, so the wait is for the marking
  // text and not just for the object.
  ASSERT_TRUE(until([&] { return list.first() && list.first()->esr()->markingText() == DtString("Quorvid"); },
                    [&] { std_.rti->updateAttributeValues(o, a, VariableLengthData()); }));
  const DtEntityStateRepository* r = list.first()->esr();
  EXPECT_EQ(r->entityType(), DtEntityType(1, 2, 225, 1, 9, 0, 0));
  EXPECT_EQ(r->entityId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(r->algorithm(), DtDrDrmFPW);
  EXPECT_EQ(r->location(), DtVector64(1e6, 2e6, 3e6));
  EXPECT_EQ(r->velocity(), DtVector32(10, 0, 0));
  EXPECT_FLOAT_EQ(static_cast<float>(r->orientation().psi()), 0.5f);
  EXPECT_EQ(r->damageState(), DtDamageModerate);
  // The air layout of the appearance word: afterburner bit 16, navigation lights bit 13.
  EXPECT_EQ(r->appearance() & ((1u << 16) | (1u << 13)), (1u << 16) | (1u << 13));
  // Checked with ASSERT, which leaves the test on null, since the next line uses the part that was
  // found.
  ASSERT_NE(r->articulatedPartList().findPart(4096), nullptr);
  EXPECT_FLOAT_EQ(r->articulatedPartList().findPart(4096)->parameter(11), 0.5f);
  ASSERT_NE(r->attachedPartList().findStation(896), nullptr);
  EXPECT_EQ(r->attachedPartList().findStation(896)->type(), DtEntityType(2, 1, 225, 1, 16, 2, 0));
}

TEST_F(RprStandardFederate, OurGroundVehicleHasTheStandardsBytes) {
  ObjectClassHandle ground = std_.objectClass(L"HLAobjectRoot.BaseEntity.PhysicalEntity.Platform.GroundVehicle");
  std_.rti->subscribeObjectClassAttributes(
      ground, std_.attributes(ground, {L"EntityType", L"EntityIdentifier", L"Spatial", L"ArticulatedParametersArray",
                                       L"Marking", L"HeadLightsOn", L"PowerPlantOn", L"DamageState"}));
  DtEntityType tank(1, 1, 225, 1, 1, 3, 0);
  DtEntityPublisher pub(tank, ours_.get(), DtDrDrmFPW, 2, tank, "Tank 1", nullptr);
  DtEntityStateRepository* esr = pub.esr();
  esr->setEntityId(DtEntityIdentifier(4, 5, 6));
  esr->setLocation(DtVector64(1.5, -2.5, 1e7));
  esr->setOrientation(DtTaitBryan(0.25, 0, 0));
  esr->setVelocity(DtVector32(4, 0, 0));
  esr->setMarkingText("Quorvid");
  esr->setAppearance((1u << 12) | (1u << 22));  // head lights, power plant on
  esr->setDamageState(DtDamageSlight);
  esr->articulatedPartList().partByType(4096)->setParameter(11, 0.5f);
  esr->attachedPartList().partAtStation(896)->setType(DtEntityType(2, 1, 225, 1, 16, 2, 0));
  // Returns the marking of the first object that has one, or null while none has arrived. The
  // pointer stays good as more objects come in, because std::map does not move its elements.
  auto marking = [&]() -> const std::string* {
    for (const auto& r : std_.reflected) {
      auto m = r.second.find(L"Marking");
      if (m != r.second.end()) return &m->second;
    }
    return nullptr;
  };
  ASSERT_TRUE(until([&] { return marking() != nullptr; }, [&] { pub.tick(); }));
  // Taking the first object is enough because pub publishes the sole object in this federation.
  const Values& v = std_.reflected.begin()->second;
  EXPECT_EQ(v.at(L"EntityType"), "010100e101010300");
  EXPECT_EQ(v.at(L"EntityIdentifier"), "000400050006");
  EXPECT_EQ(v.at(L"Marking"), clean("01 51756f72766964 00000000"));
  EXPECT_EQ(v.at(L"HeadLightsOn"), "01");
  EXPECT_EQ(v.at(L"PowerPlantOn"), "01");
  EXPECT_EQ(v.at(L"DamageState"), "00000001");
  // The same 60-byte layout as the aircraft's, now with heading 0.25 and a speed of 4 along the
  // first axis.
  EXPECT_EQ(v.at(L"Spatial"), clean("02 00000000000000" + doubleHex(1.5) + doubleHex(-2.5) + doubleHex(1e7) +
                                    "00 000000" + floatHex(0.25f) + floatHex(0) + floatHex(0) + floatHex(4) +
                                    floatHex(0) + floatHex(0)));
  // Two 20-byte elements; the change indicator (first byte) is the part's own.
  const std::string& parts = v.at(L"ArticulatedParametersArray");
  ASSERT_EQ(parts.size(), 80u);
  // Two digits make a byte, so substr(2) skips the turret's change indicator and substr(2, 38)
  // takes its other 19 bytes. The store follows with all 40 digits, its first byte included: 38 +
  // 40 = 78, which with the two skipped is the 80 checked above.
  EXPECT_EQ(parts.substr(2), clean(kArticulated).substr(2, 38) + clean(kAttached));
}

TEST_F(RprStandardFederate, OurRadioTransmitterHasTheStandardsBytes) {
  ObjectClassHandle radio = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.RadioTransmitter");
  std_.rti->subscribeObjectClassAttributes(
      radio, std_.attributes(radio, {L"EntityIdentifier", L"HostObjectIdentifier", L"RadioIndex", L"Frequency",
                                     L"TransmittedPower", L"RadioInputSource", L"TransmitterOperationalStatus"}));
  // Declared before the publisher, which is given its address, so it is destroyed after it.
  DtRadioTransmitterRepository rep;
  rep.setRadioInputSource(5);
  rep.setEntityId(DtEntityIdentifier(1, 2, 3));
  rep.setRadioIndex(23);
  rep.setHostObjectId("HLAobject7");
  rep.setOperationalStatus(1);
  rep.setFrequency(2000);
  rep.setPower(40.0f);
  DtRadioTransmitterPublisher pub(&rep, ours_.get(), "Radio 23");
  auto got = [&]() -> const Values* {
    for (const auto& r : std_.reflected)
      if (r.second.count(L"HostObjectIdentifier")) return &r.second;
    return nullptr;
  };
  ASSERT_TRUE(until([&] { return got() != nullptr; }, [&] { pub.tick(); }));
  const Values& v = *got();
  EXPECT_EQ(v.at(L"HostObjectIdentifier"), clean("484c416f626a65637437 00"));
  EXPECT_EQ(v.at(L"EntityIdentifier"), "000100020003");
  EXPECT_EQ(v.at(L"RadioIndex"), "0017");
  // The frequency is a 64-bit number: 2000 is 0x7d0 with zeros in front.
  EXPECT_EQ(v.at(L"Frequency"), "00000000000007d0");
  EXPECT_EQ(v.at(L"TransmittedPower"), floatHex(40.0f));
  EXPECT_EQ(v.at(L"RadioInputSource"), "05");
  EXPECT_EQ(v.at(L"TransmitterOperationalStatus"), "01");
}

TEST_F(RprStandardFederate, AnEnvironmentProcessFromTheStandardReachesOurList) {
  DtReflectedEnvironmentProcessList list(ours_.get(), nullptr, "");
  ObjectClassHandle process = std_.objectClass(L"HLAobjectRoot.EnvironmentProcess");
  std_.rti->publishObjectClassAttributes(
      process, std_.attributes(process, {L"ProcessIdentifier", L"Type", L"ModelType", L"EnvironmentProcessActive",
                                         L"SequenceNumber", L"EnvironmentRecData"}));
  ObjectInstanceHandle o = std_.rti->registerObjectInstance(process);
  // A bounding sphere (geometry) and a flare state record.
  std::string sphere = doubleHex(1) + doubleHex(2) + doubleHex(3) + floatHex(50) + "00000000";
  std::string flare = "00000010 0201 00e1 01 02 00 00 00000003 00000001 0000 0000";
  // After the count 2 and its fill, each record has an index, fill, a type, a length in bytes and
  // the data. The sphere's length is 0x20, or 32, which here takes in its four trailing zeros; the
  // flare's is 0x18, or 24.
  AttributeHandleValueMap a = std_.attributeValues(
      process, {{L"ProcessIdentifier", "0001 0002 0003"},
                {L"Type", "04 02 0000 01 00 00 00"},
                {L"ModelType", "01"},
                {L"EnvironmentProcessActive", "01"},
                {L"SequenceNumber", "0007"},
                {L"EnvironmentRecData", "00000002 00000000 00000000 00000000 00010000 00000020 " + sphere +
                                            " 00000001 00000000 00000103 00000018 " + flare}});
  // Sequence number 7 shows that the update has been decoded; a newly discovered object could be
  // listed without it.
  ASSERT_TRUE(until([&] { return list.first() && list.first()->epsr()->sequenceNumber() == 7; },
                    [&] { std_.rti->updateAttributeValues(o, a, VariableLengthData()); }));
  const DtEnvironmentProcessRepository* r = list.first()->epsr();
  EXPECT_EQ(r->processId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(r->environmentType(), DtEntityType(4, 2, 0, 1, 0, 0, 0));
  EXPECT_EQ(r->modelType(), 1);
  EXPECT_TRUE(r->active());
  // One array on the wire becomes two lists by record type: 65536, a sphere, goes to the geometry
  // records and 259, a flare, to the state records.
  ASSERT_EQ(r->geometryRecords().size(), 1u);
  EXPECT_EQ(r->geometryRecords()[0].type, 65536u);
  EXPECT_EQ(hexOf(r->geometryRecords()[0].data.data(), r->geometryRecords()[0].data.size()), clean(sphere));
  ASSERT_EQ(r->stateRecords().size(), 1u);
  EXPECT_EQ(r->stateRecords()[0].type, 259u);
  EXPECT_EQ(hexOf(r->stateRecords()[0].data.data(), r->stateRecords()[0].data.size()), clean(flare));
}

// Reflected attribute values of the first object that has attr.
const Values* reflectedWith(const StandardFederate& f, const wchar_t* attr) {
  // First means lowest in the order of object handles, not first to arrive. Null says that no
  // object has the attribute yet, which is how the waits use it.
  for (const auto& r : f.reflected)
    if (r.second.count(attr)) return &r.second;
  return nullptr;
}

// The standard's values of an emitter system, written from its tables.
const std::map<std::wstring, std::string> kEmitter = {
    {L"EntityIdentifier", "0001 0002 0003"},
    {L"HostObjectIdentifier", "484c416f626a6563743100"},  // "HLAobject1"
    {L"RelativePosition", floatHex(6.4f) + floatHex(-1) + floatHex(0.5f)},
    {L"EmitterFunctionCode", "0b"},                       // 11: ground-based radar... any code
    {L"EmitterType", "04d2"},                             // 1234
    {L"EmitterIndex", "07"},
    {L"EventIdentifier", "0009 51756f72766964 00"}};  // 9, "Quorvid"

TEST_F(RprStandardFederate, AnEmitterSystemFromTheStandardReachesOurList) {
  DtReflectedEmitterSystemList list(ours_.get());
  ObjectClassHandle emitter = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.EmitterSystem");
  AttributeHandleSet names;
  // The names come from the table of values itself, so what is published is just what is sent
  // below.
  for (const auto& e : kEmitter) names.insert(std_.rti->getAttributeHandle(emitter, e.first));
  std_.rti->publishObjectClassAttributes(emitter, names);
  ObjectInstanceHandle o = std_.rti->registerObjectInstance(emitter);
  AttributeHandleValueMap a = std_.attributeValues(emitter, kEmitter);
  ASSERT_TRUE(until([&] { return list.first() && list.first()->esr()->eventId().eventNum() == 9; },
                    [&] { std_.rti->updateAttributeValues(o, a, VariableLengthData()); }));
  const DtEmitterSystemRepository* r = list.first()->esr();
  EXPECT_EQ(r->emittingEntityId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(r->location(), DtVector32(6.4f, -1, 0.5f));
  EXPECT_EQ(r->emitterFunction(), 11);
  EXPECT_EQ(r->emitterName(), 1234);
  EXPECT_EQ(r->emitterIdNumber(), 7);
  EXPECT_EQ(r->eventId().globalId(), DtString("Quorvid"));

  // An event identifier without its terminator and a position of two
  // floats are refused; the values beside them are taken.
  AttributeHandleValueMap lying = std_.attributeValues(
      emitter, {{L"EventIdentifier", "000a 5175"}, {L"RelativePosition", floatHex(1) + floatHex(2)},
                {L"EmitterIndex", "08"}});
  // The good index travels in the same update as the two bad values. Once it reads 8 that update
  // has been handled, so the old event and position below prove refusal and not a late arrival.
  ASSERT_TRUE(until([&] { return r->emitterIdNumber() == 8; },
                    [&] { std_.rti->updateAttributeValues(o, lying, VariableLengthData()); }));
  EXPECT_EQ(r->eventId().eventNum(), 9);
  EXPECT_EQ(r->eventId().globalId(), DtString("Quorvid"));
  EXPECT_EQ(r->location(), DtVector32(6.4f, -1, 0.5f));
}

TEST_F(RprStandardFederate, OurEmitterSystemHasTheStandardsBytes) {
  ObjectClassHandle emitter = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.EmitterSystem");
  std_.rti->subscribeObjectClassAttributes(
      emitter, std_.attributes(emitter, {L"EntityIdentifier", L"RelativePosition", L"EmitterFunctionCode",
                                         L"EmitterType", L"EmitterIndex", L"EventIdentifier"}));
  DtEmitterSystemPublisher pub(ours_.get(), "Radar 7");
  DtEmitterSystemRepository* esr = pub.esr();
  esr->setEmittingEntityId(DtEntityIdentifier(1, 2, 3));
  esr->setLocation(DtVector32(6.4f, -1, 0.5f));
  esr->setEmitterFunction(11);
  esr->setEmitterName(1234);
  esr->setEmitterIdNumber(7);
  esr->setEventId(DtEventId(9, "Quorvid"));
  ASSERT_TRUE(until([&] { return reflectedWith(std_, L"EventIdentifier") != nullptr; }, [&] { pub.tick(); }));
  const Values& v = *reflectedWith(std_, L"EventIdentifier");
  // HostObjectIdentifier is in the table but is left out here: this test gives the publisher no
  // host and does not subscribe to the attribute.
  for (const wchar_t* name : {L"EntityIdentifier", L"RelativePosition", L"EmitterFunctionCode", L"EmitterType",
                              L"EmitterIndex", L"EventIdentifier"})
    EXPECT_EQ(v.at(name), clean(kEmitter.at(name))) << narrow(name);
}

// The standard's values of a radio transmitter, written from its tables.
const std::map<std::wstring, std::string> kTransmitter = {
    {L"RadioInputSource", "05"},                           // loader
    {L"EntityIdentifier", "0001 0002 0003"},
    {L"RadioIndex", "0017"},                               // 23
    {L"HostObjectIdentifier", "484c416f626a6563743700"},  // "HLAobject7"
    {L"TransmitterOperationalStatus", "02"},               // transmitting
    {L"Frequency", "00000000 0ee6b280"},                   // 250 MHz
    {L"FrequencyBandwidth", floatHex(25000)},
    {L"TransmittedPower", floatHex(40.5f)},
    {L"EncryptionKeyIdentifier", "1388"},                  // 5000
    {L"RFModulationSystemType", "0006"},                   // CCTT SINCGARS
    {L"RelativePosition", floatHex(1) + floatHex(2) + floatHex(-3)}};

TEST_F(RprStandardFederate, ARadioTransmitterFromTheStandardReachesOurList) {
  DtReflectedRadioTransmitterList list(ours_.get());
  ObjectClassHandle radio = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.RadioTransmitter");
  AttributeHandleSet names;
  for (const auto& e : kTransmitter) names.insert(std_.rti->getAttributeHandle(radio, e.first));
  std_.rti->publishObjectClassAttributes(radio, names);
  ObjectInstanceHandle o = std_.rti->registerObjectInstance(radio);
  AttributeHandleValueMap a = std_.attributeValues(radio, kTransmitter);
  ASSERT_TRUE(until([&] { return list.first() && list.first()->rtr()->radioIndex() == 23; },
                    [&] { std_.rti->updateAttributeValues(o, a, VariableLengthData()); }));
  const DtRadioTransmitterRepository* r = list.first()->rtr();
  EXPECT_EQ(r->radioInputSource(), 5);
  EXPECT_EQ(r->entityId(), DtEntityIdentifier(1, 2, 3));
  EXPECT_EQ(r->hostObjectId(), DtString("HLAobject7"));
  EXPECT_EQ(r->operationalStatus(), 2);
  // The eight bytes 00000000 0ee6b280 are 250000000.
  EXPECT_EQ(r->frequency(), 250000000u);
  // Exact comparison of floats is right here, as 25000 and 40.5 have exact bit patterns and the
  // bytes are meant to pass through unchanged.
  EXPECT_EQ(r->bandwidth(), 25000.0f);
  EXPECT_EQ(r->power(), 40.5f);
  EXPECT_EQ(r->encryptionKeyId(), 5000);
  EXPECT_EQ(r->modulationSystem(), 6);
  EXPECT_EQ(r->relativePosition(), DtVector32(1, 2, -3));
}

struct HeardSignals {
  std::vector<DtSignalInteraction> signals;
  static void signal(DtSignalInteraction* s, void* usr) { static_cast<HeardSignals*>(usr)->signals.push_back(*s); }
};

TEST_F(RprStandardFederate, RawBinaryRadioSignalTravelsBothWays) {
  HeardSignals heard;
  DtSignalInteraction::addCallback(ours_.get(), &HeardSignals::signal, &heard);
  InteractionClassHandle raw = std_.rti->getInteractionClassHandle(L"HLAinteractionRoot.RadioSignal.RawBinaryRadioSignal");
  std_.rti->publishInteractionClass(raw);
  std_.rti->subscribeInteractionClass(raw);
  // Five octets of which the sender states 36 bits.
  ParameterHandleValueMap p = std_.parameterValues(raw, {{L"HostRadioIndex", "484c416f626a6563743700"},
                                                         {L"DataRate", "00002580"},  // 9600 bit/s
                                                         {L"SignalDataLength", "0024"},
                                                         {L"SignalData", "48 00 6c 6c f0"},
                                                         {L"TacticalDataLinkType", "0005"},
                                                         {L"TDLMessageCount", "0003"}});
  ASSERT_TRUE(until([&] { return !heard.signals.empty(); }, [&] { std_.rti->sendInteraction(raw, p, VariableLengthData()); }));
  const DtSignalInteraction& s = heard.signals.front();
  EXPECT_EQ(s.radioId(), DtString("HLAobject7"));
  EXPECT_EQ(s.dataRate(), 9600u);
  // The length is in bits and is kept as the sender stated it: 0x24 is 36, while the five octets
  // have room for 40. The data below still has all five octets.
  EXPECT_EQ(s.dataLength(), 36);
  // The size is given because the second octet is zero; without it the string would end after one
  // character.
  EXPECT_EQ(s.data(), std::string("\x48\x00\x6c\x6c\xf0", 5));
  EXPECT_EQ(s.tdlType(), 5);
  EXPECT_EQ(s.tdlMessageCount(), 3);

  // And back, ours to the standard's.
  DtSignalInteraction out;
  out.setRadioId("Radio 23");
  out.setDataRate(16000);
  out.setData(std::string("\x01\x02\x00\x03", 4));
  out.setTdlType(7);
  out.setTdlMessageCount(1);
  std_.received.clear();
  ASSERT_TRUE(until([&] { return receivedOf(L"RadioSignal.RawBinaryRadioSignal") != nullptr; },
                    [&] { ours_->sendStamped(out); }));
  const Values& v = *receivedOf(L"RadioSignal.RawBinaryRadioSignal");
  EXPECT_EQ(v.at(L"HostRadioIndex"), clean("526164696f203233 00"));
  EXPECT_EQ(v.at(L"DataRate"), "00003e80");
  // No length was set on our side; it follows from the four octets of data, 32 bits or 0x20.
  EXPECT_EQ(v.at(L"SignalDataLength"), "0020");
  EXPECT_EQ(v.at(L"SignalData"), "01020003");
  EXPECT_EQ(v.at(L"TacticalDataLinkType"), "0007");
  EXPECT_EQ(v.at(L"TDLMessageCount"), "0001");

  // SignalData holds at least one octet: a signal without data goes
  // without it, and its length says 0 bits.
  DtSignalInteraction empty;
  empty.setRadioId("Radio 24");
  // Looks for the radio by its name because received still holds the signals of "Radio 23", and
  // receivedOf() would return the first of those.
  auto emptyOne = [&]() -> const Values* {
    for (const auto& r : std_.received) {
      auto h = r.second.find(L"HostRadioIndex");
      if (h != r.second.end() && h->second == clean("526164696f203234 00")) return &r.second;
    }
    return nullptr;
  };
  ASSERT_TRUE(until([&] { return emptyOne() != nullptr; }, [&] { ours_->sendStamped(empty); }));
  // The parameter must be missing altogether, which is not the same as being present with no
  // bytes.
  EXPECT_EQ(emptyOne()->count(L"SignalData"), 0u);
  EXPECT_EQ(emptyOne()->at(L"SignalDataLength"), "0000");
}

// The standard IFF class's attributes our IFF state has, as the standard's
// tables write them.
const std::map<std::wstring, std::string> kIff = {
    {L"EntityIdentifier", "0004 0005 0006"},
    {L"RelativePosition", floatHex(0.5f) + floatHex(0) + floatHex(-1.25f)},
    {L"SystemIsOn", "01"},
    {L"SystemIsOperational", "01"},
    {L"SystemMode", "03"},   // normal
    {L"SystemName", "0002"},  // generic Mark XII
    {L"SystemType", "0009"}};  // Mark XIIA transponder

TEST_F(RprStandardFederate, AnIffFromTheStandardReachesOurList) {
  DtReflectedIffList list(ours_.get());
  // A standard federate's transponder is a NatoIFFTransponder where the FOM
  // has the class (the standard's own file), which we know as an IFF.
  ObjectClassHandle iff;
  // Asking for a class the FOM does not have throws NameNotFound, which makes the lookup itself
  // the test for which FOM is loaded. Other exceptions still fail the test.
  try {
    iff = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.IFF.NatoIFF.NatoIFFTransponder");
  } catch (const NameNotFound&) {
    iff = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.IFF");
  }
  AttributeHandleSet names;
  // Handles are looked up in whichever class was found; the names are those of the IFF class, and
  // a subclass inherits them.
  for (const auto& e : kIff) names.insert(std_.rti->getAttributeHandle(iff, e.first));
  std_.rti->publishObjectClassAttributes(iff, names);
  ObjectInstanceHandle o = std_.rti->registerObjectInstance(iff);
  AttributeHandleValueMap a = std_.attributeValues(iff, kIff);
  ASSERT_TRUE(until([&] { return list.first() && list.first()->isr()->systemType() == 9; },
                    [&] { std_.rti->updateAttributeValues(o, a, VariableLengthData()); }));
  const DtIffStateRepository* r = list.first()->isr();
  EXPECT_EQ(r->entityId(), DtEntityIdentifier(4, 5, 6));
  EXPECT_EQ(r->antennaLocation(), DtVector32(0.5f, 0, -1.25f));
  EXPECT_TRUE(r->systemOn());
  EXPECT_TRUE(r->systemOperational());
  EXPECT_EQ(r->systemMode(), 3);
  EXPECT_EQ(r->systemName(), 2);
}

TEST_F(RprStandardFederate, OurIffHasTheStandardsBytes) {
  ObjectClassHandle iff = std_.objectClass(L"HLAobjectRoot.EmbeddedSystem.IFF");
  AttributeHandleSet names;
  for (const auto& e : kIff) names.insert(std_.rti->getAttributeHandle(iff, e.first));
  std_.rti->subscribeObjectClassAttributes(iff, names);
  // Type, name, entity and antenna position come from the constructor and the other three values
  // from the setters below, which together cover each entry of kIff. The two modes are not
  // compared.
  DtIffPublisher pub(DtIffSysTypeMarkXIIATransponder, ours_.get(), DtIffSysNameGenericMarkXII,
                     DtEntityIdentifier(4, 5, 6), DtVector32(0.5f, 0, -1.25f), {DtMode1, DtMode3A}, "Transponder 1");
  pub.isr()->setSystemOn(true);
  pub.isr()->setSystemOperational(true);
  pub.isr()->setSystemMode(3);
  ASSERT_TRUE(until([&] { return reflectedWith(std_, L"SystemType") != nullptr; }, [&] { pub.tick(); }));
  // Ours is an IFF.OstrelIFF; a standard federate knows it as an IFF.
  ASSERT_EQ(std_.classes.size(), 1u);
  EXPECT_EQ(std_.classes.begin()->second, iff);
  const Values& v = *reflectedWith(std_, L"SystemType");
  for (const auto& e : kIff) EXPECT_EQ(v.at(e.first), clean(e.second)) << narrow(e.first);
}

TEST_F(RprStandardFederate, OurEnvironmentProcessHasTheStandardsBytes) {
  ObjectClassHandle process = std_.objectClass(L"HLAobjectRoot.EnvironmentProcess");
  std_.rti->subscribeObjectClassAttributes(
      process, std_.attributes(process, {L"ProcessIdentifier", L"Type", L"ModelType", L"EnvironmentProcessActive",
                                         L"SequenceNumber", L"EnvironmentRecData"}));
  DtEnvironmentProcessRepository* rep = new DtEnvironmentProcessRepository();
  rep->setProcessId(DtEntityIdentifier(1, 2, 3));
  rep->setEnvironmentType(DtEntityType(4, 2, 0, 1, 0, 0, 0));
  rep->setModelType(1);
  rep->setActive(true);
  rep->setSequenceNumber(12);
  // A point (PointRecord1Type: a world location), a bounding sphere (a
  // location and a float32 radius: 28 bytes, so the next record is padded to
  // 8) and a flare state record.
  std::string point = doubleHex(1e6) + doubleHex(-2e6) + doubleHex(3e6);
  std::string sphere = doubleHex(1) + doubleHex(2) + doubleHex(3) + floatHex(50);
  std::string flare = clean("00000010 0201 00e1 01 02 00 00 00000003 00000001 0000 0000");
  // The size is passed along because the records are full of zero bytes; the string copies them
  // before d ends.
  auto bytes = [](const std::string& hex) {
    VariableLengthData d = value(hex);
    return std::string(static_cast<const char*>(d.data()), d.size());
  };
  // Geometry and state records are handed over as separate lists but leave as one array, geometry
  // first, with the indexes 0, 1 and 2 running on across both.
  rep->setGeometryRecords({{655360u, bytes(point)}, {65536u, bytes(sphere)}});
  rep->setStateRecords({{259u, bytes(flare)}});
  DtObjectPublisher pub(ours_.get(), rep, new DtEnvironmentProcessRepository());
  DtObjClassDesc* desc = ours_->fomDescription()->objClassByName("EnvironmentProcess");
  // The description is needed to make both the encoder and the decoder, so the test stops here if
  // the FOM lacks the class.
  ASSERT_NE(desc, nullptr);
  ASSERT_TRUE(pub.setHlaObject("EnvironmentProcess",
                               ours_->fomMapper()->stateEncoderFactory()->createEncoder(ours_.get(), desc),
                               ours_->fomMapper()->stateDecoderFactory()->createDecoder(ours_.get(), desc)));
  ASSERT_TRUE(until([&] { return reflectedWith(std_, L"EnvironmentRecData") != nullptr; }, [&] { pub.tick(); }));
  const Values& v = *reflectedWith(std_, L"EnvironmentRecData");
  EXPECT_EQ(v.at(L"ProcessIdentifier"), "000100020003");
  EXPECT_EQ(v.at(L"Type"), "0402000001000000");
  EXPECT_EQ(v.at(L"ModelType"), "01");
  EXPECT_EQ(v.at(L"EnvironmentProcessActive"), "01");
  EXPECT_EQ(v.at(L"SequenceNumber"), "000c");
  // Count, padding to 8; per record: index, padding to 8, type, length of
  // the alternative, the alternative; each record aligned to 8.
  EXPECT_EQ(v.at(L"EnvironmentRecData"),
            clean("00000003 00000000"
                  " 00000000 00000000 000a0000 00000018 " + point +
                  " 00000001 00000000 00010000 0000001c " + sphere +
                  " 00000000 00000002 00000000 00000103 00000018 " + flare));
}

}  // namespace
