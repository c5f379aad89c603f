/*
 * Keeps a colour both as red, green, blue and alpha and as hue, saturation and value. Setting a
 * channel recomputes the second form through toHSV, and setting hue, saturation or value
 * recomputes the channels through fromHSV. Channels are scaled by 255, hue is in whole degrees,
 * and saturation and value are fractions of 1.
 */
#include <cmath>
#include <qv/exception.h>
#include <vistrelControl/vdcColor.h>
#include <vistrelControl/vdcTruncate.h>

// These are built at run time during static initialization, so static objects in other source
// files cannot count on them being ready.
const DtVdcColor DtVdcColor::DtVdcWhite(255, 255, 255, 255);
const DtVdcColor DtVdcColor::DtVdcBlack(0, 0, 0, 255);
const DtVdcColor DtVdcColor::DtVdcRed(255, 0, 0, 255);
const DtVdcColor DtVdcColor::DtVdcGreen(0, 255, 0, 255);
const DtVdcColor DtVdcColor::DtVdcBlue(0, 0, 255, 255);
const DtVdcColor DtVdcColor::DtVdcYellow(255, 255, 0, 255);
const DtVdcColor DtVdcColor::DtVdcPurple(255, 0, 255, 255);
const DtVdcColor DtVdcColor::DtVdcOrange(255, 128, 0, 255);

// Opaque black, whose hue, saturation and value are all 0, so toHSV is not needed.
DtVdcColor::DtVdcColor()
    : red_(0), green_(0), blue_(0), alpha_(255), hue_(0), saturation_(0.0), value_(0.0) {}

DtVdcColor::DtVdcColor(unsigned red, unsigned green, unsigned blue, unsigned alpha)
    : red_(red), green_(green), blue_(blue), alpha_(alpha), hue_(0), saturation_(0.0), value_(0.0) {
  toHSV();
}

DtVdcColor::DtVdcColor(const DtVdcColor& o)
    : red_(o.red_), green_(o.green_), blue_(o.blue_), alpha_(o.alpha_), hue_(o.hue_),
      saturation_(o.saturation_), value_(o.value_) {}

DtVdcColor& DtVdcColor::operator=(const DtVdcColor& o) {
  if (this != &o) {
    red_ = o.red_;
    green_ = o.green_;
    blue_ = o.blue_;
    alpha_ = o.alpha_;
    hue_ = o.hue_;
    saturation_ = o.saturation_;
    value_ = o.value_;
  }
  return *this;
}

// Stores all parts before the one conversion, so the channels are never computed from a mix of old
// and new values.
void DtVdcColor::setHSV(unsigned hue, double saturation, double value, unsigned alpha) {
  hue_ = hue;
  saturation_ = saturation;
  value_ = value;
  alpha_ = alpha;
  fromHSV();
}

void DtVdcColor::setRed(unsigned red) {
  red_ = red;
  toHSV();
}

void DtVdcColor::setGreen(unsigned green) {
  green_ = green;
  toHSV();
}

void DtVdcColor::setBlue(unsigned blue) {
  blue_ = blue;
  toHSV();
}

// Alpha takes no part in either conversion, so nothing has to be recomputed.
void DtVdcColor::setAlpha(unsigned alpha) { alpha_ = alpha; }

void DtVdcColor::setHue(unsigned hue) {
  hue_ = hue;
  fromHSV();
}

void DtVdcColor::setSaturation(double saturation) {
  saturation_ = saturation;
  fromHSV();
}

void DtVdcColor::setValue(double value) {
  value_ = value;
  fromHSV();
}

// Channels by index in the order of the colour bytes of a draw PDU:
// red, green, blue, alpha.
const unsigned int& DtVdcColor::operator[](int index) const {
  switch (index) {
    case 0:
      return red_;
    case 1:
      return green_;
    case 2:
      return blue_;
    case 3:
      return alpha_;
  }
  DT_THROW("DtException: Invalid index (should be 0..3)");
}

// Hue, saturation and value follow from the channels, or may have been
// set apart from them: they take no part in the comparison.
bool DtVdcColor::operator==(const DtVdcColor& o) const {
  return red_ == o.red_ && green_ == o.green_ && blue_ == o.blue_ && alpha_ == o.alpha_;
}

// Writing through the reference leaves the HSV view as it was; the
// channel setters are what keep it in step.
unsigned int& DtVdcColor::operator[](int index) {
  switch (index) {
    case 0:
      return red_;
    case 1:
      return green_;
    case 2:
      return blue_;
    case 3:
      return alpha_;
  }
  DT_THROW("DtException: Invalid index (should be 0..3)");
}

void DtVdcColor::toHSV() {
  const double r = red_ / 255.0;
  const double g = green_ / 255.0;
  const double b = blue_ / 255.0;
  const double max = std::fmax(r, std::fmax(g, b));
  const double min = std::fmin(r, std::fmin(g, b));
  value_ = max;
  const double delta = max - min;
  // A grey has no hue, so 0 is stored. Returning here also avoids dividing by a zero delta, and by
  // a zero max for black.
  if (delta == 0.0) {
    saturation_ = 0.0;
    hue_ = 0;
    return;
  }
  saturation_ = delta / max;
  double h;
  // The largest channel picks the base sector and the other two the place within it. For 255, 128,
  // 0 red is largest, so h is 128/255, about 0.502, or 30.1 degrees.
  if (r == max)
    h = (g - b) / delta;
  else if (g == max)
    h = 2.0 + (b - r) / delta;
  else
    h = 4.0 + (r - g) / delta;
  h *= 60.0;
  // Happens when red is largest and blue exceeds green: 255, 0, 255 gives -1, then -60, and
  // finally 300.
  if (h < 0.0) h += 360.0;
  // The fraction of a degree is lost, so a trip through HSV and back need not restore the exact
  // channels.
  hue_ = DtVdcTruncToU32(h);
}

void DtVdcColor::fromHSV() {
  // A NaN saturation is not exactly 0 and takes the sector path.
  if (saturation_ == 0.0) {
    red_ = green_ = blue_ = DtVdcTruncToU32(255.0 * value_);
    return;
  }
  double hue = hue_;
  // 360 is the same angle as 0. Without this it would give i = 6 and take the default branch,
  // which turns red into purple. hue_ itself keeps the 360.
  if (hue == 360.0) hue = 0.0;
  const double h = hue / 60.0;
  const int i = static_cast<int>(std::floor(h));  // hue is at most 2^32-1: fits
  const double f = h - i;
  // p is the lowest channel, q falls and t rises across a sector. Hue 30 with saturation and value
  // 1 gives i = 0, f = 0.5, p = 0 and t = 0.5, so red is 255, blue 0 and green 127.5 before
  // conversion to a whole number.
  const double p = (1.0 - saturation_) * value_;
  const double q = (1.0 - saturation_ * f) * value_;
  const double t = (1.0 - saturation_ * (1.0 - f)) * value_;
  double r, g, b;
  switch (i) {
    case 0: r = value_; g = t; b = p; break;
    case 1: r = q; g = value_; b = p; break;
    case 2: r = p; g = value_; b = t; break;
    case 3: r = p; g = q; b = value_; break;
    case 4: r = t; g = p; b = value_; break;
    default: r = value_; g = p; b = q; break;  // 5, and hues past 360
  }
  red_ = DtVdcTruncToU32(255.0 * r);
  green_ = DtVdcTruncToU32(255.0 * g);
  blue_ = DtVdcTruncToU32(255.0 * b);
}
