// The parameter coding of the interaction class "Test", both ways the
// examples do it, without an RTI (HLA 1.3 build: handles are numbers).
#include <gtest/gtest.h>
#include "hlaTestSupport.h"
#include "interactionCheck/testInteraction.h"

namespace {
// Tests fill a TestInteraction through its setters, take the handle-to-bytes map it builds from
// phvm, and compare the bytes or feed them to another object through setFromPhvm. The class
// description ties parameter names to the handles used as map keys, so the tests that build or
// read a map call setClassDesc first. The print and copy tests look at the values alone.
const DtParameterHandle kNumber = 3, kVector = 4;

// The interactions get the address of desc, so each test declares its TestClass first; locals are
// destroyed in reverse order, and the description outlives its users.
struct TestClass {
  TestClass() : desc(nullptr, "Test", "InteractionRoot.Test", 9, nullptr) {
    desc.addParameter("Number", kNumber);
    desc.addParameter("Vector", kVector);
  }
  DtInterClassDesc desc;
};
}  // namespace

TEST(HlaInteractionCoding, ParametersGoOutAsTwoPairs) {
  TestClass cls;
  TestInteraction inter;
  inter.setClassDesc(&cls.desc);
  // 258 is 0x0102, so its two low bytes differ and a swapped byte order would show.
  inter.setNumber(258);
  inter.setVector(DtVector64(1.0, 2.0, 3.0));
  const DtParameterHandleValueMap& m = inter.phvm();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(hexText(m.at(kNumber).data(), m.at(kNumber).size()), "00 00 01 02");
  EXPECT_EQ(hexText(m.at(kVector).data(), m.at(kVector).size()),
            "3f f0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00");
}

TEST(HlaInteractionCoding, ReceivedParametersDecodeAndShortOnesAreSkipped) {
  TestClass cls;
  TestInteraction sent;
  sent.setClassDesc(&cls.desc);
  sent.setNumber(10);
  sent.setVector(DtVector64(1, 2, 3));
  DtParameterHandleValueMap m = sent.phvm();

  TestInteraction got;
  got.setClassDesc(&cls.desc);
  got.setFromPhvm(m);
  EXPECT_EQ(got.number(), 10);
  EXPECT_EQ(got.vector(), DtVector64(1, 2, 3));

  // A Number of 3 bytes: one warning, the default stays; the Vector decodes.
  m[kNumber] = DtHlaValue("\x00\x00\x05", 3);
  TestInteraction shortOne;
  shortOne.setClassDesc(&cls.desc);
  NotifyCapture cap;
  shortOne.setFromPhvm(m);
  EXPECT_EQ(shortOne.number(), 0);
  EXPECT_EQ(shortOne.vector(), DtVector64(1, 2, 3));
  EXPECT_EQ(cap.warn.str(), "Cannot decode parameter Number.\nSize of data (3) is smaller than expected (4).\n");
}

TEST(HlaInteractionCoding, PrintToAStreamWritesOnlyThere) {
  TestInteraction inter;
  inter.setNumber(10);
  inter.setVector(DtVector64(1, 2, 3));
  std::ostringstream os;
  CoutCapture out;
  inter.printDataToStream(os);
  EXPECT_EQ(os.str(), "Number: 10\nVector: {1.000000, 2.000000, 3.000000}\n");
  EXPECT_EQ(out.out.str(), "");
}

TEST(HlaInteractionCoding, ThePrintHasTheDataPart) {
  TestClass cls;
  TestInteraction inter;
  inter.setClassDesc(&cls.desc);
  inter.setNumber(10);
  inter.setVector(DtVector64(1, 2, 3));
  NotifyCapture cap;
  inter.print();
  // A search, not an equality: print may write more text around the data part.
  EXPECT_NE(cap.info.str().find("Number: 10\nVector: {1.000000, 2.000000, 3.000000}\n"), std::string::npos)
      << cap.info.str();
}

TEST(HlaInteractionCoding, CopiesKeepTheValues) {
  TestInteraction a;
  a.setNumber(4);
  a.setVector(DtVector64(7, 8, 9));
  TestInteraction b(a);
  EXPECT_EQ(b.number(), 4);
  TestInteraction c;
  c = a;
  // Assigning an object to itself must leave its values intact.
  c = c;
  EXPECT_EQ(c.vector(), DtVector64(7, 8, 9));
}

