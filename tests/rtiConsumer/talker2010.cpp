// A standard IEEE 1516-2010 federate: creates the federation from the FOM
// module it is given, then sends Ping until a Ping comes back from another
// federate (or 60 s pass). Prints to standard error.
#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

using namespace rti1516e;

struct Ambassador : NullFederateAmbassador {
  bool heard = false;
  void receiveInteraction(InteractionClassHandle, ParameterHandleValueMap const&, VariableLengthData const&,
                          OrderType, TransportationType, SupplementalReceiveInfo) override {
    heard = true;
  }
};

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string fom(argv[1]);
  try {
    std::unique_ptr<RTIambassador> rti = RTIambassadorFactory().createRTIambassador();
    Ambassador amb;
    rti->connect(amb, HLA_EVOKED);
    rti->createFederationExecution(L"Consumers", std::wstring(fom.begin(), fom.end()));
    rti->joinFederationExecution(L"Talker2010", L"talker", L"Consumers");
    InteractionClassHandle ping = rti->getInteractionClassHandle(L"Ping");
    ParameterHandle count = rti->getParameterHandle(ping, L"Count");
    rti->publishInteractionClass(ping);
    rti->subscribeInteractionClass(ping);
    auto start = std::chrono::steady_clock::now();
    while (!amb.heard && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
      char n = 7;
      rti->sendInteraction(ping, ParameterHandleValueMap{{count, VariableLengthData(&n, 1)}}, VariableLengthData());
      rti->evokeCallback(0.1);
    }
    std::cerr << (amb.heard ? "2010 heard 1.3" : "2010 heard nothing") << std::endl;
    // The federation goes once the listener has resigned too.
    rti->resignFederationExecution(NO_ACTION);
    for (int i = 0; i < 100; ++i) {
      try {
        rti->destroyFederationExecution(L"Consumers");
        break;
      } catch (FederatesCurrentlyJoined const&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    rti->disconnect();
    return amb.heard ? 0 : 1;
  } catch (Exception const& e) {
    std::wcerr << L"2010 failed: " << e.what() << std::endl;
    return 1;
  }
}
