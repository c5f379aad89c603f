// The HLA programs on their failure paths, run as a user runs them: each RTI
// service they call on their way in made to fail (QV_RTI_FAIL), a FOM without
// the regions' dimensions or with attributes that name none, the RTI hub
// killed under them, and a start from the build tree with nothing in the
// environment. None may end by an uncaught
// exception (status 134); each ends with its own text and status.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "childProcess.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string domainFor(const std::string& name) { return "fp" + std::to_string(getpid()) + name; }

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The project's FOM file without its data distribution: no dimensions
// (IEEE 1516) or routing spaces (HLA 1.3), and no attribute naming them.
std::string withoutRegions(const std::string& file) {
  std::string text = readFile(std::string(FOM_DIR) + "/" + file);
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0) {
    text = std::regex_replace(text, std::regex("<dimensions>[\\s\\S]*?</dimensions>"), "");
    return std::regex_replace(text, std::regex("\\s+dimensions=\"[^\"]*\""), "");
  }
  size_t at = text.find("(spaces");
  if (at == std::string::npos) return text;
  size_t end = at;
  std::vector<std::string> spaces;
  for (int depth = 0; end < text.size(); ++end) {
    if (text[end] == '(') ++depth;
    if (text[end] == ')' && --depth == 0) break;
  }
  std::smatch m;
  std::string block = text.substr(at, end + 1 - at);
  for (auto it = block.cbegin(); std::regex_search(it, block.cend(), m, std::regex("\\(space ([A-Za-z0-9_]+)"));
       it = m.suffix().first)
    spaces.push_back(m[1]);
  text.erase(at, end + 1 - at);
  for (const std::string& s : spaces) text = std::regex_replace(text, std::regex("\\s+" + s + "\\b"), "");
  return text;
}

// The project's FOM file with its dimensions (routing spaces) declared but
// named by no attribute or interaction class: every region is refused where
// it is used.
std::string unrouted(const std::string& file) {
  std::string text = readFile(std::string(FOM_DIR) + "/" + file);
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0)
    return std::regex_replace(text, std::regex("\\s+dimensions=\"[^\"]*\""), "");
  size_t at = text.find("(objects");
  if (at == std::string::npos) return text;
  std::smatch m;
  std::string head = text.substr(0, at), rest = text.substr(at);
  for (auto it = head.cbegin(); std::regex_search(it, head.cend(), m, std::regex("\\(space ([A-Za-z0-9_]+)"));
       it = m.suffix().first)
    rest = std::regex_replace(rest, std::regex("\\s+" + m[1].str() + "\\b"), "");
  return head + rest;
}

// A directory of the test's own, removed at the end.
class TempDir {
public:
  TempDir() {
    char pattern[] = "/tmp/failpaths-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) std::cerr << "cannot remove " << path_ << "\n";
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(path_ + "/" + name) << text; }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

enum class Fom {
  Own,        // the project's
  NoRegions,  // without the regions' dimensions (withoutRegions)
  Unrouted,   // the dimensions named by nothing (unrouted)
};

enum class Ending {
  Ends,      // ends by itself with the status
  RunsOn,    // keeps running (with its text said): q ends it with the status
};

struct FailCase {
  std::string label;
  const char* program;
  const char* fedFile;      // the FED / FOM file the program names
  std::string failService;  // QV_RTI_FAIL, or empty
  Fom fom;                  // the FOM file the program finds
  std::string text;         // said on standard output or error (empty: nothing asked)
  int status;
  Ending ending;
};

std::ostream& operator<<(std::ostream& os, const FailCase& c) { return os << c.label; }

class FailPath : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailPath, EndsWithItsTextAndStatus) {
  const FailCase& c = GetParam();
  TempDir dir;
  Env env = {{"QV_RTI_DOMAIN", domainFor(c.label)}};
  if (!c.failService.empty()) env.push_back({"QV_RTI_FAIL", c.failService});
  if (c.fom != Fom::Own) {
    dir.write(c.fedFile, c.fom == Fom::NoRegions ? withoutRegions(c.fedFile) : unrouted(c.fedFile));
    env.push_back({"QV_FOM_PATH", dir.path()});
  }
  ChildProcess p(c.program, {}, true, env, dir.path());
  auto said = [&] { return (p.out() + p.err()).find(c.text) != std::string::npos; };
  if (c.ending == Ending::RunsOn) {
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!said() && Clock::now() < deadline && p.status() < 0) p.pump(0.1);
    p.pump(1.5);
    EXPECT_EQ(p.status(), -1) << "it ended: " << p.out() << p.err();
    EXPECT_TRUE(p.quit()) << p.out() << p.err();
  } else {
    // The hyperspace talker runs out its 200 frames of 0.05 s first.
    ASSERT_TRUE(p.ended(60.0)) << p.out() << p.err();
  }
  EXPECT_TRUE(said()) << "expected \"" << c.text << "\"\nout: " << p.out() << "\nerr: " << p.err();
  EXPECT_EQ(p.status(), c.status) << p.out() << p.err();
  EXPECT_EQ(p.err().find("terminate called"), std::string::npos) << p.err();
}

