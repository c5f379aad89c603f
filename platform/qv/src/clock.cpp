#include <qv/clock.h>

DtClock::DtClock()
    : created_(Steady::now()), running_(false), simTime_(0.0), simTimeSetAt_(created_) {}

double DtClock::secondsSince(Steady::time_point t) const {
  return std::chrono::duration<double>(Steady::now() - t).count();
}

void DtClock::start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) return;
  running_ = true;
  simTimeSetAt_ = Steady::now();
}

bool DtClock::isRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

double DtClock::simTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ ? simTime_ + secondsSince(simTimeSetAt_) : simTime_;
}

void DtClock::setSimTime(double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  simTime_ = seconds;
  simTimeSetAt_ = Steady::now();
}

double DtClock::elapsedRealTime() const { return secondsSince(created_); }
