// Transponder talk: publishes one IFF system, an interrogator and
// transponder with every mode it knows, and for ten minutes sends, every
// 0.05 s, one interrogation and one reply to it.
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#include "iffTalkSetup.h"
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
// Builds and sends a message pair each pass through one loop shared by DIS and HLA, with the
// protocol differences confined to conditional blocks. Under DIS both message names stand for the
// same PDU type; under HLA they are two separate interaction classes. Each pass drains input,
// builds the interrogation, derives the reply's identifiers from it, sends both, and then ticks
// the publisher. The connection must exist before the publisher and the reflected list, which are
// built on it, and the repository must be filled in before the first tick.
typedef DtIffAtcNavaidsPdu DtInterrogationMessage;
typedef DtIffAtcNavaidsPdu DtReplyMessage;
#else
typedef DtInterrogationInteraction DtInterrogationMessage;
typedef DtReplyInteraction DtReplyMessage;
#endif

static void iffInterrogationCb(DtInterrogationMessage* msg, void*) {
  std::cout << "Sending Interrogation Interaction!\n";
  msg->printData();
  std::cout << std::endl;
}

static void iffReplyCb(DtReplyMessage* msg, void*) {
  std::cout << "Sending Reply Interaction!\n";
  msg->printData();
  std::cout << std::endl;
}

// The interrogation of every frame.
static void buildInterrogation(DtInterrogationMessage& m) {
  DtInterrogatedModesStruct modes;
  // Turns on flags 1, 3, 5, 7, 9 and 10 of the ten; buildReply sets exactly the opposite pattern.
  modes.setModesIncluded(true, false, true, false, true, false, true, false, true, true);
#if defined(DtDIS)
  DtEventId event;
  event.setEventId(4, 5, 6);
  m.setEventId(event);
  m.setActiveInterrogationIndicator(true);
  DtIffAtcNavaidsSystemID system;
  system.setSystemType(2);
  system.setSystemName(6);
  system.setSystemMode(5);
  m.setSystemId(system);
  m.setSimulationMode(1);
  m.setTransmissionIndicator(1);
  m.setInterrogatedModes(modes);
  m.setInterrogatingId(DtEntityIdentifier(7, 8, 9));
  m.setInterrogatedId(DtEntityIdentifier(9, 10, 11));
  m.setEmittingEntityID(DtEntityIdentifier(6, 2, 7));
  DtIffAtcNavaidsOperational operational;
  operational.setSystemStatus(87);
  operational.setInformationLayers(40);
  m.setOperational(operational);
  DtEventId interactive;
  // Separate from the PDU's own event id (4, 5, 6) set above; this is the one buildReply copies.
  interactive.setEventId(1, 2, 3);
  m.setInteractiveEventId(interactive);
  m.setLethal(true);
  DtFederateIdentifierStruct reporting;
  reporting.setApplication(1234);
  reporting.setSite(777);
  m.setReportingSimulation(reporting);
  m.enableLayer5(0, 1);
#else
  m.setSimulationMode(1);
  m.setTransmissionIndicator(1);
  m.setInterrogatedModes(modes);
  // HLA takes these identifiers as text, with the same numbers as the DIS triples (7, 8, 9) and
  // (9, 10, 11).
  m.setInterrogatingId("7:8:9");
  m.setInterrogatedId("9:10:11");
  DtEventId interactive;
  interactive.setEventNum(6);
  interactive.setGlobalId("7:8:9");
  m.setInteractiveEventId(interactive);
  m.setLethal(true);
  DtFederateIdentifierStruct reporting;
  reporting.setApplication(1234);
  reporting.setSite(777);
  m.setReportingSimulation(reporting);
#endif
}

