// An object class of the application's own, "Test" with the attributes
// "Number" and "Vector": its state repository, attribute coders, publisher,
// reflected object and reflected list.
#pragma once
#include <qvBinding.h>
#include <qv/typedCallbacks.h>

// State of one "Test" object, used on both sides: the publishing application sets it and the
// encoder reads it, while for a remote object the decoder sets it and the application reads it.
class TestStateRepository : public DtStateRepository {
public:
  TestStateRepository() : number_(0) {}
  TestStateRepository(const TestStateRepository& o);
  TestStateRepository& operator=(const TestStateRepository& o);
  ~TestStateRepository() override;

  static TestStateRepository* create();

  // Returns a new heap object of this same type, so code that holds only a base pointer still gets
  // a repository the coders can cast.
  DtStateRepository* clone(bool copyState) const override;
  // Prints to the toolkit's info stream and only while that is enabled; printDataToStream writes
  // to the given stream regardless.
  void printData() const override;
  void printDataToStream(std::ostream& os) const override;

  virtual void setNumber(int n) { number_ = n; }
  virtual int number() const { return number_; }
  virtual void setVector(const DtVector64& v) { vector_ = v; }
  // Returns a reference to the member: it shows later setVector calls and must not be used once
  // the repository is gone.
  virtual const DtVector64& vector() const { return vector_; }

private:
  int number_;
  DtVector64 vector_;
};

// Writes attributes to the wire and decides whether they differ. The functions are static since
// they are registered by name and get their state through the parameters.
class TestEncoder : public DtHlaStateEncoder {
public:
  TestEncoder(DtExerciseConn* conn, DtObjClassDesc* classDesc);
  ~TestEncoder() override;

  static void encodeNumber(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs, const DtAttributeHandle& handle);
  static void encodeVector(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs, const DtAttributeHandle& handle);
  // True means that the two states differ in this attribute. Both arguments must be
  // TestStateRepository objects, as the casts are unchecked.
  static bool needNumber(const DtStateRepository* current, const DtStateRepository* remote);
  static bool needVector(const DtStateRepository* current, const DtStateRepository* remote);
};

// Reads what TestEncoder writes; a change to a name, size or layout has to be made in both
// classes.
class TestDecoder : public DtHlaStateDecoder {
public:
  TestDecoder(DtExerciseConn* conn, DtObjClassDesc* classDesc);
  ~TestDecoder() override;

  static void decodeNumber(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index);
  static void decodeVector(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index);
};

// Publishes one "Test" object. The application sets values through tsr() and then calls tick(), as
// the example's loop does.
class TestPublisher : public DtObjectPublisher {
public:
  // Explicit, so a connection pointer does not silently convert to a publisher.
  explicit TestPublisher(DtExerciseConn* conn, const DtString& objectName = "");
  ~TestPublisher() override;

  // The cast holds because the constructor hands the base class only TestStateRepository objects.
  TestStateRepository* tsr() const { return static_cast<TestStateRepository*>(stateRep()); }
  TestStateRepository* testStateRep() const { return tsr(); }

private:
  // Carries the two new repositories from the public constructor to the private one, which passes
  // them to the base class.
  struct Repositories {
    TestStateRepository* a;
    TestStateRepository* b;
  };
  static Repositories makeRepositories();
  TestPublisher(DtExerciseConn* conn, const DtString& objectName, Repositories reps);
};

class ReflectedTest;
// Shared by the update callbacks of one object and the addition and removal callbacks of the list.
typedef void (*ReflectedTestCallback)(ReflectedTest* obj, void* usr);

// Local image of one remote "Test" object, made by ReflectedTestList::newReflectedObject. Its
// values change as the decoder handles updates, so callers read them through tsr().
class ReflectedTest : public DtReflectedObject {
public:
  using Typed = DtTypedCallbacks<ReflectedTest, DtReflectedObject>;
  ReflectedTest(DtHlaObject* obj, DtExerciseConn* conn);
  ~ReflectedTest() override;

  TestStateRepository* tsr() const { return static_cast<TestStateRepository*>(stateRep()); }
  TestStateRepository* testStateRep() const { return tsr(); }
  // The neighbours come from the same list, which creates only ReflectedTest objects, so the cast
  // is valid; a null pointer stays null through it.
  ReflectedTest* next() const { return static_cast<ReflectedTest*>(nextObj()); }
  ReflectedTest* prev() const { return static_cast<ReflectedTest*>(prevObj()); }
  ReflectedTest* wrapNext() const { return static_cast<ReflectedTest*>(wrapNextObj()); }
  ReflectedTest* wrapPrev() const { return static_cast<ReflectedTest*>(wrapPrevObj()); }
  // The base class stores an untyped callback; the trampoline stands in for it and the entry
  // carries fn and usr.
  void addPostUpdateCallback(ReflectedTestCallback fn, void* usr) {
    baseAddPostUpdateCallback(Typed::trampoline, Typed::entry(fn, usr));
  }
  // Takes the same fn and usr as the add call, because the entry is formed from that pair.
  void removePostUpdateCallback(ReflectedTestCallback fn, void* usr) {
    baseRemovePostUpdateCallback(Typed::trampoline, Typed::entry(fn, usr));
  }
};

// Keeps the remote "Test" objects of a connection and gives them out with their own type, so
// callers need no casts.
class ReflectedTestList : public DtReflectedObjectList {
public:
  using Typed = ReflectedTest::Typed;
  explicit ReflectedTestList(DtExerciseConn* conn);
  ~ReflectedTestList() override;

  DtReflectedObject* newReflectedObject(DtHlaObject* obj) override;

  ReflectedTest* lookup(const DtObjectInstanceHandle& id) const { return static_cast<ReflectedTest*>(lookupObj(id)); }
  ReflectedTest* lookup(const DtString& name) const { return static_cast<ReflectedTest*>(lookupObj(name)); }
  // May be null while no remote object is known, so test it before use as the example's loop does.
  ReflectedTest* first() const { return static_cast<ReflectedTest*>(firstObj()); }
  ReflectedTest* last() const { return static_cast<ReflectedTest*>(lastObj()); }
  // Reuses the trampoline type of ReflectedTest, so one function signature serves both object and
  // list callbacks.
  void addTestAdditionCallback(ReflectedTestCallback fn, void* usr) {
    addObjectAdditionCallback(Typed::trampoline, Typed::entry(fn, usr));
  }
  void removeTestAdditionCallback(ReflectedTestCallback fn, void* usr) {
    removeObjectAdditionCallback(Typed::trampoline, Typed::entry(fn, usr));
  }
  // Registered apart from the addition callbacks: a function that should see both events must be
  // added to each.
  void addTestRemovalCallback(ReflectedTestCallback fn, void* usr) {
    addObjectRemovalCallback(Typed::trampoline, Typed::entry(fn, usr));
  }
  void removeTestRemovalCallback(ReflectedTestCallback fn, void* usr) {
    removeObjectRemovalCallback(Typed::trampoline, Typed::entry(fn, usr));
  }
};
