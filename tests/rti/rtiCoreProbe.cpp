// A federate on the stand-in RTI's core API, for the tests that run hub and
// federates as processes. Arguments are key=value:
//   fed=<federation> fom=<file> role=pub|sub|member [name=<federate name>]
//   pub: object=<instance name> count=<updates> size=<value bytes>
//        chat=<n>: then sends n Chat interactions (subscribers print "receive Chat")
//   sub: quiet=1 expect=<n>: print only "reflected <n>" once n updates came
// It creates the federation (an existing one is fine), joins, prints
// "joined <handle>", does its part, then evokes callbacks until it reads
// "q" or end of input on standard input (then resigns) or loses the
// connection ("lost <reason>"). Callbacks print "discover <handle> <name>",
// "reflect <handle> <attributes>", "remove <handle>".
#include <qvrti/federate.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace qvrti;

namespace {

std::map<std::string, std::string> args;

std::string arg(const std::string& key, const std::string& fallback = "") {
  auto it = args.find(key);
  return it == args.end() ? fallback : it->second;
}

class Printer : public FederateCallbacks {
public:
  bool lost = false;
  bool quiet = false;
  long expect = 0;
  long reflected = 0;

  void discoverObjectInstance(ObjectInstanceHandle o, ObjectClassHandle, const std::string& name,
                              FederateHandle) override {
    std::printf("discover %u %s\n", o, name.c_str());
    std::fflush(stdout);
  }
  void reflectAttributeValues(const Reflection& r) override {
    ++reflected;
    if (quiet) {
      if (reflected == expect) {
        std::printf("reflected %ld\n", reflected);
        std::fflush(stdout);
      }
      return;
    }
    std::printf("reflect %u %zu\n", r.object, r.values.size());
    std::fflush(stdout);
  }
  void receiveInteraction(const ReceivedInteraction& r) override {
    std::printf("receive Chat %zu\n", r.values.size());
    std::fflush(stdout);
  }
  void removeObjectInstance(const Removal& r) override {
    std::printf("remove %u\n", r.object);
    std::fflush(stdout);
  }
  void connectionLost(const std::string& reason) override {
    std::printf("lost %s\n", reason.c_str());
    std::fflush(stdout);
    lost = true;
  }
};

// True once "q" or end of input arrived.
bool quitTyped() {
  pollfd p{0, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  char buf[64];
  ssize_t n = read(0, buf, sizeof buf);
  return n <= 0 || buf[0] == 'q';
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto eq = a.find('=');
    if (eq != std::string::npos) args[a.substr(0, eq)] = a.substr(eq + 1);
  }
  std::string fed = arg("fed"), role = arg("role");
  Federate f(FomFlavour::Ieee1516_2010);
  Printer printer;
  printer.quiet = arg("quiet") == "1";
  printer.expect = std::atol(arg("expect", "0").c_str());
  try {
    try {
      f.createFederationExecution(fed, {arg("fom")});
    } catch (const RtiError& e) {
      if (e.kind() != ErrorKind::FederationExecutionAlreadyExists) throw;
    }
    FederateHandle h = f.joinFederationExecution(fed, arg("name"), role, {}, printer);
    ObjectClassHandle vehicle = f.getObjectClassHandle("Vehicle");
    AttributeSet attrs{f.getAttributeHandle(vehicle, "Position"), f.getAttributeHandle(vehicle, "Speed")};
    InteractionClassHandle chat = f.getInteractionClassHandle("Chat");
    if (role == "sub") f.subscribeObjectClassAttributes(vehicle, attrs, true);
    if (role == "sub") f.subscribeInteractionClass(chat);
    // A round trip to the hub: once this is printed, the subscription stands.
    if (role == "sub") f.createRegion({});
    std::printf("joined %u\n", h);
    std::fflush(stdout);
    if (role == "pub") {
      f.publishObjectClassAttributes(vehicle, attrs, true);
      ObjectInstanceHandle o = f.registerObjectInstance(vehicle, arg("object", "V1"));
      long count = std::atol(arg("count", "5").c_str());
      std::string value(static_cast<std::size_t>(std::atol(arg("size", "8").c_str())), 'v');
      for (long i = 0; i < count; ++i) {
        f.updateAttributeValues(o, {{attrs[0], value}}, "");
        if (i % 256 == 0) f.evokePending();
      }
      long chats = std::atol(arg("chat", "0").c_str());
      if (chats > 0) f.publishInteractionClass(chat);
      for (long i = 0; i < chats; ++i)
        f.sendInteraction(chat, {{f.getParameterHandle(chat, "Text"), "hello"}}, "");
      std::printf("sent %ld\n", count);
      std::fflush(stdout);
    }
    while (!printer.lost) {
      f.evokeMultipleCallbacks(0.01, 0.05);
      if (printer.lost) break;
      if (quitTyped()) {
        f.resignFederationExecution(ResignAction::DeleteObjects);
        std::printf("resigned\n");
        return 0;
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::printf("error %s\n", e.what());
    return 1;
  }
}
