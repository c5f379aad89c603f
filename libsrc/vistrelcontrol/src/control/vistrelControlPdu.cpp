/*
 * Implements what the control PDUs have in common: viewer and sender ids, command and ignore flags
 * at fixed byte offsets, plus a text buffer for string forms. Field accessors read and write the
 * message bytes directly, so no second copy of a value has to be kept in step. The id getters and
 * the text functions return references or pointers into members of the object, which later calls
 * overwrite; callers that keep a result must copy it. One process-wide flag makes the version
 * notice appear once.
 */
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <qv/dump.h>
#include <qv/notify.h>
#include <vistrelControl/vistrelControlPdu.h>

namespace {
// Control PDUs may be built on several threads at once.
std::atomic<bool> theVersionIsPrinted{false};
const char* const kLibraryVersion = "1.2";
const char* const kToolkitVersion = "5.10";
}  // namespace

DtVistrelControlPdu::DtVistrelControlPdu() {
  // The cheap load spares later constructions the atomic write. When several threads get past it
  // together, exchange lets just one of them print.
  if (!theVersionIsPrinted.load(std::memory_order_relaxed) && !theVersionIsPrinted.exchange(true))
    DtInfo("Using Ostrel Technologies vistrel control API version %s for Quorvid %s.\n", kLibraryVersion,
           kToolkitVersion);
}

DtVistrelControlPdu::DtVistrelControlPdu(const DtVistrelControlPdu& o)
    : DtInteraction(o), scratchId_(o.scratchId_), text_(o.text_) {}

DtVistrelControlPdu& DtVistrelControlPdu::operator=(const DtVistrelControlPdu& o) {
  if (this != &o) {
    DtInteraction::operator=(o);
    scratchId_ = o.scratchId_;
    text_ = o.text_;
  }
  return *this;
}

// The named parameter o is an lvalue, so this runs the copy assignment and leaves the source
// unchanged.
DtVistrelControlPdu& DtVistrelControlPdu::operator=(DtVistrelControlPdu&& o) { return *this = o; }

DtVistrelControlPdu::~DtVistrelControlPdu() {}

// The result refers to scratchId_, which senderId() fills too. Copy it before calling either
// getter again, or it will show the other id.
const DtEntityIdentifier& DtVistrelControlPdu::viewerId() const {
  scratchId_ = DtEntityIdentifier(netField<DtNetEntityIdentifier>(12));
  return scratchId_;
}

const DtEntityIdentifier& DtVistrelControlPdu::senderId() const {
  scratchId_ = DtEntityIdentifier(netField<DtNetEntityIdentifier>(18));
  return scratchId_;
}

void DtVistrelControlPdu::setViewerId(const DtEntityIdentifier& id) { setNetField<DtNetEntityIdentifier>(12, id); }
void DtVistrelControlPdu::setSenderId(const DtEntityIdentifier& id) { setNetField<DtNetEntityIdentifier>(18, id); }

DtViewerCommand DtVistrelControlPdu::viewerCommand() const {
  return static_cast<DtViewerCommand>(static_cast<unsigned short>(netField<DtNetU16>(26)));
}

void DtVistrelControlPdu::setViewerCommand(DtViewerCommand c) {
  setNetField<DtNetU16>(26, static_cast<unsigned short>(static_cast<unsigned int>(c) & 0xffff));
}

long DtVistrelControlPdu::ignoreFlags() const {
  // Going through int extends the sign where long is 64 bits wide: flags of 0xFFFFFFFF come back
  // as -1.
  return static_cast<long>(static_cast<int>(static_cast<unsigned int>(netField<DtNetU32>(32))));
}

void DtVistrelControlPdu::setIgnoreFlags(unsigned long flags) {
  setNetField<DtNetU32>(32, static_cast<unsigned int>(flags & 0xffffffffu));
}

bool DtVistrelControlPdu::statusCommand() const {
  int c = viewerCommand();
  return c >= 500 && c <= 600;
}

// Repeating a call changes nothing: true turns 3 into 503 and leaves 503 alone, and false turns
// 503 back into 3.
void DtVistrelControlPdu::setStatusCommand(bool status) {
  int c = viewerCommand();
  if (status) {
    if (c <= 499) setViewerCommand(static_cast<DtViewerCommand>(c + 500));
  } else if (c > 499) {
    setViewerCommand(static_cast<DtViewerCommand>(c - 500));
  }
}

namespace {
// Accepts digits with at most one point and a minus only in front. "-1.5" and "5." pass; "", ".",
// "+5" and "1e3" do not.
bool numberText(const char* text) {
  if (!text) return false;
  int digits = 0, points = 0;
  for (const char* p = text; *p; ++p) {
    if (*p >= '0' && *p <= '9') ++digits;
    else if (*p == '.') ++points;
    else if (*p == '-' && p == text) continue;
    else return false;
  }
  return digits > 0 && points <= 1;
}
}  // namespace

bool DtVistrelControlPdu::isNumber(const char* text) { return numberText(text); }

void DtVistrelControlPdu::printData() const {
  DtDumpString("ViewerId", viewerId().string());
  DtDumpString("SenderId", senderId().string());
  DtViewerCommand c = viewerCommand();
  DtDumpEnum("Command", DtEnumString(c), static_cast<int>(c));
  // The value's bytes as the host holds them.
  long flags = ignoreFlags();
  unsigned int low = static_cast<unsigned int>(flags);
  unsigned char bytes[4];
  std::memcpy(bytes, &low, 4);
  DtDumpHexBytes("IgnoreFlags", bytes, 4);
}

void DtVistrelControlPdu::setFromString(const char*) {}

const char* DtVistrelControlPdu::string() const {
  text_.clear();
  return text_.c_str();
}

// Appends to text_ after measuring the new piece. Growing the buffer may move it, so a pointer
// returned earlier by string() must not be used afterwards.
void DtVistrelControlPdu::appendText(const char* fmt, ...) const {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    size_t old = text_.size();
    // The extra character holds vsnprintf's terminator and is cut off below. With 10 characters
    // present and 5 added, the size goes to 16 and then 15.
    text_.resize(old + static_cast<size_t>(n) + 1);
    std::vsnprintf(&text_[old], static_cast<size_t>(n) + 1, fmt, ap2);
    text_.resize(old + static_cast<size_t>(n));
  }
  va_end(ap2);
}
