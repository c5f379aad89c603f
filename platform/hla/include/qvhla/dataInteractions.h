// Set-data and radio signals on HLA: the RPR interactions SetData and
// RadioSignal, coded by the connection's FOM mapper (the RPR mapping
// registers their parameters and these classes as their creators).
#pragma once
#include <cstdint>
#include <memory>
#include <qv/entityIdentifier.h>
#include <qvhla/interaction.h>
#include <qvhla/rprRecordCoding.h>
#include <string>
#include <vector>

class DtDDMRegion;
class DtExerciseConn;
class DtFomMapper;
class DtSetDataInteraction;
class DtSignalInteraction;
typedef void (*DtSetDataInteractionCallback)(DtSetDataInteraction* inter, void* usr);
typedef void (*DtSignalInteractionCallback)(DtSignalInteraction* inter, void* usr);

// Which of the two datum lists a datum call means.
typedef int DtDatumRecordType;
const DtDatumRecordType DtFixedDatumRecord = 0;
const DtDatumRecordType DtVariableDatumRecord = 1;

// What a datum call did.
enum DtDatumStatus { DtDatumOk = 0, DtDatumBadRecordType = 1, DtDatumBadPosition = 2, DtDatumBadSize = 3 };

// Interactions that carry datums: a list of fixed datums (an identifier and
// 32 bits each) and a list of variable datums (an identifier and a byte
// count each). Positions count from 1. Setters outside the lists change
// nothing and report it through status (when given); readers outside them
// give 0 or null.
class DtInteractionWithData : public DtInteractionWithEncDec {
public:
  int numFixedFields() const { return static_cast<int>(fixed_.size()); }
  int numVarFields() const { return static_cast<int>(variable_.size()); }
  // Grows (with zero datums) or shrinks the list.
  void setNumFixedFields(int n);
  void setNumVarFields(int n);

  void setDatumParam(DtDatumRecordType type, int position, std::uint32_t datumId, DtDatumStatus* status = nullptr);
  std::uint32_t datumParam(DtDatumRecordType type, int position) const;

  // Fixed datum values.
  void setDatumValFloat32(DtDatumRecordType type, int position, float value, DtDatumStatus* status = nullptr);
  void setDatumValInt32(DtDatumRecordType type, int position, std::int32_t value, DtDatumStatus* status = nullptr);
  float datumValFloat32(DtDatumRecordType type, int position) const;
  std::int32_t datumValInt32(DtDatumRecordType type, int position) const;

  // Variable datums: the byte count first (the bytes become zeros), then
  // the bytes (as many as the count says are copied from bytes).
  void setVarDataBytes(int position, int byteCount, DtDatumStatus* status = nullptr);
  int varDataBytes(int position) const;
  void setDatumValByteArray(DtDatumRecordType type, int position, const char* bytes,
                            DtDatumStatus* status = nullptr);
  // The datum's bytes (varDataBytes of them; not terminated), or null.
  const char* datumValByteArray(DtDatumRecordType type, int position) const;

  const std::vector<DtRpr::FixedDatum>& fixedDatums() const { return fixed_; }
  void setFixedDatums(const std::vector<DtRpr::FixedDatum>& v) { fixed_ = v; }
  const std::vector<DtRpr::VariableDatum>& variableDatums() const { return variable_; }
  void setVariableDatums(const std::vector<DtRpr::VariableDatum>& v) { variable_ = v; }

  void printData() const override;

private:
  DtRpr::FixedDatum* fixedAt(DtDatumRecordType type, int position, DtDatumStatus* status);
  DtRpr::VariableDatum* variableAt(int position, DtDatumStatus* status);
  std::vector<DtRpr::FixedDatum> fixed_;
  std::vector<DtRpr::VariableDatum> variable_;
};

class DtSetDataInteraction : public DtInteractionWithData {
public:
  DtSetDataInteraction() {}
  static DtInteraction* create() { return new DtSetDataInteraction(); }
  const char* name() const override { return "DtSetDataInteraction"; }
  const char* interactionClassToUse(DtExerciseConn* conn) const override;

  std::uint32_t requestId() const { return requestId_; }
  void setRequestId(std::uint32_t v) { requestId_ = v; }
  const DtEntityIdentifier& senderId() const { return sender_; }
  void setSenderId(const DtEntityIdentifier& v) { sender_ = v; }
  const DtEntityIdentifier& receiverId() const { return receiver_; }
  void setReceiverId(const DtEntityIdentifier& v) { receiver_ = v; }

  void printData() const override;

  static void addCallback(DtExerciseConn* conn, DtSetDataInteractionCallback cb, void* usr,
                          const std::shared_ptr<DtDDMRegion>& region = nullptr);
  static void removeCallback(DtExerciseConn* conn, DtSetDataInteractionCallback cb, void* usr,
                             const std::shared_ptr<DtDDMRegion>& region = nullptr);

private:
  std::uint32_t requestId_ = 0;
  DtEntityIdentifier sender_, receiver_;
};

// A radio signal: the transmitter it comes from (its object name) and the
// signal's data.
class DtSignalInteraction : public DtInteractionWithEncDec {
public:
  DtSignalInteraction() {}
  static DtInteraction* create() { return new DtSignalInteraction(); }
  const char* name() const override { return "DtSignalInteraction"; }
  const char* interactionClassToUse(DtExerciseConn* conn) const override;

  const DtString& radioId() const { return radio_; }
  void setRadioId(const DtString& v) { radio_ = v; }
  unsigned int dataRate() const { return dataRate_; }
  void setDataRate(unsigned int v) { dataRate_ = v; }
  unsigned int sampleRate() const { return sampleRate_; }
  void setSampleRate(unsigned int v) { sampleRate_ = v; }
  int encodingScheme() const { return encoding_; }
  void setEncodingScheme(int v) { encoding_ = v; }
  int tdlType() const { return tdlType_; }
  void setTdlType(int v) { tdlType_ = v; }
  int tdlMessageCount() const { return tdlCount_; }
  void setTdlMessageCount(int v) { tdlCount_ = v; }
  // The signal's length in bits as its sender states it; the bytes held
  // are data() (the length may claim fewer or more).
  int dataLength() const { return dataLength_; }
  void setDataLength(int bits) { dataLength_ = bits; }
  const std::string& data() const { return data_; }
  // Sets the bytes and their length in bits.
  void setData(const std::string& bytes) {
    data_ = bytes;
    dataLength_ = static_cast<int>(bytes.size() * 8);
  }
  void setRawData(const std::string& bytes) { data_ = bytes; }

  void printData() const override;

  static void addCallback(DtExerciseConn* conn, DtSignalInteractionCallback cb, void* usr,
                          const std::shared_ptr<DtDDMRegion>& region = nullptr);
  static void removeCallback(DtExerciseConn* conn, DtSignalInteractionCallback cb, void* usr,
                             const std::shared_ptr<DtDDMRegion>& region = nullptr);

private:
  DtString radio_;
  unsigned int dataRate_ = 0, sampleRate_ = 0;
  int encoding_ = 0, tdlType_ = 0, tdlCount_ = 0, dataLength_ = 0;
  std::string data_;
};

// Registers the parameter coders and creators of SetData and RadioSignal
// with a mapper (the RPR mapper does).
void DtAddRprDataInteractionMapping(DtFomMapper& mapper);
