// The fleet's and the launcher's settings: defaults, the settings file
// chosen before the command line, the command-line corrections and the
// reference point.
#include <cstdio>
#include <dtF18Initializer.h>
#include <dtLauncherInitializer.h>
#include <fstream>
#include <gtest/gtest.h>
#include <qv/geodesy.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// argv for an initializer; the words live as long as the object.
class Args {
public:
  // The pointers are taken only after "prog" is inserted: the insertion shifts the strings and may
  // reallocate the vector, which would leave earlier pointers dangling.
  Args(std::initializer_list<std::string> words) : words_(words) {
    words_.insert(words_.begin(), "prog");
    for (std::string& w : words_) ptrs_.push_back(&w[0]);
    // An argv ends with a null pointer by the C and C++ rules for main, so a parser that walks to
    // the end needs it.
    ptrs_.push_back(nullptr);
  }
  // Counts the words and not the pointers, so the closing null is left out: Args({}) gives 1, for
  // "prog" alone.
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return ptrs_.data(); }

private:
  // ptrs_ points into these strings, so the list must not change once the constructor is done.
  std::vector<std::string> words_;
  std::vector<char*> ptrs_;
};

// The stream is a temporary that is destroyed at the end of its statement. That flushes and closes
// the file, so the text is complete on disk before the path is returned. An existing file of the
// same name is overwritten.
std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(FleetSettings, Defaults) {
  Args a({});
  DtF18Initializer init(a.argc(), a.argv(), "Quorvid F18 1", "");
  init.parseCmdLine();
  EXPECT_EQ(init.count(), 1);
  EXPECT_EQ(init.lispFileName(), "f18.xml");
  EXPECT_EQ(init.deadReckonAlgorithm(), 4u);
  EXPECT_EQ(init.initialTurnRadius(), -250);
  EXPECT_EQ(init.initialSpeed(), 40);
  EXPECT_EQ(init.entityTypeStr(), "1:2:225:1:9:0:0");
  EXPECT_EQ(init.f18Markings(), "Ostrel-Quorvid-F18");
  EXPECT_EQ(init.f18Name(), "Ostrel-F18");
  EXPECT_EQ(init.initialHeading(), 180);
  EXPECT_EQ(init.initialPosition(), DtVector64(0, 0, -1230));
  EXPECT_TRUE(init.autoRoll());
  EXPECT_FALSE(init.haveArtParts());
  EXPECT_EQ(init.entityNumber(), 1);
  EXPECT_EQ(init.refLatitude(), 35.69976);
  EXPECT_EQ(init.refLongitude(), -121.326577);
  EXPECT_EQ(init.deltaTime(), 0.05);
  EXPECT_EQ(init.timeSpacing(), 1.0);
  EXPECT_EQ(init.execMode(), 1);
  EXPECT_EQ(init.maxNumberWorkerThreads(), -1);
}

TEST(FleetSettings, KqlFileNamedBeforeTheCommandLineIsLoadedFirst) {
  const std::string kql = writeFile("fleet_settings.kql",
                                    "(setq count 5 initialSpeed 55.5 f18Markings \"Kql\")\n"
                                    "(setq autoRoll 0 haveArtParts 1)\n"
                                    "(setq initialPos '(1 2 3))\n");
  for (const char* flag : {"-l", "--lispFile"}) {
    Args a({flag, kql, "--count", "7"});
    DtF18Initializer init(a.argc(), a.argv(), "d", "");
    init.parseCmdLine();
    EXPECT_EQ(init.lispFileName(), kql) << flag;
    EXPECT_EQ(init.count(), 7) << flag;  // the command line comes last
    EXPECT_EQ(init.initialSpeed(), 55.5) << flag;
    EXPECT_EQ(init.f18Markings(), "Kql") << flag;
    EXPECT_FALSE(init.autoRoll()) << flag;
    EXPECT_TRUE(init.haveArtParts()) << flag;
    // From a file the position keeps its sign.
    EXPECT_EQ(init.initialPosition(), DtVector64(1, 2, 3)) << flag;
  }
  // The joined form reaches only the parser, after the file load.
  Args joined({"--lispFile=" + kql});
  // The file still says count 5, but the count stays at its default of 1: this form sets the file
  // name without loading the contents.
  DtF18Initializer init(joined.argc(), joined.argv(), "d", "");
  init.parseCmdLine();
  EXPECT_EQ(init.lispFileName(), kql);
  EXPECT_EQ(init.count(), 1);
}

TEST(FleetSettings, KqlLoadResetsTheKqlSideValues) {
  const std::string kql = writeFile("fleet_plain.kql", "(setq count 2)\n");
  Args a({"-l", kql});
  DtF18Initializer init(a.argc(), a.argv(), "d", "");
  // The file names none of these three settings, so each gets a value other than its default here.
  // Finding the defaults afterwards shows that the load itself put them back, not that they were
  // never touched.
  init.setAutoRoll(false);
  init.setHaveArtParts(true);
  init.setInitialPosition(DtVector64(5, 5, 5));
  init.parseCmdLine();
  EXPECT_EQ(init.count(), 2);
  EXPECT_TRUE(init.autoRoll());
  EXPECT_FALSE(init.haveArtParts());
  EXPECT_EQ(init.initialPosition(), DtVector64(0, 0, -1230));
}

