// The stand-in RTI's FOM readers: FED files, 1516-2000 object models and
// 2010/2025 modules, their merge, the MOM classes and the FOM search.
#include <fomInternal.h>
#include <gtest/gtest.h>
#include <qvrti/fom.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace qvrti;

namespace {

// One line per class, dimension and space, without source lines, so two
// readings can be compared and a reading pinned as text.
void describeObject(std::ostringstream& out, const FomObjectClass& c, const std::string& prefix) {
  // The root is called with an empty prefix, so its own name opens the path and a subclass prints
  // as "ObjectRoot.BaseEntity". The lookup helpers below take paths without the root.
  std::string path = prefix.empty() ? c.name : prefix + "." + c.name;
  out << "O " << path << ":";
  for (const FomAttribute& a : c.attributes) {
    out << " " << a.name << "(" << a.dataType << "," << a.transportation << "," << a.order;
    for (const std::string& d : a.dimensions) out << ",d=" << d;
    // Dimensions and the routing space are marked d= and s= and left out when absent, while data
    // type, transport and order keep their commas even when empty. An attribute with neither type
    // nor dimensions prints as "EntityType(,HLAreliable,Receive)".
    if (!a.routingSpace.empty()) out << ",s=" << a.routingSpace;
    out << ")";
  }
  out << "\n";
  // A class comes before its subclasses, and siblings keep their declaration order, so two models
  // that differ only in sibling order compare as different.
  for (const FomObjectClass& k : c.children) describeObject(out, k, path);
}

// Transport, order, dimensions and routing space belong to the interaction class as a whole, so
// they follow the path in parentheses. A parameter has only a data type to show.
void describeInteraction(std::ostringstream& out, const FomInteractionClass& c, const std::string& prefix) {
  std::string path = prefix.empty() ? c.name : prefix + "." + c.name;
  out << "I " << path << "(" << c.transportation << "," << c.order;
  for (const std::string& d : c.dimensions) out << ",d=" << d;
  if (!c.routingSpace.empty()) out << ",s=" << c.routingSpace;
  out << "):";
  for (const FomParameter& p : c.parameters) out << " " << p.name << "(" << p.dataType << ")";
  out << "\n";
  for (const FomInteractionClass& k : c.children) describeInteraction(out, k, path);
}

std::string describe(const FomModule& m) {
  std::ostringstream out;
  if (!m.objectRoot.name.empty()) describeObject(out, m.objectRoot, "");
  if (!m.interactionRoot.name.empty()) describeInteraction(out, m.interactionRoot, "");
  for (const FomDimension& d : m.dimensions) {
    out << "D " << d.name << " " << d.upperBound << " " << d.dataType << " " << d.normalization << "\n";
  }
  for (const FomRoutingSpace& s : m.routingSpaces) {
    out << "S " << s.name << ":";
    for (const std::string& d : s.dimensions) out << " " << d;
    out << "\n";
  }
  return out.str();
}

// Walks down one dotted part at a time, starting below the root: "BaseEntity.Aircraft" takes two
// steps, and an empty path returns the root itself. The result is null as soon as a part has no
// matching child. It points into the caller's model, so it must not be used after the model's
// class tree changes.
const FomObjectClass* findObject(const FomObjectClass& root, const std::string& path) {
  const FomObjectClass* c = &root;
  std::istringstream in(path);
  std::string part;
  while (std::getline(in, part, '.')) {
    const FomObjectClass* next = nullptr;
    for (const FomObjectClass& k : c->children) {
      if (k.name == part) next = &k;
    }
    if (!next) return nullptr;
    c = next;
  }
  return c;
}

// The same walk as findObject, with the same rules for the empty path, the missing part and the
// lifetime of the pointer.
const FomInteractionClass* findInteraction(const FomInteractionClass& root, const std::string& path) {
  const FomInteractionClass* c = &root;
  std::istringstream in(path);
  std::string part;
  while (std::getline(in, part, '.')) {
    const FomInteractionClass* next = nullptr;
    for (const FomInteractionClass& k : c->children) {
      if (k.name == part) next = &k;
    }
    if (!next) return nullptr;
    c = next;
  }
  return c;
}

// The attributes an instance of the class carries: the root's first, then
// each subclass's, in declaration order.
std::vector<std::string> inheritedAttributes(const FomObjectClass& root, const std::string& path) {
  // The list grows on the way down, so no parent links are needed: the root's names go in before
  // the loop, then those of each class as the path reaches it.
  std::vector<std::string> out;
  const FomObjectClass* c = &root;
  for (const FomAttribute& a : c->attributes) out.push_back(a.name);
  std::istringstream in(path);
  std::string part;
  while (std::getline(in, part, '.')) {
    const FomObjectClass* next = nullptr;
    for (const FomObjectClass& k : c->children) {
      if (k.name == part) next = &k;
    }
    // An unknown part gives an empty list, not the names gathered so far, so a wrong path cannot
    // pass for a class with few attributes.
    if (!next) return {};
    c = next;
    for (const FomAttribute& a : c->attributes) out.push_back(a.name);
  }
  return out;
}

const char* const kFed = R"(;; A small federation
(FED
  (Federation Test)
  (FEDversion v1.3)
  (spaces
    (space HyperSpace
      (dimension subspace)
      (dimension one)
      (dimension two))
    (space Geo (dimension X) (dimension Y)))
  (objects
    (class ObjectRoot
      (attribute privilegeToDelete reliable timestamp)
      (class RTIprivate)
      (class BaseEntity
        (attribute EntityType reliable receive)
        (attribute Position best_effort receive HyperSpace)
        (class Aircraft
          (attribute Callsign RELIABLE Receive Geo)))))
  (interactions
    (class InteractionRoot reliable timestamp
      (class RTIprivate reliable timestamp)
      (class WeaponFire best_effort receive Geo
        (parameter FiringObject)
        (parameter Range)
        (class Burst reliable receive (parameter Count))))))
)";

