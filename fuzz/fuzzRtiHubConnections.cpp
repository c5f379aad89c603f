// The hub fed from several connections at once. Three raw peers join an
// in-process hub beside a federate that subscribes to everything; the first
// peer has registered an instance. The input is split between the peers as
// records (one byte: which peer, two bytes: length, then the bytes). After
// every frame the hub takes: no connection but one that sent something
// malformed is closed, every frame the hub sent anyone decodes, and the
// federate is still connected.
#include "../platform/rti/core/src/inProcess.h"
#include "../platform/rti/core/src/wire.h"

#include <qvrti/federate.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qvrti;

const char* const kFom = R"(<?xml version="1.0" encoding="UTF-8"?>
<objectModel xmlns="http://standards.ieee.org/IEEE1516-2010">
  <modelIdentification><name>FuzzHub</name></modelIdentification>
  <objects><objectClass><name>HLAobjectRoot</name>
    <objectClass><name>Vehicle</name>
      <attribute><name>Position</name><dataType>HLAopaqueData</dataType>
        <dimensions><dimension>X</dimension></dimensions>
        <transportation>HLAbestEffort</transportation><order>Receive</order></attribute>
      <attribute><name>Speed</name><dataType>HLAopaqueData</dataType>
        <transportation>HLAreliable</transportation><order>Receive</order></attribute>
    </objectClass>
  </objectClass></objects>
  <interactions><interactionClass><name>HLAinteractionRoot</name>
    <interactionClass><name>Chat</name>
      <dimensions><dimension>X</dimension></dimensions>
      <transportation>HLAreliable</transportation><order>Receive</order>
      <parameter><name>Text</name><dataType>HLAopaqueData</dataType></parameter>
    </interactionClass>
  </interactionClass></interactions>
  <dimensions>
    <dimension><name>X</name><dataType>HLAinteger32BE</dataType><upperBound>1000</upperBound></dimension>
  </dimensions>
</objectModel>
)";

class Quiet : public FederateCallbacks {};

// Every frame in bytes decodes; aborts otherwise.
void allDecode(const std::string& bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t n = 0;
    try {
      n = wire::frameSize(bytes.data() + pos, bytes.size() - pos);
      if (n == 0) std::abort();  // the hub sends whole frames only
      wire::roundTrip(bytes.data() + pos, n);
    } catch (const wire::DecodeError&) {
      std::abort();
    }
    pos += n;
  }
}

struct Peer {
  std::unique_ptr<detail::Channel> channel;
  std::size_t link = 0;
  std::string pending;  // bytes of a frame not yet whole
  bool malformed = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InProcessHub hub("FuzzHub");
  auto connector = hub.connector();
  {
    auto creator = connector->connect("FuzzHub", false);
    wire::CreateMsg create;
    create.request = 1;
    create.federation = "FuzzHub";
    create.flavour = static_cast<std::uint8_t>(FomFlavour::Ieee1516_2010);
    create.modules = {{"FuzzHub.xml", kFom}};
    creator->send(wire::encode(create));
    std::string ignored;
    creator->receive(ignored, 0);
  }
  Quiet quiet;
  Federate observer(FomFlavour::Ieee1516_2010, connector);
  observer.joinFederationExecution("FuzzHub", "observer", "fuzz", {}, quiet);
  ObjectClassHandle vehicle = observer.getObjectClassHandle("Vehicle");
  AttributeSet attrs{observer.getAttributeHandle(vehicle, "Position"), observer.getAttributeHandle(vehicle, "Speed")};
  observer.subscribeObjectClassAttributes(vehicle, attrs, true);
  observer.subscribeInteractionClass(observer.getInteractionClassHandle("Chat"));

  std::vector<Peer> peers(3);
  for (std::size_t i = 0; i < peers.size(); ++i) {
    peers[i].link = hub.connections();
    peers[i].channel = connector->connect("FuzzHub", false);
    wire::JoinMsg join;
    join.request = 1;
    join.federation = "FuzzHub";
    join.federateName = "peer" + std::to_string(i);
    peers[i].channel->send(wire::encode(join));
  }
  // The first peer owns an instance the observer knows.
  wire::PublishObjectMsg pub;
  pub.cls = vehicle;
  pub.attributes = attrs;
  wire::RegisterMsg reg;
  reg.request = 2;
  reg.cls = vehicle;
  reg.name = "Bait";
  reg.owned = attrs;
  peers[0].channel->send(wire::encode(pub));
  peers[0].channel->send(wire::encode(reg));
  hub.pump();
  observer.evokeMultipleCallbacks(0, 0);

  auto check = [&] {
    for (Peer& p : peers) {
      std::string got;
      bool open = p.channel->receive(got, 0);
      allDecode(got);
      if (!open && !p.malformed) std::abort();
    }
    observer.evokeMultipleCallbacks(0, 0);
    if (!observer.connected()) std::abort();
  };
  check();

  std::size_t at = 0;
  while (at + 3 <= size) {
    Peer& p = peers[data[at] % peers.size()];
    std::size_t len = (std::size_t(data[at + 1]) << 8) | data[at + 2];
    at += 3;
    if (len > size - at) len = size - at;
    p.pending.append(reinterpret_cast<const char*>(data + at), len);
    at += len;
    if (p.malformed) {
      p.pending.clear();
      continue;
    }
    // Hand over whole frames, one at a time. An administrator's shutdown
    // would close everyone by right: it becomes a listing.
    for (;;) {
      std::size_t n = 0;
      try {
        n = wire::frameSize(p.pending.data(), p.pending.size());
      } catch (const wire::DecodeError&) {
        n = p.pending.size();
      }
      if (n == 0) break;
      std::string frame = p.pending.substr(0, n);
      p.pending.erase(0, n);
      if (frame.size() > wire::kBodyTypeOffset &&
          static_cast<std::uint8_t>(frame[wire::kBodyTypeOffset]) == std::uint8_t(wire::Type::AdminShutdown))
        frame[wire::kBodyTypeOffset] = char(wire::Type::AdminList);
      if (!hub.inject(p.link, frame)) {
        p.malformed = true;
        p.pending.clear();
      }
      check();
      if (p.malformed) break;
    }
  }
  return 0;
}
