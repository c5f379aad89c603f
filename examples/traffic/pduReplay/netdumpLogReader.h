// Reads back the raw dump that the DIS traffic monitor writes with --raw:
// per record a header line ("******** PDU #n  <time> secs ********"), the
// PDU header print with its "Size:" line and closing dashes line, one
// "offset<TAB>word" line per 32-bit host-order word, an empty line. Lines are
// told apart by their first word; every other line is skipped.
#pragma once
#include <fstream>
#include <iosfwd>
#include <memory>
#include <qv/dtString.h>

class DtNetdumpLogReader {
public:
  // The monitor's receive buffer: no datagram it records is larger.
  static constexpr unsigned int maxMessageSize = 15000;

  // Reads the named file, opened on the first getNextMsg(); a file that
  // cannot be opened is tried again on the next call.
  explicit DtNetdumpLogReader(const DtString& fileName);
  // Reads from a stream the caller keeps alive.
  explicit DtNetdumpLogReader(std::istream& in);
  DtNetdumpLogReader(const DtNetdumpLogReader&) = delete;
  DtNetdumpLogReader& operator=(const DtNetdumpLogReader&) = delete;

  // The next recorded message: its bytes (valid until the next call), its
  // recorded time in seconds and its size in bytes; null when no further
  // message can be read. Its messages ("Reached end of log file." and the
  // like) go to standard output unless setMessageStream() says otherwise.
  char* getNextMsg(double& time, unsigned int& size);

  void setMessageStream(std::ostream* out) { out_ = out; }

private:
  bool readToken();
  void dropRestOfLine();

  DtString fileName_;
  std::ifstream file_;
  std::istream* in_;
  std::ostream* out_;
  char token_[200];
  std::unique_ptr<char[]> buffer_;
};
