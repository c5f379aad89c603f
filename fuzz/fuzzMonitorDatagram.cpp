// Arbitrary bytes as a datagram reaching the DIS traffic monitor: the whole
// path a received datagram takes there (size checks, the coupled extension,
// the raw record, decoding by the factory and printing). The first input
// byte picks the mode: bit 0 raw, bit 1 error checking; the rest is the
// datagram, in a buffer of exactly its size.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>

// The monitor's own source, its main renamed: the harness drives the same
// receive step the program runs.
#define main netdumpMain
#include "../examples/traffic/pduMonitor/netdump.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream sink;
  static DtDisPduFactory factory;
  static bool ready = false;
  if (!ready) {
    factory.addCreator(DtVistrelControlPduKind, &DtVistrelControlPdu::create);
    factory.addCreator(DtPawnixCustomPdu::pduKind, &DtPawnixCustomPdu::create);
    pduFactory = &factory;
    DtSetDumpStream(&sink);
    DtInfo.setStream(&sink);
    DtWarn.setStream(&sink);
    ready = true;
  }
  if (size < 1) return 0;
  printRaw = (data[0] & 1) != 0;
  errorChecking = (data[0] & 2) != 0;
  int received = static_cast<int>(std::min<size_t>(size - 1, kBufferSize));
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[received ? received : 1]);
  if (received) std::memcpy(bytes.get(), data + 1, static_cast<size_t>(received));
  if (received > 0) processDatagram(bytes.get(), received, DtInetEndpoint(DtInetAddr("127.0.0.1"), 3000));
  sink.str(std::string());
  return 0;
}
