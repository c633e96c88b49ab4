#pragma once
// The colour procedures of the colour list, the tab painter and the buttons: lighten, darken,
// brightness tests and blends. System colours are turned into RGB first (through the active
// style); results are RGB.

#include "ui/theme/color_types.h"

namespace orv::ui {

/// C with its HSL lightness (0 to 1) multiplied by 1 + P/360.
TColor LightenColor(TColor C, double P);
/// C with its HSL lightness multiplied by 1 − P/360.
TColor DarkenColor(TColor C, double P);
/// C with its luminance on the 0–240 scale raised by N, or by (255 − L) div 4 when N is 0.
TColor RaiseLuminance(TColor C, int N);
/// True when R + G + B is 192 or more.
bool IsBrightColor(TColor C);
/// On the 0–240 scale: hues 31 to 119 are light above L 100, all others above T.
bool IsLightColor(TColor C, int T);
/// Each channel (1 − F) × A + F × B, rounded to nearest (halves to even).
TColor BlendColor(TColor A, TColor B, double F);
/// C with its lightness on the 0–240 scale moved by N (clamped).
TColor ColorAdjustLuma(TColor C, int N);
/// Lightness raised by Luminance on the 0–240 scale, or lowered for saturation above 220.
TColor GetHighLightColor(TColor C, int Luminance = 19);

/// Hue, luminance and saturation on the 0–240 scale.
struct THLS {
  int H = 0;
  int L = 0;
  int S = 0;
};
THLS ColorRGBToHLS(TColor C);
TColor ColorHLSToRGB(int H, int L, int S);

} // namespace orv::ui
