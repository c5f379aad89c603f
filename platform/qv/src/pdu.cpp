/*
 * Holds message bytes in a growable buffer, edits and reads them with bounds checks, and builds
 * PDUs on top. DtPacketBuffer keeps short contents in inline storage and longer ones on the heap;
 * DtBaseMsg adds offset checks and the writes_ counter; DtPdu keeps the header fields in step with
 * the bytes. For received data, DtPduFactory picks a creator by the kind in the header and hands
 * it the bytes with their length.
 */
#include <algorithm>
#include <cmath>
#include <qv/dump.h>
#include <qv/pdu.h>

int DtProtocolVersionToSend = 7;
int DtDefaultExerciseId = 1;

// Kinds not listed give family 0.
int DtProtocolFamilyOfKind(int kind) {
  switch (kind) {
    case 1: return 1;                    // entity state
    case 2: case 3: return 2;            // fire, detonation
    case 19: case 20: return 5;          // set data, data
    case 23: case 28: return 6;          // emission, IFF
    case 25: case 26: return 4;          // transmitter, signal
    case 41: return 9;                   // environmental process
    case 202: return 129;                // control PDUs: experimental family
    default: return 0;
  }
}

// Only the first keep bytes survive a move to a larger block, and keep must not exceed the bytes
// held. Growth at least doubles the capacity, so repeated small growth copies little: from 100, a
// need of 120 gives 200, a need of 500 gives 500.
void DtPacketBuffer::reserve(size_t n, size_t keep) {
  if (n <= capacity_) return;
  size_t capacity = capacity_ * 2 > n ? capacity_ * 2 : n;
  unsigned char* fresh = new unsigned char[capacity];
  if (keep > 0) std::memcpy(fresh, data_, keep);
  release();
  data_ = fresh;
  capacity_ = capacity;
}

void DtPacketBuffer::assign(const unsigned char* first, const unsigned char* last) {
  // A null or reversed range counts as empty and clears the buffer.
  size_t n = first && last > first ? static_cast<size_t>(last - first) : 0;
  if (n > capacity_) {
    // The source may be this buffer: copy before the old bytes go.
    unsigned char* fresh = new unsigned char[n];
    std::memcpy(fresh, first, n);
    release();
    data_ = fresh;
    capacity_ = n;
  } else if (n > 0) {
    // memmove, because the source may overlap this buffer.
    std::memmove(data_, first, n);
  }
  size_ = n;
}

void DtPacketBuffer::assign(size_t n, unsigned char v) {
  reserve(n, 0);
  if (n > 0) std::memset(data_, v, n);
  size_ = n;
}

void DtPacketBuffer::resize(size_t n, unsigned char v) {
  reserve(n, size_);
  if (n > size_) std::memset(data_ + size_, v, n - size_);
  size_ = n;
}

void DtPacketBuffer::insert(size_t at, size_t count, unsigned char v) {
  if (at > size_ || count == 0) return;
  reserve(size_ + count, size_);
  // The tail must move before the gap is filled, or the fill would overwrite it. With at equal to
  // size_ the tail is empty and the bytes are appended.
  std::memmove(data_ + at + count, data_ + at, size_ - at);
  std::memset(data_ + at, v, count);
  size_ += count;
}

void DtPacketBuffer::erase(size_t at, size_t count) {
  if (at >= size_ || count == 0) return;
  if (count > size_ - at) count = size_ - at;
  std::memmove(data_ + at, data_ + at + count, size_ - at - count);
  size_ -= count;
}

// A heap block just changes owner, but inline bytes live inside the other object and have to be
// copied. That branch does not set data_ and relies on release having pointed it back at inline_.
// The source ends up empty and usable.
void DtPacketBuffer::take(DtPacketBuffer& o) noexcept {
  release();
  if (o.data_ == o.inline_) {
    std::memcpy(inline_, o.inline_, o.size_);
  } else {
    data_ = o.data_;
    capacity_ = o.capacity_;
    o.data_ = o.inline_;
    o.capacity_ = inlineSize;
  }
  size_ = o.size_;
  o.size_ = 0;
}

void DtBaseMsg::changeSize(int n) {
  ++writes_;
  buf_.resize(n < 0 ? 0 : static_cast<size_t>(n), 0);
}

void DtBaseMsg::insertBytes(int offset, int count) {
  if (count <= 0 || offset < 0 || offset > length()) return;
  // Raised only once the arguments are accepted. changeSize raises it as well, so it shows that
  // something changed, not how many edits were made.
  ++writes_;
  buf_.insert(static_cast<size_t>(offset), static_cast<size_t>(count), 0);
  changeSize(length());
}

void DtBaseMsg::deleteBytes(int offset, int count) {
  if (count <= 0 || offset < 0 || offset >= length()) return;
  // Compares with what is left after offset, as offset + count could overflow.
  count = std::min(count, length() - offset);
  ++writes_;
  buf_.erase(static_cast<size_t>(offset), static_cast<size_t>(count));
  changeSize(length());
}

// Fills dst completely: if bytesFrom reports 2 of 4 wanted bytes, those 2 are copied, the other 2
// become zero and 2 is returned.
int DtBaseMsg::readBytes(long offset, void* dst, int count) const {
  if (count <= 0) return 0;
  int have = std::min(count, bytesFrom(offset));
  if (have > 0) std::memcpy(dst, buf_.data() + offset, static_cast<size_t>(have));
  if (have < count) std::memset(static_cast<unsigned char*>(dst) + have, 0, static_cast<size_t>(count - have));
  return have;
}

