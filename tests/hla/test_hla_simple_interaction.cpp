// The interaction class that builds its own parameter map: without a
// connection, and against the stand-in RTI.
#include <chrono>
#include <gtest/gtest.h>
#include <unistd.h>
#include "hlaTestSupport.h"
#include "simpleInteractionCheck/testSimpleInteraction.h"

namespace {
// Checks the bytes and messages of TestSimpleInteraction, first alone and then joined to an
// exercise. Unlike the tests on fixed handles, the joined test looks its handles up by name in the
// connection's FOM description. setExConn and setClassDesc come before phvm or setFromPhvm;
// without a connection both calls report to the info stream and do nothing else. SetUp names a
// domain from the process id and a counter, so runs do not meet, and sets the environment before
// the test body connects.
class HlaSimpleInteraction : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    std::string domain = "hs" + std::to_string(getpid()) + "x" + std::to_string(counter++);
    setenv("QV_RTI_DOMAIN", domain.c_str(), 1);
    setenv("QV_FOM_PATH", FOM_PATH, 1);
  }
};

std::string hexOf(const DtHlaValue& v) { return hexText(v.data(), v.size()); }
}  // namespace

TEST(HlaSimpleInteractionAlone, SimpleInteractionWithoutConnectionSaysSo) {
  TestSimpleInteraction inter;
  inter.setNumber(10);
  NotifyCapture cap;
  EXPECT_TRUE(inter.phvm().empty());
  EXPECT_EQ(cap.info.str(), "Illegal call to TestSimpleInteraction::phvps.\nMust call setExConn first.\n");
  cap.info.str("");
  DtParameterHandleValueMap m;
  // The value would decode to 7, so a Number still at 10 shows that the map was not read at all.
  m[DtParameterHandle()] = DtHlaValue("\x00\x00\x00\x07", 4);
  inter.setFromPhvm(m);
  EXPECT_EQ(inter.number(), 10);
  EXPECT_EQ(cap.info.str(), "Illegal call to TestSimpleInteraction::setFromPhvps.\nMust call setExConn first.\n");
}

TEST(HlaSimpleInteractionAlone, SimpleInteractionPrintsThroughPrintData) {
  TestSimpleInteraction inter;
  inter.setNumber(10);
  inter.setVector(DtVector64(1, 2, 3));
  NotifyCapture cap;
  inter.printData();
  EXPECT_EQ(cap.info.str(), "Number: 10\nVector: {1.000000, 2.000000, 3.000000}\n");
}

TEST_F(HlaSimpleInteraction, TheMapHasTwoPairsAndReadsBack) {
  DtExerciseConn conn("example-qvdExtend", "Simple", new DtEmptyFomMapper(), nullptr, nullptr);
  // Stops here if joining failed, because the class and handle lookups below depend on the
  // connection.
  ASSERT_TRUE(conn.isJoined());
  DtInterClassDesc* desc = conn.fomDescription()->interClassByName("Test");
  ASSERT_NE(desc, nullptr);
  DtParameterHandle numberHandle, vectorHandle;
  ASSERT_TRUE(desc->parameterHandle("Number", numberHandle));
  ASSERT_TRUE(desc->parameterHandle("Vector", vectorHandle));

  TestSimpleInteraction sent;
  sent.setExConn(&conn);
  sent.setClassDesc(desc);
  sent.setNumber(258);
  sent.setVector(DtVector64(1, 2, 3));
  // Kept as a copy, so it can supply values for the other maps below.
  DtParameterHandleValueMap m = sent.phvm();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(hexOf(m.at(numberHandle)), "00 00 01 02");
  // Three doubles of 8 bytes each.
  EXPECT_EQ(m.at(vectorHandle).size(), 24u);

  // Only the Vector: the Number stays 0.
  DtParameterHandleValueMap onlyVector;
  onlyVector[vectorHandle] = m.at(vectorHandle);
  TestSimpleInteraction got;
  got.setExConn(&conn);
  got.setClassDesc(desc);
  got.setFromPhvm(onlyVector);
  EXPECT_EQ(got.number(), 0);
  EXPECT_EQ(got.vector(), DtVector64(1, 2, 3));

  // Values shorter than their type are skipped with a warning, never read
  // past their end.
  DtParameterHandleValueMap shortOnes;
  shortOnes[numberHandle] = DtHlaValue("\x01\x02", 2);
  // Eight bytes would fill one of the three doubles, but the Vector is rejected whole and no part
  // of it is changed.
  shortOnes[vectorHandle] = DtHlaValue("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  TestSimpleInteraction skipped;
  skipped.setExConn(&conn);
  skipped.setClassDesc(desc);
  // Set beforehand so that a skipped Number shows as 5, while the untouched Vector shows its
  // default.
  skipped.setNumber(5);
  NotifyCapture cap;
  skipped.setFromPhvm(shortOnes);
  EXPECT_EQ(skipped.number(), 5);
  EXPECT_EQ(skipped.vector(), DtVector64());
  // One short value does not stop the reading: both are reported, the Number before the Vector.
  EXPECT_EQ(cap.warn.str(),
            "Cannot decode parameter Number.\nSize of data (2) is smaller than expected (4).\n"
            "Cannot decode parameter Vector.\nSize of data (8) is smaller than expected (24).\n");
}
