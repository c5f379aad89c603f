// The stand-in RTI as a user runs it: federate processes start the hub on
// demand and meet through it; killing, stopping and shutting down behave as
// a real RTI's would. Each test runs in its own test domain, and its hub
// leaves on its own once the federation is empty.
#include "rtiCoreSupport.h"

#include <childProcess.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Fixture that runs probes, and through them the hub, as separate processes. Probes are kept in
// procs_ until teardown, while admin runs belong to the caller. A test need not stop its hub, but
// its federates must be able to leave, since teardown fails if the hub outlasts them.
class RtiProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name plus process id keeps two tests, or two runs of the same test at once, from
    // meeting in one hub.
    domain_ = std::string("core-") + info->name() + "-" + std::to_string(getpid());
    env_ = {{"QV_RTI_DOMAIN", domain_}, {"QV_RTI_IDLE", "0.5"}, {"QV_RTI_EXEC", RTI_HUB}};
  }
  void TearDown() override {
    // Nothing may stay behind: the hub leaves once the federation is empty.
    procs_.clear();
    EXPECT_TRUE(hubGone()) << "the hub of " << fed_ << " is still running";
  }

  // Starts a federate and returns without waiting for it to join, so callers wait for "joined"
  // wherever order matters. The reference stays good when procs_ grows, because the vector moves
  // the pointers and not the processes. Settings in extra go to this probe alone; a hub setting
  // must therefore be on the probe that starts the hub.
  ChildProcess& probe(const std::vector<std::string>& args, const Env& extra = {}) {
    std::vector<std::string> a{"fed=" + fed_, "fom=" + testFom("CoreTest.xml")};
    a.insert(a.end(), args.begin(), args.end());
    Env env = env_;
    env.insert(env.end(), extra.begin(), extra.end());
    procs_.push_back(std::make_unique<ChildProcess>(RTI_PROBE, a, true, env));
    return *procs_.back();
  }
  // Runs the admin tool with the federation name put first, so {"list"} becomes "CoreProcess
  // list". It gets env_ without any probe's extra settings.
  std::unique_ptr<ChildProcess> admin(const std::vector<std::string>& args) {
    std::vector<std::string> a{fed_};
    a.insert(a.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(RTI_ADMIN, a, false, env_);
  }
  // Polls with the admin tool until it reports that no hub answers. Exit status 1 is not enough by
  // itself: the message must match too, so that another failure is not taken for a hub that has
  // left. The deadline is checked between runs, so a slow last run can overstep it.
  bool hubGone(double seconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      auto a = admin({"list"});
      if (a->ended() && a->status() == 1 && a->err().find("no hub serves") != std::string::npos) return true;
      usleep(100 * 1000);
    }
    return false;
  }

  std::string fed_ = "CoreProcess";
  std::string domain_;
  Env env_;
  std::vector<std::unique_ptr<ChildProcess>> procs_;
};

// Counts matches, overlapping ones included, as the search resumes one character further: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(RtiProcesses, DiscoveryThenFiveReflections) {
  ChildProcess& sub = probe({"role=sub", "name=listener"});
  ASSERT_TRUE(sub.waitForLine("joined")) << sub.out() << sub.err();
  ChildProcess& pub = probe({"role=pub", "name=talker", "object=Jet", "count=5"});
  ASSERT_TRUE(pub.waitForLine("sent 5")) << pub.out() << pub.err();
  ASSERT_TRUE(sub.waitForLine("discover 1 Jet"));
  // Pumps for up to about five seconds, as the publisher's "sent 5" says nothing about what the
  // subscriber has received so far.
  for (int i = 0; i < 50 && count(sub.out(), "reflect 1 1\n") < 5; ++i) sub.pump(0.1);
  // Comparing the whole output also catches a sixth reflection, a wrong order or a stray line. The
  // listener's handle is 1 because it had joined before the talker was started.
  EXPECT_EQ(sub.out(), "joined 1\ndiscover 1 Jet\n" + std::string("reflect 1 1\n") + "reflect 1 1\nreflect 1 1\n" +
                           "reflect 1 1\nreflect 1 1\n");
  EXPECT_TRUE(pub.quit());
  EXPECT_TRUE(sub.waitForLine("remove 1"));
  EXPECT_TRUE(sub.quit());
  EXPECT_EQ(sub.status(), 0);
}

