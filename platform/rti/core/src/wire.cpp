/*
 * Turns messages into binary frames and back. Writer puts down a twelve byte header and then the
 * fields, and finish() fills in the body length; on the other side frameSize finds where a frame
 * ends in a stream and Reader takes the fields out of its body, throwing DecodeError on anything
 * that does not fit. Fields carry no names or tags, so each encode and its decode must list the
 * same fields in the same order. updateAttributes and interactionClass walk two of the layouts a
 * second time without building the message, and roundTrip runs bytes through both directions.
 */
#include "wire.h"

#include <cstring>

namespace qvrti {
namespace wire {

namespace {

// Most significant byte first, whatever the machine's own order, and with no need for alignment.
// Reading through unsigned char matters: a plain char of 0xff may be -1 and would spread ones over
// the upper bits.
std::uint32_t getU32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) | u[3];
}

}  // namespace

const char* typeName(Type type) {
  // There is no default, so a compiler can warn about an enumerator left out. The "?" is for a
  // value cast from a byte that names no type.
  switch (type) {
    case Type::Create: return "Create";
    case Type::Destroy: return "Destroy";
    case Type::Join: return "Join";
    case Type::Resign: return "Resign";
    case Type::PublishObject: return "PublishObject";
    case Type::PublishInteraction: return "PublishInteraction";
    case Type::SubscribeObject: return "SubscribeObject";
    case Type::SubscribeInteraction: return "SubscribeInteraction";
    case Type::ReserveName: return "ReserveName";
    case Type::ReleaseName: return "ReleaseName";
    case Type::Register: return "Register";
    case Type::Update: return "Update";
    case Type::Delete: return "Delete";
    case Type::RequestObjectUpdate: return "RequestObjectUpdate";
    case Type::RequestClassUpdate: return "RequestClassUpdate";
    case Type::Associate: return "Associate";
    case Type::Interaction: return "Interaction";
    case Type::CreateRegion: return "CreateRegion";
    case Type::CommitRegion: return "CommitRegion";
    case Type::DeleteRegion: return "DeleteRegion";
    case Type::ScopeSwitch: return "ScopeSwitch";
    case Type::AdminList: return "AdminList";
    case Type::AdminShutdown: return "AdminShutdown";
    case Type::Hello: return "Hello";
    case Type::Reply: return "Reply";
    case Type::JoinReply: return "JoinReply";
    case Type::Discover: return "Discover";
    case Type::Provide: return "Provide";
    case Type::Scope: return "Scope";
    case Type::NameReserved: return "NameReserved";
    case Type::FederateJoined: return "FederateJoined";
    case Type::FederateLeft: return "FederateLeft";
    case Type::FomExtended: return "FomExtended";
    case Type::Shutdown: return "Shutdown";
  }
  return "?";
}

// ------------------------------------------------------------------ Writer
Writer::Writer(Type type) {
  buf_.reserve(64);
  // The header: magic at offset 0, version at 4, type at 5, two zero bytes at 6 and the body
  // length at 8. finish() and frameSize use these offsets as plain numbers, so a change here has
  // to be made there too.
  u32(kMagic);
  u8(kVersion);
  u8(static_cast<std::uint8_t>(type));
  u16(0);
  u32(0);  // body length, set by finish()
}

void Writer::u16(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v >> 8));
  u8(static_cast<std::uint8_t>(v));
}

void Writer::u32(std::uint32_t v) {
  // 0x01020304 goes out as the bytes 01 02 03 04, the order getU32 expects.
  char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  buf_.append(b, 4);
}

void Writer::u64(std::uint64_t v) {
  u32(static_cast<std::uint32_t>(v >> 32));
  u32(static_cast<std::uint32_t>(v));
}

void Writer::bytes(const std::string& v) {
  // The length goes first, so the text may hold NUL bytes. An empty string costs four bytes, which
  // the minimum sizes passed to Reader::count rely on.
  u32(static_cast<std::uint32_t>(v.size()));
  buf_.append(v);
}

void Writer::handles(const std::vector<Handle>& v) {
  u32(static_cast<std::uint32_t>(v.size()));
  for (Handle h : v) u32(h);
}

