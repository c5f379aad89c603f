// The custom interaction exchange: sends one "Test" interaction a second
// and prints every one received, until q is typed.
#include <dtExchangeFrame.h>
#include "../common/qvdExtendFom.h"
#include <iostream>
#include "testInteraction.h"

DtSimpleKeyboard input;

// Runs for received interactions; usr is unused, and main registers it as null.
void testCb(TestInteraction* inter, void*) {
  std::cout << "Received Test Interaction!\n";
  inter->print();
  std::cout << std::endl;
}

int main() {
  DtExchangeFrame::startCrashReporter("InterTest");

  DtFomMapper* mapper = new DtEmptyFomMapper();
  DtExerciseConn* conn = new DtExerciseConn("example-qvdExtend", "TestInter", mapper, QVD_EXTEND_FOM, nullptr);
  DtClock* clock = conn->clock();
  TestInteraction::addCallback(conn, testCb, nullptr);

  while (true) {
    // Simulation time is brought up to real time before input is drained and the next interaction
    // is sent.
    clock->setSimTime(clock->elapsedRealTime());
    conn->drainInput(-1.0, 0.0);
    // Leaving here, before the allocation, means that no interaction is left undeleted.
    if (input.keybrdTick() == -1) break;
    TestInteraction* inter = new TestInteraction();
    inter->setNumber(10);
    inter->setVector(DtVector64(1.0, 2.0, 3.0));
    conn->sendStamped(*inter);
    DtSleep(1.0);
    // sendStamped takes the interaction by reference, so the loop still owns it and frees it each
    // pass.
    delete inter;
  }

  delete conn;
  return 0;
}
