// Our "RPR_FOM_v2.0_1516-2010.xml" against the standard's own merged
// module: every class, attribute, parameter and datatype it declares is the
// standard's, declared as the standard declares it, so the standard's file
// can take its place.
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <qvrti/fom.h>
#include <string>
#include <tinyxml2.h>

using qvrti::FomFlavour;

namespace {

// Both directories hold a file of this name; FOM_DIR has ours and REFERENCE_DIR the standard's.
const std::string kFile = "RPR_FOM_v2.0_1516-2010.xml";

template <class T>
const T* childNamed(const std::vector<T>& v, const std::string& name) {
  // Returns the first match, or null. The pointer leads into v and is good only as long as that
  // vector is alive and unchanged.
  for (const T& c : v)
    if (c.name == name) return &c;
  return nullptr;
}

// Recursion follows our tree only, so a class just the standard has goes unnoticed, while a
// missing attribute shows in the count. The parameter std hides the namespace for plain uses, but
// std:: still finds it, since lookup before :: ignores variables.
void sameObjects(const qvrti::FomObjectClass& ours, const qvrti::FomObjectClass& std, const std::string& path) {
  EXPECT_EQ(ours.attributes.size(), std.attributes.size()) << path << ": a class is declared with all its attributes";
  for (const auto& a : ours.attributes) {
    const auto* s = childNamed(std.attributes, a.name);
    ASSERT_NE(s, nullptr) << path << "." << a.name;
    EXPECT_EQ(a.dataType, s->dataType) << path << "." << a.name;
    EXPECT_EQ(a.transportation, s->transportation) << path << "." << a.name;
    EXPECT_EQ(a.order, s->order) << path << "." << a.name;
    EXPECT_EQ(a.dimensions, s->dimensions) << path << "." << a.name;
  }
  for (const auto& c : ours.children) {
    const auto* s = childNamed(std.children, c.name);
    // A fatal assertion leaves only the current call: the rest of this class is skipped, while the
    // caller goes on with its next child.
    ASSERT_NE(s, nullptr) << path << "." << c.name;
    sameObjects(c, *s, path + "." + c.name);
  }
}

void sameInteractions(const qvrti::FomInteractionClass& ours, const qvrti::FomInteractionClass& std,
                      const std::string& path) {
  // For interactions, transportation, order and dimensions belong to the class as a whole, so a
  // parameter has only its datatype to compare.
  EXPECT_EQ(ours.transportation, std.transportation) << path;
  EXPECT_EQ(ours.order, std.order) << path;
  EXPECT_EQ(ours.dimensions, std.dimensions) << path;
  EXPECT_EQ(ours.parameters.size(), std.parameters.size()) << path;
  for (const auto& p : ours.parameters) {
    const auto* s = childNamed(std.parameters, p.name);
    ASSERT_NE(s, nullptr) << path << "." << p.name;
    EXPECT_EQ(p.dataType, s->dataType) << path << "." << p.name;
  }
  for (const auto& c : ours.children) {
    const auto* s = childNamed(std.children, c.name);
    ASSERT_NE(s, nullptr) << path << "." << c.name;
    sameInteractions(c, *s, path + "." + c.name);
  }
}

// An element's content without its descriptions: names, types, encodings,
// values, in order.
std::string content(const tinyxml2::XMLElement* e) {
  std::string s = std::string("<") + e->Name() + ">";
  bool children = false;
  for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    // Set before the skip below, so an element holding nothing but notes still counts as having
    // children and adds no text.
    children = true;
    std::string n = c->Name();
    if (n == "semantics" || n == "notes" || n == "nameNotes" || n == "dataTypeNotes") continue;
    s += content(c);
  }
  // Text is taken from leaf elements only, which keeps the indentation between child elements out
  // of the comparison.
  if (!children && e->GetText()) s += e->GetText();
  return s + "</>";
}

// Each datatype of a file's dataTypes section by name, with its category.
std::map<std::string, std::string> dataTypes(tinyxml2::XMLDocument& doc) {
  std::map<std::string, std::string> out;
  const tinyxml2::XMLElement* types = doc.RootElement() ? doc.RootElement()->FirstChildElement("dataTypes") : nullptr;
  if (!types) return out;
  for (const tinyxml2::XMLElement* cat = types->FirstChildElement(); cat; cat = cat->NextSiblingElement())
    for (const tinyxml2::XMLElement* d = cat->FirstChildElement(); d; d = d->NextSiblingElement()) {
      const tinyxml2::XMLElement* name = d->FirstChildElement("name");
      // The category goes in front of the content, so a type of the same name moved to another
      // category compares as different. Entries without a name are left out.
      if (name && name->GetText()) out[name->GetText()] = std::string(cat->Name()) + content(d);
    }
  return out;
}

}  // namespace

TEST(RprReference, OurRprFileIsASubsetOfTheStandardsDeclaredAsItDeclaresThem) {
  qvrti::FomModule ours = qvrti::readFomFile(std::string(FOM_DIR) + "/" + kFile, FomFlavour::Ieee1516_2010);
  qvrti::FomModule std = qvrti::readFomFile(std::string(REFERENCE_DIR) + "/" + kFile, FomFlavour::Ieee1516_2010);
  sameObjects(ours.objectRoot, std.objectRoot, ours.objectRoot.name);
  sameInteractions(ours.interactionRoot, std.interactionRoot, ours.interactionRoot.name);
  // The datatype and class checks do not look at the module's own dimension table, so it is
  // checked here.
  EXPECT_TRUE(ours.dimensions.empty());
}

TEST(RprReference, EveryDatatypeOfOursIsTheStandardsAndNoneIsMissing) {
  tinyxml2::XMLDocument oursDoc, stdDoc;
  ASSERT_EQ(oursDoc.LoadFile((std::string(FOM_DIR) + "/" + kFile).c_str()), tinyxml2::XML_SUCCESS);
  ASSERT_EQ(stdDoc.LoadFile((std::string(REFERENCE_DIR) + "/" + kFile).c_str()), tinyxml2::XML_SUCCESS);
  std::map<std::string, std::string> ours = dataTypes(oursDoc), std = dataTypes(stdDoc);
  // An empty map would let the loop below pass without comparing anything.
  ASSERT_FALSE(ours.empty());
  for (const auto& d : ours) {
    auto s = std.find(d.first);
    ASSERT_NE(s, std.end()) << d.first;
    EXPECT_EQ(d.second, s->second) << d.first;
  }
  // Every datatype a member or another datatype of ours names is declared.
  std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* e) {
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      std::string n = c->Name();
      if ((n == "dataType" || n == "representation" || n == "discriminant") && c->GetText()) {
        std::string t = c->GetText();
        // Only names the standard's file declares as datatypes are demanded of ours; others are
        // passed over. A discriminant's text is never demanded.
        if (n != "discriminant" && std.count(t)) {
          EXPECT_TRUE(ours.count(t)) << t;
        }
      }
      // The lambda calls itself through the std::function it captures by reference, which auto
      // would not allow.
      walk(c);
    }
  };
  // Starts at the root and not at the dataTypes section, so types named by attributes and
  // parameters are covered too.
  walk(oursDoc.RootElement());
}
