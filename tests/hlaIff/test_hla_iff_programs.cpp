// Transponder talk, transponder listen and aerodrome listen on HLA, run as a
// user runs them against the stand-in RTI, each test in its own test domain.
#include <capture.h>
#include <childProcess.h>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts the built programs as child processes and judges them by their printed text and exit
// status. All processes of a test get the same domain from testEnv(), which is how they meet,
// while each test has a domain of its own. Waiting goes through waitWhileReading(), which keeps
// the other pipes moving, and count(), dumpAfter() and lineStarting() then cut the collected
// output into the pieces to compare. Some tests pair a talker with a listener or a probe; the
// aerodrome test publishes from its own process instead.
typedef std::vector<std::pair<std::string, std::string>> Env;

// The probe, the administrator's command and the aerodrome feeder are given this name. The talkers
// and listeners are started without arguments, so it has to match the execution they join by
// themselves.
const char* const kExecution = "Tarnuvo-2025";

// In process 4711 the name "t0" gives iffp4711t0. Each test needs a name of its own, or its
// processes would meet those of another test.
std::string domainOf(const std::string& name) { return "iffp" + std::to_string(getpid()) + name; }
Env testEnv(const std::string& name) { return {{"QV_RTI_DOMAIN", domainOf(name)}, {"QV_FOM_PATH", FOM_DIR}}; }

