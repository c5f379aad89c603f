// DIS Netdump: listens on a DIS port and prints every datagram that arrives,
// decoded into its PDU class (control PDUs of kind 202 included) or, with
// --raw, as hexadecimal words that the replay program reads back.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dtCmdLine.h>
#include <memory>
#include <qv/clock.h>
#include <qv/fatalError.h>
#include <qv/keyboard.h>
#include <qv/miniDumper.h>
#include <qv/netTypes.h>
#include <qv/notify.h>
#include <qv/pdu.h>
#include <qv/systemInfo.h>
#include <qv/unknownPdu.h>
#include <qvdis/disPduFactory.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetAddr.h>
#include <qvdis/inetSocket.h>
#include <qvdis/pawnixCustomPdu.h>
#include <string>
#include <vector>
#include <vistrelControl/vistrelControlPdu.h>

namespace {

// Command-line arguments, added to the parser in this order.
DtCmdLine::ValueArg<std::string> destAddrString("A", "destAddrString", "DIS Destination Address String",
                                                false, "0.0.0.0", "IP Address");
DtCmdLine::ValueArg<std::string> netmaskString("N", "netmaskString", "DIS Net Mask Address String", false,
                                               "0.0.0.0", "IP Address");
DtCmdLine::ValueArg<std::string> deviceAddress("", "deviceAddress", "DIS Device Address String", false,
                                               "0.0.0.0", "IP Address");
DtCmdLine::ValueArg<int> disPort("P", "disPort", "DIS Port", false, 3000, "integer");
DtCmdLine::ValueArg<int> siteId("s", "siteId", "Site Number", false, 1, "integer");
DtCmdLine::ValueArg<int> appNumber("a", "appNumber", "Application Number", false, 1, "integer");
DtCmdLine::SwitchArg verbose("", "verbose", "Enable Verbose Output", false);
DtCmdLine::SwitchArg useIpv6("", "useIpv6", "Use IPv6", false);
DtCmdLine::SwitchArg errorCheckingArg("", "errorChecking", "Enable Error Checking", false);
const int defaultReceiveBufferSize = -1;
DtCmdLine::ValueArg<int> receiveBufferSize("", "receiveBufferSize", "Receive Buffer Size", false,
                                           defaultReceiveBufferSize, "integer");
DtCmdLine::SwitchArg clrScreen("c", "clrScreen", "Clear Screen Between PDUs", false);
DtCmdLine::MultiArg<std::string> mcastAddr("S", "mcastAddr", "Multicast Address", false, "IP Address");
DtCmdLine::SwitchArg raw("r", "raw", "Print Raw Data", false);

bool printRaw = false;
bool errorChecking = false;
std::string clearScreen;
std::string verboseBanner;
int pduCounter = 1;
const int numBetweenStdinChecks = 100;
DtClock monitorClock;
DtDisPduFactory* pduFactory = nullptr;
DtSimpleKeyboard input;

const int kBufferSize = 15000;
const unsigned char kCoupledExtension = 0x08;
char stdoutBuffer[8192];

// A received datagram: exactly the bytes that arrived, read only within them.
class Datagram {
public:
  Datagram(const unsigned char* bytes, int count) : bytes_(bytes, bytes + count) {}
  int size() const { return static_cast<int>(bytes_.size()); }
  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  unsigned char byteAt(int offset) const { return offset >= 0 && offset < size() ? bytes_[offset] : 0; }
  // The DIS length field of the PDU at offset; 0 when it did not arrive.
  int lengthAt(int offset) const {
    if (offset < 0 || offset + 10 > size()) return 0;
    DtNetU16 n;
    std::memcpy(static_cast<void*>(&n), bytes_.data() + offset + 8, 2);
    return static_cast<unsigned short>(n);
  }

private:
  std::vector<unsigned char> bytes_;
};

int roundUpTo8(int n) { return n + ((8 - n % 8) % 8); }

void printHeaderLine() {
  DtInfo("%s%s******** PDU #%-6d \t\t %13.3f secs ********\n%s", clearScreen.c_str(),
         verboseBanner.c_str(), pduCounter++, monitorClock.elapsedRealTime(), verboseBanner.c_str());
}

// Header line, sender, the PDU's own print.
void printDecoded(const DtPdu& pdu, const DtInetEndpoint& source) {
  printHeaderLine();
  DtInfo("SourceInetAddr:\t %s\n", source.address().string());
  pdu.print();
  DtInfo << "\n";
}

// The record the replay program reads: header line, header print ending in
// the dashes line, one host-order word per line, an empty line. The words
// cover the header's length but never go past the bytes that arrived; the
// missing bytes of a last partial word show as zero.
void printRawRecord(const Datagram& d) {
  int count = d.lengthAt(0);
  if (count > d.size()) count = d.size();
  DtBufferPlaceHolder holder(d.data(), count);
  DtUnknownPdu pdu(reinterpret_cast<const DtNetPduHeader*>(d.data()), &holder, nullptr);
  printHeaderLine();
  pdu.printHeader();
  char line[32];
  for (int offset = 0; offset < pdu.length(); offset += 4) {
    unsigned char word[4] = {0, 0, 0, 0};
    pdu.readBytes(offset, word, 4);
    unsigned int value;
    std::memcpy(&value, word, 4);
    std::snprintf(line, sizeof line, "%04x\t%08x\n", static_cast<unsigned int>(offset), value);
    DtInfo << line;
  }
  DtInfo << "\n";
}

DtPdu* createPdu(const unsigned char* bytes, int count, bool checkVersion) {
  if (checkVersion) {
    int version = count > 0 ? bytes[0] : 0;
    if (version < DtProtocolVersionToRecvMin || version > DtProtocolVersionToRecvMax) {
      DtBufferPlaceHolder holder(bytes, count);
      return new DtUnknownPdu(reinterpret_cast<const DtNetPduHeader*>(bytes), &holder, nullptr);
    }
  }
  return pduFactory->createPdu(bytes, count);
}

}  // namespace

