// Our programs with the standard's own merged RPR FOM 2.0 module in place of
// our RPR file (found first on QV_FOM_PATH), our module beside it: what one
// sends, the other decodes whole.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include "childProcess.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

Env testEnv(const std::string& name) {
  return {{"QV_RTI_DOMAIN", "rprref" + std::to_string(getpid()) + name},
          {"QV_FOM_PATH", std::string(REFERENCE_DIR) + ":" + FOM_DIR}};
}

}  // namespace

TEST(RprReferencePrograms, TheMonitorDecodesTalksFireAndAircraft) {
  Env env = testEnv("talk");
  ChildProcess monitor(HLA_MONITOR_4, {"-x", "Tarnuvo-2025"}, true, env);
  monitor.pump(1.5);
  ChildProcess talk(TALK_HLA1516E, {}, false, env);
  // The attacker is the aircraft's object name, which the RTI gives.
  ASSERT_TRUE(monitor.waitFor("Attacker: HLA")) << monitor.out() << monitor.err();
  ASSERT_TRUE(monitor.waitFor("Aircraft")) << monitor.out();
  EXPECT_EQ(monitor.err().find("cannot decode"), std::string::npos) << monitor.err();
  talk.signal(SIGKILL);
  ASSERT_TRUE(talk.ended());
  EXPECT_TRUE(monitor.quit());
  EXPECT_EQ(monitor.status(), 0);
}

TEST(RprReferencePrograms, TransponderListenHearsTransponderTalk) {
  Env env = testEnv("iff");
  ChildProcess listen(IFF_LISTEN_1516E, {}, true, env);
  ChildProcess talk(IFF_TALK_1516E, {}, false, env);
  ASSERT_TRUE(listen.waitFor("*** Discovered ")) << listen.out() << listen.err();
  ASSERT_TRUE(listen.waitFor("Received Interrogation Interaction!\n")) << listen.out() << listen.err();
  ASSERT_TRUE(listen.waitFor("Received Reply Interaction!\n")) << listen.out();
  EXPECT_EQ(listen.err().find("cannot decode"), std::string::npos) << listen.err();
  talk.signal(SIGKILL);
  ASSERT_TRUE(talk.ended());
  EXPECT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0);
}
