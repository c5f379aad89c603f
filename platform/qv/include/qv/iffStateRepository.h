// The state of an IFF system (interrogator, transponder or both): the
// system's identity and switches, and one record per mode it has. Each
// binding encodes it its own way; the DIS binding in IFF PDUs.
#pragma once
#include <array>
#include <memory>
#include <qv/dtString.h>
#include <qv/entityIdentifier.h>
#include <qv/entityStateRepository.h>
#include <string>
#include <vector>

// IFF system types (the DIS enumeration).
enum DtIffAtcNavaidsSysType : int {
  DtIffSysTypeNotUsed = 0,
  DtIffSysTypeMarkXXIIAtcrbsTransponder = 1,
  DtIffSysTypeMarkXXIIAtcrbsInterrogator = 2,
  DtIffSysTypeSovietTransponder = 3,
  DtIffSysTypeSovietInterrogator = 4,
  DtIffSysTypeRrbTransponder = 5,
  DtIffSysTypeMarkXIIAInterrogator = 6,
  DtIffSysTypeMode5Interrogator = 7,
  DtIffSysTypeModeSInterrogator = 8,
  DtIffSysTypeMarkXIIATransponder = 9,
  DtIffSysTypeMode5Transponder = 10,
  DtIffSysTypeModeSTransponder = 11,
  DtIffSysTypeMarkXIIACombined = 12,
  DtIffSysTypeMarkXIICombined = 13,
  DtIffSysTypeTcasAcasTransceiver = 14
};

// IFF system names (the DIS enumeration; the first few).
enum DtIffAtcNavaidsSysName : int {
  DtIffSysNameNotUsed = 0,
  DtIffSysNameGenericMarkX = 1,
  DtIffSysNameGenericMarkXII = 2,
  DtIffSysNameGenericAtcrbs = 3,
  DtIffSysNameGenericSoviet = 4,
  DtIffSysNameGenericModeS = 5,
  DtIffSysNameGenericMarkXXIIAtcrbs = 6,
  DtIffSysNameGenericMarkXXIIAtcrbsModeS = 7
};

// The modes an IFF system may have, one record each.
enum DtModeType : int {
  DtMode1 = 0,
  DtMode2 = 1,
  DtMode3A = 2,
  DtModeC = 3,
  DtMode4 = 4,
  DtMode5 = 5,
  DtModeS = 6,
  DtModeSInterrogator = 7,
  DtMode5Interrogator = 8,
  DtModeTcasAcas = 9
};
const int DtNumModeTypes = 10;
typedef std::vector<DtModeType> DtModeTypeList;
// "Mode 1", "Mode S Interrogator", ...; "Unknown" outside the range.
const char* DtModeTypeString(int mode);

// Mode C altitude in hundreds of feet (11 bits).
class DtModeCAltitudeStruct {
public:
  int modeCAltitude() const { return altitude_; }
  void setModeCAltitude(int v) { altitude_ = v & 0x7ff; }
  bool operator==(const DtModeCAltitudeStruct& o) const { return altitude_ == o.altitude_; }

private:
  int altitude_ = 0;
};

// The Mode 5 message formats a system handles: formats 0 to 31, one bit each.
class DtMode5MessageFormatsStruct {
public:
  DtMode5MessageFormatsStruct() {}
  explicit DtMode5MessageFormatsStruct(unsigned int bits) : bits_(bits) {}
  bool isMessageFormatIncluded(int format) const {
    return format >= 0 && format < 32 && ((bits_ >> format) & 1u) != 0;
  }
  // A format outside 0..31 is ignored.
  void setMessageFormatIncluded(int format, bool on);
  unsigned int bits() const { return bits_; }
  bool operator==(const DtMode5MessageFormatsStruct& o) const { return bits_ == o.bits_; }
  // The included formats, "0 10 12"; "none" when there are none.
  std::string string() const;

private:
  unsigned int bits_ = 0;
};

