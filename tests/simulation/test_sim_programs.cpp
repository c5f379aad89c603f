// The fleet and the launcher run as a user runs them, watched by a test
// connection on the same loopback port. UDP ports 24020-24039.
#include <childProcess.h>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <pduListener.h>
#include <qv/topoView.h>
#include <set>
#include <string>

namespace {

const DtEntityType kF18Type(1, 2, 225, 1, 9, 0, 0);
const DtEntityType kLauncherType(1, 1, 225, 28, 2, 2, 2);
const DtEntityType kMissileType(2, 1, 225, 1, 16, 2, 0);

std::unique_ptr<ChildProcess> fleet(int port, std::vector<std::string> args) {
  args.insert(args.end(), {"--disPort", std::to_string(port)});
  return std::unique_ptr<ChildProcess>(new ChildProcess(FLEET_PROGRAM, args));
}

// The application number a fleet takes from its process id.
int applicationOf(const ChildProcess& p) { return 1 + (static_cast<int>(p.pid()) - 1) % 65534; }

DtEntityStateRepository stateOf(const DtEntityStatePdu& pdu) {
  DtEntityStateRepository esr;
  pdu.getState(esr, 0.0);
  return esr;
}

// Matches text against a pattern where %2 and %6 stand for a number with
// exactly that many decimals (a minus allowed) and %d for digits.
bool matches(const std::string& text, const std::string& pattern) {
  size_t t = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] != '%') {
      if (t >= text.size() || text[t] != pattern[p]) return false;
      ++t;
      continue;
    }
    const char kind = pattern[++p];
    if (kind != 'd' && t < text.size() && text[t] == '-') ++t;
    size_t digits = 0;
    while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) ++t, ++digits;
    if (digits == 0) return false;
    if (kind == 'd') continue;
    if (t >= text.size() || text[t++] != '.') return false;
    for (int i = 0; i < kind - '0'; ++i)
      if (t >= text.size() || !std::isdigit(static_cast<unsigned char>(text[t++]))) return false;
  }
  return t == text.size();
}

// The entities seen so far, by identifier, with their last state.
std::map<DtEntityIdentifier, DtEntityStatePdu> lastStates(const PduListener& l) {
  std::map<DtEntityIdentifier, DtEntityStatePdu> m;
  for (const DtEntityStatePdu& p : l.entityStates()) {
    auto it = m.find(p.entityId());
    if (it == m.end())
      m.emplace(p.entityId(), p);
    else
      it->second = p;
  }
  return m;
}

TEST(FleetProgram, PublishesItsAircraftAndQuitsOnQ) {
  PduListener listener(24020);
  auto f = fleet(24020, {"--count", "3"});
  // The first state goes out before the first simulation pass, still at
  // rest; the flight shows from each aircraft's second state on.
  auto eachSeenTwice = [&] {
    std::map<DtEntityIdentifier, int> seen;
    for (const DtEntityStatePdu& p : listener.entityStates()) ++seen[p.entityId()];
    if (seen.size() < 3) return false;
    for (const auto& s : seen)
      if (s.second < 2) return false;
    return true;
  };
  ASSERT_TRUE(listener.until(eachSeenTwice, {f.get()})) << f->out() << f->err();
  const int app = applicationOf(*f);
  ASSERT_GE(app, 1);
  ASSERT_LE(app, 65534);
  auto states = lastStates(listener);
  ASSERT_EQ(states.size(), 3u);
  int number = 2;  // entity numbers start after entNum (1)
  for (const auto& s : states) {
    EXPECT_EQ(s.first, DtEntityIdentifier(1, app, number++));
    const DtEntityStatePdu& pdu = s.second;
    EXPECT_EQ(pdu.entityType(), kF18Type);
    EXPECT_EQ(pdu.guise(), kF18Type);
    EXPECT_EQ(pdu.forceId(), 1);
    EXPECT_EQ(pdu.algorithm(), 4);
    EXPECT_EQ(pdu.markingText(), "Ostrel-Quor");  // the 11 characters DIS carries
    EXPECT_NEAR(pdu.velocity().magnitude(), 40.0, 0.5);
  }
  EXPECT_TRUE(f->quit());
  EXPECT_EQ(f->status(), 0);
  EXPECT_EQ(f->err(), "");
  EXPECT_NE(f->out().find("Opening connection...\nConnection open, status=0.\nParallel execution.\n"),
            std::string::npos)
      << f->out();
}

