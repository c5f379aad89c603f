/*
 * Carries out a federate's service calls over a message channel to the federation's hub. A call
 * checks its arguments against the catalog and the local tables, brings those tables up to date
 * and posts a frame; calls that need an answer then keep reading the channel until the reply with
 * their request number arrives. Incoming frames either change state at once or wait in a queue,
 * and the user's callbacks run only when one of the evoke methods empties that queue. Joining
 * builds the catalog and opens the membership that most services require. A lost connection leaves
 * the membership in place, marked as lost, until the federate resigns or joins again.
 */
#include <qvrti/federate.h>

#include "catalog.h"
#include "ddm.h"
#include "transport.h"
#include "wire.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

namespace qvrti {

// The variable is read on each call, so a running process can switch the failure on and off. The
// match is exact and covers one service at a time; an unset variable or a null service gives
// false.
bool failureInjected(const char* service) {
  const char* v = std::getenv("QV_RTI_FAIL");
  return v && service && std::strcmp(v, service) == 0;
}

namespace detail {

namespace {

using Clock = std::chrono::steady_clock;

// How long a federate waits for the hub's answer before it gives up on it.
constexpr double kAnswerTimeout = 60.0;

// The results feed std::binary_search and std::set_difference, which need sorted input, so handle
// sets from callers pass through here before they are stored or compared.
AttributeSet normalized(AttributeSet s) {
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  return s;
}

// The result stays sorted and free of duplicates, so front() is the lowest region handle;
// updateAttributeValues reports that one for each value.
void addRegions(RegionSet& into, const RegionSet& add) {
  into.insert(into.end(), add.begin(), add.end());
  std::sort(into.begin(), into.end());
  into.erase(std::unique(into.begin(), into.end()), into.end());
}

// drop comes from the caller in any order, hence the linear search. Regions that are not in the
// set are ignored.
void removeRegions(RegionSet& from, const RegionSet& drop) {
  from.erase(std::remove_if(from.begin(), from.end(),
                            [&](RegionHandle r) { return std::find(drop.begin(), drop.end(), r) != drop.end(); }),
             from.end());
}

// On the wire 0 means success and an error kind travels as its number plus one, so status 1 is the
// kind numbered 0. InternalError is taken to be the last kind: one placed after it in the
// enumeration would arrive here as InternalError.
ErrorKind kindOf(std::uint32_t status) {
  if (status == 0 || status > static_cast<std::uint32_t>(ErrorKind::InternalError) + 1) return ErrorKind::InternalError;
  return static_cast<ErrorKind>(status - 1);
}

std::string stripFileUrl(const std::string& d) {
  if (d.compare(0, 7, "file://") == 0) return d.substr(7);
  if (d.compare(0, 5, "file:") == 0) return d.substr(5);
  return d;
}

// Loss of the connection travels through the same queue as the hub's messages, so the user hears
// of it after everything that arrived earlier.
struct Lost {
  std::string reason;
};

using Incoming = std::variant<wire::DiscoverMsg, wire::UpdateMsg, wire::InteractionMsg, wire::DeleteMsg,
                              wire::ProvideMsg, wire::ScopeMsg, wire::NameReservedMsg, Lost>;

// Reads frames off a channel until the answer to one request arrives.
std::optional<wire::ReplyMsg> requestOnce(Channel& ch, const std::string& frame, std::uint32_t request) {
  // Serves requests made outside a membership, on a channel of their own. An empty result covers a
  // failed send, a malformed frame, a closed channel and a timeout alike, and the callers decide
  // what that means. A refusal by the hub is not among these: it comes back as a reply with a
  // nonzero status.
  if (!ch.send(frame)) return std::nullopt;
  std::string buf;
  auto deadline = Clock::now() + std::chrono::duration<double>(kAnswerTimeout);
  for (;;) {
    bool alive = ch.receive(buf, 0.2);
    std::size_t pos = 0;
    try {
      for (;;) {
        // A size of 0 means that the buffer holds no further complete frame. The unfinished rest
        // stays in buf and is completed by a later receive; frames other than the awaited reply
        // are skipped.
        std::size_t size = wire::frameSize(buf.data() + pos, buf.size() - pos);
        if (size == 0) break;
        if (wire::frameType(buf.data() + pos) == wire::Type::Reply) {
          auto r = wire::decodeBody<wire::ReplyMsg>(buf.data() + pos + wire::kHeaderSize, size - wire::kHeaderSize);
          if (r.request == request) return r;
        }
        pos += size;
      }
    } catch (const wire::DecodeError&) {
      return std::nullopt;
    }
    buf.erase(0, pos);
    // This test comes after the parsing, so an answer that the hub sent just before it closed the
    // connection still counts.
    if (!alive || Clock::now() > deadline) return std::nullopt;
  }
}

}  // namespace

// One subscription can hold both parts at once: the plain one without regions (dflt) and any
// number of regions. Dropping one leaves the other in force, and only an entry with neither is
// removed from the tables.
struct SubEntry {
  bool dflt = false;
  RegionSet regions;
  bool empty() const { return !dflt && regions.empty(); }
};

// An object registered by this federate. owned is the sorted set of attributes that were published
// at registration; updateRegions has entries only for attributes with at least one associated
// region.
struct OwnedObject {
  ObjectClassHandle cls = 0;
  std::string name;
  AttributeSet owned;
  std::map<AttributeHandle, RegionSet> updateRegions;
};

// An object discovered from another federate, with the class it was discovered as. An object is
// listed either here or in the owned table, not in both.
struct KnownObject {
  ObjectClassHandle cls = 0;
  std::string name;
};

// local takes the edits of the range and extent setters; committed is the copy that travels with
// updates and interactions. Only commitRegionModifications moves one to the other, so a
// half-edited region is not sent along.
struct OwnRegion {
  RegionInfo local;
  RegionInfo committed;
};

// The state behind a Federate and the steps its services share. It has no lock and starts no
// thread: the channel is read only within a service call, by pull, which sorts frames into
// replies, direct state changes and queued events.
class FederateCore {
public:
  FederateCore(FomFlavour f, std::shared_ptr<Connector> c) : flavour(f), connector(std::move(c)) {}

  FomFlavour flavour;
  std::shared_ptr<Connector> connector;
  std::unique_ptr<Channel> channel;
  // May end in an incomplete frame between two pulls, so it is cleared only together with the
  // channel.
  std::string inbuf;
  // Stays true after the connection is lost, until resetFederation. That lets requireJoined tell a
  // lost membership from one that never existed, and lets evoking still deliver connectionLost.
  bool joined = false;
  bool lost = false;
  std::string lostReason;
  FederateCallbacks* callbacks = nullptr;
  std::unique_ptr<Catalog> catalog;
  FederateHandle handle = 0;
  std::string name;
  std::string federation;
  std::string timeImplementation;
  std::map<FederateHandle, std::string> federates;
  // This and the retraction counter keep counting across memberships, so a request number is not
  // used again after a rejoin and a late reply cannot be taken for a newer one.
  std::uint32_t nextRequest = 1;
  std::uint64_t nextRetraction = 1;
  // Replies wait here under their request number until await collects them, so an answer may
  // arrive in the same read as other messages.
  std::map<std::uint32_t, wire::ReplyMsg> replies;
  std::optional<wire::JoinReplyMsg> joinReply;
  // Events not yet shown to the user, oldest first. Only the evoke methods take from it.
  std::deque<Incoming> queue;
  int depth = 0;  // > 0 inside a callback
  std::set<std::string> logged;
  // HLA 1.3 joins without modules: the FED file of the last create call
  // goes with the join, so a federation made from an XML model learns this
  // federate's routing spaces.
  std::string createdFederation;
  std::vector<wire::Module> createdModules;

  // These tables mirror what this federate has declared and registered. They let a service refuse
  // a wrong call without asking the hub, and let delivery drop events that no longer apply.
  std::map<ObjectClassHandle, AttributeSet> publishedObjects;
  std::set<InteractionClassHandle> publishedInteractions;
  std::map<ObjectClassHandle, std::map<AttributeHandle, SubEntry>> objectSubs;
  std::map<InteractionClassHandle, SubEntry> interactionSubs;
  std::map<ObjectInstanceHandle, OwnedObject> owned;
  std::map<ObjectInstanceHandle, KnownObject> known;
  // Covers discovered and registered objects together, so a name lookup need not know which of the
  // two it deals with.
  std::map<std::string, ObjectInstanceHandle> objectNames;
  std::set<std::string> reservedNames;
  std::map<RegionHandle, OwnRegion> regions;
  // Other federates' regions as they last arrived with an update or interaction, kept so that
  // getRegion can answer for the handles a callback reports.
  std::map<RegionHandle, RegionInfo> remoteRegions;

  // ------------------------------------------------------------ plumbing
  void lose(const std::string& reason) {
    // The first reason is kept and later calls do nothing, so the connectionLost event is queued
    // once at most. It is queued only for a joined federate; a join that fails reports through its
    // exception instead. Closing the channel also clears inbuf, so a caller that is parsing it has
    // to stop.
    if (lost) return;
    lost = true;
    lostReason = reason;
    channel.reset();
    inbuf.clear();
    if (joined) queue.push_back(Lost{reason});
  }

  // Replies and membership news take effect at once, because a waiting service or the next name
  // lookup needs them. Events for the user are only queued, so no callback runs in the middle of
  // another service call. A frame type that does not belong here throws DecodeError, which pull
  // turns into a lost connection.
  void handleFrame(const char* frame, std::size_t size) {
    const char* body = frame + wire::kHeaderSize;
    std::size_t len = size - wire::kHeaderSize;
    switch (wire::frameType(frame)) {
      case wire::Type::Reply: {
        auto r = wire::decodeBody<wire::ReplyMsg>(body, len);
        replies[r.request] = std::move(r);
        break;
      }
      case wire::Type::JoinReply: joinReply = wire::decodeBody<wire::JoinReplyMsg>(body, len); break;
      case wire::Type::FederateJoined: {
        auto e = wire::decodeBody<wire::FederateEntry>(body, len);
        federates[e.handle] = e.name;
        break;
      }
      case wire::Type::FederateLeft: wire::decodeBody<wire::FederateLeftMsg>(body, len); break;
      case wire::Type::FomExtended: {
        auto m = wire::decodeBody<wire::FomExtendedMsg>(body, len);
        if (catalog) {
          try {
            // Modules brought by a federate that joined later extend the catalog in the order
            // given; handles already handed out stay valid because numbering only appends. A
            // module that cannot be read or merged is logged, and the connection stays up.
            for (const auto& mod : m.modules) catalog->add(readFomText(mod.text, mod.source, catalog->flavour(), true));
          } catch (const FomError& e) {
            logOnce("FOM extension", e.what());
          }
        }
        break;
      }
      case wire::Type::Shutdown: lose(wire::decodeBody<wire::ShutdownMsg>(body, len).reason); break;
      case wire::Type::Discover: queue.emplace_back(wire::decodeBody<wire::DiscoverMsg>(body, len)); break;
      case wire::Type::Update: queue.emplace_back(wire::decodeBody<wire::UpdateMsg>(body, len)); break;
      case wire::Type::Interaction: queue.emplace_back(wire::decodeBody<wire::InteractionMsg>(body, len)); break;
      case wire::Type::Delete: queue.emplace_back(wire::decodeBody<wire::DeleteMsg>(body, len)); break;
      case wire::Type::Provide: queue.emplace_back(wire::decodeBody<wire::ProvideMsg>(body, len)); break;
      case wire::Type::Scope: queue.emplace_back(wire::decodeBody<wire::ScopeMsg>(body, len)); break;
      case wire::Type::NameReserved: queue.emplace_back(wire::decodeBody<wire::NameReservedMsg>(body, len)); break;
      default: throw wire::DecodeError("qvrti: unexpected message from the hub");
    }
  }

