/*
 * Implements a complete object class, from its state to the publishing and the receiving side. A
 * publisher owns an encoder and decoder pair and two state repositories; the application changes
 * the state, and the checkers compare two states to tell which attributes differ. On the receiving
 * side the list builds a ReflectedTest for a remote object, whose decoder writes arriving values
 * into its repository. Both sides create only TestStateRepository objects, and the unchecked casts
 * in the coders depend on that.
 */
#include "testObject.h"
#include "../common/testValues.h"

// ---- State ----

TestStateRepository::TestStateRepository(const TestStateRepository& o)
    : DtStateRepository(o), number_(o.number_), vector_(o.vector_) {}

TestStateRepository& TestStateRepository::operator=(const TestStateRepository& o) {
  // Self-assignment is skipped; otherwise the base part is assigned first, so the toolkit's own
  // state is carried over too.
  if (this != &o) {
    DtStateRepository::operator=(o);
    number_ = o.number_;
    vector_ = o.vector_;
  }
  return *this;
}

TestStateRepository::~TestStateRepository() {}

TestStateRepository* TestStateRepository::create() { return new TestStateRepository(); }

DtStateRepository* TestStateRepository::clone(bool copyState) const {
  // The copy constructor takes over Number, Vector and the base state; without copyState the
  // result has Number 0 and nothing from this object.
  return copyState ? new TestStateRepository(*this) : new TestStateRepository();
}

namespace {
// Written unformatted, so the caller's stream settings neither apply nor
// change.
void writeLine(std::ostream& os, const std::string& text) {
  // The newline is joined to the text so that a single write puts out the whole line.
  std::string line = text + "\n";
  os.write(line.data(), static_cast<std::streamsize>(line.size()));
}
}  // namespace

void TestStateRepository::printDataToStream(std::ostream& os) const {
  // The label goes through the toolkit's indenting helper, while the value follows by writeLine on
  // the same line.
  DtPrintAndIndent(os, "Number: ", 20);
  writeLine(os, testNumberText(number_));
  std::string vec = testVectorText(vector_);
  DtPrintAndIndent(os, "Vector: ", 20);
  writeLine(os, vec);
}

void TestStateRepository::printData() const {
  // With the info level off nothing is formatted at all, so a call from a loop costs little.
  if (!DtInfo.enabled()) return;
  printDataToStream(DtInfo.stream());
  DtInfo.stream().flush();
}

// ---- Coders ----

TestEncoder::TestEncoder(DtExerciseConn* conn, DtObjClassDesc* classDesc) : DtHlaStateEncoder(conn, classDesc) {
  // Each attribute needs both an encoder and a checker under the same name: the first writes the
  // value, the second tells whether it has changed.
  addEncoder("Number", encodeNumber, true);
  addEncoder("Vector", encodeVector, true);
  addChecker("Number", needNumber, true);
  addChecker("Vector", needVector, true);
}

TestEncoder::~TestEncoder() {}

void TestEncoder::encodeNumber(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs,
                               const DtAttributeHandle& handle) {
  char buf[kNumberSize];
  // The cast is unchecked, so rep must be a TestStateRepository; the publisher's constructor sees
  // to that.
  testPutNumber(buf, static_cast<TestStateRepository*>(rep)->number());
  pairs->setValue(handle, buf, kNumberSize);
  pairs->resetPosition();
}

void TestEncoder::encodeVector(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs,
                               const DtAttributeHandle& handle) {
  char buf[kVectorSize];
  // Vector is a single 24-byte value, so a change in one component sends all three.
  testPutVector(buf, static_cast<TestStateRepository*>(rep)->vector());
  pairs->setValue(handle, buf, kVectorSize);
  pairs->resetPosition();
}

bool TestEncoder::needNumber(const DtStateRepository* current, const DtStateRepository* remote) {
  // An exact comparison: from 4 to 5 is a change, 5 against 5 is not. In the example, Number is
  // the whole part of the simulation time, so several passes within one second compare equal.
  return static_cast<const TestStateRepository*>(current)->number() !=
         static_cast<const TestStateRepository*>(remote)->number();
}

