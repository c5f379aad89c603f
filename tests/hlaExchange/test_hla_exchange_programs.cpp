// Talk, listen and set-data run as a user runs them, each test in its own
// test domain of the stand-in RTI (federation execution "Tarnuvo-2025").
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <qvhla/dataInteractions.h>
#include <qvhla/exerciseConn.h>
#include <sstream>
#include <unistd.h>
#include "childProcess.h"
#include "hlaTestSupport.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

std::string domainFor(const std::string& name) { return "hx" + std::to_string(getpid()) + name; }

Env testEnv(const std::string& name) { return {{"QV_RTI_DOMAIN", domainFor(name)}, {"QV_FOM_PATH", FOM_DIR}}; }

std::vector<std::string> linesWith(const std::string& out, const std::string& what) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string l;
  while (std::getline(in, l))
    if (l.find(what) != std::string::npos) lines.push_back(l);
  return lines;
}

// Whole-line match of a pattern in which @ stands for digits, ~ for a number
// with two decimals (maybe negative), ^ for text without double quotes.
bool matches(const std::string& s, const char* pattern) {
  size_t at = 0;
  auto digits = [&]() {
    size_t from = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
    return at > from;
  };
  for (const char* p = pattern; *p; ++p) {
    if (*p == '@') {
      if (!digits()) return false;
    } else if (*p == '~') {
      if (at < s.size() && s[at] == '-') ++at;
      if (!digits() || at >= s.size() || s[at++] != '.') return false;
      size_t from = at;
      if (!digits() || at - from != 2) return false;
    } else if (*p == '^') {
      size_t from = at;
      while (at < s.size() && s[at] != '"') ++at;
      if (at == from) return false;
    } else if (at >= s.size() || s[at++] != *p) {
      return false;
    }
  }
  return at == s.size();
}

// Shuts the federation execution down from outside, as an operator would.
void shutDown(const Env& env) {
  ChildProcess admin(RTI_ADMIN, {"Tarnuvo-2025", "shutdown", "maintenance"}, false, env);
  ASSERT_TRUE(admin.ended()) << admin.err();
  EXPECT_EQ(admin.status(), 0) << admin.out() << admin.err();
}

TEST(HlaExchangePrograms, ListenSeesTalksAircraftAndFireUntilTalkEnds) {
  Env env = testEnv("tl");
  ChildProcess listen(LISTEN_HLA4, {"--outputInterval", "1"}, true, env);
  ASSERT_TRUE(listen.waitForLine("0] Executing")) << listen.out() << listen.err();
  ChildProcess talk(TALK_HLA4, {}, false, env);

  ASSERT_TRUE(listen.waitForLine("Fire Interaction from ")) << listen.out() << listen.err();
  ASSERT_TRUE(listen.waitForLine("#entities: 1 ")) << listen.out() << listen.err();
  // Talk runs its 200 frames, about ten seconds, then ends by itself.
  ASSERT_TRUE(talk.ended(60.0)) << talk.out() << talk.err();
  EXPECT_EQ(talk.status(), 0) << talk.err();
  EXPECT_EQ(talk.out(), "TSR Entity Id 1:2:3\n");

  // Its aircraft goes with it: no status line once it has gone.
  listen.pump(1.5);
  size_t lines = linesWith(listen.out(), "#entities:").size();
  listen.pump(2.5);
  std::vector<std::string> status = linesWith(listen.out(), "#entities:");
  EXPECT_EQ(status.size(), lines) << listen.out();

  EXPECT_EQ(linesWith(listen.out(), "Fire Interaction from ").size(), 1u) << listen.out();
  ASSERT_GE(status.size(), 3u) << listen.out();
  for (const std::string& l : status)
    EXPECT_TRUE(matches(l, "[~, @] #entities: 1 #updates received: @, First entity: \"^\"  position: (~, ~, -100.00)"))
        << l;
  // The aircraft flies east: x grows from one status line to the next.
  auto xOf = [](const std::string& l) { return std::atof(l.substr(l.find("position: (") + 11).c_str()); };
  EXPECT_LT(xOf(status.front()), xOf(status.back()));
  EXPECT_EQ(listen.out().find("[0,   0] Initializing\n[0,   0] Executing\n"), 0u) << listen.out();

  // An RTI shutdown ends listen with one warning.
  shutDown(env);
  ASSERT_TRUE(listen.ended(30.0)) << listen.out() << listen.err();
  EXPECT_EQ(listen.status(), 0);
  EXPECT_EQ(countOf(listen.err(), "Shutting down: "), 1) << listen.err();
}

