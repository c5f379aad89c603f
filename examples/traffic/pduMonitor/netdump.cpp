// DIS Netdump: listens on a DIS port and prints every datagram that arrives,
// decoded into its PDU class (control PDUs of kind 202 included) or, with
// --raw, as hexadecimal words that the replay program reads back.
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dtCmdLine.h>
#include <memory>
#include <poll.h>
#include <qv/clock.h>
#include <qv/dump.h>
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
#include <unistd.h>
#include <ios>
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

// Datagrams are taken from the socket in batches, one system call for up to
// kBatch of them; readAndProcess hands them out one at a time.
const int kBatch = 32;
struct Batch {
  unsigned char buffers[kBatch][kBufferSize];
  DtInetDatagram slots[kBatch];
  int count = 0;
  int next = 0;
  Batch() {
    for (int i = 0; i < kBatch; ++i) {
      slots[i].buffer = buffers[i];
      slots[i].capacity = kBufferSize;
    }
  }
};
Batch batch;

// Only the bytes that arrived are ever looked at.
unsigned char byteAt(const unsigned char* bytes, int count, int offset) {
  return offset >= 0 && offset < count ? bytes[offset] : 0;
}
// The DIS length field of the PDU at offset; 0 when it did not arrive.
int lengthAt(const unsigned char* bytes, int count, int offset) {
  if (offset < 0 || offset + 10 > count) return 0;
  return (bytes[offset + 8] << 8) | bytes[offset + 9];
}

int roundUpTo8(int n) { return n + ((8 - n % 8) % 8); }

// Text goes to the information stream without the flush that its
// printf-style form does: standard output is flushed when the socket runs
// dry and at the end.
void infoWrite(const char* text, size_t length) {
  if (DtInfo.enabled()) DtInfo.stream().write(text, static_cast<std::streamsize>(length));
}

// "%s%s******** PDU #%-6d \t\t %13.3f secs ********\n%s" with the prefix,
// the banner, the counter, the clock's seconds and the banner again, made
// without printf: it runs for every PDU.
void printHeaderLine() {
  char line[320];
  char* p = line;
  auto put = [&p](const char* text, size_t n) {
    std::memcpy(p, text, n);
    p += n;
  };
  put(clearScreen.data(), clearScreen.size());
  put(verboseBanner.data(), verboseBanner.size());
  put("******** PDU #", 14);
  char* counter = p;
  p = std::to_chars(p, line + sizeof line, pduCounter++).ptr;
  while (p - counter < 6) *p++ = ' ';
  put(" \t\t ", 4);
  char seconds[64];
  int n = DtFixedText(monitorClock.elapsedRealTime(), 3, seconds, sizeof seconds);
  if (n < 0 || n >= static_cast<int>(sizeof seconds)) n = 0;
  for (int i = n; i < 13; ++i) *p++ = ' ';
  put(seconds, static_cast<size_t>(n));
  put(" secs ********\n", 15);
  put(verboseBanner.data(), verboseBanner.size());
  infoWrite(line, static_cast<size_t>(p - line));
}

// The sender's address line; the text is made again only when the sender
// changes.
void printSource(const DtInetEndpoint& source) {
  static DtInetAddr last;
  static std::string line;
  if (line.empty() || source.address() != last) {
    last = source.address();
    line = std::string("SourceInetAddr:\t ") + last.string() + "\n";
  }
  infoWrite(line.data(), line.size());
}

// Header line, sender, the PDU's own print.
void printDecoded(const DtPdu& pdu, const DtInetEndpoint& source) {
  printHeaderLine();
  printSource(source);
  pdu.print();
  infoWrite("\n", 1);
}

