#include <cerrno>
#include <cmath>
#include <ctime>
#include <qv/sleep.h>

void DtSleep(double seconds) {
  if (!(seconds > 0.0)) return;  // also catches NaN
  double whole = std::floor(seconds);
  timespec req;
  // Anything beyond a few centuries is as good as forever.
  req.tv_sec = whole > 1e10 ? static_cast<time_t>(1e10) : static_cast<time_t>(whole);
  req.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
  if (req.tv_nsec > 999999999L) req.tv_nsec = 999999999L;
  timespec rem;
  while (nanosleep(&req, &rem) == -1 && errno == EINTR) req = rem;
}
