// The run-time FOM extension: adds "Mass" to the RPR entities and
// "Temperature" to WeaponFire without changing the toolkit, publishes one
// entity with Mass 215, prints the first remote entity every second and
// every fire interaction received, until q is typed.
#include <dtExchangeFrame.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include "fomExtensions.h"

DtSimpleKeyboard input;

void fireCb(DtFireInteraction* inter, void*) {
  std::cout << "Received Fire Interaction!\n";
  inter->printData();
  std::cout << std::endl;
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("addAttr");

  DtQvdApplicationInitializer* initializer = new DtQvdApplicationInitializer(
      argc, argv, "Quorvid Add Attribute", "", DtExerciseConnInitializer::quorvidVersion(), false);
  initializer->setRprFomVersion(2.0);
  initializer->setRprFomRevision(2);
  initializer->setFomMapper(new DtRprFomMapper(initializer->rprFomVersion(), initializer->rprFomRevision()));
  initializer->setFedFileName("example-qvdExtend.xml");
  initializer->setExecName("example-qvdExtend");
  initializer->setFederateType("addAttr");

  int status = 0;
  DtExerciseConn* conn = nullptr;
  try {
    conn = new DtExerciseConn(*initializer, &status);
  } catch (const DtQvRtiMismatchException&) {
    std::cerr << "Mismatching RTI compiler Version. Please reconfigure your environment" << std::endl;
    delete initializer;
    return -1;
  }
  if (status != 0) {
    std::cout << "Error creating exercise connection." << std::endl;
    delete conn;
    delete initializer;
    return -1;
  }

  configFomMapper(conn->fomMapper());
  DtFireInteraction::addCallback(conn, fireCb, nullptr, nullptr);

  DtReflectedEntity::setStateRepCreator(&MyEntityStateRep::create);
  DtEntityPublisher::setStateRepCreator(&MyEntityStateRep::create);

  DtReflectedEntityList* list = new DtReflectedEntityList(conn, false, nullptr);
  DtEntityType* type = new DtEntityType(1, 1, 225, 1, 1, 0, 0);
  DtEntityPublisher* publisher = new DtEntityPublisher(*type, conn);

  MyEntityStateRep* esr = static_cast<MyEntityStateRep*>(publisher->esr());
  esr->setMass(215.0f);
  esr->setAlgorithm(4);
  esr->setLocation(DtVector64(3114872.406839, 5449826.517832, 1126516.629432));
  esr->setOrientation(DtTaitBryan(0.604654, 1.373067, 2.722311));
  esr->setMarkingText(publisher->objectId().string());

  DtClock* clock = conn->clock();
  while (true) {
    clock->setSimTime(clock->elapsedRealTime());
    if (input.keybrdTick() == -1) break;
    conn->drainInput(-1.0, 0.0);

    // Built each pass to show the extended interaction; it is never sent.
    MyFireInteraction* fire = new MyFireInteraction();
    fire->setTemperature(150.0f);

    publisher->tick();

    if (DtReflectedEntity* first = list->first()) {
      std::cout << "Current state of first entity.\n";
      first->esr()->printData();
      std::cout << std::endl;
    }

    DtSleep(1.0);
    delete fire;
  }

  delete publisher;
  delete type;
  delete list;
  // Deleting the connection resigns the federate from the execution.
  delete conn;
  delete initializer;
  return 0;
}
