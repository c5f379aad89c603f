/*
 * Carries an integer and a vector over HLA as the interaction class "Test". For sending, phvm()
 * encodes both into a parameter map; for receiving, setFromPhvm() finds them by parameter handle
 * and decodes them through the setters. Both look up the handles through the RTI on each call, so
 * the object needs its exercise connection first. addCallback() ties a typed callback to the class
 * and gives the interaction factory create() to build objects with.
 */
#include "testSimpleInteraction.h"
#include <qv/typedCallbacks.h>
#include "../common/testValues.h"

namespace {
using Typed = DtTypedCallbacks<TestSimpleInteraction, DtInteraction>;
}

// Reads the source through its virtual getters, so a subclass that overrides them decides what is
// copied.
TestSimpleInteraction::TestSimpleInteraction(const TestSimpleInteraction& o)
    : DtInteraction(o), number_(o.number()), vector_(o.vector()) {}

TestSimpleInteraction& TestSimpleInteraction::operator=(const TestSimpleInteraction& o) {
  if (this != &o) {
    DtInteraction::operator=(o);
    number_ = o.number();
    vector_ = o.vector();
  }
  return *this;
}

TestSimpleInteraction::~TestSimpleInteraction() {}

DtInteraction* TestSimpleInteraction::create() { return new TestSimpleInteraction(); }

void TestSimpleInteraction::addCallback(DtExerciseConn* conn, TestSimpleInteractionCallback cb, void* usr) {
  // Registered ahead of the RTI check: without an ambassador the callback is still in place and
  // only the creator is left out.
  conn->addInteractionCallback(DtString("Test"), Typed::trampoline, Typed::entry(cb, usr), nullptr);
  // Registered by handle, looked up through the RTI; a connection that never
  // joined has no RTI to ask.
  DtRTIambassador* amb = conn->rtiAmb();
  if (!amb) return;
  try {
    DtInteractionClassHandle cls = amb->getInteractionClassHandle(DtToWString("Test"));
    conn->interactionFactory()->addCreator(cls, TestSimpleInteraction::create);
  } catch (const DtRtiException& e) {
    // An unknown class is only a warning; the callback registered above stays, but no creator is
    // added.
    DtWarn << "Cannot find the interaction class Test: " << DtRtiExceptionText(e) << std::endl;
  }
}

void TestSimpleInteraction::removeCallback(DtExerciseConn* conn, TestSimpleInteractionCallback cb, void* usr) {
  // Pass the cb and usr given to addCallback(), since the entry is made from that pair. The
  // creator stays with the factory.
  conn->removeInteractionCallback(DtString("Test"), Typed::trampoline, Typed::entry(cb, usr), nullptr);
}

const DtParameterHandleValueMap& TestSimpleInteraction::phvm() const {
  static DtParameterHandleValueMap thePvMap;
  // Cleared before the connection check, so a call without a connection returns an empty map and
  // not an earlier object's values.
  thePvMap.clear();
  if (!exerciseConn() || !exerciseConn()->rtiAmb()) {
    DtInfo << "Illegal call to TestSimpleInteraction::phvps.\n";
    DtInfo << "Must call setExConn first." << std::endl;
    return thePvMap;
  }
  DtRTIambassador* amb = exerciseConn()->rtiAmb();
  DtParameterHandle numberHandle = amb->getParameterHandle(interactionClassHandle(), DtToWString("Number"));
  DtParameterHandle vectorHandle = amb->getParameterHandle(interactionClassHandle(), DtToWString("Vector"));
  char number[kNumberSize];
  testPutNumber(number, number_);
  char vector[kVectorSize];
  testPutVector(vector, vector_);
  thePvMap[numberHandle] = DtHlaValue(number, kNumberSize);
  thePvMap[vectorHandle] = DtHlaValue(vector, kVectorSize);
  return thePvMap;
}

namespace {
// A value shorter than its type is left alone, with the warning the coder
// classes give, instead of being read past its end.
bool longEnough(const DtHlaValue& v, int expected, const char* name) {
  int size = DtValueLength(v);
  // A longer value passes too; only a short one is refused.
  if (size >= expected) return true;
  DtWarn("Cannot decode parameter %s.\nSize of data (%d) is smaller than expected (%d).\n", name, size, expected);
  return false;
}
}  // namespace

void TestSimpleInteraction::setFromPhvm(const DtParameterHandleValueMap& values) {
  if (!exerciseConn() || !exerciseConn()->rtiAmb()) {
    DtInfo << "Illegal call to TestSimpleInteraction::setFromPhvps.\n";
    DtInfo << "Must call setExConn first." << std::endl;
    return;
  }
  DtRTIambassador* amb = exerciseConn()->rtiAmb();
  DtParameterHandle numberHandle = amb->getParameterHandle(interactionClassHandle(), DtToWString("Number"));
  DtParameterHandle vectorHandle = amb->getParameterHandle(interactionClassHandle(), DtToWString("Vector"));
  auto n = values.find(numberHandle);
  // A parameter that is absent or too short leaves its member as it was: a map holding only
  // "Number" changes the number and keeps the old vector.
  if (n != values.end() && longEnough(n->second, kNumberSize, "Number")) setNumber(testGetNumber(DtValueBytes(n->second)));
  auto v = values.find(vectorHandle);
  if (v != values.end() && longEnough(v->second, kVectorSize, "Vector")) setVector(testGetVector(DtValueBytes(v->second)));
}

void TestSimpleInteraction::printData() const {
  DtInfo << "Number: " << testNumberText(number()) << "\n";
  DtInfo << "Vector: " << testVectorText(vector()) << std::endl;
}
