// One value of an attribute group: what the client last set and whether it
// still has to be sent, with the update PDU that carries it.
#pragma once
#include <qv/dtString.h>
#include <vistrelControl/vdcAttributePdu.h>

class DtVdcAttributeValue {
public:
  // Empty text, x and y 0, clean.
  DtVdcAttributeValue();
  // Copies text, x, y and dirty; the update PDU is a fresh one of its own.
  DtVdcAttributeValue(const DtVdcAttributeValue& o);
  // Copies text, x, y and dirty; keeps its own update PDU.
  DtVdcAttributeValue& operator=(const DtVdcAttributeValue& o);
  ~DtVdcAttributeValue();

  DtString textValue() const;
  void setTextValue(const DtString& text);
  double xValue() const;
  void setXValue(double x);
  double yValue() const;
  void setYValue(double y);
  // True when the value changed since it was last sent. Only setDirty()
  // changes it.
  bool dirty() const;
  void setDirty(bool dirty);

  DtVdcAttributeUpdatePdu& attributeUpdatePdu();

private:
  DtString text_;
  double xValue_;
  double yValue_;
  bool dirty_;
  DtVdcAttributeUpdatePdu pdu_;
};
