// FOM mappers: what the toolkit knows of how the classes of a FOM are coded.
// A mapper holds per-class factories of attribute and parameter coders and
// of interaction objects; an entry made for a class applies to every class
// under it unless that class has its own. The empty mapper maps nothing: the
// application brings its own coders (or fills the factories).
#pragma once
#include <map>
#include <qv/dtString.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/hlaStateEncoder.h>
#include <qvhla/interactionEncoder.h>
#include <utility>
#include <vector>

class DtExerciseConn;
class DtInteraction;
class DtInterClassDesc;
class DtObjClassDesc;

typedef DtInteraction* (*DtInteractionCreator)();

class DtStateEncoderFactory {
public:
  void addAttributeEncoder(const DtString& className, const DtString& attrName, DtAttrEncoderFcn fn,
                           bool replace = true);
  void addChangeChecker(const DtString& className, const DtString& attrName, DtAttrCheckerFcn fn,
                        bool replace = true);
  // An encoder for the class with every entry of the class and the classes
  // above it (the nearest class's entry wins). The caller owns it.
  DtHlaStateEncoder* createEncoder(DtExerciseConn* conn, DtObjClassDesc* desc) const;
  // Adds those entries to an encoder (entries it has stay).
  void configure(DtHlaStateEncoder& encoder, DtObjClassDesc* desc) const;

private:
  typedef std::map<std::pair<DtString, DtString>, DtAttrEncoderFcn> EncoderMap;
  typedef std::map<std::pair<DtString, DtString>, DtAttrCheckerFcn> CheckerMap;
  EncoderMap encoders_;
  CheckerMap checkers_;
};

class DtStateDecoderFactory {
public:
  void addAttributeDecoder(const DtString& className, const DtString& attrName, DtAttrDecoderFcn fn,
                           bool replace = true);
  DtHlaStateDecoder* createDecoder(DtExerciseConn* conn, DtObjClassDesc* desc) const;
  void configure(DtHlaStateDecoder& decoder, DtObjClassDesc* desc) const;

private:
  std::map<std::pair<DtString, DtString>, DtAttrDecoderFcn> decoders_;
};

class DtInteractionEncoderFactory {
public:
  void addParameterEncoder(const DtString& className, const DtString& paramName, DtParamEncoderFcn fn,
                           bool replace = true);
  DtInteractionEncoder* createEncoder(DtExerciseConn* conn, DtInterClassDesc* desc) const;
  void configure(DtInteractionEncoder& encoder, DtInterClassDesc* desc) const;

private:
  std::map<std::pair<DtString, DtString>, DtParamEncoderFcn> encoders_;
};

class DtInteractionDecoderFactory {
public:
  void addParameterDecoder(const DtString& className, const DtString& paramName, DtParamDecoderFcn fn,
                           bool replace = true);
  DtInteractionDecoder* createDecoder(DtExerciseConn* conn, DtInterClassDesc* desc) const;
  void configure(DtInteractionDecoder& decoder, DtInterClassDesc* desc) const;

private:
  std::map<std::pair<DtString, DtString>, DtParamDecoderFcn> decoders_;
};

// Which interaction object a received interaction becomes: a creator
// registered for its class handle, else one registered by name for its
// class or the nearest class above it, else a plain DtInteraction.
class DtInteractionFactory {
public:
  // A later registration for the same class replaces the earlier one.
  void addCreator(const DtString& className, DtInteractionCreator creator);
  void addCreator(const DtInteractionClassHandle& classHandle, DtInteractionCreator creator);
  void removeCreator(const DtString& className);
  void removeCreator(const DtInteractionClassHandle& classHandle);
  DtInteractionCreator lookup(const DtInteractionClassHandle& classHandle, const DtInterClassDesc* desc) const;
  // A new interaction for the class (never null). The caller owns it.
  DtInteraction* create(const DtInteractionClassHandle& classHandle, const DtInterClassDesc* desc) const;

private:
  std::map<DtString, DtInteractionCreator> byName_;
  std::vector<std::pair<DtInteractionClassHandle, DtInteractionCreator>> byHandle_;
};

class DtFomMapper {
public:
  DtFomMapper();
  virtual ~DtFomMapper();
  DtFomMapper(const DtFomMapper&) = delete;
  DtFomMapper& operator=(const DtFomMapper&) = delete;

  // The mapper's name, for messages.
  virtual const char* mapperName() const { return "DtFomMapper"; }
  // Called once, when the connection has joined and knows its FOM; a
  // mapper fills its factories here or in its constructor. False makes the
  // connection fail (the FOM lacks what the mapper needs).
  virtual bool init(DtExerciseConn* conn);

  DtStateEncoderFactory* stateEncoderFactory() { return &stateEncoders_; }
  DtStateDecoderFactory* stateDecoderFactory() { return &stateDecoders_; }
  DtInteractionEncoderFactory* interactionEncoderFactory() { return &interEncoders_; }
  DtInteractionDecoderFactory* interactionDecoderFactory() { return &interDecoders_; }
  DtInteractionFactory* interactionFactory() { return &interactions_; }

  // Mappers chosen by library name: only the mappers this toolkit registers
  // under a name can be chosen (no library is ever loaded).
  typedef DtFomMapper* (*Creator)(const char* initData);
  static void registerMapperLibrary(const DtString& libraryName, Creator creator);
  // A new mapper of that name, or null when no mapper has it.
  static DtFomMapper* createFromLibrary(const DtString& libraryName, const char* initData);

private:
  DtStateEncoderFactory stateEncoders_;
  DtStateDecoderFactory stateDecoders_;
  DtInteractionEncoderFactory interEncoders_;
  DtInteractionDecoderFactory interDecoders_;
  DtInteractionFactory interactions_;
};

class DtEmptyFomMapper : public DtFomMapper {
public:
  DtEmptyFomMapper() {}
  const char* mapperName() const override { return "DtEmptyFomMapper"; }
};

// The mapper a connection uses when none is given (the RPR mapping where it
// is built). The caller owns it.
DtFomMapper* DtCreateDefaultFomMapper(double rprFomVersion, int rprFomRevision);