  // Takes what the hub has sent, waiting up to seconds for something.
  void pull(double seconds) {
    if (!channel) return;
    bool alive = channel->receive(inbuf, seconds);
    std::size_t pos = 0;
    try {
      // handleFrame can close the channel, on a shutdown message for instance, and that empties
      // inbuf. Testing the channel on each round keeps the loop from reading on in a cleared
      // buffer.
      while (channel) {
        std::size_t size = wire::frameSize(inbuf.data() + pos, inbuf.size() - pos);
        if (size == 0) break;
        handleFrame(inbuf.data() + pos, size);
        pos += size;
      }
    } catch (const wire::DecodeError& e) {
      // After a malformed frame the start of the next one is unknown, so the stream cannot be
      // picked up again and the connection is given up.
      lose(std::string("malformed message from the federation's hub (") + e.what() + ")");
      return;
    }
    if (!channel) return;
    inbuf.erase(0, pos);
    // Frames that arrived before the hub closed have been handled by now, so the loss is queued
    // behind them and the user still gets the last events.
    if (!alive) lose("the hub of federation execution " + federation + " closed the connection");
  }

  // A failed send counts as loss of the connection and is also reported to the caller at once.
  // Services that change their tables before posting leave the change in place then, which does
  // not outlast the membership: resetFederation clears them.
  void post(const std::string& frame) {
    if (!channel) throw RtiError(ErrorKind::NotConnected, "not connected: " + lostReason);
    if (!channel->send(frame)) {
      lose("the hub of federation execution " + federation + " closed the connection");
      throw RtiError(ErrorKind::NotConnected, "not connected: " + lostReason);
    }
  }

  // Keeps pulling in short slices until the reply with this number is there. Other messages met on
  // the way are applied or queued but not delivered, so callbacks do not run inside a waiting
  // service.
  wire::ReplyMsg await(std::uint32_t request) {
    auto deadline = Clock::now() + std::chrono::duration<double>(kAnswerTimeout);
    for (;;) {
      auto it = replies.find(request);
      // The reply is looked for before the connection is tested, so an answer read together with
      // the hub's shutdown is still returned.
      if (it != replies.end()) {
        wire::ReplyMsg r = std::move(it->second);
        replies.erase(it);
        return r;
      }
      if (lost || !channel) throw RtiError(ErrorKind::NotConnected, "not connected: " + lostReason);
      if (Clock::now() > deadline) {
        // A hub that stays silent for the whole timeout is treated as gone: the channel is closed,
        // and later calls fail at once instead of waiting again.
        lose("the hub of federation execution " + federation + " does not answer");
        throw RtiError(ErrorKind::NotConnected, lostReason);
      }
      pull(0.2);
    }
  }

  static void check(const wire::ReplyMsg& r) {
    if (r.status != 0) throw RtiError(kindOf(r.status), r.message);
  }

  // Guards the services that talk to the hub. The order matters, because a lost membership still
  // counts as joined and deserves the more telling error with the reason for the loss.
  void requireJoined() const {
    if (!joined) throw RtiError(ErrorKind::FederateNotExecutionMember, "the federate has not joined a federation execution");
    if (lost) throw RtiError(ErrorKind::NotConnected, "not connected: " + lostReason);
  }

  // Needs only the catalog, which outlives a lost connection. Name and handle lookups therefore
  // keep working until the federate resigns or joins again.
  const Catalog& cat() const {
    if (!catalog) throw RtiError(ErrorKind::FederateNotExecutionMember, "the federate has not joined a federation execution");
    return *catalog;
  }

  void logOnce(const std::string& where, const std::string& what) {
    std::string key = where + ": " + what;
    // Each distinct text is printed once per Federate object, so a callback that throws the same
    // message on every update does not flood stderr. The set is not cleared between memberships.
    if (!logged.insert(key).second) return;
    std::fprintf(stderr, "qvrti: %s\n", key.c_str());
    std::fflush(stderr);
  }

  // Ends a membership by clearing all that belongs to it, undelivered events included. The
  // counters, the logged texts and the modules of the last create call stay; a 1.3 federate needs
  // those modules when it joins again.
  void resetFederation() {
    channel.reset();
    inbuf.clear();
    joined = false;
    lost = false;
    lostReason.clear();
    callbacks = nullptr;
    catalog.reset();
    handle = 0;
    name.clear();
    federation.clear();
    timeImplementation.clear();
    federates.clear();
    replies.clear();
    joinReply.reset();
    queue.clear();
    publishedObjects.clear();
    publishedInteractions.clear();
    objectSubs.clear();
    interactionSubs.clear();
    owned.clear();
    known.clear();
    objectNames.clear();
    reservedNames.clear();
    regions.clear();
    remoteRegions.clear();
  }

  // Each file is read twice: once through the FOM reader, only for the errors it throws, and once
  // as raw bytes. The raw text is what gets sent, so that hub and federates parse the same modules
  // and arrive at the same handles.
  std::vector<wire::Module> loadModules(const std::vector<std::string>& designators) const {
    std::vector<wire::Module> out;
    for (const std::string& d : designators) {
      std::string path = findFomFile(stripFileUrl(d));
      readFomFile(path, flavour);  // unreadable or malformed: refused here, naming file and line
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      out.push_back(wire::Module{path, text.str()});
    }
    return out;
  }

  // ------------------------------------------------------------ checking
  const Catalog::ObjectClass& objectClass(ObjectClassHandle cls) const {
    const Catalog::ObjectClass* c = cat().objectClass(cls);
    if (!c) throw RtiError(ErrorKind::ObjectClassNotDefined, "object class handle " + std::to_string(cls) + " is not defined");
    return *c;
  }

  const Catalog::InteractionClass& interactionClass(InteractionClassHandle cls) const {
    const Catalog::InteractionClass* c = cat().interactionClass(cls);
    if (!c)
      throw RtiError(ErrorKind::InteractionClassNotDefined,
                     "interaction class handle " + std::to_string(cls) + " is not defined");
    return *c;
  }

  AttributeSet classAttributes(ObjectClassHandle cls, const AttributeSet& attrs) const {
    // Called for its exception: a wrong class is reported as such, not as an undefined attribute.
    // The returned set is sorted and free of duplicates, which callers count on for their binary
    // searches.
    objectClass(cls);
    AttributeSet s = normalized(attrs);
    for (AttributeHandle a : s)
      if (!cat().hasAttribute(cls, a))
        throw RtiError(ErrorKind::AttributeNotDefined, "attribute handle " + std::to_string(a) + " is not defined for " +
                                                           cat().objectClassName(cls, true));
    return s;
  }

  // Tells a region of another federate, seen in a received message, from a handle that was never
  // heard of. It has to run before checkRegionContext, which looks the regions up with at() and
  // expects to find each one.
  void ownRegions(const RegionSet& rs) const {
    for (RegionHandle r : rs) {
      if (regions.count(r)) continue;
      if (remoteRegions.count(r))
        throw RtiError(ErrorKind::RegionNotCreatedByThisFederate,
                       "region " + std::to_string(r) + " was not created by this federate");
      throw RtiError(ErrorKind::InvalidRegion, "region " + std::to_string(r) + " is not known");
    }
  }

  // Where a region may be used, as a real RTI refuses it otherwise: an IEEE
  // 1516 region's dimensions must all be among the available dimensions the
  // FOM gives the attribute or interaction class; an HLA 1.3 region must lie
  // in the routing space the FED file gives it (none: no region at all).
  void checkRegionContext(const RegionSet& rs, const std::vector<DimensionHandle>& available, SpaceHandle space,
                          const std::function<std::string()>& user) const {
    for (RegionHandle r : rs) {
      // The local state is checked, not the committed one. user is a function so that the text
      // naming the attribute or class is built only when an error is thrown.
      const RegionInfo& info = regions.at(r).local;
      if (info.space != kNoSpace) {
        // In a routing space region the dimension numbers are positions within the space, not
        // catalog handles, so only the spaces are compared.
        if (info.space == space) continue;
        const Catalog::Space* in = cat().space(info.space);
        throw RtiError(ErrorKind::InvalidRegionContext,
                       "region " + std::to_string(r) + " lies in routing space " + (in ? in->name : "?") + ", " +
                           user() +
                           (space == kNoSpace ? " has no routing space"
                                              : " is routed in " + cat().space(space)->name));
      }
      if (info.extents.empty()) continue;
      // A region without a routing space has exactly one extent, made by createRegion, so looking
      // at the first is enough. available must be sorted, as the catalog stores it.
      for (const DimensionRange& d : info.extents.front()) {
        if (std::binary_search(available.begin(), available.end(), d.dimension)) continue;
        const Catalog::Dimension* dim = cat().dimension(d.dimension);
        throw RtiError(ErrorKind::InvalidRegionContext, "region " + std::to_string(r) + " has dimension " +
                                                            (dim ? dim->name : std::to_string(d.dimension)) +
                                                            ", which " + user() + " does not have");
      }
    }
  }

  void checkAttributeRegionContext(ObjectClassHandle cls, const std::vector<AttributeRegions>& sets) const {
    for (const AttributeRegions& s : sets)
      for (AttributeHandle a : s.attributes) {
        // The pointer is used untested, so the sets must have come through checkedSets, which
        // refuses undefined attributes.
        const Catalog::Attribute* at = cat().attribute(a);
        checkRegionContext(s.regions, at->dimensions, at->space,
                           [&] { return "attribute " + at->name + " of " + cat().objectClassName(cls, true); });
      }
  }

