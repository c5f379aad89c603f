// A hub in the test's own thread: federates connect through in-memory
// channels and every frame moves when the hub is pumped, so a test drives a
// whole federation deterministically. A federate waiting for an answer pumps
// the hub itself.
#pragma once

#include "hubCore.h"
#include "transport.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qvrti {

class InProcessHub : public HubCore::Sink {
public:
  explicit InProcessHub(const std::string& federation);
  ~InProcessHub() override;

  std::shared_ptr<detail::Connector> connector();
  // Hands every frame the federates sent to the hub, until none is left.
  void pump();
  // Cuts a connection as a dying federate's would be (0 = the first made).
  void cut(std::size_t connection);
  // Hands raw bytes to the hub as if a connection had sent them; false when
  // the hub refused them and the connection was closed.
  bool inject(std::size_t connection, const std::string& bytes);
  HubCore& core() { return core_; }
  std::size_t connections() const { return links_.size(); }
  // A federate's channel hands its frames over here.
  void post(std::size_t connection, const std::string& frame) { inbound_.emplace_back(connection, frame); }

  void send(HubCore::ConnId conn, const HubCore::Frame& frame) override;
  void close(HubCore::ConnId conn) override;

  struct Link {
    std::size_t index = 0;
    std::string toFederate;
    std::string partial;   // bytes that do not make a whole frame yet
    bool closed = false;   // by either side: nothing more moves to the federate
    bool eofSeen = false;  // the hub was told

  };

private:
  bool deliver(std::size_t index, const std::string& bytes);
  void drop(std::size_t index);

  HubCore core_;
  std::vector<std::shared_ptr<Link>> links_;
  // What the federates sent, in the order they sent it (whichever connection).
  std::deque<std::pair<std::size_t, std::string>> inbound_;
  bool pumping_ = false;
};

}  // namespace qvrti
