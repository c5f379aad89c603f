// The HLA programs on their failure paths, run as a user runs them; here a
// start from the build tree with nothing in the environment.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include "childProcess.h"

namespace {

std::string domainFor(const std::string& name) { return "fp" + std::to_string(getpid()) + name; }

// ---- Started from the build tree with an empty environment ----

#if defined(REGION_TALK_1516) && defined(HLA_MONITOR_13)
// Nothing names the FOM directory (env -i): the build tree has it where an
// installed program looks, relative to the program.
TEST(BuildTree, ProgramsFindTheirFomWithAnEmptyEnvironment) {
  const std::string domain = "QV_RTI_DOMAIN=" + domainFor("env");
  ChildProcess talker("/usr/bin/env", {"-i", domain, REGION_TALK_1516}, true, {}, "/");
  ASSERT_TRUE(talker.waitForLine("Entity Location: 35.705")) << talker.out() << talker.err();
  ASSERT_TRUE(talker.quit());
  EXPECT_EQ(talker.status(), 0) << talker.err();

  // One from another directory of the build tree (an HLA 1.3 FED file).
  ChildProcess monitor("/usr/bin/env", {"-i", domain, HLA_MONITOR_13}, true, {}, "/");
  monitor.pump(1.5);
  EXPECT_EQ(monitor.status(), -1) << monitor.err();
  ASSERT_TRUE(monitor.quit());
  EXPECT_EQ(monitor.status(), 0) << monitor.err();
  EXPECT_EQ(monitor.err().find("cannot read FOM"), std::string::npos) << monitor.err();
}
#endif

}  // namespace
