/*
 * Reads, writes, dumps and converts to text the two byte layouts that pairs of view-control PDUs
 * share. The functions keep no state of their own: the accessors go to fixed byte offsets in the
 * message they are given, and the dump and text functions are built on those accessors. text()
 * writes fields separated by blanks, or by commas when a marking itself holds a blank.
 * setFromText() lets readMarkedText tell the two forms apart by looking for a comma, then stores
 * the parsed fields through the setters.
 */
#include <cstdarg>
#include <cstdio>
#include <qv/dump.h>

#include "vcFields.h"
#include "vcSharedForms.h"

namespace vcForms {
namespace {
// printf-style text of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats in two passes: the first measures the text, the second writes it into a string of
// exactly that size. An empty result or a formatting error gives an empty string.
std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The first vsnprintf uses up ap, so the second pass needs its own copy, taken beforehand.
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string s;
  if (n > 0) {
    // One extra character makes room for the terminator vsnprintf writes, and the later resize
    // drops it again. For "abc", n is 3, the buffer is 4 and the result has length 3.
    s.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&s[0], s.size(), fmt, ap2);
    s.resize(static_cast<size_t>(n));
  }
  va_end(ap2);
  return s;
}
}  // namespace

namespace attached {
// The 6-byte entity id at 60 ends here, and 66 + 64 marking bytes gives 130, the full length of
// the layout.
const long kMarkingAt = 66;

DtVector64 offset(const DtBaseMsg& m) { return vcFields::floatVector(m, 36); }
// The three components are stored as 4-byte floats in bytes 36-47, so doubles lose precision on
// the way in.
void setOffset(DtBaseMsg& m, const DtVector64& v) { vcFields::setFloatVector(m, 36, v); }
DtTaitBryan orientation(const DtBaseMsg& m) { return m.netField<DtNetEulerAngles>(48); }
void setOrientation(DtBaseMsg& m, const DtTaitBryan& o) { m.setNetField<DtNetEulerAngles>(48, o); }
DtEntityIdentifier attachId(const DtBaseMsg& m) { return vcFields::entity(m, 60); }
void setAttachId(DtBaseMsg& m, const DtEntityIdentifier& id) { vcFields::setEntity(m, 60, id); }
DtString marking(const DtBaseMsg& m) { return vcFields::marking(m, kMarkingAt, length); }
void setMarking(DtBaseMsg& m, const DtString& text) { vcFields::setMarking(m, kMarkingAt, text); }

void print(const DtBaseMsg& m, const char* offsetLabel, const char* orientationLabel) {
  DtDumpString("AttachTo:", attachId(m).string());
  DtDumpString("AttachTo (MarkingText):", marking(m));
  DtDumpString(offsetLabel, offset(m).string());
  DtDumpString(orientationLabel, orientation(m).string());
}

std::string text(const DtBaseMsg& m) {
  std::string id = attachId(m).string();
  DtVector64 v = offset(m);
  DtTaitBryan o = orientation(m);
  DtString mark = marking(m);
  // A blank inside the marking would read as a field separator in the blank form. A marking such
  // as "Tank 1" therefore switches the whole text to commas, and setFromText then recognises the
  // form by them.
  if (vcFields::hasBlank(mark))
    return format("%s,%lf,%lf,%lf,%f,%f,%f,%s", id.c_str(), v.x(), v.y(), v.z(), o.psi(), o.theta(), o.phi(),
                  mark.c_str());
  return format("%s %lf %lf %lf %f %f %f %s", id.c_str(), v.x(), v.y(), v.z(), o.psi(), o.theta(), o.phi(),
                mark.c_str());
}

// Overwrites each field of the layout. A number missing from the text is stored as 0 and does not
// keep the PDU's earlier value.
void setFromText(DtVistrelControlPdu& pdu, const char* text) {
  // The kinds string fixes the meaning of the indexes: numbers 0-2 are the offset, read as
  // doubles, and 3-5 are psi, theta and phi, read as floats. The order must match text().
  vcFields::MarkedText t = vcFields::readMarkedText(pdu, text, 1, "dddfff", 1);
  setMarking(pdu, t.markings[0].c_str());
  setAttachId(pdu, DtEntityIdentifier(t.ids[0].c_str()));
  setOffset(pdu, DtVector64(t.numbers[0], t.numbers[1], t.numbers[2]));
  setOrientation(pdu, DtTaitBryan(t.numbers[3], t.numbers[4], t.numbers[5]));
}
}  // namespace attached

