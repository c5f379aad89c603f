// The custom object class exchange: publishes one "Test" object for 20
// seconds with its Number rising with the simulation time, and prints the
// first remote "Test" object five times a second.
#include <csignal>
#include <cstring>
#include "testObject.h"

int main() {
  DtMiniDumper::myApplicationName = "ObjTest";
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = &DtMiniDumper::printCallStack;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGABRT, &action, nullptr);
  sigaction(SIGFPE, &action, nullptr);

  DtFomMapper* mapper = new DtEmptyFomMapper();
  DtExerciseConn* conn = new DtExerciseConn("example-qvdExtend", "TestObj", mapper, nullptr, nullptr);
  DtClock* clock = conn->clock();

  ReflectedTestList* list = new ReflectedTestList(conn);
  TestPublisher* publisher = new TestPublisher(conn);
  publisher->tsr()->setVector(DtVector64(1.0, 2.0, 3.0));

  double start = clock->elapsedRealTime();
  while (clock->elapsedRealTime() < start + 20.0) {
    clock->setSimTime(clock->elapsedRealTime());
    conn->drainInput(-1.0, 0.0);
    if (ReflectedTest* first = list->first()) first->tsr()->printData();
    publisher->tsr()->setNumber(static_cast<int>(clock->simTime()));
    publisher->tick();
    DtSleep(0.2);
  }

  delete publisher;
  delete list;
  delete conn;
  return 0;
}
