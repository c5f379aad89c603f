// The handle tables of a federation: every class, attribute, interaction
// class, parameter, dimension and routing space of the merged FOM, numbered.
// Hub and federates build it from the same module texts in the same order,
// so their handles agree. Numbering only ever appends: a module added later
// (a joining federate's extra module) gives new names new handles and leaves
// every earlier handle as it was.
#pragma once

#include <qvrti/federate.h>
#include <qvrti/fom.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace qvrti {

class Catalog {
public:
  struct ObjectClass {
    std::string name;  // simple
    std::string path;  // below the root: "A.B"; "" for the root
    ObjectClassHandle parent = kInvalidHandle;
    AttributeSet own;
    AttributeSet all;  // own and inherited, sorted
  };
  struct Attribute {
    std::string name;
    ObjectClassHandle cls = kInvalidHandle;  // where it is declared
    Transportation transportation = Transportation::Reliable;
    Order order = Order::Receive;
    std::vector<DimensionHandle> dimensions;  // sorted
    SpaceHandle space = kNoSpace;
  };
  struct InteractionClass {
    std::string name;
    std::string path;
    InteractionClassHandle parent = kInvalidHandle;
    std::vector<ParameterHandle> own;
    std::vector<ParameterHandle> all;  // sorted
    Transportation transportation = Transportation::Reliable;
    Order order = Order::Receive;
    std::vector<DimensionHandle> dimensions;
    SpaceHandle space = kNoSpace;
  };
  struct Parameter {
    std::string name;
    InteractionClassHandle cls = kInvalidHandle;
  };
  struct Dimension {
    std::string name;
    std::uint64_t upperBound = kDefaultDimensionUpperBound;
  };
  struct Space {
    std::string name;
    std::vector<std::string> dimensions;
  };

  explicit Catalog(FomFlavour flavour) : flavour_(flavour) {}

  // Merges a module into the FOM (FomError on a conflict) and numbers what
  // it adds.
  void add(const FomModule& module);
  // The merged FOM with the MOM classes.
  const FomModule& model() const { return model_; }
  FomFlavour flavour() const { return flavour_; }
  bool empty() const { return objectClasses_.size() <= 1; }

  ObjectClassHandle objectRoot() const { return 1; }
  InteractionClassHandle interactionRoot() const { return 1; }

  const ObjectClass* objectClass(ObjectClassHandle h) const;
  const Attribute* attribute(AttributeHandle h) const;
  const InteractionClass* interactionClass(InteractionClassHandle h) const;
  const Parameter* parameter(ParameterHandle h) const;
  const Dimension* dimension(DimensionHandle h) const;
  const Space* space(SpaceHandle h) const;

  // kInvalidHandle (kNoSpace for spaces) when the name is unknown.
  ObjectClassHandle findObjectClass(const std::string& name) const;
  AttributeHandle findAttribute(ObjectClassHandle cls, const std::string& name) const;
  InteractionClassHandle findInteractionClass(const std::string& name) const;
  ParameterHandle findParameter(InteractionClassHandle cls, const std::string& name) const;
  DimensionHandle findDimension(const std::string& name) const;
  SpaceHandle findSpace(const std::string& name) const;

  std::string objectClassName(ObjectClassHandle h, bool qualified) const;
  std::string interactionClassName(InteractionClassHandle h, bool qualified) const;

  // sub is cls or lies below it.
  bool isObjectSubclass(ObjectClassHandle sub, ObjectClassHandle cls) const;
  bool isInteractionSubclass(InteractionClassHandle sub, InteractionClassHandle cls) const;
  bool hasAttribute(ObjectClassHandle cls, AttributeHandle a) const;   // own or inherited
  bool hasParameter(InteractionClassHandle cls, ParameterHandle p) const;

  std::size_t objectClassCount() const { return objectClasses_.size(); }  // handles 1..count-1
  std::size_t interactionClassCount() const { return interactionClasses_.size(); }

private:
  void number();
  void numberObject(const FomObjectClass& c, ObjectClassHandle parent, const std::string& path);
  void numberInteraction(const FomInteractionClass& c, InteractionClassHandle parent, const std::string& path);
  static std::string stripRoot(const std::string& name, const char* const roots[]);

  FomFlavour flavour_;
  bool haveModule_ = false;
  FomModule merged_;  // without MOM classes
  FomModule model_;   // with them

  std::vector<ObjectClass> objectClasses_{ObjectClass()};  // [0] unused
  std::vector<Attribute> attributes_{Attribute()};
  std::vector<InteractionClass> interactionClasses_{InteractionClass()};
  std::vector<Parameter> parameters_{Parameter()};
  std::vector<Dimension> dimensions_{Dimension()};
  std::vector<Space> spaces_;  // from 0

  std::unordered_map<std::string, ObjectClassHandle> objectByPath_;
  std::unordered_map<std::string, ObjectClassHandle> objectBySimple_;  // kInvalidHandle: ambiguous
  std::unordered_map<std::string, AttributeHandle> attributeByKey_;     // classPath \x1f name
  std::unordered_map<std::string, InteractionClassHandle> interactionByPath_;
  std::unordered_map<std::string, InteractionClassHandle> interactionBySimple_;
  std::unordered_map<std::string, ParameterHandle> parameterByKey_;
  std::unordered_map<std::string, DimensionHandle> dimensionByName_;
  std::unordered_map<std::string, SpaceHandle> spaceByName_;
};

}  // namespace qvrti
