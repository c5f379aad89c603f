// Base of every draw object: an identifier, the object's own draw-control PDU
// and the operation that brings that PDU up to date.
//
// A concrete draw object owns one current-form PDU, writes its id and draw
// type into it and fills it in its constructor, and changes it only in
// updatePdu(); attribute setters only store. The remote drawer runs
// updatePdu() before every send.
#pragma once
#include <vistrelControl/vdcColor.h>
#include <vistrelControl/vistrelDrawControlPdu.h>

class DtVdcAttachablePdu;

class DtVdcObject {
public:
  explicit DtVdcObject(unsigned id);
  DtVdcObject(const DtVdcObject& o);
  DtVdcObject& operator=(const DtVdcObject& o);
  virtual ~DtVdcObject();

  virtual unsigned id() const;
  // Stores the id and writes it into the PDU's object id, so a client that
  // renumbers an object keeps its PDU in step.
  virtual void setId(unsigned id);
  // The owned PDU; valid for the object's life.
  virtual DtVistrelDrawControlPdu* pdu() = 0;
  virtual void updatePdu() = 0;

private:
  unsigned id_;
};

// A colour as the four bytes of a PDU: red, green, blue, alpha, each the low
// 8 bits of its channel.
void DtVdcColorBytes(const DtVdcColor& color, unsigned char rgba[4]);
// The colour's four bytes through the block's (virtual) colour setter.
void DtVdcSetPduColor(DtVdcAttachablePdu& pdu, const DtVdcColor& color);
