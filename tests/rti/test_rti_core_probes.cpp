// The hub with the four flavours' probe programs: federates of different API
// flavours meet in one federation; their handles agree because every one
// numbers the same FOM texts the hub handed it.
#include "childProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Process = std::unique_ptr<ChildProcess>;
using Env = std::vector<std::pair<std::string, std::string>>;

const std::string kFom = RTI_FOM_DIR "/probe2000.xml";

class CoreProbes : public ::testing::Test {
protected:
  void SetUp() override {
    domain_ = std::string("coreprobe_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(getpid());
  }
  Process probe(const char* program, std::vector<std::string> args, const Env& extra = {}) {
    args.insert(args.begin(), {"-f", kFom});
    args.insert(args.end(), {"--seconds", "120"});
    Env env{{"QV_RTI_DOMAIN", domain_}, {"QV_RTI_IDLE", "0.5"}};
    env.insert(env.end(), extra.begin(), extra.end());
    return Process(new ChildProcess(program, args, true, env));
  }
  std::string domain_;
};

}  // namespace

TEST_F(CoreProbes, FlavoursMeetInOneFederation) {
  // An IEEE 1516-2000 publisher creates the federation from a 2000 object
  // model, which every flavour reads. It updates until stopped: a subscriber
  // that joins after a few updates still gets the next ones.
  Process pub = probe(PROBE_HLA1516, {"-p", "Test", "-I", "Ping", "-o", "Thing", "-u", "0", "--interval", "0.1"});
  ASSERT_TRUE(pub->waitForLine("joined qvRtiProbe")) << pub->out() << pub->err();
  std::vector<Process> subs;
  for (const char* program : {PROBE_HLA13, PROBE_HLA1516E, PROBE_HLA4})
    subs.push_back(probe(program, {"-s", "Test", "-i", "Ping"}));
  for (auto& s : subs) ASSERT_TRUE(s->waitForLine("joined qvRtiProbe")) << s->out() << s->err();
  const std::regex reflect("reflect 1 Number=([0-9]+) Vector=([0-9]+)");
  const std::regex interaction("interaction Ping Count=[0-9]+");
  for (auto& s : subs) {
    ASSERT_TRUE(s->waitForLine("interaction Ping Count=")) << s->out() << s->err();
    ASSERT_TRUE(s->waitForLine("reflect 1 Number=")) << s->out() << s->err();
    // Every flavour decodes the publisher's values alike: both attributes of
    // one update carry the same number.
    for (const std::string& l : linesStarting(s->out(), "reflect ")) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(l, m, reflect)) << l;
      EXPECT_EQ(m[1], m[2]) << l;
    }
    for (const std::string& l : linesStarting(s->out(), "interaction ")) EXPECT_TRUE(std::regex_match(l, interaction)) << l;
    EXPECT_EQ(linesStarting(s->out(), "discover 1 Test Thing").size(), 1u) << s->out();
  }
  ASSERT_TRUE(pub->quit());
  for (auto& s : subs) {
    EXPECT_TRUE(s->waitForLine("remove 1")) << s->out();
    EXPECT_TRUE(s->quit());
  }
}