void Writer::region(const RegionInfo& r) {
  // Handle, space and extent count take 12 bytes; each extent adds 4 for its own count and 20 per
  // dimension. One extent with two dimensions makes 12 + 4 + 40 = 56 bytes.
  u32(r.handle);
  u32(r.space);
  u32(static_cast<std::uint32_t>(r.extents.size()));
  for (const Extent& e : r.extents) {
    u32(static_cast<std::uint32_t>(e.size()));
    for (const DimensionRange& d : e) {
      u32(d.dimension);
      range(d.range);
    }
  }
}

void Writer::attributeRegions(const std::vector<AttributeRegions>& v) {
  u32(static_cast<std::uint32_t>(v.size()));
  for (const AttributeRegions& s : v) {
    handles(s.attributes);
    handles(s.regions);
  }
}

// Writes the body length over the zeros the constructor left; a body of 300 bytes gives 00 00 01
// 2c. The buffer is moved out, so the Writer is spent afterwards and must not be used again.
std::string Writer::finish() {
  std::size_t body = buf_.size() - kHeaderSize;
  if (body > kMaxBody) throw std::length_error("qvrti: message too long");
  auto v = static_cast<std::uint32_t>(body);
  buf_[8] = char(v >> 24);
  buf_[9] = char(v >> 16);
  buf_[10] = char(v >> 8);
  buf_[11] = char(v);
  return std::move(buf_);
}

// ------------------------------------------------------------------ Reader
void Reader::need(std::size_t n) const {
  // Called before the pointer moves or a byte is read, so a short message throws without reading
  // past its end.
  if (left() < n) throw DecodeError("qvrti: message shorter than its fields");
}

std::uint8_t Reader::u8() {
  need(1);
  return static_cast<std::uint8_t>(*p_++);
}

std::uint16_t Reader::u16() {
  need(2);
  const auto* u = reinterpret_cast<const unsigned char*>(p_);
  p_ += 2;
  return static_cast<std::uint16_t>((u[0] << 8) | u[1]);
}

std::uint32_t Reader::u32() {
  need(4);
  std::uint32_t v = getU32(p_);
  p_ += 4;
  return v;
}

std::uint64_t Reader::u64() {
  // Read in a statement of its own because C++ does not fix which side of | is evaluated first;
  // with both calls in one expression the halves could be swapped.
  std::uint64_t hi = u32();
  return (hi << 32) | u32();
}

std::string Reader::bytes() {
  std::uint32_t n = u32();
  // Checked before the string is made, so a false length cannot cause a large allocation.
  need(n);
  std::string s(p_, n);
  p_ += n;
  return s;
}

void Reader::skipBytes() {
  std::uint32_t n = u32();
  need(n);
  p_ += n;
}

// Reads a list length and refuses one that the remaining bytes cannot hold, before the caller
// allocates for it. With 40 bytes left and items of at least 8, a count of 5 passes and 6 throws.
// Dividing avoids the overflow a product could have. The caller must give the smallest encoding an
// item can have: a larger figure would refuse valid messages.
std::size_t Reader::count(std::size_t minItemSize) {
  std::uint32_t n = u32();
  if (minItemSize > 0 && n > left() / minItemSize) throw DecodeError("qvrti: item count beyond the message");
  return n;
}

bool Reader::boolean() {
  std::uint8_t v = u8();
  // Only 0 and 1 are accepted, so a decoded flag encodes to the same byte again.
  if (v > 1) throw DecodeError("qvrti: bad flag");
  return v == 1;
}

std::vector<Handle> Reader::handles() {
  std::size_t n = count(4);
  std::vector<Handle> v(n);
  for (auto& h : v) h = u32();
  return v;
}

Range Reader::range() {
  Range r;
  r.lower = u64();
  r.upper = u64();
  return r;
}

RegionInfo Reader::region() {
  RegionInfo r;
  r.handle = u32();
  r.space = u32();
  // An extent without dimensions is just its count, hence 4.
  std::size_t extents = count(4);
  r.extents.resize(extents);
  for (Extent& e : r.extents) {
    // A dimension handle of 4 bytes and two bounds of 8 make 20.
    std::size_t dims = count(20);
    e.resize(dims);
    for (DimensionRange& d : e) {
      d.dimension = u32();
      d.range = range();
    }
  }
  return r;
}