// The Mode S levels a transponder or interrogator supports.
class DtModeSLevelsPresentStruct {
public:
  DtModeSLevelsPresentStruct() {}
  explicit DtModeSLevelsPresentStruct(int bits) : bits_(bits & 0x1f) {}
  bool level1Present() const { return bit(0); }
  void setLevel1Present(bool on) { setBit(0, on); }
  bool level2ElementarySurveillancePresent() const { return bit(1); }
  void setLevel2ElementarySurveillancePresent(bool on) { setBit(1, on); }
  bool level2EnhancedSurveillancePresent() const { return bit(2); }
  void setLevel2EnhancedSurveillancePresent(bool on) { setBit(2, on); }
  bool level3Present() const { return bit(3); }
  void setLevel3Present(bool on) { setBit(3, on); }
  bool level4Present() const { return bit(4); }
  void setLevel4Present(bool on) { setBit(4, on); }
  int bits() const { return bits_; }
  bool operator==(const DtModeSLevelsPresentStruct& o) const { return bits_ == o.bits_; }

private:
  bool bit(int n) const { return ((bits_ >> n) & 1) != 0; }
  void setBit(int n, bool on) { bits_ = on ? (bits_ | (1 << n)) : (bits_ & ~(1 << n)); }
  int bits_ = 0;
};

// One Mode S interrogator code: an interrogator identifier code (code type
// 0) or a surveillance identifier code (code type 1); only the code of the
// current type counts.
class DtModeSInterrogatorCodeVariantStruct {
public:
  int codeType() const { return type_; }
  void setCodeType(int v) { type_ = v & 1; }
  int interrogatorIdentifierCode() const { return ii_; }
  void setInterrogatorIdentifierCode(int v) { ii_ = v & 0x7f; }
  int surveillanceIdentifierCode() const { return si_; }
  void setSurveillanceIdentifierCode(int v) { si_ = v & 0x7f; }
  // The code of the current type.
  int code() const { return type_ == 0 ? ii_ : si_; }
  // Type in bit 7, the current code in bits 0-6.
  int packed() const { return (type_ << 7) | code(); }
  static DtModeSInterrogatorCodeVariantStruct fromPacked(int v);
  bool operator==(const DtModeSInterrogatorCodeVariantStruct& o) const {
    return type_ == o.type_ && code() == o.code();
  }

private:
  int type_ = 0;
  int ii_ = 0;
  int si_ = 0;
};

// The interrogator a Mode S transponder answers: primary and secondary code.
class DtModeSInterrogatorIdentifierStruct {
public:
  const DtModeSInterrogatorCodeVariantStruct& primaryICCode() const { return primary_; }
  void setPrimaryICCode(const DtModeSInterrogatorCodeVariantStruct& v) { primary_ = v; }
  const DtModeSInterrogatorCodeVariantStruct& secondaryICCode() const { return secondary_; }
  void setSecondaryICCode(const DtModeSInterrogatorCodeVariantStruct& v) { secondary_ = v; }
  // Primary in bits 8-15, secondary in bits 0-7.
  int packed() const { return (primary_.packed() << 8) | secondary_.packed(); }
  static DtModeSInterrogatorIdentifierStruct fromPacked(int v);
  bool operator==(const DtModeSInterrogatorIdentifierStruct& o) const {
    return primary_ == o.primary_ && secondary_ == o.secondary_;
  }

private:
  DtModeSInterrogatorCodeVariantStruct primary_, secondary_;
};

// A transponder altitude in 100-foot (resolution 0) or 25-foot (resolution
// 1) steps; only the value of the current resolution counts. A 100-foot
// value has `Bits` bits; a 25-foot value covers the same range in two bits
// more.
template <int Bits>
class DtTransponderRelativeAltitudeVariantStruct {
public:
  static constexpr int mask100Foot = (1 << Bits) - 1;
  static constexpr int mask25Foot = (1 << (Bits + 2)) - 1;
  int resolution() const { return resolution_; }
  void setResolution(int v) { resolution_ = v & 1; }
  int altitude100Foot() const { return v100_; }
  void set100FootValue(int v) { v100_ = v & mask100Foot; }
  int altitude25Foot() const { return v25_; }
  void set25FootValue(int v) { v25_ = v & mask25Foot; }
  // The value of the current resolution.
  int value() const { return resolution_ == 0 ? v100_ : v25_; }
  // Feet.
  int feet() const { return value() * (resolution_ == 0 ? 100 : 25); }
  // Resolution in bit 15, the current value in the low bits.
  int packed() const { return (resolution_ << 15) | value(); }
  static DtTransponderRelativeAltitudeVariantStruct fromPacked(int v) {
    DtTransponderRelativeAltitudeVariantStruct a;
    a.setResolution((v >> 15) & 1);
    if (a.resolution_ == 0)
      a.set100FootValue(v);
    else
      a.set25FootValue(v);
    return a;
  }
  bool operator==(const DtTransponderRelativeAltitudeVariantStruct& o) const {
    return resolution_ == o.resolution_ && value() == o.value();
  }
  std::string string() const {
    return std::to_string(value()) + (resolution_ == 0 ? " x 100 ft" : " x 25 ft");
  }

private:
  int resolution_ = 0;
  int v100_ = 0;
  int v25_ = 0;
};
typedef DtTransponderRelativeAltitudeVariantStruct<11> DtTransponderRelativeAltitude11BitVariantStruct;
typedef DtTransponderRelativeAltitudeVariantStruct<12> DtTransponderRelativeAltitude12BitVariantStruct;