  void checkInteractionRegionContext(InteractionClassHandle cls, const RegionSet& rs) const {
    if (rs.empty()) return;
    const Catalog::InteractionClass& ic = interactionClass(cls);
    checkRegionContext(rs, ic.dimensions, ic.space,
                       [&] { return "interaction class " + cat().interactionClassName(cls, true); });
  }

  // Validates a caller's sets as a whole before anything is changed or sent: each region must be
  // this federate's own and each attribute defined for the class. The copies returned have sorted
  // attributes, while the region lists keep the caller's order.
  std::vector<AttributeRegions> checkedSets(ObjectClassHandle cls, const std::vector<AttributeRegions>& sets) const {
    std::vector<AttributeRegions> out;
    for (const AttributeRegions& s : sets) {
      ownRegions(s.regions);
      out.push_back(AttributeRegions{classAttributes(cls, s.attributes), s.regions});
    }
    return out;
  }

  // The choice of error tells the caller whether the object exists at all: one discovered from
  // another federate gives AttributeNotOwned, an unheard-of handle gives ObjectInstanceNotKnown.
  OwnedObject& ownedObject(ObjectInstanceHandle o) {
    auto it = owned.find(o);
    if (it != owned.end()) return it->second;
    if (known.count(o)) throw RtiError(ErrorKind::AttributeNotOwned, "object instance " + std::to_string(o) + " is not owned by this federate");
    throw RtiError(ErrorKind::ObjectInstanceNotKnown, "object instance " + std::to_string(o) + " is not known");
  }

  // For a discovered object this is the class it was discovered as, for an owned one the class it
  // was registered with.
  ObjectClassHandle classOfInstance(ObjectInstanceHandle o) const {
    auto k = known.find(o);
    if (k != known.end()) return k->second.cls;
    auto w = owned.find(o);
    if (w != owned.end()) return w->second.cls;
    throw RtiError(ErrorKind::ObjectInstanceNotKnown, "object instance " + std::to_string(o) + " is not known");
  }

  // There is no use count to keep in step; the subscriptions and the update associations are
  // simply searched. Deleting an object drops its associations and so frees the regions they used.
  bool regionInUse(RegionHandle r) const {
    auto has = [r](const RegionSet& rs) { return std::find(rs.begin(), rs.end(), r) != rs.end(); };
    for (const auto& c : objectSubs)
      for (const auto& a : c.second)
        if (has(a.second.regions)) return true;
    for (const auto& c : interactionSubs)
      if (has(c.second.regions)) return true;
    for (const auto& o : owned)
      for (const auto& a : o.second.updateRegions)
        if (has(a.second)) return true;
    return false;
  }

  std::vector<RegionInfo> committedRegions(const RegionSet& rs) const {
    std::vector<RegionInfo> out;
    for (RegionHandle r : rs) {
      auto it = regions.find(r);
      if (it != regions.end()) out.push_back(it->second.committed);
    }
    return out;
  }

  // Applies one operation to the local picture of a class's subscriptions. The attribute sets must
  // be sorted, as checkedSets and classAttributes return them.
  void applyObjectSub(ObjectClassHandle cls, wire::SetOp op, const std::vector<AttributeRegions>& sets) {
    auto& subs = objectSubs[cls];
    if (op == wire::SetOp::Replace) {
      AttributeSet attrs = sets.empty() ? AttributeSet() : sets.front().attributes;
      // Replace touches the plain subscriptions only. If attribute 3 is plain and 5 has region 7,
      // replacing with {4} clears 3, leaves 5 with its region and adds 4; the sweep at the end
      // then removes 3.
      for (auto& e : subs) e.second.dflt = std::binary_search(attrs.begin(), attrs.end(), e.first);
      for (AttributeHandle a : attrs) subs[a].dflt = true;
    } else if (op == wire::SetOp::RemoveAll) {
      subs.clear();
    } else {
      for (const AttributeRegions& s : sets)
        for (AttributeHandle a : s.attributes) {
          if (op == wire::SetOp::Add) subs[a].dflt = true;
          // Remove drops the attribute with its regions, whereas RemoveRegions takes away only the
          // named regions and leaves a plain subscription standing. The count test there avoids
          // creating an entry just to remove from it.
          if (op == wire::SetOp::Remove) subs.erase(a);
          if (op == wire::SetOp::AddRegions) addRegions(subs[a].regions, s.regions);
          if (op == wire::SetOp::RemoveRegions && subs.count(a)) removeRegions(subs[a].regions, s.regions);
        }
    }
    // Entries left with neither a plain subscription nor regions are removed, and then the class
    // itself if nothing is left.
    for (auto it = subs.begin(); it != subs.end();) {
      if (it->second.empty())
        it = subs.erase(it);
      else
        ++it;
    }
    if (subs.empty()) objectSubs.erase(cls);
  }

  // ------------------------------------------------------------ delivery
  template <class F>
  void call(const char* what, F&& f) {
    // Marks the time spent in user code, which noEvokeInCallback and inCallback look at. Whatever
    // the callback throws is caught and logged, so depth is counted down again and the exception
    // does not leave the evoke call.
    ++depth;
    try {
      f();
    } catch (const std::exception& e) {
      logOnce(std::string(what) + " callback threw", e.what());
    } catch (...) {
      logOnce(std::string(what) + " callback threw", "an unknown exception");
    }
    --depth;
  }

  // This federate's own regions are skipped, so a committed copy coming back in a message does not
  // stand beside the local state.
  void rememberRegions(const std::vector<RegionInfo>& rs) {
    for (const RegionInfo& r : rs)
      if (!regions.count(r.handle)) remoteRegions[r.handle] = r;
  }

  // Turns one queued event into a callback. The tables are tested now, not when the message
  // arrived, because earlier callbacks may have deleted an object or dropped a subscription since.
  // They are also updated before the callback runs, so a discovered object can be looked up by
  // handle or name from within it.
  void deliver(Incoming& item) {
    FederateCallbacks* cb = callbacks;
    if (!cb) return;
    if (auto* m = std::get_if<wire::DiscoverMsg>(&item)) {
      // An object already known, or registered by this federate itself, is not announced again.
      if (known.count(m->object) || owned.count(m->object)) return;
      known[m->object] = KnownObject{m->knownClass, m->name};
      objectNames[m->name] = m->object;
      call("discoverObjectInstance",
           [&] { cb->discoverObjectInstance(m->object, m->knownClass, m->name, m->producer); });
    } else if (auto* u = std::get_if<wire::UpdateMsg>(&item)) {
      if (!known.count(u->object)) return;
      Reflection r;
      r.object = u->object;
      r.producer = u->producer;
      r.tag = std::move(u->tag);
      r.hasTime = u->hasTime;
      r.time = std::move(u->time);
      r.retraction = u->retraction;
      // The transportation reported for the whole reflection is that of its first attribute. It
      // has to be read before the values are moved out below.
      if (!u->values.empty())
        if (const Catalog::Attribute* a = catalog->attribute(u->values.front().first))
          r.transportation = a->transportation;
      r.values = std::move(u->values);
      r.valueRegions = std::move(u->valueRegions);
      // valueRegions runs parallel to values. An update without regions carries an empty list, so
      // three values get three kInvalidHandle entries here and the callback can index both lists
      // alike.
      r.valueRegions.resize(r.values.size(), kInvalidHandle);
      rememberRegions(u->regions);
      r.sentRegions = std::move(u->regions);
      call("reflectAttributeValues", [&] { cb->reflectAttributeValues(r); });
    } else if (auto* i = std::get_if<wire::InteractionMsg>(&item)) {
      InteractionClassHandle recv = kInvalidHandle;
      // Climbs from the class that was sent to the nearest one subscribed to. If A.B.C is sent and
      // only A is subscribed, the interaction is received as A.
      for (InteractionClassHandle c = i->cls; c != kInvalidHandle && recv == kInvalidHandle;) {
        auto s = interactionSubs.find(c);
        if (s != interactionSubs.end() && !s->second.empty()) recv = c;
        const Catalog::InteractionClass* ic = catalog->interactionClass(c);
        c = ic ? ic->parent : kInvalidHandle;
      }
      if (recv == kInvalidHandle) return;  // unsubscribed meanwhile
      ReceivedInteraction r;
      r.interactionClass = recv;
      r.producer = i->producer;
      r.tag = std::move(i->tag);
      r.hasTime = i->hasTime;
      r.time = std::move(i->time);
      r.retraction = i->retraction;
      r.transportation = catalog->interactionClass(i->cls) ? catalog->interactionClass(i->cls)->transportation
                                                           : Transportation::Reliable;
      // Parameters that the received class does not have are left out: an interaction of class A.B
      // received as A loses those declared in B.
      for (auto& p : i->values)
        if (catalog->hasParameter(recv, p.first)) r.values.push_back(std::move(p));
      rememberRegions(i->regions);
      r.sentRegions = std::move(i->regions);
      call("receiveInteraction", [&] { cb->receiveInteraction(r); });
    } else if (auto* d = std::get_if<wire::DeleteMsg>(&item)) {
      auto it = known.find(d->object);
      if (it == known.end()) return;
      auto n = objectNames.find(it->second.name);
      // The name is released only if it still points to this object, since a newer object may have
      // taken it over. All of this happens before the callback, so inside it the object is already
      // unknown.
      if (n != objectNames.end() && n->second == d->object) objectNames.erase(n);
      known.erase(it);
      Removal r;
      r.object = d->object;
      r.tag = std::move(d->tag);
      r.producer = d->producer;
      r.hasTime = d->hasTime;
      r.time = std::move(d->time);
      r.retraction = d->retraction;
      call("removeObjectInstance", [&] { cb->removeObjectInstance(r); });
    } else if (auto* p = std::get_if<wire::ProvideMsg>(&item)) {
      // The object may have been deleted here since the request was queued; nobody is left to
      // provide values then.
      if (!owned.count(p->object)) return;
      call("provideAttributeValueUpdate", [&] { cb->provideAttributeValueUpdate(p->object, p->attributes, p->tag); });
    } else if (auto* s = std::get_if<wire::ScopeMsg>(&item)) {
      if (!known.count(s->object)) return;
      if (s->inScope)
        call("attributesInScope", [&] { cb->attributesInScope(s->object, s->attributes); });
      else
        call("attributesOutOfScope", [&] { cb->attributesOutOfScope(s->object, s->attributes); });
    } else if (auto* n = std::get_if<wire::NameReservedMsg>(&item)) {
      if (n->ok) {
        // Recorded ahead of the callback, so the callback itself can register an object under the
        // new name.
        reservedNames.insert(n->name);
        call("objectInstanceNameReservationSucceeded", [&] { cb->objectInstanceNameReservationSucceeded(n->name); });
      } else {
        call("objectInstanceNameReservationFailed", [&] { cb->objectInstanceNameReservationFailed(n->name); });
      }
    } else if (auto* l = std::get_if<Lost>(&item)) {
      call("connectionLost", [&] { cb->connectionLost(l->reason); });
    }
  }

