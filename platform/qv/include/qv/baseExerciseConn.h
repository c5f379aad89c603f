// What every exercise connection has, whatever network lies beneath it.
#pragma once
#include <qv/clock.h>

class DtBaseExerciseConn {
public:
  DtBaseExerciseConn() {}
  virtual ~DtBaseExerciseConn() {}
  DtBaseExerciseConn(const DtBaseExerciseConn&) = delete;
  DtBaseExerciseConn& operator=(const DtBaseExerciseConn&) = delete;

  // The connection's clock: its simulation time stamps what is sent.
  DtClock* clock() { return &clock_; }
  const DtClock* clock() const { return &clock_; }

private:
  DtClock clock_;
};