std::vector<AttributeRegions> Reader::attributeRegions() {
  // Two empty handle lists take 4 bytes each, so 8 is the least an entry can need.
  std::size_t n = count(8);
  std::vector<AttributeRegions> v(n);
  for (auto& s : v) {
    s.attributes = handles();
    s.regions = handles();
  }
  return v;
}

void Reader::end() const {
  // Bytes left over mean that sender and reader disagree on the layout, so they are an error and
  // not ignored.
  if (p_ != end_) throw DecodeError("qvrti: message longer than its fields");
}

// Gives the length of the first frame in data, header included, or 0 when more bytes are needed.
// With a body of 40, 30 bytes give 0 and 60 give 52, leaving 8 for the next frame. It throws when
// the bytes cannot start a frame; as nothing marks where another would begin, the stream is then
// of no more use.
std::size_t frameSize(const char* data, std::size_t size) {
  if (size < kHeaderSize) {
    // Refuse a wrong magic as early as its bytes are there.
    char magic[4] = {char(kMagic >> 24), char(kMagic >> 16), char(kMagic >> 8), char(kMagic)};
    // Compares as many bytes as there are, up to four. With size 0 nothing is compared and the
    // answer is to wait.
    if (std::memcmp(data, magic, size < 4 ? size : 4) != 0) throw DecodeError("qvrti: bad magic");
    return 0;
  }
  if (getU32(data) != kMagic) throw DecodeError("qvrti: bad magic");
  if (static_cast<std::uint8_t>(data[4]) != kVersion) throw DecodeError("qvrti: unknown protocol version");
  std::uint32_t body = getU32(data + 8);
  // Refused from the header alone, before the caller gathers a body of that size.
  if (body > kMaxBody) throw DecodeError("qvrti: message too long");
  if (size < kHeaderSize + body) return 0;
  return kHeaderSize + body;
}

// Needs a frame whose header is complete, as after a nonzero frameSize. The byte is cast
// unchecked, so the result may be none of the named types.
Type frameType(const char* frame) { return static_cast<Type>(static_cast<std::uint8_t>(frame[kBodyTypeOffset])); }

// ---------------------------------------------------------------- messages
namespace {

void putModules(Writer& w, const std::vector<Module>& v) {
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const Module& m : v) {
    w.bytes(m.source);
    w.bytes(m.text);
  }
}

std::vector<Module> getModules(Reader& r) {
  // Two empty strings take 8 bytes. The same figure serves for any item made of a handle and a
  // string, or of two strings.
  std::size_t n = r.count(8);
  std::vector<Module> v(n);
  for (Module& m : v) {
    m.source = r.bytes();
    m.text = r.bytes();
  }
  return v;
}

void putRegions(Writer& w, const std::vector<RegionInfo>& v) {
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const RegionInfo& r : v) w.region(r);
}

std::vector<RegionInfo> getRegions(Reader& r) {
  // A region without extents is 12 bytes: handle, space and a count of zero.
  std::size_t n = r.count(12);
  std::vector<RegionInfo> v(n);
  for (RegionInfo& g : v) g = r.region();
  return v;
}

// Takes any container of handle and bytes pairs that has a size and can be walked. The order of
// the pairs is kept, which matters where another list is matched to them by position.
template <class V>
void putValues(Writer& w, const V& v) {
  w.u32(static_cast<std::uint32_t>(v.size()));
  for (const auto& p : v) {
    w.u32(p.first);
    w.bytes(p.second);
  }
}

template <class V>
void getValues(Reader& r, V& v) {
  std::size_t n = r.count(8);
  // The count has been checked against the bytes left, so resize cannot be driven beyond what the
  // message could hold. Former contents are overwritten.
  v.resize(n);
  for (auto& p : v) {
    p.first = r.u32();
    p.second = r.bytes();
  }
}

}  // namespace

