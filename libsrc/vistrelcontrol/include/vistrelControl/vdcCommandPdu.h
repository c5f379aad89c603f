// Command PDUs (family 2510): remove, hide or show a drawn object, add it to
// or take it out of a layer, show or hide one attribute of a panel. The draw
// type is the command.
#pragma once
#include <vistrelControl/vistrelDrawControlPdu.h>

class DtVdcCommandPduBase : public DtVistrelDrawControlPdu {
public:
  DtVdcCommandPduBase(const DtVdcCommandPduBase& o) = default;
  DtVdcCommandPduBase& operator=(const DtVdcCommandPduBase& o) = default;
  ~DtVdcCommandPduBase() override;

  // The layer of an add/remove-from-layer command (the attribute group for
  // the attribute commands).
  virtual DtNetU32 layerId() const;
  virtual void setLayerId(DtNetU32 id);

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcCommandPduBase() {}
};

class DtVdcCommandPdu : public DtVdcCommandPduBase {
public:
  explicit DtVdcCommandPdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcCommandPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  DtVdcCommandPdu(const DtVdcCommandPdu& o) = default;
  DtVdcCommandPdu& operator=(const DtVdcCommandPdu& o) = default;
  ~DtVdcCommandPdu() override;
};

class DtVdcCommandPduV0 : public DtVdcCommandPduBase {
public:
  explicit DtVdcCommandPduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcCommandPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  DtVdcCommandPduV0(const DtVdcCommandPduV0& o) = default;
  DtVdcCommandPduV0& operator=(const DtVdcCommandPduV0& o) = default;
  ~DtVdcCommandPduV0() override;
};
