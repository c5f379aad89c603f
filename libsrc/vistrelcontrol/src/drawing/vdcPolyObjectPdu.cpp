/*
 * Reads, writes, prints and parses the PDUs of filled shapes: the poly object, and the triangle
 * and area built on it. Each shape has a base class that does the work for both layouts and two
 * thin classes that set the size and defaults of the current and the version-0 form. printData(),
 * string() and setFromString() run level by level: each calls its parent first and then handles
 * its own fields. The text form therefore depends on the order of fields, and a reader must skip
 * as many fields as its parents have written.
 */
#include <cstdio>
#include <cstring>
#include <qv/dump.h>
#include <string>
#include <vistrelControl/vdcPolyObjectPdu.h>

namespace {
const unsigned char kFillBit = 0x40;
// Fields of the block the readers skip before their own.
const int kBlockFields = 19;
// The 19 fields of the block plus the 8 that the poly object writes: pattern, fill, three for
// scale and three for rotation. A field added there must be counted here too.
const int kShapeFields = 27;

// Area fields that only the current form has.
const int kTextureFilename = 564;
// The two names take 256 bytes each: 564 + 256 = 820 and 820 + 256 = 1076, where the one-byte
// counts follow.
const int kTextureDirectory = 820;
const int kPointCount = 1076;
const int kTileCount = 1077;

// The text of a number in the area's text form; exact for the single
// precision the reader keeps.
std::string numberText(double v) {
  // Nine digits with sign, point and exponent, as in -1.23456789e-308, take 16 characters, so the
  // buffer cannot cut a number short.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}
}  // namespace

// ---- poly object ----

DtVdcPolyObjectPduBase::DtVdcPolyObjectPduBase() {}
DtVdcPolyObjectPduBase::~DtVdcPolyObjectPduBase() {}

void DtVdcPolyObjectPduBase::setFill(bool on) {
  int at = flagsOffset();
  unsigned char f = byteAt(at);
  // The other flags share this byte and must survive: 0x41 becomes 0x01 when fill is switched off.
  setByteAt(at, on ? static_cast<unsigned char>(f | kFillBit) : static_cast<unsigned char>(f & ~kFillBit));
}

bool DtVdcPolyObjectPduBase::fill() const { return (byteAt(flagsOffset()) & kFillBit) != 0; }

void DtVdcPolyObjectPduBase::setPattern(DtNetU32 pattern) {
  // The shape part begins with the 4-byte pattern, followed by the scale at 4 and the rotation at
  // 16. Only its start differs between the layouts, which is why the offsets here are relative.
  setNetField<DtNetU32>(shapePart(), static_cast<unsigned int>(pattern));
}

DtNetU32 DtVdcPolyObjectPduBase::pattern() const { return netField<DtNetU32>(shapePart()); }

void DtVdcPolyObjectPduBase::setScale(const DtVector64& s) {
  // Scale is held in single precision, so a value such as 0.1 does not read back as exactly the
  // same double.
  setNetField<DtNetVector32>(shapePart() + 4,
                             DtVector32(static_cast<float>(s.x()), static_cast<float>(s.y()), static_cast<float>(s.z())));
}

DtVector64 DtVdcPolyObjectPduBase::scale() const {
  DtVector32 s = netField<DtNetVector32>(shapePart() + 4);
  return DtVector64(s.x(), s.y(), s.z());
}

void DtVdcPolyObjectPduBase::setRotation(const DtTaitBryan& r) { setNetField<DtNetEulerAngles>(shapePart() + 16, r); }

DtTaitBryan DtVdcPolyObjectPduBase::rotation() const { return netField<DtNetEulerAngles>(shapePart() + 16); }

void DtVdcPolyObjectPduBase::printData() const {
  DtVdcAttachablePdu::printData();
  DtDumpHexWord("Fill", fill() ? 1 : 0);
  DtDumpHexWord("Pattern", pattern());
  DtDumpString("Scale", scale().string());
  DtDumpString("Rotation", rotation().string());
}

const char* DtVdcPolyObjectPduBase::string() const {
  // The parent fills the text buffer and the code below adds to it, so this call must come first.
  DtVdcAttachablePdu::string();
  DtVector64 s = scale();
  DtTaitBryan r = rotation();
  // setFromString() reads these eight fields back in the same order.
  appendText(" %u %u %f %f %f %f %f %f", static_cast<unsigned int>(pattern()), fill() ? 1u : 0u, s.x(), s.y(), s.z(),
             r.psi(), r.theta(), r.phi());
  return textBuffer().c_str();
}

void DtVdcPolyObjectPduBase::setFromString(const char* text) {
  if (!text) return;
  DtVdcAttachablePdu::setFromString(text);
  unsigned int pat = 0, fillOn = 0;
  float v[6] = {0, 0, 0, 0, 0, 0};
  // Only what the text holds is applied.
  int n = std::sscanf(skipTextFields(text, kBlockFields), "%u %u %f %f %f %f %f %f", &pat, &fillOn, &v[0], &v[1],
                      &v[2], &v[3], &v[4], &v[5]);
  // Each value is set only if it was read in full. The text "7 1 2.0" ends with n = 3, so pattern
  // and fill change while scale, which needs all three of its numbers, stays as it is.
  if (n >= 2) setFill(fillOn != 0);
  if (n >= 1) setPattern(pat);
  if (n >= 5) setScale(DtVector64(v[0], v[1], v[2]));
  if (n >= 8) setRotation(DtTaitBryan(v[3], v[4], v[5]));
}

DtVdcPolyObjectPdu::DtVdcPolyObjectPdu(DtBufferPlaceHolder* holder) {
  initPdu(180, holder);
  setViewerCommand(DtVdcPolyObject);
  if (!holder) {
    setByteAt(50, 100);
    setByteAt(51, 100);
    setNetField<DtNetU32>(152, 0xffffffu);
  }
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcPolyObjectPdu::DtVdcPolyObjectPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                       DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcPolyObject);
}

