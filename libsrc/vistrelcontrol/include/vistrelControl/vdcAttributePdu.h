// Attribute panels: the attribute PDU (family 2570) defines a group
// template, an attribute group or an attribute template; the
// attribute-update PDU (family 2580) changes one value of a group.
#pragma once
#include <vistrelControl/vdcAttachablePdu.h>

class DtVdcAttributePduBase : public DtVdcAttachablePdu {
public:
  DtVdcAttributePduBase(const DtVdcAttributePduBase& o) = default;
  DtVdcAttributePduBase& operator=(const DtVdcAttributePduBase& o) = default;
  ~DtVdcAttributePduBase() override;

  // The name ends the PDU.
  virtual void setName(DtString name);
  virtual DtString name() const;
  virtual DtNetU32 attributeGroupId() const;
  virtual void setAttributeGroupId(DtNetU32 id);
  // The whole flags byte: it is shared with the flashing bit, so any set
  // bit reads as a range, and setRange() writes the byte as 1.
  virtual bool hasRange() const;
  virtual double rangeMin() const;
  virtual double rangeMax() const;
  virtual void setRange(double min, double max);

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcAttributePduBase();

private:
  struct Layout {
    int rangeMin, rangeMax, groupId, nameLength, name;
  };
  const Layout& layout() const;
};

class DtVdcAttributePdu : public DtVdcAttributePduBase {
public:
  explicit DtVdcAttributePdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcAttributePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcAttributePdu() override;
};

class DtVdcAttributePduV0 : public DtVdcAttributePduBase {
public:
  explicit DtVdcAttributePduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcAttributePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcAttributePduV0() override;
};

class DtVdcAttributeUpdatePduBase : public DtVistrelDrawControlPdu {
public:
  DtVdcAttributeUpdatePduBase(const DtVdcAttributeUpdatePduBase& o) = default;
  DtVdcAttributeUpdatePduBase& operator=(const DtVdcAttributeUpdatePduBase& o) = default;
  ~DtVdcAttributeUpdatePduBase() override;

  // The text ends the PDU.
  virtual void setText(DtString text);
  virtual DtString text() const;
  virtual DtNetU32 groupId() const;
  virtual void setGroupId(DtNetU32 id);
  virtual double valueX() const;
  virtual double valueY() const;
  virtual void setValueX(double x);
  virtual void setValueY(double y);

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcAttributeUpdatePduBase();

private:
  int groupField() const { return currentLayout() ? 64 : 44; }
  int textLengthField() const { return currentLayout() ? 68 : 64; }
  int textStart() const { return currentLayout() ? 72 : 76; }
};

class DtVdcAttributeUpdatePdu : public DtVdcAttributeUpdatePduBase {
public:
  explicit DtVdcAttributeUpdatePdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcAttributeUpdatePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcAttributeUpdatePdu() override;
};

class DtVdcAttributeUpdatePduV0 : public DtVdcAttributeUpdatePduBase {
public:
  explicit DtVdcAttributeUpdatePduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcAttributeUpdatePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcAttributeUpdatePduV0() override;
};
