/*
 * Reads and writes line PDUs in three byte layouts: the current one and the version-0 segmented
 * one, which keep a record per segment, and the version-0 plain line, which has a single look in
 * fixed fields. readLayout() finds the layout and notes where the records start and how many there
 * are. lookField() turns a segment index and a field into a byte offset, or -1 where there is no
 * such record. The accessors of the looks build on that offset: on -1 the setters write nothing
 * and the getters return zero.
 */
#include <qv/dump.h>
#include <vistrelControl/vdcLinePdu.h>

namespace {
const long kCountCurrent = 152;
const long kCountSegmentedV0 = 140;
const long kRecordsCurrent = 160;
const long kRecordsSegmentedV0 = 152;
// The colour takes bytes 0 to 3 of a record, followed by the pattern, the thickness, the style
// byte and the percentage. Nothing here uses the last two bytes.
const long kRecordSize = 16;
const long kCheckLos = 156;
const long kProjected = 157;
// The version-0 plain line keeps its look in fixed fields.
const long kPlainPattern = 140;
const long kPlainThickness = 144;
// This byte has the same bit arrangement as the style byte of a record, so one pair of masks
// serves both.
const long kPlainFlags = 40;
const long kPlainPercentage = 42;
// Within a segment record.
const long kRecPattern = 4;
const long kRecThickness = 8;
const long kRecStyle = 12;
const long kRecPercentage = 13;

// The arrow style fills the two lowest bits, values 0 to 3, and the appearance is a single bit
// above them. The masks do not overlap, so one can change without the other.
const unsigned char kStyleBits = 0x03;
const unsigned char kAppearanceBits = 0x08;
}  // namespace

DtVdcLinePdu::DtVdcLinePdu(DtBufferPlaceHolder* holder) {
  initPdu(160, holder);
  setViewerCommand(DtVdcLine);
  if (!holder) {
    setByteAt(50, 50);
    setByteAt(51, 50);
  }
  setParamVersion(1);
  // Segment 0 must exist before its percentage can be written. As the only segment it takes the
  // whole line, 100 percent.
  setNumSegments(1);
  setPercentage(0, 100);
}

DtVdcLinePdu::DtVdcLinePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcLine);
}

// Sets nothing up, so that the version-0 classes can run their own initPdu() or initReceived()
// instead of starting as a current PDU. The number is ignored and only selects this constructor.
DtVdcLinePdu::DtVdcLinePdu(double) {}

DtVdcLinePdu::~DtVdcLinePdu() {}

void DtVdcLinePdu::readLayout() const {
  if (currentLayout()) {
    layout_ = Current;
  } else {
    unsigned int t = type();
    // The version-0 forms are told apart by the type field in the PDU, not by the C++ class.
    layout_ = (t == DtVdc2DSegmentedLine || t == DtVdc3DSegmentedLine) ? SegmentedV0 : PlainV0;
  }
  // The count as numSegments() reads it.
  switch (layout_) {
    case Current:
      records_ = kRecordsCurrent;
      // Only the low byte counts: a field holding 0x0102 means 2 segments.
      segments_ = netField<DtNetU32>(kCountCurrent) & 0xffu;
      break;
    case SegmentedV0:
      records_ = kRecordsSegmentedV0;
      segments_ = netField<DtNetU32>(kCountSegmentedV0) & 0xffu;
      break;
    case PlainV0:
      // A plain line has no records, although numSegments() reports 1 for its single look.
      records_ = 0;
      segments_ = 0;
      break;
  }
  // The write count dates these values, so that they can be told from ones taken before a later
  // write to the buffer.
  layoutAt_ = writeCount();
  layoutKnown_ = true;
}

long DtVdcLinePdu::lookField(unsigned int i, long plainOffset, long inRecord) const {
  // A plain line ignores the index, so its one look is returned for every segment asked for. In
  // the current layout the thickness of segment 2 lies at 160 + 2 * 16 + 8 = 200.
  if (layout() == PlainV0) return plainOffset;
  long r = record(i);
  return r < 0 ? -1 : r + inRecord;
}

void DtVdcLinePdu::setNumSegments(unsigned char n) {
  switch (layout()) {
    case Current:
      // The PDU ends right after its last record: 3 segments give 160 + 3 * 16 = 208 bytes.
      // Lowering the count cuts the last records off.
      changeSize(static_cast<int>(kRecordsCurrent + kRecordSize * n));
      setNetField<DtNetU32>(kCountCurrent, static_cast<unsigned int>(n));
      break;
    case SegmentedV0:
      changeSize(static_cast<int>(kRecordsSegmentedV0 + kRecordSize * n));
      setNetField<DtNetU32>(kCountSegmentedV0, static_cast<unsigned int>(n));
      break;
    // There is room for just one look, so the count is ignored.
    case PlainV0:
      break;
  }
}

unsigned char DtVdcLinePdu::numSegments() const {
  switch (layout()) {
    case Current: return static_cast<unsigned char>(netField<DtNetU32>(kCountCurrent) & 0xffu);
    case SegmentedV0: return static_cast<unsigned char>(netField<DtNetU32>(kCountSegmentedV0) & 0xffu);
    default: return 1;
  }
}

