/*
 * Adds a minimum and maximum to an attribute template that shows a single value. The bounds live
 * in the object and reach the packet only when updatePdu copies them there.
 */
#include <vistrelControl/vdcBarAttTemplate.h>

// Fixes the graphic kind for the base class and stores the bounds as given. The body does not
// write them to the packet, so updatePdu has to run before they show there.
DtVdcBarAttributeTemplateObject::DtVdcBarAttributeTemplateObject(unsigned id, unsigned templateId,
                                                                 const DtString& name, double minRange,
                                                                 double maxRange)
    : DtVdcAttributeTemplateObject(id, templateId, name, DtVdcGraphicSingleValue),
      minRange_(minRange),
      maxRange_(maxRange) {}

DtVdcBarAttributeTemplateObject::DtVdcBarAttributeTemplateObject(const DtVdcBarAttributeTemplateObject& o)
    : DtVdcAttributeTemplateObject(o), minRange_(o.minRange_), maxRange_(o.maxRange_) {}

DtVdcBarAttributeTemplateObject& DtVdcBarAttributeTemplateObject::operator=(
    const DtVdcBarAttributeTemplateObject& o) {
  if (this != &o) {
    DtVdcAttributeTemplateObject::operator=(o);
    minRange_ = o.minRange_;
    maxRange_ = o.maxRange_;
  }
  return *this;
}

DtVdcBarAttributeTemplateObject::~DtVdcBarAttributeTemplateObject() {}

void DtVdcBarAttributeTemplateObject::updatePdu() { attributePdu().setRange(minRange_, maxRange_); }

double DtVdcBarAttributeTemplateObject::minRange() const { return minRange_; }

double DtVdcBarAttributeTemplateObject::maxRange() const { return maxRange_; }
