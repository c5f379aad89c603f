// The DIS IFF PDU (kind 28), IEEE 1278.1 versions 6 and 7: layer 1 as the
// standard lays it out, layers 3 (Mode 5), 4 (Mode S) and 5 (data
// communications) with their IFF data records. It carries both the state of
// an IFF system (from DtIffPublisher) and interactive interrogations and
// replies; docs/wire-forms.md says which fields go where.
#pragma once
#include <qv/iffStateRepository.h>
#include <qvdis/eventId.h>
#include <qvdis/interaction.h>
#include <vector>

class DtExerciseConn;
class DtIffAtcNavaidsPdu;

typedef void (*DtIffAtcNavaidsPduCallback)(DtIffAtcNavaidsPdu* pdu, void* usr);

// The system identifier of layer 1: type, name, mode and the change/options
// bits.
class DtIffAtcNavaidsSystemID {
public:
  int systemType() const { return type_; }
  void setSystemType(int v) { type_ = v & 0xffff; }
  int systemName() const { return name_; }
  void setSystemName(int v) { name_ = v & 0xffff; }
  int systemMode() const { return mode_; }
  void setSystemMode(int v) { mode_ = v & 0xff; }
  int changeOptions() const { return options_; }
  void setChangeOptions(int v) { options_ = v & 0xff; }

private:
  int type_ = 0, name_ = 0, mode_ = 0, options_ = 0;
};

// The fundamental operational data of layer 1.
class DtIffAtcNavaidsOperational {
public:
  int systemStatus() const { return status_; }
  void setSystemStatus(int v) { status_ = v & 0xff; }
  int alternateParameter4() const { return alt4_; }
  void setAlternateParameter4(int v) { alt4_ = v & 0xff; }
  // Bit n set: layer n is present.
  int informationLayers() const { return layers_; }
  void setInformationLayers(int v) { layers_ = v & 0xff; }
  int modifier() const { return modifier_; }
  void setModifier(int v) { modifier_ = v & 0xff; }
  // Parameters 1 to 6; others read 0 and are not written.
  int parameter(int n) const { return n >= 1 && n <= 6 ? params_[n - 1] : 0; }
  void setParameter(int n, int v) {
    if (n >= 1 && n <= 6) params_[n - 1] = v & 0xffff;
  }

private:
  int status_ = 0, alt4_ = 0, layers_ = 0, modifier_ = 0;
  int params_[6] = {0, 0, 0, 0, 0, 0};
};

class DtIffAtcNavaidsPdu : public DtInteraction {
public:
  static constexpr int pduKind = 28;
  // Layer 1 is the fixed part.
  static constexpr int fixedLength = 60;
  // Interaction types, which are the transmission indicators: no statement
  // (a state report), an original interrogation, a reply, a squitter.
  enum InteractionType { DtIffNoInteraction = 0, DtIffInterrogation = 1, DtIffReply = 2, DtIffSquitter = 3 };
  // IFF data record types of ours (see docs/wire-forms.md).
  static constexpr unsigned int locationRecordType = 0xFFFF0001u;
  static constexpr unsigned int interactiveRecordType = 0xFFFF0002u;
  static constexpr unsigned int systemRecordType = 0xFFFF0003u;
  static constexpr unsigned int modeRecordType = 0xFFFF0004u;