// The reader turns the FED keywords into the 1516 spellings, so best_effort becomes HLAbestEffort
// and timestamp becomes TimeStamp. FED has no data types, hence the empty first field of each
// attribute and the empty parentheses after parameters. RTIprivate still gets its line although it
// declares nothing.
const char* const kFedModel =
    "O ObjectRoot: privilegeToDelete(,HLAreliable,TimeStamp)\n"
    "O ObjectRoot.RTIprivate:\n"
    "O ObjectRoot.BaseEntity: EntityType(,HLAreliable,Receive) Position(,HLAbestEffort,Receive,s=HyperSpace)\n"
    "O ObjectRoot.BaseEntity.Aircraft: Callsign(,HLAreliable,Receive,s=Geo)\n"
    "I InteractionRoot(HLAreliable,TimeStamp):\n"
    "I InteractionRoot.RTIprivate(HLAreliable,TimeStamp):\n"
    "I InteractionRoot.WeaponFire(HLAbestEffort,Receive,s=Geo): FiringObject() Range()\n"
    "I InteractionRoot.WeaponFire.Burst(HLAreliable,Receive): Count()\n"
    "S HyperSpace: subspace one two\n"
    "S Geo: X Y\n";

const char* const kOmt2000 = R"(<?xml version="1.0"?>
<objectModel DTDversion="1516.2" name="Test" type="FOM" version="1.0">
  <objects>
    <objectClass name="HLAobjectRoot">
      <attribute name="HLAprivilegeToDeleteObject" dataType="HLAtoken" transportation="HLAreliable" order="TimeStamp"/>
      <objectClass name="BaseEntity" sharing="PublishSubscribe">
        <attribute name="EntityType" dataType="EntityTypeStruct" transportation="HLAreliable" order="Receive" dimensions="NA"/>
        <attribute name="Position" dataType="WorldLocationStruct" transportation="HLAbestEffort" order="Receive" dimensions="X Y"/>
        <objectClass name="Aircraft">
          <attribute name="Callsign" dataType="HLAASCIIstring" transportation="HLAreliable" order="Receive" dimensions="X"/>
        </objectClass>
      </objectClass>
    </objectClass>
  </objects>
  <interactions>
    <interactionClass name="HLAinteractionRoot" transportation="HLAreliable" order="TimeStamp">
      <interactionClass name="WeaponFire" transportation="HLAbestEffort" order="Receive" dimensions="X">
        <parameter name="FiringObject" dataType="HLAASCIIstring"/>
        <parameter name="Range" dataType="HLAfloat32BE"/>
      </interactionClass>
    </interactionClass>
  </interactions>
  <dimensions>
    <dimension name="X" dataType="HLAinteger32BE" upperBound="1000" normalization="linear" value="Excluded"/>
    <dimension name="Y" dataType="HLAinteger32BE" upperBound="NA"/>
  </dimensions>
</objectModel>
)";

// Expected for both XML forms. NA as a dimension list leaves no d= entry, and NA as an upper bound
// reads as 0. The last line ends in a space because Y has no normalization and describe still
// writes the separator before it.
const char* const kOmtModel =
    "O HLAobjectRoot: HLAprivilegeToDeleteObject(HLAtoken,HLAreliable,TimeStamp)\n"
    "O HLAobjectRoot.BaseEntity: EntityType(EntityTypeStruct,HLAreliable,Receive) "
    "Position(WorldLocationStruct,HLAbestEffort,Receive,d=X,d=Y)\n"
    "O HLAobjectRoot.BaseEntity.Aircraft: Callsign(HLAASCIIstring,HLAreliable,Receive,d=X)\n"
    "I HLAinteractionRoot(HLAreliable,TimeStamp):\n"
    "I HLAinteractionRoot.WeaponFire(HLAbestEffort,Receive,d=X): FiringObject(HLAASCIIstring) Range(HLAfloat32BE)\n"
    "D X 1000 HLAinteger32BE linear\n"
    "D Y 0 HLAinteger32BE \n";

// The same model as a 2010 module.
const char* const kModule2010 = R"(<?xml version="1.0" encoding="UTF-8"?>
<objectModel xmlns="http://standards.ieee.org/IEEE1516-2010">
  <modelIdentification><name>Test</name></modelIdentification>
  <objects>
    <objectClass>
      <name>HLAobjectRoot</name>
      <attribute>
        <name>HLAprivilegeToDeleteObject</name>
        <dataType>HLAtoken</dataType>
        <transportation>HLAreliable</transportation>
        <order>TimeStamp</order>
      </attribute>
      <objectClass>
        <name>BaseEntity</name>
        <sharing>PublishSubscribe</sharing>
        <attribute>
          <name>EntityType</name>
          <dataType>EntityTypeStruct</dataType>
          <dimensions><dimension>NA</dimension></dimensions>
          <transportation>HLAreliable</transportation>
          <order>Receive</order>
        </attribute>
        <attribute>
          <name> Position </name>
          <dataType>WorldLocationStruct</dataType>
          <dimensions><dimension>X</dimension><dimension>Y</dimension></dimensions>
          <transportation>HLAbestEffort</transportation>
          <order>Receive</order>
        </attribute>
        <objectClass>
          <name>Aircraft</name>
          <attribute>
            <name>Callsign</name><dataType>HLAASCIIstring</dataType>
            <dimensions><dimension>X</dimension></dimensions>
            <transportation>HLAreliable</transportation><order>Receive</order>
          </attribute>
        </objectClass>
      </objectClass>
    </objectClass>
  </objects>
  <interactions>
    <interactionClass>
      <name>HLAinteractionRoot</name>
      <transportation>HLAreliable</transportation>
      <order>TimeStamp</order>
      <interactionClass>
        <name>WeaponFire</name>
        <dimensions><dimension>X</dimension></dimensions>
        <transportation>HLAbestEffort</transportation>
        <order>Receive</order>
        <parameter><name>FiringObject</name><dataType>HLAASCIIstring</dataType></parameter>
        <parameter><name>Range</name><dataType>HLAfloat32BE</dataType></parameter>
      </interactionClass>
    </interactionClass>
  </interactions>
  <dimensions>
    <dimension>
      <name>X</name><dataType>HLAinteger32BE</dataType><upperBound>1000</upperBound>
      <normalization>linear</normalization><value>Excluded</value>
    </dimension>
    <dimension><name>Y</name><dataType>HLAinteger32BE</dataType><upperBound>NA</upperBound></dimension>
  </dimensions>
