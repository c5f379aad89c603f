// Base of every draw-control PDU: the draw header (version marker, parameter
// version, object id, draw type, flags) in the current and the version-0
// layout, and a variable-length text at the end of the PDU.
#pragma once
#include <qv/dtString.h>
#include <qv/netTypes.h>
#include <vistrelControl/vistrelControlPdu.h>

// Bytes 32-35 of a current-form draw PDU.
const unsigned int DtDRAW_CONTROL_VERSION_MARKER = 0x600DF00Du;
// The parameter version this library writes.
const unsigned int DtCURRENT_DRAW_CONTROL_VERSION = 1;

class DtVistrelDrawControlPdu : public DtVistrelControlPdu {
public:
  DtVistrelDrawControlPdu();
  DtVistrelDrawControlPdu(const DtVistrelDrawControlPdu& o);
  DtVistrelDrawControlPdu& operator=(const DtVistrelDrawControlPdu& o);
  ~DtVistrelDrawControlPdu() override;

  virtual DtNetU32 objectId() const;
  virtual void setObjectId(DtNetU32 id);
  virtual void setType(DtNetU32 type);
  virtual DtNetU32 type() const;
  // From the bytes: the U16 at 36 when bytes 32-35 hold the marker, else 0.
  virtual int paramVersion() const;
  // Stores the text's bytes (no NUL) from position on, making them the end
  // of the PDU; returns how many were stored (0 for an empty text).
  virtual int setInternalText(DtString text, unsigned long position);
  // The length bytes from position on; never reads past the bytes held.
  virtual DtString internalText(int length, unsigned long position) const;
  // 0 writes nothing; any other value writes the marker and the version.
  virtual void setParamVersion(unsigned int version);

  void printData() const override;

  // Printed name of a draw family or draw type; "UnknownEnum" otherwise.
  static const char* typeString(int type);

protected:
  // Every draw class picks its layout from the bytes: the current one only
  // for parameter version 1. Worked out once, and again only after the
  // bytes change.
  bool currentLayout() const { return layoutVersion() == static_cast<int>(DtCURRENT_DRAW_CONTROL_VERSION); }
  int layoutVersion() const {
    if (!versionKnown_ || versionAt_ != writeCount()) readLayoutVersion();
    return version_;
  }
  // Offset of the per-family flags byte.
  int flagsOffset() const { return currentLayout() ? 38 : 40; }
  // Binds to received bytes, then writes the family into the command.
  void initReceived(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory,
                    DtViewerCommand family);
  // The text after the first count blank-separated fields (the end of the
  // text when it holds fewer); for readers of extended text forms.
  static const char* skipTextFields(const char* text, int count);

private:
  void readLayoutVersion() const;

  mutable DtString scratchText_;
  // The last text read, and where and when from.
  mutable bool textKnown_ = false;
  mutable unsigned textAt_ = 0;
  mutable int textLength_ = 0;
  mutable unsigned long textPosition_ = 0;
  mutable bool versionKnown_ = false;
  mutable unsigned versionAt_ = 0;
  mutable int version_ = 0;
};

// An empty current-form draw PDU for a draw type, or null. The caller owns it.
DtVistrelDrawControlPdu* DtNewDrawControlPdu(DtViewerCommand type);
// The same in the version-0 form.
DtVistrelDrawControlPdu* DtNewDrawControlPduV0(DtViewerCommand type);