  void deliverOne() {
    // The queue must not be empty. The item leaves it before delivery because the callback may
    // change the queue: a service it calls can append events, and resigning clears it.
    Incoming item = std::move(queue.front());
    queue.pop_front();
    deliver(item);
  }

  void noEvokeInCallback() const {
    if (depth > 0)
      throw RtiError(ErrorKind::CallNotAllowedFromWithinCallback, "evoking callbacks is not allowed inside a callback");
  }
};

}  // namespace detail

using detail::FederateCore;

// ------------------------------------------------------------------ Federate
Federate::Federate(FomFlavour flavour) : Federate(flavour, detail::socketConnector()) {}

Federate::Federate(FomFlavour flavour, std::shared_ptr<detail::Connector> connector)
    : core_(std::make_unique<FederateCore>(flavour, std::move(connector))) {}

// Destroying a joined federate resigns and deletes its objects, which can block while the hub's
// answer is awaited. Exceptions are swallowed because one that left a destructor would end the
// program.
Federate::~Federate() {
  if (core_->joined && !core_->lost) {
    try {
      resignFederationExecution(ResignAction::DeleteObjects);
    } catch (...) {
    }
  }
}

FomFlavour Federate::flavour() const { return core_->flavour; }

void Federate::createFederationExecution(const std::string& federationName, const std::vector<std::string>& fomModules,
                                         const std::string& timeImplementation) {
  FederateCore& c = *core_;
  if (federationName.empty()) throw RtiError(ErrorKind::IllegalName, "empty federation execution name");
  wire::CreateMsg msg;
  msg.federation = federationName;
  msg.flavour = static_cast<std::uint8_t>(c.flavour);
  msg.modules = c.loadModules(fomModules);
  msg.timeImplementation = timeImplementation;
  {
    // The check uses the federate's own flavour without anyForm, so only forms this flavour can
    // read pass. The scratch catalog is thrown away; the real one is built on joining from the
    // modules the hub sends back.
    Catalog check(c.flavour);  // modules that do not merge are refused before any hub sees them
    for (const auto& m : msg.modules) check.add(readFomText(m.text, m.source, c.flavour));
  }
  // The exchange runs on a channel of its own, so a membership in another federation is not
  // disturbed. Each attempt connects afresh and takes a new request number; after three without an
  // answer the call gives up.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto ch = c.connector->connect(federationName, true);
    if (!ch)
      throw RtiError(ErrorKind::ConnectionFailed,
                     "cannot reach or start the hub of federation execution " + federationName);
    msg.request = c.nextRequest++;
    auto r = detail::requestOnce(*ch, wire::encode(msg), msg.request);
    if (!r) continue;  // that hub was on its way out: ask the next one
    // Also remembered when the federation already exists, because federates commonly all try to
    // create it and the later ones still need their modules for the join. This must come before
    // check, which throws in that case.
    if (r->status == 0 || detail::kindOf(r->status) == ErrorKind::FederationExecutionAlreadyExists) {
      c.createdFederation = federationName;
      c.createdModules = msg.modules;
    }
    FederateCore::check(*r);
    return;
  }
  throw RtiError(ErrorKind::ConnectionFailed, "the hub of federation execution " + federationName + " does not answer");
}

// The hub is looked up without starting one. Neither a missing hub nor one that gives no answer
// can hold a federation any more, so both are reported as a federation that does not exist.
void Federate::destroyFederationExecution(const std::string& federationName) {
  FederateCore& c = *core_;
  auto ch = c.connector->connect(federationName, false);
  if (!ch)
    throw RtiError(ErrorKind::FederationExecutionDoesNotExist,
                   "federation execution " + federationName + " does not exist");
  wire::DestroyMsg msg;
  msg.request = c.nextRequest++;
  msg.federation = federationName;
  auto r = detail::requestOnce(*ch, wire::encode(msg), msg.request);
  if (!r)
    throw RtiError(ErrorKind::FederationExecutionDoesNotExist,
                   "federation execution " + federationName + " does not exist");
  FederateCore::check(*r);
}

// Joins in steps that can still be undone: load the modules, connect, send the request, wait for
// the reply and build the catalog. The callbacks object is kept by address and must outlive the
// membership.
FederateHandle Federate::joinFederationExecution(const std::string& federationName, const std::string& federateName,
                                                 const std::string& federateType,
                                                 const std::vector<std::string>& additionalModules,
                                                 FederateCallbacks& callbacks) {
  FederateCore& c = *core_;
  if (c.joined && !c.lost)
    throw RtiError(ErrorKind::FederateAlreadyExecutionMember, "already joined to " + c.federation);
  // A membership whose connection was lost is cleared away here, so a federate can join again
  // without resigning first.
  if (c.joined) c.resetFederation();
  wire::JoinMsg msg;
  msg.federation = federationName;
  msg.federateName = federateName;
  msg.federateType = federateType;
  msg.modules = c.loadModules(additionalModules);
  // The modules from the create call go in front of the additional ones; the order matters because
  // it decides which handles new names get.
  if (c.flavour == FomFlavour::Hla13 && c.createdFederation == federationName)
    msg.modules.insert(msg.modules.begin(), c.createdModules.begin(), c.createdModules.end());
  auto ch = c.connector->connect(federationName, false);
  if (!ch)
    throw RtiError(ErrorKind::FederationExecutionDoesNotExist,
                   "federation execution " + federationName + " does not exist");
  c.channel = std::move(ch);
  c.federation = federationName;
  c.lost = false;
  c.lostReason.clear();
  msg.request = c.nextRequest++;
  c.joinReply.reset();
  // Each failure from here on passes through this, so no half-made membership is left behind. The
  // reset clears the federation's state before the error is built, so text must not refer to that
  // state.
  auto fail = [&](ErrorKind k, const std::string& text) {
    c.resetFederation();
    throw RtiError(k, text);
  };
  if (!c.channel->send(wire::encode(msg))) fail(ErrorKind::FederationExecutionDoesNotExist, "federation execution " + federationName + " does not exist");
  auto deadline = detail::Clock::now() + std::chrono::duration<double>(detail::kAnswerTimeout);
  // The wait reads through pull, so other frames that come along are handled as usual. pull closes
  // the channel when the hub goes away, and that is reported like a federation that does not
  // exist.
  while (!c.joinReply || c.joinReply->request != msg.request) {
    if (!c.channel || detail::Clock::now() > deadline)
      fail(ErrorKind::FederationExecutionDoesNotExist, "federation execution " + federationName + " does not exist");
    c.pull(0.2);
  }
  // Moved into a local first, because fail resets joinReply and would otherwise destroy the
  // message text it is given.
  wire::JoinReplyMsg r = std::move(*c.joinReply);
  c.joinReply.reset();
  if (r.status != 0) fail(detail::kindOf(r.status), r.message);
  try {
    // The flavour comes from the reply and not from this federate, since it decides which MOM
    // classes are added and so the numbering. A 1.3 federate in a 1516 federation must build the
    // same tables as the others; for the same reason anyForm accepts modules in a form foreign to
    // its own flavour.
    auto catalog = std::make_unique<Catalog>(static_cast<FomFlavour>(r.flavour));
    for (const auto& m : r.modules)
      catalog->add(readFomText(m.text, m.source, static_cast<FomFlavour>(r.flavour), true));
    c.catalog = std::move(catalog);
  } catch (const FomError& e) {
    fail(ErrorKind::InternalError, std::string("the federation's FOM cannot be read here: ") + e.what());
  }
  c.handle = r.federate;
  c.name = r.federateName;
  c.timeImplementation = r.timeImplementation;
  for (const auto& f : r.federates) c.federates[f.handle] = f.name;
  c.callbacks = &callbacks;
  // Set last: until now a lost connection shows up as a failed join and queues no connectionLost
  // event.
  c.joined = true;
  return c.handle;
}

void Federate::resignFederationExecution(ResignAction action) {
  FederateCore& c = *core_;
  if (!c.joined) throw RtiError(ErrorKind::FederateNotExecutionMember, "the federate has not joined a federation execution");
  // Resigning from a lost federation tidies up locally and still reports the loss. The reason is
  // copied because the reset clears it; a second call then finds no membership at all.
  if (c.lost) {
    std::string reason = c.lostReason;
    c.resetFederation();
    throw RtiError(ErrorKind::NotConnected, "not connected: " + reason);
  }
  wire::ResignMsg msg;
  msg.request = c.nextRequest++;
  msg.action = static_cast<std::uint8_t>(action);
  c.post(wire::encode(msg));
  // If the hub refuses, check throws and the membership stays as it was. Only after a positive
  // answer are the tables and the undelivered events dropped.
  FederateCore::check(c.await(msg.request));
  c.resetFederation();
}

bool Federate::joined() const { return core_->joined; }
bool Federate::connected() const { return core_->joined && !core_->lost; }
FederateHandle Federate::federateHandle() const { return core_->handle; }
const std::string& Federate::federateName() const { return core_->name; }
const std::string& Federate::federationName() const { return core_->federation; }
const std::string& Federate::timeImplementation() const { return core_->timeImplementation; }
bool Federate::inCallback() const { return core_->depth > 0; }

FederateHandle Federate::getFederateHandle(const std::string& name) const {
  // A federate that joined a moment ago may not have been announced yet.
  for (int pass = 0; pass < 2; ++pass) {
    // The map is walked in handle order, so if two federates bear the same name the lower handle
    // is returned.
    for (const auto& f : core_->federates)
      if (f.second == name) return f.first;
    if (pass == 0) core_->pull(0);
  }
  throw RtiError(ErrorKind::NameNotFound, "no federate named " + name);
}

std::string Federate::getFederateName(FederateHandle federate) const {
  auto it = core_->federates.find(federate);
  if (it == core_->federates.end()) {
    // A newly joined federate may still be waiting unread in the channel, so one pull without
    // waiting is made before the handle is refused. It may queue events but delivers none.
    core_->pull(0);
    it = core_->federates.find(federate);
  }
  if (it == core_->federates.end())
    throw RtiError(ErrorKind::InvalidFederateHandle, "federate handle " + std::to_string(federate) + " is not known");
  return it->second;
}

