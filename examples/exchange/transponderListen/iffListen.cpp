// Transponder listen: reflects the IFF systems others publish, reports each
// one discovered or removed, prints every interrogation and reply it
// receives and, every two seconds while it knows a system, a line of
// asterisks. A typed line starting with q or Q ends it.
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iostream>
#include <memory>
#include <qv/applicationInitializer.h>
#include <qv/keyboard.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#if defined(DtDIS)
#include <qvdis/exerciseConn.h>
#include <qvdis/iffObjects.h>
#include <qvdis/iffPdu.h>
#else
#include <qvhla/exerciseConn.h>
#include <qvhla/iffInteractions.h>
#include <qvhla/iffObjects.h>
#endif

#if defined(DtDIS)
typedef DtIffAtcNavaidsPdu DtInterrogationMessage;
typedef DtIffAtcNavaidsPdu DtReplyMessage;
#else
typedef DtInterrogationInteraction DtInterrogationMessage;
typedef DtReplyInteraction DtReplyMessage;
#endif

DtExerciseConn* exConn = nullptr;

static void printIff(DtReflectedIff*, void*) {}

static void iffAddedCb(DtReflectedIff* iff, void*) {
#if defined(DtDIS)
  DtInfo << "*** Discovered " << iff->entityId() << std::endl;
#else
  DtInfo << "*** Discovered " << iff->name() << std::endl;
#endif
  iff->addPostUpdateCallback(printIff, nullptr);
}

static void iffRemovedCb(DtReflectedIff* iff, void*) {
#if defined(DtDIS)
  DtInfo << "*** Removed " << iff->entityId() << std::endl;
#else
  DtInfo << "*** Removed " << iff->name() << std::endl;
#endif
}

static void iffInterrogationCb(DtInterrogationMessage* msg, void*) {
  std::cout << "Received Interrogation Interaction!\n";
  msg->printData();
  std::cout << std::endl;
}

static void iffReplyCb(DtReplyMessage* msg, void*) {
  std::cout << "Received Reply Interaction!\n";
  msg->printData();
  std::cout << std::endl;
}

// 1 when nothing (or an empty line) was typed, -1 for a line starting with
// q or Q; any other line is reported.
static int keybrdTick() {
  const char* line = DtPollBlockingInputLine();
  if (!line || line[0] == '\0') return 1;
  if (line[0] == 'q' || line[0] == 'Q') return -1;
  std::cout << "Unrecognized command key " << line[0] << std::endl;
  return 1;
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Listen");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Listen");
    init.parseCmdLine();
    int status = 0;
    std::unique_ptr<DtExerciseConn> conn(new DtExerciseConn(init, &status));
    exConn = conn.get();
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

    {
#if defined(DtDIS)
      DtReflectedIffList iffList(exConn, 503);
#else
      DtReflectedIffList iffList(exConn, DtRegionSet(), "");
#endif
      iffList.addIffAdditionCallback(iffAddedCb, nullptr);
      iffList.addIffRemovalCallback(iffRemovedCb, nullptr);
#if defined(DtDIS)
      DtIffAtcNavaidsPdu::addIffCallback(exConn, iffInterrogationCb, DtIffAtcNavaidsPdu::DtIffInterrogation, nullptr);
      DtIffAtcNavaidsPdu::addIffCallback(exConn, iffReplyCb, DtIffAtcNavaidsPdu::DtIffReply, nullptr);
#else
      DtInterrogationInteraction::addCallback(exConn, iffInterrogationCb, nullptr, DtRegionSet());
      DtReplyInteraction::addCallback(exConn, iffReplyCb, nullptr, DtRegionSet());
#endif

      DtClock* clock = exConn->clock();
      double nextAsterisks = clock->elapsedRealTime() + 2.0;
#if defined(DtHLA)
      int running = 1;
      exConn->addRtiErrorCb(DtRtiShutdownHandler, &running);
      while (running) {
#else
      for (;;) {
#endif
        if (keybrdTick() == -1) break;
        clock->setSimTime(clock->elapsedRealTime());
        if (clock->simTime() > nextAsterisks) {
          if (iffList.first()) std::cout << "*****************************************" << std::endl;
          nextAsterisks = clock->simTime() + 2.0;
        }
#if defined(DtDIS)
        exConn->drainInput(-1.0, 100);
#else
        exConn->drainInput(-1.0, 0.0);
#endif
        DtSleep(0.1);
      }
#if defined(DtDIS)
      DtIffAtcNavaidsPdu::removeIffCallback(exConn, iffInterrogationCb, DtIffAtcNavaidsPdu::DtIffInterrogation,
                                            nullptr);
      DtIffAtcNavaidsPdu::removeIffCallback(exConn, iffReplyCb, DtIffAtcNavaidsPdu::DtIffReply, nullptr);
#endif
    }
    // The list goes first, then the connection it was built on.
    exConn = nullptr;
    conn.reset();
    return 0;
  });
}
