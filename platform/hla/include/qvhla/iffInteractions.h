// Interrogations and replies on HLA: the RPR interactions Interrogation and
// Reply, coded by the connection's FOM mapper (the RPR mapping registers
// their parameters and these classes as their creators). Entity
// identifiers are texts "site:application:entity", as the objects' names
// are; docs/hla-rpr.md says how each field travels.
#pragma once
#include <qv/dtString.h>
#include <qv/iffStateRepository.h>
#include <qvhla/eventId.h>
#include <qvhla/interaction.h>
#include <qvhla/regionSet.h>

class DtExerciseConn;
class DtFomMapper;
class DtInterrogationInteraction;
class DtReplyInteraction;
typedef void (*DtInterrogationInteractionCallback)(DtInterrogationInteraction* inter, void* usr);
typedef void (*DtReplyInteractionCallback)(DtReplyInteraction* inter, void* usr);

// Which Mode S downlink aircraft parameters a reply carries data of: eight
// flags, flag n in bit n.
class DtModeSDAPSourceStruct {
public:
  DtModeSDAPSourceStruct() {}
  explicit DtModeSDAPSourceStruct(int bits) : bits_(bits & 0xff) {}
  void setDataIsPresent(bool f0, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7);
  bool isDataPresent(int n) const { return n >= 0 && n < 8 && ((bits_ >> n) & 1) != 0; }
  int bits() const { return bits_; }
  bool operator==(const DtModeSDAPSourceStruct& o) const { return bits_ == o.bits_; }

private:
  int bits_ = 0;
};

// What interrogations and replies share.
class DtIffInteraction : public DtInteractionWithEncDec {
public:
  // The system that interrogates, and the one interrogated (which replies).
  const DtString& interrogatingId() const { return interrogating_; }
  void setInterrogatingId(const DtString& v) { interrogating_ = v; }
  const DtString& interrogatedId() const { return interrogated_; }
  void setInterrogatedId(const DtString& v) { interrogated_ = v; }
  const DtEventId& interactiveEventId() const { return event_; }
  void setInteractiveEventId(const DtEventId& v) { event_ = v; }
  // The IFF system mode and the code the message is about.
  int systemMode() const { return mode_; }
  void setSystemMode(int v) { mode_ = v & 0xff; }
  int code() const { return code_; }
  void setCode(int v) { code_ = v & 0xffff; }
  // 0 regeneration, 1 interactive.
  int simulationMode() const { return simulationMode_; }
  void setSimulationMode(int v) { simulationMode_ = v & 0xff; }
  // 0 no statement, 1 interrogation, 2 reply, 3 squitter.
  int transmissionIndicator() const { return transmission_; }
  void setTransmissionIndicator(int v) { transmission_ = v & 0xff; }
  int replyAmplification() const { return amplification_; }
  void setReplyAmplification(int v) { amplification_ = v & 0xff; }
  const DtInterrogatedModesStruct& interrogatedModes() const { return modes_; }
  void setInterrogatedModes(const DtInterrogatedModesStruct& v) { modes_ = v; }
  bool lethal() const { return lethal_; }
  void setLethal(bool v) { lethal_ = v; }
  const DtFederateIdentifierStruct& reportingSimulation() const { return reporting_; }
  void setReportingSimulation(const DtFederateIdentifierStruct& v) { reporting_ = v; }
  const DtModeSDAPSourceStruct& modeSDAPSource() const { return dap_; }
  void setModeSDAPSource(const DtModeSDAPSourceStruct& v) { dap_ = v; }

  // One labelled line per field.
  void printData() const override;

private:
  DtString interrogating_, interrogated_;
  DtEventId event_;
  int mode_ = 0, code_ = 0, simulationMode_ = 0, transmission_ = 0, amplification_ = 0;
  DtInterrogatedModesStruct modes_;
  bool lethal_ = false;
  DtFederateIdentifierStruct reporting_;
  DtModeSDAPSourceStruct dap_;
};

class DtInterrogationInteraction : public DtIffInteraction {
public:
  DtInterrogationInteraction() {}
  static DtInteraction* create() { return new DtInterrogationInteraction(); }
  const char* name() const override { return "DtInterrogationInteraction"; }
  const char* interactionClassToUse(DtExerciseConn* conn) const override;

  // cb(inter, usr) for every interrogation the connection receives; with
  // regions, for those sent into any of them.
  static void addCallback(DtExerciseConn* conn, DtInterrogationInteractionCallback cb, void* usr,
                          const DtRegionSet& regions = DtRegionSet());
  static void removeCallback(DtExerciseConn* conn, DtInterrogationInteractionCallback cb, void* usr,
                             const DtRegionSet& regions = DtRegionSet());
};

class DtReplyInteraction : public DtIffInteraction {
public:
  DtReplyInteraction() {}
  static DtInteraction* create() { return new DtReplyInteraction(); }
  const char* name() const override { return "DtReplyInteraction"; }
  const char* interactionClassToUse(DtExerciseConn* conn) const override;

  static void addCallback(DtExerciseConn* conn, DtReplyInteractionCallback cb, void* usr,
                          const DtRegionSet& regions = DtRegionSet());
  static void removeCallback(DtExerciseConn* conn, DtReplyInteractionCallback cb, void* usr,
                             const DtRegionSet& regions = DtRegionSet());
};

// Registers the coders of the IFF object class and of Interrogation and
// Reply, and the interactions' creators, with a mapper (the RPR mapper does).
void DtAddRprIffMapping(DtFomMapper& mapper);
