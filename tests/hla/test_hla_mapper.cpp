// FOM mappers without an RTI (HLA 1.3 build, numeric handles): coder
// entries made for a class apply below it unless a nearer class has its
// own, interaction objects by handle and by name up the class tree, mappers
// by library name.
#include <gtest/gtest.h>
#include <iomanip>
#include <qvBinding.h>
#include "hlaTestSupport.h"

namespace {
// BaseEntity (attributes Mass 1, Name 2) with Aircraft (adds Wings 3) below.
struct Tree {
  // Each description takes the address of its parent, which is how lookups climb from Aircraft to
  // BaseEntity to the root. Aircraft lists Mass and Name again under the same handles 1 and 2, so
  // a handle means the same attribute on both classes.
  Tree()
      : root(nullptr, "ObjectRoot", "ObjectRoot", 1, nullptr),
        base(nullptr, "BaseEntity", "ObjectRoot.BaseEntity", 2, &root),
        aircraft(nullptr, "Aircraft", "ObjectRoot.BaseEntity.Aircraft", 3, &base) {
    base.addAttribute("Mass", 1);
    base.addAttribute("Name", 2);
    aircraft.addAttribute("Mass", 1);
    aircraft.addAttribute("Name", 2);
    aircraft.addAttribute("Wings", 3);
  }
  // Members are initialised in this order, so each parent is built before the child that points to
  // it.
  DtObjClassDesc root, base, aircraft;
};

// Shared by both encoders: the letter tells which one ran and the number tells for which handle,
// so "B1" means encB for Mass. A later call overwrites an earlier one.
std::string lastCall;
void encA(DtStateRepository*, DtAttrHandleValuePairSet*, const DtAttributeHandle& h) {
  lastCall = "A" + std::to_string(h);
}
void encB(DtStateRepository*, DtAttrHandleValuePairSet*, const DtAttributeHandle& h) {
  lastCall = "B" + std::to_string(h);
}
// Not called by these tests; its address alone is compared with what lookup returns.
void decA(DtStateRepository*, const DtAttrHandleValuePairSet&, int) {}
bool checkA(const DtStateRepository*, const DtStateRepository*) { return true; }

// The overridden name shows which creator made an object; create hands over a new object that the
// caller must delete.
struct Fire : DtInteraction {
  const char* name() const override { return "Fire"; }
  static DtInteraction* create() { return new Fire(); }
};
struct Burst : DtInteraction {
  const char* name() const override { return "Burst"; }
  static DtInteraction* create() { return new Burst(); }
};
}  // namespace

TEST(HlaMapper, EntriesApplyBelowTheirClassAndTheNearestWins) {
  Tree t;
  DtEmptyFomMapper m;
  // The last argument says whether an entry already made for the same class and attribute may be
  // replaced. The entries are all in place before createEncoder builds a coder for a class.
  m.stateEncoderFactory()->addAttributeEncoder("BaseEntity", "Mass", encA, true);
  m.stateEncoderFactory()->addAttributeEncoder("BaseEntity", "Name", encA, true);
  m.stateEncoderFactory()->addAttributeEncoder("Aircraft", "Mass", encB, true);
  m.stateEncoderFactory()->addAttributeEncoder("Aircraft", "Mass", encA, false);  // kept: no replace
  m.stateEncoderFactory()->addChangeChecker("BaseEntity", "Mass", checkA, true);
  m.stateDecoderFactory()->addAttributeDecoder("BaseEntity", "Name", decA, true);
  std::unique_ptr<DtHlaStateEncoder> onBase(m.stateEncoderFactory()->createEncoder(nullptr, &t.base));
  std::unique_ptr<DtHlaStateEncoder> onAircraft(m.stateEncoderFactory()->createEncoder(nullptr, &t.aircraft));
  std::unique_ptr<DtHlaStateEncoder> onRoot(m.stateEncoderFactory()->createEncoder(nullptr, &t.root));
  EXPECT_EQ(onBase->lookup(1), encA);
  // Aircraft's own entry for Mass hides the one it would take from BaseEntity, while Name, with no
  // nearer entry, still comes from there.
  EXPECT_EQ(onAircraft->lookup(1), encB);
  EXPECT_EQ(onAircraft->lookup(2), encA);
  // Wings has no entry on Aircraft or above it, so the lookup gives null and not some default
  // encoder.
  EXPECT_EQ(onAircraft->lookup(3), nullptr);
  EXPECT_EQ(onAircraft->lookupChecker(1), checkA);
  // Entries reach downwards only: those of BaseEntity do not apply to its parent.
  EXPECT_EQ(onRoot->numEncoders(), 0);
  std::unique_ptr<DtHlaStateDecoder> dec(m.stateDecoderFactory()->createDecoder(nullptr, &t.aircraft));
  EXPECT_EQ(dec->lookup(2), decA);
  // Decoder entries are separate from encoder entries, so Mass has an encoder here but no decoder.
  EXPECT_EQ(dec->lookup(1), nullptr);
  // Limits the encoding to handle 1. If Name were encoded after Mass, lastCall would end as "A2".
  DtAttributeHandleSet which{1};
  DtAttrHandleValuePairSet pairs;
  onAircraft->encode(nullptr, pairs, &which);
  EXPECT_EQ(lastCall, "B1");
}

