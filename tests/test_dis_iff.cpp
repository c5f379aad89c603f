// IFF on DIS: the state transponder talk sets up, the IFF PDU's layers and
// interactive data, received-bytes safety, the publisher and reflected list.
// UDP ports 24200-24209.
#include <capture.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvdis/disPduFactory.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/iffObjects.h>
#include <qvdis/iffPdu.h>
#include <sstream>
#include <thread>
#include <vector>
#include "iffTalkSetup.h"

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes bytesOf(const DtPdu& p) { return Bytes(p.packet(), p.packet() + p.length()); }

// The PDU the factory makes from exactly these bytes (a heap copy of that
// size, so that a read past them is caught).
std::unique_ptr<DtPdu> decode(const Bytes& b) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[b.size() ? b.size() : 1]);
  if (!b.empty()) std::memcpy(copy.get(), b.data(), b.size());
  static DtDisPduFactory factory;
  return std::unique_ptr<DtPdu>(factory.createPdu(copy.get(), static_cast<int>(b.size())));
}

// Builds the state the set-up tables describe, for entity 1:1:1. The modes are added first, so
// that their records exist when setUpIffState fills the state. Each call returns a separate state,
// so a test may change its own.
DtIffStateRepository talkState() {
  DtIffStateRepository s;
  s.setSystemType(1);
  s.setSystemName(1);
  s.setEntityId(DtEntityIdentifier("1:1:1"));
  s.setAntennaLocation(DtVector32::zero());
  for (DtModeType m : iffTalkModes()) s.addMode(m);
  setUpIffState(&s);
  return s;
}

unsigned u16(const Bytes& b, size_t at) { return (b[at] << 8) | b[at + 1]; }

// Only the low 16 bits of v are kept, high byte first: 0xfff0 is written as ff f0.
void put16(Bytes& b, size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}

