// PDU buffers: a message holds its own bytes and never reads or writes
// outside them. Fields beyond the bytes held read as zero; writes to them are
// dropped.
#pragma once
#include <cstring>
#include <qv/netTypes.h>
#include <string>
#include <vector>

// The 12-byte DIS PDU header.
struct DtNetPduHeader {
  unsigned char protocolVersion;
  unsigned char exerciseId;
  unsigned char kind;
  unsigned char protocolFamily;
  DtNetU32 timeStamp;
  DtNetU16 length;
  unsigned char pduStatus;
  unsigned char padding;
};
static_assert(sizeof(DtNetPduHeader) == 12, "DIS header is 12 bytes");

enum DtTimeStampType { DtTimeStampRelative = 0, DtTimeStampAbsolute = 1 };

// DIS protocol version written into new PDUs (6 or 7).
extern int DtProtocolVersionToSend;
// Exercise id written into new PDUs.
extern int DtDefaultExerciseId;
// The DIS protocol family of a PDU kind (0 when unknown).
int DtProtocolFamilyOfKind(int kind);

// Received bytes handed to a PDU constructor: where they are and how many
// arrived. A PDU bound to them takes its own copy of exactly that many.
class DtBufferPlaceHolder {
public:
  DtBufferPlaceHolder() : bytes_(nullptr), length_(0) {}
  DtBufferPlaceHolder(const void* bytes, int length)
      : bytes_(static_cast<const unsigned char*>(bytes)), length_(length < 0 ? 0 : length) {}
  const unsigned char* bytes() const { return bytes_; }
  int length() const { return length_; }
  // True when these are the bytes at p.
  bool holds(const void* p) const { return bytes_ != nullptr && p == bytes_; }

private:
  const unsigned char* bytes_;
  int length_;
};

// The bytes of a message. Up to inlineSize of them live inside the object,
// so building a typical PDU from received bytes costs one allocation (the
// object) rather than two; longer messages go to the heap.
class DtPacketBuffer {
public:
  static const size_t inlineSize = 256;

  DtPacketBuffer() : data_(inline_), size_(0), capacity_(inlineSize) {}
  DtPacketBuffer(const DtPacketBuffer& o) : DtPacketBuffer() { assign(o.data_, o.data_ + o.size_); }
  DtPacketBuffer(DtPacketBuffer&& o) noexcept : DtPacketBuffer() { take(o); }
  DtPacketBuffer& operator=(const DtPacketBuffer& o) {
    if (this != &o) assign(o.data_, o.data_ + o.size_);
    return *this;
  }
  DtPacketBuffer& operator=(DtPacketBuffer&& o) noexcept {
    if (this != &o) take(o);
    return *this;
  }
  ~DtPacketBuffer() { release(); }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  unsigned char* data() { return data_; }
  const unsigned char* data() const { return data_; }
  unsigned char& operator[](size_t i) { return data_[i]; }
  unsigned char operator[](size_t i) const { return data_[i]; }

  // The bytes [first, last), which may lie in this buffer.
  void assign(const unsigned char* first, const unsigned char* last);
  // n bytes of value v.
  void assign(size_t n, unsigned char v);
  // Keeps the bytes in front; new bytes are v.
  void resize(size_t n, unsigned char v = 0);
  void insert(size_t at, size_t count, unsigned char v);
  void erase(size_t at, size_t count);

private:
  // Room for n bytes, keeping the first `keep` of them.
  void reserve(size_t n, size_t keep);
  void take(DtPacketBuffer& o) noexcept;
  void release() noexcept {
    if (data_ != inline_) delete[] data_;
    data_ = inline_;
    capacity_ = inlineSize;
  }

  unsigned char* data_;
  size_t size_;
  size_t capacity_;
  unsigned char inline_[inlineSize];
};

class DtBaseMsg {
public:
  DtBaseMsg() : writes_(0) {}
  DtBaseMsg(const DtBaseMsg& o) : buf_(o.buf_), writes_(o.writes_) {}
  DtBaseMsg& operator=(const DtBaseMsg& o) {
    if (this != &o) {
      buf_ = o.buf_;
      // Differs from both counts before: what was worked out from either
      // set of bytes is worked out again.
      writes_ = (writes_ > o.writes_ ? writes_ : o.writes_) + 1;
    }
    return *this;
  }
  virtual ~DtBaseMsg() {}

  // Counts the changes to the bytes (a mutable pointer handed out counts as
  // one), so that what a class works out from them, such as its layout, is
  // worked out once and again only after a change.
  unsigned writeCount() const { return writes_; }

  unsigned char* netRep() {
    ++writes_;
    return buf_.empty() ? nullptr : buf_.data();
  }
  const unsigned char* netRep() const { return buf_.empty() ? nullptr : buf_.data(); }
  int length() const { return static_cast<int>(buf_.size()); }

  // Resizes to n bytes, keeping the bytes in front; new bytes are zero.
  // Keeps the header's length field in step.
  virtual void changeSize(int n);
  // Inserts count zero bytes at offset; the bytes behind move back.
  void insertBytes(int offset, int count);
  // Removes count bytes at offset; the bytes behind move forward.
  void deleteBytes(int offset, int count);

  // True when [offset, offset+size) lies within the bytes held.
  bool holds(long offset, long size) const {
    return offset >= 0 && size >= 0 && offset + size <= static_cast<long>(buf_.size());
  }
  // Number of bytes held from offset on (0 when offset is outside).
  int bytesFrom(long offset) const {
    return (offset < 0 || offset >= static_cast<long>(buf_.size())) ? 0 : static_cast<int>(buf_.size() - offset);
  }

