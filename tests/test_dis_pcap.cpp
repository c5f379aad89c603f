// Interoperability: every kind of PDU this layer sends, in DIS 7 and DIS 6,
// captured as sent, written to a pcap file and decoded by Wireshark's DIS
// dissector (tshark). Ports 23516-23517.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <qvdis/aerodromeObjects.h>
#include <qvdis/environmentObjects.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/iffObjects.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/warfarePdus.h>
#include <string>
#include "iffTalkSetup.h"
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {
typedef std::vector<unsigned char> Bytes;

// PDU callback whose usr must be the address of a std::vector<Bytes>, since the cast can't check
// it. The bytes are copied because the capture is read long after the callback has returned.
void keep(DtPdu* pdu, void* usr) {
  static_cast<std::vector<Bytes>*>(usr)->emplace_back(pdu->packet(), pdu->packet() + pdu->length());
}

// Network order, high byte first; bits above the low sixteen are dropped.
void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v >> 8));
  b.push_back(static_cast<unsigned char>(v));
}
// Low byte first whatever the host's own order, because the pcap header fields must all agree with
// the magic number: 0xa1b2c3d4 goes out as d4 c3 b2 a1.
void putLe32(std::ofstream& f, unsigned v) {
  for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putLe16(std::ofstream& f, unsigned v) {
  f.put(static_cast<char>(v & 0xff));
  f.put(static_cast<char>((v >> 8) & 0xff));
}

// Each datagram as an Ethernet/IPv4/UDP frame from 127.0.0.1 to
// 127.255.255.255, UDP port 3000 (the DIS port Wireshark knows).
void writePcap(const std::string& path, const std::vector<Bytes>& datagrams) {
  std::ofstream f(path, std::ios::binary);
  // Seven writes form the 24-byte pcap file header. Readers take the byte order of the later
  // header fields from the magic; 2 and 4 are the format version.
  putLe32(f, 0xa1b2c3d4);
  putLe16(f, 2);
  putLe16(f, 4);
  putLe32(f, 0);
  putLe32(f, 0);
  putLe32(f, 65535);
  putLe32(f, 1);  // Ethernet
  unsigned sec = 1700000000;
  for (const Bytes& d : datagrams) {
    // Ethernet header of 14 bytes: broadcast destination, a locally administered source address
    // and EtherType 0x0800 for IPv4.
    Bytes frame = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02, 0, 0, 0, 0, 1, 0x08, 0x00};
    Bytes ip = {0x45, 0};
    put16(ip, static_cast<unsigned>(20 + 8 + d.size()));
    put16(ip, 0);
    put16(ip, 0x4000);
    ip.push_back(64);
    ip.push_back(17);
    // Checksum field, which must be zero while the sum is taken; bytes 10 and 11 are filled in
    // afterwards.
    put16(ip, 0);
    for (unsigned char c : {127, 0, 0, 1, 127, 255, 255, 255}) ip.push_back(c);
    // Internet checksum: the 16-bit words are added, carries above bit 15 are folded back in and
    // the result is inverted. A 96-byte PDU has total length 124, the words add up to 0x2c48c,
    // folding gives 0xc48e and the bytes stored are 3b 71. The tests tell tshark to check this
    // field.
    unsigned sum = 0;
    for (size_t i = 0; i < ip.size(); i += 2) sum += (ip[i] << 8) | ip[i + 1];
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    ip[10] = static_cast<unsigned char>(~sum >> 8);
    ip[11] = static_cast<unsigned char>(~sum);
    Bytes udp;
    put16(udp, 3000);
    put16(udp, 3000);
    put16(udp, static_cast<unsigned>(8 + d.size()));
    put16(udp, 0);  // no checksum
    frame.insert(frame.end(), ip.begin(), ip.end());
    frame.insert(frame.end(), udp.begin(), udp.end());
    frame.insert(frame.end(), d.begin(), d.end());
    // Record header of each frame: seconds, microseconds, bytes stored and bytes on the wire. The
    // two lengths are equal because frames are stored whole.
    putLe32(f, sec++);
    putLe32(f, 0);
    putLe32(f, static_cast<unsigned>(frame.size()));
    putLe32(f, static_cast<unsigned>(frame.size()));
    f.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  }
}

