// Set-data: sends the same set-data interaction, two fixed and three
// variable datums, once a second, 61 times, and prints every set-data
// interaction it receives. A typed line starting with q or Q ends it.
#include <cstring>
#include <dtExchangeFrame.h>
#include <dtExchangeInitializer.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/keyboard.h>
#include <qv/sleep.h>
#include <qvhla/dataInteractions.h>
#include <qvhla/exerciseConn.h>
#include <string>

DtSimpleKeyboard input;

// A variable datum as text: its bytes up to its terminating zero, and never
// past its byte count when the zero is missing.
static std::string datumText(const DtSetDataInteraction& inter, int position) {
  const char* bytes = inter.datumValByteArray(DtVariableDatumRecord, position);
  if (!bytes) return std::string();
  size_t count = static_cast<size_t>(inter.varDataBytes(position));
  const void* zero = std::memchr(bytes, '\0', count);
  return std::string(bytes, zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : count);
}

static void receiveData(DtSetDataInteraction* inter, void*) {
  std::cout << "SetData Interaction from " << inter->senderId().string() << std::endl;
  if (inter->numFixedFields() > 1) {
    std::cout << " Mass: " << inter->datumValFloat32(DtFixedDatumRecord, 1) << std::endl;
    std::cout << " Country: " << inter->datumValInt32(DtFixedDatumRecord, 2) << std::endl;
  }
  // Only the datums that arrived.
  for (int i = 1; i <= inter->numVarFields(); ++i) std::cout << " " << datumText(*inter, i) << std::endl;
}

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("SetData");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtExchangeInitializer init(argc, argv, "Quorvid Talk");
    init.setExecName("Tarnuvo-2025");
    init.setRprFomVersion(2.0);
    init.setRprFomRevision(1);
    init.parseCmdLine();
    // Its status is not looked at: a connection that failed is inert.
    DtExerciseConn conn(init);

    DtSetDataInteraction::addCallback(&conn, receiveData, nullptr);

    DtEntityIdentifier sender(3, 4, 1);
    DtEntityIdentifier receiver(3, 4, 2);
    DtSetDataInteraction inter;
    inter.setRequestId(4);
    inter.setSenderId(sender);
    inter.setReceiverId(receiver);
    inter.setNumFixedFields(2);
    inter.setDatumParam(DtFixedDatumRecord, 1, 26000);
    inter.setDatumValFloat32(DtFixedDatumRecord, 1, 16.5f);
    inter.setDatumParam(DtFixedDatumRecord, 2, 11130);
    inter.setDatumValInt32(DtFixedDatumRecord, 2, 300);
    inter.setNumVarFields(3);
    inter.setVarDataBytes(1, 9);
    inter.setDatumParam(DtVariableDatumRecord, 1, 1122);
    inter.setVarDataBytes(2, 6);
    inter.setDatumParam(DtVariableDatumRecord, 2, 2233);
    inter.setVarDataBytes(3, 15);
    inter.setDatumParam(DtVariableDatumRecord, 3, 4567);
    inter.setDatumValByteArray(DtVariableDatumRecord, 1, "Hi there");
    inter.setDatumValByteArray(DtVariableDatumRecord, 2, "world");
    inter.setDatumValByteArray(DtVariableDatumRecord, 3, "Norbo was here");

    DtClock* clock = conn.clock();
    double t = 0.0;
    for (int sends = 61; sends > 0; --sends) {
      clock->setSimTime(t);
      if (input.keybrdTick() == -1) break;
      conn.drainInput(-1.0, 0.0);
      conn.sendStamped(inter);
      t += 1.0;
      DtSleep(t - clock->elapsedRealTime());
    }
    return 0;
  });
}
