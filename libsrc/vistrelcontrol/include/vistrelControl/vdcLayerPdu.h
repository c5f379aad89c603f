// Layer PDUs (family 2590): declare a named draw layer. The name ends the PDU.
#pragma once
#include <vistrelControl/vistrelDrawControlPdu.h>

class DtVdcLayerPduBase : public DtVistrelDrawControlPdu {
public:
  DtVdcLayerPduBase(const DtVdcLayerPduBase& o) = default;
  DtVdcLayerPduBase& operator=(const DtVdcLayerPduBase& o) = default;
  ~DtVdcLayerPduBase() override;

  // An empty name sets the length to 0 and leaves the bytes as they are.
  virtual void setName(DtString name);
  virtual DtString name() const;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcLayerPduBase() {}
};

class DtVdcLayerPdu : public DtVdcLayerPduBase {
public:
  explicit DtVdcLayerPdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcLayerPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  DtVdcLayerPdu(const DtVdcLayerPdu& o) = default;
  DtVdcLayerPdu& operator=(const DtVdcLayerPdu& o) = default;
  ~DtVdcLayerPdu() override;
};

class DtVdcLayerPduV0 : public DtVdcLayerPduBase {
public:
  explicit DtVdcLayerPduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcLayerPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  DtVdcLayerPduV0(const DtVdcLayerPduV0& o) = default;
  DtVdcLayerPduV0& operator=(const DtVdcLayerPduV0& o) = default;
  ~DtVdcLayerPduV0() override;
};