std::vector<FailCase> failCases() {
  std::vector<FailCase> cases;
  const std::string noConn = "Failed to initialize exercise connection: ";
  (void)noConn;
#if defined(REGION_TALK_1516)
  {
    const std::string ddm = "Exception Caught: Make sure that DDM is enabled.\n";
    const std::string frame = "Caught Unknown Exception in. int main(int, char**)[regionTalk.cpp:";
    auto add = [&](const std::string& service, const std::string& text, int status) {
      cases.push_back({"regionTalk1516_" + service, REGION_TALK_1516, "example-ddm.xml", service, Fom::Own, text, status,
                       Ending::Ends});
    };
    add("createFederationExecution", noConn, 1);
    add("joinFederationExecution", noConn, 1);
    for (const char* s : {"getDimensionHandle", "getDimensionUpperBound", "createRegion", "commitRegionModifications",
                          "publishObjectClassAttributes", "reserveObjectInstanceName"})
      add(s, ddm, 0);
    // Past its set-up the federation counts as lost, and the frame loop ends;
    // so does a region that cannot follow the entity (its bounds are first
    // set in the loop).
    for (const char* s :
         {"registerObjectInstanceWithRegions", "updateAttributeValues", "evokeMultipleCallbacks", "setRangeBounds"})
      add(s, frame, 0);
    cases.push_back({"regionTalk1516_noDimensions", REGION_TALK_1516, "example-ddm.xml", "", Fom::NoRegions, ddm, 0,
                     Ending::Ends});
    // Its registrations in the region refused: told, and it flies on unseen.
    cases.push_back({"regionTalk1516_unrouted", REGION_TALK_1516, "example-ddm.xml", "", Fom::Unrouted,
                     "Quorvid: RTI exception in registerObject: region ", 0, Ending::RunsOn});
  }
#endif
#if defined(REGION_TALK_13)
  {
    const std::string ddm = "Exception Caught: Make sure that DDM is enabled.\n";
    const std::string frame = "Caught Unknown Exception in. int main(int, char**)[regionTalk.cpp:";
    auto add = [&](const std::string& service, const std::string& text, int status) {
      cases.push_back({"regionTalk13_" + service, REGION_TALK_13, "example-ddm.fed", service, Fom::Own, text, status,
                       Ending::Ends});
    };
    add("joinFederationExecution", noConn, 1);
    for (const char* s : {"getRoutingSpaceHandle", "getDimensionHandle", "createRegion",
                          "notifyAboutRegionModification", "publishObjectClass"})
      add(s, ddm, 0);
    for (const char* s : {"registerObjectInstanceWithRegion", "updateAttributeValues", "tick"}) add(s, frame, 0);
    cases.push_back({"regionTalk13_noRoutingSpace", REGION_TALK_13, "example-ddm.fed", "", Fom::NoRegions, ddm, 0,
                     Ending::Ends});
    cases.push_back({"regionTalk13_unrouted", REGION_TALK_13, "example-ddm.fed", "", Fom::Unrouted,
                     "Quorvid: RTI exception in registerObject: region ", 0, Ending::RunsOn});
  }
#endif
#if defined(REGION_LISTEN)
  {
    auto add = [&](const std::string& service, const std::string& text, int status, Ending ending) {
      cases.push_back(
          {"regionListen_" + service, REGION_LISTEN, "example-ddm.xml", service, Fom::Own, text, status, ending});
    };
    add("joinFederationExecution", noConn, 1, Ending::Ends);
    add("enableAttributeScopeAdvisorySwitch",
        "Caught an exception attempting to enable the Attribute Scope Advisory Switch. Please make sure Force Full "
        "Compliance is turned on.\n",
        0, Ending::Ends);
    // Its lists are then made without regions, and it listens on.
    for (const char* s :
         {"getDimensionHandle", "getDimensionUpperBound", "createRegion", "setRangeBounds", "commitRegionModifications"})
      add(s, "Cannot create region: failure injected into " + std::string(s) + "\n", 0, Ending::RunsOn);
    add("subscribeObjectClassAttributesWithRegions", "", 0, Ending::RunsOn);
    cases.push_back({"regionListen_noDimensions", REGION_LISTEN, "example-ddm.xml", "", Fom::NoRegions,
                     "Cannot create region: ", 0, Ending::RunsOn});
    cases.push_back({"regionListen_unrouted", REGION_LISTEN, "example-ddm.xml", "", Fom::Unrouted,
                     "Quorvid: RTI exception in subscribeObjectClass: region ", 0, Ending::RunsOn});
  }
#endif
#if defined(HYPERSPACE_TALK)
  {
    auto add = [&](const std::string& service) {
      cases.push_back({"hyperspaceTalk_" + service, HYPERSPACE_TALK, "QuorvidMC02.fed", service, Fom::Own,
                       "Caught exception: RTI::RTIinternalError: failure injected into " + service + "\n", 0,
                       Ending::Ends});
    };
    for (const char* s : {"getRoutingSpaceHandle", "getDimensionHandle", "createRegion",
                          "notifyAboutRegionModification", "publishObjectClass", "registerObjectInstanceWithRegion"})
      add(s);
    cases.push_back({"hyperspaceTalk_noRoutingSpace", HYPERSPACE_TALK, "QuorvidMC02.fed", "", Fom::NoRegions,
                     "Caught exception: ", 0, Ending::Ends});
    cases.push_back({"hyperspaceTalk_unrouted", HYPERSPACE_TALK, "QuorvidMC02.fed", "", Fom::Unrouted,
                     "Quorvid: RTI exception in registerObject: region ", 0, Ending::Ends});
  }
#endif
#if defined(HLA_MONITOR_1516)
  {
    // Every failure past the join reaches the shutdown handler.
    cases.push_back({"hlaMonitor1516_joinFederationExecution", HLA_MONITOR_1516, "Ostrel-RPR2-1-10.xml",
                     "joinFederationExecution", Fom::Own, "", 1, Ending::Ends});
    cases.push_back({"hlaMonitor1516_subscribeObjectClassAttributes", HLA_MONITOR_1516, "Ostrel-RPR2-1-10.xml",
                     "subscribeObjectClassAttributes", Fom::Own,
                     "Shutting down: failure injected into subscribeObjectClassAttributes\n", 0, Ending::Ends});
  }
#endif
#if defined(HLA_MONITOR_13)
  cases.push_back({"hlaMonitor13_subscribeObjectClassAttributes", HLA_MONITOR_13, "Ostrel-RPR2-1-10.fed",
                   "subscribeObjectClassAttributes", Fom::Own,
                   "Shutting down: failure injected into subscribeObjectClassAttributes\n", 0,
                   Ending::Ends});
#endif
  return cases;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FailPath);
