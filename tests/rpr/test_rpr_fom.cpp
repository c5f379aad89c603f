// The FOM and FED files of the toolkit: each flavour reads the files its
// programs name, and they hold the classes, dimensions and spaces used.
#include <functional>
#include <gtest/gtest.h>
#include <qvrti/fom.h>
#include <string>

using qvrti::FomFlavour;

namespace {
// FOM_DIR is a string macro that the build must define; name is taken relative to that directory.
std::string path(const char* name) { return std::string(FOM_DIR) + "/" + name; }

// Searches the class itself and then its subclasses, depth first, and stops at the first match.
// Only the bare class name is compared, not the path from the root.
bool hasObject(const qvrti::FomObjectClass& c, const std::string& name) {
  if (c.name == name) return true;
  for (const auto& k : c.children)
    if (hasObject(k, name)) return true;
  return false;
}
// Searches in the same order as hasObject() but returns the class found, or null. The pointer
// refers into the tree that was passed in, so it is good only while that module lives and its
// class lists are not changed.
const qvrti::FomObjectClass* findObject(const qvrti::FomObjectClass& c, const std::string& name) {
  if (c.name == name) return &c;
  for (const auto& k : c.children)
    if (const auto* f = findObject(k, name)) return f;
  return nullptr;
}
bool hasInteraction(const qvrti::FomInteractionClass& c, const std::string& name) {
  if (c.name == name) return true;
  for (const auto& k : c.children)
    if (hasInteraction(k, name)) return true;
  return false;
}
}  // namespace