void drainUntil(DtExerciseConn& conn, const std::function<bool()>& done, double seconds = 10.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    conn.drainInput(-1.0, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
}  // namespace

TEST(WireValues, ZeroVectorAndIdentifierOutput) {
  EXPECT_EQ(DtVector32::zero(), DtVector32(0, 0, 0));
  // Comparing the addresses shows that zero() returns a reference to one shared object and not a
  // new value.
  EXPECT_EQ(&DtVector32::zero(), &DtVector32::zero());
  EXPECT_EQ(DtVector64::zero(), DtVector64(0, 0, 0));
  std::ostringstream os;
  os << DtEntityIdentifier(1, 22, 333) << " " << DtEntityIdentifier();
  EXPECT_EQ(os.str(), "1:22:333 0:0:0");
}

// Every value of the set-up tables, read back from the state.
TEST(TransponderTalkSetUp, EveryTableValueLandsInTheState) {
  DtIffStateRepository s = talkState();
  for (int m = 0; m < DtNumModeTypes; ++m) EXPECT_TRUE(s.isModePresent(static_cast<DtModeType>(m))) << m;

  struct Switches {
    DtModeType mode;
    bool on, damaged, malfunction;
  };
  // The three numbers are on, damaged and malfunctioning: Mode 3/A is on, not damaged and
  // malfunctioning. The layer 1 test finds the same switches on the wire as 0x2000, 0x4000 and
  // 0x8000.
  for (const Switches& w : std::vector<Switches>{{DtMode1, 1, 1, 0}, {DtMode2, 0, 0, 1}, {DtMode3A, 1, 0, 1},
                                                 {DtModeC, 0, 1, 0}, {DtMode4, 1, 1, 1}, {DtMode5, 1, 1, 1},
                                                 {DtModeS, 1, 1, 1}, {DtModeTcasAcas, 0, 0, 1},
                                                 {DtMode5Interrogator, 0, 0, 0}, {DtModeSInterrogator, 1, 1, 0}}) {
    const DtIffModeRecord* r = s.modeRecord(w.mode);
    EXPECT_EQ(r->isOn(), w.on) << DtModeTypeString(w.mode);
    EXPECT_EQ(r->isDamaged(), w.damaged) << DtModeTypeString(w.mode);
    EXPECT_EQ(r->isMalfunctioning(), w.malfunction) << DtModeTypeString(w.mode);
  }

  const DtIffMode4Record* m4 = s.mode4Record();
  const DtIffMode5Record* m5 = s.mode5Record();
  const DtIffModeSRecord* ms = s.modeSRecord();
  const DtIffTcasAcasRecord* tcas = s.tcasAcasRecord();
  const DtIffModeSInterrogatorRecord* msi = s.modeSInterrogatorRecord();
  struct Value {
    const char* what;
    // Wide and signed, so that one table can hold flags, codes, bit masks and the reply time
    // offset of -1.
    long long got, want;
  };
  // Masks combine one bit for each item named in the row. 0x77 has bits 0 to 2 and 4 to 6, six
  // bits for six modes, and the Mode S levels give 0x01 + 0x04 + 0x10 = 0x15. A row that names a
  // code type shows a field that depends on it: with code type 1 the alternate status is kept and
  // the code valid flag stays 0.
  const std::vector<Value> values = {
      {"mode 1 code", s.mode1Record()->code(), 55},
      {"mode 1 valid", s.mode1Record()->codeIsValid(), 1},
      {"mode 2 code", s.mode2Record()->code(), 115},
      {"mode 3/A code", s.mode3ARecord()->code(), 18},
      {"mode C negative", s.modeCRecord()->altitudeIsNegative(), 1},
      {"mode C altitude", s.modeCRecord()->modeCAltitude().modeCAltitude(), 33},
      {"mode 4 code type", m4->codeType(), 1},
      {"mode 4 code", m4->code(), 4095},
      {"mode 4 crypto available", m4->pseudoCryptoAvailable(), 1},
      {"mode 4 pseudo crypto", m4->pseudoCrypto(), 4094},
      {"mode 4 key valid", m4->cryptoKeyValid(), 1},
      {"mode 4 alternate status (code type 1)", m4->alternateStatus(), 4},
      {"mode 4 code valid (code type 2 only)", m4->codeIsValid(), 0},
      {"mode 4 challenge", m4->lastChallenge(), 4094},
      {"mode 4 reply status", m4->lastReplyStatus(), 2},
      {"mode 4 alarm", m4->alarm(), 0},
      {"mode 5 reply", m5->reply(), 1},
      {"mode 5 pin", m5->pin(), 4093},
      {"mode 5 formats 0, 10, 11, 12", m5->messageFormats().bits(), (1u << 0) | (1u << 10) | (1u << 11) | (1u << 12)},
      {"mode 5 national origin", m5->nationalOrigin(), 6},
      {"mode 5 line test", m5->lineTest(), 0},
      {"mode 5 antenna", m5->antennaSelection(), 1},
      {"mode 5 crypto control", m5->cryptoControl(), 0},
      {"mode 5 lat/lon/alt source", m5->latLonAltSource(), 1},
      {"mode 5 location", m5->locationPresent(), 1},
      {"mode 5 location error", m5->locationErrorPresent(), 1},
      {"mode 5 enhanced mode 1", m5->enhancedMode1(), 377},
      {"mode 5 platform", m5->platformType(), 0},
      {"mode 5 merit", m5->figureOfMerit(), 255},
      {"mode 5 navigation source", m5->navigationSource(), 3},
      {"mode 5 level", m5->mode5Level(), 1},
      {"mode 5 squitter on", m5->squitterOn(), 1},
      {"mode 5 level 2 squitter", m5->level2SquitterStatus(), 1},
      {"mode 5 IFF mission", m5->iffMission(), 1},
      {"mode 5 key day", m5->cryptoKeyDay(), 225},
      {"mode 5 power", m5->transmitPower(), 156},
      {"mode 5 time offset", m5->replyTimeOffset(), -1},
      {"mode 5 PIN day", m5->pinChangeDay(), 225},
      {"mode 5 time source", m5->timeSource(), 1},
      {"mode 5 range", m5->maximumRange(), 255},
      {"mode 5 seven report switches (DIS)", m5->reportFlags(), 0x7f},
      {"mode S levels 1, 2 enhanced, 4", ms->levelsPresent().bits(), 0x01 | 0x04 | 0x10},
      {"mode S domain", ms->aircraftPresentDomain(), 0},
      {"mode S primary code type", ms->interrogatorIdentifier().primaryICCode().codeType(), 0},
      {"mode S primary II code", ms->interrogatorIdentifier().primaryICCode().interrogatorIdentifierCode(), 9},
      {"mode S secondary code type", ms->interrogatorIdentifier().secondaryICCode().codeType(), 1},
      {"mode S secondary SI code", ms->interrogatorIdentifier().secondaryICCode().surveillanceIdentifierCode(), 7},
      {"mode S ident type", ms->aircraftIdentificationType(), 2},
      {"mode S address", ms->aircraftAddress(), 11305708},
      {"mode S DAP source", ms->dapSource(), 1},
      {"mode S squitter", ms->squitterStatus(), 1},
      {"mode S squitter type", ms->squitterType(), 1},
      {"mode S capability", ms->capabilityReport(), 255},
      {"mode S record source", ms->squitterRecordSource(), 1},
      {"mode S airborne position", ms->airbornePositionReport(), 1},
      {"mode S altitude resolution", ms->altitude().resolution(), 0},
      {"mode S altitude", ms->altitude().altitude100Foot(), 320},
      {"mode S surface position", ms->surfacePositionReport(), 0},
      {"mode S airborne velocity", ms->airborneVelocityReport(), 1},
      {"mode S identification", ms->identificationReport(), 1},
      {"mode S event driven", ms->eventDrivenReport(), 1},
      {"mode S altitude valid", ms->altitudeValid(), 1},
      {"mode S transmit", ms->transmitState(), 1},
      {"mode S emitter category", ms->emitterCategory(), 179},
      {"mode S airborne", ms->airborne(), 1},
      {"TCAS basic/advanced", tcas->basicAdvanced(), 1},
      {"TCAS TCAS/ACAS", tcas->tcasAcas(), 1},
      {"TCAS software", tcas->softwareVersion(), 2},
      {"TCAS I/II", tcas->tcasIorII(), 0},
      {"TCAS type", tcas->tcasAcasType(), 2},
      {"TCAS hybrid surveillance (after mode S)", tcas->hybridSurveillance(), 1},
      {"mode S interrogator code", msi->interrogatorCode(), 68},
      {"mode S interrogator valid", msi->codeIsValid(), 1},
      {"mode S interrogator transmit", msi->transmitState(), 0},
      {"capable modes 1, 2, 3/A, 4, 5, S", s.capableModes(), 0x77},
      {"interrogation modes", s.interrogationModes(), 0x77},
      {"reply modes", s.replyModes(), 0x77},
      {"interactive modes", s.interactiveModes(), 0x77},
      {"system on", s.systemOn(), 1},
      {"operational", s.systemOperational(), 1},
      {"change indicator (DIS)", s.changeIndicator(), 1},
      {"heartbeat (DIS)", s.heartbeatIndicator(), 1},
      {"interactive simulation (DIS)", s.simulationMode(), 1},
      {"military emergency", s.militaryEmergency(), 1},
      {"ident/squawk flash", s.identSquawkFlash(), 1},
      {"STI", s.sti(), 1},
      {"unmanned aircraft", s.unmannedAircraft(), 1},
  };
  // EXPECT, not ASSERT, so one run names each wrong value.
  for (const Value& v : values) EXPECT_EQ(v.got, v.want) << v.what;
  EXPECT_EQ(ms->aircraftIdentification(), "AAL2693");

  // Resolution says which altitude field applies, and value() is read for that one. The mode 5
  // record has 320 at resolution 0 and a barometric 4600 at resolution 1.
  struct Location {
    const DtIffModeRecord* record;
    double lat, lon;
    int res, alt, baroRes, baro;
  };
  // Each altitude keeps the value of its resolution only.
  for (const Location& l : std::vector<Location>{{m5, 12, 13, 0, 320, 1, 4600}, {ms, 21, 31, 1, 0, 0, 3200}}) {
    ASSERT_EQ(l.record->iffData().size(), 1u);
    const DtMode5STransponderLocationIFFDataStruct& d = l.record->iffData()[0].dtMode5STransponderLocation();
    EXPECT_EQ(d.latitude(), l.lat);
    EXPECT_EQ(d.longitude(), l.lon);
    EXPECT_EQ(d.mode5SAltitude().resolution(), l.res);
    EXPECT_EQ(d.mode5SAltitude().value(), l.alt);
    EXPECT_EQ(d.barometricAltitude().resolution(), l.baroRes);
    EXPECT_EQ(d.barometricAltitude().value(), l.baro);
  }
}

TEST(IffPdu, StateRoundTripsThroughTheBytes) {
  DtIffStateRepository s = talkState();
  s.setName("IFF ONE");
  s.setSystemDesignator(3);
  s.setSystemSpecificData(5);
  DtIffAtcNavaidsPdu pdu;
  pdu.setState(s, DtEventId(1, 2, 77));
  std::unique_ptr<DtPdu> got = decode(bytesOf(pdu));
  DtIffAtcNavaidsPdu* iff = dynamic_cast<DtIffAtcNavaidsPdu*>(got.get());
  ASSERT_NE(iff, nullptr);
  EXPECT_EQ(iff->interactionType(), DtIffAtcNavaidsPdu::DtIffNoInteraction);
  EXPECT_EQ(iff->eventId(), DtEventId(1, 2, 77));
  DtIffStateRepository back;
  iff->getState(back);
  EXPECT_TRUE(back == s);
  // A mode the PDU does not carry goes; one it does comes.
  s.removeMode(DtModeC);
  pdu.setState(s, DtEventId(1, 2, 78));
  // back now lacks Mode 1, which the PDU has, and still has Mode C, which the PDU lacks. One
  // getState must therefore add a mode and drop another.
  back.removeMode(DtMode1);
  // Reads the packet through a PDU built straight from its header, without the factory. The
  // temporary lives to the end of the statement, so getState is done before it goes.
  DtIffAtcNavaidsPdu(reinterpret_cast<const DtNetPduHeader*>(pdu.packet()), nullptr).getState(back);
  EXPECT_FALSE(back.isModePresent(DtModeC));
  EXPECT_TRUE(back == s);
}

// Checks fixed offsets in the packet, so that a mistake made alike in writing and reading, which a
// round trip would miss, shows up here.
TEST(IffPdu, LayerOneHoldsTheStandardFields) {
  DtIffStateRepository s = talkState();
  DtIffAtcNavaidsPdu pdu;
  pdu.setState(s, DtEventId(1, 2, 3));
  Bytes b = bytesOf(pdu);
  EXPECT_EQ(b[2], 28);
  EXPECT_EQ(u16(b, 8), b.size());
  EXPECT_EQ(u16(b, 36), 1u);         // system type
  EXPECT_EQ(b[41], 0x01 | 0x02 | 0x08 | 0x20);  // change, alternate mode 4, heartbeat, interactive
  // On; parameters 5 (Mode C) and 6 (TCAS) not capable; operational.
  EXPECT_EQ(b[44], 0x01 | 0x20 | 0x40);
  EXPECT_EQ(b[45], 4);                // alternate parameter 4
  EXPECT_EQ(b[46], 0x02 | 0x08 | 0x10 | 0x20);  // layers 1, 3, 4, 5
  EXPECT_EQ(b[47], 0x1e);             // the four modifiers
  // Each mode word has its switches in the top three bits and its data below. Mode 1 is on and
  // damaged with code 55 (0x37), so 0x2000 + 0x4000 + 0x37 = 0x6037. Mode 4 has all three switches
  // and code 4095, which gives 0xefff.
  EXPECT_EQ(u16(b, 48), 0x2000u | 0x4000u | 55);          // Mode 1: on, damaged, code
  EXPECT_EQ(u16(b, 50), 0x8000u | 115);                   // Mode 2: malfunction
  EXPECT_EQ(u16(b, 52), 0x2000u | 0x8000u | 18);          // Mode 3/A
  EXPECT_EQ(u16(b, 54), 0xe000u | 4095);                  // Mode 4
  // Mode C is off and damaged. The sign takes bit 0 and the altitude starts at bit 1, so 33
  // becomes 66, and the word is 0x4000 + 66 + 1 = 0x4043.
  EXPECT_EQ(u16(b, 56), 0x4000u | (33u << 1) | 1);        // Mode C: negative, 33
  EXPECT_EQ(u16(b, 58), 0x8000u | 1 | 2 | (2u << 2) | (2u << 9));  // TCAS/ACAS
  std::vector<DtIffAtcNavaidsPdu::Layer> layers = pdu.layers();
  // Layer 1 has a bit in byte 46 but no entry in layers(), so four bits go with three entries.
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].number, 3);
  EXPECT_EQ(layers[1].number, 4);
  EXPECT_EQ(layers[2].number, 5);
  // Mode S basic data: the aircraft identification and address.
  long basic = layers[1].offset + 8;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[basic + 4]), 7), "AAL2693");
  // The address takes three bytes, highest first: 11305708 is 0xac82ec, stored as ac 82 ec.
  EXPECT_EQ((b[basic + 13] << 16) | (b[basic + 14] << 8) | b[basic + 15], 11305708);
}