DtVdcPolyObjectPdu::~DtVdcPolyObjectPdu() {}

DtVdcPolyObjectPduV0::DtVdcPolyObjectPduV0(DtBufferPlaceHolder* holder) {
  initPdu(176, holder);
  setViewerCommand(DtVdcPolyObject);
  if (!holder) setByteAt(42, 50);
}

DtVdcPolyObjectPduV0::DtVdcPolyObjectPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                           DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcPolyObject);
}

DtVdcPolyObjectPduV0::~DtVdcPolyObjectPduV0() {}

// ---- triangle ----

DtVdcTrianglePduBase::DtVdcTrianglePduBase() {}
DtVdcTrianglePduBase::~DtVdcTrianglePduBase() {}

namespace {
// A point is three 8-byte numbers. In the current layout the points start at 184, 208 and 232, and
// the last one ends at 256, the size of the PDU.
int trianglePoint(bool current, int i) { return (current ? 184 : 168) + 24 * i; }
}  // namespace

void DtVdcTrianglePduBase::setPoint(int i, const DtVector64& v) {
  // An index outside 0 to 2 is ignored, since it would address bytes that belong to other fields
  // or lie past the points.
  if (i < 0 || i > 2) return;
  setNetField<DtNetVector64>(trianglePoint(currentLayout(), i), v);
}

DtVector64 DtVdcTrianglePduBase::point(int i) const {
  if (i < 0 || i > 2) return DtVector64();
  return netField<DtNetVector64>(trianglePoint(currentLayout(), i));
}

void DtVdcTrianglePduBase::printData() const {
  DtVdcPolyObjectPduBase::printData();
  for (int i = 0; i < 3; ++i) {
    DtDumpInteger("Point:", i + 1);
    DtDumpString("location:", point(i).string());
  }
}

const char* DtVdcTrianglePduBase::string() const {
  DtVdcPolyObjectPduBase::string();
  for (int i = 0; i < 3; ++i) {
    DtVector64 p = point(i);
    appendText(" %f %f %f", p.x(), p.y(), p.z());
  }
  return textBuffer().c_str();
}

void DtVdcTrianglePduBase::setFromString(const char* text) {
  if (!text) return;
  DtVdcPolyObjectPduBase::setFromString(text);
  // The points are stored in double precision but read from text as floats, so only about seven
  // digits survive this way in.
  float v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  int n = std::sscanf(skipTextFields(text, kShapeFields), "%f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3],
                      &v[4], &v[5], &v[6], &v[7], &v[8]);
  // Only whole points are set: with n = 7 points 0 and 1 change, and the single number left over
  // is dropped.
  for (int i = 0; i < 3 && n >= 3 * (i + 1); ++i) setPoint(i, DtVector64(v[3 * i], v[3 * i + 1], v[3 * i + 2]));
}

