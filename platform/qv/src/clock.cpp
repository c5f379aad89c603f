/*
 * Holds a simulation time that moves only when it is set, a running flag that does not affect it,
 * and a steady count of real seconds since construction.
 */
#include <qv/clock.h>

DtClock::DtClock() : created_(Steady::now()), running_(false), simTime_(0.0) {}

void DtClock::start() { running_.store(true, std::memory_order_release); }

bool DtClock::isRunning() const { return running_.load(std::memory_order_acquire); }

double DtClock::simTime() const { return simTime_.load(std::memory_order_acquire); }

void DtClock::setSimTime(double seconds) { simTime_.store(seconds, std::memory_order_release); }

double DtClock::elapsedRealTime() const {
  return std::chrono::duration<double>(Steady::now() - created_).count();
}
