/*
 * Keeps a layer's name in a draw control PDU as text with a length field, and converts the PDU to
 * and from a line holding id and name. The length and the text sit at different offsets in the
 * current and the version-0 layout, so both accessors ask currentLayout() first. The concrete
 * classes add only their starting size and command.
 */
#include <cctype>
#include <cstdio>
#include <qv/dump.h>
#include <vistrelControl/vdcLayerPdu.h>

DtVdcLayerPduBase::~DtVdcLayerPduBase() {}

void DtVdcLayerPduBase::setName(DtString text) {
  bool current = currentLayout();
  // The text begins where an empty PDU ends, at 52 or 56 bytes. The length field takes what
  // setInternalText() returns, so the text goes in first.
  int n = setInternalText(text, current ? 52 : 56);
  setNetField<DtNetU32>(current ? 48 : 44, static_cast<unsigned int>(n));
}

DtString DtVdcLayerPduBase::name() const {
  bool current = currentLayout();
  unsigned int n = netField<DtNetU32>(current ? 48 : 44);
  // internalText stops at the bytes held, whatever the length field claims.
  int length = n > 0x7fffffffu ? 0x7fffffff : static_cast<int>(n);
  return internalText(length, current ? 52 : 56);
}

void DtVdcLayerPduBase::printData() const {
  DtVistrelDrawControlPdu::printData();
  DtDumpString("Name:", name().c_str());
}

const char* DtVdcLayerPduBase::string() const {
  DtString n = name();
  // appendText() adds to the buffer, so an earlier text must go first.
  textBuffer().clear();
  appendText("%u %s", static_cast<unsigned int>(objectId()), n.c_str());
  return textBuffer().c_str();
}

void DtVdcLayerPduBase::setFromString(const char* text) {
  if (!text) return;
  unsigned int id = objectId();
  int used = 0;
  // The result does not count %n. For "12 roads" it is 1, with id 12 and used 2.
  if (std::sscanf(text, "%u%n", &id, &used) < 1) return;
  setObjectId(id);
  // The name is the next word, however long.
  const char* p = text + used;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* end = p;
  while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
  // A text without a name word leaves the name as it is.
  if (end != p) setName(DtString(p, static_cast<size_t>(end - p)));
}

DtVdcLayerPdu::DtVdcLayerPdu(DtBufferPlaceHolder* holder) {
  initPdu(52, holder);
  setViewerCommand(DtVdcLayer);
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcLayerPdu::DtVdcLayerPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcLayer);
}

DtVdcLayerPdu::~DtVdcLayerPdu() {}

DtVdcLayerPduV0::DtVdcLayerPduV0(DtBufferPlaceHolder* holder) {
  initPdu(56, holder);
  setViewerCommand(DtVdcLayer);
}

DtVdcLayerPduV0::DtVdcLayerPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                 DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcLayer);
}

DtVdcLayerPduV0::~DtVdcLayerPduV0() {}
