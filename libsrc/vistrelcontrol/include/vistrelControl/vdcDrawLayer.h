// A named draw layer: the simplest draw object. Its layer PDU declares the
// layer to the viewer; objects are added to it with layer commands.
#pragma once
#include <qv/dtString.h>
#include <vistrelControl/vdcLayerPdu.h>
#include <vistrelControl/vdcObject.h>

class DtVdcDrawLayerObject : public DtVdcObject {
public:
  // The PDU is ready to send once built: type 2590, the id and the name.
  DtVdcDrawLayerObject(unsigned id, const DtString& name);
  DtVdcDrawLayerObject(const DtVdcDrawLayerObject& o);
  DtVdcDrawLayerObject& operator=(const DtVdcDrawLayerObject& o);
  ~DtVdcDrawLayerObject() override;

  DtVistrelDrawControlPdu* pdu() override;
  // Writes the name into the layer PDU.
  void updatePdu() override;

  // Fixed at construction.
  virtual DtString layerName() const;

private:
  DtString name_;
  DtVdcLayerPdu pdu_;
};
