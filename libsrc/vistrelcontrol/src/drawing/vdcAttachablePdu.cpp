/*
 * Reads and writes the attachment block of a draw PDU: what each of two anchors is fixed to, plus
 * an offset, colour and flashing flag. The fields sit in the packet bytes, and layout() supplies
 * their offsets for the current form or version 0, so block accessors ask it rather than use fixed
 * numbers. Each attachTo() overload sets the attachment type and writes the fields its arguments
 * supply, leaving the rest as they were. string() and setFromString() share one field order and
 * must change together.
 */
#include <cstdio>
#include <qv/dump.h>
#include <vistrelControl/vdcAttachablePdu.h>

// Offsets of the block's fields in one form.
struct DtVdcAttachablePdu::Layout {
  int attachmentType;
  // Pairs are indexed by anchor, 0 for the first and 1 for the second.
  int relativeLocation[2];
  int color;
  int entity[2];
  int object[2];
  int position[2];
  int offset;
};

const DtVdcAttachablePdu::Layout& DtVdcAttachablePdu::layout() const {
  // The offsets count from the start of the PDU. Entity ids take 6 bytes (56 to 62), object ids 4
  // (68 to 72) and positions 24 (80 to 104), so the second anchor's y is at 104 + 8 = 112.
  static const Layout current = {48, {50, 51}, 52, {56, 62}, {68, 72}, {80, 104}, 128};
  // Version 0 has one relative-location byte for both anchors.
  static const Layout v0 = {41, {42, 42}, 44, {48, 54}, {60, 64}, {68, 92}, 116};
  return currentLayout() ? current : v0;
}

DtVdcAttachablePdu::DtVdcAttachablePdu() {}
DtVdcAttachablePdu::~DtVdcAttachablePdu() {}

DtVdcAttachablePdu::DtVcObjectAttachment DtVdcAttachablePdu::attachmentType() const {
  return static_cast<DtVcObjectAttachment>(byteAt(layout().attachmentType));
}

void DtVdcAttachablePdu::setAttachmentType(DtVcObjectAttachment t) {
  setByteAt(layout().attachmentType, static_cast<unsigned char>(t));
}

// The anchor indexes a two-element array unchecked in this and the other write helpers, so it must
// be 0 or 1.
void DtVdcAttachablePdu::writePosition(int anchor, const DtVector64& v) {
  setNetField<DtNetVector64>(layout().position[anchor], v);
}

void DtVdcAttachablePdu::writeScreenPosition(int anchor, const char* p) {
  // A null pointer leaves the old position, although attachTo() has already set the attachment
  // type.
  if (!p) return;
  int at = layout().position[anchor];
  for (int i = 0; i < 2; ++i) {
    // Each byte is a signed count of hundredths: 50 becomes 0.5 and -25 becomes -0.25. The signed
    // char cast matters where plain char is unsigned, since -25 would read as 231. Two bytes are
    // read with no terminator needed, and z is not written.
    double d = static_cast<double>(static_cast<float>(static_cast<signed char>(p[i]))) / 100.0;
    setNetField<DtNetFloat64>(at + 8 * i, d);
  }
}

void DtVdcAttachablePdu::writeEntity(int anchor, const DtEntityIdentifier& e) {
  setNetField<DtNetEntityIdentifier>(layout().entity[anchor], e);
}

void DtVdcAttachablePdu::writeObject(int anchor, DtNetU32 o) {
  setNetField<DtNetU32>(layout().object[anchor], static_cast<unsigned int>(o));
}

void DtVdcAttachablePdu::attachTo(const char* p) {
  // A screen position uses the same attachment type as a world vector, so the type alone does not
  // tell them apart.
  setAttachmentType(DtVcObjectNoAttach);
  writeScreenPosition(0, p);
}

void DtVdcAttachablePdu::attachTo(const char* p, const char* q) {
  setAttachmentType(DtVcObjectNoAttachNoAttach);
  writeScreenPosition(0, p);
  writeScreenPosition(1, q);
}

