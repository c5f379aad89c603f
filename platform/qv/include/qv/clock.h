// A simulation clock: the simulation time the application sets, and the real
// time that has passed since the clock was made.
#pragma once
#include <atomic>
#include <chrono>
#include <mutex>

class DtClock {
public:
  DtClock();
  DtClock(const DtClock&) = delete;
  DtClock& operator=(const DtClock&) = delete;

  // From now on the simulation time runs on with real time, from the value it
  // has; setSimTime() still moves it to a given value.
  void start();
  bool isRunning() const;

  // Seconds; 0 until set, and only what was set while the clock is stopped.
  // Safe from any thread; reading takes no lock (every send stamps it).
  double simTime() const;
  void setSimTime(double seconds);

  // Seconds of real time since the clock was made (start() does not reset it).
  double elapsedRealTime() const;

private:
  typedef std::chrono::steady_clock Steady;
  double secondsSince(Steady::time_point t) const;
  // Writers take the mutex among themselves and bump the sequence around
  // their stores; a reader retries while a write was under way.
  void beginWrite();
  void endWrite();

  Steady::time_point created_;
  std::mutex writeMutex_;
  std::atomic<unsigned> sequence_;
  std::atomic<bool> running_;
  std::atomic<double> simTime_;
  std::atomic<Steady::rep> simTimeSetAt_;  // ticks of the steady clock
};