// -------------------------------------------------------------------- FOM
const FomModule& Federate::fom() const { return core_->cat().model(); }

ObjectClassHandle Federate::getObjectClassHandle(const std::string& name) const {
  ObjectClassHandle h = core_->cat().findObjectClass(name);
  // A simple name that several classes share ends here as well, since the catalog gives
  // kInvalidHandle for it; the caller then has to use the path.
  if (h == kInvalidHandle) throw RtiError(ErrorKind::NameNotFound, "no object class named " + name);
  return h;
}

std::string Federate::getObjectClassName(ObjectClassHandle cls, bool qualified) const {
  // The lookup services report a bad handle as InvalidObjectClassHandle, while the declaration and
  // object services go through FederateCore::objectClass and report ObjectClassNotDefined. The
  // interaction services make the same distinction.
  if (!core_->cat().objectClass(cls))
    throw RtiError(ErrorKind::InvalidObjectClassHandle, "object class handle " + std::to_string(cls) + " is not valid");
  return core_->cat().objectClassName(cls, qualified);
}

ObjectClassHandle Federate::getObjectClassParent(ObjectClassHandle cls) const {
  const Catalog::ObjectClass* c = core_->cat().objectClass(cls);
  if (!c) throw RtiError(ErrorKind::InvalidObjectClassHandle, "object class handle " + std::to_string(cls) + " is not valid");
  // The root gives kInvalidHandle, which ends a caller's climb up the tree.
  return c->parent;
}

AttributeHandle Federate::getAttributeHandle(ObjectClassHandle cls, const std::string& name) const {
  if (!core_->cat().objectClass(cls))
    throw RtiError(ErrorKind::InvalidObjectClassHandle, "object class handle " + std::to_string(cls) + " is not valid");
  AttributeHandle h = core_->cat().findAttribute(cls, name);
  if (h == kInvalidHandle)
    throw RtiError(ErrorKind::NameNotFound, "no attribute named " + name + " in " + core_->cat().objectClassName(cls, true));
  return h;
}

std::string Federate::getAttributeName(ObjectClassHandle cls, AttributeHandle attribute) const {
  if (!core_->cat().objectClass(cls))
    throw RtiError(ErrorKind::InvalidObjectClassHandle, "object class handle " + std::to_string(cls) + " is not valid");
  // Handles are unique over the whole model, so a valid one may belong to an unrelated class. The
  // test asks whether this class declares or inherits the attribute; after it the pointer below
  // cannot be null.
  if (!core_->cat().hasAttribute(cls, attribute))
    throw RtiError(ErrorKind::AttributeNotDefined, "attribute handle " + std::to_string(attribute) + " is not defined for " +
                                                       core_->cat().objectClassName(cls, true));
  return core_->cat().attribute(attribute)->name;
}

AttributeSet Federate::getClassAttributes(ObjectClassHandle cls) const { return core_->objectClass(cls).all; }

Transportation Federate::getAttributeTransportation(ObjectClassHandle cls, AttributeHandle attribute) const {
  // Called only for its checks of class and attribute; once it returns, the attribute pointer is
  // known to be valid.
  getAttributeName(cls, attribute);
  return core_->cat().attribute(attribute)->transportation;
}

Order Federate::getAttributeOrder(ObjectClassHandle cls, AttributeHandle attribute) const {
  getAttributeName(cls, attribute);
  return core_->cat().attribute(attribute)->order;
}

InteractionClassHandle Federate::getInteractionClassHandle(const std::string& name) const {
  InteractionClassHandle h = core_->cat().findInteractionClass(name);
  if (h == kInvalidHandle) throw RtiError(ErrorKind::NameNotFound, "no interaction class named " + name);
  return h;
}

std::string Federate::getInteractionClassName(InteractionClassHandle cls, bool qualified) const {
  if (!core_->cat().interactionClass(cls))
    throw RtiError(ErrorKind::InvalidInteractionClassHandle, "interaction class handle " + std::to_string(cls) + " is not valid");
  return core_->cat().interactionClassName(cls, qualified);
}

InteractionClassHandle Federate::getInteractionClassParent(InteractionClassHandle cls) const {
  const Catalog::InteractionClass* c = core_->cat().interactionClass(cls);
  if (!c)
    throw RtiError(ErrorKind::InvalidInteractionClassHandle, "interaction class handle " + std::to_string(cls) + " is not valid");
  return c->parent;
}

ParameterHandle Federate::getParameterHandle(InteractionClassHandle cls, const std::string& name) const {
  if (!core_->cat().interactionClass(cls))
    throw RtiError(ErrorKind::InvalidInteractionClassHandle, "interaction class handle " + std::to_string(cls) + " is not valid");
  ParameterHandle h = core_->cat().findParameter(cls, name);
  if (h == kInvalidHandle)
    throw RtiError(ErrorKind::NameNotFound,
                   "no parameter named " + name + " in " + core_->cat().interactionClassName(cls, true));
  return h;
}

std::string Federate::getParameterName(InteractionClassHandle cls, ParameterHandle parameter) const {
  if (!core_->cat().interactionClass(cls))
    throw RtiError(ErrorKind::InvalidInteractionClassHandle, "interaction class handle " + std::to_string(cls) + " is not valid");
  if (!core_->cat().hasParameter(cls, parameter))
    throw RtiError(ErrorKind::InteractionParameterNotDefined, "parameter handle " + std::to_string(parameter) +
                                                                  " is not defined for " +
                                                                  core_->cat().interactionClassName(cls, true));
  return core_->cat().parameter(parameter)->name;
}

std::vector<ParameterHandle> Federate::getClassParameters(InteractionClassHandle cls) const {
  return core_->interactionClass(cls).all;
}

Transportation Federate::getInteractionTransportation(InteractionClassHandle cls) const {
  return core_->interactionClass(cls).transportation;
}

Order Federate::getInteractionOrder(InteractionClassHandle cls) const { return core_->interactionClass(cls).order; }

DimensionHandle Federate::getDimensionHandle(const std::string& name) const {
  DimensionHandle h = core_->cat().findDimension(name);
  if (h == kInvalidHandle) throw RtiError(ErrorKind::NameNotFound, "no dimension named " + name);
  return h;
}

std::string Federate::getDimensionName(DimensionHandle dimension) const {
  const Catalog::Dimension* d = core_->cat().dimension(dimension);
  if (!d) throw RtiError(ErrorKind::InvalidDimensionHandle, "dimension handle " + std::to_string(dimension) + " is not valid");
  return d->name;
}

std::uint64_t Federate::getDimensionUpperBound(DimensionHandle dimension) const {
  const Catalog::Dimension* d = core_->cat().dimension(dimension);
  if (!d) throw RtiError(ErrorKind::InvalidDimensionHandle, "dimension handle " + std::to_string(dimension) + " is not valid");
  return d->upperBound;
}

std::vector<DimensionHandle> Federate::getAvailableDimensionsForClassAttribute(ObjectClassHandle cls,
                                                                                 AttributeHandle attribute) const {
  getAttributeName(cls, attribute);
  return core_->cat().attribute(attribute)->dimensions;
}

std::vector<DimensionHandle> Federate::getAvailableDimensionsForInteractionClass(InteractionClassHandle cls) const {
  return core_->interactionClass(cls).dimensions;
}

SpaceHandle Federate::getRoutingSpaceHandle(const std::string& name) const {
  SpaceHandle h = core_->cat().findSpace(name);
  if (h == kNoSpace) throw RtiError(ErrorKind::NameNotFound, "no routing space named " + name);
  return h;
}

std::string Federate::getRoutingSpaceName(SpaceHandle space) const {
  const Catalog::Space* s = core_->cat().space(space);
  if (!s) throw RtiError(ErrorKind::InvalidRoutingSpace, "routing space handle " + std::to_string(space) + " is not valid");
  return s->name;
}

DimensionHandle Federate::getRoutingSpaceDimensionHandle(SpaceHandle space, const std::string& name) const {
  const Catalog::Space* s = core_->cat().space(space);
  if (!s) throw RtiError(ErrorKind::InvalidRoutingSpace, "routing space handle " + std::to_string(space) + " is not valid");
  // Inside a routing space a dimension handle is its position: with dimensions "X" and "Y", "Y"
  // gives 1. That is a different numbering from getDimensionHandle, so the two kinds of handle
  // must not be mixed.
  for (std::size_t i = 0; i < s->dimensions.size(); ++i)
    if (s->dimensions[i] == name) return static_cast<DimensionHandle>(i);
  throw RtiError(ErrorKind::NameNotFound, "no dimension named " + name + " in routing space " + s->name);
}

std::string Federate::getRoutingSpaceDimensionName(SpaceHandle space, DimensionHandle dimension) const {
  const Catalog::Space* s = core_->cat().space(space);
  if (!s) throw RtiError(ErrorKind::InvalidRoutingSpace, "routing space handle " + std::to_string(space) + " is not valid");
  if (dimension >= s->dimensions.size())
    throw RtiError(ErrorKind::InvalidDimensionHandle, "dimension handle " + std::to_string(dimension) + " is not valid in " + s->name);
  return s->dimensions[dimension];
}

std::size_t Federate::getRoutingSpaceDimensionCount(SpaceHandle space) const {
  const Catalog::Space* s = core_->cat().space(space);
  if (!s) throw RtiError(ErrorKind::InvalidRoutingSpace, "routing space handle " + std::to_string(space) + " is not valid");
  return s->dimensions.size();
}

SpaceHandle Federate::getAttributeRoutingSpaceHandle(ObjectClassHandle cls, AttributeHandle attribute) const {
  getAttributeName(cls, attribute);
  return core_->cat().attribute(attribute)->space;
}

SpaceHandle Federate::getInteractionRoutingSpaceHandle(InteractionClassHandle cls) const {
  return core_->interactionClass(cls).space;
}

