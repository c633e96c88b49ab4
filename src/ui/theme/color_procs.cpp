/*
 * Changes, tests and mixes colours, first resolving each one given through ColorToRGB so that
 * system colours follow the active palette. LightenColor and DarkenColor share a floating-point
 * HSL path that multiplies the lightness. The luminance shifts and IsLightColor use a separate
 * integer path on a 0–240 scale, which starts in ColorRGBToHLS and, for the shifts, ends in
 * ColorHLSToRGB. The two paths round differently, so swapping one for the other changes results.
 */
#include "ui/theme/color_procs.h"

#include "ui/theme/style_colors.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

constexpr int kHLSMax = 240;
constexpr int kRGBMax = 255;
// A hue that stands for "none", as for greys.
constexpr int kUndefinedHue = kHLSMax * 2 / 3;

int RoundHalfEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

int ClampChannel(double Fraction) {
  return RoundHalfEven(std::clamp(Fraction, 0.0, 1.0) * 255.0);
}

// T is a hue in turns. A single wrap is enough, as the caller passes a hue of 0 to 1 shifted by at
// most a third.
double HueToValue(double P, double Q, double T) {
  if (T < 0)
    T += 1;
  if (T > 1)
    T -= 1;
  if (T < 1.0 / 6)
    return P + (Q - P) * 6 * T;
  if (T < 1.0 / 2)
    return Q;
  if (T < 2.0 / 3)
    return P + (Q - P) * (2.0 / 3 - T) * 6;
  return P;
}

// Multiplies the HSL lightness of C by Factor.
TColor ScaleLightness(TColor C, double Factor) {
  const TColor rgb = ColorToRGB(C);
  const double r = RedOf(rgb) / 255.0, g = GreenOf(rgb) / 255.0, b = BlueOf(rgb) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  double h = 0, s = 0, l = (max + min) / 2;
  if (max != min) {
    const double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    if (max == r)
      h = (g - b) / d;
    else if (max == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    // Sixths of the circle become turns. A red with more blue than green is negative here and
    // wraps: channels 1, 0, 0.5 give -0.5 / 6, then about 0.917.
    h /= 6;
    if (h < 0)
      h += 1;
  }
  // The product may pass 1; ClampChannel limits the channels at the end. Black stays black under
  // any factor, its lightness being 0.
  l *= Factor;
  if (s == 0)
    return RGBColor(ClampChannel(l), ClampChannel(l), ClampChannel(l));
  const double q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  return RGBColor(ClampChannel(HueToValue(p, q, h + 1.0 / 3)), ClampChannel(HueToValue(p, q, h)),
                  ClampChannel(HueToValue(p, q, h - 1.0 / 3)));
}

int HueToRGB(int N1, int N2, int Hue) {
  if (Hue < 0)
    Hue += kHLSMax;
  if (Hue > kHLSMax)
    Hue -= kHLSMax;
  if (Hue < kHLSMax / 6)
    return N1 + ((N2 - N1) * Hue + kHLSMax / 12) / (kHLSMax / 6);
  if (Hue < kHLSMax / 2)
    return N2;
  if (Hue < kHLSMax * 2 / 3)
    return N1 + ((N2 - N1) * (kHLSMax * 2 / 3 - Hue) + kHLSMax / 12) / (kHLSMax / 6);
  return N1;
}

} // namespace

THLS ColorRGBToHLS(TColor C) {
  const TColor rgb = ColorToRGB(C);
  const int r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  THLS hls;
  hls.L = ((max + min) * kHLSMax + kRGBMax) / (2 * kRGBMax);
  if (max == min) {
    hls.H = kUndefinedHue;
    return hls;
  }
  // Neither divisor below can be zero: black, white and the greys have already returned, with S
  // left at 0.
  const int sum = max + min, diff = max - min;
  hls.S = hls.L <= kHLSMax / 2 ? (diff * kHLSMax + sum / 2) / sum
                               : (diff * kHLSMax + (2 * kRGBMax - sum) / 2) / (2 * kRGBMax - sum);
  const int rdelta = ((max - r) * (kHLSMax / 6) + diff / 2) / diff;
  const int gdelta = ((max - g) * (kHLSMax / 6) + diff / 2) / diff;
  const int bdelta = ((max - b) * (kHLSMax / 6) + diff / 2) / diff;
  if (r == max)
    hls.H = bdelta - gdelta;
  else if (g == max)
    hls.H = kHLSMax / 3 + rdelta - bdelta;
  else
    hls.H = 2 * kHLSMax / 3 + gdelta - rdelta;
  if (hls.H < 0)
    hls.H += kHLSMax;
  if (hls.H > kHLSMax)
    hls.H -= kHLSMax;
  return hls;
}

TColor ColorHLSToRGB(int H, int L, int S) {
  // Callers add to L without checking its range and rely on this clamp. Pure red (H 0, L 120, S
  // 240) gives m2 240 and m1 0, hence 255, 0, 0.
  L = std::clamp(L, 0, kHLSMax);
  S = std::clamp(S, 0, kHLSMax);
  if (S == 0) {
    const int v = L * kRGBMax / kHLSMax;
    return RGBColor(v, v, v);
  }
  const int m2 = L <= kHLSMax / 2 ? (L * (kHLSMax + S) + kHLSMax / 2) / kHLSMax
                                  : L + S - (L * S + kHLSMax / 2) / kHLSMax;
  const int m1 = 2 * L - m2;
  auto channel = [&](int Hue) {
    return std::clamp((HueToRGB(m1, m2, Hue) * kRGBMax + kHLSMax / 2) / kHLSMax, 0, kRGBMax);
  };
  return RGBColor(channel(H + kHLSMax / 3), channel(H), channel(H - kHLSMax / 3));
}

TColor LightenColor(TColor C, double P) { return ScaleLightness(C, 1 + P / 360); }

TColor DarkenColor(TColor C, double P) { return ScaleLightness(C, 1 - P / 360); }

TColor RaiseLuminance(TColor C, int N) {
  const THLS hls = ColorRGBToHLS(C);
  // With N 0, an L of 120 rises by 135 / 4 = 33 to 153. Sums above 240 are cut by ColorHLSToRGB.
  const int raise = N != 0 ? N : (255 - hls.L) / 4;
  return ColorHLSToRGB(hls.H, std::min(hls.L + raise, 255), hls.S);
}

bool IsBrightColor(TColor C) {
  const TColor rgb = ColorToRGB(C);
  return RedOf(rgb) + GreenOf(rgb) + BlueOf(rgb) >= 192;
}

bool IsLightColor(TColor C, int T) {
  const THLS hls = ColorRGBToHLS(C);
  // Greys carry hue 160, so they are judged by T.
  if (hls.H >= 31 && hls.H <= 119)
    return hls.L > 100;
  return hls.L > T;
}

TColor BlendColor(TColor A, TColor B, double F) {
  const TColor a = ColorToRGB(A), b = ColorToRGB(B);
  auto mix = [F](int X, int Y) {
    return std::clamp(RoundHalfEven((1 - F) * X + F * Y), 0, 255);
  };
  return RGBColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

TColor ColorAdjustLuma(TColor C, int N) {
  const THLS hls = ColorRGBToHLS(C);
  // Even an N of 0 can alter a channel slightly, as the integer scale loses precision.
  return ColorHLSToRGB(hls.H, hls.L + N, hls.S);
}

TColor GetHighLightColor(TColor C, int Luminance) {
  const THLS hls = ColorRGBToHLS(C);
  return ColorHLSToRGB(hls.H, hls.S > 220 ? hls.L - Luminance : hls.L + Luminance, hls.S);
}

} // namespace orv::ui
