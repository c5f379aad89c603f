/*
 * Holds an anchor for a drawn object and writes one or two such anchors into an attachable PDU. An
 * anchor is a location, an entity, a draw object or nothing, and attachmentType_ tells which of
 * its fields counts. The setters for the first three switch that type and reset the fields of the
 * other kinds. The DtVdcSetPduAttach functions read the type, choose the matching attachTo
 * overload and add a relative location for draw objects.
 */
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcAttachablePdu.h>
#include <vistrelControl/vdcTruncate.h>

// With no anchor chosen the type is DtVdcAttachNone, which the PDU functions treat as the world
// origin.
DtVdc3DAttachPoint::DtVdc3DAttachPoint()
    : drawObjectId_(0), relativePosition_(0.0), attachmentType_(DtVdcAttachNone) {}

DtVdc3DAttachPoint::DtVdc3DAttachPoint(const DtVector64& location)
    : location_(location), drawObjectId_(0), relativePosition_(0.0), attachmentType_(DtVdcAttachLocation) {}

DtVdc3DAttachPoint::DtVdc3DAttachPoint(const DtEntityIdentifier& entity)
    : entityId_(entity), drawObjectId_(0), relativePosition_(0.0), attachmentType_(DtVdcAttachEntity) {}

DtVdc3DAttachPoint::DtVdc3DAttachPoint(unsigned drawObjectId, double relativePosition)
    : drawObjectId_(drawObjectId), relativePosition_(relativePosition), attachmentType_(DtVdcAttachDrawObject) {}

DtVdc3DAttachPoint::DtVdc3DAttachPoint(const DtVdc3DAttachPoint& o)
    : location_(o.location_), entityId_(o.entityId_), drawObjectId_(o.drawObjectId_),
      relativePosition_(o.relativePosition_), attachmentType_(o.attachmentType_) {}

DtVdc3DAttachPoint& DtVdc3DAttachPoint::operator=(const DtVdc3DAttachPoint& o) {
  if (this != &o) {
    location_ = o.location_;
    entityId_ = o.entityId_;
    drawObjectId_ = o.drawObjectId_;
    relativePosition_ = o.relativePosition_;
    attachmentType_ = o.attachmentType_;
  }
  return *this;
}

DtVdc3DAttachPoint::~DtVdc3DAttachPoint() {}

int DtVdc3DAttachPoint::attachmentType() const { return attachmentType_; }

DtVector64 DtVdc3DAttachPoint::location() const { return location_; }

// Writing through this reference changes the coordinates but not attachmentType_. On an entity
// anchor the new coordinates are therefore ignored when the PDU is filled; setLocation also
// switches the type.
DtVector64& DtVdc3DAttachPoint::location() { return location_; }

void DtVdc3DAttachPoint::setLocation(DtVector64 location) {
  location_ = location;
  attachmentType_ = DtVdcAttachLocation;
  // Clears the other identifiers so that none is left from an earlier anchor. relativePosition_ is
  // kept, but it is read only for draw objects.
  drawObjectId_ = 0;
  entityId_ = DtEntityIdentifier();
}

unsigned DtVdc3DAttachPoint::drawObjectId() const { return drawObjectId_; }

// Leaves relativePosition_ alone, so it can be set before or after this call, and a value from an
// earlier draw object carries over.
void DtVdc3DAttachPoint::setDrawObjectId(unsigned drawObjectId) {
  drawObjectId_ = drawObjectId;
  attachmentType_ = DtVdcAttachDrawObject;
  location_ = DtVector64();
  entityId_ = DtEntityIdentifier();
}

double DtVdc3DAttachPoint::relativePosition() const { return relativePosition_; }

// Does not change the type: on a location or entity anchor the value is stored but has no effect
// on the PDU.
void DtVdc3DAttachPoint::setRelativePosition(double relativePosition) { relativePosition_ = relativePosition; }

