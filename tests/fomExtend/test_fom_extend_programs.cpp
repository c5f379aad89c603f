// The FOM extension example run as a user runs it, each test in its own test
// domain of the stand-in RTI: two copies see each other's Mass; a federate
// of the test's own, with the Temperature encoder, fires at one, publishes
// an entity without Mass and reflects the program's entity; q ends it;
// without its FOM it says so.
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include "childProcess.h"
#include "programCopy.h"
#include "fomExtend/fomExtensions.h"
#include "hlaTestSupport.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

std::string domainFor(const std::string& name) { return "fx" + std::to_string(getpid()) + name; }

Env testEnv(const std::string& name) { return {{"QV_RTI_DOMAIN", domainFor(name)}, {"QV_FOM_PATH", FOM_DIR}}; }

const char* const kEntityHeader = "Current state of first entity.\n";

// The entity block that ends with the given Mass line: the header, the
// toolkit's entity print, the Mass line and an empty line.
bool entityBlockWithMass(const std::string& out, const std::string& massLine) {
  size_t at = out.find(kEntityHeader);
  while (at != std::string::npos) {
    size_t end = out.find("\n\n", at);
    if (end == std::string::npos) return false;
    std::string block = out.substr(at, end + 2 - at);
    if (block.find("Entity Type") != std::string::npos &&
        block.size() >= massLine.size() + 1 && block.compare(block.size() - massLine.size() - 1, massLine.size(),
                                                             massLine) == 0)
      return true;
    at = out.find(kEntityHeader, end);
  }
  return false;
}

}  // namespace

TEST(FomExtendProgram, TwoCopiesPrintEachOthersMass) {
  Env env = testEnv("m");
  ChildProcess a(FOM_EXTEND, {}, true, env);
  ChildProcess b(FOM_EXTEND, {}, true, env);
  for (ChildProcess* p : {&a, &b}) {
    ASSERT_TRUE(p->waitFor("Mass: 215.000000\n\n", false, 60.0)) << p->out() << p->err();
    EXPECT_TRUE(entityBlockWithMass(p->out(), "Mass: 215.000000\n")) << p->out();
    EXPECT_NE(p->out().find("Entity Type"), std::string::npos);
    EXPECT_NE(p->out().find("1:1:225:1:1:0:0"), std::string::npos) << p->out();
  }
  for (ChildProcess* p : {&a, &b}) {
    ASSERT_TRUE(p->quit()) << p->out();
    EXPECT_EQ(p->status(), 0) << p->err();
  }
}

TEST(FomExtendProgram, PrintsReceivedFireWithItsTemperature) {
  const std::string domain = domainFor("f");
  ChildProcess program(FOM_EXTEND, {}, true, testEnv("f"));

  // The test's own federate: the RPR mapping with only the Temperature
  // encoder added, so its entity goes out without Mass.
  setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
  setenv("QV_FOM_PATH", FOM_DIR, 1);
  DtExerciseConn::InitializationStatus status = DtExerciseConn::DtINIT_BAD_ARGUMENT;
  DtRprFomMapper* mapper = new DtRprFomMapper(2.0, 2);
  mapper->interactionEncoderFactory()->addParameterEncoder("WeaponFire", "Temperature", encodeTemperature, true);
  std::unique_ptr<DtExerciseConn> conn(
      new DtExerciseConn("example-qvdExtend", "FireSender", mapper, "example-qvdExtend.xml", &status));
  ASSERT_EQ(status, DtExerciseConn::DtINIT_SUCCESS);
  std::unique_ptr<DtReflectedEntityList> list(new DtReflectedEntityList(conn.get()));
  std::unique_ptr<DtEntityPublisher> pub(new DtEntityPublisher(DtEntityType(1, 1, 225, 1, 1, 0, 0), conn.get()));
  pub->esr()->setMarkingText("Sender");

  MyFireInteraction fire;
  fire.setAttackerId("Sender");
  fire.setTargetId("Target");
  fire.setQuantity(2);
  fire.setRange(25.0f);
  fire.setLocation(DtVector64(1.0, 2.0, 3.0));
  fire.setTemperature(150.0f);
  std::string basePrint;
  {
    CoutCapture capture;
    fire.DtFireInteraction::printData();
    basePrint = capture.out.str();
  }
  const std::string expected = "Received Fire Interaction!\n" + basePrint + "Temperature: 150.000000\n\n";

  // Until the program printed the fire and this federate's entity (without
  // Mass, so with zero), and this federate knows the program's entity with
  // its marking. This federate keeps draining, so it answers update requests.
  const char* const zeroMass = "Mass: 0.000000\n\n";
  auto done = [&] {
    DtReflectedEntity* e = list->first();
    return program.out().find(expected) != std::string::npos &&
           program.out().find(zeroMass) != std::string::npos && e && !e->esr()->markingText().empty();
  };
  auto start = std::chrono::steady_clock::now();
  while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    DtClock* clock = conn->clock();
    clock->setSimTime(clock->elapsedRealTime());
    conn->sendStamped(fire);
    pub->tick();
    conn->drainInput(0.05, 0.0);
    program.pump(0.3);
  }
  EXPECT_NE(program.out().find(expected), std::string::npos) << program.out() << program.err();
  // The program's entity is marked with its object's name.
  DtReflectedEntity* seen = list->first();
  ASSERT_NE(seen, nullptr);
  ASSERT_NE(seen->hlaObject(), nullptr);
  EXPECT_FALSE(seen->hlaObject()->name().empty());
  EXPECT_EQ(seen->esr()->markingText(), seen->hlaObject()->name());
  EXPECT_EQ(seen->esr()->entityType(), DtEntityType(1, 1, 225, 1, 1, 0, 0));
  EXPECT_EQ(seen->esr()->algorithm(), 4);
  // The entity without Mass prints the Mass line with zero.
  EXPECT_TRUE(entityBlockWithMass(program.out(), "Mass: 0.000000\n")) << program.out();
  EXPECT_NE(program.out().find("Sender"), std::string::npos);

  ASSERT_TRUE(program.quit()) << program.out();
  EXPECT_EQ(program.status(), 0) << program.err();
}

TEST(FomExtendProgram, WithoutItsFomItSaysSoAndFails) {
  Env env = {{"QV_RTI_DOMAIN", domainFor("n")}, {"QV_FOM_PATH", "/nonexistent"}};
  ProgramCopy away(FOM_EXTEND);  // no FOM beside it
  ChildProcess p(away.path(), {}, true, env, "/");
  ASSERT_TRUE(p.ended(30.0)) << p.out();
  EXPECT_EQ(p.out(), "Error creating exercise connection.\n");
  EXPECT_EQ(p.status(), 255);
}
