// Arbitrary text read by setFromString into every control PDU class, new
// and received (version-0 draw forms included), then printed and turned
// back into text. The first input byte picks the class; the rest is the
// text.
#include <cstdint>
#include <cstring>
#include <memory>
#include <qv/dump.h>
#include <qv/notify.h>
#include <sstream>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {
// The commands tried: view control and its status forms, and the draw
// families and types (those without a class give no PDU).
std::vector<int>& commands() {
  static std::vector<int> all;
  if (all.empty()) {
    for (int c = 0; c < 16; ++c) all.push_back(c);
    for (int c = 500; c < 516; ++c) all.push_back(c);
    for (int c = 2489; c < 2600; ++c) all.push_back(c);
  }
  return all;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream sink;
  DtSetDumpStream(&sink);
  DtInfo.setStream(&sink);
  DtWarn.setStream(&sink);
  if (size < 1) return 0;
  const std::vector<int>& all = commands();
  const int command = all[data[0] % all.size()];
  const bool oldForm = (data[0] / all.size()) % 2 == 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::unique_ptr<DtVistrelControlPdu> pdu(
      oldForm ? DtNewDrawControlPduV0(static_cast<DtViewerCommand>(command))
              : DtNewVistrelControlPdu(static_cast<DtViewerCommand>(command)));
  if (!pdu) return 0;
  pdu->setFromString(text.c_str());
  pdu->printData();
  std::string back = pdu->string();
  // The text form read back once more.
  pdu->setFromString(back.c_str());
  // The same text into a received PDU holding only part of those bytes, in
  // a buffer of exactly that size.
  const int cut = static_cast<int>(size % static_cast<size_t>(pdu->length() + 1));
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[cut ? cut : 1]);
  if (cut) std::memcpy(bytes.get(), pdu->packet(), static_cast<size_t>(cut));
  DtBufferPlaceHolder holder(bytes.get(), cut);
  std::unique_ptr<DtPdu> received(
      DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(bytes.get()), &holder, nullptr));
  if (auto* control = dynamic_cast<DtVistrelControlPdu*>(received.get())) {
    control->setFromString(text.c_str());
    control->printData();
    back = control->string();
  }
  sink.str(std::string());
  return 0;
}