// The type goes only into the header, so a decode does not check that it was given the right kind
// of body; choosing the message struct by frameType is up to the caller. Decoding also stops after
// the last field and leaves anything behind it to Reader::end.
std::string encode(const CreateMsg& m) {
  Writer w(Type::Create);
  w.u32(m.request);
  w.bytes(m.federation);
  w.u8(m.flavour);
  putModules(w, m.modules);
  w.bytes(m.timeImplementation);
  return w.finish();
}
void decode(Reader& r, CreateMsg& m) {
  m.request = r.u32();
  m.federation = r.bytes();
  // Passed on as it came: no range is checked here, so code that uses the value has to expect any
  // byte. The same holds for action and op in the messages below.
  m.flavour = r.u8();
  m.modules = getModules(r);
  m.timeImplementation = r.bytes();
}

std::string encode(const DestroyMsg& m) {
  Writer w(Type::Destroy);
  w.u32(m.request);
  w.bytes(m.federation);
  return w.finish();
}
void decode(Reader& r, DestroyMsg& m) {
  m.request = r.u32();
  m.federation = r.bytes();
}

std::string encode(const JoinMsg& m) {
  Writer w(Type::Join);
  w.u32(m.request);
  w.bytes(m.federation);
  w.bytes(m.federateName);
  w.bytes(m.federateType);
  putModules(w, m.modules);
  return w.finish();
}
void decode(Reader& r, JoinMsg& m) {
  m.request = r.u32();
  m.federation = r.bytes();
  m.federateName = r.bytes();
  m.federateType = r.bytes();
  m.modules = getModules(r);
}

std::string encode(const ResignMsg& m) {
  Writer w(Type::Resign);
  w.u32(m.request);
  w.u8(m.action);
  return w.finish();
}
void decode(Reader& r, ResignMsg& m) {
  m.request = r.u32();
  m.action = r.u8();
}

std::string encode(const PublishObjectMsg& m) {
  Writer w(Type::PublishObject);
  w.u32(m.cls);
  w.u8(m.op);
  w.handles(m.attributes);
  return w.finish();
}
void decode(Reader& r, PublishObjectMsg& m) {
  m.cls = r.u32();
  m.op = r.u8();
  m.attributes = r.handles();
}

std::string encode(const PublishInteractionMsg& m) {
  Writer w(Type::PublishInteraction);
  w.u32(m.cls);
  w.u8(m.publish ? 1 : 0);
  return w.finish();
}
void decode(Reader& r, PublishInteractionMsg& m) {
  m.cls = r.u32();
  m.publish = r.boolean();
}

std::string encode(const SubscribeObjectMsg& m) {
  Writer w(Type::SubscribeObject);
  w.u32(m.cls);
  w.u8(m.op);
  w.u8(m.passive ? 1 : 0);
  w.attributeRegions(m.sets);
  return w.finish();
}
void decode(Reader& r, SubscribeObjectMsg& m) {
  m.cls = r.u32();
  m.op = r.u8();
  m.passive = r.boolean();
  m.sets = r.attributeRegions();
}

std::string encode(const SubscribeInteractionMsg& m) {
  Writer w(Type::SubscribeInteraction);
  w.u32(m.cls);
  w.u8(m.op);
  w.u8(m.passive ? 1 : 0);
  w.handles(m.regions);
  return w.finish();
}
void decode(Reader& r, SubscribeInteractionMsg& m) {
  m.cls = r.u32();
  m.op = r.u8();
  m.passive = r.boolean();
  m.regions = r.handles();
}

// One struct serves several message types with the same body, so the caller names the type.
// roundTrip uses it for ReserveName and ReleaseName.
std::string encode(Type type, const NameMsg& m) {
  Writer w(type);
  w.bytes(m.name);
  return w.finish();
}
void decode(Reader& r, NameMsg& m) { m.name = r.bytes(); }

std::string encode(const NameReservedMsg& m) {
  Writer w(Type::NameReserved);
  w.bytes(m.name);
  w.u8(m.ok ? 1 : 0);
  return w.finish();
}
void decode(Reader& r, NameReservedMsg& m) {
  m.name = r.bytes();
  m.ok = r.boolean();
}

