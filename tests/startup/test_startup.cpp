// Settings, configuration files, the Kql reader and the initializer's order
// of sources, in-process.
#include <algorithm>
#include <capture.h>
#include <cstdio>
#include <dtConfigVariable.h>
#include <dtExchangeFrame.h>
#include <fstream>
#include <gtest/gtest.h>
#include <testNames.h>
#include <iostream>
#include <qv/applicationInitializer.h>
#include <qv/exerciseConnConfig.h>
#include <qv/kqlEnvironment.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Captures std::cout, where the environment messages go.
class CoutCapture {
public:
  // rdbuf() with an argument installs the new buffer and returns the old one. out_ is declared
  // before saved_, so the stream already exists when its buffer is handed over.
  CoutCapture() : saved_(std::cout.rdbuf(out_.rdbuf())) {}
  // The destructor body runs before out_ is destroyed, so std::cout is not left with a dead
  // buffer. Nested captures have to end in reverse order.
  ~CoutCapture() { std::cout.rdbuf(saved_); }
  std::string text() const { return out_.str(); }

private:
  std::ostringstream out_;
  std::streambuf* saved_;
};

// The process id keeps test processes that run side by side from using each other's files.
std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "startup_" + std::to_string(getpid()) + "_" + name;
}

std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = tempPath(name);
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // path is returned. Binary mode keeps each \n as one byte.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string configText(const std::string& entries) {
  return "<?xml version=\"1.0\"?>\n<Quorvid version=\"5.10\">\n<ApplicationSettings>\n" + entries +
         "</ApplicationSettings>\n</Quorvid>\n";
}

DtEnvironment configDocument(const std::string& entries) {
  std::string text = configText(entries);
  DtString error;
  DtEnvironment doc = DtEnvironment::readText(text.data(), text.size(), "test.xml", &error);
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one.
  EXPECT_TRUE(doc.isValid()) << error;
  return doc;
}

// A caller may pass data() of the unnamed result straight to parse(), as the vector lives until
// that full expression ends and the literals live for the whole program.
std::vector<const char*> words(std::initializer_list<const char*> w) { return std::vector<const char*>(w); }

// ---------------------------------------------------------------------------
// Names and short flags

struct NameCase {
  const char* given;
  // Short flag passed as the separate argument; it counts only when the given name holds no
  // ampersand.
  const char* flagArgument;
  const char* name;
  const char* flag;
};

class SettingName : public ::testing::TestWithParam<NameCase> {};

// The first ampersand is removed and the character after it becomes the flag, ahead of the flag
// argument. "a&b&c" with "z" gives the name "ab&c" and the flag "b", as the second ampersand is
// plain text. "end&" with "q" has nothing after the mark, so its flag is empty and "q" is not
// used.
TEST_P(SettingName, AmpersandMarksTheShortFlag) {
  const NameCase& c = GetParam();
  DtVariableGroup group("g");
  DtConfigVariable<int> v(group, c.given, 0, "", DtVarScopeFileAndCmdLine, false, c.flagArgument);
  EXPECT_EQ(v.name(), c.name);
  EXPECT_EQ(v.shortFlag(), c.flag);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingName,
                         ::testing::Values(NameCase{"&lispFile", "", "lispFile", "l"},
                                           NameCase{"entity&TypeStr", "x", "entityTypeStr", "T"},
                                           NameCase{"f18&Markings", "", "f18Markings", "M"},
                                           NameCase{"count", "c", "count", "c"},
                                           NameCase{"plain", "", "plain", ""},
                                           NameCase{"a&b&c", "z", "ab&c", "b"},
                                           NameCase{"end&", "q", "end", ""}),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return readableTestName(i.index, i.param.given); });

// ---------------------------------------------------------------------------
// Command line

TEST(SettingCommandLine, ScopeOneAddsNoOptionTwoAndThreeAddOneEach) {
  DtVariableGroup group("g");
  DtConfigVariable<int> fileOnly(group, "fileOnly", 1, "", DtVarScopeFile, false, "");
  DtConfigVariable<int> two(group, "two", 2, "", DtVarScopeCmdLine, false, "");
  DtConfigVariable<DtString> three(group, "&three", "x", "", DtVarScopeFileAndCmdLine, false, "");
  DtCmdLine::CmdLine parser("test", ' ', "1", true, false);
  // The parser may bring options of its own, so the checks compare with this starting count and
  // not with zero.
  const size_t standard = parser.getArgList().size();
  fileOnly.getCommandLineArg(parser);
  EXPECT_EQ(parser.getArgList().size(), standard);
  // A setting of file scope builds no option at all, which later shows as a null pointer.
  EXPECT_EQ(fileOnly.commandLineArg(), nullptr);
  two.getCommandLineArg(parser);
  three.getCommandLineArg(parser);
  EXPECT_EQ(parser.getArgList().size(), standard + 2);

  // The option is built once and reused.
  DtCmdLine::Arg* built = two.commandLineArg();
  DtCmdLine::CmdLine other("other", ' ', "1", true, false);
  two.getCommandLineArg(other);
  // Comparing addresses shows that the second parser was given the same option object and not an
  // equal new one.
  EXPECT_EQ(two.commandLineArg(), built);
}

