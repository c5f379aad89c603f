/*
 * Describes one attribute of a group template by id, template id, name and type, and carries the
 * same facts in a draw PDU. The constructor converts the attribute type to a draw type and fills
 * the PDU, so updatePdu() has nothing left to write.
 */
#include <vistrelControl/vdcAttTemplate.h>

namespace {
// The draw type of an attribute type, or 0 for a type outside 0..4.
unsigned drawType(DtVdcAttributeTemplateObject::DtVdcAttributeType type) {
  switch (type) {
    case DtVdcAttributeTemplateObject::DtVdcNoValue:
      return DtVdcAttributeNoValue;
    case DtVdcAttributeTemplateObject::DtVdcSingleValue:
      return DtVdcAttributeSingleValue;
    case DtVdcAttributeTemplateObject::DtVdcGraphicSingleValue:
      return DtVdcAttributeGraphicSingleValue;
    case DtVdcAttributeTemplateObject::DtVdcGraphicListValue:
      return DtVdcAttributeGraphicListValue;
    case DtVdcAttributeTemplateObject::DtVdcBitmap:
      return DtVdcAttributeBitmap;
  }
  // Reached by a value cast into the enum from outside its range. The constructor takes 0 as no
  // match and skips setType().
  return 0;
}
}  // namespace

DtVdcAttributeTemplateObject::DtVdcAttributeTemplateObject(unsigned id, unsigned templateId,
                                                           const DtString& name, DtVdcAttributeType type)
    : DtVdcObject(id), templateId_(templateId), name_(name), attributeType_(type), pdu_(nullptr) {
  // An unknown type keeps the draw type the PDU was built with.
  if (unsigned t = drawType(type)) pdu_.setType(DtNetU32(t));
  pdu_.setName(name_);
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setAttributeGroupId(DtNetU32(templateId));
}

// The members are listed by hand here and in operator=, so a new member has to be added to both.
DtVdcAttributeTemplateObject::DtVdcAttributeTemplateObject(const DtVdcAttributeTemplateObject& o)
    : DtVdcObject(o), templateId_(o.templateId_), name_(o.name_), attributeType_(o.attributeType_),
      pdu_(o.pdu_) {}

DtVdcAttributeTemplateObject& DtVdcAttributeTemplateObject::operator=(const DtVdcAttributeTemplateObject& o) {
  if (this != &o) {
    DtVdcObject::operator=(o);
    templateId_ = o.templateId_;
    name_ = o.name_;
    attributeType_ = o.attributeType_;
    pdu_ = o.pdu_;
  }
  return *this;
}

DtVdcAttributeTemplateObject::~DtVdcAttributeTemplateObject() {}

DtVistrelDrawControlPdu* DtVdcAttributeTemplateObject::pdu() { return &pdu_; }

// No setter here changes the name, ids or type, so the PDU contents from construction still match.
void DtVdcAttributeTemplateObject::updatePdu() {}

DtString DtVdcAttributeTemplateObject::name() const { return name_; }

unsigned DtVdcAttributeTemplateObject::templateId() const { return templateId_; }

DtVdcAttributeTemplateObject::DtVdcAttributeType DtVdcAttributeTemplateObject::attributeType() const {
  return attributeType_;
}
