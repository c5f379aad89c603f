// A draw PDU anchored by the attachment block: up to two anchors (positions,
// entities or other draw objects), relative locations, offset, colour and the
// flashing flag. Base of the line, poly-object, triangle, area, text and
// attribute PDUs; each of those sets its own length and command.
#pragma once
#include <qv/entityIdentifier.h>
#include <qv/vector.h>
#include <vistrelControl/vistrelDrawControlPdu.h>

class DtVdcAttachablePdu : public DtVistrelDrawControlPdu {
public:
  // After the common stem the first word names anchor 0, the second anchor
  // 1: NoAttach a position, Entity an entity, Object another draw object.
  // Fixed underlying type: any received byte is a valid value.
  enum DtVcObjectAttachment : int {
    DtVcObjectNoAttach = 0,
    DtVcObjectNoAttachNoAttach = 1,
    DtVcObjectAttachedToEntity = 2,
    DtVcObjectAttachedToObject = 3,
    DtVcObjectAttachedToEntityNoAttach = 4,
    DtVcObjectAttachedToObjectNoAttach = 5,
    DtVcObjectAttachedToNoAttachEntity = 6,
    DtVcObjectAttachedToNoAttachObject = 7,
    DtVcObjectAttachedToEntityObject = 8,
    DtVcObjectAttachedToObjectEntity = 9,
    DtVcObjectAttachedToEntityEntity = 10,
    DtVcObjectAttachedToObjectObject = 11
  };

  DtVdcAttachablePdu(const DtVdcAttachablePdu& o) = default;
  DtVdcAttachablePdu& operator=(const DtVdcAttachablePdu& o) = default;
  ~DtVdcAttachablePdu() override;

  virtual DtVcObjectAttachment attachmentType() const;
  // Screen positions: two signed bytes, x and y in percent (-100 to 100).
  virtual void attachTo(const char* p);
  virtual void attachTo(const char* p, const char* q);
  virtual void attachTo(const DtVector64& v);
  virtual void attachTo(DtNetU32 objectId);
  virtual void attachTo(const DtEntityIdentifier& e);
  virtual void attachTo(DtNetU32 o0, DtNetU32 o1);
  virtual void attachTo(const DtEntityIdentifier& e0, const DtEntityIdentifier& e1);
  virtual void attachTo(const DtVector64& v, const DtVector64& w);
  virtual void attachTo(const DtEntityIdentifier& e, DtNetU32 o);
  virtual void attachTo(DtNetU32 o, const DtEntityIdentifier& e);
  virtual void attachTo(const DtEntityIdentifier& e, const DtVector64& v);
  virtual void attachTo(const DtVector64& v, const DtEntityIdentifier& e);
  virtual void attachTo(DtNetU32 o, const DtVector64& v);
  virtual void attachTo(const DtVector64& v, DtNetU32 o);
  virtual void setRelativeLocation(unsigned char percent, int anchor);
  virtual unsigned char relativeLocation(int anchor) const;
  virtual void setOffset(const DtVector64& v);
  virtual DtVector64 offset() const;
  // Anchor 0 or 1; any other index gives the null id, 0 or the zero vector.
  virtual DtEntityIdentifier attachEntityId(int anchor) const;
  virtual DtNetU32 attachObjectId(int anchor) const;
  virtual DtVector64 position(int anchor) const;
  // Red, green, blue, alpha.
  virtual void setColor(const unsigned char* rgba);
  // The four colour bytes inside the PDU, valid while it keeps its buffer
  // (four zero bytes when a received PDU is too short to hold them).
  virtual const unsigned char* color() const;
  virtual void setFlashing(bool on);
  virtual bool flashing() const;
  virtual void setAttachmentType(DtVcObjectAttachment t);

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  using DtVistrelDrawControlPdu::typeString;
  // Printed name of an attachment type; "UnknownEnum" outside 0 to 11.
  static const char* typeString(DtVcObjectAttachment t);

protected:
  DtVdcAttachablePdu();
  // First byte after the block: where a family's own fields begin.
  int attachBlockEnd() const { return currentLayout() ? 152 : 140; }

private:
  struct Layout;
  const Layout& layout() const;
  void writePosition(int anchor, const DtVector64& v);
  void writeScreenPosition(int anchor, const char* p);
  void writeEntity(int anchor, const DtEntityIdentifier& e);
  void writeObject(int anchor, DtNetU32 o);
};
