// The exchange programs' shared frame: crash reporter, exception handlers
// around the whole run, the connection check, the quit key and the RTI
// shutdown handler.
//
//   int main(int argc, char** argv) {
//     DtExchangeFrame::startCrashReporter("Talk");
//     return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
//       DtExchangeInitializer init(argc, argv, "Quorvid Talk");  // dtExchangeInitializer.h
//       init.parseCmdLine();
//       int status = 0;
//       DtExerciseConn conn(init, &status);
//       if (!DtExchangeFrame::connectionUsable(status)) return -1;
//       ...
//       return 0;
//     });
//   }
#pragma once
#include <functional>

class DtExchangeFrame {
public:
  // Names the program to the crash reporter and routes SIGSEGV, SIGABRT and
  // SIGFPE to its call-stack printer.
  static void startCrashReporter(const char* applicationName);

  // Runs body inside the three handlers and returns its status. A caught
  // exception is printed on standard output and gives 0:
  //   DtException:    "Caught DtException with stack: \n", the exception, "\n"
  //   std::exception: "Caught std::exception: ", what(), "\n"
  //   anything else:  "Caught Unknown Exception in. ", mainFunction, "[",
  //                   mainFile without its directory, ":", mainLine, "]\n"
  static int run(const char* mainFunction, const char* mainFile, int mainLine,
                 const std::function<int()>& body);

  // The connection check: a non-zero status prints "Error creating exercise
  // connection." on standard output and gives false.
  static bool connectionUsable(int status);

  // The line quit test: -1 when a line was typed whose first character is q
  // or Q, otherwise 0 (also when nothing was typed). Never blocks.
  static int keybrdTick();
};

// The RTI error callback of the HLA builds; usr is the address of the run
// flag (an int). While the flag is set it prints "Shutting down: " and the
// message on DtWarn; in every case it clears the flag.
void DtRtiShutdownHandler(const char* message, void* usr);
