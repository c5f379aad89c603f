// qvRtiAdmin <federation> list
// qvRtiAdmin <federation> shutdown [text...]
// Talks to the running hub of a federation execution (QV_RTI_DOMAIN as for
// the federates): lists its federates and object instances, or shuts it
// down; every federate then sees its connection lost, with the text.
#include "transport.h"
#include "wire.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Sends one request to a running hub and turns the answer into an exit status: 0 for a reply with
// status 0, 1 for a refusal, a lost connection or silence, 2 for a bad command line. main fills an
// AdminMsg, sends it as a single frame, then receives into one buffer until that holds a Reply.
int usage() {
  std::fprintf(stderr,
               "usage: qvRtiAdmin <federation> list\n"
               "       qvRtiAdmin <federation> shutdown [text...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qvrti;
  if (argc < 3) return usage();
  std::string federation = argv[1];
  std::string command = argv[2];
  wire::AdminMsg m;
  m.request = 1;
  m.federation = federation;
  wire::Type type;
  // A list with extra words falls through to usage; shutdown takes any number of them.
  if (command == "list" && argc == 3) {
    type = wire::Type::AdminList;
  } else if (command == "shutdown") {
    type = wire::Type::AdminShutdown;
    // Rejoins the shell's words with single blanks: shutdown back at noon sends "back at noon".
    for (int i = 3; i < argc; ++i) m.text += (i > 3 ? " " : "") + std::string(argv[i]);
    if (m.text.empty()) m.text = "the federation execution was shut down by its administrator";
  } else {
    return usage();
  }
  auto channel = detail::socketConnector()->connect(federation, false);
  if (!channel) {
    std::fprintf(stderr, "qvRtiAdmin: no hub serves federation execution %s\n", federation.c_str());
    return 1;
  }
  if (!channel->send(wire::encode(type, m))) {
    std::fprintf(stderr, "qvRtiAdmin: the hub of %s closed the connection\n", federation.c_str());
    return 1;
  }
  std::string buf;
  // Bounds the wait: after 300 receives without a reply the program gives up.
  for (int waited = 0; waited < 300; ++waited) {
    bool alive = channel->receive(buf, 0.1);
    try {
      std::size_t size = wire::frameSize(buf.data(), buf.size());
      if (size > 0 && wire::frameType(buf.data()) == wire::Type::Reply) {
        auto r = wire::decodeBody<wire::ReplyMsg>(buf.data() + wire::kHeaderSize, size - wire::kHeaderSize);
        if (r.status != 0) {
          std::fprintf(stderr, "qvRtiAdmin: %s\n", r.message.c_str());
          return 1;
        }
        std::fputs(r.text.c_str(), stdout);
        if (type == wire::Type::AdminShutdown) std::printf("federation execution %s shut down\n", federation.c_str());
        return 0;
      }
    } catch (const wire::DecodeError& e) {
      std::fprintf(stderr, "qvRtiAdmin: %s\n", e.what());
      return 1;
    }
    // Tested after the buffer is examined, so a reply that came in just before the hub hung up
    // still counts.
    if (!alive) break;
  }
  std::fprintf(stderr, "qvRtiAdmin: no answer from the hub of %s\n", federation.c_str());
  return 1;
}
