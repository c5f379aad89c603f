/*
 * Packs and unpacks two kinds of draw-control packet: one that describes a named attribute with an
 * optional range, and one that changes the value or text of such an attribute. Accessors read and
 * write fields straight in the packet by byte offset, and the offsets depend on whether the packet
 * has the current or the V0 layout. The base classes hold the shared logic, while the small
 * derived classes only choose the size, command and version. Each packet can also be dumped,
 * written as one line of blank-separated text, and filled again from such a line.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <qv/dump.h>
#include <string>
#include <vector>
#include <vistrelControl/vdcAttributePdu.h>

namespace {
// Index of the group id in a full text: the fields 0 to 18 before it belong to the attachable base
// class.
const int kBlockFields = 19;

// A half-open span into the text given to fieldsOf. Nothing is copied, so that text must outlive
// the field.
struct Field {
  const char* begin;
  const char* end;
  std::string text() const { return std::string(begin, end); }
};

// The blank-separated fields of a text, in order.
std::vector<Field> fieldsOf(const char* s) {
  // Runs of blanks count as one separator, and a text that is empty or all blanks gives an empty
  // vector.
  std::vector<Field> fields;
  const char* p = s;
  while (*p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // Trailing blanks end here, so they do not add an empty field.
    if (!*p) break;
    const char* b = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    fields.push_back(Field{b, p});
  }
  return fields;
}

// The conversion must match T, as sscanf cannot check it. A numeric prefix is enough, so "12ab"
// read with %u gives 12, and on failure the value keeps what the caller put there.
template <class T>
bool scanField(const Field& f, const char* conversion, T* value) {
  return std::sscanf(f.text().c_str(), conversion, value) == 1;
}

// A length field as internalText takes it (which keeps to the bytes held).
int textLength(unsigned int n) { return n > 0x7fffffffu ? 0x7fffffff : static_cast<int>(n); }
}  // namespace

// ---- attribute ----

const DtVdcAttributePduBase::Layout& DtVdcAttributePduBase::layout() const {
  // Byte offsets into the packet, picked on every call, so one set of accessors serves both
  // layouts. A change to a field's place has to be made in the row of its own layout. The last
  // entry of each row equals the size that the matching constructor passes to initPdu.
  static const Layout current = {152, 160, 168, 172, 176};
  static const Layout v0 = {148, 156, 144, 140, 172};
  return currentLayout() ? current : v0;
}

DtVdcAttributePduBase::DtVdcAttributePduBase() {}
DtVdcAttributePduBase::~DtVdcAttributePduBase() {}

// The text goes in first because setInternalText returns the count that the length field must
// record.
void DtVdcAttributePduBase::setName(DtString name) {
  int n = setInternalText(name, static_cast<unsigned long>(layout().name));
  setNetField<DtNetU32>(layout().nameLength, static_cast<unsigned int>(n));
}

// The stored length is unsigned and comes from the packet. textLength caps it, so 0xffffffff is
// passed on as 0x7fffffff and not as a negative int.
DtString DtVdcAttributePduBase::name() const {
  return internalText(textLength(netField<DtNetU32>(layout().nameLength)), static_cast<unsigned long>(layout().name));
}

DtNetU32 DtVdcAttributePduBase::attributeGroupId() const { return netField<DtNetU32>(layout().groupId); }

void DtVdcAttributePduBase::setAttributeGroupId(DtNetU32 id) {
  setNetField<DtNetU32>(layout().groupId, static_cast<unsigned int>(id));
}

// Any nonzero flag byte counts as having a range. The two bounds can be read either way, so a
// caller has to ask this first to know whether they mean anything.
bool DtVdcAttributePduBase::hasRange() const { return byteAt(flagsOffset()) != 0; }
double DtVdcAttributePduBase::rangeMin() const { return netField<DtNetFloat64>(layout().rangeMin); }
double DtVdcAttributePduBase::rangeMax() const { return netField<DtNetFloat64>(layout().rangeMax); }

// Stores the bounds as given and then raises the flag that hasRange tests, so a range of 0 to 0
// still counts as present.
void DtVdcAttributePduBase::setRange(double min, double max) {
  setNetField<DtNetFloat64>(layout().rangeMin, min);
  setNetField<DtNetFloat64>(layout().rangeMax, max);
  setByteAt(flagsOffset(), 1);
}

void DtVdcAttributePduBase::printData() const {
  DtVdcAttachablePdu::printData();
  DtDumpInteger("Attribute group:", static_cast<unsigned int>(attributeGroupId()));
  if (hasRange()) {
    DtDumpString("Range:", "");
    DtDumpFloat(" Min:", rangeMin());
    DtDumpFloat(" Max:", rangeMax());
  }
  DtDumpString("Name:", name());
}

// The base class starts the text in the shared buffer and this method appends six fields. Group 7
// named Fuel with range 0 to 100 adds " 7 1 Fuel 1 0.000000 100.000000". The returned pointer
// belongs to that buffer, so copy the text before the buffer is used again.
const char* DtVdcAttributePduBase::string() const {
  DtString n = name();
  DtVdcAttachablePdu::string();
  unsigned int group = attributeGroupId();
  // An empty name is written as flag 0 and a filler 0, which keeps the field count at six for
  // setFromString.
  if (!n.empty())
    appendText(" %u 1 %s %d %lf %lf", group, n.c_str(), hasRange() ? 1 : 0, rangeMin(), rangeMax());
  else
    appendText(" %u 0 0 %d %lf %lf", group, hasRange() ? 1 : 0, rangeMin(), rangeMax());
  return textBuffer().c_str();
}

// The base class reads its own part from the same text first. After that each value is stored only
// if its field converts, and a name or range whose flag is 0 is left alone here.
void DtVdcAttributePduBase::setFromString(const char* s) {
  if (!s) return;
  DtVdcAttachablePdu::setFromString(s);
  std::vector<Field> f = fieldsOf(s);
  size_t n = f.size();
  // Group id, name flag, name, has-range, minimum, maximum. After the block's
  // fields the name runs up to the three range fields, so a name with blanks
  // comes back whole; a shorter text is read from its end, and a text of
  // fewer than six fields holds none of them.
  size_t group, nameFirst, nameLast;
  // With 27 fields the group is field 19, the flag 20, the name fields 21 to 23 and the range
  // fields 24 to 26, so the name has three words.
  if (n >= kBlockFields + 6) {
    group = kBlockFields;
    nameFirst = group + 2;
    nameLast = n - 4;
  } else if (n >= 6) {
    // With 10 fields the group is field 4, the name flag 5, the name 6 and the range 7 to 9. Only
    // a one-word name fits this form.
    group = n - 6;
    nameFirst = nameLast = n - 4;
  } else {
    // The base class part has already been applied at this point; only the attribute's own fields
    // stay unchanged.
    return;
  }
  unsigned int groupId = 0;
  int nameFlag = 0, rangeFlag = 0;
  double min = 0, max = 0;
  bool haveGroup = scanField(f[group], "%u", &groupId);
  bool haveFlag = scanField(f[group + 1], "%d", &nameFlag);
  bool haveRangeFlag = scanField(f[n - 3], "%d", &rangeFlag);
  // A minimum that does not convert stops the scan, and the range then counts as missing as a
  // whole.
  bool haveRange = scanField(f[n - 2], "%lf", &min) && scanField(f[n - 1], "%lf", &max);

  // Taking one span from the first name field to the last keeps the blanks between the words
  // exactly as they stood in the text.
  if (haveFlag && nameFlag != 0) setName(DtString(std::string(f[nameFirst].begin, f[nameLast].end)));
  if (haveGroup) setAttributeGroupId(groupId);
  // setRange also raises the has-range flag, so it must not run unless the flag and both bounds
  // were read.
  if (haveRangeFlag && rangeFlag != 0 && haveRange) setRange(min, max);
}

DtVdcAttributePdu::DtVdcAttributePdu(DtBufferPlaceHolder* holder) {
  initPdu(176, holder);
  setViewerCommand(DtVdcAttribute);
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcAttributePdu::DtVdcAttributePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                     DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcAttribute);
}

DtVdcAttributePdu::~DtVdcAttributePdu() {}

DtVdcAttributePduV0::DtVdcAttributePduV0(DtBufferPlaceHolder* holder) {
  initPdu(172, holder);
  setViewerCommand(DtVdcAttribute);
}

DtVdcAttributePduV0::DtVdcAttributePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                         DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcAttribute);
}

DtVdcAttributePduV0::~DtVdcAttributePduV0() {}

// ---- attribute update ----

DtVdcAttributeUpdatePduBase::DtVdcAttributeUpdatePduBase() {}
DtVdcAttributeUpdatePduBase::~DtVdcAttributeUpdatePduBase() {}

// Works as setName does: the count returned by setInternalText is what goes into the length field.
void DtVdcAttributeUpdatePduBase::setText(DtString text) {
  int n = setInternalText(text, static_cast<unsigned long>(textStart()));
  setNetField<DtNetU32>(textLengthField(), static_cast<unsigned int>(n));
}

DtString DtVdcAttributeUpdatePduBase::text() const {
  return internalText(textLength(netField<DtNetU32>(textLengthField())), static_cast<unsigned long>(textStart()));
}

DtNetU32 DtVdcAttributeUpdatePduBase::groupId() const { return netField<DtNetU32>(groupField()); }

void DtVdcAttributeUpdatePduBase::setGroupId(DtNetU32 id) {
  setNetField<DtNetU32>(groupField(), static_cast<unsigned int>(id));
}

// The two values sit at the same offsets in both layouts, unlike the group and text fields, whose
// offsets come from methods.
double DtVdcAttributeUpdatePduBase::valueX() const { return netField<DtNetFloat64>(48); }
double DtVdcAttributeUpdatePduBase::valueY() const { return netField<DtNetFloat64>(56); }
void DtVdcAttributeUpdatePduBase::setValueX(double x) { setNetField<DtNetFloat64>(48, x); }
void DtVdcAttributeUpdatePduBase::setValueY(double y) { setNetField<DtNetFloat64>(56, y); }

void DtVdcAttributeUpdatePduBase::printData() const {
  DtVistrelDrawControlPdu::printData();
  DtDumpInteger("GroupId:", static_cast<unsigned int>(groupId()));
  // The type decides which payload has a meaning; for other types only the group is shown.
  unsigned int t = type();
  if (t == DtVdcAttributeValueSet) {
    DtDumpFloat("ValueX:", valueX());
    DtDumpFloat("ValueY:", valueY());
  } else if (t == DtVdcAttributeValueSetText) {
    DtDumpString("Text:", text());
  }
}

const char* DtVdcAttributeUpdatePduBase::string() const {
  unsigned int id = objectId();
  unsigned int t = type();
  // Here the text is built from scratch, so the buffer must be emptied or the previous text would
  // stay in front. The group id is not part of this text form.
  textBuffer().clear();
  if (t == DtVdcAttributeValueSetText) {
    DtString v = text();
    appendText("%u %d %s", id, static_cast<int>(t), v.c_str());
  } else if (t == DtVdcAttributeValueSet) {
    appendText("%u %d %lf %lf", id, static_cast<int>(t), valueX(), valueY());
  } else {
    // Reset, and any type without values of its own.
    appendText("%u %d", id, static_cast<int>(t));
  }
  return textBuffer().c_str();
}

void DtVdcAttributeUpdatePduBase::setFromString(const char* s) {
  if (!s) return;
  unsigned int id = 0;
  int t = 0;
  // An empty text makes sscanf return -1, so neither the id nor the type is touched.
  int n = std::sscanf(s, "%u %d", &id, &t);
  if (n >= 1) setObjectId(id);
  if (n >= 2) setType(static_cast<unsigned int>(t));
  // Read back from the packet and not taken from t, so a text that holds only an id is handled by
  // the type already stored.
  unsigned int now = type();
  if (now == DtVdcAttributeValueSet) {
    double x = 0, y = 0;
    int m = std::sscanf(s, "%u %d %lf %lf", &id, &t, &x, &y);
    // Each value is stored only if it was read, so a text with a single value changes X and keeps
    // Y.
    if (m >= 3) setValueX(x);
    if (m >= 4) setValueY(y);
  } else if (now == DtVdcAttributeValueSetText) {
    // The word after the type; a text ending right after the type's blank
    // carries an empty text.
    const char* p = skipTextFields(s, 2);
    // No blank after the type means the line holds no text field, and the stored text is kept.
    if (!std::isspace(static_cast<unsigned char>(*p))) return;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // If only blanks followed the type, p and e both stop at the terminator and the text is set to
    // length zero.
    const char* e = p;
    while (*e && !std::isspace(static_cast<unsigned char>(*e))) ++e;
    setText(DtString(p, static_cast<size_t>(e - p)));
  }
}

DtVdcAttributeUpdatePdu::DtVdcAttributeUpdatePdu(DtBufferPlaceHolder* holder) {
  initPdu(72, holder);
  setViewerCommand(DtVdcAttributeUpdate);
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcAttributeUpdatePdu::DtVdcAttributeUpdatePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                 DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcAttributeUpdate);
}

DtVdcAttributeUpdatePdu::~DtVdcAttributeUpdatePdu() {}

DtVdcAttributeUpdatePduV0::DtVdcAttributeUpdatePduV0(DtBufferPlaceHolder* holder) {
  initPdu(76, holder);
  setViewerCommand(DtVdcAttributeUpdate);
}

DtVdcAttributeUpdatePduV0::DtVdcAttributeUpdatePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                     DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcAttributeUpdate);
}

DtVdcAttributeUpdatePduV0::~DtVdcAttributeUpdatePduV0() {}