TEST(FleetProgram, TwoFleetsReportEachOthersEntities) {
  PduListener listener(24021);
  auto a = fleet(24021, {"--count", "2", "--outputInterval", "0.2"});
  auto b = fleet(24021, {"--count", "3", "--outputInterval", "0.2"});
  ASSERT_TRUE(listener.until(
      [&] { return a->out().find("#entities: 3 ") != std::string::npos && b->out().find("#entities: 2 ") != std::string::npos; },
      {a.get(), b.get()}))
      << a->out() << b->out();
  EXPECT_NE(applicationOf(*a), applicationOf(*b));
  EXPECT_TRUE(a->quit());
  EXPECT_TRUE(b->quit(0.0));
  EXPECT_EQ(a->status(), 0);
  EXPECT_EQ(b->status(), 0);
}

TEST(FleetProgram, DirectHitDownsTheTargetOnly) {
  PduListener listener(24022);
  auto f = fleet(24022, {"--count", "3"});
  ASSERT_TRUE(listener.until([&] { return lastStates(listener).size() >= 3; }, {f.get()})) << f->out();
  const DtEntityIdentifier target(1, applicationOf(*f), 3);  // vehicle 2

  DtDetonationPdu det;
  det.setTargetId(target);
  det.setResult(1);
  det.setEventId(listener.conn().nextEventId());
  ASSERT_GT(listener.conn().sendStamped(det), 0);
  ASSERT_TRUE(f->waitForLine("Direct hit!  Going down!")) << f->out();

  // The first state of the target that shows the damage. States sent before
  // the hit may still be on their way when the line above is read.
  DtEntityStateRepository esr;
  ASSERT_TRUE(listener.until(
      [&] {
        for (const DtEntityStatePdu& pdu : listener.entityStates())
          if (pdu.entityId() == target && stateOf(pdu).damageState() == 3) {
            esr = stateOf(pdu);
            return true;
          }
        return false;
      },
      {f.get()}))
      << f->out();
  EXPECT_TRUE(esr.smokePlumePresent());
  EXPECT_TRUE(esr.flamesPresent());
  EXPECT_EQ(esr.velocity(), DtVector32(0, 0, 0));
  EXPECT_EQ(esr.acceleration(), DtVector32(0, 0, 0));
  EXPECT_TRUE(f->quit());
  EXPECT_EQ(f->status(), 0);
  EXPECT_EQ(f->err(), "");
  // Only one aircraft was hit.
  size_t hits = 0;
  for (size_t at = f->out().find("Going down!"); at != std::string::npos; at = f->out().find("Going down!", at + 1))
    ++hits;
  EXPECT_EQ(hits, 1u);
  for (const auto& s : lastStates(listener))
    if (s.first != target) {
      EXPECT_EQ(stateOf(s.second).damageState(), 0) << s.first.string();
    }
}

struct ModeCase {
  const char* mode;
  const char* line;
};

class FleetModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FleetModes, PrintsItsModeAndTheReport) {
  auto f = fleet(24023, {"--execMode", GetParam().mode, "--count", "0", "--outputInterval", "0"});
  ASSERT_TRUE(f->waitForLine("] #entities: ")) << f->out() << f->err();
  EXPECT_TRUE(f->quit());
  EXPECT_EQ(f->status(), 0);
  EXPECT_NE(f->out().find(std::string("Connection open, status=0.\n") + GetParam().line + "\n"), std::string::npos)
      << f->out();
  const size_t at = f->out().find("[");
  ASSERT_NE(at, std::string::npos);
  const std::string line = f->out().substr(at, f->out().find('\n', at) - at);
  EXPECT_TRUE(matches(line,
                      "[%2, 1] #entities: 0 total=%6(%6) idle=%6(%6) drain=%6(%6) sim=%6(%6) pub=%6(%6) #FO=%d(%6)"))
      << line;
}

INSTANTIATE_TEST_SUITE_P(Fleet, FleetModes,
                         ::testing::Values(ModeCase{"1", "Parallel execution."}, ModeCase{"2", "Serial execution."},
                                           ModeCase{"3", "Unknown execution mode, default to parallel execution."}));

