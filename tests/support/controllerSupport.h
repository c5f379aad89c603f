// Shared by the remote controller tests: a custom sender that keeps every
// datagram, and decoding of kept bytes through the kind-202 creator.
#pragma once
#include <cstring>
#include <memory>
#include <vector>
#include <vistrelControl.h>

struct RecordingSender : DtCustomRemoteControlSender {
  std::vector<std::vector<unsigned char>> sent;
  int send(const unsigned char* bytes, int length) override {
    sent.emplace_back(bytes, bytes + length);
    return length;
  }
};

// Decodes the bytes as a receiver would: an exact-size heap copy, so a read
// past them is caught under AddressSanitizer.
inline std::unique_ptr<DtVistrelControlPdu> decodeControlPdu(const std::vector<unsigned char>& bytes) {
  const int n = static_cast<int>(bytes.size());
  std::unique_ptr<unsigned char[]> buf(new unsigned char[n]);
  std::memcpy(buf.get(), bytes.data(), n);
  DtBufferPlaceHolder holder(buf.get(), n);
  DtPdu* pdu = DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(buf.get()), &holder, nullptr);
  DtVistrelControlPdu* control = dynamic_cast<DtVistrelControlPdu*>(pdu);
  if (!control) delete pdu;
  return std::unique_ptr<DtVistrelControlPdu>(control);
}

inline unsigned int wireLength(const std::vector<unsigned char>& bytes) {
  return bytes.size() < 10 ? 0u : (static_cast<unsigned int>(bytes[8]) << 8 | bytes[9]);
}