DtVdcTrianglePdu::DtVdcTrianglePdu(DtBufferPlaceHolder* holder) {
  initPdu(256, holder);
  setViewerCommand(DtVdcTriangle);
  if (!holder) {
    setByteAt(50, 50);
    setByteAt(51, 50);
  }
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcTrianglePdu::DtVdcTrianglePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                   DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcTriangle);
}

DtVdcTrianglePdu::~DtVdcTrianglePdu() {}

DtVdcTrianglePduV0::DtVdcTrianglePduV0(DtBufferPlaceHolder* holder) {
  initPdu(248, holder);
  setViewerCommand(DtVdcTriangle);
  if (!holder) setByteAt(42, 50);
}

DtVdcTrianglePduV0::DtVdcTrianglePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                       DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcTriangle);
}

DtVdcTrianglePduV0::~DtVdcTrianglePduV0() {}

// ---- area ----

DtVdcAreaPduBase::DtVdcAreaPduBase() {}
DtVdcAreaPduBase::~DtVdcAreaPduBase() {}

void DtVdcAreaPduBase::setNumPoints(int n) {
  // The count is one byte, so 259 is stored as 3. The version-0 form ends at 560 bytes and has no
  // such field, so there the call does nothing.
  if (currentLayout()) setByteAt(kPointCount, static_cast<unsigned char>(n & 0xff));
}

int DtVdcAreaPduBase::numPoints() const { return currentLayout() ? byteAt(kPointCount) : 0; }

void DtVdcAreaPduBase::setPoint(int i, const DtVector64& v) {
  // The limit is the fixed number of places and not numPoints(), so points may be set before or
  // after the count.
  if (i < 0 || i >= maxPoints) return;
  setNetField<DtNetVector64>(shapePartEnd() + 24 * i, v);
}

DtVector64 DtVdcAreaPduBase::point(int i) const {
  if (i < 0 || i >= maxPoints) return DtVector64();
  return netField<DtNetVector64>(shapePartEnd() + 24 * i);
}

void DtVdcAreaPduBase::setTextureName(int offset, const DtString& name) {
  if (!currentLayout()) return;
  char field[textureNameSize];
  // The whole field is written, so zeroing it first keeps the tail of a longer earlier name from
  // staying behind.
  std::memset(field, 0, sizeof field);
  // A name that fills the field is stored without a closing zero, and anything longer is cut.
  int n = name.length() < textureNameSize ? name.length() : textureNameSize;
  std::memcpy(field, name.c_str(), static_cast<size_t>(n));
  writeBytes(offset, field, textureNameSize);
}

DtString DtVdcAreaPduBase::textureName(int offset) const {
  if (!currentLayout()) return DtString();
  char field[textureNameSize];
  readBytes(offset, field, textureNameSize);
  // The search stops at the end of the field, because a name of full length has no zero to stop
  // at.
  size_t n = 0;
  while (n < sizeof field && field[n]) ++n;
  return DtString(field, n);
}

void DtVdcAreaPduBase::setTextureDirectory(const DtString& name) { setTextureName(kTextureDirectory, name); }
DtString DtVdcAreaPduBase::textureDirectory() const { return textureName(kTextureDirectory); }
void DtVdcAreaPduBase::setTextureFilename(const DtString& name) { setTextureName(kTextureFilename, name); }
DtString DtVdcAreaPduBase::textureFilename() const { return textureName(kTextureFilename); }

void DtVdcAreaPduBase::setNumTextureTiles(int n) {
  if (currentLayout()) setByteAt(kTileCount, static_cast<unsigned char>(n & 0xff));
}

int DtVdcAreaPduBase::numTextureTiles() const { return currentLayout() ? byteAt(kTileCount) : 0; }

void DtVdcAreaPduBase::printData() const {
  DtVdcPolyObjectPduBase::printData();
  int n = numPoints();
  // The count byte may exceed maxPoints. point() returns a default vector for those indices, so
  // the loop does not read past the points.
  for (int i = 0; i < n; ++i) {
    DtDumpInteger("Point", i + 1);
    DtDumpString("location", point(i).string());
  }
  DtDumpString("texture filename", textureFilename());
  DtDumpString("texture directory", textureDirectory());
  DtDumpInteger("tiling factor", numTextureTiles());
}