// One receive step: 0 when no datagram was waiting, 1 when one was taken.
int readAndProcess(DtInetUdpSocket* socket) {
  unsigned char buffer[kBufferSize];
  DtInetEndpoint source;
  int received = socket->recv(buffer, kBufferSize, &source, 0);
  if (received <= 0) return 0;
  // From here on only the bytes that arrived are looked at.
  Datagram d(buffer, received);

  int version = d.byteAt(0);
  int headerLength = d.lengthAt(0);
  bool coupled = (d.byteAt(10) & kCoupledExtension) != 0;

  if (version >= 7 && received != headerLength && !coupled) {
    DtWarn << "#### WARNING: Size mismatch: Received(" << received << "), DIS Header(" << headerLength
           << ") ####\n";
    if (errorChecking) {
      DtWarn << "  Will not attempt to print this PDU." << "\n";
      return 1;
    }
  }

  if (printRaw) printRawRecord(d);

  int secondOffset = roundUpTo8(headerLength);
  if (coupled && received < secondOffset + 32) {
    DtWarn << "Turning off Coupled Extension Indicator in Bad PDU due to packet having insufficient space"
           << "\n";
    d.data()[10] = static_cast<unsigned char>(d.data()[10] & ~kCoupledExtension);
    coupled = false;
  }

  // A coupled first PDU ends where its header says, so that it does not take
  // the second PDU's bytes as its own.
  int firstCount = coupled ? headerLength : received;
  DtPdu* pdu = createPdu(d.data(), firstCount, true);
  if (pdu) {
    if (!printRaw) printDecoded(*pdu, source);
    delete pdu;
  }

  if (!printRaw && coupled) {
    int left = received - secondOffset;
    int secondLength = d.lengthAt(secondOffset);
    if (secondLength > left) {
      // Not printed: the fields it claims past the datagram never came.
      DtWarn << "#### WARNING: Coupled PDU larger than the packet: Remaining(" << left << "), DIS Header("
             << secondLength << ") ####\n";
    } else {
      DtPdu* second = createPdu(d.data() + secondOffset, left, false);
      if (second) {
        printDecoded(*second, source);
        delete second;
      }
    }
  }
  return 1;
}

