// A text placed in the viewer's world at an anchor (a location, an entity
// or another draw object).
#pragma once
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcTextPdu.h>

class DtVdcText3DObject : public DtVdcObject {
public:
  // enuOffset: the offset from the anchor in its east-north-up frame.
  DtVdcText3DObject(unsigned id, const DtString& text, const DtVdc3DAttachPoint& attachment,
                    const DtVector64& enuOffset, DtVdcColor color, bool flashing);
  DtVdcText3DObject(const DtVdcText3DObject& o);
  DtVdcText3DObject& operator=(const DtVdcText3DObject& o);
  ~DtVdcText3DObject() override;

  // A DtVdcTextPdu of type 2562.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtString text() const;
  virtual DtString& text();
  virtual void setText(const DtString& text);
  virtual DtVdc3DAttachPoint attachment() const;
  virtual DtVdc3DAttachPoint& attachment();
  virtual void setAttachment(const DtVdc3DAttachPoint& attachment);
  virtual DtVector64 enuOffset() const;
  virtual DtVector64& enuOffset();
  virtual void setEnuOffset(const DtVector64& offset);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu(). The text goes first: it resizes the PDU.
  virtual void setPduAttach();
  virtual void setPduOffset();
  virtual void setPduColor();
  virtual void setPduFlashing();
  virtual void setPduText();

private:
  DtVdc3DAttachPoint attachment_;
  DtVector64 enuOffset_;
  DtVdcColor color_;
  bool flashing_;
  DtString text_;
  DtVdcTextPdu pdu_;
};