std::string encode(const RegisterMsg& m) {
  Writer w(Type::Register);
  w.u32(m.request);
  w.u32(m.cls);
  w.bytes(m.name);
  w.u8(m.mustBeReserved ? 1 : 0);
  w.handles(m.owned);
  w.attributeRegions(m.sets);
  return w.finish();
}
void decode(Reader& r, RegisterMsg& m) {
  m.request = r.u32();
  m.cls = r.u32();
  m.name = r.bytes();
  m.mustBeReserved = r.boolean();
  m.owned = r.handles();
  m.sets = r.attributeRegions();
}

// The attribute list comes first so that the hub finds the handles without
// reading the rest.
std::string encode(const UpdateMsg& m) {
  Writer w(Type::Update);
  w.u32(m.object);
  w.u32(m.producer);
  // updateAttributes reads this layout field by field. Adding, removing or moving a field means
  // changing it there as well as in decode.
  putValues(w, m.values);
  w.u8(m.hasTime ? 1 : 0);
  w.u64(m.retraction);
  w.bytes(m.tag);
  w.bytes(m.time);
  putRegions(w, m.regions);
  w.handles(m.valueRegions);
  return w.finish();
}
void decode(Reader& r, UpdateMsg& m) {
  m.object = r.u32();
  m.producer = r.u32();
  getValues(r, m.values);
  m.hasTime = r.boolean();
  m.retraction = r.u64();
  m.tag = r.bytes();
  m.time = r.bytes();
  m.regions = getRegions(r);
  m.valueRegions = r.handles();
  // Either no value has an entry or each has one, in the same order: three values go with zero or
  // three entries, and two entries throw.
  if (!m.valueRegions.empty() && m.valueRegions.size() != m.values.size())
    throw DecodeError("qvrti: value regions do not match the values");
}

namespace {

// Walk what getRegions() reads, allocating nothing.
void skipRegions(Reader& r) {
  // The minimum sizes have to match those in getRegions and Reader::region, or one reader would
  // refuse what the other takes.
  std::size_t n = r.count(12);
  for (std::size_t i = 0; i < n; ++i) {
    r.u32();
    r.u32();
    std::size_t extents = r.count(4);
    // The count is bounded by the bytes left, so 20 times it stays within the message and cannot
    // overflow.
    for (std::size_t e = 0; e < extents; ++e) r.skip(20 * r.count(20));
  }
}

}  // namespace

// Returns the attribute handles of an Update body, in message order, without copying values, tag
// or time. The rest is still walked and checked, so a caller that gets a result knows the whole
// body can be decoded. The two numbers skipped first are object and producer.
std::vector<AttributeHandle> updateAttributes(const char* body, std::size_t size) {
  Reader r(body, size);
  r.u32();
  r.u32();
  std::size_t n = r.count(8);
  std::vector<AttributeHandle> v(n);
  for (auto& h : v) {
    // Keeps the handle and steps over the value's bytes.
    h = r.u32();
    r.skipBytes();
  }
  r.boolean();
  r.u64();
  r.skipBytes();
  r.skipBytes();
  skipRegions(r);
  std::size_t valueRegions = r.count(4);
  r.skip(4 * valueRegions);
  // The same rule as in decode, but tested on the counts alone.
  if (valueRegions != 0 && valueRegions != n) throw DecodeError("qvrti: value regions do not match the values");
  r.end();
  return v;
}

// The class is the first field, yet the whole body is walked before it is returned, so a damaged
// message throws instead of yielding a class. The fields are those of an Update with the class in
// place of the object and no value regions at the end.
InteractionClassHandle interactionClass(const char* body, std::size_t size) {
  Reader r(body, size);
  InteractionClassHandle cls = r.u32();
  r.u32();
  std::size_t n = r.count(8);
  for (std::size_t i = 0; i < n; ++i) {
    r.u32();
    r.skipBytes();
  }
  r.boolean();
  r.u64();
  r.skipBytes();
  r.skipBytes();
  skipRegions(r);
  r.end();
  return cls;
}