TEST(SettingCommandLine, ScopeOneIgnoresTheCommandLine) {
  DtVariableGroup group("g");
  DtConfigVariable<int> fileOnly(group, "fileOnly", 1, "", DtVarScopeFile, false, "");
  DtCmdLine::CmdLine parser("test", ' ', "1", true, false);
  fileOnly.getCommandLineArg(parser);
  // No option was added for the setting, so the parser meets --fileOnly as an unknown word and
  // throws.
  EXPECT_THROW(parser.parse(3, words({"prog", "--fileOnly", "9"}).data(), false),
               DtCmdLine::CmdLineParseException);
  // The update has to cope with a setting that has no option, leaving both the value and the
  // command-line mark alone.
  fileOnly.updateFromCommandLineArg();
  EXPECT_EQ(fileOnly.value(), 1);
  EXPECT_FALSE(fileOnly.isSetOnCommandLine());
}

TEST(SettingCommandLine, GivenOptionsSetValueAndMarkOthersKeepTheFileValue) {
  DtVariableGroup group("ApplicationSettings");
  DtConfigVariable<int> count(group, "&count", 1, "Count", DtVarScopeFileAndCmdLine, false, "");
  DtConfigVariable<DtString> name(group, "name", "a", "Name", DtVarScopeCmdLine, false, "");
  DtConfigVariable<DtVector64> pos(group, "initial&Position", DtVector64(0, 0, 0), "", DtVarScopeFileAndCmdLine,
                                   false, "");
  DtConfigVariable<bool> flag(group, "flag", true, "", DtVarScopeFileAndCmdLine, false, "");
  DtConfigVariable<double> rate(group, "rate", 1.5, "", DtVarScopeFileAndCmdLine, false, "");

  // A configuration file gives every one a value first.
  DtEnvironment doc = configDocument(
      "<count>2</count><name>fromFile</name><initialPosition x=\"1\" y=\"2\" z=\"3\"/><flag>false</flag>"
      "<rate>2.5</rate>\n");
  // The file values go in first so that a setting the command line omits can be told from one that
  // fell back to its default: rate must end at 2.5, not 1.5.
  for (DtBaseConfigVariable* v : group.variables()) v->updateFromEnvironment(doc);

  DtCmdLine::CmdLine parser("test", ' ', "1", true, false);
  for (DtBaseConfigVariable* v : group.variables()) v->getCommandLineArg(parser);
  // With a space as delimiter each value is a word of its own, so the braced vector is one word
  // and the count is 7. -P comes from the ampersand in "initial&Position", and the bool takes a
  // written value.
  parser.parse(7, words({"prog", "-c", "7", "-P", "{4, 5, -6}", "--flag", "true"}).data(), false);
  for (DtBaseConfigVariable* v : group.variables()) v->updateFromCommandLineArg();

  EXPECT_EQ(count.value(), 7);
  EXPECT_TRUE(count.isSetOnCommandLine());
  EXPECT_EQ(pos.value(), DtVector64(4, 5, -6));
  EXPECT_TRUE(pos.isSetOnCommandLine());
  EXPECT_TRUE(flag.value());
  // The scope of name is the command line alone, yet the file still sets it: the scope decides
  // whether an option is built, not whether the environment is read.
  EXPECT_EQ(name.value(), "fromFile");
  EXPECT_FALSE(name.isSetOnCommandLine());
  EXPECT_EQ(rate.value(), 2.5);
  EXPECT_FALSE(rate.isSetOnCommandLine());
}

TEST(SettingCommandLine, BadVectorOrBoolTextIsAParseError) {
  // Each bad text gets a fresh group and parser, so one failure cannot affect the next. The
  // delimiter is '=', which keeps name and value in one word. "1,2" has two of the three numbers,
  // and "maybe" is no truth value.
  for (const char* bad : {"--pos=1,2", "--on=maybe"}) {
    DtVariableGroup group("g");
    DtConfigVariable<DtVector64> pos(group, "pos", DtVector64(), "", DtVarScopeFileAndCmdLine, false, "");
    DtConfigVariable<bool> on(group, "on", false, "", DtVarScopeFileAndCmdLine, false, "");
    DtCmdLine::CmdLine parser("test", '=', "1", true, false);
    pos.getCommandLineArg(parser);
    on.getCommandLineArg(parser);
    EXPECT_THROW(parser.parse(2, words({"prog", bad}).data(), false), DtCmdLine::CmdLineParseException) << bad;
  }
}