TEST(HlaMapper, CodersByNameWarnAboutNamesTheClassLacks) {
  Tree t;
  DtHlaStateEncoder enc(nullptr, &t.base);
  NotifyCapture cap;
  // The encoder belongs to BaseEntity, and Wings is declared one level below, so the name has no
  // handle here: the call returns false and warns.
  EXPECT_FALSE(enc.addEncoder("Wings", encA));
  EXPECT_EQ(cap.warn.str(), "Quorvid: class BaseEntity has no attribute Wings\n");
  EXPECT_TRUE(enc.addEncoder("Mass", encA));
  // With false as the last argument an existing entry wins; the return value reports that nothing
  // was added.
  EXPECT_FALSE(enc.addEncoder("Mass", encB, false));
  EXPECT_EQ(enc.lookup(1), encA);
  // Without a class there is nothing to look up and nothing to say.
  DtHlaStateEncoder none(nullptr, nullptr);
  // Empties the capture so that the earlier Wings warning cannot be taken for one from this call.
  cap.warn.str("");
  EXPECT_FALSE(none.addEncoder("Mass", encA));
  EXPECT_EQ(cap.warn.str(), "");
}

TEST(HlaMapper, InteractionObjectsByHandleThenByNameUpTheTree) {
  DtInterClassDesc root(nullptr, "InteractionRoot", "InteractionRoot", 1, nullptr);
  DtInterClassDesc fire(nullptr, "WeaponFire", "InteractionRoot.WeaponFire", 2, &root);
  DtInterClassDesc burst(nullptr, "Burst", "InteractionRoot.WeaponFire.Burst", 3, &fire);
  DtInteractionFactory f;
  // Takes ownership of the created object and returns its name as a copy, since the object is gone
  // when the lambda ends.
  auto made = [&](DtInteractionClassHandle h, const DtInterClassDesc* d) {
    std::unique_ptr<DtInteraction> i(f.create(h, d));
    return std::string(i->name());
  };
  // With no creators registered, the factory falls back to a plain DtInteraction, so made can call
  // name without a null check.
  EXPECT_EQ(made(3, &burst), "DtInteraction");
  f.addCreator(DtString("WeaponFire"), &Fire::create);
  EXPECT_EQ(made(2, &fire), "Fire");
  EXPECT_EQ(made(3, &burst), "Fire");  // from the class above
  // The search goes up the tree, so a creator for WeaponFire has no effect on the root.
  EXPECT_EQ(made(1, &root), "DtInteraction");
  // The explicit handle type selects the overload keyed by number. This entry for class 3 comes
  // before the name entry inherited from WeaponFire, and removing it brings that one back.
  f.addCreator(DtInteractionClassHandle(3), &Burst::create);
  EXPECT_EQ(made(3, &burst), "Burst");
  f.removeCreator(DtInteractionClassHandle(3));
  EXPECT_EQ(made(3, &burst), "Fire");
  f.removeCreator(DtString("WeaponFire"));
  EXPECT_EQ(made(3, &burst), "DtInteraction");
}