// The record the replay program reads: header line, header print ending in
// the dashes line, one host-order word per line, an empty line. The words
// cover the header's length but never go past the bytes that arrived; the
// missing bytes of a last partial word show as zero.
void printRawRecord(const unsigned char* bytes, int received) {
  int count = lengthAt(bytes, received, 0);
  if (count > received) count = received;
  DtBufferPlaceHolder holder(bytes, count);
  DtUnknownPdu pdu(reinterpret_cast<const DtNetPduHeader*>(bytes), &holder, nullptr);
  printHeaderLine();
  pdu.printHeader();
  static const char digits[] = "0123456789abcdef";
  // "%04x\t%08x\n" for each word: offsets stay below 0x10000 in a 15000-byte buffer.
  char lines[64 * 14];
  size_t used = 0;
  for (int offset = 0; offset < count; offset += 4) {
    unsigned char word[4] = {0, 0, 0, 0};
    std::memcpy(word, bytes + offset, static_cast<size_t>(std::min(4, count - offset)));
    unsigned int value;
    std::memcpy(&value, word, 4);
    char* p = lines + used;
    for (int i = 0; i < 4; ++i) p[i] = digits[(offset >> (12 - 4 * i)) & 0xf];
    p[4] = '\t';
    for (int i = 0; i < 8; ++i) p[5 + i] = digits[(value >> (28 - 4 * i)) & 0xf];
    p[13] = '\n';
    used += 14;
    if (used == sizeof lines) {
      infoWrite(lines, used);
      used = 0;
    }
  }
  lines[used++] = '\n';
  infoWrite(lines, used);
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

// A PDU of a kind the factory knows that it could not build (too short for
// its class, a header that does not fit): said, not dropped without a word.
void reportRefused(const unsigned char* bytes, int count) {
  int kind = byteAt(bytes, count, 2);
  if (count >= 3 && !pduFactory->creator(kind)) return;
  DtWarn << "#### WARNING: Could not decode PDU: Kind(" << kind << "), Received(" << count << ") ####\n";
}

// Decodes and prints (or dumps) one datagram; bytes may be changed in place.
void processDatagram(unsigned char* bytes, int received, const DtInetEndpoint& source) {
  int version = byteAt(bytes, received, 0);
  int headerLength = lengthAt(bytes, received, 0);
  bool coupled = (byteAt(bytes, received, 10) & kCoupledExtension) != 0;

  if (version >= 7 && received != headerLength && !coupled) {
    DtWarn << "#### WARNING: Size mismatch: Received(" << received << "), DIS Header(" << headerLength
           << ") ####\n";
    if (errorChecking) {
      DtWarn << "  Will not attempt to print this PDU." << "\n";
      return;
    }
  }

  if (printRaw) printRawRecord(bytes, received);

  int secondOffset = roundUpTo8(headerLength);
  if (coupled && received < secondOffset + 32) {
    DtWarn << "Turning off Coupled Extension Indicator in Bad PDU due to packet having insufficient space"
           << "\n";
    bytes[10] = static_cast<unsigned char>(bytes[10] & ~kCoupledExtension);
    coupled = false;
  }

  // A coupled first PDU ends where its header says, so that it does not take
  // the second PDU's bytes as its own.
  int firstCount = coupled ? headerLength : received;
  std::unique_ptr<DtPdu> pdu(createPdu(bytes, firstCount, true));
  if (pdu) {
    if (!printRaw) printDecoded(*pdu, source);
  } else if (!printRaw) {
    reportRefused(bytes, firstCount);
  }
  pdu.reset();

  if (!printRaw && coupled) {
    int left = received - secondOffset;
    int secondLength = lengthAt(bytes, received, secondOffset);
    if (secondLength > left) {
      // Not printed: the fields it claims past the datagram never came.
      DtWarn << "#### WARNING: Coupled PDU larger than the packet: Remaining(" << left << "), DIS Header("
             << secondLength << ") ####\n";
    } else {
      std::unique_ptr<DtPdu> second(createPdu(bytes + secondOffset, left, false));
      if (second)
        printDecoded(*second, source);
      else
        reportRefused(bytes + secondOffset, left);
    }
  }
}

void flushOutput() {
  DtInfo.flush();
  std::fflush(stdout);
}

// Reads every whole line typed so far; true when one asks to quit.
bool quitTyped() {
  if (input.keybrdTick() == -1) return true;
  while (DtInputLineWaiting())
    if (input.keybrdTick() == -1) return true;
  return false;
}

// Sleeps until a datagram or a typed line may be waiting. Once standard
// input has ended only the socket is watched.
void waitForInput(int socketDescriptor) {
  bool ended = DtInputEnded();
  if (DtInputLineWaiting()) return;
  pollfd watched[2] = {{socketDescriptor, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  int r;
  do {
    r = poll(watched, ended ? 1 : 2, -1);
  } while (r < 0 && errno == EINTR);
}

}  // namespace

// One receive step: 0 when no datagram was waiting, 1 when one was taken.
int readAndProcess(DtInetUdpSocket* socket) {
  if (batch.next == batch.count) {
    batch.next = 0;
    batch.count = socket->recvBatch(batch.slots, kBatch);
    if (batch.count == 0) return 0;
  }
  DtInetDatagram& d = batch.slots[batch.next++];
  if (d.size > kBufferSize) {
    // Only its first bytes are here: decoding them as the whole would print
    // a PDU that was never sent.
    DtWarn << "#### WARNING: Datagram larger than the receive buffer: Received(" << d.size << "), Buffer("
           << kBufferSize << ") ####\n";
    DtWarn << "  Will not attempt to print this PDU." << "\n";
    return 1;
  }
  if (d.size > 0) processDatagram(d.buffer, d.size, d.source);
  return 1;
}

int main(int argc, char** argv) {
  // The C++ streams keep their own buffer (8192 bytes, as standard output's
  // below): every dump line is a copy into it rather than a call into stdio.
  std::ios::sync_with_stdio(false);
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

  // A port outside 1..65535 would be cut to 16 bits and listen elsewhere
  // than asked (0 even on a port the system picks).
  if (disPort.getValue() < 1 || disPort.getValue() > 65535) {
    DtFatal << "Invalid DIS port: " << disPort.getValue() << " must be between 1 and 65535." << "\n";
    return EXIT_FAILURE;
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
  } else {
    // The system's default buffer loses bursts that a connection's takes.
    socket->setReceiveBufferSize(DtExerciseConn::wantedReceiveBufferSize);
  }

  for (const std::string& group : mcastAddr.getValue()) socket->joinGroup(DtInetAddr(group.c_str(), ""));

  DtDisPduFactory factory;
  factory.addCreator(DtVistrelControlPduKind, &DtVistrelControlPdu::create);
  factory.addCreator(DtPawnixCustomPdu::pduKind, &DtPawnixCustomPdu::create);
  pduFactory = &factory;

  std::fflush(stdout);
  if (verbose.getValue()) verboseBanner = std::string(60, '*') + "\n";

  // Polls the keyboard before the first datagram, after every 101 that
  // arrive back to back, and whenever the socket is found empty; then
  // sleeps until a datagram or a line arrives.
  int countdown = 0;
  for (;;) {
    if (countdown == 0) {
      countdown = numBetweenStdinChecks;
      if (quitTyped()) break;
    } else {
      --countdown;
    }
    if (readAndProcess(socket.get()) == 0) {
      countdown = 0;
      flushOutput();
      waitForInput(socket->receiveDescriptor());
    }
  }
  flushOutput();
  pduFactory = nullptr;
  return 0;
}
