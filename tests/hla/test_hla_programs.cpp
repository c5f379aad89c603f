// The HLA encoding examples run as a user runs them, each test in its own
// test domain of the stand-in RTI.
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include "childProcess.h"
#include "programCopy.h"
#include "hlaTestSupport.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Env;

Env testEnv(const std::string& name) {
  return {{"QV_RTI_DOMAIN", "hp" + std::to_string(getpid()) + name}, {"QV_FOM_PATH", FOM_DIR}};
}

// The values of the whole "Number:" lines printed.
std::vector<int> numbers(const std::string& out) {
  std::vector<int> v;
  for (size_t at = out.find("Number:"); at != std::string::npos; at = out.find("Number:", at + 1)) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) break;
    v.push_back(std::atoi(out.substr(at + 7, end - at - 7).c_str()));
  }
  return v;
}

const char* const kVectorLine = "Vector:             {1.000000, 2.000000, 3.000000}\n";

void reflectPair(const char* program, const std::string& name) {
  Env env = testEnv(name);
  std::unique_ptr<ChildProcess> a(new ChildProcess(program, {}, false, env));
  usleep(1000000);
  ChildProcess b(program, {}, false, env);
  // Each prints the other's object, its Number rising.
  for (ChildProcess* p : {a.get(), &b}) {
    ASSERT_TRUE(p->waitFor(kVectorLine)) << p->out() << p->err();
    ASSERT_TRUE(p->waitFor("Number:             3\n")) << p->out() << p->err();
    std::vector<int> n = numbers(p->out());
    ASSERT_FALSE(n.empty());
    EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
    EXPECT_LT(n.front(), n.back());
  }
  // Kill one: the other's list empties, so it stops printing, within a second.
  a->signal(SIGKILL);
  ASSERT_TRUE(a->ended());
  b.pump(1.5);
  size_t printed = numbers(b.out()).size();
  b.pump(2.0);
  EXPECT_EQ(numbers(b.out()).size(), printed);
  ASSERT_TRUE(b.ended(30.0));
  EXPECT_EQ(b.status(), 0) << b.err();
}

const char* const kBlock =
    "Received Test Interaction!\nInteraction: %s (class Test)\nNumber: 10\nVector: {1.000000, 2.000000, 3.000000}\n\n";

std::string block(const char* cls) {
  char buf[256];
  std::snprintf(buf, sizeof buf, kBlock, cls);
  return buf;
}

}  // namespace

#ifdef REFLECT_CHECK_1516
TEST(HlaPrograms, ReflectCheck1516PrintsTheOthersObject) { reflectPair(REFLECT_CHECK_1516, "r0"); }
#endif

#ifdef REFLECT_CHECK_1516E
TEST(HlaPrograms, ReflectCheck1516ePrintsTheOthersObject) { reflectPair(REFLECT_CHECK_1516E, "r1"); }
#endif

#if defined(INTERACTION_CHECK_4) && defined(SIMPLE_INTERACTION_CHECK_4)
TEST(HlaPrograms, InteractionChecksSeeEachOthersInteractions) {
  Env env = testEnv("i0");
  ChildProcess first(INTERACTION_CHECK_4, {}, true, env);
  // Alone, it hears nothing (it never hears itself).
  first.pump(2.5);
  EXPECT_EQ(countOf(first.out(), "Received Test Interaction!"), 0) << first.out();
  ChildProcess second(INTERACTION_CHECK_4, {}, true, env);
  ChildProcess simple(SIMPLE_INTERACTION_CHECK_4, {}, true, env);
  // The first hears both others: at least two blocks a second.
  ASSERT_TRUE(second.waitFor(block("TestInteraction"))) << second.out() << second.err();
  ASSERT_TRUE(simple.waitFor(block("TestSimpleInteraction"))) << simple.out() << simple.err();
  first.pump(3.0);
  EXPECT_GE(countOf(first.out(), block("TestInteraction")), 4) << first.out();
  for (ChildProcess* p : {&first, &second, &simple}) {
    ASSERT_TRUE(p->quit()) << p->out();
    EXPECT_EQ(p->status(), 0) << p->err();
  }
}

TEST(HlaPrograms, WithoutItsFomAProgramRunsOnQuietly) {
  Env env = {{"QV_RTI_DOMAIN", "hp" + std::to_string(getpid()) + "n0"}, {"QV_FOM_PATH", "/nonexistent"}};
  ProgramCopy away(INTERACTION_CHECK_4);  // no FOM beside it
  ChildProcess p(away.path(), {}, true, env, "/");
  p.pump(1.5);
  ASSERT_TRUE(p.quit());
  EXPECT_EQ(p.status(), 0) << p.err();
  EXPECT_EQ(p.out(), "");
}
#endif
