// The replay's pacing: one pass of its main loop reads or sends at most one
// recorded message and says how long to pause before the next pass.
//
// The first message is read on one pass and sent on the next; later messages
// go out when the clock reaches their recorded time less the offset fixed
// when the first went out (0 when the clock was already past the first
// recorded time). A pass never pauses less than minPause, so at most one
// message leaves every second pass.
#pragma once
#include <iosfwd>

class DtInetSocket;
class DtNetdumpLogReader;

class DtNetdumpPlayer {
public:
  static const double minPause;

  // Sends through socket what reader gives; reports on out ("Sent message
  // of ..." and "No messages remaining. ...") and failed sends on DtWarn.
  DtNetdumpPlayer(DtNetdumpLogReader& reader, DtInetSocket& socket, std::ostream& out);
  DtNetdumpPlayer(const DtNetdumpPlayer&) = delete;
  DtNetdumpPlayer& operator=(const DtNetdumpPlayer&) = delete;

  // One pass at clock reading now (seconds); returns the pause in seconds.
  double pass(double now);

  // Cleared for good once the reader has nothing more.
  bool moreMessages() const { return moreMsgs_; }

private:
  void send();

  DtNetdumpLogReader& reader_;
  DtInetSocket& socket_;
  std::ostream& out_;
  char* msg_;  // the pending message, in the reader's buffer
  double msgTime_;
  unsigned int msgSize_;
  double timeOffset_;  // below 0 until the first message goes out
  bool moreMsgs_;
};