INSTANTIATE_TEST_SUITE_P(Programs, FailPath, ::testing::ValuesIn(failCases()),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return i.param.label; });

// ---- The hub killed under a running program ----

class HubKilled : public ::testing::Test {
protected:
  // Starts the federation's hub as the test's own process and waits until
  // it serves.
  void startHub(const std::string& federation, const std::string& name) {
    fed_ = federation;
    env_ = {{"QV_RTI_DOMAIN", domainFor(name)}, {"QV_RTI_IDLE", "30"}};
    hub_.reset(new ChildProcess(RTI_HUB, {federation}, false, env_));
    for (int i = 0; i < 100; ++i) {
      ChildProcess admin(RTI_ADMIN, {federation, "list"}, false, env_);
      if (admin.ended() && admin.err().find("no hub serves") == std::string::npos) return;
      usleep(100 * 1000);
    }
    FAIL() << "the hub of " << federation << " does not serve";
  }
  // Waits until the hub's list of the federation shows text (a federate or
  // an object that has joined or been registered).
  bool listed(const std::string& text, double seconds = 30.0) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      ChildProcess admin(RTI_ADMIN, {fed_, "list"}, false, env_);
      if (admin.ended() && admin.out().find(text) != std::string::npos) return true;
      usleep(100 * 1000);
    }
    return false;
  }
  std::unique_ptr<ChildProcess> start(const char* program, const std::vector<std::string>& args = {}) {
    return std::unique_ptr<ChildProcess>(new ChildProcess(program, args, true, env_));
  }
  // Kills the hub; the time of the kill.
  Clock::time_point killHub() {
    hub_->signal(SIGKILL);
    EXPECT_TRUE(hub_->ended());
    return Clock::now();
  }
  std::string fed_;
  Env env_;
  std::unique_ptr<ChildProcess> hub_;
};

