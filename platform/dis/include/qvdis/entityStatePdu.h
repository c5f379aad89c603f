// The DIS Entity State PDU (kind 1), IEEE 1278.1 versions 6 and 7.
#pragma once
#include <qv/entityStateRepository.h>
#include <qv/pdu.h>
#include <qvdis/variableParameter.h>
#include <vector>

class DtEntityStatePdu : public DtPdu {
public:
  static const int pduKind = 1;
  // Bytes before the variable parameter records.
  static const int fixedLength = 144;

  // A new PDU: header filled, every field zero.
  explicit DtEntityStatePdu(DtBufferPlaceHolder* holder = nullptr);
  // Over received bytes (the holder says how many arrived).
  DtEntityStatePdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory = nullptr);
  ~DtEntityStatePdu() override {}
  // Factory creator: null when the bytes do not hold the fixed part.
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  DtEntityIdentifier entityId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(12)); }
  void setEntityId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(12, v); }
  int forceId() const { return byteAt(18); }
  void setForceId(int v) { setByteAt(18, static_cast<unsigned char>(v)); }
  // The count the PDU claims; numVariableParameters() is what it holds.
  int claimedVariableParameters() const { return byteAt(19); }
  int numVariableParameters() const;
  DtEntityType entityType() const { return netField<DtNetEntityType>(20); }
  void setEntityType(const DtEntityType& v) { setNetField<DtNetEntityType>(20, v); }
  DtEntityType guise() const { return netField<DtNetEntityType>(28); }
  void setGuise(const DtEntityType& v) { setNetField<DtNetEntityType>(28, v); }
  DtVector32 velocity() const { return netField<DtNetVector32>(36); }
  void setVelocity(const DtVector32& v) { setNetField<DtNetVector32>(36, v); }
  DtVector64 location() const { return netField<DtNetVector64>(48); }
  void setLocation(const DtVector64& v) { setNetField<DtNetVector64>(48, v); }
  DtTaitBryan orientation() const { return netField<DtNetEulerAngles>(72); }
  void setOrientation(const DtTaitBryan& v) { setNetField<DtNetEulerAngles>(72, v); }
  unsigned int appearance() const { return netField<DtNetU32>(84); }
  void setAppearance(unsigned int v) { setNetField<DtNetU32>(84, v); }
  int algorithm() const { return byteAt(88); }
  void setAlgorithm(int v) { setByteAt(88, static_cast<unsigned char>(v)); }
  DtVector32 acceleration() const { return netField<DtNetVector32>(104); }
  void setAcceleration(const DtVector32& v) { setNetField<DtNetVector32>(104, v); }
  DtVector32 angularVelocity() const { return netField<DtNetVector32>(116); }
  void setAngularVelocity(const DtVector32& v) { setNetField<DtNetVector32>(116, v); }
  int markingCharSet() const { return byteAt(128); }
  void setMarkingCharSet(int v) { setByteAt(128, static_cast<unsigned char>(v)); }
  // Up to 11 characters; a longer text is cut.
  DtString markingText() const;
  void setMarkingText(const DtString& v);
  unsigned int capabilities() const { return netField<DtNetU32>(140); }
  void setCapabilities(unsigned int v) { setNetField<DtNetU32>(140, v); }

  // Records held (never more than the bytes carry).
  std::vector<DtVariableParameter> variableParameters() const;
  DtVariableParameter variableParameter(int index) const;
  // Replaces the records (at most 255).
  void setVariableParameters(const std::vector<DtVariableParameter>& records);

  // Every field from a repository, and back. getState stamps the repository
  // and its part parameters with time.
  void setState(const DtEntityStateRepository& esr);
  void getState(DtEntityStateRepository& esr, double time) const;
};
