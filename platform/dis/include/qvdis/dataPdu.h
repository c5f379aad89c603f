// The DIS Data PDU (kind 20), IEEE 1278.1 versions 6 and 7: fixed and
// variable datum records. Aerodromes, which no DIS PDU models, travel in it
// as unsolicited data (request id 0): datum ids of ours, values as text.
#pragma once
#include <qv/aerodromeStateRepository.h>
#include <qv/pdu.h>
#include <vector>

struct DtFixedDatum {
  unsigned int id = 0;
  unsigned int value = 0;
};

struct DtVariableDatum {
  unsigned int id = 0;
  // The datum's value; its length in bits travels as bytes x 8.
  std::vector<unsigned char> value;
};

class DtDataPdu : public DtPdu {
public:
  static constexpr int pduKind = 20;
  // Bytes before the datum records.
  static constexpr int fixedLength = 40;
  // Datum ids of ours for aerodromes (see docs/wire-forms.md).
  static constexpr unsigned int aerodromeDatum = 0xFFFF0201u;
  static constexpr unsigned int aerodromeIdDatum = 0xFFFF0202u;
  static constexpr unsigned int aerodromeNameDatum = 0xFFFF0203u;
  static constexpr unsigned int aerodromeLocationDatum = 0xFFFF0204u;
  static constexpr unsigned int runwayDatum = 0xFFFF0205u;

  explicit DtDataPdu(DtBufferPlaceHolder* holder = nullptr);
  DtDataPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory = nullptr);
  // Factory creator: null when the bytes do not hold the fixed part.
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  DtEntityIdentifier originatingEntityId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(12)); }
  void setOriginatingEntityId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(12, v); }
  DtEntityIdentifier receivingEntityId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(18)); }
  void setReceivingEntityId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(18, v); }
  unsigned int requestId() const { return netField<DtNetU32>(24); }
  void setRequestId(unsigned int v) { setNetField<DtNetU32>(24, v); }
  // The counts the PDU claims; the lists below hold what it carries.
  unsigned int claimedFixedDatums() const { return netField<DtNetU32>(32); }
  unsigned int claimedVariableDatums() const { return netField<DtNetU32>(36); }

  // The datums as far as the bytes go; a variable datum whose length runs
  // past the bytes ends the list.
  std::vector<DtFixedDatum> fixedDatums() const;
  std::vector<DtVariableDatum> variableDatums() const;
  // Replaces every datum.
  void setDatums(const std::vector<DtFixedDatum>& fixed, const std::vector<DtVariableDatum>& variable);

  // Aerodromes. The whole PDU from an aerodrome's state, sent by `sender`
  // (the object id others know the aerodrome by) to everyone.
  void setAerodromeState(const DtAerodromeStateRepository& state, const DtEntityIdentifier& sender);
  // True when the PDU carries an aerodrome.
  bool isAerodromeState() const;
  // The aerodrome's state; runways are reused, made through the runway
  // creator or removed to match the runway datums carried.
  void getAerodromeState(DtAerodromeStateRepository& state) const;

private:
  // Offset of the first variable datum (after the fixed ones held).
  long variableStart() const;
};
