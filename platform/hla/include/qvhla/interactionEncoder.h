// Parameter encoding and decoding of one interaction class: per parameter an
// encoder that writes the interaction's value into the outgoing pair set, and
// a decoder that reads the value at an index of the incoming one.
#pragma once
#include <map>
#include <qv/dtString.h>
#include <qvhla/handleValuePairSet.h>
#include <qvhla/hlaStateDecoder.h>

class DtExerciseConn;
class DtInterClassDesc;
class DtInteraction;

typedef void (*DtParamEncoderFcn)(DtInteraction* inter, DtParamHandleValuePairSet* pairs,
                                  const DtParameterHandle& handle);
typedef void (*DtParamDecoderFcn)(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index);

class DtInteractionEncoder {
public:
  DtInteractionEncoder(DtExerciseConn* conn, DtInterClassDesc* classDesc);
  virtual ~DtInteractionEncoder();

  // By parameter name (false, with a warning, when the class has none of
  // that name) or handle; replace as for the attribute coders.
  bool addEncoder(const DtString& paramName, DtParamEncoderFcn fn, bool replace = true);
  bool addEncoder(const DtParameterHandle& param, DtParamEncoderFcn fn, bool replace = true);
  void removeEncoder(const DtParameterHandle& param);
  DtParamEncoderFcn lookup(const DtParameterHandle& param) const;

  // Runs every encoder, in handle order.
  virtual void encode(DtInteraction* inter, DtParamHandleValuePairSet& pairs) const;
  int numEncoders() const { return static_cast<int>(encoders_.size()); }

  DtExerciseConn* exerciseConn() const { return conn_; }
  DtInterClassDesc* classDesc() const { return desc_; }
  DtInteractionClassHandle interactionClassHandle() const { return classHandle_; }

private:
  DtInteractionEncoder(const DtInteractionEncoder&) = delete;
  DtInteractionEncoder& operator=(const DtInteractionEncoder&) = delete;

  DtExerciseConn* conn_;
  DtInterClassDesc* desc_;
  DtInteractionClassHandle classHandle_;
  std::map<DtParameterHandle, DtParamEncoderFcn> encoders_;
};

class DtInteractionDecoder {
public:
  DtInteractionDecoder(DtExerciseConn* conn, DtInterClassDesc* classDesc);
  virtual ~DtInteractionDecoder();

  bool addDecoder(const DtString& paramName, DtParamDecoderFcn fn, bool replace = true);
  bool addDecoder(const DtParameterHandle& param, DtParamDecoderFcn fn, bool replace = true);
  void removeDecoder(const DtParameterHandle& param);
  DtParamDecoderFcn lookup(const DtParameterHandle& param) const;

  // Runs the decoder of every parameter in pairs that has one, in the
  // set's order.
  virtual void decode(DtInteraction* inter, const DtParamHandleValuePairSet& pairs) const;

  // As DtHlaStateDecoder::attributeData, with the parameter texts.
  static const char* parameterData(const DtParamHandleValuePairSet& pairs, int index, int& size, int expectedSize,
                                   const char* paramName) {
    return DtTakeValueData(pairs, index, size, expectedSize, paramName, "parameter",
                           DtHlaStateDecoder::theUseGetValuePointer);
  }

  DtExerciseConn* exerciseConn() const { return conn_; }
  DtInterClassDesc* classDesc() const { return desc_; }
  DtInteractionClassHandle interactionClassHandle() const { return classHandle_; }

private:
  DtInteractionDecoder(const DtInteractionDecoder&) = delete;
  DtInteractionDecoder& operator=(const DtInteractionDecoder&) = delete;

  DtExerciseConn* conn_;
  DtInterClassDesc* desc_;
  DtInteractionClassHandle classHandle_;
  std::map<DtParameterHandle, DtParamDecoderFcn> decoders_;
};
