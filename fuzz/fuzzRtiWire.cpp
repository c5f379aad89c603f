// The stand-in RTI's messages on arbitrary bytes. Read as a stream of frames
// the way a connection reads them: each whole frame decodes or is refused
// with a DecodeError, and a decoded one re-encodes to a frame that decodes
// to itself. Then the same bytes go to an in-process hub as one connection's
// input: it refuses what is malformed by closing that connection, never by
// crashing.
#include "../platform/rti/core/src/inProcess.h"
#include "../platform/rti/core/src/wire.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qvrti::wire;
  const std::string in(reinterpret_cast<const char*>(data), size);
  std::size_t pos = 0;
  try {
    while (pos < in.size()) {
      std::size_t n = frameSize(in.data() + pos, in.size() - pos);
      if (n == 0) break;
      try {
        std::string again = roundTrip(in.data() + pos, n);
        if (roundTrip(again.data(), again.size()) != again) std::abort();
      } catch (const DecodeError&) {
      }
      pos += n;
    }
  } catch (const DecodeError&) {
  }
  qvrti::InProcessHub hub("Fuzz");
  auto channel = hub.connector()->connect("Fuzz", false);
  hub.inject(0, in);
  hub.pump();
  return 0;
}
