/*
 * Reads, writes and prints a packet that carries a command type and an object id, plus a layer id
 * for the two commands that add to or remove from a layer. The type decides whether the layer id
 * appears in the dump and in the text form. The layer id's place depends on whether the packet has
 * the current or the V0 layout.
 */
#include <cstdio>
#include <qv/dump.h>
#include <vistrelControl/vdcCommandPdu.h>

namespace {
bool namesLayer(int type) { return type == DtVdcCommandAddToLayer || type == DtVdcCommandRemoveFromLayer; }
}  // namespace

DtVdcCommandPduBase::~DtVdcCommandPduBase() {}

// The getter and setter must use the same pair of offsets, 48 for the current layout and 44 for
// V0.
DtNetU32 DtVdcCommandPduBase::layerId() const { return netField<DtNetU32>(currentLayout() ? 48 : 44); }

void DtVdcCommandPduBase::setLayerId(DtNetU32 id) {
  setNetField<DtNetU32>(currentLayout() ? 48 : 44, static_cast<unsigned int>(id));
}

void DtVdcCommandPduBase::printData() const {
  int t = static_cast<int>(static_cast<unsigned int>(type()));
  DtVistrelDrawControlPdu::printData();
  if (namesLayer(t)) DtDumpInteger("LayerId:", static_cast<unsigned int>(layerId()));
}

const char* DtVdcCommandPduBase::string() const {
  int t = static_cast<int>(static_cast<unsigned int>(type()));
  unsigned int id = objectId();
  // The result points into this buffer, so a later call that rebuilds the text overwrites it.
  textBuffer().clear();
  if (namesLayer(t))
    appendText("%u %d %u", id, t, static_cast<unsigned int>(layerId()));
  else
    appendText("%u %d", id, t);
  return textBuffer().c_str();
}

void DtVdcCommandPduBase::setFromString(const char* text) {
  if (!text) return;
  // Fields the text does not hold keep their values.
  unsigned int id = objectId();
  int t = static_cast<int>(static_cast<unsigned int>(type()));
  std::sscanf(text, "%u %d", &id, &t);
  setObjectId(id);
  setType(static_cast<unsigned int>(t));
  // Tests the type just read, not the earlier one, so a text can switch the packet to a layer
  // command and name the layer at once. With no third field the stored layer id stays.
  if (namesLayer(t)) {
    unsigned int layer = layerId();
    if (std::sscanf(text, "%u %d %u", &id, &t, &layer) == 3) setLayerId(layer);
  }
}

DtVdcCommandPdu::DtVdcCommandPdu(DtBufferPlaceHolder* holder) {
  initPdu(52, holder);
  // Done only when the packet has no holder; with one, this field is not written here.
  if (!holder) setNetField<DtNetU32>(44, static_cast<unsigned int>(DtVdcUndefined));
  setViewerCommand(DtVdcCommand);
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcCommandPdu::DtVdcCommandPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                 DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcCommand);
}

DtVdcCommandPdu::~DtVdcCommandPdu() {}

DtVdcCommandPduV0::DtVdcCommandPduV0(DtBufferPlaceHolder* holder) {
  initPdu(56, holder);
  if (!holder) setNetField<DtNetU32>(36, static_cast<unsigned int>(DtVdcUndefined));
  setViewerCommand(DtVdcCommand);
}

DtVdcCommandPduV0::DtVdcCommandPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                     DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcCommand);
}

DtVdcCommandPduV0::~DtVdcCommandPduV0() {}