// The un-indexed setters address segment 0 (the single fields of a plain
// line); a line without segments has nothing to write. The indexed setters
// leave a plain line alone.

void DtVdcLinePdu::setStyleBits(long at, unsigned char mask, unsigned int value) {
  // A negative offset stands for a segment that has no record.
  if (at < 0) return;
  // Values outside the enumerations must not spill into the other bits.
  setByteAt(at, static_cast<unsigned char>((byteAt(at) & ~mask) | (value & mask)));
}

void DtVdcLinePdu::setArrowStyle(DtVdcLineArrowStyle style) {
  setStyleBits(lookField(0, kPlainFlags, kRecStyle), kStyleBits, style);
}

void DtVdcLinePdu::setArrowStyle(unsigned int i, DtVdcLineArrowStyle style) {
  // Without the layout test, lookField() would give the plain field for any index, and setting
  // segment 5 would overwrite the only look of a plain line.
  if (layout() != PlainV0) setStyleBits(lookField(i, kPlainFlags, kRecStyle), kStyleBits, style);
}

DtVdcLinePdu::DtVdcLineArrowStyle DtVdcLinePdu::arrowStyle(unsigned int i) const {
  long at = lookField(i, kPlainFlags, kRecStyle);
  return static_cast<DtVdcLineArrowStyle>(at < 0 ? 0 : byteAt(at) & kStyleBits);
}

void DtVdcLinePdu::setAppearance(DtVdcLineAppearance appearance) {
  setStyleBits(lookField(0, kPlainFlags, kRecStyle), kAppearanceBits, appearance);
}

void DtVdcLinePdu::setAppearance(unsigned int i, DtVdcLineAppearance appearance) {
  if (layout() != PlainV0) setStyleBits(lookField(i, kPlainFlags, kRecStyle), kAppearanceBits, appearance);
}

DtVdcLinePdu::DtVdcLineAppearance DtVdcLinePdu::appearance(unsigned int i) const {
  long at = lookField(i, kPlainFlags, kRecStyle);
  // The bit is not shifted down, so a set bit gives 8. setAppearance() likewise expects the
  // enumerator to have its bit in place.
  return static_cast<DtVdcLineAppearance>(at < 0 ? 0 : byteAt(at) & kAppearanceBits);
}

void DtVdcLinePdu::setThickness(unsigned char thickness) {
  long at = lookField(0, kPlainThickness, kRecThickness);
  if (at >= 0) setNetField<DtNetU32>(at, static_cast<unsigned int>(thickness));
}

void DtVdcLinePdu::setThickness(unsigned int i, unsigned char thickness) {
  long at = layout() == PlainV0 ? -1 : lookField(i, kPlainThickness, kRecThickness);
  if (at >= 0) setNetField<DtNetU32>(at, static_cast<unsigned int>(thickness));
}

unsigned char DtVdcLinePdu::thickness(unsigned int i) const {
  long at = lookField(i, kPlainThickness, kRecThickness);
  // The field is 32 bits wide, but a thickness is one byte, so the upper bits are dropped on
  // reading.
  return at < 0 ? 0 : static_cast<unsigned char>(netField<DtNetU32>(at) & 0xffu);
}

void DtVdcLinePdu::setPattern(DtNetU32 pattern) {
  long at = lookField(0, kPlainPattern, kRecPattern);
  if (at >= 0) setNetField<DtNetU32>(at, static_cast<unsigned int>(pattern));
}

void DtVdcLinePdu::setPattern(unsigned int i, DtNetU32 pattern) {
  long at = layout() == PlainV0 ? -1 : lookField(i, kPlainPattern, kRecPattern);
  if (at >= 0) setNetField<DtNetU32>(at, static_cast<unsigned int>(pattern));
}

DtNetU32 DtVdcLinePdu::pattern(unsigned int i) const {
  long at = lookField(i, kPlainPattern, kRecPattern);
  return at < 0 ? DtNetU32(0u) : netField<DtNetU32>(at);
}

void DtVdcLinePdu::setColor(unsigned int i, const unsigned char* rgba) {
  long r = record(i);
  if (r >= 0 && rgba) writeBytes(r, rgba, 4);
}

const unsigned char* DtVdcLinePdu::color(unsigned int i) const {
  // The plain line's colour is the one the base class keeps, the same for every index.
  if (layout() == PlainV0) return DtVdcAttachablePdu::color();
  long r = record(i);
  // The caller gets a pointer into the buffer, so all four bytes must really be there, whatever
  // the segment count claims. Do not keep the pointer across a change of size.
  if (r < 0 || !holds(r, 4)) return nullptr;
  return netRep() + r;
}

void DtVdcLinePdu::setPercentage(unsigned int i, unsigned char percent) {
  long r = record(i);
  if (r >= 0) setByteAt(r + kRecPercentage, percent);
}

unsigned char DtVdcLinePdu::percentage(unsigned int i) const {
  long at = lookField(i, kPlainPercentage, kRecPercentage);
  return at < 0 ? 0 : byteAt(at);
}

