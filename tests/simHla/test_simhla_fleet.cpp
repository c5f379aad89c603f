// The aircraft fleet's IEEE 1516-2000 build run as a user runs it, each test
// in its own federation domain: two fleets count each other's aircraft, a
// detonation sent by a federate of the test downs the aircraft it names, and
// a FOM that cannot be read ends the run with the connection message.
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <qvBinding.h>
#include <string>
#include <unistd.h>
#include "childProcess.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

std::string domainFor(const std::string& name) { return "sf" + std::to_string(getpid()) + name; }

std::unique_ptr<ChildProcess> fleet(const std::string& domain, std::vector<std::string> args) {
  const Env env = {{"QV_RTI_DOMAIN", domain}, {"QV_FOM_PATH", FOM_DIR}};
  return std::unique_ptr<ChildProcess>(new ChildProcess(FLEET_PROGRAM, args, true, env));
}

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A federate of the test in the fleet's federation: it watches the
// aircraft and sends detonations.
class Watcher {
public:
  explicit Watcher(const std::string& domain) {
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_DIR, 1);
    DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
    conn_.reset(new DtExerciseConn("Tarnuvo-2025", "Watcher", static_cast<DtFomMapper*>(nullptr),
                                   "Ostrel-RPR2-1-10.xml", &status));
    ok_ = status == DtExerciseConn::DtINIT_SUCCESS;
    if (ok_) list_.reset(new DtReflectedEntityList(conn_.get()));
  }
  bool ok() const { return ok_; }
  DtExerciseConn& conn() { return *conn_; }
  DtReflectedEntityList& list() { return *list_; }

  // Drains (and reads the programs' output) until done() or the time-out.
  template <class Done>
  bool until(Done done, const std::vector<ChildProcess*>& programs, double seconds = 30.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      conn_->clock()->setSimTime(conn_->clock()->elapsedRealTime());
      conn_->drainInput(0.02, 0.0);
      for (ChildProcess* p : programs) p->pump(0.01);
      if (done()) return true;
    }
    return false;
  }
  DtReflectedEntity* byName(const std::string& name) const {
    for (DtReflectedEntity* e = list_->first(); e; e = e->next())
      if (std::string(e->name().c_str()) == name) return e;
    return nullptr;
  }

private:
  std::unique_ptr<DtExerciseConn> conn_;
  std::unique_ptr<DtReflectedEntityList> list_;
  bool ok_ = false;
};

TEST(FleetHla, TwoFleetsCountEachOthersAircraftAfterTheirStartUp) {
  const std::string domain = domainFor("count");
  auto a = fleet(domain, {"--count", "2", "--outputInterval", "0.2"});
  auto b = fleet(domain, {"--count", "3", "--outputInterval", "0.2"});
  ASSERT_TRUE(a->waitFor("#entities: 3 ", false, 40.0)) << a->out() << a->err();
  ASSERT_TRUE(b->waitFor("#entities: 2 ", false, 40.0)) << b->out() << b->err();
  EXPECT_TRUE(a->quit());
  EXPECT_TRUE(b->quit(0.0));
  for (ChildProcess* p : {a.get(), b.get()}) {
    EXPECT_EQ(p->status(), 0) << p->err();
    const std::string& out = p->out();
    EXPECT_EQ(out.find("Opening connection...\nConnection open, status=0.\nParallel execution.\n["), 0u) << out;
    const size_t initializing = out.find(", 0] Initializing\n[");
    const size_t initialized = out.find(", 0] Initialized\n[");
    const size_t executing = out.find(", 0] Executing\n[");
    ASSERT_NE(executing, std::string::npos) << out;
    EXPECT_LT(initializing, initialized);
    EXPECT_LT(initialized, executing);
    // The report lines follow the three status lines.
    EXPECT_LT(executing, out.find("] #entities: "));
  }
}