// For the query the setters run before enableLayer5, and for the reply they run after it. Both
// orders must leave a single layer 5.
TEST(IffPdu, InteractiveFieldsGoInLayerFiveAndCopy) {
  DtIffAtcNavaidsPdu q;
  q.setActiveInterrogationIndicator(true);
  q.setTransmissionIndicator(1);
  q.setInterrogatingId(DtEntityIdentifier(7, 8, 9));
  q.setInterrogatedId(DtEntityIdentifier(9, 10, 11));
  DtInterrogatedModesStruct modes;
  modes.setModesIncluded(true, false, true, false, true, false, true, false, true, true);
  q.setInterrogatedModes(modes);
  q.setInteractiveEventId(DtEventId(1, 2, 3));
  q.setLethal(true);
  DtFederateIdentifierStruct sim;
  sim.setSite(777);
  sim.setApplication(1234);
  q.setReportingSimulation(sim);
  q.enableLayer5(0, true);
  // Bits 1 and 5 stand for layers 1 and 5; numLayers() leaves layer 1 out and so gives 1.
  EXPECT_EQ(q.informationLayers(), 0x22);
  EXPECT_EQ(q.numLayers(), 1);
  // 60 bytes up to the end of layer 1, 12 before the first record of layer 5 and 32 for that
  // record make 104.
  EXPECT_EQ(q.length(), 60 + 12 + 32);
  EXPECT_EQ(q.pduStatus(), 0x20);

  std::unique_ptr<DtPdu> got = decode(bytesOf(q));
  DtIffAtcNavaidsPdu* r = dynamic_cast<DtIffAtcNavaidsPdu*>(got.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->interactionType(), DtIffAtcNavaidsPdu::DtIffInterrogation);
  EXPECT_EQ(r->interrogatingId(), DtEntityIdentifier(7, 8, 9));
  EXPECT_EQ(r->interrogatedId(), DtEntityIdentifier(9, 10, 11));
  EXPECT_EQ(r->interactiveEventId(), DtEventId(1, 2, 3));
  EXPECT_EQ(r->interrogatedModes().bits(), modes.bits());
  EXPECT_TRUE(r->lethal());
  EXPECT_EQ(r->reportingSimulation().site(), 777);
  EXPECT_EQ(r->reportingSimulation().application(), 1234);
  EXPECT_TRUE(r->activeInterrogationIndicator());
  EXPECT_FALSE(r->iffSimulationMode());

  // Layer 5 may come before its data: setters find the record again.
  DtIffAtcNavaidsPdu reply;
  reply.enableLayer5(7, true);
  // A transmission indicator of 2 is read back as a reply; the query above used 1 for an
  // interrogation.
  reply.setTransmissionIndicator(2);
  reply.setInterrogatingId(r->interrogatingId());
  reply.setReplyAmplification(2);
  EXPECT_EQ(reply.interactionType(), DtIffAtcNavaidsPdu::DtIffReply);
  EXPECT_EQ(reply.interrogatingId(), DtEntityIdentifier(7, 8, 9));
  EXPECT_EQ(reply.replyAmplification(), 2);
  EXPECT_EQ(reply.numLayers(), 1);
  // Switching the layer off drops its data as well: the length falls back to 60, there is no
  // interaction left, and the interrogating id reads as the default.
  reply.enableLayer5(0, false);
  EXPECT_EQ(reply.numLayers(), 0);
  EXPECT_EQ(reply.length(), 60);
  EXPECT_EQ(reply.interactionType(), DtIffAtcNavaidsPdu::DtIffNoInteraction);
  EXPECT_EQ(reply.interrogatingId(), DtEntityIdentifier());
}

