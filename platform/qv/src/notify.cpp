/*
 * Sets up the notifiers with their levels and streams, and formats printf-style messages for them,
 * flushing after each one.
 */
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <qv/notify.h>
#include <string>

int DtNotifyLevel = 2;

DtNotifier DtFatal(0, &std::cerr);
DtNotifier DtWarn(1, &std::cerr);
DtNotifier DtInfo(2, &std::cout);
DtNotifier DtVerbose(3, &std::cout);
DtNotifier DtDebug(4, &std::cout);

void DtNotifier::operator()(const char* fmt, ...) {
  if (!enabled() || !fmt) return;
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The first vsnprintf only measures and uses up ap, so the second, which writes the text, needs
  // its own copy.
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&s[0], s.size(), fmt, ap2);
    s.resize(static_cast<size_t>(n));
    *out_ << s;
    out_->flush();
  }
  va_end(ap2);
}
