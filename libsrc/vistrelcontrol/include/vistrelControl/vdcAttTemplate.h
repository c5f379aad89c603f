// One row of an attribute panel's layout: an attribute id, its name and the
// kind of value it shows. Attribute templates are made and owned by their
// group template.
#pragma once
#include <qv/dtString.h>
#include <vistrelControl/vdcAttributePdu.h>
#include <vistrelControl/vdcObject.h>

class DtVdcAttributeTemplateObject : public DtVdcObject {
public:
  // Of a fixed type, so any number a client casts to it is a value.
  enum DtVdcAttributeType : int {
    DtVdcNoValue = 0,             // draw type 2573
    DtVdcSingleValue = 1,         // 2574
    DtVdcGraphicSingleValue = 2,  // 2575, a bar
    DtVdcGraphicListValue = 3,    // 2576, a graph point
    DtVdcBitmap = 4               // 2577, the value is a text
  };

  // id: the attribute id; templateId: the id of its group template. The PDU
  // is complete once built (a bar's range excepted).
  DtVdcAttributeTemplateObject(unsigned id, unsigned templateId, const DtString& name, DtVdcAttributeType type);
  DtVdcAttributeTemplateObject(const DtVdcAttributeTemplateObject& o);
  DtVdcAttributeTemplateObject& operator=(const DtVdcAttributeTemplateObject& o);
  ~DtVdcAttributeTemplateObject() override;

  DtVistrelDrawControlPdu* pdu() override;
  // Nothing to write: the constructor filled the PDU.
  void updatePdu() override;

  virtual DtString name() const;
  virtual unsigned templateId() const;
  virtual DtVdcAttributeType attributeType() const;

protected:
  DtVdcAttributePdu& attributePdu() { return pdu_; }

private:
  unsigned templateId_;
  DtString name_;
  DtVdcAttributeType attributeType_;
  DtVdcAttributePdu pdu_;
};