// Received bytes whose counts and lengths claim more than arrived: every
// reader stays within the bytes (AddressSanitizer watches the exact-size
// copies) and reads what is there.
TEST(IffPdu, LyingLengthsAndCountsAreFollowedOnlyAsFarAsTheBytes) {
  DtIffStateRepository s = talkState();
  DtIffAtcNavaidsPdu full;
  full.setState(s, DtEventId(1, 2, 3));
  const Bytes good = bytesOf(full);
  std::vector<DtIffAtcNavaidsPdu::Layer> layers = full.layers();
  // layers() gives 3, 4 and 5 in that order for this state, so index 0 is layer 3 and index 2 is
  // layer 5. The offsets are taken from the undamaged PDU.
  const size_t l3 = static_cast<size_t>(layers[0].offset), l5 = static_cast<size_t>(layers[2].offset);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
  };
  // Offsets within a layer: the length is at 2, and in layer 5 the record count is at 10 and the
  // first record at 12, with its own length 4 bytes into it. Zero and too-small lengths matter as
  // much as large ones: a reader stepping by a length of zero would never move on.
  const std::vector<Case> cases = {
      {"layer length zero", [&](Bytes& b) { put16(b, l3 + 2, 0); }},
      {"layer length past the end", [&](Bytes& b) { put16(b, l5 + 2, 0xffff); }},
      {"record count past the end", [&](Bytes& b) { put16(b, l5 + 10, 0xffff); }},
      {"record length past the layer", [&](Bytes& b) { put16(b, l5 + 12 + 4, 0xfff0); }},
      {"record length below its header", [&](Bytes& b) { put16(b, l5 + 12 + 4, 2); }},
      {"system record name longer than the record", [&](Bytes& b) { b[l5 + 12 + 18] = 255; }},
      {"location count past the end", [&](Bytes& b) { put16(b, l3 + 26, 0xffff); }},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.change(b);
    // The damage is made before the cut. The lengths are the whole PDU, one and seven bytes short,
    // inside the first record of layer 5, inside the header of layer 5, and one byte past the 60
    // bytes of layer 1. That makes 42 PDUs from 7 cases.
    for (size_t n : {b.size(), b.size() - 1, b.size() - 7, l5 + 13, l5 + 3, static_cast<size_t>(61)}) {
      Bytes cut(b.begin(), b.begin() + static_cast<long>(n));
      std::unique_ptr<DtPdu> pdu = decode(cut);
      DtIffAtcNavaidsPdu* iff = dynamic_cast<DtIffAtcNavaidsPdu*>(pdu.get());
      ASSERT_NE(iff, nullptr) << c.what << " " << n;
      DumpCapture dump;
      iff->printData();
      DtIffStateRepository back;
      iff->getState(back);
      back.printData();
      // The entity id lies in layer 1, and even the shortest cut of 61 bytes keeps that whole, so
      // it must survive each case.
      EXPECT_EQ(back.entityId(), DtEntityIdentifier(1, 1, 1)) << c.what;
      iff->interrogatingId();
      // Writes to a received PDU stay inside it too.
      iff->setLethal(true);
      // This may have to work on a PDU whose layer lengths are false, or on one cut in the middle
      // of layer 5.
      iff->enableLayer5(1, true);
    }
  }
  // Shorter than layer 1: no PDU.
  EXPECT_EQ(decode(Bytes(good.begin(), good.begin() + 59)), nullptr);
}

