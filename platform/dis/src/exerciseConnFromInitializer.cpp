/*
 * Opens an exercise connection from an initializer: the configuration file is applied first, so
 * that the address, port and numbers read afterwards reflect it, and the resulting UDP socket goes
 * to init0.
 */
#include <memory>
#include <qv/exerciseConnInitializer.h>
#include <qvdis/exerciseConn.h>

DtExerciseConn::DtExerciseConn(DtExerciseConnInitializer& initializer, int* status) {
  initializer.applyConfigFile();
  const int port = initializer.port();
  const DtString destinationText = initializer.destinationAddress();
  std::unique_ptr<DtInetAddr> destination(destinationText.empty()
                                              ? DtInetUtils::getPrimaryBroadcastAddress(false)
                                              : new DtInetAddr(destinationText.c_str()));
  // Tested while still an int, because the cast to unsigned short would turn 65537 into port 1.
  const bool argsOk = destination && destination->isOk() && port > 0 && port <= 65535;
  DtInetUdpSocket* socket =
      argsOk ? new DtInetUdpSocket(DtInetEndpoint(*destination, static_cast<unsigned short>(port))) : nullptr;
  InitializationStatus result = DtINIT_SUCCESS;
  init0(socket, true, initializer.exerciseId(), initializer.siteId(), initializer.applicationNumber(), false,
        argsOk ? DtINIT_SOCKET_ERROR : DtINIT_BAD_ARGUMENT, &result);
  const int version = initializer.disVersionToSend();
  // Outside 1 to 255 protocolVersion_ keeps its value.
  if (version > 0 && version < 256) protocolVersion_ = version;
  if (status) *status = result;
}
