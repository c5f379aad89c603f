/*
 * Implements the "Test" interaction and the coders that turn its number and vector into parameter
 * values and back. addCallback registers both the callback and the creator for the class name, so
 * that a received interaction is built as a TestInteraction before the decoders fill it. The coder
 * constructors bind static functions to parameter names. Those functions cast without a check, so
 * they rely on the creator and on senders using the right type.
 */
#include "testInteraction.h"
#include <qv/typedCallbacks.h>
#include "../common/testValues.h"

namespace {
using Typed = DtTypedCallbacks<TestInteraction, DtInteraction>;
}

// Reads the source through its virtual getters, so a subclass that overrides number() or vector()
// supplies the copied values.
TestInteraction::TestInteraction(const TestInteraction& o)
    : DtInteractionWithEncDec(o), number_(o.number()), vector_(o.vector()) {}

TestInteraction& TestInteraction::operator=(const TestInteraction& o) {
  if (this != &o) {
    DtInteractionWithEncDec::operator=(o);
    number_ = o.number();
    vector_ = o.vector();
  }
  return *this;
}

TestInteraction::~TestInteraction() {}

DtInteraction* TestInteraction::create() { return new TestInteraction(); }

void TestInteraction::addCallback(DtExerciseConn* conn, TestInteractionCallback cb, void* usr) {
  conn->addInteractionCallback(DtString("Test"), Typed::trampoline, Typed::entry(cb, usr), nullptr);
  // The decoders static_cast to TestInteraction, which holds only if this creator makes the
  // received objects.
  conn->interactionFactory()->addCreator(DtString("Test"), TestInteraction::create);
}

void TestInteraction::removeCallback(DtExerciseConn* conn, TestInteractionCallback cb, void* usr) {
  // The entry is formed from cb and usr, so pass the same pair as to addCallback. The creator
  // stays registered.
  conn->removeInteractionCallback(DtString("Test"), Typed::trampoline, Typed::entry(cb, usr), nullptr);
}

void TestInteraction::printDataToStream(std::ostream& os) const {
  // Written unformatted: the caller's stream settings neither apply nor change.
  std::string text = "Number: " + testNumberText(number()) + "\nVector: " + testVectorText(vector()) + "\n";
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

DtInteractionDecoder* TestInteraction::createDecoder(DtExerciseConn* conn) { return new TestDecoder(conn, classDesc()); }

DtInteractionEncoder* TestInteraction::createEncoder(DtExerciseConn* conn) { return new TestEncoder(conn, classDesc()); }

TestEncoder::TestEncoder(DtExerciseConn* conn, DtInterClassDesc* classDesc) : DtInteractionEncoder(conn, classDesc) {
  // The names must match the parameter names in the FOM and those the decoder registers.
  addEncoder("Number", encodeNumber);
  addEncoder("Vector", encodeVector);
}

TestEncoder::~TestEncoder() {}

void TestEncoder::encodeNumber(DtInteraction* inter, DtParamHandleValuePairSet* pairs,
                               const DtParameterHandle& handle) {
  char buf[kNumberSize];
  testPutNumber(buf, static_cast<TestInteraction*>(inter)->number());
  pairs->setValue(handle, buf, kNumberSize);
  pairs->resetPosition();
}

void TestEncoder::encodeVector(DtInteraction* inter, DtParamHandleValuePairSet* pairs,
                               const DtParameterHandle& handle) {
  char buf[kVectorSize];
  // Fills all 24 bytes: x at offset 0, y at 8 and z at 16.
  testPutVector(buf, static_cast<TestInteraction*>(inter)->vector());
  pairs->setValue(handle, buf, kVectorSize);
  pairs->resetPosition();
}

TestDecoder::TestDecoder(DtExerciseConn* conn, DtInterClassDesc* classDesc) : DtInteractionDecoder(conn, classDesc) {
  addDecoder("Number", decodeNumber);
  addDecoder("Vector", decodeVector);
}

TestDecoder::~TestDecoder() {}

void TestDecoder::decodeNumber(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index) {
  int size = 0;
  const char* data = parameterData(pairs, index, size, kNumberSize, "Number");
  // With no data from parameterData the number keeps its earlier value, 0 in a newly created
  // interaction.
  if (data) static_cast<TestInteraction*>(inter)->setNumber(testGetNumber(data));
}

void TestDecoder::decodeVector(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index) {
  int size = 0;
  const char* data = parameterData(pairs, index, size, kVectorSize, "Vector");
  // All three components are replaced together, or none when there is no data.
  if (data) static_cast<TestInteraction*>(inter)->setVector(testGetVector(data));
}
