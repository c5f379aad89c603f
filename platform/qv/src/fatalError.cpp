/*
 * Formats a printf-style message of any length and sends it to the fatal log stream, flushing at
 * once.
 */
#include <cstdarg>
#include <cstdio>
#include <qv/fatalError.h>
#include <qv/notify.h>
#include <string>

void DtFatalError(const char* format, ...) {
  if (!format) return;
  va_list ap;
  va_start(ap, format);
  va_list ap2;
  // The measuring call uses up ap, so the second formatting pass needs its own copy.
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  // An empty result or a formatting error logs nothing.
  if (n > 0) {
    // One extra byte holds the terminator that vsnprintf writes; the resize below drops it again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&s[0], s.size(), format, ap2);
    s.resize(static_cast<size_t>(n));
    DtFatal << s;
    DtFatal.flush();
  }
  va_end(ap2);
}