</objectModel>
)";

// Checks the whole reading as one text first, then the source lines, which describe leaves out.
TEST(RtiFomRead, FedFileGivesClassTreesSpacesAndNormalizedTransports) {
  FomModule m = readFomText(kFed, "test.fed", FomFlavour::Hla13);
  EXPECT_EQ(m.source, "test.fed");
  EXPECT_EQ(describe(m), kFedModel);
  EXPECT_EQ(m.objectRoot.line, 12);
  EXPECT_EQ(findObject(m.objectRoot, "BaseEntity.Aircraft")->line, 18);
  EXPECT_EQ(findInteraction(m.interactionRoot, "WeaponFire.Burst")->line, 26);
  // A byte order mark and Windows line ends change nothing.
  std::string windows = "\xEF\xBB\xBF";
  // Each newline becomes a carriage return and newline after the byte order mark. The class lines
  // must stay the same, 18 for Aircraft, so the extra character may not count as a line. Both arms
  // are strings because a conditional needs a common type.
  for (const char* c = kFed; *c; ++c) windows += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  FomModule w = readFomText(windows, "test.fed", FomFlavour::Hla13);
  EXPECT_EQ(describe(w), kFedModel);
  EXPECT_EQ(findObject(w.objectRoot, "BaseEntity.Aircraft")->line, 18);
}

// The two texts carry the same model in different XML forms, so both are held against one expected
// string. The 2010 text also pads the name Position with spaces, which the reader has to trim for
// the strings to match.
TEST(RtiFomRead, Omt2000AndModule2010GiveTheSameModel) {
  FomModule a = readFomText(kOmt2000, "a.xml", FomFlavour::Ieee1516_2000);
  EXPECT_EQ(describe(a), kOmtModel);
  EXPECT_EQ(findObject(a.objectRoot, "BaseEntity")->line, 6);
  FomModule b = readFomText(kModule2010, "b.xml", FomFlavour::Ieee1516_2010);
  EXPECT_EQ(describe(b), kOmtModel);
  EXPECT_EQ(findObject(b.objectRoot, "BaseEntity")->line, 13);
}

TEST(RtiFomRead, InheritanceLayoutKeepsEachAttributeOnItsDeclaringClass) {
  // The 2000 form is read with the 2010 flavour here, which takes both XML forms.
  FomModule m = readFomText(kOmt2000, "a.xml", FomFlavour::Ieee1516_2010);
  // Nothing is copied down into subclasses. Aircraft itself holds only Callsign, and the full list
  // of four appears only when the path from the root is gathered up.
  EXPECT_EQ(inheritedAttributes(m.objectRoot, "BaseEntity.Aircraft"),
            (std::vector<std::string>{"HLAprivilegeToDeleteObject", "EntityType", "Position", "Callsign"}));
  EXPECT_EQ(inheritedAttributes(m.objectRoot, "BaseEntity"),
            (std::vector<std::string>{"HLAprivilegeToDeleteObject", "EntityType", "Position"}));
  // The same name on two unrelated branches is two attributes.
  const char* siblings = R"(<objectModel><objects><objectClass name="HLAobjectRoot">
    <objectClass name="A"><attribute name="x"/></objectClass>
    <objectClass name="B"><attribute name="x"/></objectClass>
  </objectClass></objects></objectModel>)";
  // The check for repeated attribute names follows a line of inheritance. A and B are siblings, so
  // neither inherits the other's x; a subclass that repeats its superclass's attribute is refused,
  // as the malformed cases show.
  FomModule s = readFomText(siblings, "s.xml", FomFlavour::Ieee1516_2000);
  EXPECT_EQ(findObject(s.objectRoot, "A")->attributes.size(), 1u);
  EXPECT_EQ(findObject(s.objectRoot, "B")->attributes.size(), 1u);
}

TEST(RtiFomRead, WhichFlavourReadsWhichForm) {
  struct Case {
    const char* text;
    FomFlavour flavour;
    bool accepted;
  };
  // The full table of three texts against four flavours. FED text needs the 1.3 flavour, the 2000
  // form is read by all four, and the 2010 form only by 2010 and 2025.
  const Case cases[] = {
      {kFed, FomFlavour::Hla13, true},
      {kFed, FomFlavour::Ieee1516_2000, false},
      {kFed, FomFlavour::Ieee1516_2010, false},
      {kFed, FomFlavour::Ieee1516_2025, false},
      {kOmt2000, FomFlavour::Hla13, true},
      {kOmt2000, FomFlavour::Ieee1516_2000, true},
      {kOmt2000, FomFlavour::Ieee1516_2010, true},
      {kOmt2000, FomFlavour::Ieee1516_2025, true},
      {kModule2010, FomFlavour::Hla13, false},
      {kModule2010, FomFlavour::Ieee1516_2000, false},
      {kModule2010, FomFlavour::Ieee1516_2010, true},
      {kModule2010, FomFlavour::Ieee1516_2025, true},
  };
  for (const Case& c : cases) {
    // The trace shows the start of the text and the flavour's number, since a failure inside the
    // loop would otherwise not tell which row it came from.
    SCOPED_TRACE(std::string(c.text).substr(0, 60) + " flavour " + std::to_string(static_cast<int>(c.flavour)));
    if (c.accepted) {
      EXPECT_NO_THROW(readFomText(c.text, "f", c.flavour));
    } else {
      // Caught by hand because EXPECT_THROW would not give access to the file and line the error
      // carries. An exception of another type is not caught here and fails the test.
      try {
        readFomText(c.text, "f", c.flavour);
        ADD_FAILURE() << "accepted";
      } catch (const FomError& e) {
        EXPECT_EQ(e.file(), "f");
        EXPECT_GT(e.line(), 0);
      }
    }
  }
}

