// The interaction class "Test" once more, building and reading its
// parameter map itself instead of through coder classes.
#pragma once
#include <qvBinding.h>

class TestSimpleInteraction;
typedef void (*TestSimpleInteractionCallback)(TestSimpleInteraction* inter, void* usr);

class TestSimpleInteraction : public DtInteraction {
public:
  TestSimpleInteraction() : number_(0) {}
  TestSimpleInteraction(const TestSimpleInteraction& o);
  TestSimpleInteraction& operator=(const TestSimpleInteraction& o);
  ~TestSimpleInteraction() override;

  static DtInteraction* create();
  static void addCallback(DtExerciseConn* conn, TestSimpleInteractionCallback cb, void* usr);
  static void removeCallback(DtExerciseConn* conn, TestSimpleInteractionCallback cb, void* usr);

  // The map is one for the whole class, rewritten by every call.
  const DtParameterHandleValueMap& phvm() const override;
  void setFromPhvm(const DtParameterHandleValueMap& values) override;
  void printData() const override;
  const char* name() const override { return "TestSimpleInteraction"; }
  const char* interactionClassToUse(DtExerciseConn*) const override { return "Test"; }

  virtual void setNumber(int n) { number_ = n; }
  virtual int number() const { return number_; }
  virtual void setVector(const DtVector64& v) { vector_ = v; }
  virtual DtVector64 vector() const { return vector_; }

private:
  int number_;
  DtVector64 vector_;
};
