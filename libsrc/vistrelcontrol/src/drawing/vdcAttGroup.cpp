/*
 * Keeps one value per attribute id of a group template and mirrors the group and its values into
 * PDUs. Two refresh paths exist: updatePdu() writes attachment, offset, colour and flashing to the
 * group PDU, while updateAttributePdu() copies a dirty value into that value's own update PDU. A
 * value setter stores the number or text and marks it dirty but leaves the PDU alone, so
 * updateAttributePdu() has to run before the drawer sends it. The group owns its values but
 * borrows the template, which must outlive the group and its copies.
 */
#include <qv/exception.h>
#include <vistrelControl/vdcAttGroup.h>

namespace {
// Log readers and tests match a failed value access by its function and
// line, so each access reports its own fixed line whatever the layout of
// this file.
[[noreturn]] void throwInvalidId(const char* function, int line) {
  // The function name comes from the caller because __PRETTY_FUNCTION__ expanded here would name
  // this helper instead.
  throw DtException("DtException: Invalid attribute ID", function, DtFilename::stripPath(__FILE__), line);
}
}  // namespace

DtVdcAttributeGroupObject::DtVdcAttributeGroupObject(unsigned id, DtVdcAttributeGroupTemplateObject* groupTemplate,
                                                     const DtVdc3DAttachPoint& attachment,
                                                     const DtVector64& enuOffset, DtVdcColor color, bool flashing)
    : DtVdcObject(id),
      attachment_(attachment),
      enuOffset_(enuOffset),
      color_(color),
      flashing_(flashing),
      groupTemplate_(groupTemplate),
      pdu_(nullptr) {
  pdu_.setObjectId(DtNetU32(id));
  // Without a template the PDU keeps the group id it was built with.
  if (groupTemplate_) pdu_.setAttributeGroupId(DtNetU32(groupTemplate_->id()));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdcAttributeGroup)));
  // Needs groupTemplate_ and the object id in place, since it walks the template and stamps the id
  // on each update PDU.
  createAttributes();
  updatePdu();
}

// The template pointer is shared with the source, but the values are cloned: each group deletes
// its own, so a shared value would be deleted twice.
DtVdcAttributeGroupObject::DtVdcAttributeGroupObject(const DtVdcAttributeGroupObject& o)
    : DtVdcObject(o),
      attachment_(o.attachment_),
      enuOffset_(o.enuOffset_),
      color_(o.color_),
      flashing_(o.flashing_),
      groupTemplate_(o.groupTemplate_),
      pdu_(o.pdu_) {
  copyAttributes(o.values_);
}

DtVdcAttributeGroupObject& DtVdcAttributeGroupObject::operator=(const DtVdcAttributeGroupObject& o) {
  if (this != &o) {
    DtVdcObject::operator=(o);
    attachment_ = o.attachment_;
    enuOffset_ = o.enuOffset_;
    color_ = o.color_;
    flashing_ = o.flashing_;
    groupTemplate_ = o.groupTemplate_;
    pdu_ = o.pdu_;
    // Deletes the values held so far, so pointers taken earlier from this group's map no longer
    // point to live values.
    copyAttributes(o.values_);
  }
  return *this;
}

DtVdcAttributeGroupObject::~DtVdcAttributeGroupObject() { destroyAttributes(); }

DtVistrelDrawControlPdu* DtVdcAttributeGroupObject::pdu() { return &pdu_; }

void DtVdcAttributeGroupObject::updatePdu() {
  setPduAttach();
  setPduOffset();
  setPduColor();
  setPduFlashing();
}

DtVdcAttributeGroupTemplateObject* DtVdcAttributeGroupObject::attributeGroupTemplate() const {
  return groupTemplate_;
}

DtVdc3DAttachPoint DtVdcAttributeGroupObject::attachment() const { return attachment_; }
// Changes made through this reference reach the PDU at the next updatePdu(), as with
// setAttachment().
DtVdc3DAttachPoint& DtVdcAttributeGroupObject::attachment() { return attachment_; }
void DtVdcAttributeGroupObject::setAttachment(const DtVdc3DAttachPoint& attachment) { attachment_ = attachment; }

DtVector64 DtVdcAttributeGroupObject::enuOffset() const { return enuOffset_; }
DtVector64& DtVdcAttributeGroupObject::enuOffset() { return enuOffset_; }
void DtVdcAttributeGroupObject::setEnuOffset(const DtVector64& offset) { enuOffset_ = offset; }