// ---------------------------------------------------------- declarations
void Federate::publishObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes, bool replace) {
  // The attributes are validated before the table is touched, so a refused call changes nothing.
  // The message carries the caller's attributes with the operation, not the resulting set.
  FederateCore& c = *core_;
  c.requireJoined();
  AttributeSet attrs = c.classAttributes(cls, attributes);
  AttributeSet& set = c.publishedObjects[cls];
  if (replace) {
    set = attrs;
  } else {
    set.insert(set.end(), attrs.begin(), attrs.end());
    set = detail::normalized(set);
  }
  // An entry in publishedObjects means that the class is published, so an empty set must not stay
  // behind; registerObjectInstance tests for the entry alone. The reference set is invalid after
  // this.
  if (set.empty()) c.publishedObjects.erase(cls);
  wire::PublishObjectMsg m;
  m.cls = cls;
  m.op = static_cast<std::uint8_t>(replace ? wire::SetOp::Replace : wire::SetOp::Add);
  m.attributes = attrs;
  c.post(wire::encode(m));
}

void Federate::unpublishObjectClass(ObjectClassHandle cls) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.objectClass(cls);
  c.publishedObjects.erase(cls);
  wire::PublishObjectMsg m;
  m.cls = cls;
  m.op = static_cast<std::uint8_t>(wire::SetOp::RemoveAll);
  c.post(wire::encode(m));
}

void Federate::unpublishObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes) {
  FederateCore& c = *core_;
  c.requireJoined();
  AttributeSet attrs = c.classAttributes(cls, attributes);
  auto it = c.publishedObjects.find(cls);
  if (it != c.publishedObjects.end()) {
    AttributeSet rest;
    // Both inputs are sorted, as set_difference requires: {1, 2, 3} without {2, 4} leaves {1, 3}.
    // Attributes that were not published are ignored, and the message goes out either way.
    std::set_difference(it->second.begin(), it->second.end(), attrs.begin(), attrs.end(), std::back_inserter(rest));
    if (rest.empty())
      c.publishedObjects.erase(it);
    else
      it->second = rest;
  }
  wire::PublishObjectMsg m;
  m.cls = cls;
  m.op = static_cast<std::uint8_t>(wire::SetOp::Remove);
  m.attributes = attrs;
  c.post(wire::encode(m));
}

void Federate::publishInteractionClass(InteractionClassHandle cls) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  c.publishedInteractions.insert(cls);
  c.post(wire::encode(wire::PublishInteractionMsg{cls, true}));
}

void Federate::unpublishInteractionClass(InteractionClassHandle cls) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  c.publishedInteractions.erase(cls);
  c.post(wire::encode(wire::PublishInteractionMsg{cls, false}));
}

namespace {

// The common end of the object class subscription services, reached after their checks. The local
// table and the message get the same operation and sets, so the two sides stay in step. passive is
// only sent on, not kept here.
void sendObjectSub(FederateCore& c, ObjectClassHandle cls, wire::SetOp op, const std::vector<AttributeRegions>& sets,
                   bool passive) {
  c.applyObjectSub(cls, op, sets);
  wire::SubscribeObjectMsg m;
  m.cls = cls;
  m.op = static_cast<std::uint8_t>(op);
  m.passive = passive;
  m.sets = sets;
  c.post(wire::encode(m));
}

void sendInteractionSub(FederateCore& c, InteractionClassHandle cls, wire::SetOp op, const RegionSet& regions,
                        bool passive) {
  // Handles the four operations its callers use; Replace and Remove have no effect on the local
  // entry. The table decides in deliver which class an interaction is received as, so it must
  // match what is sent.
  detail::SubEntry& e = c.interactionSubs[cls];
  if (op == wire::SetOp::Add) e.dflt = true;
  if (op == wire::SetOp::AddRegions) detail::addRegions(e.regions, regions);
  if (op == wire::SetOp::RemoveRegions) detail::removeRegions(e.regions, regions);
  if (op == wire::SetOp::RemoveAll) e = detail::SubEntry();
  // Also takes away the entry that the lookup above created when nothing was added to it. e must
  // not be used after this.
  if (e.empty()) c.interactionSubs.erase(cls);
  wire::SubscribeInteractionMsg m;
  m.cls = cls;
  m.op = static_cast<std::uint8_t>(op);
  m.passive = passive;
  m.regions = regions;
  c.post(wire::encode(m));
}

}  // namespace

void Federate::subscribeObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes, bool replace,
                                              bool passive) {
  FederateCore& c = *core_;
  c.requireJoined();
  AttributeSet attrs = c.classAttributes(cls, attributes);
  sendObjectSub(c, cls, replace ? wire::SetOp::Replace : wire::SetOp::Add, {AttributeRegions{attrs, {}}}, passive);
}

void Federate::subscribeObjectClassAttributesWithRegions(ObjectClassHandle cls,
                                                         const std::vector<AttributeRegions>& sets, bool passive) {
  FederateCore& c = *core_;
  c.requireJoined();
  // Ownership and attributes have to be checked first, because the context check looks both up
  // without testing. Both come before sendObjectSub, so a refused call leaves the subscription as
  // it was.
  std::vector<AttributeRegions> checked = c.checkedSets(cls, sets);
  c.checkAttributeRegionContext(cls, checked);
  sendObjectSub(c, cls, wire::SetOp::AddRegions, checked, passive);
}

void Federate::unsubscribeObjectClass(ObjectClassHandle cls) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.objectClass(cls);
  sendObjectSub(c, cls, wire::SetOp::RemoveAll, {}, false);
}

void Federate::unsubscribeObjectClassAttributes(ObjectClassHandle cls, const AttributeSet& attributes) {
  FederateCore& c = *core_;
  c.requireJoined();
  AttributeSet attrs = c.classAttributes(cls, attributes);
  sendObjectSub(c, cls, wire::SetOp::Remove, {AttributeRegions{attrs, {}}}, false);
}

void Federate::unsubscribeObjectClassAttributesWithRegions(ObjectClassHandle cls,
                                                           const std::vector<AttributeRegions>& sets) {
  FederateCore& c = *core_;
  c.requireJoined();
  // No context check here: a region that could not be used was not accepted when subscribing, and
  // removing one that is not in the set does nothing.
  sendObjectSub(c, cls, wire::SetOp::RemoveRegions, c.checkedSets(cls, sets), false);
}

void Federate::subscribeInteractionClass(InteractionClassHandle cls, bool passive) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  sendInteractionSub(c, cls, wire::SetOp::Add, {}, passive);
}

void Federate::subscribeInteractionClassWithRegions(InteractionClassHandle cls, const RegionSet& regions,
                                                    bool passive) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  // Ownership comes first because the context check expects to find each region among this
  // federate's own.
  c.ownRegions(regions);
  c.checkInteractionRegionContext(cls, regions);
  sendInteractionSub(c, cls, wire::SetOp::AddRegions, regions, passive);
}

void Federate::unsubscribeInteractionClass(InteractionClassHandle cls) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  sendInteractionSub(c, cls, wire::SetOp::RemoveAll, {}, false);
}

void Federate::unsubscribeInteractionClassWithRegions(InteractionClassHandle cls, const RegionSet& regions) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  c.ownRegions(regions);
  sendInteractionSub(c, cls, wire::SetOp::RemoveRegions, regions, false);
}

// ---------------------------------------------------------------- objects
void Federate::reserveObjectInstanceName(const std::string& name) {
  FederateCore& c = *core_;
  c.requireJoined();
  // Names that begin with "HLA" are kept for the RTI. The call returns without an answer; success
  // or failure comes later as a callback, and only then is the name in reservedNames.
  if (name.empty() || name.compare(0, 3, "HLA") == 0)
    throw RtiError(ErrorKind::IllegalName, "object instance name \"" + name + "\" may not be reserved");
  c.post(wire::encode(wire::Type::ReserveName, wire::NameMsg{name}));
}

void Federate::releaseObjectInstanceName(const std::string& name) {
  FederateCore& c = *core_;
  c.requireJoined();
  // erase doubles as the test: it returns 0 for a name that is not held. Registering an object
  // also uses up its reservation, so such a name can no longer be released.
  if (!c.reservedNames.erase(name))
    throw RtiError(ErrorKind::ObjectInstanceNameNotReserved, "object instance name " + name + " is not reserved");
  c.post(wire::encode(wire::Type::ReleaseName, wire::NameMsg{name}));
}

ObjectInstanceHandle Federate::registerObjectInstance(ObjectClassHandle cls, const std::string& name,
                                                      bool nameMustBeReserved) {
  return registerObjectInstanceWithRegions(cls, {}, name, nameMustBeReserved);
}

ObjectInstanceHandle Federate::registerObjectInstanceWithRegions(ObjectClassHandle cls,
                                                                 const std::vector<AttributeRegions>& sets,
                                                                 const std::string& name, bool nameMustBeReserved) {
  // Registration with and without regions both end here. The local checks run first, so a wrong
  // call costs no round trip; the tables change only once the hub has accepted the object.
  FederateCore& c = *core_;
  c.requireJoined();
  c.objectClass(cls);
  auto pub = c.publishedObjects.find(cls);
  if (pub == c.publishedObjects.end())
    throw RtiError(ErrorKind::ObjectClassNotPublished, c.cat().objectClassName(cls, true) + " is not published");
  std::vector<AttributeRegions> checked = c.checkedSets(cls, sets);
  // Regions may be given only for attributes that are published, because only those become owned
  // by the new instance.
  for (const AttributeRegions& s : checked)
    for (AttributeHandle a : s.attributes)
      if (!std::binary_search(pub->second.begin(), pub->second.end(), a))
        throw RtiError(ErrorKind::AttributeNotPublished, "attribute handle " + std::to_string(a) + " is not published");
  c.checkAttributeRegionContext(cls, checked);
  if (nameMustBeReserved && !name.empty() && !c.reservedNames.count(name))
    throw RtiError(ErrorKind::ObjectInstanceNameNotReserved, "object instance name " + name + " is not reserved");
  // Names beginning with "HLA" are the RTI's: as taken as a name in use
  // (HLA 1.3, which registers names unreserved, has no other word for it).
  if (name.compare(0, 3, "HLA") == 0)
    throw RtiError(ErrorKind::ObjectInstanceNameInUse, "object instance name \"" + name + "\" is the RTI's");
  wire::RegisterMsg m;
  m.request = c.nextRequest++;
  m.cls = cls;
  m.name = name;
  // An empty name leaves the choice to the hub, so there is nothing that could have been reserved.
  m.mustBeReserved = nameMustBeReserved && !name.empty();
  // The instance owns exactly what is published at this moment. Publishing more attributes later
  // does not extend it, and an update with such an attribute is refused as not owned.
  m.owned = pub->second;
  m.sets = checked;
  c.post(wire::encode(m));
  wire::ReplyMsg r = c.await(m.request);
  FederateCore::check(r);
  detail::OwnedObject o;
  o.cls = cls;
  // The name comes from the reply, since the one passed in may have been empty.
  o.name = r.text;
  o.owned = m.owned;
  for (const AttributeRegions& s : checked)
    for (AttributeHandle a : s.attributes) detail::addRegions(o.updateRegions[a], s.regions);
  c.reservedNames.erase(r.text);
  c.objectNames[o.name] = r.handle;
  c.owned[r.handle] = std::move(o);
  return r.handle;
}