// ---------------------------------------------------------------------------
// Configuration environment

TEST(SettingEnvironment, TwoEntriesOfOneNamePrintNotUniqueAndKeepTheValue) {
  DtVariableGroup group("ApplicationSettings");
  DtConfigVariable<int> count(group, "count", 1, "", DtVarScopeFile, false, "");
  CoutCapture out;
  // Neither of the two entries wins: the count stays 1, not 2 or 3.
  count.updateFromEnvironment(configDocument("<count>2</count><count>3</count>"));
  EXPECT_EQ(out.text(), "Unable to get from Environment, Object not unique: count\n");
  EXPECT_EQ(count.value(), 1);
}

TEST(SettingEnvironment, EntriesThatHoldNoValueOfTheTypePrintWrongType) {
  // Four ways to miss an int: a nested element, a word, a fraction, which is not rounded, and a
  // number above the 32-bit limit of 2147483647, which is not cut down.
  const char* entries[] = {"<count><a>2</a></count>", "<count>two</count>", "<count>2.5</count>",
                           "<count>99999999999</count>"};
  for (const char* e : entries) {
    DtVariableGroup group("ApplicationSettings");
    DtConfigVariable<int> count(group, "count", 1, "", DtVarScopeFile, false, "");
    CoutCapture out;
    count.updateFromEnvironment(configDocument(e));
    EXPECT_EQ(out.text(), "Environment Object wrong type.\n") << e;
    EXPECT_EQ(count.value(), 1) << e;
  }
  DtVariableGroup group("ApplicationSettings");
  DtConfigVariable<DtVector64> pos(group, "pos", DtVector64(1, 1, 1), "", DtVarScopeFile, false, "");
  CoutCapture out;
  // z is missing, so the vector is refused as a whole; x and y are not taken over on their own.
  pos.updateFromEnvironment(configDocument("<pos x=\"1\" y=\"2\"/>"));
  EXPECT_EQ(out.text(), "Environment Object wrong type.\n");
  EXPECT_EQ(pos.value(), DtVector64(1, 1, 1));
}

TEST(SettingEnvironment, NoEntryOrAnotherGroupLeavesTheValueSilently) {
  DtVariableGroup group("ApplicationSettings");
  DtConfigVariable<int> count(group, "count", 1, "", DtVarScopeFile, false, "");
  CoutCapture out;
  count.updateFromEnvironment(configDocument("<other>5</other>"));
  // The entry has the right name but sits under another element. It is looked up below the group's
  // own name, ApplicationSettings, so it does not count.
  std::string text = "<?xml version=\"1.0\"?><Quorvid><Elsewhere><count>5</count></Elsewhere></Quorvid>";
  count.updateFromEnvironment(DtEnvironment::readText(text.data(), text.size(), "t"));
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(count.value(), 1);
}

// Every type written with getEnvironmentValue reads back the same.
TEST(SettingEnvironment, EveryTypeRoundTripsThroughAFile) {
  DtExerciseConnConfig written("Quorvid", "5.10");
  DtApplicationSettings& g = written.applicationSettings();
  DtConfigVariable<int> i(g, "i", -42, "An int", DtVarScopeFile, false, "");
  // 0.1 has no exact binary form, so the exact comparison after reading holds only if enough
  // digits are written.
  DtConfigVariable<double> d(g, "d", 0.1, "A double", DtVarScopeFile, false, "");
  DtConfigVariable<bool> b(g, "b", true, "", DtVarScopeFile, false, "");
  // The value holds characters that XML reserves and that must be escaped. The description holds a
  // double dash, which XML does not allow inside a comment, so it cannot be written there
  // unchanged.
  DtConfigVariable<DtString> s(g, "s", "a <b> & \"c\"", "Text -- with dashes", DtVarScopeFile, false, "");
  DtConfigVariable<DtVector64> v(g, "v", DtVector64(1e-3, -2.5, 1230), "", DtVarScopeFile, false, "");
  const std::string path = tempPath("roundtrip.xml");
  ASSERT_TRUE(written.writeFile(path));

  DtExerciseConnConfig read("Quorvid", "5.10");
  DtApplicationSettings& r = read.applicationSettings();
  // Each default here differs from the written value, so a setting that was not read would fail
  // its check.
  DtConfigVariable<int> i2(r, "i", 0, "", DtVarScopeFile, false, "");
  DtConfigVariable<double> d2(r, "d", 0, "", DtVarScopeFile, false, "");
  DtConfigVariable<bool> b2(r, "b", false, "", DtVarScopeFile, false, "");
  DtConfigVariable<DtString> s2(r, "s", "", "", DtVarScopeFile, false, "");
  DtConfigVariable<DtVector64> v2(r, "v", DtVector64(), "", DtVarScopeFile, false, "");
  CoutCapture out;
  ASSERT_TRUE(read.readFile(path));
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(i2.value(), -42);
  EXPECT_EQ(d2.value(), 0.1);
  EXPECT_TRUE(b2.value());
  EXPECT_EQ(s2.value(), "a <b> & \"c\"");
  EXPECT_EQ(v2.value(), DtVector64(1e-3, -2.5, 1230));
  std::remove(path.c_str());
}