// The region talkers end their frame loop through the frame's handlers.
void talkerEndsThroughTheFrame(ChildProcess& talker, Clock::time_point killed) {
  ASSERT_TRUE(talker.ended(10.0)) << talker.out() << talker.err();
  // A frame is a second long; the next one finds the federation gone.
  EXPECT_LT(since(killed), 3.0);
  EXPECT_NE(talker.out().find("Caught Unknown Exception in. int main(int, char**)[regionTalk.cpp:"),
            std::string::npos)
      << talker.out() << talker.err();
  EXPECT_EQ(talker.status(), 0) << talker.err();
}

#if defined(REGION_TALK_1516)
TEST_F(HubKilled, RegionTalk1516EndsThroughTheFrame) {
  startHub("QuorvidDDM", "kt16");
  auto talker = start(REGION_TALK_1516);
  ASSERT_TRUE(talker->waitForLine("Entity Location: 35.7057")) << talker->out() << talker->err();
  talkerEndsThroughTheFrame(*talker, killHub());
}
#endif

#if defined(REGION_TALK_13)
TEST_F(HubKilled, RegionTalk13EndsThroughTheFrame) {
  startHub("QuorvidDDM", "kt13");
  auto talker = start(REGION_TALK_13);
  ASSERT_TRUE(talker->waitForLine("Entity Location: 35.7057")) << talker->out() << talker->err();
  talkerEndsThroughTheFrame(*talker, killHub());
}
#endif

