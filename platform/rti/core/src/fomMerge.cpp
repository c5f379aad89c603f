// Checks on a class tree, the merge of modules by name, and the MOM classes.
#include "fomInternal.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace qvrti {
namespace detail {

// Each byte is taken as unsigned first: where char is signed, a UTF-8 byte such as 0xC3 would read
// as -61 and fail the test against ' '. As it is, bytes from 0x80 up pass.
bool validFomName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f || c == '.') return false;
  }
  return true;
}

namespace {

// Walks a tree keeping the names visible in the current class (its own and
// its ancestors'), so a name declared twice along a path is found in one pass.
class TreeCheck {
public:
  // source is held by reference and must outlive the walk, while prefix is copied. A walker serves
  // one tree, since a walk that fails leaves names behind in visible_.
  TreeCheck(const std::string& source, bool lines, const std::string& prefix)
      : source_(source), lines_(lines), prefix_(prefix) {}

  // The root is depth 1, so 64 levels pass and the 65th is refused. A class's attributes enter
  // visible_ before its children are visited and leave it afterwards: x declared in A and again in
  // A.B fails, while x in both A.B and A.C passes.
  void objectClass(const FomObjectClass& cls, int depth) {
    if (depth > kMaxClassDepth) fail(cls.line, "classes nested too deeply");
    std::size_t added = 0;
    for (const FomAttribute& a : cls.attributes) {
      if (!visible_.insert(a.name).second) {
        fail(cls.line, "attribute '" + a.name + "' of class '" + cls.name +
                           "' is declared twice (in the class or one of its superclasses)");
      }
      ++added;
    }
    siblings(cls.children, cls.name);
    for (const FomObjectClass& c : cls.children) objectClass(c, depth + 1);
    // fail throws, so added equals the number of attributes when this line is reached. Without the
    // removal, the names would still be visible to the next sibling and be reported there as
    // declared twice.
    unwind(cls.attributes, added);
  }

  // The same walk with parameters in place of attributes: subclasses inherit them, so a parameter
  // may also appear just once along a path.
  void interactionClass(const FomInteractionClass& cls, int depth) {
    if (depth > kMaxClassDepth) fail(cls.line, "classes nested too deeply");
    std::size_t added = 0;
    for (const FomParameter& p : cls.parameters) {
      if (!visible_.insert(p.name).second) {
        fail(cls.line, "parameter '" + p.name + "' of class '" + cls.name +
                           "' is declared twice (in the class or one of its superclasses)");
      }
      ++added;
    }
    siblings(cls.children, cls.name);
    for (const FomInteractionClass& c : cls.children) interactionClass(c, depth + 1);
    unwind(cls.parameters, added);
  }

private:
  [[noreturn]] void fail(int line, const std::string& what) {
    throw FomError(source_, lines_ ? line : 0, prefix_ + what);
  }

  template <class T>
  void unwind(const std::vector<T>& declared, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) visible_.erase(declared[i].name);
  }

  // Compares the children of one class with each other. The set is local to the call, so a class
  // name may appear again under another parent.
  template <class C>
  void siblings(const std::vector<C>& children, const std::string& parent) {
    std::unordered_set<std::string> names;
    for (const C& c : children) {
      if (!names.insert(c.name).second) fail(c.line, "class '" + parent + "' has two subclasses named '" + c.name + "'");
    }
  }

  const std::string& source_;
  bool lines_;
  std::string prefix_;
  // Names declared from the root down to the class being walked; empty again after a walk that
  // succeeds.
  std::unordered_set<std::string> visible_;
};

