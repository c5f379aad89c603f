// An RGBA colour of the draw objects, with an HSV view kept in step with its
// RGB channels.
#pragma once

class DtVdcColor {
public:
  // Opaque black.
  DtVdcColor();
  // Stores the four channels, then computes the HSV view.
  DtVdcColor(unsigned red, unsigned green, unsigned blue, unsigned alpha);
  DtVdcColor(const DtVdcColor& o);
  DtVdcColor& operator=(const DtVdcColor& o);

  // Stores hue, saturation, value and alpha, then computes red, green and blue.
  void setHSV(unsigned hue, double saturation, double value, unsigned alpha);

  unsigned red() const { return red_; }
  unsigned green() const { return green_; }
  unsigned blue() const { return blue_; }
  unsigned alpha() const { return alpha_; }
  unsigned hue() const { return hue_; }
  double saturation() const { return saturation_; }
  double value() const { return value_; }

  // RGB setters recompute the HSV view; HSV setters recompute RGB; alpha is in neither.
  void setRed(unsigned red);
  void setGreen(unsigned green);
  void setBlue(unsigned blue);
  void setAlpha(unsigned alpha);
  void setHue(unsigned hue);
  void setSaturation(double saturation);
  void setValue(double value);

  // 0 red, 1 green, 2 blue, 3 alpha; any other index throws DtException.
  // A channel written through the reference recomputes nothing.
  const unsigned int& operator[](int index) const;
  unsigned int& operator[](int index);

  // Compares the RGBA channels only.
  bool operator==(const DtVdcColor& o) const;
  bool operator!=(const DtVdcColor& o) const { return !(*this == o); }

  static const DtVdcColor DtVdcWhite;
  static const DtVdcColor DtVdcBlack;
  static const DtVdcColor DtVdcRed;
  static const DtVdcColor DtVdcGreen;
  static const DtVdcColor DtVdcBlue;
  static const DtVdcColor DtVdcYellow;
  static const DtVdcColor DtVdcPurple;
  static const DtVdcColor DtVdcOrange;

private:
  void toHSV();
  void fromHSV();

  unsigned int red_;
  unsigned int green_;
  unsigned int blue_;
  unsigned int alpha_;
  unsigned int hue_;
  double saturation_;
  double value_;
};