#if defined(REGION_LISTEN) && defined(REGION_TALK_1516)
// The listener's lists drop the talker's entity and emitter: it prints them
// no more, and listens on until q.
TEST_F(HubKilled, RegionListenDropsTheObjectsOfTheLostFederation) {
  startHub("QuorvidDDM", "kl");
  auto listener = start(REGION_LISTEN);
  listener->pump(1.0);
  auto talker = start(REGION_TALK_1516);
  ASSERT_TRUE(listener->waitForLine("Entity in scope. Location: ", false, 30.0)) << listener->out()
                                                                                 << listener->err();
  ASSERT_TRUE(listener->waitForLine("Emitter in scope. Emitter #: 23", false, 30.0)) << listener->out();
  killHub();
  // At most the pass under way still prints them.
  listener->pump(2.5);
  size_t mark = listener->out().size();
  listener->pump(3.0);
  std::string after = listener->out().substr(mark);
  EXPECT_EQ(countOf(after, "in scope"), 0) << after;
  EXPECT_EQ(listener->status(), -1) << listener->err();
  ASSERT_TRUE(listener->quit());
  EXPECT_EQ(listener->status(), 0) << listener->err();
  ASSERT_TRUE(talker->ended(10.0));
  EXPECT_EQ(talker->status(), 0);
}
#endif

#if defined(HYPERSPACE_TALK)
// It does not look at its connection: it runs out its 200 frames, then 0.
TEST_F(HubKilled, HyperspaceTalkRunsOutItsFrames) {
  startHub("QuorvidMC02", "kh");
  auto talker = start(HYPERSPACE_TALK);
  ASSERT_TRUE(listed(" Red F18 ")) << talker->err();
  ASSERT_EQ(talker->status(), -1) << talker->err();
  killHub();
  ASSERT_TRUE(talker->ended(30.0)) << talker->out() << talker->err();
  EXPECT_EQ(talker->status(), 0) << talker->err();
  EXPECT_EQ(talker->out(), "");
}
#endif

#if defined(HLA_MONITOR_1516)
TEST_F(HubKilled, MonitorShutsDown) {
  startHub("Tarnuvo-2025", "km");
  auto monitor = start(HLA_MONITOR_1516);
  ASSERT_TRUE(listed(" hlaNetdump")) << monitor->err();
  monitor->pump(0.5);  // past its subscriptions
  ASSERT_EQ(monitor->status(), -1) << monitor->err();
  auto killed = killHub();
  ASSERT_TRUE(monitor->ended(10.0)) << monitor->out() << monitor->err();
  EXPECT_LT(since(killed), 3.0);
  EXPECT_EQ(countOf(monitor->err(), "Shutting down: "), 1) << monitor->err();
  EXPECT_EQ(monitor->status(), 0);
}
#endif

// ---- Started from the build tree with an empty environment ----

#if defined(REGION_TALK_1516) && defined(HLA_MONITOR_13)
// Nothing names the FOM directory (env -i): the build tree has it where an
// installed program looks, relative to the program.
TEST(BuildTree, ProgramsFindTheirFomWithAnEmptyEnvironment) {
  // The test's own domain, and the sanitizers' settings of a checking build.
  std::vector<std::string> args{"-i", "QV_RTI_DOMAIN=" + domainFor("env")};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) args.push_back(std::string(name) + "=" + v);
  auto with = [&](const char* program) {
    std::vector<std::string> a = args;
    a.push_back(program);
    return a;
  };
  ChildProcess talker("/usr/bin/env", with(REGION_TALK_1516), true, {}, "/");
  ASSERT_TRUE(talker.waitForLine("Entity Location: 35.705")) << talker.out() << talker.err();
  ASSERT_TRUE(talker.quit());
  EXPECT_EQ(talker.status(), 0) << talker.err();

  // One from another directory of the build tree (an HLA 1.3 FED file).
  ChildProcess monitor("/usr/bin/env", with(HLA_MONITOR_13), true, {}, "/");
  monitor.pump(1.5);
  EXPECT_EQ(monitor.status(), -1) << monitor.err();
  ASSERT_TRUE(monitor.quit());
  EXPECT_EQ(monitor.status(), 0) << monitor.err();
  EXPECT_EQ(monitor.err().find("cannot read FOM"), std::string::npos) << monitor.err();
}
#endif

}  // namespace