  // A field of network type N at offset, or N's zero value when it lies
  // beyond the bytes held.
  template <class N>
  N netField(long offset) const {
    N n;
    if (holds(offset, sizeof(N))) std::memcpy(static_cast<void*>(&n), buf_.data() + offset, sizeof(N));
    return n;
  }
  // Stores v as network type N at offset; dropped when the field lies beyond.
  template <class N, class V>
  void setNetField(long offset, const V& v) {
    if (!holds(offset, sizeof(N))) return;
    ++writes_;
    N n;
    n = v;
    std::memcpy(buf_.data() + offset, static_cast<const void*>(&n), sizeof(N));
  }
  unsigned char byteAt(long offset) const { return holds(offset, 1) ? buf_[offset] : 0; }
  void setByteAt(long offset, unsigned char v) {
    if (!holds(offset, 1)) return;
    ++writes_;
    buf_[offset] = v;
  }
  // Copies up to count bytes from offset to dst; the part beyond the bytes
  // held is zero-filled. Returns the number of bytes really copied.
  int readBytes(long offset, void* dst, int count) const;
  // Writes count bytes at offset only if all of them fit.
  bool writeBytes(long offset, const void* src, int count);

protected:
  DtPacketBuffer& bytes() {
    ++writes_;
    return buf_;
  }
  const DtPacketBuffer& bytes() const { return buf_; }

private:
  DtPacketBuffer buf_;
  unsigned writes_;
};

class DtPduFactory;

class DtPdu : public DtBaseMsg {
public:
  DtPdu() : status_(0), receivedTime_(0.0) {}
  ~DtPdu() override {}

  // A new packet of len bytes: DIS header filled for internalGetPduKind(),
  // every later byte zero.
  void initPdu(int len, DtBufferPlaceHolder* holder = nullptr);
  // Binds to received bytes. The holder says how many bytes arrived; without
  // one the header's length field is trusted.
  void initPdu(const void* bytes, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  virtual int internalGetPduKind() const { return 0; }
  // Labelled dump of the PDU's own fields.
  virtual void printData() const {}
  // The DIS header lines, then printData().
  virtual void print() const;
  // The DIS header lines, a "Size:" line with the bytes held, and a closing
  // line of dashes (a raw dump's reader finds the words after it).
  void printHeader() const;

  unsigned char* packet() { return netRep(); }
  const unsigned char* packet() const { return netRep(); }
  const DtNetPduHeader* netHeader() const { return reinterpret_cast<const DtNetPduHeader*>(netRep()); }

  int protocolVersion() const { return byteAt(0); }
  void setVersion(int v) { setByteAt(0, static_cast<unsigned char>(v)); }
  int exerciseId() const { return byteAt(1); }
  void setExerciseId(int v) { setByteAt(1, static_cast<unsigned char>(v)); }
  int kind() const { return byteAt(2); }
  int protocolFamily() const { return byteAt(3); }
  void setProtocolFamily(int v) { setByteAt(3, static_cast<unsigned char>(v)); }
  // Seconds past the hour.
  double timeStamp() const;
  DtTimeStampType timeStampType() const;
  void setTimeStamp(double seconds, DtTimeStampType type = DtTimeStampAbsolute);
  // The time stamp field (bytes 4-7) that setTimeStamp() writes.
  static DtNetU32 timeStampField(double seconds, DtTimeStampType type);
  unsigned int pduLength() const { return netField<DtNetU16>(8); }
  void setPduLength(unsigned v) { setNetField<DtNetU16>(8, static_cast<unsigned short>(v)); }
  int pduStatus() const { return byteAt(10); }
  void setPduStatus(int v) { setByteAt(10, static_cast<unsigned char>(v)); }
  // PDU status bits of the IFF PDU (DIS 7): the IFF simulation mode (bit 4,
  // set: interactive) and the active interrogation indicator (bit 5).
  bool iffSimulationMode() const { return (pduStatus() & 0x10) != 0; }
  void setIffSimulationMode(bool on) { setPduStatus(on ? (pduStatus() | 0x10) : (pduStatus() & ~0x10)); }
  bool activeInterrogationIndicator() const { return (pduStatus() & 0x20) != 0; }
  void setActiveInterrogationIndicator(bool on) {
    setPduStatus(on ? (pduStatus() | 0x20) : (pduStatus() & ~0x20));
  }

  int status() const { return status_; }
  void setStatus(int s) { status_ = s; }
  double receivedTime() const { return receivedTime_; }
  void setReceivedTime(double t) { receivedTime_ = t; }

  void changeSize(int n) override;

private:
  void printHeaderFields() const;

  int status_;
  double receivedTime_;
};

// Builds PDU objects from received bytes by calling the creator registered
// for their kind.
typedef DtPdu* (*DtPduCreator)(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                              DtPduFactory* factory);

class DtPduFactory {
public:
  DtPduFactory();
  virtual ~DtPduFactory();
  // A later registration for a kind replaces the earlier one.
  void addCreator(int kind, DtPduCreator creator);
  void removeCreator(int kind);
  DtPduCreator creator(int kind) const;
  // A new PDU over the first `length` bytes, or null when they hold no header
  // or no creator knows the kind. The caller owns the result.
  virtual DtPdu* createPdu(const void* bytes, int length);

private:
  DtPduCreator creators_[256];
};