// Every update of one frame carries that frame's time: the stamps of two
// updates differ by a frame or more, or not at all, and no aircraft sends
// twice with one stamp. Several hundred aircraft make a frame's sending
// take long enough to show a clock that runs on while they send.
class FleetStamps : public ::testing::TestWithParam<int> {};

TEST_P(FleetStamps, EveryUpdateOfOneFrameCarriesTheFramesTime) {
  const int mode = GetParam();
  const int port = mode == 1 ? 24024 : 24025;
  const int kCount = 300;
  PduListener listener(port);
  auto f = fleet(port, {"--execMode", std::to_string(mode), "--count", std::to_string(kCount)});
  std::map<double, std::map<int, int>> sendsByStamp;  // stamp -> entity number -> updates
  auto collect = [&] {
    sendsByStamp.clear();
    const int app = applicationOf(*f);
    size_t total = 0;
    for (const DtEntityStatePdu& p : listener.entityStates()) {
      if (p.entityId().host() == app) {
        ++sendsByStamp[p.timeStamp()][p.entityId().entityNum()];
        ++total;
      }
    }
    // The start-up burst, then bursts of the flight.
    return sendsByStamp.size() >= 4 && total >= 3u * kCount;
  };
  ASSERT_TRUE(listener.until(collect, {f.get()}, 60.0)) << f->out() << f->err();
  EXPECT_TRUE(f->quit());
  EXPECT_EQ(f->status(), 0);
  // The start-up burst goes out before the first frame, which may follow it
  // at once: only the frames' stamps are a frame apart.
  double previous = -1.0;
  bool first = true;
  for (const auto& stamp : sendsByStamp) {
    if (previous >= 0.0 && !first) {
      EXPECT_GT(stamp.first - previous, 0.02) << "stamps " << previous << " and " << stamp.first;
    }
    first = previous < 0.0;
    previous = stamp.first;
    for (const auto& e : stamp.second) EXPECT_EQ(e.second, 1) << "aircraft " << e.first << " at " << stamp.first;
  }
}

INSTANTIATE_TEST_SUITE_P(Fleet, FleetStamps, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "parallel" : "serial");
                         });

// A settings file named on the command line that cannot be opened or read
// is reported in the launcher's words; the run goes on with the defaults.
TEST(FleetProgram, ReportsASettingsFileItCannotOpenOrRead) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {"nosuch.kql", "Kql file nosuch.kql: cannot be opened\n"},
      {"nosuch.xml", "Kql file nosuch.xml: cannot be opened\n"},
      {dir, "Kql file " + dir + ", line 1: cannot be read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ChildProcess launcher(LAUNCHER_PROGRAM, {"--disPort", "24026", "--lifeTime", "0", "-l", c.file});
    ASSERT_TRUE(launcher.ended());
    EXPECT_EQ(launcher.err(), c.message);
    auto f = fleet(24026, {"--count", "0", "-l", c.file});
    ASSERT_TRUE(f->waitForLine("] #entities: ")) << f->out() << f->err();
    EXPECT_TRUE(f->quit());
    EXPECT_EQ(f->status(), 0);
    EXPECT_EQ(f->err(), c.message);
  }
}

TEST(FleetProgram, FailedConnectionEndsWithAMessage) {
  ChildProcess f(FLEET_PROGRAM, {"--destinationAddress", "not-an-address", "--count", "3"});
  ASSERT_TRUE(f.ended());
  EXPECT_EQ(f.status(), 1);
  EXPECT_EQ(f.out(), "Opening connection...\n");
  EXPECT_EQ(f.err(), "Failed to open connection error: 1.\n");
}