void DtVdcLinePdu::setCheckLos(bool on) {
  // Offset 156 exists as this flag only in the current layout. In a version-0 segmented line it is
  // the pattern of segment 0 (152 + 4), and a plain line of 156 bytes ends before it.
  if (layout() == Current) setByteAt(kCheckLos, on ? 1 : 0);
}

bool DtVdcLinePdu::checkLos() const { return layout() == Current && byteAt(kCheckLos) != 0; }

void DtVdcLinePdu::setProjected(bool on) {
  if (layout() == Current) setByteAt(kProjected, on ? 1 : 0);
}

bool DtVdcLinePdu::projected() const { return layout() == Current && byteAt(kProjected) != 0; }

const char* DtVdcLinePdu::typeString(DtVdcLineArrowStyle style) const {
  switch (style) {
    case DtVdcStyleNoArrow: return "VdcStyleNoArrow";
    case DtVdcStyleArrowEnd: return "VdcStyleArrowEnd";
    case DtVdcStyleArrowStart: return "VdcStyleArrowStart";
    case DtVdcStyleArrowDouble: return "VdcStyleArrowDouble";
  }
  return "UnknownEnum";
}

const char* DtVdcLinePdu::typeString(DtVdcLineAppearance appearance) const {
  switch (appearance) {
    case DtVdcLineAppearanceStraight: return "VdcLineAppearanceStraight";
    case DtVdcLineAppearanceLightning: return "VdcLineAppearanceLightning";
  }
  return "UnknownEnum";
}

// Sets the colour of the line as a whole: segment 0 in the current layout, the base class's colour
// field in a plain line.
void DtVdcLinePdu::setColor(const unsigned char* rgba) {
  switch (layout()) {
    case Current: {
      long r = record(0);
      if (r >= 0 && rgba) writeBytes(r, rgba, 4);
      break;
    }
    case SegmentedV0:
      // The version-0 segmented line keeps its colours in the records only.
      break;
    case PlainV0:
      DtVdcAttachablePdu::setColor(rgba);
      break;
  }
}

const unsigned char* DtVdcLinePdu::color() const {
  if (layout() != Current) return DtVdcAttachablePdu::color();
  // Callers always get four readable bytes, even from a line without segments, where color(0) is
  // null.
  static const unsigned char none[4] = {0, 0, 0, 0};
  const unsigned char* c = color(0u);
  return c ? c : none;
}

void DtVdcLinePdu::printData() const {
  DtVdcAttachablePdu::printData();
  // A plain line reports one segment, so its fixed fields are printed by the same loop. Segments
  // are numbered from 1 in the output and from 0 in the calls.
  unsigned int n = numSegments();
  DtDumpInteger("Segments:", n);
  for (unsigned int i = 0; i < n; ++i) {
    DtDumpInteger("Segment:", i + 1);
    DtDumpInteger("Percentage:", percentage(i));
    DtDumpInteger("Thickness:", thickness(i));
    DtDumpHexWord("Pattern:", pattern(i));
    DtVdcLineArrowStyle s = arrowStyle(i);
    DtDumpEnum("LineArrowStyle:", typeString(s), s);
    DtVdcLineAppearance a = appearance(i);
    DtDumpEnum("LineAppearance:", typeString(a), a);
    DtDumpString("Color:", "");
    const unsigned char* c = color(i);
    static const unsigned char none[4] = {0, 0, 0, 0};
    if (!c) c = none;
    DtDumpInteger(" r:", c[0]);
    DtDumpInteger(" g:", c[1]);
    DtDumpInteger(" b:", c[2]);
    DtDumpInteger(" a:", c[3]);
  }
}

DtVdcLinePduV0::DtVdcLinePduV0(DtBufferPlaceHolder* holder) : DtVdcLinePdu(0.0) {
  initPdu(156, holder);
  setViewerCommand(DtVdcLine);
  // Byte 42 is the plain line's percentage, so the single look covers the whole line.
  if (!holder) setByteAt(42, 100);
}

DtVdcLinePduV0::DtVdcLinePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory)
    : DtVdcLinePdu(0.0) {
  initReceived(pdu, holder, factory, DtVdcLine);
}

DtVdcLinePduV0::~DtVdcLinePduV0() {}

DtVdcSegmentedLinePduV0::DtVdcSegmentedLinePduV0(DtBufferPlaceHolder* holder) : DtVdcLinePdu(0.0) {
  // These 152 bytes end where the records would begin, so the PDU starts without segments. Its
  // type must be one of the segmented ones before setNumSegments() can add records, because
  // readLayout() goes by the type.
  initPdu(152, holder);
  setViewerCommand(DtVdcSegmentedLine);
  if (!holder) setByteAt(42, 100);
}

DtVdcSegmentedLinePduV0::DtVdcSegmentedLinePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                                 DtPduFactory* factory)
    : DtVdcLinePdu(0.0) {
  initReceived(pdu, holder, factory, DtVdcSegmentedLine);
}

DtVdcSegmentedLinePduV0::~DtVdcSegmentedLinePduV0() {}