TEST_F(RtiProcesses, AKilledPublishersInstanceIsRemovedWithinASecond) {
  ChildProcess& sub = probe({"role=sub"});
  ASSERT_TRUE(sub.waitForLine("joined"));
  ChildProcess& pub = probe({"role=pub", "count=5"});
  ASSERT_TRUE(pub.waitForLine("sent 5"));
  ASSERT_TRUE(sub.waitForLine("discover 1 V1"));
  // SIGKILL leaves the publisher no chance to resign, so the removal has to come from the hub
  // noticing the lost connection.
  pub.signal(SIGKILL);
  auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(sub.waitForLine("remove 1", false, 1.0)) << sub.out();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count(), 1.0);
  // Its name is free again.
  ChildProcess& again = probe({"role=pub", "count=1", "object=V1"});
  EXPECT_TRUE(again.waitForLine("sent 1")) << again.out();
  // The name is reused but the handle is not: the second V1 is instance 2, so it cannot be
  // mistaken for the removed one.
  EXPECT_TRUE(sub.waitForLine("discover 2 V1"));
  EXPECT_TRUE(again.quit());
  EXPECT_TRUE(sub.quit());
}

TEST_F(RtiProcesses, AStoppedSubscriberIsDroppedAndSlowsNobody) {
  // The settings must be on the first probe, whose start brings up the hub. 20000 updates of size
  // 1000 come to 20000000, twenty times the cap, so a subscriber that stops reading is bound to
  // fall behind.
  const Env cap{{"QV_RTI_QUEUE_CAP", "1000000"}, {"QV_RTI_STALL", "0.5"}};
  const int updates = 20000;
  ChildProcess& live = probe({"role=sub", "name=live", "quiet=1", "expect=" + std::to_string(updates)}, cap);
  ASSERT_TRUE(live.waitForLine("joined"));
  ChildProcess& stalled = probe({"role=sub", "name=stalled", "quiet=1"}, cap);
  ASSERT_TRUE(stalled.waitForLine("joined"));
  stalled.signal(SIGSTOP);
  ChildProcess& pub = probe({"role=pub", "count=" + std::to_string(updates), "size=1000"}, cap);
  // The hub lets it go while it is still stopped.
  bool dropped = false;
  for (int i = 0; i < 100 && !dropped; ++i) {
    auto list = admin({"list"});
    // Seeing live in the list is required as well; otherwise an empty or failed listing would pass
    // for stalled having been dropped.
    dropped = list->ended() && list->out().find(" stalled ") == std::string::npos &&
              list->out().find(" live ") != std::string::npos;
    if (!dropped) usleep(100 * 1000);
  }
  EXPECT_TRUE(dropped);
  // It learns why once it reads again, if it does so before the hub closes
  // its socket for good: so at once, not after the traffic.
  stalled.signal(SIGCONT);
  EXPECT_TRUE(stalled.waitForLine("lost dropped by the hub for not reading: ")) << stalled.out();
  EXPECT_TRUE(stalled.ended());
  EXPECT_TRUE(pub.waitForLine("sent " + std::to_string(updates), false, 60.0)) << pub.out() << pub.err();
  EXPECT_TRUE(live.waitForLine("reflected " + std::to_string(updates), false, 60.0)) << live.out();
  EXPECT_TRUE(pub.quit());
  EXPECT_TRUE(live.quit());
}

TEST_F(RtiProcesses, ManyFederatesCreatingAndJoiningAtOnceAllGetIn) {
  const int n = 8;
  std::vector<ChildProcess*> members;
  // All eight are started before any is waited for, so that starting the hub, creating the
  // federation and joining really compete.
  for (int i = 0; i < n; ++i) members.push_back(&probe({"role=member", "name=m" + std::to_string(i)}));
  std::set<std::string> handles;
  for (ChildProcess* m : members) {
    ASSERT_TRUE(m->waitForLine("joined")) << m->out() << m->err();
    std::istringstream in(m->out());
    std::string word, h;
    in >> word >> h;
    handles.insert(h);
  }
  // Equal handles would collapse in the set, so a size of 8 proves that no two federates were
  // given the same one.
  EXPECT_EQ(handles.size(), static_cast<std::size_t>(n));
  auto list = admin({"list"});
  ASSERT_TRUE(list->ended());
  EXPECT_EQ(list->status(), 0);
  // The trailing space matters little to the heading: "federation" does not contain "federate", so
  // just the member lines count.
  EXPECT_EQ(count(list->out(), "federate "), n) << list->out();
  EXPECT_EQ(list->out().rfind("federation CoreProcess\n", 0), 0u) << list->out();
  for (ChildProcess* m : members) EXPECT_TRUE(m->quit());
}