// The third number is given as a positive 1230 and ends up as -1230, while the first two keep
// their sign. A position from a settings file is taken as written instead.
TEST(FleetSettings, CommandLinePositionIsNegatedInDepth) {
  Args a({"-L", "10,20,1230"});
  DtF18Initializer init(a.argc(), a.argv(), "d", "");
  init.parseCmdLine();
  EXPECT_EQ(init.initialPosition(), DtVector64(10, 20, -1230));
}

struct OriginCase {
  const char* text;
  double lat, lon;
};

class FleetOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(FleetOrigin, TopoOriginSetsTheReferencePoint) {
  Args a({"--topoOrigin", GetParam().text});
  DtF18Initializer init(a.argc(), a.argv(), "d", "");
  init.parseCmdLine();
  EXPECT_EQ(init.refLatitude(), GetParam().lat);
  EXPECT_EQ(init.refLongitude(), GetParam().lon);
}

// One number changes the latitude and leaves the longitude at its default; text that is not a
// number leaves both defaults in place.
INSTANTIATE_TEST_SUITE_P(Fleet, FleetOrigin,
                         ::testing::Values(OriginCase{"10.5", 10.5, -121.326577}, OriginCase{"10.5,20.25", 10.5, 20.25},
                                           OriginCase{"north", 35.69976, -121.326577}));

TEST(FleetSettings, WorldPositionWinsOverTopoOrigin) {
  // The geodetic angles go in as radians, while the reference point is read back in degrees.
  // Latitude 45 and longitude 90 are far from the 1 and 2 given with -O, so the result tells which
  // option was used.
  DtVector64 geocentric = DtGeodeticCoord(45.0 * DtPi / 180.0, 90.0 * DtPi / 180.0, 0.0).geocentric();
  char text[128];
  // Seventeen significant digits carry a double through text without loss, so the tolerance below
  // has to cover only the coordinate conversion.
  std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", geocentric.x(), geocentric.y(), geocentric.z());
  Args a({"-O", "1,2", "-W", text});
  DtF18Initializer init(a.argc(), a.argv(), "d", "");
  init.parseCmdLine();
  EXPECT_NEAR(init.refLatitude(), 45.0, 1e-9);
  EXPECT_NEAR(init.refLongitude(), 90.0, 1e-9);
}

TEST(LauncherSettings, DefaultsAndTimelineOptions) {
  // A lifetime of 9 ends before the default erector start of 10. The other instants must still
  // keep their defaults: options are neither checked against each other nor shifted to fit.
  Args a({"--fireTime", "3.5", "--lifeTime", "9"});
  DtLauncherInitializer init(a.argc(), a.argv());
  init.parseCmdLine();
  EXPECT_EQ(init.lispFileName(), "launcher.kql");
  EXPECT_EQ(init.lifeTime(), 9);
  EXPECT_EQ(init.erectorStartTime(), 10);
  EXPECT_EQ(init.erectorStopTime(), 15);
  EXPECT_EQ(init.fireTime(), 3.5);
  EXPECT_EQ(init.missileSwapTime(), 23);
  EXPECT_EQ(init.missileMoveTime(), 23);
  EXPECT_EQ(init.missileStopTime(), 45);
  EXPECT_EQ(init.damageTime(), 45);
  EXPECT_EQ(init.refLatitude(), 0);
  EXPECT_EQ(init.refLongitude(), 0);
}

TEST(LauncherSettings, KqlFileOnlyWhenNamedOnTheCommandLine) {
  const std::string dir = ::testing::TempDir() + "launcher_cwd";
  // The result is ignored because the directory may remain from an earlier run; the chdir below
  // fails the test if it is not there.
  mkdir(dir.c_str(), 0755);
  std::ofstream(dir + "/launcher.kql") << "(setq refLatitude 12.5 refLongitude -3.25)\n";
  char saved[4096];
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end for the tests that follow.
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  {
    // The directory holds a file with the default name, yet the reference point must stay 0, 0.
    // The second block names the same file with -l and gets its values.
    Args none({});
    DtLauncherInitializer init(none.argc(), none.argv());
    init.parseCmdLine();
    EXPECT_EQ(init.refLatitude(), 0);
    EXPECT_EQ(init.refLongitude(), 0);
  }
  {
    Args named({"-l", "launcher.kql"});
    DtLauncherInitializer init(named.argc(), named.argv());
    init.parseCmdLine();
    EXPECT_EQ(init.refLatitude(), 12.5);
    EXPECT_EQ(init.refLongitude(), -3.25);
  }
  ASSERT_EQ(chdir(saved), 0);
}

}  // namespace
