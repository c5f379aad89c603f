// Interactions: what is sent and received as an HLA interaction. An
// interaction knows its class (a description from the connection's FOM) and
// turns itself into a parameter handle-value map and back. Subclasses either
// override phvm() / setFromPhvm() themselves or derive from
// DtInteractionWithEncDec and let parameter coders do it.
#pragma once
#include <memory>
#include <ostream>
#include <qv/dtString.h>
#include <qvhla/handleValuePairSet.h>
#include <qvhla/rtiTypes.h>

class DtExerciseConn;
class DtInterClassDesc;
class DtInteractionEncoder;
class DtInteractionDecoder;
class DtDDMRegion;

class DtInteraction {
public:
  DtInteraction();
  DtInteraction(const DtInteraction& o);
  DtInteraction& operator=(const DtInteraction& o);
  virtual ~DtInteraction();

  // The parameters as they go on the wire. The base gives the parameters it
  // was received with (or set with setFromPhvm).
  virtual const DtParameterHandleValueMap& phvm() const;
  virtual void setFromPhvm(const DtParameterHandleValueMap& values);
  // The data part of print(); both print nothing here.
  virtual void printData() const;
  virtual void printDataToStream(std::ostream& os) const;
  // The class's name for messages.
  virtual const char* name() const;
  // The name of the interaction class to send this interaction as (null:
  // the class it has).
  virtual const char* interactionClassToUse(DtExerciseConn* conn) const;
  // The data part as text (nothing here).
  virtual void printDataToString(DtString& out) const;

  // A header line with the class and printData() on standard output, then
  // printDataToStream() on DtInfo.
  void print() const;
  // Each parameter by name with its bytes in hexadecimal (raw) or its
  // length, on standard output: a received interaction's parameters exactly
  // as they arrived, another's as they would go out.
  void printParams(bool raw) const;
  // The parameters as received (the connection sets them on delivery).
  void setReceivedParameters(const DtParameterHandleValueMap& values) {
    received_ = values;
    wasReceived_ = true;
  }
  bool wasReceived() const { return wasReceived_; }

  DtExerciseConn* exerciseConn() const { return conn_; }
  void setExConn(DtExerciseConn* conn) { conn_ = conn; }
  DtInterClassDesc* classDesc() const { return desc_; }
  void setClassDesc(DtInterClassDesc* desc);
  DtInteractionClassHandle interactionClassHandle() const { return classHandle_; }
  void setInteractionClassHandle(const DtInteractionClassHandle& h) { classHandle_ = h; }
  // The name of the class description, or null without one.
  const char* interactionClassName() const;
  int numParameters() const;

  // Simulation time the interaction was sent at (sendStamped sets it).
  double timeStamp() const { return timeStamp_; }
  void setTimeStamp(double t) { timeStamp_ = t; }
  // Sequence number the sending connection gave it (0: not sent).
  unsigned long messageRetractionHandle() const { return retraction_; }
  void setMessageRetractionHandle(unsigned long h) { retraction_ = h; }

protected:
  DtParameterHandleValueMap values_;

private:
  DtParameterHandleValueMap received_;
  bool wasReceived_ = false;
  DtExerciseConn* conn_;
  DtInterClassDesc* desc_;
  DtInteractionClassHandle classHandle_;
  double timeStamp_;
  unsigned long retraction_;
};

// An interaction coded by a parameter encoder and decoder, made the first
// time they are needed (createEncoder / createDecoder; by default from the
// connection's FOM mapper) and kept by the interaction.
class DtInteractionWithEncDec : public DtInteraction {
public:
  DtInteractionWithEncDec();
  // Copies the base part; coders are made again when needed.
  DtInteractionWithEncDec(const DtInteractionWithEncDec& o);
  DtInteractionWithEncDec& operator=(const DtInteractionWithEncDec& o);
  ~DtInteractionWithEncDec() override;

  const DtParameterHandleValueMap& phvm() const override;
  void setFromPhvm(const DtParameterHandleValueMap& values) override;

  virtual DtInteractionDecoder* createDecoder(DtExerciseConn* conn);
  virtual DtInteractionEncoder* createEncoder(DtExerciseConn* conn);

  DtInteractionEncoder* encoder() const { return encoder_; }
  DtInteractionDecoder* decoder() const { return decoder_; }

private:
  mutable DtInteractionEncoder* encoder_;
  mutable DtInteractionDecoder* decoder_;
  mutable DtParamHandleValuePairSet pairs_;
};

// Received interactions: the interaction (owned by the connection, valid
// during the call) and the user data.
typedef void (*DtInteractionCallbackFcn)(DtInteraction* inter, void* usr);
