// The DIS exchange programs run as a user runs them: transponder talk with
// transponder listen, and aerodrome and weather listen fed by the
// platform's publishers, all over loopback. UDP ports 24220-24259.
#include <capture.h>
#include <childProcess.h>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <qvdis/aerodromeObjects.h>
#include <qvdis/environmentObjects.h>
#include <qvdis/exerciseConn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Run from a directory of their own, so that no configuration file from
// elsewhere applies.
std::string workDir() {
  // The initializer runs on the first call only, so the programs started later share one
  // directory. The process id in its name keeps test runs that go on at the same time apart.
  static std::string dir = [] {
    std::string d = ::testing::TempDir() + "exchange-programs-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

// A child started in workDir(). The first constructor passes only the port, the second takes the
// full argument list. Without a stdin pipe a test cannot type to the program, so such a child must
// end by itself or by a signal.
class Program : public ChildProcess {
public:
  Program(const std::string& path, int port, bool stdinPipe = true)
      : ChildProcess(path, {"--disPort", std::to_string(port)}, stdinPipe, {}, workDir()) {}
  Program(const std::string& path, const std::vector<std::string>& args, bool stdinPipe = true)
      : ChildProcess(path, args, stdinPipe, {}, workDir()) {}
};

// Counts matches at every starting position, because the search resumes one character after the
// last hit; overlapping matches would count separately. The tests rely on this for exact totals,
// so the text sought should be long enough to be unambiguous.
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The block of text that starts at the n-th occurrence (from 0) of head and
// ends before the next empty line.
std::string block(const std::string& text, const std::string& head, size_t n = 0) {
  // An n beyond the last occurrence leaves `at` at npos and gives an empty string, which makes the
  // searches in it fail with a readable message instead of throwing from substr.
  size_t at = text.find(head);
  for (size_t i = 0; i < n && at != std::string::npos; ++i) at = text.find(head, at + 1);
  if (at == std::string::npos) return "";
  size_t end = text.find("\n\n", at);
  // The + 1 keeps the newline that ends the last line, so a search for a whole line with its "\n"
  // also matches there. For "A\nb\n\nC" with head "A", `at` is 0 and `end` is 3, and the four
  // characters "A\nb\n" are returned. Without an empty line the block runs to the end of the text.
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

// Lets the library's own printing produce the expected text, so the tests compare a program's
// output with the state the publisher holds, not with a copied layout. The capture lasts only as
// long as this call.
std::string dumpOf(const std::function<void()>& print) {
  DumpCapture c;
  print();
  return c.text();
}

// Waits until `text` shows on the first program's standard output while
// reading the others' output too: a talker that prints every frame stops
// when nobody reads its pipe.
bool waitWhileReading(ChildProcess& p, const std::string& text, std::vector<ChildProcess*> others,
                      double seconds = 20.0) {
  // Time is counted in nominal steps, not read from a clock: up to 0.05 s on p, then 0.05 s
  // divided among the others, so 20 s means about 200 rounds. The slices are short so that no pipe
  // stays unread for long.
  for (double t = 0; t < seconds; t += 0.1) {
    if (p.waitFor(text, false, 0.05)) return true;
    for (ChildProcess* o : others) o->pump(0.05 / others.size());
  }
  return p.out().find(text) != std::string::npos;
}

// Sends until the program shows what it saw (it prints nothing before it
// hears something, so this is how a test knows it is listening).
bool sendUntil(ChildProcess& p, const std::function<void()>& send, const std::string& seen) {
  // A datagram sent before the program has opened its socket is lost, hence the repeats. A hundred
  // rounds of up to 0.2 s give it about 20 s to start. The program may therefore hear several
  // copies, which callers must keep out of their counts.
  for (int i = 0; i < 100; ++i) {
    send();
    if (p.waitFor(seen, false, 0.2)) return true;
  }
  return false;
}
}  // namespace

TEST(TransponderPrograms, ListenHearsTalkDiscoversItAndSeesItGo) {
  // Each test has a port of its own, so that datagrams from a neighbouring test cannot reach its
  // programs.
  const int port = 24220;
  Program listen(TRANSPONDER_LISTEN, port);
  Program talk(TRANSPONDER_TALK, port, false);

  ASSERT_TRUE(waitWhileReading(listen, "*** Discovered 1:1:1\n", {&talk})) << listen.out() << listen.err();
  // Every frame brings an interrogation and a reply.
  ASSERT_TRUE(waitWhileReading(listen, "Received Reply Interaction!", {&talk}));
  // About one more second of frames, with both pipes read in turn, so that the counts below have
  // several exchanges to go on.
  for (int i = 0; i < 10; ++i) {
    listen.pump(0.05);
    talk.pump(0.05);
  }
  // Only a lower bound, since the number of frames that fit into the time depends on the machine's
  // load.
  EXPECT_GE(count(listen.out(), "Received Interrogation Interaction!\n"), 5u);
  EXPECT_GE(count(listen.out(), "Received Reply Interaction!\n"), 5u);

  const std::string q = block(listen.out(), "Received Interrogation Interaction!\n");
  const std::string r = block(listen.out(), "Received Reply Interaction!\n");
  for (const char* line : {"    Emitting Entity      6:2:7\n", "    Event ID             4:5:6\n",
                           "    System Type          2\n", "    System Name          6\n", "    System Mode          5\n",
                           "    Simulation Mode      1\n", "    System Status        0x57\n",
                           "    Information Layers   0x28\n", "    Active Interrogation true\n",
                           "    Reporting Simulation 777:1234\n", "    Transmission         Interrogation (1)\n",
                           "    Interrogating ID     7:8:9\n", "    Interrogated ID      9:10:11\n",
                           "    Interactive Event    1:2:3\n", "    Lethal               true\n",
                           "    Interrogated Modes   Mode 1, Mode 3/A, Mode 4, Mode S, Mode 5 Interrogator, TCAS/ACAS\n"})
    EXPECT_NE(q.find(line), std::string::npos) << line << q;
  // The reply copies the interrogation's ids.
  for (const char* line : {"    Emitting Entity      6:2:7\n", "    Event ID             3:2:1\n",
                           "    System Type          2\n", "    System Name          1\n", "    System Mode          3\n",
                           "    IFF Simulation Mode  true\n", "    Transmission         Reply (2)\n",
                           "    Interrogating ID     7:8:9\n", "    Interrogated ID      9:10:11\n",
                           "    Interactive Event    1:2:3\n", "    Reply Amplification  2\n",
                           "    Interrogated Modes   Mode 2, Mode C, Mode 5, Mode S Interrogator\n"})
    EXPECT_NE(r.find(line), std::string::npos) << line << r;

  // Asterisks every two seconds while the system is known.
  ASSERT_TRUE(waitWhileReading(listen, "*****************************************\n", {&talk}, 10.0));

  // An unknown key is reported; an empty line is nothing at all.
  listen.type("x\n");
  ASSERT_TRUE(waitWhileReading(listen, "Unrecognized command key x\n", {&talk}));
  listen.type("\n");
  // Gives a wrong answer to the empty line time to appear; checking at once would pass before the
  // program had read it.
  for (int i = 0; i < 5; ++i) {
    listen.pump(0.05);
    talk.pump(0.05);
  }
  // Still the one report for x, so the empty line added none.
  EXPECT_EQ(count(listen.out(), "Unrecognized command key"), 1u);
  // A key taken from an empty line could be printed as a NUL character, which is invisible in a
  // terminal; hence the search for the byte itself.
  EXPECT_EQ(listen.out().find('\0'), std::string::npos);

  // The talker reports what it sends, once per frame.
  EXPECT_TRUE(waitWhileReading(talk, "Sending Interrogation Interaction!\n    Emitting Entity      6:2:7\n", {&listen}));

  // SIGKILL cannot be caught, so the talker gets no chance to announce its departure, and the
  // removal has to come from the listener's time-out.
  talk.signal(SIGKILL);
  ASSERT_TRUE(talk.ended());
  // Silent longer than the time-out: removed.
  ASSERT_TRUE(listen.waitForLine("*** Removed 1:1:1", false, 40.0)) << listen.out();
  // The many messages of one system must lead to a single discovery, and its silence to a single
  // removal.
  EXPECT_EQ(count(listen.out(), "*** Discovered "), 1u);
  EXPECT_EQ(count(listen.out(), "*** Removed "), 1u);

  ASSERT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0);
}

TEST(TransponderPrograms, TalkersHearEachOther) {
  const int port = 24221;
  Program a(TRANSPONDER_TALK, port, false);
  Program b(TRANSPONDER_TALK, port, false);
  // Received messages print with the "Sending" texts too.
  const std::string reply = "Sending Reply Interaction!\n    Emitting Entity      6:2:7\n";
  // Each wait also drains the other talker, which would otherwise block on its full pipe and send
  // nothing for this one to hear.
  EXPECT_TRUE(waitWhileReading(a, reply, {&b})) << a.out();
  EXPECT_TRUE(waitWhileReading(b, reply, {&a})) << b.out();
}

TEST(TransponderPrograms, QuitsAtOnceOnQ) {
  Program listen(TRANSPONDER_LISTEN, 24222);
  ASSERT_TRUE(listen.quit(0.5));
  EXPECT_EQ(listen.status(), 0);
  // Nothing was sent on this port, so any output would be a prompt or banner that the program is
  // not meant to print.
  EXPECT_EQ(listen.out(), "");
}

TEST(AerodromeListen, PrintsEachUpdateWithItsRunways) {
  const int port = 24230;
  Program listen(AERODROME_LISTEN, port);
  DtExerciseConn conn(port, 1, 7, 70);

  // Serves only to find out when the program is listening. It needs an id that is not null, since
  // an aerodrome with a null id is never discovered.
  DtAerodromePublisher probe(&conn);
  probe.asr()->setUniqueId(DtQvdUuid("00000000-0000-0000-0000-000000000001"));
  ASSERT_TRUE(sendUntil(listen, [&] { probe.forceUpdate(); }, "Received Aerodrome Update!\n"))
      << listen.out() << listen.err();
  // Lets the output of the repeated probe messages arrive before the mark is taken; anything later
  // would be counted with the aerodromes under test.
  listen.pump(0.5);
  const size_t mark = listen.out().size();

  DtAerodromePublisher nullId(&conn);
  nullId.asr()->setName("NO ID FIELD");
  DtAerodromePublisher field(&conn);
  // The same repository is sent and later printed as the expected text, so it must not change
  // between the two.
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
  DtAerodromePublisher bare(&conn);
  bare.asr()->setUniqueId(DtQvdUuid("123e4567-e89b-12d3-a456-426614174001"));
  bare.asr()->setName("Bare Strip");
  // Discovery, then two updates each.
  for (int i = 0; i < 3; ++i) {
    nullId.forceUpdate();
    field.forceUpdate();
    bare.forceUpdate();
    usleep(300000);
  }
  listen.pump(1.0);
  const std::string out = listen.out().substr(mark);

  // The order is fixed: the aerodrome, the runway count, then the runways in the order they were
  // added, with an extra newline after the last.
  std::string fieldUpdate = "Received Aerodrome Update!\n" + dumpOf([&] { a->printData(); }) +
                            "Aerodrome has 2 runways.\n" + dumpOf([&] { a->runway(0)->printData(); }) + "\n" +
                            dumpOf([&] { a->runway(1)->printData(); }) + "\n\n";
  std::string bareUpdate = "Received Aerodrome Update!\n" + dumpOf([&] { bare.asr()->printData(); }) +
                           "Aerodrome has 0 runways.\n\n";
  EXPECT_EQ(count(out, fieldUpdate), 2u) << fieldUpdate << "\n----\n" << out;
  EXPECT_EQ(count(out, bareUpdate), 2u) << out;
  EXPECT_EQ(count(out, "Discovered new aerodrome object!\n"), 2u) << out;
  // Runways are made once each, announced by the program's creator.
  EXPECT_EQ(count(out, "Creating Test Runway Rep\nDtTestRunwayCreator ctor\n"), 2u) << out;
  // The aerodrome with the null id is never discovered.
  EXPECT_EQ(out.find("NO ID FIELD"), std::string::npos);
  // Two aerodromes with two updates each make 4; an update for the null id would raise the total.
  EXPECT_EQ(count(out, "Received Aerodrome Update!\n"), 4u);

  ASSERT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0);
}