TEST_F(RtiProcesses, AdminShutdownReachesEveryFederate) {
  ChildProcess& a = probe({"role=pub", "count=1", "object=Jet"});
  // Waiting here before starting the others gives this federate handle 1, which the "owner 1"
  // below relies on.
  ASSERT_TRUE(a.waitForLine("sent 1"));
  ChildProcess& b = probe({"role=sub"});
  ChildProcess& c = probe({"role=member"});
  ASSERT_TRUE(b.waitForLine("joined"));
  ASSERT_TRUE(c.waitForLine("joined"));
  auto list = admin({"list"});
  ASSERT_TRUE(list->ended());
  EXPECT_NE(list->out().find("object 1 Jet HLAobjectRoot.Vehicle owner 1\n"), std::string::npos) << list->out();
  // The reason is passed as three arguments and reaches the federates as one text joined by
  // spaces.
  auto down = admin({"shutdown", "closing", "for", "maintenance"});
  ASSERT_TRUE(down->ended());
  EXPECT_EQ(down->status(), 0) << down->err();
  for (ChildProcess* p : {&a, &b, &c}) {
    EXPECT_TRUE(p->waitForLine("lost closing for maintenance")) << p->out();
    EXPECT_TRUE(p->ended());
    EXPECT_EQ(p->status(), 0);
  }
}

TEST_F(RtiProcesses, FederatesOverTcpMeetThoseOnTheLocalSocket) {
  // The first federate starts the hub with a loopback TCP address (port
  // 24810); it talks TCP, the second the local socket.
  // The hub writes the secret TCP peers show into a file of the test's own.
  const std::string secret = "/tmp/qvrti-secret-" + domain_;
  const Env tcp{{"QV_RTI_TCP", "127.0.0.1:24810"}, {"QV_RTI_SECRET", secret}};
  // Added to env_ without the TCP address, so later probes and admin runs know the secret file yet
  // still use the local socket.
  env_.push_back({"QV_RTI_SECRET", secret});
  ChildProcess& pub = probe({"role=pub", "count=3", "object=Remote"}, tcp);
  ASSERT_TRUE(pub.waitForLine("sent 3")) << pub.out() << pub.err();
  // Started after the updates were sent: a late joiner must still discover the existing object.
  ChildProcess& sub = probe({"role=sub"});
  ASSERT_TRUE(sub.waitForLine("joined"));
  EXPECT_TRUE(sub.waitForLine("discover 1 Remote")) << sub.out();
  ChildProcess& late = probe({"role=sub", "name=viaTcp"}, tcp);
  EXPECT_TRUE(late.waitForLine("discover 1 Remote")) << late.out() << late.err();
  EXPECT_TRUE(pub.quit());
  EXPECT_TRUE(sub.waitForLine("remove 1"));
  EXPECT_TRUE(late.waitForLine("remove 1"));
  EXPECT_TRUE(sub.quit());
  EXPECT_TRUE(late.quit());
  // The file can go now: what remains is teardown's admin runs, which have no TCP address set.
  unlink(secret.c_str());
}

TEST_F(RtiProcesses, AdminWithoutAHubSaysSo) {
  auto list = admin({"list"});
  ASSERT_TRUE(list->ended());
  // hubGone depends on this status and message; changing either would make every teardown in this
  // fixture time out.
  EXPECT_EQ(list->status(), 1);
  EXPECT_EQ(list->err(), "qvRtiAdmin: no hub serves federation execution CoreProcess\n");
  auto bad = admin({"frobnicate"});
  ASSERT_TRUE(bad->ended());
  // An unknown command gives 2 even with no hub running, which keeps wrong usage apart from a
  // missing hub.
  EXPECT_EQ(bad->status(), 2);
}
