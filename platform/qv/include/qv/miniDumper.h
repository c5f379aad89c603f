// The crash reporter: a signal handler that prints the call stack of the
// failing thread under the application's name, then lets the signal end the
// process as it would have.
#pragma once
#include <csignal>
#include <qv/dtString.h>

class DtMiniDumper {
public:
  // The name the report is printed under.
  static DtString myApplicationName;
  // A SA_SIGINFO handler for SIGSEGV, SIGABRT, SIGFPE and the like.
  static void printCallStack(int signal, siginfo_t* info, void* context);
};