TEST(HlaMapper, OnlyRegisteredLibraryNamesMakeMappers) {
  EXPECT_EQ(DtFomMapper::createFromLibrary("libNotThere.so", nullptr), nullptr);
  // The lambda captures nothing, so it can convert to a plain function pointer. The mapper it
  // returns is owned by the caller.
  DtFomMapper::registerMapperLibrary("testMapper", [](const char*) -> DtFomMapper* { return new DtEmptyFomMapper(); });
  std::unique_ptr<DtFomMapper> m(DtFomMapper::createFromLibrary("testMapper", "init"));
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->mapperName(), "DtEmptyFomMapper");
  NotifyCapture quiet;
  // Starts as success, so the error seen below must have been written by the constructor.
  DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_SUCCESS;
  DtExerciseConn conn("noExec", "fed", DtString("libNotThere.so"), "x.fed", nullptr, &status);
  EXPECT_EQ(status, DtExerciseConn::DtINIT_MAPPER_ERROR);
  // A failed mapper load still leaves the connection with a mapper and an interaction factory.
  EXPECT_NE(conn.fomMapper(), nullptr);
  EXPECT_NE(conn.interactionFactory(), nullptr);
  EXPECT_NE(quiet.warn.str().find("libNotThere.so"), std::string::npos);
}

TEST(QvHelpers, TokensPrintingAndBuffers) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {{"a,b", {"a", "b"}}, {"one", {"one"}}, {"", {}}, {",a,,b,", {"a", "b"}}, {"x y,z", {"x y", "z"}}};
  // Empty pieces are dropped and spaces are kept: ",a,,b," gives two pieces, not five. The return
  // value equals the number of pieces.
  for (const Case& c : cases) {
    // The old element must disappear: tokenize replaces the contents of the vector and does not
    // append to them.
    std::vector<DtString> out{"stale"};
    EXPECT_EQ(DtString(c.text).tokenize(',', out), static_cast<int>(c.pieces.size()));
    std::vector<std::string> got;
    for (const DtString& s : out) got.push_back(s.str());
    EXPECT_EQ(got, c.pieces) << c.text;
  }
  std::ostringstream os;
  // A pending width of 30 would pad the first label if the helper used it; the helper must ignore
  // it and put it back.
  os << std::setw(30) << std::left;
  // The label is padded to 8 columns: "Ab: " has 4 characters and gets 4 spaces, while the 14
  // characters of the next label go out whole with none.
  DtPrintAndIndent(os, "Ab: ", 8);
  DtPrintAndIndent(os, "Longer label: ", 8);
  EXPECT_EQ(os.str(), "Ab:     Longer label: ");
  EXPECT_EQ(os.width(), 30);
  char* a = DtDecodingBuffer(4);
  // A size of zero must still give a usable, non-null pointer.
  char* b = DtDecodingBuffer(0);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  char* big = DtDecodingBuffer(1 << 16);
  // Touches the last of the 65536 bytes, which is in bounds only if the buffer grew to the size
  // asked for.
  big[(1 << 16) - 1] = 1;
  EXPECT_EQ(DtToWString("X9"), std::wstring(L"X9"));
  // The cast gives the null a type for choosing the overload; a null text becomes an empty string.
  EXPECT_EQ(DtToWString(static_cast<const char*>(nullptr)), std::wstring());
  EXPECT_EQ(DtToString(42u), "42");
  EXPECT_EQ(DtToNarrowString(L"abc"), "abc");
}