std::string encode(const DeleteMsg& m) {
  Writer w(Type::Delete);
  w.u32(m.object);
  w.u32(m.producer);
  w.u8(m.hasTime ? 1 : 0);
  w.u64(m.retraction);
  w.bytes(m.tag);
  w.bytes(m.time);
  return w.finish();
}
void decode(Reader& r, DeleteMsg& m) {
  m.object = r.u32();
  m.producer = r.u32();
  m.hasTime = r.boolean();
  m.retraction = r.u64();
  m.tag = r.bytes();
  m.time = r.bytes();
}

// The field order is also known to interactionClass, which must follow any change made here.
std::string encode(const InteractionMsg& m) {
  Writer w(Type::Interaction);
  w.u32(m.cls);
  w.u32(m.producer);
  putValues(w, m.values);
  w.u8(m.hasTime ? 1 : 0);
  w.u64(m.retraction);
  w.bytes(m.tag);
  w.bytes(m.time);
  putRegions(w, m.regions);
  return w.finish();
}
void decode(Reader& r, InteractionMsg& m) {
  m.cls = r.u32();
  m.producer = r.u32();
  getValues(r, m.values);
  m.hasTime = r.boolean();
  m.retraction = r.u64();
  m.tag = r.bytes();
  m.time = r.bytes();
  m.regions = getRegions(r);
}

std::string encode(const RequestObjectUpdateMsg& m) {
  Writer w(Type::RequestObjectUpdate);
  w.u32(m.object);
  w.handles(m.attributes);
  w.bytes(m.tag);
  return w.finish();
}
void decode(Reader& r, RequestObjectUpdateMsg& m) {
  m.object = r.u32();
  m.attributes = r.handles();
  m.tag = r.bytes();
}

std::string encode(const RequestClassUpdateMsg& m) {
  Writer w(Type::RequestClassUpdate);
  w.u32(m.cls);
  w.handles(m.attributes);
  w.bytes(m.tag);
  w.handles(m.regions);
  return w.finish();
}
void decode(Reader& r, RequestClassUpdateMsg& m) {
  m.cls = r.u32();
  m.attributes = r.handles();
  m.tag = r.bytes();
  m.regions = r.handles();
}

std::string encode(const AssociateMsg& m) {
  Writer w(Type::Associate);
  w.u32(m.object);
  w.u8(m.associate ? 1 : 0);
  w.attributeRegions(m.sets);
  return w.finish();
}
void decode(Reader& r, AssociateMsg& m) {
  m.object = r.u32();
  m.associate = r.boolean();
  m.sets = r.attributeRegions();
}

std::string encode(const CreateRegionMsg& m) {
  Writer w(Type::CreateRegion);
  w.u32(m.request);
  w.region(m.region);
  return w.finish();
}
void decode(Reader& r, CreateRegionMsg& m) {
  m.request = r.u32();
  m.region = r.region();
}

std::string encode(const CommitRegionMsg& m) {
  Writer w(Type::CommitRegion);
  w.region(m.region);
  return w.finish();
}
void decode(Reader& r, CommitRegionMsg& m) { m.region = r.region(); }

std::string encode(const DeleteRegionMsg& m) {
  Writer w(Type::DeleteRegion);
  w.u32(m.region);
  return w.finish();
}
void decode(Reader& r, DeleteRegionMsg& m) { m.region = r.u32(); }

std::string encode(const ScopeSwitchMsg& m) {
  Writer w(Type::ScopeSwitch);
  w.u8(m.on ? 1 : 0);
  return w.finish();
}
void decode(Reader& r, ScopeSwitchMsg& m) { m.on = r.boolean(); }

std::string encode(Type type, const AdminMsg& m) {
  Writer w(type);
  w.u32(m.request);
  w.bytes(m.federation);
  w.bytes(m.text);
  // Federation and text are written even when they are empty, as a zero length; the reader has no
  // other way to tell that a field was left blank.
  return w.finish();
}
void decode(Reader& r, AdminMsg& m) {
  m.request = r.u32();
  m.federation = r.bytes();
  m.text = r.bytes();
}