namespace attachedTrack {
const long kAttachMarkingAt = 60;
// The two markings lie back to back: 60 + 64 is 124, and 124 + 64 is 188, the full length.
const long kTrackMarkingAt = 124;

DtVector64 offset(const DtBaseMsg& m) { return vcFields::floatVector(m, 36); }
void setOffset(DtBaseMsg& m, const DtVector64& v) { vcFields::setFloatVector(m, 36, v); }
DtEntityIdentifier attachId(const DtBaseMsg& m) { return vcFields::entity(m, 48); }
void setAttachId(DtBaseMsg& m, const DtEntityIdentifier& id) { vcFields::setEntity(m, 48, id); }
DtEntityIdentifier trackId(const DtBaseMsg& m) { return vcFields::entity(m, 54); }
void setTrackId(DtBaseMsg& m, const DtEntityIdentifier& id) { vcFields::setEntity(m, 54, id); }
DtString attachMarking(const DtBaseMsg& m) { return vcFields::marking(m, kAttachMarkingAt, length); }
void setAttachMarking(DtBaseMsg& m, const DtString& text) { vcFields::setMarking(m, kAttachMarkingAt, text); }
DtString trackMarking(const DtBaseMsg& m) { return vcFields::marking(m, kTrackMarkingAt, length); }
void setTrackMarking(DtBaseMsg& m, const DtString& text) { vcFields::setMarking(m, kTrackMarkingAt, text); }

void print(const DtBaseMsg& m) {
  DtDumpString("AttachId:", attachId(m).string());
  DtDumpString("AttachId (MarkingText):", attachMarking(m));
  DtDumpString("TrackId:", trackId(m).string());
  DtDumpString("TrackId (MarkingText):", trackMarking(m));
  DtDumpString("Offset:", offset(m).string());
}

std::string text(const DtBaseMsg& m) {
  std::string attach = attachId(m).string();
  std::string track = trackId(m).string();
  DtVector64 v = offset(m);
  DtString am = attachMarking(m);
  DtString tm = trackMarking(m);
  // One marking with a blank is enough to put the whole text into the comma form.
  if (vcFields::hasBlank(am) || vcFields::hasBlank(tm))
    return format("%s,%s,%lf,%lf,%lf,%s,%s", attach.c_str(), track.c_str(), v.x(), v.y(), v.z(), am.c_str(),
                  tm.c_str());
  return format("%s %s %lf %lf %lf %s %s", attach.c_str(), track.c_str(), v.x(), v.y(), v.z(), am.c_str(),
                tm.c_str());
}

void setFromText(DtVistrelControlPdu& pdu, const char* text) {
  // Ids and markings both come in the order attached, then tracked, as text() writes them.
  vcFields::MarkedText t = vcFields::readMarkedText(pdu, text, 2, "ddd", 2);
  setAttachMarking(pdu, t.markings[0].c_str());
  setTrackMarking(pdu, t.markings[1].c_str());
  setAttachId(pdu, DtEntityIdentifier(t.ids[0].c_str()));
  setTrackId(pdu, DtEntityIdentifier(t.ids[1].c_str()));
  setOffset(pdu, DtVector64(t.numbers[0], t.numbers[1], t.numbers[2]));
}
}  // namespace attachedTrack

}  // namespace vcForms
