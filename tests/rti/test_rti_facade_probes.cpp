// The four API flavours across processes, through their probe programs: a
// subscriber discovers a publisher's instance and reflects its updates, a
// killed publisher's instance is removed at once, many federates create and
// join one federation at the same moment, and an administrator's shutdown
// reaches every federate as a lost connection.
#include "childProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One row for each API, so that the same tests run against all of them. The members are string
// literals, and copying a row as a test parameter is cheap.
struct Flavour {
  const char* name;
  const char* probe;
  const char* fom;
  const char* discoverSuffix;  // the 2025 probe names the producing federate
};

// The last two rows share a FOM file but run different probes, and only the last expects a suffix
// on its discover line.
const Flavour kFlavours[] = {
    {"hla13", PROBE_HLA13, RTI_FOM_DIR "/probe.fed", ""},
    {"hla1516", PROBE_HLA1516, RTI_FOM_DIR "/probe2000.xml", ""},
    {"hla1516e", PROBE_HLA1516E, RTI_FOM_DIR "/probe2010.xml", ""},
    {"hla4", PROBE_HLA4, RTI_FOM_DIR "/probe2010.xml", " by Pub"},
};

// Test names stay the same from run to run.
void PrintTo(const Flavour& f, std::ostream* os) { *os << f.name; }

using Process = std::unique_ptr<ChildProcess>;

class ProbeTest : public ::testing::TestWithParam<Flavour> {
protected:
  // Each test runs its own federation: the domain is part of the hub's
  // socket name.
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info->name();
    // The name of a parameterised test holds a slash before the flavour, which would act as a
    // directory separator in the socket name.
    for (char& c : test)
      if (c == '/') c = '_';
    domain_ = "facade_" + test + "_" + std::to_string(getpid());
  }

  // Wraps the test's own arguments: {"-n", "Sub"} becomes -f, the flavour's FOM, -n Sub, --seconds
  // 120. The list is taken by value because it is changed here.
  Process probe(std::vector<std::string> args) {
    args.insert(args.begin(), {"-f", GetParam().fom});
    args.insert(args.end(), {"--seconds", "120"});
    return Process(new ChildProcess(GetParam().probe, args, true, {{"QV_RTI_DOMAIN", domain_}}));
  }

  // Shares the domain with the probes, so the admin program finds their federation; it needs no
  // FOM.
  Process admin(const std::vector<std::string>& args) {
    return Process(new ChildProcess(RTI_ADMIN, args, false, {{"QV_RTI_DOMAIN", domain_}}));
  }

  std::string domain_;
};

TEST_P(ProbeTest, SubscriberDiscoversThenReflectsFiveUpdates) {
  Process sub = probe({"-n", "Sub", "-s", "Test", "-i", "Ping"});
  // The publisher starts only after the subscriber has joined.
  ASSERT_TRUE(sub->waitForLine("joined qvRtiProbe")) << sub->out() << sub->err();
  Process pub = probe({"-n", "Pub", "-p", "Test", "-I", "Ping", "-o", "Thing", "-u", "5"});
  ASSERT_TRUE(pub->waitForLine("update 5")) << pub->out() << pub->err();
  // Count=5 belongs to the last round, so the subscriber's output is counted only after this line
  // has appeared.
  ASSERT_TRUE(sub->waitForLine("interaction Ping Count=5")) << sub->out() << sub->err();

  std::vector<std::string> discovers = linesStarting(sub->out(), "discover ");
  ASSERT_EQ(discovers.size(), 1u) << sub->out();
  EXPECT_EQ(discovers[0], std::string("discover 1 Test Thing") + GetParam().discoverSuffix);
  std::vector<std::string> reflects = linesStarting(sub->out(), "reflect ");
  ASSERT_EQ(reflects.size(), 5u) << sub->out();
  // Checks order as well as content: i = 0 expects "reflect 1 Number=1 Vector=1", and i = 4
  // expects both values to be 5.
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i + 1);
    EXPECT_EQ(reflects[i], "reflect 1 Number=" + n + " Vector=" + n);
  }
  EXPECT_LT(sub->out().find("discover "), sub->out().find("reflect ")) << "discovery comes before the first reflection";
  EXPECT_EQ(linesStarting(sub->out(), "interaction Ping ").size(), 5u) << sub->out();
  // The publisher neither reflects nor receives what it sends.
  EXPECT_TRUE(linesStarting(pub->out(), "reflect ").empty());
  EXPECT_TRUE(linesStarting(pub->out(), "interaction ").empty());

  // The publisher leaves first, while the subscriber is still running and can report the removal.
  ASSERT_TRUE(pub->quit());
  EXPECT_EQ(pub->status(), 0) << pub->out() << pub->err();
  EXPECT_TRUE(sub->waitForLine("remove 1")) << sub->out();
  ASSERT_TRUE(sub->quit());
  EXPECT_EQ(sub->status(), 0) << sub->out() << sub->err();
}