std::string encode(const ReplyMsg& m) {
  Writer w(Type::Reply);
  w.u32(m.request);
  w.u32(m.status);
  w.bytes(m.message);
  w.u32(m.handle);
  w.bytes(m.text);
  return w.finish();
}
void decode(Reader& r, ReplyMsg& m) {
  m.request = r.u32();
  m.status = r.u32();
  m.message = r.bytes();
  m.handle = r.u32();
  m.text = r.bytes();
}

std::string encode(const JoinReplyMsg& m) {
  Writer w(Type::JoinReply);
  w.u32(m.request);
  w.u32(m.status);
  w.bytes(m.message);
  w.u32(m.federate);
  w.bytes(m.federateName);
  w.u8(m.flavour);
  putModules(w, m.modules);
  // The list is written in place, as it sits inside another message and needs no header of its
  // own. The entries have the same two fields as a FederateEntry message.
  w.u32(static_cast<std::uint32_t>(m.federates.size()));
  for (const FederateEntry& f : m.federates) {
    w.u32(f.handle);
    w.bytes(f.name);
  }
  w.bytes(m.timeImplementation);
  return w.finish();
}
void decode(Reader& r, JoinReplyMsg& m) {
  m.request = r.u32();
  m.status = r.u32();
  m.message = r.bytes();
  m.federate = r.u32();
  m.federateName = r.bytes();
  m.flavour = r.u8();
  m.modules = getModules(r);
  // Handle and empty name take 8 bytes. The time implementation follows the list, so the count
  // must be exact for it to be found.
  std::size_t n = r.count(8);
  m.federates.resize(n);
  for (FederateEntry& f : m.federates) {
    f.handle = r.u32();
    f.name = r.bytes();
  }
  m.timeImplementation = r.bytes();
}

std::string encode(const DiscoverMsg& m) {
  Writer w(Type::Discover);
  w.u32(m.object);
  w.u32(m.knownClass);
  w.bytes(m.name);
  w.u32(m.producer);
  return w.finish();
}
void decode(Reader& r, DiscoverMsg& m) {
  m.object = r.u32();
  m.knownClass = r.u32();
  m.name = r.bytes();
  m.producer = r.u32();
}

std::string encode(const ProvideMsg& m) {
  Writer w(Type::Provide);
  w.u32(m.object);
  w.handles(m.attributes);
  w.bytes(m.tag);
  return w.finish();
}
void decode(Reader& r, ProvideMsg& m) {
  m.object = r.u32();
  m.attributes = r.handles();
  m.tag = r.bytes();
}

std::string encode(const ScopeMsg& m) {
  Writer w(Type::Scope);
  w.u32(m.object);
  w.u8(m.inScope ? 1 : 0);
  w.handles(m.attributes);
  return w.finish();
}
void decode(Reader& r, ScopeMsg& m) {
  m.object = r.u32();
  m.inScope = r.boolean();
  m.attributes = r.handles();
}

// Used where a single federate is the whole message; the type comes from the caller, and roundTrip
// passes FederateJoined.
std::string encode(Type type, const FederateEntry& m) {
  Writer w(type);
  w.u32(m.handle);
  w.bytes(m.name);
  return w.finish();
}
void decode(Reader& r, FederateEntry& m) {
  m.handle = r.u32();
  m.name = r.bytes();
}

// The first frame a federate sends over TCP, built in tryConnect. Over the Unix socket that
// function sends none.
std::string encode(const HelloMsg& m) {
  Writer w(Type::Hello);
  w.bytes(m.secret);
  return w.finish();
}
void decode(Reader& r, HelloMsg& m) { m.secret = r.bytes(); }

std::string encode(const FederateLeftMsg& m) {
  Writer w(Type::FederateLeft);
  w.u32(m.federate);
  return w.finish();
}
void decode(Reader& r, FederateLeftMsg& m) { m.federate = r.u32(); }

std::string encode(const FomExtendedMsg& m) {
  Writer w(Type::FomExtended);
  putModules(w, m.modules);
  return w.finish();
}
void decode(Reader& r, FomExtendedMsg& m) { m.modules = getModules(r); }

std::string encode(const ShutdownMsg& m) {
  Writer w(Type::Shutdown);
  w.bytes(m.reason);
  return w.finish();
}
void decode(Reader& r, ShutdownMsg& m) { m.reason = r.bytes(); }

