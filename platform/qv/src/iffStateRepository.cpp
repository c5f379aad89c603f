/*
 * Holds the state of an IFF system: common values, mode masks and one optional record per mode. A
 * mode number serves as index into the record array, as bit position in the masks and as index
 * into the name table, so these must agree. Each record class publishes a table of numbered
 * fields, and generic code prints, checks and formats values through it. Records are created by
 * addMode(), owned by the repository and cloned when it is copied.
 */
#include <cstdio>
#include <cstring>
#include <qv/dump.h>
#include <qv/iffStateRepository.h>

const char* DtModeTypeString(int mode) {
  // Indexed by mode number, so the order must follow the mode enumeration.
  static const char* names[DtNumModeTypes] = {"Mode 1", "Mode 2", "Mode 3/A", "Mode C", "Mode 4",
                                               "Mode 5", "Mode S", "Mode S Interrogator",
                                               "Mode 5 Interrogator", "TCAS/ACAS"};
  return mode >= 0 && mode < DtNumModeTypes ? names[mode] : "Unknown";
}

void DtMode5MessageFormatsStruct::setMessageFormatIncluded(int format, bool on) {
  // Numbers outside 0 to 31 are ignored, as shifting a 32-bit value that far is undefined.
  if (format < 0 || format > 31) return;
  bits_ = on ? (bits_ | (1u << format)) : (bits_ & ~(1u << format));
}

// Lists the included format numbers in ascending order: formats 1 and 4 give "1 4", and no formats
// give "none".
std::string DtMode5MessageFormatsStruct::string() const {
  std::string s;
  for (int i = 0; i < 32; ++i) {
    if (!isMessageFormatIncluded(i)) continue;
    if (!s.empty()) s += ' ';
    s += std::to_string(i);
  }
  return s.empty() ? "none" : s;
}

// Replaces the whole mask; modes passed as false are cleared, not kept. Only m1 and mC true sets
// bits 0 and 3, which gives 9.
void DtInterrogatedModesStruct::setModesIncluded(bool m1, bool m2, bool m3A, bool mC, bool m4, bool m5, bool mS,
                                                 bool mSI, bool m5I, bool tcas) {
  // The array position becomes the bit number, so this order must match the mode numbers.
  const bool on[DtNumModeTypes] = {m1, m2, m3A, mC, m4, m5, mS, mSI, m5I, tcas};
  bits_ = 0;
  for (int i = 0; i < DtNumModeTypes; ++i)
    if (on[i]) bits_ |= 1 << i;
}

std::string DtInterrogatedModesStruct::string() const {
  std::string s;
  for (int m = 0; m < DtNumModeTypes; ++m) {
    if (!isModeIncluded(m)) continue;
    if (!s.empty()) s += ", ";
    s += DtModeTypeString(m);
  }
  return s.empty() ? "none" : s;
}

// Bit 7 selects the kind of code and the setter for that kind receives the packed value. For 0x85
// the bit is 1, so the surveillance identifier setter is used; 0x05 goes to the interrogator
// identifier setter.
DtModeSInterrogatorCodeVariantStruct DtModeSInterrogatorCodeVariantStruct::fromPacked(int v) {
  DtModeSInterrogatorCodeVariantStruct c;
  c.setCodeType((v >> 7) & 1);
  if (c.type_ == 0)
    c.setInterrogatorIdentifierCode(v);
  else
    c.setSurveillanceIdentifierCode(v);
  return c;
}

// The high byte is the primary code and the low byte the secondary one: 0x8503 splits into 0x85
// and 0x03. Bits above the lower 16 are dropped.
DtModeSInterrogatorIdentifierStruct DtModeSInterrogatorIdentifierStruct::fromPacked(int v) {
  DtModeSInterrogatorIdentifierStruct s;
  s.primary_ = DtModeSInterrogatorCodeVariantStruct::fromPacked((v >> 8) & 0xff);
  s.secondary_ = DtModeSInterrogatorCodeVariantStruct::fromPacked(v & 0xff);
  return s;
}