// Where a Mode 5 or Mode S transponder is: latitude and longitude in
// degrees, its Mode 5/S altitude and its barometric altitude.
class DtMode5STransponderLocationIFFDataStruct {
public:
  double latitude() const { return latitude_; }
  void setLatitude(double v) { latitude_ = v; }
  double longitude() const { return longitude_; }
  void setLongitude(double v) { longitude_ = v; }
  const DtTransponderRelativeAltitude11BitVariantStruct& mode5SAltitude() const { return altitude_; }
  void setMode5SAltitude(const DtTransponderRelativeAltitude11BitVariantStruct& v) { altitude_ = v; }
  const DtTransponderRelativeAltitude12BitVariantStruct& barometricAltitude() const { return baro_; }
  void setBarometricAltitude(const DtTransponderRelativeAltitude12BitVariantStruct& v) { baro_ = v; }
  bool operator==(const DtMode5STransponderLocationIFFDataStruct& o) const {
    return latitude_ == o.latitude_ && longitude_ == o.longitude_ && altitude_ == o.altitude_ && baro_ == o.baro_;
  }

private:
  double latitude_ = 0.0;
  double longitude_ = 0.0;
  DtTransponderRelativeAltitude11BitVariantStruct altitude_;
  DtTransponderRelativeAltitude12BitVariantStruct baro_;
};

// One IFF data record of a Mode 5 or Mode S record. The only kind there is
// so far: the transponder location.
class DtIFFDataVariantStruct {
public:
  enum RecordType { DtIffDataNone = 0, DtIffDataMode5STransponderLocation = 1 };
  RecordType recordType() const { return type_; }
  const DtMode5STransponderLocationIFFDataStruct& dtMode5STransponderLocation() const { return location_; }
  void setDtMode5STransponderLocation(const DtMode5STransponderLocationIFFDataStruct& v) {
    type_ = DtIffDataMode5STransponderLocation;
    location_ = v;
  }
  bool operator==(const DtIFFDataVariantStruct& o) const {
    return type_ == o.type_ && (type_ == DtIffDataNone || location_ == o.location_);
  }

private:
  RecordType type_ = DtIffDataNone;
  DtMode5STransponderLocationIFFDataStruct location_;
};
typedef std::vector<DtIFFDataVariantStruct> DtIFFDataVariantStructArray;

// The modes an interrogation asks for, or a reply answers: one flag per mode
// type, in mode type order.
class DtInterrogatedModesStruct {
public:
  DtInterrogatedModesStruct() {}
  explicit DtInterrogatedModesStruct(int bits) : bits_(bits & 0x3ff) {}
  void setModesIncluded(bool mode1, bool mode2, bool mode3A, bool modeC, bool mode4, bool mode5, bool modeS,
                        bool modeSInterrogator, bool mode5Interrogator, bool tcasAcas);
  bool isModeIncluded(int mode) const { return mode >= 0 && mode < DtNumModeTypes && ((bits_ >> mode) & 1) != 0; }
  int bits() const { return bits_; }
  bool operator==(const DtInterrogatedModesStruct& o) const { return bits_ == o.bits_; }
  // The included modes by name, ", " between them; "none" without any.
  std::string string() const;

private:
  int bits_ = 0;
};

// The simulation that reports an IFF interaction: site and application.
class DtFederateIdentifierStruct {
public:
  int site() const { return site_; }
  void setSite(int v) { site_ = v & 0xffff; }
  int application() const { return application_; }
  void setApplication(int v) { application_ = v & 0xffff; }
  bool operator==(const DtFederateIdentifierStruct& o) const {
    return site_ == o.site_ && application_ == o.application_;
  }

private:
  int site_ = 0;
  int application_ = 0;
};

// Accessor pair of a numbered field of a mode record.
#define DT_IFF_FIELD(Name, getter, id)           \
  static constexpr int getter##Field = id;       \
  int getter() const { return field(id); }       \
  void set##Name(int v) { setField(id, v); }