TEST(SettingEnvironment, DescriptionBecomesACommentAndAnEmptyOneWritesNone) {
  DtExerciseConnConfig config("Quorvid", "5.10");
  DtConfigVariable<int> a(config.applicationSettings(), "a", 1, "First one", DtVarScopeFile, false, "");
  DtConfigVariable<int> b(config.applicationSettings(), "b", 2, "", DtVarScopeFile, false, "");
  const std::string text = config.environment().documentText().str();
  // The description stands directly above its own entry, and b follows a with nothing between
  // them. The spaces are part of the check, so a change of indentation breaks it.
  EXPECT_NE(text.find("<!--First one-->\n        <a>1</a>\n        <b>2</b>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<!---->"), std::string::npos) << text;
}

TEST(SettingEnvironment, SchemaHasOneEntryPerTypeMarkedByTheFirstSetting) {
  DtExerciseConnConfig config("Quorvid", "5.10");
  DtApplicationSettings& g = config.applicationSettings();
  DtConfigVariable<int> a(g, "a", 1, "", DtVarScopeFile, true, "");    // required: no minOccurs
  DtConfigVariable<int> b(g, "b", 1, "", DtVarScopeFile, false, "");
  DtConfigVariable<double> c(g, "c", 1, "", DtVarScopeFile, false, "");
  DtConfigVariable<double> d(g, "d", 1, "", DtVarScopeFile, true, "");
  // The set is shared by the four calls and records which types are done. a writes "int" and b
  // finds it there; c writes "double" and d adds nothing.
  std::set<DtString> written;
  DtEnvironment schema = DtEnvironment::createDocument("QuorvidSchema");
  for (DtBaseConfigVariable* v : {static_cast<DtBaseConfigVariable*>(&a), static_cast<DtBaseConfigVariable*>(&b),
                                  static_cast<DtBaseConfigVariable*>(&c), static_cast<DtBaseConfigVariable*>(&d)})
    v->getEnvironmentSchemaType(schema, written);
  std::vector<DtEnvObject> types;
  schema.getObjectsByName("type", types);
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].castToObject().attribute("name"), "int");
  // Only the first setting of a type counts: a is required, so "int" has no minOccurs although b
  // is optional. For "double" the optional c comes first, so minOccurs is 0 although d is
  // required.
  EXPECT_FALSE(types[0].castToObject().hasAttribute("minOccurs"));
  EXPECT_EQ(types[1].castToObject().attribute("name"), "double");
  EXPECT_EQ(types[1].castToObject().attribute("minOccurs"), "0");
  EXPECT_EQ(written, (std::set<DtString>{"int", "double"}));

  // The connection configuration writes one entry for each type it holds.
  DtExerciseConnConfig all("Quorvid", "5.10");
  DtConfigVariable<int> i1(all.applicationSettings(), "i1", 1, "", DtVarScopeFile, false, "");
  DtConfigVariable<int> i2(all.applicationSettings(), "i2", 1, "", DtVarScopeFile, false, "");
  DtConfigVariable<DtVector64> v(all.applicationSettings(), "v", DtVector64(), "", DtVarScopeFile, false, "");
  const std::string text = all.schema().documentText().str();
  // i1 and i2 share one entry, while the vector type lists its three attributes, matching the way
  // a position is written in a configuration file.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<QuorvidSchema version=\"5.10\">\n"
            "    <type name=\"int\" base=\"integer\" minOccurs=\"0\"/>\n"
            "    <type name=\"DtVector64\" base=\"vector\" minOccurs=\"0\">\n"
            "        <attribute name=\"x\" base=\"decimal\"/>\n"
            "        <attribute name=\"y\" base=\"decimal\"/>\n"
            "        <attribute name=\"z\" base=\"decimal\"/>\n"
            "    </type>\n"
            "</QuorvidSchema>\n");
}

TEST(ConfigurationFile, ABrokenFileNamesFileAndLineAndChangesNothing) {
  const std::string path = writeFile("broken.xml", configText("<count>5</count>\n<name>x</nam>\n"));
  DtExerciseConnConfig config("Quorvid", "5.10");
  DtConfigVariable<int> count(config.applicationSettings(), "count", 1, "", DtVarScopeFile, false, "");
  NotifyCapture warn(DtWarn);
  CoutCapture out;
  EXPECT_FALSE(config.readFile(path));
  EXPECT_EQ(warn.text(), "Configuration file " + path + ", line 5: an element is closed by a tag of another name\n");
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(count.value(), 1);
  std::remove(path.c_str());
}