// All or nothing: a range that does not fit writes no byte and returns false.
bool DtBaseMsg::writeBytes(long offset, const void* src, int count) {
  if (count <= 0 || !holds(offset, count)) return false;
  ++writes_;
  std::memcpy(buf_.data() + offset, src, static_cast<size_t>(count));
  return true;
}

void DtPdu::changeSize(int n) {
  DtBaseMsg::changeSize(n);
  // Uses length() and not n, since a negative n has become 0.
  setPduLength(static_cast<unsigned>(length()));
}

void DtPdu::initPdu(int len, DtBufferPlaceHolder*) {
  // Never shorter than the 12 bytes of the header, so the setters below have room for their
  // fields.
  bytes().assign(static_cast<size_t>(len < 12 ? 12 : len), 0);
  setVersion(DtProtocolVersionToSend);
  setExerciseId(DtDefaultExerciseId);
  setByteAt(2, static_cast<unsigned char>(internalGetPduKind()));
  setProtocolFamily(DtProtocolFamilyOfKind(internalGetPduKind()));
  setPduLength(static_cast<unsigned>(length()));
}

// Finds how many bytes to copy. If data lies inside the holder's block, it is all from there to
// the block's end: 20 bytes into a block of 100 leaves 80. A holder without bytes supplies just
// its length. Otherwise the length field at offset 8 decides, and data must be readable that far.
void DtPdu::initPdu(const void* data, DtBufferPlaceHolder* holder, DtPduFactory*) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t n = 0;
  if (holder && holder->bytes() && p >= holder->bytes() && p <= holder->bytes() + holder->length()) {
    n = static_cast<size_t>(holder->bytes() + holder->length() - p);
  } else if (holder && !holder->bytes()) {
    n = static_cast<size_t>(holder->length());
  } else if (p) {
    // No count of received bytes: the header vouches for the length.
    DtNetU16 len;
    std::memcpy(static_cast<void*>(&len), p + 8, 2);
    n = static_cast<unsigned short>(len);
  }
  if (!p) n = 0;
  bytes().assign(p, p + n);
}

double DtPdu::timeStamp() const {
  unsigned int raw = netField<DtNetU32>(4);
  // The upper 31 bits divide the hour into 2^31 parts and the lowest bit holds the type. A raw
  // value of 0x80000000 is 2^30 parts, or 1800 seconds.
  return static_cast<double>(raw >> 1) * 3600.0 / 2147483648.0;
}

DtTimeStampType DtPdu::timeStampType() const {
  unsigned int raw = netField<DtNetU32>(4);
  return (raw & 1u) ? DtTimeStampAbsolute : DtTimeStampRelative;
}

DtNetU32 DtPdu::timeStampField(double seconds, DtTimeStampType type) {
  // Most stamps already lie within the hour: no division for them.
  double s = (seconds >= 0.0 && seconds < 3600.0) ? seconds : std::fmod(seconds, 3600.0);
  // fmod keeps the sign, so -1 becomes 3599. An infinite time turns into NaN in fmod and ends as
  // 0.
  if (!(s >= 0.0)) s = s < 0.0 ? s + 3600.0 : 0.0;  // negative or NaN
  double units = std::floor(s * 2147483648.0 / 3600.0);
  // Adding 3600 to a tiny negative value can round to exactly 3600, which would need a 32nd bit;
  // the cap keeps it at the last unit of the hour.
  unsigned int u = units >= 2147483647.0 ? 2147483647u : static_cast<unsigned int>(units);
  DtNetU32 field;
  field = (u << 1) | (type == DtTimeStampAbsolute ? 1u : 0u);
  return field;
}

void DtPdu::setTimeStamp(double seconds, DtTimeStampType type) {
  setNetField<DtNetU32>(4, static_cast<unsigned int>(timeStampField(seconds, type)));
}

void DtPdu::printHeaderFields() const {
  DtDumpInteger("Version", protocolVersion());
  DtDumpInteger("Exercise", exerciseId());
  DtDumpInteger("Kind", kind());
  DtDumpInteger("Family", protocolFamily());
  DtDumpFloat("TimeStamp", timeStamp());
  DtDumpInteger("Length", pduLength());
  unsigned char status = static_cast<unsigned char>(pduStatus());
  DtDumpHexBytes("Status", &status, 1);
}

void DtPdu::print() const {
  printHeaderFields();
  printData();
}

void DtPdu::printHeader() const {
  printHeaderFields();
  // The bytes really held, which can differ from the header's own Length printed above.
  DtDumpInteger("Size:", length());
  DtDumpOut() << "--------------------------------------------------\n";
}

DtPduFactory::DtPduFactory() { std::fill(creators_, creators_ + 256, nullptr); }
DtPduFactory::~DtPduFactory() {}

void DtPduFactory::addCreator(int kind, DtPduCreator c) {
  if (kind >= 0 && kind < 256) creators_[kind] = c;
}
void DtPduFactory::removeCreator(int kind) {
  if (kind >= 0 && kind < 256) creators_[kind] = nullptr;
}
DtPduCreator DtPduFactory::creator(int kind) const {
  return (kind >= 0 && kind < 256) ? creators_[kind] : nullptr;
}

// Returns null for missing data, for less than a full header and for a kind without a creator. The
// holder lives only during the call, so a creator must copy the bytes and not keep the holder.
DtPdu* DtPduFactory::createPdu(const void* data, int length) {
  if (!data || length < static_cast<int>(sizeof(DtNetPduHeader))) return nullptr;
  const DtNetPduHeader* h = static_cast<const DtNetPduHeader*>(data);
  DtPduCreator c = creator(h->kind);
  if (!c) return nullptr;
  DtBufferPlaceHolder holder(data, length);
  return c(h, &holder, this);
}