// The state of one mode. Every record has the on, damaged and malfunction
// switches; the rest are numbered fields of the record's class (fields 3 and
// up), so that a binding can carry them all alike.
class DtIffModeRecord {
public:
  static constexpr int maxFields = 32;
  struct Field {
    int id;
    const char* label;
  };

  explicit DtIffModeRecord(DtModeType type) : type_(type) { values_.fill(0); }
  virtual ~DtIffModeRecord() {}
  // A new record of the class for the mode type (null outside 0..9).
  static DtIffModeRecord* create(int type);
  virtual DtIffModeRecord* clone() const = 0;

  DtModeType modeType() const { return type_; }

  bool isOn() const { return values_[0] != 0; }
  void setIsOn(bool v) { values_[0] = v ? 1 : 0; }
  bool isDamaged() const { return values_[1] != 0; }
  void setIsDamaged(bool v) { values_[1] = v ? 1 : 0; }
  bool isMalfunctioning() const { return values_[2] != 0; }
  void setIsMalfunctioning(bool v) { values_[2] = v ? 1 : 0; }

  // Field by number; 0 outside 0..maxFields-1 (a write there is ignored).
  int field(int id) const { return id >= 0 && id < maxFields ? values_[static_cast<size_t>(id)] : 0; }
  void setField(int id, int v) {
    if (id >= 0 && id < maxFields) values_[static_cast<size_t>(id)] = v;
  }
  // The fields of this record's class, the three switches first.
  virtual const std::vector<Field>& fields() const = 0;
  bool hasField(int id) const;

  // The IFF data records (Mode 5 and Mode S records use them).
  const DtIFFDataVariantStructArray& iffData() const { return data_; }
  void setIffData(const DtIFFDataVariantStructArray& v) { data_ = v; }

  // One labelled line per field, then the IFF data records.
  virtual void printData() const;
  bool operator==(const DtIffModeRecord& o) const {
    return type_ == o.type_ && values_ == o.values_ && data_ == o.data_;
  }
  bool operator!=(const DtIffModeRecord& o) const { return !(*this == o); }

protected:
  // The text of a field's value in the dump (default: the number).
  virtual std::string fieldText(int id, int value) const;

private:
  DtModeType type_;
  std::array<int, maxFields> values_;
  DtIFFDataVariantStructArray data_;
};

class DtIffMode1Record : public DtIffModeRecord {
public:
  DtIffMode1Record() : DtIffModeRecord(DtMode1) {}
  DtIffModeRecord* clone() const override { return new DtIffMode1Record(*this); }
  const std::vector<Field>& fields() const override;
  // The code, 6 bits (two octal digits).
  DT_IFF_FIELD(Code, code, 3)
  DT_IFF_FIELD(CodeIsValid, codeIsValid, 4)
};

class DtIffMode2Record : public DtIffModeRecord {
public:
  DtIffMode2Record() : DtIffModeRecord(DtMode2) {}
  DtIffModeRecord* clone() const override { return new DtIffMode2Record(*this); }
  const std::vector<Field>& fields() const override;
  // The code, 12 bits (four octal digits).
  DT_IFF_FIELD(Code, code, 3)
};

class DtIffMode3ARecord : public DtIffModeRecord {
public:
  DtIffMode3ARecord() : DtIffModeRecord(DtMode3A) {}
  DtIffModeRecord* clone() const override { return new DtIffMode3ARecord(*this); }
  const std::vector<Field>& fields() const override;
  // The code, 12 bits (four octal digits).
  DT_IFF_FIELD(Code, code, 3)
};

class DtIffModeCRecord : public DtIffModeRecord {
public:
  DtIffModeCRecord() : DtIffModeRecord(DtModeC) {}
  DtIffModeRecord* clone() const override { return new DtIffModeCRecord(*this); }
  const std::vector<Field>& fields() const override;
  DT_IFF_FIELD(AltitudeIsNegative, altitudeIsNegative, 3)
  DtModeCAltitudeStruct modeCAltitude() const;
  void setModeCAltitude(const DtModeCAltitudeStruct& v) { setField(4, v.modeCAltitude()); }
};

