// Attribute decoding of one object class: per attribute a decoder that
// reads the value at an index of the incoming pair set into the repository.
#pragma once
#include <map>
#include <qv/dtString.h>
#include <qv/notify.h>
#include <qv/printUtil.h>
#include <qvhla/handleValuePairSet.h>
#include <cstring>

class DtExerciseConn;
class DtObjClassDesc;
class DtStateRepository;

// Reads the value at index of pairs into rep.
typedef void (*DtAttrDecoderFcn)(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index);

// What attributeData() and parameterData() share: the value at an index,
// with the size checks. kind is "attribute" or "parameter".
template <class PairSet>
const char* DtTakeValueData(const PairSet& pairs, int index, int& size, int expectedSize, const char* name,
                            const char* kind, bool useValuePointer) {
  size = 0;
  const char* result = nullptr;
  auto it = pairs.entryAt(index);
  if (it != pairs.end()) {
    int length = DtValueLength(it->second);
    size = length;
    if (useValuePointer) {
      result = length > 0 ? DtValueBytes(it->second) : nullptr;
    } else if (length > 0 && length >= expectedSize) {
      char* buffer = DtDecodingBuffer(length);
      std::memcpy(buffer, DtValueBytes(it->second), static_cast<size_t>(length));
      result = buffer;
    }
  }
  if (size < expectedSize) {
    DtWarn("Cannot decode %s %s.\nSize of data (%d) is smaller than expected (%d).\n", kind, name ? name : "", size,
           expectedSize);
    size = 0;
    return nullptr;
  }
  if (size > expectedSize && DtNotifyLevel > 2)
    DtVerbose("When decoding %s %s,\nfound size of data (%d) is larger than expected (%d).\n", kind, name ? name : "",
              size, expectedSize);
  return result;
}

class DtHlaStateDecoder {
public:
  DtHlaStateDecoder(DtExerciseConn* conn, DtObjClassDesc* classDesc);
  virtual ~DtHlaStateDecoder();

  bool addDecoder(const DtString& attrName, DtAttrDecoderFcn fn, bool replace = true);
  bool addDecoder(const DtAttributeHandle& attr, DtAttrDecoderFcn fn, bool replace = true);
  void removeDecoder(const DtAttributeHandle& attr);
  DtAttrDecoderFcn lookup(const DtAttributeHandle& attr) const;

  // Runs the decoder of every attribute in pairs that has one, in the
  // set's order.
  virtual void decode(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs) const;

  // The value at index as bytes of at least expectedSize: a copy in the
  // decoding buffer (DtDecodingBuffer), or, with theUseGetValuePointer, the
  // value itself; size gets the value's length. Null, with a warning, when
  // there is no such entry or the value is shorter than expected (size 0).
  static const char* attributeData(const DtAttrHandleValuePairSet& pairs, int index, int& size, int expectedSize,
                                   const char* attrName) {
    return DtTakeValueData(pairs, index, size, expectedSize, attrName, "attribute", theUseGetValuePointer);
  }
  static bool theUseGetValuePointer;

  DtExerciseConn* exerciseConn() const { return conn_; }
  DtObjClassDesc* classDesc() const { return desc_; }
  DtObjectClassHandle objectClassHandle() const { return classHandle_; }

private:
  DtHlaStateDecoder(const DtHlaStateDecoder&) = delete;
  DtHlaStateDecoder& operator=(const DtHlaStateDecoder&) = delete;

  DtExerciseConn* conn_;
  DtObjClassDesc* desc_;
  DtObjectClassHandle classHandle_;
  std::map<DtAttributeHandle, DtAttrDecoderFcn> decoders_;
};
