// The federation execution as the hub holds it: the FOM, the federates, their
// publications and subscriptions, object instances, regions and who knows
// which instance with which attributes in scope. It only turns received
// frames into frames to send; the socket loop (hubServer) or an in-process
// test pump moves the bytes.
#pragma once

#include "catalog.h"
#include "wire.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvrti {

class HubCore {
public:
  using ConnId = std::uint64_t;
  using Frame = std::shared_ptr<const std::string>;

  class Sink {
  public:
    virtual ~Sink() = default;
    virtual void send(ConnId conn, const Frame& frame) = 0;
    // Closes a connection after what was queued for it (admin shutdown).
    virtual void close(ConnId conn) = 0;
    // The host a connection comes from, as the MOM reports it.
    virtual std::string host(ConnId) { return std::string(); }
  };

  HubCore(Sink& sink, std::string federation);

  // One whole frame read from a connection. false: it is malformed; the
  // caller closes the connection and then calls closed().
  bool received(ConnId conn, const std::shared_ptr<std::string>& frame);
  // The connection is gone: a federate on it has died.
  void closed(ConnId conn);

  bool exists() const { return exists_; }
  bool finished() const { return finished_; }  // destroyed or shut down
  std::size_t federateCount() const { return feds_.size(); }
  bool joined(ConnId conn) const { return connFed_.count(conn) != 0; }
  std::size_t moduleCount() const { return modules_.size(); }
  const std::string& federation() const { return federation_; }
  std::string listing() const;

private:
  struct SubEntry {
    bool dflt = false;  // subscribed in the default region
    RegionSet regions;
    bool empty() const { return !dflt && regions.empty(); }
  };
  struct Fed {
    FederateHandle handle = 0;
    ConnId conn = 0;
    std::string name;
    std::string type;
    std::map<ObjectClassHandle, AttributeSet> publishedObjects;
    std::set<InteractionClassHandle> publishedInteractions;
    std::map<ObjectClassHandle, std::map<AttributeHandle, SubEntry>> objectSubs;
    std::map<InteractionClassHandle, SubEntry> interactionSubs;
    bool scopeSwitch = false;
    std::string host;
    ObjectInstanceHandle mom = 0;  // its HLAfederate instance
  };
  struct Knower {
    FederateHandle fed = 0;
    ObjectClassHandle knownClass = 0;
    AttributeSet inScope;
  };
  struct Obj {
    ObjectInstanceHandle handle = 0;
    ObjectClassHandle cls = 0;
    FederateHandle owner = 0;  // 0: its owner resigned without deleting it
    std::string name;
    AttributeSet owned;
    std::map<AttributeHandle, RegionSet> updateRegions;  // none: the default region
    std::vector<Knower> knowers;
  };
  struct Region {
    FederateHandle owner = 0;
    RegionInfo info;
  };

  void send(ConnId conn, std::string frame);
  void sendTo(const Fed& f, std::string frame) { send(f.conn, std::move(frame)); }
  void reply(ConnId conn, std::uint32_t request, ErrorKind error, const std::string& message);
  void replyOk(ConnId conn, std::uint32_t request, Handle handle = 0, const std::string& text = std::string());
  Fed* fedOf(ConnId conn);

  void onCreate(ConnId conn, const wire::CreateMsg& m);
  void onDestroy(ConnId conn, const wire::DestroyMsg& m);
  void onJoin(ConnId conn, const wire::JoinMsg& m);
  void removeFederate(Fed& f, bool deleteObjects);
  void onRegister(Fed& f, const wire::RegisterMsg& m);
  void onUpdate(Fed& f, const std::shared_ptr<std::string>& frame);
  void onDelete(Fed& f, const std::shared_ptr<std::string>& frame);
  void onInteraction(Fed& f, const std::shared_ptr<std::string>& frame);
  void onSubscribeObject(Fed& f, const wire::SubscribeObjectMsg& m);
  void onSubscribeInteraction(Fed& f, const wire::SubscribeInteractionMsg& m);
  void onRequestClassUpdate(Fed& f, const wire::RequestClassUpdateMsg& m);
  void onAssociate(Fed& f, const wire::AssociateMsg& m);
  void onCommitRegion(Fed& f, const wire::CommitRegionMsg& m);
  void onDeleteRegion(Fed& f, RegionHandle region);
  void onShutdown(ConnId conn, const wire::AdminMsg& m);

  // Re-evaluates what fed knows of obj and which attributes are in scope;
  // sends discovery and scope advisories for what changed.
  void evaluate(Fed& f, Obj& o);
  void evaluateObject(Obj& o);
  void evaluateClass(Fed& f, ObjectClassHandle cls);
  ObjectClassHandle subscribedClassFor(const Fed& f, ObjectClassHandle cls) const;
  bool overlapsAny(const RegionSet& a, const RegionSet& b) const;
  bool overlapsAny(const RegionSet& mine, const std::vector<RegionInfo>& sent) const;
  bool overlap(const RegionInfo& a, const RegionInfo& b) const;
  RegionInfo byDimension(const RegionInfo& r) const;
  bool entryMatches(const SubEntry& e, const RegionSet& updateRegions) const;
  std::string uniqueFederateName(const std::string& type, FederateHandle h) const;
  void freeObject(Obj& o);

  // The management object model: the hub owns one HLAfederation instance
  // and one HLAfederate instance per federate, and reflects their
  // attributes to whoever knows them.
  void momRegister(const char* hla1516, const char* hla13, const std::string& name, ObjectInstanceHandle& handle);
  void momDelete(ObjectInstanceHandle h);
  AttributeValues momValues(const Obj& o, const AttributeSet& attrs) const;
  void momReflect(const Fed& f, const Obj& o, const AttributeSet& attrs);
  void momRefresh(ObjectInstanceHandle h);

  Sink& sink_;
  std::string federation_;
  bool exists_ = false;
  bool finished_ = false;
  std::uint8_t flavour_ = 0;
  std::vector<wire::Module> modules_;
  std::string timeImplementation_;
  std::unique_ptr<Catalog> catalog_;

  std::map<FederateHandle, Fed> feds_;
  std::unordered_map<ConnId, FederateHandle> connFed_;
  std::unordered_map<ObjectInstanceHandle, Obj> objects_;
  std::unordered_map<std::string, ObjectInstanceHandle> objectNames_;
  std::unordered_map<std::string, FederateHandle> reservedNames_;
  std::map<RegionHandle, Region> regions_;
  FederateHandle nextFederate_ = 1;
  ObjectInstanceHandle nextObject_ = 1;
  ObjectInstanceHandle nextMom_ = 0x80000001u;  // apart from the federates' numbers
  ObjectInstanceHandle momFederation_ = 0;
  RegionHandle nextRegion_ = 1;
};

}  // namespace qvrti
