// A textured area in the viewer's world, given by its vertices.
#pragma once
#include <vector>
#include <qv/dtString.h>
#include <qv/vector.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdcPolyObjectPdu.h>

class DtVdcArea3DObject : public DtVdcObject {
public:
  // The number of vertices is fixed here (or by assignment). The PDU carries
  // at most DtVdcAreaPduBase::maxPoints (16) of them.
  DtVdcArea3DObject(unsigned id, std::vector<DtVector64> vertices, DtVdcColor color, const DtString& textureDirectory,
                    const DtString& textureFilename, int numTextureTiles, bool flashing);
  DtVdcArea3DObject(const DtVdcArea3DObject& o);
  DtVdcArea3DObject& operator=(const DtVdcArea3DObject& o);
  ~DtVdcArea3DObject() override;

  // A DtVdcAreaPdu of type 2555. Its attachment, offset, scale, rotation,
  // fill and pattern stay as the PDU was built.
  DtVistrelDrawControlPdu* pdu() override;
  void updatePdu() override;

  virtual DtVdcColor color() const;
  virtual DtVdcColor& color();
  virtual void setColor(const DtVdcColor& color);
  virtual bool flashing() const;
  virtual void setFlashing(bool on);
  virtual DtString textureDirectory() const;
  virtual void setTextureDirectory(const DtString& directory);
  virtual DtString textureFilename() const;
  virtual void setTextureFilename(const DtString& filename);
  virtual int numTextureTiles() const;
  virtual void setNumTextureTiles(int n);
  // Vertex i; the zero vector for an index outside the list.
  virtual DtVector64 vertex(int i) const;
  // Replaces vertex i; an index outside the list changes nothing.
  virtual void setVertex(int i, const DtVector64& v);

  // The steps of updatePdu().
  virtual void setPduPoints();
  virtual void setPduFlashing();
  virtual void setPduColor();
  virtual void setPduTexture();

private:
  DtVdcColor color_;
  bool flashing_;
  int vertexCount_;
  std::vector<DtVector64> vertices_;
  DtString textureFilename_;
  DtString textureDirectory_;
  int numTextureTiles_;
  DtVdcAreaPdu pdu_;
};