class DtIffMode4Record : public DtIffModeRecord {
public:
  DtIffMode4Record() : DtIffModeRecord(DtMode4) {}
  DtIffModeRecord* clone() const override { return new DtIffMode4Record(*this); }
  const std::vector<Field>& fields() const override;
  // 1: challenge and reply (the status goes in the alternate parameter);
  // 2: the 12-bit code.
  DT_IFF_FIELD(CodeType, codeType, 3)
  DT_IFF_FIELD(Code, code, 4)
  DT_IFF_FIELD(PseudoCryptoAvailable, pseudoCryptoAvailable, 5)
  DT_IFF_FIELD(PseudoCrypto, pseudoCrypto, 6)
  DT_IFF_FIELD(CryptoKeyValid, cryptoKeyValid, 7)
  // 0 no statement, 1 valid, 2 invalid, 3 no response, 4 unable to verify.
  DT_IFF_FIELD(AlternateStatus, alternateStatus, 8)
  DT_IFF_FIELD(CodeIsValid, codeIsValid, 9)
  DT_IFF_FIELD(LastChallenge, lastChallenge, 10)
  DT_IFF_FIELD(LastReplyStatus, lastReplyStatus, 11)
  DT_IFF_FIELD(Alarm, alarm, 12)
};

class DtIffMode5Record : public DtIffModeRecord {
public:
  DtIffMode5Record() : DtIffModeRecord(DtMode5) {}
  DtIffModeRecord* clone() const override { return new DtIffMode5Record(*this); }
  const std::vector<Field>& fields() const override;
  DT_IFF_FIELD(Reply, reply, 3)
  DT_IFF_FIELD(Pin, pin, 4)
  DtMode5MessageFormatsStruct messageFormats() const;
  void setMessageFormats(const DtMode5MessageFormatsStruct& v) { setField(5, static_cast<int>(v.bits())); }
  // Adds or removes one format.
  void setMessageFormatPresent(int format, bool on);
  DT_IFF_FIELD(NationalOrigin, nationalOrigin, 6)
  DT_IFF_FIELD(LineTest, lineTest, 7)
  DT_IFF_FIELD(AntennaSelection, antennaSelection, 8)
  DT_IFF_FIELD(CryptoControl, cryptoControl, 9)
  DT_IFF_FIELD(LatLonAltSource, latLonAltSource, 10)
  DT_IFF_FIELD(LocationPresent, locationPresent, 11)
  DT_IFF_FIELD(LocationErrorPresent, locationErrorPresent, 12)
  DT_IFF_FIELD(EnhancedMode1, enhancedMode1, 13)
  DT_IFF_FIELD(PlatformType, platformType, 14)
  DT_IFF_FIELD(FigureOfMerit, figureOfMerit, 15)
  DT_IFF_FIELD(NavigationSource, navigationSource, 16)
  DT_IFF_FIELD(Mode5Level, mode5Level, 17)
  DT_IFF_FIELD(SquitterOn, squitterOn, 18)
  DT_IFF_FIELD(Level2SquitterStatus, level2SquitterStatus, 19)
  DT_IFF_FIELD(IffMission, iffMission, 20)
  DT_IFF_FIELD(CryptoKeyDay, cryptoKeyDay, 21)
  DT_IFF_FIELD(TransmitPower, transmitPower, 22)
  DT_IFF_FIELD(ReplyTimeOffset, replyTimeOffset, 23)
  DT_IFF_FIELD(PinChangeDay, pinChangeDay, 24)
  DT_IFF_FIELD(TimeSource, timeSource, 25)
  DT_IFF_FIELD(MaximumRange, maximumRange, 26)
  // The report switches as one 16-bit word; the switch setters below set
  // its bits 0 to 6.
  DT_IFF_FIELD(ReportFlags, reportFlags, 27)
  void setPositionReportEnabled(bool on) { setFlag(0, on); }
  void setVelocityReportEnabled(bool on) { setFlag(1, on); }
  void setIdentificationReportEnabled(bool on) { setFlag(2, on); }
  void setEmergencyReportEnabled(bool on) { setFlag(3, on); }
  void setSquitterReportEnabled(bool on) { setFlag(4, on); }
  void setLevel2ReportEnabled(bool on) { setFlag(5, on); }
  void setCryptoReportEnabled(bool on) { setFlag(6, on); }

protected:
  std::string fieldText(int id, int value) const override;

private:
  void setFlag(int bit, bool on) {
    int f = reportFlags();
    setReportFlags(on ? (f | (1 << bit)) : (f & ~(1 << bit)));
  }
};

