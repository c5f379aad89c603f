/*
 * Holds the state shared by interactions, prints it, and converts between an interaction's fields
 * and its parameter values. The base class simply stores a value map. DtInteractionWithEncDec
 * instead encodes the fields whenever phvm() is called and decodes into them in setFromPhvm(). Its
 * coders are made on first use from the connection's FOM mapper and depend on the class
 * description, so connection and description should be set before either call.
 */
#include <cstdio>
#include <iostream>
#include <qv/notify.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/interaction.h>
#include <qvhla/interactionEncoder.h>

DtInteraction::DtInteraction() : conn_(nullptr), desc_(nullptr), timeStamp_(0.0), retraction_(0) {}

DtInteraction::DtInteraction(const DtInteraction& o)
    : values_(o.values_),
      received_(o.received_),
      wasReceived_(o.wasReceived_),
      conn_(o.conn_),
      desc_(o.desc_),
      classHandle_(o.classHandle_),
      timeStamp_(o.timeStamp_),
      retraction_(o.retraction_) {}

DtInteraction& DtInteraction::operator=(const DtInteraction& o) {
  if (this != &o) {
    values_ = o.values_;
    received_ = o.received_;
    wasReceived_ = o.wasReceived_;
    conn_ = o.conn_;
    desc_ = o.desc_;
    classHandle_ = o.classHandle_;
    timeStamp_ = o.timeStamp_;
    retraction_ = o.retraction_;
  }
  return *this;
}

DtInteraction::~DtInteraction() {}

const DtParameterHandleValueMap& DtInteraction::phvm() const { return values_; }
void DtInteraction::setFromPhvm(const DtParameterHandleValueMap& values) { values_ = values; }
void DtInteraction::printData() const {}
void DtInteraction::printDataToStream(std::ostream&) const {}
void DtInteraction::printDataToString(DtString&) const {}
const char* DtInteraction::name() const { return "DtInteraction"; }
const char* DtInteraction::interactionClassToUse(DtExerciseConn*) const { return interactionClassName(); }

// A null description clears desc_ but leaves the last handle in classHandle_, so the handle can
// outlive the description it came from.
void DtInteraction::setClassDesc(DtInterClassDesc* desc) {
  desc_ = desc;
  if (desc) classHandle_ = desc->handle();
}

// The pointer refers to the description's own name, so it is good only as long as that description
// lives. Null means no class has been set, which callers have to handle.
const char* DtInteraction::interactionClassName() const { return desc_ ? desc_->name().c_str() : nullptr; }

int DtInteraction::numParameters() const { return desc_ ? desc_->numParameters() : 0; }

void DtInteraction::print() const {
  const char* cls = interactionClassName();
  // On standard output with the data that follows it, whatever the notify
  // level: a block never loses its first line.
  std::cout << "Interaction: " << name() << " (class " << (cls ? cls : "unknown") << ")" << std::endl;
  printData();
  if (DtInfo.enabled()) {
    printDataToStream(DtInfo.stream());
    DtInfo.stream().flush();
  }
}

// Shows the values as they arrived for a received interaction. For one built here it calls phvm(),
// which in a class with coders encodes the current fields first.
void DtInteraction::printParams(bool raw) const {
  // Not a re-encoding of what was decoded: that would drop parameters no
  // coder knows and rewrite the ones it reads differently.
  const DtParameterHandleValueMap& m = wasReceived_ ? received_ : phvm();
  std::cout << "Interaction class: " << (interactionClassName() ? interactionClassName() : "") << "\n";
  for (const auto& p : m) {
    // The handle can be unknown to the description, or there may be no description. The value is
    // then still listed, with its length, under a substitute name.
    const char* pname = desc_ ? desc_->parameterName(p.first) : nullptr;
    int len = DtValueLength(p.second);
    std::cout << "  " << (pname ? pname : "(unknown parameter)") << " (" << len << " bytes)";
    if (raw) {
      const unsigned char* b = reinterpret_cast<const unsigned char*>(DtValueBytes(p.second));
      // Room for a blank, two digits and the terminating zero. The bytes are read as unsigned,
      // since a negative char would be widened to eight digits: 0x0a prints as " 0a" and 0xff as "
      // ff".
      char hex[4];
      std::cout << ":";
      for (int i = 0; i < len; ++i) {
        std::snprintf(hex, sizeof hex, " %02x", b[i]);
        std::cout << hex;
      }
    }
    std::cout << "\n";
  }
  std::cout.flush();
}

DtInteractionWithEncDec::DtInteractionWithEncDec() : encoder_(nullptr), decoder_(nullptr) {}

// The coders are owned raw pointers, so copying them would have two objects delete the same coder.
// The copy starts with none and makes its own when needed.
DtInteractionWithEncDec::DtInteractionWithEncDec(const DtInteractionWithEncDec& o)
    : DtInteraction(o), encoder_(nullptr), decoder_(nullptr) {}

DtInteractionWithEncDec& DtInteractionWithEncDec::operator=(const DtInteractionWithEncDec& o) {
  if (this != &o) {
    DtInteraction::operator=(o);
    // The old coders may belong to the class this object had before the assignment, so they are
    // dropped and made again on demand.
    delete encoder_;
    delete decoder_;
    encoder_ = nullptr;
    decoder_ = nullptr;
  }
  return *this;
}

DtInteractionWithEncDec::~DtInteractionWithEncDec() {
  delete encoder_;
  delete decoder_;
}

// Without a mapper a plain DtInteractionDecoder is used. The caller owns the result in both cases.
DtInteractionDecoder* DtInteractionWithEncDec::createDecoder(DtExerciseConn* conn) {
  DtFomMapper* m = conn ? conn->fomMapper() : nullptr;
  return m ? m->interactionDecoderFactory()->createDecoder(conn, classDesc())
           : new DtInteractionDecoder(conn, classDesc());
}

DtInteractionEncoder* DtInteractionWithEncDec::createEncoder(DtExerciseConn* conn) {
  DtFomMapper* m = conn ? conn->fomMapper() : nullptr;
  return m ? m->interactionEncoderFactory()->createEncoder(conn, classDesc())
           : new DtInteractionEncoder(conn, classDesc());
}

// Encodes anew on each call, so changes to the fields are always included. The returned reference
// points into pairs_ and its contents are replaced by the next call.
const DtParameterHandleValueMap& DtInteractionWithEncDec::phvm() const {
  DtInteractionWithEncDec* self = const_cast<DtInteractionWithEncDec*>(this);
  // Coders made for another class (or none) are made again for this one.
  if (encoder_ && encoder_->classDesc() != classDesc()) {
    delete encoder_;
    encoder_ = nullptr;
  }
  if (!encoder_) encoder_ = self->createEncoder(exerciseConn());
  pairs_.clear();
  if (encoder_) encoder_->encode(self, pairs_);
  return pairs_.map();
}

void DtInteractionWithEncDec::setFromPhvm(const DtParameterHandleValueMap& values) {
  // The raw values are stored first, so they are kept even when no decoder can be made and the
  // fields stay as they were.
  DtInteraction::setFromPhvm(values);
  if (decoder_ && decoder_->classDesc() != classDesc()) {
    delete decoder_;
    decoder_ = nullptr;
  }
  if (!decoder_) decoder_ = createDecoder(exerciseConn());
  if (!decoder_) return;
  DtParamHandleValuePairSet pairs(values);
  decoder_->decode(this, pairs);
}