TEST(HlaExchangePrograms, AnUnknownFomFileFailsTheConnection) {
  Env env = testEnv("bf");
  struct Case {
    const char* program;
    const char* out;
  };
  const Case cases[] = {
      {TALK_HLA4, "Error creating exercise connection.\n"},
      {LISTEN_HLA4, "[0,   0] Initializing\nError creating exercise connection.\n"},
  };
  for (const Case& c : cases) {
    ChildProcess p(c.program, {"--fedFileName", "noSuchFom.xml"}, true, env);
    ASSERT_TRUE(p.ended(30.0)) << c.program;
    EXPECT_EQ(p.status(), 255) << c.program << p.err();
    EXPECT_EQ(p.out(), c.out) << c.program;
  }
  // Set-data does not look at the connection: it runs on, inert, until asked to quit.
  ChildProcess setData(SET_DATA_HLA1516, {"--fedFileName", "noSuchFom.xml"}, true, env);
  setData.pump(1.5);
  ASSERT_TRUE(setData.quit());
  EXPECT_EQ(setData.status(), 0) << setData.err();
  EXPECT_EQ(setData.out(), "");
}

// A talk build against the RTI probe of its API: the probe sees the fire
// interaction naming the aircraft and the radio transmitter with the values
// talk gives it, its power rising frame by frame; an RTI shutdown ends talk
// at once with one warning.
void talkAgainstProbe(const char* talkProgram, const char* probeProgram, const char* fom, const std::string& name) {
  Env env = testEnv(name);
  ChildProcess probe(probeProgram,
                     {"-x", "Tarnuvo-2025", "-f", std::string(FOM_DIR) + "/" + fom, "-n", "Probe", "-s",
                      "RadioTransmitter", "-i", "WeaponFire", "--seconds", "120"},
                     true, env);
  ASSERT_TRUE(probe.waitForLine("joined Tarnuvo-2025")) << probe.out() << probe.err();
  ChildProcess talk(talkProgram, {}, false, env);
  ASSERT_TRUE(talk.waitForLine("TSR Entity Id 1:2:3")) << talk.out() << talk.err();

  ASSERT_TRUE(probe.waitForLine("interaction WeaponFire")) << probe.out() << probe.err();
  ASSERT_TRUE(probe.waitForLine(" RadioTransmitter ")) << probe.out();
  // 40.0 and then 41.0 dBm.
  ASSERT_TRUE(probe.waitForLine("TransmittedPower=0x42240000")) << probe.out();
  std::vector<std::string> discover = linesWith(probe.out(), "discover ");
  ASSERT_EQ(discover.size(), 1u) << probe.out();
  std::vector<std::string> firstReflect = linesWith(probe.out(), "reflect ");
  ASSERT_FALSE(firstReflect.empty());
  for (const char* value : {"EntityIdentifier=0x000100020003", "RadioIndex=0x0017", "RadioInputSource=0x05",
                            "TransmitterOperationalStatus=0x01", "Frequency=0x00000000000007d0",
                            "FrequencyBandwidth=0x43960000", "TransmittedPower=0x42200000",
                            "EncryptionKeyIdentifier=0x1388", "RFModulationSystemType=0x0006"})
    EXPECT_NE(firstReflect.front().find(value), std::string::npos) << value << "\n" << firstReflect.front();
  // The transmitter and the fire both name the aircraft by its object name.
  std::string fire = linesWith(probe.out(), "interaction WeaponFire").front();
  size_t at = fire.find("FiringObjectIdentifier=");
  ASSERT_NE(at, std::string::npos);
  std::string attacker = fire.substr(at + 23, fire.find(' ', at) - at - 23);
  EXPECT_NE(firstReflect.front().find("HostObjectIdentifier=" + attacker), std::string::npos) << probe.out();

  shutDown(env);
  ASSERT_TRUE(talk.ended(30.0)) << talk.err();
  EXPECT_EQ(talk.status(), 0);
  EXPECT_EQ(countOf(talk.err(), "Shutting down: "), 1) << talk.err();
  ASSERT_TRUE(probe.ended(30.0));
}

