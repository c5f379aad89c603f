#include "netdumpLogReader.h"

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <limits>

namespace {

const char* const HeaderStart = "********";
const char* const MsgSize = "Size:";
const char* const DataStart = "--------";

bool beginsWith(const char* token, const char* marker) {
  return std::strncmp(token, marker, std::strlen(marker)) == 0;
}

}  // namespace

DtNetdumpLogReader::DtNetdumpLogReader(const DtString& fileName)
    : fileName_(fileName), in_(&file_), out_(&std::cout), buffer_(new char[maxMessageSize]) {
  token_[0] = '\0';
}

DtNetdumpLogReader::DtNetdumpLogReader(std::istream& in)
    : in_(&in), out_(&std::cout), buffer_(new char[maxMessageSize]) {
  token_[0] = '\0';
}

// One blank-separated word, cut at the token buffer's size.
bool DtNetdumpLogReader::readToken() {
  *in_ >> std::setw(sizeof token_) >> token_;
  return !in_->fail();
}

// The whole rest of the line, however long: a long line must not leave its
// tail to be taken for the next line's first word.
void DtNetdumpLogReader::dropRestOfLine() { in_->ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

char* DtNetdumpLogReader::getNextMsg(double& time, unsigned int& size) {
  if (in_ == &file_ && !file_.is_open()) {
    file_.clear();
    file_.open(fileName_.c_str());
    if (!file_.good()) *out_ << "Could not open file " << fileName_ << std::endl;
  }
  std::istream& in = *in_;

  time = 0.0;
  size = 0;
  while (in.good()) {
    if (!readToken()) {
      if (in.eof())
        *out_ << "Reached end of log file." << std::endl;
      else
        *out_ << "Error reading log file." << std::endl;
      return nullptr;
    }

    if (beginsWith(token_, HeaderStart)) {
      // "PDU", "#<counter>", then the time.
      readToken();
      readToken();
      in >> time;
      dropRestOfLine();
    } else if (beginsWith(token_, MsgSize)) {
      in >> size;
      dropRestOfLine();
    } else if (beginsWith(token_, DataStart)) {
      dropRestOfLine();
      if (size == 0) continue;  // no "Size:" line before it: its words are skipped as other lines
      if (size > maxMessageSize) {
        *out_ << "Skipping a message of " << size << " bytes: larger than " << maxMessageSize << " bytes."
              << std::endl;
        size = 0;
        continue;
      }
      std::memset(buffer_.get(), 0, maxMessageSize);
      for (unsigned int offset = 0; offset < size; offset += 4) {
        unsigned int column = 0, word = 0;
        in >> std::hex >> column >> word;
        in.setf(std::ios::dec, std::ios::basefield);
        if (in.fail()) {
          // Half a message is not sent.
          *out_ << "Error reading log file." << std::endl;
          return nullptr;
        }
        std::uint32_t value = word;
        std::memcpy(buffer_.get() + offset, &value, sizeof value);
      }
      return buffer_.get();
    } else {
      dropRestOfLine();
    }
  }
  // A numeric read failed: the dump is not one the monitor wrote plainly.
  return nullptr;
}