class DtIffModeSRecord : public DtIffModeRecord {
public:
  DtIffModeSRecord() : DtIffModeRecord(DtModeS) {}
  DtIffModeRecord* clone() const override { return new DtIffModeSRecord(*this); }
  const std::vector<Field>& fields() const override;
  DtModeSLevelsPresentStruct levelsPresent() const { return DtModeSLevelsPresentStruct(field(3)); }
  void setLevelsPresent(const DtModeSLevelsPresentStruct& v) { setField(3, v.bits()); }
  DT_IFF_FIELD(AircraftPresentDomain, aircraftPresentDomain, 4)
  DtModeSInterrogatorIdentifierStruct interrogatorIdentifier() const {
    return DtModeSInterrogatorIdentifierStruct::fromPacked(field(5));
  }
  void setInterrogatorIdentifier(const DtModeSInterrogatorIdentifierStruct& v) { setField(5, v.packed()); }
  DT_IFF_FIELD(AircraftIdentificationType, aircraftIdentificationType, 6)
  // The 24-bit ICAO address.
  DT_IFF_FIELD(AircraftAddress, aircraftAddress, 7)
  DT_IFF_FIELD(DapSource, dapSource, 8)
  // Up to 8 bytes; a zero byte ends the text early.
  DtString aircraftIdentification() const;
  void setAircraftIdentification(const char* text);
  DT_IFF_FIELD(SquitterStatus, squitterStatus, 11)
  DT_IFF_FIELD(SquitterType, squitterType, 12)
  DT_IFF_FIELD(CapabilityReport, capabilityReport, 13)
  DT_IFF_FIELD(SquitterRecordSource, squitterRecordSource, 14)
  DT_IFF_FIELD(AirbornePositionReport, airbornePositionReport, 15)
  DtTransponderRelativeAltitude11BitVariantStruct altitude() const {
    return DtTransponderRelativeAltitude11BitVariantStruct::fromPacked(field(16));
  }
  void setAltitude(const DtTransponderRelativeAltitude11BitVariantStruct& v) { setField(16, v.packed()); }
  DT_IFF_FIELD(SurfacePositionReport, surfacePositionReport, 17)
  DT_IFF_FIELD(AirborneVelocityReport, airborneVelocityReport, 18)
  DT_IFF_FIELD(IdentificationReport, identificationReport, 19)
  DT_IFF_FIELD(EventDrivenReport, eventDrivenReport, 20)
  DT_IFF_FIELD(AltitudeValid, altitudeValid, 21)
  DT_IFF_FIELD(TransmitState, transmitState, 22)
  DT_IFF_FIELD(EmitterCategory, emitterCategory, 23)
  DT_IFF_FIELD(Airborne, airborne, 24)

protected:
  std::string fieldText(int id, int value) const override;
};

class DtIffModeSInterrogatorRecord : public DtIffModeRecord {
public:
  DtIffModeSInterrogatorRecord() : DtIffModeRecord(DtModeSInterrogator) {}
  DtIffModeRecord* clone() const override { return new DtIffModeSInterrogatorRecord(*this); }
  const std::vector<Field>& fields() const override;
  DT_IFF_FIELD(InterrogatorCode, interrogatorCode, 3)
  DT_IFF_FIELD(CodeIsValid, codeIsValid, 4)
  DT_IFF_FIELD(TransmitState, transmitState, 5)
};

class DtIffMode5InterrogatorRecord : public DtIffModeRecord {
public:
  DtIffMode5InterrogatorRecord() : DtIffModeRecord(DtMode5Interrogator) {}
  DtIffModeRecord* clone() const override { return new DtIffMode5InterrogatorRecord(*this); }
  const std::vector<Field>& fields() const override;
};

class DtIffTcasAcasRecord : public DtIffModeRecord {
public:
  DtIffTcasAcasRecord() : DtIffModeRecord(DtModeTcasAcas) {}
  DtIffModeRecord* clone() const override { return new DtIffTcasAcasRecord(*this); }
  const std::vector<Field>& fields() const override;
  // 0 basic, 1 advanced.
  DT_IFF_FIELD(BasicAdvanced, basicAdvanced, 3)
  // 0 TCAS, 1 ACAS.
  DT_IFF_FIELD(TcasAcas, tcasAcas, 4)
  DT_IFF_FIELD(SoftwareVersion, softwareVersion, 5)
  // 0 TCAS I, 1 TCAS II.
  DT_IFF_FIELD(TcasIorII, tcasIorII, 6)
  DT_IFF_FIELD(TcasAcasType, tcasAcasType, 7)
  DT_IFF_FIELD(HybridSurveillance, hybridSurveillance, 8)
};

#undef DT_IFF_FIELD

class DtIffStateRepository : public DtStateRepository {
public:
  DtIffStateRepository();
  DtIffStateRepository(const DtIffStateRepository& o);
  DtIffStateRepository& operator=(const DtIffStateRepository& o);
  ~DtIffStateRepository() override;