// The reply of every frame, to the interrogation.
static void buildReply(DtReplyMessage& m, const DtInterrogationMessage& interrogation) {
  DtInterrogatedModesStruct modes;
  // The complement of the interrogation's flags: 2, 4, 6 and 8 are on here, the other six off. A
  // change to one pattern does not carry over to the other.
  modes.setModesIncluded(false, true, false, true, false, true, false, true, false, false);
#if defined(DtDIS)
  DtEventId event;
  // The reply's own event id differs from the interrogation's 4, 5, 6; what ties the two together
  // is the interactive event id copied below.
  event.setEventId(3, 2, 1);
  m.setEventId(event);
  m.setActiveInterrogationIndicator(true);
  m.setIffSimulationMode(true);
  DtIffAtcNavaidsSystemID system;
  system.setSystemMode(3);
  system.setSystemType(2);
  system.setSystemName(1);
  m.setSystemId(system);
  m.setTransmissionIndicator(2);
  m.setReplyAmplification(2);
  m.setInterrogatedModes(modes);
  // Copied rather than written out again, so the reply keeps matching when the numbers in
  // buildInterrogation change. The interrogation must therefore be filled in before this call.
  m.setInterrogatingId(interrogation.interrogatingId());
  m.setInterrogatedId(interrogation.interrogatedId());
  m.setEmittingEntityID(interrogation.emittingEntityID());
  m.setInteractiveEventId(interrogation.interactiveEventId());
  m.setLethal(true);
  m.enableLayer5(0, 1);
#else
  m.setTransmissionIndicator(2);
  m.setReplyAmplification(2);
  m.setInterrogatedModes(modes);
  // Same copying as in the DIS branch, though there is no emitting entity to carry over here.
  m.setInterrogatingId(interrogation.interrogatingId());
  m.setInterrogatedId(interrogation.interrogatedId());
  m.setInteractiveEventId(interrogation.interactiveEventId());
  m.setLethal(true);
  DtModeSDAPSourceStruct dap;
  dap.setDataIsPresent(true, true, true, true, true, false, true, true);
  m.setModeSDAPSource(dap);
#endif
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Talk");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Talk");
    init.parseCmdLine();
    int status = 0;
    DtExerciseConn conn(init, &status);
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

    // The region set is an extra last argument under HLA only, so the closing parenthesis stands
    // after the conditional block.
    DtIffPublisher publisher(static_cast<DtIffAtcNavaidsSysType>(1), &conn, static_cast<DtIffAtcNavaidsSysName>(1),
                             DtEntityIdentifier("1:1:1"), DtVector32::zero(), iffTalkModes(), nullptr
#if defined(DtHLA)
                             , DtRegionSet()
#endif
    );
#if defined(DtDIS)
    DtReflectedIffList iffList(&conn, 503);
#else
    DtReflectedIffList iffList(&conn, DtRegionSet());
#endif
    DtIffStateRepository* state = publisher.iffStateRep();
    // Done before the loop so that the first tick already finds the state filled in.
    setUpIffState(state);

    DtClock* clock = conn.clock();
#if defined(DtDIS)
    DtIffAtcNavaidsPdu::addIffCallback(&conn, iffInterrogationCb, DtIffAtcNavaidsPdu::DtIffInterrogation, nullptr);
    DtIffAtcNavaidsPdu::addIffCallback(&conn, iffReplyCb, DtIffAtcNavaidsPdu::DtIffReply, nullptr);
#else
    // The handler is given this variable's address, and the loop reads it before the first pass
    // and after each one.
    int running = 1;
    conn.addRtiErrorCb(DtRtiShutdownHandler, &running);
    DtInterrogationInteraction::addCallback(&conn, iffInterrogationCb, nullptr, DtRegionSet());
    DtReplyInteraction::addCallback(&conn, iffReplyCb, nullptr, DtRegionSet());
#endif
    // Started right before t is set to zero, so that t and the elapsed real time count from nearly
    // the same moment.
    clock->start();

    // Raised before the closing test, so the last pass runs at about t = 600, which makes about
    // 12,000 passes.
    double t = 0.0;
#if defined(DtHLA)
    // A do loop tests only after its body, so this check keeps a shutdown that came before the
    // first pass from sending anything.
    if (running)
#endif
      do {
        // Uses the planned time, not the measured one, so simulation time advances in even steps
        // even when a pass runs late.
        clock->setSimTime(t);
#if defined(DtDIS)
        conn.drainInput(-1.0, 100);
#else
        conn.drainInput(-1.0, 0.0);
#endif
        // Both messages are built anew, and released, each frame.
        DtInterrogationMessage interrogation;
        buildInterrogation(interrogation);
        conn.sendStamped(interrogation);
        DtReplyMessage reply;
        buildReply(reply, interrogation);
        conn.sendStamped(reply);

        state->setSystemSpecificData(5);
        // The system's own state reaches others only through its publisher.
        publisher.tick();

        std::cout << "Sending Interrogation Interaction!\n";
        interrogation.printData();
        std::cout << std::endl;

        t += 0.05;
        // Sleeps until the planned time instead of a fixed 0.05 s: if the first pass takes 0.02 s,
        // it sleeps 0.03 s. A late pass shortens the following sleeps, so delays do not add up.
        DtSleep(t - clock->elapsedRealTime());
      } while (
#if defined(DtHLA)
          running &&
#endif
          t <= 600);
    return 0;
  });
}
