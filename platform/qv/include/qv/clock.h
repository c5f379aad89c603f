// A simulation clock: the simulation time the application sets, and the real
// time that has passed since the clock was made.
#pragma once
#include <atomic>
#include <chrono>

class DtClock {
public:
  DtClock();
  DtClock(const DtClock&) = delete;
  DtClock& operator=(const DtClock&) = delete;

  // Marks the start of the run. The simulation time does not move by
  // itself: it is what the application last set.
  void start();
  bool isRunning() const;

  // Seconds; 0 until set, then the value last set, so that everything a
  // frame stamps carries the frame's time. Safe from any thread.
  double simTime() const;
  void setSimTime(double seconds);

  // Seconds of real time since the clock was made (start() does not reset it).
  double elapsedRealTime() const;

private:
  typedef std::chrono::steady_clock Steady;

  Steady::time_point created_;
  std::atomic<bool> running_;
  std::atomic<double> simTime_;
};
