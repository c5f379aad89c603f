// The simple interaction exchange: as the custom interaction exchange, with
// an interaction class that builds its parameter map itself.
#include <dtExchangeFrame.h>
#include "../common/qvdExtendFom.h"
#include <iostream>
#include "testSimpleInteraction.h"

DtSimpleKeyboard input;

void testCb(TestSimpleInteraction* inter, void*) {
  std::cout << "Received Test Interaction!" << std::endl;
  inter->print();
  std::cout << std::endl;
}

int main() {
  DtExchangeFrame::startCrashReporter("SimpleInterTest");

  DtFomMapper* mapper = new DtEmptyFomMapper();
  DtExerciseConn* conn = new DtExerciseConn("example-qvdExtend", "TestInter", mapper, QVD_EXTEND_FOM, nullptr);
  DtClock* clock = conn->clock();
  // The callback goes in before the loop, so the first drainInput() can already deliver to it.
  TestSimpleInteraction::addCallback(conn, testCb, nullptr);

  // Input is drained before the keyboard is tested, so interactions that arrived by then are still
  // printed on the pass that ends the loop.
  while (true) {
    clock->setSimTime(clock->elapsedRealTime());
    conn->drainInput(-1.0, 0.0);
    if (input.keybrdTick() == -1) break;
    // The same values go out on every pass, so a receiver can compare its printout with 10 and (1,
    // 2, 3).
    TestSimpleInteraction* inter = new TestSimpleInteraction();
    inter->setNumber(10);
    inter->setVector(DtVector64(1.0, 2.0, 3.0));
    conn->sendStamped(*inter);
    DtSleep(1.0);
    delete inter;
  }

  delete conn;
  return 0;
}
