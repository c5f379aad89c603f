/*
 * Tests the vdc colour class, the 2D vector class with its free functions, and the conversions
 * from double to integer. A colour keeps its RGB channels and alpha beside a stored hue,
 * saturation and value: the channel setters recompute the HSV side, and the HSV setters recompute
 * the channels. Writes through the index operator or to alpha bypass this, so the two sides can
 * disagree, and several tests rely on that. Results are cut off, not rounded, which explains
 * expected channels such as 127.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <signature.h>
#include <limits>
#include <qv/exception.h>
#include <sstream>
#include <vistrelControl.h>

namespace {

struct Rgb {
  unsigned r, g, b;
};

// A mismatch is reported at a line in this helper, so callers that loop over a table add a trace
// naming the case.
void expectRgb(const DtVdcColor& c, Rgb want) {
  EXPECT_EQ(c.red(), want.r);
  EXPECT_EQ(c.green(), want.g);
  EXPECT_EQ(c.blue(), want.b);
}

struct NamedCase {
  const char* name;
  // Only the address is taken when the table is built, so the order in which the colours and this
  // table are initialised does not matter. The values are read when the test runs.
  const DtVdcColor* color;
  Rgb rgb;
  unsigned hue;
  double saturation, value;
};

const NamedCase kNamed[] = {
    {"white", &DtVdcColor::DtVdcWhite, {255, 255, 255}, 0, 0, 1},
    {"black", &DtVdcColor::DtVdcBlack, {0, 0, 0}, 0, 0, 0},
    {"red", &DtVdcColor::DtVdcRed, {255, 0, 0}, 0, 1, 1},
    {"green", &DtVdcColor::DtVdcGreen, {0, 255, 0}, 120, 1, 1},
    {"blue", &DtVdcColor::DtVdcBlue, {0, 0, 255}, 240, 1, 1},
    {"yellow", &DtVdcColor::DtVdcYellow, {255, 255, 0}, 60, 1, 1},
    {"purple", &DtVdcColor::DtVdcPurple, {255, 0, 255}, 300, 1, 1},
    {"orange", &DtVdcColor::DtVdcOrange, {255, 128, 0}, 30, 1, 1},
};

}  // namespace

TEST(VdcColor, NamedColoursCarryTheirHsvView) {
  for (const NamedCase& c : kNamed) {
    SCOPED_TRACE(c.name);
    expectRgb(*c.color, c.rgb);
    EXPECT_EQ(c.color->alpha(), 255u);
    EXPECT_EQ(c.color->hue(), c.hue);
    EXPECT_EQ(c.color->saturation(), c.saturation);
    EXPECT_EQ(c.color->value(), c.value);
  }
}

TEST(VdcColor, DefaultIsOpaqueBlack) {
  DtVdcColor c;
  expectRgb(c, {0, 0, 0});
  EXPECT_EQ(c.alpha(), 255u);
  EXPECT_EQ(c.hue(), 0u);
  EXPECT_EQ(c.saturation(), 0.0);
  EXPECT_EQ(c.value(), 0.0);
}

// Hue follows from the largest channel and is cut to a whole degree. For 255,0,128 it is 60 * (0 -
// 128) / 255 = -30.1, plus 360 gives 329.9, stored as 329. For 51,102,204 it is 240 + 60 * (51 -
// 102) / 153 = 220. Saturation is (max - min) / max, here 153 / 204, and value is max / 255.
TEST(VdcColor, RgbToHsvByChannelSetters) {
  struct Case {
    Rgb rgb;
    unsigned hue;
    double saturation, value;
  } cases[] = {
      {{128, 128, 128}, 0, 0.0, 128 / 255.0},          // grey
      {{255, 0, 128}, 329, 1.0, 1.0},                  // red max, g < b: wraps below 0
      {{0, 255, 255}, 180, 1.0, 1.0},                  // green and blue tie: green first
      {{51, 102, 204}, 220, 153.0 / 204.0, 204 / 255.0},  // blue max
      {{200, 100, 50}, 20, 150.0 / 200.0, 200 / 255.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
    // The view is recomputed after each setter, so once all three have run it must agree with the
    // colour built in one step below.
    DtVdcColor col;
    col.setRed(c.rgb.r);
    col.setGreen(c.rgb.g);
    col.setBlue(c.rgb.b);
    EXPECT_EQ(col.hue(), c.hue);
    EXPECT_DOUBLE_EQ(col.saturation(), c.saturation);
    EXPECT_DOUBLE_EQ(col.value(), c.value);
    DtVdcColor built(c.rgb.r, c.rgb.g, c.rgb.b, 7);
    EXPECT_EQ(built.hue(), c.hue);
    EXPECT_EQ(built.alpha(), 7u);
  }
}

// The hue is split into 60-degree sectors. Hue 400 is sector 6 with two thirds of a sector left,
// so blue is 255 * (1 - 0.6667), just under 85, and is cut to 84. Hue 30 puts green at 127.5, cut
// to 127.
TEST(VdcColor, HsvToRgbTable) {
  struct Case {
    unsigned hue;
    double saturation, value;
    Rgb rgb;
  } cases[] = {
      {0, 1.0, 1.0, {255, 0, 0}},
      {360, 1.0, 1.0, {255, 0, 0}},      // 360 is 0
      {400, 1.0, 1.0, {255, 0, 84}},     // sector 6 uses the sector-5 formula
      {30, 1.0, 1.0, {255, 127, 0}},
      {90, 1.0, 1.0, {127, 255, 0}},
      {180, 0.5, 1.0, {127, 255, 255}},
      {240, 1.0, 0.5, {0, 0, 127}},
      {270, 1.0, 1.0, {127, 0, 255}},
      {330, 1.0, 1.0, {255, 0, 127}},
      {123, 0.0, 0.5, {127, 127, 127}},  // grey: hue plays no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.hue << " s " << c.saturation << " v " << c.value);
    // Starts from channels and alpha that occur nowhere in the table, so a field that setHSV()
    // failed to write would show.
    DtVdcColor col(1, 2, 3, 4);
    col.setHSV(c.hue, c.saturation, c.value, 200);
    expectRgb(col, c.rgb);
    EXPECT_EQ(col.alpha(), 200u);
    EXPECT_EQ(col.hue(), c.hue);  // the HSV view is stored as given
    EXPECT_EQ(col.saturation(), c.saturation);
  }
}

TEST(VdcColor, HueSettersRecomputeChannels) {
  DtVdcColor orange = DtVdcColor::DtVdcOrange;
  // Orange starts with green 128. Setting the hue it already has rebuilds green as 0.5 * 255 =
  // 127.5, cut to 127, so even a setter call that changes nothing in the view can alter a channel.
  orange.setHue(30);
  expectRgb(orange, {255, 127, 0});  // the round trip truncates

  DtVdcColor a, b;
  a.setHSV(0, 1.0, 1.0, 255);
  b.setHSV(360, 1.0, 1.0, 255);
  // The stored hues are 0 and 360, but equality looks at the channels, which are the same.
  EXPECT_EQ(a, b);

  DtVdcColor grey(10, 10, 10, 255);
  EXPECT_EQ(grey.saturation(), 0.0);
  grey.setValue(0.6);
  expectRgb(grey, {153, 153, 153});

  DtVdcColor red = DtVdcColor::DtVdcRed;
  red.setSaturation(0.5);
  expectRgb(red, {255, 127, 127});
}

// A product that does not fit a 64-bit integer, or is NaN, gives channel 0. NaN saturation does
// not compare equal to zero, so it is not treated as grey: red comes from the value alone and is
// 255, while the other two channels involve the NaN and become 0. A value of -1 gives -255, whose
// low 32 bits are 0xFFFFFF01.
TEST(VdcColor, UnrepresentableProductsGiveZeroChannels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    unsigned hue;
    double saturation, value;
    Rgb rgb;
  } cases[] = {
      {"NaN value, grey", 0, 0.0, nan, {0, 0, 0}},
      {"NaN saturation takes the sector path", 0, nan, 1.0, {255, 0, 0}},
      {"huge value", 0, 0.0, 1e300, {0, 0, 0}},
      {"infinite value", 0, 0.0, std::numeric_limits<double>::infinity(), {0, 0, 0}},
      // In range of 64 bits: the field keeps the low 32 bits.
      {"negative value", 0, 0.0, -1.0, {0xFFFFFF01u, 0xFFFFFF01u, 0xFFFFFF01u}},
      {"value past 32 bits", 0, 0.0, (8589934592.0 + 3.5) / 255.0, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DtVdcColor col;
    col.setHSV(c.hue, c.saturation, c.value, 255);
    expectRgb(col, c.rgb);
  }
  DtVdcColor top;
  top.setHSV(0xFFFFFFFFu, 1.0, 1.0, 255);  // far past 360: the catch-all sector
  EXPECT_EQ(top.red(), 255u);
  EXPECT_EQ(top.green(), 0u);
}

// Index 0 to 3 means red, green, blue and alpha. The operator returns a reference to the channel,
// so the class cannot notice the write: red becomes 255 while hue stays at green's 120.
TEST(VdcColor, AlphaAndIndexedWritesLeaveHsvAlone) {
  DtVdcColor c = DtVdcColor::DtVdcGreen;
  c.setAlpha(10);
  c[0] = 255;
  c[3] = 20;
  EXPECT_EQ(c.hue(), 120u);
  EXPECT_EQ(c.saturation(), 1.0);
  EXPECT_EQ(c.value(), 1.0);
  EXPECT_EQ(c.red(), 255u);
  EXPECT_EQ(c.alpha(), 20u);
  const DtVdcColor& k = c;
  EXPECT_EQ(k[0], 255u);
  EXPECT_EQ(k[1], 255u);
  EXPECT_EQ(k[2], 0u);
  EXPECT_EQ(k[3], 20u);
}

TEST(VdcColor, EqualityComparesChannelsOnly) {
  const DtVdcColor a(255, 0, 0, 255);
  DtVdcColor f(0, 0, 0, 255);
  f[0] = 255;  // channels red, HSV view still black
  EXPECT_NE(f.value(), a.value());
  EXPECT_TRUE(f == a);
  EXPECT_FALSE(f != a);
  DtVdcColor g;
  g.setHSV(0, 1.0, 1.0, 255);
  g.setSaturation(1.0);
  EXPECT_EQ(g, a);
  EXPECT_NE(a, DtVdcColor(255, 0, 0, 254));
  EXPECT_NE(a, DtVdcColor(255, 0, 1, 255));
}

// The fields are four channels and three HSV numbers. Writing a[0] leaves hue 210 from 1,2,3,
// whereas recomputing it from 200,2,3 would give 359. A copy that rebuilt the view instead of
// copying it would therefore fail.
TEST(VdcColor, CopyKeepsAllSevenFields) {
  DtVdcColor a(1, 2, 3, 4);
  a[0] = 200;  // view no longer matches the channels
  DtVdcColor b(a);
  DtVdcColor c;
  c = a;
  const DtVdcColor& itself = c;
  c = itself;  // assignment to itself
  for (const DtVdcColor* x : {&b, &c}) {
    EXPECT_EQ(x->red(), 200u);
    EXPECT_EQ(x->hue(), a.hue());
    EXPECT_EQ(x->saturation(), a.saturation());
    EXPECT_EQ(x->value(), a.value());
  }
}

// The const and the modifiable operator each have their own throw, with its own signature and line
// number, so both are tried just outside the range on either side. Moving either throw in
// vdcColor.cpp means changing the numbers here.
TEST(VdcColor, BadIndexThrows) {
  struct Case {
    int index;
    bool constForm;
  } cases[] = {{4, true}, {-1, true}, {4, false}, {100, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << (c.constForm ? " const" : " modifiable"));
    DtVdcColor col;
    try {
      if (c.constForm) {
        const DtVdcColor& k = col;
        (void)k[c.index];
      } else {
        col[c.index] = 1;
      }
      ADD_FAILURE() << "no exception";
    } catch (const DtException& e) {
      EXPECT_EQ(e.text(), "DtException: Invalid index (should be 0..3)");
      EXPECT_EQ(e.file(), "vdcColor.cpp");
      if (c.constForm) {
        EXPECT_EQ(signatureKey(e.function().str()), signatureKey("const unsigned int& DtVdcColor::operator[](int) const"));
        EXPECT_EQ(e.line(), 93);
      } else {
        EXPECT_EQ(signatureKey(e.function().str()), signatureKey("unsigned int& DtVdcColor::operator[](int)"));
        EXPECT_EQ(e.line(), 115);
      }
    }
  }
}

TEST(VdcVector2D, ConstantsAndAccess) {
  EXPECT_EQ(&DtVdcVector2D::zero(), &vec_zero);
  EXPECT_EQ(&DtVdcVector2D::ones(), &vec_identity);
  EXPECT_EQ(DtVdcVector2D::i().x(), 1.0);
  EXPECT_EQ(DtVdcVector2D::i().y(), 0.0);
  EXPECT_EQ(DtVdcVector2D::j().y(), 1.0);
  EXPECT_EQ(vec_identity.x() + vec_identity.y() + vec_zero.x(), 2.0);

  DtVdcVector2D v(0.5, 1.5);
  EXPECT_EQ(v[DtVdcX], 0.5);
  EXPECT_EQ(v[1], 1.5);
  v[0] = 2.0;
  v[DtVdcY] = 3.0;
  // The vector converts implicitly to a pointer to its own two doubles, so a write through q
  // changes v. Such a pointer is valid only as long as v exists.
  const double* p = v;
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(p[1], 3.0);
  double* q = v;
  q[1] = 4.0;
  EXPECT_EQ(v.y(), 4.0);
  EXPECT_EQ(v.vector3D(), DtVector64(2.0, 4.0, 0.0));

  DtVdcVector2D w;
  w = v;
  const DtVdcVector2D& itself = w;
  w = itself;  // assignment to itself
  EXPECT_TRUE(w.approxEq(v, 0.0));
}

// The two forms are independent: string() uses braces and six significant digits, while the stream
// operator labels the components and obeys the stream's precision.
TEST(VdcVector2D, TextForms) {
  EXPECT_EQ(DtVdcVector2D(0.5, 1).string(), "{0.5, 1}");
  EXPECT_EQ(DtVdcVector2D(1.0 / 3, 2).string(), "{0.333333, 2}");
  std::ostringstream os;
  os.precision(3);
  os << DtVdcVector2D(1.0 / 3, -2) << "|";
  EXPECT_EQ(os.str(), "[ x= 0.333 y= -2 ]|");
}

TEST(VdcVector2D, MembersArithmetic) {
  DtVdcVector2D v(3, 4);
  EXPECT_EQ(v.magnitudeSquared(), 25.0);
  EXPECT_FALSE(v.isNormalized());
  v.normalize();
  EXPECT_DOUBLE_EQ(v.x(), 0.6);
  EXPECT_DOUBLE_EQ(v.y(), 0.8);
  EXPECT_TRUE(v.isNormalized());
  EXPECT_TRUE(DtVdcVector2D(1.0000001, 0).isNormalized());

  DtVdcVector2D z, unit(1, 0);
  // Normalising a zero vector must leave it at zero instead of dividing by its length.
  z.normalize();
  unit.normalize();
  EXPECT_EQ(z.string(), "{0, 0}");
  EXPECT_EQ(unit.string(), "{1, 0}");

  EXPECT_EQ(DtVdcVector2D(1, 2).dotProduct(DtVdcVector2D(3, -4)), -5.0);
  // The tolerance applies to each component, not to the distance, which is about 0.07 here. The
  // extra 1e-12 is needed because 1.05 - 1 comes out slightly above 0.05 in binary.
  EXPECT_TRUE(DtVdcVector2D(1, 2).approxEq(DtVdcVector2D(1.05, 1.95), 0.05 + 1e-12));
  EXPECT_FALSE(DtVdcVector2D(1, 2).approxEq(DtVdcVector2D(1.2, 2), 0.1));
  EXPECT_TRUE(DtVdcVector2D().magnitudeIsZero());
  // Without a tolerance the test for zero is exact. The square of 1e-300 underflows to 0, so an
  // implementation based on the squared length would give the wrong answer.
  EXPECT_FALSE(DtVdcVector2D(1e-300, 0).magnitudeIsZero());
  EXPECT_TRUE(DtVdcVector2D(1e-3, -1e-3).magnitudeIsZero(1e-3));
  EXPECT_FALSE(DtVdcVector2D(1e-3, -2e-3).magnitudeIsZero(1e-3));

  DtVdcVector2D a(1, 2);
  a += DtVdcVector2D(10, 20);
  EXPECT_EQ(a.string(), "{11, 22}");
  a -= DtVdcVector2D(1, 1);
  EXPECT_EQ(a.string(), "{10, 21}");
  EXPECT_EQ((DtVdcVector2D(1, 2) - DtVdcVector2D(3, 5)).string(), "{-2, -3}");
  EXPECT_EQ((DtVdcVector2D(1, 2) + DtVdcVector2D(3, 5)).string(), "{4, 7}");
}

// Unlike the member, DtVecNormalize() writes to a separate output and leaves it as it was when the
// input is too short, which already holds for length 1e-5. A caller must give the output a
// meaningful value beforehand.
TEST(VdcVector2D, FreeFunctions) {
  DtVdcVector2D out(7, 7);
  DtVecNormalize(DtVdcVector2D(0, 0), out);
  EXPECT_EQ(out.string(), "{7, 7}");  // untouched
  DtVecNormalize(DtVdcVector2D(1e-5, 0), out);
  EXPECT_EQ(out.string(), "{7, 7}");
  DtVecNormalize(DtVdcVector2D(0, 1), out);
  EXPECT_EQ(out.string(), "{0, 1}");
  DtVecNormalize(DtVdcVector2D(-3, 4), out);
  EXPECT_DOUBLE_EQ(out.x(), -0.6);
  EXPECT_DOUBLE_EQ(out.y(), 0.8);

  DtVdcVector2D v(1, -2);
  DtVecNeg(v, v);  // output may be the input
  EXPECT_EQ(v.string(), "{-1, 2}");
  DtVecScale(v, 2.5, out);
  EXPECT_EQ(out.string(), "{-2.5, 5}");
  DtVecSub(DtVdcVector2D(5, 5), DtVdcVector2D(1, 2), out);
  EXPECT_EQ(out.string(), "{4, 3}");

  EXPECT_DOUBLE_EQ(DtVecCosProd(DtVdcVector2D(1, 0), DtVdcVector2D(1, 1)), std::sqrt(0.5));
  // A zero vector makes the cosine a division by zero, so callers have to expect a result that is
  // not finite.
  EXPECT_FALSE(std::isfinite(DtVecCosProd(DtVdcVector2D(0, 0), DtVdcVector2D(1, 1))));
  EXPECT_EQ(DtVecInfNorm(DtVdcVector2D(-5, 3)), 5.0);
  EXPECT_EQ(DtVecInfNorm(DtVdcVector2D(2, -3)), 3.0);
  EXPECT_EQ(DtDistSqr(DtVdcVector2D(0, 0), DtVdcVector2D(3, 4)), 25.0);
  EXPECT_EQ(DtDistance(DtVdcVector2D(0, 0), DtVdcVector2D(3, 4)), 5.0);
  EXPECT_EQ(DtSquare(-3.0), 9.0);
  EXPECT_EQ(DtAbs(-0.5), 0.5);
  EXPECT_EQ(DtMax(1.0, 2.0), 2.0);
  EXPECT_DOUBLE_EQ(DtRad2Deg(3.141592653589793 / 2), 90.0);
  EXPECT_DOUBLE_EQ(DtRad2Deg(-3.141592653589793), -180.0);
}

// A plain cast of an out-of-range double is undefined in C++, so these helpers fix the result. The
// 32-bit form goes through 64 bits and keeps the low 32, so 4294967303 gives 7; the 8-bit form
// needs the number to fit an int and gives 0 for it. Within range the low byte remains: 300 - 256
// = 44, and -1 becomes 255. NaN, infinities and 1e19 give 0 in both.
TEST(VdcTruncate, UndefinedConversionsAreDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    unsigned u32;
    unsigned u8;
  } cases[] = {
      {50.9, 50, 50},           {-0.9, 0, 0},          {300.0, 300, 44},      {-1.0, 0xFFFFFFFFu, 255},
      {nan, 0, 0},              {inf, 0, 0},           {-inf, 0, 0},          {1e19, 0, 0},
      {4294967296.0 + 7, 7, 0},  // fits 64 bits, not an int
      {2147483647.0, 0x7FFFFFFFu, 255}, {-2147483648.0, 0x80000000u, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(DtVdcTruncToU32(c.v), c.u32);
    EXPECT_EQ(DtVdcTruncToU8(c.v), c.u8);
  }
}
