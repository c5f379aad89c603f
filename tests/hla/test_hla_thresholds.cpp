// When the entity publisher sends what: a federate of the test reflects every
// update of a published aircraft whose flight, clock and state the test
// steps by hand, and compares the attributes of each update with the
// sequence the thresholds call for. Spatial and the articulated parts go
// when what the others dead-reckon is off by more than the thresholds, the
// rest when its value as the others hold it changes, each attribute at its
// heartbeat.
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <rprFomFile.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const double kDeg = 3.141592653589793 / 180.0;
typedef std::set<std::string> Names;
// Stands for a full update: every attribute.
const Names kFull = {"*"};

// Reflects every update of every entity, keeping the names of the
// attributes each one carried.
class Reflections {
public:
  explicit Reflections(DtExerciseConn* conn) : conn_(conn), list_(conn) {
    conn->addDiscoverObjectCallback("BaseEntity", &Reflections::discovered, this);
  }
  ~Reflections() { conn_->removeDiscoverObjectCallback("BaseEntity", &Reflections::discovered, this); }
  const std::vector<Names>& updates() const { return updates_; }
  void clear() { updates_.clear(); }

private:
  static void discovered(DtHlaObject* obj, void* usr) { obj->addUpdateCallback(&Reflections::reflected, usr); }
  static void reflected(const DtStateMsg& msg, DtHlaObject* obj, void* usr) {
    Names names;
    for (const auto& p : msg.handleMap()) {
      const char* name = obj->classDesc() ? obj->classDesc()->attributeName(p.first) : nullptr;
      names.insert(name ? name : "?");
    }
    static_cast<Reflections*>(usr)->updates_.push_back(names);
  }
  DtExerciseConn* conn_;
  DtReflectedEntityList list_;
  std::vector<Names> updates_;
};

// A straight flight the steps bend: location, velocity, heading and the
// turret's azimuth as functions of time.
struct Flight {
  DtVector64 base = DtVector64(-2.7e6, -4.3e6, 3.7e6);
  double baseTime = 0.0;
  DtVector32 velocity = DtVector32(100, 0, 0);
  double heading = 0.5;
  double azimuthOffset = 0.0;
  static constexpr float kAzimuthRate = 0.25f;

  DtVector64 locationAt(double t) const {
    const double dt = t - baseTime;
    return DtVector64(base.x() + velocity.x() * dt, base.y() + velocity.y() * dt, base.z() + velocity.z() * dt);
  }
  // A new velocity from t on, the path going on from where it is.
  void turn(double t, const DtVector32& v) {
    base = locationAt(t);
    baseTime = t;
    velocity = v;
  }
  void moveSideways(double t, double metres) {
    base = locationAt(t);
    baseTime = t;
    base = DtVector64(base.x(), base.y(), base.z() + metres);
  }
  void apply(double t, DtEntityStateRepository& esr) const {
    esr.setLocation(locationAt(t));
    esr.setVelocity(velocity);
    esr.setOrientation(DtTaitBryan(heading, 0.25, -0.125));
    DtArticulatedPart* turret = esr.articulatedPartList().findPart(DtApPrimaryTurret1);
    if (turret) {
      turret->setParameter(DtApAzimuth, static_cast<float>(kAzimuthRate * t + azimuthOffset));
      turret->setParameter(DtApAzimuthRate, kAzimuthRate);
    }
  }
};

struct Step {
  double time;
  std::function<void(Flight&, DtEntityStateRepository&, double)> change;
  Names expected;  // empty: nothing goes
};

class HlaThresholds : public ::testing::Test {
protected:
  void SetUp() override {
    std::string domain = "thr" + std::to_string(getpid());
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
    a_ = join("thrA");
    b_ = join("thrB");
    ASSERT_TRUE(a_->isJoined());
    ASSERT_TRUE(b_->isJoined());
  }
  std::unique_ptr<DtExerciseConn> join(const char* name) {
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    return std::unique_ptr<DtExerciseConn>(new DtExerciseConn("HlaThresholds", name, nullptr, kRprFomFile, &status));
  }
  bool until(const std::function<bool()>& done, double seconds = 30) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      a_->drainInput(0.01, 0.01);
      b_->drainInput(0.02, 0.02);
      if (done()) return true;
    }
    return false;
  }
  std::unique_ptr<DtExerciseConn> a_, b_;
};