TEST(ConfigurationFile, AMissingFileIsQuietAndModulesAreListed) {
  DtExerciseConnConfig config("Quorvid", "5.10");
  NotifyCapture warn(DtWarn);
  // A missing file and a broken one both return false; only the broken one gives a warning.
  EXPECT_FALSE(config.readFile(tempPath("none.xml")));
  EXPECT_EQ(warn.text(), "");
  const std::string path = writeFile(
      "modules.xml", "<Quorvid><FomModules><FomModule>a.xml</FomModule><FomModule>b.xml</FomModule>"
                     "</FomModules></Quorvid>");
  ASSERT_TRUE(config.readFile(path));
  // The list starts with an entry to show that getFomModules() appends, in file order, and does
  // not clear what the caller already has.
  std::vector<DtString> modules{"first"};
  config.getFomModules(modules);
  EXPECT_EQ(modules, (std::vector<DtString>{"first", "a.xml", "b.xml"}));
  std::remove(path.c_str());
}

// ---------------------------------------------------------------------------
// Kql

struct KqlValues {
  int i = 1;
  double d = 1.5;
  DtString s = "start";
  double pos[3] = {0, 0, -1230};
};

// Binds a Kql environment to plain variables by address. The environment writes through those
// addresses on load, so the two are kept in one object, and a copy of it would still write to the
// first one's values.
class KqlFixture {
public:
  KqlFixture() {
    kql.registerIntegerVariable("count", &v.i);
    kql.registerDoubleVariable("speed", &v.d);
    kql.registerStringVariable("name", &v.s);
    // The elements are bound one by one under indexed names. A list given to the bare name
    // initialPos fills them from index 0.
    kql.registerDoubleVariable("initialPos[0]", &v.pos[0]);
    kql.registerDoubleVariable("initialPos[1]", &v.pos[1]);
    kql.registerDoubleVariable("initialPos[2]", &v.pos[2]);
  }
  // The caller owns a reference to the result and has to call release() once it has read it.
  DtKqlObject* load(const std::string& text) { return kql.loadText(text.data(), text.size(), "t.kql"); }
  DtKqlEnvironment kql;
  KqlValues v;
};

// A text to load and the value each bound variable must hold afterwards; x, y and z are the three
// position elements.
struct KqlCase {
  const char* text;
  int i;
  double d;
  const char* s;
  double x, y, z;
};

class KqlAssignments : public ::testing::TestWithParam<KqlCase> {};

TEST_P(KqlAssignments, SetRegisteredNamesOnly) {
  const KqlCase& c = GetParam();
  KqlFixture f;
  NotifyCapture warn(DtWarn);
  DtKqlObject* r = f.load(c.text);
  EXPECT_TRUE(r->ok()) << r->error();
  r->release();
  // Unknown names and forms are passed over without a warning, which the exact empty text checks.
  EXPECT_EQ(warn.text(), "");
  EXPECT_EQ(f.v.i, c.i);
  EXPECT_EQ(f.v.d, c.d);
  EXPECT_EQ(f.v.s, c.s);
  EXPECT_EQ(f.v.pos[0], c.x);
  EXPECT_EQ(f.v.pos[1], c.y);
  EXPECT_EQ(f.v.pos[2], c.z);
}

// Some rows carry a rule: 4.0 is taken as the integer 4, the form names ignore case, nil gives 0,
// and a list of two leaves the third element at -1230. Forms such as defun and load are skipped
// and not carried out. When a name is set twice the last value stands.
INSTANTIATE_TEST_SUITE_P(
    Table, KqlAssignments,
    ::testing::Values(
        KqlCase{"", 1, 1.5, "start", 0, 0, -1230},
        KqlCase{"; only a comment\n", 1, 1.5, "start", 0, 0, -1230},
        KqlCase{"(setq count 4)", 4, 1.5, "start", 0, 0, -1230},
        KqlCase{"(setq count 4 speed -2.5e1 name \"F18 \\\"x\\\"\")", 4, -25, "F18 \"x\"", 0, 0, -1230},
        KqlCase{"(SETQ count 4.0) (set 'speed 3) (define name \"d\")", 4, 3, "d", 0, 0, -1230},
        KqlCase{"(setq initialPos[2] -100) ; the third one", 1, 1.5, "start", 0, 0, -100},
        KqlCase{"(setq initialPos '(1 2 3))", 1, 1.5, "start", 1, 2, 3},
        KqlCase{"(setq initialPos (list 4 5))", 1, 1.5, "start", 4, 5, -1230},
        KqlCase{"(setq count t) (setq speed nil)", 1, 0, "start", 0, 0, -1230},
        KqlCase{"(setq unknown \"x\" other (1 2)) (defun f (x) (* x 2)) (load \"/etc/passwd\")", 1, 1.5,
                "start", 0, 0, -1230},
        KqlCase{"(setq count 2)\n(setq count 3)", 3, 1.5, "start", 0, 0, -1230}),
                         [](const ::testing::TestParamInfo<KqlCase>& i) { return readableTestName(i.index, i.param.text); });

