// The anchor of a 3D draw object: a world location, an entity or another
// draw object (with a relative position on it, in percent), and the rules by
// which one or two anchors are written into a PDU's attachment block.
#pragma once
#include <qv/entityIdentifier.h>
#include <qv/vector.h>

class DtVdcAttachablePdu;

class DtVdc3DAttachPoint {
public:
  enum { DtVdcAttachNone = 0, DtVdcAttachLocation = 1, DtVdcAttachEntity = 2, DtVdcAttachDrawObject = 3 };

  // Type 0: nothing anchored; written as the world origin.
  DtVdc3DAttachPoint();
  explicit DtVdc3DAttachPoint(const DtVector64& location);
  explicit DtVdc3DAttachPoint(const DtEntityIdentifier& entity);
  DtVdc3DAttachPoint(unsigned drawObjectId, double relativePosition);
  DtVdc3DAttachPoint(const DtVdc3DAttachPoint& o);
  DtVdc3DAttachPoint& operator=(const DtVdc3DAttachPoint& o);
  virtual ~DtVdc3DAttachPoint();

  // 0 none, 1 location, 2 entity, 3 draw object.
  virtual int attachmentType() const;
  virtual DtVector64 location() const;
  // Changes through the reference leave the type as it is.
  virtual DtVector64& location();
  // The three anchor setters set the type and reset the two other anchor
  // fields; the relative position survives every change of type.
  virtual void setLocation(DtVector64 location);
  virtual unsigned drawObjectId() const;
  virtual void setDrawObjectId(unsigned drawObjectId);
  virtual double relativePosition() const;
  virtual void setRelativePosition(double relativePosition);
  virtual DtEntityIdentifier entityId() const;
  virtual void setEntityId(const DtEntityIdentifier& entityId);

private:
  DtVector64 location_;
  DtEntityIdentifier entityId_;
  unsigned drawObjectId_;
  double relativePosition_;
  int attachmentType_;
};

// A relative position as the block's relative-location byte: truncated
// toward zero to an int, low 8 bits (50.9 gives 50, 300.0 gives 44).
unsigned char DtVdcRelativeLocationByte(double relativePosition);

// Writes one anchor into the attachment block (attachment type 0, 2 or 3).
void DtVdcSetPduAttach(DtVdcAttachablePdu& pdu, const DtVdc3DAttachPoint& anchor);
// Writes a start and an end anchor (attachment type 1 or 4 to 11).
void DtVdcSetPduAttach(DtVdcAttachablePdu& pdu, const DtVdc3DAttachPoint& start, const DtVdc3DAttachPoint& end);
