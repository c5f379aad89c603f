// A simulation clock: the simulation time the application sets, and the real
// time that has passed since the clock was made.
#pragma once
#include <chrono>
#include <mutex>

class DtClock {
public:
  DtClock();

  // From now on the simulation time runs on with real time, from the value it
  // has; setSimTime() still moves it to a given value.
  void start();
  bool isRunning() const;

  // Seconds; 0 until set, and only what was set while the clock is stopped.
  double simTime() const;
  void setSimTime(double seconds);

  // Seconds of real time since the clock was made (start() does not reset it).
  double elapsedRealTime() const;

private:
  typedef std::chrono::steady_clock Steady;
  double secondsSince(Steady::time_point t) const;

  Steady::time_point created_;
  mutable std::mutex mutex_;  // publishers read the time from worker threads
  bool running_;
  double simTime_;
  Steady::time_point simTimeSetAt_;
};