// Takes copies to sort, so the callers' lists keep their order. {X, Y} equals {Y, X}, but repeats
// count: {X, X} differs from {X}.
bool sameDimensions(std::vector<std::string> a, std::vector<std::string> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// Changes ASCII letters without asking the locale; other bytes pass unchanged.
std::string lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// FED files spell transports and orders their own way: "best_effort" is
// "HLAbestEffort", "receive" is "Receive".
std::string transportKey(const std::string& t) {
  // An unset transport stays empty, which agree reads as not given. A name not listed here comes
  // back in lower case, so it still compares without regard to case.
  std::string l = lowered(t);
  if (l == "best_effort" || l == "hlabesteffort" || l == "besteffort") return "besteffort";
  if (l == "reliable" || l == "hlareliable") return "reliable";
  return l;
}

// Equal, or given on one side only (a FED file gives no data types and no
// dimensions, an XML model no routing spaces).
bool agree(const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; }

// Compares without changing either side. Transport and order are normalised first, so "timestamp"
// matches "TimeStamp"; data type and routing space must match to the letter.
bool same(const FomAttribute& a, const FomAttribute& b) {
  return a.name == b.name && agree(a.dataType, b.dataType) &&
         agree(transportKey(a.transportation), transportKey(b.transportation)) &&
         agree(lowered(a.order), lowered(b.order)) && agree(a.routingSpace, b.routingSpace) &&
         (a.dimensions.empty() || b.dimensions.empty() || sameDimensions(a.dimensions, b.dimensions));
}

bool same(const FomParameter& a, const FomParameter& b) { return a.name == b.name && agree(a.dataType, b.dataType); }

// What one side gives and the other lacks.
void fill(FomAttribute& into, const FomAttribute& add) {
  if (into.dataType.empty()) into.dataType = add.dataType;
  if (into.routingSpace.empty()) into.routingSpace = add.routingSpace;
  if (into.dimensions.empty()) into.dimensions = add.dimensions;
}

void fill(FomParameter& into, const FomParameter& add) {
  if (into.dataType.empty()) into.dataType = add.dataType;
}

// Positions of named entries, so merging big tables stays linear.
template <class T>
std::unordered_map<std::string, std::size_t> indexByName(const std::vector<T>& v) {
  std::unordered_map<std::string, std::size_t> index;
  // emplace keeps the first position of a repeated name. Positions, unlike pointers, stay valid
  // when a caller appends to the vector and it reallocates.
  for (std::size_t i = 0; i < v.size(); ++i) index.emplace(v[i].name, i);
  return index;
}

// Declared members of a class met in two modules: either side may be a bare
// scaffolding entry (none declared); otherwise both must declare the same set.
template <class T>
bool mergeMembers(std::vector<T>& into, const std::vector<T>& add) {
  if (add.empty()) return true;
  if (into.empty()) {
    into = add;
    return true;
  }
  // With unique names, equal sizes plus every name of add found in into mean equal sets. {a, b}
  // against {a} stops here, {a, b} against {a, c} at the lookup of c.
  if (into.size() != add.size()) return false;  // names are unique in each
  auto index = indexByName(into);
  for (const T& m : add) {
    auto it = index.find(m.name);
    if (it == index.end() || !same(into[it->second], m)) return false;
  }
  // Filling waits until all members have passed, so a refused set leaves into unchanged.
  for (const T& m : add) fill(into[index.at(m.name)], m);
  return true;
}

// A property set on both sides must agree; an unset one takes the other's.
bool mergeProperty(std::string& into, const std::string& add) {
  // On a conflict into keeps its value and the caller raises the error. The comparison is exact,
  // case included, unlike that of transports and orders.
  if (add.empty()) return true;
  if (into.empty()) {
    into = add;
    return true;
  }
  return into == add;
}

// Folds one module into another by matching names level by level: what is new is appended, and the
// first contradiction throws with the added module's source. The target may be half merged at that
// point, so mergeFom hands in a copy.
class Merger {
public:
  explicit Merger(const std::string& source) : source_(source) {}

  void objectClass(FomObjectClass& into, const FomObjectClass& add, const std::string& path) {
    if (!mergeMembers(into.attributes, add.attributes)) {
      fail(add.line, "object class '" + path + "' conflicts with its earlier definition (other attributes)");
    }
    auto index = indexByName(into.children);
    for (const FomObjectClass& c : add.children) {
      auto it = index.find(c.name);
      if (it == index.end()) {
        // Copies the whole subtree. The new child is not entered in index, so two children of one
        // name in add are both appended, and checkFomTree at the end of mergeFom refuses them.
        into.children.push_back(c);
      } else {
        // path grows by one name per level, as in "HLAobjectRoot.Vehicle", and serves the error
        // texts alone.
        objectClass(into.children[it->second], c, path + "." + c.name);
      }
    }
  }

  void interactionClass(FomInteractionClass& into, const FomInteractionClass& add, const std::string& path) {
    bool ok = agree(transportKey(into.transportation), transportKey(add.transportation)) &&
              agree(lowered(into.order), lowered(add.order)) && mergeProperty(into.routingSpace, add.routingSpace);
    // When both sides give a value, into keeps its own spelling: "best_effort" stays when
    // "HLAbestEffort" is added.
    if (into.transportation.empty()) into.transportation = add.transportation;
    if (into.order.empty()) into.order = add.order;
    if (!ok) fail(add.line, "interaction class '" + path + "' conflicts with its earlier definition (other transport, order or space)");
    // An empty list counts as not given. The OMT reader returns one for "NA" too, so a class
    // marked that way takes the other module's dimensions instead of conflicting with them.
    if (!add.dimensions.empty()) {
      if (into.dimensions.empty()) {
        into.dimensions = add.dimensions;
      } else if (!sameDimensions(into.dimensions, add.dimensions)) {
        fail(add.line, "interaction class '" + path + "' conflicts with its earlier definition (other dimensions)");
      }
    }
    if (!mergeMembers(into.parameters, add.parameters)) {
      fail(add.line, "interaction class '" + path + "' conflicts with its earlier definition (other parameters)");
    }
    auto index = indexByName(into.children);
    for (const FomInteractionClass& c : add.children) {
      auto it = index.find(c.name);
      if (it == index.end()) {
        into.children.push_back(c);
      } else {
        interactionClass(into.children[it->second], c, path + "." + c.name);
      }
    }
  }

  void dimensions(std::vector<FomDimension>& into, const std::vector<FomDimension>& add) {
    auto index = indexByName(into);
    for (const FomDimension& d : add) {
      auto it = index.find(d.name);
      if (it == index.end()) {
        // Indexing the new entry at once means a name repeated within add is checked against its
        // first entry instead of being appended twice.
        index.emplace(d.name, into.size());
        into.push_back(d);
        continue;
      }
      FomDimension& have = into[it->second];
      bool ok = mergeProperty(have.dataType, d.dataType) && mergeProperty(have.normalization, d.normalization);
      // An upper bound of 0 means not given: 0 meeting 100 becomes 100, 100 meeting 0 stays, and
      // 100 meeting 200 is a conflict.
      if (d.upperBound != 0) {
        if (have.upperBound == 0) {
          have.upperBound = d.upperBound;
        } else if (have.upperBound != d.upperBound) {
          ok = false;
        }
      }
      if (!ok) fail(0, "dimension '" + d.name + "' conflicts with its earlier definition");
    }
  }

  void routingSpaces(std::vector<FomRoutingSpace>& into, const std::vector<FomRoutingSpace>& add) {
    auto index = indexByName(into);
    for (const FomRoutingSpace& s : add) {
      auto it = index.find(s.name);
      if (it == index.end()) {
        index.emplace(s.name, into.size());
        into.push_back(s);
      } else if (into[it->second].dimensions != s.dimensions) {
        // Nothing is filled in for a space known to both sides: the two dimension lists must be
        // equal as they stand, without the sorting that sameDimensions does.
        fail(0, "routing space '" + s.name + "' conflicts with its earlier definition (other dimensions)");
      }
    }
  }

  [[noreturn]] void fail(int line, const std::string& what) { throw FomError(source_, line, what); }

private:
  const std::string& source_;
};

// The MOM of each flavour: enough of the management object model for a
// federate to find, subscribe and publish its classes by the standard names.
FomAttribute momAttribute(const char* name, const char* dataType, bool hla13) {
  FomAttribute a;
  a.name = name;
  // The 1.3 form has no data types, as in a FED file. Transport and order below have one spelling
  // for both forms; transportKey and lowered let them match a FED file's words.
  if (!hla13) a.dataType = dataType;
  a.transportation = "HLAreliable";
  a.order = "Receive";
  return a;
}

FomParameter momParameter(const char* name, const char* dataType, bool hla13) {
  FomParameter p;
  p.name = name;
  if (!hla13) p.dataType = dataType;
  return p;
}

FomInteractionClass momInteraction(const char* name, std::vector<FomParameter> parameters,
                                   std::vector<FomInteractionClass> children = {}) {
  FomInteractionClass c;
  c.name = name;
  c.transportation = "HLAreliable";
  c.order = "Receive";
  // Both lists were taken by value, so they can be moved into the class without copying the
  // subtrees again.
  c.parameters = std::move(parameters);
  c.children = std::move(children);
  return c;
}

// hla13: the HLA 1.3 spelling; named: the MOM of 2010 and later, which
// names its federates.
FomModule momModule(bool hla13, bool named) {
  // h repeats the flag under another name because the parameter hla13 of the lambdas n and p hides
  // it inside them.
  const bool h = hla13;
  // The 1.3 form leaves out the federate name, even when the caller asks for it.
  named = named && !hla13;
  // HLA 1.3 spells the MOM without the HLA prefix and with capitals.
  auto n = [h](const char* hla1516, const char* hla13) { return h ? hla13 : hla1516; };

  FomModule mom;
  mom.source = "MOM";
  mom.objectRoot.name = n("HLAobjectRoot", "ObjectRoot");
  // addMomClasses fetches this attribute with front(), so it must stay the first one of the root.
  mom.objectRoot.attributes.push_back(
      momAttribute(n("HLAprivilegeToDeleteObject", "privilegeToDelete"), "HLAtoken", h));
  // Replaces the Receive order that momAttribute gives by default.
  mom.objectRoot.attributes.back().order = "TimeStamp";

  FomObjectClass federate;
  federate.name = n("HLAfederate", "Federate");
  federate.attributes.push_back(momAttribute(n("HLAfederateHandle", "FederateHandle"), "HLAhandle", h));
  if (named) federate.attributes.push_back(momAttribute("HLAfederateName", "HLAunicodeString", h));
  federate.attributes.push_back(momAttribute(n("HLAfederateType", "FederateType"), "HLAunicodeString", h));
  federate.attributes.push_back(momAttribute(n("HLAfederateHost", "FederateHost"), "HLAunicodeString", h));
  federate.attributes.push_back(momAttribute(n("HLARTIversion", "RTIversion"), "HLAunicodeString", h));
  federate.attributes.push_back(momAttribute(n("HLAtimeConstrained", "TimeConstrained"), "HLAboolean", h));
  federate.attributes.push_back(momAttribute(n("HLAtimeRegulating", "TimeRegulating"), "HLAboolean", h));

  FomObjectClass federation;
  federation.name = n("HLAfederation", "Federation");
  federation.attributes.push_back(momAttribute(n("HLAfederationName", "FederationName"), "HLAunicodeString", h));
  federation.attributes.push_back(
      momAttribute(n("HLAfederatesInFederation", "FederatesInFederation"), "HLAhandleList", h));
  federation.attributes.push_back(momAttribute(n("HLARTIversion", "RTIversion"), "HLAunicodeString", h));
  federation.attributes.push_back(momAttribute(n("HLAlastSaveName", "LastSaveName"), "HLAunicodeString", h));

  FomObjectClass manager;
  manager.name = n("HLAmanager", "Manager");
  // The braces copy both classes, so their attributes must be complete by now; anything added to
  // federate or federation later would not reach the tree.
  manager.children = {federate, federation};
  mom.objectRoot.children.push_back(manager);

  mom.interactionRoot.name = n("HLAinteractionRoot", "InteractionRoot");
  mom.interactionRoot.transportation = "HLAreliable";
  mom.interactionRoot.order = "TimeStamp";
  auto p = [&](const char* hla1516, const char* hla13, const char* dataType) {
    return momParameter(n(hla1516, hla13), dataType, h);
  };
  FomInteractionClass adjust = momInteraction(
      n("HLAadjust", "Adjust"), {},
      {momInteraction(n("HLAsetTiming", "SetTiming"), {p("HLAreportPeriod", "ReportPeriod", "HLAseconds")})});
  FomInteractionClass request =
      momInteraction(n("HLArequest", "Request"), {},
                     {momInteraction(n("HLArequestPublications", "RequestPublications"), {}),
                      momInteraction(n("HLArequestSubscriptions", "RequestSubscriptions"), {})});
  FomInteractionClass report = momInteraction(
      n("HLAreport", "Report"), {},
      {momInteraction(n("HLAreportObjectClassPublication", "ReportObjectPublication"),
                      {p("HLAnumberOfClasses", "NumberOfClasses", "HLAcount"),
                       p("HLAobjectClass", "ObjectClass", "HLAhandle"),
                       p("HLAattributeList", "AttributeList", "HLAhandleList")}),
       momInteraction(n("HLAreportInteractionPublication", "ReportInteractionPublication"),
                      {p("HLAinteractionClassList", "InteractionClassList", "HLAhandleList")})});
  FomInteractionClass service = momInteraction(
      n("HLAservice", "Service"), {},
      {momInteraction(n("HLAresignFederationExecution", "ResignFederationExecution"),
                      {p("HLAresignAction", "ResignAction", "HLAresignAction")})});
  // The parameter declared here is inherited by adjust, request, report, service and the classes
  // below them. Declaring it again in one of those would make checkFomTree refuse the tree.
  FomInteractionClass federateInteraction = momInteraction(
      n("HLAfederate", "Federate"), {p("HLAfederate", "Federate", "HLAhandle")}, {adjust, request, report, service});
  mom.interactionRoot.children.push_back(momInteraction(n("HLAmanager", "Manager"), {}, {federateInteraction}));
  return mom;
}

// Adds the classes of mom that model lacks (whole subtrees), leaving every
// class the model declares as it is.
template <class C>
void addMissing(C& model, const C& mom) {
  for (const C& m : mom.children) {
    auto it = std::find_if(model.children.begin(), model.children.end(), [&](const C& c) { return c.name == m.name; });
    if (it == model.children.end()) {
      model.children.push_back(m);
    } else {
      // The class exists on both sides, so its own members stay even if the MOM's version has
      // more, and the search goes on below it. A model whose HLAmanager holds just HLAfederate
      // gains HLAfederation.
      addMissing(*it, m);
    }
  }
}

}  // namespace