TEST_F(HlaThresholds, EachAttributeGoesWhenWhatTheOthersHoldIsOffOrTheHeartbeatIsDue) {
  DtEntityPublisher::setDfltRotationThreshold(3.0 * kDeg);
  DtEntityPublisher::setDfltTranslationThreshold(1.0);
  Reflections seen(b_.get());
  DtEntityPublisher pub(DtEntityType(1, 2, 225, 1, 9, 0, 0), a_.get(), DtDrDrmFPW, 1,
                        DtEntityPublisher::guiseSameAsType(), "Jet 1", nullptr);
  ASSERT_EQ(pub.timeThreshold(), 5.0);
  DtEntityStateRepository* esr = pub.esr();
  esr->setMarkingText("Ostrel-Quorvid-F18");  // 18 characters; the others hold 11
  DtArticulatedPart* turret = esr->articulatedPartList().partByType(DtApPrimaryTurret1);
  esr->articulatedPartList().partByType(DtApPrimaryGun1)->attachTo(turret);
  esr->articulatedPartList().partByType(DtApPrimaryGun1)->setParameter(DtApElevation, 0.1f);
  Flight flight;

  auto nothing = [](Flight&, DtEntityStateRepository&, double) {};
  // Frames tick every 0.05 s between the steps, sending nothing.
  const std::vector<Step> steps = {
      {0.0, nothing, {}},
      // Flying as the others extrapolate, the turret turning at its rate.
      // Off the extrapolated path by 0.9 m, then by 1.1 m.
      {1.05, [](Flight& f, DtEntityStateRepository&, double t) { f.moveSideways(t, 0.9); }, {}},
      {1.1, [](Flight& f, DtEntityStateRepository&, double t) { f.moveSideways(t, 0.2); }, {"Spatial"}},
      // Turned by 2 degrees, then by 4.
      {1.2, [](Flight& f, DtEntityStateRepository&, double) { f.heading += 2 * kDeg; }, {}},
      {1.25, [](Flight& f, DtEntityStateRepository&, double) { f.heading += 2 * kDeg; }, {"Spatial"}},
      // A new velocity alone waits for the error it makes: 0.4 m, 0.8 m,
      // then 1.2 m.
      {1.3, [](Flight& f, DtEntityStateRepository&, double t) { f.turn(t, DtVector32(100, 8, 0)); }, {}},
      {1.45, nothing, {"Spatial"}},
      // A change past the 11 characters the others hold, then within them.
      {1.55, [](Flight&, DtEntityStateRepository& e, double) { e.setMarkingText("Ostrel-Quorvid-F19"); }, {}},
      {1.6, [](Flight&, DtEntityStateRepository& e, double) { e.setMarkingText("Ostrel-Quxrvid-F19"); },
       {"Marking"}},
      {1.65, [](Flight&, DtEntityStateRepository& e, double) { e.setDamageState(DtDamageModerate); },
       {"DamageState"}},
      // Another dead-reckoning algorithm: what the others extrapolate with.
      {1.7, [](Flight&, DtEntityStateRepository& e, double) { e.setAlgorithm(DtDrDrmRVW); }, {"Spatial"}},
      // The turret off its rate by 2 degrees, then by 4; the gun taken off.
      {1.75, [](Flight& f, DtEntityStateRepository&, double) { f.azimuthOffset += 2 * kDeg; }, {}},
      {1.8, [](Flight& f, DtEntityStateRepository&, double) { f.azimuthOffset += 2 * kDeg; },
       {"ArticulatedParametersArray"}},
      {1.85, [](Flight&, DtEntityStateRepository& e, double) { e.articulatedPartList().removePart(DtApPrimaryGun1); },
       {"ArticulatedParametersArray"}},
      // The heartbeat of what went at 0; the rest, past half its heartbeat,
      // rides along.
      {5.0, nothing, kFull},
      {5.1, nothing, {}},
      {6.0, [](Flight&, DtEntityStateRepository& e, double) { e.setDamageState(DtDamageSlight); }, {"DamageState"}},
      {7.6, [](Flight&, DtEntityStateRepository& e, double) { e.setForceId(2); },
       {"ForceIdentifier", "Spatial", "ArticulatedParametersArray", "Marking", "EntityType", "EntityIdentifier",
        "AlternateEntityType"}},
      {11.0, nothing, kFull},
      {11.1, nothing, {}},
      // The clock set back: the last full update lies in the future.
      {2.0, nothing, kFull},
      {2.05, [](Flight&, DtEntityStateRepository& e, double) { e.setForceId(3); }, {"ForceIdentifier"}},
  };

  // Sent until the other federate has it, so that it listens from here on.
  a_->clock()->setSimTime(0.0);
  flight.apply(0.0, *esr);
  ASSERT_TRUE(until([&] {
    pub.forceUpdate();
    return !seen.updates().empty();
  }));
  until([] { return false; }, 0.3);
  for (const Names& n : seen.updates()) EXPECT_EQ(n.count("Marking"), 1u);
  seen.clear();

  std::vector<Names> expected;
  auto tickAt = [&](double t, const Step* step) {
    a_->clock()->setSimTime(t);
    if (step) step->change(flight, *esr, t);
    flight.apply(t, *esr);
    const bool due = step && !step->expected.empty();
    EXPECT_EQ(pub.parallelTick(), due) << "at " << t;
    if (due) expected.push_back(step->expected);
  };
  double last = -1.0;
  for (const Step& s : steps) {
    for (int frame = 1; last >= 0.0 && last + 0.05 * frame < s.time - 1e-9; ++frame) tickAt(last + 0.05 * frame, nullptr);
    tickAt(s.time, &s);
    last = s.time;
  }
  ASSERT_TRUE(until([&] { return seen.updates().size() >= expected.size(); }))
      << seen.updates().size() << " of " << expected.size();
  until([] { return false; }, 0.3);
  ASSERT_EQ(seen.updates().size(), expected.size());
  // Other attributes may go beside one that changed (the appearance with
  // the damage, say), but none of these unless expected.
  const Names watched = {"Spatial", "ArticulatedParametersArray", "Marking", "EntityType", "EntityIdentifier",
                         "ForceIdentifier", "AlternateEntityType", "DamageState"};
  for (size_t i = 0; i < expected.size(); ++i) {
    const Names& got = seen.updates()[i];
    if (expected[i] == kFull) {
      for (const std::string& a : watched) EXPECT_EQ(got.count(a), 1u) << "update " << i << " lacks " << a;
      continue;
    }
    for (const std::string& a : watched)
      EXPECT_EQ(got.count(a), expected[i].count(a)) << "update " << i << ": " << a;
  }
}

}  // namespace