DtVdcColor DtVdcAttributeGroupObject::color() const { return color_; }
DtVdcColor& DtVdcAttributeGroupObject::color() { return color_; }
void DtVdcAttributeGroupObject::setColor(const DtVdcColor& color) { color_ = color; }

bool DtVdcAttributeGroupObject::flashing() const { return flashing_; }
void DtVdcAttributeGroupObject::setFlashing(bool on) { flashing_ = on; }

// This is the live map, not a copy. A value put in here becomes the group's to delete, so it must
// come from new and have no other owner.
std::map<unsigned, DtVdcAttributeValue*>& DtVdcAttributeGroupObject::attributeValueMap() { return values_; }

void DtVdcAttributeGroupObject::setPduAttach() { DtVdcSetPduAttach(pdu_, attachment_); }

void DtVdcAttributeGroupObject::setPduOffset() { pdu_.setOffset(enuOffset_); }

void DtVdcAttributeGroupObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }

void DtVdcAttributeGroupObject::setPduFlashing() { pdu_.setFlashing(flashing_); }

// A lookup that adds nothing to the map, so a bad id leaves the group as it
// was.
DtVdcAttributeValue* DtVdcAttributeGroupObject::findValue(unsigned attributeId) const {
  std::map<unsigned, DtVdcAttributeValue*>::const_iterator it = values_.find(attributeId);
  // An entry that holds a null value looks the same to the caller as a missing id.
  return it == values_.end() ? nullptr : it->second;
}

void DtVdcAttributeGroupObject::createAttributes() {
  // With no template the map stays empty, and value accesses throw until the client adds entries.
  if (!groupTemplate_) return;
  for (DtVdcAttributeTemplateObject* t : groupTemplate_->attributeTemplates()) {
    DtVdcAttributeValue* value = new DtVdcAttributeValue;
    // An id used twice in the template keeps one value, for the newer one.
    std::map<unsigned, DtVdcAttributeValue*>::iterator old = values_.find(t->id());
    // Replacing in place avoids leaking the older value. Template ids 5, 7, 5 end as two entries,
    // and the value for 5 takes its PDU type from the third template.
    if (old != values_.end()) {
      delete old->second;
      old->second = value;
    } else {
      values_[t->id()] = value;
    }
    DtVdcAttributeUpdatePdu& update = value->attributeUpdatePdu();
    // The object id of an update names the attribute, and the group id names this group.
    update.setObjectId(DtNetU32(t->id()));
    update.setGroupId(DtNetU32(id()));
    const int type = t->attributeType();
    // The range test relies on the enum order. Types 0 to 3 send numbers and get the value-set
    // type; type 4 sends text. An unknown type keeps the type the PDU was built with.
    if (type >= DtVdcAttributeTemplateObject::DtVdcNoValue &&
        type <= DtVdcAttributeTemplateObject::DtVdcGraphicListValue) {
      update.setType(DtNetU32(static_cast<unsigned int>(DtVdcAttributeValueSet)));
    } else if (type == DtVdcAttributeTemplateObject::DtVdcBitmap) {
      update.setType(DtNetU32(static_cast<unsigned int>(DtVdcAttributeValueSetText)));
    }
  }
}

void DtVdcAttributeGroupObject::destroyAttributes() {
  // Deleting a null entry has no effect, so entries without a value need no test.
  for (std::map<unsigned, DtVdcAttributeValue*>::value_type& v : values_) delete v.second;
  values_.clear();
}

void DtVdcAttributeGroupObject::copyAttributes(const std::map<unsigned, DtVdcAttributeValue*>& other) {
  // Its own map: destroying first would leave nothing to copy from.
  if (&other == &values_) return;
  destroyAttributes();
  for (const std::map<unsigned, DtVdcAttributeValue*>::value_type& v : other) {
    // Entries without a value are dropped, so the copy can have fewer ids than the source.
    if (!v.second) continue;
    DtVdcAttributeValue* copy = new DtVdcAttributeValue(*v.second);
    // The value's copy constructor starts a fresh PDU, so the ids, type and last written value
    // have to be carried over here.
    copy->attributeUpdatePdu() = v.second->attributeUpdatePdu();
    values_[v.first] = copy;
  }
}

