// The crash reporter: names the program and prints the call stack when a
// fatal signal arrives.
#pragma once
#include <csignal>

class DtMiniDumper {
public:
  // The name the report starts with; a program sets it first thing in main.
  // Kept as characters so the signal handler reads it without allocating.
  static const char* myApplicationName;

  // A handler for sigaction with SA_SIGINFO: writes the application name,
  // the signal and the call stack to standard error, then ends the process
  // with the signal's default action.
  static void printCallStack(int signal, siginfo_t* info, void* context);

  // Routes SIGSEGV, SIGABRT and SIGFPE to printCallStack (SA_SIGINFO, empty
  // mask).
  static void installSignalHandlers();
};
