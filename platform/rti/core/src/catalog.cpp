/*
 * Turns merged object models into numbered tables and answers lookups by handle or by name. Adding
 * a module merges it, rebuilds the model with its MOM classes and renumbers the whole: names met
 * before get their old handles back through the string maps, and new ones are appended to the
 * vectors. Dimensions and routing spaces are numbered ahead of the class trees, because classes
 * and attributes refer to them by handle. Name lookups use the same maps and climb the parent
 * links where a member may be inherited, while membership tests search each class's sorted full
 * set.
 */
#include "catalog.h"

#include <algorithm>

namespace qvrti {

namespace {

// Lookups accept both spellings whatever the flavour, so a name qualified with either root finds
// its class in a model read from the other form. The null entry ends the loop in stripRoot.
const char* const kObjectRoots[] = {"HLAobjectRoot", "ObjectRoot", nullptr};
const char* const kInteractionRoots[] = {"HLAinteractionRoot", "InteractionRoot", nullptr};

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Case is folded first, so the spellings of FED and XML files meet: "best_effort" and
// "HLAbestEffort" both give BestEffort. An empty or unknown word falls back to Reliable.
Transportation transportationOf(const std::string& s) {
  std::string l = lower(s);
  return (l == "hlabesteffort" || l == "best_effort" || l == "besteffort") ? Transportation::BestEffort
                                                                           : Transportation::Reliable;
}

Order orderOf(const std::string& s) { return lower(s) == "timestamp" ? Order::TimeStamp : Order::Receive; }

std::string join(const std::string& path, const std::string& name) { return path.empty() ? name : path + "." + name; }

// The binary searches here and in the federate's region checks rely on vectors that went through
// this.
template <class V>
void sortUnique(V& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// The plain merge and the model with MOM classes are kept apart: a later module is merged into
// merged_, and the MOM classes go into a fresh copy afterwards, so mergeFom does not meet the ones
// added here. Numbering comes last because it reads model_.
void Catalog::add(const FomModule& module) {
  if (!haveModule_) {
    merged_ = module;
    haveModule_ = true;
  } else {
    mergeFom(merged_, module);
  }
  model_ = merged_;
  addMomClasses(model_, flavour_);
  number();
}

void Catalog::number() {
  for (const FomDimension& d : model_.dimensions) {
    auto it = dimensionByName_.find(d.name);
    DimensionHandle h;
    if (it == dimensionByName_.end()) {
      h = static_cast<DimensionHandle>(dimensions_.size());
      dimensions_.push_back(Dimension());
      dimensionByName_[d.name] = h;
    } else {
      h = it->second;
    }
    dimensions_[h].name = d.name;
    // A bound of 0 means that the file gave none, so the default takes its place. Name and bound
    // are written again for a dimension met before, under its old handle.
    dimensions_[h].upperBound = d.upperBound ? d.upperBound : kDefaultDimensionUpperBound;
  }
  for (const FomRoutingSpace& s : model_.routingSpaces) {
    auto it = spaceByName_.find(s.name);
    SpaceHandle h;
    if (it == spaceByName_.end()) {
      h = static_cast<SpaceHandle>(spaces_.size());
      spaces_.push_back(Space());
      spaceByName_[s.name] = h;
    } else {
      h = it->second;
    }
    spaces_[h].name = s.name;
    spaces_[h].dimensions = s.dimensions;
    // A routing space's dimensions are dimensions: a 1516 federate finds
    // them by name in a FED file's model, and both flavours' regions meet.
    for (const std::string& d : s.dimensions) {
      // A dimension already numbered, from the dimension list or from another space, keeps its
      // handle and bound, so two spaces that both name "X" share one dimension.
      if (dimensionByName_.count(d)) continue;
      dimensionByName_[d] = static_cast<DimensionHandle>(dimensions_.size());
      dimensions_.push_back(Dimension{d, kDefaultDimensionUpperBound});
    }
  }
  // The walk is depth first with parents before children: a root with children A (holding B) and C
  // gives root 1, A 2, A.B 3, C 4. Slot 0 is filled at construction, which is why the root gets 1,
  // the value objectRoot() returns.
  numberObject(model_.objectRoot, kInvalidHandle, "");
  numberInteraction(model_.interactionRoot, kInvalidHandle, "");
  // Inherited sets, parents first (a parent always has the smaller handle).
  for (std::size_t h = 1; h < objectClasses_.size(); ++h) {
    ObjectClass& c = objectClasses_[h];
    // The set is rebuilt from own on each run, so a member new to an ancestor also reaches classes
    // numbered earlier. With own {5} and a parent set {1, 2}, the joined {5, 1, 2} is sorted to
    // {1, 2, 5}.
    c.all = c.own;
    if (c.parent != kInvalidHandle) {
      const AttributeSet& up = objectClasses_[c.parent].all;
      c.all.insert(c.all.end(), up.begin(), up.end());
    }
    sortUnique(c.all);
  }
  for (std::size_t h = 1; h < interactionClasses_.size(); ++h) {
    InteractionClass& c = interactionClasses_[h];
    c.all = c.own;
    if (c.parent != kInvalidHandle) {
      const auto& up = interactionClasses_[c.parent].all;
      c.all.insert(c.all.end(), up.begin(), up.end());
    }
    sortUnique(c.all);
  }
}

// A class is identified by its path below the root: the root has "", its child A has "A", and B
// under A has "A.B". objectClasses_ is indexed afresh at each use because appending to it may move
// its elements.
void Catalog::numberObject(const FomObjectClass& c, ObjectClassHandle parent, const std::string& path) {
  ObjectClassHandle h;
  auto it = objectByPath_.find(path);
  if (it == objectByPath_.end()) {
    h = static_cast<ObjectClassHandle>(objectClasses_.size());
    objectClasses_.push_back(ObjectClass());
    objectByPath_[path] = h;
    if (parent != kInvalidHandle) {
      // The first class with a simple name owns it; a second one elsewhere in the tree marks the
      // name ambiguous. Only new paths get here, so renumbering does not make a class clash with
      // itself.
      auto s = objectBySimple_.find(c.name);
      if (s == objectBySimple_.end())
        objectBySimple_[c.name] = h;
      else
        s->second = kInvalidHandle;
    }
  } else {
    h = it->second;
  }
  objectClasses_[h].name = c.name;
  objectClasses_[h].path = path;
  objectClasses_[h].parent = parent;
  for (const FomAttribute& a : c.attributes) {
    // The class path is part of the key, so attributes of the same name declared in different
    // classes get separate handles.
    std::string key = path + '\x1f' + a.name;
    auto ai = attributeByKey_.find(key);
    AttributeHandle ah;
    if (ai == attributeByKey_.end()) {
      ah = static_cast<AttributeHandle>(attributes_.size());
      attributes_.push_back(Attribute());
      attributeByKey_[key] = ah;
      objectClasses_[h].own.push_back(ah);
    } else {
      ah = ai->second;
    }
    Attribute& at = attributes_[ah];
    at.name = a.name;
    at.cls = h;
    at.transportation = transportationOf(a.transportation);
    at.order = orderOf(a.order);
    at.dimensions.clear();
    for (const std::string& d : a.dimensions) {
      DimensionHandle dh = findDimension(d);
      if (dh != kInvalidHandle) at.dimensions.push_back(dh);
    }
    at.space = a.routingSpace.empty() ? kNoSpace : findSpace(a.routingSpace);
    // An attribute that names a routing space but no dimensions takes over the space's dimensions.
    // number() has registered them all by now, so these lookups succeed.
    if (at.dimensions.empty() && at.space != kNoSpace)
      for (const std::string& d : spaces_[at.space].dimensions) at.dimensions.push_back(findDimension(d));
    sortUnique(at.dimensions);
  }
  for (const FomObjectClass& child : c.children)
    numberObject(child, h, parent == kInvalidHandle ? child.name : join(path, child.name));
}

void Catalog::numberInteraction(const FomInteractionClass& c, InteractionClassHandle parent,
                                const std::string& path) {
  InteractionClassHandle h;
  auto it = interactionByPath_.find(path);
  if (it == interactionByPath_.end()) {
    h = static_cast<InteractionClassHandle>(interactionClasses_.size());
    interactionClasses_.push_back(InteractionClass());
    interactionByPath_[path] = h;
    if (parent != kInvalidHandle) {
      auto s = interactionBySimple_.find(c.name);
      if (s == interactionBySimple_.end())
        interactionBySimple_[c.name] = h;
      else
        s->second = kInvalidHandle;
    }
  } else {
    h = it->second;
  }
  // This reference holds only until the recursion below, which can grow interactionClasses_ and
  // move its elements. Nothing may use ic after that.
  InteractionClass& ic = interactionClasses_[h];
  ic.name = c.name;
  ic.path = path;
  ic.parent = parent;
  ic.transportation = transportationOf(c.transportation);
  ic.order = orderOf(c.order);
  ic.dimensions.clear();
  for (const std::string& d : c.dimensions) {
    DimensionHandle dh = findDimension(d);
    if (dh != kInvalidHandle) ic.dimensions.push_back(dh);
  }
  ic.space = c.routingSpace.empty() ? kNoSpace : findSpace(c.routingSpace);
  if (ic.dimensions.empty() && ic.space != kNoSpace)
    for (const std::string& d : spaces_[ic.space].dimensions) ic.dimensions.push_back(findDimension(d));
  sortUnique(ic.dimensions);
  for (const FomParameter& p : c.parameters) {
    std::string key = path + '\x1f' + p.name;
    // A parameter carries only its name and class, so one met before needs no refresh, unlike an
    // attribute.
    if (parameterByKey_.count(key)) continue;
    auto ph = static_cast<ParameterHandle>(parameters_.size());
    parameters_.push_back(Parameter{p.name, h});
    parameterByKey_[key] = ph;
    interactionClasses_[h].own.push_back(ph);
  }
  for (const FomInteractionClass& child : c.children)
    numberInteraction(child, h, parent == kInvalidHandle ? child.name : join(path, child.name));
}

const Catalog::ObjectClass* Catalog::objectClass(ObjectClassHandle h) const {
  return h != kInvalidHandle && h < objectClasses_.size() ? &objectClasses_[h] : nullptr;
}
const Catalog::Attribute* Catalog::attribute(AttributeHandle h) const {
  return h != kInvalidHandle && h < attributes_.size() ? &attributes_[h] : nullptr;
}
const Catalog::InteractionClass* Catalog::interactionClass(InteractionClassHandle h) const {
  return h != kInvalidHandle && h < interactionClasses_.size() ? &interactionClasses_[h] : nullptr;
}
const Catalog::Parameter* Catalog::parameter(ParameterHandle h) const {
  return h != kInvalidHandle && h < parameters_.size() ? &parameters_[h] : nullptr;
}
const Catalog::Dimension* Catalog::dimension(DimensionHandle h) const {
  return h != kInvalidHandle && h < dimensions_.size() ? &dimensions_[h] : nullptr;
}
// Spaces are numbered from 0 without a reserved slot, so kNoSpace has to lie beyond the table for
// this to give null.
const Catalog::Space* Catalog::space(SpaceHandle h) const { return h < spaces_.size() ? &spaces_[h] : nullptr; }

// "HLAobjectRoot.A.B" and "ObjectRoot.A.B" -> "A.B"; the root alone -> "".
std::string Catalog::stripRoot(const std::string& name, const char* const roots[]) {
  for (int i = 0; roots[i]; ++i) {
    std::string r = roots[i];
    if (name == r) return std::string();
    // The character after the root name must be a dot, so "ObjectRootX.A" stays whole.
    if (name.size() > r.size() && name.compare(0, r.size(), r) == 0 && name[r.size()] == '.')
      return name.substr(r.size() + 1);
  }
  return name;
}

// The path is tried before the simple name: with classes A and X.A, "A" gives the top-level one
// although the simple name is ambiguous. A name with a dot is not tried as a simple name. An
// ambiguous name gives kInvalidHandle, just like an unknown one.
ObjectClassHandle Catalog::findObjectClass(const std::string& name) const {
  if (name.empty()) return kInvalidHandle;
  std::string path = stripRoot(name, kObjectRoots);
  auto it = objectByPath_.find(path);
  if (it != objectByPath_.end()) return it->second;
  if (path.find('.') == std::string::npos) {
    auto s = objectBySimple_.find(path);
    if (s != objectBySimple_.end()) return s->second;
  }
  return kInvalidHandle;
}

AttributeHandle Catalog::findAttribute(ObjectClassHandle cls, const std::string& name) const {
  // The search starts at the class itself and climbs, so the nearest declaration wins. The root's
  // parent is invalid, which makes objectClass return null and ends the loop; an invalid cls ends
  // it at once.
  for (const ObjectClass* c = objectClass(cls); c; c = objectClass(c->parent)) {
    auto it = attributeByKey_.find(c->path + '\x1f' + name);
    if (it != attributeByKey_.end()) return it->second;
  }
  return kInvalidHandle;
}

InteractionClassHandle Catalog::findInteractionClass(const std::string& name) const {
  if (name.empty()) return kInvalidHandle;
  std::string path = stripRoot(name, kInteractionRoots);
  auto it = interactionByPath_.find(path);
  if (it != interactionByPath_.end()) return it->second;
  if (path.find('.') == std::string::npos) {
    auto s = interactionBySimple_.find(path);
    if (s != interactionBySimple_.end()) return s->second;
  }
  return kInvalidHandle;
}

ParameterHandle Catalog::findParameter(InteractionClassHandle cls, const std::string& name) const {
  for (const InteractionClass* c = interactionClass(cls); c; c = interactionClass(c->parent)) {
    auto it = parameterByKey_.find(c->path + '\x1f' + name);
    if (it != parameterByKey_.end()) return it->second;
  }
  return kInvalidHandle;
}

DimensionHandle Catalog::findDimension(const std::string& name) const {
  auto it = dimensionByName_.find(name);
  return it == dimensionByName_.end() ? kInvalidHandle : it->second;
}

SpaceHandle Catalog::findSpace(const std::string& name) const {
  auto it = spaceByName_.find(name);
  return it == spaceByName_.end() ? kNoSpace : it->second;
}

std::string Catalog::objectClassName(ObjectClassHandle h, bool qualified) const {
  const ObjectClass* c = objectClass(h);
  if (!c) return std::string();
  if (!qualified) return c->name;
  // Class 1 is the root, so a qualified name begins with the root name the file used, such as
  // "HLAobjectRoot.A.B" for the path "A.B".
  return c->path.empty() ? objectClasses_[1].name : objectClasses_[1].name + "." + c->path;
}

std::string Catalog::interactionClassName(InteractionClassHandle h, bool qualified) const {
  const InteractionClass* c = interactionClass(h);
  if (!c) return std::string();
  if (!qualified) return c->name;
  return c->path.empty() ? interactionClasses_[1].name : interactionClasses_[1].name + "." + c->path;
}

bool Catalog::isObjectSubclass(ObjectClassHandle sub, ObjectClassHandle cls) const {
  for (const ObjectClass* c = objectClass(sub); c; c = objectClass(c->parent)) {
    // sub moves along with c and stays the handle of the class c points to. A class counts as its
    // own subclass, and an invalid sub gives false.
    if (sub == cls) return true;
    sub = c->parent;
  }
  return false;
}

bool Catalog::isInteractionSubclass(InteractionClassHandle sub, InteractionClassHandle cls) const {
  for (const InteractionClass* c = interactionClass(sub); c; c = interactionClass(c->parent)) {
    if (sub == cls) return true;
    sub = c->parent;
  }
  return false;
}

bool Catalog::hasAttribute(ObjectClassHandle cls, AttributeHandle a) const {
  const ObjectClass* c = objectClass(cls);
  return c && std::binary_search(c->all.begin(), c->all.end(), a);
}

bool Catalog::hasParameter(InteractionClassHandle cls, ParameterHandle p) const {
  const InteractionClass* c = interactionClass(cls);
  return c && std::binary_search(c->all.begin(), c->all.end(), p);
}

}  // namespace qvrti