TEST(RprFomFiles, EachFlavourReadsTheFilesItsProgramsName) {
  // The same file appears with several flavours because a refusal is as much a result as a
  // successful read: the 1516-2010 files are read by the 2010 and 2025 flavours, and the standard
  // one must be refused by 2000 and HLA 1.3.
  struct Row {
    const char* file;
    FomFlavour flavour;
    bool reads;
  } rows[] = {
      {"RPR_FOM_v2.0_1516-2010.xml", FomFlavour::Ieee1516_2010, true},
      {"RPR_FOM_v2.0_1516-2010.xml", FomFlavour::Ieee1516_2025, true},
      {"RPR_FOM_v2.0_1516-2010.xml", FomFlavour::Ieee1516_2000, false},
      {"RPR_FOM_v2.0_1516-2010.xml", FomFlavour::Hla13, false},
      {"Ostrel-Extensions_1516-2010.xml", FomFlavour::Ieee1516_2010, true},
      {"Ostrel-Extensions_1516-2010.xml", FomFlavour::Ieee1516_2025, true},
      {"Ostrel-RPR2-1-10.xml", FomFlavour::Ieee1516_2000, true},
      {"example-ddm.xml", FomFlavour::Ieee1516_2000, true},
      {"Ostrel-RPR2-1-10.fed", FomFlavour::Hla13, true},
      {"example-ddm.fed", FomFlavour::Hla13, true},
      {"QuorvidMC02.fed", FomFlavour::Hla13, true},
      {"QuorvidMC02.fed", FomFlavour::Ieee1516_2000, false},
  };
  for (const Row& r : rows) {
    // Stays true unless a FomError arrives. Any other exception is not caught here and fails the
    // test, so a refusal counts only when it is reported as a FomError.
    bool read = true;
    try {
      qvrti::readFomFile(path(r.file), r.flavour);
    } catch (const qvrti::FomError& e) {
      read = false;
      // Adds the parser's own message, but only for a file that should have been read; for the
      // others the error is the expected outcome.
      if (r.reads) ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(read, r.reads) << r.file << " flavour " << static_cast<int>(r.flavour);
  }
}

// Our programs' classes: the standard's, then ours.
const char* const kStandardObjects[] = {"BaseEntity", "PhysicalEntity", "Aircraft", "AmphibiousVehicle",
                                        "GroundVehicle", "NonHuman", "Munition", "EmbeddedSystem",
                                        "EmitterSystem", "RadioTransmitter", "IFF", "EnvironmentProcess"};
const char* const kStandardInteractions[] = {"WeaponFire", "MunitionDetonation", "RadioSignal", "RawBinaryRadioSignal",
                                             "SetData"};
// These two lists must be absent from the standard file but present in the extension module and in
// the files that hold both sets.
const char* const kOurObjects[] = {"OstrelIFF", "Aerodrome"};
const char* const kOurInteractions[] = {"Interrogation", "Reply", "ViewControl"};

TEST(RprFomFiles, TheStandardFileHoldsOnlyTheStandardsClassesAndOurModuleTheRest) {
  qvrti::FomModule standard = qvrti::readFomFile(path("RPR_FOM_v2.0_1516-2010.xml"), FomFlavour::Ieee1516_2010);
  qvrti::FomModule ours = qvrti::readFomFile(path("Ostrel-Extensions_1516-2010.xml"), FomFlavour::Ieee1516_2010);
  for (const char* c : kStandardObjects) EXPECT_TRUE(hasObject(standard.objectRoot, c)) << c;
  for (const char* c : kStandardInteractions) EXPECT_TRUE(hasInteraction(standard.interactionRoot, c)) << c;
  for (const char* c : kOurObjects) {
    // The absence checks have to run before the merge below, which brings these classes into
    // standard.
    EXPECT_FALSE(hasObject(standard.objectRoot, c)) << c;
    EXPECT_TRUE(hasObject(ours.objectRoot, c)) << c;
  }
  for (const char* c : kOurInteractions) {
    EXPECT_FALSE(hasInteraction(standard.interactionRoot, c)) << c;
    EXPECT_TRUE(hasInteraction(ours.interactionRoot, c)) << c;
  }
  EXPECT_TRUE(standard.dimensions.empty());
  ASSERT_EQ(ours.dimensions.size(), 2u);
  // The upper bound is 2^32, one more than the largest 32-bit value, 4294967295.
  EXPECT_EQ(ours.dimensions[0].upperBound, 4294967296u);
  // Our module extends the standard's classes only through scaffolding.
  qvrti::mergeFom(standard, ours);
  const qvrti::FomObjectClass* iff = findObject(standard.objectRoot, "IFF");
  ASSERT_NE(iff, nullptr);
  // Counts only the attributes declared on IFF itself. The extension repeats standard classes just
  // to hang its own below them, so after the merge the count must still be 15.
  EXPECT_EQ(iff->attributes.size(), 15u);
  // The values the standard names: no appearance word, the standard's types.
  const qvrti::FomObjectClass* physical = findObject(standard.objectRoot, "PhysicalEntity");
  ASSERT_NE(physical, nullptr);
  // Looks only at attributes declared on PhysicalEntity, not at those it inherits.
  for (const auto& a : physical->attributes) {
    EXPECT_NE(a.name, "EntityAppearance");
    EXPECT_EQ(a.transportation, "HLAbestEffort") << a.name;
  }
}

TEST(RprFomFiles, TheOstrelFilesHoldTheSameClassesRoutedByXAndY) {
  struct Row {
    const char* file;
    FomFlavour flavour;
  } rows[] = {{"Ostrel-RPR2-1-10.xml", FomFlavour::Ieee1516_2000}, {"Ostrel-RPR2-1-10.fed", FomFlavour::Hla13}};
  // Read once as the reference for both rows; it is not changed in this test.
  qvrti::FomModule standard = qvrti::readFomFile(path("RPR_FOM_v2.0_1516-2010.xml"), FomFlavour::Ieee1516_2010);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    qvrti::FomModule m = qvrti::readFomFile(path(r.file), r.flavour);
    for (const char* c : kStandardObjects) EXPECT_TRUE(hasObject(m.objectRoot, c)) << c;
    for (const char* c : kOurObjects) EXPECT_TRUE(hasObject(m.objectRoot, c)) << c;
    for (const char* c : kStandardInteractions) EXPECT_TRUE(hasInteraction(m.interactionRoot, c)) << c;
    for (const char* c : kOurInteractions) EXPECT_TRUE(hasInteraction(m.interactionRoot, c)) << c;
    // The standard's attributes, by name, in every class they share.
    for (const char* c : {"BaseEntity", "PhysicalEntity", "Platform", "EmbeddedSystem", "RadioTransmitter", "IFF",
                          "EnvironmentProcess"}) {
      const qvrti::FomObjectClass* a = findObject(standard.objectRoot, c);
      const qvrti::FomObjectClass* b = findObject(m.objectRoot, c);
      ASSERT_TRUE(a && b) << c;
      // The sizes must agree before the loop indexes both lists with the same i. The names are
      // compared by position, so the same attributes in another order would fail too.
      ASSERT_EQ(a->attributes.size(), b->attributes.size()) << c;
      for (size_t i = 0; i < a->attributes.size(); ++i) EXPECT_EQ(a->attributes[i].name, b->attributes[i].name) << c;
    }
    const qvrti::FomObjectClass* base = findObject(m.objectRoot, "BaseEntity");
    ASSERT_NE(base, nullptr);
    // Records that the attribute was found at all; without it, a BaseEntity with no Spatial would
    // pass, as the checks in the loop would never run.
    bool spatial = false;
    for (const auto& a : base->attributes)
      if (a.name == "Spatial") {
        spatial = true;
        // The two formats express routing differently: an HLA 1.3 attribute names a routing space,
        // while an IEEE 1516 attribute lists its dimensions directly.
        if (r.flavour == FomFlavour::Hla13)
          EXPECT_EQ(a.routingSpace, "BenchmarkGeographicSpace");
        else
          EXPECT_EQ(a.dimensions, (std::vector<std::string>{"X", "Y"}));
      }
    EXPECT_TRUE(spatial);
  }
}

