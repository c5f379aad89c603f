// Turns received kind-202 bytes into control PDU objects, and builds new
// empty ones by command.
#include <vistrelControl.h>

namespace {
// Found at byte 32, this value says that a parameter version follows at byte 36. View-control PDUs
// keep their ignore flags in those same bytes 32-35.
const unsigned int kDrawMarker = 0x600DF00D;

// Bytes known to be readable from p on: the holder's count when it holds p,
// else the header's own length claim.
long readable(const void* p, DtBufferPlaceHolder* holder) {
  // Counts from p, not from the start of the holder's buffer, because a PDU may begin part of the
  // way into it.
  const unsigned char* b = static_cast<const unsigned char*>(p);
  if (!b) return 0;
  if (holder && holder->bytes()) {
    // With a 200-byte buffer and p 40 bytes in, 160 bytes are readable. A p exactly at the end is
    // accepted and gives 0.
    if (b >= holder->bytes() && b <= holder->bytes() + holder->length()) return holder->bytes() + holder->length() - b;
    // A pointer outside the holder's buffer counts as having nothing readable, so create() and
    // createFromNet() return null for it.
    return 0;
  }
  // A holder without a byte pointer still has a length, which is taken as counted from p.
  if (holder) return holder->length();
  return 12;  // only the header is vouched for until its length is read
}

// The number of bytes that field reads may use. A holder's count wins over the header's claim;
// without a holder the length field at bytes 8-9 is used. In that case p must not be null, which
// callers make sure of by testing the PDU first.
long claimedLength(const void* p, DtBufferPlaceHolder* holder) {
  long n = readable(p, holder);
  if (holder) return n;
  DtNetU16 len;
  // Copied bytewise into the network type, so p needs no particular alignment; the cast below
  // gives the host value.
  std::memcpy(static_cast<void*>(&len), static_cast<const unsigned char*>(p) + 8, 2);
  return static_cast<unsigned short>(len);
}

// Copies a network field out of the raw bytes if it fits completely within avail. Otherwise the
// default-constructed value is returned and no byte is read. The 2-byte command at 26, for
// example, needs avail to be at least 28.
template <class N>
N rawField(const void* p, long avail, long offset) {
  N n;
  if (offset + static_cast<long>(sizeof(N)) <= avail)
    std::memcpy(static_cast<void*>(&n), static_cast<const unsigned char*>(p) + offset, sizeof(N));
  return n;
}

// Reads the command at the same offset as viewerCommand(), but before any PDU object exists,
// because the command decides which class to build.
unsigned short commandOf(const void* p, DtBufferPlaceHolder* holder) {
  return rawField<DtNetU16>(p, claimedLength(p, holder), 26);
}

// Returns 0 when the marker is absent, so callers can't tell that from a marker followed by
// version 0; both lead to the V0 classes. The version itself needs 38 readable bytes.
unsigned short paramVersionOf(const void* p, DtBufferPlaceHolder* holder) {
  long avail = claimedLength(p, holder);
  if (static_cast<unsigned int>(rawField<DtNetU32>(p, avail, 32)) != kDrawMarker) return 0;
  return rawField<DtNetU16>(p, avail, 36);
}
}  // namespace

// Tries the view commands, then the draw commands, and wraps whatever is left in the unknown
// class. A readable PDU of kind 202 therefore gives an object even when its command is not
// recognised.
DtPdu* DtVistrelControlPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  // The order of the tests matters: header->kind may be read only after three bytes are known to
  // be readable.
  if (!header || readable(header, holder) < 3 || header->kind != DtVistrelControlPduKind) return nullptr;
  DtNetViewControlPdu* pdu = reinterpret_cast<DtNetViewControlPdu*>(const_cast<DtNetPduHeader*>(header));
  if (DtVistrelControlPdu* v = createViewControl(pdu, holder, factory)) return v;
  if (DtVistrelControlPdu* d = createDrawControl(pdu, holder, factory)) return d;
  return new DtUnknownVistrelControlPdu(pdu, holder, factory);
}

