#include <cstring>
#include <execinfo.h>
#include <qv/miniDumper.h>
#include <unistd.h>

const char* DtMiniDumper::myApplicationName = "";

namespace {

void put(const char* s) {
  if (!s) return;
  size_t n = std::strlen(s);
  while (n > 0) {
    ssize_t w = write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void putNumber(int v) {
  char buf[16];
  char* p = buf + sizeof buf;
  *--p = '\0';
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) *--p = '-';
  put(p);
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// backtrace() loads its unwinder on first use, which may allocate: do it
// before any signal arrives.
struct WarmUp {
  WarmUp() {
    void* frames[1];
    backtrace(frames, 1);
  }
} warmUp;

}  // namespace

void DtMiniDumper::printCallStack(int sig, siginfo_t* /*info*/, void* /*context*/) {
  put(myApplicationName && *myApplicationName ? myApplicationName : "Application");
  put(": caught ");
  put(signalName(sig));
  put(" (");
  putNumber(sig);
  put("); call stack:\n");
  void* frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);

  // End the way the signal would have without the handler.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void DtMiniDumper::installSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = &DtMiniDumper::printCallStack;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
  sigaction(SIGABRT, &sa, nullptr);
  sigaction(SIGFPE, &sa, nullptr);
}
