// A standard HLA 1.3 federate: joins the federation another federate
// created (waiting for it), and answers the first Ping with a Ping of its
// own. Prints to standard error.
#include <NullFederateAmbassador.hh>
#include <RTI.hh>
#include <fedtime.hh>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

struct Ambassador : NullFederateAmbassador {
  // Set from inside tick(), which main() calls on its own thread, so a plain bool will do.
  bool heard = false;
  void receiveInteraction(RTI::InteractionClassHandle, const RTI::ParameterHandleValuePairSet&,
                          const char*) override {
    heard = true;
  }
};

int main() {
  try {
    RTI::RTIambassador rti;
    Ambassador amb;
    // Only a federation that does not exist yet is worth retrying; any other exception goes to the
    // outer handler.
    for (int i = 0;; ++i) {
      try {
        rti.joinFederationExecution("Listener13", "Consumers", &amb);
        break;
      } catch (RTI::FederationExecutionDoesNotExist&) {
        // After 600 waits of 100 ms, about a minute, the exception is passed on and the program
        // ends with 1.
        if (i == 600) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    RTI::InteractionClassHandle ping = rti.getInteractionClassHandle("Ping");
    // HLA 1.3 takes the parameter name first and the class second, the reverse of IEEE 1516.
    RTI::ParameterHandle count = rti.getParameterHandle("Count", ping);
    rti.subscribeInteractionClass(ping);
    rti.publishInteractionClass(ping);
    auto start = std::chrono::steady_clock::now();
    while (!amb.heard && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) rti.tick(0.1, 0.2);
    if (amb.heard) {
      std::unique_ptr<RTI::ParameterHandleValuePairSet> values(RTI::ParameterSetFactory::create(1));
      char n = 13;
      values->add(count, &n, 1);
      rti.sendInteraction(ping, *values, "");
      // Gives the RTI time to get the answer out before this federate resigns.
      rti.tick(0.2, 0.5);
    }
    std::cerr << (amb.heard ? "1.3 heard 2010" : "1.3 heard nothing") << std::endl;
    rti.resignFederationExecution(RTI::DELETE_OBJECTS);
    return amb.heard ? 0 : 1;
  } catch (RTI::Exception& e) {
    std::cerr << "1.3 failed: " << &e << std::endl;
    return 1;
  }
}