// Differs from create() in the draw step: it goes straight to the current draw classes without
// looking at the parameter version, so it builds none of the V0 classes.
DtPdu* DtVistrelControlPdu::createFromNet(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                          DtPduFactory* factory) {
  if (!header || readable(header, holder) < 3 || header->kind != DtVistrelControlPduKind) return nullptr;
  DtNetViewControlPdu* pdu = reinterpret_cast<DtNetViewControlPdu*>(const_cast<DtNetPduHeader*>(header));
  if (DtVistrelControlPdu* v = createViewControl(pdu, holder, factory)) return v;
  if (DtVistrelControlPdu* d = createDrawControlCurrent(pdu, holder, factory)) return d;
  return new DtUnknownVistrelControlPdu(pdu, holder, factory);
}

DtVistrelControlPdu* DtVistrelControlPdu::createViewControl(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                            DtPduFactory* factory) {
  if (!pdu) return nullptr;
  // A status command is the plain command plus 500, and both build the same class: 7 and 507 each
  // give a DtTetherTrackVCPdu. The object still tells them apart through statusCommand().
  switch (commandOf(pdu, holder)) {
    case 0: case 500: return new DtAbsoluteVCPdu(pdu, holder, factory);
    case 1: case 501: return new DtTetherVCPdu(pdu, holder, factory);
    case 2: case 502: return new DtCompassVCPdu(pdu, holder, factory);
    case 3: case 503: return new DtMimicVCPdu(pdu, holder, factory);
    case 4: case 504: return new DtOffsetMimicVCPdu(pdu, holder, factory);
    case 5: case 505: return new DtOrbitVCPdu(pdu, holder, factory);
    case 6: case 506: return new DtTrackVCPdu(pdu, holder, factory);
    case 7: case 507: return new DtTetherTrackVCPdu(pdu, holder, factory);
    case 8: case 508: return new DtMimicTrackVCPdu(pdu, holder, factory);
    case 9: case 509: return new DtGroupVCPdu(pdu, holder, factory);
    case 10: case 510: return new DtModelessVCPdu(pdu, holder, factory);
    // Commands 11, 13 and 14 have no partner 500 higher, so 511, 513 and 514 fall to the default
    // here.
    case 11: return new DtOptionsPdu(pdu, holder, factory);
    case 12: case 512: return new DtPivotVCPdu(pdu, holder, factory);
    case 13: return new DtMoveVCPdu(pdu, holder, factory);
    case 14: return new DtRequestStateVCPdu(pdu, holder, factory);
    default: return nullptr;
  }
}

int DtVistrelControlPdu::drawControlParamVersion(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder) {
  return pdu ? paramVersionOf(pdu, holder) : 0;
}

DtVistrelControlPdu* DtVistrelControlPdu::createDrawControl(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                            DtPduFactory*) {
  if (!pdu) return nullptr;
  // A nonzero version of whatever value selects the current classes; 0 selects the V0 ones.
  if (drawControlParamVersion(pdu, holder) != 0) return createDrawControlCurrent(pdu, holder, nullptr);
  return createDrawControlV0(pdu, holder, nullptr);
}

DtVistrelControlPdu* DtVistrelControlPdu::createDrawControlCurrent(DtNetViewControlPdu* pdu,
                                                                   DtBufferPlaceHolder* holder,
                                                                   DtPduFactory* factory) {
  if (!pdu) return nullptr;
  switch (commandOf(pdu, holder)) {
    case DtVdcCommand: return new DtVdcCommandPdu(pdu, holder, factory);
    // One class serves both line commands here, while the V0 set has a separate class for
    // segmented lines.
    case DtVdcLine: case DtVdcSegmentedLine: return new DtVdcLinePdu(pdu, holder, factory);
    case DtVdcPolyObject: return new DtVdcPolyObjectPdu(pdu, holder, factory);
    case DtVdcTriangle: return new DtVdcTrianglePdu(pdu, holder, factory);
    case DtVdcArea: return new DtVdcAreaPdu(pdu, holder, factory);
    case DtVdcText: return new DtVdcTextPdu(pdu, holder, factory);
    case DtVdcAttribute: return new DtVdcAttributePdu(pdu, holder, factory);
    case DtVdcAttributeUpdate: return new DtVdcAttributeUpdatePdu(pdu, holder, factory);
    case DtVdcLayer: return new DtVdcLayerPdu(pdu, holder, factory);
    default: return nullptr;
  }
}