// The launcher on a short timeline; the instants lie between frame
// multiples, as the windows are open intervals. One run serves every check
// (ctest runs tests side by side, and two launchers on one port would mix
// their entities).
class LauncherRun {
public:
  void run() {
    listener_ = new PduListener(24030);
    ChildProcess p(LAUNCHER_PROGRAM, {"--disPort", "24030", "--lifeTime", "3.01", "--erectorStartTime", "0.32",
                                      "--erectorStopTime", "1.02", "--fireTime", "1.52", "--missileSwapTime", "1.52",
                                      "--missileMoveTime", "1.52", "--missileStopTime", "2.52", "--damageTime",
                                      "2.52"});
    ended_ = listener_->until([&] { return p.ended(0.01); }, {}, 30.0);
    status_ = p.status();
    out_ = p.out() + p.err();
    listener_->until([] { return false; }, {}, 0.3);  // what is still on its way
    for (const DtEntityStatePdu& pdu : listener_->entityStates()) {
      if (pdu.entityType() == kLauncherType) launcher_.push_back(pdu);
      if (pdu.entityType() == kMissileType) missile_.push_back(pdu);
    }
    ASSERT_TRUE(ended_) << out_;
    ASSERT_FALSE(launcher_.empty());
  }
  ~LauncherRun() { delete listener_; }
  void endsWithZeroAfterItsLifeTime();
  void armRisesAtItsRateInsideTheErectorWindow();
  void exactlyOneFireFromTheLauncher();
  void swapEmptiesTheMissileStation();
  void missileFliesAlongTheArmAtTenMetresPerSecond();
  void launcherIsDestroyedAtTheEnd();

private:
  // An articulated parameter of the launcher arm, or NaN.
  static double arm(const DtEntityStatePdu& pdu, int metric) {
    for (const DtVariableParameter& r : pdu.variableParameters())
      if (r.recordType == DtVpArticulatedPart && r.parameterType == unsigned(DtApPrimaryLauncher1 + metric))
        return r.value;
    return NAN;
  }
  static const DtVariableParameter* station(const std::vector<DtVariableParameter>& records, int number) {
    for (const DtVariableParameter& r : records)
      if (r.recordType == DtVpAttachedPart && r.parameterType == unsigned(number)) return &r;
    return nullptr;
  }
  // A geocentric location in the topographic frame at latitude 0, longitude 0.
  static DtVector64 topo(const DtVector64& geocentric) {
    DtEntityStateRepository esr;
    esr.setLocation(geocentric);
    return DtTopoView(&esr, 0.0, 0.0).location();
  }

  PduListener* listener_ = nullptr;
  bool ended_ = false;
  int status_ = -1;
  std::string out_;
  std::vector<DtEntityStatePdu> launcher_, missile_;
};

void LauncherRun::endsWithZeroAfterItsLifeTime() {
  EXPECT_TRUE(ended_);
  EXPECT_EQ(status_, 0) << out_;
  EXPECT_EQ(out_, "");  // the launcher prints nothing
  // The last change is the damage, in the frame after 2.52.
  EXPECT_NEAR(launcher_.back().timeStamp(), 2.55, 0.001);
}

void LauncherRun::armRisesAtItsRateInsideTheErectorWindow() {
  int inWindow = 0;
  for (const DtEntityStatePdu& pdu : launcher_) {
    const double t = pdu.timeStamp();
    if (t > 0.32 && t < 1.02) {
      ++inWindow;
      EXPECT_EQ(pdu.appearance() & 0xffff0000u, 0x610000u);
      EXPECT_NEAR(arm(pdu, DtApElevation), 0.15 * (t - 0.32), 1e-5) << t;
      EXPECT_FLOAT_EQ(arm(pdu, DtApElevationRate), 0.15f) << t;
    } else if (t < 0.32) {
      EXPECT_EQ(arm(pdu, DtApElevationRate), 0.0) << t;
    }
  }
  EXPECT_GE(inWindow, 1);
  // Afterwards the arm keeps its last elevation, from the frame at 1.00.
  EXPECT_NEAR(arm(launcher_.back(), DtApElevation), 0.15 * (1.00 - 0.32), 1e-5);
  EXPECT_EQ(arm(launcher_.back(), DtApElevationRate), 0.0);
}