  // A new PDU: layer 1 only, every field zero, information layers saying so.
  explicit DtIffAtcNavaidsPdu(DtBufferPlaceHolder* holder = nullptr);
  DtIffAtcNavaidsPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory = nullptr);
  // Factory creator: null when the bytes do not hold layer 1.
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  // Layer 1.
  DtEntityIdentifier emittingEntityID() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(12)); }
  void setEmittingEntityID(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(12, v); }
  DtEventId eventId() const;
  void setEventId(const DtEventId& v);
  // The antenna's location on the entity (body axes, metres).
  DtVector32 location() const { return netField<DtNetVector32>(24); }
  void setLocation(const DtVector32& v) { setNetField<DtNetVector32>(24, v); }
  DtIffAtcNavaidsSystemID systemId() const;
  void setSystemId(const DtIffAtcNavaidsSystemID& v);
  int changeOptions() const { return byteAt(41); }
  void setChangeOptions(int v) { setByteAt(41, static_cast<unsigned char>(v)); }
  // Change/options bit 5: 0 regeneration, 1 interactive.
  int simulationMode() const { return (changeOptions() >> 5) & 1; }
  void setSimulationMode(int v) { setChangeOptions(v ? (changeOptions() | 0x20) : (changeOptions() & ~0x20)); }
  int systemDesignator() const { return byteAt(42); }
  void setSystemDesignator(int v) { setByteAt(42, static_cast<unsigned char>(v)); }
  int systemSpecificData() const { return byteAt(43); }
  void setSystemSpecificData(int v) { setByteAt(43, static_cast<unsigned char>(v)); }
  DtIffAtcNavaidsOperational operational() const;
  // Writes every field of the operational data, information layers included.
  void setOperational(const DtIffAtcNavaidsOperational& v);
  int informationLayers() const { return byteAt(46); }

  // Layers after layer 1, as their headers lay them out, as far as the
  // bytes go.
  int numLayers() const { return static_cast<int>(layers().size()); }
  bool hasLayer(int number) const { return findLayer(number) >= 0; }

  // Layer 5 with the given layer-specific information (enable), or no layer
  // 5 at all, and the interactive data with it (disable). Setting any
  // interactive field or the reporting simulation adds layer 5 too.
  void enableLayer5(int layerSpecificInformation, bool enable);
  // The simulation that reports (layer 5).
  DtFederateIdentifierStruct reportingSimulation() const;
  void setReportingSimulation(const DtFederateIdentifierStruct& v);

  // The interactive data (an IFF data record of ours in layer 5); all read
  // zero when there is none. The interaction type is the transmission
  // indicator of a PDU with interactive data, and 0 for one without.
  int interactionType() const;
  DtEntityIdentifier interrogatingId() const;
  void setInterrogatingId(const DtEntityIdentifier& v);
  DtEntityIdentifier interrogatedId() const;
  void setInterrogatedId(const DtEntityIdentifier& v);
  DtEventId interactiveEventId() const;
  void setInteractiveEventId(const DtEventId& v);
  int transmissionIndicator() const;
  void setTransmissionIndicator(int v);
  int replyAmplification() const;
  void setReplyAmplification(int v);
  DtInterrogatedModesStruct interrogatedModes() const;
  void setInterrogatedModes(const DtInterrogatedModesStruct& v);
  bool lethal() const;
  void setLethal(bool v);

  // The whole PDU from an IFF system's state, with the given event id.
  void setState(const DtIffStateRepository& state, const DtEventId& event);
  // The state the PDU carries. Values the PDU has no place for keep what the
  // repository had; modes the PDU does not carry are removed.
  void getState(DtIffStateRepository& state) const;

  // cb(pdu, usr) for every IFF PDU of that interaction type the connection
  // receives (0: the state reports).
  static void addIffCallback(DtExerciseConn* conn, DtIffAtcNavaidsPduCallback cb, int interactionType, void* usr);
  static void removeIffCallback(DtExerciseConn* conn, DtIffAtcNavaidsPduCallback cb, int interactionType,
                                void* usr);

  struct Layer {
    long offset;
    int length;
    int number;
  };
  struct Record {
    long offset;
    int length;
    unsigned int type;
  };
  std::vector<Layer> layers() const;
  // The IFF data records of a layer 3, 4 or 5 (none for other layers).
  std::vector<Record> records(const Layer& layer) const;

private:
  long findLayer(int number) const;
  // Offset of layer 5, made when missing.
  long ensureLayer5();
  // Offset of the interactive record, -1 when there is none.
  long findInteractiveRecord() const;
  // The same, made when missing (-1 when it cannot be).
  long makeInteractiveRecord();
  long appendLayer(int number, int info, const std::vector<unsigned char>& body);
  void printRecord(const Layer& layer, const Record& r, int index) const;
};
