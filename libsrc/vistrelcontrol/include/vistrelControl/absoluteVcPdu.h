// Absolute mode (command 0, 76 bytes): the eyepoint at a world location and
// orientation.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

// Carries an eyepoint as three doubles and three floats behind the control header, filling bytes
// 40 to 75 of the PDU. A sender builds an empty PDU and calls the setters; a receiver binds one to
// received bytes and calls the getters.
class DtAbsoluteVCPdu : public DtVistrelControlPdu {
public:
  explicit DtAbsoluteVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtAbsoluteVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtAbsoluteVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Doubles at 40, 48, 56.
  const DtVector64& worldLocation() const;
  void setWorldLocation(const DtVector64& location);
  // Floats at 64, 68, 72.
  const DtTaitBryan& orientation() const;
  void setOrientation(const DtTaitBryan& orientation);

private:
  // Mutable because the const getters return references and need storage to refer to.
  mutable DtVector64 location_;
  mutable DtTaitBryan orientation_;
};