void DtVdcAttachablePdu::attachTo(const DtVector64& v) {
  setAttachmentType(DtVcObjectNoAttach);
  writePosition(0, v);
}

void DtVdcAttachablePdu::attachTo(DtNetU32 o) {
  setAttachmentType(DtVcObjectAttachedToObject);
  writeObject(0, o);
}

void DtVdcAttachablePdu::attachTo(const DtEntityIdentifier& e) {
  setAttachmentType(DtVcObjectAttachedToEntity);
  writeEntity(0, e);
}

void DtVdcAttachablePdu::attachTo(DtNetU32 o0, DtNetU32 o1) {
  setAttachmentType(DtVcObjectAttachedToObjectObject);
  writeObject(0, o0);
  writeObject(1, o1);
}

void DtVdcAttachablePdu::attachTo(const DtEntityIdentifier& e0, const DtEntityIdentifier& e1) {
  setAttachmentType(DtVcObjectAttachedToEntityEntity);
  writeEntity(0, e0);
  writeEntity(1, e1);
}

void DtVdcAttachablePdu::attachTo(const DtVector64& v, const DtVector64& w) {
  setAttachmentType(DtVcObjectNoAttachNoAttach);
  writePosition(0, v);
  writePosition(1, w);
}

void DtVdcAttachablePdu::attachTo(const DtEntityIdentifier& e, DtNetU32 o) {
  // Mixed attachments use the slot that matches the argument order: the entity goes to entity slot
  // 0 and the object to object slot 1.
  setAttachmentType(DtVcObjectAttachedToEntityObject);
  writeEntity(0, e);
  writeObject(1, o);
}

void DtVdcAttachablePdu::attachTo(DtNetU32 o, const DtEntityIdentifier& e) {
  setAttachmentType(DtVcObjectAttachedToObjectEntity);
  writeObject(0, o);
  writeEntity(1, e);
}

void DtVdcAttachablePdu::attachTo(const DtEntityIdentifier& e, const DtVector64& v) {
  setAttachmentType(DtVcObjectAttachedToEntityNoAttach);
  writeEntity(0, e);
  writePosition(1, v);
}

void DtVdcAttachablePdu::attachTo(const DtVector64& v, const DtEntityIdentifier& e) {
  setAttachmentType(DtVcObjectAttachedToNoAttachEntity);
  writePosition(0, v);
  writeEntity(1, e);
}

void DtVdcAttachablePdu::attachTo(DtNetU32 o, const DtVector64& v) {
  setAttachmentType(DtVcObjectAttachedToObjectNoAttach);
  writeObject(0, o);
  writePosition(1, v);
}

void DtVdcAttachablePdu::attachTo(const DtVector64& v, DtNetU32 o) {
  setAttachmentType(DtVcObjectAttachedToNoAttachObject);
  writePosition(0, v);
  writeObject(1, o);
}

void DtVdcAttachablePdu::setRelativeLocation(unsigned char percent, int anchor) {
  // The current form has a byte per anchor, so other anchors are ignored. Version 0 accepts any
  // anchor because they share byte 42, and setting anchor 1 there also changes anchor 0.
  if (currentLayout() && anchor != 0 && anchor != 1) return;
  // Maps anchors other than 1 to index 0, which keeps the index in range for version 0, where the
  // test above does not apply.
  setByteAt(layout().relativeLocation[anchor == 1 ? 1 : 0], percent);
}

unsigned char DtVdcAttachablePdu::relativeLocation(int anchor) const {
  if (currentLayout() && anchor != 0 && anchor != 1) return 0;
  return byteAt(layout().relativeLocation[anchor == 1 ? 1 : 0]);
}

void DtVdcAttachablePdu::setOffset(const DtVector64& v) { setNetField<DtNetVector64>(layout().offset, v); }

DtVector64 DtVdcAttachablePdu::offset() const { return netField<DtNetVector64>(layout().offset); }

DtEntityIdentifier DtVdcAttachablePdu::attachEntityId(int anchor) const {
  // Unlike the write helpers, the readers check the anchor and answer a bad one with a null id,
  // zero or a default vector.
  if (anchor != 0 && anchor != 1) return DtEntityIdentifier::nullId;
  return netField<DtNetEntityIdentifier>(layout().entity[anchor]);
}