DtVistrelControlPdu* DtVistrelControlPdu::createDrawControlV0(DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                              DtPduFactory* factory) {
  if (!pdu) return nullptr;
  switch (commandOf(pdu, holder)) {
    case DtVdcCommand: return new DtVdcCommandPduV0(pdu, holder, factory);
    case DtVdcLine: return new DtVdcLinePduV0(pdu, holder, factory);
    case DtVdcSegmentedLine: return new DtVdcSegmentedLinePduV0(pdu, holder, factory);
    case DtVdcPolyObject: return new DtVdcPolyObjectPduV0(pdu, holder, factory);
    case DtVdcTriangle: return new DtVdcTrianglePduV0(pdu, holder, factory);
    case DtVdcArea: return new DtVdcAreaPduV0(pdu, holder, factory);
    case DtVdcText: return new DtVdcTextPduV0(pdu, holder, factory);
    case DtVdcAttribute: return new DtVdcAttributePduV0(pdu, holder, factory);
    case DtVdcAttributeUpdate: return new DtVdcAttributeUpdatePduV0(pdu, holder, factory);
    case DtVdcLayer: return new DtVdcLayerPduV0(pdu, holder, factory);
    default: return nullptr;
  }
}

// Builds an empty PDU that the caller owns and must delete. Command 503 is split into status and
// 3, so a DtMimicVCPdu is built first and then switched to its status form. Commands without an
// empty view PDU give null.
DtVistrelControlPdu* DtNewViewControlPdu(DtViewerCommand command) {
  int c = static_cast<int>(command);
  bool status = c >= 500 && c <= 512;
  // Refusals are settled before anything is allocated. Taking off the 500 first makes 510 fail
  // along with 10.
  switch (status ? c - 500 : c) {
    case 10:
      return nullptr;  // no modeless PDU is built empty
    case 11: case 13: case 14:
      if (status) return nullptr;  // these have no status form
      break;
    default:
      break;
  }
  DtVistrelControlPdu* pdu = nullptr;
  switch (status ? c - 500 : c) {
    case 0: pdu = new DtAbsoluteVCPdu(); break;
    case 1: pdu = new DtTetherVCPdu(); break;
    case 2: pdu = new DtCompassVCPdu(); break;
    case 3: pdu = new DtMimicVCPdu(); break;
    case 4: pdu = new DtOffsetMimicVCPdu(); break;
    case 5: pdu = new DtOrbitVCPdu(); break;
    case 6: pdu = new DtTrackVCPdu(); break;
    case 7: pdu = new DtTetherTrackVCPdu(); break;
    case 8: pdu = new DtMimicTrackVCPdu(); break;
    case 9: pdu = new DtGroupVCPdu(); break;
    case 11: pdu = new DtOptionsPdu(); break;
    case 12: pdu = new DtPivotVCPdu(); break;
    case 13: pdu = new DtMoveVCPdu(); break;
    case 14: pdu = new DtRequestStateVCPdu(); break;
    default: return nullptr;
  }
  // Has to follow construction, because it adds 500 to the command the new PDU already holds.
  if (status) pdu->setStatusCommand(true);
  return pdu;
}

// A null from the view side also covers the commands it refuses, such as 10 or 511, so those are
// passed on to the draw side as well.
DtVistrelControlPdu* DtNewVistrelControlPdu(DtViewerCommand command) {
  if (DtVistrelControlPdu* pdu = DtNewViewControlPdu(command)) return pdu;
  return DtNewDrawControlPdu(command);
}

// Leaves the connection untouched; DtVistrelControlPdu::addCallback adds the creator for kind 202
// itself.
void DtVistrelControlRegister(DtExerciseConn*) {}
