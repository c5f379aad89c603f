/*
 * Runs a HubCore in the caller's own thread and ties federates to it with strings and a queue
 * instead of sockets. A channel's send only queues the frame in inbound_; its receive pumps the
 * hub, which cuts the queued bytes into frames for the core, and the core's answers come back
 * through send() into the link's toFederate. Hub and channel share each Link, and its index is
 * both its place in links_ and the connection id the core knows, so links are marked closed but
 * not removed.
 */
#include "inProcess.h"

namespace qvrti {

namespace {

// Sending and receiving need the hub alive. The destructor touches only the shared link; the core
// hears of the close at the next pump.
class LinkChannel : public detail::Channel {
public:
  LinkChannel(InProcessHub& hub, std::shared_ptr<InProcessHub::Link> link) : hub_(hub), link_(std::move(link)) {}
  ~LinkChannel() override { link_->closed = true; }
  bool send(const std::string& frame) override {
    if (link_->closed) return false;
    hub_.post(link_->index, frame);
    return true;
  }
  bool receive(std::string& into, double) override {
    hub_.pump();
    into += link_->toFederate;
    link_->toFederate.clear();
    // What the core wrote before closing is still handed over: into may have grown although the
    // result is false.
    return !link_->closed;
  }

private:
  InProcessHub& hub_;
  std::shared_ptr<InProcessHub::Link> link_;
};

class LinkConnector : public detail::Connector {
public:
  explicit LinkConnector(InProcessHub& hub, std::vector<std::shared_ptr<InProcessHub::Link>>& links)
      : hub_(hub), links_(links) {}
  std::unique_ptr<detail::Channel> connect(const std::string&, bool) override {
    links_.push_back(std::make_shared<InProcessHub::Link>());
    links_.back()->index = links_.size() - 1;
    return std::make_unique<LinkChannel>(hub_, links_.back());
  }

private:
  InProcessHub& hub_;
  std::vector<std::shared_ptr<InProcessHub::Link>>& links_;
};

}  // namespace

InProcessHub::InProcessHub(const std::string& federation) : core_(*this, federation) {}
InProcessHub::~InProcessHub() = default;

std::shared_ptr<detail::Connector> InProcessHub::connector() {
  return std::make_shared<LinkConnector>(*this, links_);
}

void InProcessHub::send(HubCore::ConnId conn, const HubCore::Frame& frame) {
  if (conn < links_.size() && !links_[conn]->closed) links_[conn]->toFederate += *frame;
}

void InProcessHub::close(HubCore::ConnId conn) {
  // The hub learns of the EOF at the next pump, not inside its own call.
  if (conn < links_.size()) links_[conn]->closed = true;
}

void InProcessHub::drop(std::size_t index) {
  auto& link = links_[index];
  link->closed = true;
  // Marked before the core is called, so a second drop or a pump does not report the same end
  // again.
  if (!link->eofSeen) {
    link->eofSeen = true;
    core_.closed(index);
  }
}

bool InProcessHub::deliver(std::size_t index, const std::string& bytes) {
  links_[index]->partial += bytes;
  std::string& in = links_[index]->partial;
  try {
    for (;;) {
      std::size_t size = wire::frameSize(in.data(), in.size());
      // One and a half frames in partial give one frame to the core; the half stays until more
      // bytes come.
      if (size == 0) return true;
      auto frame = std::make_shared<std::string>(in, 0, size);
      in.erase(0, size);
      if (!core_.received(index, frame)) {
        drop(index);
        return false;
      }
    }
  } catch (const wire::DecodeError&) {
    drop(index);
    return false;
  }
}

void InProcessHub::pump() {
  // The core may cause a pump while one is running. The outer loop takes whatever was queued
  // meanwhile.
  if (pumping_) return;
  pumping_ = true;
  for (;;) {
    if (!inbound_.empty()) {
      auto next = std::move(inbound_.front());
      inbound_.pop_front();
      if (!links_[next.first]->eofSeen) deliver(next.first, next.second);
      continue;
    }
    // A channel its federate closed: the hub sees EOF once, after what it sent.
    bool closed = false;
    for (std::size_t i = 0; i < links_.size(); ++i) {
      if (links_[i]->closed && !links_[i]->eofSeen) {
        links_[i]->eofSeen = true;
        core_.closed(i);
        closed = true;
      }
    }
    if (!closed) break;
  }
  pumping_ = false;
}

void InProcessHub::cut(std::size_t connection) {
  if (connection < links_.size()) drop(connection);
}

bool InProcessHub::inject(std::size_t connection, const std::string& bytes) {
  // Injected bytes skip inbound_, so they overtake frames still queued. True can also mean that
  // they are held as a partial frame.
  if (connection >= links_.size() || links_[connection]->eofSeen) return false;
  return deliver(connection, bytes);
}

}  // namespace qvrti