void LauncherRun::exactlyOneFireFromTheLauncher() {
  std::vector<DtFirePdu> fires = listener_->fires();
  ASSERT_EQ(fires.size(), 1u);
  const DtFirePdu& fire = fires[0];
  EXPECT_EQ(fire.attackerId(), launcher_.front().entityId());
  EXPECT_EQ(fire.targetId(), DtEntityIdentifier(0, 0, 0));
  EXPECT_EQ(fire.munitionId(), DtEntityIdentifier(0, 0, 0));
  EXPECT_FLOAT_EQ(fire.range(), 3000.0f);
  EXPECT_EQ(fire.quantity(), 1);
  EXPECT_EQ(fire.eventId().eventNum(), 1);
  EXPECT_EQ(fire.location(), launcher_.front().location());
  EXPECT_NEAR(fire.timeStamp(), 1.55, 0.001);
  EXPECT_NEAR(topo(fire.location()).z(), -32.0, 1e-6);
}

void LauncherRun::swapEmptiesTheMissileStation() {
  std::vector<DtVariableParameter> first = launcher_.front().variableParameters();
  const DtVariableParameter* before = station(first, DtApPrimaryLauncher1);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->storeType, kMissileType);
  std::vector<DtVariableParameter> last = launcher_.back().variableParameters();
  const DtVariableParameter* after = station(last, DtApPrimaryLauncher1);
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->storeType.isNull());
}

void LauncherRun::missileFliesAlongTheArmAtTenMetresPerSecond() {
  ASSERT_GE(missile_.size(), 2u);
  EXPECT_EQ(missile_.front().entityId().simulationAddress(), launcher_.front().entityId().simulationAddress());
  EXPECT_NE(missile_.front().entityId(), launcher_.front().entityId());
  EXPECT_NEAR(missile_.front().timeStamp(), 1.55, 0.001);
  const double elevation = 0.15 * (1.00 - 0.32);
  const DtDcm attitude = DtEuler_to_BodyToRef(DtTaitBryan(0.0, elevation, 0.0));
  DtVector64 onArm;
  DtDcmVecMul(attitude, DtVector64(5.21, 0.7, -0.7688), onArm);
  const DtVector64 start = onArm + DtVector64(-6.64, -0.73, -1.65);
  const DtVector64 first = topo(missile_.front().location());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(first[i], start[i], 1e-3) << i;

  int flying = 0;
  for (const DtEntityStatePdu& pdu : missile_) {
    const double t = pdu.timeStamp();
    if (t > 1.6 && t < 2.5) {
      ++flying;
      EXPECT_NEAR(pdu.velocity().magnitude(), 10.0, 1e-3) << t;
    }
  }
  EXPECT_GE(flying, 1);
  // Stopped where the last frame before 2.52 put it: 10 m/s for 0.98 s.
  const DtEntityStatePdu& last = missile_.back();
  EXPECT_GT(last.timeStamp(), 2.52);
  EXPECT_EQ(last.velocity(), DtVector32(0, 0, 0));
  const DtVector64 flown = topo(last.location()) - first;
  EXPECT_NEAR(flown.magnitude(), 9.8, 1e-3);
  DtVector64 axis;
  DtDcmVecMul(attitude, DtVector64(1, 0, 0), axis);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(flown[i] / flown.magnitude(), axis[i], 1e-4) << i;
  EXPECT_LT(flown.z(), 0.0);  // climbing
}

void LauncherRun::launcherIsDestroyedAtTheEnd() {
  DtEntityStateRepository end = stateOf(launcher_.back());
  EXPECT_EQ(end.damageState(), 3);
  for (const DtEntityStatePdu& pdu : launcher_)
    if (pdu.timeStamp() < 2.52) {
      EXPECT_EQ(stateOf(pdu).damageState(), 0) << pdu.timeStamp();
    }
}

TEST(LauncherProgram, PlaysItsTimeline) {
  LauncherRun r;
  r.run();
  if (::testing::Test::HasFatalFailure()) return;
  {
    SCOPED_TRACE("end");
    r.endsWithZeroAfterItsLifeTime();
  }
  {
    SCOPED_TRACE("erector");
    r.armRisesAtItsRateInsideTheErectorWindow();
  }
  {
    SCOPED_TRACE("fire");
    r.exactlyOneFireFromTheLauncher();
  }
  {
    SCOPED_TRACE("swap");
    r.swapEmptiesTheMissileStation();
  }
  {
    SCOPED_TRACE("missile");
    r.missileFliesAlongTheArmAtTenMetresPerSecond();
  }
  {
    SCOPED_TRACE("damage");
    r.launcherIsDestroyedAtTheEnd();
  }
}

}  // namespace