TEST_P(ProbeTest, KilledPublisherIsRemovedWithinOneSecond) {
  Process sub = probe({"-n", "Sub", "-s", "Test"});
  ASSERT_TRUE(sub->waitForLine("joined qvRtiProbe")) << sub->out() << sub->err();
  Process pub = probe({"-n", "Pub", "-p", "Test", "-u", "0", "--interval", "0.05"});
  // Waits for a reflection, so the instance is known to the subscriber before its publisher dies.
  ASSERT_TRUE(sub->waitForLine("reflect 1 ")) << sub->out() << sub->err();

  // SIGKILL cannot be caught, so the publisher has no chance to delete its instance or resign.
  pub->signal(SIGKILL);
  auto killed = std::chrono::steady_clock::now();
  // The wait allows ten seconds although the limit is one, so a slow removal fails with its
  // measured time and not just as a missing line.
  ASSERT_TRUE(sub->waitForLine("remove 1", false, 10.0)) << sub->out() << sub->err();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
  EXPECT_LT(seconds, 1.0);
  EXPECT_TRUE(pub->ended());
  ASSERT_TRUE(sub->quit());
  EXPECT_EQ(sub->status(), 0) << sub->out() << sub->err();
}

TEST_P(ProbeTest, ManyFederatesCreateAndJoinAtOnce) {
  const int kCount = 8;
  std::vector<Process> federates;
  // All eight are started before any is waited for, so their create and join calls can overlap.
  for (int i = 0; i < kCount; ++i) federates.push_back(probe({"-n", "Fed" + std::to_string(i)}));
  for (auto& f : federates) ASSERT_TRUE(f->waitForLine("joined qvRtiProbe")) << f->out() << f->err();

  // Must run before the probes quit, while all eight are still members.
  Process list = admin({"qvRtiProbe", "list"});
  ASSERT_TRUE(list->ended());
  EXPECT_EQ(list->status(), 0) << list->err();
  EXPECT_EQ(linesStarting(list->out(), "federate ").size(), static_cast<size_t>(kCount)) << list->out();

  for (auto& f : federates) {
    ASSERT_TRUE(f->quit());
    EXPECT_EQ(f->status(), 0) << f->out() << f->err();
  }
}

TEST_P(ProbeTest, AdminShutdownReachesEveryFederate) {
  Process pub = probe({"-n", "Pub", "-p", "Test", "-u", "0"});
  ASSERT_TRUE(pub->waitForLine("joined qvRtiProbe")) << pub->out() << pub->err();
  Process sub1 = probe({"-n", "Sub1", "-s", "Test"});
  Process sub2 = probe({"-n", "Sub2", "-s", "Test"});
  // A reflection shows that each subscriber has joined and is receiving data before the shutdown.
  ASSERT_TRUE(sub1->waitForLine("reflect ")) << sub1->out() << sub1->err();
  ASSERT_TRUE(sub2->waitForLine("reflect ")) << sub2->out() << sub2->err();

  Process shutdown = admin({"qvRtiProbe", "shutdown", "end", "of", "exercise"});
  ASSERT_TRUE(shutdown->ended());
  EXPECT_EQ(shutdown->status(), 0) << shutdown->err();

  // Goes through pointers because a Process is a unique_ptr and cannot be copied into the list. No
  // probe is told to quit: each ends by itself with status 3, where a normal quit gives 0.
  for (Process* f : {&pub, &sub1, &sub2}) {
    EXPECT_TRUE((*f)->waitForLine("lost end of exercise")) << (*f)->out() << (*f)->err();
    ASSERT_TRUE((*f)->ended());
    EXPECT_EQ((*f)->status(), 3);
  }
}

// Uses the flavour's name in place of an index, giving names such as
// AdminShutdownReachesEveryFederate/hla13. The names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Flavours, ProbeTest, ::testing::ValuesIn(kFlavours),
                         [](const ::testing::TestParamInfo<Flavour>& info) { return std::string(info.param.name); });

}  // namespace