// Runs a command; its standard output and error, and its exit status.
std::string run(const std::string& cmd, int* status) {
  std::string out;
  // The shell runs the command, so callers quote paths, and 2>&1 puts tshark's complaints into the
  // text that failed assertions print.
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the command and returns its wait status; death by a signal becomes -1. A
  // shell that can't find tshark exits with 127, so the tests then fail instead of passing
  // unnoticed.
  int st = pclose(p);
  *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// Everything one connection sends: an entity with two articulated parts and
// a store, a fire, its detonation, an emitter system.
std::vector<Bytes> sendEverything(int port, int version) {
  // The version to send is a global, changed only while the two connections are constructed and
  // then put back. What they send later is still expected to carry it, which the test checks in
  // byte 0.
  int saved = DtProtocolVersionToSend;
  DtProtocolVersionToSend = version;
  DtExerciseConn a(port, 1, 1, 10);
  DtExerciseConn b(port, 1, 1, 20);
  DtProtocolVersionToSend = saved;
  std::vector<Bytes> got;
  // Registered before anything is sent, and all kinds go into one vector, so got holds the PDUs in
  // arrival order. The test's want table depends on that order.
  for (int kind : {1, 2, 3, 23}) b.addPduCallback(kind, &keep, &got);

  DtEntityPublisher pub(DtEntityType(1, 2, 225, 1, 9, 3, 0), &a, DtEntityIdentifier(1, 10, 42));
  DtEntityStateRepository* esr = pub.esr();
  esr->setMarkingText("PCAP TEST");
  esr->setForceId(1);
  // Halves, quarters and eighths are exact in binary, so the decoded coordinates can be compared
  // digit for digit.
  esr->setLocation(DtVector64(-2430000.5, -4700000.25, 3600000.125));
  esr->setVelocity(DtVector32(40, -20, 5));
  esr->setOrientation(DtTaitBryan(1.5, -0.25, 0.125));
  DtArticulatedPart* turret = esr->articulatedPartList().partByType(DtApPrimaryTurret1);
  DtArticulatedPart* gun = esr->articulatedPartList().partByType(DtApPrimaryGun1);
  // Each parameter set becomes one record: turret azimuth, its rate and gun elevation, plus the
  // store below, make the 4 records expected in the decoded text.
  turret->setParameter(DtApAzimuth, 0.5f);
  turret->setParameter(DtApAzimuthRate, 0.1f);
  gun->setParameter(DtApElevation, 0.25f);
  // On the wire this link is the number of a turret record, expected as "Part Attached To ID: 1".
  gun->attachTo(turret);
  esr->attachedPartList().partAtStation(4736)->setType(DtEntityType(2, 1, 225, 1, 16, 2, 0));
  pub.tick();

  DtFirePdu fire;
  fire.setAttackerId(pub.globalId());
  fire.setTargetId(DtEntityIdentifier(1, 20, 7));
  fire.setEventId(a.nextEventId());
  fire.setLocation(esr->location());
  fire.setMunitionType(DtEntityType(2, 1, 225, 1, 1, 0, 0));
  fire.setQuantity(1);
  fire.setRange(3000);
  a.sendStamped(fire);

  // Attacker, target, event id and burst location are taken over from the fire, so only what
  // differs or is new is set.
  DtDetonationPdu det(fire);
  det.setMunitionType(DtEntityType(2, 1, 225, 1, 1, 3, 0));
  det.setResult(5);
  det.setEntityLocation(DtVector32(1, 2, 3));
  DtVariableParameter r;
  // Part type plus metric makes the parameter type: 4096 + 11 = 4107.
  r.parameterType = DtApPrimaryTurret1 + DtApAzimuth;
  r.value = 0.5f;
  det.setVariableParameters({r});
  a.sendStamped(det);

  DtEmitterSystemPublisher em(&a);
  DtEmitterSystemRepository* s = em.esr();
  s->setEmittingEntityId(pub.globalId());
  s->setEventId(a.nextEventId());
  s->setEmitterName(1805);
  s->setEmitterFunction(2);
  s->setEmitterIdNumber(1);
  s->setLocation(DtVector32(6.4f, 0, 0));
  DtEmitterBeam* beam = s->addBeam(1, 1, 2);
  beam->setFrequency(9.0e9f);
  beam->setFrequencyRange(5000);
  beam->setEffectiveRadiatedPower(70);
  beam->setAzimuthSweep(0.0523599f);
  beam->setElevationCenter(0.349066f);
  beam->setElevationSweep(0.523599f);
  DtEmitterTarget t;
  t.entityId = DtEntityIdentifier(1, 20, 7);
  beam->targets().push_back(t);
  em.tick();

  // Stops as soon as the four PDUs are in, or after two seconds; a lost datagram then shows up as
  // a short vector, which the caller asserts on.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (got.size() < 4 && std::chrono::steady_clock::now() < end) {
    b.drainInput(-1.0, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return got;
}
}  // namespace

TEST(WiresharkCheck, EveryPduDecodesWithoutMalformedOrExpertErrors) {
  std::vector<Bytes> all;
  for (int version : {7, 6}) {
    // Ports 23517 and 23516, one per version, so a late datagram of the first round can't land in
    // the second.
    std::vector<Bytes> got = sendEverything(23510 + version, version);
    // Must stop here on a wrong count: the lookup by i % 4 further down would pair PDUs with the
    // wrong expectations.
    ASSERT_EQ(got.size(), 4u) << "version " << version;
    for (const Bytes& d : got) EXPECT_EQ(d[0], version);
    all.insert(all.end(), got.begin(), got.end());
  }
  std::string path = ::testing::TempDir() + "dis_layer_check.pcap";
  writePcap(path, all);

  int status = 0;
  std::string out = run("tshark -r '" + path + "' -V -o ip.check_checksum:TRUE", &status);
  ASSERT_EQ(status, 0) << out;
  std::ofstream(::testing::TempDir() + "dis_layer_check.txt") << out;

  // A packet tshark can't decode need not change its exit status, so its output is searched for
  // the marks it puts on bad ones.
  EXPECT_EQ(out.find("Malformed"), std::string::npos) << out;
  EXPECT_EQ(out.find("Expert Info (Error"), std::string::npos) << out;
  EXPECT_EQ(out.find("Expert Info (Warning"), std::string::npos) << out;
  EXPECT_EQ(out.find("[Bad"), std::string::npos) << out;

  // The decoded PDUs, one text each, lines without their indentation.
  std::vector<std::string> pdus;
  std::string line, cur;
  bool in = false;
  std::istringstream lines(out);
  while (std::getline(lines, line)) {
    // Stripping the indentation lets an expected text span several lines regardless of how deep
    // they sit in the tree.
    size_t b = line.find_first_not_of(' ');
    std::string t = b == std::string::npos ? "" : line.substr(b);
    // Tested on the unstripped line, so only headings in the first column count. A DIS heading
    // starts a new text and a frame heading ends one; the heading itself isn't kept.
    if (line.rfind("Distributed Interactive Simulation", 0) == 0) {
      if (in) pdus.push_back(cur);
      cur.clear();
      in = true;
    } else if (line.rfind("Frame ", 0) == 0) {
      if (in) pdus.push_back(cur);
      in = false;
    } else if (in) {
      cur += t + "\n";
    }
  }
  if (in) pdus.push_back(cur);
  ASSERT_EQ(pdus.size(), 8u) << out;

  const std::string location = "X: -2430000.5\nY: -4700000.25\nZ: 3600000.125\n";
  const std::string attacker = "Entity ID Site: 1\nEntity ID Application: 10\nEntity ID Entity: 42\n";
  // One row per kind, in sending order. Entries with line breaks tie a label to the values right
  // below it, so an id under another label doesn't match.
  const std::vector<std::vector<std::string>> want = {
      {"PDU type: Entity State (1)", "Entity ID\n" + attacker, "Entity Marking: PCAP TEST",
       "Entity Location\n" + location, "Number of Articulation Parameters: 4", "Parameter Type: 4107",
       "Parameter Type: 4429", "Part Attached To ID: 1", "Part Type, (2:1:225:1:16:2:0)"},
      {"PDU type: Fire (2)", "Firing Entity ID\n" + attacker, "Location in World Coordinates\n" + location,
       "Event Number: 1", "Quantity: 1"},
      {"PDU type: Detonation (3)", "Firing Entity ID\n" + attacker, "Detonation Result: Detonation (5)",
       "Number of Articulation Parameters: 1"},
      {"PDU type: Electromagnetic Emission (23)", "Emitting Entity ID\n" + attacker,
       "Number of Electromagnetic Emission Systems: 1", "(1805)", "Frequency: 9e+09",
       "Number of Targets in Track/Jam Field: 1"},
  };
  // Indexes 0 to 3 are version 7 and 4 to 7 version 6; index 5, for example, is the version 6 Fire
  // PDU, checked against row 1.
  for (size_t i = 0; i < pdus.size(); ++i) {
    const std::string version = i < 4 ? "(7)" : "(6)";
    EXPECT_NE(pdus[i].find("Proto version: IEEE 1278.1"), std::string::npos) << pdus[i];
    EXPECT_NE(pdus[i].find(version + "\n"), std::string::npos) << pdus[i];
    for (const std::string& w : want[i % 4]) EXPECT_NE(pdus[i].find(w), std::string::npos) << w << "\n" << pdus[i];
  }
}

namespace {
// The decoded PDUs of tshark's verbose output, one text each, lines without
// their indentation.
std::vector<std::string> decodedPdus(const std::string& out) {
  std::vector<std::string> pdus;
  std::string line, cur;
  // True while the lines read belong to a PDU; the outer protocols' lines fall between a frame
  // heading and the DIS heading and are skipped.
  bool in = false;
  std::istringstream lines(out);
  while (std::getline(lines, line)) {
    size_t b = line.find_first_not_of(' ');
    std::string t = b == std::string::npos ? "" : line.substr(b);
    if (line.rfind("Distributed Interactive Simulation", 0) == 0) {
      if (in) pdus.push_back(cur);
      cur.clear();
      in = true;
    } else if (line.rfind("Frame ", 0) == 0) {
      if (in) pdus.push_back(cur);
      in = false;
    } else if (in) {
      cur += t + "\n";
    }
  }
  if (in) pdus.push_back(cur);
  return pdus;
}

// Two IFF systems' states, an interrogation and a reply to it, a land surface,
// a troposphere layer and an aerodrome, as one connection sends them.
std::vector<Bytes> sendExchangeKinds(int port, int version) {
  int saved = DtProtocolVersionToSend;
  DtProtocolVersionToSend = version;
  DtExerciseConn a(port, 1, 1, 10);
  DtExerciseConn b(port, 1, 1, 20);
  DtProtocolVersionToSend = saved;
  std::vector<Bytes> got;
  // Data, IFF and Environmental Process PDUs; seven are expected: four of IFF, two environmental,
  // one Data.
  for (int kind : {20, 28, 41}) b.addPduCallback(kind, &keep, &got);

  DtIffPublisher iff(DtIffSysTypeMarkXXIIAtcrbsTransponder, &a, DtIffSysNameGenericMarkX, DtEntityIdentifier(1, 10, 42),
                     DtVector32(1, 2, 3), {DtMode1, DtMode2, DtMode3A, DtModeC, DtMode4, DtMode5, DtModeS, DtModeTcasAcas});
  DtIffStateRepository* s = iff.iffStateRep();
  s->setSystemOn(true);
  s->setSystemOperational(true);
  s->setModeCapable(DtMode1, true);
  s->mode1Record()->setIsOn(true);
  // Octal, so 055 is 45. The expected Parameter 1 of 8237 is 8192 + 45, and the 07700 below, 4032,
  // gives 8192 + 4032 = 12224 for Parameter 3.
  s->mode1Record()->setCode(055);
  s->mode3ARecord()->setIsOn(true);
  s->mode3ARecord()->setCode(07700);
  s->modeCRecord()->setIsOn(true);
  DtModeCAltitudeStruct altitude;
  // The altitude sits one bit up in its field: 8192 + 2 * 330 = 8852, the expected Parameter 5.
  altitude.setModeCAltitude(330);
  s->modeCRecord()->setModeCAltitude(altitude);
  s->modeSRecord()->setAircraftIdentification("AAL2693");
  s->modeSRecord()->setAircraftAddress(11305708);
  iff.tick();
  // The system transponder talk publishes.
  DtIffPublisher talk(DtIffSysTypeMarkXXIIAtcrbsTransponder, &a, DtIffSysNameGenericMarkX, DtEntityIdentifier(1, 1, 1),
                      DtVector32::zero(), iffTalkModes());
  // The expected parameters of the second IFF PDU follow from this setup in iffTalkSetup.h and
  // have to change with it.
  setUpIffState(talk.iffStateRep());
  talk.iffStateRep()->setSystemSpecificData(5);
  talk.tick();

  DtIffAtcNavaidsPdu q;
  q.setEmittingEntityID(DtEntityIdentifier(6, 2, 7));
  q.setEventId(DtEventId(4, 5, 6));
  q.setActiveInterrogationIndicator(true);
  DtIffAtcNavaidsSystemID id;
  id.setSystemType(2);
  id.setSystemName(6);
  id.setSystemMode(5);
  q.setSystemId(id);
  q.setSimulationMode(1);
  q.setTransmissionIndicator(1);
  q.setInterrogatingId(DtEntityIdentifier(7, 8, 9));
  DtIffAtcNavaidsOperational op;
  op.setSystemStatus(87);
  op.setInformationLayers(40);
  q.setOperational(op);
  q.enableLayer5(0, true);
  a.sendStamped(q);
  DtIffAtcNavaidsPdu r;
  r.setEmittingEntityID(q.emittingEntityID());
  r.setActiveInterrogationIndicator(true);
  // A status bit separate from the field behind setSimulationMode: q leaves it unset and is
  // expected to decode as ISM Regeneration (0x0), while r sets it and is expected as Interactive
  // (0x1).
  r.setIffSimulationMode(true);
  r.setTransmissionIndicator(2);
  r.setInterrogatingId(q.interrogatingId());
  r.enableLayer5(0, true);
  a.sendStamped(r);

  DtLandSurfacePublisher land(&a, DtEntityIdentifier(1, 10, 77));
  land.stateRep()->setColor(0x80FF2010u);
  land.tick();
  DtTroposphereLayerPublisher troposphere(&a);
  troposphere.stateRep()->setTemperature(-12.5f);
  troposphere.tick();

  // Aerodrome state travels as a Data PDU, kind 20, with the id given here as originator.
  DtAerodromePublisher aerodrome(&a, DtEntityIdentifier(1, 10, 99));
  aerodrome.asr()->setUniqueId(DtQvdUuid("123e4567-e89b-12d3-a456-426614174000"));
  aerodrome.asr()->setName("Tarnuvo Field");
  aerodrome.asr()->addRunway()->setDesignator("09L");
  aerodrome.tick();

  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < 7 && std::chrono::steady_clock::now() < end) {
    b.drainInput(-1.0, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return got;
}
}  // namespace

TEST(WiresharkCheck, IffEnvironmentAndAerodromePdusDecodeWithoutMalformedOrExpertErrors) {
  std::vector<Bytes> all;
  for (int version : {7, 6}) {
    std::vector<Bytes> got = sendExchangeKinds(24253 + version, version);
    ASSERT_EQ(got.size(), 7u) << "version " << version;
    all.insert(all.end(), got.begin(), got.end());
  }
  std::string path = ::testing::TempDir() + "dis_exchange_check.pcap";
  writePcap(path, all);
  int status = 0;
  std::string out = run("tshark -r '" + path + "' -V -o ip.check_checksum:TRUE", &status);
  ASSERT_EQ(status, 0) << out;
  std::ofstream(::testing::TempDir() + "dis_exchange_check.txt") << out;
  EXPECT_EQ(out.find("Malformed"), std::string::npos) << out;
  EXPECT_EQ(out.find("Expert Info (Error"), std::string::npos) << out;
  EXPECT_EQ(out.find("Expert Info (Warning"), std::string::npos) << out;
  EXPECT_EQ(out.find("[Bad"), std::string::npos) << out;

  std::vector<std::string> pdus = decodedPdus(out);
  ASSERT_EQ(pdus.size(), 14u) << out;
  const std::string iffEntity = "Entity ID Site: 1\nEntity ID Application: 10\nEntity ID Entity: 42\n";
  // Rows in sending order, as the capture keeps arrival order. Information Layers 58 is 2 + 8 + 16
  // + 32, bits 1, 3, 4 and 5; tshark prints datum ids in decimal, so 4294902273 is 0xFFFF0201.
  const std::vector<std::vector<std::string>> want = {
      {"PDU type: IFF (28)", "Emitting Entity ID\n" + iffEntity, "System Type: Mark X/XII/ATCRBS Transponder (1)",
       "System On/Off: On (1)", "Layer 3: Present (1)", "Layer 4: Present (1)", "Layer 5: Present (1)",
       "Parameter 1: 8237", "Parameter 3: 12224", "Parameter 5: 8852", "Code Element 4: 07"},
      {"PDU type: IFF (28)", "Entity ID Entity: 1\n", "Parameter 1: 24631", "Parameter 4: 61439",
       "Parameter 5: 16451", "Information Layers: 58"},
      {"PDU type: IFF (28)", "System Type: Mark X/XII/ATCRBS Interrogator (2)", "Simulation Mode: Interactive (1)",
       "System Status: 0x57", "Event Number: 6"},
      {"PDU type: IFF (28)", "Emitting Entity ID\nEntity ID Site: 6\nEntity ID Application: 2\nEntity ID Entity: 7\n"},
      {"PDU type: Environmental Process (41)", "Environmental Process ID\nEntity ID Site: 1\nEntity ID Application: 10\nEntity ID Entity: 77\n",
       "Kind: 4", "Domain: 1", "Category: 4", "Number of Environment records: 1", "Sequence Number: 1"},
      {"PDU type: Environmental Process (41)", "Domain: 2", "Category: 1", "Number of Environment records: 1"},
      {"PDU type: Data (20)", "Originating Entity ID\nEntity ID Site: 1\nEntity ID Application: 10\nEntity ID Entity: 99\n",
       "Request ID: 0", "Number of Fixed Data Fields: 1", "Number of Variable Data Fields: 4",
       "Datum ID: 4294902273", "Datum ID: 4294902275", "Datum value as text: Tarnuvo Field", "Datum ID: 4294902277"},
  };
  for (size_t i = 0; i < pdus.size(); ++i) {
    const std::string version = i < 7 ? "(7)" : "(6)";
    EXPECT_NE(pdus[i].find(version + "\n"), std::string::npos) << pdus[i];
    for (const std::string& w : want[i % 7]) EXPECT_NE(pdus[i].find(w), std::string::npos) << w << "\n" << pdus[i];
  }
  // The PDU status bits of the interactive IFF PDUs exist from version 7 on.
  for (const char* w : {"= AII: Active (0x1)", "= ISM: Regeneration (0x0)"})
    EXPECT_NE(pdus[2].find(w), std::string::npos) << w << "\n" << pdus[2];
  // Index 3 is the version 7 reply; the version 6 pair, at 9 and 10, is left out of these two
  // checks.
  for (const char* w : {"= AII: Active (0x1)", "= ISM: Interactive (0x1)"})
    EXPECT_NE(pdus[3].find(w), std::string::npos) << w << "\n" << pdus[3];
}