std::string nested(int depth, bool fed) {
  std::string s = fed ? "(FED (objects (class ObjectRoot" : "<objectModel><objects><objectClass name=\"HLAobjectRoot\">";
  for (int i = 0; i < depth; ++i) s += fed ? "\n(class C" + std::to_string(i) : "\n<objectClass name=\"C" + std::to_string(i) + "\">";
  for (int i = 0; i < depth; ++i) s += fed ? ")" : "</objectClass>";
  // Closes what the first line opened: the root class, the objects section and the outer form.
  s += fed ? ")))" : "</objectClass></objects></objectModel>";
  return s;
}

TEST(RtiFomRead, MalformedFomsNameFileAndLine) {
  // The message is matched by a fragment, so its wording can change around it, but the line has to
  // be exact.
  struct Case {
    std::string text;
    FomFlavour flavour;
    int line;
    const char* says;
  };
  const FomFlavour h13 = FomFlavour::Hla13, s2000 = FomFlavour::Ieee1516_2000, s2010 = FomFlavour::Ieee1516_2010;
  const std::vector<Case> cases = {
      {"", h13, 1, "empty"},
      {"\n\n  \n", s2010, 4, "empty"},
      {"FED", h13, 1, "neither"},
      {";; only a comment\n", h13, 2, "no (FED"},
      {"(FED\n (objects (class ObjectRoot\n (attribute a reliable receive))\n", h13, 4, "end of the file"},
      {"(FED)\n)", h13, 2, "after the end"},
      {"(FED\n (Federation x)\n (bogus))", h13, 3, "unknown section 'bogus'"},
      {"(FED (objects\n (class ObjectRoot\n  (attribute a sometimes receive))))", h13, 3, "unknown transport"},
      {"(FED (objects\n (class ObjectRoot\n  (attribute a reliable whenever))))", h13, 3, "unknown order"},
      {"(FED (objects\n (class ObjectRoot\n  (attribute a reliable receive Nowhere))))", h13, 3,
       "routing space 'Nowhere'"},
      {"(FED (objects\n (class Root)))", h13, 2, "must be ObjectRoot"},
      {"(FED (objects (class ObjectRoot)\n (class ObjectRoot)))", h13, 2, "second root"},
      {"(FED (objects\n (class ObjectRoot (attribute a reliable receive)\n  (class A\n   (attribute a reliable receive)))))",
       h13, 3, "attribute 'a' of class 'A'"},
      {"(FED (objects\n (class ObjectRoot (class A)\n  (class A))))", h13, 3, "two subclasses named 'A'"},
      {"(FED (interactions\n (class InteractionRoot reliable timestamp\n (class I reliable receive (parameter p)\n  "
       "(class J reliable receive (parameter p))))))",
       h13, 4, "parameter 'p' of class 'J'"},
      {"(FED (spaces (space S (dimension d)\n (dimension d))))", h13, 2, "declared twice"},
      {"(FED (spaces (space S))\n (spaces))", h13, 2, "second (spaces"},
      {"(FED (Federation \"unterminated\n))", h13, 1, "unterminated string"},
      {std::string("(FED\n (Federation a\x01))"), h13, 2, "unexpected character"},
      {"(FED (objects (class Object.Root)))", h13, 1, "not a valid name"},
      {nested(70, true), h13, 65, "nested too deeply"},
      {"<objectModel>\n<objects>\n<objectClass name=\"HLAobjectRoot\">\n</objects>\n</objectModel>", s2000, 3,
       "malformed XML (XML_ERROR_MISMATCHED_ELEMENT): XMLElement name=objectClass"},
      {"<objectModel>\n<objects>\n<objectClass>\n</objectClass></objects></objectModel>", s2000, 3, "without a name"},
      {"<?xml version=\"1.0\"?>\n<fom/>", s2000, 2, "not an object model"},
      {"<objectModel><objects>\n<objectClass name=\"ObjectRoot\"/></objects></objectModel>", s2000, 2,
       "must be HLAobjectRoot"},
      {"<objectModel><interactions>\n<interactionClass name=\"HLAinteractionRoot\"/>\n"
       "<interactionClass name=\"HLAinteractionRoot\"/></interactions></objectModel>",
       s2000, 3, "second root"},
      {"<objectModel><dimensions>\n<dimension name=\"X\" upperBound=\"12x\"/></dimensions></objectModel>", s2000, 2,
       "not a number"},
      {"<objectModel><dimensions>\n<dimension name=\"X\" upperBound=\"99999999999999999999999\"/></dimensions></objectModel>",
       s2000, 2, "not a number"},
      {"<objectModel><dimensions>\n<dimension><name>X</name><upperBound>0</upperBound></dimension></dimensions>"
       "</objectModel>",
       s2010, 2, "must be positive"},
      {"<objectModel><dimensions><dimension name=\"X\"/>\n<dimension name=\"X\"/></dimensions></objectModel>", s2000, 2,
       "declared twice"},
      {"<objectModel><objects></objects>\n<objects/></objectModel>", s2000, 2, "second <objects>"},
      {"<objectModel><objects><objectClass name=\"HLAobjectRoot\">\n<attribute name=\"a\" dimensions=\"X X\"/>"
       "</objectClass></objects></objectModel>",
       s2000, 2, "named twice"},
      {"<objectModel><objects><objectClass name=\"HLAobjectRoot\">\n<objectClass name=\"A\"><attribute name=\"x\"/>\n"
       "<objectClass name=\"B\"><attribute name=\"x\"/></objectClass></objectClass></objectClass></objects></objectModel>",
       s2000, 3, "attribute 'x' of class 'B'"},
      {"<objectModel><objects><objectClass>\n<name>HLAobjectRoot</name></objectClass></objects></objectModel>", s2000, 2,
       "IEEE 1516-2010 module"},
      {nested(70, false), s2000, 65, "nested too deeply"},
      {nested(200, false), s2000, 97, "malformed XML (XML_ELEMENT_DEPTH_EXCEEDED)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    try {
      readFomText(c.text, "bad.fom", c.flavour);
      // Not a fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const FomError& e) {
      EXPECT_EQ(e.file(), "bad.fom");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("bad.fom:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
    }
  }
}

std::string tempDir(const std::string& name) {
  // The process id keeps test programs that run at the same time apart. Within one process the
  // callers must pass different names, or they share a directory.
  std::string dir = ::testing::TempDir() + "rti_fom_" + std::to_string(getpid()) + "_" + name;
  ::mkdir(dir.c_str(), 0700);
  return dir;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete when a test reads it. Binary mode keeps the line ends as given.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(RtiFomRead, FilesAreReadByContentAndErrorsNameThePath) {
  std::string dir = tempDir("files");
  writeFile(dir + "/model.fed", kOmt2000);  // an XML object model, whatever the name says
  EXPECT_EQ(describe(readFomFile(dir + "/model.fed", FomFlavour::Ieee1516_2000)), kOmtModel);
  EXPECT_EQ(readFomFile(dir + "/model.fed", FomFlavour::Ieee1516_2000).source, dir + "/model.fed");

  // The attribute has a transport but no order. The error has to carry the full path that was
  // passed in and the line of the attribute, 3.
  writeFile(dir + "/broken.fed", "(FED\n(objects\n(class ObjectRoot (attribute a reliable))))");
  try {
    readFomFile(dir + "/broken.fed", FomFlavour::Hla13);
    ADD_FAILURE() << "accepted";
  } catch (const FomError& e) {
    EXPECT_EQ(e.file(), dir + "/broken.fed");
    EXPECT_EQ(e.line(), 3);
  }
  // Two paths that cannot be read as a file: one that does not exist and the directory itself.
  // There is no text to point into, so the line is 0 and the message has to name the path.
  for (std::string missing : {dir + "/missing.xml", dir}) {
    try {
      readFomFile(missing, FomFlavour::Ieee1516_2010);
      ADD_FAILURE() << "accepted " << missing;
    } catch (const FomError& e) {
      EXPECT_EQ(e.file(), missing);
      EXPECT_EQ(e.line(), 0);
      EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
  }
}

// Modules as 2010 FOM modules write them: the path to each class spelt out
// with bare (scaffolding) superclasses.
std::string module(const std::string& objects, const std::string& interactions = "",
                   const std::string& dimensions = "") {
  return "<objectModel xmlns=\"http://standards.ieee.org/IEEE1516-2010\">\n<objects>\n"
         "<objectClass><name>HLAobjectRoot</name>\n" +
         objects + "</objectClass>\n</objects>\n<interactions>\n<interactionClass><name>HLAinteractionRoot</name>\n" +
         interactions + "</interactionClass>\n</interactions>\n<dimensions>\n" + dimensions +
         "</dimensions>\n</objectModel>\n";
}

// The attribute names come as one list split at white space, and each gets the same data type and
// no transport or order. An empty list makes a bare class that only spells out the path to its
// children, which are passed as finished XML.
std::string objectClass(const std::string& name, const std::string& attributes, const std::string& children = "") {
  std::string s = "<objectClass><name>" + name + "</name>";
  std::istringstream in(attributes);
  std::string a;
  while (in >> a) s += "<attribute><name>" + a + "</name><dataType>HLAinteger32BE</dataType></attribute>";
  return s + "\n" + children + "</objectClass>\n";
}

TEST(RtiFomMerge, ModulesMergeByNameAndConflictsAreRefused) {
  // The model each case is merged into: two object classes, one interaction with an order and a
  // parameter, and a dimension with a bound. Each refused case contradicts one of these.
  const std::string base = module(objectClass("BaseEntity", "EntityType Position", objectClass("Aircraft", "Callsign")),
                                  "<interactionClass><name>WeaponFire</name><order>Receive</order>"
                                  "<parameter><name>Range</name>"
                                  "</parameter></interactionClass>",
                                  "<dimension><name>X</name><upperBound>100</upperBound></dimension>");
  struct Case {
    const char* what;
    std::string add;
    int line;         // of the refusal; -1 accepted
    const char* says;
  };
  const std::vector<Case> cases = {
      {"identical", base, -1, ""},
      {"scaffolding with a new subclass", module(objectClass("BaseEntity", "", objectClass("Ship", "Hull"))), -1, ""},
      {"new dimension, same bound", module("", "", "<dimension><name>X</name><upperBound>100</upperBound></dimension>"
                                                   "<dimension><name>Y</name></dimension>"), -1, ""},
      {"other attributes", module(objectClass("BaseEntity", "EntityType")), 4, "'HLAobjectRoot.BaseEntity' conflicts"},
      {"attribute with another type",
       module("<objectClass><name>BaseEntity</name>\n<attribute><name>EntityType</name><dataType>HLAfloat64BE</dataType>"
              "</attribute><attribute><name>Position</name><dataType>HLAinteger32BE</dataType></attribute>"
              "</objectClass>"),
       4, "conflicts"},
      {"other parameters",
       module("", "<interactionClass><name>WeaponFire</name><parameter><name>Range</name></parameter>"
                  "<parameter><name>Temperature</name></parameter></interactionClass>"),
       8, "'HLAinteractionRoot.WeaponFire' conflicts"},
      {"other interaction order",
       module("", "<interactionClass><name>WeaponFire</name><order>TimeStamp</order></interactionClass>"), 8,
       "conflicts"},
      {"other bound", module("", "", "<dimension><name>X</name><upperBound>200</upperBound></dimension>"), 0,
       "dimension 'X'"},
      {"an attribute the superclass also gains",
       module(objectClass("BaseEntity", "", objectClass("Aircraft", "", objectClass("Jet", "Position")))), 0,
       "attribute 'Position' of class 'Jet'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FomModule model;
    // Merging into an empty model takes over the first module whole, including its source name.
    // Later modules leave that name alone.
    mergeFom(model, readFomText(base, "base.xml", FomFlavour::Ieee1516_2010));
    // Kept to show after a refusal that nothing of the added module went in, not even the parts
    // that did not conflict.
    const std::string before = describe(model);
    EXPECT_EQ(model.source, "base.xml");
    FomModule add = readFomText(c.add, "add.xml", FomFlavour::Ieee1516_2010);
    if (c.line < 0) {
      EXPECT_NO_THROW(mergeFom(model, add));
      EXPECT_EQ(model.source, "base.xml");
      continue;
    }
    try {
      mergeFom(model, add);
      ADD_FAILURE() << "accepted";
    } catch (const FomError& e) {
      // The error names the module being added, although the conflict is with something the base
      // declared.
      EXPECT_EQ(e.file(), "add.xml");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_EQ(describe(model), before);  // a refused module changes nothing
  }
}

TEST(RtiFomMerge, MergedModelHoldsEveryModulesClassesInOrder) {
  FomModule model;
  mergeFom(model, readFomText(module(objectClass("BaseEntity", "EntityType")), "a.xml", FomFlavour::Ieee1516_2025));
  mergeFom(model, readFomText(module(objectClass("BaseEntity", "", objectClass("Aircraft", "Callsign")),
                                     "<interactionClass><name>Radio</name></interactionClass>",
                                     "<dimension><name>X</name><upperBound>100</upperBound></dimension>"),
                              "b.xml", FomFlavour::Ieee1516_2025));
  // This module knows the data type of X but not its bound, while b.xml gave the bound without a
  // type. Neither contradicts the other, so the merged dimension has both, 100 and HLAinteger32BE.
  mergeFom(model, readFomText(module(objectClass("Ship", "Hull"), "",
                                     "<dimension><name>X</name><dataType>HLAinteger32BE</dataType></dimension>"),
                              "c.xml", FomFlavour::Ieee1516_2025));
  // Aircraft comes before Ship because it sits under BaseEntity, the first module's class. Ship
  // follows as a new child of the root. No module gave a transport or an order, so those fields
  // are empty.
  EXPECT_EQ(describe(model),
            "O HLAobjectRoot:\n"
            "O HLAobjectRoot.BaseEntity: EntityType(HLAinteger32BE,,)\n"
            "O HLAobjectRoot.BaseEntity.Aircraft: Callsign(HLAinteger32BE,,)\n"
            "O HLAobjectRoot.Ship: Hull(HLAinteger32BE,,)\n"
            "I HLAinteractionRoot(,):\n"
            "I HLAinteractionRoot.Radio(,):\n"
            "D X 100 HLAinteger32BE \n");
}

// A FED file and an XML model of one FOM are one model: one root (the
// first module's spelling), each side filling in what the other lacks
// (data types, dimensions, routing spaces); a real difference is refused.
TEST(RtiFomMerge, FedAndObjectModelMeetAsOneModel) {
  FomModule model = readFomText(kFed, "a.fed", FomFlavour::Hla13);
  // Merging a model with its own copy has to be accepted and must add nothing, which the
  // comparison after it checks.
  FomModule same = model;
  EXPECT_NO_THROW(mergeFom(model, same));
  EXPECT_EQ(describe(model), kFedModel);
  // Works on a copy, so that model stays the plain FED reading for the refusals further down.
  FomModule fedFirst = model;
  mergeFom(fedFirst, readFomText(kOmt2000, "b.xml", FomFlavour::Hla13));
  // The roots meet although one file says ObjectRoot and the other HLAobjectRoot. The privilege
  // attribute keeps the FED name and does not appear twice. Position has the data type and
  // dimensions of the XML beside the routing space of the FED file, and Burst, known only to the
  // FED file, stays.
  EXPECT_EQ(describe(fedFirst),
            "O ObjectRoot: privilegeToDelete(,HLAreliable,TimeStamp)\n"
            "O ObjectRoot.RTIprivate:\n"
            "O ObjectRoot.BaseEntity: EntityType(EntityTypeStruct,HLAreliable,Receive) "
            "Position(WorldLocationStruct,HLAbestEffort,Receive,d=X,d=Y,s=HyperSpace)\n"
            "O ObjectRoot.BaseEntity.Aircraft: Callsign(HLAASCIIstring,HLAreliable,Receive,d=X,s=Geo)\n"
            "I InteractionRoot(HLAreliable,TimeStamp):\n"
            "I InteractionRoot.RTIprivate(HLAreliable,TimeStamp):\n"
            "I InteractionRoot.WeaponFire(HLAbestEffort,Receive,d=X,s=Geo): FiringObject(HLAASCIIstring) "
            "Range(HLAfloat32BE)\n"
            "I InteractionRoot.WeaponFire.Burst(HLAreliable,Receive): Count()\n"
            "D X 1000 HLAinteger32BE linear\n"
            "D Y 0 HLAinteger32BE \n"
            "S HyperSpace: subspace one two\n"
            "S Geo: X Y\n");
  FomModule xmlFirst = readFomText(kOmt2000, "b.xml", FomFlavour::Ieee1516_2000);
  // With three arguments the 2000 flavour refuses FED text, as the flavour table above shows. The
  // true passed as the fourth argument lets it be read here.
  mergeFom(xmlFirst, readFomText(kFed, "a.fed", FomFlavour::Ieee1516_2000, true));
  EXPECT_EQ(xmlFirst.objectRoot.name, "HLAobjectRoot");
  EXPECT_EQ(xmlFirst.interactionRoot.name, "HLAinteractionRoot");
  // Fatal, because the next line dereferences the same lookup.
  ASSERT_NE(findObject(xmlFirst.objectRoot, "BaseEntity.Aircraft"), nullptr);
  EXPECT_EQ(findObject(xmlFirst.objectRoot, "BaseEntity.Aircraft")->attributes.at(0).routingSpace, "Geo");
  EXPECT_EQ(xmlFirst.routingSpaces.size(), 2u);

  // Other transports, data types or attributes are still a conflict.
  std::string otherTransport = kOmt2000;
  // The first HLAbestEffort in the text, 13 characters long, belongs to Position. It becomes
  // reliable there, while the FED file says best effort.
  otherTransport.replace(otherTransport.find("HLAbestEffort"), 13, "HLAreliable");
  EXPECT_THROW(mergeFom(model, readFomText(otherTransport, "c.xml", FomFlavour::Hla13)), FomError);
  std::string otherAttributes = kOmt2000;
  // The 17 characters are the whole of name="EntityType" with its quotes, so the data type
  // EntityTypeStruct is not touched.
  otherAttributes.replace(otherAttributes.find("name=\"EntityType\""), 17, "name=\"EntityKind\"");
  EXPECT_THROW(mergeFom(model, readFomText(otherAttributes, "d.xml", FomFlavour::Hla13)), FomError);
  FomModule other = readFomText(kFed, "e.fed", FomFlavour::Hla13);
  // Geo, the second space, now lists Y before X. The order of a space's dimensions is part of its
  // meaning, so the same names in another order are refused.
  other.routingSpaces[1].dimensions = {"Y", "X"};
  EXPECT_THROW(mergeFom(model, other), FomError);
  EXPECT_EQ(describe(model), kFedModel);  // a refused module leaves the model as it was
}

TEST(RtiFomMom, MomClassesAreAddedWhenMissing) {
  struct Case {
    FomFlavour flavour;
    const char* text;
    const char* federate;      // MOM object class path
    const char* federateName;  // an attribute it carries ("" for none)
    const char* interaction;   // MOM interaction class path
  };
  // Each row names one object class, one attribute on it and one interaction that must exist
  // afterwards. The rows differ in spelling, Manager against HLAmanager, and in which parts of the
  // MOM the flavour brings.
  const Case cases[] = {
      {FomFlavour::Hla13, kFed, "Manager.Federate", "FederateHandle", "Manager.Federate.Service.ResignFederationExecution"},
      {FomFlavour::Ieee1516_2000, kOmt2000, "HLAmanager.HLAfederate", "HLAfederateHandle",
       "HLAmanager.HLAfederate.HLAadjust.HLAsetTiming"},
      // An HLA 1.3 federate reading a 1516 object model gets the MOM spelt as the model is.
      {FomFlavour::Hla13, kOmt2000, "HLAmanager.HLAfederate", "HLAfederateHandle",
       "HLAmanager.HLAfederate.HLAservice.HLAresignFederationExecution"},
      {FomFlavour::Ieee1516_2010, kModule2010, "HLAmanager.HLAfederate", "HLAfederateName",
       "HLAmanager.HLAfederate.HLArequest.HLArequestPublications"},
      {FomFlavour::Ieee1516_2025, kModule2010, "HLAmanager.HLAfederation", "HLAfederationName",
       "HLAmanager.HLAfederate.HLAreport.HLAreportObjectClassPublication"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.federate);
    FomModule m = readFomText(c.text, "f", c.flavour);
    // The class must be missing at first, or finding it later would prove nothing about
    // addMomClasses.
    ASSERT_EQ(findObject(m.objectRoot, c.federate), nullptr);
    const std::string user = describe(m);
    addMomClasses(m, c.flavour);
    const FomObjectClass* mom = findObject(m.objectRoot, c.federate);
    // Fatal, since the loop below reads the class's attributes.
    ASSERT_NE(mom, nullptr);
    bool has = false;
    for (const FomAttribute& a : mom->attributes) has = has || a.name == c.federateName;
    EXPECT_TRUE(has);
    EXPECT_NE(findInteraction(m.interactionRoot, c.interaction), nullptr);
    // The file's own classes are untouched, and a second call adds nothing.
    EXPECT_NE(findObject(m.objectRoot, "BaseEntity.Aircraft"), nullptr);
    EXPECT_EQ(m.objectRoot.attributes.size(), 1u);  // the file's own privilege attribute
    const std::string once = describe(m);
    addMomClasses(m, c.flavour);
    EXPECT_EQ(describe(m), once);
    // The completed model has to pass the reader's own tree check, so the added classes may not
    // break the rules on names and inheritance that a file must keep.
    EXPECT_NO_THROW(detail::checkFomTree(m, "f"));
    FomModule again = readFomText(c.text, "f", c.flavour);
    // A fresh reading of the same text still has no MOM classes: the additions stay in the model
    // they were made in.
    EXPECT_EQ(describe(again), user);
  }
  // Only 2010 and later name their federates in the MOM.
  FomModule m2000 = readFomText(kOmt2000, "f", FomFlavour::Ieee1516_2000);
  // The flavour passed in decides which attributes the added class gets. The 2010 row above finds
  // HLAfederateName on this same class; here it must be absent.
  addMomClasses(m2000, FomFlavour::Ieee1516_2000);
  for (const FomAttribute& a : findObject(m2000.objectRoot, "HLAmanager.HLAfederate")->attributes) {
    EXPECT_NE(a.name, "HLAfederateName");
  }
}

TEST(RtiFomMom, AFileMomIsKeptAndCompleted) {
  // The file brings its own HLAfederate with one attribute the MOM knows and one it does not, and
  // leaves out HLAfederation.
  const std::string text = module(objectClass("HLAmanager", "", objectClass("HLAfederate", "HLAfederateHandle Extra")));
  FomModule m = readFomText(text, "mom.xml", FomFlavour::Ieee1516_2010);
  // Makes sure the root starts without attributes, so the single one counted below can only come
  // from addMomClasses.
  m.objectRoot.attributes.clear();
  addMomClasses(m, FomFlavour::Ieee1516_2010);
  const FomObjectClass* federate = findObject(m.objectRoot, "HLAmanager.HLAfederate");
  ASSERT_NE(federate, nullptr);
  // A class the file declares with attributes is kept as it is. The other MOM attributes are not
  // added to it, so the count stays at two, while the missing sibling class HLAfederation is
  // filled in.
  ASSERT_EQ(federate->attributes.size(), 2u);
  EXPECT_EQ(federate->attributes[1].name, "Extra");
  EXPECT_NE(findObject(m.objectRoot, "HLAmanager.HLAfederation"), nullptr);
  ASSERT_EQ(m.objectRoot.attributes.size(), 1u);
  EXPECT_EQ(m.objectRoot.attributes[0].name, "HLAprivilegeToDeleteObject");

  // A model with nothing in it gets the roots too.
  FomModule empty;
  // With no root to copy the spelling from, the flavour chooses it: 1.3 gives ObjectRoot and
  // Manager without the HLA prefix.
  addMomClasses(empty, FomFlavour::Hla13);
  EXPECT_EQ(empty.objectRoot.name, "ObjectRoot");
  EXPECT_EQ(empty.interactionRoot.name, "InteractionRoot");
  EXPECT_EQ(empty.objectRoot.attributes.at(0).name, "privilegeToDelete");
  EXPECT_NE(findObject(empty.objectRoot, "Manager.Federation"), nullptr);
}

// The search depends on the working directory and on QV_FOM_PATH, both shared by the whole
// process. The fixture moves into a directory of its own and puts both back, so that other tests
// are not affected.
class RtiFomSearch : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = tempDir("search");
    for (const char* d : {"/cwd", "/p1", "/p2", "/installed"}) ::mkdir((root_ + d).c_str(), 0700);
    char buf[4096];
    // The old directory has to be saved before the change below, as TearDown returns to it. A
    // fatal failure here keeps the test body from running.
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    saved_ = buf;
    ASSERT_EQ(::chdir((root_ + "/cwd").c_str()), 0);
  }
  void TearDown() override {
    // Runs after a failed test body too, which is why the variable is cleared here as well as in
    // the test.
    EXPECT_EQ(::chdir(saved_.c_str()), 0);
    ::unsetenv("QV_FOM_PATH");
  }
  // The tests compare only the paths found, so the smallest FED text is enough as content.
  void put(const char* dir, const char* name) { writeFile(root_ + dir + "/" + name, "(FED)"); }

  std::string root_, saved_;
};

// Most names exist in two places, so each answer shows which place is searched first.
TEST_F(RtiFomSearch, WorkingDirectoryThenPathThenInstalledDirectory) {
  put("/cwd", "a.fed");
  put("/p1", "a.fed");
  put("/p1", "b.fed");
  put("/p2", "b.fed");
  put("/p2", "c.fed");
  put("/installed", "c.fed");
  put("/installed", "d.fed");
  ::mkdir((root_ + "/p1/e.fed").c_str(), 0700);  // a directory is no FOM
  put("/installed", "e.fed");
  // The path starts with an empty entry, and its first directory ends in a slash. The expected
  // results show that the slash is not doubled and that the empty entry finds nothing extra.
  const std::string path = ":" + root_ + "/p1/:" + root_ + "/p2";
  const std::string installed = root_ + "/installed";
  struct Case {
    const char* name;
    std::string found;
  };
  // A file in the working directory comes back as the bare name. The entry e.fed in p1 is a
  // directory, so the search goes on to the installed one. A name found nowhere is returned
  // unchanged, so a later attempt to open it can report the name the caller gave.
  const Case cases[] = {
      {"a.fed", "a.fed"},
      {"b.fed", root_ + "/p1/b.fed"},
      {"c.fed", root_ + "/p2/c.fed"},
      {"d.fed", root_ + "/installed/d.fed"},
      {"e.fed", root_ + "/installed/e.fed"},
      {"none.fed", "none.fed"},
      {"sub/a.fed", "sub/a.fed"},  // a directory part: taken as it is
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detail::findFomFileIn(c.name, path.c_str(), installed), c.found);
  }
  // A null path means no path entries: b.fed exists only in p1 and p2, so it is not found. An
  // empty installed directory is skipped in the same way, which leaves d.fed as given.
  EXPECT_EQ(detail::findFomFileIn("b.fed", nullptr, installed), "b.fed");
  EXPECT_EQ(detail::findFomFileIn("d.fed", nullptr, ""), "d.fed");

  // The real entry point reads the path variable.
  ::setenv("QV_FOM_PATH", (root_ + "/p2").c_str(), 1);
  // Only p2 is on the path now, so its copy of b.fed is found. The copy of a.fed in the working
  // directory still comes first.
  EXPECT_EQ(findFomFile("b.fed"), root_ + "/p2/b.fed");
  EXPECT_EQ(findFomFile("a.fed"), "a.fed");
  ::unsetenv("QV_FOM_PATH");
  // The variable is looked up at each call. With it gone, the name that was found in p2 a moment
  // ago comes back unchanged.
  EXPECT_EQ(findFomFile("b.fed"), "b.fed");
}

}  // namespace