  DtStateRepository* clone(bool copyState) const override;
  void printData() const override;

  // The entity the system belongs to, and where its antenna sits on it
  // (body axes, metres).
  const DtEntityIdentifier& entityId() const { return entity_; }
  void setEntityId(const DtEntityIdentifier& v) { entity_ = v; }
  const DtVector32& antennaLocation() const { return antenna_; }
  void setAntennaLocation(const DtVector32& v) { antenna_ = v; }
  const DtString& name() const { return name_; }
  void setName(const DtString& v) { name_ = v; }

  DtIffAtcNavaidsSysType systemType() const { return sysType_; }
  void setSystemType(int v) { sysType_ = static_cast<DtIffAtcNavaidsSysType>(v); }
  DtIffAtcNavaidsSysName systemName() const { return sysName_; }
  void setSystemName(int v) { sysName_ = static_cast<DtIffAtcNavaidsSysName>(v); }
  // 0 no statement, 1 off, 2 standby, 3 normal, 4 emergency, 5 low.
  int systemMode() const { return sysMode_; }
  void setSystemMode(int v) { sysMode_ = v & 0xff; }
  // True for the interrogator system types.
  bool isInterrogator() const;
  // Tells several systems of one entity apart (8 bits).
  int systemDesignator() const { return designator_; }
  void setSystemDesignator(int v) { designator_ = v & 0xff; }
  int systemSpecificData() const { return specificData_; }
  void setSystemSpecificData(int v) { specificData_ = v & 0xff; }

  // System switches.
  bool systemOn() const { return flag(SystemOn); }
  void setSystemOn(bool v) { setFlag(SystemOn, v); }
  bool systemOperational() const { return flag(SystemOperational); }
  void setSystemOperational(bool v) { setFlag(SystemOperational, v); }
  bool changeIndicator() const { return flag(ChangeIndicator); }
  void setChangeIndicator(bool v) { setFlag(ChangeIndicator, v); }
  bool heartbeatIndicator() const { return flag(HeartbeatIndicator); }
  void setHeartbeatIndicator(bool v) { setFlag(HeartbeatIndicator, v); }
  // false regeneration, true interactive.
  bool simulationMode() const { return flag(SimulationMode); }
  void setSimulationMode(bool v) { setFlag(SimulationMode, v); }
  bool militaryEmergency() const { return flag(MilitaryEmergency); }
  void setMilitaryEmergency(bool v) { setFlag(MilitaryEmergency, v); }
  bool identSquawkFlash() const { return flag(IdentSquawkFlash); }
  void setIdentSquawkFlash(bool v) { setFlag(IdentSquawkFlash, v); }
  // Special transponder identification.
  bool sti() const { return flag(Sti); }
  void setSti(bool v) { setFlag(Sti, v); }
  bool unmannedAircraft() const { return flag(UnmannedAircraft); }
  void setUnmannedAircraft(bool v) { setFlag(UnmannedAircraft, v); }
  // All switches as bits (the order of the enumeration below).
  int flags() const { return flags_; }
  void setFlags(int v) { flags_ = v & 0x1ff; }

