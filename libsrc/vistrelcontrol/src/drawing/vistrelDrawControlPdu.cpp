#include <algorithm>
#include <cctype>
#include <cstring>
#include <qv/dump.h>
#include <vistrelControl/vistrelDrawControlPdu.h>

namespace {
// The DIS length field is 16 bits: a longer PDU could not say how long it is.
const unsigned long kMaxPduLength = 65535;
}  // namespace

DtVistrelDrawControlPdu::DtVistrelDrawControlPdu() {}

DtVistrelDrawControlPdu::DtVistrelDrawControlPdu(const DtVistrelDrawControlPdu& o)
    : DtVistrelControlPdu(o),
      scratchText_(o.scratchText_),
      versionKnown_(o.versionKnown_),
      versionAt_(o.versionAt_),
      version_(o.version_) {}  // the text cache stays empty: a copy reads its text again

DtVistrelDrawControlPdu& DtVistrelDrawControlPdu::operator=(const DtVistrelDrawControlPdu& o) {
  if (this != &o) {
    DtVistrelControlPdu::operator=(o);
    scratchText_ = o.scratchText_;
    textKnown_ = false;
    versionKnown_ = false;
  }
  return *this;
}

DtVistrelDrawControlPdu::~DtVistrelDrawControlPdu() {}

DtNetU32 DtVistrelDrawControlPdu::objectId() const { return netField<DtNetU32>(currentLayout() ? 40 : 32); }

void DtVistrelDrawControlPdu::setObjectId(DtNetU32 id) {
  setNetField<DtNetU32>(currentLayout() ? 40 : 32, static_cast<unsigned int>(id));
}

void DtVistrelDrawControlPdu::setType(DtNetU32 t) {
  setNetField<DtNetU32>(currentLayout() ? 44 : 36, static_cast<unsigned int>(t));
}

DtNetU32 DtVistrelDrawControlPdu::type() const { return netField<DtNetU32>(currentLayout() ? 44 : 36); }

int DtVistrelDrawControlPdu::paramVersion() const { return layoutVersion(); }

void DtVistrelDrawControlPdu::readLayoutVersion() const {
  version_ = static_cast<unsigned int>(netField<DtNetU32>(32)) == DtDRAW_CONTROL_VERSION_MARKER
                 ? static_cast<unsigned short>(netField<DtNetU16>(36))
                 : 0;
  versionAt_ = writeCount();
  versionKnown_ = true;
}

void DtVistrelDrawControlPdu::setParamVersion(unsigned int version) {
  if (version == 0) return;
  setNetField<DtNetU32>(32, DtDRAW_CONTROL_VERSION_MARKER);
  setNetField<DtNetU16>(36, static_cast<unsigned short>(version));
}

int DtVistrelDrawControlPdu::setInternalText(DtString text, unsigned long position) {
  unsigned long n = static_cast<unsigned long>(text.length());
  if (n == 0) return 0;
  // Refused rather than wrapping the header's length field.
  if (position > kMaxPduLength || n > kMaxPduLength - position) return 0;
  changeSize(static_cast<int>(position + n));
  writeBytes(static_cast<long>(position), text.c_str(), static_cast<int>(n));
  return static_cast<int>(n);
}

DtString DtVistrelDrawControlPdu::internalText(int length, unsigned long position) const {
  if (length <= 0 || position > kMaxPduLength) return DtString();
  // Read again only when the bytes, or what is asked for, changed.
  if (textKnown_ && textAt_ == writeCount() && textLength_ == length && textPosition_ == position) return scratchText_;
  // A length field of received bytes may claim more than arrived.
  int n = std::min(length, bytesFrom(static_cast<long>(position)));
  std::string s(static_cast<size_t>(n), '\0');
  if (n > 0) readBytes(static_cast<long>(position), &s[0], n);
  // As a C text it ends at its first NUL.
  s.resize(std::strlen(s.c_str()));
  scratchText_ = DtString(std::move(s));
  textKnown_ = true;
  textAt_ = writeCount();
  textLength_ = length;
  textPosition_ = position;
  return scratchText_;
}

void DtVistrelDrawControlPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpInteger("ObjectId", static_cast<unsigned int>(objectId()));
  unsigned int t = type();
  DtDumpEnum("Type", typeString(static_cast<int>(t)), t);
  int v = paramVersion();
  if (v != 0) DtDumpInteger("Param Version", v);
}

const char* DtVistrelDrawControlPdu::typeString(int t) {
  // Only the draw side of the command values has printed names here.
  if (t != DtVdcUndefined && (t < DtVdcObjectPdu || t > DtVdcLayer)) return "UnknownEnum";
  return DtEnumString(static_cast<DtViewerCommand>(t));
}

void DtVistrelDrawControlPdu::initReceived(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                           DtPduFactory* factory, DtViewerCommand family) {
  initPdu(pdu, holder, factory);
  setViewerCommand(family);
}

const char* DtVistrelDrawControlPdu::skipTextFields(const char* text, int count) {
  if (!text) return "";
  const char* p = text;
  for (int i = 0; i < count && *p; ++i) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  return p;
}
