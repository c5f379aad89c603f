/*
 * Keeps a 3D area's vertices, colour, flashing state and texture as plain members and mirrors them
 * into the draw PDU it holds. The constructor writes the object id and type once, then updatePdu()
 * copies in the points, colour, flashing and texture. The setters, and edits through the non-const
 * color(), change the members alone, so updatePdu() has to run after them and before the result of
 * pdu() is sent.
 */
#include <algorithm>
#include <utility>
#include <vistrelControl/vdcArea3DObj.h>

// The size is read from the parameter that vertices_ then moves from, so vertexCount_ must be
// declared before vertices_, or it would count an emptied vector.
DtVdcArea3DObject::DtVdcArea3DObject(unsigned id, std::vector<DtVector64> vertices, DtVdcColor color,
                                     const DtString& textureDirectory, const DtString& textureFilename,
                                     int numTextureTiles, bool flashing)
    : DtVdcObject(id), color_(color), flashing_(flashing), vertexCount_(static_cast<int>(vertices.size())),
      vertices_(std::move(vertices)), textureFilename_(textureFilename), textureDirectory_(textureDirectory),
      numTextureTiles_(numTextureTiles), pdu_(nullptr) {
  pdu_.setObjectId(DtNetU32(id));
  pdu_.setType(DtNetU32(static_cast<unsigned int>(DtVdc3DArea)));
  updatePdu();
}

DtVdcArea3DObject::DtVdcArea3DObject(const DtVdcArea3DObject& o) = default;
DtVdcArea3DObject& DtVdcArea3DObject::operator=(const DtVdcArea3DObject& o) = default;
DtVdcArea3DObject::~DtVdcArea3DObject() {}

DtVistrelDrawControlPdu* DtVdcArea3DObject::pdu() { return &pdu_; }

void DtVdcArea3DObject::updatePdu() {
  setPduPoints();
  setPduColor();
  setPduFlashing();
  setPduTexture();
}

DtVdcColor DtVdcArea3DObject::color() const { return color_; }
DtVdcColor& DtVdcArea3DObject::color() { return color_; }
void DtVdcArea3DObject::setColor(const DtVdcColor& color) { color_ = color; }
bool DtVdcArea3DObject::flashing() const { return flashing_; }
void DtVdcArea3DObject::setFlashing(bool on) { flashing_ = on; }
DtString DtVdcArea3DObject::textureDirectory() const { return textureDirectory_; }
void DtVdcArea3DObject::setTextureDirectory(const DtString& directory) { textureDirectory_ = directory; }
DtString DtVdcArea3DObject::textureFilename() const { return textureFilename_; }
void DtVdcArea3DObject::setTextureFilename(const DtString& filename) { textureFilename_ = filename; }
int DtVdcArea3DObject::numTextureTiles() const { return numTextureTiles_; }
void DtVdcArea3DObject::setNumTextureTiles(int n) { numTextureTiles_ = n; }

DtVector64 DtVdcArea3DObject::vertex(int i) const {
  // An index outside 0 to vertexCount_ - 1 gives a default vector instead of an error.
  return i >= 0 && i < vertexCount_ ? vertices_[static_cast<std::size_t>(i)] : DtVector64();
}

void DtVdcArea3DObject::setVertex(int i, const DtVector64& v) {
  // Replaces an existing vertex only: with 4 vertices, index 4 is ignored and does not append.
  if (i >= 0 && i < vertexCount_) vertices_[static_cast<std::size_t>(i)] = v;
}

// The PDU has 16 point slots: a longer list sends its first 16 vertices, and
// the count says 16, so a viewer never looks for points that are not there.
void DtVdcArea3DObject::setPduPoints() {
  // The cast gives std::min two ints; 20 vertices give 16, 3 give 3.
  const int n = std::min(vertexCount_, static_cast<int>(DtVdcAreaPduBase::maxPoints));
  pdu_.setNumPoints(n);
  for (int i = 0; i < n; ++i) pdu_.setPoint(i, vertices_[static_cast<std::size_t>(i)]);
}

void DtVdcArea3DObject::setPduFlashing() { pdu_.setFlashing(flashing_); }
void DtVdcArea3DObject::setPduColor() { DtVdcSetPduColor(pdu_, color_); }

void DtVdcArea3DObject::setPduTexture() {
  pdu_.setTextureDirectory(textureDirectory_);
  pdu_.setTextureFilename(textureFilename_);
  pdu_.setNumTextureTiles(numTextureTiles_);
}