TEST(FleetHla, DirectHitDownsTheNamedAircraftOnly) {
  const std::string domain = domainFor("hit");
  Watcher w(domain);
  ASSERT_TRUE(w.ok());
  auto f = fleet(domain, {"--count", "3"});
  ASSERT_TRUE(w.until([&] { return w.list().count() >= 3; }, {f.get()})) << f->out() << f->err();
  // The aircraft are named after the fleet's name, process id and index.
  const std::string base = "Ostrel-F18 " + std::to_string(f->pid()) + "-";
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(w.byName(base + std::to_string(i))) << base << i;
  const std::string target = base + "2";

  DtDetonationInteraction det;
  det.setTargetId(target.c_str());
  det.setResult(1);
  det.setEventId(w.conn().nextEventId());
  ASSERT_EQ(w.conn().sendStamped(det), 0);
  ASSERT_TRUE(f->waitForLine("Direct hit!  Going down!")) << f->out() << f->err();

  // The hit aircraft goes on publishing, destroyed and standing still.
  ASSERT_TRUE(w.until([&] { return w.byName(target)->esr()->damageState() == 3; }, {f.get()}));
  DtEntityStateRepository* hit = w.byName(target)->esr();
  EXPECT_TRUE(hit->smokePlumePresent());
  EXPECT_TRUE(hit->flamesPresent());
  w.until([] { return false; }, {f.get()}, 0.5);
  EXPECT_EQ(countOf(f->out(), "Going down!"), 1u) << f->out();
  for (int i : {1, 3}) EXPECT_EQ(w.byName(base + std::to_string(i))->esr()->damageState(), 0) << i;

  // A detonation with no result is ignored, even aimed at an aircraft.
  det.setTargetId((base + "1").c_str());
  det.setResult(0);
  ASSERT_EQ(w.conn().sendStamped(det), 0);
  w.until([] { return false; }, {f.get()}, 1.0);
  EXPECT_EQ(countOf(f->out(), "Going down!"), 1u) << f->out();

  EXPECT_TRUE(f->quit());
  EXPECT_EQ(f->status(), 0) << f->err();
}

// A thousand aircraft start up without a wait per aircraft: their name
// reservations go out together and they are registered as the answers
// come, under their names and in their order. The federation knows the
// fleet by its federate type.
TEST(FleetHla, AThousandAircraftStartUpRegisteredInOrderUnderTheFederateType) {
  const std::string domain = domainFor("thousand");
  const int kCount = 1000;
  auto f = fleet(domain, {"--count", std::to_string(kCount)});
  // Generous: the time it takes is the benchmark's business.
  ASSERT_TRUE(f->waitForLine(", 0] Initialized", false, 40.0)) << f->out() << f->err();
  ChildProcess admin(RTI_ADMIN, {"Tarnuvo-2025", "list"}, false, {{"QV_RTI_DOMAIN", domain}});
  ASSERT_TRUE(admin.ended());
  EXPECT_EQ(admin.status(), 0) << admin.err();
  const std::string& listing = admin.out();
  EXPECT_EQ(countOf(listing, " Parallel F18\n"), 1u) << listing.substr(0, 300);
  // Object lines come in the order of their handles.
  const std::string base = " Ostrel-F18 " + std::to_string(f->pid()) + "-";
  std::vector<int> order;
  for (size_t at = listing.find(base); at != std::string::npos; at = listing.find(base, at + 1))
    order.push_back(std::atoi(listing.c_str() + at + base.size()));
  ASSERT_EQ(order.size(), static_cast<size_t>(kCount)) << listing.substr(0, 300);
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(order[i], i + 1) << i;
  EXPECT_TRUE(f->quit());
  EXPECT_EQ(f->status(), 0) << f->err();
}

TEST(FleetHla, UnreadableFomEndsWithTheConnectionMessage) {
  auto f = fleet(domainFor("fom"), {"--fedFileName", "no-such-fom.xml"});
  ASSERT_TRUE(f->ended());
  EXPECT_EQ(f->status(), 1);
  EXPECT_EQ(f->out(), "Opening connection...\n");
  EXPECT_NE(f->err().find("Failed to open connection error: 2.\n"), std::string::npos) << f->err();
}

}  // namespace
