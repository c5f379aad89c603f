// How a federate reaches its federation's hub: a byte channel, and the
// connector that opens one (and starts the hub when none runs).
#pragma once

#include <memory>
#include <string>

namespace qvrti {
namespace detail {

class Channel {
public:
  virtual ~Channel() = default;
  // Sends a whole frame; false when the connection is gone.
  virtual bool send(const std::string& frame) = 0;
  // Appends what has arrived to into, waiting up to seconds for the first
  // byte (0: no wait). false when the connection is gone (EOF or error).
  virtual bool receive(std::string& into, double seconds) = 0;
};

class Connector {
public:
  virtual ~Connector() = default;
  // A channel to the federation's hub, or null when none answers. startHub:
  // start the hub when none runs and wait for it.
  virtual std::unique_ptr<Channel> connect(const std::string& federation, bool startHub) = 0;
};

// Unix stream socket in the abstract namespace (TCP when QV_RTI_TCP is set),
// starting qvRtiExec on demand.
std::shared_ptr<Connector> socketConnector();

// The abstract socket name (without its leading NUL) of a federation's hub:
// from the user id, QV_RTI_DOMAIN and the federation name.
std::string hubSocketName(const std::string& federation);

// The hub program: QV_RTI_EXEC, the build tree's, the installed one, then
// "qvRtiExec" on the PATH.
std::string hubProgram();

// Environment settings read as numbers, with a default.
double envSeconds(const char* name, double fallback);

}  // namespace detail

// The hub's socket loop for one federation execution (what qvRtiExec runs).
// Returns the process exit status: 0 also when another hub already serves
// the federation.
int runHub(const std::string& federation);

}  // namespace qvrti