TEST(RprFomFiles, TheExampleFilesKeepTheirRouting) {
  struct Row {
    const char* file;
    FomFlavour flavour;
  } rows[] = {{"example-ddm.xml", FomFlavour::Ieee1516_2000},
              {"example-ddm.fed", FomFlavour::Hla13},
              {"QuorvidMC02.fed", FomFlavour::Hla13}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    qvrti::FomModule m = qvrti::readFomFile(path(r.file), r.flavour);
    for (const char* c : {"BaseEntity", "PhysicalEntity", "Aircraft", "GroundVehicle", "Munition", "EmbeddedSystem",
                          "EmitterSystem", "RadioTransmitter", "IFF", "EnvironmentProcess", "Aerodrome"})
      EXPECT_TRUE(hasObject(m.objectRoot, c)) << c;
    const qvrti::FomObjectClass* base = findObject(m.objectRoot, "BaseEntity");
    ASSERT_NE(base, nullptr);
    bool spatial = false;
    for (const auto& a : base->attributes)
      if (a.name == "Spatial") {
        spatial = true;
        if (r.flavour == FomFlavour::Hla13) {
          // The file name is made a std::string because == between two const char* would compare
          // addresses and not the text. One of the two FED files routes through HyperSpace, the
          // other through the geographic space.
          EXPECT_EQ(a.routingSpace, std::string(r.file) == "QuorvidMC02.fed" ? "HyperSpace" : "BenchmarkGeographicSpace");
        } else {
          EXPECT_EQ(a.dimensions, (std::vector<std::string>{"X", "Y"}));
        }
      }
    EXPECT_TRUE(spatial);
    if (r.flavour == FomFlavour::Hla13) {
      // An ASSERT, since the next checks read element 0. It also requires that the file declare no
      // second routing space.
      ASSERT_EQ(m.routingSpaces.size(), 1u);
      // The order of the names counts in this comparison. "subspace", "one" and "two" are the same
      // three names that the hyperspace region classes use for their bounds.
      if (std::string(r.file) == "QuorvidMC02.fed")
        EXPECT_EQ(m.routingSpaces[0].dimensions, (std::vector<std::string>{"subspace", "one", "two"}));
      else
        EXPECT_EQ(m.routingSpaces[0].dimensions, (std::vector<std::string>{"X", "Y"}));
    } else {
      // In the XML file the dimensions belong to the module itself and not to a routing space, so
      // they are counted there, again with 2^32 as the upper bound.
      ASSERT_EQ(m.dimensions.size(), 2u);
      EXPECT_EQ(m.dimensions[0].upperBound, 4294967296u);
    }
  }
}
