// Text PDUs (family 2560): a label in the viewer's scene, anchored by the
// attachment block; the length-counted text ends the PDU.
#pragma once
#include <vistrelControl/vdcAttachablePdu.h>

class DtVdcTextPduBase : public DtVdcAttachablePdu {
public:
  DtVdcTextPduBase(const DtVdcTextPduBase& o) = default;
  DtVdcTextPduBase& operator=(const DtVdcTextPduBase& o) = default;
  ~DtVdcTextPduBase() override;

  // Resizes the PDU to end with the text; an empty text only zeroes the
  // length field.
  virtual void setText(DtString text);
  virtual DtString text() const;

  void printData() const override;
  // The block's fields, a blank, the text. Reading takes the last word.
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcTextPduBase();

private:
  int lengthField() const { return attachBlockEnd(); }
  int textStart() const { return currentLayout() ? 156 : 152; }
};

class DtVdcTextPdu : public DtVdcTextPduBase {
public:
  explicit DtVdcTextPdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcTextPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcTextPdu() override;
};

class DtVdcTextPduV0 : public DtVdcTextPduBase {
public:
  explicit DtVdcTextPduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcTextPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcTextPduV0() override;
};
