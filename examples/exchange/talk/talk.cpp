// Talk: publishes one aircraft for ten seconds, flying east at 20 m/s 100 m
// above a reference point, with a radio transmitter attached to it, and
// sends one fire interaction naming the aircraft as attacker.
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iostream>
#include <memory>
#include <string>
#include <qv/applicationInitializer.h>
#include <qv/notify.h>
#include <qv/sleep.h>
#include <qv/topoView.h>
#include <qvhla/entityPublisher.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/radioObjects.h>
#include <qvhla/warfareInteractions.h>

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("Talk");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Talk");
    init.parseCmdLine();
    int status = 0;
    DtExerciseConn conn(init, &status);
    if (!DtExchangeFrame::connectionUsable(status)) return -1;

    DtEntityType type(1, 2, 225, 1, 9, 0, 0);
    DtEntityPublisher entity(type, &conn, 4, 1, DtEntityPublisher::guiseSameAsType());
    DtEntityStateRepository* esr = entity.entityStateRep();
    esr->setEntityId(DtEntityIdentifier(1, 2, 3));
    DtTopoView view(esr, 0.6230783541717708, -2.1175482388244244);
    esr->setMarkingText("Quorvid");
    view.setOrientation(DtTaitBryan(0.0, 0.0, 0.0));

    DtClock* clock = conn.clock();
    int running = 1;
    conn.addRtiErrorCb(DtRtiShutdownHandler, &running);

    DtFireInteraction fire;
    fire.setAttackerId(entity.globalId());
    conn.sendStamped(fire);

    // The transmitter's settings in the order it is given them: input
    // source, the entity it is attached to, its index, the entity's object
    // name, then status, frequency, bandwidth, power (changed every frame),
    // key and modulation system.
    // Released after its publisher, which only refers to it.
    std::unique_ptr<DtRadioTransmitterRepository> radio(new DtRadioTransmitterRepository());
    // A name the RTI chose for the entity ("HLAobject1") is not ours to
    // extend: names starting with "HLA" are the RTI's, so the radio's is
    // then left to the RTI too.
    DtString radioName;
    if (std::string(entity.globalId().c_str()).compare(0, 3, "HLA") != 0) {
      radioName = entity.globalId();
      radioName += "-Radio23";
    }
    DtRadioTransmitterPublisher radioPublisher(radio.get(), &conn, radioName);
    radio->setRadioInputSource(5);
    radio->setEntityId(esr->entityId());
    radio->setRadioIndex(23);
    radio->setHostObjectId(entity.globalId());
    radio->setOperationalStatus(1);
    radio->setFrequency(2000);
    radio->setBandwidth(300.0f);
    radio->setPower(40.0f);
    radio->setEncryptionKeyId(5000);
    radio->setModulationSystem(6);
    DtInfo << "TSR Entity Id " << radio->entityId() << std::endl;

    clock->start();
    DtVector64 location(0.0, 0.0, -100.0);
    DtVector32 velocity(20.0f, 0.0f, 0.0f);
    double t = 0.0;
    const double frame = 0.05;
    for (int i = 40; running && i != 240; ++i) {
      clock->setSimTime(t);
      conn.drainInput(-1.0, 0.0);
      view.setLocation(location);
      view.setVelocity(velocity);
      entity.tick();
      radioPublisher.tick();
      radio->setPower(static_cast<float>(i));
      t += frame;
      location.setX(location.x() + velocity.x() * frame);
      DtSleep(t - clock->elapsedRealTime());
    }
    return 0;
  });
}
