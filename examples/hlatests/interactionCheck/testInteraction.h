// An interaction class of the application's own, "Test" with the
// parameters "Number" and "Vector", coded by parameter encoder and decoder
// classes.
#pragma once
#include <qvBinding.h>

class TestInteraction;
// The typed callback receives a TestInteraction directly, so user code needs no cast; usr is the
// pointer given at registration.
typedef void (*TestInteractionCallback)(TestInteraction* inter, void* usr);

// Holds the two values between the application and the coders. A sender fills it through the
// setters before sending; on receipt the decoders call the same setters.
class TestInteraction : public DtInteractionWithEncDec {
public:
  TestInteraction() : number_(0) {}
  TestInteraction(const TestInteraction& o);
  TestInteraction& operator=(const TestInteraction& o);
  ~TestInteraction() override;

  // Returns the base pointer type because the interaction factory takes it as a creator; the
  // caller receives a new heap object.
  static DtInteraction* create();
  static void addCallback(DtExerciseConn* conn, TestInteractionCallback cb, void* usr);
  static void removeCallback(DtExerciseConn* conn, TestInteractionCallback cb, void* usr);

  void printDataToStream(std::ostream& os) const override;
  const char* name() const override { return "TestInteraction"; }
  // The class name used with the FOM, which must stay equal to the "Test" in addCallback and
  // removeCallback; name() returns a different text.
  const char* interactionClassToUse(DtExerciseConn*) const override { return "Test"; }
  DtInteractionDecoder* createDecoder(DtExerciseConn* conn) override;
  DtInteractionEncoder* createEncoder(DtExerciseConn* conn) override;

  virtual void setNumber(int n) { number_ = n; }
  virtual int number() const { return number_; }
  virtual void setVector(const DtVector64& v) { vector_ = v; }
  // Returns a copy, so a later setVector does not alter a vector already fetched.
  virtual DtVector64 vector() const { return vector_; }

private:
  int number_;
  DtVector64 vector_;
};

// Parameter coders of "Test" (not the attribute coders of the object
// example, though they share the names).
class TestEncoder : public DtInteractionEncoder {
public:
  TestEncoder(DtExerciseConn* conn, DtInterClassDesc* classDesc);
  ~TestEncoder() override;
  // Static because addEncoder is given a plain function; the object to encode arrives as inter.
  static void encodeNumber(DtInteraction* inter, DtParamHandleValuePairSet* pairs, const DtParameterHandle& handle);
  static void encodeVector(DtInteraction* inter, DtParamHandleValuePairSet* pairs, const DtParameterHandle& handle);
};

// Counterpart of TestEncoder: it must read the same names, sizes and byte layout that the encoder
// writes.
class TestDecoder : public DtInteractionDecoder {
public:
  TestDecoder(DtExerciseConn* conn, DtInterClassDesc* classDesc);
  ~TestDecoder() override;
  static void decodeNumber(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index);
  static void decodeVector(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index);
};