void checkFomTree(const FomModule& model, const std::string& source, bool lines, const std::string& prefix) {
  // Object and interaction trees get separate walkers, and so separate name sets: an attribute and
  // a parameter may share a name.
  TreeCheck(source, lines, prefix).objectClass(model.objectRoot, 1);
  TreeCheck(source, lines, prefix).interactionClass(model.interactionRoot, 1);
}

}  // namespace detail

// Merges in a fixed course: object tree, interaction tree, dimensions, routing spaces, then a
// check of the combined trees. The work is done on result, and a tree that add leaves without a
// root name is skipped.
void mergeFom(FomModule& into, const FomModule& add) {
  // Errors name add's source, as add is the module being refused; the merger keeps a reference to
  // that string.
  detail::Merger merger(add.source);
  FomModule result = into;  // into stays as it was when add is refused
  if (result.source.empty()) result.source = add.source;

  // A FED file and an XML model of one FOM meet: their roots are one root
  // (the first module's spelling stays), and the root's own attributes,
  // which each form names its own way, stay as the first module has them.
  auto oneRoot = [](const std::string& a, const std::string& b, const char* hla13, const char* hla1516) {
    // "ObjectRoot" and "HLAobjectRoot" count as one root in either order. Other names must be
    // equal to the letter.
    return a == b || ((a == hla13 || a == hla1516) && (b == hla13 || b == hla1516));
  };
  if (!add.objectRoot.name.empty()) {
    if (result.objectRoot.name.empty()) {
      // The first module had no object classes, so there is nothing to compare and the whole tree
      // is taken over.
      result.objectRoot = add.objectRoot;
    } else if (!oneRoot(result.objectRoot.name, add.objectRoot.name, "ObjectRoot", "HLAobjectRoot")) {
      merger.fail(add.objectRoot.line,
                  "root object class '" + add.objectRoot.name + "' differs from '" + result.objectRoot.name + "'");
    } else if (result.objectRoot.name != add.objectRoot.name) {
      // add is const, so the renaming and the clearing happen on a copy. With no attributes left,
      // mergeMembers accepts the root and the merge goes on to its children.
      FomObjectClass root = add.objectRoot;
      root.name = result.objectRoot.name;
      root.attributes.clear();
      merger.objectClass(result.objectRoot, root, root.name);
    } else {
      // With one spelling on both sides the root's attributes are compared as well: both modules
      // must declare the same set, or one of them none.
      merger.objectClass(result.objectRoot, add.objectRoot, add.objectRoot.name);
    }
  }
  if (!add.interactionRoot.name.empty()) {
    if (result.interactionRoot.name.empty()) {
      result.interactionRoot = add.interactionRoot;
    } else if (!oneRoot(result.interactionRoot.name, add.interactionRoot.name, "InteractionRoot",
                        "HLAinteractionRoot")) {
      merger.fail(add.interactionRoot.line, "root interaction class '" + add.interactionRoot.name + "' differs from '" +
                                                result.interactionRoot.name + "'");
    } else {
      // The copy takes the first module's spelling. Unlike the object root it keeps its members,
      // so transport, order, dimensions and parameters of the two roots must still agree.
      FomInteractionClass root = add.interactionRoot;
      root.name = result.interactionRoot.name;
      merger.interactionClass(result.interactionRoot, root, root.name);
    }
  }
  merger.dimensions(result.dimensions, add.dimensions);
  merger.routingSpaces(result.routingSpaces, add.routingSpaces);

  // Each module may be sound alone and still clash with another along an
  // inheritance path (an attribute added to a class and to its superclass).
  detail::checkFomTree(result, add.source, false, "merged with the earlier modules: ");
  // Comes after each check that can refuse add, which is what keeps into whole on failure.
  into = std::move(result);
}