void DtVdcAttributeGroupObject::updateAttributePdu(unsigned attributeId) {
  // Searches the map directly because the two cases differ here: an unknown id throws, while a
  // known id with a null value returns quietly. findValue() gives nullptr for both.
  std::map<unsigned, DtVdcAttributeValue*>::const_iterator it = values_.find(attributeId);
  if (it == values_.end()) throwInvalidId(__PRETTY_FUNCTION__, 238);
  // The map is the client's to change: an entry without a value has
  // nothing to write.
  DtVdcAttributeValue* value = it->second;
  if (!value || !groupTemplate_) return;
  // The type is looked up by id at each call, so a repeated id uses its newest template. If the
  // template has no such id, the value stays dirty and its PDU is unchanged.
  DtVdcAttributeTemplateObject* t = groupTemplate_->attributeTemplate(attributeId);
  if (!t) return;
  // Types 1 to 4 stay dirty: the drawer clears the flag once it has sent
  // the update PDU.
  switch (t->attributeType()) {
    case DtVdcAttributeTemplateObject::DtVdcNoValue:
      // There is no value to send for this type, so the flag is cleared at once.
      value->setDirty(false);
      break;
    case DtVdcAttributeTemplateObject::DtVdcSingleValue:
    case DtVdcAttributeTemplateObject::DtVdcGraphicSingleValue:
      if (value->dirty()) value->attributeUpdatePdu().setValueX(value->xValue());
      break;
    case DtVdcAttributeTemplateObject::DtVdcGraphicListValue:
      // Both coordinates are written even if one setter ran: after x = 3 and later y = 9, the PDU
      // holds 3 and 9.
      if (value->dirty()) {
        value->attributeUpdatePdu().setValueX(value->xValue());
        value->attributeUpdatePdu().setValueY(value->yValue());
      }
      break;
    case DtVdcAttributeTemplateObject::DtVdcBitmap:
      if (value->dirty()) value->attributeUpdatePdu().setText(value->textValue());
      break;
  }
}

void DtVdcAttributeGroupObject::updateAllAttributePdus() {
  // The ids come from the map itself, so the lookup cannot fail, and the call adds or removes no
  // entries that would disturb the loop.
  for (const std::map<unsigned, DtVdcAttributeValue*>::value_type& v : values_) updateAttributePdu(v.first);
}

void DtVdcAttributeGroupObject::setBmpAttributeValue(unsigned attributeId, const DtString& value) {
  DtVdcAttributeValue* v = findValue(attributeId);
  // Also throws for an entry whose value is null.
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 292);
  v->setTextValue(value);
  // The setters do not check the attribute's type; updateAttributePdu() decides by type whether
  // the text or the numbers reach the PDU.
  v->setDirty(true);
}

DtString DtVdcAttributeGroupObject::bmpAttributeValue(unsigned attributeId) const {
  const DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 307);
  return v->textValue();
}

void DtVdcAttributeGroupObject::setNumericAttributeValue(unsigned attributeId, double value) {
  DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 324);
  // Plain numbers, value bars and the graph's x share this one field, so a value set through one
  // of them is read back by the others.
  v->setXValue(value);
  v->setDirty(true);
}

double DtVdcAttributeGroupObject::numericAttributeValue(unsigned attributeId) const {
  const DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 339);
  return v->xValue();
}

void DtVdcAttributeGroupObject::setValueBarAttributeValue(unsigned attributeId, double value) {
  DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 356);
  v->setXValue(value);
  v->setDirty(true);
}

double DtVdcAttributeGroupObject::valueBarAttributeValue(unsigned attributeId) const {
  const DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 371);
  return v->xValue();
}

void DtVdcAttributeGroupObject::setGraphAttributeValueX(unsigned attributeId, double value) {
  DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 388);
  v->setXValue(value);
  v->setDirty(true);
}

double DtVdcAttributeGroupObject::graphAttributeValueX(unsigned attributeId) const {
  const DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 403);
  return v->xValue();
}

void DtVdcAttributeGroupObject::setGraphAttributeValueY(unsigned attributeId, double value) {
  DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 420);
  // Stored apart from x, which keeps its value.
  v->setYValue(value);
  v->setDirty(true);
}

double DtVdcAttributeGroupObject::graphAttributeValueY(unsigned attributeId) const {
  const DtVdcAttributeValue* v = findValue(attributeId);
  if (!v) throwInvalidId(__PRETTY_FUNCTION__, 435);
  return v->yValue();
}
