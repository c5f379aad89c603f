/*
 * Stores a text and its length in a PDU and reads them back. The base class does the work through
 * textStart and lengthField, so the same code serves both the current layout and V0, whose
 * constructors differ in size and default bytes.
 */
#include <cstring>
#include <qv/dump.h>
#include <vistrelControl/vdcTextPdu.h>

DtVdcTextPduBase::DtVdcTextPduBase() {}
DtVdcTextPduBase::~DtVdcTextPduBase() {}

// The length stored is the count setInternalText returns, not one measured from the argument, so
// the text must be written first.
void DtVdcTextPduBase::setText(DtString text) {
  int n = setInternalText(text, static_cast<unsigned long>(textStart()));
  setNetField<DtNetU32>(lengthField(), static_cast<unsigned int>(n));
}

DtString DtVdcTextPduBase::text() const {
  unsigned int n = netField<DtNetU32>(lengthField());
  // internalText keeps to the bytes held, whatever a received count claims.
  int length = n > 0x7fffffffu ? 0x7fffffff : static_cast<int>(n);
  return internalText(length, static_cast<unsigned long>(textStart()));
}

void DtVdcTextPduBase::printData() const {
  DtVdcAttachablePdu::printData();
  DtDumpString("Text:", text());
}

const char* DtVdcTextPduBase::string() const {
  // The text is fetched before the base string() call and appended after it. The returned pointer
  // refers to textBuffer, so it holds only until that buffer changes.
  DtString t = text();
  DtVdcAttachablePdu::string();
  appendText(" %s", t.c_str());
  return textBuffer().c_str();
}

void DtVdcTextPduBase::setFromString(const char* s) {
  if (!s) return;
  DtVdcAttachablePdu::setFromString(s);
  // Only a text with more than the block's 19 fields carries a text: its
  // last word (empty when the text ends in a blank).
  if (*skipTextFields(s, 19) != ' ') return;
  // strrchr finds at least the blank just tested, so its result is not null here.
  setText(DtString(std::strrchr(s, ' ') + 1));
}

DtVdcTextPdu::DtVdcTextPdu(DtBufferPlaceHolder* holder) {
  initPdu(156, holder);
  setViewerCommand(DtVdcText);
  if (!holder) {
    // With a holder given, these two bytes stay as initPdu leaves them.
    setByteAt(50, 50);
    setByteAt(51, 50);
  }
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcTextPdu::DtVdcTextPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcText);
}

DtVdcTextPdu::~DtVdcTextPdu() {}

DtVdcTextPduV0::DtVdcTextPduV0(DtBufferPlaceHolder* holder) {
  initPdu(152, holder);
  setViewerCommand(DtVdcText);
  if (!holder) setByteAt(42, 50);
}

DtVdcTextPduV0::DtVdcTextPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcText);
}

DtVdcTextPduV0::~DtVdcTextPduV0() {}
