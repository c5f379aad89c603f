// What the connection knows of the federation's object model: the object
// and interaction classes of its FOM files, each with its RTI handle, its
// place in the class tree and its attributes or parameters (inherited ones
// included). Built once the connection has joined; the connection owns it.
#pragma once
#include <qv/dtString.h>
#include <qvhla/rtiTypes.h>
#include <string>
#include <utility>
#include <vector>

class DtExerciseConn;

class DtObjClassDesc {
public:
  DtObjClassDesc(DtExerciseConn* conn, const DtString& name, const DtString& qualifiedName,
                 const DtObjectClassHandle& handle, DtObjClassDesc* parent);

  // The class's own name ("Test") and its name from the root
  // ("HLAobjectRoot.Test").
  const DtString& name() const { return name_; }
  const DtString& qualifiedName() const { return qualifiedName_; }
  DtObjectClassHandle handle() const { return handle_; }
  DtObjClassDesc* parent() const { return parent_; }
  const std::vector<DtObjClassDesc*>& children() const { return children_; }
  DtExerciseConn* exerciseConn() const { return conn_; }

  // Non-zero when this class is the given class or lies under it.
  int liesUnder(const DtObjectClassHandle& ancestor) const;
  int liesUnder(const DtObjClassDesc* ancestor) const { return ancestor ? liesUnder(ancestor->handle()) : 0; }

  // Attributes, inherited ones first, in FOM order.
  int numAttributes() const { return static_cast<int>(attributes_.size()); }
  const std::vector<std::pair<DtString, DtAttributeHandle>>& attributes() const { return attributes_; }
  // False when the class has no attribute of that name.
  bool attributeHandle(const DtString& name, DtAttributeHandle& out) const;
  // The name of an attribute of this class, or null.
  const char* attributeName(const DtAttributeHandle& h) const;
  DtAttributeHandleSet attributeHandleSet() const;

  // Subscribes every attribute of the class (the update rate designator is
  // passed on where the flavour has one); 0 on success, -1 when the RTI
  // refused or the connection is not joined.
  int subscribe(const std::wstring& updateRate = std::wstring());
  int unsubscribe();

  void addAttribute(const DtString& name, const DtAttributeHandle& h) { attributes_.emplace_back(name, h); }
  void addChild(DtObjClassDesc* c) { children_.push_back(c); }

private:
  DtExerciseConn* conn_;
  DtString name_, qualifiedName_;
  DtObjectClassHandle handle_;
  DtObjClassDesc* parent_;
  std::vector<DtObjClassDesc*> children_;
  std::vector<std::pair<DtString, DtAttributeHandle>> attributes_;
};

class DtInterClassDesc {
public:
  DtInterClassDesc(DtExerciseConn* conn, const DtString& name, const DtString& qualifiedName,
                   const DtInteractionClassHandle& handle, DtInterClassDesc* parent);

  const DtString& name() const { return name_; }
  const DtString& qualifiedName() const { return qualifiedName_; }
  DtInteractionClassHandle handle() const { return handle_; }
  DtInterClassDesc* parent() const { return parent_; }
  const std::vector<DtInterClassDesc*>& children() const { return children_; }
  DtExerciseConn* exerciseConn() const { return conn_; }

  int liesUnder(const DtInteractionClassHandle& ancestor) const;
  int liesUnder(const DtInterClassDesc* ancestor) const { return ancestor ? liesUnder(ancestor->handle()) : 0; }

  int numParameters() const { return static_cast<int>(parameters_.size()); }
  const std::vector<std::pair<DtString, DtParameterHandle>>& parameters() const { return parameters_; }
  bool parameterHandle(const DtString& name, DtParameterHandle& out) const;
  const char* parameterName(const DtParameterHandle& h) const;

  // Subscribes the class; 0 on success, -1 otherwise.
  int subscribe();
  int unsubscribe();

  void addParameter(const DtString& name, const DtParameterHandle& h) { parameters_.emplace_back(name, h); }
  void addChild(DtInterClassDesc* c) { children_.push_back(c); }

private:
  DtExerciseConn* conn_;
  DtString name_, qualifiedName_;
  DtInteractionClassHandle handle_;
  DtInterClassDesc* parent_;
  std::vector<DtInterClassDesc*> children_;
  std::vector<std::pair<DtString, DtParameterHandle>> parameters_;
};

class DtFomDescription {
public:
  DtFomDescription() {}
  ~DtFomDescription();
  DtFomDescription(const DtFomDescription&) = delete;
  DtFomDescription& operator=(const DtFomDescription&) = delete;

  // The roots and the management object model's classes (null when the FOM
  // has none).
  DtObjClassDesc* rootObjectClass() const { return rootObject_; }
  DtObjClassDesc* momObjectClass() const { return momObject_; }
  DtInterClassDesc* rootInteractionClass() const { return rootInteraction_; }
  DtInterClassDesc* momInteractionClass() const { return momInteraction_; }

  // Every class, parents before their children.
  const std::vector<DtObjClassDesc*>& objectClasses() const { return objectClasses_; }
  const std::vector<DtInterClassDesc*>& interactionClasses() const { return interactionClasses_; }

  // By the class's own name or by its name from the root (with or without
  // the root's name); null when the FOM has no such class.
  DtObjClassDesc* objClassByName(const DtString& name) const;
  DtInterClassDesc* interClassByName(const DtString& name) const;
  DtObjClassDesc* objClassByHandle(const DtObjectClassHandle& h) const;
  DtInterClassDesc* interClassByHandle(const DtInteractionClassHandle& h) const;

  // Building (the connection does this).
  void addObjectClass(DtObjClassDesc* d);
  void addInteractionClass(DtInterClassDesc* d);
  void setMomClasses(DtObjClassDesc* obj, DtInterClassDesc* inter) {
    momObject_ = obj;
    momInteraction_ = inter;
  }

private:
  DtObjClassDesc* rootObject_ = nullptr;
  DtObjClassDesc* momObject_ = nullptr;
  DtInterClassDesc* rootInteraction_ = nullptr;
  DtInterClassDesc* momInteraction_ = nullptr;
  std::vector<DtObjClassDesc*> objectClasses_;
  std::vector<DtInterClassDesc*> interactionClasses_;
};
