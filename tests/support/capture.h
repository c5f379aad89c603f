// Captures what the dump functions and notify streams write.
#pragma once
#include <qv/dump.h>
#include <qv/notify.h>
#include <sstream>
#include <string>

// Two guards send dump or notifier output to their own string buffer while they live, and redirect
// it in the destructor before that buffer goes.
class DumpCapture {
public:
  DumpCapture() { DtSetDumpStream(&out_); }
  ~DumpCapture() { DtSetDumpStream(nullptr); }
  std::string text() const { return out_.str(); }
private:
  std::ostringstream out_;
};

class NotifyCapture {
public:
  // saved_ is initialised before setStream replaces the stream, so the destructor can put the
  // earlier one back.
  explicit NotifyCapture(DtNotifier& n) : n_(n), saved_(&n.stream()) { n_.setStream(&out_); }
  ~NotifyCapture() { n_.setStream(saved_); }
  std::string text() const { return out_.str(); }
private:
  DtNotifier& n_;
  std::ostream* saved_;
  std::ostringstream out_;
};