struct KqlError {
  const char* text;
  const char* message;
};

class KqlErrors : public ::testing::TestWithParam<KqlError> {};

// Several rows put a valid (setq count 4) before the mistake. The count must still be 1, so the
// whole text is checked before any variable is written.
TEST_P(KqlErrors, OneMessageWithFileAndLineAndNothingChanges) {
  const KqlError& c = GetParam();
  KqlFixture f;
  NotifyCapture warn(DtWarn);
  DtKqlObject* r = f.load(c.text);
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->assignments(), 0);
  r->release();
  EXPECT_EQ(warn.text(), std::string(c.message) + "\n");
  EXPECT_EQ(f.v.i, 1);
  EXPECT_EQ(f.v.d, 1.5);
  EXPECT_EQ(f.v.s, "start");
  EXPECT_EQ(f.v.pos[2], -1230);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KqlErrors,
    ::testing::Values(
        KqlError{"(setq count 4)\n(setq speed 2", "Kql file t.kql, line 2: a '(' opened here is not closed"},
        KqlError{"(setq count 4))", "Kql file t.kql, line 1: ')' without a matching '('"},
        KqlError{"(setq count 4)\n\n(setq name \"open\n)", "Kql file t.kql, line 3: a text opened here is not closed"},
        KqlError{"(setq count 4 speed)", "Kql file t.kql, line 1: 'setq' needs a value after each name"},
        KqlError{"(setq count 4)\n(setq name 5)", "Kql file t.kql, line 2: name takes a text in double quotes (nothing is evaluated)"},
        KqlError{"(setq count \"4\")", "Kql file t.kql, line 1: count takes an integer (nothing is evaluated)"},
        KqlError{"(setq count 2.5)", "Kql file t.kql, line 1: count takes an integer (nothing is evaluated)"},
        KqlError{"(setq count 4)\n(setq speed (+ 1 2))", "Kql file t.kql, line 2: speed takes a number (nothing is evaluated)"},
        KqlError{"(setq count (1 2))", "Kql file t.kql, line 1: count takes one value, not a list"},
        KqlError{"(setq 5 4)", "Kql file t.kql, line 1: a name was expected after 'setq'"},
        KqlError{"(setq initialPos (1 \"a\" 3))", "Kql file t.kql, line 1: initialPos[1] takes a number (nothing is evaluated)"}),
                         [](const ::testing::TestParamInfo<KqlError>& i) { return readableTestName(i.index, i.param.text); });

TEST(Kql, DeepNestingIsRefusedWithoutCrashing) {
  KqlFixture f;
  NotifyCapture warn(DtWarn);
  // A reader that called itself once per bracket without a limit could use up the stack here. The
  // depth message comes in place of the one about unclosed brackets, and the valid form in front
  // is not applied.
  std::string text = "(setq count 3)" + std::string(100000, '(');
  DtKqlObject* r = f.load(text);
  EXPECT_FALSE(r->ok());
  r->release();
  EXPECT_EQ(warn.text(), "Kql file t.kql, line 1: forms nested too deeply\n");
  EXPECT_EQ(f.v.i, 1);
}

TEST(Kql, ConfigVariablesAreBoundByNameAndAMissingFileIsReported) {
  DtVariableGroup group("g");
  DtConfigVariable<int> algorithm(group, "dead&ReckonAlgorithm", 4, "", DtVarScopeFileAndCmdLine, false, "");
  DtConfigVariable<DtString> markings(group, "f18&Markings", "Ostrel", "", DtVarScopeFileAndCmdLine, false, "");
  DtKqlEnvironment kql;
  // Variables are bound under the name without its ampersand, so the file below says
  // deadReckonAlgorithm. Both the reference and the pointer form of the call are covered.
  EXPECT_EQ(kql.registerConfigVar(algorithm), 1);
  EXPECT_EQ(kql.registerConfigVar(&markings), 1);
  const std::string path = writeFile("vars.kql", "(setq deadReckonAlgorithm 2 f18Markings \"Blue\")\n");
  DtKqlObject* r = kql.loadFile(path.c_str(), 0);
  // One setq may hold several pairs, and each pair counts as an assignment.
  EXPECT_EQ(r->assignments(), 2);
  r->release();
  EXPECT_EQ(algorithm.value(), 2);
  EXPECT_EQ(markings.value(), "Blue");
  std::remove(path.c_str());

  NotifyCapture warn(DtWarn);
  // The file has just been removed, so the same path now fails to open. A result object is still
  // returned and has to be released. Unlike a missing configuration file, this gives a warning.
  kql.loadFile(path.c_str(), 0)->release();
  EXPECT_EQ(warn.text(), "Kql file " + path + ": cannot be opened\n");
}

