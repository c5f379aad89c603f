/*
 * Gives access to a pivot PDU, which holds six floats from byte 36 and a pivot point of three
 * doubles after them, and converts these to a dump or a line of nine numbers and back. The text
 * puts the floats first and the point last, while the dump starts with the point. string() and
 * setFromString() index their arrays in the same order, so a change to one needs the same change
 * in the other.
 */
#include <qv/dump.h>
#include <vistrelControl/pivotVcPdu.h>

#include "vcFields.h"

namespace {
// Six 4-byte floats fill 36 to 59 and three 8-byte doubles fill 60 to 83, so the pivot point ends
// the PDU.
const int kLength = 84;
}

DtPivotVCPdu::DtPivotVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerPivot);
}

DtPivotVCPdu::DtPivotVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtPivotVCPdu::~DtPivotVCPdu() {}

float DtPivotVCPdu::radius() const { return vcFields::netFloat(*this, 36); }
void DtPivotVCPdu::setRadius(float v) { vcFields::setNetFloat(*this, 36, v); }
float DtPivotVCPdu::bodyHeading() const { return vcFields::netFloat(*this, 40); }
void DtPivotVCPdu::setBodyHeading(float v) { vcFields::setNetFloat(*this, 40, v); }
float DtPivotVCPdu::pitch() const { return vcFields::netFloat(*this, 44); }
void DtPivotVCPdu::setPitch(float v) { vcFields::setNetFloat(*this, 44, v); }
float DtPivotVCPdu::headingOffset() const { return vcFields::netFloat(*this, 48); }
void DtPivotVCPdu::setHeadingOffset(float v) { vcFields::setNetFloat(*this, 48, v); }
float DtPivotVCPdu::pitchOffset() const { return vcFields::netFloat(*this, 52); }
void DtPivotVCPdu::setPitchOffset(float v) { vcFields::setNetFloat(*this, 52, v); }
float DtPivotVCPdu::roll() const { return vcFields::netFloat(*this, 56); }
void DtPivotVCPdu::setRoll(float v) { vcFields::setNetFloat(*this, 56, v); }

// Unaligned doubles at 60, 68, 76.
const DtVector64& DtPivotVCPdu::pivotPoint() const {
  // Decoded into a member so that a reference can be returned; the next call refreshes it from the
  // message.
  pivotPoint_ = vcFields::doubleVector(*this, 60);
  return pivotPoint_;
}

void DtPivotVCPdu::setPivotPoint(const DtVector64& point) { vcFields::setDoubleVector(*this, 60, point); }

void DtPivotVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpString("Pivot point:", pivotPoint().string());
  DtDumpFloat("Radius:", radius());
  DtDumpFloat("BodyHeading:", bodyHeading());
  DtDumpFloat("pitch:", pitch());
  DtDumpFloat("HeadingOff:", headingOffset());
  DtDumpFloat("PitchOff:", pitchOffset());
  DtDumpFloat("Roll:", roll());
}

const char* DtPivotVCPdu::string() const {
  double v[6] = {radius(), bodyHeading(), pitch(), headingOffset(), pitchOffset(), roll()};
  DtVector64 p = pivotPoint();
  textBuffer().clear();
  appendText("%f %f %f %f %f %f %f %f %f", v[0], v[1], v[2], v[3], v[4], v[5], p.x(), p.y(), p.z());
  return textBuffer().c_str();
}

void DtPivotVCPdu::setFromString(const char* text) {
  // The scanner stops for good at the first piece that is not a number, and the values not reached
  // stay zero. "5 10 x" sets radius 5 and body heading 10, then writes zero to the other four
  // floats and the point. Commas are not accepted: "5,10" yields only the 5.
  float v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  vcFields::Scanner in(text);
  for (float& f : v) in.num(f);
  setPivotPoint(DtVector64(v[6], v[7], v[8]));
  setRadius(v[0]);
  setBodyHeading(v[1]);
  setPitch(v[2]);
  setHeadingOffset(v[3]);
  setPitchOffset(v[4]);
  setRoll(v[5]);
}