DtEntityIdentifier DtVdc3DAttachPoint::entityId() const { return entityId_; }

void DtVdc3DAttachPoint::setEntityId(const DtEntityIdentifier& entityId) {
  entityId_ = entityId;
  attachmentType_ = DtVdcAttachEntity;
  drawObjectId_ = 0;
  location_ = DtVector64();
}

unsigned char DtVdcRelativeLocationByte(double relativePosition) { return DtVdcTruncToU8(relativePosition); }

void DtVdcSetPduAttach(DtVdcAttachablePdu& pdu, const DtVdc3DAttachPoint& anchor) {
  switch (anchor.attachmentType()) {
    case DtVdc3DAttachPoint::DtVdcAttachLocation:
      pdu.attachTo(anchor.location());
      break;
    case DtVdc3DAttachPoint::DtVdcAttachEntity:
      pdu.attachTo(anchor.entityId());
      break;
    case DtVdc3DAttachPoint::DtVdcAttachDrawObject:
      // The DtNetU32 argument type selects the attachTo overload for a draw object id, as opposed
      // to those for a position or an entity.
      pdu.attachTo(DtNetU32(anchor.drawObjectId()));
      pdu.setRelativeLocation(DtVdcRelativeLocationByte(anchor.relativePosition()), 0);
      break;
    default:  // nothing anchored: the world origin
      pdu.attachTo(DtVector64());
      break;
  }
}

namespace {
// How an anchor takes part in a two-anchor attachment: a position (types 0
// and 1), an entity or a draw object.
enum AnchorKind { Position, Entity, Object };

// Folds the none and location types into Position, so two anchors need three kinds each instead of
// four; positionOf separates them again.
AnchorKind kindOf(const DtVdc3DAttachPoint& a) {
  switch (a.attachmentType()) {
    case DtVdc3DAttachPoint::DtVdcAttachEntity:
      return Entity;
    case DtVdc3DAttachPoint::DtVdcAttachDrawObject:
      return Object;
    default:
      return Position;
  }
}

// Type 0 stands at the world origin, type 1 at its location.
DtVector64 positionOf(const DtVdc3DAttachPoint& a) {
  return a.attachmentType() == DtVdc3DAttachPoint::DtVdcAttachLocation ? a.location() : DtVector64();
}

// The start's kind is already fixed in the type Start, so this switch only settles the end. Three
// start types times three end kinds reach nine attachTo overloads without a nested switch.
template <class Start>
void attachWithEnd(DtVdcAttachablePdu& pdu, const Start& start, const DtVdc3DAttachPoint& end) {
  switch (kindOf(end)) {
    case Position:
      pdu.attachTo(start, positionOf(end));
      break;
    case Entity:
      pdu.attachTo(start, end.entityId());
      break;
    case Object:
      pdu.attachTo(start, DtNetU32(end.drawObjectId()));
      break;
  }
}
}  // namespace

// Relative location index 0 belongs to the start and index 1 to the end. For an entity start and
// draw object 7 as end, this calls attachTo with the entity id and DtNetU32(7), then writes index
// 1 only.
void DtVdcSetPduAttach(DtVdcAttachablePdu& pdu, const DtVdc3DAttachPoint& start, const DtVdc3DAttachPoint& end) {
  switch (kindOf(start)) {
    case Position:
      attachWithEnd(pdu, positionOf(start), end);
      break;
    case Entity:
      attachWithEnd(pdu, start.entityId(), end);
      break;
    case Object:
      pdu.setRelativeLocation(DtVdcRelativeLocationByte(start.relativePosition()), 0);
      attachWithEnd(pdu, DtNetU32(start.drawObjectId()), end);
      break;
  }
  // Stands after the switch because the end can be a draw object whatever the start is.
  if (kindOf(end) == Object) pdu.setRelativeLocation(DtVdcRelativeLocationByte(end.relativePosition()), 1);
}
