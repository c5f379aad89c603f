// Notify streams: DtInfo, DtWarn, DtFatal, DtDebug, DtVerbose.
// Each writes only while DtNotifyLevel reaches its level
// (0 error, 1 warning, 2 information, 3 verbose, 4 debug).
#pragma once
#include <ostream>
#include <sstream>

extern int DtNotifyLevel;

class DtNotifier {
public:
  DtNotifier(int level, std::ostream* out) : level_(level), out_(out) {}

  bool enabled() const { return DtNotifyLevel >= level_; }
  int level() const { return level_; }
  std::ostream& stream() const { return *out_; }
  // Where the stream writes; tests point it elsewhere.
  void setStream(std::ostream* out) { out_ = out; }

  template <class T>
  DtNotifier& operator<<(const T& v) {
    if (enabled()) *out_ << v;
    return *this;
  }
  DtNotifier& operator<<(std::ostream& (*manip)(std::ostream&)) {
    if (enabled()) manip(*out_);
    return *this;
  }
  // printf-style form.
  void operator()(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void flush() { out_->flush(); }

private:
  int level_;
  std::ostream* out_;
};

extern DtNotifier DtFatal;
extern DtNotifier DtWarn;
extern DtNotifier DtInfo;
extern DtNotifier DtVerbose;
extern DtNotifier DtDebug;

// Saves the notify level and restores it on every path out of a scope.
class DtNotifyLevelGuard {
public:
  explicit DtNotifyLevelGuard(int level) : saved_(DtNotifyLevel) { DtNotifyLevel = level; }
  ~DtNotifyLevelGuard() { DtNotifyLevel = saved_; }
  DtNotifyLevelGuard(const DtNotifyLevelGuard&) = delete;
  DtNotifyLevelGuard& operator=(const DtNotifyLevelGuard&) = delete;
  int saved() const { return saved_; }
private:
  int saved_;
};
