// Attribute encoding of one object class: per attribute an encoder that
// writes the repository's value into the outgoing pair set, and optionally a
// change checker that tells whether the value differs from what the other
// federates were last sent.
#pragma once
#include <map>
#include <qv/dtString.h>
#include <qvhla/handleValuePairSet.h>

class DtExerciseConn;
class DtObjClassDesc;
class DtStateRepository;

// Writes the attribute's value for handle into pairs.
typedef void (*DtAttrEncoderFcn)(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs,
                                 const DtAttributeHandle& handle);
// True when the attribute of current differs from the one of remote (the
// state the other federates know).
typedef bool (*DtAttrCheckerFcn)(const DtStateRepository* current, const DtStateRepository* remote);

class DtHlaStateEncoder {
public:
  DtHlaStateEncoder(DtExerciseConn* conn, DtObjClassDesc* classDesc);
  virtual ~DtHlaStateEncoder();

  // By attribute name (looked up in the class description; false, with a
  // warning, when the class has no such attribute) or handle. replace: an
  // encoder already there for the attribute gives way (else it stays).
  bool addEncoder(const DtString& attrName, DtAttrEncoderFcn fn, bool replace = true);
  bool addEncoder(const DtAttributeHandle& attr, DtAttrEncoderFcn fn, bool replace = true);
  bool addChecker(const DtString& attrName, DtAttrCheckerFcn fn, bool replace = true);
  bool addChecker(const DtAttributeHandle& attr, DtAttrCheckerFcn fn, bool replace = true);
  void removeEncoder(const DtAttributeHandle& attr);
  void removeChecker(const DtAttributeHandle& attr);
  // The encoder of an attribute, or null.
  DtAttrEncoderFcn lookup(const DtAttributeHandle& attr) const;
  DtAttrCheckerFcn lookupChecker(const DtAttributeHandle& attr) const;

  // Encodes the given attributes (every one with an encoder when which is
  // null) into pairs.
  virtual void encode(DtStateRepository* rep, DtAttrHandleValuePairSet& pairs,
                      const DtAttributeHandleSet* which = nullptr) const;
  // Adds to changed every attribute whose checker reports a difference.
  virtual void changedAttributes(const DtStateRepository* current, const DtStateRepository* remote,
                                 DtAttributeHandleSet& changed) const;
  // Every attribute with an encoder.
  DtAttributeHandleSet encodedAttributes() const;
  int numEncoders() const { return static_cast<int>(encoders_.size()); }

  DtExerciseConn* exerciseConn() const { return conn_; }
  DtObjClassDesc* classDesc() const { return desc_; }
  DtObjectClassHandle objectClassHandle() const { return classHandle_; }

private:
  DtHlaStateEncoder(const DtHlaStateEncoder&) = delete;
  DtHlaStateEncoder& operator=(const DtHlaStateEncoder&) = delete;
  bool handleOf(const DtString& name, DtAttributeHandle& h) const;

  DtExerciseConn* conn_;
  DtObjClassDesc* desc_;
  DtObjectClassHandle classHandle_;
  std::map<DtAttributeHandle, DtAttrEncoderFcn> encoders_;
  std::map<DtAttributeHandle, DtAttrCheckerFcn> checkers_;
};