// ---------------------------------------------------------------------------
// The initializer's order of sources

class ProbeInitializer : public DtQvdApplicationInitializer {
public:
  // The base class needs argc and argv while it is being built, before any member exists. The
  // words are therefore turned into them in a parameter of the private constructor that this one
  // delegates to.
  ProbeInitializer(std::vector<std::string> args, const std::string& config, const std::string& kqlFile)
      : ProbeInitializer(Words(std::move(args)), config, kqlFile) {}

  void initializeKqlParams() override {
    DtQvdApplicationInitializer::initializeKqlParams();
    kqlEnvironment()->registerConfigVar(count);
    kqlEnvironment()->registerConfigVar(name);
    // speed has file scope and so no command-line option, but a Kql file can set it all the same:
    // the table expects 30 from one.
    kqlEnvironment()->registerConfigVar(speed);
  }
  void parseCmdLine() override {
    // An empty name stands for no Kql file. The load comes before the base class parses so that
    // options win over it.
    if (!kqlFile_.empty()) loadFile(kqlFile_);
    DtQvdApplicationInitializer::parseCmdLine();
  }

  DtConfigVariable<int> count;
  DtConfigVariable<DtString> name;
  DtConfigVariable<double> speed;  // configuration files only
  DtConfigVariable<DtVector64> position;

private:
  // Turns strings into an argv. The pointers lead into args, so args must not change once they are
  // taken. Moving the object keeps them valid because the vector's elements stay in place; a copy
  // would point into its source.
  struct Words {
    explicit Words(std::vector<std::string> a) : args(std::move(a)) {
      for (std::string& w : args) ptrs.push_back(&w[0]);
      // argv ends with a null pointer by convention. argc is taken from args and not from ptrs, so
      // three words give 3 while ptrs holds four entries.
      ptrs.push_back(nullptr);
    }
    std::vector<std::string> args;
    std::vector<char*> ptrs;
  };
  ProbeInitializer(Words w, const std::string& config, const std::string& kqlFile)
      : DtQvdApplicationInitializer(static_cast<int>(w.args.size()), w.ptrs.data(), "Probe", config, "1.0"),
        count(exerciseConnectionConfig().applicationSettings(), "&count", 1, "Count", DtVarScopeFileAndCmdLine,
              false, ""),
        name(exerciseConnectionConfig().applicationSettings(), "name", "default", "Name", DtVarScopeCmdLine, false,
             ""),
        speed(exerciseConnectionConfig().applicationSettings(), "speed", 10, "Speed", DtVarScopeFile, false, ""),
        position(exerciseConnectionConfig().applicationSettings(), "initial&Position", DtVector64(0, 0, 0), "",
                 DtVarScopeFileAndCmdLine, false, ""),
        kqlFile_(kqlFile) {}
  std::string kqlFile_;
};

struct SourceCase {
  // Whether the configuration file and the Kql file exist for this case.
  bool config, kql;
  std::vector<std::string> args;
  int count;
  const char* name;
  double speed;
};

class SourceOrder : public ::testing::TestWithParam<SourceCase> {};

