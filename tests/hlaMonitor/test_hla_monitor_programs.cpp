// The HLA traffic monitor run as a user runs it, beside the programs whose
// traffic it prints; each test in its own test domain of the stand-in RTI.
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include "childProcess.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

Env testEnv(const std::string& name) {
  return {{"QV_RTI_DOMAIN", "hm" + std::to_string(getpid()) + name}, {"QV_FOM_PATH", FOM_PATH}};
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Starts the monitor and waits until it has joined (its subscriptions are
// made before its first drain; a short pause is enough for the hub).
std::unique_ptr<ChildProcess> monitor(const char* program, const std::vector<std::string>& args, const Env& env) {
  std::unique_ptr<ChildProcess> m(new ChildProcess(program, args, true, env));
  m->pump(1.5);
  return m;
}

void quitAll(std::initializer_list<ChildProcess*> ps) {
  for (ChildProcess* p : ps) {
    EXPECT_TRUE(p->quit()) << p->out() << p->err();
  }
}

}  // namespace

#if defined(HLA_MONITOR_1516) && defined(REFLECT_CHECK_1516)
TEST(HlaMonitor, RawUpdatesShowTheNumberBytes) {
  Env env = testEnv("raw");
  auto m = monitor(HLA_MONITOR_1516, {"-r", "-x", "example-qvdExtend", "-F", "example-qvdExtend.xml"}, env);
  ChildProcess talker(REFLECT_CHECK_1516, {}, false, env);
  ASSERT_TRUE(m->waitFor("Number (4 bytes): 00 00 00 ")) << m->out() << m->err();
  EXPECT_GE(countOf(m->out(), "*************** Update at "), 1);
  EXPECT_NE(m->out().find("secs ***************\n"), std::string::npos);
  talker.signal(SIGKILL);
  ASSERT_TRUE(talker.ended());
  quitAll({m.get()});
  EXPECT_EQ(m->status(), 0);
}
#endif

#if defined(HLA_MONITOR_1516) && defined(REFLECT_CHECK_1516)
// The RTI's management objects: one for the federation, one for each
// federate, printed only when asked for.
TEST(HlaMonitor, MomPrintsTheFederatesOfARunningPair) {
  Env env = testEnv("mom");
  auto m = monitor(HLA_MONITOR_1516, {"-m", "-x", "example-qvdExtend", "-F", "example-qvdExtend.xml"}, env);
  auto plain = monitor(HLA_MONITOR_1516, {"-x", "example-qvdExtend", "-F", "example-qvdExtend.xml"}, env);
  ChildProcess first(REFLECT_CHECK_1516, {}, false, env);
  ASSERT_TRUE(m->waitFor("Object: HLAfederate.TestObj-")) << m->out() << m->err();
  ChildProcess second(REFLECT_CHECK_1516, {}, false, env);
  for (int i = 0; i < 40 && countOf(m->out(), "Object: HLAfederate.TestObj-") < 2; ++i) m->pump(0.5);
  EXPECT_GE(countOf(m->out(), "Object: HLAfederate.TestObj-"), 2) << m->out();
  EXPECT_TRUE(m->waitFor("Object class: HLAfederate\n  HLAfederateHandle (12 bytes)\n  HLAfederateType (18 bytes)\n"))
      << m->out();
  // The type is "TestObj" as HLAunicodeString: a count, then UTF-16.
  EXPECT_NE(m->out().find("HLAfederateType      00 00 00 07 00 54 00 65 00 73 00 74 00 4f 00 62 00 6a"),
            std::string::npos)
      << m->out();
  // The federation lists all four federates once the second has joined.
  EXPECT_TRUE(m->waitFor("Object: HLAfederation.example-qvdExtend\n")) << m->out();
  EXPECT_TRUE(m->waitFor("HLAfederatesInFederation (52 bytes)")) << m->out();
  for (ChildProcess* p : {&first, &second}) {
    p->signal(SIGKILL);
    EXPECT_TRUE(p->ended());
  }
  plain->pump(0.5);
  EXPECT_EQ(plain->out().find("HLAfederate"), std::string::npos) << plain->out();
  quitAll({m.get(), plain.get()});
}
#endif

#if defined(HLA_MONITOR_4) && defined(INTERACTION_CHECK_4)
TEST(HlaMonitor, InteractionsPrintInBlocks) {
  Env env = testEnv("int");
  auto m = monitor(HLA_MONITOR_4, {"-x", "example-qvdExtend", "-F", "example-qvdExtend_1516-2010.xml"}, env);
  ChildProcess sender(INTERACTION_CHECK_4, {}, true, env);
  ASSERT_TRUE(m->waitFor("*************** Interaction at ")) << m->out() << m->err();
  ASSERT_TRUE(m->waitFor("Interaction: ")) << m->out();
  quitAll({&sender, m.get()});
  EXPECT_EQ(m->status(), 0);
}
#endif

void ddmDumpFollowsTheMovingTalker(const char* monitorProgram, const char* talkerProgram, const char* fom,
                                   const std::string& name) {
  Env env = testEnv(name);
  auto m = monitor(monitorProgram, {"-d", "-x", "QuorvidDDM", "-F", fom}, env);
  ChildProcess talker(talkerProgram, {}, true, env);
  // The talker flies north: its region's bounds change, so new blocks come.
  // Each block is flushed as it is printed: a few blocks fill no pipe buffer.
  ASSERT_TRUE(m->waitFor("DDM Info: \n -- Lower X Bound: ")) << m->out() << m->err();
  for (int i = 0; i < 40 && countOf(m->out(), " -- Lower X Bound: ") < 3; ++i) m->pump(0.5);
  EXPECT_GE(countOf(m->out(), " -- Lower X Bound: "), 3) << m->out();
  // Region lines come in the order lower X, upper X, lower Y, upper Y.
  size_t at = m->out().find(" -- Lower X Bound: ");
  ASSERT_NE(at, std::string::npos);
  size_t ux = m->out().find(" -- Upper X Bound: ", at), ly = m->out().find(" -- Lower Y Bound: ", at),
         uy = m->out().find(" -- Upper Y Bound: ", at);
  EXPECT_LT(ux, ly);
  EXPECT_LT(ly, uy);
  quitAll({&talker, m.get()});
  EXPECT_EQ(m->status(), 0);
}

#if defined(HLA_MONITOR_1516) && defined(REGION_TALK_1516)
TEST(HlaMonitor, DdmDumpFollowsTheMovingTalker1516) {
  ddmDumpFollowsTheMovingTalker(HLA_MONITOR_1516, REGION_TALK_1516, "example-ddm.xml", "ddm16");
}
#endif

#if defined(HLA_MONITOR_13) && defined(REGION_TALK_13)
TEST(HlaMonitor, DdmDumpFollowsTheMovingTalker13) {
  ddmDumpFollowsTheMovingTalker(HLA_MONITOR_13, REGION_TALK_13, "example-ddm.fed", "ddm13");
}
#endif

#if defined(HLA_MONITOR_1516)
TEST(HlaMonitor, FailedRegionEndsWith255) {
  Env env = testEnv("region");
  // A FOM without the dimensions X and Y.
  ChildProcess m(HLA_MONITOR_1516, {"--subWithDdm", "-x", "example-qvdExtend", "-F", "example-qvdExtend.xml"}, true,
                 env);
  ASSERT_TRUE(m.ended());
  EXPECT_EQ(m.status(), 255);
  EXPECT_EQ(m.out().rfind("Caught exception creating region: ", 0), 0u) << m.out();
  EXPECT_NE(m.out().find("\nExiting...\n"), std::string::npos) << m.out();
}
#endif

#if defined(HLA_MONITOR_4)
// Its default modules declare the dimensions X and Y, but the standard's
// classes name none: the RTI refuses the lists' region, class by class, and
// the monitor says so and runs on with its class subscriptions.
TEST(HlaMonitor, RegionOnTheStandardsClassesIsRefusedAndItRunsOn) {
  Env env = testEnv("unrouted");
  auto m = monitor(HLA_MONITOR_4, {"--subWithDdm", "-x", "Unrouted"}, env);
  ASSERT_TRUE(m->waitFor("Quorvid: RTI exception in subscribeObjectClass: region ", true)) << m->out() << m->err();
  m->pump(1.0);
  EXPECT_EQ(m->status(), -1) << "it ended: " << m->out() << m->err();
  quitAll({m.get()});
  EXPECT_EQ(m->status(), 0);
}
#endif

#if defined(HLA_MONITOR_4) && defined(RTI_ADMIN)
TEST(HlaMonitor, RtiShutdownEndsTheMonitor) {
  Env env = testEnv("shut");
  auto m = monitor(HLA_MONITOR_4, {"-x", "ShutMe"}, env);
  // On a loaded machine the monitor may not have joined yet: a shutdown
  // before its join would end no one.
  bool joined = false;
  for (int i = 0; i < 100 && !joined; ++i) {
    ChildProcess list(RTI_ADMIN, {"ShutMe", "list"}, false, env);
    joined = list.ended() && list.status() == 0 && list.out().find("federate ") != std::string::npos;
    if (!joined) m->pump(0.2);
  }
  ASSERT_TRUE(joined) << m->out() << m->err();
  ChildProcess admin(RTI_ADMIN, {"ShutMe", "shutdown"}, false, env);
  ASSERT_TRUE(admin.ended());
  ASSERT_TRUE(m->waitFor("Shutting down: ", true)) << m->out() << m->err();
  ASSERT_TRUE(m->ended());
  EXPECT_EQ(m->status(), 0);
}
#endif

#if defined(HLA_MONITOR_13)
TEST(HlaMonitor, MissingFomEndsWithOneAndPrintsNothing) {
  Env env = testEnv("nofom");
  ChildProcess m(HLA_MONITOR_13, {"-F", "no-such-file.fed"}, true, env);
  ASSERT_TRUE(m.ended());
  EXPECT_EQ(m.status(), 1);
  EXPECT_EQ(m.out(), "");
}
#endif

#if defined(HLA_MONITOR_1516)
TEST(HlaMonitor, UnknownMapperLibraryFailsTheConnection) {
  Env env = testEnv("nolib");
  ChildProcess m(HLA_MONITOR_1516, {"-f", "/tmp/libEvil.so"}, true, env);
  ASSERT_TRUE(m.ended());
  EXPECT_EQ(m.status(), 1);
  EXPECT_EQ(m.out(), "");
}

TEST(HlaMonitor, ControlRegistrationOnlyWithItsOwnMapperAndViewControl) {
  const std::string line = "Vistrel control (IEEE 1516-2000): registration";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool registered;
  };
  const Case cases[] = {
      {"own", {"-n", "4", "-F", "example-ddm.xml"}, true},
      {"lib", {"-n", "4", "-F", "example-ddm.xml", "-f", "libRprFomMapper"}, false},
      {"noclass", {"-n", "4", "-F", "monitor-test.xml"}, false},
      {"quiet", {"-F", "example-ddm.xml"}, false},
  };
  for (const Case& c : cases) {
    Env env = testEnv(std::string("reg") + c.name);
    ChildProcess m(HLA_MONITOR_1516, c.args, true, env);
    m.pump(1.5);
    ASSERT_TRUE(m.quit()) << c.name << m.err();
    EXPECT_EQ(m.status(), 0) << c.name << m.err();
    EXPECT_EQ(countOf(m.out() + m.err(), line), c.registered ? 1 : 0) << c.name << "\n" << m.out() << m.err();
  }
}
#endif