DtNetU32 DtVdcAttachablePdu::attachObjectId(int anchor) const {
  if (anchor != 0 && anchor != 1) return DtNetU32(0u);
  return netField<DtNetU32>(layout().object[anchor]);
}

DtVector64 DtVdcAttachablePdu::position(int anchor) const {
  if (anchor != 0 && anchor != 1) return DtVector64();
  return netField<DtNetVector64>(layout().position[anchor]);
}

void DtVdcAttachablePdu::setColor(const unsigned char* rgba) {
  if (rgba) writeBytes(layout().color, rgba, 4);
}

const unsigned char* DtVdcAttachablePdu::color() const {
  static const unsigned char none[4] = {0, 0, 0, 0};
  int at = layout().color;
  // Points into the PDU's own bytes, or to four zeros if the PDU is too short to hold a colour.
  // Copy the bytes if they must outlast a change to the PDU.
  return holds(at, 4) ? netRep() + at : none;
}

void DtVdcAttachablePdu::setFlashing(bool on) {
  int at = flagsOffset();
  unsigned char f = byteAt(at);
  // The flag is one bit of a shared byte, so the other bits are kept: 0x03 becomes 0x07 when
  // switched on, and 0x07 becomes 0x03 when switched off.
  setByteAt(at, on ? static_cast<unsigned char>(f | 0x04) : static_cast<unsigned char>(f & ~0x04));
}

bool DtVdcAttachablePdu::flashing() const { return (byteAt(flagsOffset()) & 0x04) != 0; }

const char* DtVdcAttachablePdu::typeString(DtVcObjectAttachment t) {
  switch (t) {
// The macro adds Dt to the case label but not to the text, so DtVcObjectNoAttach yields
// "VcObjectNoAttach".
#define NAME(v) case Dt##v: return #v;
    NAME(VcObjectNoAttach) NAME(VcObjectNoAttachNoAttach) NAME(VcObjectAttachedToEntity)
    NAME(VcObjectAttachedToObject) NAME(VcObjectAttachedToEntityNoAttach) NAME(VcObjectAttachedToObjectNoAttach)
    NAME(VcObjectAttachedToNoAttachEntity) NAME(VcObjectAttachedToNoAttachObject)
    NAME(VcObjectAttachedToEntityObject) NAME(VcObjectAttachedToObjectEntity)
    NAME(VcObjectAttachedToEntityEntity) NAME(VcObjectAttachedToObjectObject)
#undef NAME
  }
  return "UnknownEnum";
}

void DtVdcAttachablePdu::printData() const {
  DtVistrelDrawControlPdu::printData();
  DtVcObjectAttachment t = attachmentType();
  DtDumpEnum("Attachment type", typeString(t), static_cast<int>(t));
  DtDumpString("pos1", position(0).string());
  DtDumpString("pos2", position(1).string());
  DtDumpString("AttachEntityId1", attachEntityId(0).string());
  DtDumpString("AttachEntityId2", attachEntityId(1).string());
  DtDumpInteger("AttachObjectId1", static_cast<unsigned int>(attachObjectId(0)));
  DtDumpInteger("AttachObjectId2", static_cast<unsigned int>(attachObjectId(1)));
  DtDumpInteger("RelativeLocation(percent)", relativeLocation(0));
  DtDumpString("Offset", offset().string());
  const unsigned char* c = color();
  static const unsigned char none[4] = {0, 0, 0, 0};
  if (!c) c = none;
  DtDumpString("Color", "");
  DtDumpInteger(" r", c[0]);
  DtDumpInteger(" g", c[1]);
  DtDumpInteger(" b", c[2]);
  DtDumpInteger(" a", c[3]);
  DtDumpBoolean("Flashing", flashing());
}

