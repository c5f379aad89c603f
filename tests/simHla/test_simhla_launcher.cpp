// The launcher's HLA builds run as a user runs them, each test in its own
// federation domain, on a short timeline: an IEEE 1516-2025 federate of the
// test sees the launcher, its missile and its fire; the IEEE 1516-2010 build
// is watched by that flavour's RTI probe; and a FOM that cannot be read does
// not stop the launcher from playing its timeline.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <qvBinding.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include "childProcess.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

const DtEntityType kLauncherType(1, 1, 225, 28, 2, 2, 2);
const DtEntityType kMissileType(2, 1, 225, 1, 16, 2, 0);

std::string domainFor(const std::string& name) { return "sl" + std::to_string(getpid()) + name; }

// The instants lie between frame multiples, as the windows are open.
const std::vector<std::string> kShortTimeline = {
    "--lifeTime",        "3.01", "--erectorStartTime", "0.32", "--erectorStopTime", "1.02",
    "--fireTime",        "1.52", "--missileSwapTime",  "1.52", "--missileMoveTime", "1.52",
    "--missileStopTime", "2.52", "--damageTime",       "2.52"};

std::unique_ptr<ChildProcess> launcher(const char* program, const std::string& domain,
                                       std::vector<std::string> extra = {}) {
  std::vector<std::string> args = kShortTimeline;
  args.insert(args.end(), extra.begin(), extra.end());
  const Env env = {{"QV_RTI_DOMAIN", domain}, {"QV_FOM_PATH", FOM_DIR}};
  return std::unique_ptr<ChildProcess>(new ChildProcess(program, args, true, env));
}

struct SeenEntity {
  DtEntityType type;
  DtVector64 first, last;
  int damage = 0;
};

// What a federate of the test keeps of the launcher's federation.
class Watcher {
public:
  explicit Watcher(const std::string& domain) {
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_DIR, 1);
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    conn_.reset(new DtExerciseConn("Tarnuvo-2025", "Watcher", static_cast<DtFomMapper*>(nullptr),
                                   "RPR_FOM_v2.0_1516-2010.xml", &status));
    ok_ = status == DtExerciseConn::DtINIT_SUCCESS;
    if (!ok_) return;
    list_.reset(new DtReflectedEntityList(conn_.get()));
    list_->addEntityAdditionCallback(&Watcher::added, this);
    DtFireInteraction::addCallback(conn_.get(), &Watcher::fired, this);
  }
  ~Watcher() {
    if (ok_) DtFireInteraction::removeCallback(conn_.get(), &Watcher::fired, this);
  }
  bool ok() const { return ok_; }

  // Drains until the program has ended, then a little longer.
  bool watch(ChildProcess& p, double seconds = 40.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      drain();
      ended = p.ended(0.01);
    }
    for (int i = 0; i < 25; ++i) drain();
    return ended;
  }

  std::map<std::string, SeenEntity> entities;  // by object name
  std::vector<DtFireInteraction> fires;
  int remaining() const { return list_->count(); }

private:
  void drain() {
    conn_->drainInput(0.02, 0.0);
    for (DtReflectedEntity* e = list_->first(); e; e = e->next()) {
      SeenEntity& s = entities[e->name().c_str()];
      s.last = e->esr()->location();
      s.damage = e->esr()->damageState();
    }
  }
  static void added(DtReflectedEntity* e, void* usr) {
    SeenEntity& s = static_cast<Watcher*>(usr)->entities[e->name().c_str()];
    s.type = e->esr()->entityType();
    s.first = s.last = e->esr()->location();
  }
  static void fired(DtFireInteraction* fire, void* usr) { static_cast<Watcher*>(usr)->fires.push_back(*fire); }

  std::unique_ptr<DtExerciseConn> conn_;
  std::unique_ptr<DtReflectedEntityList> list_;
  bool ok_ = false;
};

TEST(LauncherHla, A2025FederateSeesTheLauncherItsMissileAndOneFire) {
  const std::string domain = domainFor("watch");
  Watcher w(domain);
  ASSERT_TRUE(w.ok());
  auto p = launcher(LAUNCHER_HLA4, domain);
  ASSERT_TRUE(w.watch(*p)) << p->out() << p->err();
  EXPECT_EQ(p->status(), 0) << p->err();
  EXPECT_EQ(p->out(), "");

  const SeenEntity* launcherSeen = nullptr;
  const SeenEntity* missileSeen = nullptr;
  std::string launcherName;
  for (const auto& e : w.entities) {
    if (e.second.type == kLauncherType) launcherSeen = &e.second, launcherName = e.first;
    if (e.second.type == kMissileType) missileSeen = &e.second;
  }
  ASSERT_EQ(w.entities.size(), 2u);
  ASSERT_TRUE(launcherSeen);
  ASSERT_TRUE(missileSeen);
  EXPECT_EQ(launcherSeen->damage, 3);  // marked destroyed after the damage time
  // One second of flight at 10 m/s (the last update may trail by a threshold).
  const double flown = DtDistance(missileSeen->first, missileSeen->last);
  EXPECT_GT(flown, 8.0);
  EXPECT_LT(flown, 11.0);

  ASSERT_EQ(w.fires.size(), 1u);
  const DtFireInteraction& fire = w.fires[0];
  EXPECT_EQ(std::string(fire.attackerId().c_str()), launcherName);
  EXPECT_EQ(std::string(fire.munitionId().c_str()), "");
  EXPECT_FLOAT_EQ(fire.range(), 3000.0f);
  EXPECT_EQ(fire.quantity(), 1);
  EXPECT_LT(DtDistance(fire.location(), launcherSeen->first), 1e-3);

  // Its objects leave the federation with it.
  EXPECT_EQ(w.remaining(), 0);
}