bool TestEncoder::needVector(const DtStateRepository* current, const DtStateRepository* remote) {
  // Bound by reference, which avoids copying the vectors; both repositories outlive the
  // comparison.
  const DtVector64& a = static_cast<const TestStateRepository*>(current)->vector();
  const DtVector64& b = static_cast<const TestStateRepository*>(remote)->vector();
  // Written as "not equal" so that a NaN on either side counts as a change.
  return !(a.x() == b.x()) || !(a.y() == b.y()) || !(a.z() == b.z());
}

TestDecoder::TestDecoder(DtExerciseConn* conn, DtObjClassDesc* classDesc) : DtHlaStateDecoder(conn, classDesc) {
  addDecoder("Number", decodeNumber, true);
  addDecoder("Vector", decodeVector, true);
}

TestDecoder::~TestDecoder() {}

void TestDecoder::decodeNumber(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index) {
  int size = 0;
  const char* data = attributeData(pairs, index, size, kNumberSize, "Number");
  // A null result leaves the stored Number as it was, instead of setting it to 0.
  if (data) static_cast<TestStateRepository*>(rep)->setNumber(testGetNumber(data));
}

void TestDecoder::decodeVector(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index) {
  int size = 0;
  const char* data = attributeData(pairs, index, size, kVectorSize, "Vector");
  // Writes through the virtual setter, so a subclass that overrides setVector sees decoded values
  // too.
  if (data) static_cast<TestStateRepository*>(rep)->setVector(testGetVector(data));
}

// ---- Publisher ----

TestPublisher::Repositories TestPublisher::makeRepositories() {
  // The states must be two distinct objects: with one shared object a comparison between them
  // could never find a difference. Separate statements also fix the order of creation, which
  // function arguments would not.
  Repositories r;
  r.a = TestStateRepository::create();
  r.b = TestStateRepository::create();
  return r;
}

TestPublisher::TestPublisher(DtExerciseConn* conn, const DtString& objectName)
    : TestPublisher(conn, objectName, makeRepositories()) {}

TestPublisher::TestPublisher(DtExerciseConn* conn, const DtString& objectName, Repositories reps)
    : DtObjectPublisher(conn, reps.b, reps.a, true, nullptr) {
  // The descriptor comes from the connection's FOM, so "Test" has to be defined there before a
  // publisher is made.
  DtObjClassDesc* desc = conn->fomRegistry()->objClassByName("Test");
  TestDecoder* decoder = new TestDecoder(conn, desc);
  TestEncoder* encoder = new TestEncoder(conn, desc);
  // Comes last, since it needs the finished coders; the encoder is passed before the decoder.
  setHlaObject("Test", encoder, decoder, objectName, nullptr);
}

TestPublisher::~TestPublisher() {}

// ---- Reflected objects ----

ReflectedTest::ReflectedTest(DtHlaObject* obj, DtExerciseConn* conn)
    : DtReflectedObject(conn, TestStateRepository::create()) {
  // The descriptor is taken from the discovered object itself, so no lookup by name is needed.
  // There is no encoder because a reflected object only receives.
  TestDecoder* decoder = new TestDecoder(conn, obj->classDesc());
  setHlaObject(obj, decoder);
}

ReflectedTest::~ReflectedTest() {}

ReflectedTestList::ReflectedTestList(DtExerciseConn* conn) : DtReflectedObjectList(conn, nullptr, "") {
  // Selects the class whose remote objects this list holds; it must be the name that TestPublisher
  // publishes.
  addObjectClassByName("Test");
}

ReflectedTestList::~ReflectedTestList() {}

DtReflectedObject* ReflectedTestList::newReflectedObject(DtHlaObject* obj) {
  // Creating a ReflectedTest here is what makes the static casts in first(), next() and lookup()
  // valid.
  return new ReflectedTest(obj, exerciseConn());
}
