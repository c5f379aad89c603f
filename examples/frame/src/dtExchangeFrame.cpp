/*
 * Gives the example programs small helpers around their main loop, for crash signals, escaping
 * exceptions, the connection status, the quit key and an RTI shutdown. They share no state with
 * one another. The crash handlers cover only faults raised after startCrashReporter has run, so it
 * belongs first in main. A quit request comes back as -1, while a shutdown clears the caller's int
 * flag through usr.
 */
#include <csignal>
#include <cstring>
#include <dtExchangeFrame.h>
#include <exception>
#include <iostream>
#include <qv/exception.h>
#include <qv/keyboard.h>
#include <qv/miniDumper.h>
#include <qv/notify.h>
#include <string>

void DtExchangeFrame::startCrashReporter(const char* applicationName) {
  DtMiniDumper::myApplicationName = applicationName;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = &DtMiniDumper::printCallStack;
  // Selects the three-argument handler form set in sa_sigaction; without this flag the system
  // would use the one-argument form.
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
  sigaction(SIGABRT, &sa, nullptr);
  sigaction(SIGFPE, &sa, nullptr);
}

namespace {
// The signature as gcc spells it ("int main(int, char**)"); clang puts a
// blank before the stars.
std::string signatureText(const char* function) {
  std::string text(function ? function : "");
  // The search resumes at the star that moved up, so "char * *" also closes up to "char**".
  for (size_t at = text.find(" *"); at != std::string::npos; at = text.find(" *", at)) text.erase(at, 1);
  return text;
}
}  // namespace

int DtExchangeFrame::run(const char* mainFunction, const char* mainFile, int mainLine,
                         const std::function<int()>& body) {
  try {
    return body();
  } catch (const DtException& e) {
    std::cout << "Caught DtException with stack: \n" << e << "\n";
  } catch (const std::exception& e) {
    std::cout << "Caught std::exception: " << e.what() << "\n";
  } catch (...) {
    std::cout << "Caught Unknown Exception in. " << signatureText(mainFunction) << "[" << DtFilename::stripPath(mainFile) << ":"
              << mainLine << "]\n";
  }
  std::cout.flush();
  return 0;
}

bool DtExchangeFrame::connectionUsable(int status) {
  if (status == 0) return true;
  std::cout << "Error creating exercise connection." << std::endl;
  return false;
}

int DtExchangeFrame::keybrdTick() {
  const char* line = DtPollBlockingInputLine();
  // Only the first character counts, so "quit" also gives -1; a null or empty line gives 0.
  return line && (line[0] == 'q' || line[0] == 'Q') ? -1 : 0;
}

void DtRtiShutdownHandler(const char* message, void* usr) {
  int* running = static_cast<int*>(usr);
  if (running && *running) {
    DtWarn << "Shutting down: " << (message ? message : "") << std::endl;
    DtWarn.flush();
  }
  // Clearing the flag also keeps a second call from printing the message again.
  if (running) *running = 0;
}
