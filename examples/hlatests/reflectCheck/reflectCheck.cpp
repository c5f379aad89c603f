// The custom object class exchange: publishes one "Test" object for 20
// seconds with its Number rising with the simulation time, and prints the
// first remote "Test" object five times a second.
#include <dtExchangeFrame.h>
#include "../common/qvdExtendFom.h"
#include "testObject.h"

int main() {
  DtExchangeFrame::startCrashReporter("ObjTest");

  DtFomMapper* mapper = new DtEmptyFomMapper();
  DtExerciseConn* conn = new DtExerciseConn("example-qvdExtend", "TestObj", mapper, QVD_EXTEND_FOM, nullptr);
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