// Run from a directory of their own, so that no configuration file from
// elsewhere applies.
std::string workDir() {
  // Made at the first call and kept for the life of the process, so all children share one
  // directory.
  static std::string dir = [] {
    std::string d = ::testing::TempDir() + "hla-iff-programs-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search goes on one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines after the first head, up to the next empty line.
std::string dumpAfter(const std::string& text, const std::string& head) {
  size_t at = text.find(head);
  if (at == std::string::npos) return "";
  at += head.size();
  size_t end = text.find("\n\n", at);
  // The + 1 keeps the newline of the last line: for "H\na\nb\n\n" and head "H\n" the result is
  // "a\nb\n". Without the closing empty line the result is empty, so a half-read dump is not taken
  // for a whole one.
  return end == std::string::npos ? "" : text.substr(at, end - at + 1);
}

// The first line starting with prefix, without its newline.
std::string lineStarting(const std::string& text, const std::string& prefix) {
  size_t at = text.find(prefix);
  if (at == std::string::npos) return "";
  size_t end = text.find('\n', at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Waits for text on p's standard output (or error) while reading the
// others' output too: a talker that prints every frame stops when nobody
// reads its pipe.
bool waitWhileReading(ChildProcess& p, const std::string& text, std::vector<ChildProcess*> others,
                      double seconds = 30.0, bool onErr = false) {
  // t adds up the allowance of each round and is not a measured time: up to 0.05 s for p and 0.05
  // s shared by the others, so two others get 0.025 s each. With no others the inner loop, and its
  // division, does not run.
  for (double t = 0; t < seconds; t += 0.1) {
    if (p.waitFor(text, onErr, 0.05)) return true;
    for (ChildProcess* o : others) o->pump(0.05 / others.size());
  }
  // One last look, because p may itself be among the others and have been read after its last
  // wait.
  return (onErr ? p.err() : p.out()).find(text) != std::string::npos;
}

const char* const kAsterisks = "*****************************************\n";

// An ASSERT in here leaves only this function, so the tests that call it do nothing afterwards.
void talkWithListen(const char* talkPath, const char* listenPath, const std::string& name) {
  Env env = testEnv(name);
  ChildProcess listen(listenPath, {}, true, env, workDir());
  ChildProcess talk(talkPath, {}, false, env, workDir());
  ASSERT_TRUE(waitWhileReading(listen, "Received Reply Interaction!\n", {&talk})) << listen.out() << listen.err();
  ASSERT_TRUE(waitWhileReading(listen, "*** Discovered ", {&talk})) << listen.out() << listen.err();
  ASSERT_TRUE(waitWhileReading(listen, kAsterisks, {&talk}, 10.0)) << listen.out();
  // About one more second of reading both pipes, so that the repeated interactions can reach the
  // count of five checked next.
  for (int i = 0; i < 10; ++i) {
    listen.pump(0.05);
    talk.pump(0.05);
  }
  EXPECT_GE(count(listen.out(), "Received Interrogation Interaction!\n"), 5u);
  EXPECT_GE(count(listen.out(), "Received Reply Interaction!\n"), 5u);
  // What arrives is what the talker reports it sends.
  const std::string sent = dumpAfter(talk.out(), "Sending Interrogation Interaction!\n");
  // Both dumps are the first in their output. The listener may have missed the talker's earliest
  // sends, so equality also needs the talker to repeat the same values.
  const std::string q = dumpAfter(listen.out(), "Received Interrogation Interaction!\n");
  // Without this, two empty strings would compare equal and the next check would prove nothing.
  ASSERT_FALSE(sent.empty()) << talk.out();
  EXPECT_EQ(q, sent);
  for (const char* line : {"    Transmission         Interrogation (1)\n", "    Interrogating ID     7:8:9\n",
                           "    Interrogated ID      9:10:11\n", "    Interactive Event    6 7:8:9\n",
                           "    Simulation Mode      1\n", "    Lethal               true\n",
                           "    Reporting Simulation 777:1234\n",
                           "    Interrogated Modes   Mode 1, Mode 3/A, Mode 4, Mode S, Mode 5 Interrogator, TCAS/ACAS\n"})
    EXPECT_NE(q.find(line), std::string::npos) << line << q;
  // The reply copies the interrogation's ids.
  const std::string r = dumpAfter(listen.out(), "Received Reply Interaction!\n");
  // The ids are those of the interrogation, but transmission and modes differ, so a reply filled
  // from the interrogation's other values would fail here.
  for (const char* line : {"    Transmission         Reply (2)\n", "    Interrogating ID     7:8:9\n",
                           "    Interrogated ID      9:10:11\n", "    Interactive Event    6 7:8:9\n",
                           "    Reply Amplification  2\n", "    Lethal               true\n",
                           "    Interrogated Modes   Mode 2, Mode C, Mode 5, Mode S Interrogator\n",
                           "    Mode S DAP Source    0xdf\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line << r;
  // The talker leaves: its system goes.
  talk.signal(SIGKILL);
  // SIGKILL cannot be caught, so the talker has no chance to withdraw its system; the removal has
  // to follow from its disappearance alone.
  ASSERT_TRUE(talk.ended());
  ASSERT_TRUE(listen.waitForLine("*** Removed ")) << listen.out();
  // "*** Discovered " is 15 characters long, so substr(15) leaves what the listener printed about
  // the system. The removal line must repeat it, and the size check shows that it is not empty.
  const std::string discovered = lineStarting(listen.out(), "*** Discovered ");
  EXPECT_EQ(lineStarting(listen.out(), "*** Removed "), "*** Removed " + discovered.substr(15));
  EXPECT_GT(discovered.size(), 15u);
  // Many updates have arrived by now, yet the system is announced once.
  EXPECT_EQ(count(listen.out(), "*** Discovered "), 1u);
  ASSERT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0) << listen.err();
}

}  // namespace

TEST(HlaIffPrograms, Talk1516WithListen1516) { talkWithListen(TALK_1516, LISTEN_1516, "t0"); }
TEST(HlaIffPrograms, Talk1516eWithListen1516e) { talkWithListen(TALK_1516E, LISTEN_1516E, "t1"); }
TEST(HlaIffPrograms, Talk4WithListen4) { talkWithListen(TALK_4, LISTEN_4, "t2"); }

// The HLA 1.3 talker against a probe federate that subscribes its classes.
TEST(HlaIffPrograms, Talk13SeenByAProbe) {
  Env env = testEnv("p0");
  ChildProcess probe(PROBE_13,
                     {"-x", kExecution, "-f", std::string(FOM_DIR) + "/Ostrel-RPR2-1-10.fed", "-n", "Probe", "-s",
                      "IFF", "-i", "Interrogation", "--seconds", "120"},
                     true, env, workDir());
  // The talker starts only after the probe has joined, so the probe is there from the talker's
  // beginning.
  ASSERT_TRUE(probe.waitForLine(std::string("joined ") + kExecution)) << probe.out() << probe.err();
  ChildProcess talk(TALK_13, {}, false, env, workDir());
  ASSERT_TRUE(waitWhileReading(probe, "interaction Interrogation ", {&talk})) << probe.out() << probe.err();
  ASSERT_TRUE(waitWhileReading(probe, "discover ", {&talk})) << probe.out();
  // The spaces on both sides make IFF match as a whole word and not as part of a longer class
  // name.
  EXPECT_NE(lineStarting(probe.out(), "discover ").find(" IFF "), std::string::npos) << probe.out();
  ASSERT_TRUE(waitWhileReading(probe, "reflect ", {&talk})) << probe.out();
  const std::string reflect = lineStarting(probe.out(), "reflect ");
  // Subscribed as the standard's IFF, the system shows the standard's attributes.
  for (const char* attr : {"SystemType=", "SystemName=", "SystemIsOn=", "EntityIdentifier="})
    EXPECT_NE(reflect.find(attr), std::string::npos) << attr << " " << reflect;
  const std::string inter = lineStarting(probe.out(), "interaction Interrogation ");
  // Only the presence of each parameter is checked, by its name and equals sign, not its value.
  for (const char* param : {"InterrogatingEntity=", "InterrogatedEntity=", "EventIdentifier=", "InterrogatedModes=",
                            "ReportingSimulation="})
    EXPECT_NE(inter.find(param), std::string::npos) << param << " " << inter;
  // The text spans two lines, so the dump has to follow its heading directly. The talker is the
  // one waited for here, and the probe is read meanwhile.
  EXPECT_TRUE(waitWhileReading(talk, "Sending Interrogation Interaction!\n    Transmission         Interrogation (1)\n",
                               {&probe}));
  talk.signal(SIGKILL);
  ASSERT_TRUE(talk.ended());
  ASSERT_TRUE(probe.quit());
  EXPECT_EQ(probe.status(), 0) << probe.err();
}

// An administrator's shutdown of the execution ends talk and listen alike:
// one warning each, and status 0.
TEST(HlaIffPrograms, RtiShutdownEndsTalkAndListen) {
  Env env = testEnv("s0");
  ChildProcess listen(LISTEN_1516E, {}, true, env, workDir());
  ChildProcess talk(TALK_1516E, {}, false, env, workDir());
  // An interrogation received shows that both programs are joined and exchanging before the
  // shutdown is sent.
  ASSERT_TRUE(waitWhileReading(listen, "Received Interrogation Interaction!\n", {&talk})) << listen.out()
                                                                                        << listen.err();
  ChildProcess admin(RTI_ADMIN, {kExecution, "shutdown", "end", "of", "exercise"}, false, env);
  ASSERT_TRUE(admin.ended());
  EXPECT_EQ(admin.status(), 0) << admin.err();
  for (ChildProcess* p : {&talk, &listen}) {
    // The warning is looked for on standard error. Both programs are read during either wait, so
    // neither can stall on a full pipe.
    EXPECT_TRUE(waitWhileReading(*p, "Shutting down: ", {&talk, &listen}, 30.0, true)) << p->err();
    ASSERT_TRUE(p->ended());
    EXPECT_EQ(p->status(), 0) << p->err();
    // Counted after the process has ended, when no second warning can follow.
    EXPECT_EQ(count(p->err(), "Shutting down: "), 1u) << p->err();
  }
}

// Aerodrome listen fed by a federate of the test's own.
TEST(HlaIffPrograms, AerodromeListenPrintsEachUpdateWithItsRunways) {
  const std::string domain = domainOf("a0");
  ChildProcess listen(AERODROME_LISTEN, {}, true, testEnv("a0"), workDir());
  ASSERT_TRUE(listen.waitForLine("Executing")) << listen.out() << listen.err();
  // The two lines have 22 and 19 characters with their newlines, 41 together, so the output must
  // begin with exactly these.
  EXPECT_EQ(listen.out().substr(0, 41), "[0,   0] Initializing\n[0,   0] Executing\n");

  // The feeder lives in the test process, so the variables the child got through testEnv() are set
  // here as well, with the same domain.
  setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
  setenv("QV_FOM_PATH", FOM_DIR, 1);
  DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
  DtExerciseConn conn(kExecution, "AerodromeFeeder", "AerodromeFeeder", "RPR_FOM_v2.0_1516-2010.xml", nullptr, "",
                      {"Ostrel-Extensions_1516-2010.xml"}, &status);
  ASSERT_EQ(status, DtExerciseConn::DtINIT_SUCCESS);
  // Is given a name but no unique id, and is updated like the others, so that its absence from the
  // output means something.
  DtAerodromePublisher nullId(&conn, "Nameless");
  nullId.asr()->setName("NO ID FIELD");
  DtAerodromePublisher field(&conn, "Field");
  DtAerodromeStateRepository* a = field.asr();
  a->setUniqueId(DtQvdUuid("123e4567-e89b-12d3-a456-426614174000"));
  a->setName("Tarnuvo Field");
  a->setLocation(DtVector64(-2430000.5, -4700000.25, 3600000.125));
  for (const char* name : {"09L", "27R"}) {
    DtRunwayStateRepository* r = a->addRunway();
    r->setDesignator(name);
    r->setHeading(1.5f);
    r->setLength(3000);
    r->setWidth(45);
    r->setSurfaceType(2);
  }
  // Has an id but no runways, for the case of a count of zero.
  DtAerodromePublisher bare(&conn, "Bare");
  bare.asr()->setUniqueId(DtQvdUuid("123e4567-e89b-12d3-a456-426614174001"));
  bare.asr()->setName("Bare Strip");

  // The expected text is made by printing the local objects, so it follows the dump's layout.
  // Counting it as one piece requires the runways to come right after their aerodrome and in
  // order.
  const std::string fieldUpdate = "Received Aerodrome Update!\n" + [&] {
    DumpCapture c;
    a->printData();
    std::string s = c.text() + "Aerodrome has 2 runways.\n";
    for (int i = 0; i < 2; ++i) {
      DumpCapture r;
      a->runway(i)->printData();
      s += r.text() + "\n";
    }
    return s + "\n";
  }();
  const std::string bareUpdate = "Received Aerodrome Update!\n" + [&] {
    DumpCapture c;
    bare.asr()->printData();
    return c.text();
  }() + "Aerodrome has 0 runways.\n\n";

  // Stops as soon as both aerodromes have been printed twice, at the latest after 200 rounds. The
  // second printing matters: it lets the checks below tell what happens per update from what
  // happens once per object.
  for (int i = 0; i < 200; ++i) {
    for (DtObjectPublisher* p : {&nullId, &field, &bare}) p->forceUpdate();
    conn.drainInput(0.05, 0.05);
    listen.pump(0.1);
    if (count(listen.out(), fieldUpdate) >= 2 && count(listen.out(), bareUpdate) >= 2) break;
  }
  const std::string out = listen.out();
  EXPECT_GE(count(out, fieldUpdate), 2u) << fieldUpdate << "\n----\n" << out;
  EXPECT_GE(count(out, bareUpdate), 2u) << out;
  // Three aerodromes are published, but only the two with an id are announced.
  EXPECT_EQ(count(out, "Discovered new aerodrome object!\n"), 2u) << out;
  // Runways are made once each, announced by the program's creator.
  EXPECT_EQ(count(out, "Creating Test Runway Rep\nDtTestRunwayCreator ctor\n"), 2u) << out;
  // The aerodrome with the null id is never discovered.
  EXPECT_EQ(out.find("NO ID FIELD"), std::string::npos);
  // Each heading must belong to one of the two expected texts, so an update with missing or
  // different values would upset the sum.
  EXPECT_EQ(count(out, "Received Aerodrome Update!\n"), count(out, fieldUpdate) + count(out, bareUpdate));
  ASSERT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0) << listen.err();
}
