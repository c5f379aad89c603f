// The messages between federates and the hub. Every frame is a 12-byte header
// (magic, version, type, reserved, body length; all big-endian) and a body of
// exactly that length. Readers check every field against the bytes there
// are: a short, long or otherwise malformed frame is a DecodeError, and the
// side that reads it closes the connection.
#pragma once

#include <qvrti/federate.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvrti {
namespace wire {

constexpr std::uint32_t kMagic = 0x51565254u;  // "QVRT"
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kBodyTypeOffset = 5;
constexpr std::uint32_t kMaxBody = 64u << 20;

// The same type serves both directions where the hub forwards a message
// unchanged (Update = reflect, Interaction = receive, Delete = remove).
enum class Type : std::uint8_t {
  Create = 1,
  Destroy,
  Join,
  Resign,
  PublishObject,
  PublishInteraction,
  SubscribeObject,
  SubscribeInteraction,
  ReserveName,
  ReleaseName,
  Register,
  Update,
  Delete,
  RequestObjectUpdate,
  RequestClassUpdate,
  Associate,
  Interaction,
  CreateRegion,
  CommitRegion,
  DeleteRegion,
  ScopeSwitch,
  AdminList,
  AdminShutdown,
  Hello,  // a TCP peer's first message: the secret
  // hub to federate only
  Reply = 64,
  JoinReply,
  Discover,
  Provide,
  Scope,
  NameReserved,
  FederateJoined,
  FederateLeft,
  FomExtended,
  Shutdown,
};
const char* typeName(Type type);

class DecodeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Appends big-endian fields; finish() writes the header.
class Writer {
public:
  explicit Writer(Type type);
  void u8(std::uint8_t v) { buf_.push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void u64(std::uint64_t v);
  void bytes(const std::string& v);  // u32 length, then the bytes
  void handles(const std::vector<Handle>& v);
  void range(const Range& r) {
    u64(r.lower);
    u64(r.upper);
  }
  void region(const RegionInfo& r);
  void attributeRegions(const std::vector<AttributeRegions>& v);
  std::string finish();  // the whole frame; the Writer is spent

private:
  std::string buf_;
};

// Reads the fields of one body; every read checks the bytes left.
class Reader {
public:
  Reader(const char* data, std::size_t size) : p_(data), end_(data + size) {}
  explicit Reader(const std::string& body) : Reader(body.data(), body.size()) {}
  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();
  std::string bytes();
  void skipBytes();
  void skip(std::size_t n) {
    need(n);
    p_ += n;
  }
  // A count of items of at least minItemSize bytes each, checked against
  // what is left (no allocation from a lying count).
  std::size_t count(std::size_t minItemSize);
  std::vector<Handle> handles();
  Range range();
  RegionInfo region();
  std::vector<AttributeRegions> attributeRegions();
  bool boolean();
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  const char* position() const { return p_; }
  void end() const;  // throws unless every byte was read

private:
  void need(std::size_t n) const;
  const char* p_;
  const char* end_;
};

// Looks at the start of buffered stream bytes. Returns 0 when a whole frame
// is not there yet, else the size of the first frame; throws DecodeError for
// a bad magic, version or length.
std::size_t frameSize(const char* data, std::size_t size);
Type frameType(const char* frame);

// ---------------------------------------------------------------- messages
struct Module {
  std::string source;
  std::string text;
};

struct CreateMsg {
  std::uint32_t request = 0;
  std::string federation;
  std::uint8_t flavour = 0;
  std::vector<Module> modules;
  std::string timeImplementation;  // the federation's logical time, by name
};
struct DestroyMsg {
  std::uint32_t request = 0;
  std::string federation;
};
struct JoinMsg {
  std::uint32_t request = 0;
  std::string federation;
  std::string federateName;
  std::string federateType;
  std::vector<Module> modules;  // additional ones
};
struct ResignMsg {
  std::uint32_t request = 0;
  std::uint8_t action = 0;  // ResignAction
};

struct PublishObjectMsg {
  ObjectClassHandle cls = 0;
  std::uint8_t op = 0;  // SetOp
  AttributeSet attributes;
};
struct PublishInteractionMsg {
  InteractionClassHandle cls = 0;
  bool publish = true;
};

// How a publish / subscribe message changes the class's set.
enum class SetOp : std::uint8_t {
  Replace = 0,      // default-region set := attributes
  Add = 1,          // default region += attributes
  Remove = 2,       // attributes leave (every region)
  AddRegions = 3,   // (attributes, regions) added
  RemoveRegions = 4,
  RemoveAll = 5,    // the whole class
};

struct SubscribeObjectMsg {
  ObjectClassHandle cls = 0;
  std::uint8_t op = 0;  // SetOp
  bool passive = false;
  std::vector<AttributeRegions> sets;  // Replace/Add/Remove: one set without regions
};
struct SubscribeInteractionMsg {
  InteractionClassHandle cls = 0;
  std::uint8_t op = 0;  // Add (default region), AddRegions, RemoveRegions, RemoveAll
  bool passive = false;
  RegionSet regions;
};

struct NameMsg {
  std::string name;
};
struct NameReservedMsg {
  std::string name;
  bool ok = false;
};

struct RegisterMsg {
  std::uint32_t request = 0;
  ObjectClassHandle cls = 0;
  std::string name;
  bool mustBeReserved = false;
  AttributeSet owned;
  std::vector<AttributeRegions> sets;
};

// Update (federate -> hub) and reflect (hub -> federate). The producer is
// written by the hub at kProducerOffset of the body.
struct UpdateMsg {
  ObjectInstanceHandle object = 0;
  FederateHandle producer = 0;
  bool hasTime = false;
  std::uint64_t retraction = 0;
  AttributeValues values;
  Bytes tag;
  Bytes time;
  std::vector<RegionInfo> regions;
  std::vector<RegionHandle> valueRegions;  // one per value
};
constexpr std::size_t kProducerOffset = 4;

struct DeleteMsg {
  ObjectInstanceHandle object = 0;
  FederateHandle producer = 0;
  bool hasTime = false;
  std::uint64_t retraction = 0;
  Bytes tag;
  Bytes time;
};

struct InteractionMsg {
  InteractionClassHandle cls = 0;
  FederateHandle producer = 0;
  bool hasTime = false;
  std::uint64_t retraction = 0;
  ParameterValues values;
  Bytes tag;
  Bytes time;
  std::vector<RegionInfo> regions;
};

struct RequestObjectUpdateMsg {
  ObjectInstanceHandle object = 0;
  AttributeSet attributes;
  Bytes tag;
};
struct RequestClassUpdateMsg {
  ObjectClassHandle cls = 0;
  AttributeSet attributes;
  Bytes tag;
  RegionSet regions;
};
struct AssociateMsg {
  ObjectInstanceHandle object = 0;
  bool associate = true;
  std::vector<AttributeRegions> sets;
};

struct CreateRegionMsg {
  std::uint32_t request = 0;
  RegionInfo region;  // handle 0: the hub assigns it
};
struct CommitRegionMsg {
  RegionInfo region;
};
struct DeleteRegionMsg {
  RegionHandle region = 0;
};
struct ScopeSwitchMsg {
  bool on = false;
};
struct AdminMsg {
  std::uint32_t request = 0;
  std::string federation;
  std::string text;  // shutdown reason
};

struct HelloMsg {
  std::string secret;
};

struct ReplyMsg {
  std::uint32_t request = 0;
  std::uint32_t status = 0;  // 0 ok, else ErrorKind + 1
  std::string message;
  Handle handle = 0;
  std::string text;
};

struct FederateEntry {
  FederateHandle handle = 0;
  std::string name;
};

struct JoinReplyMsg {
  std::uint32_t request = 0;
  std::uint32_t status = 0;
  std::string message;
  FederateHandle federate = 0;
  std::string federateName;
  std::uint8_t flavour = 0;
  std::vector<Module> modules;  // the whole FOM, in order
  std::vector<FederateEntry> federates;
  std::string timeImplementation;
};

struct DiscoverMsg {
  ObjectInstanceHandle object = 0;
  ObjectClassHandle knownClass = 0;
  std::string name;
  FederateHandle producer = 0;
};
struct ProvideMsg {
  ObjectInstanceHandle object = 0;
  AttributeSet attributes;
  Bytes tag;
};
struct ScopeMsg {
  ObjectInstanceHandle object = 0;
  bool inScope = false;
  AttributeSet attributes;
};
struct FederateLeftMsg {
  FederateHandle federate = 0;
};
struct FomExtendedMsg {
  std::vector<Module> modules;  // the added ones
};
struct ShutdownMsg {
  std::string reason;
};

// Encoders give whole frames; decoders take a body (frame minus header).
std::string encode(const CreateMsg& m);
std::string encode(const DestroyMsg& m);
std::string encode(const JoinMsg& m);
std::string encode(const ResignMsg& m);
std::string encode(const PublishObjectMsg& m);
std::string encode(const PublishInteractionMsg& m);
std::string encode(const SubscribeObjectMsg& m);
std::string encode(const SubscribeInteractionMsg& m);
std::string encode(Type type, const NameMsg& m);  // ReserveName / ReleaseName
std::string encode(const NameReservedMsg& m);
std::string encode(const RegisterMsg& m);
std::string encode(const UpdateMsg& m);
std::string encode(const DeleteMsg& m);
std::string encode(const InteractionMsg& m);
std::string encode(const RequestObjectUpdateMsg& m);
std::string encode(const RequestClassUpdateMsg& m);
std::string encode(const AssociateMsg& m);
std::string encode(const CreateRegionMsg& m);
std::string encode(const CommitRegionMsg& m);
std::string encode(const DeleteRegionMsg& m);
std::string encode(const ScopeSwitchMsg& m);
std::string encode(Type type, const AdminMsg& m);  // AdminList / AdminShutdown
std::string encode(const HelloMsg& m);
std::string encode(const ReplyMsg& m);
std::string encode(const JoinReplyMsg& m);
std::string encode(const DiscoverMsg& m);
std::string encode(const ProvideMsg& m);
std::string encode(const ScopeMsg& m);
std::string encode(Type type, const FederateEntry& m);  // FederateJoined
std::string encode(const FederateLeftMsg& m);
std::string encode(const FomExtendedMsg& m);
std::string encode(const ShutdownMsg& m);

void decode(Reader& r, CreateMsg& m);
void decode(Reader& r, DestroyMsg& m);
void decode(Reader& r, JoinMsg& m);
void decode(Reader& r, ResignMsg& m);
void decode(Reader& r, PublishObjectMsg& m);
void decode(Reader& r, PublishInteractionMsg& m);
void decode(Reader& r, SubscribeObjectMsg& m);
void decode(Reader& r, SubscribeInteractionMsg& m);
void decode(Reader& r, NameMsg& m);
void decode(Reader& r, NameReservedMsg& m);
void decode(Reader& r, RegisterMsg& m);
void decode(Reader& r, UpdateMsg& m);
void decode(Reader& r, DeleteMsg& m);
void decode(Reader& r, InteractionMsg& m);
void decode(Reader& r, RequestObjectUpdateMsg& m);
void decode(Reader& r, RequestClassUpdateMsg& m);
void decode(Reader& r, AssociateMsg& m);
void decode(Reader& r, CreateRegionMsg& m);
void decode(Reader& r, CommitRegionMsg& m);
void decode(Reader& r, DeleteRegionMsg& m);
void decode(Reader& r, ScopeSwitchMsg& m);
void decode(Reader& r, AdminMsg& m);
void decode(Reader& r, HelloMsg& m);
void decode(Reader& r, ReplyMsg& m);
void decode(Reader& r, JoinReplyMsg& m);
void decode(Reader& r, DiscoverMsg& m);
void decode(Reader& r, ProvideMsg& m);
void decode(Reader& r, ScopeMsg& m);
void decode(Reader& r, FederateEntry& m);
void decode(Reader& r, FederateLeftMsg& m);
void decode(Reader& r, FomExtendedMsg& m);
void decode(Reader& r, ShutdownMsg& m);

// Decodes a whole body of the given message type (every byte used).
template <class M>
M decodeBody(const char* body, std::size_t size) {
  Reader r(body, size);
  M m;
  decode(r, m);
  r.end();
  return m;
}

// The attribute handles of an update body, without copying the values (the
// hub's forwarding path). Checks the whole body as decode() would: what
// passes here, every receiver can read.
std::vector<AttributeHandle> updateAttributes(const char* body, std::size_t size);
// The same for an interaction body: returns its class handle.
InteractionClassHandle interactionClass(const char* body, std::size_t size);

// Decodes any frame by its type and re-encodes it; throws DecodeError for a
// malformed one. What the codec fuzz target runs.
std::string roundTrip(const char* frame, std::size_t size);

}  // namespace wire
}  // namespace qvrti