  // Modes. Adding a mode gives it a fresh record; records of absent modes
  // are null.
  void addMode(DtModeType mode);
  void removeMode(DtModeType mode);
  bool isModePresent(DtModeType mode) const { return modeRecord(mode) != nullptr; }
  DtIffModeRecord* modeRecord(int mode);
  const DtIffModeRecord* modeRecord(int mode) const;
  DtIffMode1Record* mode1Record() { return rec<DtIffMode1Record>(DtMode1); }
  DtIffMode2Record* mode2Record() { return rec<DtIffMode2Record>(DtMode2); }
  DtIffMode3ARecord* mode3ARecord() { return rec<DtIffMode3ARecord>(DtMode3A); }
  DtIffModeCRecord* modeCRecord() { return rec<DtIffModeCRecord>(DtModeC); }
  DtIffMode4Record* mode4Record() { return rec<DtIffMode4Record>(DtMode4); }
  DtIffMode5Record* mode5Record() { return rec<DtIffMode5Record>(DtMode5); }
  DtIffModeSRecord* modeSRecord() { return rec<DtIffModeSRecord>(DtModeS); }
  DtIffModeSInterrogatorRecord* modeSInterrogatorRecord() {
    return rec<DtIffModeSInterrogatorRecord>(DtModeSInterrogator);
  }
  DtIffMode5InterrogatorRecord* mode5InterrogatorRecord() {
    return rec<DtIffMode5InterrogatorRecord>(DtMode5Interrogator);
  }
  DtIffTcasAcasRecord* tcasAcasRecord() { return rec<DtIffTcasAcasRecord>(DtModeTcasAcas); }
  const DtIffMode1Record* mode1Record() const { return crec<DtIffMode1Record>(DtMode1); }
  const DtIffMode2Record* mode2Record() const { return crec<DtIffMode2Record>(DtMode2); }
  const DtIffMode3ARecord* mode3ARecord() const { return crec<DtIffMode3ARecord>(DtMode3A); }
  const DtIffModeCRecord* modeCRecord() const { return crec<DtIffModeCRecord>(DtModeC); }
  const DtIffMode4Record* mode4Record() const { return crec<DtIffMode4Record>(DtMode4); }
  const DtIffMode5Record* mode5Record() const { return crec<DtIffMode5Record>(DtMode5); }
  const DtIffModeSRecord* modeSRecord() const { return crec<DtIffModeSRecord>(DtModeS); }
  const DtIffModeSInterrogatorRecord* modeSInterrogatorRecord() const {
    return crec<DtIffModeSInterrogatorRecord>(DtModeSInterrogator);
  }
  const DtIffMode5InterrogatorRecord* mode5InterrogatorRecord() const {
    return crec<DtIffMode5InterrogatorRecord>(DtMode5Interrogator);
  }
  const DtIffTcasAcasRecord* tcasAcasRecord() const { return crec<DtIffTcasAcasRecord>(DtModeTcasAcas); }

  // What the system does with each mode; one bit per mode type in the masks.
  bool modeCapable(DtModeType m) const { return modeBit(capable_, m); }
  void setModeCapable(DtModeType m, bool v) { setModeBit(capable_, m, v); }
  bool modeInterrogationEnabled(DtModeType m) const { return modeBit(interrogation_, m); }
  void setModeInterrogationEnabled(DtModeType m, bool v) { setModeBit(interrogation_, m, v); }
  bool modeReplyEnabled(DtModeType m) const { return modeBit(reply_, m); }
  void setModeReplyEnabled(DtModeType m, bool v) { setModeBit(reply_, m, v); }
  bool modeInteractive(DtModeType m) const { return modeBit(interactive_, m); }
  void setModeInteractive(DtModeType m, bool v) { setModeBit(interactive_, m, v); }
  int capableModes() const { return capable_; }
  int interrogationModes() const { return interrogation_; }
  int replyModes() const { return reply_; }
  int interactiveModes() const { return interactive_; }
  void setModeMasks(int capable, int interrogation, int reply, int interactive);

  bool operator==(const DtIffStateRepository& o) const;
  bool operator!=(const DtIffStateRepository& o) const { return !(*this == o); }

private:
  enum Flag {
    SystemOn,
    SystemOperational,
    ChangeIndicator,
    HeartbeatIndicator,
    SimulationMode,
    MilitaryEmergency,
    IdentSquawkFlash,
    Sti,
    UnmannedAircraft
  };
  bool flag(Flag f) const { return ((flags_ >> f) & 1) != 0; }
  void setFlag(Flag f, bool v) { flags_ = v ? (flags_ | (1 << f)) : (flags_ & ~(1 << f)); }
  static bool modeBit(int mask, int m) { return m >= 0 && m < DtNumModeTypes && ((mask >> m) & 1) != 0; }
  static void setModeBit(int& mask, int m, bool v) {
    if (m >= 0 && m < DtNumModeTypes) mask = v ? (mask | (1 << m)) : (mask & ~(1 << m));
  }
  template <class R>
  R* rec(DtModeType m) { return static_cast<R*>(modeRecord(m)); }
  template <class R>
  const R* crec(DtModeType m) const { return static_cast<const R*>(modeRecord(m)); }

  DtEntityIdentifier entity_;
  DtVector32 antenna_;
  DtString name_;
  DtIffAtcNavaidsSysType sysType_ = DtIffSysTypeNotUsed;
  DtIffAtcNavaidsSysName sysName_ = DtIffSysNameNotUsed;
  int sysMode_ = 0;
  int designator_ = 0;
  int specificData_ = 0;
  int flags_ = 0;
  int capable_ = 0, interrogation_ = 0, reply_ = 0, interactive_ = 0;
  std::array<std::unique_ptr<DtIffModeRecord>, DtNumModeTypes> modes_;
};
