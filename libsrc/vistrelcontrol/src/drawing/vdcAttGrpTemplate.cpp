/*
 * Creates and owns the attribute templates of one group template. Each createAttributeTemplate()
 * call adds the new template to a list, which carries ownership and creation order, and to a map
 * for lookup by id. A repeated id takes over the map entry while the older template stays in the
 * list, so copying and deleting go through the list. Attribute groups use the list to create their
 * values and the map to find a type.
 */
#include <vistrelControl/vdcAttGrpTemplate.h>
#include <vistrelControl/vdcBarAttTemplate.h>

DtVdcAttributeGroupTemplateObject::DtVdcAttributeGroupTemplateObject(unsigned id, const DtString& name)
    : DtVdcObject(id), name_(name), pdu_(nullptr) {
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdcAttributeGroupTemplate)));
  pdu_.setName(name_);
  pdu_.setObjectId(DtNetU32(id));
}

DtVdcAttributeGroupTemplateObject::DtVdcAttributeGroupTemplateObject(const DtVdcAttributeGroupTemplateObject& o)
    : DtVdcObject(o), name_(o.name_), pdu_(o.pdu_) {
  copyTemplates(o);
}

DtVdcAttributeGroupTemplateObject& DtVdcAttributeGroupTemplateObject::operator=(
    const DtVdcAttributeGroupTemplateObject& o) {
  if (this != &o) {
    DtVdcObject::operator=(o);
    name_ = o.name_;
    pdu_ = o.pdu_;
    // Has to come before the copying, which appends to the list and would otherwise leave the old
    // templates in it.
    deleteTemplates();
    copyTemplates(o);
  }
  return *this;
}

DtVdcAttributeGroupTemplateObject::~DtVdcAttributeGroupTemplateObject() { deleteTemplates(); }

// Each copy keeps the class of its source. Walking the list in creation
// order and mapping each copy by its id leaves the map naming the newest
// attribute template of an id, as in the source.
void DtVdcAttributeGroupTemplateObject::copyTemplates(const DtVdcAttributeGroupTemplateObject& o) {
  for (DtVdcAttributeTemplateObject* t : o.templateList_) {
    DtVdcAttributeTemplateObject* copy;
    // Copying a bar template through the base class would slice off its derived part. Another
    // derived class would need its own branch here.
    if (const DtVdcBarAttributeTemplateObject* bar = dynamic_cast<const DtVdcBarAttributeTemplateObject*>(t)) {
      copy = new DtVdcBarAttributeTemplateObject(*bar);
    } else {
      copy = new DtVdcAttributeTemplateObject(*t);
    }
    templateList_.push_back(copy);
    templateMap_[copy->id()] = copy;
  }
}

void DtVdcAttributeGroupTemplateObject::deleteTemplates() {
  // The list reaches templates that a repeated id has pushed out of the map.
  for (DtVdcAttributeTemplateObject* t : templateList_) delete t;
  templateList_.clear();
  templateMap_.clear();
}

DtVistrelDrawControlPdu* DtVdcAttributeGroupTemplateObject::pdu() { return &pdu_; }

// Empty because the constructor has written the name, id and type, and no setter here changes
// them.
void DtVdcAttributeGroupTemplateObject::updatePdu() {}

DtString DtVdcAttributeGroupTemplateObject::name() const { return name_; }

DtVdcAttributeTemplateObject* DtVdcAttributeGroupTemplateObject::createAttributeTemplate(
    unsigned attributeId, const DtString& name, DtVdcAttributeTemplateObject::DtVdcAttributeType type) {
  DtVdcAttributeTemplateObject* t = new DtVdcAttributeTemplateObject(attributeId, id(), name, type);
  // Creating id 5 twice leaves two list entries, with the map pointing to the second.
  templateMap_[attributeId] = t;
  templateList_.push_back(t);
  return t;
}

DtVdcAttributeTemplateObject* DtVdcAttributeGroupTemplateObject::createAttributeTemplate(unsigned attributeId,
                                                                                         const DtString& name,
                                                                                         double minRange,
                                                                                         double maxRange) {
  DtVdcAttributeTemplateObject* t = new DtVdcBarAttributeTemplateObject(attributeId, id(), name, minRange, maxRange);
  templateMap_[attributeId] = t;
  templateList_.push_back(t);
  return t;
}

std::list<DtVdcAttributeTemplateObject*>& DtVdcAttributeGroupTemplateObject::attributeTemplates() {
  return templateList_;
}

DtVdcAttributeTemplateObject* DtVdcAttributeGroupTemplateObject::attributeTemplate(unsigned attributeId) {
  std::map<unsigned, DtVdcAttributeTemplateObject*>::const_iterator it = templateMap_.find(attributeId);
  return it == templateMap_.end() ? nullptr : it->second;
}