#if defined(LISTEN_HLA4)
// The listen program of the same flavour reports the launcher's fire and
// counts the missile beside the launcher.
TEST(LauncherHla, ListenSeesItsFireAndTheMissile) {
  const std::string domain = domainFor("ln");
  const Env env = {{"QV_RTI_DOMAIN", domain}, {"QV_FOM_PATH", FOM_DIR}};
  ChildProcess listen(LISTEN_HLA4, {"--outputInterval", "0.2"}, true, env);
  ASSERT_TRUE(listen.waitForLine("0] Executing")) << listen.out() << listen.err();
  std::unique_ptr<ChildProcess> p = launcher(LAUNCHER_HLA4, domain);
  ASSERT_TRUE(listen.waitForLine("Fire Interaction from ", false, 40.0)) << listen.out() << listen.err();
  ASSERT_TRUE(listen.waitForLine("#entities: 2 ", false, 40.0)) << listen.out() << listen.err();
  ASSERT_TRUE(p->ended(40.0)) << p->out() << p->err();
  EXPECT_EQ(p->status(), 0) << p->err();
  EXPECT_EQ(linesStarting(listen.out(), "Fire Interaction from ").size(), 1u) << listen.out();
  ASSERT_TRUE(listen.quit());
  EXPECT_EQ(listen.status(), 0);
}
#endif

TEST(LauncherHla, The2010BuildPublishesToTheProbeAndEndsWithZero) {
  const std::string domain = domainFor("probe");
  ChildProcess probe(PROBE_HLA1516E,
                     {"-x", "Tarnuvo-2025", "-f", FOM_DIR "/RPR_FOM_v2.0_1516-2010.xml", "-n", "Probe", "-s",
                      "BaseEntity", "-i", "WeaponFire", "--seconds", "120"},
                     true, {{"QV_RTI_DOMAIN", domain}});
  ASSERT_TRUE(probe.waitForLine("joined ")) << probe.out() << probe.err();
  auto p = launcher(LAUNCHER_HLA1516E, domain);
  ASSERT_TRUE(p->ended(40.0)) << p->out() << p->err();
  EXPECT_EQ(p->status(), 0) << p->err();
  EXPECT_EQ(p->out(), "");
  ASSERT_TRUE(probe.waitFor("remove ")) << probe.out();
  probe.pump(0.5);
  // The launcher and the missile come and go; the fire reaches the probe.
  EXPECT_EQ(linesStarting(probe.out(), "discover ").size(), 2u) << probe.out();
  EXPECT_EQ(linesStarting(probe.out(), "remove ").size(), 2u) << probe.out();
  EXPECT_EQ(linesStarting(probe.out(), "interaction WeaponFire ").size(), 1u) << probe.out();
  ASSERT_TRUE(probe.quit(0.0));
}

struct BadStart {
  const char* name;
  const char* program;
};

class LauncherHlaBadFom : public ::testing::TestWithParam<BadStart> {};

// The launcher does not check its connection: without one it still plays
// its timeline to the end.
TEST_P(LauncherHlaBadFom, PlaysItsTimelineWithoutAConnection) {
  const auto start = std::chrono::steady_clock::now();
  auto p = launcher(GetParam().program, domainFor(std::string("fom") + GetParam().name),
                    {"--fedFileName", "no-such-fom.xml"});
  ASSERT_TRUE(p->ended(40.0)) << p->out() << p->err();
  EXPECT_EQ(p->status(), 0) << p->err();
  EXPECT_EQ(p->out(), "");
  EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.9);
}

INSTANTIATE_TEST_SUITE_P(Launcher, LauncherHlaBadFom,
                         ::testing::Values(BadStart{"hla4", LAUNCHER_HLA4}, BadStart{"hla1516e", LAUNCHER_HLA1516E}),
                         [](const ::testing::TestParamInfo<BadStart>& i) { return std::string(i.param.name); });

}  // namespace