std::uint64_t Federate::updateAttributeValues(ObjectInstanceHandle object, const AttributeValues& values,
                                              const Bytes& tag, const Bytes* time) {
  FederateCore& c = *core_;
  c.requireJoined();
  detail::OwnedObject& o = c.ownedObject(object);
  bool anyRegion = false;
  RegionSet used;
  // The values are checked completely before writing begins, so an update goes out whole or not at
  // all. The regions in use are gathered on the way.
  for (const auto& v : values) {
    if (!c.cat().hasAttribute(o.cls, v.first))
      throw RtiError(ErrorKind::AttributeNotDefined, "attribute handle " + std::to_string(v.first) + " is not defined for " +
                                                         c.cat().objectClassName(o.cls, true));
    if (!std::binary_search(o.owned.begin(), o.owned.end(), v.first))
      throw RtiError(ErrorKind::AttributeNotOwned, "attribute handle " + std::to_string(v.first) + " is not owned");
    auto ur = o.updateRegions.find(v.first);
    if (ur != o.updateRegions.end() && !ur->second.empty()) {
      anyRegion = true;
      used.insert(used.end(), ur->second.begin(), ur->second.end());
    }
  }
  // Only calls with a time get a number that could name them in a retraction; 0 stands for none,
  // which is why the counter starts at 1.
  std::uint64_t retraction = time ? c.nextRetraction++ : 0;
  // Written field by field: the values are copied once, into the frame.
  wire::Writer w(wire::Type::Update);
  w.u32(object);
  w.u32(c.handle);
  w.u32(static_cast<std::uint32_t>(values.size()));
  for (const auto& v : values) {
    w.u32(v.first);
    w.bytes(v.second);
  }
  w.u8(time ? 1 : 0);
  w.u64(retraction);
  w.bytes(tag);
  w.bytes(time ? *time : std::string());
  if (anyRegion) {
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // Two lists follow: the committed regions, each once, and then one region handle per value. If
    // attribute 4 has regions {7, 9} and attribute 5 has none, the first list holds 7 and 9 and
    // the second holds 7 and kInvalidHandle.
    std::vector<RegionInfo> infos = c.committedRegions(used);
    w.u32(static_cast<std::uint32_t>(infos.size()));
    for (const RegionInfo& r : infos) w.region(r);
    w.u32(static_cast<std::uint32_t>(values.size()));
    for (const auto& v : values) {
      auto ur = o.updateRegions.find(v.first);
      w.u32(ur != o.updateRegions.end() && !ur->second.empty() ? ur->second.front() : kInvalidHandle);
    }
  } else {
    // Two zero counts stand for the empty lists, so the layout is the same with and without
    // regions.
    w.u32(0);
    w.u32(0);
  }
  c.post(w.finish());
  return retraction;
}

std::uint64_t Federate::deleteObjectInstance(ObjectInstanceHandle object, const Bytes& tag, const Bytes* time) {
  FederateCore& c = *core_;
  c.requireJoined();
  if (!c.owned.count(object)) {
    if (c.known.count(object))
      throw RtiError(ErrorKind::DeletePrivilegeNotHeld, "object instance " + std::to_string(object) + " is not owned");
    throw RtiError(ErrorKind::ObjectInstanceNotKnown, "object instance " + std::to_string(object) + " is not known");
  }
  wire::DeleteMsg m;
  m.object = object;
  m.producer = c.handle;
  m.hasTime = time != nullptr;
  m.retraction = time ? c.nextRetraction++ : 0;
  m.tag = tag;
  if (time) m.time = *time;
  // Posted before the tables change, so if the send fails the object is still listed as owned.
  c.post(wire::encode(m));
  // The name is needed to clear the reverse lookup, so this has to precede the erase from owned.
  // The object's region associations vanish with it.
  auto n = c.objectNames.find(c.owned[object].name);
  if (n != c.objectNames.end() && n->second == object) c.objectNames.erase(n);
  c.owned.erase(object);
  return m.retraction;
}

void Federate::requestAttributeValueUpdate(ObjectInstanceHandle object, const AttributeSet& attributes,
                                           const Bytes& tag) {
  FederateCore& c = *core_;
  c.requireJoined();
  // Works for discovered and for owned objects; the attributes are checked against the class under
  // which this federate knows the object.
  ObjectClassHandle cls = c.classOfInstance(object);
  wire::RequestObjectUpdateMsg m;
  m.object = object;
  m.attributes = c.classAttributes(cls, attributes);
  m.tag = tag;
  c.post(wire::encode(m));
}

void Federate::requestClassAttributeValueUpdate(ObjectClassHandle cls, const AttributeSet& attributes,
                                                const Bytes& tag, const RegionSet& regions) {
  requestClassAttributeValueUpdateWithRegions(cls, {AttributeRegions{attributes, regions}}, tag);
}

void Federate::requestClassAttributeValueUpdateWithRegions(ObjectClassHandle cls,
                                                           const std::vector<AttributeRegions>& sets,
                                                           const Bytes& tag) {
  FederateCore& c = *core_;
  c.requireJoined();
  std::vector<AttributeRegions> checked = c.checkedSets(cls, sets);
  // HLA 1.3 lists no region context error for this service.
  if (c.flavour != FomFlavour::Hla13) c.checkAttributeRegionContext(cls, checked);
  // One message per set, since each set has its own attributes and regions. The sets were all
  // checked above, so an error in the second does not leave the first already sent.
  for (const AttributeRegions& s : checked) {
    wire::RequestClassUpdateMsg m;
    m.cls = cls;
    m.attributes = s.attributes;
    m.tag = tag;
    m.regions = s.regions;
    c.post(wire::encode(m));
  }
}

namespace {

// Shared by associating and unassociating. All sets are checked before the first change; the
// region context matters only when regions are added.
void associate(FederateCore& c, ObjectInstanceHandle object, const std::vector<AttributeRegions>& sets, bool on) {
  c.requireJoined();
  detail::OwnedObject& o = c.ownedObject(object);
  std::vector<AttributeRegions> checked = c.checkedSets(o.cls, sets);
  for (const AttributeRegions& s : checked)
    for (AttributeHandle a : s.attributes)
      if (!std::binary_search(o.owned.begin(), o.owned.end(), a))
        throw RtiError(ErrorKind::AttributeNotOwned, "attribute handle " + std::to_string(a) + " is not owned");
  if (on) c.checkAttributeRegionContext(o.cls, checked);
  for (const AttributeRegions& s : checked)
    for (AttributeHandle a : s.attributes) {
      RegionSet& rs = o.updateRegions[a];
      if (on)
        detail::addRegions(rs, s.regions);
      else
        detail::removeRegions(rs, s.regions);
      // Removes the entry when the last region is gone, and also the one the lookup above created
      // if nothing was added. rs is invalid after this.
      if (rs.empty()) o.updateRegions.erase(a);
    }
  wire::AssociateMsg m;
  m.object = object;
  m.associate = on;
  m.sets = checked;
  c.post(wire::encode(m));
}

}  // namespace

void Federate::associateRegionsForUpdates(ObjectInstanceHandle object, const std::vector<AttributeRegions>& sets) {
  associate(*core_, object, sets, true);
}

void Federate::unassociateRegionsForUpdates(ObjectInstanceHandle object, const std::vector<AttributeRegions>& sets) {
  associate(*core_, object, sets, false);
}

ObjectInstanceHandle Federate::getObjectInstanceHandle(const std::string& name) const {
  auto it = core_->objectNames.find(name);
  // Finds registered objects as well as discovered ones, the latter only once their discovery has
  // been delivered and not while it still waits in the queue.
  if (it == core_->objectNames.end())
    throw RtiError(ErrorKind::ObjectInstanceNotKnown, "no known object instance named " + name);
  return it->second;
}

std::string Federate::getObjectInstanceName(ObjectInstanceHandle object) const {
  auto k = core_->known.find(object);
  if (k != core_->known.end()) return k->second.name;
  auto o = core_->owned.find(object);
  if (o != core_->owned.end()) return o->second.name;
  throw RtiError(ErrorKind::ObjectInstanceNotKnown, "object instance " + std::to_string(object) + " is not known");
}

ObjectClassHandle Federate::getKnownObjectClassHandle(ObjectInstanceHandle object) const {
  return core_->classOfInstance(object);
}

bool Federate::isOwner(ObjectInstanceHandle object) const { return core_->owned.count(object) != 0; }

// ----------------------------------------------------------- interactions
std::uint64_t Federate::sendInteraction(InteractionClassHandle cls, const ParameterValues& values, const Bytes& tag,
                                        const Bytes* time, const RegionSet& regions) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.interactionClass(cls);
  // The class itself must be published; having published a parent or child class is not enough.
  // Parameters, in contrast, may also be inherited ones.
  if (!c.publishedInteractions.count(cls))
    throw RtiError(ErrorKind::InteractionClassNotPublished, c.cat().interactionClassName(cls, true) + " is not published");
  for (const auto& v : values)
    if (!c.cat().hasParameter(cls, v.first))
      throw RtiError(ErrorKind::InteractionParameterNotDefined, "parameter handle " + std::to_string(v.first) +
                                                                    " is not defined for " +
                                                                    c.cat().interactionClassName(cls, true));
  c.ownRegions(regions);
  c.checkInteractionRegionContext(cls, regions);
  std::uint64_t retraction = time ? c.nextRetraction++ : 0;
  // The fields follow the wire format of an interaction: class in place of object, then the same
  // order as an update, but with a single region list at the end because the regions apply to the
  // interaction as a whole.
  wire::Writer w(wire::Type::Interaction);
  w.u32(cls);
  w.u32(c.handle);
  w.u32(static_cast<std::uint32_t>(values.size()));
  for (const auto& v : values) {
    w.u32(v.first);
    w.bytes(v.second);
  }
  w.u8(time ? 1 : 0);
  w.u64(retraction);
  w.bytes(tag);
  w.bytes(time ? *time : std::string());
  // The committed state is sent, so edits made since the last commit do not show even though the
  // context check above looked at the local state.
  std::vector<RegionInfo> infos = c.committedRegions(regions);
  w.u32(static_cast<std::uint32_t>(infos.size()));
  for (const RegionInfo& r : infos) w.region(r);
  c.post(w.finish());
  return retraction;
}

