// A text laid over the viewer's picture at a screen position.
#pragma once
#include <qv/dtString.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcTextPdu.h>
#include <vistrelControl/vdcVector2D.h>

class DtVdcText2DObject : public DtVdcObject {
public:
  // position: screen fractions (0 to 1).
  DtVdcText2DObject(unsigned id, const DtString& text, const DtVdcVector2D& position, DtVdcColor color, bool flashing);
  DtVdcText2DObject(const DtVdcText2DObject& o);
  DtVdcText2DObject& operator=(const DtVdcText2DObject& o);
  ~DtVdcText2DObject() override;

  // A DtVdcTextPdu of type 2561.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtString text() const;
  virtual DtString& text();
  virtual void setText(const DtString& text);
  virtual DtVdcVector2D position() const;
  virtual DtVdcVector2D& position();
  virtual void setPosition(const DtVdcVector2D& position);
  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);

  // The steps of updatePdu(). The text goes first: it resizes the PDU.
  virtual void setPduAttach();
  virtual void setPduColor();
  virtual void setPduFlashing();
  virtual void setPduText();

private:
  DtVdcVector2D position_;
  DtVdcColor color_;
  bool flashing_;
  DtString text_;
  DtVdcTextPdu pdu_;
};