namespace {
typedef std::vector<DtIffModeRecord::Field> Fields;

// Starts a field table with the three switches shared by all modes, as ids 0 to 2, then appends
// the mode's own fields. Own ids therefore begin at 3.
Fields withSwitches(const char* mode, std::initializer_list<DtIffModeRecord::Field> own) {
  // The labels live as long as the tables: keep them in static storage.
  static std::vector<std::unique_ptr<std::string>> labels;
  auto keep = [](const std::string& s) {
    labels.emplace_back(new std::string(s));
    return labels.back()->c_str();
  };
  Fields f = {{0, keep(std::string(mode) + " On")},
              {1, keep(std::string(mode) + " Damaged")},
              {2, keep(std::string(mode) + " Malfunction")}};
  f.insert(f.end(), own.begin(), own.end());
  return f;
}
}  // namespace

// The caller owns the new record. An unknown type gives null, and a new mode needs a case here
// before addMode() can store a record for it.
DtIffModeRecord* DtIffModeRecord::create(int type) {
  switch (type) {
    case DtMode1: return new DtIffMode1Record;
    case DtMode2: return new DtIffMode2Record;
    case DtMode3A: return new DtIffMode3ARecord;
    case DtModeC: return new DtIffModeCRecord;
    case DtMode4: return new DtIffMode4Record;
    case DtMode5: return new DtIffMode5Record;
    case DtModeS: return new DtIffModeSRecord;
    case DtModeSInterrogator: return new DtIffModeSInterrogatorRecord;
    case DtMode5Interrogator: return new DtIffMode5InterrogatorRecord;
    case DtModeTcasAcas: return new DtIffTcasAcasRecord;
    default: return nullptr;
  }
}

// Tests whether the record's table lists the id, including entries with a null label.
bool DtIffModeRecord::hasField(int id) const {
  for (const Field& f : fields())
    if (f.id == id) return true;
  return false;
}

// Default formatting as a decimal number; records override it for ids that need another form.
std::string DtIffModeRecord::fieldText(int, int value) const { return std::to_string(value); }

// Prints the labelled fields in table order, then the attached data entries, numbered from 1. A
// field with a null label is skipped because another field prints its value.
void DtIffModeRecord::printData() const {
  for (const Field& f : fields())
    if (f.label) DtDumpString(f.label, fieldText(f.id, field(f.id)).c_str());
  char label[64];
  for (size_t i = 0; i < data_.size(); ++i) {
    const DtIFFDataVariantStruct& d = data_[i];
    std::snprintf(label, sizeof label, "%s Data %zu", DtModeTypeString(type_), i + 1);
    // The location may only be read when the entry holds one, so other record types print "none"
    // and move on.
    if (d.recordType() != DtIFFDataVariantStruct::DtIffDataMode5STransponderLocation) {
      DtDumpString(label, "none");
      continue;
    }
    const DtMode5STransponderLocationIFFDataStruct& l = d.dtMode5STransponderLocation();
    char text[160];
    // Text longer than the buffer is cut off by snprintf rather than overrunning it.
    std::snprintf(text, sizeof text, "location lat %f lon %f altitude %s barometric %s", l.latitude(),
                  l.longitude(), l.mode5SAltitude().string().c_str(), l.barometricAltitude().string().c_str());
    DtDumpString(label, text);
  }
}

const std::vector<DtIffModeRecord::Field>& DtIffMode1Record::fields() const {
  static const Fields f = withSwitches("Mode 1", {{3, "Mode 1 Code"}, {4, "Mode 1 Code Valid"}});
  return f;
}

const std::vector<DtIffModeRecord::Field>& DtIffMode2Record::fields() const {
  static const Fields f = withSwitches("Mode 2", {{3, "Mode 2 Code"}});
  return f;
}

const std::vector<DtIffModeRecord::Field>& DtIffMode3ARecord::fields() const {
  static const Fields f = withSwitches("Mode 3/A", {{3, "Mode 3/A Code"}});
  return f;
}

