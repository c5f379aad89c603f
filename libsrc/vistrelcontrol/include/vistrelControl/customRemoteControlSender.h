// Lets an application carry control PDUs itself: the remote controller and
// the remote drawer hand it each PDU's bytes.
#pragma once

class DtCustomRemoteControlSender {
public:
  virtual ~DtCustomRemoteControlSender() {}
  // bytes: the PDU's first byte; length: the PDU's length in bytes. The
  // library does not look at the result.
  virtual int send(const unsigned char* bytes, int length) = 0;
};
