#include "netdumpPlayer.h"

#include "netdumpLogReader.h"

#include <algorithm>
#include <ostream>
#include <qv/notify.h>
#include <qvdis/inetSocket.h>

const double DtNetdumpPlayer::minPause = 0.05;

DtNetdumpPlayer::DtNetdumpPlayer(DtNetdumpLogReader& reader, DtInetSocket& socket, std::ostream& out)
    : reader_(reader),
      socket_(socket),
      out_(out),
      msg_(nullptr),
      msgTime_(0.0),
      msgSize_(0),
      timeOffset_(-1.0),
      moreMsgs_(true) {}

double DtNetdumpPlayer::pass(double now) {
  if (!moreMsgs_) return minPause;

  if (!msg_) {
    msg_ = reader_.getNextMsg(msgTime_, msgSize_);
    if (!msg_) {
      out_ << "No messages remaining. Press 'q' to quit." << std::endl;
      moreMsgs_ = false;
    }
    // Never sent in the pass that read it.
    return minPause;
  }

  // The schedule starts when the first message goes out, not when it was
  // read a pass earlier: otherwise the first gap comes out a pass short.
  // The first is due now (compared as such: the offset's rounding must not
  // hold it back a pass).
  const bool first = timeOffset_ < 0.0;
  if (first) timeOffset_ = std::max(msgTime_ - now, 0.0);
  const double due = msgTime_ - timeOffset_;
  if (first || now >= due) {
    send();
    msg_ = nullptr;
    return minPause;
  }
  return std::max(due - now, minPause);
}

void DtNetdumpPlayer::send() {
  const int count = static_cast<int>(msgSize_);
  if (socket_.send(msg_, count, 0) == count) {
    out_ << "Sent message of " << msgSize_ << " bytes" << std::endl;
  } else {
    DtWarn << "Could not send message of " << msgSize_ << " bytes" << std::endl;
  }
}