DtModeCAltitudeStruct DtIffModeCRecord::modeCAltitude() const {
  DtModeCAltitudeStruct a;
  // Reads the altitude by its number, so id 4 must stay the altitude in fields() below.
  a.setModeCAltitude(field(4));
  return a;
}

const std::vector<DtIffModeRecord::Field>& DtIffModeCRecord::fields() const {
  static const Fields f = withSwitches("Mode C", {{3, "Mode C Negative"}, {4, "Mode C Altitude"}});
  return f;
}

const std::vector<DtIffModeRecord::Field>& DtIffMode4Record::fields() const {
  static const Fields f = withSwitches("Mode 4", {{3, "Mode 4 Code Type"},
                                                  {4, "Mode 4 Code"},
                                                  {5, "Mode 4 Crypto Avail"},
                                                  {6, "Mode 4 Pseudo Crypto"},
                                                  {7, "Mode 4 Key Valid"},
                                                  {8, "Mode 4 Alt Status"},
                                                  {9, "Mode 4 Code Valid"},
                                                  {10, "Mode 4 Challenge"},
                                                  {11, "Mode 4 Reply Status"},
                                                  {12, "Mode 4 Alarm"}});
  return f;
}

// Field 5 keeps the formats as an int; the cast to unsigned preserves all 32 bits, including
// format 31 in the sign bit.
DtMode5MessageFormatsStruct DtIffMode5Record::messageFormats() const {
  return DtMode5MessageFormatsStruct(static_cast<unsigned int>(field(5)));
}

// Changes one bit by reading the set, altering it and storing it back, so the other formats
// survive. A format outside 0 to 31 leaves the stored set unchanged.
void DtIffMode5Record::setMessageFormatPresent(int format, bool on) {
  DtMode5MessageFormatsStruct m = messageFormats();
  m.setMessageFormatIncluded(format, on);
  setMessageFormats(m);
}

const std::vector<DtIffModeRecord::Field>& DtIffMode5Record::fields() const {
  // Ids 5 and 27 are also used by number in fieldText(), and id 5 in messageFormats(), so
  // renumbering must change those places too.
  static const Fields f = withSwitches("Mode 5", {{3, "Mode 5 Reply"},
                                                  {4, "Mode 5 PIN"},
                                                  {5, "Mode 5 Formats"},
                                                  {6, "Mode 5 Nat Origin"},
                                                  {7, "Mode 5 Line Test"},
                                                  {8, "Mode 5 Antenna"},
                                                  {9, "Mode 5 Crypto Ctrl"},
                                                  {10, "Mode 5 LLA Source"},
                                                  {11, "Mode 5 Location"},
                                                  {12, "Mode 5 Loc Error"},
                                                  {13, "Mode 5 Enh Mode 1"},
                                                  {14, "Mode 5 Platform"},
                                                  {15, "Mode 5 Merit"},
                                                  {16, "Mode 5 Nav Source"},
                                                  {17, "Mode 5 Level"},
                                                  {18, "Mode 5 Squitter On"},
                                                  {19, "Mode 5 L2 Squitter"},
                                                  {20, "Mode 5 IFF Mission"},
                                                  {21, "Mode 5 Key Day"},
                                                  {22, "Mode 5 Power"},
                                                  {23, "Mode 5 Time Offset"},
                                                  {24, "Mode 5 PIN Day"},
                                                  {25, "Mode 5 Time Source"},
                                                  {26, "Mode 5 Max Range"},
                                                  {27, "Mode 5 Reports"}});
  return f;
}

std::string DtIffMode5Record::fieldText(int id, int value) const {
  if (id == 5) return DtMode5MessageFormatsStruct(static_cast<unsigned int>(value)).string();
  if (id == 27) {
    char buf[16];
    // The mask keeps the lower 16 bits, so a negative value still prints four digits: -1 gives
    // 0xffff.
    std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(value) & 0xffffu);
    return buf;
  }
  return DtIffModeRecord::fieldText(id, value);
}