TEST(IffPdu, DumpShowsLayersAndInteractiveData) {
  DtIffAtcNavaidsPdu q;
  q.setEmittingEntityID(DtEntityIdentifier(6, 2, 7));
  // The setters bring in layer 5 without a call to enableLayer5. Its printed length of 44 is 12
  // bytes before the record plus 32 for the record.
  q.setTransmissionIndicator(1);
  q.setInterrogatingId(DtEntityIdentifier(7, 8, 9));
  DumpCapture dump;
  q.printData();
  const std::string t = dump.text();
  // Each text is searched for with its indent and newline, so spacing counts, but the order of the
  // lines does not.
  for (const char* line : {"    Emitting Entity      6:2:7\n", "    Layer 5              length 44 info 0\n",
                           "    Transmission         Interrogation (1)\n", "    Interrogating ID     7:8:9\n",
                           "    Information Layers   0x22\n"})
    EXPECT_NE(t.find(line), std::string::npos) << line << t;
}

// Connection a publishes and b reflects. Each has its own clock, which the last step uses to let
// the system time out on b alone.
TEST(IffObjects, PublisherReachesTheReflectedListWhichTimesItOut) {
  DtExerciseConn a(24200, 1, 1, 10);
  DtExerciseConn b(24200, 1, 1, 20);
  std::vector<DtEntityIdentifier> added, removed;
  DtReflectedIffList list(&b);
  list.addIffAdditionCallback([](DtReflectedIff* o, void* u) { static_cast<std::vector<DtEntityIdentifier>*>(u)->push_back(o->entityId()); }, &added);
  list.addIffRemovalCallback([](DtReflectedIff* o, void* u) { static_cast<std::vector<DtEntityIdentifier>*>(u)->push_back(o->entityId()); }, &removed);
  list.setTimeoutInterval(1.0);

  DtIffPublisher pub(DtIffSysTypeMarkXXIIAtcrbsTransponder, &a, DtIffSysNameGenericMarkX, DtEntityIdentifier(3, 4, 5),
                     DtVector32(1, 2, 3), {DtMode1, DtMode5}, "T1");
  pub.iffStateRep()->mode1Record()->setCode(12);
  pub.tick();
  // Interrogations do not make systems.
  DtIffAtcNavaidsPdu q;
  q.setEmittingEntityID(DtEntityIdentifier(9, 9, 9));
  q.setTransmissionIndicator(1);
  // Sent after the state, with an entity id of its own, so a system wrongly made from it would
  // show as 9:9:9 in added or raise the count.
  a.sendStamped(q);
  drainUntil(b, [&] { return !added.empty(); });
  ASSERT_EQ(added, std::vector<DtEntityIdentifier>{DtEntityIdentifier(3, 4, 5)});
  DtReflectedIff* iff = list.first();
  ASSERT_NE(iff, nullptr);
  EXPECT_TRUE(*iff->isr() == *pub.iffStateRep());

  int updates = 0;
  iff->addPostUpdateCallback([](DtReflectedIff*, void* u) { ++*static_cast<int*>(u); }, &updates);
  pub.iffStateRep()->mode1Record()->setCode(13);
  a.clock()->setSimTime(0.1);
  pub.tick();
  drainUntil(b, [&] { return updates > 0; });
  EXPECT_EQ(list.first()->isr()->mode1Record()->code(), 13);
  EXPECT_EQ(list.count(), 1);

  // Moves the clock of b to 5.0 with no new PDU sent, well past the interval of 1.0; the drain
  // then gives the list its chance to time the system out.
  b.clock()->setSimTime(5.0);
  b.drainInput(-1.0, 0.0);
  EXPECT_EQ(removed, std::vector<DtEntityIdentifier>{DtEntityIdentifier(3, 4, 5)});
  EXPECT_EQ(list.count(), 0);
}

