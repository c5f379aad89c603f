// Arbitrary bytes as a received kind-202 datagram: built by the library's
// creator, then dumped and turned into text.
#include <cstring>
#include <memory>
#include <qv/dump.h>
#include <qv/notify.h>
#include <sstream>
#include <vistrelControl.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static std::ostringstream sink;
  DtSetDumpStream(&sink);
  DtInfo.setStream(&sink);
  DtWarn.setStream(&sink);
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  if (size >= 3) bytes[2] = 202;  // every input is a control PDU
  DtBufferPlaceHolder holder(bytes.get(), static_cast<int>(size));
  std::unique_ptr<DtPdu> pdu(
      DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(bytes.get()), &holder, nullptr));
  if (auto* control = dynamic_cast<DtVistrelControlPdu*>(pdu.get())) {
    control->printData();
    std::string text = control->string();
    // Read the text back into a fresh PDU of the same command.
    std::unique_ptr<DtVistrelControlPdu> fresh(DtNewVistrelControlPdu(control->viewerCommand()));
    if (fresh) fresh->setFromString(text.c_str());
  }
  sink.str(std::string());
  return 0;
}