// Rebuilds the text from two integers with four characters each, the first in the highest byte.
// Fields 9 and 10 holding 0x41424344 and 0x31323334 give "ABCD1234".
DtString DtIffModeSRecord::aircraftIdentification() const {
  // The ninth byte stays zero and ends the text even when all eight characters are used.
  char text[9] = {0};
  unsigned int hi = static_cast<unsigned int>(field(9));
  unsigned int lo = static_cast<unsigned int>(field(10));
  for (int i = 0; i < 4; ++i) {
    text[i] = static_cast<char>((hi >> (24 - 8 * i)) & 0xff);
    text[4 + i] = static_cast<char>((lo >> (24 - 8 * i)) & 0xff);
  }
  return DtString(text);
}

// Inverse of aircraftIdentification(). Text beyond eight characters is dropped and shorter text is
// padded with zero bytes: "AB" stores 0x41420000 in field 9 and 0 in field 10. Null clears both
// fields.
void DtIffModeSRecord::setAircraftIdentification(const char* text) {
  unsigned char b[8] = {0};
  for (size_t i = 0; text && i < sizeof b && text[i]; ++i) b[i] = static_cast<unsigned char>(text[i]);
  // The bytes are made unsigned before shifting, since a value of 0x80 or more would otherwise
  // reach the sign bit of an int.
  setField(9, static_cast<int>((unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | b[3]));
  setField(10, static_cast<int>((unsigned(b[4]) << 24) | (unsigned(b[5]) << 16) | (unsigned(b[6]) << 8) | b[7]));
}

const std::vector<DtIffModeRecord::Field>& DtIffModeSRecord::fields() const {
  // Id 10 holds the second half of the aircraft identification. It has no label because the line
  // for id 9 already shows both halves, yet it must be listed for hasField() to find it.
  static const Fields f = withSwitches("Mode S", {{3, "Mode S Levels"},
                                                  {4, "Mode S Domain"},
                                                  {5, "Mode S Interrogator"},
                                                  {6, "Mode S Ident Type"},
                                                  {7, "Mode S Address"},
                                                  {8, "Mode S DAP Source"},
                                                  {9, "Mode S Aircraft ID"},
                                                  {10, nullptr},
                                                  {11, "Mode S Squitter"},
                                                  {12, "Mode S Squitter Type"},
                                                  {13, "Mode S Capability"},
                                                  {14, "Mode S Record Source"},
                                                  {15, "Mode S Air Position"},
                                                  {16, "Mode S Altitude"},
                                                  {17, "Mode S Surface Pos"},
                                                  {18, "Mode S Air Velocity"},
                                                  {19, "Mode S Ident Report"},
                                                  {20, "Mode S Event Driven"},
                                                  {21, "Mode S Alt Valid"},
                                                  {22, "Mode S Transmit"},
                                                  {23, "Mode S Emitter Cat"},
                                                  {24, "Mode S Airborne"}});
  return f;
}

std::string DtIffModeSRecord::fieldText(int id, int value) const {
  char buf[64];
  switch (id) {
    case 3:
      // Only the low byte is shown, as two hex digits.
      std::snprintf(buf, sizeof buf, "0x%02x", static_cast<unsigned>(value) & 0xffu);
      return buf;
    case 5: {
      // Each code is printed as type/code, the primary one from the high byte and the secondary
      // one from the low byte.
      DtModeSInterrogatorIdentifierStruct s = DtModeSInterrogatorIdentifierStruct::fromPacked(value);
      std::snprintf(buf, sizeof buf, "primary %d/%d secondary %d/%d", s.primaryICCode().codeType(),
                    s.primaryICCode().code(), s.secondaryICCode().codeType(), s.secondaryICCode().code());
      return buf;
    }
    case 7:
      // Limits the address to 24 bits, printed as six hex digits with leading zeros.
      std::snprintf(buf, sizeof buf, "0x%06x", static_cast<unsigned>(value) & 0xffffffu);
      return buf;
    // Ignores the value passed in, which is only the first half, and reads fields 9 and 10
    // together.
    case 9: return aircraftIdentification().str();
    case 16: return DtTransponderRelativeAltitude11BitVariantStruct::fromPacked(value).string();
    default: return DtIffModeRecord::fieldText(id, value);
  }
}

const std::vector<DtIffModeRecord::Field>& DtIffModeSInterrogatorRecord::fields() const {
  static const Fields f = withSwitches("MS Intg", {{3, "MS Intg Code"},
                                                       {4, "MS Intg Valid"},
                                                       {5, "MS Intg Transmit"}});
  return f;
}

const std::vector<DtIffModeRecord::Field>& DtIffMode5InterrogatorRecord::fields() const {
  // Has no fields of its own, so the table consists of the three common switches.
  static const Fields f = withSwitches("M5 Intg", {});
  return f;
}

const std::vector<DtIffModeRecord::Field>& DtIffTcasAcasRecord::fields() const {
  static const Fields f = withSwitches("TCAS", {{3, "TCAS Basic/Advanced"},
                                                {4, "TCAS TCAS/ACAS"},
                                                {5, "TCAS Software"},
                                                {6, "TCAS I/II"},
                                                {7, "TCAS Type"},
                                                {8, "TCAS Hybrid Surv"}});
  return f;
}

DtIffStateRepository::DtIffStateRepository() {}

// Assignment does all the copying, so the list of members is kept in one place.
DtIffStateRepository::DtIffStateRepository(const DtIffStateRepository& o) { *this = o; }

// Copies member by member, so a new member must be added here and in operator==.
DtIffStateRepository& DtIffStateRepository::operator=(const DtIffStateRepository& o) {
  if (this == &o) return *this;
  entity_ = o.entity_;
  antenna_ = o.antenna_;
  name_ = o.name_;
  sysType_ = o.sysType_;
  sysName_ = o.sysName_;
  sysMode_ = o.sysMode_;
  designator_ = o.designator_;
  specificData_ = o.specificData_;
  flags_ = o.flags_;
  capable_ = o.capable_;
  interrogation_ = o.interrogation_;
  reply_ = o.reply_;
  interactive_ = o.interactive_;
  // Each record is cloned, so the two repositories never share one. Modes missing in the source
  // are removed here.
  for (size_t i = 0; i < modes_.size(); ++i) modes_[i].reset(o.modes_[i] ? o.modes_[i]->clone() : nullptr);
  return *this;
}

DtIffStateRepository::~DtIffStateRepository() {}

// The caller owns the result. Without copyState it is a new repository in its default state, not
// an emptied copy.
DtStateRepository* DtIffStateRepository::clone(bool copyState) const {
  return copyState ? new DtIffStateRepository(*this) : new DtIffStateRepository();
}

// Decided by the system type alone; the mode records and masks play no part.
bool DtIffStateRepository::isInterrogator() const {
  switch (sysType_) {
    case DtIffSysTypeMarkXXIIAtcrbsInterrogator:
    case DtIffSysTypeSovietInterrogator:
    case DtIffSysTypeMarkXIIAInterrogator:
    case DtIffSysTypeMode5Interrogator:
    case DtIffSysTypeModeSInterrogator: return true;
    default: return false;
  }
}

// Installs a fresh record. If the mode already has one, it is destroyed with its values, and
// pointers obtained earlier from modeRecord() become invalid. Modes out of range are ignored.
void DtIffStateRepository::addMode(DtModeType mode) {
  if (mode < 0 || mode >= DtNumModeTypes) return;
  modes_[static_cast<size_t>(mode)].reset(DtIffModeRecord::create(mode));
}

// Destroys the record, so pointers to it become invalid; a mode without a record is left as it is.
// The mode masks are not touched.
void DtIffStateRepository::removeMode(DtModeType mode) {
  if (mode >= 0 && mode < DtNumModeTypes) modes_[static_cast<size_t>(mode)].reset();
}

// Null means either a number out of range or a mode without a record, so callers must check before
// use. The repository keeps ownership.
DtIffModeRecord* DtIffStateRepository::modeRecord(int mode) {
  return mode >= 0 && mode < DtNumModeTypes ? modes_[static_cast<size_t>(mode)].get() : nullptr;
}

const DtIffModeRecord* DtIffStateRepository::modeRecord(int mode) const {
  return mode >= 0 && mode < DtNumModeTypes ? modes_[static_cast<size_t>(mode)].get() : nullptr;
}

void DtIffStateRepository::setModeMasks(int capable, int interrogation, int reply, int interactive) {
  // One bit per mode type: with ten types this is 0x3ff, so an input of 0x1402 is stored as 0x002.
  const int all = (1 << DtNumModeTypes) - 1;
  capable_ = capable & all;
  interrogation_ = interrogation & all;
  reply_ = reply & all;
  interactive_ = interactive & all;
}

// Compares the records by content, not by address, so a copy equals its source until one of them
// changes.
bool DtIffStateRepository::operator==(const DtIffStateRepository& o) const {
  if (entity_ != o.entity_ || antenna_ != o.antenna_ || name_ != o.name_ || sysType_ != o.sysType_ ||
      sysName_ != o.sysName_ || sysMode_ != o.sysMode_ || designator_ != o.designator_ ||
      specificData_ != o.specificData_ || flags_ != o.flags_ || capable_ != o.capable_ ||
      interrogation_ != o.interrogation_ || reply_ != o.reply_ || interactive_ != o.interactive_)
    return false;
  for (size_t i = 0; i < modes_.size(); ++i) {
    const DtIffModeRecord* a = modes_[i].get();
    const DtIffModeRecord* b = o.modes_[i].get();
    // The first test settles the case where only one side has a record. Past it both are null or
    // both are set, so *b is valid whenever a is.
    if ((a == nullptr) != (b == nullptr) || (a && *a != *b)) return false;
  }
  return true;
}

namespace {
// Turns a mask into mode names, lowest bit first: 0x21 has bits 0 and 5 set and gives "Mode 1,
// Mode 5". An empty mask gives "none".
std::string modeMaskText(int mask) {
  std::string s;
  for (int m = 0; m < DtNumModeTypes; ++m) {
    if (!((mask >> m) & 1)) continue;
    if (!s.empty()) s += ", ";
    s += DtModeTypeString(m);
  }
  return s.empty() ? "none" : s;
}
}  // namespace

// Prints the common values, then the masks, then the existing records in mode order. Masks and
// records are independent here, so a mode may be named in a mask without a record being printed.
void DtIffStateRepository::printData() const {
  DtDumpString("Entity ID", entity_.string());
  DtDumpString("Antenna Location", DtVectorText(antenna_.x(), antenna_.y(), antenna_.z()));
  DtDumpString("Name", name_.c_str());
  DtDumpInteger("System Type", sysType_);
  DtDumpInteger("System Name", sysName_);
  DtDumpInteger("System Mode", sysMode_);
  DtDumpInteger("System Designator", designator_);
  DtDumpInteger("System Specific", specificData_);
  DtDumpBoolean("System On", systemOn());
  DtDumpBoolean("Operational", systemOperational());
  DtDumpBoolean("Change Indicator", changeIndicator());
  DtDumpBoolean("Heartbeat", heartbeatIndicator());
  DtDumpString("Simulation Mode", simulationMode() ? "interactive" : "regeneration");
  DtDumpBoolean("Military Emergency", militaryEmergency());
  DtDumpBoolean("Ident/Squawk Flash", identSquawkFlash());
  DtDumpBoolean("STI", sti());
  DtDumpBoolean("Unmanned Aircraft", unmannedAircraft());
  DtDumpString("Capable Modes", modeMaskText(capable_).c_str());
  DtDumpString("Interrogation Modes", modeMaskText(interrogation_).c_str());
  DtDumpString("Reply Modes", modeMaskText(reply_).c_str());
  DtDumpString("Interactive Modes", modeMaskText(interactive_).c_str());
  for (const auto& r : modes_)
    if (r) r->printData();
}