const char* DtVdcAttachablePdu::string() const {
  DtVector64 p0 = position(0), p1 = position(1);
  // Entity id texts live in the identifiers: keep both alive while formatting.
  DtEntityIdentifier e0 = attachEntityId(0), e1 = attachEntityId(1);
  const unsigned char* c = color();
  static const unsigned char none[4] = {0, 0, 0, 0};
  if (!c) c = none;
  // The returned pointer refers to this buffer, so it holds only until the buffer is next changed.
  textBuffer().clear();
  // Writes 19 fields. The offset and the second anchor's relative location are not among them. The
  // casts matter because a variadic call does no conversion to match the format.
  appendText("%u %d %d %f %f %f %f %f %f %s %s %u %u %d %d %d %d %d %d", static_cast<unsigned int>(objectId()),
             static_cast<int>(static_cast<unsigned int>(type())), static_cast<int>(attachmentType()), p0.x(), p0.y(),
             p0.z(), p1.x(), p1.y(), p1.z(), e0.string(), e1.string(), static_cast<unsigned int>(attachObjectId(0)),
             static_cast<unsigned int>(attachObjectId(1)), static_cast<int>(relativeLocation(0)), c[0], c[1], c[2],
             c[3], flashing() ? 1 : 0);
  return textBuffer().c_str();
}

void DtVdcAttachablePdu::setFromString(const char* text) {
  if (!text) return;
  // A field the text does not hold keeps the value the PDU has.
  unsigned int id = objectId();
  int drawType = static_cast<int>(static_cast<unsigned int>(type()));
  int attachment = static_cast<int>(attachmentType());
  DtVector64 p0 = position(0), p1 = position(1);
  // These are floats because %f in sscanf stores a float; passing doubles would need %lf.
  float x0 = static_cast<float>(p0.x()), y0 = static_cast<float>(p0.y()), z0 = static_cast<float>(p0.z());
  float x1 = static_cast<float>(p1.x()), y1 = static_cast<float>(p1.y()), z1 = static_cast<float>(p1.z());
  // The size goes with %63s below: 63 characters plus the terminator.
  char e0[64], e1[64];
  // The identifier is a temporary that holds its own text, so the text is copied before the
  // statement ends.
  std::snprintf(e0, sizeof e0, "%s", attachEntityId(0).string());
  std::snprintf(e1, sizeof e1, "%s", attachEntityId(1).string());
  unsigned int o0 = attachObjectId(0), o1 = attachObjectId(1);
  int relative = relativeLocation(0);
  const unsigned char* c = color();
  int r = c ? c[0] : 0, g = c ? c[1] : 0, b = c ? c[2] : 0, a = c ? c[3] : 0;
  int flash = flashing() ? 1 : 0;

  // Scanning stops at the first field that does not match. For "7 2" the id becomes 7 and the draw
  // type 2, and the remaining variables keep what was loaded above.
  std::sscanf(text, "%u %d %d %f %f %f %f %f %f %63s %63s %u %u %d %d %d %d %d %d", &id, &drawType, &attachment,
              &x0, &y0, &z0, &x1, &y1, &z1, e0, e1, &o0, &o1, &relative, &r, &g, &b, &a, &flash);

  setObjectId(id);
  setType(static_cast<unsigned int>(drawType));
  // The three calls are used to store both positions, entities and objects whatever the attachment
  // type is. Each also overwrites the type, so setAttachmentType() has to come after them.
  attachTo(DtVector64(x0, y0, z0), DtVector64(x1, y1, z1));
  attachTo(DtEntityIdentifier(e0), DtEntityIdentifier(e1));
  attachTo(DtNetU32(o0), DtNetU32(o1));
  // The cast keeps the low 8 bits, so 300 is stored as 44; the colour parts below behave the same
  // way.
  setRelativeLocation(static_cast<unsigned char>(relative), 0);
  setAttachmentType(static_cast<DtVcObjectAttachment>(attachment));
  unsigned char rgba[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                           static_cast<unsigned char>(b), static_cast<unsigned char>(a)};
  setColor(rgba);
  // Only 1 switches flashing on; another number, such as 2, switches it off.
  setFlashing(flash == 1);
}