TEST(IffObjects, CallbacksByInteractionType) {
  DtExerciseConn a(24201, 1, 1, 10);
  DtExerciseConn b(24201, 1, 1, 20);
  std::vector<int> seen;
  // Kept in a variable because removal must be given the same function as addition; writing the
  // lambda out twice would make two different ones.
  auto cb = [](DtIffAtcNavaidsPdu* p, void* u) { static_cast<std::vector<int>*>(u)->push_back(p->transmissionIndicator()); };
  DtIffAtcNavaidsPdu::addIffCallback(&b, cb, DtIffAtcNavaidsPdu::DtIffReply, &seen);
  // Of these four only the two with indicator 2 are replies, and plain below has no indicator set.
  for (int t : {1, 2, 3, 2}) {
    DtIffAtcNavaidsPdu p;
    p.setTransmissionIndicator(t);
    a.sendStamped(p);
  }
  DtIffAtcNavaidsPdu plain;
  a.sendStamped(plain);
  drainUntil(b, [&] { return seen.size() >= 2; });
  // The wait above ends at the second reply, so this drain lets a PDU that should have been
  // filtered out arrive and spoil the result.
  b.drainInput(0.2, 0.2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
  DtIffAtcNavaidsPdu::removeIffCallback(&b, cb, DtIffAtcNavaidsPdu::DtIffReply, &seen);
  DtIffAtcNavaidsPdu p;
  p.setTransmissionIndicator(2);
  a.sendStamped(p);
  // No callback is expected, so this waits a fixed time and then checks that the count is still 2.
  b.drainInput(0.3, 0.3);
  EXPECT_EQ(seen.size(), 2u);
}
