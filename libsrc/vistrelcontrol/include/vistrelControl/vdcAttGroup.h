// A placed attribute panel: an instance of a group template at an anchor,
// holding one value per attribute of its template. Each changed value
// travels in its own attribute-update PDU.
#pragma once
#include <map>
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcAttGrpTemplate.h>
#include <vistrelControl/vdcAttValue.h>
#include <vistrelControl/vdcAttributePdu.h>
#include <vistrelControl/vdcColor.h>
#include <vistrelControl/vdcObject.h>

class DtVdcAttributeGroupObject : public DtVdcObject {
public:
  // The template must outlive the group. The group gets a clean value for
  // every attribute template its template has now; with a null template it
  // has none.
  DtVdcAttributeGroupObject(unsigned id, DtVdcAttributeGroupTemplateObject* groupTemplate,
                            const DtVdc3DAttachPoint& attachment, const DtVector64& enuOffset, DtVdcColor color,
                            bool flashing);
  // The copy owns values of its own.
  DtVdcAttributeGroupObject(const DtVdcAttributeGroupObject& o);
  DtVdcAttributeGroupObject& operator=(const DtVdcAttributeGroupObject& o);
  // Deletes the values, not the template.
  ~DtVdcAttributeGroupObject() override;

  // A DtVdcAttributePdu of type 2572.
  DtVistrelDrawControlPdu* pdu() override;
  // Anchor, offset, colour and flashing; the values have PDUs of their own.
  void updatePdu() override;

  virtual DtVdcAttributeGroupTemplateObject* attributeGroupTemplate() const;
  virtual DtVdc3DAttachPoint attachment() const;
  virtual DtVdc3DAttachPoint& attachment();
  virtual void setAttachment(const DtVdc3DAttachPoint& attachment);
  virtual DtVector64 enuOffset() const;
  virtual DtVector64& enuOffset();
  virtual void setEnuOffset(const DtVector64& offset);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // Values by attribute id. A setter stores and marks the value dirty; none
  // checks the attribute's type. An id with no value throws DtException
  // ("Invalid attribute ID") and changes nothing.
  virtual DtString bmpAttributeValue(unsigned attributeId) const;
  virtual void setBmpAttributeValue(unsigned attributeId, const DtString& value);
  virtual double numericAttributeValue(unsigned attributeId) const;
  virtual void setNumericAttributeValue(unsigned attributeId, double value);
  virtual double valueBarAttributeValue(unsigned attributeId) const;
  virtual void setValueBarAttributeValue(unsigned attributeId, double value);
  virtual double graphAttributeValueX(unsigned attributeId) const;
  virtual void setGraphAttributeValueX(unsigned attributeId, double value);
  virtual double graphAttributeValueY(unsigned attributeId) const;
  virtual void setGraphAttributeValueY(unsigned attributeId, double value);

  // The values by attribute id; the drawer walks it to send the dirty ones.
  virtual std::map<unsigned, DtVdcAttributeValue*>& attributeValueMap();
  // Writes a dirty value into its update PDU by its attribute's type and
  // leaves it dirty (the drawer clears it once sent); a value of a no-value
  // attribute just becomes clean. An id with no value throws.
  virtual void updateAttributePdu(unsigned attributeId);
  // updateAttributePdu for every value, in ascending id order.
  virtual void updateAllAttributePdus();

  // The steps of updatePdu().
  virtual void setPduAttach();
  virtual void setPduOffset();
  virtual void setPduColor();
  virtual void setPduFlashing();

  // One clean value per attribute template, its update PDU addressed to it.
  virtual void createAttributes();
  virtual void destroyAttributes();
  // Replaces the values by copies of other's, update PDUs included.
  virtual void copyAttributes(const std::map<unsigned, DtVdcAttributeValue*>& other);

private:
  DtVdcAttributeValue* findValue(unsigned attributeId) const;

  DtVdc3DAttachPoint attachment_;
  DtVector64 enuOffset_;
  DtVdcColor color_;
  bool flashing_;
  DtVdcAttributeGroupTemplateObject* groupTemplate_;
  std::map<unsigned, DtVdcAttributeValue*> values_;
  DtVdcAttributePdu pdu_;
};
