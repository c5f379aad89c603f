// An attribute shown as a bar over a range (attribute type 2).
#pragma once
#include <vistrelControl/vdcAttTemplate.h>

class DtVdcBarAttributeTemplateObject : public DtVdcAttributeTemplateObject {
public:
  DtVdcBarAttributeTemplateObject(unsigned id, unsigned templateId, const DtString& name, double minRange,
                                  double maxRange);
  DtVdcBarAttributeTemplateObject(const DtVdcBarAttributeTemplateObject& o);
  DtVdcBarAttributeTemplateObject& operator=(const DtVdcBarAttributeTemplateObject& o);
  ~DtVdcBarAttributeTemplateObject() override;

  // Writes the range; the constructor leaves that to the first send.
  void updatePdu() override;

  virtual double minRange() const;
  virtual double maxRange() const;

private:
  double minRange_;
  double maxRange_;
};
