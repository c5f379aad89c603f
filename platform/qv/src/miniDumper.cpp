#include <cstring>
#include <execinfo.h>
#include <qv/miniDumper.h>
#include <unistd.h>

DtString DtMiniDumper::myApplicationName;

namespace {
void writeText(const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = ::write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}
}  // namespace

void DtMiniDumper::printCallStack(int signal, siginfo_t*, void*) {
  // Only async-signal-safe calls from here on: write, backtrace, raise.
  writeText("\n");
  writeText(myApplicationName.c_str());
  writeText(": caught signal ");
  char num[16];
  int i = sizeof num;
  num[--i] = '\0';
  unsigned int v = signal < 0 ? 0u : static_cast<unsigned int>(signal);
  do {
    num[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 0);
  writeText(num + i);
  writeText("; call stack:\n");
  void* frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  // The default action then ends the process (with a core where enabled).
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  raise(signal);
}