// ---------------------------------------------------------------- regions
namespace {

RegionHandle createRegionWith(FederateCore& c, RegionInfo info) {
  wire::CreateRegionMsg m;
  m.request = c.nextRequest++;
  m.region = info;
  c.post(wire::encode(m));
  // The hub hands out region handles, so this waits for its reply. Both copies start out equal,
  // which makes a new region usable before its first commit.
  wire::ReplyMsg r = c.await(m.request);
  FederateCore::check(r);
  info.handle = r.handle;
  c.regions[r.handle] = detail::OwnRegion{info, info};
  return r.handle;
}

}  // namespace

RegionHandle Federate::createRegion(const std::vector<DimensionHandle>& dimensions) {
  FederateCore& c = *core_;
  c.requireJoined();
  RegionInfo info;
  Extent e;
  // Each dimension starts with its full range, [0, upperBound), so an unedited region restricts
  // nothing. Sorting also folds a dimension given twice into one, and the single extent is there
  // even when no dimension was given.
  for (DimensionHandle d : dimensions) {
    const Catalog::Dimension* dim = c.cat().dimension(d);
    if (!dim) throw RtiError(ErrorKind::InvalidDimensionHandle, "dimension handle " + std::to_string(d) + " is not valid");
    e.push_back(DimensionRange{d, Range{0, dim->upperBound}});
  }
  normalizeExtent(e);
  info.extents.push_back(e);
  return createRegionWith(c, info);
}

RegionHandle Federate::createRegion13(SpaceHandle space, std::size_t extentCount) {
  FederateCore& c = *core_;
  c.requireJoined();
  const Catalog::Space* s = c.cat().space(space);
  if (!s) throw RtiError(ErrorKind::InvalidRoutingSpace, "routing space handle " + std::to_string(space) + " is not valid");
  RegionInfo info;
  info.space = space;
  Extent e;
  // The dimensions here are positions within the space, from 0 in file order, which is the
  // numbering setRegionExtents expects. The requested number of extents start as identical full
  // ranges.
  for (std::size_t i = 0; i < s->dimensions.size(); ++i)
    e.push_back(DimensionRange{static_cast<DimensionHandle>(i), Range{0, kRoutingSpaceMaxExtent}});
  info.extents.assign(extentCount, e);
  return createRegionWith(c, info);
}

void Federate::setRangeBounds(RegionHandle region, DimensionHandle dimension, const Range& range) {
  FederateCore& c = *core_;
  c.requireJoined();
  // Must precede the lookup below, which would create an empty entry for an unknown handle.
  c.ownRegions({region});
  RegionInfo& info = c.regions[region].local;
  // Regions of a routing space are changed as a whole through setRegionExtents, because they can
  // have several extents and this method could not tell which one is meant.
  if (info.space != kNoSpace || info.extents.empty())
    throw RtiError(ErrorKind::InvalidRegion, "region " + std::to_string(region) + " is a routing space region");
  for (DimensionRange& d : info.extents.front()) {
    if (d.dimension != dimension) continue;
    const Catalog::Dimension* dim = c.cat().dimension(dimension);
    // The range must be non-empty and stay within the dimension: with an upper bound of 100, [0,
    // 100) is accepted while [50, 50) and [50, 101) are refused. The change stays local until it
    // is committed.
    if (range.lower >= range.upper || !dim || range.upper > dim->upperBound)
      throw RtiError(ErrorKind::InvalidRangeBound, "range [" + std::to_string(range.lower) + ", " +
                                                       std::to_string(range.upper) + ") is not valid for dimension " +
                                                       (dim ? dim->name : std::to_string(dimension)));
    d.range = range;
    return;
  }
  throw RtiError(ErrorKind::RegionDoesNotContainSpecifiedDimension,
                 "region " + std::to_string(region) + " has no dimension " + std::to_string(dimension));
}

void Federate::setRegionExtents(RegionHandle region, const std::vector<Extent>& extents) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.ownRegions({region});
  RegionInfo& info = c.regions[region].local;
  const Catalog::Space* s = c.cat().space(info.space);
  // A region made by createRegion has no routing space, so it ends here; this is what keeps such
  // regions at a single extent.
  if (!s) throw RtiError(ErrorKind::InvalidRegion, "region " + std::to_string(region) + " has no routing space");
  // The work is done on a copy, so an invalid extent leaves the region as it was. Sorting each
  // extent prepares it for the overlap test, which walks two extents in step.
  std::vector<Extent> out = extents;
  for (Extent& e : out) {
    for (const DimensionRange& d : e)
      if (d.dimension >= s->dimensions.size())
        throw RtiError(ErrorKind::InvalidDimensionHandle, "dimension handle " + std::to_string(d.dimension) +
                                                              " is not valid in routing space " + s->name);
    normalizeExtent(e);
  }
  info.extents = out;
}

void Federate::commitRegionModifications(const RegionSet& regions) {
  FederateCore& c = *core_;
  c.requireJoined();
  // The whole set is checked first, so a foreign region stops the call before any commit. After
  // that each region is sent in a message of its own.
  c.ownRegions(regions);
  for (RegionHandle r : regions) {
    detail::OwnRegion& own = c.regions[r];
    own.committed = own.local;
    wire::CommitRegionMsg m;
    m.region = own.committed;
    c.post(wire::encode(m));
  }
}

void Federate::deleteRegion(RegionHandle region) {
  FederateCore& c = *core_;
  c.requireJoined();
  c.ownRegions({region});
  // Tested against this federate's own tables, so the caller has to drop subscriptions and
  // associations first. Otherwise those would go on naming a region that no longer exists.
  if (c.regionInUse(region))
    throw RtiError(ErrorKind::RegionInUseForUpdateOrSubscription,
                   "region " + std::to_string(region) + " is in use for update or subscription");
  c.regions.erase(region);
  c.post(wire::encode(wire::DeleteRegionMsg{region}));
}

RegionInfo Federate::getRegion(RegionHandle region) const {
  auto own = core_->regions.find(region);
  // For an own region the local state is returned, uncommitted edits included. For another
  // federate's region it is the state that came with the last delivered message naming it.
  if (own != core_->regions.end()) return own->second.local;
  auto remote = core_->remoteRegions.find(region);
  if (remote != core_->remoteRegions.end()) return remote->second;
  throw RtiError(ErrorKind::InvalidRegion, "region " + std::to_string(region) + " is not known");
}

std::vector<DimensionHandle> Federate::getDimensionHandleSet(RegionHandle region) const {
  RegionInfo info = getRegion(region);
  std::vector<DimensionHandle> dims;
  if (info.space != kNoSpace) {
    const Catalog::Space* s = core_->cat().space(info.space);
    // All positions of the space are listed, including dimensions that an extent leaves out, since
    // a missing dimension stands for its full range.
    for (std::size_t i = 0; s && i < s->dimensions.size(); ++i) dims.push_back(static_cast<DimensionHandle>(i));
    return dims;
  }
  if (!info.extents.empty())
    for (const DimensionRange& d : info.extents.front()) dims.push_back(d.dimension);
  return dims;
}

Range Federate::getRangeBounds(RegionHandle region, DimensionHandle dimension) const {
  RegionInfo info = getRegion(region);
  // Only the first extent is looked at, so for a routing space region with several extents the
  // others are not reflected here.
  if (!info.extents.empty())
    for (const DimensionRange& d : info.extents.front())
      if (d.dimension == dimension) return d.range;
  // A dimension that the extent leaves out but the space has is reported with its full range. A
  // region without a routing space gets the error instead.
  if (info.space != kNoSpace && !info.extents.empty()) {
    const Catalog::Space* s = core_->cat().space(info.space);
    if (s && dimension < s->dimensions.size()) return Range{0, kRoutingSpaceMaxExtent};
  }
  throw RtiError(ErrorKind::RegionDoesNotContainSpecifiedDimension,
                 "region " + std::to_string(region) + " has no dimension " + std::to_string(dimension));
}

// ----------------------------------------------------------------- support
void Federate::enableAttributeScopeAdvisorySwitch() {
  FederateCore& c = *core_;
  c.requireJoined();
  c.post(wire::encode(wire::ScopeSwitchMsg{true}));
}

void Federate::disableAttributeScopeAdvisorySwitch() {
  FederateCore& c = *core_;
  c.requireJoined();
  c.post(wire::encode(wire::ScopeSwitchMsg{false}));
}

// --------------------------------------------------------------- callbacks
bool Federate::evokeCallback(double minWait) {
  FederateCore& c = *core_;
  c.noEvokeInCallback();
  auto deadline = detail::Clock::now() + std::chrono::duration<double>(std::max(minWait, 0.0));
  for (;;) {
    if (c.queue.empty()) c.pull(0);
    if (!c.queue.empty()) {
      c.deliverOne();
      break;
    }
    double left = std::chrono::duration<double>(deadline - detail::Clock::now()).count();
    if (left <= 0) break;
    if (c.channel)
      c.pull(left);
    else
      std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.05)));
  }
  return !c.queue.empty();
}

bool Federate::evokeMultipleCallbacks(double minWait, double maxWait) {
  // minWait governs waiting on an empty queue, maxWait cuts off a full one. With 0.1 and 0.5, a
  // queue emptied after 0.03 seconds is watched until 0.1, while one that keeps filling is left at
  // 0.5.
  FederateCore& c = *core_;
  c.noEvokeInCallback();
  auto start = detail::Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(detail::Clock::now() - start).count(); };
  int delivered = 0;
  for (;;) {
    if (c.queue.empty()) c.pull(0);
    if (!c.queue.empty()) {
      // The limit applies only after the first delivery, so each call with something queued makes
      // progress even when maxWait is 0. A callback that is already running is not cut short.
      if (delivered > 0 && elapsed() >= maxWait) break;
      c.deliverOne();
      ++delivered;
      continue;
    }
    double left = minWait - elapsed();
    if (left <= 0) break;
    if (c.channel) {
      c.pull(left);
    } else {
      // Nothing can arrive any more; still honour the wait the caller asked for.
      std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.05)));
    }
  }
  return !c.queue.empty();
}

bool Federate::evokePending() {
  FederateCore& c = *core_;
  c.noEvokeInCallback();
  c.pull(0);
  // The count is fixed at the start, so events that arrive during the callbacks wait for the next
  // call and the loop cannot run on without end. The second test is needed because a callback may
  // resign, which empties the queue.
  for (std::size_t n = c.queue.size(); n > 0 && !c.queue.empty(); --n) c.deliverOne();
  return !c.queue.empty();
}

}  // namespace qvrti
