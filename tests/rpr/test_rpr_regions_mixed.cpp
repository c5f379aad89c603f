// The HLA 1.3 region talker and the IEEE 1516 region listener in one
// federation, as an RTI serving both APIs runs them: the talker's FED file
// and the listener's XML model are one FOM (one root, the routing space's
// dimensions are the dimensions), whichever of them creates the federation.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "childProcess.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

Env env(const std::string& name) {
  return {{"QV_RTI_DOMAIN", "mixed" + std::to_string(getpid()) + name}, {"QV_FOM_PATH", FOM_PATH}};
}

void listenerHearsTalker(bool listenerFirst) {
  const Env e = env(listenerFirst ? "listener" : "talker");
  std::unique_ptr<ChildProcess> listener, talker;
  if (listenerFirst) {
    listener = std::make_unique<ChildProcess>(REGION_LISTEN, std::vector<std::string>{}, true, e);
    listener->pump(2.0);  // its federation is up and it has joined
    talker = std::make_unique<ChildProcess>(REGION_TALK_13, std::vector<std::string>{}, true, e);
  } else {
    talker = std::make_unique<ChildProcess>(REGION_TALK_13, std::vector<std::string>{}, true, e);
    ASSERT_TRUE(talker->waitFor("Entity Location: 35.705", false, 30)) << talker->out() << talker->err();
    listener = std::make_unique<ChildProcess>(REGION_LISTEN, std::vector<std::string>{}, true, e);
  }
  EXPECT_TRUE(listener->waitForLine("Entity in scope. Location: 35.70", false, 30))
      << listener->out() << listener->err() << talker->out() << talker->err();
  EXPECT_TRUE(listener->waitForLine("Emitter in scope. Emitter #: 23", false, 30)) << listener->out();
  EXPECT_TRUE(listener->waitForLine("Reflect Update F18 Entity(", false, 30)) << listener->out();
  ASSERT_TRUE(talker->quit());
  ASSERT_TRUE(listener->quit());
  EXPECT_EQ(talker->status(), 0) << talker->err();
  EXPECT_EQ(listener->status(), 0) << listener->err();
  EXPECT_EQ(talker->err(), "");
  EXPECT_EQ(listener->err(), "");
}

}  // namespace

TEST(MixedRegionPrograms, ListenerFirstHearsTheHla13Talker) { listenerHearsTalker(true); }

TEST(MixedRegionPrograms, Hla13TalkerFirstIsHeardByTheListener) { listenerHearsTalker(false); }
