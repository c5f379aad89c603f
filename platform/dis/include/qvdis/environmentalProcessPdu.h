// The DIS Environmental Process PDU (kind 41), IEEE 1278.1 versions 6 and 7.
// The environment objects (troposphere layers, ..., turbulence layers)
// travel in it, one object per PDU, as an environment record of ours.
#pragma once
#include <qv/entityType.h>
#include <qv/environmentStateRepository.h>
#include <qv/pdu.h>
#include <vector>

class DtEnvironmentalProcessPdu : public DtPdu {
public:
  static constexpr int pduKind = 41;
  // Bytes before the environment records.
  static constexpr int fixedLength = 32;
  static constexpr int recordHeaderLength = 8;
  // The record type of an environment object of kind k is this plus k.
  static constexpr unsigned int objectRecordTypeBase = 0xFFFF0100u;

  explicit DtEnvironmentalProcessPdu(DtBufferPlaceHolder* holder = nullptr);
  DtEnvironmentalProcessPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                            DtPduFactory* factory = nullptr);
  // Factory creator: null when the bytes do not hold the fixed part.
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  DtEntityIdentifier processId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(12)); }
  void setProcessId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(12, v); }
  DtEntityType environmentType() const { return netField<DtNetEntityType>(18); }
  void setEnvironmentType(const DtEntityType& v) { setNetField<DtNetEntityType>(18, v); }
  int modelType() const { return byteAt(26); }
  void setModelType(int v) { setByteAt(26, static_cast<unsigned char>(v)); }
  // Bit 0: last PDU of the process; bit 1: the process is active.
  int environmentStatus() const { return byteAt(27); }
  void setEnvironmentStatus(int v) { setByteAt(27, static_cast<unsigned char>(v)); }
  // The count the PDU claims; records() holds what it carries.
  int claimedRecords() const { return netField<DtNetU16>(28); }
  int sequenceNumber() const { return netField<DtNetU16>(30); }
  void setSequenceNumber(int v) { setNetField<DtNetU16>(30, static_cast<unsigned short>(v)); }

  struct Record {
    unsigned int type;
    int index;
    long offset;  // of the record's data, after its header
    int length;   // data bytes held
  };
  // The records as their lengths lay them out, as far as the bytes go.
  std::vector<Record> records() const;

  // The whole PDU from an environment object's state: process id, type,
  // status and one record.
  void setState(const DtEnvironmentStateRepository& state, int sequenceNumber);
  // The environment object kind of the first object record (0: none).
  int objectKind() const;
  // Fills the state from the first record of the state's kind; false when
  // there is none. Fields beyond the bytes held read zero.
  bool getState(DtEnvironmentStateRepository& state) const;
};