#if defined(TALK_HLA13) && defined(PROBE_HLA13)
TEST(HlaExchangePrograms, Talk13AgainstTheProbe) {
  talkAgainstProbe(TALK_HLA13, PROBE_HLA13, "Ostrel-RPR2-1-10.fed", "t13");
}
#endif

#if defined(TALK_HLA1516E) && defined(PROBE_HLA1516E)
TEST(HlaExchangePrograms, Talk1516eAgainstTheProbe) {
  talkAgainstProbe(TALK_HLA1516E, PROBE_HLA1516E, "RPR_FOM_v2.0_1516-2010.xml", "t1516e");
}
#endif

const char* const kBlock =
    "SetData Interaction from 3:4:1\n Mass: 16.5\n Country: 300\n Hi there\n world\n Norbo was here\n";

TEST(HlaExchangePrograms, SetDataProgramsPrintEachOthersInteraction) {
  Env env = testEnv("sd");
  ChildProcess a(SET_DATA_HLA1516, {}, true, env);
  usleep(500000);
  ChildProcess b(SET_DATA_HLA1516, {}, true, env);
  ASSERT_TRUE(a.waitFor(kBlock)) << a.out() << a.err();
  ASSERT_TRUE(b.waitFor(kBlock)) << b.out() << b.err();
  for (ChildProcess* p : {&a, &b}) {
    ASSERT_TRUE(p->quit()) << p->out();
    EXPECT_EQ(p->status(), 0) << p->err();
    // Nothing but whole blocks.
    std::string out = p->out();
    EXPECT_EQ(countOf(out, "SetData Interaction from "), countOf(out, kBlock)) << out;
  }
}

// A set-data interaction from another federate whose variable datum has no
// terminating zero prints as far as its byte count; one with a single fixed
// datum prints no fixed-datum lines.
TEST(HlaExchangePrograms, SetDataPrintsADatumOnlyAsFarAsItsBytes) {
  Env env = testEnv("sz");
  ChildProcess demo(SET_DATA_HLA1516, {}, true, env);
  for (auto& e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
  DtExerciseConn::InitializationStatus status;
  DtExerciseConn conn("Tarnuvo-2025", "Crafter", nullptr, "Ostrel-RPR2-1-10.xml", &status);
  ASSERT_EQ(status, DtExerciseConn::DtINIT_SUCCESS);

  DtSetDataInteraction inter;
  inter.setSenderId(DtEntityIdentifier(9, 8, 7));
  inter.setNumFixedFields(1);
  inter.setDatumParam(DtFixedDatumRecord, 1, 26000);
  inter.setDatumValFloat32(DtFixedDatumRecord, 1, 2.5f);
  inter.setNumVarFields(2);
  inter.setVarDataBytes(1, 3);
  inter.setDatumValByteArray(DtVariableDatumRecord, 1, "abcdef");  // three bytes, no zero
  inter.setVarDataBytes(2, 8);
  inter.setDatumValByteArray(DtVariableDatumRecord, 2, "xy\0zzzzz");
  const std::string expected = "SetData Interaction from 9:8:7\n abc\n xy\n";
  for (int i = 0; i < 60 && demo.out().find(expected) == std::string::npos; ++i) {
    conn.sendStamped(inter);
    conn.drainInput(0.2, 0.2);
    demo.pump(0.05);
  }
  EXPECT_NE(demo.out().find(expected), std::string::npos) << demo.out();
  ASSERT_TRUE(demo.quit());
  EXPECT_EQ(demo.status(), 0);
}

}  // namespace
