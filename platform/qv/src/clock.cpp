#include <qv/clock.h>

DtClock::DtClock()
    : created_(Steady::now()),
      sequence_(0),
      running_(false),
      simTime_(0.0),
      simTimeSetAt_(created_.time_since_epoch().count()) {}

double DtClock::secondsSince(Steady::time_point t) const {
  return std::chrono::duration<double>(Steady::now() - t).count();
}

void DtClock::beginWrite() {
  sequence_.store(sequence_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
}

void DtClock::endWrite() { sequence_.store(sequence_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

void DtClock::start() {
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (running_.load(std::memory_order_relaxed)) return;
  beginWrite();
  running_.store(true, std::memory_order_relaxed);
  simTimeSetAt_.store(Steady::now().time_since_epoch().count(), std::memory_order_relaxed);
  endWrite();
}

bool DtClock::isRunning() const { return running_.load(std::memory_order_acquire); }

double DtClock::simTime() const {
  for (;;) {
    unsigned before = sequence_.load(std::memory_order_acquire);
    bool running = running_.load(std::memory_order_relaxed);
    double time = simTime_.load(std::memory_order_relaxed);
    Steady::rep setAt = simTimeSetAt_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if ((before & 1u) == 0 && sequence_.load(std::memory_order_relaxed) == before) {
      if (!running) return time;
      return time + secondsSince(Steady::time_point(Steady::duration(setAt)));
    }
  }
}

void DtClock::setSimTime(double seconds) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  beginWrite();
  simTime_.store(seconds, std::memory_order_relaxed);
  simTimeSetAt_.store(Steady::now().time_since_epoch().count(), std::memory_order_relaxed);
  endWrite();
}

double DtClock::elapsedRealTime() const { return secondsSince(created_); }
