// A raw dump of any content through the replay's reader: every message it
// gives fits its buffer and has a size it can send, and the reader always
// comes to an end.
#include <cstdlib>
#include <netdumpLogReader.h>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static std::ostringstream sink;  // the reader's messages are dropped
  sink.str(std::string());
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  DtNetdumpLogReader reader(in);
  reader.setMessageStream(&sink);
  double time;
  unsigned int msgSize;
  // Each message takes at least one line of the input.
  for (size_t n = 0; n <= size; ++n) {
    char* msg = reader.getNextMsg(time, msgSize);
    if (!msg) return 0;
    if (msgSize == 0 || msgSize > DtNetdumpLogReader::maxMessageSize) std::abort();
    volatile char first = msg[0], last = msg[msgSize - 1];
    (void)first;
    (void)last;
  }
  std::abort();  // more messages than the input has bytes
}
