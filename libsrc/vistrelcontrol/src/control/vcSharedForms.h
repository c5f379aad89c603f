// The layouts that two view-control PDUs share, with their dump and text
// forms written once: the mimic and tether PDUs (an attached entity with an
// offset and an orientation), and their track forms (an attached and a
// tracked entity with an offset). Each class keeps its own name, command and
// labels and calls these.
#pragma once
#include <qv/entityIdentifier.h>
#include <qv/pdu.h>
#include <qv/vector.h>
#include <string>
#include <vistrelControl/vistrelControlPdu.h>

namespace vcForms {

// Mimic and tether: 130 bytes; offset (three floats) at 36, orientation at
// 48, attached entity at 60, its marking at 66.
namespace attached {
const int length = 130;
DtVector64 offset(const DtBaseMsg& m);
void setOffset(DtBaseMsg& m, const DtVector64& v);
DtTaitBryan orientation(const DtBaseMsg& m);
void setOrientation(DtBaseMsg& m, const DtTaitBryan& o);
DtEntityIdentifier attachId(const DtBaseMsg& m);
void setAttachId(DtBaseMsg& m, const DtEntityIdentifier& id);
DtString marking(const DtBaseMsg& m);
void setMarking(DtBaseMsg& m, const DtString& text);
// The lines after the header's: attached entity, its marking, then the
// offset and the orientation under the class's own labels.
void print(const DtBaseMsg& m, const char* offsetLabel, const char* orientationLabel);
std::string text(const DtBaseMsg& m);
void setFromText(DtVistrelControlPdu& pdu, const char* text);
}  // namespace attached

// Mimic-track and tether-track: 188 bytes; offset (three floats) at 36,
// attached entity at 48, tracked entity at 54, their markings at 60 and 124.
namespace attachedTrack {
const int length = 188;
DtVector64 offset(const DtBaseMsg& m);
void setOffset(DtBaseMsg& m, const DtVector64& v);
DtEntityIdentifier attachId(const DtBaseMsg& m);
void setAttachId(DtBaseMsg& m, const DtEntityIdentifier& id);
DtEntityIdentifier trackId(const DtBaseMsg& m);
void setTrackId(DtBaseMsg& m, const DtEntityIdentifier& id);
DtString attachMarking(const DtBaseMsg& m);
void setAttachMarking(DtBaseMsg& m, const DtString& text);
DtString trackMarking(const DtBaseMsg& m);
void setTrackMarking(DtBaseMsg& m, const DtString& text);
void print(const DtBaseMsg& m);
std::string text(const DtBaseMsg& m);
void setFromText(DtVistrelControlPdu& pdu, const char* text);
}  // namespace attachedTrack

}  // namespace vcForms
