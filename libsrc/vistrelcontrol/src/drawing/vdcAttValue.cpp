/*
 * Stores one attribute's text and x and y numbers beside a dirty flag and an update PDU. The
 * setters link none of these: the attribute group marks the value dirty after storing and later
 * copies it into the PDU.
 */
#include <vistrelControl/vdcAttValue.h>

DtVdcAttributeValue::DtVdcAttributeValue() : xValue_(0.0), yValue_(0.0), dirty_(false), pdu_(nullptr) {}

// The update PDU is not copied: the group that copies values writes the
// other value's PDU over the fresh one itself.
DtVdcAttributeValue::DtVdcAttributeValue(const DtVdcAttributeValue& o)
    : text_(o.text_), xValue_(o.xValue_), yValue_(o.yValue_), dirty_(o.dirty_), pdu_(nullptr) {}

// Leaves this value's own PDU alone, so its ids and type stay as they were before the assignment.
DtVdcAttributeValue& DtVdcAttributeValue::operator=(const DtVdcAttributeValue& o) {
  text_ = o.text_;
  xValue_ = o.xValue_;
  yValue_ = o.yValue_;
  dirty_ = o.dirty_;
  return *this;
}

DtVdcAttributeValue::~DtVdcAttributeValue() {}

DtString DtVdcAttributeValue::textValue() const { return text_; }
void DtVdcAttributeValue::setTextValue(const DtString& text) { text_ = text; }
double DtVdcAttributeValue::xValue() const { return xValue_; }
void DtVdcAttributeValue::setXValue(double x) { xValue_ = x; }
double DtVdcAttributeValue::yValue() const { return yValue_; }
void DtVdcAttributeValue::setYValue(double y) { yValue_ = y; }
bool DtVdcAttributeValue::dirty() const { return dirty_; }
void DtVdcAttributeValue::setDirty(bool dirty) { dirty_ = dirty; }
DtVdcAttributeUpdatePdu& DtVdcAttributeValue::attributeUpdatePdu() { return pdu_; }