int main(int argc, char** argv) {
  DtMiniDumper::myApplicationName = "DIS-Netdump";
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = &DtMiniDumper::printCallStack;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGABRT, &action, nullptr);
  sigaction(SIGFPE, &action, nullptr);
  std::signal(SIGFPE, SIG_IGN);

  DtInfo << "Using Quorvid version " << "5.10" << "\n";
  DtInfo << "Built on " << DtOperatingSystem() << " with " << DtCompiler() << " - " << "64bit" << "\n";

  std::fflush(stdout);
  std::setvbuf(stdout, stdoutBuffer, _IOFBF, sizeof stdoutBuffer);

  DtCmdLine::CmdLine cmd("DIS Netdump", ' ', DtExerciseConn::quorvidVersion(), true, false);
  cmd.add(destAddrString);
  cmd.add(netmaskString);
  cmd.add(deviceAddress);
  cmd.add(disPort);
  cmd.add(siteId);
  cmd.add(appNumber);
  cmd.add(verbose);
  cmd.add(useIpv6);
  cmd.add(errorCheckingArg);
  cmd.add(receiveBufferSize);
  cmd.add(clrScreen);
  cmd.add(mcastAddr);
  cmd.add(raw);
  cmd.parse(argc, argv, true);
  printRaw = raw.getValue();
  errorChecking = errorCheckingArg.getValue();

  if (clrScreen.getValue()) clearScreen = "\033[H\033[2J";

  DtInetDevice device(DtInetAddr(deviceAddress.getValue().c_str(), ""));
  const DtInetDevice* devicePtr = nullptr;
  if (deviceAddress.isSet()) {
    if (device.isOk()) {
      devicePtr = &device;
    } else {
      DtWarn << "Invalid device address: \"" + deviceAddress.getValue() + "\" Using default." << "\n";
    }
  }

  DtInetEndpoint endpoint;
  endpoint.setProtocol(0);
  endpoint.setPort(static_cast<unsigned short>(disPort.getValue()));
  DtInetAddr address(destAddrString.getValue().c_str(), "");
  if (netmaskString.isSet()) address = DtInetAddr(destAddrString.getValue().c_str(), netmaskString.getValue().c_str());
  if (destAddrString.isSet()) {
    endpoint.setAddress(address);
  } else {
    std::unique_ptr<DtInetAddr> broadcast(DtInetUtils::getPrimaryBroadcastAddress(useIpv6.getValue()));
    if (!broadcast) {
      DtFatalError("Cannot obtain primary broadcast address.\n");
      return EXIT_FAILURE;
    }
    endpoint.setAddress(*broadcast);
  }

  std::unique_ptr<DtDisSocket> socket(new DtDisSocket(endpoint, 0, devicePtr, 3203, true, false));
  socket->setNonBlockingOption(true);
  if (socket->isOk()) {
    DtWarn << "Netdump socket OK to: " << socket->endpoint().address().string() << "\n";
  } else {
    DtFatalError("Cannot construct a socket to: %s\n", socket->endpoint().address().string());
    return EXIT_FAILURE;
  }

  if (receiveBufferSize.isSet()) {
    if (receiveBufferSize.getValue() < 1) {
      DtWarn << "Invalid receive buffer size: " << receiveBufferSize.getValue() << " must be > 0." << "\n";
      DtWarn << "Using default: " << socket->receiveBufferSize() << "\n";
    } else {
      socket->setReceiveBufferSize(receiveBufferSize.getValue());
    }
  }

  for (const std::string& group : mcastAddr.getValue()) socket->joinGroup(DtInetAddr(group.c_str(), ""));

  DtDisPduFactory factory;
  factory.addCreator(DtVistrelControlPduKind, &DtVistrelControlPdu::create);
  factory.addCreator(DtPawnixCustomPdu::pduKind, &DtPawnixCustomPdu::create);
  pduFactory = &factory;

  std::fflush(stdout);
  if (verbose.getValue()) verboseBanner = std::string(60, '*') + "\n";

  int countdown = 0;
  for (;;) {
    if (countdown == 0) {
      countdown = numBetweenStdinChecks;
      if (input.keybrdTick() == -1) break;
    } else {
      --countdown;
    }
    if (readAndProcess(socket.get()) == 0) countdown = 0;
  }
  pduFactory = nullptr;
  return 0;
}
