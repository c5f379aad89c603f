/*
 * Wraps a PDU whose body has no known layout: everything after the standard header is treated as
 * plain bytes and printed as hex. A default-constructed one is just a header, and create() matches
 * the constructor that reads received data.
 */
#include <qv/dump.h>
#include <qvdis/pawnixCustomPdu.h>
#include <vector>

namespace {
const int kHeaderSize = static_cast<int>(sizeof(DtNetPduHeader));
}

DtPawnixCustomPdu::DtPawnixCustomPdu() { initPdu(kHeaderSize); }

DtPawnixCustomPdu::DtPawnixCustomPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                     DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

void DtPawnixCustomPdu::printData() const {
  int n = bytesFrom(kHeaderSize);
  std::vector<unsigned char> body(static_cast<size_t>(n));
  if (n > 0) readBytes(kHeaderSize, body.data(), n);
  DtDumpHexBytes("Data", body.data(), n);
}

DtPdu* DtPawnixCustomPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                 DtPduFactory* factory) {
  return new DtPawnixCustomPdu(header, holder, factory);
}
