// The layout of an attribute panel: a name and one attribute template per
// row. Attribute groups are placed instances of it.
#pragma once
#include <list>
#include <map>
#include <qv/dtString.h>
#include <vistrelControl/vdcAttTemplate.h>
#include <vistrelControl/vdcAttributePdu.h>
#include <vistrelControl/vdcObject.h>

class DtVdcAttributeGroupTemplateObject : public DtVdcObject {
public:
  // The PDU is complete once built: type 2571, the name and the id.
  DtVdcAttributeGroupTemplateObject(unsigned id, const DtString& name);
  // The copy gets attribute templates of its own, of the same classes, in
  // the same order and under the same ids.
  DtVdcAttributeGroupTemplateObject(const DtVdcAttributeGroupTemplateObject& o);
  DtVdcAttributeGroupTemplateObject& operator=(const DtVdcAttributeGroupTemplateObject& o);
  // Deletes every attribute template it made.
  ~DtVdcAttributeGroupTemplateObject() override;

  DtVistrelDrawControlPdu* pdu() override;
  // Nothing to write: the constructor filled the PDU.
  void updatePdu() override;

  virtual DtString name() const;
  // Makes an attribute template of this template, which owns it. An id used
  // again names the newer one; both stay in the list, are sent and deleted.
  virtual DtVdcAttributeTemplateObject* createAttributeTemplate(
      unsigned attributeId, const DtString& name, DtVdcAttributeTemplateObject::DtVdcAttributeType type);
  // The same for a bar over minRange..maxRange.
  virtual DtVdcAttributeTemplateObject* createAttributeTemplate(unsigned attributeId, const DtString& name,
                                                                double minRange, double maxRange);
  // In creation order.
  virtual std::list<DtVdcAttributeTemplateObject*>& attributeTemplates();
  // Null when there is none of that id.
  virtual DtVdcAttributeTemplateObject* attributeTemplate(unsigned attributeId);

private:
  void copyTemplates(const DtVdcAttributeGroupTemplateObject& o);
  void deleteTemplates();

  DtString name_;
  std::map<unsigned, DtVdcAttributeTemplateObject*> templateMap_;
  std::list<DtVdcAttributeTemplateObject*> templateList_;
  DtVdcAttributePdu pdu_;
};
