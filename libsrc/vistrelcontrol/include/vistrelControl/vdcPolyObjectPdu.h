// Shape PDUs: the poly object (family 2540: circle, sphere, square, cube,
// cylinder), the triangle (2550) and the area (2553). They share a shape part
// after the attachment block: fill flag, pattern, scale and rotation.
#pragma once
#include <qv/vector.h>
#include <vistrelControl/vdcAttachablePdu.h>

class DtVdcPolyObjectPduBase : public DtVdcAttachablePdu {
public:
  DtVdcPolyObjectPduBase(const DtVdcPolyObjectPduBase& o) = default;
  DtVdcPolyObjectPduBase& operator=(const DtVdcPolyObjectPduBase& o) = default;
  ~DtVdcPolyObjectPduBase() override;

  // Bit 0x40 of the flags byte.
  virtual void setFill(bool on);
  virtual bool fill() const;
  virtual void setPattern(DtNetU32 pattern);
  virtual DtNetU32 pattern() const;
  // Carried as 32-bit floats.
  virtual void setScale(const DtVector64& scale);
  virtual DtVector64 scale() const;
  virtual void setRotation(const DtTaitBryan& rotation);
  virtual DtTaitBryan rotation() const;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcPolyObjectPduBase();
  // End of the shape part: where the triangle's and the area's fields begin.
  int shapePartEnd() const { return currentLayout() ? 180 : 168; }

private:
  int shapePart() const { return attachBlockEnd(); }
};

class DtVdcPolyObjectPdu : public DtVdcPolyObjectPduBase {
public:
  explicit DtVdcPolyObjectPdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcPolyObjectPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcPolyObjectPdu() override;
};

class DtVdcPolyObjectPduV0 : public DtVdcPolyObjectPduBase {
public:
  explicit DtVdcPolyObjectPduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcPolyObjectPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcPolyObjectPduV0() override;
};

class DtVdcTrianglePduBase : public DtVdcPolyObjectPduBase {
public:
  DtVdcTrianglePduBase(const DtVdcTrianglePduBase& o) = default;
  DtVdcTrianglePduBase& operator=(const DtVdcTrianglePduBase& o) = default;
  ~DtVdcTrianglePduBase() override;

  // Points 0 to 2; other indexes are ignored and read as (0, 0, 0).
  virtual void setPoint(int i, const DtVector64& v);
  virtual DtVector64 point(int i) const;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcTrianglePduBase();
};

class DtVdcTrianglePdu : public DtVdcTrianglePduBase {
public:
  explicit DtVdcTrianglePdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcTrianglePdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcTrianglePdu() override;
};

class DtVdcTrianglePduV0 : public DtVdcTrianglePduBase {
public:
  explicit DtVdcTrianglePduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcTrianglePduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcTrianglePduV0() override;
};

// Up to 16 points, a point count and a texture. The version-0 area (560
// bytes) carries the points only: its point count, tile count and texture
// names read as 0 and empty, and setting them changes nothing.
class DtVdcAreaPduBase : public DtVdcPolyObjectPduBase {
public:
  static constexpr int maxPoints = 16;
  // Bytes of each texture name field.
  static constexpr int textureNameSize = 256;

  DtVdcAreaPduBase(const DtVdcAreaPduBase& o) = default;
  DtVdcAreaPduBase& operator=(const DtVdcAreaPduBase& o) = default;
  ~DtVdcAreaPduBase() override;

  // The low 8 bits of n.
  virtual void setNumPoints(int n);
  virtual int numPoints() const;
  // Points 0 to 15, whatever the count; other indexes are ignored and read
  // as (0, 0, 0).
  virtual void setPoint(int i, const DtVector64& v);
  virtual DtVector64 point(int i) const;
  // At most 256 bytes, NUL-padded; a name of 256 bytes or more fills the
  // field without a NUL.
  virtual void setTextureDirectory(const DtString& name);
  virtual DtString textureDirectory() const;
  virtual void setTextureFilename(const DtString& name);
  virtual DtString textureFilename() const;
  // The low 8 bits of n.
  virtual void setNumTextureTiles(int n);
  virtual int numTextureTiles() const;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

protected:
  DtVdcAreaPduBase();

private:
  void setTextureName(int offset, const DtString& name);
  DtString textureName(int offset) const;
};

class DtVdcAreaPdu : public DtVdcAreaPduBase {
public:
  explicit DtVdcAreaPdu(DtBufferPlaceHolder* holder = nullptr);
  DtVdcAreaPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcAreaPdu() override;
};

class DtVdcAreaPduV0 : public DtVdcAreaPduBase {
public:
  explicit DtVdcAreaPduV0(DtBufferPlaceHolder* holder = nullptr);
  DtVdcAreaPduV0(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtVdcAreaPduV0() override;
};
