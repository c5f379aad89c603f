/*
 * Runs one federation execution as a message hub: a frame from a connection is decoded, applied to
 * the shared tables of federates, instances, names and regions, and answered or passed on through
 * the sink. Changes to subscriptions, regions, ownership or instances lead to `evaluate`, which
 * works out what a federate may see of an instance, sends discoveries and scope changes, and
 * records the result in the instance's knower list. Updates and deletions then follow that list,
 * while interactions are matched against subscriptions as they arrive. The hub also registers
 * instances of its own that describe the federation and its members. Creation must come first,
 * since it builds the catalog the rest looks classes up in.
 */
#include "hubCore.h"

#include "ddm.h"

#include <algorithm>
#include <sstream>

namespace qvrti {

namespace {

// Shifted by one so that an ErrorKind of value 0 is sent as 1 and cannot be mistaken for a zero
// status. `replyOk` leaves the field at its default.
std::uint32_t status(ErrorKind k) { return static_cast<std::uint32_t>(k) + 1; }

// The owner of the instances the hub itself registers (the MOM's).
constexpr FederateHandle kRti = 0xffffffffu;

// Names beginning with "HLA" belong to the RTI.
bool reservedName(const std::string& name) { return name.compare(0, 3, "HLA") == 0; }

// A binary search, so the set must be in ascending order. `intersect`, `minus` and the
// `std::includes` test in `onUpdate` need the same; attribute lists from messages therefore go
// through `sorted` first.
bool contains(const AttributeSet& s, Handle h) { return std::binary_search(s.begin(), s.end(), h); }

AttributeSet sorted(AttributeSet s) {
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  return s;
}

AttributeSet intersect(const AttributeSet& a, const AttributeSet& b) {
  AttributeSet out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

AttributeSet minus(const AttributeSet& a, const AttributeSet& b) {
  AttributeSet out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Keeps the set sorted and free of duplicates: {1, 4} with {4, 2} added becomes {1, 2, 4}.
void addRegions(RegionSet& into, const RegionSet& add) {
  into.insert(into.end(), add.begin(), add.end());
  std::sort(into.begin(), into.end());
  into.erase(std::unique(into.begin(), into.end()), into.end());
}

// Searches `drop` linearly, so neither set has to be sorted, and the survivors keep their order.
void removeRegions(RegionSet& from, const RegionSet& drop) {
  from.erase(std::remove_if(from.begin(), from.end(),
                            [&](RegionHandle r) { return std::find(drop.begin(), drop.end(), r) != drop.end(); }),
             from.end());
}

}  // namespace

HubCore::HubCore(Sink& sink, std::string federation) : sink_(sink), federation_(std::move(federation)) {}

void HubCore::send(ConnId conn, std::string frame) {
  sink_.send(conn, std::make_shared<const std::string>(std::move(frame)));
}

void HubCore::reply(ConnId conn, std::uint32_t request, ErrorKind error, const std::string& message) {
  wire::ReplyMsg r;
  r.request = request;
  r.status = status(error);
  r.message = message;
  send(conn, wire::encode(r));
}

void HubCore::replyOk(ConnId conn, std::uint32_t request, Handle handle, const std::string& text) {
  wire::ReplyMsg r;
  r.request = request;
  r.handle = handle;
  r.text = text;
  send(conn, wire::encode(r));
}

// Returns null for a connection that has not joined. The pointer leads into `feds_` and dies when
// `removeFederate` erases the entry.
HubCore::Fed* HubCore::fedOf(ConnId conn) {
  auto it = connFed_.find(conn);
  if (it == connFed_.end()) return nullptr;
  auto f = feds_.find(it->second);
  return f == feds_.end() ? nullptr : &f->second;
}

// Returns false when the frame is malformed, of the wrong type or not allowed before joining. A
// request that is understood but refused still returns true, because the refusal travels in a
// reply.
bool HubCore::received(ConnId conn, const std::shared_ptr<std::string>& frame) {
  using wire::Type;
  const std::string& s = *frame;
  try {
    // The buffer must hold exactly one frame: a length in the header that differs from the bytes
    // received is rejected before the body is touched.
    if (wire::frameSize(s.data(), s.size()) != s.size()) return false;
    const char* body = s.data() + wire::kHeaderSize;
    std::size_t len = s.size() - wire::kHeaderSize;
    Type type = wire::frameType(s.data());
    Fed* f = fedOf(conn);
    // These types are accepted from a connection that has not joined, so they are dispatched
    // before `f` is tested.
    switch (type) {
      case Type::Create: onCreate(conn, wire::decodeBody<wire::CreateMsg>(body, len)); return true;
      case Type::Destroy: onDestroy(conn, wire::decodeBody<wire::DestroyMsg>(body, len)); return true;
      case Type::Join: onJoin(conn, wire::decodeBody<wire::JoinMsg>(body, len)); return true;
      case Type::AdminList: {
        auto m = wire::decodeBody<wire::AdminMsg>(body, len);
        replyOk(conn, m.request, 0, listing());
        return true;
      }
      case Type::AdminShutdown: onShutdown(conn, wire::decodeBody<wire::AdminMsg>(body, len)); return true;
      default: break;
    }
    if (!f) {
      // Requests that wait for an answer get one; anything else from a
      // connection that has not joined is a protocol fault.
      if (type == Type::Resign) {
        reply(conn, wire::decodeBody<wire::ResignMsg>(body, len).request, ErrorKind::FederateNotExecutionMember,
              "not joined");
        return true;
      }
      if (type == Type::Register) {
        reply(conn, wire::decodeBody<wire::RegisterMsg>(body, len).request, ErrorKind::FederateNotExecutionMember,
              "not joined");
        return true;
      }
      if (type == Type::CreateRegion) {
        reply(conn, wire::decodeBody<wire::CreateRegionMsg>(body, len).request,
              ErrorKind::FederateNotExecutionMember, "not joined");
        return true;
      }
      return false;
    }
    switch (type) {
      case Type::Resign: {
        auto m = wire::decodeBody<wire::ResignMsg>(body, len);
        // `f` no longer points to a federate after this call, so the reply is built from `conn`
        // and the decoded message alone.
        removeFederate(*f, m.action == static_cast<std::uint8_t>(ResignAction::DeleteObjects));
        replyOk(conn, m.request);
        return true;
      }
      case Type::PublishObject: {
        auto m = wire::decodeBody<wire::PublishObjectMsg>(body, len);
        // Creates an empty set on first use; the entry is erased again below if the operation
        // leaves nothing in it, so a listed class has at least one published attribute.
        AttributeSet& set = f->publishedObjects[m.cls];
        AttributeSet attrs = sorted(m.attributes);
        switch (static_cast<wire::SetOp>(m.op)) {
          case wire::SetOp::Replace: set = attrs; break;
          // The lambda joins copies of both sets and `sorted` removes the overlap: {1, 3} with {2,
          // 3} added gives {1, 2, 3}.
          case wire::SetOp::Add: set = sorted([&] { auto v = set; v.insert(v.end(), attrs.begin(), attrs.end()); return v; }()); break;
          case wire::SetOp::Remove: set = minus(set, attrs); break;
          case wire::SetOp::RemoveAll: set.clear(); break;
          default: return false;
        }
        if (set.empty()) f->publishedObjects.erase(m.cls);
        return true;
      }
      case Type::PublishInteraction: {
        auto m = wire::decodeBody<wire::PublishInteractionMsg>(body, len);
        if (m.publish)
          f->publishedInteractions.insert(m.cls);
        else
          f->publishedInteractions.erase(m.cls);
        return true;
      }
      case Type::SubscribeObject: onSubscribeObject(*f, wire::decodeBody<wire::SubscribeObjectMsg>(body, len)); return true;
      case Type::SubscribeInteraction:
        onSubscribeInteraction(*f, wire::decodeBody<wire::SubscribeInteractionMsg>(body, len));
        return true;
      case Type::ReserveName: {
        auto m = wire::decodeBody<wire::NameMsg>(body, len);
        wire::NameReservedMsg r;
        r.name = m.name;
        // A name already reserved is refused even to the federate that holds the reservation, so a
        // second request for it gets `ok` false.
        r.ok = !m.name.empty() && !reservedName(m.name) && !objectNames_.count(m.name) &&
               !reservedNames_.count(m.name);
        if (r.ok) reservedNames_[m.name] = f->handle;
        sendTo(*f, wire::encode(r));
        return true;
      }
      case Type::ReleaseName: {
        auto m = wire::decodeBody<wire::NameMsg>(body, len);
        auto it = reservedNames_.find(m.name);
        // Only the holder can release a reservation; a request from another federate, or for an
        // unknown name, changes nothing.
        if (it != reservedNames_.end() && it->second == f->handle) reservedNames_.erase(it);
        return true;
      }
      case Type::Register: onRegister(*f, wire::decodeBody<wire::RegisterMsg>(body, len)); return true;
      case Type::Update: onUpdate(*f, frame); return true;
      case Type::Delete: onDelete(*f, frame); return true;
      case Type::Interaction: onInteraction(*f, frame); return true;
      case Type::RequestObjectUpdate: {
        auto m = wire::decodeBody<wire::RequestObjectUpdateMsg>(body, len);
        auto it = objects_.find(m.object);
        if (it == objects_.end()) return true;
        Obj& o = it->second;
        // With owner 0 there is nobody to ask for values, and a federate is not asked to provide
        // to itself.
        if (o.owner == 0 || o.owner == f->handle) return true;
        if (o.owner == kRti) {
          momReflect(*f, o, sorted(m.attributes));
          return true;
        }
        wire::ProvideMsg p;
        p.object = o.handle;
        p.attributes = intersect(sorted(m.attributes), o.owned);
        p.tag = m.tag;
        // `at` relies on an owner being 0, `kRti` or a joined federate. `removeFederate` keeps
        // this true by deleting or disowning a federate's instances before it erases the federate.
        if (!p.attributes.empty()) sendTo(feds_.at(o.owner), wire::encode(p));
        return true;
      }
      case Type::RequestClassUpdate:
        onRequestClassUpdate(*f, wire::decodeBody<wire::RequestClassUpdateMsg>(body, len));
        return true;
      case Type::Associate: onAssociate(*f, wire::decodeBody<wire::AssociateMsg>(body, len)); return true;
      case Type::CreateRegion: {
        auto m = wire::decodeBody<wire::CreateRegionMsg>(body, len);
        Region r;
        r.owner = f->handle;
        r.info = m.region;
        // The hub numbers regions across all federates, so whatever handle the message carried is
        // overwritten before the region is stored.
        r.info.handle = nextRegion_++;
        for (Extent& e : r.info.extents) normalizeExtent(e);
        regions_[r.info.handle] = r;
        replyOk(conn, m.request, r.info.handle);
        return true;
      }
      case Type::CommitRegion: onCommitRegion(*f, wire::decodeBody<wire::CommitRegionMsg>(body, len)); return true;
      case Type::DeleteRegion: onDeleteRegion(*f, wire::decodeBody<wire::DeleteRegionMsg>(body, len).region); return true;
      case Type::ScopeSwitch: f->scopeSwitch = wire::decodeBody<wire::ScopeSwitchMsg>(body, len).on; return true;
      default: return false;  // a hub-to-federate type sent to the hub
    }
  } catch (const wire::DecodeError&) {
    return false;
  }
}

// ------------------------------------------------------------ federation
void HubCore::onCreate(ConnId conn, const wire::CreateMsg& m) {
  // Every check, and the building of the catalog, comes before the first change of state, so a
  // refused creation leaves the hub as it was and may be tried again.
  if (m.federation != federation_) {
    reply(conn, m.request, ErrorKind::ConnectionFailed, "this hub serves federation " + federation_);
    return;
  }
  if (exists_) {
    reply(conn, m.request, ErrorKind::FederationExecutionAlreadyExists,
          "federation execution " + federation_ + " already exists");
    return;
  }
  // The number comes from the wire and is cast to `FomFlavour` below, so values past the last
  // enumerator are turned away here.
  if (m.flavour > static_cast<std::uint8_t>(FomFlavour::Ieee1516_2025)) {
    reply(conn, m.request, ErrorKind::InternalError, "unknown API flavour");
    return;
  }
  std::vector<wire::Module> modules;
  // Modules are compared by text alone: the same text under two source names is kept once, with
  // the first name.
  for (const wire::Module& mod : m.modules)
    if (std::none_of(modules.begin(), modules.end(), [&](const wire::Module& held) { return held.text == mod.text; }))
      modules.push_back(mod);
  try {
    // Built aside and moved into `catalog_` only when every module has been read. The `true`
    // passed to `readFomText` lets a FED module be read whatever the flavour.
    auto catalog = std::make_unique<Catalog>(static_cast<FomFlavour>(m.flavour));
    for (const wire::Module& mod : modules)
      catalog->add(readFomText(mod.text, mod.source, static_cast<FomFlavour>(m.flavour), true));
    catalog_ = std::move(catalog);
  } catch (const FomError& e) {
    reply(conn, m.request, ErrorKind::InconsistentFom, e.what());
    return;
  }
  exists_ = true;
  flavour_ = m.flavour;
  modules_ = std::move(modules);
  timeImplementation_ = m.timeImplementation;
  // Needs `catalog_` for the class lookup. The chosen handle is written to `momFederation_`, by
  // which `momValues` later recognises the federation's instance.
  momRegister("HLAmanager.HLAfederation", "Manager.Federation", "HLAfederation." + federation_, momFederation_);
  replyOk(conn, m.request);
}

void HubCore::onDestroy(ConnId conn, const wire::DestroyMsg& m) {
  if (!exists_ || m.federation != federation_) {
    reply(conn, m.request, ErrorKind::FederationExecutionDoesNotExist,
          "federation execution " + m.federation + " does not exist");
    return;
  }
  // An execution with members is not destroyed; they have to resign or lose their connections
  // first.
  if (!feds_.empty()) {
    reply(conn, m.request, ErrorKind::FederatesCurrentlyJoined,
          std::to_string(feds_.size()) + " federate(s) still joined to " + federation_);
    return;
  }
  replyOk(conn, m.request);
  exists_ = false;
  finished_ = true;
}

// Builds type, dash and handle, then adds a counter from 2 while the name is taken: type "radar"
// with handle 3 gives "radar-3", then "radar-3.2", "radar-3.3". A clash is possible because
// another federate may have picked such a name itself.
std::string HubCore::uniqueFederateName(const std::string& type, FederateHandle h) const {
  std::string base = (type.empty() ? std::string("federate") : type) + "-" + std::to_string(h);
  std::string name = base;
  for (int i = 2;; ++i) {
    bool used = false;
    for (const auto& f : feds_)
      if (f.second.name == name) used = true;
    if (!used) return name;
    name = base + "." + std::to_string(i);
  }
}

// Refusals come first, then any new modules are merged, then the members are told, and last the
// federate is stored and answered. A refusal therefore leaves the catalog and the member list
// alone.
void HubCore::onJoin(ConnId conn, const wire::JoinMsg& m) {
  wire::JoinReplyMsg r;
  r.request = m.request;
  auto fail = [&](ErrorKind k, const std::string& text) {
    r.status = status(k);
    r.message = text;
    send(conn, wire::encode(r));
  };
  if (fedOf(conn)) return fail(ErrorKind::FederateAlreadyExecutionMember, "already joined");
  if (!exists_ || m.federation != federation_)
    return fail(ErrorKind::FederationExecutionDoesNotExist, "federation execution " + m.federation + " does not exist");
  for (const auto& f : feds_)
    if (!m.federateName.empty() && f.second.name == m.federateName)
      return fail(ErrorKind::FederateNameAlreadyInUse, "federate name " + m.federateName + " is in use");
  // A module whose text the federation holds already adds nothing: joins
  // that bring the same modules again do not grow the FOM.
  std::vector<wire::Module> added;
  for (const wire::Module& mod : m.modules) {
    auto same = [&](const wire::Module& held) { return held.text == mod.text; };
    if (std::none_of(modules_.begin(), modules_.end(), same) && std::none_of(added.begin(), added.end(), same))
      added.push_back(mod);
  }
  if (!added.empty()) {
    try {
      // The new modules go into a copy, so a module that fails halfway leaves the catalog in use
      // untouched. Handles held in existing subscriptions and instances are looked up in the
      // extended copy from then on.
      auto extended = std::make_unique<Catalog>(*catalog_);
      for (const wire::Module& mod : added)
        extended->add(readFomText(mod.text, mod.source, static_cast<FomFlavour>(flavour_), true));
      catalog_ = std::move(extended);
    } catch (const FomError& e) {
      return fail(ErrorKind::InconsistentFom, e.what());
    }
    modules_.insert(modules_.end(), added.begin(), added.end());
    wire::FomExtendedMsg ext;
    ext.modules = added;
    std::string frame = wire::encode(ext);
    // Members receive the extension before they hear of the new federate. The newcomer is not in
    // `feds_` yet and gets the complete module list in its join reply instead.
    for (const auto& f : feds_) send(f.second.conn, frame);
  }
  Fed f;
  f.handle = nextFederate_++;
  f.conn = conn;
  f.type = m.federateType;
  f.name = m.federateName.empty() ? uniqueFederateName(m.federateType, f.handle) : m.federateName;
  wire::FederateEntry entry{f.handle, f.name};
  std::string joined = wire::encode(wire::Type::FederateJoined, entry);
  // Both loops run before the federate is stored, so it is not told of its own arrival; its own
  // entry is added to the reply separately.
  for (const auto& other : feds_) send(other.second.conn, joined);
  for (const auto& other : feds_) r.federates.push_back({other.first, other.second.name});
  r.federates.push_back(entry);
  r.federate = f.handle;
  r.federateName = f.name;
  r.flavour = flavour_;
  r.modules = modules_;
  r.timeImplementation = timeImplementation_;
  f.host = sink_.host(conn);
  // Copied because `f` is moved into the table two lines further on, and the handle is needed to
  // find the stored entry again.
  FederateHandle handle = f.handle;
  connFed_[conn] = f.handle;
  feds_[f.handle] = std::move(f);
  send(conn, wire::encode(r));
  Fed& member = feds_.at(handle);
  // The federate must be stored already: `momRegister` writes the instance handle straight into
  // `member.mom`, and `momValues` finds the federate by that field when another member discovers
  // the instance.
  momRegister("HLAmanager.HLAfederate", "Manager.Federate", "HLAfederate." + member.name, member.mom);
  // The list of federates has grown, so those who know the federation's instance are sent its
  // values again.
  momRefresh(momFederation_);
}

// Frees the name only; the caller erases the instance. The handle is compared so that a name now
// leading to a different instance is left in place.
void HubCore::freeObject(Obj& o) {
  auto n = objectNames_.find(o.name);
  if (n != objectNames_.end() && n->second == o.handle) objectNames_.erase(n);
}

// The steps depend on their order: instances and regions are settled while the handle is still
// valid, the federate is erased, and only then are the others re-evaluated and informed, so
// nothing more is sent to the one leaving. `f` is a reference into `feds_`, hence the copies of
// its handles.
void HubCore::removeFederate(Fed& f, bool deleteObjects) {
  FederateHandle h = f.handle;
  std::vector<ObjectInstanceHandle> owned;
  for (auto& e : objects_)
    if (e.second.owner == h) owned.push_back(e.first);
  // Handles are given out in rising order, so the deletions below go out in order of registration.
  std::sort(owned.begin(), owned.end());
  // Its regions go: subscriptions with them go with the federate, update
  // associations fall back to the default region.
  for (auto it = regions_.begin(); it != regions_.end();) {
    if (it->second.owner == h)
      it = regions_.erase(it);
    else
      ++it;
  }
  for (ObjectInstanceHandle oh : owned) {
    Obj& o = objects_.at(oh);
    if (deleteObjects) {
      wire::DeleteMsg d;
      d.object = oh;
      d.producer = h;
      std::string frame = wire::encode(d);
      for (const Knower& k : o.knowers) {
        auto kf = feds_.find(k.fed);
        if (kf != feds_.end() && k.fed != h) send(kf->second.conn, frame);
      }
      freeObject(o);
      objects_.erase(oh);
    } else {
      // Owner 0 marks an instance nobody owns. It keeps its name and its knowers, but with no
      // owned attributes nothing of it can be in scope.
      o.owner = 0;
      o.owned.clear();
      o.updateRegions.clear();
    }
  }
  for (auto& e : objects_) {
    auto& ks = e.second.knowers;
    ks.erase(std::remove_if(ks.begin(), ks.end(), [h](const Knower& k) { return k.fed == h; }), ks.end());
  }
  for (auto it = reservedNames_.begin(); it != reservedNames_.end();) {
    if (it->second == h)
      it = reservedNames_.erase(it);
    else
      ++it;
  }
  // Read before `feds_.erase(h)` destroys `f`; `momDelete` needs it afterwards.
  ObjectInstanceHandle mom = f.mom;
  connFed_.erase(f.conn);
  feds_.erase(h);
  if (!deleteObjects)
    for (ObjectInstanceHandle oh : owned) evaluateObject(objects_.at(oh));
  wire::FederateLeftMsg left{h};
  std::string frame = wire::encode(left);
  for (const auto& other : feds_) send(other.second.conn, frame);
  momDelete(mom);
  momRefresh(momFederation_);
}

void HubCore::closed(ConnId conn) {
  Fed* f = fedOf(conn);
  // A lost connection counts as a resignation that deletes the federate's instances.
  if (f) removeFederate(*f, true);
  connFed_.erase(conn);
}

void HubCore::onShutdown(ConnId conn, const wire::AdminMsg& m) {
  wire::ShutdownMsg s;
  s.reason = m.text;
  std::string frame = wire::encode(s);
  // The connections are copied first, so the loop does not depend on `feds_` staying unchanged
  // while they are being closed.
  std::vector<ConnId> conns;
  for (const auto& f : feds_) conns.push_back(f.second.conn);
  for (ConnId c : conns) {
    send(c, frame);
    sink_.close(c);
  }
  replyOk(conn, m.request);
  finished_ = true;
}

// Leaves out the hub's own instances and sorts the rest by handle, so the order does not depend on
// how the table stores them. Before creation there is no catalog to name classes with.
std::string HubCore::listing() const {
  std::ostringstream out;
  out << "federation " << federation_ << (exists_ ? "" : " (not created)") << "\n";
  for (const auto& f : feds_)
    out << "federate " << f.first << " " << f.second.name << " " << f.second.type << "\n";
  std::vector<ObjectInstanceHandle> handles;
  for (const auto& o : objects_)
    if (o.second.owner != kRti) handles.push_back(o.first);
  std::sort(handles.begin(), handles.end());
  for (ObjectInstanceHandle h : handles) {
    const Obj& o = objects_.at(h);
    out << "object " << h << " " << o.name << " " << (catalog_ ? catalog_->objectClassName(o.cls, true) : "?")
        << " owner " << o.owner << "\n";
  }
  return out.str();
}

// ---------------------------------------------------------------- objects
void HubCore::onRegister(Fed& f, const wire::RegisterMsg& m) {
  // A chosen name must pass four tests: not reserved for the RTI, not used by an instance, not
  // reserved by another federate and, if the message insists, reserved by this one. Nothing is
  // stored until all have passed.
  if (!catalog_->objectClass(m.cls)) {
    reply(f.conn, m.request, ErrorKind::ObjectClassNotDefined, "unknown object class");
    return;
  }
  std::string name = m.name;
  if (!name.empty()) {
    if (reservedName(name)) {
      reply(f.conn, m.request, ErrorKind::ObjectInstanceNameInUse, "object instance name " + name + " is the RTI's");
      return;
    }
    if (objectNames_.count(name)) {
      reply(f.conn, m.request, ErrorKind::ObjectInstanceNameInUse, "object instance name " + name + " is in use");
      return;
    }
    auto r = reservedNames_.find(name);
    if (r != reservedNames_.end() && r->second != f.handle) {
      reply(f.conn, m.request, ErrorKind::ObjectInstanceNameInUse,
            "object instance name " + name + " is reserved by another federate");
      return;
    }
    if (m.mustBeReserved && r == reservedNames_.end()) {
      reply(f.conn, m.request, ErrorKind::ObjectInstanceNameNotReserved,
            "object instance name " + name + " is not reserved");
      return;
    }
    // Registration uses up the reservation: the name moves to `objectNames_` and becomes free
    // again when the instance is deleted.
    if (r != reservedNames_.end()) reservedNames_.erase(r);
  }
  Obj o;
  o.handle = nextObject_++;
  o.cls = m.cls;
  o.owner = f.handle;
  // Instance 12 becomes "HLAobject12". Federates cannot reserve or register names with that
  // prefix, so a generated name does not collide with a chosen one.
  o.name = name.empty() ? "HLAobject" + std::to_string(o.handle) : name;
  o.owned = sorted(m.owned);
  for (const AttributeRegions& s : m.sets)
    for (AttributeHandle a : s.attributes)
      if (contains(o.owned, a)) addRegions(o.updateRegions[a], s.regions);
  objectNames_[o.name] = o.handle;
  Obj& stored = objects_[o.handle] = std::move(o);
  replyOk(f.conn, m.request, stored.handle, stored.name);
  evaluateObject(stored);
}

// Passes the received buffer on unchanged to federates that may see every attribute in it, and
// encodes a reduced message for those that may see only some. With {1, 2} in scope, an update of
// {1, 2} goes out whole, one of {2, 4} is cut to 2, and one of {4} is not sent.
void HubCore::onUpdate(Fed& f, const std::shared_ptr<std::string>& frame) {
  const char* body = frame->data() + wire::kHeaderSize;
  std::size_t len = frame->size() - wire::kHeaderSize;
  AttributeSet attrs = wire::updateAttributes(body, len);
  wire::Reader head(body, len);
  ObjectInstanceHandle oh = head.u32();
  auto it = objects_.find(oh);
  if (it == objects_.end() || it->second.owner != f.handle) return;  // deleted meanwhile, or not its own
  Obj& o = it->second;
  std::string& s = *frame;
  std::size_t at = wire::kHeaderSize + wire::kProducerOffset;
  // Overwrites the producer field in place, high byte first, so receivers get the handle the hub
  // knows: 258 is written as 0, 0, 1, 2. This has to precede the first send, because all receivers
  // share the buffer.
  s[at] = char(f.handle >> 24);
  s[at + 1] = char(f.handle >> 16);
  s[at + 2] = char(f.handle >> 8);
  s[at + 3] = char(f.handle);
  Frame whole = frame;
  AttributeSet sortedAttrs = sorted(attrs);
  std::unique_ptr<wire::UpdateMsg> full;  // decoded only when some federate gets a part
  for (const Knower& k : o.knowers) {
    if (k.inScope.empty()) continue;
    auto kf = feds_.find(k.fed);
    if (kf == feds_.end()) continue;
    if (std::includes(k.inScope.begin(), k.inScope.end(), sortedAttrs.begin(), sortedAttrs.end())) {
      sink_.send(kf->second.conn, whole);
      continue;
    }
    if (intersect(k.inScope, sortedAttrs).empty()) continue;
    if (!full) full = std::make_unique<wire::UpdateMsg>(wire::decodeBody<wire::UpdateMsg>(body, len));
    wire::UpdateMsg part = *full;
    part.values.clear();
    part.valueRegions.clear();
    for (std::size_t i = 0; i < full->values.size(); ++i) {
      if (!contains(k.inScope, full->values[i].first)) continue;
      part.values.push_back(full->values[i]);
      // `valueRegions` is either empty or runs parallel to `values`, so both are filtered with the
      // same index to stay matched.
      if (!full->valueRegions.empty()) part.valueRegions.push_back(full->valueRegions[i]);
    }
    send(kf->second.conn, wire::encode(part));
  }
}

// Only the owner can delete. Everyone in the knower list is told, even with nothing in scope,
// because they have discovered the instance.
void HubCore::onDelete(Fed& f, const std::shared_ptr<std::string>& frame) {
  const char* body = frame->data() + wire::kHeaderSize;
  std::size_t len = frame->size() - wire::kHeaderSize;
  wire::DeleteMsg m = wire::decodeBody<wire::DeleteMsg>(body, len);
  auto it = objects_.find(m.object);
  if (it == objects_.end() || it->second.owner != f.handle) return;
  m.producer = f.handle;
  Frame out = std::make_shared<const std::string>(wire::encode(m));
  for (const Knower& k : it->second.knowers) {
    auto kf = feds_.find(k.fed);
    if (kf != feds_.end()) sink_.send(kf->second.conn, out);
  }
  // Must come before the erase, since it reads the name and handle from the instance.
  freeObject(it->second);
  objects_.erase(it);
}

// Sends one request per matching instance to its owner, in handle order. The hub answers for its
// own instances at once, and unowned ones or the requester's own are passed over.
void HubCore::onRequestClassUpdate(Fed& f, const wire::RequestClassUpdateMsg& m) {
  AttributeSet attrs = sorted(m.attributes);
  std::vector<ObjectInstanceHandle> handles;
  for (const auto& e : objects_) handles.push_back(e.first);
  std::sort(handles.begin(), handles.end());
  for (ObjectInstanceHandle h : handles) {
    const Obj& o = objects_.at(h);
    if (o.owner == 0 || o.owner == f.handle || !catalog_->isObjectSubclass(o.cls, m.cls)) continue;
    if (o.owner == kRti) {
      momReflect(f, o, attrs);
      continue;
    }
    wire::ProvideMsg p;
    p.object = o.handle;
    p.tag = m.tag;
    for (AttributeHandle a : intersect(attrs, o.owned)) {
      if (!m.regions.empty()) {
        auto ur = o.updateRegions.find(a);
        // An attribute is dropped only when it has update regions and none overlaps the requested
        // ones. Without update regions it lies in the default region, which meets every request.
        if (ur != o.updateRegions.end() && !ur->second.empty() && !overlapsAny(ur->second, m.regions)) continue;
      }
      p.attributes.push_back(a);
    }
    if (!p.attributes.empty()) sendTo(feds_.at(o.owner), wire::encode(p));
  }
}

void HubCore::onAssociate(Fed& f, const wire::AssociateMsg& m) {
  auto it = objects_.find(m.object);
  if (it == objects_.end() || it->second.owner != f.handle) return;
  Obj& o = it->second;
  for (const AttributeRegions& s : m.sets) {
    for (AttributeHandle a : s.attributes) {
      if (!contains(o.owned, a)) continue;
      // May create an empty entry, which is erased below if it stays empty. No entry means the
      // default region, so removing an attribute's last region makes it visible to every
      // subscriber of it again.
      RegionSet& rs = o.updateRegions[a];
      if (m.associate)
        addRegions(rs, s.regions);
      else
        removeRegions(rs, s.regions);
      if (rs.empty()) o.updateRegions.erase(a);
    }
  }
  evaluateObject(o);
}

// ----------------------------------------------------------- interactions
void HubCore::onInteraction(Fed& f, const std::shared_ptr<std::string>& frame) {
  const char* body = frame->data() + wire::kHeaderSize;
  std::size_t len = frame->size() - wire::kHeaderSize;
  InteractionClassHandle cls = wire::interactionClass(body, len);
  if (!catalog_->interactionClass(cls)) return;
  std::string& s = *frame;
  std::size_t at = wire::kHeaderSize + wire::kProducerOffset;
  s[at] = char(f.handle >> 24);
  s[at + 1] = char(f.handle >> 16);
  s[at + 2] = char(f.handle >> 8);
  s[at + 3] = char(f.handle);
  Frame whole = frame;
  std::unique_ptr<wire::InteractionMsg> full;
  for (const auto& e : feds_) {
    const Fed& g = e.second;
    if (g.handle == f.handle) continue;
    const SubEntry* entry = nullptr;
    // Climbs from the sent class to its ancestors and stops at the first subscription. That one
    // alone decides: if its regions miss, a wider subscription further up is not consulted.
    for (InteractionClassHandle c = cls; c != kInvalidHandle && !entry;
         c = catalog_->interactionClass(c)->parent) {
      auto si = g.interactionSubs.find(c);
      if (si != g.interactionSubs.end() && !si->second.empty()) entry = &si->second;
    }
    if (!entry) continue;
    if (!entry->dflt) {
      if (!full) full = std::make_unique<wire::InteractionMsg>(wire::decodeBody<wire::InteractionMsg>(body, len));
      // The full message is decoded only for a subscriber that has regions alone. An interaction
      // sent without regions lies in the default region and reaches it anyway.
      if (!full->regions.empty() && !overlapsAny(entry->regions, full->regions)) continue;
    }
    sink_.send(g.conn, whole);
  }
}

// ---------------------------------------------------------- subscriptions
void HubCore::onSubscribeObject(Fed& f, const wire::SubscribeObjectMsg& m) {
  if (!catalog_->objectClass(m.cls)) return;
  auto& subs = f.objectSubs[m.cls];
  auto op = static_cast<wire::SetOp>(m.op);
  if (op == wire::SetOp::Replace) {
    // Replace concerns default-region subscriptions only. With attribute 1 subscribed by default
    // and 2 through a region, replacing by {3} drops 1, keeps 2 with its region and adds 3.
    AttributeSet attrs = m.sets.empty() ? AttributeSet() : sorted(m.sets.front().attributes);
    for (auto& e : subs) e.second.dflt = contains(attrs, e.first);
    for (AttributeHandle a : attrs) subs[a].dflt = true;
  } else if (op == wire::SetOp::RemoveAll) {
    subs.clear();
  } else {
    for (const AttributeRegions& s : m.sets) {
      for (AttributeHandle a : s.attributes) {
        if (!catalog_->hasAttribute(m.cls, a)) continue;
        switch (op) {
          case wire::SetOp::Add: subs[a].dflt = true; break;
          // Drops the whole entry, regions included, whereas RemoveRegions leaves a default
          // subscription standing.
          case wire::SetOp::Remove: subs.erase(a); break;
          case wire::SetOp::AddRegions: addRegions(subs[a].regions, s.regions); break;
          case wire::SetOp::RemoveRegions: {
            auto it = subs.find(a);
            if (it != subs.end()) removeRegions(it->second.regions, s.regions);
            break;
          }
          default: break;
        }
      }
    }
  }
  for (auto it = subs.begin(); it != subs.end();) {
    if (it->second.empty())
      it = subs.erase(it);
    else
      ++it;
  }
  // An empty class entry must not remain: `subscribedClassFor` tests only for presence, so it
  // would hide a subscription to an ancestor class. `subs` is dangling after this, so the next
  // call takes the class from the message.
  if (subs.empty()) f.objectSubs.erase(m.cls);
  evaluateClass(f, m.cls);
}

void HubCore::onSubscribeInteraction(Fed& f, const wire::SubscribeInteractionMsg& m) {
  if (!catalog_->interactionClass(m.cls)) return;
  // Creates the entry if needed; the last line erases it when neither the default flag nor a
  // region is left. No re-evaluation follows, because `onInteraction` reads these entries afresh
  // for each message.
  SubEntry& e = f.interactionSubs[m.cls];
  switch (static_cast<wire::SetOp>(m.op)) {
    case wire::SetOp::Add: e.dflt = true; break;
    case wire::SetOp::AddRegions: addRegions(e.regions, m.regions); break;
    case wire::SetOp::RemoveRegions: removeRegions(e.regions, m.regions); break;
    case wire::SetOp::RemoveAll: e = SubEntry(); break;
    default: break;
  }
  if (e.empty()) f.interactionSubs.erase(m.cls);
}

// ----------------------------------------------------------------- regions
void HubCore::onCommitRegion(Fed& f, const wire::CommitRegionMsg& m) {
  auto it = regions_.find(m.region.handle);
  if (it == regions_.end() || it->second.owner != f.handle) return;
  RegionInfo info = m.region;
  // A region stays in the routing space it was created in; the commit can change its extents but
  // not its space.
  info.space = it->second.info.space;
  for (Extent& e : info.extents) normalizeExtent(e);
  it->second.info = info;
  RegionHandle rh = info.handle;
  auto uses = [rh](const RegionSet& rs) { return std::find(rs.begin(), rs.end(), rh) != rs.end(); };
  // Instances updated in the region: every federate may see them differently.
  for (auto& e : objects_) {
    bool used = false;
    for (const auto& ur : e.second.updateRegions) used = used || uses(ur.second);
    if (used) evaluateObject(e.second);
  }
  // Subscriptions in the region: the owner may see other instances now.
  std::vector<ObjectClassHandle> classes;
  for (const auto& c : f.objectSubs) {
    bool used = false;
    for (const auto& a : c.second) used = used || uses(a.second.regions);
    if (used) classes.push_back(c.first);
  }
  for (ObjectClassHandle c : classes) evaluateClass(f, c);
}

void HubCore::onDeleteRegion(Fed& f, RegionHandle region) {
  auto it = regions_.find(region);
  if (it == regions_.end() || it->second.owner != f.handle) return;
  // Only the region itself goes. Handles still held in subscription or update sets are looked up
  // by `overlapsAny` and match nothing from then on.
  regions_.erase(it);
}

// ------------------------------------------------------------------- scope
bool HubCore::overlapsAny(const RegionSet& a, const RegionSet& b) const {
  // True as soon as one pair overlaps. An empty set gives false, so callers must deal with the
  // default region themselves, as `entryMatches` does.
  for (RegionHandle x : a) {
    auto rx = regions_.find(x);
    if (rx == regions_.end()) continue;
    for (RegionHandle y : b) {
      auto ry = regions_.find(y);
      if (ry != regions_.end() && overlap(rx->second.info, ry->second.info)) return true;
    }
  }
  return false;
}

bool HubCore::overlapsAny(const RegionSet& mine, const std::vector<RegionInfo>& sent) const {
  for (RegionHandle x : mine) {
    auto rx = regions_.find(x);
    if (rx == regions_.end()) continue;
    for (const RegionInfo& y : sent)
      if (overlap(rx->second.info, y)) return true;
  }
  return false;
}

// An HLA 1.3 region (a routing space, dimensions numbered within it) meets
// a 1516 one (dimension handles) through the dimensions' names.
bool HubCore::overlap(const RegionInfo& a, const RegionInfo& b) const {
  // Three cases: two regions of the same space, or both without one, compare directly; two
  // different routing spaces never meet; and a region with a space is translated before it is
  // compared with one without.
  if (a.space == b.space) return regionsOverlap(a, b);
  if (a.space != kNoSpace && b.space != kNoSpace) return false;
  return regionsOverlap(byDimension(a), byDimension(b));
}

RegionInfo HubCore::byDimension(const RegionInfo& r) const {
  if (r.space == kNoSpace) return r;
  RegionInfo out = r;
  out.space = kNoSpace;
  const Catalog::Space* s = catalog_->space(r.space);
  for (Extent& e : out.extents) {
    // Replaces the position within the space by the handle of the dimension with that name. A
    // position past the end, or an unknown space, gives `kInvalidHandle`. The extent is normalized
    // again because its dimension numbers have changed.
    for (DimensionRange& d : e)
      d.dimension = s && d.dimension < s->dimensions.size() ? catalog_->findDimension(s->dimensions[d.dimension])
                                                              : kInvalidHandle;
    normalizeExtent(e);
  }
  return out;
}

bool HubCore::entryMatches(const SubEntry& e, const RegionSet& updateRegions) const {
  if (e.empty()) return false;
  // The default region overlaps everything, so it is enough that either the subscription or the
  // update side uses it.
  if (e.dflt || updateRegions.empty()) return true;
  return overlapsAny(e.regions, updateRegions);
}

// Returns the class itself or its nearest ancestor with a subscription. Only that class counts in
// `evaluate`; attributes subscribed further up are not merged in.
ObjectClassHandle HubCore::subscribedClassFor(const Fed& f, ObjectClassHandle cls) const {
  for (ObjectClassHandle c = cls; c != kInvalidHandle; c = catalog_->objectClass(c)->parent)
    if (f.objectSubs.count(c)) return c;
  return kInvalidHandle;
}

// Brings one federate's view of one instance up to date and may be called at any time: if nothing
// has changed, nothing is sent. Messages go out as discovery, then attributes leaving scope, then
// attributes entering, then values for the hub's own instances.
void HubCore::evaluate(Fed& f, Obj& o) {
  if (o.owner == f.handle) return;
  auto k = std::find_if(o.knowers.begin(), o.knowers.end(), [&](const Knower& x) { return x.fed == f.handle; });
  ObjectClassHandle sc = subscribedClassFor(f, o.cls);
  AttributeSet scope;
  bool discoverable = false;
  if (sc != kInvalidHandle) {
    static const RegionSet none;
    for (const auto& e : f.objectSubs.at(sc)) {
      auto ur = o.updateRegions.find(e.first);
      if (!entryMatches(e.second, ur == o.updateRegions.end() ? none : ur->second)) continue;
      // Set before ownership is tested, so an instance can be discovered through a matching
      // subscription to an attribute its owner does not own; such an attribute stays out of
      // `scope`.
      discoverable = true;
      // `inScope` is used as a sorted set elsewhere, so this relies on the subscription entries
      // being visited in ascending attribute order.
      if (contains(o.owned, e.first)) scope.push_back(e.first);
    }
  }
  if (k == o.knowers.end()) {
    // Only a federate that has not met the instance can stop here. One that has stays a knower
    // when its subscription ends, with an empty scope, and still hears of the deletion.
    if (!discoverable) return;
    wire::DiscoverMsg d;
    d.object = o.handle;
    d.knownClass = sc;
    d.name = o.name;
    d.producer = o.owner == kRti ? kInvalidHandle : o.owner;
    sendTo(f, wire::encode(d));
    o.knowers.push_back(Knower{f.handle, sc, AttributeSet()});
    // `k` was the end position and adding an element invalidates it, so it is taken again.
    k = o.knowers.end() - 1;
  }
  if (scope == k->inScope) return;
  if (f.scopeSwitch) {
    wire::ScopeMsg in;
    in.object = o.handle;
    in.inScope = true;
    // With {1, 2} in scope before and {2, 3} now, 1 is reported as out and 3 as in. Federates that
    // have not switched these notices on only have their scope recorded.
    in.attributes = minus(scope, k->inScope);
    wire::ScopeMsg out;
    out.object = o.handle;
    out.attributes = minus(k->inScope, scope);
    if (!out.attributes.empty()) sendTo(f, wire::encode(out));
    if (!in.attributes.empty()) sendTo(f, wire::encode(in));
  }
  AttributeSet added = minus(scope, k->inScope);
  // Must be stored before `momReflect`, which sends only what the recorded scope contains;
  // otherwise newly visible values would be filtered out.
  k->inScope = scope;
  // The hub's own instances reflect their values as they come in scope.
  if (o.owner == kRti) momReflect(f, o, added);
}

void HubCore::evaluateObject(Obj& o) {
  for (auto& e : feds_) evaluate(e.second, o);
}

void HubCore::evaluateClass(Fed& f, ObjectClassHandle cls) {
  std::vector<ObjectInstanceHandle> handles;
  for (const auto& e : objects_)
    if (catalog_->isObjectSubclass(e.second.cls, cls)) handles.push_back(e.first);
  std::sort(handles.begin(), handles.end());  // discoveries in registration order
  for (ObjectInstanceHandle h : handles) evaluate(f, objects_.at(h));
}

// ------------------------------------------------------------------- MOM
void HubCore::momRegister(const char* hla1516, const char* hla13, const std::string& name,
                          ObjectInstanceHandle& handle) {
  // Tries the 1516 class name, then the 1.3 one. If the catalog has neither, no instance is made
  // and `handle` keeps its value, so `momDelete` and `momRefresh` must accept a handle they cannot
  // find.
  ObjectClassHandle cls = catalog_->findObjectClass(hla1516);
  if (cls == kInvalidHandle) cls = catalog_->findObjectClass(hla13);
  if (cls == kInvalidHandle) return;
  Obj o;
  o.handle = handle = nextMom_++;  // known before anyone discovers it
  o.cls = cls;
  o.owner = kRti;
  o.name = name;
  o.owned = catalog_->objectClass(cls)->own;
  // Sorted because `contains` and the set operations search `owned` by order.
  std::sort(o.owned.begin(), o.owned.end());
  objectNames_[o.name] = o.handle;
  Obj& stored = objects_[o.handle] = std::move(o);
  evaluateObject(stored);
}

void HubCore::momDelete(ObjectInstanceHandle h) {
  auto it = objects_.find(h);
  if (it == objects_.end()) return;
  wire::DeleteMsg d;
  d.object = h;
  std::string frame = wire::encode(d);
  for (const Knower& k : it->second.knowers) {
    auto kf = feds_.find(k.fed);
    if (kf != feds_.end()) send(kf->second.conn, frame);
  }
  freeObject(it->second);
  objects_.erase(it);
}

namespace {

// The MOM's encodings: 1516 basic data types, or text in HLA 1.3.
std::string be32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// Converts UTF-8 to big-endian UTF-16 preceded by the number of 16-bit units, not characters. The
// bytes C3 A9 give 3 from the first and 29 hex from the second, joined to E9, so the result is 00
// 00 00 01 00 E9.
std::string unicodeString(const std::string& utf8) {
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = c;
    std::size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    if (n > 1) {
      cp = c & (0xff >> (n + 1));
      // Stops at the end of the string, so a sequence cut short is decoded from the bytes there
      // are.
      for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3f);
    }
    i += n;
    if (cp >= 0x10000) {
      // Code points beyond 16 bits become a surrogate pair: 1F600 leaves F600, whose upper part
      // gives D83D and lower ten bits DE00. It counts as two units in the length.
      cp -= 0x10000;
      units.push_back(char16_t(0xd800 + (cp >> 10)));
      units.push_back(char16_t(0xdc00 + (cp & 0x3ff)));
    } else {
      units.push_back(char16_t(cp));
    }
  }
  std::string out = be32(static_cast<std::uint32_t>(units.size()));
  for (char16_t u : units) {
    out += char(u >> 8);
    out += char(u & 0xff);
  }
  return out;
}

// The handle as the 1516 facades encode one (eight bytes), in a variable array.
std::string handleBytes(Handle h) { return be32(8) + be32(0) + be32(h); }

// Turns "HLAfederateName" into "federatename", so attributes named with or without the prefix, in
// any case, meet the same comparisons in `momValues`.
std::string lowerWithoutPrefix(const std::string& name) {
  std::string s = name.compare(0, 3, "HLA") == 0 ? name.substr(3) : name;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

// Values are computed afresh from the hub's tables on each call, as plain text for HLA 1.3 and in
// binary otherwise. Attributes with a name it does not handle are left out, not sent empty.
AttributeValues HubCore::momValues(const Obj& o, const AttributeSet& attrs) const {
  const bool text = static_cast<FomFlavour>(flavour_) == FomFlavour::Hla13;
  auto str = [text](const std::string& v) { return text ? v : unicodeString(v); };
  auto handle = [text](Handle h) { return text ? std::to_string(h) : handleBytes(h); };
  auto flag = [text](bool b) { return text ? std::string(b ? "1" : "0") : be32(b ? 1 : 0); };
  const Fed* fed = nullptr;
  for (const auto& e : feds_)
    if (e.second.mom == o.handle) fed = &e.second;
  AttributeValues out;
  for (AttributeHandle a : attrs) {
    const Catalog::Attribute* at = catalog_->attribute(a);
    if (!at || !contains(o.owned, a)) continue;
    std::string n = lowerWithoutPrefix(at->name);
    std::string v;
    bool known = true;
    if (n == "rtiversion") {
      v = str("qvRtiExec 1.0");
    } else if (o.handle == momFederation_) {
      if (n == "federationname") {
        v = str(federation_);
      } else if (n == "federatesinfederation") {
        // For federates 1 and 3 the text form is "1,3"; the binary form is a count of 2 followed
        // by two encoded handles, 28 bytes.
        if (text) {
          for (const auto& e : feds_) v += (v.empty() ? "" : ",") + std::to_string(e.first);
        } else {
          v = be32(static_cast<std::uint32_t>(feds_.size()));
          for (const auto& e : feds_) v += handleBytes(e.first);
        }
      } else if (n == "lastsavename") {
        v = str("");
      } else {
        known = false;
      }
    } else if (fed) {
      if (n == "federatehandle") v = handle(fed->handle);
      else if (n == "federatename") v = str(fed->name);
      else if (n == "federatetype") v = str(fed->type);
      else if (n == "federatehost") v = str(fed->host);
      else if (n == "timeconstrained" || n == "timeregulating") v = flag(false);
      else known = false;
    } else {
      known = false;
    }
    if (known) out.emplace_back(a, std::move(v));
  }
  return out;
}

void HubCore::momReflect(const Fed& f, const Obj& o, const AttributeSet& attrs) {
  auto k = std::find_if(o.knowers.begin(), o.knowers.end(), [&](const Knower& x) { return x.fed == f.handle; });
  // A federate that has not discovered the instance gets nothing, even if it asks for the values,
  // and a knower gets only what is in its scope.
  if (k == o.knowers.end()) return;
  wire::UpdateMsg u;
  u.object = o.handle;
  u.values = momValues(o, intersect(attrs, k->inScope));
  if (!u.values.empty()) sendTo(f, wire::encode(u));
}

// Sends the current values again to all knowers, each limited to its own scope. An unknown handle
// is ignored, which covers a catalog without the class.
void HubCore::momRefresh(ObjectInstanceHandle h) {
  auto it = objects_.find(h);
  if (it == objects_.end()) return;
  for (const Knower& k : it->second.knowers) {
    auto kf = feds_.find(k.fed);
    if (kf != feds_.end()) momReflect(kf->second, it->second, k.inScope);
  }
}

}  // namespace qvrti