TEST(WeatherListen, ReportsEachKindAndTheLandColour) {
  const int port = 24240;
  Program listen(WEATHER_LISTEN, port);
  DtExerciseConn conn(port, 1, 8, 80);

  DtTurbulenceLayerPublisher probe(&conn);
  ASSERT_TRUE(sendUntil(listen, [&] { probe.forceUpdate(); }, "Turbulence Added\n")) << listen.out() << listen.err();
  listen.pump(0.5);
  const size_t mark = listen.out().size();

  DtTroposphereLayerPublisher troposphere(&conn);
  troposphere.stateRep()->setTemperature(-12.5f);
  troposphere.stateRep()->setTopAltitude(9000);
  DtSubsurfaceLayerPublisher subsurface(&conn);
  subsurface.stateRep()->setSalinity(35);
  DtWaterSurfacePublisher water(&conn);
  water.stateRep()->setSeaState(4);
  DtLandSurfacePublisher land(&conn);
  // The high byte is printed last: 0xFF, 0x20, 0x10 and 0x80 come out as 255, 32, 16, 128. Four
  // different values reveal any swap of the parts.
  land.stateRep()->setColor(0x80FF2010u);
  land.stateRep()->setSnowDepth(0.25f);
  DtWindCorridorPublisher wind(&conn);
  wind.stateRep()->setWindSpeed(12);
  // A second turbulence layer beside the probe. The probe's own "Turbulence Added" lies before the
  // mark, so the count of one below belongs to this object.
  DtTurbulenceLayerPublisher turbulence(&conn);
  turbulence.stateRep()->setIntensity(3);
  std::vector<DtObjectPublisher*> all = {&troposphere, &subsurface, &water, &land, &wind, &turbulence};
  // Each object discovered and updated twice.
  for (int i = 0; i < 3; ++i) {
    for (DtObjectPublisher* p : all) p->forceUpdate();
    usleep(300000);
  }
  listen.pump(1.0);
  const std::string out = listen.out().substr(mark);

  struct Kind {
    const char* added;
    const char* updated;
    DtStateRepository* rep;
  };
  for (const Kind& k : std::vector<Kind>{{"Troposphere Added\n", "Received Troposphere update\n", troposphere.stateRep()},
                                         {"Subsurface Added\n", "Received Subsurface update\n", subsurface.stateRep()},
                                         {"WaterSurface Added\n", "Received WaterSurface update\n", water.stateRep()},
                                         {"LandSurface Added\n", "Received LandSurface update\n", land.stateRep()},
                                         {"WindCorridor Added\n", "Received WindCorridor update\n", wind.stateRep()},
                                         {"Turbulence Added\n", "Received Turbulence update\n", turbulence.stateRep()}}) {
    EXPECT_EQ(count(out, k.added), 1u) << k.added << out;
    // The dump must follow its heading directly, so a heading printed with another kind's data
    // does not match.
    std::string update = k.updated + dumpOf([&] { k.rep->printData(); });
    EXPECT_EQ(count(out, update), 2u) << update << "\n----\n" << out;
  }
  // The colour line has to come right after the land dump, in both updates.
  EXPECT_EQ(count(out, "Received LandSurface update\n" + dumpOf([&] { land.stateRep()->printData(); }) +
                           "Color is:255, 32, 16, 128\n"),
            2u)
      << out;

  ASSERT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0);
}

TEST(WeatherListen, WithoutObjectsPrintsNothingAndQuits) {
  Program listen(WEATHER_LISTEN, 24241);
  ASSERT_TRUE(listen.quit(1.0));
  EXPECT_EQ(listen.status(), 0);
  EXPECT_EQ(listen.out(), "");
}

TEST(ExchangePrograms, FailedConnectionEndsWithMinusOne) {
  for (const char* path : {TRANSPONDER_TALK, TRANSPONDER_LISTEN, AERODROME_LISTEN, WEATHER_LISTEN}) {
    // A destination that is no address leaves the connection without a socket.
    Program p(path, {"--disPort", "24299", "--destinationAddress", "not-an-address"}, false);
    ASSERT_TRUE(p.ended()) << path;
    // The parent sees only the low eight bits of an exit status, so -1 arrives as 255.
    EXPECT_EQ(p.status(), 255) << path;
    // Comparing the whole output also shows that the program stopped there and went no further
    // into its set-up with text of its own.
    EXPECT_EQ(p.out(), "Error creating exercise connection.\n") << path;
  }
}