const char* DtVdcAreaPduBase::string() const {
  DtVdcPolyObjectPduBase::string();
  // The points part begins with a blank of its own: two blanks in front of
  // the count.
  appendText("  %d", numPoints());
  // All places are written, whatever the count says. The names after them thus stand at a fixed
  // position, which setFromString() relies on.
  for (int i = 0; i < maxPoints; ++i) {
    DtVector64 p = point(i);
    appendText(" %s %s %s", numberText(p.x()).c_str(), numberText(p.y()).c_str(), numberText(p.z()).c_str());
  }
  DtString dir = textureDirectory(), file = textureFilename();
  appendText(" %s %s %d", dir.c_str(), file.c_str(), numTextureTiles());
  return textBuffer().c_str();
}

void DtVdcAreaPduBase::setFromString(const char* text) {
  if (!text) return;
  // The parent's fields are applied even if the area part turns out to be missing or short.
  DtVdcPolyObjectPduBase::setFromString(text);
  const char* p = skipTextFields(text, kShapeFields);
  int count = 0, used = 0;
  // Without a count there is no points part, and the area's own fields keep their values.
  if (std::sscanf(p, "%d%n", &count, &used) < 1) return;
  p += used;
  float v[3 * maxPoints];
  int coordinates = 0;
  for (; coordinates < 3 * maxPoints; ++coordinates) {
    // %n gives the characters taken by this number, including the blanks before it, so p moves on
    // to just behind it. The loop ends at the first thing that is not a number.
    if (std::sscanf(p, "%f%n", &v[coordinates], &used) < 1) break;
    p += used;
  }
  // The names are split at single blanks, so an empty name (two blanks in a
  // row) reads back empty instead of taking the next field.
  bool namesRead = false;
  std::string dir, file;
  int tiles = 0;
  bool tilesRead = false;
  // Only after a full set of coordinates is it clear that the next word is a name. With fewer, the
  // names and the tile count are left alone.
  if (coordinates == 3 * maxPoints && *p == ' ') {
    ++p;
    while (*p && *p != ' ') dir += *p++;
    // The directory is accepted only with a blank after it, so both names are set or neither. From
    // " maps  3" this gives the directory "maps", an empty file name and 3 tiles.
    if (*p == ' ') {
      ++p;
      while (*p && *p != ' ') file += *p++;
      namesRead = true;
      // The tile count is optional: if it is missing or not a number, the names are still set and
      // the old tile count stays.
      tilesRead = std::sscanf(p, "%d", &tiles) == 1;
    }
  }
  // Fields are written only after the parsing is done. The count is taken as given, even if fewer
  // points follow it.
  setNumPoints(count);
  if (namesRead) {
    setTextureDirectory(DtString(dir));
    setTextureFilename(DtString(file));
  }
  if (tilesRead) setNumTextureTiles(tiles);
  // Incomplete points are dropped: 7 coordinates set points 0 and 1 and leave the others as they
  // were.
  for (int i = 0; i < maxPoints && 3 * (i + 1) <= coordinates; ++i)
    setPoint(i, DtVector64(v[3 * i], v[3 * i + 1], v[3 * i + 2]));
}

DtVdcAreaPdu::DtVdcAreaPdu(DtBufferPlaceHolder* holder) {
  initPdu(1080, holder);
  setViewerCommand(DtVdcArea);
  if (!holder) {
    setByteAt(50, 50);
    setByteAt(51, 50);
    setByteAt(kPointCount, 0);
  }
  setParamVersion(DtCURRENT_DRAW_CONTROL_VERSION);
}

DtVdcAreaPdu::DtVdcAreaPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcArea);
}

DtVdcAreaPdu::~DtVdcAreaPdu() {}

DtVdcAreaPduV0::DtVdcAreaPduV0(DtBufferPlaceHolder* holder) {
  // This form ends before offset 564, where the texture names begin. The accessors for names and
  // counts therefore test currentLayout() and do nothing, or return empty or zero, on such a PDU.
  initPdu(560, holder);
  setViewerCommand(DtVdcArea);
  if (!holder) setByteAt(42, 50);
}

DtVdcAreaPduV0::DtVdcAreaPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initReceived(pdu, holder, factory, DtVdcArea);
}

DtVdcAreaPduV0::~DtVdcAreaPduV0() {}