// Defaults, then the configuration file, then the Kql file, then the
// command line; what a source does not name it leaves alone.
TEST_P(SourceOrder, LastWriterWins) {
  const SourceCase& c = GetParam();
  // The configuration file names all three settings and the Kql file only count and speed, so name
  // shows that a later source leaves alone what it does not mention.
  const std::string config = writeFile("order.xml", configText("<count>2</count><name>file</name><speed>20</speed>"));
  const std::string kql = writeFile("order.kql", "(setq count 3 speed 30)");
  std::vector<std::string> args{"probe"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // absent.xml is not written, so a case without a configuration file takes the quiet path of a
  // missing one.
  ProbeInitializer init(args, c.config ? config : tempPath("absent.xml"), c.kql ? kql : "");
  init.parseCmdLine();
  EXPECT_EQ(init.count.value(), c.count);
  EXPECT_EQ(init.name.value(), c.name);
  EXPECT_EQ(init.speed.value(), c.speed);
  std::remove(config.c_str());
  std::remove(kql.c_str());
}

// In the fourth row count goes 1, 2, 3, 4 through the four sources, speed goes 10, 20, 30 and has
// no option, and name stops at "file". An option's value may be a separate word or follow '=';
// only the first '=' splits, so --name=a=b gives "a=b".
INSTANTIATE_TEST_SUITE_P(
    Table, SourceOrder,
    ::testing::Values(SourceCase{false, false, {}, 1, "default", 10},
                      SourceCase{true, false, {}, 2, "file", 20},
                      SourceCase{true, true, {}, 3, "file", 30},
                      SourceCase{true, true, {"--count", "4"}, 4, "file", 30},
                      SourceCase{true, true, {"--count=5", "--name=a=b"}, 5, "a=b", 30},
                      SourceCase{false, true, {"-c", "6"}, 6, "default", 30},
                      SourceCase{true, false, {"--name", "cmd"}, 2, "cmd", 20}),
                         [](const ::testing::TestParamInfo<SourceCase>& i) { return readableTestName(i.index, i.param.name); });

TEST(Initializer, ConnectionSettingsComeFromTheSameSources) {
  const std::string config = writeFile("conn.xml", configText("<disPort>4000</disPort><exerciseId>3</exerciseId>"));
  // The port is in both sources, and 4100 from the command line beats 4000 from the file. The
  // exercise is only in the file and the interval only on the command line.
  ProbeInitializer init({"probe", "--disPort", "4100", "--outputInterval=0.5"}, config, "");
  init.setDisVersionToSend(6);  // set by the program before parsing: a default
  init.parseCmdLine();
  EXPECT_EQ(init.port(), 4100);
  EXPECT_EQ(init.exerciseId(), 3);
  EXPECT_EQ(init.disVersionToSend(), 6);
  EXPECT_EQ(init.outputInterval(), 0.5);
  EXPECT_EQ(DtString(DtExerciseConnInitializer::quorvidVersion()), "5.10");
  std::remove(config.c_str());
}

TEST(Initializer, ABrokenConfigurationFileLeavesEveryDefault) {
  const std::string config = writeFile("bad.xml", configText("<count>2</count>\n<name>file</name>\n<speed>20"));
  ProbeInitializer init({"probe"}, config, "");
  // The capture starts after the constructor, so the expected warning shows that the configuration
  // file is read during parseCmdLine().
  NotifyCapture warn(DtWarn);
  init.parseCmdLine();
  const std::string message = warn.text();
  EXPECT_EQ(message, "Configuration file " + config + ", line 6: an element is closed by a tag of another name\n");
  // count and name were complete before the break, yet they keep their defaults as well.
  EXPECT_EQ(init.count.value(), 1);
  EXPECT_EQ(init.name.value(), "default");
  EXPECT_EQ(init.speed.value(), 10);
  EXPECT_EQ(init.port(), 3000);
  std::remove(config.c_str());
}

TEST(Initializer, ChangeOnceKeepsCommandLineValuesAgainstLaterLoads) {
  const std::string later = writeFile("later.xml", configText("<count>8</count><speed>80</speed>"));
  const std::string laterKql = writeFile("later.kql", "(setq count 9 name \"kql\")");
  // The run without change-once is the control: there count goes from 4 to 8 and then to 9, which
  // shows that the later files do reach it.
  for (bool once : {false, true}) {
    ProbeInitializer init({"probe", "-c", "4", "--name", "cmd"}, "", "");
    init.exerciseConnectionConfig().applicationSettings().setChangeOnce(once);
    init.parseCmdLine();
    init.loadFile(later);
    EXPECT_EQ(init.count.value(), once ? 4 : 8);
    // speed was not given on the command line, so change-once does not hold it and the later file
    // sets it in both runs.
    EXPECT_EQ(init.speed.value(), 80);
    init.loadKqlFile(laterKql);
    EXPECT_EQ(init.count.value(), once ? 4 : 9);
    EXPECT_EQ(init.name.value(), once ? "cmd" : "kql");
  }
  std::remove(later.c_str());
  std::remove(laterKql.c_str());
}

// ---------------------------------------------------------------------------
// RTI shutdown handler

TEST(RtiShutdownHandler, PrintsOnlyWhileTheRunFlagIsSet) {
  NotifyCapture warn(DtWarn);
  int running = 1;
  // The handler clears the flag through the pointer as well as printing, so the second call finds
  // 0 and stays silent.
  DtRtiShutdownHandler("federation destroyed", &running);
  EXPECT_EQ(running, 0);
  DtRtiShutdownHandler("again", &running);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(warn.text(), "Shutting down: federation destroyed\n");
  int stopped = 0;
  DtRtiShutdownHandler("late", &stopped);
  EXPECT_EQ(stopped, 0);
  // The captured text adds up over all three calls, so one line here means that neither of the
  // later two printed.
  EXPECT_EQ(warn.text(), "Shutting down: federation destroyed\n");
}

}  // namespace