// ------------------------------------------------------------ round trip
namespace {

// Decodes a body as M and encodes it again; the type of the decoded value selects the encode
// overload, which sets the frame's type itself.
template <class M>
std::string again(const char* body, std::size_t size) {
  return encode(decodeBody<M>(body, size));
}

// For structs shared by several types: the type read from the frame is handed on, since the struct
// does not record it.
template <class M>
std::string againTyped(Type type, const char* body, std::size_t size) {
  return encode(type, decodeBody<M>(body, size));
}

}  // namespace

// Rebuilds a frame from its decoded fields, so that a caller can compare it with the original. A
// field that encode and decode treat differently shows up as a difference or a DecodeError. A new
// message type needs its own case here.
std::string roundTrip(const char* frame, std::size_t size) {
  std::size_t n = frameSize(frame, size);
  // Exactly one frame is expected: an incomplete one gives 0, and one followed by further bytes
  // gives less than size.
  if (n == 0 || n != size) throw DecodeError("qvrti: not one whole frame");
  const char* body = frame + kHeaderSize;
  std::size_t len = size - kHeaderSize;
  Type type = frameType(frame);
  switch (type) {
    case Type::Create: return again<CreateMsg>(body, len);
    case Type::Destroy: return again<DestroyMsg>(body, len);
    case Type::Join: return again<JoinMsg>(body, len);
    case Type::Resign: return again<ResignMsg>(body, len);
    case Type::PublishObject: return again<PublishObjectMsg>(body, len);
    case Type::PublishInteraction: return again<PublishInteractionMsg>(body, len);
    case Type::SubscribeObject: return again<SubscribeObjectMsg>(body, len);
    case Type::SubscribeInteraction: return again<SubscribeInteractionMsg>(body, len);
    case Type::ReserveName:
    case Type::ReleaseName: return againTyped<NameMsg>(type, body, len);
    case Type::Register: return again<RegisterMsg>(body, len);
    // The walking reader runs first and its result is dropped; it is called for its checks, so a
    // body it refuses throws even if decode would accept it.
    case Type::Update: updateAttributes(body, len); return again<UpdateMsg>(body, len);
    case Type::Delete: return again<DeleteMsg>(body, len);
    case Type::RequestObjectUpdate: return again<RequestObjectUpdateMsg>(body, len);
    case Type::RequestClassUpdate: return again<RequestClassUpdateMsg>(body, len);
    case Type::Associate: return again<AssociateMsg>(body, len);
    // As for Update, the body must pass the walking reader as well as decode.
    case Type::Interaction: interactionClass(body, len); return again<InteractionMsg>(body, len);
    case Type::CreateRegion: return again<CreateRegionMsg>(body, len);
    case Type::CommitRegion: return again<CommitRegionMsg>(body, len);
    case Type::DeleteRegion: return again<DeleteRegionMsg>(body, len);
    case Type::ScopeSwitch: return again<ScopeSwitchMsg>(body, len);
    case Type::AdminList:
    case Type::AdminShutdown: return againTyped<AdminMsg>(type, body, len);
    case Type::Hello: return again<HelloMsg>(body, len);
    case Type::Reply: return again<ReplyMsg>(body, len);
    case Type::JoinReply: return again<JoinReplyMsg>(body, len);
    case Type::Discover: return again<DiscoverMsg>(body, len);
    case Type::Provide: return again<ProvideMsg>(body, len);
    case Type::Scope: return again<ScopeMsg>(body, len);
    case Type::NameReserved: return again<NameReservedMsg>(body, len);
    case Type::FederateJoined: return againTyped<FederateEntry>(type, body, len);
    case Type::FederateLeft: return again<FederateLeftMsg>(body, len);
    case Type::FomExtended: return again<FomExtendedMsg>(body, len);
    case Type::Shutdown: return again<ShutdownMsg>(body, len);
  }
  // Reached when the type byte matches no case, which frameSize does not check.
  throw DecodeError("qvrti: unknown message type");
}

}  // namespace wire
}  // namespace qvrti