// Adds what the model lacks and leaves its own declarations alone, so a second call with the same
// flavour changes nothing.
void addMomClasses(FomModule& model, FomFlavour flavour) {
  // The MOM is spelt as the model's roots are (an HLA 1.3 federate may read
  // a 1516 object model); the flavour decides only for a model without roots.
  const bool named = flavour == FomFlavour::Ieee1516_2010 || flavour == FomFlavour::Ieee1516_2025;
  const bool hla13 = flavour == FomFlavour::Hla13;
  // A model rooted at HLAobjectRoot gets the 1516 names even under the Hla13 flavour, while an
  // empty model under that flavour gets ObjectRoot.
  const bool objects13 = model.objectRoot.name.empty() ? hla13 : model.objectRoot.name == "ObjectRoot";
  const bool interactions13 =
      model.interactionRoot.name.empty() ? hla13 : model.interactionRoot.name == "InteractionRoot";
  // Two MOMs are built because each tree's spelling is chosen from its own root, and the two may
  // differ.
  const FomModule objectMom = detail::momModule(objects13, named);
  const FomModule interactionMom = detail::momModule(interactions13, named);
  // The roots are named after the spelling is chosen, as that choice depends on whether the names
  // are still empty.
  if (model.objectRoot.name.empty()) model.objectRoot.name = objectMom.objectRoot.name;
  if (model.interactionRoot.name.empty()) {
    model.interactionRoot.name = interactionMom.interactionRoot.name;
    model.interactionRoot.transportation = interactionMom.interactionRoot.transportation;
    model.interactionRoot.order = interactionMom.interactionRoot.order;
  }
  // Refers into objectMom, not into the model, so the insertion below cannot invalidate it.
  const FomAttribute& privilege = objectMom.objectRoot.attributes.front();
  auto& rootAttributes = model.objectRoot.attributes;
  if (std::none_of(rootAttributes.begin(), rootAttributes.end(),
                   [&](const FomAttribute& a) { return a.name == privilege.name; })) {
    rootAttributes.insert(rootAttributes.begin(), privilege);
  }
  // Runs after the roots are settled; addMissing compares their children and never the root names
  // themselves.
  detail::addMissing(model.objectRoot, objectMom.objectRoot);
  detail::addMissing(model.interactionRoot, interactionMom.interactionRoot);
}

}  // namespace qvrti
